// Page ZMK-SM-DV: divergent stilling basin below a chute that ends in a
// můstek, on an entered rating table. Each row gives the jet, the jump in the
// widening basin at d = 0, the basin depth that submerges it by σ, and the
// basin length with the jet.

#include "core/numbers.h"
#include "pages/basin_steps.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/zmk_steps.h"

namespace brolk::pages {

using namespace core;

void runZmkSmDv(Run& run) {
    const Roles& f = roles(PageId::ZmkSmDv);
    const std::string& out = f.resultGrid;

    // β is read, but no formula of the divergent basin uses it.
    const auto [v, n] =
        readTableInputs(run, PageId::ZmkSmDv,
                        {In::RowCount, In::Sigma, In::Beta, In::Alpha, In::BasinWidth,
                         In::TakeOffAngle, In::LipHeight, In::WideningAngle, In::SecondAngle});
    if (n <= 0)
        return;
    const double sigma = v[In::Sigma];
    const double alpha = v[In::Alpha];
    const double b = v[In::BasinWidth];
    const double nu = v[In::TakeOffAngle];
    const double p = v[In::LipHeight];
    const double eps = v[In::WideningAngle];
    const double delta = v[In::SecondAngle];
    run.result().plot.structure = {{"p", p}, {"nu", nu}, {"b", b}, {"eps", eps}};

    forEachRow(run, f, n, [&](Run& run, const ZmkRow& x) {
        const int r = x.row;
        ChuteBasin c;
        c.Q = x.Q;
        c.hd = x.hd;
        c.h = x.h;
        c.vp = x.vp;
        c.energy = chuteEnergy(x.h, x.vp, alpha, p);
        c.alpha = alpha;
        c.nu = nu;
        c.p = p;
        c.b = b;
        c.eps = eps;
        c.delta = delta;
        const ChuteBasinFirst first = firstEvaluation(c);
        PlotRow& chart = plotRow(run, x, sigma);
        chart.h0 = c.energy.E;

        // The outcome of the first evaluation decides the row, by its own flags.
        if (!first.c.ok() || first.j.outcome == DivergentOutcome::H1TooSmall) {
            run.setCell(out, 0, r, "chyba");
            return;
        }
        const double h1 = first.c.h1;
        chart.h1 = h1;
        if (first.j.outcome == DivergentOutcome::NoJump) {
            run.setCell(out, 1, r, "chyba");
            run.setCell(out, 0, r, run.f2(h1));
            return;
        }
        if (first.j.outcome == DivergentOutcome::H2BelowCritical) {
            run.setCell(out, 1, r, "h2<hk");
            run.setCell(out, 0, r, run.f2(h1));
            return;
        }
        const double h2 = first.j.h2;
        run.setCell(out, 1, r, run.f2(h2));
        run.setCell(out, 2, r, run.f2(first.at0.jet.Fr));
        run.setCell(out, 3, r, run.f2(fdiv(first.at0.b1, h1)));
        run.setCell(out, 4, r, jumpKind(x.hd, h2));
        run.setCell(out, 0, r, run.f2(h1));
        chart.h2 = h2;
        chart.required = sigma * h2;

        double Lp = 0;
        const DivergentDepth dd = depthSearch(c, h2, sigma, true, Lp);
        if (!dd.found())
            return;
        const double Lv = chk(dd.Ls + Lp);
        run.setCell(out, 5, r, run.f2(dd.d));
        run.setCell(out, 6, r, jumpKind(chk(x.hd + dd.d), dd.h2));
        run.setCell(out, 7, r, Lp > 0 ? run.f1(Lp) : "chyba");
        run.setCell(out, 8, r, Lv > 0 ? run.f1(Lv) : "chyba");
        chart.d = dd.d;
        chart.h1d = dd.h1;
        chart.h2d = dd.h2;
        if (Lp > 0)
            chart.Lp = Lp;
        if (Lv > 0)
            chart.Lv = Lv;
    });
}

} // namespace brolk::pages
