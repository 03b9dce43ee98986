// Page VMK-DV: divergent stilling basin below a weir on computed rating
// curves. Up to the energy head over the crest it is the weir page VMK-OV;
// the jump and the basin depth follow the widening basin. Then the governing
// discharge, the output fields and the report "k_VMK_DV.txt".

#include "core/divergent.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/basin_steps.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

namespace {

void divergentBasin(Run& run, WeirSeries& st) {
    const WeirInputs& w = st.w;
    const PageInputs& in = st.in;
    const std::string& grid = st.f.resultGrid;
    auto basinOf = [&](const Discharge& x) {
        return DivergentBasin{.E0 = x.E0,
                              .Q = x.Q,
                              .b1 = w.Bp,
                              .phi = x.phi,
                              .hd = x.hd,
                              .h2First = x.h2,
                              .alpha = w.alpha,
                              .eps = in.eps,
                              .delta = in.delta,
                              .sigma = in.sigma};
    };

    // First evaluation, floor at d = 0, for every discharge with a positive head.
    forEachDischarge(run, Step::ContractedAndJump, {&st.f.structureWidth, &st.f.phi}, st.series,
                     [&](Discharge& x, int row) {
                         if (!x.hasHead || !(x.h > 0))
                             return;
                         x.E0 = chk(w.s + x.hp0);
                         x.phi = in.phi;
                         const DivergentFirst first = divergentFirst(
                             basinOf(x), SearchStart::UnitDischarge, LengthTermOrder::AngleFirst);
                         const Contracted& c = first.c;
                         if (!c.ok()) {
                             run.setWord(grid, 3, row, "chyba", x, RowMark::Failed);
                             return;
                         }
                         run.setCell(grid, 3, row, run.f2(c.h1));
                         x.b1 = w.Bp;
                         x.h1 = c.h1;
                         const DivergentJumpResult& j = first.j;
                         if (j.outcome == DivergentOutcome::H1TooSmall ||
                             j.outcome == DivergentOutcome::NoJump) {
                             run.setWord(grid, 4, row, "chyba", x, RowMark::Failed);
                             return;
                         }
                         if (j.outcome == DivergentOutcome::H2BelowCritical) {
                             run.setWord(grid, 4, row, "h2<hk", x, RowMark::BelowCritical);
                             return;
                         }
                         run.setCell(grid, 4, row, run.f2(j.h2));
                         x.h2 = j.h2;
                         x.Fr1 = j.Fr1;
                         x.bh1 = fdiv(w.Bp, c.h1);
                     });

    // Depth search for every discharge with a second depth; the last
    // evaluation made for the last discharge gives its jump.
    const int lastRow = static_cast<int>(st.series.size());
    LastJump last{st.series.back().h1, st.series.back().h2, st.series.back().hd};
    forEachDischarge(run, Step::BasinDepth, {&st.f.structureWidth, &st.f.phi}, st.series,
                     [&](Discharge& x, int row) {
                         if (!(x.h2 > 0))
                             return;
                         const DivergentDepth r = divergentBasinDepth(basinOf(x));
                         if (row == lastRow) {
                             if (r.h1 > 0)
                                 last.h1 = r.h1;
                             if (r.evaluated)
                                 last.h2 = r.h2;
                         }
                         recordDivergentDepth(run, st.f, row, x, r);
                     });

    // Report, governing discharge and the output fields.
    SeriesEnd end = st.end(designRow(st.series, hasJump), last.h1, last.h2, last.hd);
    end.structure = {{"s1", w.s1}, {"s", w.s}, {"b", w.Bp}, {"eps", in.eps}};
    const Discharge* y = closeSeries(run, st.page, st.series, in.sigma, end);
    if (!y)
        return;
    run.setField(st.f.fr1, run.f2(y->Fr1));
    run.setField(st.f.bh1, run.f2(y->bh1));
    run.setField(st.f.Lv, run.f1(y->Ls));
}

} // namespace

void runVmkDv(Run& run) {
    // β is read, but no formula of the divergent basin uses it.
    runWeirPage(run, PageId::VmkDv,
                std::array{In::Sigma, In::WideningAngle, In::SecondAngle, In::ClearWidth,
                           In::StructureWidth},
                divergentBasin);
}

} // namespace brolk::pages
