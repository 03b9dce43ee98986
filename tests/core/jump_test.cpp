#include "core/jump.h"
#include "core/numbers.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>

using namespace brolk::core;

TEST(ContractedDepth, WorkedExample) {
    // Q = 10, b = 5, E = 3, φ = 0.95
    const double q = 10.0 / 5;
    const double start = contractedStartQ(q, 3, 0.95);
    EXPECT_NEAR(start, 0.2745, 5e-5);
    const Contracted c = contractedDepth(q, 3, 0.95, start, Guard::Guarded);
    ASSERT_TRUE(c.ok());
    EXPECT_NEAR(c.h1, 0.2887, 5e-5);
    EXPECT_NEAR(conjugateDepth(q, c.h1, 1), 1.543, 5e-4);
    // The second form of the start value is the same number to rounding.
    EXPECT_NEAR(contractedStartQb(10, 5, 3, 0.95), start, 1e-15);
}

TEST(ContractedDepth, GuardedFailsOnEqualIterates) {
    // q = 0: every iterate is 0.
    EXPECT_EQ(contractedDepth(0, 3, 0.95, 0, Guard::Guarded).outcome, Outcome::Failed);
    // A tiny energy head drives the iterate up to E and holds it there.
    const double q = 10;
    const Contracted c =
        contractedDepth(q, 0.5, 0.95, contractedStartQ(q, 0.5, 0.95), Guard::Guarded);
    EXPECT_EQ(c.outcome, Outcome::Failed);
    // Unguarded: the iterate beyond E takes the root of a negative number.
    EXPECT_THROW(contractedDepth(q, 0.5, 0.95, contractedStartQ(q, 0.5, 0.95), Guard::Unguarded),
                 CalcError);
    // Unguarded with q = 0 is not a failure.
    EXPECT_TRUE(contractedDepth(0, 3, 0.95, 0, Guard::Unguarded).ok());
}

TEST(ContractedDepth, UndefinedInputsAreArithmeticFaults) {
    EXPECT_THROW(contractedStartQ(2, 0, 0.95), CalcError);  // E = 0
    EXPECT_THROW(contractedStartQ(2, -1, 0.95), CalcError); // E < 0
    EXPECT_THROW(contractedStartQ(2, 3, 0), CalcError);     // φ = 0
}

TEST(Jump, CriticalDepthKindAndLengthCoefficient) {
    EXPECT_NEAR(criticalDepth(10, 5, 1.0), std::pow(4 / 9.80655, 1.0 / 3.0), 1e-12);
    EXPECT_STREQ(jumpKind(1.5, 1.5), "vzduty");
    EXPECT_STREQ(jumpKind(1.49, 1.5), "oddaleny");
    const std::pair<double, double> k[] = {{3.999, 5.5},  {4, 5.0},  {5.999, 5.0}, {6, 4.5},
                                           {19.999, 4.5}, {20, 4.0}, {100, 4.0}};
    for (const auto& [r, K] : k)
        EXPECT_EQ(basinLengthCoefficient(r), K) << r;
}

TEST(BasinDepth, SearchStopsAtFirstRatioAboveSigma) {
    // ZMK worked example: Q = 10, b = 5, E0 = 2 + 1.05/19.6131 + 1, hd = 1.2.
    const double E0 = 2 + (1.05 * 1.0 * 1.0 / 19.6131 + 1.0);
    const BasinDepth bd = ordinaryBasinDepth(
        {10, 2, 5, 1.2, E0, 0.95, 1, 1.05},
        PlainSearchForm{.guard = Guard::Guarded, .chuteForm = false, .atDepth = {}});
    ASSERT_TRUE(bd.ok);
    EXPECT_EQ(fmt2(bd.d, '.'), "0.53");
    EXPECT_GT((1.2 + bd.d) / bd.h2, 1.05);
    // A ratio above σ at the first evaluation gives 0 (0.01 added and taken off).
    const BasinDepth none = ordinaryBasinDepth(
        {10, 2, 5, 5.0, E0, 0.95, 1, 1.05},
        PlainSearchForm{.guard = Guard::Guarded, .chuteForm = false, .atDepth = {}});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.d, 0.0);
}

TEST(BasinDepth, DepthsAreRepeatedAdditionsAndTheSearchIsBounded) {
    const double E0 = 3.0;
    const BasinDepth bd = ordinaryBasinDepth(
        {10, 2, 5, 0.5, E0, 0.95, 1, 1.05},
        PlainSearchForm{.guard = Guard::Unguarded, .chuteForm = false, .atDepth = {}});
    ASSERT_TRUE(bd.ok);
    double d = 0;
    while (d < bd.d - 1e-9)
        d = d + 0.01;
    EXPECT_EQ(d, bd.d);
    // σ that no depth reaches: the search gives up above 100 m, quickly.
    const auto t0 = std::chrono::steady_clock::now();
    const BasinDepth never = ordinaryBasinDepth(
        {10, 2, 5, 0.5, E0, 0.95, 1, 1e9},
        PlainSearchForm{.guard = Guard::Guarded, .chuteForm = false, .atDepth = {}});
    EXPECT_FALSE(never.ok);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}
