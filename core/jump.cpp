#include "core/jump.h"

#include "core/numbers.h"

#include <cmath>

namespace brolk::core {

double contractedStartQ(double q, double E, double phi) {
    const double root = fsqrt(chk(19.6131 * E));
    return fdiv(q, chk(phi * root));
}

double contractedStartQb(double Q, double b, double E, double phi) {
    const double root = fsqrt(chk(19.6131 * E));
    const double phiB = chk(phi * b);
    return fdiv(Q, chk(root * phiB));
}

Contracted contractedDepth(double q, double E, double phi, double start, Guard guard) {
    double h1 = start;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double hPrev = h1;
        if (guard == Guard::Unguarded || hPrev < E) {
            const double root = fsqrt(chk(19.6131 * chk(E - hPrev)));
            h1 = fdiv(q, chk(phi * root));
        }
        if (std::fabs(h1 - hPrev) < 0.001) {
            if (guard == Guard::Guarded && h1 == hPrev)
                return {h1, Outcome::Failed};
            return {h1, Outcome::Valid};
        }
    }
    return {h1, Outcome::NoSettle};
}

Contracted contractedDepthQb(double Q, double b, double E, double phi, double start, Guard guard) {
    double h1 = start;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double hPrev = h1;
        if (guard == Guard::Unguarded || hPrev < E) {
            const double root = fsqrt(chk(chk(E - hPrev) * 19.6131));
            h1 = fdiv(Q, chk(root * chk(phi * b)));
        }
        if (std::fabs(h1 - hPrev) < 0.001) {
            if (guard == Guard::Guarded && h1 == hPrev)
                return {h1, Outcome::Failed};
            return {h1, Outcome::Valid};
        }
    }
    return {h1, Outcome::NoSettle};
}

namespace {

double conjugateFromTerm(double term, double h1) {
    const double root = fsqrt(chk(term + 1));
    return chk(chk(root - 1) * (h1 / 2));
}

} // namespace

double conjugateDepth(double q, double h1, double beta) {
    const double num = chk(chk(8 * beta) * chk(q * q));
    const double den = chk(9.80655 * chk(chk(h1 * h1) * h1));
    return conjugateFromTerm(fdiv(num, den), h1);
}

double conjugateDepthQb(double Q, double b, double h1, double beta) {
    const double num = chk(chk(8 * beta) * chk(Q * Q));
    const double den = chk(chk(9.80655 * chk(b * b)) * chk(chk(h1 * h1) * h1));
    return conjugateFromTerm(fdiv(num, den), h1);
}

double conjugateDepthProducts(double q, double h1, double beta) {
    const double num = chk(chk(chk(8 * beta) * q) * q);
    const double den = chk(9.80655 * chk(chk(h1 * h1) * h1));
    const double root = fsqrt(chk(1 + fdiv(num, den)));
    return chk((h1 / 2) * chk(root - 1));
}

double conjugateDepthProductsQb(double Q, double b, double h1, double beta) {
    const double num = chk(chk(chk(8 * beta) * Q) * Q);
    const double den = chk(chk(chk(9.80655 * b) * b) * chk(chk(h1 * h1) * h1));
    const double root = fsqrt(chk(1 + fdiv(num, den)));
    return chk((h1 / 2) * chk(root - 1));
}

double criticalDepthProducts(double Q, double b, double alpha) {
    const double num = chk(chk(alpha * Q) * Q);
    const double den = chk(chk(9.80655 * b) * b);
    return fpow(fdiv(num, den), 1.0 / 3.0);
}

double criticalDepth(double Q, double b, double alpha) {
    const double num = chk(alpha * chk(Q * Q));
    const double den = chk(9.80655 * chk(b * b));
    return fpow(fdiv(num, den), 1.0 / 3.0);
}

const char* jumpKind(double y, double h2) {
    return y >= h2 ? "vzduty" : "oddaleny";
}

BasinDepth ordinaryBasinDepth(const PlainBasin& x, const PlainSearchForm& form) {
    BasinDepth res;
    double d = 0;
    for (;;) {
        if (d > kMaxBasinDepth) {
            res.ok = false;
            res.d = d;
            return res;
        }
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
