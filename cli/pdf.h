#pragma once
// brolk-cli --pdf: the printed report of the page as a PDF file. The renderer
// needs Qt; it lives in a module of its own that is loaded only when a PDF is
// asked for, so that plain runs start without Qt. The module is installed in
// the package's private library folder; in a build tree it lies beside the
// brolk-cli binary.

#include "files/project.h"
#include "pages/alternatives.h"
#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/plot.h"
#include "pages/state.h"
#include "pages/variants.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace brolk::cli {

struct PdfRequest {
    pages::PageId page = pages::PageId::VmkOv;
    const pages::State* state = nullptr;
    const pages::Plot* plot = nullptr;
    std::string projectFile; // empty when none was opened
    char separator = '.';
    std::string path;                                      // the PDF file to write
    const files::ProjectInfo* info = nullptr;              // the title block, if any
    const std::vector<pages::Finding>* findings = nullptr; // of the design checks, if any
    // The inputs differ from the project file's (--set, --info), and how:
    // "σ (Edit138) = 1.3".
    bool projectModified = false;
    std::vector<std::string> projectChanges;
    std::string fingerprint; // first digits of the inputs' fingerprint; "" when none
    const pages::Variants* variants = nullptr;                   // --vary, if given
    const std::vector<pages::Comparison>* comparisons = nullptr; // classical relations, if any
    const pages::Alternatives* alternatives = nullptr;           // the basin alternatives, if any
};

// The entry point of the module: 0 when written, else the error text in *error.
using PdfEntry = int (*)(const PdfRequest* request, std::string* error);
inline constexpr const char* kPdfEntryName = "brolk_pdf_write";
inline constexpr const char* kPdfModuleName = "brolk-cli-pdf.so";
// Where brolk-cli was built for: the binary folder of the installation (the
// prefix of cmake --install) and the private library folder of the module
// there, the same for the Debian package (prefix /usr), and the folder of
// brolk-cli in the build tree (all absolute; empty in a build without them).
extern const char* const kInstalledBinFolder;
extern const char* const kPdfModuleFolder;
extern const char* const kPackageBinFolder; // the same for the Debian package
extern const char* const kPackageModuleFolder;
extern const char* const kBuildTreeFolder;

// The module of brolk-cli at `exe` (the real file, as /proc/self/exe names
// it): in the private library folder when `exe` is the installed brolk-cli,
// beside it when it is the one of the build tree. Any other brolk-cli (a copy,
// an unpacked package) loads none: the error text says so. Never the current
// folder, a search path or a folder relative to a copy: a file planted there
// would be run.
std::optional<std::string> pdfModulePath(const std::string& exe, std::string& module);

// Why the module file `module` may not be loaded, if it may not: it and every
// folder above it must belong to root or to the user running brolk-cli and be
// writable by nobody else (a module anyone can replace runs as whoever asks
// for a PDF).
std::optional<std::string> untrustedModule(const std::string& module);

// The owner of a file or folder as untrustedModule sees it: the owner the file
// system reports, unless a check is put in (tests plant a module "as another
// user"). Returns the check in place before; nullptr is the file system's word.
using ModuleOwnerCheck = uid_t (*)(const std::string& path, uid_t owner);
ModuleOwnerCheck setModuleOwnerCheck(ModuleOwnerCheck check);

// Writes the PDF; the error text when the module is missing or the file
// cannot be written.
std::optional<std::string> writePdf(const PdfRequest& request);

} // namespace brolk::cli
