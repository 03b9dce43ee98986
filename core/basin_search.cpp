#include "core/basin_search.h"

#include "core/jump.h"

#include <cmath>

namespace brolk::core::basin {

namespace {

thread_local std::uint64_t gEvaluations = 0;

std::vector<double> makeStepDepths() {
    std::vector<double> d{0.0};
    while (d.back() <= kMaxBasinDepth)
        d.push_back(d.back() + 0.01);
    return d;
}

// g(h) = c/(φ·√(19.6131·(E − h))) in plain arithmetic (no checks: the
// callers keep to the range where it is finite).
double iterate(double c, double phi, double E, double h) {
    return c / (phi * std::sqrt(19.6131 * (E - h)));
}

} // namespace

const std::vector<double>& stepDepths() {
    static const std::vector<double> depths = makeStepDepths();
    return depths;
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

RootAbove rootAbove(double c, double phi, double E, double h1) {
    RootAbove r;
    const double x = h1 + 0.001;
    if (!(E - x > 0))
        return r;
    const double L = x / (2 * (E - x)) * (1 + 1e-14);
    if (!(L <= 0.5) || !(iterate(c, phi, E, x) * (1 + 1e-14) < x))
        return r;
    const double gap = (0.001 * (1 + 1e-12) * L + 1e-13 * x) / (1 - L);
    r.ok = true;
    r.hi = (h1 + gap) * (1 + 1e-14);
    r.L = L;
    return r;
}

double rootBelow(double c, double phi, double E) {
    double y = 0;
    for (int i = 0; i < 4; ++i)
        y = iterate(c, phi, E, y) * (1 - 1e-14);
    return y;
}

} // namespace brolk::core::basin
