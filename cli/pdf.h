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

#include <optional>
#include <string>
#include <vector>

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
    const pages::Alternatives* alternatives = nullptr;     // the basin alternatives, if any
};

// The entry point of the module: 0 when written, else the error text in *error.
using PdfEntry = int (*)(const PdfRequest* request, std::string* error);
inline constexpr const char* kPdfEntryName = "brolk_pdf_write";
inline constexpr const char* kPdfModuleName = "brolk-cli-pdf.so";
// The private library folder of the installation, relative to the folder of
// brolk-cli ("../lib/brolk") or absolute, as configured at build time.
extern const char* const kPdfModuleFolder;

// The folders the module is looked for in, in this order, for brolk-cli at
// `exe` (the real file, as /proc/self/exe names it; empty when unknown): the
// private library folder of the installation (relative to the executable's
// folder, or an absolute folder configured at build time) and the
// executable's own folder. Never the current folder or a search path: a file
// planted where a batch runs would be run.
std::vector<std::string> pdfModuleFolders(const std::string& exe);

// Writes the PDF; the error text when the module is missing or the file
// cannot be written.
std::optional<std::string> writePdf(const PdfRequest& request);

} // namespace brolk::cli
