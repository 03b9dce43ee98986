// Page ZMK-SM-OV: plain stilling basin below a chute that ends in a můstek,
// on an entered rating table. Each row (Q, hd, and h, vp at the chute end)
// gives the jet, the jump at d = 0, the basin depth that submerges it by σ,
// and the basin length with the jet.

#include "core/chute.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/run.h"
#include "pages/zmk_steps.h"

namespace brolk::pages {

using namespace core;

void runZmkSmOv(Run& run) {
    const Roles& f = roles(PageId::ZmkSmOv);
    const std::string& out = f.resultGrid;

    const int n = run.whole(f.rows);
    const double sigma = run.required(f.sigma);
    const double beta = run.required(f.beta);
    const double alpha = run.required(f.alpha);
    const double b = run.required(f.b);
    const double nu = run.optional(f.nu);
    const double p = run.optional(f.p);
    if (n <= 0)
        return;
    run.result().plot.structure = {{"p", p}, {"nu", nu}, {"b", b}};

    forEachRow(run, f, n, [&](Run& run, const ZmkRow& x) {
        const int r = x.row;
        const ChuteEnergy e = chuteEnergy(x.h, x.vp, alpha, p);
        double Lj = jetLength(x.vp, x.h, x.hd, nu, p, e.Ebar, e.phiM, 0).Lj;
        const double q = fdiv(x.Q, b);
        const Contracted c = contractedDepth(
            q, e.E0, e.phiM, contractedStartQb(x.Q, b, e.E0, e.phiM), Guard::Guarded);
        PlotRow& pr = plotRow(run, x, sigma);
        pr.h0 = e.E;
        if (!c.ok()) {
            run.setCell(out, 0, r, "chyba");
            return;
        }
        double h1 = c.h1;
        double h2 = conjugateDepthProducts(q, h1, beta);
        run.setCell(out, 0, r, run.f2(h1));
        run.setCell(out, 1, r, run.f2(h2));
        run.setCell(out, 2, r, jumpKind(x.hd, h2));
        pr.h1 = h1;
        pr.h2 = h2;
        pr.required = sigma * h2;

        // The basin is deepened only for a jump across the critical depth
        // whose tailwater falls short of σ·h2.
        double d = 0;
        const double hk = criticalDepthProducts(x.Q, b, alpha);
        if (h1 < hk && hk < h2 && h1 > 0 && fdiv(x.hd, h2) < sigma) {
            PlainSearchForm form{
                Guard::Unguarded, true,
                [&](double dTried) {
                    Lj = jetLength(x.vp, x.h, x.hd, nu, p, e.Ebar, e.phiM, dTried).Lj;
                },
                true}; // only the jet of the last evaluated depth counts
            const PlainBasin basin{x.Q, q, b, x.hd, e.E0, e.phiM, beta, sigma};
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
        pr.d = d;
        pr.h1d = h1;
        pr.h2d = h2;
        if (Lj > 0)
            pr.Lp = Lj;
        const double K = basinLengthCoefficient(fdiv(h2, h1));
        const double Lv = chk(chk(chk(h2 - h1) * K) + Lj);
        if (!(Lv > 0)) {
            run.setCell(out, 6, r, "chyba");
            return;
        }
        run.setCell(out, 5, r, run.f1(K));
        run.setCell(out, 6, r, run.f1(Lv));
        pr.Lv = Lv;
    });
}

} // namespace brolk::pages
