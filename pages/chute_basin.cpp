#include "pages/chute_basin.h"

#include "core/numbers.h"

namespace brolk::pages {

using namespace core;

Landing landing(const ChuteBasin& x, double d) {
    Landing l;
    l.jet = jetLength(x.vp, x.h, x.hd, x.nu, x.p, x.energy.Ebar, x.energy.phiM, d,
                      KappaOrder::Descending);
    l.b1 = chk(x.b + chk(chk(2 * l.jet.Lj) * ftan(x.eps)));
    return l;
}

ChuteBasinFirst firstEvaluation(const ChuteBasin& x) {
    ChuteBasinFirst r;
    r.at0 = landing(x, 0);
    const double b1 = r.at0.b1;
    const double E0 = x.energy.E0;
    const double phi = x.energy.phiM;
    r.q1 = fdiv(x.Q, b1);
    r.c = contractedDepth(r.q1, E0, phi, contractedStartQPhiB(x.Q, E0, phi, b1), Guard::Guarded);
    if (r.c.ok())
        r.j = divergentJump(x.Q, b1, r.c.h1, x.hd, x.alpha, x.eps, x.delta,
                            DivergentLimit::FirstEvaluation, LengthTermOrder::DepthFirst);
    return r;
}

DivergentDepth depthSearch(const ChuteBasin& x, double h2First, double sigma, bool withHk,
                           double& Lp) {
    DivergentSearchForm form;
    form.start = SearchStart::DischargeWidth;
    form.lengthOrder = LengthTermOrder::DepthFirst;
    form.withHk = withHk;
    form.entryWidth = [&](double d) {
        const Landing l = landing(x, d);
        Lp = l.jet.Lj;
        return l.b1;
    };
    const DivergentBasin basin{x.energy.E0, x.Q,     x.b,   x.energy.phiM, x.hd,
                               h2First,     x.alpha, x.eps, x.delta,       sigma};
    return divergentBasinDepth(basin, form);
}

} // namespace brolk::pages
