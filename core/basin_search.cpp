#include "core/basin_search.h"

#include "core/jump.h"
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brolk::core::basin {

namespace {

thread_local std::uint64_t gEvaluations = 0;

constexpr std::size_t kStepCount = [] {
    std::size_t n = 1;
    for (double d = 0.0; d <= kMaxBasinDepth; d += 0.01)
        ++n;
    return n;
}();

// In read-only data: a run reads the few pages of it that its searches
// reach, where a table built at start wrote all 80 kB.
constexpr std::array<double, kStepCount> kStepDepths = [] {
    std::array<double, kStepCount> d{};
    for (std::size_t i = 1; i < kStepCount; ++i)
        d[i] = d[i - 1] + 0.01;
    return d;
}();

// g(h) = c/(φ·√(19.6131·(E − h))) in plain arithmetic (no checks: the
// callers keep to the range where it is finite).
double iterate(double c, double phi, double E, double h) {
    return c / (phi * std::sqrt(k2G * (E - h)));
}

} // namespace

std::span<const double> stepDepths() {
    return kStepDepths;
}

int lastStep() {
    static const int last = static_cast<int>(stepDepths().size()) - 2;
    return last;
}

void countEvaluation() {
    ++gEvaluations;
}

std::uint64_t evaluations() {
    return gEvaluations;
}

double firstDifference(double c, double phi, double E) {
    const double start = iterate(c, phi, E, 0);
    return iterate(c, phi, E, start) - start;
}

double lastDifference(double d1Lo, double d1Hi, double L, double h) {
    const double noise = 1e-13 * h;
    const double first = d1Hi * (1 + 1e-12) + noise;
    double last = std::min(0.001, first);
    if (d1Lo * (1 - 1e-12) - noise >= 0.001 * (1 + 1e-12))
        last = std::min(last, L * first + noise); // two passes at least
    return last;
}

RootAbove rootAbove(double c, double phi, double E, double h1) {
    RootAbove r;
    const double d1 = firstDifference(c, phi, E);
    // h* below x: L at x, then the bound of h* − h1 that L gives (A2).
    auto bound = [&](double x) {
        if (!(E - x > 0))
            return false;
        const double L = x / (2 * (E - x)) * (1 + 1e-14);
        if (!(L <= 0.9) || !(iterate(c, phi, E, x) * (1 + 1e-14) < x))
            return false;
        const double gap = (L * lastDifference(d1, d1, L, x) + 1e-13 * x) / (1 - L);
        r.ok = true;
        r.hi = (h1 + gap) * (1 + 1e-14);
        r.L = L;
        return true;
    };
    // First with x = h1 + 0.001, then with the bound that gives.
    if (bound(h1 + 0.001))
        bound(r.hi * (1 + 1e-14));
    return r;
}

double rootBelow(double c, double phi, double E, double from) {
    double y = from;
    for (int i = 0; i < 2; ++i)
        y = std::max(y, iterate(c, phi, E, y) * (1 - 1e-14));
    return y;
}

int plainFirstPossibleEnd(const PlainTerms& x, int k, double E, double h1) {
    const RootAbove root = rootAbove(x.c, x.phi, E, h1);
    if (!root.ok)
        return k + 1;
    // The second depth at the bound, with s >= 1.5 (B1).
    const double h = root.hi;
    const double term = x.num / (x.gbb * (h * h * h));
    if (!(term >= 1.3))
        return k + 1;
    const double H = (std::sqrt(term + 1) - 1) * (h / 2) * (1 - 1e-13);
    const std::span<const double> D = stepDepths();
    const auto at = [&](int j) { return D[static_cast<std::size_t>(j)]; };
    const double reach = x.sigma * H * (1 - 1e-13);
    int done = k;                    // the depths k + 1 … done cannot end the search
    int run = 1;                     // the run of depths tried next
    const int last = lastStep() - 1; // the last depth is always evaluated
    while (done < last) {
        const int j = std::min(done + run, last);
        const double Ei = x.E0 + at(done + 1);
        if (x.hd + at(j) <= reach * std::sqrt(std::sqrt(Ei / E))) {
            done = j;
            run *= 2;
        } else if (run == 1) {
            break;
        } else {
            run /= 2;
        }
    }
    return done + 1;
}

namespace {

// Bounds moved outward by 2^-50 of themselves: more than the rounding of
// the one operation (or the few multiplications and divisions of positive
// numbers) that produced them.
inline double down(double x) {
    return x - (std::fabs(x) * 0x1p-50 + 0x1p-1000);
}
inline double up(double x) {
    return x + (std::fabs(x) * 0x1p-50 + 0x1p-1000);
}

struct Range {
    double lo = 0, hi = 0;
};

inline Range operator+(Range a, Range b) {
    return {down(a.lo + b.lo), up(a.hi + b.hi)};
}
inline Range operator*(Range a, Range b) {
    const double p0 = a.lo * b.lo, p1 = a.lo * b.hi, p2 = a.hi * b.lo, p3 = a.hi * b.hi;
    if (std::isnan(p0 + p1 + p2 + p3)) // 0·∞ or ∞ − ∞: fails every test
        return {p0 + p1 + p2 + p3, p0 + p1 + p2 + p3};
    return {down(std::min(std::min(p0, p1), std::min(p2, p3))),
            up(std::max(std::max(p0, p1), std::max(p2, p3)))};
}

// y/(k + y) for y >= 0, k >= 0 (0 for 0/0, where the weight multiplies
// nothing).
double share(double y, double k) {
    return k + y > 0 ? y / (k + y) : 0;
}

// The computed contracted depths of a run: their range [uLo, uHi], the
// derivatives of the function they follow (ln h* or ln G1) by E and by
// ln q1, and how far the logarithm of each may lie from it (C1, C1').
struct Contractions {
    bool ok = false;
    double uLo = 0, uHi = 0;
    Range slopeE, slopeQ;
    double wobble = 0;
};

// C1': every depth of the run makes one pass; h1 follows G1 = g(g(0)).
Contractions onePass(const DivergentTerms& x, const DivergentPoint& a, const DivergentPoint& c) {
    Contractions r;
    const double sHi = up(iterate(a.q1, x.phi, a.E, 0)), sLo = down(iterate(c.q1, x.phi, c.E, 0));
    if (!(a.E - sHi > 0 && sLo > 0))
        return r;
    const double gHi = up(iterate(a.q1, x.phi, a.E, sHi) * (1 + 1e-13));
    const double gLo = down(iterate(c.q1, x.phi, c.E, sLo) * (1 - 1e-13));
    // d_1 < 0.001 at every depth: it is largest at E_a, q1_a (A2).
    if (!(up(firstDifference(a.q1, x.phi, a.E) + 1e-13 * gHi) < 0.001 * (1 - 1e-12)))
        return r;
    r.ok = gLo >= 1e-30;
    r.uLo = gLo;
    r.uHi = gHi;
    r.slopeE = {down(-up(1 + up(sHi / (2 * a.E))) / down(2 * down(a.E - sHi))),
                up(-down(1 + down(sLo / (2 * c.E))) / up(2 * up(c.E - sLo)))};
    r.slopeQ = {down(1 + down(sLo / up(2 * up(c.E - sLo)))),
                up(1 + up(sHi / down(2 * down(a.E - sHi))))};
    r.wobble = 3e-13;
    return r;
}

// C1: h1 is h* − γ.
Contractions nearRoot(const DivergentTerms& x, const DivergentPoint& a, const DivergentPoint& c) {
    Contractions r;
    const double hiRoot = a.root.hi;
    if (!a.root.ok || !(a.E - hiRoot > 0))
        return r;
    const double L = hiRoot / (2 * (a.E - hiRoot)) * (1 + 1e-14);
    if (!(L <= 0.9))
        return r;
    const double last = lastDifference(firstDifference(c.q1, x.phi, c.E),
                                       firstDifference(a.q1, x.phi, a.E), L, hiRoot);
    const double gap = (L * last + 1e-13 * hiRoot) / (1 - L);
    const double noise = 1e-13 * hiRoot;
    // h* at the deepest depth, from h*_a >= h1_a (A1) and A4:
    // d ln h*/d ln E >= −1/(2 − 3ℓ), d ln h*/d ln q1 <= 1 + ℓ/(2 − 3ℓ),
    // ℓ = h*/E <= hiRoot/E_a, with ln(1 + y) <= y and ln(1 + y) >= y/(1 + y).
    const double ell = up(hiRoot / a.E);
    const double eE = up(1 / down(2 - 3 * ell)), eQ = up(1 + up(ell / down(2 - 3 * ell)));
    const double fall = down(-eE * up((c.E - a.E) / a.E) + eQ * down((c.q1 - a.q1) / c.q1));
    const double loRoot =
        rootBelow(c.q1, x.phi, c.E, down(a.h1 * (1 - 1e-13) * down(std::exp(fall))));
    r.uLo = down(loRoot - gap);
    r.uHi = up(hiRoot + noise);
    r.ok = r.uLo >= 1e-30;
    // ∂ln h*/∂E and ∂ln h*/∂ln q1 (A4), and the wobble of ln h1 about ln h*.
    r.slopeE = {down(-1 / down(2 * a.E - 3 * hiRoot)), up(-1 / up(2 * c.E - 3 * loRoot))};
    r.slopeQ = {down(1 + loRoot / up(2 * c.E - 3 * loRoot)),
                up(1 + hiRoot / down(2 * a.E - 3 * hiRoot))};
    r.wobble = up(gap / down(loRoot - gap) + noise / loRoot);
    return r;
}

} // namespace

bool divergentRunHolds(const DivergentTerms& x, const DivergentPoint& a, const DivergentPoint& c,
                       double widthStep) {
    constexpr double rho = 1e-10; // C2
    if (!(a.ht > 0))
        return false;
    // C1: the box.
    Contractions h1 = onePass(x, a, c);
    if (!h1.ok)
        h1 = nearRoot(x, a, c);
    if (!h1.ok)
        return false;
    const double uLo = h1.uLo, uHi = h1.uHi;
    const double tLo = a.ht, tHi = c.ht, wLo = a.b1, wHi = c.b1;
    const double qLo = down(c.q1), qHi = up(a.q1);
    const double te = x.tanEps, s = x.tanDelta + x.tanEps; // both >= 0

    // C3: the terms of the partial derivatives over the box, each at its
    // two ends.
    const double FLo = down(x.alpha * qLo * qLo / (kG * uHi * uHi * uHi));
    const double FHi = up(x.alpha * qHi * qHi / (kG * uLo * uLo * uLo));
    if (!(FLo >= 1.01))
        return false;
    const Range f{down(FHi / up(FHi - 1)), up(FLo / down(FLo - 1))};
    const double YLo = down(s * qLo / (uHi * tHi)), YHi = up(s * qHi / (uLo * tLo));
    const Range tau{down(share(YLo, 2 * te)), te > 0 ? up(share(YHi, 2 * te)) : 1.0};
    const double RLo = down(std::sqrt(down(FLo - 1))), RHi = up(std::sqrt(up(FHi - 1)));
    const double WLo = down(0.32 * down(2 * te * uLo + down(s * qLo / tHi)));
    const double WHi = up(0.32 * up(2 * te * uHi + up(s * qHi / tLo)));
    const double ZLo = down(RLo * WLo / wHi), ZHi = up(RHi * WHi / wLo);
    const Range zeta{down(share(ZLo, 1)), up(share(ZHi, 1))};
    const double cLo = down(std::cbrt(down(wLo / uHi))), cHi = up(std::cbrt(up(wHi / uLo)));
    const double shapeLo = down(1.2 - up(0.2 * cHi)), shapeHi = up(1.2 - down(0.2 * cLo));
    if (!(shapeLo >= 0.01 && up(wHi / 216) < uLo))
        return false;
    const Range kappa{down(0.2 * cLo / shapeHi), up(0.2 * cHi / shapeLo)};
    const double VuLo = down(6.4 * x.lengthFactor * RLo / (up(1 + ZHi) * shapeHi));
    const double VuHi = up(6.4 * x.lengthFactor * RHi / (down(1 + ZLo) * shapeLo));
    const Range theta{down(1 / up(1 + VuHi)), up(1 / down(1 + VuLo))};
    for (double v : {FHi, YHi, ZHi, cHi, VuHi})
        if (!std::isfinite(v))
            return false;
    if (x.withHk) {
        const double Ls = up(6.4 * uHi * RHi / down(1 + ZLo));
        const double b2 = up(wHi + up(2 * Ls * te));
        if (!(down(x.alpha * x.Q * x.Q / (kG * b2 * b2)) > 1e-300))
            return false;
    }
    // ∂ln H/∂ln h1, ∂ln H/∂ln ht, ∂ln H/∂ln b1 (C3).
    auto X = [](double z, double F, double t, double k) {
        return (1 - z) * (1 - 1.5 * F) + z * t - k / 3;
    };
    const double XLo = down(X(zeta.lo, f.hi, tau.lo, kappa.hi) - 1e-14 * f.hi);
    const double XHi = up(X(zeta.hi, f.lo, tau.hi, kappa.lo) + 1e-14 * f.hi);
    const Range Gu{down(XLo + down(theta.lo * (1 - XLo))), up(XHi + up(theta.hi * (1 - XHi)))};
    const Range Gt{down((1 - theta.hi) * zeta.lo * tau.lo), up((1 - theta.lo) * zeta.hi * tau.hi)};
    const double YwLo =
        down(-(1 - zeta.lo) * f.hi + zeta.lo * (tau.lo + 1) + kappa.lo / 3 - 1e-14 * f.hi);
    const double YwHi =
        up(-(1 - zeta.hi) * f.lo + zeta.hi * (tau.hi + 1) + kappa.hi / 3 + 1e-14 * f.hi);
    const Range Gw = Range{down(1 - theta.hi), up(1 - theta.lo)} * Range{YwLo, YwHi};
    const Range slopeE = h1.slopeE, slopeQ = h1.slopeQ;
    const Range wobble{-h1.wobble, h1.wobble};
    // q1 = Q/b1 rounded: ln q1 changes as −ln b1 to within 10^-15, so the
    // two enter through one coefficient.
    const Range Gb = Gw + Range{-1, -1} * Gu * slopeQ;
    const Range qRounding = Gu * slopeQ * Range{-1e-15, 1e-15};

    // C3: r grows from each depth of the run to the next.
    const double slack = 1e-15 * (c.E + c.ht + 256);
    const Range dE{0.01 - slack, 0.01 + slack};
    const double stepLo = down((0.01 - slack) / tHi);
    const Range dT{down(stepLo / up(1 + stepLo)), up((0.01 + slack) / tLo)};
    const Range dW{0, std::min(up(up(wHi - wLo) / wLo), up(widthStep))};
    const Range change = Gu * (slopeE * dE + wobble) + Gt * dT + Gb * dW + qRounding;
    if (!(dT.lo - change.hi > 2 * rho + 1e-15))
        return false;
    // C4: r grows along the run, so it is largest at c; r_c <= σ. The
    // changes from a to c, each ln(1 + y) between y/(1 + y) and y.
    auto lnRatio = [](double from, double to) {
        const double yLo = down(down(to - from) / from), yHi = up(up(to - from) / from);
        return Range{down(yLo / up(1 + yLo)), yHi};
    };
    const Range total = Gu * (slopeE * Range{down(c.E - a.E), up(c.E - a.E)} + wobble) +
                        Gt * lnRatio(tLo, tHi) + Gb * lnRatio(wLo, wHi) + qRounding;
    return up(up(c.ht / a.h2) * std::exp(up(2 * rho + 1e-15 - total.lo))) <= x.sigma;
}

} // namespace brolk::core::basin
