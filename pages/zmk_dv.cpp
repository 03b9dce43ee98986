// Page ZMK-DV: divergent stilling basin below a weir on an entered rating
// table. Each row gives the jump in the widening basin at d = 0 and the basin
// depth that submerges it by σ, with the jump length at that depth.

#include "core/divergent.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/basin_steps.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/zmk_steps.h"

namespace brolk::pages {

using namespace core;

namespace {

void divergentRow(Run& run, const Roles& f, const PageInputs& in, const ZmkRow& x) {
    const std::string& out = f.resultGrid;
    const int r = x.row;
    run.at(Step::ContractedAndJump, x.Q, r, {&f.b, &f.phi});
    // Energy head over the crest, then over the floor of a basin of depth 0.
    const double H = chk(x.h + fdiv(chk(chk(in.alpha * x.vp) * x.vp), 19.6131));
    const double E0 = chk(in.s + H);
    PlotRow& chart = plotRow(run, x, in.sigma);
    chart.h0 = H;
    chart.E0 = E0;
    chart.phi = in.phi;
    DivergentBasin basin{.E0 = E0,
                         .Q = x.Q,
                         .b1 = in.b,
                         .phi = in.phi,
                         .hd = x.hd,
                         .h2First = 0,
                         .alpha = in.alpha,
                         .eps = in.eps,
                         .delta = in.delta,
                         .sigma = in.sigma};
    const DivergentFirst first =
        divergentFirst(basin, SearchStart::UnitDischarge, LengthTermOrder::AngleFirst);
    const Contracted& c = first.c;
    if (!c.ok()) {
        run.setWord(out, 0, r, "chyba", chart, RowMark::Failed);
        return;
    }
    run.setCell(out, 0, r, run.f2(c.h1));
    const DivergentJumpResult& j = first.j;
    if (j.outcome == DivergentOutcome::H1TooSmall) {
        run.setWord(out, 0, r, "chyba", chart, RowMark::Failed);
        return;
    }
    if (j.outcome == DivergentOutcome::NoJump) {
        run.setWord(out, 2, r, "chyba", chart, RowMark::Failed);
        return;
    }
    chart.h1 = c.h1;
    chart.b1 = in.b;
    if (j.outcome == DivergentOutcome::H2BelowCritical) {
        // The row still gets its basin depth from this h2.
        run.setWord(out, 1, r, "h2<hk", chart, RowMark::BelowCritical);
    } else {
        run.setCell(out, 1, r, run.f2(j.h2));
        run.setCell(out, 2, r, run.f2(j.Fr1));
        run.setCell(out, 3, r, run.f2(fdiv(in.b, c.h1)));
        run.setCell(out, 4, r, jumpKind(x.hd, j.h2));
        chart.h2 = j.h2;
        chart.required = in.sigma * j.h2;
        chart.Fr1 = j.Fr1;
        chart.bh1 = fdiv(in.b, c.h1);
    }

    run.at(Step::BasinDepth, x.Q, r, {&f.b, &f.phi});
    basin.h2First = j.h2;
    const DivergentDepth dd = divergentBasinDepth(basin);
    if (dd.outcome == DepthOutcome::Abandoned)
        chart.marks |= RowMark::SearchAbandoned;
    if (!dd.found())
        return;
    writeDivergentDepth(run, out, x, chart, dd);
    run.setCell(out, 7, r, run.f1(dd.Ls));
    chart.Lv = dd.Ls;
}

} // namespace

void runZmkDv(Run& run) {
    // β is read, but no formula of the divergent basin uses it.
    runTablePage(run, PageId::ZmkDv,
                 std::array{In::BasinWidth, In::CrestHeight, In::Phi, In::Beta, In::Alpha,
                            In::RowCount, In::WideningAngle, In::SecondAngle, In::Sigma},
                 divergentRow);
}

} // namespace brolk::pages
