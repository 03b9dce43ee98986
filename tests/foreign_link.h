#pragma once
// Symbolic links that belong to another user, as a save sees them. Run as
// root, a test gives the link to another user for real; otherwise the save's
// owner check is replaced, for as long as a ForeignLinks lives, by one that
// reports the links planted through it as another user's.

#include "files/atomic_write.h"

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace brolk::testing {

inline constexpr uid_t kOtherUser = 4242;

class ForeignLinks {
  public:
    ForeignLinks() { previous_ = files::setLinkOwnerCheck(&ForeignLinks::owner); }
    ~ForeignLinks() {
        files::setLinkOwnerCheck(previous_);
        planted().clear();
    }
    ForeignLinks(const ForeignLinks&) = delete;
    ForeignLinks& operator=(const ForeignLinks&) = delete;

    // Makes `link` lead to `target`, as a link of kOtherUser.
    void plant(const std::filesystem::path& link, const std::filesystem::path& target) {
        if (::symlink(target.c_str(), link.c_str()) != 0)
            throw std::runtime_error("cannot plant " + link.string());
        if (::geteuid() == 0 && ::lchown(link.c_str(), kOtherUser, kOtherUser) != 0)
            throw std::runtime_error("cannot give away " + link.string());
        struct stat st {};
        ::lstat(link.c_str(), &st);
        planted().insert({st.st_dev, st.st_ino});
    }

  private:
    static std::set<std::pair<dev_t, ino_t>>& planted() {
        static std::set<std::pair<dev_t, ino_t>> links;
        return links;
    }
    static uid_t owner(const std::string& link, uid_t seen) {
        struct stat st {};
        if (::lstat(link.c_str(), &st) == 0 && planted().count({st.st_dev, st.st_ino}))
            return kOtherUser;
        return seen;
    }
    files::LinkOwnerCheck previous_ = nullptr;
};

// A folder open to everyone with the sticky bit, like the system's
// temporary folder.
inline void makeSticky(const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 01777);
}

} // namespace brolk::testing
