#include "core/weir.h"

#include "core/jump.h"
#include "core/numbers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace brolk::core {

bool noContraction(double bh, double bp, double Bp, double mh) {
    return bh == bp && bh == Bp && mh == 0;
}

double contractionSum(const double nk[5], const double zeta[5]) {
    double sum = chk(nk[0] * zeta[0]);
    for (int i = 1; i < 5; ++i)
        sum = chk(sum + chk(nk[i] * zeta[i]));
    return sum;
}

double effectiveWeirWidth(double bp, double H, double sigmaSum) {
    return chk(bp - chk(chk(0.1 * H) * sigmaSum));
}

double designBaseCoefficient(CoefficientMethod method, double mGiven) {
    switch (method) {
    case CoefficientMethod::Smetana:
        return 0.499;
    case CoefficientMethod::Scimemi:
        return 0.51;
    case CoefficientMethod::Given:
        return mGiven;
    case CoefficientMethod::CrestHead:
        return 0.44;
    }
    return 0.499;
}

namespace {

// H = (Q / (m·b0·4.42866797))^(2/3)
double headFromWeirFormula(double Q, double m, double b0) {
    return fpow(fdiv(Q, chk(chk(m * b0) * 4.42866797)), 2.0 / 3.0);
}

} // namespace

double weirHeadTerm(double H, double alpha, double Q, double b0, double h, double s1) {
    const double num = chk(alpha * chk(Q * Q));
    const double hs = chk(h + s1);
    const double den = chk(chk(k2G * chk(b0 * b0)) * chk(hs * hs));
    return chk(H - fdiv(num, den));
}

DesignHead designHead(double qMax, double bp, double sigmaSum, double m0, double alpha, double s1) {
    DesignHead res;
    // Effective width at Q_max.
    double b0 = bp;
    double H = 0;
    bool settled = false;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double bPrev = b0;
        if (b0 > 0) {
            H = headFromWeirFormula(qMax, m0, b0);
            b0 = effectiveWeirWidth(bp, H, sigmaSum);
        }
        if (std::fabs(b0 - bPrev) < 0.0001) {
            settled = true;
            break;
        }
    }
    res.b0 = b0;
    res.H = H;
    if (!settled || b0 <= 0) {
        res.status = DesignStatus::Contractions;
        if (!settled)
            res.b0 = 0; // treated as a width that fell to 0
        return res;
    }
    // Design head: passes of seven substitutions from h = 0.001.
    double h = 0.001;
    double hPrev = h;
    settled = false;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        hPrev = h;
        if (hPrev > 0) {
            for (int i = 0; i < 7; ++i)
                h = weirHeadTerm(H, alpha, qMax, b0, h, s1);
        }
        if (std::fabs(hPrev - h) < 0.001) {
            settled = true;
            break;
        }
    }
    if (!settled || hPrev <= 0) {
        res.status = DesignStatus::NoHead;
        return res;
    }
    res.hn = hPrev;
    return res;
}

double dischargeCoefficient(const WeirParams& p, double h) {
    switch (p.method) {
    case CoefficientMethod::Smetana:
        return chk(0.499 * chk(0.63 + chk(0.37 * fsqrt(fdiv(h, p.hn)))));
    case CoefficientMethod::Scimemi:
        return chk(0.51 * fpow(fdiv(h, p.hn), 0.12));
    case CoefficientMethod::Given:
        return p.m0;
    case CoefficientMethod::CrestHead:
        return chk(0.3739 * fpow(fdiv(h, p.t), -0.156));
    }
    return p.m0;
}

namespace {

thread_local std::uint64_t gPasses = 0;

// One pass of the head iteration: the state at its start becomes the state
// at the start of the next; true when the pass settles (the head is then the
// h the pass started from).
bool headPass(WeirState& st, const WeirParams& p, double Q) {
    ++gPasses;
    const double hs = st.h;
    for (int i = 0; i < 3; ++i) {
        st.h = weirHeadTerm(st.H, p.alpha, Q, st.b0, hs, p.s1);
        if (st.h > 0)
            st.m = dischargeCoefficient(p, st.h);
        st.b0 = effectiveWeirWidth(p.bp, st.H, p.sigmaSum);
        if (st.m > 0)
            st.H = headFromWeirFormula(Q, st.m, st.b0);
    }
    st.h = weirHeadTerm(st.H, p.alpha, Q, st.b0, hs, p.s1);
    return std::fabs(hs - st.h) < 0.001;
}

// The four doubles a pass starts from, bit for bit.
std::array<std::uint64_t, 4> passKey(const WeirState& st) {
    std::array<std::uint64_t, 4> key{};
    const double v[4] = {st.h, st.H, st.b0, st.m};
    std::memcpy(key.data(), v, sizeof v);
    return key;
}

} // namespace

std::uint64_t weirHeadPasses() {
    return gPasses;
}

// A pass is a fixed function of the four doubles it starts from (h, H, b0,
// m; the discharge and the weir's parameters stay), made of the same
// operations every time. So when a pass starts from the same bits as an
// earlier pass k (period L), every later pass repeats the pass L before it:
// none of them settles (none from k on did, or the iteration would have
// ended) and none raises an error (each ran once without one). The iteration
// then ends without a head after kMaxPasses passes, in the state of pass
// k + (kMaxPasses − k) mod L, which is reached by running the passes still
// missing to it. A repeat is caught by keeping the state of pass 2^j and
// comparing every later pass up to 2^(j+1) with it (at most about twice the
// passes to the first repeat plus one period).
std::optional<double> weirHead(WeirState& st, const WeirParams& p, double Q, SearchWalk walk) {
    if (walk == SearchWalk::Literal) {
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            const double hs = st.h;
            if (headPass(st, p, Q))
                return hs;
        }
        return std::nullopt;
    }
    std::array<std::uint64_t, 4> mark = passKey(st);
    int markedAt = 0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (pass > markedAt) {
            const std::array<std::uint64_t, 4> key = passKey(st);
            if (key == mark) {
                const int period = pass - markedAt;
                for (int left = (kMaxPasses - pass) % period; left > 0; --left)
                    (void)headPass(st, p, Q);
                return std::nullopt;
            }
            if (pass == 2 * markedAt || markedAt == 0) {
                mark = key;
                markedAt = pass;
            }
        }
        const double hs = st.h;
        if (headPass(st, p, Q))
            return hs;
    }
    return std::nullopt;
}

double approachVelocity(double Q, double h, double s1, double bh, double mh) {
    const double depth = chk(h + s1);
    return fdiv(Q, chk(depth * chk(chk(depth * mh) + bh)));
}

} // namespace brolk::core
