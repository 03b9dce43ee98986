#include "files/atomic_write.h"

#include <atomic>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brolk::files {

namespace {

bool writeAll(int fd, const std::string& bytes) {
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

} // namespace

std::optional<WriteFailure> writeFileAtomically(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    if (path.empty())
        return WriteFailure::Create;

    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path real = fs::weakly_canonical(target, ec);
        if (!ec)
            target = real;
    }
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";

    int fd = -1;
    fs::path temp;
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir /
               (".brolk-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return WriteFailure::Create;
    }
    if (fd < 0)
        return WriteFailure::Create;

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteFailure::Write;
    }
    return std::nullopt;
}

std::string writeFailureText(WriteFailure failure, const std::string& path) {
    return "Soubor '" + path + "' nelze " +
           (failure == WriteFailure::Create ? "vytvořit." : "uložit.");
}

} // namespace brolk::files
