#include "cli/pdf.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

// Set by the build; this is the folder of an installation under a prefix.
#ifndef BROLK_PDF_MODULE_DIR
#define BROLK_PDF_MODULE_DIR "../lib/brolk"
#endif

namespace brolk::cli {

namespace fs = std::filesystem;

const char* const kPdfModuleFolder = BROLK_PDF_MODULE_DIR;

std::vector<std::string> pdfModuleFolders(const std::string& exe) {
    const fs::path installed = kPdfModuleFolder;
    std::vector<std::string> folders;
    if (installed.is_absolute())
        folders.push_back(installed.lexically_normal().string());
    if (!exe.empty() && fs::path(exe).is_absolute()) {
        const fs::path own = fs::path(exe).parent_path();
        if (!installed.is_absolute())
            folders.push_back((own / installed).lexically_normal().string());
        folders.push_back(own.string());
    }
    return folders;
}

std::optional<std::string> writePdf(const PdfRequest& request) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::vector<std::string> folders = pdfModuleFolders(ec ? std::string() : exe.string());
    if (folders.empty())
        return std::string("PDF nelze vytvořit: nelze zjistit, ve které složce leží brolk-cli "
                           "(/proc/self/exe), a modul ") +
               kPdfModuleName + " se jinde nehledá.";
    std::string module;
    std::string tried;
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / kPdfModuleName;
        if (fs::is_regular_file(candidate, ec)) {
            module = candidate.string();
            break;
        }
        tried += (tried.empty() ? "" : ", ") + folder;
    }
    if (module.empty())
        return std::string("PDF nelze vytvořit: modul ") + kPdfModuleName +
               " není nainstalován (hledán ve složkách " + tried + ").";
    // The module stays loaded until the process ends: Qt does not unload.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return "PDF nelze vytvořit: modul " + module + " nelze načíst" +
               (why ? std::string(" (") + why + ")" : std::string()) + ".";
    }
    auto entry = reinterpret_cast<PdfEntry>(dlsym(handle, kPdfEntryName));
    if (!entry)
        return "PDF nelze vytvořit: modul " + module + " nemá vstupní bod.";
    std::string error;
    if (entry(&request, &error) != 0)
        return error;
    return std::nullopt;
}

} // namespace brolk::cli
