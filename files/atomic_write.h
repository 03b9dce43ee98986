#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in the
// same directory, which then replaces the target by a rename.

#include <optional>
#include <string>

namespace brolk::files {

// Returns the system's reason when the file could not be written; the target
// is then unchanged and no temporary file is left behind.
std::optional<std::string> writeFileAtomically(const std::string& path, const std::string& bytes);

} // namespace brolk::files
