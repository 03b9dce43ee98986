// The PDF renderer of brolk-cli, loaded by it only for --pdf. It starts a
// Qt application on the offscreen platform when there is none.

#include "cli/pdf.h"
#include "report/printreport.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

// A batch run reports its own errors; the notes Qt prints about the
// environment (no runtime directory, no session) are no concern of its user.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

QApplication* ensureApplication() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    qInstallMessageHandler(quiet);
    static int argc = 3;
    static char arg0[] = "brolk-cli";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
brolk_pdf_write(const brolk::cli::PdfRequest* request, std::string* error) {
    ensureApplication();
    brolk::ui::ReportInput in;
    in.page = request->page;
    in.state = request->state;
    in.plot = *request->plot;
    in.projectFile = QFile::decodeName(request->projectFile.c_str());
    in.when = QDateTime::currentDateTime();
    in.separator = request->separator;
    if (request->info)
        in.info = *request->info;
    if (request->findings)
        in.findings = *request->findings;
    in.projectModified = request->projectModified;
    for (const std::string& change : request->projectChanges)
        in.projectChanges << QString::fromStdString(change);
    in.fingerprint = QString::fromStdString(request->fingerprint);
    if (request->variants)
        in.variants = std::make_shared<const brolk::pages::Variants>(*request->variants);
    if (request->comparisons)
        in.comparisons = *request->comparisons;
    if (request->alternatives)
        in.alternatives = *request->alternatives;
    const auto e = brolk::ui::writeReportPdf(in, QFile::decodeName(request->path.c_str()));
    if (e) {
        *error = e->toStdString();
        return 1;
    }
    return 0;
}
