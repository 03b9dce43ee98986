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
//      units of the last place, and with g' <= 1/2 below h* the iterates stay
//      within 14 units of h*);
//  A2. if the iteration ends with h_n, h1 = g(h_n), |h1 − h_n| < 0.001, then
//      h* − h1 = g(h*) − g(h_n) <= L·(h* − h_n), so
//      h* − h1 <= (0.001·L + 7 units·h*)/(1 − L), L = g'(h*) = h*/(2·(E − h*));
//  A3. a double x with g(x) < x (computed with a margin of 10^-14) lies
//      between the two roots, so h* < x and L <= x/(2·(E − x)). The search
//      takes x = h1 + 0.001 and needs L <= 1/2 (the flow well away from the
//      critical one); rootAbove() gives h1 + that bound of h* − h1.
//  A4. h* falls as E grows and as c falls: from h²·(E − h) = const,
//      dh*/dE = −h/(2E − 3h) < 0 and dh*/dc = 2h·(E − h)/(c·(2E − 3h)) > 0,
//      and L falls with h* and with E. So whatever holds of L at one depth
//      holds at every deeper one (c not growing).
//  A5. With L <= 1/2 the iteration cannot fail at a deeper depth: the
//      iterates stay below E/2, so no root of a negative number and no
//      division by zero; the differences shrink at least by half each pass,
//      so it settles within some 60 passes (kMaxPasses is 100,000); in the
//      guarded form two equal last iterates need a last difference below the
//      rounding of h, while that difference is at least g'(0)·0.001 of the
//      one before it (or g'(0)·h_0 at the first pass), with
//      g'(0) = g(0)/(2E) > 10^-12 (checked at the deepest depth, where it is
//      smallest) and E below 10^6: far above 30 units of h.
//  A6. A lower bound of h* needs no iteration: g is increasing, so from
//      y_0 = 0 every y_{i+1} = g(y_i), computed and lowered by 10^-14, stays
//      below h* (rootBelow()).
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
//  B3. After a depth a evaluated with L <= 1/2 and s >= 1.5 at the bound of
//      A2, let H = C(h1_a + bound)·(1 − 10^-13) (computed). For every deeper
//      depth j (A4, A5: it evaluates without failure, L and s only improve),
//      h1_j <= h*_j·(1 + 14 units), so by B1 and B2 its computed h2 is at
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
// Outside the range these facts are shown for (inputs of normal size, no
// overflow or underflow on the way; plainProvenRange()) the search walks.

#include <cstdint>
#include <vector>

namespace brolk::core::basin {

// The depths of the walk: d_0 = 0, d_{k+1} = d_k + 0.01, through the first
// one above kMaxBasinDepth (the same sums for every search).
const std::vector<double>& stepDepths();
// Index of the last depth not above kMaxBasinDepth.
int lastStep();

// Counts one evaluation of a basin search of this thread (evaluations()).
void countEvaluation();
std::uint64_t evaluations();

// The root h* of h = c/(φ·√(19.6131·(E − h))) seen from the iterate h1 the
// iteration stopped with (A2, A3): h* <= hi and L = h*/(2·(E − h*)) <= L.
struct RootAbove {
    bool ok = false; // false: the bound does not hold here (L > 1/2 or no x with g(x) < x)
    double hi = 0;
    double L = 0;
};
RootAbove rootAbove(double c, double phi, double E, double h1);

// A lower bound of the smaller root (A6).
double rootBelow(double c, double phi, double E);

} // namespace brolk::core::basin
