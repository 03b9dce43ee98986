// The accelerated depth searches against the literal walks: the same double,
// the same give-up, the same error, on random sections and on the discharges
// where a bracket test is decided by the last bit.

#include "core/chute.h"
#include "core/numbers.h"
#include "core/tailwater.h"
#include "core/weir.h"
#include "tests/walk_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace brolk::core {
namespace {

constexpr int kScale = brolk::testing::kWalkScale;
using brolk::testing::bits;

struct Section {
    double b, m, nd, ns, J;
};

// One of the three searches: the tailwater rating or a chute form.
struct Search {
    const char* name;
    bool chute;
    ChuteSearchForm form;
};

const Search kSearches[] = {
    {"tailwater", false, ChuteSearchForm::BracketAbove},
    {"chute above/velocity", true, ChuteSearchForm::BracketAbove},
    {"chute step/velocity", true, ChuteSearchForm::StepThenBracket},
};

// The whole outcome of a search as text: result bits, nothing, or the error.
std::string outcome(const Search& s, const Section& c, double Q, SearchWalk walk) {
    try {
        if (!s.chute) {
            const auto y = tailwaterDepth(Channel{c.b, c.m, c.nd, c.ns, c.J}, Q, walk);
            return y ? bits(*y) : "nothing";
        }
        const auto f = chuteEndFlow(Q, c.b, c.J, c.m, c.nd, c.ns, s.form, walk);
        return f ? bits(f->h) + " " + bits(f->vp) : "nothing";
    } catch (const CalcError& e) {
        return std::string("error ") + e.what();
    }
}

double capacity(const Search& s, const Section& c, double y) {
    if (!s.chute)
        return channelCapacity(Channel{c.b, c.m, c.nd, c.ns, c.J}, y);
    return chuteSection(y, c.b, c.J, c.m, c.nd, c.ns).Q;
}

// The depths of stage 1: the repeated sums of 0.0001.
double stage1Depth(long k) {
    double y = 0;
    for (long i = 0; i <= k; ++i)
        y = y + 0.0001;
    return y;
}

// Q and its two neighbours one unit of the last place away.
std::vector<double> withNeighbours(double q) {
    return {std::nextafter(q, 0.0), q, std::nextafter(q, 1e300)};
}

int compared = 0;
std::uint64_t mostAccelerated = 0; // evaluations of the dearest accelerated search

void expectSame(const Search& s, const Section& c, double Q) {
    const std::string literal = outcome(s, c, Q, SearchWalk::Literal);
    const std::uint64_t e0 = capacityEvaluations();
    const std::string fast = outcome(s, c, Q, SearchWalk::Accelerated);
    mostAccelerated = std::max(mostAccelerated, capacityEvaluations() - e0);
    ++compared;
    EXPECT_EQ(fast, literal) << s.name << " b=" << c.b << " m=" << c.m << " nd=" << c.nd
                             << " ns=" << c.ns << " J=" << c.J << " Q=" << bits(Q);
}

Section randomSection(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    Section c{};
    const double kind = u(rng);
    c.b = kind < 0.15 ? 0.0 : kind < 0.25 ? std::pow(10, -3 + 5 * u(rng)) : 0.5 + 50 * u(rng);
    c.m = u(rng) < 0.4 ? 0.0 : 0.05 + 4 * u(rng);
    if (c.b == 0 && c.m == 0)
        c.m = 1;
    c.nd = 0.008 + 0.06 * u(rng);
    // Sides sometimes far rougher than the bottom: the roughness then grows
    // with the depth.
    c.ns = u(rng) < 0.2 ? c.nd * (2 + 8 * u(rng)) : 0.008 + 0.06 * u(rng);
    c.J = std::pow(10, -5 + 4.5 * u(rng));
    return c;
}

TEST(SearchWalk, AcceleratedEqualsLiteralOnRandomSections) {
    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> u(0, 1);
    compared = 0;
    mostAccelerated = 0;
    const int sections = 240 / kScale;
    for (int i = 0; i < sections; ++i) {
        const Section c = randomSection(rng);
        // Each section with the tailwater search and one chute search in turn.
        for (const Search* s : {&kSearches[0], &kSearches[1 + i % 2]}) {
            // A normal depth between 0 and 2.5 m.
            expectSame(*s, c, capacity(*s, c, 2.5 * u(rng) + 1e-4));
            // The stage-1 bracket decided by the last bit, at a block edge of
            // the kept sums or anywhere.
            const long k = i % 3 == 0 ? 256 * static_cast<long>(1 + 60 * u(rng)) - 1 + i % 2
                                      : static_cast<long>(12000 * u(rng));
            for (double q : withNeighbours(capacity(*s, c, stage1Depth(k) + 1.0)))
                expectSame(*s, c, q);
            // The finer stages decided by the last bit: the capacities of the
            // depths around the result of a first search.
            const double Q0 = capacity(*s, c, i % 4 == 0 ? 1 + u(rng) : 0.05 + 0.95 * u(rng));
            double h = 0;
            if (!s->chute) {
                const auto y = tailwaterDepth(Channel{c.b, c.m, c.nd, c.ns, c.J}, Q0);
                ASSERT_TRUE(y);
                h = *y;
            } else {
                const auto f = chuteEndFlow(Q0, c.b, c.J, c.m, c.nd, c.ns, s->form);
                ASSERT_TRUE(f);
                h = f->h;
            }
            // (Some of these start a finer chute stage above the discharge: the
            // walk then gives up after 100,000 trials, so the chute takes one.)
            const double offsets[] = {0.0, 0.0001, 0.0002, 0.0003};
            for (int j = 0; j < 4; ++j) {
                if (s->chute && j != i / 4 % 4)
                    continue;
                for (double q : withNeighbours(capacity(*s, c, h + offsets[j])))
                    expectSame(*s, c, q);
            }
        }
    }
    EXPECT_GE(compared, sections * (16 + 7));
    // Also the searches whose finer stage starts above the discharge and
    // gives up after 100,000 trials of the walk end at once.
    EXPECT_LE(mostAccelerated, 300u);
}

TEST(SearchWalk, FirstTrialLastTrialAndHopelessSearches) {
    const Section sections[] = {
        {5, 1.5, 0.03, 0.035, 0.002}, // the worked channel
        {4, 0, 0.014, 0.016, 0.15},   // a rectangular chute
        {0, 2, 0.03, 0.025, 0.001},   // a triangle
        {0.3, 0, 0.02, 0.08, 0.0004}, // narrow, sides much rougher
        {1e-3, 0, 0.03, 0.03, 1e-5},  // the edge of the proven range
        {0, 0, 0.03, 0.03, 0.001},    // no section: an error, as the walk raises it
        {5, 1.5, 0, 0.035, 0.002},    // no bottom roughness: an error
        {5, 1.5, 0.03, 0.035, 0},     // no slope: nothing
        {5, -1, 0.03, 0.035, 0.002},  // outside the proven range: the walk itself
    };
    for (const Section& c : sections) {
        // A flat channel: the literal tailwater walk tries every depth to
        // 100 m (too slow for a sanitizer build), the accelerated one none.
        if (kScale > 1 && c.J == 0)
            continue;
        for (const Search& s : kSearches) {
            double first = 0, beyond = 0;
            try {
                first = capacity(s, c, 0.0001);
                beyond = capacity(s, c, 101.0002);
            } catch (const CalcError&) {
                expectSame(s, c, 10);
                continue;
            }
            // The first trial: at or below the capacity at 0.0001 m nothing,
            // just above it a depth.
            for (double q : withNeighbours(first))
                expectSame(s, c, q);
            expectSame(s, c, 0);
            expectSame(s, c, -3);
            // More than the channel carries at any tried depth (the walk
            // tries two million depths: one section is enough).
            if (&c == &sections[0] && (&s == &kSearches[0] || &s == &kSearches[2]) && kScale == 1)
                expectSame(s, c, beyond * 1.5);
        }
    }
    // The last trial of stage 1, the first sum above 100 m: its bracket
    // [y, y + 1] decided by the last bit, and one trial earlier.
    if (kScale > 1)
        return; // two million evaluations per literal walk
    const Section c{0.8, 0, 0.03, 0.03, 0.002};
    long last = 0;
    for (double y = 0.0001; y <= kMaxStage1Depth; y = y + 0.0001)
        ++last;
    ASSERT_LE(stage1Depth(last - 1), kMaxStage1Depth);
    ASSERT_GT(stage1Depth(last), kMaxStage1Depth);
    const Search& tail = kSearches[0];
    for (double q : withNeighbours(capacity(tail, c, stage1Depth(last) + 1.0)))
        expectSame(tail, c, q);
    expectSame(kSearches[2], c, capacity(kSearches[2], c, stage1Depth(last) + 1.0));
    expectSame(tail, c, capacity(tail, c, stage1Depth(last - 1) + 1.0));
}

TEST(SearchWalk, DeepSearchesAreSameAndCheap) {
    // Normal depths of 10 to 50 m: the literal walk tries every 0.0001 m.
    const Section c{12, 2, 0.03, 0.04, 0.0005};
    for (const Search& s : kSearches) {
        for (double depth : {10.123456, 49.98765}) {
            const double Q = capacity(s, c, depth);
            const std::uint64_t e0 = capacityEvaluations();
            const std::string fast = outcome(s, c, Q, SearchWalk::Accelerated);
            const std::uint64_t e1 = capacityEvaluations();
            EXPECT_LE(e1 - e0, 200u) << s.name << " " << depth;
            if (kScale == 1 || depth < 20) {
                EXPECT_EQ(fast, outcome(s, c, Q, SearchWalk::Literal)) << s.name << " " << depth;
                EXPECT_GE(capacityEvaluations() - e1, 100 * (e1 - e0)) << s.name << " " << depth;
            }
        }
        // A search that can never succeed ends within a hundred evaluations.
        const std::uint64_t e0 = capacityEvaluations();
        EXPECT_EQ(outcome(s, c, 1e9, SearchWalk::Accelerated), "nothing") << s.name;
        EXPECT_LE(capacityEvaluations() - e0, 100u) << s.name;
    }
}

TEST(SearchWalk, ProcessWideChoice) {
    const Channel ch{5, 1.5, 0.03, 0.035, 0.002};
    ASSERT_EQ(searchWalk(), SearchWalk::Accelerated);
    const std::uint64_t e0 = capacityEvaluations();
    const auto fast = tailwaterDepth(ch, 300);
    const std::uint64_t e1 = capacityEvaluations();
    setSearchWalk(SearchWalk::Literal);
    const auto literal = tailwaterDepth(ch, 300);
    setSearchWalk(SearchWalk::Accelerated);
    const std::uint64_t e2 = capacityEvaluations();
    ASSERT_TRUE(fast && literal);
    EXPECT_EQ(*fast, *literal);
    EXPECT_GT(e2 - e1, 10 * (e1 - e0));
}

TEST(SearchWalk, ExtremeRoughnessWidthsAndSlopesInTheProvenRange) {
    // Roughness of 10^20 on the sides or the bottom (the rest ordinary), a
    // fuzzer's n_s = 2036, and widths, side slopes and bed slopes near the
    // ends of the proven range: the same doubles with a few hundred
    // evaluations at most.
    const Section sections[] = {
        {5, 1.5, 0.03, 1e20, 0.002},       {5, 1.5, 1e20, 0.035, 0.002},
        {5, 1.5, 0.03, 2036, 0.002},       {1e9, 0, 0.03, 0.03, 1e-25},
        {1e-9, 5e9, 1e-25, 1e25, 1e9},     {0, 1e-9, 0, 1e-28, 1e-28},
        {3e-10, 0, 1e29, 1e-29, 2e-30},    {0.47, 1e-20, 0.03, 2.02, 0.002},
        {1e-300, 1.5, 0.03, 0.035, 0.002},
    };
    std::mt19937_64 rng(2036);
    std::uniform_real_distribution<double> u(0, 1);
    mostAccelerated = 0;
    for (const Section& c : sections) {
        for (const Search& s : kSearches) {
            const double Q = capacity(s, c, 0.05 + 2 * u(rng));
            for (double q : withNeighbours(Q))
                expectSame(s, c, q);
        }
    }
    EXPECT_LE(mostAccelerated, 300u);
}

TEST(SearchWalk, SectionsThatCarryNothingEndAtOnceOutsideTheProvenRange) {
    // Widths, slopes and roughness outside the proven range take the walk,
    // unless the section cannot carry the discharge at any depth the walk
    // tries: then the answer (none) comes without the two million trials.
    struct Case {
        Channel c;
        double Q;
    } cases[] = {
        {{1e-308, 0, 0.03, 0.035, 0.002}, 5},  // a slot of no width
        {{5, 1.5, 0.03, 0.035, 4.9e-324}, 5},  // a bed without measurable slope
        {{5, 1.5, 1e140, 1e140, 0.002}, 50},   // roughness beyond any channel
        {{5, 1.5, 1e300, 0.035, 0.002}, 5},    // on the bottom alone
        {{5, 1.5, 0.03, 1e300, 0.002}, 5},     // on the sides alone
        {{5, 1.5, 0.03, 0.035, 1e-300}, 1e-3}, // small discharge, still too much
        // A bottom of negative width far below what the steep sides add.
        {{-62.17, 2.13584e7, 0.03, 1.51325e15, 0.00259168}, 1.8},
    };
    for (const Case& k : cases) {
        ASSERT_FALSE(tailwaterDepth(k.c, k.Q, SearchWalk::Literal).has_value());
        const std::uint64_t before = capacityEvaluations();
        EXPECT_FALSE(tailwaterDepth(k.c, k.Q, SearchWalk::Accelerated).has_value());
        EXPECT_FALSE(chuteEndFlow(k.Q, k.c.b, k.c.J, k.c.m, k.c.nBottom, k.c.nSide,
                                  ChuteSearchForm::StepThenBracket, SearchWalk::Accelerated)
                         .has_value());
        EXPECT_LE(capacityEvaluations() - before, 4u) << k.c.b << " " << k.c.J;
    }
    // Random bottoms of negative width under steep sides, some beyond the
    // shortcut's bounds, some carrying the discharge: as the walk.
    std::mt19937_64 rng(62);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 12 / kScale + 1; ++i) {
        const double m = std::pow(10, 4 + 5 * u(rng));
        const Section c{-m * 1e-4 * 0.6 * u(rng), m, 0.01 + 0.04 * u(rng),
                        std::pow(10, 8 + 12 * u(rng)), std::pow(10, -4 + 2 * u(rng))};
        expectSame(kSearches[i % 3], c, std::pow(10, 4 * u(rng)));
    }
    // Sides so rough that b·n_d + S·n_s overflows some metres down: the
    // walk raises that error, and so does the search.
    for (const Search& s : kSearches)
        expectSame(s, {5, 1.5, 0.03, 1e307, 0.002}, 5);
    // A section that does carry the discharge somewhere is still walked.
    const Channel rough{5, 1.5, 1e31, 1e31, 0.002};
    const auto walked = tailwaterDepth(rough, 1e-31, SearchWalk::Accelerated);
    EXPECT_EQ(walked, tailwaterDepth(rough, 1e-31, SearchWalk::Literal));
    EXPECT_TRUE(walked.has_value());
}

} // namespace
} // namespace brolk::core

namespace brolk::core {
namespace {

// Overhanging sides (m < 0), and bed slopes of 10^10 to 10^30, widths and
// side slopes of 10^10 to 10^25 under roughness of 10^13 to 10^21: the
// searches skip trials there too, and must end as the
// walk ends, also where the discharge is never carried and where the walk
// runs into the depth at which the overhanging sides meet (an error).
Section familySection(std::mt19937_64& rng, int i) {
    std::uniform_real_distribution<double> u(0, 1);
    Section c = randomSection(rng);
    if (i % 2 == 0) {
        if (c.b == 0)
            c.b = 0.5 + 50 * u(rng);
        c.m = -std::pow(10, -2 + 2.5 * u(rng)); // −0.01 … −3
        if (i % 6 == 4)
            c.b = std::pow(10, 10 + 15 * u(rng));
    } else {
        // A steep bed, or a width or side slope of 10^10 to 10^25.
        if (i % 6 == 1)
            c.J = std::pow(10, 10 + 20 * u(rng));
        else if (i % 6 == 3)
            c.b = std::pow(10, 10 + 15 * u(rng));
        else
            c.m = std::pow(10, 10 + 15 * u(rng));
        const double rough = std::pow(10, 13 + 8 * u(rng));
        const double which = u(rng);
        if (which < 0.4 || c.b == 0)
            c.ns = rough;
        if (which > 0.3)
            c.nd = rough * (0.5 + u(rng));
    }
    return c;
}

TEST(SearchWalk, OverhangingSidesAndSteepRoughBedsAsTheWalk) {
    std::mt19937_64 rng(33);
    std::uniform_real_distribution<double> u(0, 1);
    compared = 0;
    const int sections = 1200 / kScale;
    std::uint64_t literalEvaluations = 0, fastEvaluations = 0;
    int found = 0, nothing = 0, errors = 0;
    for (int i = 0; i < sections; ++i) {
        const Section c = familySection(rng, i);
        const Search& s = kSearches[i % 3];
        // Mostly a discharge carried at a depth of up to 2.5 m (for
        // overhanging sides also beyond the depth where the capacity stops
        // growing); one in ten the discharge of a real design, which such a
        // channel may not carry at all.
        double Q = 0;
        if (i % 10 == 9) {
            Q = 5 + 5 * u(rng);
        } else {
            const double depth = c.m < 0 && i % 5 == 0
                                     ? std::min(0.6 * c.b / -c.m, 2.5) * (0.3 + 0.7 * u(rng))
                                     : 1e-4 + 2.5 * u(rng);
            try {
                Q = capacity(s, c, depth);
            } catch (const CalcError&) {
                Q = 7;
            }
        }
        // Literal walks of every depth to 100 m cost two million evaluations:
        // a sanitizer build takes only the cheap ones.
        const std::uint64_t e0 = capacityEvaluations();
        const std::string literal = outcome(s, c, Q, SearchWalk::Literal);
        const std::uint64_t e1 = capacityEvaluations();
        const std::string fast = outcome(s, c, Q, SearchWalk::Accelerated);
        literalEvaluations += e1 - e0;
        fastEvaluations += capacityEvaluations() - e1;
        ++compared;
        EXPECT_EQ(fast, literal) << s.name << " b=" << c.b << " m=" << c.m << " nd=" << c.nd
                                 << " ns=" << c.ns << " J=" << c.J << " Q=" << bits(Q);
        ++(literal.rfind("error", 0) == 0 ? errors : literal == "nothing" ? nothing : found);
        // The last bit of a bracket: the discharges beside the result's own
        // capacities.
        if (i % 4 == 1 && literal.rfind("error", 0) != 0 && literal != "nothing") {
            double h = 0;
            std::istringstream in(literal.substr(literal.find('(') + 1));
            in >> h;
            for (double q : withNeighbours(capacity(s, c, h)))
                expectSame(s, c, q);
        }
    }
    // Depths, searches that find none and walks that end in an error.
    EXPECT_GT(found, sections / 2);
    EXPECT_GT(nothing, sections / 50);
    EXPECT_GT(errors, sections / 200);
    std::printf("%d depths, %d none, %d errors; %llu evaluations against the walk's %llu\n", found,
                nothing, errors, static_cast<unsigned long long>(fastEvaluations),
                static_cast<unsigned long long>(literalEvaluations));
    // The accelerated searches skip nearly all of the walk's trials.
    EXPECT_LT(fastEvaluations * 50, literalEvaluations);
}

TEST(SearchWalk, OverhangingSidesThatNeverCarryEndAtOnce) {
    // Roughness of 10^17: nothing carried before the sides meet. Where they
    // meet within the deepest trial of stage 1 the walk raises the error of
    // that trial, beyond it gives up; the search ends the same way at once,
    // also where the sides meet exactly at that trial's depth or just below.
    if (kScale > 1)
        GTEST_SKIP() << "two million evaluations per literal walk";
    double deepest = 0;
    for (double y = 0.0001;; y = y + 0.0001)
        if (y > kMaxStage1Depth) {
            deepest = y + 1.0;
            break;
        }
    const Section sections[] = {
        {5, -0.5, 1e17, 1e17, 0.002},
        {150, -1, 0.03, 1e17, 0.002},
        {deepest, -1, 1e17, 0.035, 0.002},
        {std::nextafter(deepest, 1e9), -1, 1e17, 0.035, 0.002},
        {std::nextafter(deepest, 0.0), -1, 1e17, 0.035, 0.002},
        {40, -0.25, 1e17, 1e17, 0}, // no slope
    };
    for (const Section& c : sections) {
        for (const Search& s : kSearches) {
            const std::string literal = outcome(s, c, 5, SearchWalk::Literal);
            const std::uint64_t e0 = capacityEvaluations();
            EXPECT_EQ(outcome(s, c, 5, SearchWalk::Accelerated), literal)
                << s.name << " b=" << bits(c.b) << " J=" << c.J;
            EXPECT_LE(capacityEvaluations() - e0, 4u) << s.name << " b=" << c.b;
        }
    }
    // Both endings occur.
    EXPECT_NE(outcome(kSearches[0], sections[2], 5, SearchWalk::Accelerated),
              outcome(kSearches[0], sections[3], 5, SearchWalk::Accelerated));
}

TEST(SearchWalk, OverhangingSidesCheapWhereTheCapacityGrows) {
    // The worked channel with sides leaning 1:0.5 over the bed: normal
    // depths of 0.3 to 2.5 m (below 0.28·b/|m| = 2.8 m) take a few hundred
    // evaluations; 3.5 m (beyond that depth) the walk from there on.
    const Section c{5, -0.5, 0.03, 0.035, 0.002};
    for (const Search& s : kSearches) {
        for (double depth : {0.3, 1.2345, 2.5, 3.5}) {
            const double Q = capacity(s, c, depth);
            const std::uint64_t e0 = capacityEvaluations();
            const std::string fast = outcome(s, c, Q, SearchWalk::Accelerated);
            const std::uint64_t cost = capacityEvaluations() - e0;
            if (depth < 2.8) {
                EXPECT_LE(cost, 300u) << s.name << " " << depth;
            }
            EXPECT_EQ(fast, outcome(s, c, Q, SearchWalk::Literal)) << s.name << " " << depth;
        }
        // More than the channel ever carries: the walk meets the depth where
        // the sides close (A < 0) and raises the error; so does the search.
        expectSame(s, c, 1e4);
        // No slope: nothing is carried, the chute walk ends at its first
        // trial and the tailwater walk where the sides close.
        expectSame(s, {5, -0.5, 0.03, 0.035, 0}, 5);
    }
}

} // namespace
} // namespace brolk::core

#include "core/bracket_search.h"

namespace brolk::core {
namespace {

// A bottom of negative width (b < 0, which the checks mark as an error but
// the searches still compute): the trials where area, wetted perimeter and
// roughness numerator are all negative carry nothing and are skipped; the
// walk beyond them ends with a depth (where the numerator turns positive the
// capacity jumps up), with none, or with its error where the wetted perimeter
// reaches 0 (a division by zero, or the logarithm of R < 0 beyond); under
// sides far rougher than the bottom the capacity is positive from the first
// depth on, and those trials are skipped where a bound keeps it below Q.
Section negativeWidthSection(std::mt19937_64& rng, int i) {
    std::uniform_real_distribution<double> u(0, 1);
    Section c{};
    c.b = -(0.3 + (i % 7 == 0 ? 100.0 : 15.0) * u(rng));
    c.m = i % 3 == 0 ? 0.0 : i % 3 == 1 ? 0.05 + 3 * u(rng) : -(0.01 + 2 * u(rng));
    c.nd = 0.01 + 0.05 * u(rng);
    // Sides smoother than the bottom: the perimeter reaches 0 first (an
    // error); rougher: the numerator does (a depth, mostly).
    c.ns = c.nd * (i % 2 == 0 ? 0.3 + 0.65 * u(rng) : 1.05 + 2 * u(rng));
    // Sides so rough that the numerator is positive from the first depth on:
    // the capacity is then positive but far below the discharge down to
    // where the perimeter reaches 0 (a bound of it skips those trials).
    if (i % 5 == 3)
        c.ns = c.nd * std::pow(10, 3 + 17 * u(rng));
    c.J = i % 11 == 5 ? 0.0 : std::pow(10, -5 + 4 * u(rng));
    return c;
}

// The hi of the first stage-1 trial beyond each end of what the search may
// skip (before the gap, and at its end), where the last bit decides.
std::vector<double> firstWalkedHis(const Section& c, double Q) {
    const bracket::ShortReach reach = bracket::carriesLessReach(c.b, c.m, c.nd, c.ns, c.J, Q);
    std::vector<double> his;
    for (double D : {reach.gapFrom, reach.to}) {
        double y = 0.0001;
        while (y + 1.0 <= D && y <= kMaxStage1Depth)
            y = y + 0.0001;
        his.push_back(y + 1.0);
    }
    return his;
}

TEST(SearchWalk, NegativeWidthAsTheWalk) {
    std::mt19937_64 rng(3304);
    std::uniform_real_distribution<double> u(0, 1);
    const int sections = 90 / kScale;
    std::uint64_t literalEvaluations = 0, fastEvaluations = 0;
    int found = 0, nothing = 0, errors = 0;
    for (int i = 0; i < sections; ++i) {
        const Section c = negativeWidthSection(rng, i);
        const Search& s = kSearches[i % 3 == 0 ? i / 3 % 3 : i % 3];
        std::vector<double> discharges = {0.5 + 30 * u(rng)};
        // The last bits of the first trial that is walked, and of a result.
        if (i % 2 == 1) {
            for (double hi : firstWalkedHis(c, discharges[0])) {
                try {
                    for (double q : withNeighbours(capacity(s, c, hi)))
                        if (q > 0)
                            discharges.push_back(q);
                } catch (const CalcError&) {
                }
            }
        }
        for (std::size_t k = 0; k < discharges.size(); ++k) {
            const double Q = discharges[k];
            const std::uint64_t e0 = capacityEvaluations();
            const std::string literal = outcome(s, c, Q, SearchWalk::Literal);
            const std::uint64_t e1 = capacityEvaluations();
            const std::string fast = outcome(s, c, Q, SearchWalk::Accelerated);
            // The discharges of a design (not those of the last bits, some of
            // which the walk never brackets and walks on to its error).
            if (k == 0) {
                literalEvaluations += e1 - e0;
                fastEvaluations += capacityEvaluations() - e1;
            }
            EXPECT_EQ(fast, literal) << s.name << " b=" << c.b << " m=" << c.m << " nd=" << c.nd
                                     << " ns=" << c.ns << " J=" << c.J << " Q=" << bits(Q);
            ++(literal.rfind("error", 0) == 0 ? errors : literal == "nothing" ? nothing : found);
            if (k == 0 && literal.rfind("error", 0) != 0 && literal != "nothing") {
                double h = 0;
                std::istringstream in(literal.substr(literal.find('(') + 1));
                in >> h;
                for (double q : withNeighbours(capacity(s, c, h + 0.0001)))
                    if (q > 0)
                        expectSame(s, c, q);
            }
        }
    }
    std::printf("%d depths, %d none, %d errors; %llu evaluations against the walk's %llu\n", found,
                nothing, errors, static_cast<unsigned long long>(fastEvaluations),
                static_cast<unsigned long long>(literalEvaluations));
    // The mix of endings and the savings, on the full count only.
    if (kScale == 1) {
        EXPECT_GT(found, sections / 4);
        EXPECT_GT(errors, sections / 4);
        EXPECT_LT(fastEvaluations * 50, literalEvaluations);
    }
}

TEST(SearchWalk, NegativeWidthEndsAtTheSameTrialAsTheWalk) {
    // The wetted perimeter b + S, or the roughness numerator b·n_d + S·n_s,
    // exactly 0 at the hi of one stage-1 trial (a division by zero there), or
    // one unit of the last place beside it; with sides upright, outward and
    // overhanging. The search skips the trials before and ends as the walk.
    if (kScale > 1)
        GTEST_SKIP() << "walks of up to 100,000 trials";
    const double hi = stage1Depth(40000) + 1.0; // 5.0001 m
    int zeros = 0;
    mostAccelerated = 0;
    for (const double m : {0.0, 1.5, -0.75}) {
        const double s = std::sqrt(1 + m * m);
        const double S = (2 * hi) * s;
        // The perimeter: b = −S, n_s below n_d (the numerator stays negative).
        for (double b : withNeighbours(-S)) {
            const Section c{b, m, 0.034, 0.03, 0.002};
            for (const Search& k : kSearches)
                expectSame(k, c, 5);
        }
        // The numerator: n_s with fl(S·n_s) = −fl(b·n_d), and its neighbours.
        const double b = -20;
        const double nd = 0.03;
        double ns = -(b * nd) / S;
        for (int i = 0; i < 8 && S * ns != -(b * nd); ++i)
            ns = std::nextafter(ns, S * ns < -(b * nd) ? 1.0 : 0.0);
        zeros += S * ns == -(b * nd);
        for (double n : withNeighbours(ns)) {
            const Section c{b, m, nd, n, 0.002};
            for (const Search& k : kSearches)
                expectSame(k, c, 5);
        }
    }
    EXPECT_GE(zeros, 2);
    // Each accelerated search of these took a few dozen evaluations where
    // the walk took 80,000.
    EXPECT_LE(mostAccelerated, 100u);
    // Both errors occur: the division by zero where b + S or the numerator is
    // exactly 0, the logarithm of R < 0 where b + S is above 0.
    const Section zero{-(2 * hi), 0, 0.034, 0.03, 0.002};
    const Section beyond{std::nextafter(-(2 * hi), 0.0), 0, 0.034, 0.03, 0.002};
    EXPECT_NE(outcome(kSearches[0], zero, 5, SearchWalk::Accelerated),
              outcome(kSearches[0], beyond, 5, SearchWalk::Accelerated));
}

// The weir-head iteration on weirs far narrower than their discharges (the
// passes then cycle without settling), on ordinary ones, with every way of
// taking the coefficient: each discharge's head or none, the error, and the
// state carried to the next discharge, bit for bit as the walk of every pass.
std::string weirOutcome(const WeirParams& p, WeirState st, const std::vector<double>& qs,
                        SearchWalk walk) {
    std::string out;
    try {
        for (double q : qs) {
            const auto h = weirHead(st, p, q, walk);
            out += (h ? bits(*h) : std::string("none")) + " | " + bits(st.h) + " " + bits(st.H) +
                   " " + bits(st.b0) + " " + bits(st.m) + "\n";
        }
    } catch (const CalcError& e) {
        out += std::string("error ") + e.what();
    }
    return out;
}

TEST(SearchWalk, WeirHeadAsTheWalk) {
    std::mt19937_64 rng(252);
    std::uniform_real_distribution<double> u(0, 1);
    std::uint64_t literalPasses = 0, fastPasses = 0;
    int none = 0, heads = 0, errors = 0;
    for (int i = 0; i < 120 / kScale; ++i) {
        const double bp = i % 3 == 0 ? 0.5 + 10 * u(rng) : 0.05 + 0.5 * u(rng);
        const double alpha = 1 + 0.1 * u(rng);
        const double s1 = i % 7 == 0 ? 0.01 * u(rng) : 0.1 + 2 * u(rng);
        const double qMax = 1 + 10 * u(rng);
        const double sigmaSum = i % 4 == 0 ? 0.0 : 0.5 * u(rng);
        WeirParams p;
        p.method = static_cast<CoefficientMethod>(i % 4);
        const DesignHead dh =
            designHead(qMax, bp, sigmaSum, designBaseCoefficient(p.method, 0.45), alpha, s1);
        if (dh.status != DesignStatus::Ok)
            continue;
        p.hn = dh.hn;
        p.m0 = p.method == CoefficientMethod::Given ? 0.45 : designBaseCoefficient(p.method, 0);
        p.t = 0.2 + u(rng);
        p.alpha = alpha;
        p.s1 = s1;
        p.bp = bp;
        p.sigmaSum = sigmaSum;
        std::vector<double> qs;
        for (double q = qMax * (0.2 + 0.3 * u(rng)); q < qMax; q = q + 0.5)
            qs.push_back(q);
        qs.push_back(qMax);
        const WeirState start{0, dh.H, dh.b0, 0};
        const std::uint64_t e0 = weirHeadPasses();
        const std::string literal = weirOutcome(p, start, qs, SearchWalk::Literal);
        const std::uint64_t e1 = weirHeadPasses();
        const std::string fast = weirOutcome(p, start, qs, SearchWalk::Accelerated);
        literalPasses += e1 - e0;
        fastPasses += weirHeadPasses() - e1;
        EXPECT_EQ(fast, literal) << "bp=" << bp << " alpha=" << alpha << " s1=" << s1
                                 << " Qmax=" << qMax << " method=" << i % 4;
        for (std::size_t at = 0; (at = literal.find("none |", at)) != std::string::npos; ++at)
            ++none;
        heads += static_cast<int>(std::count(literal.begin(), literal.end(), '\n'));
        errors += literal.rfind("error") != std::string::npos;
    }
    std::printf("%d heads (%d none), %d errors; %llu passes against the walk's %llu\n", heads, none,
                errors, static_cast<unsigned long long>(fastPasses),
                static_cast<unsigned long long>(literalPasses));
    // Most passes that never settle repeat within a few hundred; some wander
    // on without a repeat to the end, and those the search makes in full.
    if (kScale == 1) {
        EXPECT_GT(none, 15);
        EXPECT_GT(heads - none, 50);
        EXPECT_LT(fastPasses * 4, literalPasses);
    }
}

TEST(SearchWalk, OverhangingRoughSidesAsTheWalk) {
    // Sides leaning over the bed and far rougher than it: beyond the depth
    // where the capacity provably grows it stays below the discharge down to
    // where the sides meet (a bound of it skips those trials), or reaches it
    // somewhere (then the walk decides); as the walk, to the last bit.
    std::mt19937_64 rng(3317);
    std::uniform_real_distribution<double> u(0, 1);
    std::uint64_t literalEvaluations = 0, fastEvaluations = 0;
    int found = 0, errors = 0;
    for (int i = 0; i < 24 / kScale; ++i) {
        const Section c{1 + 20 * u(rng), -(0.05 + u(rng)), 0.01 + 0.05 * u(rng),
                        std::pow(10, -1.5 + 5.5 * u(rng)), std::pow(10, -4 + 3 * u(rng))};
        const Search& s = kSearches[i % 3];
        // A design's discharge, or one carried above where the capacity
        // provably grows (0.28·b/|m|) and below where the sides meet.
        std::vector<double> discharges = {0.5 + 30 * u(rng)};
        if (i % 4 >= 2)
            discharges[0] = capacity(s, c, (0.3 + 0.6 * u(rng)) * c.b / -c.m);
        if (i % 2 == 1) {
            for (double hi : firstWalkedHis(c, discharges[0])) {
                try {
                    for (double q : withNeighbours(capacity(s, c, hi)))
                        if (q > 0)
                            discharges.push_back(q);
                } catch (const CalcError&) {
                }
            }
        }
        for (std::size_t k = 0; k < discharges.size(); ++k) {
            const double Q = discharges[k];
            const std::uint64_t e0 = capacityEvaluations();
            const std::string literal = outcome(s, c, Q, SearchWalk::Literal);
            const std::uint64_t e1 = capacityEvaluations();
            const std::string fast = outcome(s, c, Q, SearchWalk::Accelerated);
            if (k == 0) {
                literalEvaluations += e1 - e0;
                fastEvaluations += capacityEvaluations() - e1;
            }
            EXPECT_EQ(fast, literal) << s.name << " b=" << c.b << " m=" << c.m << " nd=" << c.nd
                                     << " ns=" << c.ns << " J=" << c.J << " Q=" << bits(Q);
            ++(literal.rfind("error", 0) == 0 ? errors : found);
        }
    }
    std::printf("%d depths or none, %d errors; %llu evaluations against the walk's %llu\n", found,
                errors, static_cast<unsigned long long>(fastEvaluations),
                static_cast<unsigned long long>(literalEvaluations));
    if (kScale == 1) {
        EXPECT_GT(errors, 24 / 4);
        EXPECT_GT(found, 24 / 4);
        EXPECT_LT(fastEvaluations * 20, literalEvaluations);
    }
}

} // namespace
} // namespace brolk::core
