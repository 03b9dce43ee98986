#include "core/tailwater.h"

#include "core/bracket_search.h"
#include "core/numbers.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace brolk::core {

namespace {

std::atomic<SearchWalk> gWalk{SearchWalk::Accelerated};
thread_local std::uint64_t gEvaluations = 0;

} // namespace

void setSearchWalk(SearchWalk walk) {
    gWalk.store(walk, std::memory_order_relaxed);
}

SearchWalk searchWalk() {
    return gWalk.load(std::memory_order_relaxed);
}

std::uint64_t capacityEvaluations() {
    return gEvaluations;
}

void bracket::countEvaluation() {
    ++gEvaluations;
}

// The same Manning law as chuteSection, in this order of operations on
// purpose: the last bits of a capacity decide the bracket tests of the depth
// search, so the two are kept apart and neither is rewritten into the other.
double channelCapacity(const Channel& c, double y) {
    ++gEvaluations;
    const double A = chk(chk(chk(c.m * y) + c.b) * y);
    const double S = chk(chk(2 * y) * fsqrt(chk(1 + chk(c.m * c.m))));
    const double P = chk(c.b + S);
    const double R = fdiv(A, P);
    const double n = fdiv(chk(chk(c.b * c.nBottom) + chk(S * c.nSide)), chk(c.b + S));
    const double C = chk(fpow(R, 1.0 / 6.0) * fdiv(1, n));
    const double v = chk(fsqrt(chk(R * c.J)) * C);
    return chk(A * v);
}

namespace {

// The definition: every trial depth in turn.
std::optional<double> literalTailwaterDepth(const Channel& c, double Q) {
    // Stage 1: creep up in 0.0001 m until the next metre brackets Q.
    double y = 0;
    for (;;) {
        y = y + 0.0001;
        const double low = channelCapacity(c, y);
        if (low < Q && Q < channelCapacity(c, y + 1))
            break;
        // A discharge the channel already carries at the first trial depth
        // can never be bracketed.
        if (y == 0.0001 && !(low < Q))
            return std::nullopt;
        if (y > kMaxStage1Depth)
            return std::nullopt;
    }
    // Stages 2 to 5: the first depth of each grid with capacity(y) < Q <
    // capacity(y + 2w), then one step back.
    for (const double w : {0.1, 0.01, 0.001, 0.0001}) {
        int trials = 0;
        for (;;) {
            const double a = channelCapacity(c, y);
            y = y + w;
            const double b = channelCapacity(c, y + w);
            if (a < Q && Q < b)
                break;
            if (++trials >= kMaxStageTrials)
                return std::nullopt;
        }
        y = y - w;
    }
    return y;
}

// The same trials, those that provably fail skipped (below monotoneTo
// only, for sides leaning over the bed; up to shortTo only, for a bottom of
// negative width).
std::optional<double>
acceleratedTailwaterDepth(const Channel& c, double Q,
                          double monotoneTo = std::numeric_limits<double>::infinity(),
                          const bracket::ShortReach& shortTo = {}) {
    bracket::Remembered cap([&c](double y) { return channelCapacity(c, y); });
    double y = 0;
    if (!bracket::firstStage(cap, Q, y, monotoneTo, shortTo))
        return std::nullopt;
    for (const double w : {0.1, 0.01, 0.001, 0.0001}) {
        // a at the state y, the state moves to y + w, c at (y + w) + w.
        auto step = [w](double x) {
            bracket::Trial p;
            p.lo = x;
            p.next = x + w;
            p.hi = p.next + w;
            return p;
        };
        bracket::Trial found;
        if (!bracket::finerStage(cap, Q, y, step, found, monotoneTo, shortTo, true))
            return std::nullopt;
        y = found.next - w;
    }
    return y;
}

} // namespace

std::optional<double> tailwaterDepth(const Channel& c, double Q, SearchWalk walk) {
    if (walk == SearchWalk::Literal)
        return literalTailwaterDepth(c, Q);
    if (!bracket::provenSection(c.b, c.m, c.nBottom, c.nSide, c.J, Q)) {
        // Outside the proven range the walk decides, unless the channel
        // cannot carry Q at any depth the walk tries (a fault at the first
        // or the deepest trial is left to the walk to raise).
        if (bracket::carriesLessEverywhere(c.b, c.m, c.nBottom, c.nSide, c.J, Q)) {
            try {
                (void)channelCapacity(c, 0.0001);
                (void)channelCapacity(c, bracket::kDeepestTrial);
                return std::nullopt;
            } catch (const CalcError&) {
            }
        }
        // Less than Q wherever the sides leave room: the walk ends with the
        // error of the first trial that reaches where they meet, or without
        // a depth (see overhangCarriesLess).
        if (bracket::overhangCarriesLess(c.b, c.m, c.nBottom, c.nSide, c.J, Q)) {
            (void)channelCapacity(c, bracket::firstStageGiveUp());
            return std::nullopt;
        }
        // Sides leaning over the bed, and a bottom of negative width: the
        // trials skipped where the capacity provably grows, or provably stays
        // below Q without an error, the rest walked.
        const double monotoneTo = bracket::overhangMonotoneTo(c.b, c.m, c.nBottom, c.nSide, c.J, Q);
        const bracket::ShortReach shortTo =
            bracket::carriesLessReach(c.b, c.m, c.nBottom, c.nSide, c.J, Q);
        if (monotoneTo > 0 || shortTo.to > 0)
            return acceleratedTailwaterDepth(c, Q, monotoneTo, shortTo);
        return literalTailwaterDepth(c, Q);
    }
    return acceleratedTailwaterDepth(c, Q);
}

double seriesRatio(double qMin, double qMax, double qStep) {
    return fdiv(chk(qMax - qMin), qStep);
}

bool seriesAdmitted(double r) {
    return !(r >= kMaxSeriesRatio);
}

std::optional<std::vector<double>> dischargeSeries(double qMin, double qMax, double qStep) {
    std::vector<double> members;
    double q = chk(chk(qMin - qStep) + qStep);
    for (;;) {
        if (q > qMax)
            q = qMax;
        members.push_back(q);
        if (q >= qMax)
            break;
        const double next = chk(q + qStep);
        if (!(next > q) || members.size() > 1000)
            return std::nullopt;
        q = next;
    }
    return members;
}

} // namespace brolk::core
