// Page VMK-DV: divergent stilling basin below a weir on computed rating
// curves. Up to the energy head over the crest it is the weir page VMK-OV;
// the jump and the basin depth follow the widening basin. Then the governing
// discharge, the output fields and the report "k_VMK_DV.txt".

#include "core/divergent.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/basin_steps.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

void runVmkDv(Run& run) {
    const Roles& f = roles(PageId::VmkDv);

    // β is read, but no formula of the divergent basin uses it.
    const Inputs v = run.read(f, {In::Qmax,
                                  In::ChannelWidth,
                                  In::ChannelSideSlope,
                                  In::ChannelBedRoughness,
                                  In::ChannelSideRoughness,
                                  In::ChannelSlope,
                                  In::Alpha,
                                  In::UpperWidth,
                                  In::UpperSideSlope,
                                  In::CrestAboveUpperBed,
                                  In::CrestHeight,
                                  In::Beta,
                                  In::Phi,
                                  In::Qmin,
                                  In::Qstep,
                                  In::Sigma,
                                  In::WideningAngle,
                                  In::SecondAngle,
                                  In::ClearWidth,
                                  In::StructureWidth,
                                  In::Nk1,
                                  In::Nk2,
                                  In::Nk3,
                                  In::Nk4,
                                  In::Nk5,
                                  In::Zeta1,
                                  In::Zeta2,
                                  In::Zeta3,
                                  In::Zeta4,
                                  In::Zeta5});
    const SeriesInputs ser = seriesInputs(v);
    WeirInputs w = weirInputs(v);
    const double phi = v[In::Phi];
    const double sigma = v[In::Sigma];
    const double eps = v[In::WideningAngle];
    const double delta = v[In::SecondAngle];
    const double alpha = w.alpha;
    const double s = w.s;
    const double Bp = w.Bp;

    Admission adm;
    adm.sigmaBelow100 = true;
    adm.sigma = sigma;
    if (!admitSeries(run, f, ser, adm))
        return;
    applyNoContraction(run, f, w);
    std::vector<Discharge> series = seriesWithTailwater(run, f, ser);
    const WeirResult weir = weirHeads(run, f, w, series);
    const std::string& grid = f.resultGrid;
    const std::size_t N = series.size();
    auto basinOf = [&](const Discharge& x) {
        return DivergentBasin{.E0 = x.E0,
                              .Q = x.Q,
                              .b1 = Bp,
                              .phi = x.phi,
                              .hd = x.hd,
                              .h2First = x.h2,
                              .alpha = alpha,
                              .eps = eps,
                              .delta = delta,
                              .sigma = sigma};
    };

    // First evaluation, floor at d = 0, for every discharge with a positive head.
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        if (!x.hasHead || !(x.h > 0))
            continue;
        x.E0 = chk(s + x.hp0);
        x.phi = phi;
        const DivergentFirst first =
            divergentFirst(basinOf(x), SearchStart::UnitDischarge, LengthTermOrder::AngleFirst);
        const Contracted& c = first.c;
        if (!c.ok()) {
            run.setCell(grid, 3, row, "chyba");
            continue;
        }
        run.setCell(grid, 3, row, run.f2(c.h1));
        x.h1 = c.h1;
        const DivergentJumpResult& j = first.j;
        if (j.outcome == DivergentOutcome::H1TooSmall || j.outcome == DivergentOutcome::NoJump) {
            run.setCell(grid, 4, row, "chyba");
            continue;
        }
        if (j.outcome == DivergentOutcome::H2BelowCritical) {
            run.setCell(grid, 4, row, "h2<hk");
            continue;
        }
        run.setCell(grid, 4, row, run.f2(j.h2));
        x.h2 = j.h2;
        x.Fr1 = j.Fr1;
        x.bh1 = fdiv(Bp, c.h1);
    }

    // Depth search for every discharge with a second depth.
    const Discharge& last = series[N - 1];
    double h1Last = last.h1, h2Last = last.h2;
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        if (!(x.h2 > 0))
            continue;
        const DivergentDepth r = divergentBasinDepth(basinOf(x));
        if (k == N - 1) {
            // The last evaluation made for the last discharge.
            if (r.h1 > 0)
                h1Last = r.h1;
            if (r.evaluated)
                h2Last = r.h2;
        }
        if (!r.found()) {
            run.setCell(grid, 5, row, "");
            continue;
        }
        run.setCell(grid, 5, row, run.f2(r.d));
        x.d = r.d;
        x.Ls = r.Ls;
        x.h1d = r.h1;
        x.h2d = r.h2;
        x.hasDepth = true;
    }

    // Report, governing discharge and the output fields.
    const bool report =
        last.hd <= s && weir.state.b0 > 0 && weir.hn > 0 && h1Last > 0 && h2Last > 0;
    const int D = designRow(series, hasJump);
    const bool outputs = D >= 0 && h1Last > 0 && h2Last > 0;
    plotSeries(run, series, outputs ? D : -1, sigma);
    run.result().plot.structure = {{"s1", w.s1}, {"s", s}, {"b", Bp}, {"eps", eps}};
    if (report)
        writeVmkReport(run, PageId::VmkDv, series, outputs ? D : -1);
    if (!outputs)
        return;
    const Discharge& y = series[static_cast<std::size_t>(D)];
    writeDesignOutputs(run, f, y, last.hd, h2Last);
    run.setField(f.fr1, run.f2(y.Fr1));
    run.setField(f.bh1, run.f2(y.bh1));
    run.setField(f.Lv, run.f1(y.Ls));
}

} // namespace brolk::pages
