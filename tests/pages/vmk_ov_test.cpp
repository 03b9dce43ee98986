#include "files/report.h"
#include "page_fixture.h"

#include <chrono>

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

// The controls of the pages by role.
const Roles& vmkOv = roles(PageId::VmkOv);

State worked() {
    return vmkOvWorkedExample();
}

using Row = std::vector<std::string>;

} // namespace

TEST(VmkOv, WorkedExample) {
    State s = worked();
    const Applied a = runAndApply(PageId::VmkOv, s);
    ASSERT_FALSE(a.error) << *a.error;
    const Grid& g = s.grids.at(vmkOv.resultGrid);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 1), (Row{"2.0", "0.46", "0.31", "0.05", "0.63", "0.23"}));
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 2), (Row{"6.0", "0.88", "0.60", "0.15", "1.09", "0.31"}));
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 3), (Row{"10.0", "1.18", "0.81", "0.25", "1.39", "0.35"}));
    const std::map<std::string, std::string> out = {
        {vmkOv.hn, "0.782"},      {vmkOv.d, "0.35"},      {vmkOv.hd, "1.18"}, {vmkOv.h0, "0.81"},
        {vmkOv.v0, "0.72"},       {vmkOv.qn, "10.0"},     {vmkOv.h1, "0.25"}, {vmkOv.h2, "1.39"},
        {vmkOv.typ0, "oddaleny"}, {vmkOv.typ1, "vzduty"}, {vmkOv.K, "4.5"},   {vmkOv.Lv, "5.5"},
        {vmkOv.message, ""}};
    for (const auto& [k, v] : out)
        EXPECT_EQ(s.field(k), v) << k;
    ASSERT_EQ(a.reports.size(), 1u);
    EXPECT_EQ(a.reports[0].fileName, "k_VMK_OV.txt");
    EXPECT_EQ(brolk::files::reportBytes(a.reports[0]), "Q hd hp0 h1 h2 d\r\n"
                                                       "2.0 0.46 0.31 0.05 0.63 0.23\r\n"
                                                       "6.0 0.88 0.60 0.15 1.09 0.31\r\n"
                                                       "10.0 1.18 0.81 0.25 1.39 0.35\r\n"
                                                       "max\r\n"
                                                       "10.0 1.18 0.81 0.25 1.39 0.35\r\n");
}

TEST(VmkOv, RegionalSeparator) {
    State s = worked();
    s.fields[vmkOv.phi] = "0,95";
    const Applied a = runAndApply(PageId::VmkOv, s, ',');
    ASSERT_FALSE(a.error);
    EXPECT_EQ(s.field(vmkOv.hn), "0,782");
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 3), (Row{"10,0", "1,18", "0,81", "0,25", "1,39", "0,35"}));
}

TEST(VmkOv, MessageStaysUntilALaterRunWritesTheOutputs) {
    State s = worked();
    s.fields[vmkOv.qp] = "0.1"; // r = 80
    const Applied a = runAndApply(PageId::VmkOv, s);
    EXPECT_FALSE(a.error);
    EXPECT_EQ(s.field(vmkOv.message), "Příliš velký krok při načítání průtoků při daném rozpětí.");
    ASSERT_EQ(a.run.effects.size(), 1u); // nothing else changes
    // The last discharge drowns the weir: no outputs, the message stays.
    State d = worked();
    d.fields[vmkOv.message] = "stará zpráva";
    d.fields[vmkOv.s] = "1.0"; // s below hd of Q_max
    const Applied b = runAndApply(PageId::VmkOv, d);
    EXPECT_FALSE(b.error);
    EXPECT_EQ(d.field(vmkOv.message), "stará zpráva");
    EXPECT_TRUE(b.reports.empty());
    EXPECT_EQ(d.field(vmkOv.d), "");
    // A complete run empties it.
    d.fields[vmkOv.s] = "2";
    runAndApply(PageId::VmkOv, d);
    EXPECT_EQ(d.field(vmkOv.message), "");
    EXPECT_EQ(d.field(vmkOv.d), "0.35");
}

TEST(VmkOv, RefusedInputs) {
    const struct {
        std::string field;
        const char* text;
        const char* message;
    } cases[] = {
        {vmkOv.qp, "0", "Krok průtoků Qp musí být kladný."},
        {vmkOv.qp, "-1", "Krok průtoků Qp musí být kladný."},
        {vmkOv.qmin, "0", "Průtoky Qmin a Qmax musí být kladné."},
        {vmkOv.qmax, "-10", "Průtoky Qmin a Qmax musí být kladné."},
        {vmkOv.jd, "0", "Sklon dolního koryta J musí být kladný."},
        {vmkOv.qmax, "31", "Příliš velký krok při načítání průtoků při daném rozpětí."},
    };
    for (const auto& c : cases) {
        State s = worked();
        s.fields[c.field] = c.text;
        if (std::string(c.field) == vmkOv.qmax)
            s.fields[vmkOv.qmin] = std::string(c.text) == "31" ? "1" : "2";
        if (std::string(c.text) == "31")
            s.fields[vmkOv.qp] = "1";
        const Applied a = runAndApply(PageId::VmkOv, s);
        EXPECT_FALSE(a.error) << c.field;
        EXPECT_EQ(s.field(vmkOv.message), c.message) << c.field << "=" << c.text;
        EXPECT_EQ(a.run.effects.size(), 1u) << c.field;
    }
}

TEST(VmkOv, SeriesOf32DischargesIsComputedWhole) {
    State s = worked();
    setFields(s, {{vmkOv.qmin, "2"}, {vmkOv.qmax, "2.3"}, {vmkOv.qp, "0.01"}, {vmkOv.s, "5"}});
    const Applied a = runAndApply(PageId::VmkOv, s);
    ASSERT_FALSE(a.error) << *a.error;
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).rowCount(), 33);
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(0, 32), "2.3");
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(0, 31), "2.3");
    ASSERT_EQ(a.reports.size(), 1u);
    EXPECT_EQ(a.reports[0].lines.size(), 32u);
}

TEST(VmkOv, EveryDischargeGetsItsRow) {
    // Both series where the old n + 2 / n + 3 rule gives 11 rows for 11
    // discharges (0.1 + 9·0.1 ends just below 1.0; 10.0005 follows 10).
    const std::pair<std::vector<std::string>, int> cases[] = {{{"0.1", "1.0", "0.1"}, 12},
                                                              {{"1", "10.0005", "1"}, 12}};
    for (const auto& [q, rows] : cases) {
        State s = worked();
        setFields(s, {{vmkOv.qmin, q[0]}, {vmkOv.qmax, q[1]}, {vmkOv.qp, q[2]}});
        const Applied a = runAndApply(PageId::VmkOv, s);
        ASSERT_FALSE(a.error) << *a.error;
        EXPECT_EQ(s.grids.at(vmkOv.resultGrid).rowCount(), rows) << q[0];
        EXPECT_NE(s.grids.at(vmkOv.resultGrid).cell(0, rows - 1), "") << q[0];
    }
    // Q_max below Q_min: the single discharge Q_max.
    State s = worked();
    setFields(s, {{vmkOv.qmin, "12"}, {vmkOv.qmax, "10"}});
    ASSERT_FALSE(runAndApply(PageId::VmkOv, s).error);
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).rowCount(), 2);
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(0, 1), "10.0");
}

TEST(VmkOv, NoContractionRuleEmptiesItsFieldsEvenWhenTheRunFailsLater) {
    State s = worked();
    setFields(s, {{vmkOv.bh, "6"}, {vmkOv.mh, "0"}, {vmkOv.nk[0], "2"}, {vmkOv.zeta[0], "0.7"}});
    s.fields[vmkOv.phi] = "0"; // φ = 0 faults later
    const Applied a = runAndApply(PageId::VmkOv, s);
    ASSERT_TRUE(a.error);
    EXPECT_EQ(s.field(vmkOv.nk[0]), "");
    EXPECT_EQ(s.field(vmkOv.zeta[0]), "");
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(1, 3), "1.18"); // written before the fault
}

TEST(VmkOv, ContractionsTooLarge) {
    State s = worked();
    setFields(s, {{vmkOv.clearWidth, "1"}, {vmkOv.nk[0], "20"}, {vmkOv.zeta[0], "1"}});
    const Applied a = runAndApply(PageId::VmkOv, s);
    ASSERT_FALSE(a.error);
    EXPECT_EQ(s.field(vmkOv.message), "Příliš velké kontrakce vzhledem k šířce přelivu!");
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(2, 1), "");
    EXPECT_EQ(s.field(vmkOv.hn), "");
    EXPECT_TRUE(a.reports.empty());
    // b_p ≤ 0 is reported the same way.
    State z = worked();
    z.fields[vmkOv.clearWidth] = "0";
    runAndApply(PageId::VmkOv, z);
    EXPECT_EQ(z.field(vmkOv.message), "Příliš velké kontrakce vzhledem k šířce přelivu!");
}

TEST(VmkOv, LateReadsOfTheCoefficientFields) {
    // Method 3 reads t after columns 0–1 and h_n are written.
    State s = worked();
    radioSelect(s, "RadioGroup1", 3);
    s.fields[vmkOv.thickness] = "tloušťka";
    const Applied a = runAndApply(PageId::VmkOv, s);
    ASSERT_TRUE(a.error);
    EXPECT_EQ(*a.error, "VMK-OV, t: 'tloušťka' není platné číslo.");
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(0, 3), "10.0");
    EXPECT_EQ(s.field(vmkOv.hn), "0.858"); // design head with m0 = 0.44
    // Method 2 with a given m.
    State m = worked();
    radioSelect(m, "RadioGroup1", 2);
    m.fields[vmkOv.mGiven] = "0.499";
    ASSERT_FALSE(runAndApply(PageId::VmkOv, m).error);
    EXPECT_EQ(m.field(vmkOv.hn), "0.782");
    m.fields[vmkOv.mGiven] = "0";
    EXPECT_TRUE(runAndApply(PageId::VmkOv, m).error); // m = 0 divides by zero
}

TEST(VmkOv, TailwaterThatCannotBeFoundIsChyba) {
    State s = worked();
    s.fields[vmkOv.jd] = "1e-30"; // a nearly flat channel: no depth below 100 m
    s.fields[vmkOv.qp] = "8";
    const auto t0 = std::chrono::steady_clock::now();
    const Applied a = runAndApply(PageId::VmkOv, s);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
    ASSERT_FALSE(a.error);
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 1)[1], "chyba");
    EXPECT_TRUE(a.reports.empty());
}

TEST(VmkOv, StaleCellsKeptOnASecondRun) {
    State s = worked();
    runAndApply(PageId::VmkOv, s);
    // Second run with a drowned weir for every discharge: only Q and hd change.
    s.fields[vmkOv.s] = "0.1";
    runAndApply(PageId::VmkOv, s);
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 1), (Row{"2.0", "0.46", "0.31", "0.05", "0.63", "0.23"}));
    EXPECT_EQ(s.field(vmkOv.d), "0.35");
}

TEST(VmkOv, JumpKindsOfADesignRowBeforeTheLast) {
    // A narrow channel (b_d = 3) and Q_p = 2: the smallest discharge needs
    // the deepest basin (d = 0.06 at Q = 2). TYP_0 compares its hd with the
    // h2 of the last discharge, TYP_1 the hd of the last discharge raised by
    // d: 0.61 < 1.39 is repelled, 1.49 + 0.06 >= 1.39 submerged.
    State s = worked();
    s.fields[vmkOv.bd] = "3";
    s.fields[vmkOv.qp] = "2";
    const Applied a = runAndApply(PageId::VmkOv, s);
    ASSERT_FALSE(a.error) << *a.error;
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 1), (Row{"2.0", "0.61", "0.31", "0.05", "0.63", "0.06"}));
    EXPECT_EQ(rowOf(s, vmkOv.resultGrid, 5), (Row{"10.0", "1.49", "0.81", "0.25", "1.39", "0.00"}));
    EXPECT_EQ(s.field(vmkOv.qn), "2.0");
    EXPECT_EQ(s.field(vmkOv.d), "0.06");
    EXPECT_EQ(s.field(vmkOv.hd), "0.61");
    EXPECT_EQ(s.field(vmkOv.typ0), "oddaleny");
    EXPECT_EQ(s.field(vmkOv.typ1), "vzduty");
}

TEST(VmkOv, ValuesBehindTheGridAtFullPrecision) {
    // The worked example to the last bit: a change of a constant (19.62 for
    // 19.6131 in the velocity head) or of the order of an evaluation shows
    // here even where two decimals hide it. Regression pins: the doubles the
    // page computed when it agreed with the generated reference cases digit
    // for digit (the two-decimal values are derived in WorkedExample).
    State s = worked();
    const Applied a = runAndApply(PageId::VmkOv, s);
    ASSERT_FALSE(a.error);
    const Plot& p = a.run.plot;
    ASSERT_EQ(p.rows.size(), 3u);
    const double h0[] = {0.31153229426095663, 0.60134274035072377, 0.80908939901877253};
    const double h1[] = {0.052708837782065809, 0.15186386845801678, 0.24748726089711801};
    const double h2[] = {0.62985797341156535, 1.085409508811279, 1.3942744621093328};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(*p.rows[k].h0, h0[k]) << k;
        EXPECT_EQ(*p.rows[k].h1, h1[k]) << k;
        EXPECT_EQ(*p.rows[k].h2, h2[k]) << k;
    }
    EXPECT_EQ(*p.rows[2].hd, 1.1779999999999944);
    EXPECT_EQ(p.design, 2);
}
