// The accelerated basin-depth searches against the literal walks where the
// last bit decides: σ equal to a ratio the walk computes and one unit of the
// last place below it, ratios that fall back below σ for a step, the jet that
// raises an error at some depth, the search that passes 100 m.

#include "core/basin_search.h"
#include "core/jump.h"
#include "core/numbers.h"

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

#ifdef NDEBUG
constexpr int kScale = 1; // optimised build: the full count
#else
constexpr int kScale = 8; // sanitizer and debug builds walk far slower
#endif

std::string bits(double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    std::ostringstream o;
    o << std::hex << u << " (" << v << ")";
    return o.str();
}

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

TEST(PlainBasinWalk, JetRaisingAnErrorAtSomeDepth) {
    // The call at each depth may raise an error from some depth on (as an
    // overflowing jet would): the accelerated search, having jumped past that
    // depth, must end with the same error after the same calls.
    const PlainBasin x{10, 2, 5, 0.5, 3.0, 0.95, 1, 1.05};
    for (double failFrom : {0.0, 0.01, 0.05, 0.17, 0.3, 0.75, 5.0}) {
        PlainSearchForm form{Guard::Unguarded, true, {}, true};
        form.atDepth = [failFrom](double d) {
            if (d >= failFrom)
                throw CalcError(kErrOverflow);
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

} // namespace
} // namespace brolk::core
