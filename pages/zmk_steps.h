#pragma once
// Steps shared by the pages on entered rating curves (ZMK): the rows of the
// input table that a run computes.

#include "pages/run.h"

#include <functional>

namespace brolk::pages {

// One row of the input table, read as numbers.
struct ZmkRow {
    int row = 0; // data row, 1 …
    double Q = 0;
    double hd = 0;
    double h = 0;
    double vp = 0;
};

// Calls `body` for the rows 1 … n of the page's input table in order. Rows
// beyond the table read as empty; a row with an empty cell is passed over; the
// four cells of every other row are read as required decimals, and a text
// that is not a number ends the run at that row.
void forEachRow(Run& run, const Roles& f, int n, const std::function<void(const ZmkRow&)>& body);

// The computed values of one row for the chart and the sketch.
PlotRow& plotRow(Run& run, const ZmkRow& r, double sigma);

} // namespace brolk::pages
