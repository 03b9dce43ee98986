#pragma once
// Windows-1250 code page: the 8-bit encoding of the project and report files.

#include <string>
#include <string_view>

namespace brolk::files {

// UTF-8 to Windows-1250; a character outside the code page becomes '?'.
std::string toCp1250(std::string_view utf8);
// Windows-1250 to UTF-8; bytes the code page leaves undefined become U+FFFD.
std::string fromCp1250(std::string_view bytes);

// The characters of a UTF-8 text that toCp1250 turns into '?', each once, in
// order of appearance (a malformed byte shows as U+FFFD).
std::string charactersOutsideCp1250(std::string_view utf8);

// Whether `text` is well-formed UTF-8.
bool isUtf8(std::string_view text);
// `text` with every malformed UTF-8 byte replaced by U+FFFD.
std::string asValidUtf8(std::string_view text);

// A file name as the user reads it in a message: UTF-8 as it is, any other
// bytes read as Windows-1250 (names from older systems).
std::string displayName(std::string_view path);

} // namespace brolk::files
