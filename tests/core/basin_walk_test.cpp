// The accelerated basin-depth searches against the literal walks where the
// last bit decides: σ equal to a ratio the walk computes and one unit of the
// last place below it, ratios that fall back below σ for a step, the jet that
// raises an error at some depth, the search that passes 100 m.

#include "core/basin_search.h"
#include "core/divergent.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "tests/walk_compare.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brolk::core {
namespace {

constexpr int kScale = brolk::testing::kWalkScale;
using brolk::testing::bits;

// The whole outcome of a plain search and what its depth calls left.
std::string plainOutcome(const PlainBasin& x, PlainSearchForm form, SearchWalk walk) {
    std::ostringstream o;
    double lastDepth = -1;
    if (form.atDepth) {
        auto inner = form.atDepth;
        form.atDepth = [inner, &lastDepth](double d) {
            inner(d);
            lastDepth = d;
        };
    }
    try {
        const BasinDepth r = ordinaryBasinDepth(x, form, walk);
        o << r.ok << " " << bits(r.d) << " " << bits(r.h1) << " " << bits(r.h2) << " "
          << r.evaluated;
    } catch (const CalcError& e) {
        o << "error " << e.what();
    }
    o << " last call " << bits(lastDepth);
    return o.str();
}

struct Kind {
    const char* name;
    Guard guard;
    bool chute;
};
// ZMK-OV; VMK-OV; both pages below a chute.
const Kind kKinds[] = {{"guarded weir form", Guard::Guarded, false},
                       {"unguarded weir form", Guard::Unguarded, false},
                       {"chute form", Guard::Unguarded, true}};

int compared = 0;

void expectSame(const PlainBasin& x, const PlainSearchForm& form, const std::string& what) {
    ++compared;
    EXPECT_EQ(plainOutcome(x, form, SearchWalk::Accelerated),
              plainOutcome(x, form, SearchWalk::Literal))
        << what << " Q=" << x.Q << " q=" << x.q << " b=" << x.b << " hd=" << x.hd << " E0=" << x.E0
        << " phi=" << x.phi << " beta=" << x.beta << " sigma=" << bits(x.sigma);
}

// The ratios the walk computes at its first depths (until a failure).
std::vector<double> walkRatios(const PlainBasin& x, const Kind& k, int steps) {
    std::vector<double> r;
    double d = 0;
    try {
        for (int i = 0; i < steps; ++i, d = d + 0.01) {
            const double E = x.E0 + d;
            const double start = contractedStartQb(x.Q, x.b, E, x.phi);
            const Contracted c = k.chute ? contractedDepthQb(x.Q, x.b, E, x.phi, start, k.guard)
                                         : contractedDepth(x.q, E, x.phi, start, k.guard);
            if (!c.ok())
                break;
            const double h2 = k.chute ? conjugateDepthProductsQb(x.Q, x.b, c.h1, x.beta)
                                      : conjugateDepthQb(x.Q, x.b, c.h1, x.beta);
            r.push_back(fdiv(chk(x.hd + d), h2));
        }
    } catch (const CalcError&) {
    }
    return r;
}

PlainBasin randomPlain(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    PlainBasin x;
    x.Q = std::exp(std::log(0.05) + std::log(2000.0) * u(rng));
    x.b = 0.5 + 40 * u(rng);
    x.q = x.Q / x.b;
    x.phi = 0.8 + 0.2 * u(rng);
    x.beta = 1 + 0.1 * u(rng);
    // Energy from a metre to deep drops; tailwater shallow or deep (above
    // about 4·E0 the ratio falls with the depth).
    x.E0 = 0.5 + (u(rng) < 0.3 ? 60 : 8) * u(rng);
    // Now and then just above the least energy head at which the iteration
    // settles (L near 1).
    if (u(rng) < 0.2)
        x.E0 = 1.5 * std::cbrt(x.q * x.q / (9.80655 * x.phi * x.phi)) * (1.001 + 0.2 * u(rng));
    x.hd = u(rng) < 0.3 ? 4 * x.E0 * (0.7 + 0.6 * u(rng)) : 0.05 + 5 * u(rng);
    x.sigma = 1.05;
    return x;
}

TEST(PlainBasinWalk, SigmaAtTheWalksOwnRatios) {
    std::mt19937_64 rng(22);
    std::uniform_real_distribution<double> u(0, 1);
    compared = 0;
    int dips = 0;
    const int basins = 600 / kScale;
    for (int i = 0; i < basins; ++i) {
        const Kind& k = kKinds[i % 3];
        PlainBasin x = randomPlain(rng);
        const PlainSearchForm form{k.guard, k.chute, {}};
        const std::vector<double> r = walkRatios(x, k, 400);
        if (r.empty())
            continue;
        // σ equal to a ratio of the walk, one unit below it and one above.
        const std::size_t at = static_cast<std::size_t>(u(rng) * static_cast<double>(r.size()));
        for (double s : {std::nextafter(r[at], 0.0), r[at], std::nextafter(r[at], 1e300)}) {
            x.sigma = s;
            expectSame(x, form, k.name);
        }
        // Where the ratio falls for a step, σ between the two values: a
        // search that assumed a growing ratio would stop a step late or early.
        for (std::size_t j = 1; j < r.size(); ++j) {
            if (r[j] < r[j - 1]) {
                ++dips;
                x.sigma = (r[j] + r[j - 1]) / 2;
                expectSame(x, form, std::string(k.name) + " dip");
                break;
            }
        }
        // σ that no depth up to 100 m reaches.
        x.sigma = 1e6;
        expectSame(x, form, std::string(k.name) + " past 100 m");
    }
    EXPECT_GT(dips, basins / 20);
    EXPECT_GE(compared, basins * 3);
}

TEST(PlainBasinWalk, SkipPassesNoDepthThatEndsTheWalk) {
    // The skip straight, with σ at a ratio of a later depth and one unit
    // below it: every depth it passes over must come out with a ratio at
    // most σ.
    std::mt19937_64 rng(25);
    std::uniform_real_distribution<double> u(0, 1);
    int skipped = 0;
    const int basins = 600 / kScale;
    for (int i = 0; i < basins; ++i) {
        const Kind& k = kKinds[i % 3];
        const PlainBasin x = randomPlain(rng);
        const std::vector<double> r = walkRatios(x, k, 600);
        if (r.size() < 3)
            continue;
        basin::PlainTerms t;
        t.c = k.chute ? x.Q / x.b : x.q;
        t.phi = x.phi;
        t.num = k.chute ? 8 * x.beta * x.Q * x.Q : 8 * x.beta * (x.Q * x.Q);
        t.gbb = k.chute ? 9.80655 * x.b * x.b : 9.80655 * (x.b * x.b);
        t.E0 = x.E0;
        t.hd = x.hd;
        const std::span<const double> D = basin::stepDepths();
        for (int trial = 0; trial < 8; ++trial) {
            const std::size_t a =
                static_cast<std::size_t>(u(rng) * static_cast<double>(r.size() - 2));
            const double E = x.E0 + D[a];
            const double start = contractedStartQb(x.Q, x.b, E, x.phi);
            const double h1 = k.chute ? contractedDepthQb(x.Q, x.b, E, x.phi, start, k.guard).h1
                                      : contractedDepth(x.q, E, x.phi, start, k.guard).h1;
            const std::size_t j =
                a + 1 + static_cast<std::size_t>(u(rng) * static_cast<double>(r.size() - a - 1));
            for (double s :
                 {r[j], std::nextafter(r[j], 0.0), r[a + 1], std::nextafter(r[a + 1], 0.0)}) {
                t.sigma = s;
                const std::size_t end = static_cast<std::size_t>(
                    basin::plainFirstPossibleEnd(t, static_cast<int>(a), E, h1));
                for (std::size_t m = a + 1; m < end; ++m) {
                    ++skipped;
                    ASSERT_LT(m, r.size()) << k.name << " the walk ends at " << r.size();
                    ASSERT_LE(r[m], s) << k.name << " a=" << a << " m=" << m << " end=" << end;
                }
            }
        }
    }
    EXPECT_GT(skipped, basins * 100);
}

TEST(PlainBasinWalk, JetRaisingAnErrorAtSomeDepth) {
    // The call at each depth may raise an error from some depth on (as an
    // overflowing jet would): the accelerated search, having jumped past that
    // depth, must end with the same error after the same calls.
    const PlainBasin x{10, 2, 5, 0.5, 3.0, 0.95, 1, 1.05};
    for (double failFrom : {0.0, 0.01, 0.05, 0.17, 0.3, 0.75, 5.0}) {
        PlainSearchForm form{Guard::Unguarded, true, {}, true};
        form.atDepth = [failFrom](double d) {
            if (d >= failFrom)
                throw CalcError(Fault::Overflow);
        };
        expectSame(x, form, "fails from " + std::to_string(failFrom));
    }
    // A call that is not declared skippable is made at every depth.
    int calls = 0;
    PlainSearchForm every{Guard::Unguarded, true, [&calls](double) { ++calls; }};
    const BasinDepth r = ordinaryBasinDepth(x, every, SearchWalk::Accelerated);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(calls, static_cast<int>(std::lround(r.d / 0.01)) + 1);
}

TEST(PlainBasinWalk, CounterexampleOfBisection) {
    // ZMK-OV row 354.96 4.53 3.24 0 with s = 3.33, b = 15.42, φ = 0.90,
    // β = 1.09, α = 1.05: at σ = 0.94261 the ratio exceeds σ at d = 0.04,
    // falls below it at 0.05 and exceeds it again at 0.06.
    const double Q = 354.96, b = 15.42;
    const double E0 = 3.33 + (1.05 * 0.0 * 0.0 / 19.6131 + 3.24);
    const PlainBasin x{Q, Q / b, b, 4.53, E0, 0.90, 1.09, 0.94261};
    const PlainSearchForm form{Guard::Guarded, false, {}};
    const BasinDepth r = ordinaryBasinDepth(x, form, SearchWalk::Accelerated);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(fmt2(r.d, '.'), "0.04");
    expectSame(x, form, "counterexample");
}

TEST(PlainBasinWalk, FewEvaluations) {
    // The ZMK-OV worked row deepened to 0.53 m and a search that passes
    // 100 m: a handful of evaluations instead of 54 and 10,001.
    const double E0 = 2 + (1.05 * 1.0 * 1.0 / 19.6131 + 1.0);
    const PlainSearchForm form{Guard::Guarded, false, {}};
    for (double sigma : {1.05, 99.0}) {
        const PlainBasin x{10, 2, 5, 1.2, E0, 0.95, 1, sigma};
        const std::uint64_t e0 = basin::evaluations();
        const BasinDepth fast = ordinaryBasinDepth(x, form, SearchWalk::Accelerated);
        const std::uint64_t e1 = basin::evaluations();
        const BasinDepth literal = ordinaryBasinDepth(x, form, SearchWalk::Literal);
        const std::uint64_t e2 = basin::evaluations();
        EXPECT_EQ(fast.d, literal.d);
        EXPECT_EQ(fast.ok, literal.ok);
        EXPECT_LE(e1 - e0, 10u) << sigma;
        EXPECT_GE(e2 - e1, 54u) << sigma;
    }
}

// The whole outcome of a divergent search.
std::string divergentOutcome(const DivergentBasin& x, const DivergentSearchForm& form,
                             SearchWalk walk) {
    std::ostringstream o;
    try {
        const DivergentDepth r = divergentBasinDepth(x, form, walk);
        o << static_cast<int>(r.outcome) << " " << bits(r.d) << " " << bits(r.h1) << " "
          << bits(r.Ls) << " " << bits(r.h2) << " " << bits(r.b2) << " " << bits(r.b1) << " "
          << bits(r.Lj) << " " << r.evaluated;
    } catch (const CalcError& e) {
        o << "error " << e.what();
    }
    return o.str();
}

// One depth of the divergent walk as it evaluates it.
struct WalkStep {
    double E = 0, ht = 0, b1 = 0, q1 = 0, h1 = 0, h2 = 0, r = 0;
};

// The first depths of the divergent walk (until one does not come out).
std::vector<WalkStep> divergentSteps(const DivergentBasin& x, const DivergentSearchForm& form,
                                     int steps) {
    std::vector<WalkStep> out;
    double d = 0;
    try {
        for (int i = 0; i < steps; ++i, d = d + 0.01) {
            WalkStep w;
            w.E = x.E0 + d;
            w.ht = x.hd + d;
            w.b1 = form.landingJet ? landingAt(*form.landingJet, x.b1, x.eps, d).b1 : x.b1;
            w.q1 = fdiv(x.Q, w.b1);
            const double start = form.start == SearchStart::UnitDischarge
                                     ? contractedStartQ(w.q1, w.E, x.phi)
                                     : contractedStartQPhiB(x.Q, w.E, x.phi, w.b1);
            const Contracted c = contractedDepth(w.q1, w.E, x.phi, start, Guard::Unguarded);
            if (!c.ok())
                break;
            const DivergentJumpResult j =
                divergentJump(x.Q, w.b1, c.h1, w.ht, x.alpha, x.eps, x.delta,
                              DivergentLimit::DepthSearch, form.lengthOrder, form.withHk);
            if (!j.valid())
                break;
            w.h1 = c.h1;
            w.h2 = j.h2;
            w.r = fdiv(w.ht, j.h2);
            out.push_back(w);
        }
    } catch (const CalcError&) {
    }
    return out;
}

// The divergent searches of the four pages: below a weir with the critical
// depth, below a chute (the jet sets the entry width) with it (ZMK-SM-DV)
// and without it (VMK-SM-DV).
struct DivergentKind {
    const char* name;
    bool chute;
    bool withHk;
};
const DivergentKind kDivergentKinds[] = {
    {"weir", false, true}, {"chute with hk", true, true}, {"chute", true, false}};

// A random divergent basin of the kind; `jet` must outlive the form.
void randomDivergent(std::mt19937_64& rng, const DivergentKind& k, DivergentBasin& x,
                     DivergentSearchForm& form, JetInputs& jet) {
    std::uniform_real_distribution<double> u(0, 1);
    x = {};
    x.Q = std::exp(std::log(2.0) + std::log(100.0) * u(rng));
    x.b1 = 1 + 12 * u(rng);
    x.phi = 0.8 + 0.2 * u(rng);
    x.alpha = 1 + 0.1 * u(rng);
    // An energy head from near the critical one upwards.
    const double hc = std::cbrt(x.Q * x.Q / (x.b1 * x.b1 * 9.80655));
    x.E0 = hc * (1.6 + (u(rng) < 0.3 ? 15 : 4) * u(rng));
    // Now and then just above the least energy head at which the iteration
    // settles (L near 1).
    if (u(rng) < 0.2)
        x.E0 = 1.5 * hc / std::cbrt(x.phi * x.phi) * (1.001 + 0.2 * u(rng));
    x.hd = u(rng) < 0.2 ? 4 * x.E0 * (0.5 + u(rng)) : 0.1 + 4 * u(rng);
    x.eps = u(rng) < 0.15 ? 0 : 0.25 * u(rng);
    x.delta = u(rng) < 0.15 ? 0 : 0.25 * u(rng);
    x.h2First = 1e9; // the search always runs
    form = {};
    form.withHk = k.withHk;
    if (k.chute) {
        const double h = 0.1 + 1.5 * u(rng), vp = 2 + 15 * u(rng);
        const double p = u(rng) < 0.1 ? 0 : 0.5 + 5 * u(rng);
        const ChuteEnergy e = chuteEnergy(h, vp, x.alpha, p);
        jet = {.vp = vp,
               .h = h,
               .hd = x.hd,
               .nu = -0.1 + 0.5 * u(rng),
               .p = p,
               .Ebar = e.Ebar,
               .phiM = e.phiM};
        x.E0 = e.E0;
        x.phi = e.phiM;
        form.start = SearchStart::DischargeWidth;
        form.lengthOrder = LengthTermOrder::DepthFirst;
        form.landingJet = &jet;
    }
}

TEST(DivergentBasinWalk, SigmaAtTheWalksOwnRatios) {
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> u(0, 1);
    int compared = 0, walked = 0, stalls = 0;
    const int basins = 450 / kScale;
    for (int i = 0; i < basins; ++i) {
        const DivergentKind& k = kDivergentKinds[i % 3];
        DivergentBasin x;
        DivergentSearchForm form;
        JetInputs jet;
        randomDivergent(rng, k, x, form, jet);
        std::vector<double> r;
        for (const WalkStep& w : divergentSteps(x, form, 500))
            r.push_back(w.r);
        auto same = [&](const std::string& what) {
            ++compared;
            EXPECT_EQ(divergentOutcome(x, form, SearchWalk::Accelerated),
                      divergentOutcome(x, form, SearchWalk::Literal))
                << k.name << " " << what << " Q=" << x.Q << " b1=" << x.b1 << " E0=" << x.E0
                << " hd=" << x.hd << " eps=" << x.eps << " delta=" << x.delta
                << " sigma=" << bits(x.sigma);
        };
        if (r.empty()) { // nothing to walk: the search abandons at once
            x.sigma = 1.05;
            same("at once");
            continue;
        }
        ++walked;
        // σ equal to a ratio of the walk, one unit below and above (σ < 100).
        const std::size_t at = static_cast<std::size_t>(u(rng) * static_cast<double>(r.size()));
        for (double s : {std::nextafter(r[at], 0.0), r[at], std::nextafter(r[at], 1e300)}) {
            x.sigma = std::min(s, std::nextafter(100.0, 0.0));
            same("at a ratio");
        }
        // Where the ratio does not grow, σ above both values: the walk
        // abandons there.
        for (std::size_t j = 1; j < r.size(); ++j) {
            if (r[j] <= r[j - 1] && r[j - 1] < 99) {
                ++stalls;
                x.sigma = r[j - 1] + (99 - r[j - 1]) * u(rng);
                same("stall");
                break;
            }
        }
        // σ near 100.
        x.sigma = 99.9;
        same("sigma 99.9");
    }
    EXPECT_GT(walked, basins * 2 / 3);
    EXPECT_GT(stalls, basins / 20);
}

TEST(DivergentBasinWalk, RunTestPassesNoRunTheWalkBreaks) {
    // The run test straight, with σ at the largest ratio of the run and one
    // unit below it: whenever it lets a run pass, every depth of the run
    // must come out, with a ratio above the one before and at most σ.
    std::mt19937_64 rng(24);
    std::uniform_real_distribution<double> u(0, 1);
    int passed = 0;
    const int basins = 300 / kScale;
    for (int i = 0; i < basins; ++i) {
        const DivergentKind& k = kDivergentKinds[i % 3];
        DivergentBasin x;
        DivergentSearchForm form;
        JetInputs jet;
        randomDivergent(rng, k, x, form, jet);
        const std::vector<WalkStep> w = divergentSteps(x, form, 700);
        if (w.size() < 3)
            continue;
        basin::DivergentTerms t;
        t.Q = x.Q;
        t.alpha = x.alpha;
        t.phi = x.phi;
        t.tanEps = ftan(x.eps);
        t.tanDelta = ftan(x.delta);
        t.lengthFactor = 0.114 * (t.tanEps <= 0.12 ? 1.0 : 0.9);
        t.withHk = form.withHk;
        const JetAtDepth landing(jet, KappaOrder::Descending);
        if (!landing.growsWithDepth())
            continue;
        const std::span<const double> D = basin::stepDepths();
        for (int trial = 0; trial < 6; ++trial) {
            const std::size_t a = static_cast<std::size_t>(
                u(rng) * static_cast<double>(std::min<std::size_t>(w.size() - 2, 390)));
            basin::DivergentPoint pa{w[a].E,
                                     w[a].ht,
                                     w[a].b1,
                                     w[a].q1,
                                     w[a].h1,
                                     w[a].h2,
                                     basin::rootAbove(w[a].q1, x.phi, w[a].E, w[a].h1)};
            for (std::size_t c = a + 1; c < a + 300; c += 1 + (c - a) / 3) {
                // The walk past its end: the run test must not pass there
                // either (the depth there is made as the walk makes it).
                const bool walks = c < w.size();
                const double d = D[c];
                basin::DivergentPoint pc;
                pc.E = x.E0 + d;
                pc.ht = x.hd + d;
                pc.b1 = form.landingJet ? landingAt(jet, x.b1, x.eps, d).b1 : x.b1;
                pc.q1 = x.Q / pc.b1;
                const double widthStep =
                    form.landingJet
                        ? (2 * t.tanEps * landing.stepRise(D[a], d) + 5 * 0x1p-52 * pc.b1) /
                              w[a].b1 * (1 + 1e-14)
                        : 0;
                double rMax = 0;
                bool grows = walks;
                for (std::size_t j = a + 1; walks && j <= c; ++j) {
                    grows = grows && w[j].r > w[j - 1].r;
                    rMax = std::max(rMax, w[j].r);
                }
                for (double s : {rMax, std::nextafter(rMax, 0.0), 1.05, 20.0}) {
                    t.sigma = s;
                    if (!basin::divergentRunHolds(t, pa, pc, widthStep))
                        continue;
                    ++passed;
                    EXPECT_TRUE(walks && grows && rMax <= s)
                        << k.name << " a=" << a << " c=" << c << " sigma=" << bits(s)
                        << " walks=" << walks << " grows=" << grows << " rMax=" << bits(rMax);
                }
            }
        }
    }
    EXPECT_GT(passed, basins);
}

TEST(DivergentBasinWalk, FewEvaluations) {
    // The ZMK-DV worked row (depth 0.41 m) and a search that walks to 100 m.
    DivergentBasin x{.E0 = 2 + (1.0 + 1.05 * 1.0 * 1.0 / 19.6131),
                     .Q = 10,
                     .b1 = 5,
                     .phi = 0.95,
                     .hd = 1.2,
                     .h2First = 1e9,
                     .alpha = 1.05,
                     .eps = 0.1,
                     .delta = 0.05,
                     .sigma = 1.05};
    for (double sigma : {1.05, 99.0}) {
        x.sigma = sigma;
        const std::uint64_t e0 = basin::evaluations();
        const std::string fast = divergentOutcome(x, {}, SearchWalk::Accelerated);
        const std::uint64_t e1 = basin::evaluations();
        EXPECT_EQ(fast, divergentOutcome(x, {}, SearchWalk::Literal)) << sigma;
        const std::uint64_t e2 = basin::evaluations();
        EXPECT_LE(e1 - e0, 20u) << sigma;
        EXPECT_GE(e2 - e1, 42u) << sigma;
    }
}

} // namespace
} // namespace brolk::core
