#pragma once
// Windows-1250 code page: the 8-bit encoding of the project and report files.

#include <string>
#include <string_view>

namespace brolk::files {

// UTF-8 to Windows-1250; a character outside the code page becomes '?'.
std::string toCp1250(std::string_view utf8);
// Windows-1250 to UTF-8; bytes the code page leaves undefined become U+FFFD.
std::string fromCp1250(std::string_view bytes);

} // namespace brolk::files
