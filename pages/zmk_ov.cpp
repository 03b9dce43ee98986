// Page ZMK-OV: plain stilling basin below a weir on an entered rating table.
// Each row (Q, hd, h, vp) gives the jump on the unlowered floor, the basin
// depth that submerges it by σ, and the basin length.

#include "core/jump.h"
#include "core/numbers.h"
#include "pages/run.h"

#include <algorithm>

namespace brolk::pages {

using namespace core;

void runZmkOv(Run& run) {
    const std::string in = "StringGrid2";
    const std::string out = "StringGrid3";

    const double sigma = run.required("Edit163");
    const double b = run.required("Edit26");
    const double s = run.required("Edit29");
    const double phi = run.required("Edit31");
    const double beta = run.required("Edit32");
    const int n = run.whole("Edit24");
    const double alpha = run.required("Edit180");
    if (n <= 0)
        return;

    // Rows beyond the grid hold no cells and are passed over like empty rows.
    const int rows = std::min(n, run.rowCount(in) - 1);
    for (int r = 1; r <= rows; ++r) {
        const std::string& cQ = run.cell(in, 0, r);
        const std::string& cHd = run.cell(in, 1, r);
        const std::string& cH = run.cell(in, 2, r);
        const std::string& cVp = run.cell(in, 3, r);
        if (cQ.empty() || cHd.empty() || cH.empty() || cVp.empty())
            continue;
        const double Q = run.decimalCell(in, 0, r);
        const double hd = run.decimalCell(in, 1, r);
        const double h = run.decimalCell(in, 2, r);
        const double vp = run.decimalCell(in, 3, r);

        // Energy head above the crest, then above the floor of a basin of depth 0.
        const double h0 = chk(fdiv(chk(chk(alpha * vp) * vp), 19.6131) + h);
        const double E0 = chk(s + h0);
        const double q = fdiv(Q, b);

        const Contracted c =
            contractedDepth(q, E0, phi, contractedStartQ(q, E0, phi), Guard::Guarded);
        if (!c.ok()) {
            run.setCell(out, 0, r, "chyba");
            continue;
        }
        double h1 = c.h1;
        double h2 = conjugateDepth(q, h1, beta);
        run.setCell(out, 0, r, run.f2(h1));
        run.setCell(out, 1, r, run.f2(h2));
        run.setCell(out, 2, r, jumpKind(hd, h2));
        if (h1 <= 0 || h2 <= 0)
            continue;

        // The basin is deepened when hd/h2 falls below 1.05 (the constant,
        // not σ); the search then runs until the ratio exceeds σ.
        double d = 0;
        if (fdiv(hd, h2) < 1.05) {
            const BasinDepth bd =
                ordinaryBasinDepth(Q, q, b, hd, E0, phi, beta, sigma, Guard::Guarded);
            if (!bd.ok) {
                run.setCell(out, 4, r, "chyba");
                continue;
            }
            d = bd.d;
            h1 = bd.h1;
            h2 = bd.h2;
        }
        run.setCell(out, 3, r, run.f2(d));
        run.setCell(out, 4, r, jumpKind(chk(hd + d), h2));

        // Basin length from the jump in the lowered basin.
        const double K = basinLengthCoefficient(fdiv(h2, h1));
        const double Lv = chk(chk(h2 - h1) * K);
        if (Lv <= 0) {
            // No jump forms (h2 not above h1): there is no basin length.
            run.setCell(out, 6, r, "chyba");
            continue;
        }
        run.setCell(out, 5, r, run.f1(K));
        run.setCell(out, 6, r, run.f1(Lv));
    }
}

} // namespace brolk::pages
