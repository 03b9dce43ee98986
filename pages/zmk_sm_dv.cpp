// Page ZMK-SM-DV: divergent stilling basin below a chute that ends in a
// můstek, on an entered rating table. Each row gives the jet, the jump in the
// widening basin at d = 0, the basin depth that submerges it by σ, and the
// basin length with the jet.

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
    run.at(Step::JetContractedAndJump, x.Q, r, {&f.b});
    const ChuteBasin c =
        chuteBasin(x.Q, x.hd, x.h, x.vp, chuteEnergy(x.h, x.vp, in.alpha, in.p), in, in.b);
    const ChuteBasinFirst first = firstEvaluation(c);
    PlotRow& chart = plotRow(run, x, in.sigma);
    chart.h0 = c.energy.E;
    chart.vp = x.vp;
    chart.hc = x.h;
    chart.E0 = c.energy.E0;
    chart.phi = c.energy.phiM;

    // The outcome of the first evaluation decides the row, by its own flags.
    if (!first.c.ok() || first.j.outcome == DivergentOutcome::H1TooSmall) {
        run.setWord(out, 0, r, "chyba", chart, RowMark::Failed);
        return;
    }
    const double h1 = first.c.h1;
    chart.h1 = h1;
    chart.b1 = first.at0.b1;
    if (first.j.outcome == DivergentOutcome::NoJump) {
        run.setWord(out, 1, r, "chyba", chart, RowMark::Failed);
        run.setCell(out, 0, r, run.f2(h1));
        return;
    }
    if (first.j.outcome == DivergentOutcome::H2BelowCritical) {
        run.setWord(out, 1, r, "h2<hk", chart, RowMark::BelowCritical);
        run.setCell(out, 0, r, run.f2(h1));
        return;
    }
    const double h2 = first.j.h2;
    run.setCell(out, 1, r, run.f2(h2));
    run.setCell(out, 2, r, run.f2(first.at0.jet.Fr));
    const double bh1 = fdiv(first.at0.b1, h1);
    run.setCell(out, 3, r, run.f2(bh1));
    run.setCell(out, 4, r, jumpKind(x.hd, h2));
    run.setCell(out, 0, r, run.f2(h1));
    chart.h2 = h2;
    chart.required = in.sigma * h2;
    chart.Fr1 = first.j.Fr1;
    chart.bh1 = bh1;

    double Lp = 0;
    run.at(Step::BasinDepth, x.Q, r, {&f.b});
    const DivergentDepth dd = depthSearch(c, h2, in.sigma, true, Lp);
    if (dd.outcome == DepthOutcome::Abandoned)
        chart.marks |= RowMark::SearchAbandoned;
    if (!dd.found())
        return;
    const double Lv = chk(dd.Ls + Lp);
    writeDivergentDepth(run, out, x, chart, dd);
    run.setCell(out, 7, r, Lp > 0 ? run.f1(Lp) : "chyba");
    run.setCell(out, 8, r, Lv > 0 ? run.f1(Lv) : "chyba");
    // Without a můstek (p = 0) the jet has no length and the page writes
    // "chyba" for it: that is no failure of the row.
    if ((!(Lp > 0) && in.p != 0) || !(Lv > 0))
        chart.marks |= RowMark::Failed;
    if (Lp > 0)
        chart.Lp = Lp;
    if (Lv > 0)
        chart.Lv = Lv;
}

} // namespace

void runZmkSmDv(Run& run) {
    // β is read, but no formula of the divergent basin uses it.
    runTablePage(run, PageId::ZmkSmDv,
                 std::array{In::RowCount, In::Sigma, In::Beta, In::Alpha, In::BasinWidth,
                            In::TakeOffAngle, In::LipHeight, In::WideningAngle, In::SecondAngle},
                 divergentRow);
}

} // namespace brolk::pages
