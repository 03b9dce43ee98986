#pragma once
// The project file: the inputs of the pages as a positional text file in
// Windows-1250 with CR LF line ends (112 fixed lines, then the rows of the
// two entered rating tables).

#include "pages/state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brolk::files {

// The largest project file that is opened. Two tables of 1,000,000 rows with
// long numbers stay below it; a larger file is refused, not read.
inline constexpr std::uint64_t kMaxProjectBytes = std::uint64_t{128} << 20;

// Saves the inputs of `s` to `path` ("Uložit"). The previous file is replaced
// only when the whole new file was written. Returns the error text, if any;
// on error nothing on disk changed.
std::optional<std::string> saveProject(const pages::State& s, const std::string& path);

// Opens `path` into `s` ("Otevrit"): all or nothing. Only a regular file of
// at most kMaxProjectBytes is read, line by line. Returns the error text, if
// any; on error `s` is unchanged.
std::optional<std::string> openProject(pages::State& s, const std::string& path, char separator);

// A saved text that loses characters: the code page has no place for them
// and the file gets "?" instead.
struct LostCharacters {
    std::string where; // the field ("Edit9") or cell ("StringGrid2:COL:ROW")
    std::string chars; // the characters lost, each once, in order of appearance
};
// What saving `s` would lose, in the order of the file.
std::vector<LostCharacters> charactersLostOnSaving(const pages::State& s);

} // namespace brolk::files
