#include "files/atomic_write.h"

#include "files/cp1250.h"
#include "files/system_error.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brolk::files {

namespace {

constexpr std::size_t kBlock = 1 << 16;

std::string quoted(const std::string& path) {
    return "Soubor '" + displayName(path) + "'";
}

std::string cannotSave(const std::string& path, const std::string& reason) {
    return quoted(path) + " nelze uložit: " + reason + ".";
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

// The file a save replaces: `path` itself, or for a symbolic link the file it
// leads to. Returns the error text when the target may not be replaced.
std::optional<std::string> resolveTarget(const std::string& path, std::string& target,
                                         struct stat& old, bool& exists) {
    exists = false;
    target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT)
            return std::nullopt; // a new file; a missing folder shows when creating it
        return cannotSave(path, systemReason(errno));
    }
    if (S_ISLNK(link.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            if (errno == ENOENT)
                return cannotSave(path, "symbolický odkaz vede na soubor, který neexistuje");
            return cannotSave(path, systemReason(errno));
        }
        target = real;
        std::free(real);
    }
    if (::stat(target.c_str(), &old) != 0)
        return cannotSave(path, systemReason(errno));
    exists = true;
    if (S_ISDIR(old.st_mode))
        return cannotSave(path, systemReason(EISDIR));
    if (!S_ISREG(old.st_mode))
        return cannotSave(path, "není to obyčejný soubor (zařízení, roura nebo socket)");
    if ((old.st_mode & 0222) == 0)
        return cannotSave(path, "soubor je chráněn proti zápisu");
    if (::access(target.c_str(), W_OK) != 0) // not ours to write, or a read-only file system
        return cannotSave(path, systemReason(errno));
    if (old.st_nlink > 1)
        return cannotSave(path, "soubor má " + std::to_string(old.st_nlink) +
                                    " pevné odkazy a uložení by je rozdělilo; uložte ho pod "
                                    "jiným názvem");
    return std::nullopt;
}

} // namespace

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

std::optional<std::string> writeFileAtomically(const std::string& path, const std::string& bytes) {
    return writeFileAtomically(path, [&](const ByteSink& put) { put(bytes); });
}

std::optional<std::string>
writeFileAtomically(const std::string& path, const std::function<void(const ByteSink&)>& produce) {
    if (path.empty())
        return "Soubor nelze uložit: není zadán název.";

    std::string target;
    struct stat old {};
    bool exists = false;
    if (auto refused = resolveTarget(path, target, old, exists))
        return refused;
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
        if (fd < 0 && errno == ENOENT)
            return quoted(path) + " nelze vytvořit: složka neexistuje.";
        if (fd < 0 && errno != EEXIST)
            return quoted(path) + " nelze vytvořit: " + systemReason(errno) + ".";
    }
    if (fd < 0)
        return quoted(path) + " nelze vytvořit: " + systemReason(EEXIST) + ".";

    auto fail = [&](const std::string& reason) -> std::optional<std::string> {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return cannotSave(path, reason);
    };

    if (exists) {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return fail(systemReason(errno));
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return fail("vlastníka souboru (uživatel " + std::to_string(old.st_uid) + ", skupina " +
                        std::to_string(old.st_gid) + ") nelze zachovat");
        // After the owner: a change of owner may clear the set-id bits.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail(systemReason(errno));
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
    if (writeError != 0)
        return fail(systemReason(writeError));
    if (::fsync(fd) != 0)
        return fail(systemReason(errno));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(systemReason(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(systemReason(errno));

    // The rename is durable only once the folder is on the disk as well.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
        const int err = errno;
        ::close(dirFd);
        if (!synced)
            return quoted(path) +
                   " byl zapsán, ale jeho složku nelze uložit na disk: " + systemReason(err) + ".";
    }
    return std::nullopt;
}

} // namespace brolk::files
