// The printed report: its text (inputs, table rows, governing values),
// Czech diacritics, the regional separator, the header of a long table on
// every page; brolk-cli --pdf and the CSV command of the window.

#include "files/csv.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "tests/charts/window_example.h"
#include "tests/worked_examples.h"
#include "ui/mainwindow.h"
#include "ui/printreport.h"
#include "ui/results.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace brolk;
using pages::PageId;

namespace {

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
        pages::State s = pages::initialState();
        testing::workedExample(PageId::VmkOv, s);
        ui::ReportInput in;
        in.page = PageId::VmkOv;
        in.state = &s;
        in.plot = run(PageId::VmkOv, s, ',');
        in.separator = ',';
        in.projectFile = "/tmp/jez Loučná.txt";
        in.when = QDateTime(QDate(2026, 12, 16), QTime(9, 5));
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
            "návrhová přepadová výška při Q_max hn 0,782 m",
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
        s.fields["Edit24"] = "1000";
        QVERIFY(!pages::rowCountExit(s, "Edit24"));
        pages::Grid& g = s.grids.at("StringGrid2");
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
    }

    // A 31-row series: nothing cut off, every discharge printed.
    void vmkSeriesOf31Rows() {
        pages::State s = pages::initialState();
        testing::workedExample(PageId::VmkOv, s);
        s.fields["Edit9"] = "1";
        s.fields["Edit13"] = "30.9";
        s.fields["Edit23"] = "1";
        ui::ReportInput in;
        in.page = PageId::VmkOv;
        in.state = &s;
        in.plot = run(PageId::VmkOv, s, '.');
        in.when = QDateTime::currentDateTime();
        QCOMPARE(static_cast<int>(in.plot.rows.size()), 31);
        QTemporaryDir dir;
        const QString text = pdfText(ui::reportPdf(in), dir);
        const pages::Grid& g = s.grids.at("StringGrid1");
        for (int r = 1; r <= 31; ++r) {
            QString line;
            for (int c = 0; c < 6; ++c)
                line += QString::fromStdString(std::string(g.cell(c, r))) + " ";
            QVERIFY2(squeezed(text).contains(line.trimmed()), qPrintable(line));
        }
    }

    // brolk-cli --pdf writes a whole PDF after the run.
    void cliWritesAPdf() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("zprava.pdf");
        QStringList args;
        pages::State s = pages::initialState();
        testing::workedExample(PageId::VmkOv, s);
        for (const auto& [name, text] : s.fields)
            if (!text.empty() && name != "Edit138" && name != "Edit2" && name != "Edit6")
                args << "--set" << QString::fromStdString(name + "=" + text);
        args << "--pdf" << pdf << "--csv" << dir.filePath("tabulka.csv") << "VMK-OV";
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(BROLK_CLI_PATH, args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // The error output holds the findings of the checks and nothing else.
        const QList<QByteArray> errLines = p.readAllStandardError().split('\n');
        QVERIFY(errLines.front().startsWith(QString::fromUtf8("Kontrola návrhu (").toUtf8()));
        for (const QByteArray& line : errLines.mid(1))
            QVERIFY2(line.isEmpty() || line.startsWith("  "), line.constData());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QVERIFY(squeezed(pdfText(bytes, dir)).contains("10.0 1.18 0.81 0.25 1.39 0.35"));
        QVERIFY(squeezed(pdfText(bytes, dir)).contains(QString::fromUtf8("Kontrola návrhu")));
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
        w.setSeparator(',');
        QTemporaryDir dir;
        w.setReportDirectory(dir.path());
        w.setErrorPresenter([](const QString& e) { QFAIL(qPrintable(e)); });
        testing::typeWorkedExample(w, PageId::VmkOv);
        w.runPage(PageId::VmkOv);
        const QString csv = dir.filePath("vmk.csv");
        QVERIFY(!w.results()->exportCsv(PageId::VmkOv, csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().toStdString(),
                 files::pageCsv(w.state(), pages::pageSpec(PageId::VmkOv), ','));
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
