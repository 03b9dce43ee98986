/*
 * Tests the Manning-based channel helpers and the discharge series. tailwaterDepth searches for
 * the depth whose capacity meets a discharge, and it gives an empty result when no depth does.
 * channelCapacity is checked against the formula written out by hand. The series functions build
 * the discharges from Q_min to Q_max in steps of Q_p and decide whether a series may be run.
 */
#include "core/numbers.h"
#include "core/tailwater.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

using namespace brolk::core;

TEST(Tailwater, WorkedExample) {
    const Channel ch{5, 1.5, 0.03, 0.035, 0.002};
    const std::pair<double, double> cases[] = {{1, 0.3024}, {10, 1.1780}, {50, 2.8191}};
    for (const auto& [Q, hd] : cases) {
        const auto y = tailwaterDepth(ch, Q);
        ASSERT_TRUE(y) << Q;
        // The tabulated depths carry four decimals and must match to 1e-9, so the search has to
        // land on those values, not merely near them.
        EXPECT_NEAR(*y, hd, 1e-9) << Q;
        // Within 0.0001 … 0.0002 m below the exact normal depth.
        EXPECT_LT(channelCapacity(ch, *y), Q);
        EXPECT_LT(Q, channelCapacity(ch, *y + 0.0002));
    }
}

TEST(Tailwater, RectangularAndTriangularChannels) {
    const double y = 0.7;
    const Channel rect{4, 0, 0.02, 0.04, 0.001};
    // The expected roughness weights the bottom and side values by their shares of the wetted
    // perimeter: 4 and 2y out of 4 + 2y.
    const double n = 0.02 * 4 / (4 + 2 * y) + 0.04 * 2 * y / (4 + 2 * y);
    const double R = 4 * y / (4 + 2 * y);
    EXPECT_NEAR(channelCapacity(rect, y), 4 * y * std::sqrt(R * 0.001) * std::pow(R, 1.0 / 6) / n,
                1e-12);
    const Channel tri{0, 2, 0.02, 0.04, 0.001};
    // With side slope 2 and no bottom, A = 2y² and each side is y·√5 long.
    const double A = 2 * y * y, P = 2 * y * std::sqrt(5.0), Rt = A / P;
    EXPECT_NEAR(channelCapacity(tri, y), A * std::sqrt(Rt * 0.001) * std::pow(Rt, 1.0 / 6) / 0.04,
                1e-12);
    // No bottom and no slopes: no section.
    EXPECT_THROW(channelCapacity(Channel{0, 0, 0.03, 0.03, 0.001}, 0.5), CalcError);
}

TEST(Tailwater, HopelessSearchesEndQuickly) {
    const auto t0 = std::chrono::steady_clock::now();
    const Channel ch{5, 1.5, 0.03, 0.035, 0.002};
    EXPECT_FALSE(tailwaterDepth(ch, 0));
    EXPECT_FALSE(tailwaterDepth(ch, -1));
    EXPECT_FALSE(tailwaterDepth(Channel{5, 1.5, 0.03, 0.035, 0}, 10)); // no slope
    EXPECT_FALSE(tailwaterDepth(ch, 1e12));                            // deeper than 100 m
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

TEST(Series, AdmissionRowsAndMembers) {
    // seriesRatio is (Q_max − Q_min)/Q_p, here (10 − 1)/1 = 9.
    EXPECT_EQ(seriesRatio(1, 10, 1), 9);
    EXPECT_EQ(*dischargeSeries(1, 10, 1), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(seriesRatio(1, 10, 2), 4.5);
    // From 9 a step of 2 would pass 10, so Q_max itself closes the series.
    EXPECT_EQ(*dischargeSeries(1, 10, 2), (std::vector<double>{1, 3, 5, 7, 9, 10}));
    EXPECT_FALSE(seriesAdmitted(seriesRatio(0.5, 31, 1)));
    EXPECT_FALSE(seriesAdmitted(seriesRatio(1, 31, 1))); // exactly 30
    // (2.3 − 2)/0.01 evaluates to just under 30 in doubles, so it is admitted where an exact 30 is
    // not.
    EXPECT_TRUE(seriesAdmitted(seriesRatio(2, 2.3, 0.01)));
    // Q_max below Q_min: the single discharge Q_max.
    EXPECT_EQ(*dischargeSeries(5, 3, 1), (std::vector<double>{3}));
}

TEST(Series, FloatingPointAccumulationGivesTheExtraMember) {
    // 0.01 added thirty times falls just short of 2.3: one more member, Q_max.
    const auto s = dischargeSeries(2, 2.3, 0.01);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), 32u);
    EXPECT_EQ(s->back(), 2.3);
    // The series starts at (Q_min − Q_p) + Q_p.
    EXPECT_EQ(s->front(), (2 - 0.01) + 0.01);
}

TEST(Series, AMemberThatDoesNotGrowIsRefused) {
    // Near 1e17 adjacent doubles lie 16 apart, so adding a step of 1 leaves the member unchanged.
    EXPECT_FALSE(dischargeSeries(1e17, 1e17 + 64, 1));
}
