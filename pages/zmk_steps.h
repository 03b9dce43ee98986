#pragma once
// Steps shared by the pages on entered rating curves (ZMK): the rows of the
// input table that a run computes.

#include "core/divergent.h"
#include "core/jump.h"
#include "pages/run.h"

#include <functional>
#include <optional>
#include <span>

namespace brolk::pages {

// One row of the input table, read as numbers.
struct ZmkRow {
    int row = 0; // data row, 1 …
    double Q = 0;
    double hd = 0;
    double h = 0;
    double vp = 0;
};

// Calls `body` for the rows 1 … n of the page's input table. Rows beyond the
// table read as empty; a row with an empty cell is passed over; the four
// cells of every other row are read as required decimals, and a text that is
// not a number ends the run at that row.
// The rows of a long table are computed on several threads: `body` gets the
// run to write the row's effects to (not always `run`) and must not carry
// anything from one row to the next. The effects reach `run` in row order
// (a run with a sink hands each chunk of rows on as it completes), and an
// error ends the run where a loop over the rows would end it.
void forEachRow(Run& run, const Roles& f, int n,
                const std::function<void(Run&, const ZmkRow&)>& body);

// A ZMK page: its fields read in the page's own order (the row count among
// them), σ below 100 on a divergent page (the ratio 100 marks an abandoned
// depth search), the page's structure for the section, then `row` for every
// row of the table that forEachRow computes.
using TableRow = void (*)(Run& run, const Roles& f, const PageInputs& in, const ZmkRow& x);
void runTablePage(Run& run, PageId page, std::span<const In> order, TableRow row);

// The jump of a plain basin on the unlowered floor from the contracted depth
// c of the unit discharge q: "chyba" in column 0 when the iteration failed
// (false: the row ends there); otherwise h1, h2 by `conjugate` (the page's
// form of the relation), and h1, h2 and the jump kind at d = 0 in columns
// 0–2 and on the chart.
using Conjugate = double (*)(double q, double h1, double beta);
bool plainJumpAtZero(Run& run, const Roles& f, const PageInputs& in, const ZmkRow& x,
                     PlotRow& chart, const core::Contracted& c, double q, Conjugate conjugate,
                     double& h1, double& h2);

// A plain basin of depth d with the jump h1, h2 in it: d and the jump kind in
// columns 3 and 4, then K and L_v = K·(h2 − h1) (plus the jet from a můstek)
// in columns 5 and 6, and the chart. No jump forms when L_v is not positive:
// "chyba" in column 6.
void writePlainBasin(Run& run, const std::string& grid, const ZmkRow& x, PlotRow& chart, double d,
                     double h1, double h2, std::optional<double> jet = std::nullopt);

// The depth a divergent search found: d and the jump kind in the basin in
// columns 5 and 6, and the chart.
void writeDivergentDepth(Run& run, const std::string& grid, const ZmkRow& x, PlotRow& chart,
                         const core::DivergentDepth& dd);

// The computed values of one row for the chart and the sketch.
PlotRow& plotRow(Run& run, const ZmkRow& r, double sigma);

} // namespace brolk::pages
