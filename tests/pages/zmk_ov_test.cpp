#include "core/jump.h"
#include "page_fixture.h"

#include <cmath>
#include <cstdio>

using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

// The controls of the pages by role.
const Roles& zmkOv = roles(PageId::ZmkOv);

State worked() {
    State s = initialState();
    setFields(s, {{zmkOv.b, "5"}, {zmkOv.s, "2"}, {zmkOv.phi, "0.95"}});
    return s;
}

} // namespace

TEST(ZmkOv, WorkedExamples) {
    State s = worked();
    setRow(s, zmkOv.inputGrid, 1, {"10", "1.2", "1.0", "1.0"});
    setRow(s, zmkOv.inputGrid, 2, {"10", "1.6", "1.0", "1.0"});
    const Applied a = runAndApply(PageId::ZmkOv, s);
    ASSERT_FALSE(a.error) << *a.error;
    EXPECT_EQ(
        rowOf(s, zmkOv.resultGrid, 1),
        (std::vector<std::string>{"0.29", "1.55", "oddaleny", "0.53", "vzduty", "4.5", "6.2"}));
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 2),
              (std::vector<std::string>{"0.29", "1.55", "vzduty", "0.04", "vzduty", "5.0", "6.4"}));
    EXPECT_TRUE(a.reports.empty());
}

TEST(ZmkOv, RowsPassedOverFailedAndStaleCellsKept) {
    State s = worked();
    // Stale text from an earlier run.
    for (int r = 1; r <= 4; ++r)
        setRow(s, zmkOv.resultGrid, r, {"x", "x", "x", "x", "x", "x", "x"});
    setRow(s, zmkOv.inputGrid, 1, {"10", "1.2", "1.0", ""});   // an empty cell: passed over
    setRow(s, zmkOv.inputGrid, 2, {"0", "1.2", "1.0", "1.0"}); // q = 0: "chyba" in column 0
    setRow(s, zmkOv.inputGrid, 3, {"10", "5", "1.0", "1.0"});  // hd/h2 ≥ 1.05: d = 0
    const Applied a = runAndApply(PageId::ZmkOv, s);
    ASSERT_FALSE(a.error);
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 1), (std::vector<std::string>(7, "x")));
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 2),
              (std::vector<std::string>{"chyba", "x", "x", "x", "x", "x", "x"}));
    const auto r3 = rowOf(s, zmkOv.resultGrid, 3);
    EXPECT_EQ(r3[2], "vzduty");
    EXPECT_EQ(r3[3], "0.00");
    EXPECT_EQ(r3[4], "vzduty");
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 4), (std::vector<std::string>(7, "x")));
}

TEST(ZmkOv, ConversionErrorOnRowThreeKeepsRowsOneAndTwo) {
    State s = worked();
    for (int r = 1; r <= 4; ++r)
        setRow(s, zmkOv.inputGrid, r, {"10", "1.2", "1.0", "1.0"});
    setRow(s, zmkOv.inputGrid, 3, {"10", " ", "1.0", "1.0"}); // only a blank: not empty
    for (int r = 3; r <= 4; ++r)
        setRow(s, zmkOv.resultGrid, r, {"old", "old", "old", "old", "old", "old", "old"});
    const Applied a = runAndApply(PageId::ZmkOv, s);
    ASSERT_TRUE(a.error);
    // The error names the page, the row and the column of the cell.
    EXPECT_EQ(*a.error, "ZMK-OV, řádek 3, hd/ [m]: ' ' není platné číslo.");
    // … and the run says which cell failed, for the window to focus it.
    const RunResult run = runPage(PageId::ZmkOv, worked(), '.');
    EXPECT_FALSE(run.error);
    State bad = worked();
    setRow(bad, zmkOv.inputGrid, 3, {"10", " ", "1.0", "1.0"});
    const RunResult failed = runPage(PageId::ZmkOv, bad, '.');
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->control, zmkOv.inputGrid);
    EXPECT_EQ(failed.error->col, 1);
    EXPECT_EQ(failed.error->row, 3);
    EXPECT_EQ(s.grids.at(zmkOv.resultGrid).cell(0, 1), "0.29");
    EXPECT_EQ(s.grids.at(zmkOv.resultGrid).cell(0, 2), "0.29");
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 3), (std::vector<std::string>(7, "old")));
}

TEST(ZmkOv, ReadingOrderAndRowCount) {
    // σ is read first: with σ and b both bad the error names σ.
    State s = worked();
    s.fields[zmkOv.sigma] = "sigma";
    s.fields[zmkOv.b] = "b";
    EXPECT_EQ(*runAndApply(PageId::ZmkOv, s).error, "ZMK-OV, σ: 'sigma' není platné číslo.");
    // n ≤ 0 writes nothing, even with a row filled.
    State z = worked();
    z.fields[zmkOv.rows] = "0";
    setRow(z, zmkOv.inputGrid, 1, {"10", "1.2", "1.0", "1.0"});
    const Applied a = runAndApply(PageId::ZmkOv, z);
    EXPECT_FALSE(a.error);
    EXPECT_TRUE(a.run.effects.empty());
    // n smaller than the filled rows: the rows below n are not touched.
    State m = worked();
    m.fields[zmkOv.rows] = "1";
    setRow(m, zmkOv.inputGrid, 1, {"10", "1.2", "1.0", "1.0"});
    setRow(m, zmkOv.inputGrid, 2, {"10", "1.2", "1.0", "1.0"});
    runAndApply(PageId::ZmkOv, m);
    EXPECT_EQ(m.grids.at(zmkOv.resultGrid).cell(0, 2), "");
}

TEST(ZmkOv, NoBasinLengthWhenNoJumpForms) {
    // No critical-depth test on this page: h2 below h1 would give L_v < 0.
    State s = initialState();
    setFields(s, {{zmkOv.b, "5"}, {zmkOv.s, "1"}, {zmkOv.phi, "0.8"}, {zmkOv.sigma, "1.05"}});
    setRow(s, zmkOv.inputGrid, 1, {"10", "0.7", "0.2899", "0"});
    setRow(s, zmkOv.resultGrid, 1, {"", "", "", "", "", "old", "old"});
    const Applied a = runAndApply(PageId::ZmkOv, s);
    ASSERT_FALSE(a.error);
    const auto r = rowOf(s, zmkOv.resultGrid, 1);
    EXPECT_EQ(r[5], "old");
    EXPECT_EQ(r[6], "chyba");
}

TEST(ZmkOv, ArithmeticFaultIsAnError) {
    State s = worked();
    s.fields[zmkOv.b] = "0"; // b = 0
    setRow(s, zmkOv.inputGrid, 1, {"10", "1.2", "1.0", "1.0"});
    const Applied a = runAndApply(PageId::ZmkOv, s);
    ASSERT_TRUE(a.error);
    // The fault names the page, the step, the discharge and its row, and
    // the field that alone makes it: b = 0.
    const std::string where = "ZMK-OV, kontrahovaná hloubka, Q = 10.0 m³/s (řádek 1): ";
    EXPECT_EQ(a.error->substr(0, where.size()), where) << *a.error;
    EXPECT_GT(a.error->size(), where.size());
    EXPECT_EQ(a.run.error->control, zmkOv.b);
}

TEST(ZmkOv, SearchEnteredBelowSigma) {
    // With σ = 1.2 a row whose hd/h2 lies between 1.05 and σ is deepened
    // until its ratio exceeds σ (hd = 1.7, h2 = 1.55: hd/h2 = 1.10).
    State s = worked();
    s.fields[zmkOv.sigma] = "1.2";
    setRow(s, zmkOv.inputGrid, 1, {"10", "1.7", "1.0", "1.0"});
    ASSERT_FALSE(runAndApply(PageId::ZmkOv, s).error);
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 1),
              (std::vector<std::string>{"0.29", "1.55", "vzduty", "0.21", "vzduty", "5.0", "6.6"}));
    // σ = 1.05 keeps the row as it was: hd/h2 is above σ, no basin.
    s.fields[zmkOv.sigma] = "1.05";
    ASSERT_FALSE(runAndApply(PageId::ZmkOv, s).error);
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 1),
              (std::vector<std::string>{"0.29", "1.55", "vzduty", "0.00", "vzduty", "5.0", "6.3"}));
    // A σ that no depth within 100 m reaches abandons the search.
    s.fields[zmkOv.sigma] = "1e6";
    ASSERT_FALSE(runAndApply(PageId::ZmkOv, s).error);
    EXPECT_EQ(rowOf(s, zmkOv.resultGrid, 1)[4], "chyba");
}

TEST(ZmkOv, RatioExactlySigmaContinuesTheSearch) {
    // hd = 1.6: hd/h2 = 1.03. With σ set to the ratio of the search's
    // evaluation at d = 0.01 to the last bit, the row is deepened (hd/h2 at
    // d = 0 lies below σ), that evaluation does not exceed σ and the search
    // goes on to 0.02. One ulp lower, it stops at 0.01.
    using namespace brolk::core;
    const double b = 5, s0 = 2, phi = 0.95, beta = 1, alpha = 1.05;
    const double Q = 10, hd = 1.6, h = 1.0, vp = 1.0;
    const double E0 = (alpha * vp * vp / 19.6131 + h) + s0;
    const double q = Q / b;
    const double d = 0.0 + 0.01;
    const double E = E0 + d;
    const Contracted c =
        contractedDepth(q, E, phi, contractedStartQb(Q, b, E, phi), Guard::Guarded);
    const double ratio = (hd + d) / conjugateDepthQb(Q, b, c.h1, beta);
    char sigma[32];
    std::snprintf(sigma, sizeof sigma, "%.17g", ratio);
    State st = initialState();
    setFields(st, {{zmkOv.b, "5"}, {zmkOv.s, "2"}, {zmkOv.phi, "0.95"}, {zmkOv.sigma, sigma}});
    setRow(st, zmkOv.inputGrid, 1, {"10", "1.6", "1.0", "1.0"});
    ASSERT_FALSE(runAndApply(PageId::ZmkOv, st).error);
    EXPECT_EQ(st.grids.at(zmkOv.resultGrid).cell(3, 1), "0.02");
    std::snprintf(sigma, sizeof sigma, "%.17g", std::nextafter(ratio, 0.0));
    st.fields[zmkOv.sigma] = sigma;
    ASSERT_FALSE(runAndApply(PageId::ZmkOv, st).error);
    EXPECT_EQ(st.grids.at(zmkOv.resultGrid).cell(3, 1), "0.01");
}
