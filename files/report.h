#pragma once
// Report files of the VMK pages: "Q hd hp0 h1 h2 d", one line per discharge,
// "max" and the design line; Windows-1250, CR LF.

#include "files/status.h"
#include "pages/engine.h"

#include <string>

namespace brolk::files {

// The bytes of the report file.
std::string reportBytes(const pages::Report& report);

// Writes the report into `directory` (the current directory when empty),
// whole or not at all: a temporary file in the same directory is renamed over
// the old report. A report file that is a symbolic link is refused, not
// followed. Returns the Status of the write.
Status writeReport(const pages::Report& report, const std::string& directory = {});

// Absolute path the report lands at (for the status bar).
std::string reportPath(const pages::Report& report, const std::string& directory = {});

} // namespace brolk::files
