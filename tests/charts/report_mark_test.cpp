// A report printed with the other decimal mark: every number of the findings,
// the comparisons, the basin alternatives and the variants with that mark,
// as a report made on a desktop with that mark; a finding marked "posouzeno"
// stays so. From the window (regional comma, report with points) and from
// brolk-cli --decimal , (regional point).

#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/variants.h"
#include "report/printreport.h"
#include "ui/window/mainwindow.h"
#include "ui/window/results.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace brolk;
using pages::PageId;
using pages::Roles;
using pages::roles;

namespace {

const Roles& vmkOv = roles(PageId::VmkOv);

// The weir page with an oscillating jump: a "varování" with numbers, the
// classical jump lengths beside the page's, and the basin alternatives.
const std::pair<std::string, const char*> kInputs[] = {
    {vmkOv.qmin, "2"},       {vmkOv.qmax, "10"}, {vmkOv.qp, "4"},     {vmkOv.bd, "5"},
    {vmkOv.jd, "0.002"},     {vmkOv.md, "1.5"},  {vmkOv.nd, "0.03"},  {vmkOv.ns, "0.035"},
    {vmkOv.bh, "6"},         {vmkOv.mh, "1"},    {vmkOv.phi, "0.95"}, {vmkOv.structureWidth, "6"},
    {vmkOv.clearWidth, "6"}, {vmkOv.s1, "1"},    {vmkOv.s, "2"}};

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QByteArray& pdf, const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    return pdfText(path);
}

// The text from the heading `from` to the heading `to` (to the end when
// `to` is empty), blanks squeezed; empty when `from` is missing.
QString section(const QString& text, const QString& from, const QString& to = {}) {
    QString all = text.simplified();
    // The footer: the version is no number; the fingerprint of the inputs
    // holds the keys of the "posouzeno" marks, of the texts with the
    // regional mark.
    all.remove(QStringLiteral("Brolk " BROLK_VERSION));
    all.remove(QRegularExpression(QStringLiteral("otisk zadání [0-9a-f]+")));
    const qsizetype a = all.indexOf(from);
    if (a < 0)
        return {};
    const qsizetype b = to.isEmpty() ? -1 : all.indexOf(to, a + from.size());
    return b < 0 ? all.mid(a) : all.mid(a, b - a);
}

// A number written with the decimal mark `mark`.
QRegularExpression numberWith(char mark) {
    return QRegularExpression(QStringLiteral("\\d\\") + QChar(mark) + QStringLiteral("\\d"));
}

struct Section {
    const char* from;
    const char* to; // "" to the end
};
// The sections whose texts the run writes, from their heading to the next.
const Section kSections[] = {
    {"Kontrola návrhu", "Srovnání s klasickými vztahy"},
    {"Srovnání s klasickými vztahy", "Varianty vývaru"},
    {"Varianty vývaru", "Návrhový graf"},
    {"Varianty zadání", ""},
};

// The report of the weir page run in a window with the regional mark
// `regional`, printed with the mark `report` (0 the regional one), with
// variants of Edit7 and the oscillating jump marked "posouzeno".
QString windowReport(char regional, char report, const QTemporaryDir& dir, const QString& name) {
    ui::MainWindow w;
    w.setSeparator(regional);
    w.setReportDirectory(dir.path());
    w.setErrorPresenter([](const QString& e) { QFAIL(qPrintable(e)); });
    for (const auto& [field, text] : kInputs)
        if (auto* e = w.findChild<QLineEdit*>(QString::fromStdString(field)))
            e->setText(QString::fromUtf8(text));
    w.runPage(PageId::VmkOv);
    ui::Results* results = w.results();
    const auto& found = results->findings(PageId::VmkOv);
    if (found.empty())
        return {};
    results->review(PageId::VmkOv, found[0], QString::fromUtf8("vlny tlumí rovnanina"));
    std::vector<std::string> values;
    pages::parseVariantValues("±10 % v 3 krocích", w.state().field(vmkOv.phi), regional, values);
    results->setVariants(PageId::VmkOv,
                         std::make_shared<const pages::Variants>(pages::runVariants(
                             PageId::VmkOv, w.state(), vmkOv.phi, values, regional)));
    results->setReportDecimal(report);
    ui::ReportInput in = results->reportInput(PageId::VmkOv);
    in.when = QDateTime(QDate(2026, 12, 17), QTime(8, 0));
    return pdfText(ui::reportPdf(in), dir, name);
}

} // namespace

class ReportMarkTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // A desktop with decimal commas printing with points: each section reads
    // as on a desktop with points, the "posouzeno" mark and its comment too.
    void windowReportWithTheOtherMark() {
        QTemporaryDir dir;
        const QString marked = windowReport(',', '.', dir, "marked.pdf");
        const QString native = windowReport('.', 0, dir, "native.pdf");
        const QString commas = windowReport(',', 0, dir, "commas.pdf");
        QVERIFY(!marked.isEmpty() && !native.isEmpty() && !commas.isEmpty());
        for (const Section& s : kSections) {
            const QString from = QString::fromUtf8(s.from), to = QString::fromUtf8(s.to);
            const QString m = section(marked, from, to);
            QVERIFY2(!m.isEmpty(), s.from);
            QVERIFY2(!m.contains(numberWith(',')), qPrintable(m));
            QVERIFY2(m.contains(numberWith('.')), qPrintable(m));
            QCOMPARE(m, section(native, from, to));
            // The regional report keeps its commas.
            QVERIFY2(!section(commas, from, to).contains(numberWith('.')), s.from);
        }
        const QString checks = section(marked, QString::fromUtf8("Kontrola návrhu"),
                                       QString::fromUtf8("Srovnání s klasickými vztahy"));
        // (The cells are read line by line: the columns interleave.)
        QVERIFY2(checks.contains(QString::fromUtf8(" posouzeno ")), qPrintable(checks));
        QVERIFY(checks.contains(QString::fromUtf8("Posouzeno: vlny tlumí rovnanina.")));
        const QString variants = section(marked, QString::fromUtf8("Varianty zadání"));
        QVERIFY2(!variants.contains(QString::fromUtf8("Stránka")), qPrintable(variants));
        QVERIFY(variants.contains(QString::fromUtf8("Výpočet zopakovaný pro hodnoty pole")));
        QVERIFY(!marked.contains(QString::fromUtf8("Stránka"))); // nor in the title block
    }

    // brolk-cli on a desktop with points, --decimal , for the PDF: the
    // sections with commas; the finding marked in the project under its
    // text with points prints "posouzeno" and --strict passes; the plain
    // output keeps its points.
    void cliReportWithTheOtherMark() {
        QTemporaryDir dir;
        QStringList args;
        for (const auto& [field, text] : kInputs)
            args << "--set" << QString::fromUtf8(field) + '=' + QString::fromUtf8(text);
        auto cli = [&](const QStringList& more, QString* out = nullptr) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LC_ALL", "C");
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(dir.path());
            p.start(BROLK_CLI_PATH, args + more);
            p.waitForFinished(120000);
            if (out)
                *out = QString::fromUtf8(p.readAllStandardOutput());
            return p.exitCode();
        };
        const QString project = dir.filePath("jez.txt");
        QString json;
        QCOMPARE(cli({"--save", project, "--json", "VMK-OV"}, &json), 0);
        const QJsonArray checks =
            QJsonDocument::fromJson(json.toUtf8()).object().value("checks").toArray();
        QVERIFY(!checks.isEmpty());
        const std::string text = checks[0].toObject().value("text").toString().toStdString();
        QVERIFY(QString::fromStdString(text).contains(numberWith('.')));
        QCOMPARE(cli({"--project", project, "--strict", "VMK-OV"}), 3);
        // The mark as the window saves it: the key of the text with points.
        QFile f(project);
        QVERIFY(f.open(QIODevice::Append));
        f.write("Vlastnosti projektu:\r\nposouzeno=\r\nVMK-OV " +
                QByteArray::fromStdString(pages::reviewKey(text)) + " rovnanina\r\n");
        f.close();
        args.clear();
        const QString pdf = dir.filePath("jez.pdf");
        QString plain;
        QCOMPARE(cli({"--project", project, "--strict", "--decimal", ",", "--pdf", pdf, "--vary",
                      "Edit7=0.9,0.95,1.05", "VMK-OV"},
                     &plain),
                 0);
        QVERIFY(plain.contains(numberWith('.')));
        QVERIFY(!plain.contains(numberWith(',')));
        const QString report = pdfText(pdf);
        for (const Section& s : kSections) {
            const QString m = section(report, QString::fromUtf8(s.from), QString::fromUtf8(s.to));
            QVERIFY2(!m.isEmpty(), s.from);
            QVERIFY2(!m.contains(numberWith('.')), qPrintable(m));
            QVERIFY2(m.contains(numberWith(',')), qPrintable(m));
        }
        const QString found = section(report, QString::fromUtf8("Kontrola návrhu"),
                                      QString::fromUtf8("Srovnání s klasickými vztahy"));
        // (The cells are read line by line: the columns interleave.)
        QVERIFY2(found.contains(QString::fromUtf8(" posouzeno ")), qPrintable(found));
        QVERIFY(found.contains(QString::fromUtf8("Posouzeno: rovnanina.")));
    }
};

int runReportMarkTests(int argc, char** argv) {
    ReportMarkTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "report_mark_test.moc"
