#pragma once
// The accelerated walk of the marching depth searches (tailwater rating and
// chute end). A search is a series of stages; each stage tries the states
// x_0, x_1, … (each built from the one before by a fixed chain of additions)
// and ends at the first trial with cap(lo) < Q < cap(hi). The walk tries them
// one after the other; this file finds the same first trial with a few dozen
// capacity evaluations instead of up to two million, and returns the same
// double, the same give-up and nothing else.
//
// Why it is the same. Let Q(y) be the exact value of the capacity formula for
// the double depth y (exact arithmetic on the same double parameters, 1/6
// taken as the double the code uses), and c(y) the value the code computes.
//
//  1. Q is strictly increasing for y > 0 when b >= 0, m >= 0, b + m > 0,
//     n_d >= 0 (n_d > 0 when b > 0), n_s > 0 and J > 0:
//     d ln Q/dy = A'/A + (k + 1/2)·R'/R − n'/n (k the double of 1/6) with A'/A >= 1/y, R'/R > 0
//     (A'·P − A·P' = b² + 2·m·b·y + 2·m·s·y² > 0, s = √(1 + m²)), and
//     n'/n = (1/y)·S·b·(n_s − n_d)/((b + S)·(b·n_d + S·n_s)) < 1/y, because
//     b²·n_d + 2·S·b·n_d + S²·n_s > 0 (S = 2·s·y). With J = 0 every
//     capacity is exactly 0 (A·(√0·C)): constant, which is all point 3 needs.
//  2. One evaluation is within a relative error of about 60 units of the last
//     place (2^-53): twenty-odd roundings of positive terms, one square root
//     of a rounded argument and exp(k·ln R) with |ln R| < 50, where the log
//     and exp of the C library are within two units. provenSection() keeps
//     every quantity in the normal range for every depth a stage can reach
//     (10^-4 to 2·10^4 m): with widths and side slopes up to 10^100, one
//     of them at least 10^-10 (the other, however small, only adds to a sum
//     of positive terms), roughness from 10^-100 to 10^100 and bed slopes
//     from 10^-100 to 10^100,
//     A lies within 10^-18 … 5·10^108, R within 5·10^-15 … 2·10^4 (R <= y), the
//     roughness within its two values, C = R^(1/6)/n within 10^-103 … 10^101,
//     √(R·J) within 10^-58 … 2·10^52, the velocity within 10^-161 … 10^153
//     and the capacity within 10^-179 … 10^262, so no evaluation raises an
//     error there and no term underflows.
//     kCapacityTolerance = 10^-12 is above 4,000 units.
//  1a. Sides leaning over the bed (m < 0, |m| = μ): A = (b − μ·y)·y. With
//     u = μ·y/b and t = S/b, y·A'/A = (1 − 2u)/(1 − u), y·P'/P = t/(1 + t)
//     and y·n'/n <= b/(b + S) = 1/(1 + t) (n'/n of point 1 with b·n_d >= 0
//     and n_s − n_d <= n_s), so
//     y·d ln Q/dy >= (3/2 + k)·(1 − 2u)/(1 − u) − ((k + 1/2)·t + 1)/(1 + t),
//     where the last term is at most 1: Q grows strictly while
//     (3/2 + k)·(1 − 2u)/(1 − u) > 1, that is for u < 0.2857, up to
//     overhangMonotoneTo() = 0.28·b/μ. There b − μ·y keeps at least 0.72·b,
//     so the sum m·y + b loses no more than 2.4 units to cancellation, and
//     with b from 10^-10 to 10^100, μ up to 10^10 (however small) and the
//     roughness and slope of point 2, R lies within 10^-21 … 2·10^4 and the
//     capacity within 10^-179 … 10^258: point 2 holds below that depth.
//     The searches skip trials only below it (the first half of point 3 for
//     trials whose hi lies there; the second half only when every trial the
//     stage can still make lies there) and make every other trial as the walk
//     does, in its order, so that a fault deeper down (A < 0 beyond b/μ) is
//     raised by the same trial.
//  3. The depths of a stage grow with the trial (a rounded sum of a larger
//     double and the same positive step is not smaller), and so do lo and hi.
//     Hence when c(hi_t) < Q·(1 − 2.5·tol), Q(hi_t) < Q/(1 + tol) and for every
//     trial s <= t: c(hi_s) <= Q(hi_s)·(1 + tol) <= Q(hi_t)·(1 + tol) < Q, so
//     no trial up to t brackets Q. Likewise when c(lo_t) > Q·(1 + 2.5·tol),
//     no trial from t on brackets Q, and the walk can only end by giving up
//     (a stage that starts above the discharge it has to bracket). These are
//     the only facts the search below uses to skip trials; every trial it
//     does not skip this way is made exactly as the walk makes it, with the
//     walk's own tests.
//  4. The states are the walk's own sums: every kBlock-th is kept and a state
//     in between is rebuilt from the one kept before it by the same additions.
//  5. A capacity is one fixed double for one depth (same bits, same
//     operations), so a capacity taken again is reused.
//
//  6. Sections outside point 2: a bottom of negative width (b < 0, a
//     meaningless input the checks mark, still searched as the walk searches
//     it), and sides leaning over the bed beyond overhangMonotoneTo(). Over a
//     range of depths where, in the code's own doubles, Ab = m·y + b and the
//     wetted perimeter P have one sign (both negative, or both positive) and
//     the numerator N of the mean roughness is negative, the computed
//     capacity is at most 0 (below every discharge above 0) and no trial
//     raises an error; so it is below Q over a range where N is positive and
//     the bound of point 7 stays below Q. carriesLessReach() gives the
//     deepest depth D of a chain of such ranges that starts below every
//     depth a search tries (kLowestDepth), each range starting at the double
//     after the end of the one before (but for one gap, see there), and the
//     searches skip every trial whose hi is not above D (its lo lies below
//     its hi: both carry less than Q, neither raises an error), or not above
//     the start of the gap when a trial of the stage has a depth in the gap.
//     Every trial after them is made as the walk makes it, so that the
//     bracket, the give-up or the error beyond D (P = 0, or Ab and P of
//     opposite signs: a division by zero or the logarithm of R <= 0; N = 0:
//     a division by zero) comes from the same trial. Item by item, for every
//     double y in a range [y1, Y] (kLowestDepth <= y1, Y <= 3·10^4), with
//     |b|, |m|, |n_d|, |n_s| at most 10^100 and 0 <= J <= 10^100:
//     a. The code forms Ab = fl(fl(m·y) + b), S = fl(fl(2·y)·s) with
//        s = fl(√fl(1 + fl(m·m))) (the same for every y), P = fl(b + S) and
//        N = fl(fl(b·n_d) + fl(S·n_s)); the chute section forms the same
//        values (fl(x·z) = fl(z·x) and fl(x + z) = fl(z + x) exactly; the
//        build forbids fusing a product into a sum, -ffp-contract=off). A
//        rounding is monotone and fl(2·y) is exact, so each of Ab, S, P and
//        N is a monotone function of y: each lies between its values at y1
//        and at Y (signParts() computes them with the same operations).
//     b. So the signs of Ab, P and N at both ends hold at every y between.
//        The sign of a rounded result is that of the exact one (a sum of
//        doubles that is not 0 does not round to 0; products and quotients
//        are kept above 10^-300 by item d), so A = fl(Ab·y) has the sign of
//        Ab (y > 0) and of P, R = fl(A/P) > 0, and n = fl(N/P) is not 0 and
//        has the sign of N·P (P, computed again for n, is the same double):
//        no division by zero, no logarithm of R <= 0.
//     c. Then C = fl(fpow(R, k)·fl(1/n)) has the sign of n (or is 0),
//        fl(R·J) >= 0 so its square root raises no error (J >= 0), v has the
//        sign of n and the capacity fl(A·v) the sign of A·n, that is of N:
//        with N < 0 it is at most 0, never above Q > 0, so no trial in
//        [y1, Y] brackets Q.
//     d. Magnitudes: |Ab|, |P| and |N| lie between their end values; with a
//        factor 2 for the roundings of each
//        quantity (each is within a relative 2^-52 of the bound it is
//        compared with) the bounds carriesLessOver() computes keep A,
//        R and n within 10^-300 … 10^300 and C, R·J, v and the capacity below
//        10^300; fpow(R, k) = exp(k·ln R) with |k·ln R| < 116 raises no error.
//        m·y, b·n_d, S·n_s and 1 + m·m stay below 10^206. So no operation
//        overflows and none that could raise an error underflows (a C, v or
//        capacity that underflows only comes nearer 0).
//     e. The depths a search tries are at least y0 = 5·10^-5: stage 1 starts
//        at 0.0001 and its depths grow; each finer stage starts at
//        fl(fl(x + w) − w) or at x for the lo x >= 0.0001 of a bracketing
//        trial (w <= 0.1: within a relative 10^-12 of x) and its depths grow.
//  7. The same range with N > 0 at both ends (so at every depth between,
//     by 6a; 6b and 6d hold, no error): the capacity fl(A·v) = |A|·|v| >= 0,
//     with |A| <= aMax·(1 + u) (aMax = max|Ab|·Y, u = 2^-53),
//     R <= rMax·(1 + u)² (rMax = aMax/min|P|),
//     |n| >= (N_min/max|P|)·(1 − u), fpow(R, k) within a relative 10^-13 of
//     R^k (the logarithm within two units, |k·ln R| < 116), R^k growing with
//     R (k > 0), and the square root, the reciprocal and the four products
//     within a unit each. So the capacity is at most
//     aMax·√(rMax·J)·rMax^k·max|P|/N_min·(1 + 10^-12); carriesLessOver()
//     keeps a range only where that bound times 1 + 10^-9 (its own few
//     roundings included) lies below Q.
//
// Outside provenSection(), the searches take the walk itself beyond
// overhangMonotoneTo() (sides leaning over the bed) and carriesLessReach().

#include "core/tailwater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace brolk::core::bracket {

// Counts one capacity evaluation of this thread (capacityEvaluations()).
void countEvaluation();

// Relative error bound of one computed capacity in the proven range, with a
// wide margin (see point 2 above).
inline constexpr double kCapacityTolerance = 1e-12;

// Roughness of bottom and sides and bed slope within the range of point 2,
// and a discharge that is a positive normal number.
inline bool provenRoughnessAndSlope(double b, double nd, double ns, double J, double Q) {
    const bool bottomRoughOk = (nd >= 1e-100 && nd <= 1e100) || (b == 0 && nd >= 0 && nd <= 1e100);
    const bool sideRoughOk = ns >= 1e-100 && ns <= 1e100;
    const bool bedOk = J == 0 || (J >= 1e-100 && J <= 1e100); // J = 0: every capacity is 0
    return bottomRoughOk && sideRoughOk && bedOk && Q >= std::numeric_limits<double>::min() &&
           Q <= std::numeric_limits<double>::max();
}

// The section range in which points 1 and 2 hold (b, m of the trapezoid,
// roughness of bottom and sides, slope) and the discharge is a positive
// normal number (so that Q·(1 ± 2.5·tol) is rounded relative to Q).
inline bool provenSection(double b, double m, double nd, double ns, double J, double Q) {
    // One of the width and the side slope at least 1e-10: the area is then
    // at least 1e-18 m² and the smaller term of m·y + b only adds to it.
    const bool sizeOk = b >= 0 && b <= 1e100 && m >= 0 && m <= 1e100 && (b >= 1e-10 || m >= 1e-10);
    return sizeOk && provenRoughnessAndSlope(b, nd, ns, J, Q);
}

// Depth below which a section with sides leaning over the bed (m < 0) grows
// strictly in capacity and keeps every quantity normal (point 1a above); 0
// when that holds nowhere the searches go.
inline double overhangMonotoneTo(double b, double m, double nd, double ns, double J, double Q) {
    if (!(m < 0 && m >= -1e10 && b >= 1e-10 && b <= 1e100 &&
          provenRoughnessAndSlope(b, nd, ns, J, Q)))
        return 0;
    return 0.28 * (b / -m);
}

// Beyond the last depth stage 1 tries and its bracket, m.
inline constexpr double kDeepestTrial = 101.001;

// A bottom of negative width (a meaningless input the checks refuse, still
// searched as the walk searches it) far narrower than what the sides add at
// the first trial depth 10^-4: with |b| <= m·10^-4/2 and |b|·n_d <=
// 10^-4·√(1 + m²)·n_s, at every depth y the walk tries m·y + b keeps at least
// half of m·y (A within m·y²/2 … m·y²), P = b + S at least S/2 (so
// R <= m·y/√(1 + m²) <= y) and the numerator of the mean roughness at least
// S·n_s/2 (so n >= n_s/2): the capacity is at most m·Y²·√(Y·J)·Y^(1/6)·2/n_s,
// each sum losing at most a factor 2 to cancellation; the rest as below.
inline bool negativeBottomCarriesLess(double b, double m, double nd, double ns, double J,
                                      double Q) {
    const double Y = kDeepestTrial;
    if (!(b < 0 && m > 0 && m <= 1e10 && nd >= 0 && ns >= 1e-30 && J >= 0 && J <= 1e10 &&
          Q >= 1e-150))
        return false;
    const double s = std::sqrt(1 + m * m);
    if (!(-b <= m * 1e-4 / 2 && -b * nd <= 1e-4 * s * ns))
        return false;
    const double bound = m * Y * Y * std::sqrt(Y * J) * std::pow(Y, 1.0 / 6.0) * 2 / ns;
    return bound * 1.001 + 1e-200 < Q;
}

// A section that carries less than Q at every depth a search can try: its
// capacity A·√(R·J)·R^(1/6)/n is bounded above, for every depth
// y <= Y = kDeepestTrial, since R = A/P <= y and A <= (max(m, 0)·Y + b)·y,
// by
//   (m⁺·Y + b)·Y·√(Y·J)·Y^(1/6)/n_min,
// the weighted roughness being at least the smaller one; and, the mean
// weighting n_d by b and n_s by S = 2·y·√(1 + m²), also by
//   (m⁺·Y + b)·Y·√(Y·J)·Y^(1/6)·(b + S_Y)/(b·n_d)            (b > 0),
//   (m⁺·Y + b)·Y^(2/3)·√J·(b + S_Y)/(2·√(1 + m²)·n_s),
// (with n >= S·n_s/(b + S), y^(5/3)·(b + S)/S grows with y): a roughness
// far beyond any channel on the bottom or on the sides alone makes the
// capacity negligible. A side slope below 0 (sides leaning over the bed) is
// taken while |m|·Y <= b/2, so that m·y + b keeps at least half of b. In the
// band below (roughness not below 1e-30, widths, side slopes and bed slopes
// at most 1e10) no term can overflow (C = R^(1/6)/n <= 3·10^30), and one
// computed capacity exceeds the exact value by less than 0.1 % plus 1e-200
// even where terms underflow (no divisor below 2·10^-4 amplifies an
// underflow, and every factor after one is below 10^40), so a bound that
// stays below Q with that margin means that no trial can bracket Q: the
// walk ends without a result. The caller also requires the capacities at
// the first trial and at Y to evaluate without an arithmetic fault (the
// products and sums that can overflow grow with the depth, the others stay
// below the bounds above), so the walk raises no fault either.
inline bool carriesLessEverywhere(double b, double m, double nd, double ns, double J, double Q) {
    auto finite = [](double x) { return std::isfinite(x); };
    if (!(finite(b) && finite(m) && finite(nd) && finite(ns) && finite(J) && finite(Q)))
        return false;
    const double Y = kDeepestTrial;
    if (b < 0)
        return negativeBottomCarriesLess(b, m, nd, ns, J, Q);
    if (J < 0 || !(ns > 0) || (b > 0 && !(nd > 0)) || (m < 0 && !(-m * Y <= b / 2)))
        return false;
    const double nMin = b > 0 ? std::min(nd, ns) : ns;
    if (nMin < 1e-30 || b > 1e10 || std::fabs(m) > 1e10 || J > 1e10 || !(Q >= 1e-150))
        return false;
    const double mPlus = std::max(m, 0.0);
    const double s = std::sqrt(1 + m * m);
    const double SY = 2 * Y * s;
    const double reach = (mPlus * Y + b) * Y * std::sqrt(Y * J) * std::pow(Y, 1.0 / 6.0);
    double bound = reach / nMin;
    if (b > 0)
        bound = std::min(bound, reach * (b + SY) / (b * nd));
    bound = std::min(bound, (mPlus * Y + b) * std::pow(Y, 2.0 / 3.0) * std::sqrt(J) * (b + SY) /
                                (2 * s * ns));
    return bound * 1.001 + 1e-200 < Q;
}

// Sides leaning over the bed (within overhangMonotoneTo()'s range) that
// carry less than Q at every depth stage 1 can try before the sides meet.
// Where the computed m·y + b is above 0 (no deeper than b/μ), the computed
// sum is at most b (fl(m·y) <= 0), the area at most b·y, the wetted
// perimeter at least b, so R at most y, the roughness at least the smaller
// one, and every quantity stays a normal number (m·y + b, when above 0, is
// at least b·2^-54: A >= 5·10^-31, R >= 5·10^-131): the computed capacity
// is within a relative 10^-10 of the bounds of carriesLessEverywhere() with
// m⁺ = 0 (b·Y·√(Y·J)·Y^(1/6) over the smaller roughness, or times
// (b + S_Y)/(b·n_d), or b·Y^(2/3)·√J·(b + S_Y)/(2·√(1 + m²)·n_s)), Y the
// deepest depth stage 1 tries. Where the computed m·y + b is 0 or below,
// R <= 0 and the power raises its error, which is the only fault a trial
// can raise here. So no trial brackets Q: stage 1 raises that error at the
// first trial whose hi reaches such a depth, or gives up after its first
// trial above kMaxStage1Depth, whichever comes first; the hi of that last
// trial decides (firstStageGiveUp()).
inline bool overhangCarriesLess(double b, double m, double nd, double ns, double J, double Q) {
    if (!(overhangMonotoneTo(b, m, nd, ns, J, Q) > 0))
        return false;
    const double Y = kDeepestTrial;
    const double s = std::sqrt(1 + m * m);
    const double SY = 2 * Y * s;
    const double reach = b * Y * std::sqrt(Y * J) * std::pow(Y, 1.0 / 6.0);
    const double bound =
        std::min({reach / std::min(nd, ns), reach * (b + SY) / (b * nd),
                  b * std::pow(Y, 2.0 / 3.0) * std::sqrt(J) * (b + SY) / (2 * s * ns)});
    return bound * (1 + 1e-6) < Q;
}

// Below every depth a search tries (point 6e).
inline constexpr double kLowestDepth = 5e-5;

// Ab = m·y + b, S = 2·y·s, P = b + S and N = b·n_d + S·n_s as the capacity
// computes them (point 6a), s = √(1 + m·m).
struct SignParts {
    double Ab = 0, S = 0, P = 0, N = 0;
};
inline SignParts signParts(double b, double m, double nd, double ns, double s, double y) {
    SignParts p;
    p.Ab = m * y + b;
    p.S = (2 * y) * s;
    p.P = b + p.S;
    p.N = b * nd + p.S * ns;
    return p;
}

// Every depth of [y1, Y] (kLowestDepth <= y1 <= Y) gives a capacity below Q
// without an error: Ab and P of one sign at both ends, and the roughness
// numerator N below 0 at both ends (the capacity is at most 0, point 6), or
// above 0 at both ends and the bound of point 7 below Q (the section's
// parameters within the range of point 6).
inline bool carriesLessOver(double b, double m, double nd, double ns, double J, double Q, double y1,
                            double Y) {
    const double s = std::sqrt(1 + m * m);
    const SignParts lo = signParts(b, m, nd, ns, s, y1);
    const SignParts hi = signParts(b, m, nd, ns, s, Y);
    const bool numeratorBelow = lo.N < 0 && hi.N < 0;
    const bool numeratorAbove = lo.N > 0 && hi.N > 0;
    const bool allBelow = lo.Ab < 0 && hi.Ab < 0 && lo.P < 0 && hi.P < 0;
    const bool allAbove = lo.Ab > 0 && hi.Ab > 0 && lo.P > 0 && hi.P > 0;
    if (!((allBelow || allAbove) && (numeratorBelow || numeratorAbove)))
        return false;
    const double abMax = std::max(std::fabs(lo.Ab), std::fabs(hi.Ab));
    const double abMin = std::min(std::fabs(lo.Ab), std::fabs(hi.Ab));
    const double pMax = std::max(std::fabs(lo.P), std::fabs(hi.P));
    const double pMin = std::min(std::fabs(lo.P), std::fabs(hi.P));
    const double nMax = std::max(std::fabs(lo.N), std::fabs(hi.N));
    const double nMin = std::min(std::fabs(lo.N), std::fabs(hi.N));
    const double aMax = abMax * Y;
    const double aHi = aMax * 2;
    const double aLo = abMin * y1 / 2;
    const double rHi = aHi / pMin * 2;
    const double rLo = aLo / pMax / 2;
    const double nHi = nMax / pMin * 2;
    const double nLo = nMin / pMax / 2;
    const double cHi = std::pow(rHi, 1.0 / 6.0) * 2 / nLo * 2;
    const double vHi = std::sqrt(rHi) * std::sqrt(J) * 2 * cHi * 2;
    const double qHi = aHi * vHi * 2;
    constexpr double big = 1e300, small = 1e-300;
    const bool inRange = aLo >= small && aHi <= big && rLo >= small && rHi <= big && nLo >= small &&
                         nHi <= big && rHi * J <= big && cHi <= big && vHi <= big && qHi <= big;
    if (!inRange)
        return false;
    if (numeratorBelow)
        return true;
    // Point 7: |A|·√(R·J)·R^k/|n| with |A| <= aMax, R <= aMax/min|P| and
    // |n| >= min|N|/max|P|, and the roundings of one evaluation.
    const double rMax = aMax / pMin;
    const double bound =
        aMax * std::sqrt(rMax * J) * std::pow(rMax, 1.0 / 6.0) * (pMax / nMin) * (1 + 1e-9);
    return bound < Q;
}

// How far a search may skip (points 6 and 7): every depth in
// [kLowestDepth, gapFrom] and in [gapTo, to] carries less than Q without an
// error (gapFrom = gapTo = to when there is no gap; to = 0: nothing).
struct ShortReach {
    double to = 0;
    double gapFrom = 0;
    double gapTo = 0;
};

// The chain of ranges of points 6 and 7 (carriesLessOver()), each as
// deep as its test allows (found by halving the ordered bit patterns of the
// doubles up to 3·10^4; every range kept passed the test), each starting at
// the double after the end of the one before, except once: where the
// numerator N turns from negative to positive the capacity is far above Q
// just beyond (n near 0), so the chain may resume at the first depth found,
// by steps doubling from the end, whose own test passes, leaving the gap
// between out. At most kNegativeWidthRanges ranges.
inline constexpr int kNegativeWidthRanges = 24;
inline ShortReach carriesLessReach(double b, double m, double nd, double ns, double J, double Q) {
    const bool inRange = b != 0 && std::fabs(b) <= 1e100 && std::fabs(m) <= 1e100 &&
                         std::fabs(nd) <= 1e100 && std::fabs(ns) <= 1e100 && J >= 0 && J <= 1e100 &&
                         Q > 0;
    ShortReach reach;
    if (!inRange)
        return reach;
    constexpr double top = 3e4;
    auto bitsOf = [](double y) {
        std::uint64_t u = 0;
        std::memcpy(&u, &y, sizeof u);
        return u;
    };
    auto depthOf = [](std::uint64_t u) {
        double y = 0;
        std::memcpy(&y, &u, sizeof y);
        return y;
    };
    double reached = 0;
    bool gapTaken = false;
    double y1 = kLowestDepth;
    for (int k = 0; k < kNegativeWidthRanges && y1 <= top; ++k) {
        auto less = [&](double a, double Y) { return carriesLessOver(b, m, nd, ns, J, Q, a, Y); };
        if (!less(y1, y1)) {
            if (gapTaken || reached == 0)
                break;
            // The one gap: the first depth beyond, by doubling steps, whose
            // own test passes.
            double step = reached * 0x1p-40;
            double resume = 0;
            for (int i = 0; i < 80 && reached + step <= top; ++i, step *= 2)
                if (less(reached + step, reached + step)) {
                    resume = reached + step;
                    break;
                }
            if (resume == 0)
                break;
            gapTaken = true;
            reach.gapFrom = reached;
            reach.gapTo = resume;
            y1 = resume;
        }
        std::uint64_t ok = bitsOf(y1), bad = bitsOf(top);
        if (less(y1, top)) {
            ok = bad;
        } else {
            while (bad - ok > 1) {
                const std::uint64_t mid = ok + (bad - ok) / 2;
                if (less(y1, depthOf(mid)))
                    ok = mid;
                else
                    bad = mid;
            }
        }
        reached = depthOf(ok);
        y1 = std::nextafter(reached, top + 1);
    }
    reach.to = reached;
    if (!gapTaken)
        reach.gapFrom = reach.gapTo = reached;
    return reach;
}

// One trial of a stage, from the state it starts in.
struct Trial {
    double lo = 0;   // depth that must carry less than Q
    double hi = 0;   // depth that must carry more than Q
    double next = 0; // state of the next trial
};

// How a stage gives up, exactly as its walk does.
struct StageRule {
    long maxTrials = std::numeric_limits<long>::max(); // trials 0 … maxTrials − 1
    // After a failing trial whose lo lies above this depth.
    double loBound = std::numeric_limits<double>::infinity();
    // After a failing first trial whose lo does not carry less than Q.
    bool firstDecides = false;
    // The walk takes the capacity at hi also when the one at lo fails (so
    // that an error there ends it).
    bool hiAlways = false;
};

// The states of a stage by index: x_0 and every kBlock-th sum are kept, the
// others rebuilt by the same additions.
template <class Step> class TrialStates {
  public:
    TrialStates(double x0, Step step) : step_(step) { marks_.push_back(x0); }

    double state(long t) {
        const auto j = static_cast<std::size_t>(t / kBlock);
        while (marks_.size() <= j) {
            double x = marks_.back();
            for (long i = 0; i < kBlock; ++i)
                x = step_(x).next;
            marks_.push_back(x);
        }
        double x = marks_[j];
        for (long i = static_cast<long>(j) * kBlock; i < t; ++i)
            x = step_(x).next;
        return x;
    }
    Trial trial(long t) { return step_(state(t)); }
    const Step& step() const { return step_; }

  private:
    static constexpr long kBlock = 256;
    Step step_;
    std::vector<double> marks_;
};

// The capacity callable with the last few capacities remembered by the bits
// of their depth.
template <class Cap> class Remembered {
  public:
    explicit Remembered(Cap cap) : cap_(cap) {}
    double operator()(double y) {
        std::uint64_t key = 0;
        std::memcpy(&key, &y, sizeof key);
        for (int i = 0; i < kSlots; ++i)
            if (used_[i] && keys_[i] == key)
                return values_[i];
        const double v = cap_(y);
        keys_[next_] = key;
        values_[next_] = v;
        used_[next_] = true;
        next_ = (next_ + 1) % kSlots;
        return v;
    }

  private:
    static constexpr int kSlots = 4;
    Cap cap_;
    std::uint64_t keys_[kSlots] = {};
    double values_[kSlots] = {};
    bool used_[kSlots] = {};
    int next_ = 0;
};

// Where a stage ended: found, and the state of the bracketing trial.
struct StageEnd {
    bool found = false;
    long trial = 0;
    double x = 0;
};

// Whether a trial the stage makes has its lo or its hi within (from, to).
// The depths grow with the trial, so it is enough to look at the first trial
// whose lo (and the first whose hi) lies above `from`.
template <class Step>
bool someTrialWithin(TrialStates<Step>& states, const StageRule& rule, double from, double to) {
    // Trial t is not made: beyond the trial limit, or after a trial whose lo
    // lies above the stage's bound.
    auto notMade = [&](long t) {
        return t > rule.maxTrials - 1 || (t > 0 && states.trial(t - 1).lo > rule.loBound);
    };
    for (const bool hi : {false, true}) {
        auto above = [&](long t) {
            const Trial p = states.trial(t);
            return notMade(t) || (hi ? p.hi : p.lo) > from;
        };
        long ok = -1, first = 0;
        while (!above(first)) {
            ok = first;
            first = first == 0 ? 1 : first * 2;
        }
        while (first - ok > 1) {
            const long mid = ok + (first - ok) / 2;
            if (above(mid))
                first = mid;
            else
                ok = mid;
        }
        if (!notMade(first)) {
            const Trial p = states.trial(first);
            if ((hi ? p.hi : p.lo) < to)
                return true;
        }
    }
    return false;
}

// The first trial of the stage whose bracket holds, or the give-up, as the
// walk of the stage finds it (point 3 above). Only for a section and
// discharge within provenSection(), or with sides leaning over the bed below
// monotoneTo = overhangMonotoneTo() (point 1a): a trial is skipped only when
// its hi lies there, and the walk ends early on a lo above the discharge only
// when every trial the stage can make lies there. Also every trial whose hi
// is not above the reach of carriesLessReach() is skipped (point 6).
template <class Cap, class Step>
StageEnd firstBracket(Cap& cap, double Q, TrialStates<Step>& states, const StageRule& rule,
                      double monotoneTo = std::numeric_limits<double>::infinity(),
                      const ShortReach& reach = {}) {
    const Step& step = states.step();
    // Trials whose hi is not above shortTo are skipped (point 6): up to the
    // gap when a trial of this stage has a depth in it.
    double shortTo = reach.to;
    if (reach.gapTo > reach.gapFrom && someTrialWithin(states, rule, reach.gapFrom, reach.gapTo))
        shortTo = reach.gapFrom;
    // Whether a trial brackets Q, its capacities taken as the walk takes them.
    auto brackets = [&](double low, const Trial& p) {
        if (low < Q)
            return Q < cap(p.hi);
        if (rule.hiAlways)
            (void)cap(p.hi);
        return false;
    };
    // The first trial as the walk makes it, with its own way to give up.
    const double x0 = states.state(0);
    const Trial first = step(x0);
    const double low0 = cap(first.lo);
    if (brackets(low0, first))
        return {true, 0, x0};
    if ((rule.firstDecides && !(low0 < Q)) || first.lo > rule.loBound || rule.maxTrials <= 1)
        return {};
    const double below = Q * (1 - 2.5 * kCapacityTolerance);
    const double above = Q * (1 + 2.5 * kCapacityTolerance);
    // Every trial of the stage below monotoneTo: a stage limited by its lo
    // (stage 1) brackets a metre above it, the others end at their last trial.
    int whollyMonotone = std::isinf(monotoneTo) ? 1 : -1;
    auto endsEarly = [&](double low) {
        if (!(low > above))
            return false;
        if (whollyMonotone < 0) {
            const double reach = rule.maxTrials < std::numeric_limits<long>::max()
                                     ? states.trial(rule.maxTrials - 1).hi
                                     : rule.loBound + 1.001;
            whollyMonotone = reach <= monotoneTo ? 1 : 0;
        }
        return whollyMonotone == 1;
    };
    if (endsEarly(low0))
        return {};
    auto surelyShort = [&](const Trial& p) {
        return p.hi <= shortTo || (p.hi <= monotoneTo && cap(p.hi) < below);
    };
    long a = 0;                     // no trial up to a brackets Q
    long last = rule.maxTrials - 1; // the walk's last trial, as far as known
    long b = 0;                     // a trial whose hi may carry Q
    // Strides doubling from a until a trial whose hi may carry Q.
    for (long stride = 1;; stride = stride > last / 2 ? last : stride * 2) {
        long t = std::min(a + stride, last);
        Trial p = states.trial(t);
        if (p.lo > rule.loBound) {
            // The walk gives up after the first trial above the bound.
            long ok = a;
            while (t - ok > 1) {
                const long mid = ok + (t - ok) / 2;
                if (states.trial(mid).lo > rule.loBound)
                    t = mid;
                else
                    ok = mid;
            }
            last = t;
            p = states.trial(t);
        }
        if (!surelyShort(p)) {
            b = t;
            break;
        }
        a = t;
        if (a == last)
            return {};
    }
    while (b - a > 1) {
        const long mid = a + (b - a) / 2;
        if (surelyShort(states.trial(mid)))
            a = mid;
        else
            b = mid;
    }
    // From the first trial not ruled out on, the walk itself.
    double x = states.state(a + 1);
    for (long t = a + 1; t <= last; ++t) {
        const Trial p = step(x);
        const double low = cap(p.lo);
        if (brackets(low, p))
            return {true, t, x};
        if (p.lo > rule.loBound || endsEarly(low))
            return {};
        x = p.next;
    }
    return {};
}

// Stage 1 of both searches: y grows by 0.0001 from 0, bracket [y, y + 1].
struct FirstStageStep {
    Trial operator()(double x) const {
        Trial p;
        p.lo = x + 0.0001;
        p.hi = p.lo + 1.0;
        p.next = p.lo;
        return p;
    }
};

// Stage 1: the depth it ends on, or nothing when it gives up. The sums of
// 0.0001 are the same for every search, so the thread keeps them.
inline TrialStates<FirstStageStep>& firstStageStates() {
    thread_local TrialStates<FirstStageStep> states(0.0, FirstStageStep{});
    return states;
}

// The hi of the trial after which stage 1 gives up: its first trial whose
// lo lies above kMaxStage1Depth.
inline double firstStageGiveUp() {
    TrialStates<FirstStageStep>& states = firstStageStates();
    long ok = 0, above = 1;
    while (!(states.trial(above).lo > kMaxStage1Depth)) {
        ok = above;
        above *= 2;
    }
    while (above - ok > 1) {
        const long mid = ok + (above - ok) / 2;
        if (states.trial(mid).lo > kMaxStage1Depth)
            above = mid;
        else
            ok = mid;
    }
    return states.trial(above).hi;
}

template <class Cap>
bool firstStage(Cap& cap, double Q, double& y,
                double monotoneTo = std::numeric_limits<double>::infinity(),
                const ShortReach& shortTo = {}) {
    TrialStates<FirstStageStep>& states = firstStageStates();
    StageRule rule;
    rule.loBound = kMaxStage1Depth;
    rule.firstDecides = true;
    const StageEnd end = firstBracket(cap, Q, states, rule, monotoneTo, shortTo);
    if (!end.found)
        return false;
    y = FirstStageStep{}(end.x).lo;
    return true;
}

// A finer stage from state y with the given step; the walk's trial limit.
// hiAlways: the walk takes both capacities of every trial.
template <class Cap, class Step>
bool finerStage(Cap& cap, double Q, double y, Step step, Trial& bracketing,
                double monotoneTo = std::numeric_limits<double>::infinity(),
                const ShortReach& shortTo = {}, bool hiAlways = false) {
    TrialStates<Step> states(y, step);
    StageRule rule;
    rule.maxTrials = kMaxStageTrials;
    rule.hiAlways = hiAlways;
    const StageEnd end = firstBracket(cap, Q, states, rule, monotoneTo, shortTo);
    if (!end.found)
        return false;
    bracketing = step(end.x);
    return true;
}

} // namespace brolk::core::bracket
