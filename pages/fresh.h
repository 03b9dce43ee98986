#pragma once
// A page as a run finds it. brolk-cli starts every run from a fresh page;
// the window makes the page fresh before each run, so that every cell and
// field a run leaves shows this run's value, or what a fresh page shows
// where the run writes none (an empty cell, the start text of an output
// field). The inputs are not touched.

#include "pages/controls.h"
#include "pages/state.h"

namespace brolk::pages {

// Output fields and the message field of the page to their start texts,
// every data cell of its result grid empty; the result grid of a VMK page to
// its start row count, that of a ZMK page to the rows of its input table.
void freshResults(State& s, PageId page);

} // namespace brolk::pages
