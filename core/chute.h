#pragma once
// The chute that ends in a můstek: the normal flow at the chute end, the
// energy of that flow and the length of the jet that leaves the můstek and
// falls into the basin.

#include "core/tailwater.h"

#include <optional>

namespace brolk::core {

// Uniform flow of the chute section at a depth: area, mean velocity and
// discharge (trapezoid with composite Manning roughness).
struct SectionFlow {
    double A = 0;
    double v = 0;
    double Q = 0;
};

// A = (m_h·y + b_h)·y; P_s = √(m_h·m_h + 1)·(2·y); P = b_h + P_s; R = A/P;
// n = (b_h·n_d + P_s·n_s)/(b_h + P_s); C = R^(1/6)·(1/n); v = √(R·J_s)·C;
// Q_s = A·v.
SectionFlow chuteSection(double y, double bh, double Js, double mh, double nd, double ns);

// The two ways the pages below a chute march the finer stages of the search.
enum class ChuteSearchForm {
    // Every trial of stages 2–5 adds 0.0001, then ends on
    // Q_s(y) < Q < Q_s(y + 2·w) or adds w; v_p at h + 0.0002.
    BracketAbove,
    // Every repetition adds 0.0001, takes a = Q_s(y), adds w and takes
    // c = Q_s(y + w); ends on a < Q < c, then takes w back; v_p at the
    // argument of the last c.
    StepThenBracket,
};

struct ChuteFlow {
    double h = 0;  // flow depth at the chute end
    double vp = 0; // mean velocity at h + 0.0002, the top of the last bracket
};

// Normal depth of the chute by a bracketing march from y = 0:
// stage 1 steps y by 0.0001 until Q_s(y) < Q < Q_s(y + 1); stages 2–5 with
// w = 0.1, 0.01, 0.001, 0.0001 add 0.0001 before every trial, end on
// Q_s(y) < Q < Q_s(y + 2·w) and otherwise add w. The result satisfies
// Q_s(h) < Q < Q_s(h + 0.0002). nullopt when no bracket is found: Q at or
// below Q_s(0.0001) (Q <= 0 among them), a bed without slope, stage 1
// beyond kMaxStage1Depth, or a finer stage beyond kMaxStageTrials trials.
// Every form is searched by the literal walk or by the accelerated
// one (same result, see SearchWalk in core/tailwater.h).
std::optional<ChuteFlow> chuteEndFlow(double Q, double bh, double Js, double mh, double nd,
                                      double ns,
                                      ChuteSearchForm form = ChuteSearchForm::BracketAbove,
                                      SearchWalk walk = searchWalk());

struct ChuteEnergy {
    double E = 0;    // specific energy at the chute end, α·v_p·v_p/19.6131 + h
    double Ebar = 0; // energy head above the jet axis, E − 0.5·h
    double phiM = 0; // velocity coefficient of the chute end, v_p/√(19.6131·Ē)
    double E0 = 0;   // energy head above the basin floor at d = 0, p + E
};

ChuteEnergy chuteEnergy(double h, double vp, double alpha, double p);

// The order in which the jet factor κ is summed for Fr >= 35.
enum class KappaOrder {
    Ascending,  // 1.4402 − 0.0149·Fr + 7e-5·Fr² − 1e-7·Fr³
    Descending, // −1e-7·Fr³ + 7e-5·Fr² − 0.0149·Fr + 1.4402
};

struct Jet {
    double Lj = 0;    // jet length κ·L
    double delta = 0; // drop term Δ (d included)
    double L = 0;     // ballistic range before κ
    double Fr = 0;    // v_p·v_p/(9.80655·h)
    double kappa = 0; // 1.0 below Fr = 35
};

// What the jet from the můstek depends on besides the basin depth.
struct JetInputs {
    double vp = 0;   // velocity at the chute end
    double h = 0;    // flow depth at the chute end
    double hd = 0;   // tailwater depth over the channel bed
    double nu = 0;   // take-off angle, rad
    double p = 0;    // height of the můstek above the channel bed
    double Ebar = 0; // energy head above the jet axis
    double phiM = 0; // velocity coefficient of the chute end
};

// Horizontal length of the jet from the můstek at basin depth d. p == 0
// (exact) gives a jet of all zeros (nothing evaluated). Otherwise
//   Δ = 4.903275·hd·hd − sin ν·v_p·hd + d; A_j = cos ν·(2·φ_m·φ_m·Ē);
//   L = (sin ν + √(sin ν·sin ν + Δ/(φ_m·φ_m·Ē)))·A_j; Fr = v_p·v_p/(9.80655·h);
//   κ = polynomial of Fr when Fr >= 35 (Fr², Fr³ as exp(k·ln Fr)), else 1.0;
//   L_j = κ·L.
Jet jetLength(const JetInputs& jet, double d, KappaOrder order = KappaOrder::Ascending);

// The jet at one basin depth after another, as a depth search tries them:
// the terms that do not change with d (sin ν, cos ν, A_j, φ_m·φ_m·Ē, Fr, κ)
// taken once. The same jets and the same errors as jetLength: when one of
// those terms raises an error, every call is jetLength itself.
class JetAtDepth {
  public:
    JetAtDepth(const JetInputs& jet, KappaOrder order);
    Jet operator()(double d) const;
    const JetInputs& inputs() const { return x_; }
    // L_j does not fall as d grows: no jet (p = 0), or the terms without d
    // raised no error and κ >= 0, A_j >= 0, φ_m·φ_m·Ē > 0, so that every
    // operation from d to L_j is monotone (Δ, Δ/(φ_m²·Ē), the root, the
    // products).
    bool growsWithDepth() const;
    // When growsWithDepth(): a bound of L_j(d2) − L_j(d1) as computed, for
    // any two depths dFrom <= d1 < d2 <= dTo with d2 − d1 <= 0.0100001. The
    // exact L_j = κ·A_j·(sin ν + √(sin²ν + Δ/(φ_m²·Ē))) is concave in d, so its
    // rise is at most its slope at dFrom times the step; each computed value
    // lies within some units of the last place of it.
    double stepRise(double dFrom, double dTo) const;

  private:
    JetInputs x_;
    KappaOrder order_;
    bool fixedTerms_ = false; // the terms without d raised no error
    double sinNu_ = 0, sin2Nu_ = 0, drop_ = 0, Aj_ = 0, K_ = 0;
    Jet fixed_; // Fr and κ
};

} // namespace brolk::core
