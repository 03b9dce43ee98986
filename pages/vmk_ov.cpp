// Page VMK-OV: plain stilling basin below a weir on computed rating curves.
// For the discharge series: tailwater depth, weir head, the jump at d = 0,
// the basin depth that submerges it by σ; then the design row, the output
// fields and the report "k_VMK_OV.txt".

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/run.h"
#include "pages/vmk_steps.h"

namespace brolk::pages {

using namespace core;

void runVmkOv(Run& run) {
    const std::string grid = "StringGrid1";
    const std::string message = "Edit182";

    const double qMax = run.required("Edit13");
    Channel channel;
    channel.b = run.required("Edit1");
    channel.m = run.required("Edit16");
    channel.nBottom = run.required("Edit17");
    channel.nSide = run.required("Edit18");
    channel.J = run.required("Edit15");
    WeirInputs w;
    w.radioGroup = "RadioGroup1";
    w.mField = "Edit72";
    w.tField = "Edit73";
    w.hnField = "Edit71";
    w.messageField = message;
    w.nkFields = {"Edit61", "Edit63", "Edit65", "Edit67", "Edit69"};
    w.zetaFields = {"Edit62", "Edit64", "Edit66", "Edit68", "Edit70"};
    w.qMax = qMax;
    w.alpha = run.required("Edit2");
    w.bh = run.required("Edit19");
    w.mh = run.required("Edit21");
    w.s1 = run.required("Edit4");
    w.s = run.required("Edit3");
    const double beta = run.required("Edit6");
    const double phi = run.required("Edit7");
    const double qMin = run.required("Edit9");
    const double qStep = run.required("Edit23");
    w.bp = run.required("Edit25");
    w.Bp = run.required("Edit58");
    const double sigma = run.required("Edit138");
    for (std::size_t i = 0; i < 5; ++i)
        w.nk[i] = run.optional(w.nkFields[i]);
    for (std::size_t i = 0; i < 5; ++i)
        w.zeta[i] = run.optional(w.zetaFields[i]);
    const double alpha = w.alpha;
    const double s = w.s;
    const double Bp = w.Bp;

    if (!admitSeries(run, message, qMin, qMax, qStep, channel.J))
        return;
    applyNoContraction(run, w);
    std::vector<Discharge> series = seriesWithTailwater(run, grid, qMin, qMax, qStep, channel);
    const WeirResult weir = weirHeads(run, grid, w, series);
    const std::size_t N = series.size();

    // The jump at d = 0 for every discharge with a positive head.
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        if (!x.hasHead || !(x.h > 0))
            continue;
        const double E0 = chk(s + x.h0);
        const double q = fdiv(x.Q, Bp);
        const Contracted c =
            contractedDepth(q, E0, phi, contractedStartQ(q, E0, phi), Guard::Guarded);
        if (!c.ok()) {
            run.setCell(grid, 3, row, "chyba");
            continue;
        }
        x.h1 = c.h1;
        x.h2 = conjugateDepth(q, x.h1, beta);
        run.setCell(grid, 3, row, run.f2(x.h1));
        run.setCell(grid, 4, row, run.f2(x.h2));
    }

    // Basin depth for every discharge whose jump lies across the critical depth.
    double h1Last = 0, h2Last = 0, hdLast = 0;
    for (std::size_t k = 0; k < N; ++k) {
        Discharge& x = series[k];
        const int row = static_cast<int>(k) + 1;
        h1Last = x.h1;
        h2Last = x.h2;
        hdLast = x.hd;
        const double hk = criticalDepth(x.Q, Bp, alpha);
        if (x.h1 >= hk || hk >= x.h2)
            continue;
        double d = 0;
        if (fdiv(x.hd, x.h2) < sigma) {
            const double E0 = chk(s + x.h0);
            const double q = fdiv(x.Q, Bp);
            const BasinDepth bd =
                ordinaryBasinDepth(x.Q, q, Bp, x.hd, E0, phi, beta, sigma, Guard::Unguarded);
            if (bd.evaluated) {
                h1Last = bd.h1;
                h2Last = bd.h2;
            }
            if (!bd.ok) {
                run.setCell(grid, 5, row, "chyba");
                continue;
            }
            d = bd.d;
        }
        run.setCell(grid, 5, row, run.f2(d));
        x.d = d;
    }

    // Report, design row and the output fields.
    const Discharge& last = series[N - 1];
    const bool report =
        last.hd <= s && weir.state.b0 > 0 && weir.hn > 0 && h1Last > 0 && h2Last > 0;
    const int D = designRow(series);
    const bool outputs = D >= 0 && h1Last > 0 && h2Last > 0;
    if (report) {
        Report r;
        r.fileName = pageSpec(PageId::VmkOv).reportFile;
        r.separator = run.sep();
        for (const Discharge& x : series)
            r.lines.push_back({x.Q, x.hd, x.h0, x.h1, x.h2, x.d});
        if (outputs) {
            const Discharge& y = series[static_cast<std::size_t>(D)];
            r.closed = true;
            r.design = {y.Q, y.hd, y.h0, y.h1, y.h2, y.d};
        }
        run.writeReport(std::move(r));
    }
    if (!outputs)
        return;
    const Discharge& y = series[static_cast<std::size_t>(D)];
    const double dStar = y.d;
    run.setField("Edit20", run.f2(dStar));
    run.setField("Edit5", run.f2(y.hd));
    run.setField("Edit30", run.f2(y.v0));
    run.setField("Edit8", run.f2(y.h0));
    run.setField("Edit22", run.f1(y.Q));
    run.setField("Edit11", run.f2(y.h1));
    run.setField("Edit12", run.f2(y.h2));
    run.setField(message, "");
    run.setField("Edit14", jumpKind(y.hd, h2Last));
    run.setField("Edit27", jumpKind(chk(hdLast + dStar), h2Last));
    // K and L_v from the jump of the last discharge as its search left it.
    const double K = basinLengthCoefficient(fdiv(h2Last, h1Last));
    run.setField("Edit10", run.f1(K));
    run.setField("Edit28", run.f1(chk(chk(h2Last - h1Last) * K)));
}

} // namespace brolk::pages
