#pragma once
// The project file: the inputs of the pages as a positional text file in
// Windows-1250 with CR LF line ends (112 fixed lines, then the rows of the
// two entered rating tables).

#include "pages/state.h"

#include <optional>
#include <string>

namespace brolk::files {

// Saves the inputs of `s` to `path` ("Uložit"). The previous file is replaced
// only when the whole new file was written. Returns the error text, if any;
// on error nothing on disk changed.
std::optional<std::string> saveProject(const pages::State& s, const std::string& path);

// Opens `path` into `s` ("Otevrit"): all or nothing. Returns the error text,
// if any; on error `s` is unchanged.
std::optional<std::string> openProject(pages::State& s, const std::string& path, char separator);

} // namespace brolk::files
