#include "pages/zmk_steps.h"

#include <algorithm>

namespace brolk::pages {

void forEachRow(Run& run, const Roles& f, int n, const std::function<void(const ZmkRow&)>& body) {
    const std::string& in = f.inputGrid;
    const int rows = std::min(n, run.rowCount(in) - 1);
    for (int r = 1; r <= rows; ++r) {
        const std::string& cQ = run.cell(in, 0, r);
        const std::string& cHd = run.cell(in, 1, r);
        const std::string& cH = run.cell(in, 2, r);
        const std::string& cVp = run.cell(in, 3, r);
        if (cQ.empty() || cHd.empty() || cH.empty() || cVp.empty())
            continue;
        ZmkRow x;
        x.row = r;
        // A cell that is not a number ends the run naming its row and column.
        x.Q = run.decimalCell(in, 0, r);
        x.hd = run.decimalCell(in, 1, r);
        x.h = run.decimalCell(in, 2, r);
        x.vp = run.decimalCell(in, 3, r);
        body(x);
    }
}

PlotRow& plotRow(Run& run, const ZmkRow& r, double sigma) {
    Plot& plot = run.result().plot;
    plot.valid = true;
    plot.sigma = sigma;
    PlotRow p;
    p.row = r.row;
    p.Q = r.Q;
    p.hd = r.hd;
    plot.rows.push_back(p);
    return plot.rows.back();
}

} // namespace brolk::pages
