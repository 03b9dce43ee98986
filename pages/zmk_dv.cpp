// Page ZMK-DV: divergent stilling basin below a weir on an entered rating
// table. Each row gives the jump in the widening basin at d = 0 and the basin
// depth that submerges it by σ, with the jump length at that depth.

#include "core/divergent.h"
#include "core/jump.h"
#include "core/numbers.h"
#include "pages/basin_steps.h"
#include "pages/run.h"
#include "pages/zmk_steps.h"

namespace brolk::pages {

using namespace core;

void runZmkDv(Run& run) {
    const Roles& f = roles(PageId::ZmkDv);
    const std::string& out = f.resultGrid;

    const double b = run.required(f.b);
    const double s = run.required(f.s);
    const double phi = run.required(f.phi);
    run.required(f.beta); // read, but no formula of the divergent basin uses β
    const double alpha = run.required(f.alpha);
    const int n = run.whole(f.rows);
    const double eps = run.optional(f.eps);
    const double delta = run.optional(f.delta);
    const double sigma = run.required(f.sigma);
    // The ratio 100 marks an abandoned search; σ must stay below it.
    if (!(sigma < 100))
        throw CalcError(kErrSigmaTooLarge);
    if (n <= 0)
        return;
    run.result().plot.structure = {{"s", s}, {"b", b}, {"eps", eps}};

    forEachRow(run, f, n, [&](Run& run, const ZmkRow& x) {
        const int r = x.row;
        // Energy head over the crest, then over the floor of a basin of depth 0.
        const double H = chk(x.h + fdiv(chk(chk(alpha * x.vp) * x.vp), 19.6131));
        const double E0 = chk(s + H);
        PlotRow& p = plotRow(run, x, sigma);
        p.h0 = H;
        DivergentBasin basin{E0, x.Q, b, phi, x.hd, 0, alpha, eps, delta, sigma};
        const DivergentFirst first =
            divergentFirst(basin, SearchStart::UnitDischarge, LengthTermOrder::AngleFirst);
        const Contracted& c = first.c;
        if (!c.ok()) {
            run.setCell(out, 0, r, "chyba");
            return;
        }
        run.setCell(out, 0, r, run.f2(c.h1));
        const DivergentJumpResult& j = first.j;
        if (j.outcome == DivergentOutcome::H1TooSmall) {
            run.setCell(out, 0, r, "chyba");
            return;
        }
        if (j.outcome == DivergentOutcome::NoJump) {
            run.setCell(out, 2, r, "chyba");
            return;
        }
        p.h1 = c.h1;
        if (j.outcome == DivergentOutcome::H2BelowCritical) {
            // The row still gets its basin depth from this h2.
            run.setCell(out, 1, r, "h2<hk");
        } else {
            run.setCell(out, 1, r, run.f2(j.h2));
            run.setCell(out, 2, r, run.f2(j.Fr1));
            run.setCell(out, 3, r, run.f2(fdiv(b, c.h1)));
            run.setCell(out, 4, r, jumpKind(x.hd, j.h2));
            p.h2 = j.h2;
            p.required = sigma * j.h2;
        }

        basin.h2First = j.h2;
        const DivergentDepth dd = divergentBasinDepth(basin);
        if (!dd.found())
            return;
        run.setCell(out, 5, r, run.f2(dd.d));
        run.setCell(out, 6, r, jumpKind(chk(x.hd + dd.d), dd.h2));
        run.setCell(out, 7, r, run.f1(dd.Ls));
        p.d = dd.d;
        p.h1d = dd.h1;
        p.h2d = dd.h2;
        p.Lv = dd.Ls;
    });
}

} // namespace brolk::pages
