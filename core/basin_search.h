#pragma once
// The accelerated walk of the basin-depth searches. A search tries the depths
// d_0 = 0, d_1 = d_0 + 0.01, d_2 = d_1 + 0.01, … (repeated addition) up to the
// last one not above kMaxBasinDepth and stops at the first depth whose
// evaluation ends it. The walk evaluates every depth; the accelerated one
// evaluates a few, skips the runs of depths that provably cannot end the
// search, and returns the same doubles, the same give-up and the same error.
// Every depth it evaluates it evaluates as the walk does (same operations on
// the same doubles, the walk's own depths from the table below), and the
// values a search returns are those of the last depth the walk evaluates,
// which the accelerated search always evaluates.
//
// A. The contracted depth. At a depth the walk iterates
//      h ← g(h) = c/(φ·√(19.6131·(E − h)))
// from a start value near g(0) until two iterates differ by less than 0.001
// (c is q on the weir pages and Q/b below a chute, where the operations are
// spelt otherwise; the real function is the same to a unit of the last
// place). Let h* be the smaller root of h = g(h), that is of
// h²·(E − h) = c²/(19.6131·φ²). g is increasing and convex on [0, E), so
//  A1. every iterate lies below h* (up to rounding: one step rounds about 4
//      units of the last place, and with g' <= L <= 0.9 below h* the iterates
//      stay within 70 units of h*);
//  A2. if the iteration ends with h_n, h1 = g(h_n), δ = |h1 − h_n| < 0.001,
//      then h* − h1 = g(h*) − g(h_n) <= L·(h* − h_n), so
//      h* − h1 <= (δ·L + 4 units·h*)/(1 − L), L = g'(h*) = h*/(2·(E − h*)).
//      The differences shrink by L each pass, so δ is at most the first one,
//      d_1 = g(g(0)) − g(0) (to a few units of h), and at most L·d_1 when
//      d_1 >= 0.001 (then the iteration makes two passes at least).
//      d_1 = s·(1/√(1 − s/E) − 1), s = g(0), falls as E grows and as c
//      falls, so over a run of depths it lies between its values at the
//      ends (lastDifference());
//  A3. a double x with g(x) < x (computed with a margin of 10^-14) lies
//      between the two roots, so h* < x and L <= x/(2·(E − x)). The search
//      takes x = h1 + 0.001 and needs L <= 0.9 (the flow away from the
//      critical one, where L = 1); rootAbove() gives h1 + that bound of
//      h* − h1, and then the same with x = that bound.
//  A4. h* falls as E grows and as c falls: from h²·(E − h) = const,
//      dh*/dE = −h/(2E − 3h) < 0 and dh*/dc = 2h·(E − h)/(c·(2E − 3h)) > 0,
//      and L falls with h* and with E. So whatever holds of L at one depth
//      holds at every deeper one (c not growing).
//  A5. With L <= 0.9 the iteration cannot fail at a deeper depth: the
//      iterates stay below h* < 2E/3, so no root of a negative number and no
//      division by zero; the differences shrink at least by a tenth each
//      pass, so it settles within some 500 passes (kMaxPasses is 100,000); in the
//      guarded form two equal last iterates need a last difference below the
//      rounding of h, while that difference is at least g'(0)·0.001 of the
//      one before it (or g'(0)·h_0 at the first pass), with
//      g'(0) = g(0)/(2E) > 10^-12 (checked at the deepest depth, where it is
//      smallest) and E below 10^10: far above 140 units of h. (With h* below
//      7·10^9 the rounding of an iterate, 70 units of h*, stays below 10^-4,
//      far below the tolerance.)
//  A6. A lower bound of h* needs no settled iteration: g is increasing, so
//      from any y_0 below h* (0, or a bound from a root known at another E
//      and c by A4) every y_{i+1} = g(y_i), computed and lowered by 10^-14,
//      stays below h* (rootBelow()).
//
// B. The plain basin (ordinaryBasinDepth). h2 = C(h1) with
//    C(h) = (h/2)·(√(1 + 8·β·c²/(9.80655·h³)) − 1), ratio = (hd + d)/h2, and
// the search ends at the first depth with ratio > σ, a failed or broken
// iteration, or past kMaxBasinDepth.
//  B1. With s = √(1 + 8·β·c²/(9.80655·h³)), d ln C/d ln h = −1/2 − 3/(2s):
//      C falls as h grows, at most twice as fast in relative terms.
//      With s >= 1.5 one computed C is within 30 units of its exact value.
//  B2. d ln h*/d ln E = −E/(2E − 3h*) <= −1/2, so with B1
//      d ln C(h*)/d ln E >= 1/4: the exact second depth at E_j is at least
//      (E_j/E_a)^(1/4) times the one at E_a <= E_j.
//  B3. After a depth a evaluated with L <= 0.9 and s >= 1.5 at the bound of
//      A2, let H = C(h1_a + bound)·(1 − 10^-13) (computed). For every deeper
//      depth j (A4, A5: it evaluates without failure, L and s only improve),
//      h1_j <= h*_j·(1 + 70 units), so by B1 and B2 its computed h2 is at
//      least H·(E_j/E_a)^(1/4). When ht_j = hd + d_j (as computed, hd >= 0)
//      is at most σ·H·(E_j/E_a)^(1/4)·(1 − 10^-13), its ratio is at most σ:
//      depth j does not end the search.
//  B4. ht_j grows with j and E_j too, so a run of depths i … j is ruled out
//      at once when ht_j <= σ·H·(E_i/E_a)^(1/4)·(1 − 10^-13); the search
//      skips such runs, growing or shrinking them by halves.
//  B5. The jet of the pages below a chute (PlainSearchForm::atDepth) enters
//      no test: only its last value is used, which is that of the last depth
//      evaluated. Its drop term 4.903275·hd² − sin ν·v_p·hd + d only grows
//      with d and everything after it is a monotone function of it, so when
//      it evaluates without an error at two depths it does so at every depth
//      between them; when the depth the search jumps to raises an error or
//      fails, the search walks every depth from the one after the last it
//      evaluated, as the walk does.
//
// C. The divergent basin (divergentBasinDepth). At a depth the walk computes
// E, ht = hd + d, the entry width b1 (below a můstek from the jet), h1 by the
// iteration with c = q1 = Q/b1, then h2 = H(h1, ht, b1) by the divergent
// jump and r = ht/h2. It ends at the first depth with r > σ, and also at
// the first one whose r does not exceed the r before it (or a failure, an
// iteration that breaks down, h1 <= b1/216, past kMaxBasinDepth). Every
// depth matters here, so a run of depths a + 1 … c is skipped only when each
// of them is shown to evaluate without failure or error, to give r <= σ and
// to give an r above that of the depth before it (divergentRunHolds()).
//  C1. With tan ε >= 0 and below a můstek κ >= 0, A_j >= 0, φ_m²·Ē > 0
//      (JetAtDepth::growsWithDepth), every operation from d to b1 is
//      monotone, so the computed b1 does not fall from one depth to the next,
//      q1 = Q/b1 does not grow, and a jet that evaluates without an error at a
//      and c does so between them. With A4, over a … c: E ∈ [E_a, E_c],
//      ht ∈ [ht_a, ht_c], b1 ∈ [b1_a, b1_c], q1 ∈ [q1_c, q1_a], and
//      h* ∈ [lower, hiRoot] with hiRoot from rootAbove at a and lower from
//      rootBelow at E_c, q1_c started at h1_a moved by A4's bounds
//      d ln h*/d ln E >= −1/(2 − 3ℓ), d ln h*/d ln q1 <= 1 + ℓ/(2 − 3ℓ),
//      ℓ = h*/E <= hiRoot/E_a. L <= 0.9 at every depth when it holds for
//      hiRoot at E_a, and the computed h1 = h* − γ, −70 units of h* <= γ <=
//      the bound of A2 for that L.
//  C1'. When the first difference d_1 (A2) stays below 0.001 at every depth
//      of the run (it is largest at E_a, q1_a), every iteration of the run
//      ends after one pass, so h1 is the computed g(start), within 10^-13
//      of G1 = g(g(0)) (c = q1, the start a few units from g(0), and
//      ∂ln g/∂ln h = L small). G1 falls with E and grows with q1, with
//      d ln G1/dE = −(1 + s/(2E))/(2·(E − s)) and
//      d ln G1/d ln q1 = 1 + s/(2·(E − s)), s = g(0): the test then takes G1
//      in place of h* and its rounding alone in place of γ (no root, no L).
//  C2. ln h2 = Φ + e with Φ = ln H(h1, ht, b1) exact (the cube root exact,
//      q1 exactly Q/b1) and |e| <= ρ = 10^-10 when Fr1 >= 1.01, the divisor
//      1.2 − 0.2·(b1/h1)^(1/3) >= 0.01 and tan δ + tan ε >= 0 (so that
//      1 + √(Fr1 − 1)·(widening)/b1 >= 1): the cancellations in Fr1 − 1 and
//      in the divisor amplify the rounding of some thirty operations by at
//      most 10^4 (below 10^-11); the double 1/3 and q1 = Q/b1 rounded add
//      less than 10^-14. ln r = ln ht − ln h2 to a unit.
//  C3. In the coordinates ln h1, ln ht, ln b1,
//        ∂ln H/∂ln h1 = θ + (1 − θ)·X, X = (1 − ζ)·(1 − 1.5·f) + ζ·τ − κ/3,
//        ∂ln H/∂ln ht = (1 − θ)·ζ·τ,
//        ∂ln H/∂ln b1 = (1 − θ)·(−(1 − ζ)·f + ζ·(τ + 1) + κ/3),
//      with f = Fr1/(Fr1 − 1), Y = (tan δ + tan ε)·q1/(h1·ht),
//      τ = Y/(2·tan ε + Y), Z = √(Fr1 − 1)·0.32·(2·tan ε·h1 + (tan δ +
//      tan ε)·q1/ht)/b1, ζ = Z/(1 + Z), c = (b1/h1)^(1/3),
//      κ = 0.2·c/(1.2 − 0.2·c) and θ = h1/H, H = h1·(1 + 6.4·0.114·k_ε·
//      √(Fr1 − 1)/((1 + Z)·(1.2 − 0.2·c))). Fr1, Y, Z, c are monotone in each
//      of h1, ht, b1, q1, so their ranges over the box are their values at
//      its corners; f, τ, ζ, κ, θ are monotone in them; X and the three
//      derivatives are monotone in f, τ, ζ, κ, θ (f >= 1, X < 1), so their
//      ranges follow from the ends (every bound rounded outward by 2^-50 of
//      itself). With d ln h*/dE = −1/(2E − 3h*) and
//      d ln h*/d ln q1 = 1 + h*/(2E − 3h*) over the box, and ln q1 changing
//      as −ln b1 to within 10^-15, the mean value theorem gives, between two
//      depths k − 1, k of the run,
//        Δ ln H ∈ ∂_1·(d ln h*/dE·ΔE ± J) + ∂_2·Δ ln ht
//                 + (∂_3 − ∂_1·d ln h*/d ln q1)·Δ ln b1 ± |∂_1·d ln h*/d ln q1|·10^-15,
//      J bounding the change of ln(1 − γ/h*), ΔE within 10^-15·(E_c + ht_c +
//      256) of 0.01 (the sums of 0.01 and the additions to E0 and hd round
//      by less), Δ ln ht >= y/(1 + y) with y = (0.01 − that)/ht_c, and
//      0 <= Δ ln b1 <= min(ln(b1_c/b1_a), widthStep). Below a můstek widthStep
//      follows from JetAtDepth::stepRise: L_j is concave in d, so its rise
//      over one step is at most its slope at d_a times the step, plus the
//      rounding of two computed values. r grows at every depth of the run
//      when Δ ln ht − sup Δ ln H > 2ρ + 2 units.
//  C4. r then grows along the run, so its largest r is at c, and
//      ln H(c) >= ln h2_a − ρ + inf of the same expression with the changes
//      from a to c; r <= σ at every depth of the run when
//      ht_c/h2_a·exp(2ρ − that inf) (rounded up) <= σ.
//  C5. The same box rules out every failure and error at those depths: the
//      iteration as in A5, h1 > b1/216 with room, Fr1 > 1 (the root of
//      Fr1 − 1), no divisor near 0, and, where the critical depth is
//      computed, α·Q·Q/(9.80655·b2²) > 10^-300 with b2 <= b1 + 2·L_s·tan ε,
//      so its power raises nothing either.
// When the test fails for the run a + 1 … c the search tries a shorter run,
// down to the next depth alone, which it then evaluates as the walk does.
//
// Outside the range these facts are shown for (inputs of normal size, no
// overflow or underflow on the way; plainProvenRange() in core/jump.cpp and
// divergentProvenRange() in core/divergent.cpp) the search walks, the
// divergent one with the values that do not change with d taken once.

#include <cstdint>
#include <span>
#include <vector>

namespace brolk::core::basin {

// The depths of the walk: d_0 = 0, d_{k+1} = d_k + 0.01, through the first
// one above kMaxBasinDepth (the same sums for every search). A table of the
// program's constants, summed when the program is compiled: a constant
// expression adds doubles as the processor does, rounding each sum to the
// nearest, so these are the sums a run would make (BasinSteps.*).
std::span<const double> stepDepths();
// Index of the last depth not above kMaxBasinDepth.
int lastStep();

// Counts one evaluation of a basin search of this thread (evaluations()).
void countEvaluation();
std::uint64_t evaluations();

// The root h* of h = c/(φ·√(19.6131·(E − h))) seen from the iterate h1 the
// iteration stopped with (A2, A3): h* <= hi and L = h*/(2·(E − h*)) <= L.
struct RootAbove {
    bool ok = false; // false: the bound does not hold here (L > 0.9 or no x with g(x) < x)
    double hi = 0;
    double L = 0;
};
RootAbove rootAbove(double c, double phi, double E, double h1);

// A lower bound of the smaller root (A6): two steps of the iteration from a
// lower bound `from` of it (0 will do).
double rootBelow(double c, double phi, double E, double from);

// The first difference d_1 = g(g(0)) − g(0) of the iteration (A2), and the
// bound of its last difference from the least and the largest d_1 of a run
// of depths, with L bounding g' there and h the root.
double firstDifference(double c, double phi, double E);
double lastDifference(double d1Lo, double d1Hi, double L, double h);

// The plain search as B sees it: c of the iteration, φ, the numerator
// 8·β·Q² and the factor 9.80655·b² of the second depth's term (as the search
// forms them), E0, hd and σ.
struct PlainTerms {
    double c = 0, phi = 0, num = 0, gbb = 0, E0 = 0, hd = 0, sigma = 0;
};
// The first depth after k (evaluated with energy head E and contracted depth
// h1) that may end the plain search, at most the last depth (B3, B4).
int plainFirstPossibleEnd(const PlainTerms& x, int k, double E, double h1);

// The divergent search as the test of C sees it.
struct DivergentTerms {
    double Q = 0, alpha = 0, phi = 0;
    double tanEps = 0, tanDelta = 0;
    double lengthFactor = 0; // 0.114·k_ε
    double sigma = 0;
    bool withHk = false;
};
// A depth as the search computes it: E, ht, b1, q1 = Q/b1; at an evaluated
// depth also h1, h2 and the bound of h* above h1.
struct DivergentPoint {
    double E = 0, ht = 0, b1 = 0, q1 = 0;
    double h1 = 0, h2 = 0;
    RootAbove root;
};
// Whether every depth after a up to c evaluates without failure or error,
// gives r <= σ and an r above that of the depth before it (C1–C5). The
// caller vouches for C1 (b1 does not fall, the jet raises nothing between).
// widthStep bounds ln(b1_k/b1_{k−1}) for two depths of the run (0 for a
// fixed width).
bool divergentRunHolds(const DivergentTerms& x, const DivergentPoint& a, const DivergentPoint& c,
                       double widthStep);

} // namespace brolk::core::basin
