// Page ZMK-SM-OV: plain stilling basin below a chute that ends in a můstek,
// on an entered rating table. Each row (Q, hd, and h, vp at the chute end)
// gives the jet, the jump at d = 0, the basin depth that submerges it by σ,
// and the basin length with the jet.

#include "core/chute.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/zmk_steps.h"

namespace brolk::pages {

using namespace core;

void runZmkSmOv(Run& run) {
    const Roles& f = roles(PageId::ZmkSmOv);
    const std::string& out = f.resultGrid;

    const auto [v, n] = readTableInputs(run, PageId::ZmkSmOv,
                                        {In::RowCount, In::Sigma, In::Beta, In::Alpha,
                                         In::BasinWidth, In::TakeOffAngle, In::LipHeight});
    if (n <= 0)
        return;
    const double sigma = v[In::Sigma];
    const double beta = v[In::Beta];
    const double alpha = v[In::Alpha];
    const double b = v[In::BasinWidth];
    const double nu = v[In::TakeOffAngle];
    const double p = v[In::LipHeight];
    run.result().plot.structure = {{"p", p}, {"nu", nu}, {"b", b}};

    forEachRow(run, f, n, [&](Run& run, const ZmkRow& x) {
        const int r = x.row;
        const ChuteEnergy e = chuteEnergy(x.h, x.vp, alpha, p);
        const JetInputs jet{
            .vp = x.vp, .h = x.h, .hd = x.hd, .nu = nu, .p = p, .Ebar = e.Ebar, .phiM = e.phiM};
        double Lj = jetLength(jet, 0).Lj;
        const double q = fdiv(x.Q, b);
        const Contracted c = contractedDepth(
            q, e.E0, e.phiM, contractedStartQb(x.Q, b, e.E0, e.phiM), Guard::Guarded);
        PlotRow& chart = plotRow(run, x, sigma);
        chart.h0 = e.E;
        if (!c.ok()) {
            run.setCell(out, 0, r, "chyba");
            return;
        }
        double h1 = c.h1;
        double h2 = conjugateDepthProducts(q, h1, beta);
        run.setCell(out, 0, r, run.f2(h1));
        run.setCell(out, 1, r, run.f2(h2));
        run.setCell(out, 2, r, jumpKind(x.hd, h2));
        chart.h1 = h1;
        chart.h2 = h2;
        chart.required = sigma * h2;

        // The basin is deepened only for a jump across the critical depth
        // whose tailwater falls short of σ·h2.
        double d = 0;
        const double hk = criticalDepthProducts(x.Q, b, alpha);
        if (h1 < hk && hk < h2 && h1 > 0 && fdiv(x.hd, h2) < sigma) {
            // Only the jet of the last evaluated depth counts.
            const PlainSearchForm form{
                .guard = Guard::Unguarded,
                .chuteForm = true,
                .atDepth = [&](double dTried) { Lj = jetLength(jet, dTried).Lj; },
                .atDepthSkippable = true};
            const PlainBasin basin{.Q = x.Q,
                                   .q = q,
                                   .b = b,
                                   .hd = x.hd,
                                   .E0 = e.E0,
                                   .phi = e.phiM,
                                   .beta = beta,
                                   .sigma = sigma};
            const BasinDepth bd = ordinaryBasinDepth(basin, form);
            if (!bd.ok) {
                run.setCell(out, 3, r, "chyba");
                return;
            }
            d = bd.d;
            h1 = bd.h1;
            h2 = bd.h2;
        }
        if (!(h2 > 0 && h1 > 0))
            return;
        run.setCell(out, 3, r, run.f2(d));
        run.setCell(out, 4, r, jumpKind(chk(x.hd + d), h2));
        chart.d = d;
        chart.h1d = h1;
        chart.h2d = h2;
        if (Lj > 0)
            chart.Lp = Lj;
        const double K = basinLengthCoefficient(fdiv(h2, h1));
        const double Lv = chk(chk(chk(h2 - h1) * K) + Lj);
        if (!(Lv > 0)) {
            run.setCell(out, 6, r, "chyba");
            return;
        }
        run.setCell(out, 5, r, run.f1(K));
        run.setCell(out, 6, r, run.f1(Lv));
        chart.Lv = Lv;
    });
}

} // namespace brolk::pages
