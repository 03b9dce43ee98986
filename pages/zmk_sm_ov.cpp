// Page ZMK-SM-OV: plain stilling basin below a chute that ends in a můstek,
// on an entered rating table. Each row (Q, hd, and h, vp at the chute end)
// gives the jet, the jump at d = 0, the basin depth that submerges it by σ,
// and the basin length with the jet.

#include "core/chute.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/zmk_steps.h"

namespace brolk::pages {

using namespace core;

namespace {

void plainRow(Run& run, const Roles& f, const PageInputs& in, const ZmkRow& x) {
    const std::string& out = f.resultGrid;
    const int r = x.row;
    run.at(Step::ChuteEndEnergyAndJet, x.Q, r);
    const ChuteEnergy e = chuteEnergy(x.h, x.vp, in.alpha, in.p);
    const JetInputs jet{
        .vp = x.vp, .h = x.h, .hd = x.hd, .nu = in.nu, .p = in.p, .Ebar = e.Ebar, .phiM = e.phiM};
    double Lj = jetLength(jet, 0).Lj;
    run.at(Step::Contracted, x.Q, r, {&f.b});
    const double q = fdiv(x.Q, in.b);
    const Contracted c = contractedDepth(
        q, e.E0, e.phiM, contractedStartQb(x.Q, in.b, e.E0, e.phiM), Guard::Guarded);
    PlotRow& chart = plotRow(run, x, in.sigma);
    chart.h0 = e.E;
    chart.vp = x.vp;
    chart.hc = x.h;
    chart.E0 = e.E0;
    chart.phi = e.phiM;
    double h1 = 0, h2 = 0;
    if (!plainJumpAtZero(run, f, in, x, chart, c, q, conjugateDepthProducts, h1, h2))
        return;

    // The basin is deepened only for a jump across the critical depth
    // whose tailwater falls short of σ·h2.
    double d = 0;
    run.at(Step::BasinDepth, x.Q, r, {&f.b});
    const double hk = criticalDepthProducts(x.Q, in.b, in.alpha);
    if (h1 < hk && hk < h2 && h1 > 0 && fdiv(x.hd, h2) < in.sigma) {
        // Only the jet of the last evaluated depth counts.
        const PlainSearchForm form{
            .guard = Guard::Unguarded,
            .chuteForm = true,
            .atDepth = [&](double dTried) { Lj = jetLength(jet, dTried).Lj; },
            .atDepthSkippable = true};
        const PlainBasin basin{.Q = x.Q,
                               .q = q,
                               .b = in.b,
                               .hd = x.hd,
                               .E0 = e.E0,
                               .phi = e.phiM,
                               .beta = in.beta,
                               .sigma = in.sigma};
        const BasinDepth bd = ordinaryBasinDepth(basin, form);
        if (!bd.ok) {
            run.setWord(out, 3, r, "chyba", chart, RowMark::SearchAbandoned);
            return;
        }
        d = bd.d;
        h1 = bd.h1;
        h2 = bd.h2;
    }
    if (!(h2 > 0 && h1 > 0))
        return;
    writePlainBasin(run, out, x, chart, d, h1, h2, Lj);
}

} // namespace

void runZmkSmOv(Run& run) {
    runTablePage(run, PageId::ZmkSmOv,
                 std::array{In::RowCount, In::Sigma, In::Beta, In::Alpha, In::BasinWidth,
                            In::TakeOffAngle, In::LipHeight},
                 plainRow);
}

} // namespace brolk::pages
