#pragma once
// brolk-cli's own messages in the user's words (Czech), each written once and
// named by what went wrong.

#include <string>
#include <string_view>

namespace brolk::cli {

// The faults of a command line; `detail` is the switch or text concerned.
enum class Usage {
    NeedsValue,     // "--csv potřebuje hodnotu"
    DecimalMark,    // --decimal other than "," or "."
    VaryTwice,      // a second --vary
    ReportDirEmpty, // --report-dir ""
    UnknownSwitch,  // a switch brolk-cli does not know
    OnePage,        // a second page
    NotInBatch,     // a switch a batch does not take
    JobsCount,      // --jobs not a number from 1 to 9999
    BatchNeedsList, // --batch without its list
};

std::string usageMessage(Usage fault, std::string_view detail = {});

} // namespace brolk::cli
