#pragma once
// The printable report of a page, a document to sign: the title block (the
// project's entries, the project file, the page, the program and its
// version); the method of the page in words; every input with its label,
// symbol and unit as entered; the discharge-coefficient method; the governing
// values and the page's message; the findings of the design checks; the
// design chart and the basin section; the result table (on ZMK pages with the
// input columns), its header repeated on every printed page. Every page ends
// with the title, the date and "strana x z N"; results that no longer match
// the inputs get a red band at the top of every page. One decimal separator
// throughout, the regional one. A4, Czech.

#include "files/project.h"
#include "pages/alternatives.h"
#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/plot.h"
#include "pages/state.h"
#include "pages/variants.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QPagedPaintDevice;
QT_END_NAMESPACE

namespace brolk::ui {

struct ReportInput {
    pages::PageId page = pages::PageId::VmkOv;
    const pages::State* state = nullptr; // the texts of the page as shown
    pages::Plot plot;                    // the last run of the page
    QString projectFile;                 // empty when the inputs were never saved or opened
    QDateTime when;
    char separator = '.';
    int sketchRow = -1;                   // the row of the section; -1 the default row
    files::ProjectInfo info;              // the title block
    bool stale = false;                   // the results no longer match the inputs
    std::vector<pages::Finding> findings; // of the design checks on the last run
    bool projectExample = false;          // an example opened and not saved under a name
    bool projectModified = false;         // the inputs differ from the file's
    QStringList projectChanges;           // how they differ, when known ("σ (Edit138) = 1,3")
    QString fingerprint;                  // first digits of the inputs' fingerprint; "" none
    // "Varianty zadání" the user made on the page; nullptr none.
    std::shared_ptr<const pages::Variants> variants;
    // Keeps the texts `state` points at when they are the report's own copy.
    std::shared_ptr<const pages::State> ownState;
    std::vector<pages::Comparison> comparisons; // classical relations beside its values
    // The basin alternatives of the last run ("Varianty vývaru"), and the
    // type selected in the window (index into their types, -1 none).
    std::optional<pages::Alternatives> alternatives;
    int alternativeSelected = -1;
};

// Prints the report on a printer or a PDF writer; the number of pages.
int printReport(const ReportInput& in, QPagedPaintDevice& device);

// The report as the bytes of a PDF file.
QByteArray reportPdf(const ReportInput& in);

// Writes the PDF whole or not at all; the error text otherwise.
std::optional<QString> writeReportPdf(const ReportInput& in, const QString& path);

// The Czech label of an input or output field ("šířka dna dolního koryta").
QString fieldLabel(const pages::FieldControl& field);

} // namespace brolk::ui
