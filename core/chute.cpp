#include "core/chute.h"

#include "core/bracket_search.h"
#include "core/numbers.h"
#include "core/tailwater.h"

#include <cmath>
#include <limits>

namespace brolk::core {

// The same Manning law as channelCapacity, in these orders of operations on
// purpose: the last bits of a section discharge decide the bracket tests of
// the chute-end search, so the two are kept apart and neither is rewritten
// into the other.
SectionFlow chuteSection(double y, double bh, double Js, double mh, double nd, double ns) {
    bracket::countEvaluation();
    SectionFlow s;
    s.A = chk(chk(chk(mh * y) + bh) * y);
    const double Ps = chk(fsqrt(chk(chk(mh * mh) + 1)) * chk(2 * y));
    const double P = chk(bh + Ps);
    const double R = fdiv(s.A, P);
    const double n = fdiv(chk(chk(bh * nd) + chk(Ps * ns)), chk(bh + Ps));
    const double C = chk(fpow(R, 1.0 / 6.0) * fdiv(1, n));
    s.v = chk(fsqrt(chk(R * Js)) * C);
    s.Q = chk(s.A * s.v);
    return s;
}

namespace {

// The definition: every trial depth in turn.
std::optional<ChuteFlow> literalChuteEndFlow(double Q, double bh, double Js, double mh, double nd,
                                             double ns, ChuteSearchForm form) {
    auto Qs = [&](double y) { return chuteSection(y, bh, Js, mh, nd, ns).Q; };

    // Stage 1: within a metre of the normal depth.
    double y = 0;
    for (bool first = true;; first = false) {
        y = y + 0.0001;
        const double low = Qs(y);
        if (low < Q && Q < Qs(y + 1.0))
            break;
        // The capacity grows with the depth: a discharge not above the
        // capacity of the first trial is never bracketed, nor is any
        // discharge on a chute without slope (its capacity is 0 at every depth).
        if (first && (!(low < Q) || Js == 0))
            return std::nullopt;
        if (y > kMaxStage1Depth)
            return std::nullopt;
    }

    if (form == ChuteSearchForm::StepThenBracket) {
        // Stages 2 to 5: 0.0001 up, a at y, w up, c at y + w; then w back.
        double top = 0;
        for (double w : {0.1, 0.01, 0.001, 0.0001}) {
            bool bracketed = false;
            for (int trial = 0; trial < kMaxStageTrials; ++trial) {
                y = y + 0.0001;
                const double a = Qs(y);
                y = y + w;
                top = y + w;
                if (a < Q && Q < Qs(top)) {
                    bracketed = true;
                    break;
                }
            }
            if (!bracketed)
                return std::nullopt;
            y = y - w;
        }
        ChuteFlow f;
        f.h = y;
        f.vp = chuteSection(top, bh, Js, mh, nd, ns).v;
        return f;
    }

    // Stages 2 to 5: each trial lies w + 0.0001 above the one before.
    for (double w : {0.1, 0.01, 0.001, 0.0001}) {
        bool bracketed = false;
        for (int trial = 0; trial < kMaxStageTrials; ++trial) {
            y = y + 0.0001;
            if (Qs(y) < Q && Q < Qs(y + 2 * w)) {
                bracketed = true;
                break;
            }
            y = y + w;
        }
        if (!bracketed)
            return std::nullopt;
    }

    ChuteFlow f;
    f.h = y;
    f.vp = chuteSection(y + 0.0002, bh, Js, mh, nd, ns).v;
    return f;
}

// The same trials, those that provably fail skipped; both forms through the
// one stage search, each with its own trial.
// Below monotoneTo only, for sides leaning over the bed; up to shortTo only,
// for a bottom of negative width.
std::optional<ChuteFlow> acceleratedChuteEndFlow(double Q, double bh, double Js, double mh,
                                                 double nd, double ns, ChuteSearchForm form,
                                                 double monotoneTo,
                                                 const bracket::ShortReach& shortTo = {}) {
    bracket::Remembered cap([&](double y) { return chuteSection(y, bh, Js, mh, nd, ns).Q; });
    double y = 0;
    if (!bracket::firstStage(cap, Q, y, monotoneTo, shortTo))
        return std::nullopt;
    double top = 0;
    for (const double w : {0.1, 0.01, 0.001, 0.0001}) {
        bracket::Trial found;
        if (form == ChuteSearchForm::StepThenBracket) {
            // 0.0001 up, a at y, w up, c at y + w; then w back.
            auto step = [w](double x) {
                bracket::Trial p;
                p.lo = x + 0.0001;
                p.next = p.lo + w;
                p.hi = p.next + w;
                return p;
            };
            if (!bracket::finerStage(cap, Q, y, step, found, monotoneTo, shortTo))
                return std::nullopt;
            y = found.next - w;
            top = found.hi;
        } else {
            // 0.0001 up, the bracket [y, y + 2·w], w up for the next trial.
            auto step = [w](double x) {
                bracket::Trial p;
                p.lo = x + 0.0001;
                p.hi = p.lo + 2 * w;
                p.next = p.lo + w;
                return p;
            };
            if (!bracket::finerStage(cap, Q, y, step, found, monotoneTo, shortTo))
                return std::nullopt;
            y = found.lo;
            top = y + 0.0002;
        }
    }
    ChuteFlow f;
    f.h = y;
    f.vp = chuteSection(top, bh, Js, mh, nd, ns).v;
    return f;
}

} // namespace

std::optional<ChuteFlow> chuteEndFlow(double Q, double bh, double Js, double mh, double nd,
                                      double ns, ChuteSearchForm form, SearchWalk walk) {
    if (walk != SearchWalk::Literal && !bracket::provenSection(bh, mh, nd, ns, Js, Q) &&
        bracket::carriesLessEverywhere(bh, mh, nd, ns, Js, Q)) {
        // The chute cannot carry Q at any depth the walk tries (see the
        // tailwater search); a fault at the first or the deepest trial is
        // left to the walk.
        try {
            (void)chuteSection(0.0001, bh, Js, mh, nd, ns);
            (void)chuteSection(bracket::kDeepestTrial, bh, Js, mh, nd, ns);
            return std::nullopt;
        } catch (const CalcError&) {
        }
    }
    if (walk == SearchWalk::Literal)
        return literalChuteEndFlow(Q, bh, Js, mh, nd, ns, form);
    if (bracket::provenSection(bh, mh, nd, ns, Js, Q))
        return acceleratedChuteEndFlow(Q, bh, Js, mh, nd, ns, form,
                                       std::numeric_limits<double>::infinity());
    // Less than Q wherever the sides leave room: the error of the trial that
    // reaches where they meet, or no depth (see the tailwater search). (A
    // chute without slope ends at its first trial: the walk itself.)
    if (Js != 0 && bracket::overhangCarriesLess(bh, mh, nd, ns, Js, Q)) {
        (void)chuteSection(bracket::firstStageGiveUp(), bh, Js, mh, nd, ns);
        return std::nullopt;
    }
    // Sides leaning over the bed, and a bottom of negative width: trials
    // skipped where the capacity provably grows, or provably stays below Q
    // without an error, the rest walked (see the tailwater search).
    const double monotoneTo = bracket::overhangMonotoneTo(bh, mh, nd, ns, Js, Q);
    const bracket::ShortReach shortTo = bracket::carriesLessReach(bh, mh, nd, ns, Js, Q);
    if ((monotoneTo > 0 || shortTo.to > 0) && Js != 0)
        return acceleratedChuteEndFlow(Q, bh, Js, mh, nd, ns, form, monotoneTo, shortTo);
    return literalChuteEndFlow(Q, bh, Js, mh, nd, ns, form);
}

ChuteEnergy chuteEnergy(double h, double vp, double alpha, double p) {
    ChuteEnergy e;
    e.E = chk(fdiv(chk(chk(alpha * vp) * vp), k2G) + h);
    e.Ebar = chk(e.E - chk(0.5 * h));
    e.phiM = fdiv(vp, fsqrt(chk(k2G * e.Ebar)));
    e.E0 = chk(p + e.E);
    return e;
}

namespace {

// The part of the drop term without d: 4.903275·hd·hd − sin ν·v_p·hd.
double tailwaterDrop(const JetInputs& x, double sinNu) {
    return chk(chk(chk(4.903275 * x.hd) * x.hd) - chk(chk(sinNu * x.vp) * x.hd));
}

// L = (sin ν + √(sin²ν + fall))·A_j.
double ballisticRange(double sinNu, double sin2Nu, double fall, double Aj) {
    return chk(chk(sinNu + fsqrt(chk(sin2Nu + fall))) * Aj);
}

// κ by the Froude number of the chute end.
double jetFactor(double Fr, KappaOrder order) {
    if (Fr < 35)
        return 1.0;
    // Fast flow breaks up in the air and carries less far.
    const double Fr2 = fpow(Fr, 2);
    const double Fr3 = fpow(Fr, 3);
    if (order == KappaOrder::Ascending)
        return chk(chk(chk(1.4402 - chk(0.0149 * Fr)) + chk(7e-5 * Fr2)) - chk(1e-7 * Fr3));
    return chk(chk(chk(-1e-7 * Fr3) + chk(7e-5 * Fr2)) - chk(0.0149 * Fr)) + 1.4402;
}

} // namespace

Jet jetLength(const JetInputs& x, double d, KappaOrder order) {
    Jet j;
    if (x.p == 0)
        return j;
    const double sinNu = chk(std::sin(chk(x.nu)));
    const double cosNu = chk(std::cos(x.nu));
    j.delta = chk(tailwaterDrop(x, sinNu) + d);
    const double reach = chk(chk(chk(2 * x.phiM) * x.phiM) * x.Ebar);
    const double Aj = chk(cosNu * reach);
    const double fall = fdiv(j.delta, chk(chk(x.phiM * x.phiM) * x.Ebar));
    j.L = ballisticRange(sinNu, chk(sinNu * sinNu), fall, Aj);
    j.Fr = fdiv(chk(x.vp * x.vp), chk(kG * x.h));
    j.kappa = jetFactor(j.Fr, order);
    j.Lj = chk(j.kappa * j.L);
    return j;
}

JetAtDepth::JetAtDepth(const JetInputs& x, KappaOrder order) : x_(x), order_(order) {
    if (x.p == 0) {
        fixedTerms_ = true;
        return;
    }
    try {
        sinNu_ = chk(std::sin(chk(x.nu)));
        const double cosNu = chk(std::cos(x.nu));
        drop_ = tailwaterDrop(x, sinNu_);
        const double reach = chk(chk(chk(2 * x.phiM) * x.phiM) * x.Ebar);
        Aj_ = chk(cosNu * reach);
        K_ = chk(chk(x.phiM * x.phiM) * x.Ebar);
        sin2Nu_ = chk(sinNu_ * sinNu_);
        fixed_.Fr = fdiv(chk(x.vp * x.vp), chk(kG * x.h));
        fixed_.kappa = jetFactor(fixed_.Fr, order);
        fixedTerms_ = true;
    } catch (const CalcError&) {
        fixedTerms_ = false; // jetLength raises the error in its own order
    }
}

bool JetAtDepth::growsWithDepth() const {
    return x_.p == 0 || (fixedTerms_ && fixed_.kappa >= 0 && Aj_ >= 0 && K_ > 0);
}

double JetAtDepth::stepRise(double dFrom, double dTo) const {
    if (x_.p == 0)
        return 0;
    constexpr double unit = 0x1p-52;
    // sin²ν + Δ/(φ_m²·Ē) at both ends, each within 4 units of its terms.
    const double size = sin2Nu_ + (std::fabs(drop_) + std::fabs(dTo)) / K_;
    const double argLo = sin2Nu_ + (drop_ + dFrom) / K_ - 4 * unit * size;
    const double argHi = sin2Nu_ + (drop_ + dTo) / K_ + 4 * unit * size;
    if (!(argLo > 0) || !std::isfinite(argHi))
        return std::numeric_limits<double>::infinity();
    const double scale = fixed_.kappa * Aj_;
    const double slope = scale / (2 * K_ * std::sqrt(argLo));
    const double far = scale * (std::fabs(sinNu_) + std::sqrt(argHi));
    const double err =
        4 * unit *
        (far + scale * (std::fabs(sinNu_) + std::sqrt(argHi) +
                        (argHi + (std::fabs(drop_) + std::fabs(dTo)) / K_) / std::sqrt(argLo)));
    return (slope * 0.0100001 + 2 * err) * (1 + 1e-12);
}

Jet JetAtDepth::operator()(double d) const {
    if (!fixedTerms_)
        return jetLength(x_, d, order_);
    if (x_.p == 0)
        return Jet{};
    Jet j = fixed_;
    j.delta = chk(drop_ + d);
    j.L = ballisticRange(sinNu_, sin2Nu_, fdiv(j.delta, K_), Aj_);
    j.Lj = chk(j.kappa * j.L);
    return j;
}

} // namespace brolk::core
