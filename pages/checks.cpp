#include "pages/checks.h"

namespace brolk::pages {

const char* severityWord(Severity s) {
    switch (s) {
    case Severity::Error:
        return "chyba";
    case Severity::Warning:
        return "varování";
    case Severity::Note:
        return "poznámka";
    }
    return "";
}

std::vector<Finding> checkRun(PageId, const State&, const RunResult&, char) {
    // The checks themselves follow.
    return {};
}

} // namespace brolk::pages
