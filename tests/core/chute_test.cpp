#include "core/chute.h"

#include "core/numbers.h"
#include "core/tailwater.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brolk::core {
namespace {

// Chute end: v_p = 8 m/s, h = 0.5 m, tailwater 1.5 m, take-off 0.3 rad,
// můstek 3 m above the bed.
TEST(ChuteEnergy, WorkedExample) {
    const ChuteEnergy e = chuteEnergy(0.5, 8, 1.05, 3);
    EXPECT_NEAR(e.E, 3.9263, 0.00005);
    EXPECT_NEAR(e.Ebar, 3.6763, 0.00005);
    EXPECT_NEAR(e.phiM, 0.94213, 0.000005);
    EXPECT_NEAR(e.E0, 6.9263, 0.00005);
    // φ_m²·Ē is the velocity head of the jet.
    EXPECT_NEAR(e.phiM * e.phiM * e.Ebar, 8.0 * 8.0 / 19.6131, 1e-12);
    // Without a můstek the basin floor lies at the chute end.
    EXPECT_EQ(chuteEnergy(0.5, 8, 1.05, 0).E0, e.E);
}

TEST(ChuteEnergy, UndefinedInputsRaiseCalcError) {
    // v_p = 0 and h < 0 leave no energy above the jet axis.
    EXPECT_THROW(chuteEnergy(-0.5, 0, 1.05, 3), CalcError);
    EXPECT_THROW(chuteEnergy(0, 0, 1.05, 3), CalcError);
}

TEST(JetLength, WorkedExample) {
    const ChuteEnergy e = chuteEnergy(0.5, 8, 1.05, 3);
    const Jet j0 = jetLength(
        {.vp = 8, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = 3, .Ebar = e.Ebar, .phiM = e.phiM}, 0);
    EXPECT_NEAR(j0.delta, 7.4861, 0.00005);
    EXPECT_NEAR(j0.L, 11.464, 0.0005);
    EXPECT_NEAR(j0.Fr, 13.05, 0.005);
    EXPECT_EQ(j0.kappa, 1.0);
    EXPECT_EQ(j0.Lj, j0.L);
    // A floor 0.68 m lower: the jet falls further.
    const Jet jd = jetLength(
        {.vp = 8, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = 3, .Ebar = e.Ebar, .phiM = e.phiM}, 0.68);
    EXPECT_NEAR(jd.delta, 8.1661, 0.00005);
    EXPECT_NEAR(jd.Lj, 11.876, 0.0005);
    EXPECT_NEAR(jd.delta - j0.delta, 0.68, 1e-12);
}

TEST(JetLength, MustekHeightEntersOnlyAsOnOffSwitch) {
    const ChuteEnergy e = chuteEnergy(0.5, 8, 1.05, 3);
    const Jet a = jetLength(
        {.vp = 8, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = 3, .Ebar = e.Ebar, .phiM = e.phiM}, 0);
    const Jet b = jetLength(
        {.vp = 8, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = 7.5, .Ebar = e.Ebar, .phiM = e.phiM}, 0);
    EXPECT_EQ(a.Lj, b.Lj);
    EXPECT_EQ(a.delta, b.delta);
}

TEST(JetLength, NoMustekNoJet) {
    const ChuteEnergy e = chuteEnergy(0.5, 8, 1.05, 0);
    for (double nu : {0.0, 0.3, -0.2, 1.0}) {
        const Jet j = jetLength(
            {.vp = 8, .h = 0.5, .hd = 1.5, .nu = nu, .p = 0, .Ebar = e.Ebar, .phiM = e.phiM}, 0.5);
        EXPECT_EQ(j.Lj, 0.0);
        EXPECT_EQ(j.Fr, 0.0);
    }
    // Nothing is evaluated: even values that would fault give no error.
    EXPECT_EQ(
        jetLength({.vp = 8, .h = 0, .hd = 1.5, .nu = 0.3, .p = 0, .Ebar = 0, .phiM = 0}, 0).Lj,
        0.0);
    EXPECT_EQ(
        jetLength({.vp = 8, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = -0.0, .Ebar = 1, .phiM = 1}, 0).Lj,
        0.0);
}

TEST(JetLength, HorizontalTakeOffIsVelocityTimesTailwater) {
    // ν = 0, d = 0: L = 2·√(φ_m²·Ē·4.903275·hd²) = v_p·hd.
    struct Case {
        double vp, h, hd;
    };
    const Case cases[] = {{8, 0.5, 1.5}, {5, 0.8, 2.2}, {14, 0.5, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vp);
        const ChuteEnergy e = chuteEnergy(c.h, c.vp, 1.05, 2);
        const Jet j = jetLength(
            {.vp = c.vp, .h = c.h, .hd = c.hd, .nu = 0, .p = 2, .Ebar = e.Ebar, .phiM = e.phiM}, 0);
        EXPECT_NEAR(j.L, c.vp * c.hd, 1e-9);
        EXPECT_NEAR(j.Lj, c.vp * c.hd * j.kappa, 1e-9);
    }
}

TEST(JetLength, FastFlowShortensTheJet) {
    const ChuteEnergy e = chuteEnergy(0.5, 14, 1.05, 3);
    const Jet j = jetLength(
        {.vp = 14, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = 3, .Ebar = e.Ebar, .phiM = e.phiM}, 0);
    EXPECT_NEAR(j.Fr, 39.97, 0.005);
    EXPECT_NEAR(j.kappa, 0.9501, 0.00005);
    EXPECT_DOUBLE_EQ(j.Lj, j.kappa * j.L);
    const Jet k = jetLength(
        {.vp = 14, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = 3, .Ebar = e.Ebar, .phiM = e.phiM}, 0,
        KappaOrder::Descending);
    EXPECT_NEAR(k.kappa, j.kappa, 1e-14);
}

TEST(JetLength, FroudeNumberThirtyFiveTakesThePolynomial) {
    const double h = 49.0 / (9.80655 * 35);
    const ChuteEnergy e = chuteEnergy(h, 7, 1.05, 2);
    const Jet at = jetLength(
        {.vp = 7, .h = h, .hd = 1.0, .nu = 0.2, .p = 2, .Ebar = e.Ebar, .phiM = e.phiM}, 0);
    ASSERT_EQ(at.Fr, 35.0);
    EXPECT_NE(at.kappa, 1.0);
    EXPECT_NEAR(at.kappa, 1.0002, 0.00005);
    // A hair slower flow stays below 35: κ = 1.
    const double vp = std::nextafter(7.0, 0.0);
    const ChuteEnergy e2 = chuteEnergy(h, vp, 1.05, 2);
    const Jet below = jetLength(
        {.vp = vp, .h = h, .hd = 1.0, .nu = 0.2, .p = 2, .Ebar = e2.Ebar, .phiM = e2.phiM}, 0);
    ASSERT_LT(below.Fr, 35.0);
    EXPECT_EQ(below.kappa, 1.0);
}

TEST(JetLength, NoLandingPointRaisesCalcError) {
    // With the energy of the chute end the root is never negative for a
    // floor at or below the bed; a floor raised above the landing point is.
    const ChuteEnergy e = chuteEnergy(0.5, 8, 1.05, 3);
    EXPECT_THROW(
        jetLength({.vp = 8, .h = 0.5, .hd = 1.5, .nu = 0.3, .p = 3, .Ebar = e.Ebar, .phiM = e.phiM},
                  -20),
        CalcError);
    // No flow depth at the chute end: the Froude number is undefined.
    EXPECT_THROW(
        jetLength({.vp = 8, .h = 0, .hd = 1.5, .nu = 0.3, .p = 3, .Ebar = e.Ebar, .phiM = e.phiM},
                  0),
        CalcError);
}

// --- chute end flow -------------------------------------------------------

struct Section {
    double b, J, m, nd, ns;
};

TEST(ChuteEndFlow, BracketsTheDischarge) {
    struct Case {
        Section s;
        double Q;
    };
    const Case cases[] = {
        {{5, 0.002, 1.5, 0.03, 0.035}, 1},   {{5, 0.002, 1.5, 0.03, 0.035}, 10},
        {{5, 0.002, 1.5, 0.03, 0.035}, 50},  {{4, 0.15, 0, 0.014, 0.016}, 20},
        {{2.5, 0.3, 0, 0.012, 0.012}, 0.05}, {{0, 0.01, 1, 0.02, 0.025}, 3},
        {{6, 0.08, 0, 0.016, 0.02}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Q);
        const Section& s = c.s;
        const auto f = chuteEndFlow(c.Q, s.b, s.J, s.m, s.nd, s.ns);
        ASSERT_TRUE(f.has_value());
        EXPECT_LT(chuteSection(f->h, s.b, s.J, s.m, s.nd, s.ns).Q, c.Q);
        EXPECT_LT(c.Q, chuteSection(f->h + 0.0002, s.b, s.J, s.m, s.nd, s.ns).Q);
        // The velocity is taken at the top of the bracket, not at h.
        EXPECT_EQ(f->vp, chuteSection(f->h + 0.0002, s.b, s.J, s.m, s.nd, s.ns).v);
        EXPECT_NE(f->vp, chuteSection(f->h, s.b, s.J, s.m, s.nd, s.ns).v);
        // The same law as the rating of a channel; the two searches may end
        // 0.0001 m apart.
        const Channel ch{s.b, s.m, s.nd, s.ns, s.J};
        EXPECT_EQ(chuteSection(f->h, s.b, s.J, s.m, s.nd, s.ns).Q, channelCapacity(ch, f->h));
        const auto hd = tailwaterDepth(ch, c.Q);
        ASSERT_TRUE(hd.has_value());
        EXPECT_NEAR(f->h, *hd, 0.0001 + 1e-9);
    }
}

TEST(ChuteEndFlow, NormalDepthsOfATrapezoid) {
    // The normal depths of the downstream channel example, 0.0001 m above
    // the tailwater search at most.
    struct Case {
        double Q, h;
    };
    const Case cases[] = {{1, 0.3024}, {10, 1.1780}, {50, 2.8191}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Q);
        const auto f = chuteEndFlow(c.Q, 5, 0.002, 1.5, 0.03, 0.035);
        ASSERT_TRUE(f.has_value());
        EXPECT_GE(f->h, c.h - 1e-9);
        EXPECT_LE(f->h, c.h + 0.0001 + 1e-9);
        EXPECT_NEAR(f->vp * chuteSection(f->h + 0.0002, 5, 0.002, 1.5, 0.03, 0.035).A, c.Q, 0.01);
    }
}

TEST(ChuteSection, RectangularAndTriangular) {
    // Rectangle: P_s = 2·y, roughness weighted by wetted lengths.
    const SectionFlow r = chuteSection(0.5, 4, 0.01, 0, 0.014, 0.02);
    const double n = (4 * 0.014 + 1.0 * 0.02) / 5.0;
    const double R = 2.0 / 5.0;
    EXPECT_DOUBLE_EQ(r.A, 2.0);
    EXPECT_NEAR(r.v, std::pow(R, 1.0 / 6.0) / n * std::sqrt(R * 0.01), 1e-12);
    // Triangle (no bottom): the side roughness alone.
    const SectionFlow t = chuteSection(1, 0, 0.01, 1, 0.03, 0.02);
    const double Rt = 1.0 / (2 * std::sqrt(2.0));
    EXPECT_NEAR(t.v, std::pow(Rt, 1.0 / 6.0) / 0.02 * std::sqrt(Rt * 0.01), 1e-12);
}

TEST(ChuteEndFlow, RefusedInputsEndQuickly) {
    struct Case {
        double Q, J;
    };
    // No discharge, a negative one, one below the capacity at 0.0001 m,
    // and a chute without slope.
    const Case cases[] = {{0, 0.1}, {-5, 0.1}, {1e-7, 0.1}, {10, 0}};
    // (How fast they end is measured by brolk-bench, not here.)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Q);
        EXPECT_FALSE(chuteEndFlow(c.Q, 4, c.J, 0, 0.014, 0.016).has_value());
    }
}

TEST(ChuteEndFlow, DepthBeyondHundredMetresIsNotSearched) {
    // A narrow gentle channel would need far more than 100 m of depth.
    EXPECT_FALSE(chuteEndFlow(1e7, 1, 0.0001, 0, 0.03, 0.03).has_value());
}

TEST(ChuteEndFlow, UndefinedSectionRaisesCalcError) {
    // No width and no side slope: no wetted perimeter.
    EXPECT_THROW(chuteEndFlow(10, 0, 0.1, 0, 0.014, 0.016), CalcError);
    // Zero roughness.
    EXPECT_THROW(chuteEndFlow(10, 4, 0.1, 0, 0, 0), CalcError);
}

} // namespace
} // namespace brolk::core
