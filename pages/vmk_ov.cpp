// Page VMK-OV: plain stilling basin below a weir on computed rating curves.
// For the discharge series: tailwater depth, weir head, the jump at d = 0,
// the basin depth that submerges it by σ; then the design row, the output
// fields and the report "k_VMK_OV.txt".

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

namespace {

void plainBasin(Run& run, WeirSeries& st) {
    const WeirInputs& w = st.w;
    const std::string& grid = st.f.resultGrid;

    // The jump at d = 0 for every discharge with a positive head.
    forEachDischarge(run, Step::Contracted, {&st.f.structureWidth, &st.f.phi}, st.series,
                     [&](Discharge& x, int row) {
                         if (!x.hasHead || !(x.h > 0))
                             return;
                         const double E0 = chk(w.s + x.hp0);
                         const double q = fdiv(x.Q, w.Bp);
                         const Contracted c = contractedDepth(
                             q, E0, st.in.phi, contractedStartQ(q, E0, st.in.phi), Guard::Guarded);
                         if (!c.ok()) {
                             run.setWord(grid, 3, row, "chyba", x, RowMark::Failed);
                             return;
                         }
                         x.E0 = E0;
                         x.phi = st.in.phi;
                         x.b1 = w.Bp;
                         x.h1 = c.h1;
                         run.at(Step::SequentDepth, x.Q, row, {&st.f.beta});
                         x.h2 = conjugateDepth(q, x.h1, st.in.beta);
                         run.setCell(grid, 3, row, run.f2(x.h1));
                         run.setCell(grid, 4, row, run.f2(x.h2));
                     });

    // Basin depth for every discharge whose jump lies across the critical depth.
    PlainSeries plain;
    plain.b = w.Bp;
    plain.alpha = w.alpha;
    plain.beta = st.in.beta;
    plain.sigma = st.in.sigma;
    const LastJump last = plainBasinDepths(run, st.f, st.series, plain);

    // Report, design row and the output fields.
    SeriesEnd end = st.end(designRow(st.series, hasJump), last.h1, last.h2, last.hd);
    end.structure = {{"s1", w.s1}, {"s", w.s}, {"b", w.Bp}};
    if (!closeSeries(run, st.page, st.series, st.in.sigma, end))
        return;
    // K and L_v from the jump of the last discharge as its search left it.
    writePlainLength(run, st.f, end.design, last.h1, last.h2);
}

} // namespace

void runVmkOv(Run& run) {
    runWeirPage(run, PageId::VmkOv, std::array{In::ClearWidth, In::StructureWidth, In::Sigma},
                plainBasin);
}

} // namespace brolk::pages
