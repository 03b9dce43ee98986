#pragma once
// brolk-cli --pdf: the printed report of the page as a PDF file. The renderer
// needs Qt; it lives in a module beside the brolk-cli binary that is loaded
// only when a PDF is asked for, so that plain runs start without Qt.

#include "files/project.h"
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
};

// The entry point of the module: 0 when written, else the error text in *error.
using PdfEntry = int (*)(const PdfRequest* request, std::string* error);
inline constexpr const char* kPdfEntryName = "brolk_pdf_write";
inline constexpr const char* kPdfModuleName = "brolk-cli-pdf.so";

// Writes the PDF; the error text when the module is missing or the file
// cannot be written.
std::optional<std::string> writePdf(const PdfRequest& request);

} // namespace brolk::cli
