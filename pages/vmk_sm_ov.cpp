// Page VMK-SM-OV: plain stilling basin below a chute that ends in a můstek,
// on computed rating curves. For the discharge series: tailwater depth, the
// flow at the chute end, its energy, the jet from the můstek, the jump at
// d = 0 and the basin depth that submerges it by σ; then the design row, the
// output fields and the report "k_VMK_SM_OV.txt".

#include "core/chute.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

namespace {

void plainBasin(Run& run, ChuteSeries& st) {
    const PageInputs& in = st.in;
    const double bh = st.chute.bh;
    const std::string& grid = st.f.resultGrid;

    // The most recent jet length of the run.
    double LjLast = 0;
    auto jet = [&](const Discharge& x, double d) {
        const Jet j = jetLength({.vp = x.v0,
                                 .h = x.hc,
                                 .hd = x.hd,
                                 .nu = in.nu,
                                 .p = in.p,
                                 .Ebar = x.Ebar,
                                 .phiM = x.phi},
                                d, KappaOrder::Ascending);
        LjLast = j.Lj;
        return j;
    };

    // First pass, basin depth 0.
    forEachDischarge(run, Step::ChuteEndEnergyAndJet, {}, st.series, [&](Discharge& x, int row) {
        if (!x.chuteOk)
            return;
        x.setEnergy(chuteEnergy(x.hc, x.v0, in.alpha, in.p));
        x.Lp = jet(x, 0).Lj;
        run.at(Step::Contracted, x.Q, row, {&st.f.bh});
        const double q = fdiv(x.Q, bh);
        const Contracted c = contractedDepth(
            q, x.E0, x.phi, contractedStartQb(x.Q, bh, x.E0, x.phi), Guard::Guarded);
        if (!c.ok()) {
            run.setWord(grid, 3, row, "chyba", x, RowMark::Failed);
        } else {
            x.b1 = bh;
            x.h1 = c.h1;
            run.at(Step::SequentDepth, x.Q, row, {&st.f.beta});
            x.h2 = conjugateDepthProducts(q, c.h1, in.beta);
            run.setCell(grid, 3, row, run.f2(x.h1));
            run.setCell(grid, 4, row, run.f2(x.h2));
        }
        run.setCell(grid, 2, row, run.f2(x.hp0));
    });

    // Basin depth, for the rows whose jump lies across the critical depth; the
    // jet lands further at every tried depth.
    PlainSeries plain;
    plain.b = bh;
    plain.alpha = in.alpha;
    plain.beta = in.beta;
    plain.sigma = in.sigma;
    plain.chute = true;
    plain.atDepth = [&](Discharge& x, double d) { x.Lp = jet(x, d).Lj; };
    const LastJump last = plainBasinDepths(run, st.f, st.series, plain);

    // Report, design row and the output fields.
    const bool report = last.h1 > 0 && last.h2 > 0;
    const int D = designRow(st.series, hasChuteEnergy);
    if (!closeSeries(run, st.page, st.series, in.sigma,
                     {.design = D >= 0 && report ? D : -1,
                      .report = report,
                      .hdLast = last.hd,
                      .h2Last = last.h2,
                      .structure = {{"p", in.p}, {"nu", in.nu}, {"b", bh}}}))
        return;
    // K and L_v from the jump and the jet last computed.
    writePlainLength(run, st.f, D, last.h1, last.h2, LjLast);
}

} // namespace

void runVmkSmOv(Run& run) {
    runChutePage(run, PageId::VmkSmOv, {}, {}, ChuteSearchForm::BracketAbove, plainBasin);
}

} // namespace brolk::pages
