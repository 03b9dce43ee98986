#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in the
// same folder, which then replaces the target by a rename.

#include <optional>
#include <string>

namespace brolk::files {

enum class WriteFailure {
    Create, // no file could be made in the target's folder
    Write,  // writing, flushing or replacing failed; the target is unchanged
};

// A symbolic link stays a link (the file it points at is replaced); a
// replaced file keeps its permissions, a new one gets 0666 less the umask.
// No temporary file is left behind.
std::optional<WriteFailure> writeFileAtomically(const std::string& path, const std::string& bytes);

// "Soubor 'path' nelze vytvořit." / "Soubor 'path' nelze uložit."
std::string writeFailureText(WriteFailure failure, const std::string& path);

} // namespace brolk::files
