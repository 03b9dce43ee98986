#include "cli/pdf.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace brolk::cli {

std::optional<std::string> writePdf(const PdfRequest& request) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path module =
        (ec ? std::filesystem::path(".") : exe.parent_path()) / kPdfModuleName;
    // The module stays loaded until the process ends: Qt does not unload.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return "PDF nelze vytvořit: modul " + module.string() + " nelze načíst" +
               (why ? std::string(" (") + why + ")" : std::string()) + ".";
    }
    auto entry = reinterpret_cast<PdfEntry>(dlsym(handle, kPdfEntryName));
    if (!entry)
        return "PDF nelze vytvořit: modul " + module.string() + " nemá vstupní bod.";
    std::string error;
    if (entry(&request, &error) != 0)
        return error;
    return std::nullopt;
}

} // namespace brolk::cli
