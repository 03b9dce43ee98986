#include "core/divergent.h"

#include "core/jump.h"
#include "core/numbers.h"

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
    r.Fr1 = fdiv(chk(chk(alpha * q1) * q1), chk(chk(chk(9.80655 * h1) * h1) * h1));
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
        r.hk = fpow(fdiv(chk(chk(alpha * Q) * Q), chk(chk(9.80655 * r.b2) * r.b2)), 1.0 / 3.0);

    if (limit == DivergentLimit::FirstEvaluation && r.hk >= r.h2)
        r.outcome = DivergentOutcome::H2BelowCritical;
    return r;
}

double contractedStartQPhiB(double Q, double E, double phi, double b) {
    const double root = fsqrt(chk(19.6131 * E));
    return fdiv(Q, chk(chk(root * phi) * b));
}

DivergentDepth divergentBasinDepth(const DivergentBasin& x, const DivergentSearchForm& form) {
    const double E0 = x.E0, Q = x.Q, b1 = x.b1, phi = x.phi, hd = x.hd;
    const double alpha = x.alpha, eps = x.eps, delta = x.delta, sigma = x.sigma;
    if (!(sigma < 100))
        throw CalcError(Fault::SigmaTooLarge);
    DivergentDepth res;
    if (fdiv(hd, x.h2First) >= sigma) {
        res.outcome = DepthOutcome::NotNeeded;
        return res;
    }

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
                const double E = chk(E0 + d);
                const double width = form.entryWidth ? form.entryWidth(d) : b1;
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

} // namespace brolk::core
