#pragma once
// brolk-cli [--project FILE] [--set NAME=TEXT]... [--info KEY=TEXT]... [--save FILE] [--json]
// [--csv FILE] [--pdf FILE] [--strict] [PAGE]

#include <ostream>
#include <string>
#include <vector>

namespace brolk::cli {

// Exit status: 0 the run completed, 1 it ended with an error, 2 usage error,
// 3 with --strict: the design checks found a "chyba" or "varování" (a page
// that refused its inputs with its message among them).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           char separator);

} // namespace brolk::cli
