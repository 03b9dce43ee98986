// Page ZMK-OV: plain stilling basin below a weir on an entered rating table.
// Each row (Q, hd, h, vp) gives the jump on the unlowered floor, the basin
// depth that submerges it by σ, and the basin length.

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
    run.at(Step::Contracted, x.Q, r, {&f.b, &f.phi});
    // Energy head above the crest, then above the floor of a basin of depth 0.
    const double h0 = chk(fdiv(chk(chk(in.alpha * x.vp) * x.vp), 19.6131) + x.h);
    const double E0 = chk(in.s + h0);
    const double q = fdiv(x.Q, in.b);

    const Contracted c =
        contractedDepth(q, E0, in.phi, contractedStartQ(q, E0, in.phi), Guard::Guarded);
    PlotRow& chart = plotRow(run, x, in.sigma);
    chart.h0 = h0;
    chart.E0 = E0;
    chart.phi = in.phi;
    double h1 = 0, h2 = 0;
    if (!plainJumpAtZero(run, f, in, x, chart, c, q, conjugateDepth, h1, h2))
        return;
    if (h1 <= 0 || h2 <= 0)
        return;

    // The basin is deepened when hd/h2 falls below σ; the search then
    // runs until the ratio exceeds σ.
    double d = 0;
    run.at(Step::BasinDepth, x.Q, r, {&f.b, &f.phi});
    if (fdiv(x.hd, h2) < in.sigma) {
        const PlainBasin basin{.Q = x.Q,
                               .q = q,
                               .b = in.b,
                               .hd = x.hd,
                               .E0 = E0,
                               .phi = in.phi,
                               .beta = in.beta,
                               .sigma = in.sigma};
        const BasinDepth bd =
            ordinaryBasinDepth(basin, {.guard = Guard::Guarded, .chuteForm = false, .atDepth = {}});
        if (!bd.ok) {
            run.setWord(out, 4, r, "chyba", chart, RowMark::SearchAbandoned);
            return;
        }
        d = bd.d;
        h1 = bd.h1;
        h2 = bd.h2;
    }

    // Basin length from the jump in the lowered basin.
    writePlainBasin(run, out, x, chart, d, h1, h2);
}

} // namespace

void runZmkOv(Run& run) {
    runTablePage(run, PageId::ZmkOv,
                 std::array{In::Sigma, In::BasinWidth, In::CrestHeight, In::Phi, In::Beta,
                            In::RowCount, In::Alpha},
                 plainRow);
}

} // namespace brolk::pages
