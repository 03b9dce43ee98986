// Behaviour the four pages on computed rating curves share: the refusals of
// impossible inputs, the design row, the report and the message field.

#include "files/report.h"
#include "page_fixture.h"
#include "pages/vmk_steps.h"

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

using Row = std::vector<std::string>;

State example(PageId page) {
    switch (page) {
    case PageId::VmkOv:
        return vmkOvWorkedExample();
    case PageId::VmkDv:
        return vmkDvWorkedExample();
    default:
        return chuteExample(page);
    }
}

const PageId kVmkPages[] = {PageId::VmkOv, PageId::VmkDv, PageId::VmkSmOv, PageId::VmkSmDv};

bool isChute(PageId p) {
    return p == PageId::VmkSmOv || p == PageId::VmkSmDv;
}
bool isDivergent(PageId p) {
    return p == PageId::VmkDv || p == PageId::VmkSmDv;
}

} // namespace

TEST(VmkPages, RefusalsComeInTheirOrderAndChangeNothingElse) {
    // Each case breaks the inputs by role; the first refusal that applies is shown.
    struct Case {
        std::vector<std::pair<std::string Roles::*, const char*>> set;
        const char* message;
        bool chuteOnly = false;
        bool divergentOnly = false;
    };
    const Case cases[] = {
        {{{&Roles::qp, "0"}, {&Roles::qmin, "0"}}, "Krok průtoků Qp musí být kladný."},
        {{{&Roles::qp, "-1"}}, "Krok průtoků Qp musí být kladný."},
        {{{&Roles::qmin, "0"}, {&Roles::jd, "0"}}, "Průtoky Qmin a Qmax musí být kladné."},
        {{{&Roles::qmax, "-10"}}, "Průtoky Qmin a Qmax musí být kladné."},
        {{{&Roles::jd, "0"}, {&Roles::nd, "-0.03"}}, "Sklon dolního koryta J musí být kladný."},
        {{{&Roles::nd, "-0.03"}, {&Roles::sigma, "100"}},
         "Drsnosti dolního koryta nd a ns musí být kladné."},
        {{{&Roles::ns, "0"}}, "Drsnosti dolního koryta nd a ns musí být kladné."},
        {{{&Roles::js, "0"}, {&Roles::ndS, "0"}}, "Sklon skluzu Js musí být kladný.", true},
        {{{&Roles::nsS, "-0.016"}, {&Roles::sigma, "100"}},
         "Drsnosti skluzu musí být kladné.",
         true},
        {{{&Roles::sigma, "100"}, {&Roles::qp, "0.1"}},
         "Součinitel σ musí být menší než 100.",
         false,
         true},
        {{{&Roles::qmin, "1"}, {&Roles::qmax, "31"}, {&Roles::qp, "1"}},
         "Příliš velký krok při načítání průtoků při daném rozpětí."},
    };
    for (PageId page : kVmkPages) {
        const Roles& f = roles(page);
        for (const Case& c : cases) {
            if ((c.chuteOnly && !isChute(page)) || (c.divergentOnly && !isDivergent(page)))
                continue;
            State s = example(page);
            for (const auto& [role, text] : c.set)
                s.fields[f.*role] = text;
            const State before = s;
            const Applied a = runAndApply(page, s);
            EXPECT_FALSE(a.error) << c.message;
            EXPECT_EQ(s.field(f.message), c.message) << pageControls(page).idText;
            // Nothing but the message field changes.
            State expected = before;
            expected.fields[f.message] = c.message;
            EXPECT_EQ(s, expected) << pageControls(page).idText << ": " << c.message;
            EXPECT_TRUE(a.reports.empty());
        }
    }
}

TEST(VmkPages, AVeryLargeRoughnessIsLegalAndGivesChyba) {
    for (PageId page : kVmkPages) {
        const Roles& f = roles(page);
        State s = example(page);
        s.fields[f.nd] = "1e6";
        const Applied a = runAndApply(page, s);
        EXPECT_FALSE(a.error) << pageControls(page).idText;
        EXPECT_EQ(s.grids.at(f.resultGrid).cell(1, 1), "chyba") << pageControls(page).idText;
        EXPECT_EQ(s.field(f.message), "") << pageControls(page).idText;
        EXPECT_TRUE(a.reports.empty()) << pageControls(page).idText;
    }
}

TEST(VmkPages, DecimalCommaInAFieldUnderEitherSeparator) {
    for (PageId page : kVmkPages) {
        const Roles& f = roles(page);
        for (char sep : {'.', ','}) {
            State point = example(page);
            State comma = example(page);
            comma.fields[f.alpha] = "1,05";
            comma.fields[f.jd] = "0,002";
            const Applied a = runAndApply(page, point, sep);
            const Applied b = runAndApply(page, comma, sep);
            ASSERT_FALSE(b.error) << *b.error;
            EXPECT_EQ(point.grids, comma.grids) << pageControls(page).idText << sep;
            EXPECT_EQ(point.field(f.d), comma.field(f.d));
            ASSERT_EQ(b.reports.size(), 1u);
            EXPECT_EQ(brolk::files::reportBytes(a.reports[0]),
                      brolk::files::reportBytes(b.reports[0]));
        }
    }
}

TEST(VmkPages, DesignRowIsTheDeepestCandidateAndTiesGoToTheLaterRow) {
    auto rows = [](std::vector<std::pair<double, bool>> dj) {
        std::vector<Discharge> v;
        for (auto [d, jump] : dj) {
            Discharge x;
            x.d = d;
            x.h1 = jump ? 0.2 : 0;
            x.h2 = jump ? 1.5 : 0;
            v.push_back(x);
        }
        return v;
    };
    const struct {
        std::vector<std::pair<double, bool>> rows;
        int design;
    } cases[] = {
        {{{0.3, true}, {0.5, true}, {0.4, true}}, 1},
        {{{0.5, true}, {0.5, true}, {0.2, true}}, 1},   // tie: the later row
        {{{0.0, true}, {0.0, true}, {0.0, true}}, 2},   // no basin anywhere: the last
        {{{0.5, false}, {0.1, true}, {0.2, true}}, -1}, // d* starts at d_1 even without a jump
        {{{0.5, false}, {0.6, false}, {0.7, true}}, 2},
        {{{0.0, false}, {0.0, false}}, -1},
        {{}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designRow(rows(c.rows), hasJump), c.design);
}

TEST(VmkPages, GoverningRowBeforeTheLastComparesWithTheLastDischarge) {
    // Below the chute the discharge of 6 m³/s needs the deepest divergent
    // basin; TYP_0 and TYP_1 still compare with the h2 of the last discharge
    // at its last evaluated depth, TYP_1 with its hd.
    State s = chuteExample(PageId::VmkSmDv);
    const Roles& f = roles(PageId::VmkSmDv);
    const Applied a = runAndApply(PageId::VmkSmDv, s);
    ASSERT_FALSE(a.error) << *a.error;
    EXPECT_EQ(rowOf(s, f.resultGrid, 1), (Row{"2.0", "0.46", "0.80", "0.05", "1.68", ""}));
    EXPECT_EQ(rowOf(s, f.resultGrid, 2), (Row{"6.0", "0.88", "1.81", "0.11", "1.57", "1.04"}));
    EXPECT_EQ(rowOf(s, f.resultGrid, 3), (Row{"10.0", "1.18", "2.62", "0.16", "1.82", "0.93"}));
    // Regression pins: the page's outputs as computed when it agreed with
    // the generated reference cases. Fr_1 = α·q1²/(g·h1³) and b1/h1 take b1
    // where the jet lands, b + 2·L_p·tan ε, not the chute width.
    const std::map<std::string, std::string> out = {
        {f.hd, "0.88"}, {f.h0, "1.81"},       {f.v0, "5.45"},   {f.h1, "0.11"},
        {f.h2, "1.57"}, {f.typ0, "oddaleny"}, {f.fr1, "78.43"}, {f.bh1, "52.84"},
        {f.d, "1.04"},  {f.typ1, "vzduty"},   {f.qn, "6.0"},    {f.Lp, "5.3"},
        {f.Lv, "11.5"}, {f.message, ""}};
    for (const auto& [k, v] : out)
        EXPECT_EQ(s.field(k), v) << k;
    ASSERT_EQ(a.reports.size(), 1u);
    EXPECT_EQ(brolk::files::reportBytes(a.reports[0]), "Q hd hp0 h1 h2 d\r\n"
                                                       "2.0 0.46 0.80 0.05 1.68 0.00\r\n"
                                                       "6.0 0.88 1.81 0.11 1.57 1.04\r\n"
                                                       "10.0 1.18 2.62 0.16 1.82 0.93\r\n"
                                                       "max\r\n"
                                                       "6.0 0.88 1.81 0.11 1.57 1.04\r\n");
    // The chart gets the run's own numbers: a gap where the grid is empty.
    const Plot& p = a.run.plot;
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.design, 1);
    EXPECT_FALSE(p.rows[0].d.has_value());
    ASSERT_TRUE(p.rows[1].d.has_value());
    EXPECT_EQ(brolk::core::fmt2(*p.rows[1].d, '.'), "1.04");
}
