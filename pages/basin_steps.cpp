#include "pages/basin_steps.h"

#include "core/numbers.h"

namespace brolk::pages {

using namespace core;

DivergentFirst divergentFirst(const DivergentBasin& x, SearchStart start, LengthTermOrder order) {
    DivergentFirst r;
    r.q1 = fdiv(x.Q, x.b1);
    const double s0 = start == SearchStart::UnitDischarge
                          ? contractedStartQ(r.q1, x.E0, x.phi)
                          : contractedStartQPhiB(x.Q, x.E0, x.phi, x.b1);
    r.c = contractedDepth(r.q1, x.E0, x.phi, s0, Guard::Guarded);
    if (r.c.ok())
        r.j = divergentJump(x.Q, x.b1, r.c.h1, x.hd, x.alpha, x.eps, x.delta,
                            DivergentLimit::FirstEvaluation, order);
    return r;
}

ChuteBasin chuteBasin(double Q, double hd, double h, double vp, const ChuteEnergy& energy,
                      const PageInputs& in, double b) {
    ChuteBasin c;
    c.Q = Q;
    c.hd = hd;
    c.h = h;
    c.vp = vp;
    c.energy = energy;
    c.alpha = in.alpha;
    c.nu = in.nu;
    c.p = in.p;
    c.b = b;
    c.eps = in.eps;
    c.delta = in.delta;
    return c;
}

namespace {

JetInputs jetOf(const ChuteBasin& x) {
    return {.vp = x.vp,
            .h = x.h,
            .hd = x.hd,
            .nu = x.nu,
            .p = x.p,
            .Ebar = x.energy.Ebar,
            .phiM = x.energy.phiM};
}

} // namespace

Landing landing(const ChuteBasin& x, double d) {
    return landingAt(jetOf(x), x.b, x.eps, d);
}

ChuteBasinFirst firstEvaluation(const ChuteBasin& x) {
    const Landing at0 = landing(x, 0);
    const DivergentBasin basin{.E0 = x.energy.E0,
                               .Q = x.Q,
                               .b1 = at0.b1,
                               .phi = x.energy.phiM,
                               .hd = x.hd,
                               .h2First = 0,
                               .alpha = x.alpha,
                               .eps = x.eps,
                               .delta = x.delta,
                               .sigma = 0};
    ChuteBasinFirst r;
    static_cast<DivergentFirst&>(r) =
        divergentFirst(basin, SearchStart::DischargeWidth, LengthTermOrder::DepthFirst);
    r.at0 = at0;
    return r;
}

DivergentDepth depthSearch(const ChuteBasin& x, double h2First, double sigma, bool withHk,
                           double& Lp) {
    DivergentSearchForm form;
    form.start = SearchStart::DischargeWidth;
    form.lengthOrder = LengthTermOrder::DepthFirst;
    form.withHk = withHk;
    const JetInputs jet = jetOf(x);
    form.landingJet = &jet;
    const DivergentBasin basin{.E0 = x.energy.E0,
                               .Q = x.Q,
                               .b1 = x.b,
                               .phi = x.energy.phiM,
                               .hd = x.hd,
                               .h2First = h2First,
                               .alpha = x.alpha,
                               .eps = x.eps,
                               .delta = x.delta,
                               .sigma = sigma};
    const DivergentDepth r = divergentBasinDepth(basin, form);
    Lp = r.Lj;
    return r;
}

} // namespace brolk::pages
