// Page VMK-OV: plain stilling basin below a weir on computed rating curves.
// For the discharge series: tailwater depth, weir head, the jump at d = 0,
// the basin depth that submerges it by σ; then the design row, the output
// fields and the report "k_VMK_OV.txt".

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

void runVmkOv(Run& run) {
    const Roles& f = roles(PageId::VmkOv);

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
                                  In::ClearWidth,
                                  In::StructureWidth,
                                  In::Sigma,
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
    const double beta = v[In::Beta];
    const double phi = v[In::Phi];
    const double sigma = v[In::Sigma];
    const double alpha = w.alpha;
    const double s = w.s;
    const double Bp = w.Bp;

    if (!admitSeries(run, f, ser, {}))
        return;
    applyNoContraction(run, f, w);
    std::vector<Discharge> series = seriesWithTailwater(run, f, ser);
    const WeirResult weir = weirHeads(run, f, w, series);
    const std::string& grid = f.resultGrid;
    const std::size_t N = series.size();

    // The jump at d = 0 for every discharge with a positive head.
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        if (!x.hasHead || !(x.h > 0))
            continue;
        const double E0 = chk(s + x.hp0);
        const double q = fdiv(x.Q, Bp);
        const Contracted c =
            contractedDepth(q, E0, phi, contractedStartQ(q, E0, phi), Guard::Guarded);
        if (!c.ok()) {
            run.setCell(grid, 3, row, "chyba");
            continue;
        }
        x.E0 = E0;
        x.phi = phi;
        x.h1 = c.h1;
        x.h2 = conjugateDepth(q, x.h1, beta);
        run.setCell(grid, 3, row, run.f2(x.h1));
        run.setCell(grid, 4, row, run.f2(x.h2));
    }

    // Basin depth for every discharge whose jump lies across the critical depth.
    PlainSeries plain;
    plain.b = Bp;
    plain.alpha = alpha;
    plain.beta = beta;
    plain.sigma = sigma;
    const LastJump lastJump = plainBasinDepths(run, f, series, plain);
    const double h1Last = lastJump.h1, h2Last = lastJump.h2, hdLast = lastJump.hd;

    // Report, design row and the output fields.
    const Discharge& last = series[N - 1];
    const bool report =
        last.hd <= s && weir.state.b0 > 0 && weir.hn > 0 && h1Last > 0 && h2Last > 0;
    const int D = designRow(series, hasJump);
    const bool outputs = D >= 0 && h1Last > 0 && h2Last > 0;
    plotSeries(run, series, outputs ? D : -1, sigma);
    run.result().plot.structure = {{"s1", w.s1}, {"s", s}, {"b", Bp}};
    if (report)
        writeVmkReport(run, PageId::VmkOv, series, outputs ? D : -1);
    if (!outputs)
        return;
    writeDesignOutputs(run, f, series[static_cast<std::size_t>(D)], hdLast, h2Last);
    // K and L_v from the jump of the last discharge as its search left it.
    const double K = basinLengthCoefficient(fdiv(h2Last, h1Last));
    const double Lv = chk(chk(h2Last - h1Last) * K);
    run.setField(f.K, run.f1(K));
    run.setField(f.Lv, run.f1(Lv));
    run.result().plot.rows[static_cast<std::size_t>(D)].Lv = Lv;
}

} // namespace brolk::pages
