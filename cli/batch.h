#pragma once
// brolk-cli --batch LIST: many designs in one process, one JSON line each.

#include <ostream>
#include <string>
#include <vector>

namespace brolk::cli {

// Whether the arguments ask for a batch (they hold --batch).
bool isBatch(const std::vector<std::string>& args);

// Runs the designs of a batch list or of a folder of project files and
// writes one JSON object per design and line, in the order of the list.
// Exit status: 0 every design completed, 1 some design ended with an error,
// 2 usage error of the batch itself, 3 with --strict: no design failed but
// the checks of some found a "chyba" or "varování".
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             char separator);

// One design of a batch list line: the arguments of its single run, or the
// error of a line that cannot be read. Exposed for the tests.
struct BatchLine {
    std::string project;           // the project file as written
    std::string page;              // empty: the batch's page
    std::vector<std::string> sets; // NAME=TEXT items
    std::string error;             // non-empty: the line is not a design
};
// Reads one line of a batch list; false for a blank or comment line.
bool parseBatchLine(const std::string& line, BatchLine& design);

} // namespace brolk::cli
