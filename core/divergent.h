#pragma once
// The divergent basin: side walls that turn outward downstream of the section
// where the jump begins. The jump in such a basin (its length, second depth,
// end width and the critical depth in that width) and the search for the
// basin depth that submerges it by the required factor σ.

#include "core/chute.h"
#include "core/tailwater.h"

#include <functional>

namespace brolk::core {

// Which limit of tan ε selects the factor k_ε = 1.0 (otherwise 0.9), and
// which tests the evaluation makes.
enum class DivergentLimit {
    FirstEvaluation, // floor at d = 0: tan ε < 0.1200001; tests Fr1 and hk against h2
    DepthSearch,     // inside the depth search: tan ε <= 0.12; tests neither
};

// The order in which the widening factor of the jump length is multiplied out.
enum class LengthTermOrder {
    AngleFirst, // (tan ε + M)·0.64·h1/2  (weir pages)
    DepthFirst, // 0.64·h1·(tan ε + M)/2  (pages below a chute with můstek)
};

enum class DivergentOutcome {
    Valid,
    H1TooSmall,      // b1/216 >= h1: the divisor of the second depth would vanish
    NoJump,          // Fr1 <= 1 (first evaluation only)
    H2BelowCritical, // hk >= h2 (first evaluation only), shown as "h2<hk"
};

struct DivergentJumpResult {
    DivergentOutcome outcome = DivergentOutcome::Valid;
    // Values computed before the evaluation stopped; the rest stay 0.
    double q1 = 0;
    double Fr1 = 0;
    double tanEps = 0;
    double tanDelta = 0;
    double M = 0;
    double Ls = 0;
    double kEps = 0;
    double h2 = 0;
    double b2 = 0;
    double hk = 0;
    bool valid() const { return outcome == DivergentOutcome::Valid; }
};

// The jump in the widening basin, in this order:
//   q1 = Q/b1; H1TooSmall when b1/216 >= h1;
//   Fr1 = α·q1·q1/(9.80655·h1·h1·h1); NoJump when Fr1 <= 1 (first evaluation);
//   tan ε, tan δ as sin/cos; M = tan ε + (tan δ + tan ε)·q1/(h1·ht);
//   L_s = 6.4·h1·√(Fr1 − 1)/(1 + √(Fr1 − 1)·(widening factor)/b1);
//   k_ε by the limit; h2 = h1 + 0.114·k_ε·L_s/(1.2 − 0.2·(b1/h1)^(1/3));
//   b2 = b1 + 2·L_s·tan ε; hk = (α·Q·Q/(9.80655·b2·b2))^(1/3);
//   H2BelowCritical when hk >= h2 (first evaluation).
// ht is the tailwater depth over the basin floor (hd + d). Arithmetic faults
// (b1 = 0, ht = 0, Q = 0 in hk, Fr1 < 1 in the depth search) throw CalcError.
// withHk false leaves out the critical depth (b2 is still computed).
DivergentJumpResult divergentJump(double Q, double b1, double h1, double ht, double alpha,
                                  double eps, double delta, DivergentLimit limit,
                                  LengthTermOrder order = LengthTermOrder::AngleFirst,
                                  bool withHk = true);

// Start value of the contracted-depth iteration written as
// Q/(√(19.6131·E)·φ·b), multiplied left to right.
double contractedStartQPhiB(double Q, double E, double phi, double b);

// How the depth search forms the contracted depth at every tried depth.
enum class SearchStart {
    UnitDischarge,  // q1/(√(19.6131·E)·φ)
    DischargeWidth, // Q/(√(19.6131·E)·φ·b1)
};

struct DivergentSearchForm {
    SearchStart start = SearchStart::UnitDischarge;
    LengthTermOrder lengthOrder = LengthTermOrder::AngleFirst;
    // The entry width b1 at basin depth d, when it depends on the depth (the
    // jet from a můstek lands further as the floor goes down). Empty: the
    // width given to the search holds at every depth. Called once per
    // evaluated depth, in order (the search then evaluates every depth).
    std::function<double(double d)> entryWidth;
    // Whether every evaluation computes the critical depth at the end of the
    // jump (it is never tested there, but a fault in it ends the run).
    bool withHk = true;
    // Below a můstek: the jump begins where this jet lands, so the entry
    // width at depth d is landingAt(*landingJet, b1, ε, d).b1, with b1 of the
    // basin the width at the můstek (entryWidth stays empty). The search
    // returns the jet length of its last evaluation.
    const JetInputs* landingJet = nullptr;
};

// Below a můstek the jump begins where the jet lands: at basin depth d the
// basin is b1 = b + 2·L_j(d)·tan ε wide there, L_j by jetLength with the
// descending κ.
struct Landing {
    Jet jet;
    double b1 = 0;
};
Landing landingAt(const JetInputs& jet, double b, double eps, double d);

// The divergent basin as its depth search sees it.
struct DivergentBasin {
    double E0 = 0;      // energy head above the floor of a basin of depth 0
    double Q = 0;       // discharge
    double b1 = 0;      // entry width (unless the form makes it follow the depth)
    double phi = 0;     // velocity coefficient
    double hd = 0;      // tailwater depth over the channel bed
    double h2First = 0; // h2 of the first evaluation, at d = 0
    double alpha = 0;
    double eps = 0; // widening angles, rad
    double delta = 0;
    double sigma = 0; // required submergence
};

enum class DepthOutcome {
    Found,     // a depth with (hd + d)/h2 > σ
    NotNeeded, // hd/h2 >= σ already at d = 0: no search made
    Abandoned, // the ratio stopped growing, h1 fell to b1/216 or below, the
               // iteration broke down, or the next depth lay beyond kMaxBasinDepth
};

struct DivergentDepth {
    DepthOutcome outcome = DepthOutcome::NotNeeded;
    double d = 0; // the depth found (0 unless Found)
    // The last evaluation of the search: h1 of the last contracted depth that
    // settled; L_s, h2 and b2 of the last evaluation that computed a jump; b1
    // the entry width of the last evaluation. All 0 when nothing was evaluated.
    double h1 = 0;
    double Ls = 0;
    double h2 = 0;
    double b2 = 0;
    double b1 = 0;
    double Lj = 0;          // with a landing jet: its length at the last evaluated depth
    bool evaluated = false; // at least one jump was computed
    bool found() const { return outcome == DepthOutcome::Found; }
};

// The basin depth search of the divergent basin. h2First is h2 of the first
// evaluation (d = 0); when hd/h2First >= σ no search is made. Otherwise, for
// d = 0, 0.01, 0.02, … (repeated addition): E = E0 + d, h1 by the unguarded
// contracted-depth iteration, the jump with ht = hd + d and the depth-search
// limit, ratio r = (hd + d)/h2; the search stops at the first depth with
// r > σ and abandons when r does not grow strictly from one depth to the next
// or h1 <= b1/216. An iteration that does not settle within kMaxPasses or
// breaks down (an iterate reaching E) and a next depth beyond kMaxBasinDepth
// abandon the search too. σ >= 100 is refused with CalcError. The literal
// walk evaluates every depth; the accelerated one gives the same result with
// far fewer evaluations (core/basin_search.h).
DivergentDepth divergentBasinDepth(const DivergentBasin& basin,
                                   const DivergentSearchForm& form = {},
                                   SearchWalk walk = searchWalk());

} // namespace brolk::core
