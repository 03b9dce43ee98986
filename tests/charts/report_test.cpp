// The printed report: its text (inputs, table rows, governing values),
// Czech diacritics, the regional separator, the header of a long table on
// every page; brolk-cli --pdf and the CSV command of the window.

#include "files/csv.h"
#include "files/project.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "report/basinsketch.h"
#include "report/chartview.h"
#include "report/printreport.h"
#include "tests/charts/window_example.h"
#include "tests/worked_examples.h"
#include "ui/window/mainwindow.h"
#include "ui/window/results.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brolk;
using pages::PageId;
using pages::Roles;
using pages::roles;

namespace {

const Roles& vmkOv = roles(PageId::VmkOv);
const Roles& zmkOv = roles(PageId::ZmkOv);

// The text of a PDF, pages separated by form feeds; empty when pdftotext is
// missing.
QString pdfText(const QByteArray& pdf, const QTemporaryDir& dir) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        return {};
    const QString path = dir.filePath("report.pdf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs the page on the state and keeps what it wrote.
pages::Plot run(PageId page, pages::State& s, char sep) {
    const pages::RunResult r = pages::runPage(page, s, sep);
    pages::applyEffects(s, r, nullptr);
    return r.plot;
}

// Words of a line separated by any run of blanks.
QString squeezed(const QString& s) {
    return s.simplified();
}

// The report of the weir page's worked example on a Czech desktop, from the
// project "jez Loučná.txt"; `s` is the page after the run.
ui::ReportInput vmkOvOnACzechDesktop(pages::State& s) {
    s = pages::initialState();
    testing::workedExample(PageId::VmkOv, s);
    ui::ReportInput in;
    in.page = PageId::VmkOv;
    in.state = &s;
    in.plot = run(PageId::VmkOv, s, ',');
    in.separator = ',';
    in.projectFile = "/tmp/jez Loučná.txt";
    in.when = QDateTime(QDate(2026, 12, 16), QTime(9, 5));
    return in;
}

// Answers the next message box with its button of the given object name and
// keeps its text.
void answerNextBox(QString& text, const QString& button) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&text, timer, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        text = box->text();
        if (auto* b = box->findChild<QAbstractButton*>(button))
            b->click();
        else
            box->reject();
    });
    timer->start();
}

const char* const kHeadings[] = {"Metoda výpočtu",  "Zadání",          "Návrhové hodnoty",
                                 "Kontrola návrhu", "Varianty vývaru", "Návrhový graf",
                                 "Řez vývarem",     "Tabulka výsledků"};

// The lines of a page of text without the blank ones and the footer.
QStringList bodyLines(const QString& page) {
    QStringList out;
    for (const QString& line : page.split('\n')) {
        const QString l = line.simplified();
        if (!l.isEmpty() && !l.contains(QRegularExpression("strana \\d+ z \\d+$")))
            out << l;
    }
    return out;
}

// The worked example of VMK-OV run in a window with the decimal comma, its
// report files in `dir`; an error box fails the test.
void runWorkedExampleWithComma(ui::MainWindow& w, const QTemporaryDir& dir) {
    w.setSeparator(',');
    w.setReportDirectory(dir.path());
    w.setErrorPresenter([](const QString& e) { QFAIL(qPrintable(e)); });
    testing::typeWorkedExample(w, PageId::VmkOv);
    w.runPage(PageId::VmkOv);
}

} // namespace

class ReportTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // The worked example of the weir page, on a Czech desktop.
    void vmkOvWorkedExample() {
        pages::State s;
        const ui::ReportInput in = vmkOvOnACzechDesktop(s);
        const QByteArray pdf = ui::reportPdf(in);
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        const QString text = squeezed(pdfText(pdf, dir));
        const char* expected[] = {
            "Brolk – návrh vývaru, protokol výpočtu",
            "VMK- OV",
            "16. 12. 2026 9:05",
            "jez Loučná.txt",
            "Průtoky",
            "nejmenší průtok řady Qmin 2 m³/s",
            "výška koruny přelivu nade dnem dolního koryta s 2 m",
            "Součinitel přepadu: dle Smetany",
            "návrhová přepadová výška při Qmax hn 0,782 m",
            "hloubka vývaru, návrhový průtok d 0,35 m",
            "druh skoku při d = 0 (vzduty / oddaleny) TYP0 oddaleny",
            "délka vývaru Lv 5,5 m",
            "Zpráva výpočtu: žádná.",
            "Návrhový graf",
            "Řez vývarem",
            "Q/ [m3/s] hd/ [m] h0/ [m] h1/ [m] h2/ [m] d/ [m]",
            "2,0 0,46 0,31 0,05 0,63 0,23",
            "6,0 0,88 0,60 0,15 1,09 0,31",
            "10,0 1,18 0,81 0,25 1,39 0,35",
        };
        for (const char* e : expected)
            QVERIFY2(text.contains(QString::fromUtf8(e)), e);
    }

    // A 1,000-row ZMK table runs over many pages, each with the header row,
    // and its last row is printed too.
    void longZmkTableRepeatsItsHeader() {
        pages::State s = pages::initialState();
        testing::workedExample(PageId::ZmkOv, s);
        s.fields[zmkOv.rows] = "1000";
        QVERIFY(!pages::rowCountExit(s, zmkOv.rows));
        pages::Grid& g = s.grids.at(zmkOv.inputGrid);
        for (int r = 1; r <= 1000; ++r) {
            g.setCell(0, r, std::to_string(r));
            g.setCell(1, r, "1.6");
            g.setCell(2, r, "1.0");
            g.setCell(3, r, "1.0");
        }
        ui::ReportInput in;
        in.page = PageId::ZmkOv;
        in.state = &s;
        in.plot = run(PageId::ZmkOv, s, '.');
        in.when = QDateTime::currentDateTime();
        QTemporaryDir dir;
        const QStringList pagesText =
            pdfText(ui::reportPdf(in), dir).split('\f', Qt::SkipEmptyParts);
        QVERIFY2(pagesText.size() >= 15, qPrintable(QString::number(pagesText.size())));
        int withHeader = 0;
        for (const QString& p : pagesText)
            withHeader += squeezed(p).contains("Q/[m3/s] hd/ [m] h/ [m] vp/ [m/s] h1/ [m] h2/ [m]");
        // Every page of the table but none before it.
        QVERIFY(withHeader >= pagesText.size() - 2);
        QVERIFY(squeezed(pagesText.last()).contains("1000 1.6 1.0 1.0"));
        // Every page numbered; no heading at the foot of a page; no page
        // with a single row of the table.
        const QRegularExpression dataRow("^\\d+ 1\\.6 1\\.0 1\\.0 ");
        for (int n = 0; n < pagesText.size(); ++n) {
            const QString& page = pagesText[n];
            QVERIFY2(
                squeezed(page).contains(QString("strana %1 z %2").arg(n + 1).arg(pagesText.size())),
                qPrintable(QString::number(n + 1)));
            const QStringList lines = bodyLines(page);
            for (const char* h : kHeadings)
                QVERIFY2(lines.isEmpty() || lines.last() != QString::fromUtf8(h),
                         qPrintable(QString("page %1 ends with %2").arg(n + 1).arg(h)));
            const auto rows = lines.filter(dataRow).size();
            QVERIFY2(rows == 0 || rows >= 2, qPrintable(QString("page %1").arg(n + 1)));
        }
    }

    // A 31-row series: nothing cut off, every discharge printed.
    void vmkSeriesOf31Rows() {
        pages::State s = pages::initialState();
        testing::workedExample(PageId::VmkOv, s);
        s.fields[vmkOv.qmin] = "1";
        s.fields[vmkOv.qmax] = "30.9";
        s.fields[vmkOv.qp] = "1";
        ui::ReportInput in;
        in.page = PageId::VmkOv;
        in.state = &s;
        in.plot = run(PageId::VmkOv, s, '.');
        in.when = QDateTime::currentDateTime();
        QCOMPARE(static_cast<int>(in.plot.rows.size()), 31);
        QTemporaryDir dir;
        const QString text = pdfText(ui::reportPdf(in), dir);
        const pages::Grid& g = s.grids.at(vmkOv.resultGrid);
        for (int r = 1; r <= 31; ++r) {
            QString line;
            for (int c = 0; c < 6; ++c)
                line += QString::fromStdString(std::string(g.cell(c, r))) + " ";
            QVERIFY2(squeezed(text).contains(line.trimmed()), qPrintable(line));
        }
    }

    // A document to sign: the title block with the project's entries and
    // file, the program's version, the method, the design checks, numbered
    // pages; every number with the regional decimal mark, the inputs too.
    void titleBlockMethodChecksAndPages() {
        pages::State s;
        ui::ReportInput in = vmkOvOnACzechDesktop(s);
        const char* entries[] = {"Jez Loučná",       "SO 02 vývar",   "DSP",   "Ing. Jana Nováková",
                                 "Ing. Petr Dvořák", "prosinec 2026", "D.2.1", "B 1/2027",
                                 "Povodí Moravy",    "Hydroprojekt"};
        static_assert(std::size(entries) == files::ProjectInfo::kCount);
        in.fingerprint = "0123456789ab";
        for (int k = 0; k < files::ProjectInfo::kCount; ++k)
            in.info.values[static_cast<std::size_t>(k)] = entries[k];
        QTemporaryDir dir;
        const QStringList pagesText =
            pdfText(ui::reportPdf(in), dir).split('\f', Qt::SkipEmptyParts);
        const QString first = squeezed(pagesText.first());
        const QString all = squeezed(pagesText.join(' '));
        for (int k = 0; k < files::ProjectInfo::kCount; ++k) {
            const QString line = QString::fromUtf8(files::kInfoEntries[k].label) + ' ' +
                                 QString::fromUtf8(entries[k]);
            QVERIFY2(first.contains(line), qPrintable(line));
        }
        for (const char* e : {"Soubor projektu jez Loučná.txt", "Program Brolk " BROLK_VERSION,
                              "Metoda výpočtu", "g = 9,80655 m/s²", "Kontrola návrhu Bez nálezů.",
                              "sklon dna dolního koryta Jd 0,002"})
            QVERIFY2(all.contains(QString::fromUtf8(e)), e);
        for (int n = 0; n < pagesText.size(); ++n)
            QVERIFY(squeezed(pagesText[n])
                        .contains(QString("strana %1 z %2").arg(n + 1).arg(pagesText.size())));
        QVERIFY(first.contains(QString::fromUtf8("Jez Loučná")));
        // One decimal mark: no number with a point (the version and the
        // number of the attachment are no numbers).
        QString numbers = all;
        numbers.remove("Brolk " BROLK_VERSION);
        numbers.remove(QString::fromUtf8(entries[files::ProjectInfo::Priloha]));
        numbers.remove(QString::fromUtf8(entries[files::ProjectInfo::Revize]));
        numbers.remove(in.fingerprint);
        // Room to sign, and the fingerprint in the title block and the footer.
        QVERIFY(first.contains(QString::fromUtf8("Podpis – zpracoval Podpis – kontroloval")));
        QVERIFY(first.contains(QString::fromUtf8("Otisk zadání 0123456789ab")));
        for (const QString& page : pagesText)
            QVERIFY(squeezed(page).contains(QString::fromUtf8("otisk zadání 0123456789ab strana")));
        QVERIFY(!numbers.contains(QRegularExpression("\\d\\.\\d")));

        // The findings of the checks, as the checks give them.
        // What to do, the manual's section, a "posouzeno" mark with its
        // comment; the classical relations in a section of their own.
        in.findings = {{pages::Severity::Warning, vmkOv.d, 3, "Hloubka vývaru d = 0,35 m.", "", ""},
                       {pages::Severity::Error, "", -1, "Výsledek nelze použít.", "", ""},
                       {pages::Severity::Warning, "", 2, "Kmitavý skok.", "posuňte Fr.", "k-skok"}};
        in.info.reviews = {{"VMK-OV", pages::reviewKey("Kmitavý skok."), "rovnanina"}};
        in.comparisons = {
            {"délka vývaru L_v", "7,4 m", "8,9 m", "Smetana L = 6·(h₂ − h₁)", -16.7, "−16,7 %", 5}};
        const QString withFindings = squeezed(pdfText(ui::reportPdf(in), dir));
        QVERIFY(withFindings.contains(
            QString::fromUtf8("varování řádek 3, d Hloubka vývaru d = 0,35 m.")));
        QVERIFY(withFindings.contains(QString::fromUtf8("chyba Výsledek nelze použít.")));
        QVERIFY(!withFindings.contains(QString::fromUtf8("Bez nálezů.")));
        // (The cells are read line by line: the two columns interleave.)
        for (const char* part : {"Kmitavý skok.", "Co udělat: posuňte Fr.", "Posouzeno: rovnanina.",
                                 "(Příručka, kap. 6: „Druh skoku“.)"})
            QVERIFY2(withFindings.contains(QString::fromUtf8(part)), part);
        QVERIFY(withFindings.contains(QString::fromUtf8("posouzeno")));
        QVERIFY(withFindings.contains(QString::fromUtf8("Srovnání s klasickými vztahy")));
        QVERIFY(withFindings.contains(QString::fromUtf8("7,4 m 8,9 m −16,7 %")));
    }

    // Printing or exporting stale results asks first: "Zrušit" stops,
    // "Tisknout tak, jak je" gives a report with the band on every page,
    // "Přepočítat" runs the page and the report is current. The chart and
    // the section carry the mark while the results are stale.
    void staleResultsAskAndAreMarked() {
        ui::MainWindow w;
        QTemporaryDir dir;
        runWorkedExampleWithComma(w, dir);
        ui::Results* results = w.results();
        QVERIFY(results->confirmCurrent(PageId::VmkOv)); // current: no question
        QVERIFY(!results->chart(PageId::VmkOv)->isStale());

        w.findChild<QLineEdit*>(QString::fromStdString(vmkOv.sigma))->setText("1.3");
        QVERIFY(w.isStale(PageId::VmkOv));
        QVERIFY(results->chart(PageId::VmkOv)->isStale());
        QVERIFY(results->sketch(PageId::VmkOv)->isStale());

        QString asked;
        answerNextBox(asked, "cancel");
        QVERIFY(!results->confirmCurrent(PageId::VmkOv));
        QCOMPARE(asked, QString::fromUtf8("Výsledky neodpovídají zadání. Přepočítat?"));

        answerNextBox(asked, "printAsIs");
        QVERIFY(results->confirmCurrent(PageId::VmkOv));
        const QString stalePdf = dir.filePath("stale.pdf");
        QVERIFY(!results->exportPdf(PageId::VmkOv, stalePdf));
        QFile f(stalePdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList stalePages = pdfText(f.readAll(), dir).split('\f', Qt::SkipEmptyParts);
        QVERIFY(stalePages.size() >= 2);
        for (const QString& page : stalePages)
            QVERIFY(page.contains(QString::fromUtf8("Výsledky neodpovídají zadání")));
        QVERIFY(squeezed(stalePages.join(' ')).contains("10,0 1,18 0,81 0,25 1,39 0,35"));

        answerNextBox(asked, "recalculate");
        QVERIFY(results->confirmCurrent(PageId::VmkOv));
        QVERIFY(!w.isStale(PageId::VmkOv));
        QVERIFY(!results->chart(PageId::VmkOv)->isStale());
        QVERIFY(!results->sketch(PageId::VmkOv)->isStale());
        const QString currentPdf = dir.filePath("current.pdf");
        QVERIFY(!results->exportPdf(PageId::VmkOv, currentPdf));
        QFile g(currentPdf);
        QVERIFY(g.open(QIODevice::ReadOnly));
        const QString current = squeezed(pdfText(g.readAll(), dir));
        QVERIFY(!current.contains(QString::fromUtf8("Výsledky neodpovídají zadání")));
        QVERIFY(!current.contains("10,0 1,18 0,81 0,25 1,39 0,35")); // σ = 1,3 deepens the basin
    }

    // brolk-cli --pdf writes a whole PDF after the run.
    void cliWritesAPdf() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("zprava.pdf");
        QStringList args;
        pages::State s = pages::initialState();
        testing::workedExample(PageId::VmkOv, s);
        for (const auto& [name, text] : s.fields)
            if (!text.empty() && name != vmkOv.sigma && name != vmkOv.alpha && name != vmkOv.beta)
                args << "--set" << QString::fromStdString(name + "=" + text);
        args << "--info" << QString::fromUtf8("akce=Jez Loučná") << "--info"
             << "stupen=DSP";
        args << "--pdf" << pdf << "--csv" << dir.filePath("tabulka.csv") << "VMK-OV";
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(BROLK_CLI_PATH, args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // The error output holds the findings of the checks, then the table
        // of the basin alternatives, and nothing else.
        const QList<QByteArray> errLines = p.readAllStandardError().split('\n');
        QVERIFY(errLines.front().startsWith(QString::fromUtf8("Kontrola návrhu (").toUtf8()));
        const auto table = errLines.indexOf(QString::fromUtf8("Varianty vývaru:").toUtf8());
        QVERIFY(table > 0);
        // … then the comparisons with classical relations and the basin alternatives.
        for (const QByteArray& line : errLines.mid(1))
            QVERIFY2(line.isEmpty() || line.startsWith("  ") || line.startsWith("* ") ||
                         line == QString::fromUtf8("Srovnání s klasickými vztahy:").toUtf8() ||
                         line == QString::fromUtf8("Varianty vývaru:").toUtf8(),
                     line.constData());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        const QString text = squeezed(pdfText(bytes, dir));
        QVERIFY(text.contains("10.0 1.18 0.81 0.25 1.39 0.35"));
        QVERIFY(text.contains(QString::fromUtf8("Akce Jez Loučná")));
        QVERIFY(text.contains(QString::fromUtf8("Stupeň dokumentace DSP")));
        QVERIFY(text.contains(QString::fromUtf8("Kontrola návrhu")));
        QVERIFY(text.contains(QString::fromUtf8("Varianty vývaru")));
        QVERIFY(text.contains(QString::fromUtf8("Doporučen: ")));
        QFile csv(dir.filePath("tabulka.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QVERIFY(csv.readAll().startsWith("\xEF\xBB\xBFQ/ [m3/s],hd/ [m]"));

        // A file that cannot be written is an error, and no PDF is left.
        QProcess bad;
        bad.setWorkingDirectory(dir.path());
        args[args.indexOf("--pdf") + 1] = dir.filePath("no/such/dir/x.pdf");
        bad.start(BROLK_CLI_PATH, args);
        QVERIFY(bad.waitForFinished(60000));
        QCOMPARE(bad.exitCode(), 1);
        QVERIFY(!bad.readAllStandardError().isEmpty());
    }

    // "Export CSV…" writes what the page shows, with the window's separator.
    void windowExportsCsvAndPdf() {
        ui::MainWindow w;
        QTemporaryDir dir;
        runWorkedExampleWithComma(w, dir);
        const QString csv = dir.filePath("vmk.csv");
        QVERIFY(!w.results()->exportCsv(PageId::VmkOv, csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toStdString(),
                 files::pageCsv(w.state(), pages::pageControls(PageId::VmkOv), ','));
        const QString pdf = dir.filePath("vmk.pdf");
        QVERIFY(!w.results()->exportPdf(PageId::VmkOv, pdf));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        const QString text = squeezed(pdfText(p.readAll(), dir));
        QVERIFY(text.contains("10,0 1,18 0,81 0,25 1,39 0,35"));
        QVERIFY(text.contains(QString::fromUtf8("Řez vývarem")));
        QVERIFY(w.results()->exportCsv(PageId::VmkOv, dir.filePath("no/such/x.csv")));
    }
};

int runReportTests(int argc, char** argv) {
    ReportTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "report_test.moc"
