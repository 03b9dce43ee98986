/*
 * Tests the weir design and rating. designHead gives the design head, the head h_n and the width
 * b0 for Q_max, or a status saying why there are none. weirHead then gives the head for each
 * discharge from a state seeded with that design. The coefficient methods and the contraction
 * helpers are checked at single points.
 */
#include "core/numbers.h"
#include "core/weir.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace brolk::core;

TEST(Weir, DesignHeadAndHeadsOfTheWorkedExample) {
    const DesignHead dh = designHead(10, 6, 0, 0.499, 1.05, 1);
    ASSERT_EQ(dh.status, DesignStatus::Ok);
    EXPECT_NEAR(dh.H, 0.8285, 5e-5);
    EXPECT_NEAR(dh.hn, 0.7817, 5e-5);
    EXPECT_EQ(fmt3(dh.hn, '.'), "0.782");
    EXPECT_EQ(dh.b0, 6); // no contractions: one pass

    WeirParams p;
    p.hn = dh.hn;
    p.m0 = 0.499;
    p.alpha = 1.05;
    p.s1 = 1;
    p.bp = 6;
    // The design head and width found above seed the state that weirHead works from.
    WeirState st{0, dh.H, dh.b0, 0};
    const struct {
        double Q;
        const char *h, *h0, *v0;
    } rows[] = {
        {2, "0.309", "0.31", "0.21"}, {5, "0.530", "0.54", "0.43"}, {10, "0.781", "0.81", "0.72"}};
    for (const auto& r : rows) {
        const auto h = weirHead(st, p, r.Q);
        ASSERT_TRUE(h);
        const double v0 = approachVelocity(r.Q, *h, 1, 6, 1);
        EXPECT_EQ(fmt3(*h, '.'), r.h);
        // The energy head adds α·v0² over 19.6131 to the head.
        EXPECT_EQ(fmt2(*h + 1.05 * (v0 * v0) / 19.6131, '.'), r.h0);
        EXPECT_EQ(fmt2(v0, '.'), r.v0);
    }
}

TEST(Weir, Messages) {
    // Q_max = 10, b_p = 1, Σ = 20: the width falls below 0.
    EXPECT_EQ(designHead(10, 1, 20, 0.499, 1.05, 1).status, DesignStatus::Contractions);
    // b_p ≤ 0 has no width at all.
    EXPECT_EQ(designHead(10, 0, 0, 0.499, 1.05, 1).status, DesignStatus::Contractions);
    EXPECT_EQ(designHead(10, -2, 0, 0.499, 1.05, 1).status, DesignStatus::Contractions);
    // A huge approach term drives the design head below 0.
    EXPECT_EQ(designHead(10, 6, 0, 0.499, 1.05, 0.01).status, DesignStatus::NoHead);
    // m = 0 divides by zero.
    EXPECT_THROW(designHead(10, 6, 0, 0, 1.05, 1), CalcError);
}

TEST(Weir, CoefficientMethodsAtTheDesignHead) {
    WeirParams p;
    p.hn = 0.8;
    p.t = 2;
    p.m0 = 0.42;
    p.method = CoefficientMethod::Smetana;
    // At a head equal to h_n these two methods give their own values, 0.499 and 0.51, rather than
    // m0.
    EXPECT_DOUBLE_EQ(dischargeCoefficient(p, 0.8), 0.499);
    p.method = CoefficientMethod::Scimemi;
    EXPECT_DOUBLE_EQ(dischargeCoefficient(p, 0.8), 0.51);
    p.method = CoefficientMethod::Given;
    // Given returns m0 unchanged, even at a head other than h_n.
    EXPECT_EQ(dischargeCoefficient(p, 0.3), 0.42);
    p.method = CoefficientMethod::CrestHead;
    // The expected CrestHead value is 0.3739·(h/t)^−0.156 with h/t = 0.5/2 = 0.25, so t = 0 below
    // leaves no ratio and throws.
    EXPECT_NEAR(dischargeCoefficient(p, 0.5), 0.3739 * std::pow(0.25, -0.156), 1e-12);
    p.t = 0;
    EXPECT_THROW(dischargeCoefficient(p, 0.5), CalcError);
}

TEST(Weir, NoContractionRuleIsExact) {
    // Equality is tested exactly: a difference of 1e-7 in a width, or of 1e-4 in the last
    // argument, already counts as a contraction.
    EXPECT_TRUE(noContraction(6, 6, 6, 0));
    EXPECT_FALSE(noContraction(6, 6, 6, 0.0001));
    EXPECT_FALSE(noContraction(6, 6.0000001, 6, 0));
    const double nk[5] = {2, 0, 1, 0, 0}, z[5] = {0.7, 1, 0.4, 1, 1};
    // Σ n_k·z_k = 2·0.7 + 1·0.4 = 1.8.
    EXPECT_DOUBLE_EQ(contractionSum(nk, z), 1.8);
    // The width loses 0.1·h·Σ = 0.1·0.8·1.8 = 0.144.
    EXPECT_DOUBLE_EQ(effectiveWeirWidth(6, 0.8, 1.8), 6 - 0.1 * 0.8 * 1.8);
}
