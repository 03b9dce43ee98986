// Pages VMK-DV and ZMK-DV: the divergent basin below a weir.

#include "files/report.h"
#include "page_fixture.h"

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {
using Row = std::vector<std::string>;
}

TEST(VmkDv, WorkedSeriesWithAGoverningRowBeforeTheLast) {
    State s = vmkDvWorkedExample();
    const Roles& f = roles(PageId::VmkDv);
    s.fields[f.message] = "stará zpráva";
    const Applied a = runAndApply(PageId::VmkDv, s);
    ASSERT_FALSE(a.error) << *a.error;
    // The first discharge needs no basin after the ratio stopped growing:
    // its depth cell is emptied.
    EXPECT_EQ(rowOf(s, f.resultGrid, 1), (Row{"2.0", "0.46", "0.31", "0.05", "1.46", ""}));
    EXPECT_EQ(rowOf(s, f.resultGrid, 2), (Row{"6.0", "0.88", "0.60", "0.15", "1.25", "0.57"}));
    EXPECT_EQ(rowOf(s, f.resultGrid, 3), (Row{"10.0", "1.18", "0.81", "0.25", "1.43", "0.41"}));
    // Fr_1 = α·q1²/(g·h1³) with q1 = Q/B_p = 6/6 and h1 = 0.151864 m of the
    // weir example (VMK-OV at Q = 6): 1.05/(9.80655·0.0035024) = 30.57;
    // B_p/h1 = 6/0.151864 = 39.51.
    const std::map<std::string, std::string> out = {
        {f.hn, "0.782"},  {f.hd, "0.88"}, {f.h0, "0.60"},       {f.v0, "0.50"},
        {f.h1, "0.15"},   {f.h2, "1.25"}, {f.typ0, "oddaleny"}, {f.fr1, "30.57"},
        {f.bh1, "39.51"}, {f.d, "0.57"},  {f.typ1, "vzduty"},   {f.qn, "6.0"},
        {f.Lv, "5.4"},    {f.message, ""}};
    for (const auto& [k, v] : out)
        EXPECT_EQ(s.field(k), v) << k;
    ASSERT_EQ(a.reports.size(), 1u);
    EXPECT_EQ(a.reports[0].fileName, "k_VMK_DV.txt");
    EXPECT_EQ(brolk::files::reportBytes(a.reports[0]), "Q hd hp0 h1 h2 d\r\n"
                                                       "2.0 0.46 0.31 0.05 1.46 0.00\r\n"
                                                       "6.0 0.88 0.60 0.15 1.25 0.57\r\n"
                                                       "10.0 1.18 0.81 0.25 1.43 0.41\r\n"
                                                       "max\r\n"
                                                       "6.0 0.88 0.60 0.15 1.25 0.57\r\n");
}

TEST(VmkDv, LastDischargeWithoutJumpWritesNoReportAndNoOutputs) {
    // The last discharge drowns the weir: earlier rows have results, but the
    // report, the outputs and the old message stay as they were.
    State s = vmkDvWorkedExample();
    const Roles& f = roles(PageId::VmkDv);
    s.fields[f.s] = "1.0";
    s.fields[f.message] = "stará zpráva";
    s.fields[f.d] = "9.99";
    const Applied a = runAndApply(PageId::VmkDv, s);
    ASSERT_FALSE(a.error) << *a.error;
    EXPECT_TRUE(a.reports.empty());
    EXPECT_EQ(s.field(f.message), "stará zpráva");
    EXPECT_EQ(s.field(f.d), "9.99");
    EXPECT_EQ(s.grids.at(f.resultGrid).cell(2, 3), ""); // no head: column 2 not written
    EXPECT_NE(s.grids.at(f.resultGrid).cell(2, 1), "");
}

TEST(ZmkDv, OutcomeOfARowDecidesWhichCellsItWrites) {
    // Fields b = 5, s = 2, α = 1.05, σ = 1.05; φ, ε, δ by case. Cells the run
    // must not write keep "old".
    const struct {
        const char *phi, *eps, *delta;
        Row in;
        Row out;
    } cases[] = {
        // Valid, depth found.
        {"0.95",
         "0.1",
         "0.05",
         {"10", "1.2", "1.0", "1.0"},
         {"0.29", "1.46", "18.37", "17.50", "oddaleny", "0.41", "vzduty", "7.4"}},
        // Valid, the tailwater already submerges the jump: no depth.
        {"0.95",
         "0.1",
         "0.05",
         {"10", "2.5", "1.0", "1.0"},
         {"0.29", "1.50", "18.37", "17.50", "vzduty", "old", "old", "old"}},
        // h1 at or below b/216.
        {"0.95",
         "0.1",
         "0.05",
         {"0.001", "1", "1", "1"},
         {"chyba", "old", "old", "old", "old", "old", "old", "old"}},
        // The contracted depth does not settle below the energy head.
        {"0.95",
         "0.1",
         "0.05",
         {"200", "1.2", "1", "1"},
         {"chyba", "old", "old", "old", "old", "old", "old", "old"}},
        // Fr1 <= 1: h1 shown, "chyba" in the Froude column.
        {"0.3",
         "0.1",
         "0.05",
         {"10", "1.2", "1.0", "1.0"},
         {"1.07", "old", "chyba", "old", "old", "old", "old", "old"}},
        // h2 below the critical depth: the search still runs on that h2.
        {"0.4",
         "-0.6",
         "0",
         {"10", "0.5", "1", "1"},
         {"0.74", "h2<hk", "old", "old", "old", "0.72", "vzduty", "3.7"}},
        {"0.4",
         "-0.6",
         "0",
         {"10", "0.9", "1", "1"},
         {"0.74", "h2<hk", "old", "old", "old", "old", "old", "old"}},
    };
    const Roles& f = roles(PageId::ZmkDv);
    for (const auto& c : cases) {
        State s = initialState();
        setFields(s, {{f.b, "5"},
                      {f.s, "2"},
                      {f.alpha, "1.05"},
                      {f.phi, c.phi},
                      {f.eps, c.eps},
                      {f.delta, c.delta}});
        markOld(s, f.resultGrid, 13);
        setRow(s, f.inputGrid, 1, c.in);
        const Applied a = runAndApply(PageId::ZmkDv, s);
        ASSERT_FALSE(a.error) << *a.error;
        EXPECT_EQ(rowOf(s, f.resultGrid, 1), c.out) << c.in[0] << " φ=" << c.phi;
        EXPECT_EQ(rowOf(s, f.resultGrid, 2), Row(8, "old")); // empty input row
    }
}

TEST(ZmkDv, SigmaOfHundredIsAnErrorBeforeAnyCell) {
    const Roles& f = roles(PageId::ZmkDv);
    State s = initialState();
    setFields(s, {{f.b, "5"}, {f.s, "2"}, {f.phi, "0.95"}, {f.sigma, "100"}, {f.rows, "0"}});
    setRow(s, f.inputGrid, 1, {"10", "1.2", "1.0", "1.0"});
    const State before = s;
    const Applied a = runAndApply(PageId::ZmkDv, s);
    ASSERT_TRUE(a.error);
    EXPECT_EQ(*a.error, "ZMK-DV, σ: Součinitel σ musí být menší než 100.");
    EXPECT_EQ(a.run.error->control, f.sigma);
    EXPECT_EQ(s, before);
    // Just below 100 the run goes on.
    s.fields[f.sigma] = "99.99";
    s.fields[f.rows] = "13";
    EXPECT_FALSE(runAndApply(PageId::ZmkDv, s).error);
    EXPECT_EQ(s.grids.at(f.resultGrid).cell(0, 1), "0.29");
}
