#pragma once
// Weir overflow: effective width with side contractions, discharge
// coefficient, design head at Q_max, the head of each discharge of the
// series, and the approach velocity.

#include "core/tailwater.h"

#include <cstdint>
#include <optional>

namespace brolk::core {

enum class CoefficientMethod {
    Smetana = 0,   // "dle Smetany"
    Scimemi = 1,   // "dle Scimemiho"
    Given = 2,     // "zadan jako: m="
    CrestHead = 3, // "dle prepadove vysky; tloustka prelivne konstrukce: t="
};

// b_h = b_p, b_h = B_p and m_h = 0 (exact): the weir has no side contractions.
bool noContraction(double bh, double bp, double Bp, double mh);

// Σ = n_k1·ζ_1 + n_k2·ζ_2 + n_k3·ζ_3 + n_k4·ζ_4 + n_k5·ζ_5
double contractionSum(const double nk[5], const double zeta[5]);

// b0 = b_p − 0.1·H·Σ
double effectiveWeirWidth(double bp, double H, double sigmaSum);

// Base coefficient of the design head: 0.499, 0.51, m_given, 0.44.
double designBaseCoefficient(CoefficientMethod method, double mGiven);

enum class DesignStatus {
    Ok,
    Contractions, // the width fell to 0 or below (or b_p ≤ 0, or it did not settle)
    NoHead,       // the head iteration ended at 0 or below (or did not settle)
};

struct DesignHead {
    DesignStatus status = DesignStatus::Ok;
    double hn = 0; // design head (0 when there is none)
    double b0 = 0; // width of the last pass of the width iteration
    double H = 0;  // energy head of the last pass of the width iteration
};

// Width iteration then seven substitutions per pass from h = 0.001; the head
// is the value at the start of the last pass.
DesignHead designHead(double qMax, double bp, double sigmaSum, double m0, double alpha, double s1);

// Everything the coefficient and the head iteration need besides the state.
struct WeirParams {
    CoefficientMethod method = CoefficientMethod::Smetana;
    double hn = 0;    // design head
    double m0 = 0;    // base coefficient of the series (the given m for method 2)
    double t = 0;     // crest thickness (method 3)
    double alpha = 0; // kinetic-energy coefficient
    double s1 = 0;    // crest height above the upper channel bed
    double bp = 0;    // clear width
    double sigmaSum = 0;
};

// m for a head h > 0.
double dischargeCoefficient(const WeirParams& p, double h);

// The state carried from discharge to discharge.
struct WeirState {
    double h = 0;
    double H = 0;
    double b0 = 0;
    double m = 0;
};

// H − α·Q²/(19.6131·b0²·(h + s_1)²)
double weirHeadTerm(double H, double alpha, double Q, double b0, double h, double s1);

// Head of one discharge (the value at the start of the last pass); nullopt
// when the passes do not settle within the bound. The state carries on.
// The literal walk makes every pass; the accelerated one stops making passes
// once they repeat exactly and ends in the same state (see weir.cpp).
std::optional<double> weirHead(WeirState& st, const WeirParams& p, double Q,
                               SearchWalk walk = searchWalk());
// Passes of the head iteration made by this thread so far, for the tests.
std::uint64_t weirHeadPasses();

// v_0 = Q / ((h + s_1)·((h + s_1)·m_h + b_h)), over the trapezoid of the
// channel above the weir.
double approachVelocity(double Q, double h, double s1, double bh, double mh);

} // namespace brolk::core
