#pragma once
// What a brolk-cli command line asks for, read apart from running it: one
// reader of the switches for a single run and for a batch (--batch), so that
// a switch means the same in both and is refused in the same words.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brolk::cli {

// A command line that cannot be read: its message in Czech (the usage text
// is added by the caller).
struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

struct Options {
    std::optional<std::string> project;
    std::vector<std::string> sets;
    std::vector<std::string> infos; // --info KEY=TEXT
    std::optional<std::string> save;
    bool json = false;
    bool strict = false; // exit 3 on a "chyba" or "varování" finding
    std::optional<std::string> page;
    std::optional<std::string> csv, pdf; // exports of the page after its run
    std::string reportDir;               // empty: the current folder
    std::optional<std::string> fieldsOf; // --fields: the page whose controls are listed
    std::optional<std::string> vary;     // --vary EditN=VALUES
    std::optional<std::string> table;    // --table FILE: the rating table of a ZMK page
    std::optional<std::string> tableColumns;
    std::optional<std::string> section; // --section FILE.dxf|FILE.svg
    char decimal = 0;     // --decimal: the decimal mark of --csv and --pdf, 0 the regional one
    bool help = false;    // --help or -h: nothing after it is read
    bool version = false; // --version: likewise
    // --batch LIST|FOLDER and its number of designs run side by side
    // (0: by the machine's cores).
    std::string batchList;
    unsigned jobs = 0;
};

// Which command the arguments are read for: a batch takes only --batch,
// --report-dir, --set, --strict, --json, --jobs and a page.
enum class Command { Single, Batch };

// Reads the arguments in their order; throws UsageError on the first one
// that cannot be read.
Options parseOptions(const std::vector<std::string>& args, Command command);

// A name or text as it is echoed in a message: valid UTF-8, and short.
std::string shown(std::string_view text);

} // namespace brolk::cli
