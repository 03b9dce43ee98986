#include "cli/pdf.h"

#include "cli/messages.h"
#include "files/system_error.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Set by the build: the installation's folders and the build tree's.
#ifndef BROLK_INSTALL_BINDIR
#define BROLK_INSTALL_BINDIR ""
#endif
#ifndef BROLK_PDF_MODULE_DIR
#define BROLK_PDF_MODULE_DIR ""
#endif
#ifndef BROLK_PACKAGE_BINDIR
#define BROLK_PACKAGE_BINDIR ""
#endif
#ifndef BROLK_PACKAGE_MODULE_DIR
#define BROLK_PACKAGE_MODULE_DIR ""
#endif
#ifndef BROLK_BUILD_BINDIR
#define BROLK_BUILD_BINDIR ""
#endif

namespace brolk::cli {

namespace fs = std::filesystem;

const char* const kInstalledBinFolder = BROLK_INSTALL_BINDIR;
const char* const kPdfModuleFolder = BROLK_PDF_MODULE_DIR;
const char* const kPackageBinFolder = BROLK_PACKAGE_BINDIR;
const char* const kPackageModuleFolder = BROLK_PACKAGE_MODULE_DIR;
const char* const kBuildTreeFolder = BROLK_BUILD_BINDIR;

namespace {

ModuleOwnerCheck moduleOwnerCheck = nullptr;

// The folder as the system names it, links resolved; empty when unknown.
std::string realFolder(const std::string& folder) {
    if (folder.empty() || !fs::path(folder).is_absolute())
        return {};
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(folder, ec);
    return ec ? std::string() : real.lexically_normal().string();
}

std::string ownerName(uid_t uid) {
    if (const passwd* pw = ::getpwuid(uid))
        return pw->pw_name;
    return std::to_string(uid);
}

std::string refused(const std::string& path, const std::string& why) {
    return message(Text::PdfModuleRefused, {path, why});
}

} // namespace

std::optional<std::string> pdfModulePath(const std::string& exe, std::string& module) {
    const fs::path program(exe);
    const std::string folder = realFolder(program.parent_path().string());
    if (exe.empty() || folder.empty())
        return message(Text::PdfNoFolder, {kPdfModuleName});
    for (const auto& [bin, lib] : {std::pair{kInstalledBinFolder, kPdfModuleFolder},
                                   std::pair{kPackageBinFolder, kPackageModuleFolder}}) {
        if (!realFolder(bin).empty() && folder == realFolder(bin)) {
            module = (fs::path(lib) / kPdfModuleName).string();
            return std::nullopt;
        }
    }
    if (!realFolder(kBuildTreeFolder).empty() && folder == realFolder(kBuildTreeFolder)) {
        module = (fs::path(folder) / kPdfModuleName).string();
        return std::nullopt;
    }
    return message(Text::PdfNotInstalledCopy,
                   {exe, (fs::path(kInstalledBinFolder) / "brolk-cli").string(), kPdfModuleName});
}

std::optional<std::string> untrustedModule(const std::string& module) {
    const uid_t user = ::geteuid();
    fs::path at = fs::path(module);
    if (!at.is_absolute())
        return refused(module, message(Text::PdfWhyNotAbsolute));
    bool file = true;
    for (;;) {
        struct stat st {};
        const std::string what =
            file ? message(Text::PdfWhatFile) : message(Text::PdfWhatFolder, {at.string()});
        if (::lstat(at.c_str(), &st) != 0)
            return refused(module, what + ": " + files::systemReason(errno));
        if (S_ISLNK(st.st_mode)) {
            // Followed only as the system sees it: the file it leads to is checked.
            std::error_code ec;
            const fs::path real = fs::canonical(at, ec);
            if (ec)
                return refused(module, message(Text::PdfWhyDangling, {what}));
            return untrustedModule(
                file
                    ? real.string()
                    : (real / fs::path(module).lexically_relative(at)).lexically_normal().string());
        }
        if (file && !S_ISREG(st.st_mode))
            return refused(module, message(Text::PdfWhyNotRegular));
        const uid_t owner = moduleOwnerCheck ? moduleOwnerCheck(at.string(), st.st_uid) : st.st_uid;
        if (owner != 0 && owner != user)
            return refused(module, message(Text::PdfWhyOwner, {what, ownerName(owner)}));
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return refused(module, message(Text::PdfWhyWritable, {what}));
        if (at == at.root_path() || !at.has_parent_path())
            return std::nullopt;
        at = at.parent_path();
        file = false;
    }
}

ModuleOwnerCheck setModuleOwnerCheck(ModuleOwnerCheck check) {
    return std::exchange(moduleOwnerCheck, check);
}

std::optional<std::string> writePdf(const PdfRequest& request) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string module;
    if (auto e = pdfModulePath(ec ? std::string() : exe.string(), module))
        return e;
    struct stat st {};
    if (::stat(module.c_str(), &st) != 0)
        return message(Text::PdfNotInstalled, {kPdfModuleName, module});
    if (auto e = untrustedModule(module))
        return e;
    // The module stays loaded until the process ends: Qt does not unload.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return message(Text::PdfNotLoaded,
                       {module, why ? std::string(" (") + why + ")" : std::string()});
    }
    auto entry = reinterpret_cast<PdfEntry>(dlsym(handle, kPdfEntryName));
    if (!entry)
        return message(Text::PdfNoEntry, {module});
    std::string error;
    if (entry(&request, &error) != 0)
        return error;
    return std::nullopt;
}

} // namespace brolk::cli
