#include "core/divergent.h"

#include "core/jump.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace brolk::core {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A basin 5 m wide at the start of the jump, 10 m3/s, the walls widening.
TEST(DivergentJump, WorkedExample) {
    const DivergentJumpResult j =
        divergentJump(10, 5, 0.3, 2, 1.05, 0.1, 0.05, DivergentLimit::FirstEvaluation);
    EXPECT_EQ(j.outcome, DivergentOutcome::Valid);
    EXPECT_DOUBLE_EQ(j.q1, 2.0);
    EXPECT_NEAR(j.Fr1, 15.86, 0.005);
    EXPECT_NEAR(j.tanEps, 0.1003, 0.00005);
    EXPECT_NEAR(j.tanDelta, 0.0500, 0.00005);
    EXPECT_NEAR(j.M, 0.602, 0.0005);
    EXPECT_NEAR(j.Ls, 7.04, 0.005);
    EXPECT_EQ(j.kEps, 1.0);
    EXPECT_NEAR(j.h2, 1.46, 0.005);
    EXPECT_NEAR(j.b2, 6.41, 0.005);
    EXPECT_NEAR(j.hk, 0.64, 0.005);
}

TEST(DivergentJump, WithoutWideningTheBasinIsPrismatic) {
    const double h1 = 0.3;
    const DivergentJumpResult j =
        divergentJump(10, 5, h1, 2, 1.05, 0, 0, DivergentLimit::FirstEvaluation);
    ASSERT_EQ(j.outcome, DivergentOutcome::Valid);
    EXPECT_EQ(j.M, 0.0);
    EXPECT_EQ(j.b2, 5.0);
    EXPECT_EQ(j.kEps, 1.0);
    EXPECT_DOUBLE_EQ(j.Ls, 6.4 * h1 * std::sqrt(j.Fr1 - 1));
    // The critical depth is then that of the entry width.
    EXPECT_DOUBLE_EQ(j.hk, criticalDepth(10, 5, 1.05));
}

TEST(DivergentJump, WideningShortensTheJumpAndWidensItsEnd) {
    const auto straight = divergentJump(10, 5, 0.3, 2, 1.05, 0, 0, DivergentLimit::FirstEvaluation);
    const auto wide =
        divergentJump(10, 5, 0.3, 2, 1.05, 0.1, 0.05, DivergentLimit::FirstEvaluation);
    EXPECT_LT(wide.Ls, straight.Ls);
    EXPECT_GT(wide.b2, 5.0);
    EXPECT_LT(wide.hk, straight.hk);
}

TEST(DivergentJump, LimitOfTheWideningFactor) {
    // ε whose tangent (as sin/cos) is exactly 0.12.
    const double atLimit = 0.11942892601833846;
    ASSERT_EQ(ftan(atLimit), 0.12);
    const double inBand = std::atan(0.12000005);
    ASSERT_GT(ftan(inBand), 0.12);
    ASSERT_LT(ftan(inBand), 0.1200001);
    const double above = std::atan(0.1200002);

    struct Case {
        double eps;
        double kFirst;
        double kSearch;
    };
    const Case cases[] = {
        {atLimit, 1.0, 1.0},
        {inBand, 1.0, 0.9},
        {above, 0.9, 0.9},
        {0.05, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eps);
        const auto first =
            divergentJump(10, 5, 0.3, 2, 1.05, c.eps, 0.05, DivergentLimit::FirstEvaluation);
        const auto search =
            divergentJump(10, 5, 0.3, 2, 1.05, c.eps, 0.05, DivergentLimit::DepthSearch);
        EXPECT_EQ(first.kEps, c.kFirst);
        EXPECT_EQ(search.kEps, c.kSearch);
        // The factor scales only the rise of the second depth above h1.
        EXPECT_EQ(first.Ls, search.Ls);
        EXPECT_NEAR((search.h2 - 0.3) / (first.h2 - 0.3), c.kSearch / c.kFirst, 1e-12);
    }
}

TEST(DivergentJump, ContractedDepthAtTheWidthLimitIsTooSmall) {
    // b1/216 = 1 exactly: the divisor 1.2 − 0.2·(b1/h1)^(1/3) would vanish.
    for (DivergentLimit limit : {DivergentLimit::FirstEvaluation, DivergentLimit::DepthSearch}) {
        const auto at = divergentJump(4320, 216, 1.0, 2, 1.05, 0.1, 0.05, limit);
        EXPECT_EQ(at.outcome, DivergentOutcome::H1TooSmall);
        EXPECT_EQ(at.q1, 20.0);
        EXPECT_EQ(at.Fr1, 0.0); // tested before the Froude number
        EXPECT_EQ(at.h2, 0.0);
    }
    // The test comes before the Froude number: a jumpless flow is too small first.
    const auto noFlow =
        divergentJump(1e-9, 216, 1.0, 2, 1.05, 0, 0, DivergentLimit::FirstEvaluation);
    EXPECT_EQ(noFlow.outcome, DivergentOutcome::H1TooSmall);
    const auto above = divergentJump(4320, 216, std::nextafter(1.0, 2.0), 2, 1.05, 0.1, 0.05,
                                     DivergentLimit::FirstEvaluation);
    EXPECT_NE(above.outcome, DivergentOutcome::H1TooSmall);
}

TEST(DivergentJump, FroudeNumberOneIsNoJump) {
    // α = g, q1 = 1, h1 = 1 make Fr1 exactly 1.
    const auto first =
        divergentJump(5, 5, 1, 2, 9.80655, 0.1, 0.05, DivergentLimit::FirstEvaluation);
    EXPECT_EQ(first.outcome, DivergentOutcome::NoJump);
    EXPECT_EQ(first.Fr1, 1.0);
    EXPECT_EQ(first.h2, 0.0);
    // The depth search does not test it: the jump has no length and h2 = h1.
    const auto search = divergentJump(5, 5, 1, 2, 9.80655, 0.1, 0.05, DivergentLimit::DepthSearch);
    EXPECT_EQ(search.outcome, DivergentOutcome::Valid);
    EXPECT_EQ(search.Ls, 0.0);
    EXPECT_EQ(search.h2, 1.0);
    // Just above 1 there is a jump.
    const auto jump = divergentJump(5, 5, 1, 2, std::nextafter(9.80655, 10.0), 0.1, 0.05,
                                    DivergentLimit::FirstEvaluation);
    EXPECT_GT(jump.Fr1, 1.0);
    EXPECT_NE(jump.outcome, DivergentOutcome::NoJump);
}

TEST(DivergentJump, SecondDepthEqualToCriticalDepthIsBelowCritical) {
    // Found by bisection on α: here h2 and hk agree to the last bit.
    const double alpha = 2.6216039379850402;
    const auto first =
        divergentJump(10, 5, 0.3, 2, alpha, 0, 1.345, DivergentLimit::FirstEvaluation);
    ASSERT_EQ(first.hk, first.h2);
    EXPECT_EQ(first.outcome, DivergentOutcome::H2BelowCritical);
    // The depth search computes hk but does not test it.
    const auto search = divergentJump(10, 5, 0.3, 2, alpha, 0, 1.345, DivergentLimit::DepthSearch);
    EXPECT_EQ(search.outcome, DivergentOutcome::Valid);
    EXPECT_EQ(search.hk, search.h2);
}

TEST(DivergentJump, SubcriticalSecondDepthIsReported) {
    // A low tailwater over the floor makes M large: the jump is short and
    // its end lies below the critical depth of the widened basin.
    const auto j = divergentJump(10, 5, 0.3, 0.01, 1.05, 0.1, 0.5, DivergentLimit::FirstEvaluation);
    EXPECT_EQ(j.outcome, DivergentOutcome::H2BelowCritical);
    EXPECT_GE(j.hk, j.h2);
}

TEST(DivergentJump, LengthTermOrdersAgree) {
    const auto a = divergentJump(10, 5, 0.3, 2, 1.05, 0.1, 0.05, DivergentLimit::FirstEvaluation,
                                 LengthTermOrder::AngleFirst);
    const auto b = divergentJump(10, 5, 0.3, 2, 1.05, 0.1, 0.05, DivergentLimit::FirstEvaluation,
                                 LengthTermOrder::DepthFirst);
    EXPECT_NEAR(a.Ls, b.Ls, 1e-12);
    EXPECT_NEAR(a.h2, b.h2, 1e-12);
}

TEST(DivergentJump, UndefinedInputsRaiseCalcError) {
    EXPECT_THROW(divergentJump(10, 0, 0.3, 2, 1.05, 0.1, 0.05, DivergentLimit::FirstEvaluation),
                 CalcError);
    // No tailwater over the floor: the widening term divides by zero.
    EXPECT_THROW(divergentJump(10, 5, 0.3, 0, 1.05, 0.1, 0.05, DivergentLimit::FirstEvaluation),
                 CalcError);
    // A subcritical inflow inside the depth search: square root of a negative number.
    EXPECT_THROW(divergentJump(5, 5, 1, 2, 1.05, 0.1, 0.05, DivergentLimit::DepthSearch),
                 CalcError);
}

// --- depth search ---------------------------------------------------------

struct Basin {
    double Q = 10;
    double b1 = 5;
    double E0 = 3;
    double phi = 0.95;
    double hd = 1.0;
    double alpha = 1.05;
    double eps = 0.1;
    double delta = 0.05;
};

double firstH1(const Basin& s) {
    const double q1 = s.Q / s.b1;
    const Contracted c =
        contractedDepth(q1, s.E0, s.phi, contractedStartQ(q1, s.E0, s.phi), Guard::Guarded);
    EXPECT_TRUE(c.ok());
    return c.h1;
}

double firstH2(const Basin& s) {
    return divergentJump(s.Q, s.b1, firstH1(s), s.hd, s.alpha, s.eps, s.delta,
                         DivergentLimit::FirstEvaluation)
        .h2;
}

// The ratio (hd + d)/h2 of the search's evaluation at depth d.
double ratioAt(const Basin& s, double d) {
    const double E = s.E0 + d;
    const double q1 = s.Q / s.b1;
    const Contracted c =
        contractedDepth(q1, E, s.phi, contractedStartQ(q1, E, s.phi), Guard::Unguarded);
    const auto j = divergentJump(s.Q, s.b1, c.h1, s.hd + d, s.alpha, s.eps, s.delta,
                                 DivergentLimit::DepthSearch);
    return (s.hd + d) / j.h2;
}

DivergentDepth search(const Basin& s, double sigma, double h2First) {
    return divergentBasinDepth(
        {s.E0, s.Q, s.b1, s.phi, s.hd, h2First, s.alpha, s.eps, s.delta, sigma});
}

TEST(DivergentBasinDepth, FindsTheFirstDepthThatSubmergesTheJump) {
    const Basin s;
    const double sigma = 1.05;
    const double h2 = firstH2(s);
    ASSERT_LT(s.hd / h2, sigma);
    const DivergentDepth r = search(s, sigma, h2);
    ASSERT_EQ(r.outcome, DepthOutcome::Found);
    EXPECT_TRUE(r.found());
    EXPECT_NEAR(r.d, 0.63, 1e-9);
    const long steps = std::lround(r.d / 0.01);
    // The depth is the accumulated sum of the steps.
    double acc = 0;
    for (long i = 0; i < steps; ++i)
        acc = acc + 0.01;
    EXPECT_EQ(r.d, acc);
    EXPECT_GT((s.hd + r.d) / r.h2, sigma);
    EXPECT_GT(ratioAt(s, r.d), sigma);
    EXPECT_LE(ratioAt(s, r.d - 0.01), sigma);
    // The values of the last evaluation are those at the depth found.
    const double E = s.E0 + r.d;
    const Contracted c =
        contractedDepth(2, E, s.phi, contractedStartQ(2, E, s.phi), Guard::Unguarded);
    EXPECT_DOUBLE_EQ(r.h1, c.h1);
    EXPECT_LT(r.h1, firstH1(s));
    EXPECT_GT(r.Ls, 0);
    EXPECT_EQ(r.b1, s.b1);
}

TEST(DivergentBasinDepth, DeeperTailwaterNeedsNoBasin) {
    // Worked example of the jump: hd = 2 gives hd/h2 ≈ 1.37 > 1.05.
    Basin s;
    s.hd = 2;
    const DivergentDepth r = search(s, 1.05, 1.464);
    EXPECT_EQ(r.outcome, DepthOutcome::NotNeeded);
    EXPECT_FALSE(r.found());
    EXPECT_FALSE(r.evaluated);
}

TEST(DivergentBasinDepth, EntryRatioEqualToSigmaNeedsNoSearch) {
    const Basin s;
    const double h2 = firstH2(s);
    const double sigma = s.hd / h2;
    EXPECT_EQ(search(s, sigma, h2).outcome, DepthOutcome::NotNeeded);
    EXPECT_EQ(search(s, std::nextafter(sigma, kInf), h2).outcome, DepthOutcome::Found);
}

TEST(DivergentBasinDepth, RatioExactlySigmaContinuesTheSearch) {
    // Heads so large that one step of 0.01 m changes nothing: every depth
    // gives the same ratio r0.
    Basin s;
    s.Q = 1e20;
    s.E0 = 1e40;
    s.hd = 1e17;
    s.eps = 0;
    s.delta = 0;
    const double r0 = ratioAt(s, 0);
    ASSERT_EQ(ratioAt(s, 0.01), r0);
    // σ just below r0: the first evaluation already exceeds it, depth 0.00.
    const DivergentDepth below = search(s, std::nextafter(r0, 0.0), 1e30);
    EXPECT_EQ(below.outcome, DepthOutcome::Found);
    EXPECT_EQ(below.d, 0.0);
    // σ = r0: a ratio equal to σ does not stop the search, and the next,
    // equal ratio abandons it.
    EXPECT_EQ(search(s, r0, 1e30).outcome, DepthOutcome::Abandoned);
    // So does any σ above r0.
    const DivergentDepth above = search(s, 1.05, 1e30);
    EXPECT_EQ(above.outcome, DepthOutcome::Abandoned);
    EXPECT_EQ(above.d, 0.0);
    EXPECT_TRUE(above.evaluated);
}

TEST(DivergentBasinDepth, LimitBandFindsDepthZero) {
    // tan ε just above 0.12: k_ε is 1.0 at the first evaluation and 0.9 in
    // the search, so the search's h2 at d = 0 is smaller.
    Basin s;
    s.eps = std::atan(0.12000005);
    const double h2First = firstH2(s);
    const double rSearch = ratioAt(s, 0);
    const double rFirst = s.hd / h2First;
    ASSERT_LT(rFirst, rSearch);
    const double sigma = (rFirst + rSearch) / 2;
    const DivergentDepth r = search(s, sigma, h2First);
    EXPECT_EQ(r.outcome, DepthOutcome::Found);
    EXPECT_EQ(r.d, 0.0);
    // At tan ε = 0.12 both evaluations agree and the depth is at least 0.01.
    s.eps = 0.11942892601833846;
    const DivergentDepth atLimit = search(s, 1.05, firstH2(s));
    ASSERT_EQ(atLimit.outcome, DepthOutcome::Found);
    EXPECT_GE(atLimit.d, 0.01 - 1e-12);
}

TEST(DivergentBasinDepth, ContractedDepthFallingToTheWidthLimitAbandons) {
    Basin s;
    s.eps = 0;
    s.delta = 0;
    s.hd = 0.5;
    const double h1 = firstH1(s); // at q1 = 2
    // A width whose limit lies just under h1 at d = 0; the deeper floor
    // lowers h1 below it.
    s.b1 = 216 * h1 - 0.0001;
    s.Q = 2 * s.b1;
    const double h2 = 50; // generous: the search runs
    const DivergentDepth r = search(s, 1.05, h2);
    EXPECT_EQ(r.outcome, DepthOutcome::Abandoned);
    EXPECT_TRUE(r.evaluated);
    EXPECT_EQ(r.d, 0.0);
}

TEST(DivergentBasinDepth, FallingRatioAbandons) {
    // The entry width narrows quickly with depth, so h2 grows faster than
    // the tailwater over the floor.
    const Basin s;
    DivergentSearchForm form;
    form.entryWidth = [](double d) { return 5.0 / (1 + 50 * d); };
    const DivergentDepth r = divergentBasinDepth(
        {s.E0, s.Q, s.b1, s.phi, s.hd, firstH2(s), s.alpha, s.eps, s.delta, 1.05}, form);
    EXPECT_EQ(r.outcome, DepthOutcome::Abandoned);
}

TEST(DivergentBasinDepth, IterationBreakdownAbandons) {
    // An energy head far too small for the discharge: the unguarded iterate
    // passes E at once.
    Basin s;
    s.E0 = 0.1;
    s.Q = 10;
    const DivergentDepth r = search(s, 1.05, 10);
    EXPECT_EQ(r.outcome, DepthOutcome::Abandoned);
    EXPECT_FALSE(r.evaluated);
}

TEST(DivergentBasinDepth, SearchEndsAtTheDeepestBasin) {
    // σ close to 100 is never reached: the search gives up past 100 m.
    const Basin s;
    const auto start = std::chrono::steady_clock::now();
    const DivergentDepth r = search(s, 99, firstH2(s));
    EXPECT_EQ(r.outcome, DepthOutcome::Abandoned);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(r.evaluated);
}

TEST(DivergentBasinDepth, SigmaOfHundredIsRefused) {
    const Basin s;
    for (double sigma : {100.0, 150.0}) {
        try {
            search(s, sigma, 1.5);
            ADD_FAILURE() << "σ = " << sigma << " accepted";
        } catch (const CalcError& e) {
            EXPECT_EQ(e.fault(), brolk::core::Fault::SigmaTooLarge);
        }
    }
    EXPECT_NO_THROW(search(s, std::nextafter(100.0, 0.0), 1.5));
}

TEST(DivergentBasinDepth, EntryWidthFollowsTheDepth) {
    const Basin s;
    std::vector<double> depths;
    DivergentSearchForm form;
    form.entryWidth = [&](double d) {
        depths.push_back(d);
        return s.b1;
    };
    const DivergentDepth plain = search(s, 1.05, firstH2(s));
    const DivergentDepth r = divergentBasinDepth(
        {s.E0, s.Q, 999, s.phi, s.hd, firstH2(s), s.alpha, s.eps, s.delta, 1.05}, form);
    ASSERT_EQ(r.outcome, DepthOutcome::Found);
    EXPECT_EQ(r.d, plain.d);
    EXPECT_EQ(r.h2, plain.h2);
    ASSERT_EQ(depths.size(), static_cast<std::size_t>(std::lround(r.d / 0.01)) + 1);
    EXPECT_EQ(depths.front(), 0.0);
    EXPECT_EQ(depths.back(), r.d);

    // A width that grows with depth (a longer jet lands where the walls are
    // further apart), with the start value and length order of the pages
    // below a chute.
    form.entryWidth = [](double d) { return 5.0 + 2 * d; };
    form.start = SearchStart::DischargeWidth;
    form.lengthOrder = LengthTermOrder::DepthFirst;
    const DivergentDepth wider = divergentBasinDepth(
        {s.E0, s.Q, 5, s.phi, s.hd, firstH2(s), s.alpha, s.eps, s.delta, 1.05}, form);
    ASSERT_EQ(wider.outcome, DepthOutcome::Found);
    EXPECT_NE(wider.d, plain.d);
    EXPECT_DOUBLE_EQ(wider.b1, 5.0 + 2 * wider.d);
    auto ratio = [&](double d) {
        const double b1 = 5.0 + 2 * d;
        const double E = s.E0 + d;
        const Contracted c = contractedDepth(
            s.Q / b1, E, s.phi, contractedStartQPhiB(s.Q, E, s.phi, b1), Guard::Unguarded);
        const auto j = divergentJump(s.Q, b1, c.h1, s.hd + d, s.alpha, s.eps, s.delta,
                                     DivergentLimit::DepthSearch, LengthTermOrder::DepthFirst);
        return (s.hd + d) / j.h2;
    };
    EXPECT_GT(ratio(wider.d), 1.05);
    EXPECT_LE(ratio(wider.d - 0.01), 1.05);
}

TEST(DivergentBasinDepth, StartValueForms) {
    EXPECT_NEAR(contractedStartQPhiB(10, 3, 0.95, 5), contractedStartQ(2, 3, 0.95), 1e-15);
    EXPECT_NEAR(contractedStartQPhiB(10, 3, 0.95, 5), 0.2745, 0.00005);
}

} // namespace
} // namespace brolk::core
