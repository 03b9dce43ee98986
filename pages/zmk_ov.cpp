// Page ZMK-OV: plain stilling basin below a weir on an entered rating table.
// Each row (Q, hd, h, vp) gives the jump on the unlowered floor, the basin
// depth that submerges it by σ, and the basin length.

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/zmk_steps.h"

namespace brolk::pages {

using namespace core;

void runZmkOv(Run& run) {
    const Roles& f = roles(PageId::ZmkOv);
    const std::string& out = f.resultGrid;

    const auto [v, n] = readTableInputs(
        run, PageId::ZmkOv,
        {In::Sigma, In::BasinWidth, In::CrestHeight, In::Phi, In::Beta, In::RowCount, In::Alpha});
    if (n <= 0)
        return;
    const double sigma = v[In::Sigma];
    const double b = v[In::BasinWidth];
    const double s = v[In::CrestHeight];
    const double phi = v[In::Phi];
    const double beta = v[In::Beta];
    const double alpha = v[In::Alpha];
    run.result().plot.structure = {{"s", s}, {"b", b}};

    forEachRow(run, f, n, [&](Run& run, const ZmkRow& x) {
        const int r = x.row;
        // Energy head above the crest, then above the floor of a basin of depth 0.
        const double h0 = chk(fdiv(chk(chk(alpha * x.vp) * x.vp), 19.6131) + x.h);
        const double E0 = chk(s + h0);
        const double q = fdiv(x.Q, b);

        const Contracted c =
            contractedDepth(q, E0, phi, contractedStartQ(q, E0, phi), Guard::Guarded);
        PlotRow& chart = plotRow(run, x, sigma);
        chart.h0 = h0;
        if (!c.ok()) {
            run.setCell(out, 0, r, "chyba");
            return;
        }
        double h1 = c.h1;
        double h2 = conjugateDepth(q, h1, beta);
        run.setCell(out, 0, r, run.f2(h1));
        run.setCell(out, 1, r, run.f2(h2));
        run.setCell(out, 2, r, jumpKind(x.hd, h2));
        chart.h1 = h1;
        chart.h2 = h2;
        chart.required = sigma * h2;
        if (h1 <= 0 || h2 <= 0)
            return;

        // The basin is deepened when hd/h2 falls below σ; the search then
        // runs until the ratio exceeds σ.
        double d = 0;
        if (fdiv(x.hd, h2) < sigma) {
            const PlainBasin basin{.Q = x.Q,
                                   .q = q,
                                   .b = b,
                                   .hd = x.hd,
                                   .E0 = E0,
                                   .phi = phi,
                                   .beta = beta,
                                   .sigma = sigma};
            const BasinDepth bd = ordinaryBasinDepth(
                basin, {.guard = Guard::Guarded, .chuteForm = false, .atDepth = {}});
            if (!bd.ok) {
                run.setCell(out, 4, r, "chyba");
                return;
            }
            d = bd.d;
            h1 = bd.h1;
            h2 = bd.h2;
        }
        run.setCell(out, 3, r, run.f2(d));
        run.setCell(out, 4, r, jumpKind(chk(x.hd + d), h2));
        chart.d = d;
        chart.h1d = h1;
        chart.h2d = h2;

        // Basin length from the jump in the lowered basin.
        const double K = basinLengthCoefficient(fdiv(h2, h1));
        const double Lv = chk(chk(h2 - h1) * K);
        if (Lv <= 0) {
            // No jump forms (h2 not above h1): there is no basin length.
            run.setCell(out, 6, r, "chyba");
            return;
        }
        run.setCell(out, 5, r, run.f1(K));
        run.setCell(out, 6, r, run.f1(Lv));
        chart.Lv = Lv;
    });
}

} // namespace brolk::pages
