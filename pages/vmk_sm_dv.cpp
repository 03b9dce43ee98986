// Page VMK-SM-DV: divergent stilling basin below a chute that ends in a
// můstek, on computed rating curves. For the discharge series: tailwater
// depth, the flow at the chute end, the jet, the jump in the widening basin
// at d = 0 and the basin depth that submerges it by σ; then the design row,
// the output fields and the report "k_VMK_SM_DV.txt".

#include "core/numbers.h"
#include "pages/basin_steps.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

void runVmkSmDv(Run& run) {
    const Roles& f = roles(PageId::VmkSmDv);

    // Q_min is read twice; β is read, but no formula of the divergent basin
    // uses it.
    const Inputs v = run.read(f, {In::Qmin,
                                  In::Qmin,
                                  In::Qmax,
                                  In::Qstep,
                                  In::Alpha,
                                  In::Beta,
                                  In::TakeOffAngle,
                                  In::LipHeight,
                                  In::ChannelWidth,
                                  In::ChannelSlope,
                                  In::ChannelSideSlope,
                                  In::ChannelBedRoughness,
                                  In::ChannelSideRoughness,
                                  In::UpperWidth,
                                  In::ChuteSlope,
                                  In::UpperSideSlope,
                                  In::ChuteBedRoughness,
                                  In::ChuteSideRoughness,
                                  In::Sigma,
                                  In::WideningAngle,
                                  In::SecondAngle});
    const SeriesInputs ser = seriesInputs(v);
    const ChuteInputs chute = chuteInputs(v);
    const double alpha = v[In::Alpha];
    const double nu = v[In::TakeOffAngle];
    const double p = v[In::LipHeight];
    const double sigma = v[In::Sigma];
    const double eps = v[In::WideningAngle];
    const double delta = v[In::SecondAngle];

    Admission adm;
    adm.chute = &chute;
    adm.sigmaBelow100 = true;
    adm.sigma = sigma;
    if (!admitSeries(run, f, ser, adm))
        return;
    std::vector<Discharge> series = seriesWithTailwater(run, f, ser);
    chuteEnds(run, f, chute, ChuteSearchForm::StepThenBracket, series);
    const std::string& grid = f.resultGrid;
    const std::size_t N = series.size();

    auto basinOf = [&](const Discharge& x) {
        ChuteBasin c;
        c.Q = x.Q;
        c.hd = x.hd;
        c.h = x.hc;
        c.vp = x.v0;
        c.energy = x.energy();
        c.alpha = alpha;
        c.nu = nu;
        c.p = p;
        c.b = chute.bh;
        c.eps = eps;
        c.delta = delta;
        return c;
    };

    // h1 of the last contracted-depth computation made in the run.
    double h1Last = 0;

    // First evaluation, floor at d = 0.
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        if (!x.chuteOk)
            continue;
        x.setEnergy(chuteEnergy(x.hc, x.v0, alpha, p));
        const ChuteBasinFirst r = firstEvaluation(basinOf(x));
        x.delta = r.at0.jet.delta;
        h1Last = r.c.h1;
        if (!r.c.ok()) {
            run.setCell(grid, 3, row, "chyba");
        } else {
            run.setCell(grid, 3, row, run.f2(r.c.h1));
            if (r.j.outcome == DivergentOutcome::H1TooSmall ||
                r.j.outcome == DivergentOutcome::NoJump) {
                run.setCell(grid, 4, row, "chyba");
            } else if (r.j.outcome == DivergentOutcome::H2BelowCritical) {
                run.setCell(grid, 4, row, "h2<hk");
            } else {
                run.setCell(grid, 4, row, run.f2(r.j.h2));
                x.h1 = r.c.h1;
                x.h2 = r.j.h2;
                x.bh1 = fdiv(r.at0.b1, r.c.h1);
                x.Fr1 = r.j.Fr1;
            }
        }
        run.setCell(grid, 2, row, run.f2(x.hp0));
    }

    // Depth search, with the jet anew at every depth.
    const Discharge& last = series[N - 1];
    double h2Last = last.h2;
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        if (!(x.h2 > 0))
            continue;
        double Lp = 0;
        const DivergentDepth r = depthSearch(basinOf(x), x.h2, sigma, false, Lp);
        if (r.h1 > 0)
            h1Last = r.h1;
        if (k == N - 1 && r.evaluated)
            h2Last = r.h2;
        if (!r.found()) {
            run.setCell(grid, 5, row, "");
            continue;
        }
        run.setCell(grid, 5, row, run.f2(r.d));
        x.d = r.d;
        x.Ls = r.Ls;
        x.Lp = Lp;
        x.h1d = r.h1;
        x.h2d = r.h2;
        x.hasDepth = true;
    }

    // Report, design row and the output fields.
    const bool report = h1Last > 0 && h2Last > 0;
    const int D = designRow(series, hasJump);
    const bool outputs = D >= 0 && series[static_cast<std::size_t>(D)].hp0 > 0 && report;
    plotSeries(run, series, outputs ? D : -1, sigma);
    run.result().plot.structure = {{"p", p}, {"nu", nu}, {"b", chute.bh}, {"eps", eps}};
    if (report)
        writeVmkReport(run, PageId::VmkSmDv, series, outputs ? D : -1);
    if (!outputs)
        return;
    const Discharge& y = series[static_cast<std::size_t>(D)];
    writeDesignOutputs(run, f, y, last.hd, h2Last);
    run.setField(f.fr1, run.f2(y.Fr1));
    run.setField(f.bh1, run.f2(y.bh1));
    run.setField(f.Lp, run.f1(y.Lp));
    run.setField(f.Lv, run.f1(chk(y.Ls + y.Lp)));
}

} // namespace brolk::pages
