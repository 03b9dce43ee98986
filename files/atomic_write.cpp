#include "files/atomic_write.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brolk::files {

namespace {

constexpr std::size_t kBlock = 1 << 16;

Status failed(Code code, const std::string& path, int osError = 0) {
    return Status::failure(code, path, osError);
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder part and the name part of a path ("." for a bare name).
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the temporary files of `name` in `folder` whose process is gone.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        if (entry.size() <= prefix.size() + 4 || entry.substr(0, prefix.size()) != prefix ||
            entry.substr(entry.size() - 4) != ".tmp")
            continue;
        // "<pid>-<counter>.tmp"
        const std::string_view rest = entry.substr(prefix.size());
        long pid = 0;
        std::size_t i = 0;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < INT_MAX)
            pid = pid * 10 + (rest[i++] - '0');
        if (i == 0 || i >= rest.size() || rest[i] != '-' || pid <= 0 || pid >= INT_MAX)
            continue;
        if (pid == ::getpid())
            continue; // a save of this process may be writing it now
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue; // the process still runs (or is not ours to judge)
        ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

// A path's parts between its slashes, without empty ones and ".".
std::vector<std::string> partsOf(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(at, slash - at);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        at = slash + 1;
    }
    return parts;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A folder as the user reads it in a message: absolute.
std::string shownFolder(const std::string& folder) {
    std::error_code ec;
    std::string shown = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (ec)
        shown = folder;
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    return shown;
}

std::string userName(uid_t uid) {
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return {}; // the message names it by its number
}

// Why a file that is not a regular one is not replaced.
Status notRegular(const std::string& path, mode_t mode) {
    if (S_ISDIR(mode))
        return failed(Code::CannotSave, path, EISDIR);
    if (S_ISFIFO(mode))
        return failed(Code::IsPipe, path);
    if (S_ISSOCK(mode))
        return failed(Code::IsSocket, path);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return failed(Code::IsDevice, path);
    return failed(Code::NotRegular, path);
}

// The temporary file beside the target cannot be made.
Status cannotCreate(const std::string& path, const std::string& folder, bool exists, int error) {
    if (error == EACCES || error == EPERM) {
        Status s = failed(exists ? Code::ReplaceNotPossible : Code::FolderNotWritable, path, error);
        s.other = shownFolder(folder);
        return s;
    }
    if (error == ENOENT)
        return failed(Code::FolderMissing, path, error);
    return failed(exists ? Code::CannotSave : Code::CannotCreate, path, error);
}

LinkOwnerCheck linkOwnerCheck = nullptr;

// The kernel's limit of links followed in one path.
constexpr int kMaxLinks = 40;

struct Target {
    std::string path; // every symbolic link on the way resolved
    bool exists = false;
    struct stat old {};
};

// The file a save replaces: `path` itself, or for a symbolic link the file it
// leads to. The links are resolved here part by part, as the system would,
// so that each one is followed only when linkMayBeFollowed allows it. Returns
// the refusal when the target may not be replaced.
Status resolveTarget(const std::string& path, FinalLink finalLink, Target& t) {
    if (path.back() == '/') { // the name of a folder
        struct stat st {};
        const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return failed(Code::CannotSave, path, folder ? EISDIR : ENOTDIR);
    }
    std::vector<std::string> pending = partsOf(path);
    std::reverse(pending.begin(), pending.end());
    std::string done = path.front() == '/' ? "/" : ""; // resolved so far, no link in it
    int links = 0;
    while (!pending.empty()) {
        const std::string at = joined(done, pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT && last) {
                t.path = at; // a new file
                return {};
            }
            if (errno == ENOENT)
                return failed(Code::FolderMissing, path, errno);
            return failed(Code::CannotSave, path, errno);
        }
        if (!S_ISLNK(st.st_mode)) {
            if (last) {
                t.path = at;
                t.exists = true;
                t.old = st;
                return {};
            }
            if (!S_ISDIR(st.st_mode))
                return failed(Code::CannotSave, path, ENOTDIR);
            done = at;
            continue;
        }

        if (last && finalLink == FinalLink::Refuse)
            return failed(Code::LinkRefused, path);
        if (++links > kMaxLinks)
            return failed(Code::CannotSave, path, ELOOP);
        struct stat folder {};
        if (::stat(done.empty() ? "." : done.c_str(), &folder) != 0)
            return failed(Code::CannotSave, path, errno);
        const uid_t owner = linkOwnerCheck ? linkOwnerCheck(at, st.st_uid) : st.st_uid;
        if (!linkMayBeFollowed(::geteuid(), owner, folder.st_uid)) {
            Status s = failed(Code::ForeignLink, path);
            s.other = last ? std::string() : at;
            s.user = userName(owner);
            s.number = owner;
            return s;
        }
        if (last) {
            // What the link leads to as the system sees it: a pipe or a
            // terminal behind /dev/stdout has no name to go on with.
            struct stat end {};
            if (::stat(at.c_str(), &end) != 0) {
                if (errno == ENOENT)
                    return failed(Code::DanglingLink, path, errno);
                return failed(Code::CannotSave, path, errno);
            }
            if (!S_ISREG(end.st_mode))
                return notRegular(path, end.st_mode);
        }
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n < 0)
            return failed(Code::CannotSave, path, errno);
        if (static_cast<std::size_t>(n) >= to.size()) // grew since lstat
            return failed(Code::CannotSave, path, ENAMETOOLONG);
        to.resize(static_cast<std::size_t>(n));
        if (!to.empty() && to.front() == '/')
            done = "/";
        std::vector<std::string> more = partsOf(to);
        pending.insert(pending.end(), more.rbegin(), more.rend());
    }
    return failed(Code::CannotSave, path, EISDIR); // ".", "/" or a link to one
}

// Whether a file that exists may be replaced.
Status replaceable(const std::string& path, const Target& t) {
    if (!S_ISREG(t.old.st_mode))
        return notRegular(path, t.old.st_mode);
    if ((t.old.st_mode & 0222) == 0)
        return failed(Code::WriteProtected, path);
    if (::access(t.path.c_str(), W_OK) != 0) // not ours to write, or a read-only file system
        return failed(Code::CannotSave, path, errno);
    if (t.old.st_nlink > 1) {
        Status s = failed(Code::HardLinks, path);
        s.number = t.old.st_nlink;
        return s;
    }
    return {};
}

// The target of a save, resolved, or the reason it is refused.
Status checkedTarget(const std::string& path, FinalLink finalLink, Target& t) {
    if (path.empty())
        return failed(Code::NoNameToSave, path);
    if (Status refused = resolveTarget(path, finalLink, t))
        return refused;
    return t.exists ? replaceable(path, t) : Status{};
}

} // namespace

bool linkMayBeFollowed(uid_t user, uid_t linkOwner, uid_t /*folderOwner*/) {
    // Whoever owns the folder: a folder of another user's may hold a link of
    // that user's to any file of the one saving.
    return linkOwner == user || linkOwner == 0;
}

LinkOwnerCheck setLinkOwnerCheck(LinkOwnerCheck check) {
    return std::exchange(linkOwnerCheck, check);
}

Status refusedTarget(const std::string& path, FinalLink finalLink) {
    Target t;
    return checkedTarget(path, finalLink, t);
}

std::string temporaryPrefix(const std::string& fileName) {
    // Long names are shortened (at a character boundary) so that the
    // temporary name stays within the system's limit of 255 bytes.
    std::size_t keep = fileName.size();
    if (keep > 180) {
        keep = 180;
        while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return "." + fileName.substr(0, keep) + ".brolk-";
}

Status writeFileAtomically(const std::string& path, const std::string& bytes, FinalLink finalLink) {
    return writeFileAtomically(
        path, [&](const ByteSink& put) { put(bytes); }, finalLink);
}

Status writeFileAtomically(const std::string& path,
                           const std::function<void(const ByteSink&)>& produce,
                           FinalLink finalLink) {
    Target t;
    if (Status refused = checkedTarget(path, finalLink, t))
        return refused;
    const std::string& target = t.path;
    const bool exists = t.exists;
    const struct stat& old = t.old;
    const std::string folder = folderOf(target);
    const std::string name = nameOf(target);
    removeStaleTemporaries(folder, name);

    int fd = -1;
    std::string temp;
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "/" + temporaryPrefix(name) + std::to_string(::getpid()) + "-" +
               std::to_string(++counter) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return cannotCreate(path, folder, exists, errno);
    }
    if (fd < 0)
        return cannotCreate(path, folder, exists, EEXIST);

    auto fail = [&](Status why) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return why;
    };

    if (exists) {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return fail(failed(Code::CannotSave, path, errno));
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            Status s = failed(Code::OwnerNotKept, path, errno);
            s.number = old.st_uid;
            s.number2 = old.st_gid;
            return fail(s);
        }
        // After the owner: a change of owner may clear the set-id bits.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail(failed(Code::CannotSave, path, errno));
    }

    // Pieces are gathered into blocks; the first failed write stops the writing.
    std::string buffer;
    int writeError = 0;
    auto flush = [&] {
        if (writeError == 0 && !buffer.empty() && !writeAll(fd, buffer))
            writeError = errno;
        buffer.clear();
    };
    produce([&](std::string_view piece) {
        if (writeError != 0)
            return;
        if (buffer.size() + piece.size() < kBlock) {
            buffer += piece;
            return;
        }
        flush();
        if (writeError != 0)
            return;
        if (piece.size() >= kBlock && !writeAll(fd, piece))
            writeError = errno;
        else if (piece.size() < kBlock)
            buffer += piece;
    });
    flush();
    // A full disk, an exhausted quota or a failing device show here.
    if (writeError != 0)
        return fail(failed(Code::WriteFailed, path, writeError));
    if (::fsync(fd) != 0)
        return fail(failed(Code::WriteFailed, path, errno));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(failed(Code::WriteFailed, path, errno));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(failed(Code::CannotSave, path, errno));

    // The rename is durable only once the folder is on the disk as well.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
        const int err = errno;
        ::close(dirFd);
        if (!synced)
            return failed(Code::FolderNotSynced, path, err);
    }
    return {};
}

} // namespace brolk::files
