// Page VMK-SM-DV: divergent stilling basin below a chute that ends in a
// můstek, on computed rating curves. The flow at the chute end as on
// VMK-SM-OV; the jump and the basin depth follow the widening basin, with the
// entry width where the jet lands. Then the design row, the output fields and
// the report "k_VMK_SM_DV.txt".

#include "core/chute.h"
#include "core/divergent.h"
#include "core/numbers.h"
#include "pages/basin_steps.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

namespace {

void divergentBasin(Run& run, ChuteSeries& st) {
    const PageInputs& in = st.in;
    const std::string& grid = st.f.resultGrid;
    auto basinOf = [&](const Discharge& x) {
        return chuteBasin(x.Q, x.hd, x.hc, x.v0, x.energy(), in, st.chute.bh);
    };

    // h1 of the last contracted-depth computation made in the run.
    double h1Last = 0;

    // First evaluation, floor at d = 0.
    forEachDischarge(run, Step::ChuteEndEnergy, {}, st.series, [&](Discharge& x, int row) {
        if (!x.chuteOk)
            return;
        x.setEnergy(chuteEnergy(x.hc, x.v0, in.alpha, in.p));
        run.at(Step::JetContractedAndJump, x.Q, row, {&st.f.bh});
        const ChuteBasinFirst r = firstEvaluation(basinOf(x));
        x.delta = r.at0.jet.delta;
        h1Last = r.c.h1;
        if (!r.c.ok()) {
            run.setWord(grid, 3, row, "chyba", x, RowMark::Failed);
        } else {
            run.setCell(grid, 3, row, run.f2(r.c.h1));
            if (r.j.outcome == DivergentOutcome::H1TooSmall ||
                r.j.outcome == DivergentOutcome::NoJump) {
                run.setWord(grid, 4, row, "chyba", x, RowMark::Failed);
            } else if (r.j.outcome == DivergentOutcome::H2BelowCritical) {
                run.setWord(grid, 4, row, "h2<hk", x, RowMark::BelowCritical);
            } else {
                run.setCell(grid, 4, row, run.f2(r.j.h2));
                x.b1 = r.at0.b1;
                x.h1 = r.c.h1;
                x.h2 = r.j.h2;
                x.bh1 = fdiv(r.at0.b1, r.c.h1);
                x.Fr1 = r.j.Fr1;
            }
        }
        run.setCell(grid, 2, row, run.f2(x.hp0));
    });

    // Depth search, with the jet anew at every depth.
    const int lastRow = static_cast<int>(st.series.size());
    const double hdLast = st.series.back().hd;
    double h2Last = st.series.back().h2;
    forEachDischarge(run, Step::BasinDepth, {&st.f.bh}, st.series, [&](Discharge& x, int row) {
        if (!(x.h2 > 0))
            return;
        double Lp = 0;
        const DivergentDepth r = depthSearch(basinOf(x), x.h2, in.sigma, false, Lp);
        if (r.h1 > 0)
            h1Last = r.h1;
        if (row == lastRow && r.evaluated)
            h2Last = r.h2;
        if (recordDivergentDepth(run, st.f, row, x, r))
            x.Lp = Lp;
    });

    // Report, design row and the output fields.
    const bool report = h1Last > 0 && h2Last > 0;
    const int D = designRow(st.series, hasJump);
    const bool outputs = D >= 0 && st.series[static_cast<std::size_t>(D)].hp0 > 0 && report;
    const Discharge* y = closeSeries(
        run, st.page, st.series, in.sigma,
        {.design = outputs ? D : -1,
         .report = report,
         .hdLast = hdLast,
         .h2Last = h2Last,
         .structure = {{"p", in.p}, {"nu", in.nu}, {"b", st.chute.bh}, {"eps", in.eps}}});
    if (!y)
        return;
    run.setField(st.f.fr1, run.f2(y->Fr1));
    run.setField(st.f.bh1, run.f2(y->bh1));
    run.setField(st.f.Lp, run.f1(y->Lp));
    run.setField(st.f.Lv, run.f1(chk(y->Ls + y->Lp)));
}

} // namespace

void runVmkSmDv(Run& run) {
    // Q_min is read twice; β is read, but no formula of the divergent basin
    // uses it.
    runChutePage(run, PageId::VmkSmDv, std::array{In::Qmin},
                 std::array{In::WideningAngle, In::SecondAngle}, ChuteSearchForm::StepThenBracket,
                 divergentBasin);
}

} // namespace brolk::pages
