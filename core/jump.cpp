#include "core/jump.h"

#include "core/basin_search.h"
#include "core/numbers.h"

#include <cmath>
#include <vector>

namespace brolk::core {

double contractedStartQ(double q, double E, double phi) {
    const double root = fsqrt(chk(k2G * E));
    return fdiv(q, chk(phi * root));
}

double contractedStartQb(double Q, double b, double E, double phi) {
    const double root = fsqrt(chk(k2G * E));
    const double phiB = chk(phi * b);
    return fdiv(Q, chk(root * phiB));
}

namespace {

// The fixed-point iteration of the contracted depth with the step h ← g(h)
// of its form.
template <class Step> Contracted settle(double E, double start, Guard guard, Step g) {
    double h1 = start;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double hPrev = h1;
        if (guard == Guard::Unguarded || hPrev < E)
            h1 = g(hPrev);
        if (std::fabs(h1 - hPrev) < 0.001) {
            if (guard == Guard::Guarded && h1 == hPrev)
                return {h1, Outcome::Failed};
            return {h1, Outcome::Valid};
        }
    }
    return {h1, Outcome::NoSettle};
}

// The step of the chute form, Q/(√((E − h)·19.6131)·(φ·b)), with φ·b given.
Contracted settleQb(double Q, double phiB, double E, double start, Guard guard) {
    return settle(E, start, guard, [&](double hPrev) {
        const double root = fsqrt(chk(chk(E - hPrev) * k2G));
        return fdiv(Q, chk(root * phiB));
    });
}

} // namespace

Contracted contractedDepth(double q, double E, double phi, double start, Guard guard) {
    return settle(E, start, guard, [&](double hPrev) {
        const double root = fsqrt(chk(k2G * chk(E - hPrev)));
        return fdiv(q, chk(phi * root));
    });
}

Contracted contractedDepthQb(double Q, double b, double E, double phi, double start, Guard guard) {
    return settle(E, start, guard, [&](double hPrev) {
        const double root = fsqrt(chk(chk(E - hPrev) * k2G));
        return fdiv(Q, chk(root * chk(phi * b)));
    });
}

namespace {

double conjugateFromTerm(double term, double h1) {
    const double root = fsqrt(chk(term + 1));
    return chk(chk(root - 1) * (h1 / 2));
}

} // namespace

double conjugateDepth(double q, double h1, double beta) {
    const double num = chk(chk(8 * beta) * chk(q * q));
    const double den = chk(kG * chk(chk(h1 * h1) * h1));
    return conjugateFromTerm(fdiv(num, den), h1);
}

double conjugateDepthQb(double Q, double b, double h1, double beta) {
    const double num = chk(chk(8 * beta) * chk(Q * Q));
    const double den = chk(chk(kG * chk(b * b)) * chk(chk(h1 * h1) * h1));
    return conjugateFromTerm(fdiv(num, den), h1);
}

double conjugateDepthProducts(double q, double h1, double beta) {
    const double num = chk(chk(chk(8 * beta) * q) * q);
    const double den = chk(kG * chk(chk(h1 * h1) * h1));
    const double root = fsqrt(chk(1 + fdiv(num, den)));
    return chk((h1 / 2) * chk(root - 1));
}

double conjugateDepthProductsQb(double Q, double b, double h1, double beta) {
    const double num = chk(chk(chk(8 * beta) * Q) * Q);
    const double den = chk(chk(chk(kG * b) * b) * chk(chk(h1 * h1) * h1));
    const double root = fsqrt(chk(1 + fdiv(num, den)));
    return chk((h1 / 2) * chk(root - 1));
}

double criticalDepthProducts(double Q, double b, double alpha) {
    const double num = chk(chk(alpha * Q) * Q);
    const double den = chk(chk(kG * b) * b);
    return fpow(fdiv(num, den), 1.0 / 3.0);
}

double criticalDepth(double Q, double b, double alpha) {
    const double num = chk(alpha * chk(Q * Q));
    const double den = chk(kG * chk(b * b));
    return fpow(fdiv(num, den), 1.0 / 3.0);
}

const char* jumpKind(double y, double h2) {
    return y >= h2 ? "vzduty" : "oddaleny";
}

namespace {

// The definition: every depth in turn.
BasinDepth literalOrdinaryBasinDepth(const PlainBasin& x, const PlainSearchForm& form) {
    BasinDepth res;
    double d = 0;
    for (;;) {
        if (d > kMaxBasinDepth) {
            res.ok = false;
            res.d = d;
            return res;
        }
        basin::countEvaluation();
        const double E = chk(x.E0 + d);
        if (form.atDepth)
            form.atDepth(d);
        const double start = contractedStartQb(x.Q, x.b, E, x.phi);
        const Contracted c = form.chuteForm
                                 ? contractedDepthQb(x.Q, x.b, E, x.phi, start, form.guard)
                                 : contractedDepth(x.q, E, x.phi, start, form.guard);
        if (!c.ok()) {
            res.ok = false;
            res.d = d;
            return res;
        }
        const double h2 = form.chuteForm ? conjugateDepthProductsQb(x.Q, x.b, c.h1, x.beta)
                                         : conjugateDepthQb(x.Q, x.b, c.h1, x.beta);
        res.h1 = c.h1;
        res.h2 = h2;
        res.evaluated = true;
        const double ratio = fdiv(chk(x.hd + d), h2);
        d = d + 0.01;
        if (ratio > x.sigma)
            break;
    }
    res.d = d - 0.01;
    return res;
}

// The inputs for which the facts of core/basin_search.h (A, B) are shown:
// every quantity of an evaluation stays far from overflow and underflow,
// and the guarded iteration cannot end on two equal iterates (A5).
bool plainProvenRange(const PlainBasin& x, const PlainSearchForm& form) {
    auto in = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    if (!(in(x.Q, 1e-20, 1e20) && in(x.b, 1e-20, 1e20) && in(x.q, 1e-40, 1e40) &&
          in(x.phi, 1e-20, 1e20) && in(x.beta, 1e-20, 1e20) && in(x.E0, 1e-20, 1e10) &&
          in(x.hd, 0, 1e10) && in(x.sigma, 1e-20, 1e300)))
        return false;
    if (form.guard == Guard::Guarded) {
        const double E = x.E0 + basin::stepDepths()[static_cast<std::size_t>(basin::lastStep())];
        const double c = form.chuteForm ? x.Q / x.b : x.q;
        const double g0 = c / (x.phi * std::sqrt(k2G * E));
        if (!(g0 / (2 * E) > 1e-12))
            return false;
    }
    return true;
}

// One depth of the plain search exactly as the walk evaluates it, with the
// values that do not change with d taken once. Only for inputs within
// plainProvenRange(), where none of those values can overflow (they stay
// below 10^61), so taking them first raises no error the walk would not.
class PlainStep {
  public:
    struct Value {
        bool ok = false; // the iteration settled
        double E = 0, h1 = 0, h2 = 0, ratio = 0;
    };

    PlainStep(const PlainBasin& x, const PlainSearchForm& form) : x_(x), form_(form) {
        phiB_ = chk(x.phi * x.b);
        if (form.chuteForm) {
            num_ = chk(chk(chk(8 * x.beta) * x.Q) * x.Q);
            gbb_ = chk(chk(kG * x.b) * x.b);
        } else {
            num_ = chk(chk(8 * x.beta) * chk(x.Q * x.Q));
            gbb_ = chk(kG * chk(x.b * x.b));
        }
    }

    Value operator()(double d) const {
        basin::countEvaluation();
        Value v;
        v.E = chk(x_.E0 + d);
        if (form_.atDepth)
            form_.atDepth(d);
        const double start = fdiv(x_.Q, chk(fsqrt(chk(k2G * v.E)) * phiB_));
        const Contracted c = form_.chuteForm
                                 ? settleQb(x_.Q, phiB_, v.E, start, form_.guard)
                                 : contractedDepth(x_.q, v.E, x_.phi, start, form_.guard);
        if (!c.ok())
            return v;
        v.ok = true;
        v.h1 = c.h1;
        const double den = chk(gbb_ * chk(chk(c.h1 * c.h1) * c.h1));
        if (form_.chuteForm) {
            const double root = fsqrt(chk(1 + fdiv(num_, den)));
            v.h2 = chk((c.h1 / 2) * chk(root - 1));
        } else {
            const double root = fsqrt(chk(fdiv(num_, den) + 1));
            v.h2 = chk(chk(root - 1) * (c.h1 / 2));
        }
        v.ratio = fdiv(chk(x_.hd + d), v.h2);
        return v;
    }

    // The first depth after k (evaluated as v) that may end the search, at
    // most the last one (core/basin_search.h, B3 and B4).
    int firstPossibleEnd(int k, const Value& v) const {
        basin::PlainTerms t;
        t.c = form_.chuteForm ? x_.Q / x_.b : x_.q;
        t.phi = x_.phi;
        t.num = num_;
        t.gbb = gbb_;
        t.E0 = x_.E0;
        t.hd = x_.hd;
        t.sigma = x_.sigma;
        return basin::plainFirstPossibleEnd(t, k, v.E, v.h1);
    }

  private:
    const PlainBasin& x_;
    const PlainSearchForm& form_;
    double phiB_ = 0, num_ = 0, gbb_ = 0;
};

// The same depths, the runs that cannot end the search skipped
// (core/basin_search.h).
BasinDepth acceleratedOrdinaryBasinDepth(const PlainBasin& x, const PlainSearchForm& form) {
    const std::span<const double> D = basin::stepDepths();
    const auto at = [&](int j) { return D[static_cast<std::size_t>(j)]; };
    const int last = basin::lastStep();
    const PlainStep step(x, form);
    const bool skips = !form.atDepth || form.atDepthSkippable;
    BasinDepth res;
    int k = 0;
    int jumpedFrom = -1; // the depth evaluated before the jump to k, if any
    int walkTo = -1;     // every depth up to this one is evaluated in turn
    for (;;) {
        PlainStep::Value v;
        if (jumpedFrom < 0) {
            v = step(at(k));
        } else {
            // A depth that fails or raises an error after a jump: the walk
            // from the depth after the last one evaluated decides (B5).
            bool failed = false;
            try {
                v = step(at(k));
                failed = !v.ok;
            } catch (const CalcError&) {
                failed = true;
            }
            if (failed) {
                walkTo = k;
                k = jumpedFrom + 1;
                jumpedFrom = -1;
                continue;
            }
            jumpedFrom = -1;
        }
        if (!v.ok) {
            res.ok = false;
            res.d = at(k);
            return res;
        }
        res.h1 = v.h1;
        res.h2 = v.h2;
        res.evaluated = true;
        if (v.ratio > x.sigma) {
            res.d = at(k + 1) - 0.01;
            return res;
        }
        if (k == last) {
            res.ok = false;
            res.d = at(k + 1);
            return res;
        }
        const int next = skips && k >= walkTo ? step.firstPossibleEnd(k, v) : k + 1;
        if (next > k + 1)
            jumpedFrom = k;
        k = next;
    }
}

} // namespace

BasinDepth ordinaryBasinDepth(const PlainBasin& x, const PlainSearchForm& form, SearchWalk walk) {
    if (walk == SearchWalk::Literal || !plainProvenRange(x, form))
        return literalOrdinaryBasinDepth(x, form);
    return acceleratedOrdinaryBasinDepth(x, form);
}

double basinLengthCoefficient(double r) {
    if (r < 4)
        return 5.5;
    if (r < 6)
        return 5.0;
    if (r < 20)
        return 4.5;
    return 4.0;
}

} // namespace brolk::core
