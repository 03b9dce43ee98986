#pragma once
// The design checks: after a run, what an engineer must know about its
// inputs and results before using them. A pure function of the page's
// inputs and its run result (the run's own values at full precision).

#include "pages/engine.h"
#include "pages/state.h"

#include <string>
#include <vector>

namespace brolk::pages {

enum class Severity {
    Error,   // "chyba": the result is not usable as it stands
    Warning, // "varování": outside the method's range or physically doubtful
    Note,    // "poznámka": for information
};

// "chyba", "varování", "poznámka".
const char* severityWord(Severity s);

struct Finding {
    Severity severity = Severity::Note;
    std::string field; // the control it concerns ("Edit104"), "" when none
    int row = -1;      // the data row of the result grid (1 …) it concerns, -1 when none
    std::string text;  // Czech, naming the quantity, its value and the limit
};

// The findings of a run of `page` on `inputs` (the state the run read), in
// order: inputs first, then results, method limits and comparisons.
std::vector<Finding> checkRun(PageId page, const State& inputs, const RunResult& run,
                              char separator);

} // namespace brolk::pages
