// The design checks: what a run says beyond its numbers, for every page, and
// a fault during a run naming the page, the step, the discharge and its row.

#include "page_fixture.h"
#include "pages/checks.h"
#include "pages/registry.h"
#include "pages/stale_reviews.h"
#include "tests/page_roles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>

namespace brolk::pages::testing {

namespace {

using namespace brolk::test_roles;

struct Expected {
    Severity severity;
    std::string field;
    int row;
    std::string text; // a part of the finding's text
};

State workedState(PageId page) {
    State s = initialState();
    if (!brolk::testing::workedExample(page, s))
        s = chuteExample(page);
    return s;
}

std::vector<Finding> checked(PageId page, const State& s, char sep = '.') {
    return checkRun(page, s, runPage(page, s, sep), sep);
}

std::vector<Finding> on(const std::vector<Finding>& all, const std::string& field) {
    std::vector<Finding> out;
    for (const Finding& f : all)
        if (f.field == field)
            out.push_back(f);
    return out;
}

std::string listed(const std::vector<Finding>& all) {
    std::string s;
    for (const Finding& f : all)
        s += std::string(severityWord(f.severity)) + " [" + f.field + "] " + std::to_string(f.row) +
             ": " + f.text + "\n";
    return s;
}

void expectFindings(const std::vector<Finding>& got, const std::vector<Expected>& want,
                    const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what << "\n" << listed(got);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].severity, want[i].severity) << what << " #" << i << "\n" << listed(got);
        EXPECT_EQ(got[i].field, want[i].field) << what << " #" << i;
        EXPECT_EQ(got[i].row, want[i].row) << what << " #" << i;
        EXPECT_NE(got[i].text.find(want[i].text), std::string::npos)
            << what << " #" << i << ": " << got[i].text;
    }
}

constexpr Severity kError = Severity::Error;
constexpr Severity kWarning = Severity::Warning;
constexpr Severity kNote = Severity::Note;

} // namespace

TEST(Checks, WorkedExamplesOfEveryPage) {
    const std::string oscillating = "kmitavý skok (2.5 ≤ Fr < 4.5), vlny odcházejí z vývaru";
    const std::string strong = "silný skok (Fr > 9), rozbouřená hladina a velké namáhání dna.";
    const std::string abandoned = "hledání hloubky vývaru nedošlo k výsledku";
    const std::string fr = "Froudovo číslo na vtoku do vývaru Fr (q₁/√(g·h₁³), při d = 0) = ";
    const std::string narrow = " není menší než 4: vztahy divergentního vývaru byly odvozeny pro "
                               "úzký vtok (b₁/h₁ < 4).";
    const std::string over = " překračuje 35, do kterého platí vztahy divergentního vývaru.";
    const std::string flare = "je větší než 1/(3·Fr) = ";
    // The comparisons with classical relations are no findings.
    const std::map<PageId, std::vector<Expected>> cases = {
        {PageId::VmkOv,
         {{kWarning, vmkOv.h1, 3,
           "Řádek 3 (Q = 10.0 m³/s): " + fr + "4.32: " + oscillating +
               " do koryta; obyčejný vývar je pro něj špatná volba."}}},
        {PageId::VmkDv,
         {{kWarning, "", 1, "Řádek 1 (Q = 2.0 m³/s): " + abandoned},
          {kWarning, vmkDv.bh1, 2, "b₁/h₁ = 39.51" + narrow},
          {kWarning, vmkDv.h1, 3, "Řádek 3 (Q = 10.0 m³/s): " + fr + "4.32: " + oscillating},
          {kWarning, vmkDv.eps, 1,
           "Řádky 1 (Q = 2.0 m³/s), 2 (Q = 6.0 m³/s), 3 (Q = 10.0 m³/s): tan ε = 0.100 " + flare +
               "0.038 až 0.077"}}},
        {PageId::VmkSmOv,
         {{kNote, vmkSmOv.h1, 1, "Řádek 1 (Q = 2.0 m³/s): " + fr + "11.53: " + strong}}},
        {PageId::VmkSmDv,
         {{kWarning, "", 1, "Řádek 1 (Q = 2.0 m³/s): " + abandoned},
          {kWarning, vmkSmDv.fr1, 2, "Fr₁ (α·q₁²/(g·h₁³)) = 78.43" + over},
          {kWarning, vmkSmDv.bh1, 2, "b₁/h₁ = 52.84" + narrow},
          {kNote, vmkSmDv.h1, 1, "= 11.89: " + strong},
          {kWarning, vmkSmDv.eps, 1, flare + "0.028 až 0.042"}}},
        {PageId::ZmkOv,
         {{kWarning, "", 1,
           "Řádky 1 (Q = 10.0 m³/s), 2 (Q = 10.0 m³/s): " + fr + "4.18: " + oscillating}}},
        {PageId::ZmkDv,
         {{kWarning, "", 1, "b₁/h₁ = 17.50" + narrow},
          {kWarning, "", 1, "= 4.18: " + oscillating + " do koryta."},
          {kWarning, zmkDv.eps, 1, flare + "0.080 (Fr"}}},
        {PageId::ZmkSmOv, {}},
        {PageId::ZmkSmDv,
         {{kWarning, "", 1, "Řádek 1 (Q = 10.0 m³/s): Fr₁ (α·q₁²/(g·h₁³)) = 100.69" + over},
          {kWarning, "", 1, "b₁/h₁ = 57.99"},
          {kNote, "", 1, "= 9.79: " + strong},
          {kWarning, zmkSmDv.eps, 1, flare + "0.034"}}},
    };
    for (const PageId page : kAllPages)
        expectFindings(checked(page, workedState(page)), cases.at(page), pageEntry(page).idText);
    // The regional separator writes every number.
    const auto comma = checked(
        PageId::VmkOv,
        [] {
            State s = workedState(PageId::VmkOv);
            for (auto& [name, text] : s.fields)
                std::replace(text.begin(), text.end(), '.', ',');
            return s;
        }(),
        ',');
    ASSERT_EQ(comma.size(), 1u);
    EXPECT_NE(comma[0].text.find("Řádek 3 (Q = 10,0 m³/s): Froudovo"), std::string::npos);
    EXPECT_NE(comma[0].text.find("při d = 0) = 4,32: kmitavý skok (2,5 ≤ Fr < 4,5)"),
              std::string::npos);
}

// Each input check at its limit: just inside no finding on the field, just
// outside one of the severity given.
TEST(Checks, InputsAtTheirLimits) {
    struct Case {
        PageId page;
        std::map<std::string, std::string> set;
        std::string field;
        std::optional<Severity> expected;
    };
    const Case cases[] = {
        // φ in (0, 1]
        {PageId::VmkOv, {{vmkOv.phi, "1"}}, vmkOv.phi, std::nullopt},
        {PageId::VmkOv, {{vmkOv.phi, "1.0001"}}, vmkOv.phi, kError},
        {PageId::ZmkOv, {{zmkOv.phi, "0"}}, zmkOv.phi, kError},
        // σ: below 1 the jump need not be submerged, below 1.05 short of the
        // usual margin, above 1.5 unusual
        {PageId::VmkOv, {{vmkOv.sigma, "1.05"}}, vmkOv.sigma, std::nullopt},
        {PageId::VmkOv, {{vmkOv.sigma, "1"}}, vmkOv.sigma, kNote},
        {PageId::VmkOv, {{vmkOv.sigma, "0.99"}}, vmkOv.sigma, kWarning},
        {PageId::ZmkSmDv, {{zmkSmDv.sigma, "0.99"}}, zmkSmDv.sigma, kWarning},
        {PageId::VmkOv, {{vmkOv.sigma, "1.5"}}, vmkOv.sigma, std::nullopt},
        {PageId::VmkOv, {{vmkOv.sigma, "1.51"}}, vmkOv.sigma, kNote},
        // α in [1, 2], β in [1, 1.5] where a formula uses β
        {PageId::VmkOv, {{vmkOv.alpha, "2"}}, vmkOv.alpha, std::nullopt},
        {PageId::VmkOv, {{vmkOv.alpha, "2.01"}}, vmkOv.alpha, kWarning},
        {PageId::ZmkSmOv, {{zmkSmOv.alpha, "0.99"}}, zmkSmOv.alpha, kError},
        {PageId::VmkOv, {{vmkOv.beta, "1.5"}}, vmkOv.beta, std::nullopt},
        {PageId::VmkOv, {{vmkOv.beta, "1.51"}}, vmkOv.beta, kWarning},
        {PageId::VmkDv, {{vmkDv.beta, "0.5"}}, vmkDv.beta, std::nullopt},
        {PageId::VmkOv, {{vmkOv.beta, "0.99"}}, vmkOv.beta, kError},
        // widths, heights, slopes, contractions
        {PageId::VmkOv, {{vmkOv.structureWidth, "0"}}, vmkOv.structureWidth, kError},
        {PageId::ZmkOv, {{zmkOv.b, "-5"}}, zmkOv.b, kError},
        {PageId::ZmkDv, {{zmkDv.b, "0"}}, zmkDv.b, kError},
        {PageId::VmkSmOv, {{vmkSmOv.bh, "-11.1"}}, vmkSmOv.bh, kError},
        {PageId::VmkOv, {{vmkOv.bd, "0"}}, vmkOv.bd, std::nullopt}, // a triangle, m_d = 1.5
        {PageId::VmkOv, {{vmkOv.bd, "0"}, {vmkOv.md, "0"}}, vmkOv.bd, kError},
        {PageId::VmkOv, {{vmkOv.md, "-1"}}, vmkOv.md, kError},
        {PageId::VmkOv, {{vmkOv.s, "0"}}, vmkOv.s, std::nullopt},
        {PageId::VmkOv, {{vmkOv.s, "-2"}}, vmkOv.s, kError},
        {PageId::ZmkSmOv, {{zmkSmOv.p, "-1"}}, zmkSmOv.p, kError},
        {PageId::VmkOv,
         {{vmkOv.zeta[0], "-0.1"}},
         vmkOv.zeta[0],
         kError}, // m_h = 1: contractions count
        {PageId::VmkOv, {{vmkOv.zeta[0], "-0.1"}, {vmkOv.mh, "0"}}, vmkOv.zeta[0], std::nullopt},
        // angles in radians
        {PageId::ZmkDv, {{zmkDv.eps, "0.785"}}, zmkDv.eps, std::nullopt},
        {PageId::ZmkDv, {{zmkDv.eps, "0.786"}}, zmkDv.eps, kWarning},
        {PageId::VmkDv, {{vmkDv.delta, "-0.01"}}, vmkDv.delta, kWarning},
        {PageId::ZmkSmDv, {{zmkSmDv.nu, "1.57"}}, zmkSmDv.nu, std::nullopt},
        {PageId::ZmkSmDv, {{zmkSmDv.nu, "-1.58"}}, zmkSmDv.nu, kWarning},
        // the series: Q_min above Q_max, a refused step or slope
        {PageId::VmkOv, {{vmkOv.qmin, "10"}}, vmkOv.qmin, std::nullopt},
        {PageId::VmkOv, {{vmkOv.qmin, "10.1"}}, vmkOv.qmin, kWarning},
        {PageId::VmkOv, {{vmkOv.qp, "0"}}, vmkOv.qp, kError},
        {PageId::VmkSmOv, {{vmkSmOv.js, "0"}}, vmkSmOv.js, kError},
        {PageId::VmkSmDv, {{vmkSmDv.sigma, "100"}}, vmkSmDv.sigma, kError},
    };
    for (const Case& c : cases) {
        State s = workedState(c.page);
        setFields(s, c.set);
        // Not counting the fault that a zero width ends the run with, nor the
        // flare of the walls that ε also decides (HazardsAtTheirLimits).
        const RunResult r = runPage(c.page, s, '.');
        std::vector<Finding> found;
        for (const Finding& f : on(checkRun(c.page, s, r, '.'), c.field))
            if (!(r.error && f.text == *r.errorText()) &&
                f.text.find("1/(3·Fr)") == std::string::npos)
                found.push_back(f);
        const std::string what =
            std::string(pageEntry(c.page).idText) + " " + c.field + "=" + c.set.begin()->second;
        if (!c.expected) {
            EXPECT_TRUE(found.empty()) << what << "\n" << listed(found);
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << what << "\n" << listed(found);
        EXPECT_EQ(found[0].severity, *c.expected) << what << ": " << found[0].text;
    }

    // The texts name the quantity, the value and the limit; an angle that
    // reads as degrees is said to be one.
    State s = workedState(PageId::ZmkDv);
    s.fields[zmkDv.eps] = "30";
    const auto eps = on(checked(PageId::ZmkDv, s), zmkDv.eps);
    ASSERT_EQ(eps.size(), 1u);
    EXPECT_EQ(eps[0].text, "ε = 30 rad leží mimo rozsah 0 až π/4 = 0.785 rad. Pole je v "
                           "radiánech: 30 je nejspíš míněno ve stupních (30° = 0.524 rad).");
    State p = workedState(PageId::VmkOv);
    p.fields[vmkOv.phi] = "5";
    EXPECT_EQ(on(checked(PageId::VmkOv, p), vmkOv.phi)[0].text,
              "φ = 5 leží mimo rozsah 0 < φ ≤ 1: rychlostní součinitel je kladný a nejvýš 1.");
    p.fields[vmkOv.phi] = "0.95";
    p.fields[vmkOv.qp] = "0";
    EXPECT_EQ(on(checked(PageId::VmkOv, p), vmkOv.qp)[0].text,
              "Výpočet zadání odmítl: Krok průtoků Qp musí být kladný.");
}

TEST(Checks, TableRowsThatCannotBeComputed) {
    State s = workedState(PageId::ZmkOv);
    const std::string grid = zmkOv.inputGrid;
    setRow(s, grid, 3, {"0", "1.2", "1.0", "1.0"});
    setRow(s, grid, 4, {"10", "-1.2", "1.0", "1.0"});
    setRow(s, grid, 5, {"10", "1.2", "1.0", "-1"});
    setRow(s, grid, 6, {"10", "1.2", "", "1.0"}); // passed over by the run
    const auto found = checked(PageId::ZmkOv, s);
    const auto rows = on(found, grid);
    ASSERT_EQ(rows.size(), 3u) << listed(found);
    EXPECT_EQ(rows[0].row, 3);
    EXPECT_EQ(rows[0].severity, kError);
    EXPECT_EQ(rows[0].text, "Řádek 3 (Q = 0.0 m³/s): Q ≤ 0: řádek nelze spočítat tak, jak je "
                            "zadán; jeho výsledky nemají smysl.");
    EXPECT_EQ(rows[1].row, 4);
    EXPECT_NE(rows[1].text.find("hd ≤ 0"), std::string::npos);
    EXPECT_EQ(rows[2].row, 5);
    EXPECT_NE(rows[2].text.find("vp < 0"), std::string::npos);
    // Q = 0 gives "chyba" in the row: one finding for the rows with it.
    bool failedRow = false;
    for (const Finding& f : found)
        failedRow = failedRow || (f.row == 3 && f.severity == kWarning &&
                                  f.text.find("„chyba“") != std::string::npos);
    EXPECT_TRUE(failedRow) << listed(found);
}

TEST(Checks, ResultsWithoutPhysicalSense) {
    // B_p < 0 on VMK-DV: every row gets a negative contracted depth.
    State s = workedState(PageId::VmkDv);
    setFields(s, {{vmkDv.structureWidth, "-6.18"},
                  {vmkDv.qmin, "1"},
                  {vmkDv.qmax, "9.8"},
                  {vmkDv.qp, "0.3"}});
    const auto dv = checked(PageId::VmkDv, s);
    std::vector<Expected> want = {
        {kError, vmkDv.structureWidth, -1, "Bp = -6.18 je záporné: šířka nemůže být záporná."},
        {kError, "", 1,
         "Řádky 1–31 (Q = 1.0 až 9.8 m³/s): záporná hloubka h₁ (nejmenší -0.22 m) nemá "
         "fyzikální smysl, výsledek nelze použít."},
        {kWarning, "", 1,
         "Řádky 1–31 (Q = 1.0 až 9.8 m³/s): výpočet řádku skončil slovem „chyba“."},
        {kWarning, vmkDv.d, -1, "Výpočet nezapsal návrhové hodnoty"}};
    expectFindings(dv, want, "VMK-DV B_p < 0");

    // b_h < 0 on VMK-S+M-OV: an energy head of some 10¹¹ m.
    State c = workedState(PageId::VmkSmOv);
    c.fields[vmkSmOv.bh] = "-11.1";
    const auto sm = checked(PageId::VmkSmOv, c);
    ASSERT_GE(sm.size(), 2u);
    EXPECT_EQ(sm[1].severity, kError);
    EXPECT_EQ(sm[1].text, "Řádky 1 (Q = 2.0 m³/s), 2 (Q = 6.0 m³/s), 3 (Q = 10.0 m³/s): h₀ až "
                          "2.65·10¹¹ m je víc než 1000 m, výsledek nemá fyzikální smysl.");

    // The tailwater over the crest: the weir is drowned.
    State w = workedState(PageId::VmkOv);
    w.fields[vmkOv.s] = "0.5";
    bool drowned = false;
    for (const Finding& f : checked(PageId::VmkOv, w))
        drowned =
            drowned || (f.severity == kWarning &&
                        f.text.find("Řádky 2 (Q = 6.0 m³/s), 3 (Q = 10.0 m³/s): dolní voda je "
                                    "nad korunou přelivu (hd > s = 0.5 m)") == 0);
    EXPECT_TRUE(drowned);
}

TEST(Checks, JumpInTheBasinAndAbandonedSearches) {
    // σ = 0.5: a repelled jump in the designed basin (and σ itself).
    State v = workedState(PageId::VmkOv);
    v.fields[vmkOv.sigma] = "0.5";
    const auto typ = on(checked(PageId::VmkOv, v), vmkOv.typ1);
    ASSERT_EQ(typ.size(), 1u);
    EXPECT_EQ(typ[0].severity, kWarning);
    EXPECT_EQ(typ[0].row, 3);
    State z = workedState(PageId::ZmkOv);
    z.fields[zmkOv.sigma] = "0.5";
    bool repelled = false;
    for (const Finding& f : checked(PageId::ZmkOv, z))
        repelled = repelled || f.text.find("je skok oddálený (hd + d < h₂)") != std::string::npos;
    EXPECT_TRUE(repelled);

    // σ = 10⁶: every search passes its bound, one finding names the rows.
    z.fields[zmkOv.sigma] = "1e6";
    const auto found = checked(PageId::ZmkOv, z);
    ASSERT_GE(found.size(), 2u) << listed(found);
    EXPECT_EQ(found[1].text, "Řádky 1 (Q = 10.0 m³/s), 2 (Q = 10.0 m³/s): hledání hloubky vývaru "
                             "nedošlo k výsledku.");
    EXPECT_EQ(found[1].severity, kWarning);
}

// The limits of the divergent relations and the bands of the Froude number,
// on a run made to show exactly the value at the limit.
TEST(Checks, MethodLimitsAtTheirBoundaries) {
    auto run = [](double Fr1, double bh1, double Fr) {
        RunResult r;
        r.plot.valid = true;
        r.plot.design = 0;
        PlotRow row;
        row.row = 1;
        row.Q = Fr * std::sqrt(9.80655); // q1 = Q with b1 = h1 = 1
        row.b1 = 1.0;
        row.h1 = 1.0;
        row.h2 = 2.0;
        row.Fr1 = Fr1;
        row.bh1 = bh1;
        r.plot.rows = {row, row};
        r.plot.rows[1].row = 2;
        return r;
    };
    const State s = initialState();
    auto fields = [&](PageId page, const RunResult& r, const std::string& field) {
        return on(checkRun(page, s, r, '.'), field).size();
    };
    EXPECT_EQ(fields(PageId::VmkDv, run(35, 1, 6), vmkDv.fr1), 0u);
    EXPECT_EQ(fields(PageId::VmkDv, run(35.01, 1, 6), vmkDv.fr1), 1u);
    EXPECT_EQ(fields(PageId::VmkDv, run(20, 3.99, 6), vmkDv.bh1), 0u);
    EXPECT_EQ(fields(PageId::VmkDv, run(20, 4, 6), vmkDv.bh1), 1u);
    // A ZMK page names the rows with the range of the values.
    RunResult zmk = run(35.01, 4, 6);
    zmk.plot.rows[1].Fr1 = 40.0;
    const auto rows = checkRun(PageId::ZmkDv, s, zmk, '.');
    ASSERT_GE(rows.size(), 2u) << listed(rows);
    EXPECT_EQ(rows[0].text, "Řádky 1 (Q = 18.8 m³/s), 2 (Q = 18.8 m³/s): Fr₁ (α·q₁²/(g·h₁³)) = "
                            "35.01 až 40.00 překračuje 35, do kterého platí vztahy divergentního "
                            "vývaru.");
    EXPECT_EQ(rows[1].text, "Řádky 1 (Q = 18.8 m³/s), 2 (Q = 18.8 m³/s): b₁/h₁ = 4.00 není menší "
                            "než 4: vztahy divergentního vývaru byly odvozeny pro úzký vtok (b₁/h₁ "
                            "< 4).");

    // The jump by Fr: undular below 1.7, oscillating from 2.5 below 4.5,
    // strong above 9; weak and steady jumps need no word. Each limit itself
    // too (the Froude number comes out exactly: q1 = Fr·√g, h1 = 1): 1.7 is
    // weak, 2.5 oscillating, 4.5 steady, 9 steady.
    struct Band {
        double Fr;
        std::optional<Severity> expected;
    };
    for (const Band& b : {Band{1.699, kNote}, Band{1.7, std::nullopt}, Band{1.701, std::nullopt},
                          Band{2.499, std::nullopt}, Band{2.5, kWarning}, Band{2.501, kWarning},
                          Band{4.499, kWarning}, Band{4.5, std::nullopt}, Band{4.501, std::nullopt},
                          Band{8.999, std::nullopt}, Band{9.0, std::nullopt}, Band{9.001, kNote}}) {
        const auto found = on(checkRun(PageId::VmkOv, s, run(0, 0, b.Fr), '.'), vmkOv.h1);
        ASSERT_EQ(found.size(), b.expected ? 1u : 0u) << b.Fr << "\n" << listed(found);
        if (b.expected) {
            EXPECT_EQ(found[0].severity, *b.expected) << b.Fr;
        }
    }
}

// An arithmetic fault names the page, the step, the discharge and its row,
// and the control that alone makes it; what the run wrote before stays.
TEST(Checks, FaultsNameTheirPlace) {
    State s = workedState(PageId::VmkOv);
    s.fields[vmkOv.structureWidth] = "0"; // B_p
    for (auto& [name, text] : s.fields)
        std::replace(text.begin(), text.end(), '.', ',');
    const Applied a = runAndApply(PageId::VmkOv, s, ',');
    ASSERT_TRUE(a.error);
    const std::string where = "VMK-OV, kontrahovaná hloubka, Q = 2,0 m³/s (řádek 1): ";
    EXPECT_EQ(a.error->substr(0, where.size()), where) << *a.error;
    EXPECT_EQ(a.run.error->control, vmkOv.structureWidth);
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 3)[2], "0,81"); // the heads were written before
    const auto found = on(checkRun(PageId::VmkOv, s, a.run, ','), vmkOv.structureWidth);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].severity, kError);
    EXPECT_EQ(found[1].text, *a.error);

    // A step outside the discharges: the crest thickness t of method 3.
    State t = workedState(PageId::VmkOv);
    t.radios["RadioGroup1"] = 3;
    t.fields[vmkOv.thickness] = "0";
    const RunResult rt = runPage(PageId::VmkOv, t, '.');
    ASSERT_TRUE(rt.error);
    EXPECT_EQ(rt.errorText()->rfind("VMK-OV, součinitel přepadu: ", 0), 0u) << *rt.errorText();
    EXPECT_EQ(rt.error->control, vmkOv.thickness);

    // A row of the table: its cell that makes no sense is focused.
    State z = workedState(PageId::ZmkOv);
    setRow(z, zmkOv.inputGrid, 3, {"-5", "1.2", "1.0", "1.0"});
    const Applied r = runAndApply(PageId::ZmkOv, z);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->rfind("ZMK-OV, druhá vzájemná hloubka, Q = -5.0 m³/s (řádek 3): ", 0), 0u)
        << *r.error;
    EXPECT_EQ(r.run.error->control, zmkOv.inputGrid);
    EXPECT_EQ(r.run.error->col, 0);
    EXPECT_EQ(r.run.error->row, 3);
    EXPECT_EQ(rowOf(z, zmkOv.resultGrid, 2)[0], "0.29");

    // In a long table the row is named from the thread that computed it.
    const Roles& f = roles(PageId::ZmkOv);
    State l = workedState(PageId::ZmkOv);
    l.fields[f.rows] = "2000";
    ASSERT_FALSE(rowCountExit(l, f.rows));
    for (int row = 1; row <= 2000; ++row)
        setRow(l, f.inputGrid, row, {"10", "1.2", "1.0", "1.0"});
    setRow(l, f.inputGrid, 1500, {"-5", "1.2", "1.0", "1.0"});
    const RunResult lr = runPage(PageId::ZmkOv, l, '.');
    ASSERT_TRUE(lr.error);
    EXPECT_NE(lr.errorText()->find("Q = -5.0 m³/s (řádek 1500): "), std::string::npos)
        << *lr.errorText();
    EXPECT_EQ(lr.error->row, 1500);
}

} // namespace brolk::pages::testing

namespace brolk::pages::testing {
namespace {

TEST(Checks, ValuesAtTheEdgeOfTheNumbersGiveNoFindingTheyCannotWrite) {
    // A row whose values are each finite, but whose Froude number, classical
    // depth or deviation would leave the range of the numbers: the checks
    // name what they can and write no "inf" nor end in a fault.
    for (PageId page : kAllPages) {
        RunResult run;
        run.plot.valid = true;
        run.plot.sigma = 1.05;
        PlotRow r;
        r.row = 1;
        r.Q = 1e300;
        r.hd = 1.0;
        r.b1 = 1e-10;
        r.h1 = 1e-100;
        r.h2 = 1e-300;
        r.h1d = 1e-100;
        r.h2d = 2.0;
        r.d = 0.5;
        r.Lv = 1e300;
        r.Lp = 1e-300;
        r.vp = 1e300;
        r.hc = 1.0;
        r.Fr1 = 1e300;
        r.bh1 = 1e300;
        run.plot.rows.push_back(r);
        run.plot.design = 0;
        std::vector<Finding> findings;
        ASSERT_NO_THROW(findings = checkRun(page, initialState(), run, ','))
            << pageEntry(page).idText;
        for (const Finding& f : findings)
            EXPECT_EQ(f.text.find("inf"), std::string::npos) << f.text;
    }
}

} // namespace
} // namespace brolk::pages::testing

namespace brolk::pages::testing {
namespace {

// A run of one design row with the jump entry b1 = h1 = 1 m, so that
// q1 = v1 = Q and Fr = Q/√g.
RunResult oneRow(double Q, double hd = 0.5) {
    RunResult r;
    r.plot.valid = true;
    r.plot.design = 0;
    PlotRow row;
    row.row = 1;
    row.Q = Q;
    row.b1 = 1.0;
    row.h1 = 1.0;
    row.h2 = 2.0;
    row.hd = hd;
    r.plot.rows = {row};
    return r;
}

std::size_t containing(const std::vector<Finding>& all, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const Finding& f) {
        return f.text.find(part) != std::string::npos;
    }));
}

} // namespace

// The hazards the method does not see, each just inside and just outside its
// limit: the můstek under the tailwater (hd = p), the inflow velocity
// (18 m/s), the margin of σ (1.05) and the flare of divergent walls
// (tan ε = 1/(3·Fr)).
TEST(Checks, HazardsAtTheirLimits) {
    const double g = 9.80655;
    struct Case {
        PageId page;
        std::map<std::string, std::string> set;
        RunResult run;
        std::string part; // of the finding's text
        std::optional<Severity> expected;
    };
    const double fr = 5.0; // a steady jump: no word on its class
    const double tanEps = std::tan(0.05);
    const double frFlare = 1 / (3 * tanEps); // tan ε = 1/(3·Fr) here
    const Case cases[] = {
        {PageId::ZmkSmOv,
         {{zmkSmOv.p, "3"}},
         oneRow(fr * std::sqrt(g), 2.99),
         "můstek je pod",
         std::nullopt},
        {PageId::ZmkSmOv,
         {{zmkSmOv.p, "3"}},
         oneRow(fr * std::sqrt(g), 3.0),
         "můstek je pod",
         kWarning},
        {PageId::VmkSmDv,
         {{vmkSmDv.p, "1.5"}},
         oneRow(fr * std::sqrt(g), 1.6),
         "můstek je pod",
         kWarning},
        {PageId::VmkOv, {}, oneRow(18.0), "v₁ = q₁/h₁", std::nullopt},
        {PageId::VmkOv, {}, oneRow(18.01), "v₁ = q₁/h₁", kWarning},
        {PageId::ZmkDv, {}, oneRow(18.01), "v₁ = q₁/h₁", kWarning},
        {PageId::VmkOv, {{vmkOv.sigma, "1.05"}}, oneRow(fr * std::sqrt(g)), "σ = ", std::nullopt},
        {PageId::VmkOv, {{vmkOv.sigma, "1.0499"}}, oneRow(fr * std::sqrt(g)), "σ = ", kNote},
        {PageId::VmkOv, {{vmkOv.sigma, "1"}}, oneRow(fr * std::sqrt(g)), "σ = ", kNote},
        {PageId::VmkOv, {{vmkOv.sigma, "0.9999"}}, oneRow(fr * std::sqrt(g)), "σ = ", kWarning},
        {PageId::VmkDv,
         {{vmkDv.eps, "0.05"}},
         oneRow(frFlare * (1 - 1e-6) * std::sqrt(g)),
         "tan ε",
         std::nullopt},
        {PageId::VmkDv,
         {{vmkDv.eps, "0.05"}},
         oneRow(frFlare * (1 + 1e-6) * std::sqrt(g)),
         "tan ε",
         kWarning},
        // Plain basins have no walls that flare.
        {PageId::VmkOv, {{vmkDv.eps, "0.05"}}, oneRow(20 * std::sqrt(g)), "tan ε", std::nullopt},
    };
    for (const Case& c : cases) {
        State s = initialState();
        setFields(s, c.set);
        const auto all = checkRun(c.page, s, c.run, '.');
        std::vector<Finding> found;
        for (const Finding& f : all)
            if (f.text.find(c.part) != std::string::npos)
                found.push_back(f);
        const std::string what = std::string(pageEntry(c.page).idText) + " " + c.part +
                                 " Q = " + std::to_string(c.run.plot.rows[0].Q);
        if (!c.expected) {
            EXPECT_TRUE(found.empty()) << what << "\n" << listed(found);
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << what << "\n" << listed(all);
        EXPECT_EQ(found[0].severity, *c.expected) << what;
        EXPECT_FALSE(found[0].action.empty()) << what << ": every finding says what to do";
        EXPECT_NE(checkSectionTitle(found[0].anchor), nullptr) << what;
    }

    // The texts: the limit as a limit, the velocity in both units.
    State s = initialState();
    const auto v = checkRun(PageId::VmkOv, s, oneRow(19.25), '.');
    ASSERT_EQ(containing(v, "v₁"), 1u) << listed(v);
    EXPECT_NE(listed(v).find("v₁ = q₁/h₁ (při d = 0) = 19.3 m/s překračuje 18 m/s (60 ft/s, mez "
                             "vývaru s tlumicími zuby podle USBR EM 25)"),
              std::string::npos)
        << listed(v);
    s.fields[vmkSmDv.p] = "1.5";
    RunResult lip = oneRow(fr * std::sqrt(g), 3.5);
    lip.plot.rows.push_back(lip.plot.rows[0]);
    lip.plot.rows[1].row = 2;
    lip.plot.rows[1].hd = 3.5;
    const auto under = checkRun(PageId::VmkSmDv, s, lip, ',');
    EXPECT_NE(listed(under).find("Řádky 1 (Q = 15,7 m³/s), 2 (Q = 15,7 m³/s): hd = 3,50 m ≥ p = "
                                 "1,5 m: můstek je pod hladinou dolní vody: paprsek nevytéká "
                                 "volně a vztahy pro paprsek neplatí."),
              std::string::npos)
        << listed(under);
}

// Physically impossible coefficients are errors; limits read as limits; a
// strong jump no longer advises baffle blocks.
TEST(Checks, SeveritiesAndWords) {
    State s = workedState(PageId::VmkOv);
    s.fields[vmkOv.phi] = "5";
    s.fields[vmkOv.alpha] = "0.9";
    s.fields[vmkOv.beta] = "0.9";
    const auto found = checked(PageId::VmkOv, s);
    for (const std::string& field : {vmkOv.phi, vmkOv.alpha, vmkOv.beta}) {
        const auto on1 = on(found, field);
        ASSERT_EQ(on1.size(), 1u) << field << "\n" << listed(found);
        EXPECT_EQ(on1[0].severity, kError) << field;
    }
    RunResult dv = oneRow(6 * std::sqrt(9.80655));
    dv.plot.rows[0].Fr1 = 46.88;
    dv.plot.rows[0].bh1 = 5.0;
    const auto limits = checkRun(PageId::VmkDv, initialState(), dv, ',');
    EXPECT_EQ(containing(limits, "Fr₁ (α·q₁²/(g·h₁³)) = 46,88 překračuje 35, do kterého platí "
                                 "vztahy divergentního vývaru."),
              1u)
        << listed(limits);
    EXPECT_EQ(containing(limits, "b₁/h₁ = 5,00 není menší než 4: vztahy divergentního vývaru "
                                 "byly odvozeny pro úzký vtok (b₁/h₁ < 4)."),
              1u)
        << listed(limits);
    const auto strong =
        checkRun(PageId::VmkOv, initialState(), oneRow(10 * std::sqrt(9.80655)), '.');
    ASSERT_EQ(containing(strong, "silný skok"), 1u) << listed(strong);
    for (const Finding& f : strong)
        if (f.text.find("silný skok") != std::string::npos) {
            EXPECT_EQ(f.text.find("zuby"), std::string::npos) << f.text;
            EXPECT_NE(f.action.find("tlumicími zuby (typ III) jen kde v₁ je pod 18 m/s"),
                      std::string::npos)
                << f.action;
        }
    // A range whose ends read the same is one value.
    RunResult two = oneRow(3.5 * std::sqrt(9.80655));
    two.plot.rows.push_back(two.plot.rows[0]);
    two.plot.rows[1].row = 2;
    const auto same = checkRun(PageId::ZmkOv, initialState(), two, '.');
    EXPECT_EQ(containing(same, "při d = 0) = 3.50: kmitavý skok"), 1u) << listed(same);
}

// On a VMK page the jump is judged on every discharge of the series, the rows
// listed per class as on a ZMK page.
TEST(Checks, JumpClassOnEveryDischargeOfASeries) {
    RunResult r = oneRow(3.0 * std::sqrt(9.80655));
    for (double fr : {6.0, 4.0}) {
        PlotRow row = r.plot.rows[0];
        row.row = static_cast<int>(r.plot.rows.size()) + 1;
        row.Q = fr * std::sqrt(9.80655);
        r.plot.rows.push_back(row);
    }
    r.plot.design = 1; // the design row is steady; rows 1 and 3 oscillate
    const auto found = checkRun(PageId::VmkOv, initialState(), r, '.');
    const auto h1 = on(found, vmkOv.h1);
    ASSERT_EQ(h1.size(), 1u) << listed(found);
    EXPECT_EQ(h1[0].severity, kWarning);
    EXPECT_EQ(h1[0].row, 1);
    EXPECT_EQ(h1[0].text.rfind("Řádky 1 (Q = 9.4 m³/s), 3 (Q = 12.5 m³/s): Froudovo číslo na "
                               "vtoku do vývaru Fr (q₁/√(g·h₁³), při d = 0) = 3.00 až 4.00",
                               0),
              0u)
        << h1[0].text;
}

// The classical relations are comparisons, never findings, whatever the
// difference; each on the worked example of its source.
TEST(Checks, ComparisonsWithClassicalRelations) {
    // Bélanger: y1 = 0.5 m, v1 = 5 m/s give y2 = 1.367 m.
    RunResult dv = oneRow(2.5);
    dv.plot.rows[0].h1 = 0.5;
    dv.plot.rows[0].h2 = 1.6;
    const auto b = compareRun(PageId::ZmkDv, initialState(), dv, '.');
    ASSERT_GE(b.size(), 1u);
    EXPECT_EQ(b[0].quantity, "h₂ divergentního vývaru (při d = 0)");
    EXPECT_EQ(b[0].page, "1.60 m");
    EXPECT_EQ(b[0].classical, "1.37 m");
    EXPECT_EQ(b[0].difference, "+17.1 %");
    EXPECT_EQ(b[0].row, 1);
    EXPECT_EQ(containing(checkRun(PageId::ZmkDv, initialState(), dv, '.'), "Bélanger"), 0u);

    // The jump length of a plain ZMK basin: Smetana always, USBR 6.1·h2 only
    // for 4.5 ≤ Fr ≤ 13; the page's K·(h2 − h1) beside them.
    auto plain = [](double Q) {
        RunResult r = oneRow(Q);
        r.plot.rows[0].h1d = 1.0;
        r.plot.rows[0].h2d = 5.0;
        r.plot.rows[0].Lv = 20.0;
        return r;
    };
    const double g = 9.80655;
    const auto steady = compareRun(PageId::ZmkOv, initialState(), plain(6 * std::sqrt(g)), '.');
    const auto oscillating =
        compareRun(PageId::ZmkOv, initialState(), plain(4 * std::sqrt(g)), '.');
    auto lengths = [](const std::vector<Comparison>& all) {
        std::vector<Comparison> out;
        for (const Comparison& c : all)
            if (c.quantity.rfind("délka vývaru", 0) == 0)
                out.push_back(c);
        return out;
    };
    const auto l = lengths(steady);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].classical, "24.0 m"); // 6·(5 − 1)
    EXPECT_NE(l[0].relation.find("Smetany L = 6·(h₂ − h₁)"), std::string::npos);
    EXPECT_EQ(l[1].classical, "30.5 m"); // 6.1·5
    EXPECT_NE(l[1].relation.find("USBR EM 25"), std::string::npos);
    // K for h2/h1 = 5 is 5.0: the page's 20.0 m, shorter than the free jump.
    EXPECT_EQ(l[0].page, "20.0 m");
    EXPECT_EQ(l[0].difference, "−16.7 %");
    EXPECT_EQ(lengths(oscillating).size(), 1u);

    // The jet: to the basin floor, beside L_p, both levels named. The
    // worked example of the jet (v_p = 8 m/s, h = 0.5 m, hd = 1.5 m, ν = 0.3,
    // p = 3 m, d = 0): the page's drop Δ = 7.4861 gives L_p = 11.464 m; the
    // axis 3.25 m above the floor lands at 8.02 m.
    State s = initialState();
    s.fields[zmkSmOv.p] = "3";
    s.fields[zmkSmOv.nu] = "0.3";
    RunResult jet = oneRow(10, 1.5);
    jet.plot.rows[0].vp = 8.0;
    jet.plot.rows[0].hc = 0.5;
    jet.plot.rows[0].Lp = 11.464;
    const auto j = compareRun(PageId::ZmkSmOv, s, jet, '.');
    const auto it = std::find_if(
        j.begin(), j.end(), [](const Comparison& c) { return c.quantity == "délka paprsku Lp"; });
    ASSERT_NE(it, j.end());
    const double v = 8, nu = 0.3, Z = 3.25;
    const double L = v * v * std::cos(nu) / g *
                     (std::sin(nu) + std::sqrt(std::sin(nu) * std::sin(nu) + 2 * g * Z / (v * v)));
    EXPECT_EQ(it->classical, core::fmt1(L, '.') + " m");
    EXPECT_EQ(it->page, "11.5 m");
    EXPECT_NE(it->relation.find("Z = p + h/2 + d = 3.25 m"), std::string::npos) << it->relation;
    EXPECT_NE(it->relation.find("Δ = g/2·hd² − sin ν·vp·hd + d = 7.49 m pod můstek"),
              std::string::npos)
        << it->relation;
    // The inflow velocity beside its limit, on every page.
    for (PageId page : kAllPages) {
        const auto all = compareRun(page, initialState(), oneRow(12.0), '.');
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](const Comparison& c) {
                                    return c.quantity.find("v₁ = q₁/h₁") != std::string::npos &&
                                           c.page == "12.0 m/s" && c.classical == "18.0 m/s";
                                }),
                  1)
            << pageEntry(page).idText;
    }
}

// On a VMK page every comparison is of the design row, also where the design
// row is not the last discharge: the free jump is the design discharge's in
// the basin, the page's K·(h₂ − h₁) that of the last discharge, named so.
TEST(Checks, ComparisonsOfAVmkPageOnItsDesignRow) {
    const double g = 9.80655;
    RunResult r = oneRow(6 * std::sqrt(g)); // Fr = 6 on row 1
    r.plot.rows[0].h1d = 1.0;
    r.plot.rows[0].h2d = 5.0;
    r.plot.rows[0].Lv = 30.0;
    PlotRow last = r.plot.rows[0];
    last.row = 2;
    last.Q = 7 * std::sqrt(g);
    last.h1d = 2.0;
    last.h2d = 8.0;
    last.Lv.reset();
    r.plot.rows.push_back(last);
    r.plot.design = 0;
    // K and Lv of the page from the last discharge: h₂/h₁ = 4, K = 5.0.
    r.plot.lengthH1 = 2.0;
    r.plot.lengthH2 = 8.0;
    const auto all = compareRun(PageId::VmkOv, initialState(), r, '.');
    ASSERT_EQ(all.size(), 3u);
    for (const Comparison& c : all)
        EXPECT_EQ(c.row, 1) << c.quantity;
    EXPECT_EQ(all[0].page, "30.0 m");      // 5.0·(8 − 2)
    EXPECT_EQ(all[0].classical, "24.0 m"); // 6·(5 − 1), the design row's jump
    EXPECT_EQ(all[1].classical, "30.5 m"); // 6.1·5
    EXPECT_EQ(all[0].quantity, "délka vývaru Lv = K·(h₂ − h₁) skoku posledního průtoku řady "
                               "(Q = 21.9 m³/s, h₁ = 2.00 m, h₂ = 8.00 m)");
    EXPECT_NE(all[0].relation.find("při návrhovém průtoku Q = 18.8 m³/s (h₁ = 1.00 m, h₂ = "
                                   "5.00 m)"),
              std::string::npos)
        << all[0].relation;
    // The design row the last: the quantity needs no more words.
    r.plot.design = 1;
    r.plot.rows[1].Lv = 30.0;
    const auto lastRow = compareRun(PageId::VmkOv, initialState(), r, '.');
    ASSERT_FALSE(lastRow.empty());
    EXPECT_EQ(lastRow[0].quantity, "délka vývaru Lv = K·(h₂ − h₁)");
    EXPECT_EQ(lastRow[0].row, 2);
    EXPECT_EQ(lastRow[0].classical, "36.0 m");
}

// The texts name every quantity in one style: digit indices as subscript
// digits, letter indices on the line; never "Q_max", "L_v", "h1".
TEST(Checks, OneSymbolStyleInEveryText) {
    // The worked examples of every page, and runs with every input at -7
    // (findings that name fields); the tooltips of every field and column.
    // The error that ended a run names its field by the label, as errors do,
    // and the page's word "h2<hk" is quoted as the table writes it.
    std::vector<std::string> texts;
    for (PageId page : kAllPages) {
        State negative = initialState();
        for (const FieldControl& f : pageControls(page).fields)
            if (f.kind == FieldKind::Input && !f.symbol.empty())
                negative.fields[f.name] = "-7";
        for (const State& s : {workedState(page), negative}) {
            const RunResult run = runPage(page, s, '.');
            for (const Finding& f : checkRun(page, s, run, '.'))
                if (!(run.error && f.text == *run.errorText()))
                    texts.insert(texts.end(), {f.text, f.action});
            for (const Comparison& c : compareRun(page, s, run, '.'))
                texts.insert(texts.end(), {c.quantity, c.relation});
        }
        for (const FieldControl& f : pageControls(page).fields)
            texts.push_back(fieldMeaning(f.name));
        const GridControl& g = resultGrid(pageControls(page));
        for (int c = 0; c < static_cast<int>(g.headers.size()); ++c)
            texts.push_back(gridColumnMeaning(g.name, c));
    }
    const std::regex abandoned(R"([A-Za-z]_[A-Za-z0-9]|(^|[^A-Za-z])(h|b|q|v|y|s|Fr)[0-9]\b)");
    std::size_t subscripts = 0;
    for (std::string t : texts) {
        for (std::string::size_type at; (at = t.find("„h2<hk“")) != std::string::npos;)
            t.erase(at, std::string("„h2<hk“").size());
        EXPECT_FALSE(std::regex_search(t, abandoned)) << t;
        subscripts += t.find("h₁") != std::string::npos;
    }
    EXPECT_GT(subscripts, 10u);
}

// A marked "varování" no longer fails --strict; a marked "chyba" does; a mark
// belongs to the text of its finding.
TEST(Checks, ReviewMarksLowerWarningsOnly) {
    const std::vector<Finding> warning = {{kWarning, "", 1, "kmitavý skok", "", ""}};
    const std::vector<Finding> error = {{kError, vmkOv.phi, -1, "φ = 5", "", ""}};
    const std::vector<ReviewMark> marks = {{"ZMK-OV", reviewKey("kmitavý skok"), "vlnolam"},
                                           {"ZMK-OV", reviewKey("φ = 5"), ""}};
    EXPECT_TRUE(strictFails(warning, {}, PageId::ZmkOv));
    EXPECT_FALSE(strictFails(warning, marks, PageId::ZmkOv));
    EXPECT_TRUE(strictFails(warning, marks, PageId::ZmkDv)); // another page's mark
    EXPECT_TRUE(strictFails(error, marks, PageId::ZmkOv));
    EXPECT_EQ(reviewOf(marks, PageId::ZmkOv, warning[0])->comment, "vlnolam");
    const Finding changed{kWarning, "", 1, "kmitavý skok ", "", ""};
    EXPECT_EQ(reviewOf(marks, PageId::ZmkOv, changed), nullptr);
    EXPECT_EQ(reviewKey("kmitavý skok").size(), 16u);
    // A mark whose finding changed or went is stale, unless the run's
    // results were not checked; other pages' marks never are.
    RunResult run = oneRow(10);
    const std::vector<ReviewMark> stale = staleReviews(marks, PageId::ZmkOv, run, {changed});
    EXPECT_EQ(stale, marks);
    EXPECT_EQ(staleReviews(marks, PageId::ZmkOv, run, {warning[0], error[0]}).size(), 0u);
    EXPECT_EQ(staleReviews(marks, PageId::ZmkOv, run, warning), std::vector<ReviewMark>{marks[1]});
    EXPECT_TRUE(staleReviews(marks, PageId::ZmkDv, run, {}).empty());
    run.error = controlError(RunCode::NotANumber, zmkOv.inputGrid, 0, 1, "x");
    EXPECT_TRUE(staleReviews(marks, PageId::ZmkOv, run, {}).empty());
}

} // namespace brolk::pages::testing
