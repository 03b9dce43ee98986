#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in the
// same folder, which then replaces the target by a rename.

#include "files/status.h"

#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace brolk::files {

// What a save does when the target itself is a symbolic link.
enum class FinalLink {
    Follow, // the file the link leads to is replaced, if the link may be followed
    Refuse, // refused: a file of the program's own (a report) is never written through a link
};

// Writes `bytes` to `path`. Returns the failure's Status (its code tells a
// refusal of the target from a fault while writing: a full disk is
// Code::WriteFailed with ENOSPC); on failure the target is unchanged.
//
// - A symbolic link stays a link: the file it points at is replaced. Every
//   link on the way, the target's and its folders', is followed only when
//   linkMayBeFollowed allows it; a link of another user is refused. A link
//   that points nowhere or into a loop is refused, and with
//   FinalLink::Refuse a target that is a link at all.
// - Only a regular file is replaced: a folder, a device, a pipe or a socket
//   is refused, and so is a write-protected file.
// - The replaced file keeps its permissions and its owner; a file whose owner
//   cannot be kept, or that has other hard links (a rename would split them),
//   is refused with a message saying so. A new file gets 0666 less the umask.
// - A folder the user may not write to is named as the reason: the new file
//   is made beside the old one, so not even a writable file is replaced there.
// - The file and its folder are synced before success is reported.
// - No temporary file is left behind; those that a killed process left for
//   the same target are removed on the next save.
Status writeFileAtomically(const std::string& path, const std::string& bytes,
                           FinalLink finalLink = FinalLink::Follow);

// The same for a file produced piece by piece: `produce` hands consecutive
// pieces to its argument, which buffers them and writes them out, so that a
// large file is never held whole in memory.
using ByteSink = std::function<void(std::string_view)>;
Status writeFileAtomically(const std::string& path,
                           const std::function<void(const ByteSink&)>& produce,
                           FinalLink finalLink = FinalLink::Follow);

// The refusal writeFileAtomically would give for `path` before it writes a
// byte, if any: a link that may not be followed, a target that is not a
// regular writable file. (brolk-cli looks at its export files before a run.)
Status refusedTarget(const std::string& path, FinalLink finalLink = FinalLink::Follow);

// Whether a save may follow a symbolic link owned by `linkOwner` that stands
// in a folder owned by `folderOwner`, for `user` (the user running Brolk):
// only a link of the user's own or of root's, whoever owns the folder. Anyone
// may put a link into a folder open to all, such as the system's temporary
// folder, or into a folder of their own there; a save that followed it would
// replace whatever file of the user's the link names.
bool linkMayBeFollowed(uid_t user, uid_t linkOwner, uid_t folderOwner);

// The owner of a symbolic link as linkMayBeFollowed sees it: the owner the
// file system reports, unless a check is put in. Tests that cannot plant a
// link as another user put in one that makes it look like another's.
// Returns the check in place before; nullptr is the file system's word.
using LinkOwnerCheck = uid_t (*)(const std::string& link, uid_t owner);
LinkOwnerCheck setLinkOwnerCheck(LinkOwnerCheck check);

// The name of the temporary files of `target` begins with this (for tests):
// "." + the target's file name + ".brolk-"; then the process id, "-", a
// counter and ".tmp".
std::string temporaryPrefix(const std::string& fileName);

} // namespace brolk::files
