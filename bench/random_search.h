#pragma once
// A random search of inputs per VMK page for the slowest runs.

#include "pages/state.h"

#include <functional>
#include <string>

namespace brolk::bench {

// Runs `n` random inputs on each VMK page, starting from `example(page)`,
// and prints the slowest 10 of each page. With `compare`, every input is run
// again with the literal walks (one page at a time) and the runs that differ
// are counted and shown; returns 1 when any does.
int randomSearch(int n, unsigned seed,
                 const std::function<pages::State(const std::string&)>& example,
                 bool compare = false);

} // namespace brolk::bench
