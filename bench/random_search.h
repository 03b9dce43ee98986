#pragma once
// A random search of inputs per VMK page for the slowest runs.

#include "pages/state.h"

#include <functional>
#include <string>

namespace brolk::bench {

// Runs `n` random inputs on each VMK page, starting from `example(page)`,
// and prints the slowest 10 of each page.
int randomSearch(int n, unsigned seed,
                 const std::function<pages::State(const std::string&)>& example);

} // namespace brolk::bench
