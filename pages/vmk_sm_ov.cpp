// Page VMK-SM-OV: plain stilling basin below a chute that ends in a můstek,
// on computed rating curves. For the discharge series: tailwater depth, the
// flow at the chute end, its energy, the jet from the můstek, the jump at
// d = 0 and the basin depth that submerges it by σ; then the design row, the
// output fields and the report "k_VMK_SM_OV.txt".

#include "core/chute.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

void runVmkSmOv(Run& run) {
    const Roles& f = roles(PageId::VmkSmOv);

    const Inputs v = run.read(
        f, {In::Qmin, In::Qmax, In::Qstep, In::Alpha, In::Beta, In::TakeOffAngle, In::LipHeight,
            In::ChannelWidth, In::ChannelSlope, In::ChannelSideSlope, In::ChannelBedRoughness,
            In::ChannelSideRoughness, In::UpperWidth, In::ChuteSlope, In::UpperSideSlope,
            In::ChuteBedRoughness, In::ChuteSideRoughness, In::Sigma});
    const SeriesInputs ser = seriesInputs(v);
    const ChuteInputs chute = chuteInputs(v);
    const double alpha = v[In::Alpha];
    const double beta = v[In::Beta];
    const double nu = v[In::TakeOffAngle];
    const double p = v[In::LipHeight];
    const double sigma = v[In::Sigma];
    const double bh = chute.bh;

    Admission adm;
    adm.chute = &chute;
    if (!admitSeries(run, f, ser, adm))
        return;
    std::vector<Discharge> series = seriesWithTailwater(run, f, ser);
    chuteEnds(run, f, chute, ChuteSearchForm::BracketAbove, series);
    const std::string& grid = f.resultGrid;
    const std::size_t N = series.size();

    // The most recent jet length of the run.
    double LjLast = 0;
    auto jet = [&](const Discharge& x, double d) {
        const Jet j = jetLength(
            {.vp = x.v0, .h = x.hc, .hd = x.hd, .nu = nu, .p = p, .Ebar = x.Ebar, .phiM = x.phi}, d,
            KappaOrder::Ascending);
        LjLast = j.Lj;
        return j;
    };

    // First pass, basin depth 0.
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        if (!x.chuteOk)
            continue;
        x.setEnergy(chuteEnergy(x.hc, x.v0, alpha, p));
        x.Lp = jet(x, 0).Lj;
        const double q = fdiv(x.Q, bh);
        const Contracted c = contractedDepth(
            q, x.E0, x.phi, contractedStartQb(x.Q, bh, x.E0, x.phi), Guard::Guarded);
        if (!c.ok()) {
            run.setCell(grid, 3, row, "chyba");
        } else {
            x.h1 = c.h1;
            x.h2 = conjugateDepthProducts(q, c.h1, beta);
            run.setCell(grid, 3, row, run.f2(x.h1));
            run.setCell(grid, 4, row, run.f2(x.h2));
        }
        run.setCell(grid, 2, row, run.f2(x.hp0));
    }

    // Basin depth, for the rows whose jump lies across the critical depth; the
    // jet lands further at every tried depth.
    PlainSeries plain;
    plain.b = bh;
    plain.alpha = alpha;
    plain.beta = beta;
    plain.sigma = sigma;
    plain.chute = true;
    plain.atDepth = [&](Discharge& x, double d) { x.Lp = jet(x, d).Lj; };
    const LastJump lastJump = plainBasinDepths(run, f, series, plain);
    const double h1Last = lastJump.h1, h2Last = lastJump.h2, hdLast = lastJump.hd;

    // Report, design row and the output fields.
    const bool report = h1Last > 0 && h2Last > 0;
    const int D = designRow(series, hasChuteEnergy);
    const bool outputs = D >= 0 && report;
    plotSeries(run, series, outputs ? D : -1, sigma);
    run.result().plot.structure = {{"p", p}, {"nu", nu}, {"b", bh}};
    if (report)
        writeVmkReport(run, PageId::VmkSmOv, series, outputs ? D : -1);
    if (!outputs)
        return;
    writeDesignOutputs(run, f, series[static_cast<std::size_t>(D)], hdLast, h2Last);
    // K and L_v from the jump and the jet last computed.
    const double K = basinLengthCoefficient(fdiv(h2Last, h1Last));
    const double Lv = chk(chk(chk(h2Last - h1Last) * K) + LjLast);
    run.setField(f.K, run.f1(K));
    run.setField(f.Lv, run.f1(Lv));
    run.result().plot.rows[static_cast<std::size_t>(D)].Lv = Lv;
}

} // namespace brolk::pages
