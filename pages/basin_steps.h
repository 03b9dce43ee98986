#pragma once
// Steps of the divergent basin shared by its four pages. Below a můstek
// (VMK-SM-DV, ZMK-SM-DV) the jet decides where the jump begins and how wide
// the basin is there, b1 = b + 2·L_p·tan ε, and it lands further as the floor
// goes down.

#include "core/chute.h"
#include "core/divergent.h"
#include "core/jump.h"
#include "pages/run.h"

namespace brolk::pages {

// The first evaluation of a divergent basin, floor at d = 0: the contracted
// depth by the guarded iteration from the page's start value and, when it
// settles, the jump with the first-evaluation limit.
struct DivergentFirst {
    double q1 = 0;
    core::Contracted c;
    core::DivergentJumpResult j; // evaluated only when c.ok()
};
DivergentFirst divergentFirst(const core::DivergentBasin& x, core::SearchStart start,
                              core::LengthTermOrder order);

struct ChuteBasin {
    double Q = 0;
    double hd = 0;
    double h = 0;  // flow depth at the chute end
    double vp = 0; // velocity at the chute end
    core::ChuteEnergy energy;
    double alpha = 0;
    double nu = 0; // take-off angle of the jet
    double p = 0;  // height of the můstek
    double b = 0;  // basin width at the můstek
    double eps = 0;
    double delta = 0;
};

// The basin below a můstek for one discharge: the flow at the chute end (h,
// v_p and its energy), the tailwater, the page's coefficients and the basin
// width b at the můstek.
ChuteBasin chuteBasin(double Q, double hd, double h, double vp, const core::ChuteEnergy& energy,
                      const PageInputs& in, double b);

// The jet at basin depth d and the entry width where it lands.
using core::Landing;
Landing landing(const ChuteBasin& x, double d);

// The first evaluation, floor at d = 0: the landing, the contracted depth by
// the guarded iteration started at Q/(√(19.6131·E_0)·φ_m·b1), and, when it
// settles, the divergent jump with the first-evaluation limit.
struct ChuteBasinFirst : DivergentFirst {
    Landing at0;
};
ChuteBasinFirst firstEvaluation(const ChuteBasin& x);

// The depth search with the jet and the entry width anew at every depth.
// `withHk`: whether each evaluation computes the critical depth. `Lp` gets
// the jet length of the last evaluated depth.
core::DivergentDepth depthSearch(const ChuteBasin& x, double h2First, double sigma, bool withHk,
                                 double& Lp);

} // namespace brolk::pages
