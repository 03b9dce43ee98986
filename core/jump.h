#pragma once
// The hydraulic jump at the basin entry and the plain (prismatic) basin:
// contracted depth, conjugate depth, critical depth, jump kind, basin depth
// search and basin length coefficient.

#include "core/tailwater.h"

#include <functional>
#include <string>

namespace brolk::core {

// Passes after which a fixed-point iteration counts as not settling.
inline constexpr int kMaxPasses = 100000;
// Deepest basin a depth search evaluates, m.
inline constexpr double kMaxBasinDepth = 100.0;

enum class Guard { Guarded, Unguarded };

enum class Outcome {
    Valid,
    Failed,   // guarded form: the last two iterates are exactly equal (held at E, or q = 0)
    NoSettle, // no settling within kMaxPasses passes
};

struct Contracted {
    double h1 = 0;
    Outcome outcome = Outcome::Valid;
    bool ok() const { return outcome == Outcome::Valid; }
};

// Start values of the contracted-depth iteration:
//   q / (φ·√(19.6131·E))            (unit discharge form)
//   Q / (√(19.6131·E)·(φ·b))        (discharge and width form of the depth searches)
double contractedStartQ(double q, double E, double phi);
double contractedStartQb(double Q, double b, double E, double phi);

// Energy balance E = h1 + q²/(2g·φ²·h1²) by fixed-point iteration from
// `start`: h1 = q / (φ·√(19.6131·(E − h_prev))), the guarded form holding the
// iterate once h_prev ≥ E; stops on |Δ| < 0.001, result the last iterate.
// The unguarded form never reports Failed (an iterate beyond E is an
// arithmetic fault, CalcError).
Contracted contractedDepth(double q, double E, double phi, double start, Guard guard);
// The same iteration with the step written Q/(√((E − h_prev)·19.6131)·(φ·b)),
// as the depth searches below a chute form it.
Contracted contractedDepthQb(double Q, double b, double E, double phi, double start, Guard guard);

// h2 = (√(8·β·q²/(9.80655·h1³) + 1) − 1)·(h1/2)
double conjugateDepth(double q, double h1, double beta);
// the same with q² written as Q²/b²: 8·β·Q²/(9.80655·b²·h1³)
double conjugateDepthQb(double Q, double b, double h1, double beta);

// The pages below a chute write the conjugate depth with the products
// spelled out and multiplied left to right:
//   h2 = (h1/2)·(√(1 + 8·β·q·q/(9.80655·h1³)) − 1)
//   h2 = (h1/2)·(√(1 + 8·β·Q·Q/(9.80655·b·b·h1³)) − 1)
double conjugateDepthProducts(double q, double h1, double beta);
double conjugateDepthProductsQb(double Q, double b, double h1, double beta);

// hk = (α·Q²/(9.80655·b²))^(1/3)
double criticalDepth(double Q, double b, double alpha);
// hk = (α·Q·Q/(9.80655·b·b))^(1/3), products left to right
double criticalDepthProducts(double Q, double b, double alpha);

// "vzduty" when y ≥ h2, else "oddaleny".
const char* jumpKind(double y, double h2);

// Result of a plain-basin depth search.
struct BasinDepth {
    bool ok = true; // false: an evaluation failed, or the search passed kMaxBasinDepth
    double d = 0;   // depth of the last evaluation (0 when nothing was evaluated)
    double h1 = 0;  // h1 and h2 of the last evaluation that computed them
    double h2 = 0;
    bool evaluated = false; // at least one evaluation gave h1 and h2
};

// The plain basin as its depth search sees it.
struct PlainBasin {
    double Q = 0;     // discharge
    double q = 0;     // unit discharge Q/b as the page formed it
    double b = 0;     // basin width
    double hd = 0;    // tailwater depth over the channel bed
    double E0 = 0;    // energy head above the floor of a basin of depth 0
    double phi = 0;   // velocity coefficient
    double beta = 0;  // momentum coefficient
    double sigma = 0; // required submergence
};

// How a page writes the evaluation at a tried depth.
struct PlainSearchForm {
    Guard guard = Guard::Unguarded;
    // The weir pages iterate with the unit discharge, q/(φ·√(19.6131·(E − h)))
    // and take h2 with squares (conjugateDepthQb); the pages below a chute
    // iterate with Q/(√((E − h)·19.6131)·(φ·b)) and take h2 with the products
    // spelled out (conjugateDepthProductsQb).
    bool chuteForm = false;
    // Called with every tried depth before its evaluation (the jet from a
    // můstek lands further as the floor goes down).
    std::function<void(double d)> atDepth;
    // The accelerated search may leave atDepth out at the depths it skips:
    // only the effect of its last call is used, and a call that raises no
    // error at two depths raises none at a depth between them (the jet, see
    // core/basin_search.h). Otherwise, with atDepth, every depth is tried.
    bool atDepthSkippable = false;
};

// The search of the plain basin: for d = 0, 0.01, 0.02, … (repeated addition)
// E = E0 + d, h1 by the contracted-depth iteration started at
// Q/(√(19.6131·E)·(φ·b)), h2, ratio = (hd + d)/h2; stops after the first
// evaluation whose ratio exceeds σ, then takes the 0.01 back. The entry test
// is the caller's: call it only when deepening is needed. The literal walk
// evaluates every depth; the accelerated one gives the same result with a
// few evaluations (core/basin_search.h).
BasinDepth ordinaryBasinDepth(const PlainBasin& basin, const PlainSearchForm& form,
                              SearchWalk walk = searchWalk());

// K by r = h2/h1: 5.5 below 4, 5.0 below 6, 4.5 below 20, 4.0 from 20 on.
double basinLengthCoefficient(double r);

} // namespace brolk::core
