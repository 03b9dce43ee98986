#include "core/divergent.h"

#include "core/basin_search.h"
#include "core/jump.h"
#include "core/numbers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brolk::core {

DivergentJumpResult divergentJump(double Q, double b1, double h1, double ht, double alpha,
                                  double eps, double delta, DivergentLimit limit,
                                  LengthTermOrder order, bool withHk) {
    DivergentJumpResult r;
    r.q1 = fdiv(Q, b1);
    if (fdiv(b1, 216) >= h1) {
        r.outcome = DivergentOutcome::H1TooSmall;
        return r;
    }
    const double q1 = r.q1;
    r.Fr1 = fdiv(chk(chk(alpha * q1) * q1), chk(chk(chk(kG * h1) * h1) * h1));
    if (limit == DivergentLimit::FirstEvaluation && r.Fr1 <= 1) {
        r.outcome = DivergentOutcome::NoJump;
        return r;
    }
    r.tanEps = ftan(eps);
    r.tanDelta = ftan(delta);
    const double te = r.tanEps;
    r.M = chk(te + fdiv(chk(chk(r.tanDelta + te) * q1), chk(h1 * ht)));

    // Widening factor of the length: the side walls move apart while the
    // jump develops, which shortens it.
    double widening = 0;
    if (order == LengthTermOrder::AngleFirst)
        widening = chk(chk(chk(te + r.M) * 0.64) * h1) / 2;
    else
        widening = chk(chk(0.64 * h1) * chk(te + r.M)) / 2;
    const double rootFr = fsqrt(chk(r.Fr1 - 1));
    const double num = chk(chk(6.4 * h1) * rootFr);
    const double den = chk(1 + fdiv(chk(rootFr * widening), b1));
    r.Ls = fdiv(num, den);

    if (limit == DivergentLimit::FirstEvaluation)
        r.kEps = te < 0.1200001 ? 1.0 : 0.9;
    else
        r.kEps = te <= 0.12 ? 1.0 : 0.9;

    const double shape = chk(1.2 - chk(0.2 * fpow(fdiv(b1, h1), 1.0 / 3.0)));
    r.h2 = chk(h1 + fdiv(chk(chk(0.114 * r.kEps) * r.Ls), shape));
    r.b2 = chk(b1 + chk(chk(2 * r.Ls) * te));
    if (withHk)
        r.hk = fpow(fdiv(chk(chk(alpha * Q) * Q), chk(chk(kG * r.b2) * r.b2)), 1.0 / 3.0);

    if (limit == DivergentLimit::FirstEvaluation && r.hk >= r.h2)
        r.outcome = DivergentOutcome::H2BelowCritical;
    return r;
}

double contractedStartQPhiB(double Q, double E, double phi, double b) {
    const double root = fsqrt(chk(k2G * E));
    return fdiv(Q, chk(chk(root * phi) * b));
}

Landing landingAt(const JetInputs& jet, double b, double eps, double d) {
    Landing l;
    l.jet = jetLength(jet, d, KappaOrder::Descending);
    l.b1 = chk(b + chk(chk(2 * l.jet.Lj) * ftan(eps)));
    return l;
}

namespace {

// The definition: every depth in turn.
DivergentDepth literalDivergentBasinDepth(const DivergentBasin& x,
                                          const DivergentSearchForm& form) {
    const double E0 = x.E0, Q = x.Q, b1 = x.b1, phi = x.phi, hd = x.hd;
    const double alpha = x.alpha, eps = x.eps, delta = x.delta, sigma = x.sigma;
    DivergentDepth res;
    // 100 is the marker of an abandoned search: it exceeds every admitted σ,
    // so it ends the loop, and it turns the depth to −100.
    double d = 0;
    double r = 0;
    double rPrev = -1;
    do {
        if (r > rPrev) {
            rPrev = r;
            if (d > kMaxBasinDepth) {
                r = 100;
            } else {
                basin::countEvaluation();
                const double E = chk(E0 + d);
                double width = b1;
                if (form.entryWidth) {
                    width = form.entryWidth(d);
                } else if (form.landingJet) {
                    const Landing l = landingAt(*form.landingJet, b1, eps, d);
                    width = l.b1;
                    res.Lj = l.jet.Lj;
                }
                res.b1 = width;
                const double q1 = fdiv(Q, width);
                bool settled = false;
                double h1 = 0;
                try {
                    const double start = form.start == SearchStart::UnitDischarge
                                             ? contractedStartQ(q1, E, phi)
                                             : contractedStartQPhiB(Q, E, phi, width);
                    const Contracted c = contractedDepth(q1, E, phi, start, Guard::Unguarded);
                    settled = c.ok();
                    h1 = c.h1;
                } catch (const CalcError&) {
                    // The iterate reached the energy head: the iteration has no
                    // meaning at this depth, so the search cannot go on.
                    settled = false;
                }
                if (!settled) {
                    r = 100;
                } else {
                    res.h1 = h1;
                    const double ht = chk(hd + d);
                    const DivergentJumpResult j =
                        divergentJump(Q, width, h1, ht, alpha, eps, delta,
                                      DivergentLimit::DepthSearch, form.lengthOrder, form.withHk);
                    if (j.outcome == DivergentOutcome::H1TooSmall) {
                        r = 100;
                    } else {
                        res.Ls = j.Ls;
                        res.h2 = j.h2;
                        res.b2 = j.b2;
                        res.evaluated = true;
                        r = fdiv(ht, j.h2);
                    }
                    d = d + 0.01;
                }
            }
        } else {
            r = 100;
        }
        if (r == 100)
            d = -100;
    } while (r <= sigma);
    d = d - 0.01;

    if (d <= -0.01) {
        res.outcome = DepthOutcome::Abandoned;
        res.d = 0;
        return res;
    }
    res.outcome = DepthOutcome::Found;
    res.d = d;
    return res;
}

// One depth of the divergent search exactly as the walk evaluates it, with
// the values that do not change with d taken once: tan ε, tan δ, k_ε, the
// jet's terms, and with a fixed entry width q1, α·q1·q1, (tan δ + tan ε)·q1
// and b1/216; the critical depth, never tested, only as far as it could
// raise an error. Built only when none of the values taken once raises an
// error (the walk would raise it in its own order).
class DivergentStep {
  public:
    enum class Kind { Valid, Unsettled, TooSmall };
    struct Value {
        Kind kind = Kind::Valid;
        double E = 0, b1 = 0, Lj = 0, q1 = 0, h1 = 0, ht = 0;
        double Ls = 0, h2 = 0, b2 = 0, r = 0;
    };

    DivergentStep(const DivergentBasin& x, const DivergentSearchForm& form)
        : x_(x), form_(form),
          jet_(form.landingJet ? *form.landingJet : JetInputs{}, KappaOrder::Descending) {
        te_ = ftan(x.eps);
        td_ = ftan(x.delta);
        sum_ = chk(td_ + te_);
        kEps_ = te_ <= 0.12 ? 1.0 : 0.9;
        lengthFactor_ = chk(0.114 * kEps_);
        if (form.withHk)
            aQQ_ = chk(chk(x.alpha * x.Q) * x.Q);
        if (!form.landingJet)
            fixed_ = widthTerms(x.b1);
    }

    const JetAtDepth& jet() const { return jet_; }
    double tanEps() const { return te_; }
    double tanDelta() const { return td_; }
    double lengthFactor() const { return lengthFactor_; }

    // E, the entry width, q1 and ht at depth d (the walk's values).
    Value at(double d) const {
        Value v;
        v.E = chk(x_.E0 + d);
        if (form_.landingJet) {
            const Jet j = jet_(d);
            v.Lj = j.Lj;
            v.b1 = chk(x_.b1 + chk(chk(2 * j.Lj) * te_));
            v.q1 = fdiv(x_.Q, v.b1);
        } else {
            v.b1 = x_.b1;
            v.q1 = fixed_.q1;
        }
        return v;
    }

    Value operator()(double d) const {
        basin::countEvaluation();
        Value v = at(d);
        try {
            const double start = form_.start == SearchStart::UnitDischarge
                                     ? contractedStartQ(v.q1, v.E, x_.phi)
                                     : contractedStartQPhiB(x_.Q, v.E, x_.phi, v.b1);
            const Contracted c = contractedDepth(v.q1, v.E, x_.phi, start, Guard::Unguarded);
            if (!c.ok())
                v.kind = Kind::Unsettled;
            v.h1 = c.h1;
        } catch (const CalcError&) {
            v.kind = Kind::Unsettled;
        }
        if (v.kind == Kind::Unsettled)
            return v;
        // The jump in the walk's order; below a můstek the terms of the
        // entry width as the walk forms them, else those taken once.
        const bool fixed = !form_.landingJet;
        const double h1 = v.h1;
        v.ht = chk(x_.hd + d);
        if ((fixed ? fixed_.limit : fdiv(v.b1, 216)) >= h1) {
            v.kind = Kind::TooSmall;
            return v;
        }
        const double aqq = fixed ? fixed_.aqq : chk(chk(x_.alpha * v.q1) * v.q1);
        const double Fr1 = fdiv(aqq, chk(chk(chk(kG * h1) * h1) * h1));
        const double spread = fixed ? fixed_.spread : chk(sum_ * v.q1);
        const double M = chk(te_ + fdiv(spread, chk(h1 * v.ht)));
        const double widening = form_.lengthOrder == LengthTermOrder::AngleFirst
                                    ? chk(chk(chk(te_ + M) * 0.64) * h1) / 2
                                    : chk(chk(0.64 * h1) * chk(te_ + M)) / 2;
        const double rootFr = fsqrt(chk(Fr1 - 1));
        const double num = chk(chk(6.4 * h1) * rootFr);
        const double den = chk(1 + fdiv(chk(rootFr * widening), v.b1));
        v.Ls = fdiv(num, den);
        const double shape = chk(1.2 - chk(0.2 * fpow(fdiv(v.b1, h1), 1.0 / 3.0)));
        v.h2 = chk(h1 + fdiv(chk(lengthFactor_ * v.Ls), shape));
        v.b2 = chk(v.b1 + chk(chk(2 * v.Ls) * te_));
        if (form_.withHk) {
            // (α·Q·Q/(9.80655·b2·b2))^(1/3) = exp(ln(…)/3) raises an error
            // exactly when its argument is not positive.
            const double arg = fdiv(aQQ_, chk(chk(kG * v.b2) * v.b2));
            if (!(arg > 0))
                (void)fpow(arg, 1.0 / 3.0);
        }
        v.r = fdiv(v.ht, v.h2);
        return v;
    }

  private:
    // The terms of an entry width: q1, b1/216, α·q1·q1, (tan δ + tan ε)·q1.
    struct Terms {
        double q1 = 0, limit = 0, aqq = 0, spread = 0;
    };
    Terms widthTerms(double b1) const {
        Terms t;
        t.q1 = fdiv(x_.Q, b1);
        t.limit = fdiv(b1, 216);
        t.aqq = chk(chk(x_.alpha * t.q1) * t.q1);
        t.spread = chk(sum_ * t.q1);
        return t;
    }

    const DivergentBasin& x_;
    const DivergentSearchForm& form_;
    JetAtDepth jet_;
    double te_ = 0, td_ = 0, sum_ = 0, kEps_ = 0, lengthFactor_ = 0, aQQ_ = 0;
    Terms fixed_;
};

// The inputs for which the run test of core/basin_search.h (C) is shown:
// numbers of normal size, walls that do not close in (tan ε >= 0,
// tan δ + tan ε >= 0), and below a můstek an entry width that does not
// narrow with depth (C1).
bool divergentProvenRange(const DivergentBasin& x, const DivergentStep& step) {
    auto in = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    return in(x.Q, 1e-20, 1e20) && in(x.b1, 1e-20, 1e20) && in(x.phi, 1e-20, 1e20) &&
           in(x.alpha, 1e-20, 1e20) && in(x.E0, 1e-20, 1e10) && in(x.hd, 0, 1e10) &&
           in(x.sigma, 1e-20, 100) && in(step.tanEps(), 0, 1e10) &&
           step.tanDelta() + step.tanEps() >= 0 && step.jet().growsWithDepth();
}

// Runs shorter than this are not tested: a test costs about as much as one
// evaluation.
constexpr int kShortestRun = 3;

// The same depths, the runs shown to pass skipped (core/basin_search.h, C).
DivergentDepth acceleratedDivergentBasinDepth(const DivergentBasin& x,
                                              const DivergentSearchForm& form,
                                              const DivergentStep& step) {
    const std::span<const double> D = basin::stepDepths();
    const auto at = [&](int j) { return D[static_cast<std::size_t>(j)]; };
    const int last = basin::lastStep();
    const bool skips = divergentProvenRange(x, step);
    basin::DivergentTerms terms;
    terms.Q = x.Q;
    terms.alpha = x.alpha;
    terms.phi = x.phi;
    terms.tanEps = step.tanEps();
    terms.tanDelta = step.tanDelta();
    terms.lengthFactor = step.lengthFactor();
    terms.sigma = x.sigma;
    terms.withHk = form.withHk;

    // Whether the run k + 1 … c passes the test, from the depth k evaluated
    // as v (a, with the bound of its root).
    auto runHolds = [&](const basin::DivergentPoint& a, const DivergentStep::Value& v, int k,
                        int c) {
        try {
            const DivergentStep::Value e = step.at(at(c));
            const basin::DivergentPoint end{
                .E = e.E, .ht = x.hd + at(c), .b1 = e.b1, .q1 = e.q1, .h1 = 0, .h2 = 0, .root = {}};
            // b1 = b + 2·L_j·tan ε, each rounded within 2.1 units of b1.
            double widthStep = 0;
            if (form.landingJet) {
                const double jetRise = step.jet().stepRise(at(k), at(c));
                // ln(1 + y) <= y.
                widthStep = (2 * step.tanEps() * jetRise * (1 + 1e-15) + 5 * 0x1p-52 * end.b1) /
                            v.b1 * (1 + 1e-14);
            }
            return basin::divergentRunHolds(terms, a, end, widthStep);
        } catch (const CalcError&) {
            return false; // the jet at c: no run to c
        }
    };

    DivergentDepth res;
    auto abandon = [&res]() {
        res.outcome = DepthOutcome::Abandoned;
        res.d = 0;
        return res;
    };
    double rPrev = 0;        // r of the depth before (0 before the first)
    bool shown = false;      // the run test showed that r grows into this depth
    int longest = 64;        // the longest run to try first
    int quiet = 0, rest = 0; // after runs that all failed: depths made without a test
    int lastK = 0;           // the depth evaluated before (its r is rPrev)
    double riseBefore = 0, middleBefore = 0; // r's growth per depth over the run before
    for (int k = 0;;) {
        const DivergentStep::Value v = step(at(k));
        res.b1 = v.b1;
        if (form.landingJet)
            res.Lj = v.Lj;
        if (v.kind == DivergentStep::Kind::Unsettled)
            return abandon();
        res.h1 = v.h1;
        if (v.kind == DivergentStep::Kind::TooSmall)
            return abandon();
        res.Ls = v.Ls;
        res.h2 = v.h2;
        res.b2 = v.b2;
        res.evaluated = true;
        if (v.r == 100)
            return abandon();
        if (v.r > x.sigma) {
            res.outcome = DepthOutcome::Found;
            res.d = at(k + 1) - 0.01;
            return res;
        }
        if (!(shown || v.r > rPrev) || k == last)
            return abandon();
        // The run tried first: up to where r would reach σ growing as it
        // grew since the depth evaluated before (at the start, as ht reaches
        // σ·h2 at this h2), a little short of it, and not past where its
        // growth, falling as it fell between the last two runs, would end;
        // at most twice the last run that passed.
        const double rise = k > lastK ? (v.r - rPrev) / (k - lastK) : 0;
        double reach = 0.9 * (rise > 0 ? (x.sigma - v.r) / rise : (x.sigma * v.h2 - v.ht) / 0.01);
        const double middle = 0.5 * (k + lastK);
        if (rise > 0 && riseBefore > rise)
            reach = std::min(
                reach, 0.8 * (rise * (middle - middleBefore) / (riseBefore - rise) - (k - middle)));
        riseBefore = rise;
        middleBefore = middle;
        rPrev = v.r;
        lastK = k;
        shown = false;
        int next = k + 1;
        if (rest > 0) {
            --rest;
        } else if (skips && reach >= kShortestRun) {
            const basin::DivergentPoint a{.E = v.E,
                                          .ht = v.ht,
                                          .b1 = v.b1,
                                          .q1 = v.q1,
                                          .h1 = v.h1,
                                          .h2 = v.h2,
                                          .root = basin::rootAbove(v.q1, x.phi, v.E, v.h1)};
            // Shorter runs when the test fails for this one.
            const int first = static_cast<int>(std::min(reach, static_cast<double>(longest)));
            int run = first;
            for (; a.root.ok && run >= kShortestRun; run /= 2) {
                const int c = std::min(k + run, last);
                if (runHolds(a, v, k, c)) {
                    next = c;
                    shown = true;
                    break;
                }
            }
            // Runs shrink as r nears its largest value: after a first try
            // that failed the next starts at half the run that passed, after
            // one that passed at twice it.
            longest = std::max(run == first ? 2 * run : run / 2, kShortestRun);
            // Where no run passes (r grows too little for the bounds), the
            // next tests wait for 1, 2, 4, … depths.
            quiet = shown ? 0 : std::max(1, 2 * quiet);
            rest = quiet;
        }
        k = next;
    }
}

} // namespace

DivergentDepth divergentBasinDepth(const DivergentBasin& x, const DivergentSearchForm& form,
                                   SearchWalk walk) {
    if (!(x.sigma < 100))
        throw CalcError(Fault::SigmaTooLarge);
    if (fdiv(x.hd, x.h2First) >= x.sigma) {
        DivergentDepth res;
        res.outcome = DepthOutcome::NotNeeded;
        return res;
    }
    if (walk == SearchWalk::Literal || form.entryWidth)
        return literalDivergentBasinDepth(x, form);
    std::optional<DivergentStep> step;
    try {
        step.emplace(x, form);
    } catch (const CalcError&) {
        // A value taken once raises an error: the walk raises it (or ends
        // before it) in its own order.
        return literalDivergentBasinDepth(x, form);
    }
    return acceleratedDivergentBasinDepth(x, form, *step);
}

} // namespace brolk::core
