#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in the
// same folder, which then replaces the target by a rename.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brolk::files {

// Writes `bytes` to `path`. Returns the error text (naming the file and the
// system's reason in Czech); on error the target is unchanged.
//
// - A symbolic link stays a link: the file it points at is replaced. A link
//   that points nowhere or into a loop is refused.
// - Only a regular file is replaced: a folder, a device, a pipe or a socket
//   is refused, and so is a write-protected file.
// - The replaced file keeps its permissions and its owner; a file whose owner
//   cannot be kept, or that has other hard links (a rename would split them),
//   is refused with a message saying so. A new file gets 0666 less the umask.
// - The file and its folder are synced before success is reported.
// - No temporary file is left behind; those that a killed process left for
//   the same target are removed on the next save.
std::optional<std::string> writeFileAtomically(const std::string& path, const std::string& bytes);

// The same for a file produced piece by piece: `produce` hands consecutive
// pieces to its argument, which buffers them and writes them out, so that a
// large file is never held whole in memory.
using ByteSink = std::function<void(std::string_view)>;
std::optional<std::string> writeFileAtomically(const std::string& path,
                                               const std::function<void(const ByteSink&)>& produce);

// The name of the temporary files of `target` begins with this (for tests):
// "." + the target's file name + ".brolk-"; then the process id, "-", a
// counter and ".tmp".
std::string temporaryPrefix(const std::string& fileName);

} // namespace brolk::files
