#pragma once
// The printable report of a page: title, page, date and project file; every
// input with its label, symbol and unit as entered; the discharge-coefficient
// method; the governing values and the page's message; the design chart and
// the basin section; the result table (on ZMK pages with the input columns),
// its header repeated on every printed page. A4, Czech.

#include "pages/controls.h"
#include "pages/plot.h"
#include "pages/state.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QPagedPaintDevice;
class QTextDocument;
QT_END_NAMESPACE

namespace brolk::ui {

struct ReportInput {
    pages::PageId page = pages::PageId::VmkOv;
    const pages::State* state = nullptr; // the texts of the page as shown
    pages::Plot plot;                    // the last run of the page
    QString projectFile;                 // empty when the inputs were never saved or opened
    QDateTime when;
    char separator = '.';
    int sketchRow = -1; // the row of the section; -1 the default row
};

// The report as a document laid out for `device` (A4 with its margins).
std::unique_ptr<QTextDocument> reportDocument(const ReportInput& in, QPagedPaintDevice& device);

// Prints the report on a printer or a PDF writer.
void printReport(const ReportInput& in, QPagedPaintDevice& device);

// The report as the bytes of a PDF file.
QByteArray reportPdf(const ReportInput& in);

// Writes the PDF whole or not at all; the error text otherwise.
std::optional<QString> writeReportPdf(const ReportInput& in, const QString& path);

// The Czech label of an input or output field ("šířka dna dolního koryta").
QString fieldLabel(const pages::FieldSpec& field);

} // namespace brolk::ui
