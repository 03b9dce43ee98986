#pragma once
// Steps shared by the pages on entered rating curves (ZMK): the rows of the
// input table that a run computes.

#include "pages/run.h"

#include <functional>

namespace brolk::pages {

// The fields of a ZMK page, read in the page's own order (the row count
// among them); on a divergent page σ must then lie below 100, the ratio that
// marks an abandoned depth search. `rows` is the row count.
struct TableInputs {
    Inputs v;
    int rows = 0;
};
TableInputs readTableInputs(const Run& run, PageId page, std::initializer_list<In> order);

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
// anything from one row to the next. The effects reach `run` in row order,
// and an error ends the run where a loop over the rows would end it.
void forEachRow(Run& run, const Roles& f, int n,
                const std::function<void(Run&, const ZmkRow&)>& body);

// The computed values of one row for the chart and the sketch.
PlotRow& plotRow(Run& run, const ZmkRow& r, double sigma);

} // namespace brolk::pages
