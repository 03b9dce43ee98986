// The window's data in and out, offscreen: the variants view, the rating
// table read from a file, the section saved for CAD and the decimal mark of
// the report.

#include "files/csv.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "report/printreport.h"
#include "ui/window/mainwindow.h"
#include "ui/window/ratingimport.h"
#include "ui/window/results.h"
#include "ui/window/variantsview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace brolk;
using pages::PageId;

namespace {

// Converts the page's std::string names and values for Qt lookups and comparisons.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A file that is missing or cannot be opened reads as an empty array, which the tests take as no
// output.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Sets the point as the decimal separator, so fields are read and written with '.'. Error messages
// are collected in errors instead of being shown, so tests can assert whether any arose.
struct Window {
    ui::MainWindow w;
    std::vector<QString> errors;
    Window() {
        w.setSeparator('.');
        w.setErrorPresenter([this](const QString& e) { errors.push_back(e); });
    }
    // Pages live as tabs of the widget named Vypocet1 and are found by their sheet name.
    void showPage(PageId id) {
        auto* tabs = w.findChild<QTabWidget*>("Vypocet1");
        tabs->setCurrentWidget(w.findChild<QWidget*>(qs(pages::pageControls(id).sheetName)));
    }
};

} // namespace

class DataIoTest : public QObject {
    Q_OBJECT

  private slots:
    // Every relative file name, such as the report k_VMK_OV.txt, resolves into the temporary
    // folder. Settings go there too, so the remembered decimal mark never touches the user's own.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir::setCurrent(dir_.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }

    // The variants leave the page's fields, grids and report file as they
    // were, and the report gets their section.
    void variantsViewLeavesThePageAlone() {
        Window win;
        QVERIFY(win.w.openExampleFile(
            QDir(ui::MainWindow::examplesFolder()).filePath("preliv-ov.txt")));
        // A run writes its report into the current folder; the file is deleted so that the check
        // below can show the variants write none.
        win.w.runPage(PageId::VmkOv);
        const QByteArray report = readAll("k_VMK_OV.txt");
        QVERIFY(!report.isEmpty());
        QFile::remove("k_VMK_OV.txt");
        const pages::State before = win.w.state();
        ui::VariantsView* v = win.w.variantsView(PageId::VmkOv);
        v->setField(pages::roles(PageId::VmkOv).nd);
        // The values are separated by semicolons and may carry a decimal comma even though the
        // window uses a point.
        v->setValues("0,025; 0,03; 0,035");
        QVERIFY(v->start());
        v->wait();
        QVERIFY(!v->running());
        QVERIFY(v->variants());
        QCOMPARE(v->variants()->rows.size(), std::size_t(3));
        QCOMPARE(v->table()->rowCount(), 3);
        QVERIFY(win.w.state() == before);
        QVERIFY(!QFile::exists("k_VMK_OV.txt")); // no report written by the variants
        QVERIFY(win.errors.empty());
        // Each row as a run of the page with the value.
        for (int i = 0; i < 3; ++i) {
            // Recomputes each variant directly: the page runs with the value, and every effect
            // except the report is applied, giving the d that the view must show in column 5.
            pages::State s = before;
            s.fields[pages::roles(PageId::VmkOv).nd] =
                std::vector<std::string>{"0.025", "0.03", "0.035"}[i];
            const auto run = pages::runPage(PageId::VmkOv, s, '.');
            for (const auto& e : run.effects)
                if (e.kind != pages::Effect::Kind::Report)
                    pages::applyEffect(s, e);
            QCOMPARE(v->table()->item(i, 5)->text(), qs(s.field(pages::roles(PageId::VmkOv).d)));
        }
        const ui::ReportInput in = win.w.results()->reportInput(PageId::VmkOv);
        QVERIFY(in.variants);
        const QByteArray pdf = ui::reportPdf(in);
        QVERIFY(pdf.startsWith("%PDF"));
        // Another input changed: the variants no longer belong to the report.
        {
            ui::MainWindow& w = win.w;
            auto* edit = w.findChild<QLineEdit*>(qs(pages::roles(PageId::VmkOv).sigma));
            QVERIFY(edit);
            // Changing sigma detaches the variants from the report; the old value is put back
            // afterwards.
            edit->setText("1.1");
            QVERIFY(!w.results()->reportInput(PageId::VmkOv).variants);
            edit->setText("1.05");
        }
        // To look at: BROLK_SHOTS=FOLDER keeps the view and the report there.
        if (const QString shots = qEnvironmentVariable("BROLK_SHOTS"); !shots.isEmpty()) {
            v->resize(1000, 520);
            v->show();
            QTest::qWait(200);
            v->grab().save(QDir(shots).filePath("variants-view.png"));
            writeAll(QDir(shots).filePath("variants.pdf"), pdf);
        }
        // A value that cannot be read is said in the view, nothing runs.
        v->setValues("0,025; x");
        QVERIFY(!v->start());
        // The message counts values from 1, so 'x' is the second.
        QVERIFY(v->status()->text().contains("2. hodnota 'x' není platné číslo"));
    }

    // Esc stops a long set of variants after the value being run.
    void escapeStopsTheVariants() {
        Window win;
        win.showPage(PageId::ZmkOv);
        QVERIFY(win.w.openExampleFile(
            QDir(ui::MainWindow::examplesFolder()).filePath("preliv-ov.txt")));
        // Twenty thousand rating rows make each run long enough that Esc arrives while one is in
        // progress.
        std::vector<std::array<std::string, 4>> rows(20000, {"10", "1.2", "1.0", "1.0"});
        win.w.importRatingTable(PageId::ZmkOv, rows);
        ui::VariantsView* v = win.w.variantsView(PageId::ZmkOv);
        v->show();
        v->setField(pages::roles(PageId::ZmkOv).sigma);
        v->setValues("±50 %/200");
        QVERIFY(v->start());
        QTest::keyClick(v, Qt::Key_Escape);
        v->wait();
        QVERIFY(v->variants());
        QVERIFY(v->variants()->stopped);
        // A partial set of rows, below 200, shows that the stop took effect.
        QVERIFY(v->variants()->rows.size() < 200);
        QVERIFY(v->isVisible()); // Esc stopped the runs, it did not close the view
    }

    // A table from a file: refused with the line and column, or put into the
    // page as one step that Zpět takes back.
    void ratingTableFromAFile() {
        Window win;
        win.showPage(PageId::ZmkOv);
        const QString bad = dir_.filePath("bad.csv");
        writeAll(bad, "Q;hd;h;vp\n10;1,2;1,0;1,0\n12;1,3;x;1,0\n");
        {
            ui::RatingImportDialog d(bad, PageId::ZmkOv, '.', &win.w);
            QVERIFY(d.readError().isEmpty());
            QVERIFY(!d.tryAccept());
            // The message may escape the apostrophes as HTML, so either form is accepted.
            QCOMPARE(
                d.message()->text().contains(
                    "Řádek 3, sloupec 3 (h): &#x27;x&#x27; není platné číslo") ||
                    d.message()->text().contains("Řádek 3, sloupec 3 (h): 'x' není platné číslo"),
                true);
        }
        const QString good = dir_.filePath("good.txt");
        // These columns come in another order and are separated by spaces; the cells checked below
        // show them placed into the page's order Q, hd, h, vp.
        writeAll(good, "h vp Q hd\n1,0 1,0 10 1,2\n1,0 1,0 10 1,6\n");
        ui::RatingImportDialog d(good, PageId::ZmkOv, '.', &win.w);
        QCOMPARE(d.preview()->rowCount(), 2);
        QVERIFY(d.tryAccept());
        const pages::State before = win.w.state();
        win.w.importRatingTable(PageId::ZmkOv, d.cells());
        // cell takes the column, then the row, with row 0 ahead of the data, so 3 rows hold the 2
        // imported ones. Edit24 becomes 2 and the decimal commas become points.
        const pages::Grid& g = win.w.state().grids.at("StringGrid2");
        QCOMPARE(win.w.state().field("Edit24"), std::string("2"));
        QCOMPARE(g.rowCount(), 3);
        QCOMPARE(std::string(g.cell(0, 1)), std::string("10"));
        QCOMPARE(std::string(g.cell(1, 2)), std::string("1.6"));
        QCOMPARE(std::string(g.cell(3, 2)), std::string("1.0"));
        const pages::State imported = win.w.state();
        // The import is one undo step: a single Zpět restores StringGrid2, Edit24 and the row
        // count of StringGrid3, and Znovu brings the imported grid back.
        win.w.findChild<QAction*>("zpet1")->trigger();
        QVERIFY(win.w.state().grids.at("StringGrid2") == before.grids.at("StringGrid2"));
        QCOMPARE(win.w.state().field("Edit24"), before.field("Edit24"));
        QCOMPARE(win.w.state().grids.at("StringGrid3").rowCount(),
                 before.grids.at("StringGrid3").rowCount());
        win.w.findChild<QAction*>("znovu1")->trigger();
        QVERIFY(win.w.state().grids.at("StringGrid2") == imported.grids.at("StringGrid2"));
        QCOMPARE(win.w.state().field("Edit24"), std::string("2"));
    }

    void sectionAndDecimalMark() {
        Window win;
        QVERIFY(win.w.openExampleFile(
            QDir(ui::MainWindow::examplesFolder()).filePath("preliv-ov.txt")));
        win.w.runPage(PageId::VmkOv);
        const QString svg = dir_.filePath("rez.svg");
        QVERIFY(win.w.saveSectionFile(PageId::VmkOv, svg));
        const QByteArray bytes = readAll(svg);
        // The saved drawing groups its outline under KONSTRUKCE and labels d with the window's
        // point.
        QVERIFY(bytes.contains("<g id=\"KONSTRUKCE\""));
        QVERIFY(bytes.contains("d = 0.74 m"));
        if (const QString shots = qEnvironmentVariable("BROLK_SHOTS"); !shots.isEmpty()) {
            QSvgRenderer svgDrawing(svg);
            QVERIFY(svgDrawing.isValid());
            // Renders the drawing 1600 pixels wide at its own aspect ratio, as a picture to look
            // at.
            QImage img(
                QSize(1600, 1600 * svgDrawing.viewBoxF().height() / svgDrawing.viewBoxF().width()),
                QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            svgDrawing.render(&p);
            p.end();
            img.save(QDir(shots).filePath("section-svg.png"));
        }
        // Without a run there is no section.
        QVERIFY(!win.w.saveSectionFile(PageId::ZmkDv, dir_.filePath("x.dxf")));
        QVERIFY(!win.errors.empty());
        QVERIFY(!QFile::exists(dir_.filePath("x.dxf")));

        // The decimal mark of the exports, remembered.
        const QString csv = dir_.filePath("t.csv");
        // The negated result goes with a written file: its content is read and compared right
        // after.
        QVERIFY(!win.w.results()->exportCsv(PageId::VmkOv, csv));
        const QByteArray point = readAll(csv);
        // With the comma chosen, the export also switches its field separator from ',' to ';', as
        // the two lines checked below show.
        win.w.findChild<QAction*>("oddelovac_,")->trigger();
        QCOMPARE(win.w.reportDecimal(), ',');
        QVERIFY(!win.w.results()->exportCsv(PageId::VmkOv, csv));
        const QByteArray comma = readAll(csv);
        QVERIFY(comma != point);
        QVERIFY(comma.contains("20,0;"));
        QVERIFY(point.contains("20.0,"));
        QCOMPARE(win.w.results()->reportInput(PageId::VmkOv).separator, ',');
        QCOMPARE(win.w.state().field("Edit20"), std::string("0.74")); // the page keeps its own
        QVERIFY(win.w.saveSectionFile(PageId::VmkOv, svg));
        QVERIFY(readAll(svg).contains("d = 0,74 m"));
        {
            Window other;
            // A new window reads the comma back from the settings stored by the one before.
            QCOMPARE(other.w.reportDecimal(), ',');
            other.w.findChild<QAction*>("oddelovac_s")->trigger();
        }
        Window third;
        // After the s choice in the previous window, a new window has no fixed mark, reported as
        // '\0'.
        QCOMPARE(third.w.reportDecimal(), '\0');
    }

  private:
    // Lives for the whole test case, so all test functions share one current folder.
    QTemporaryDir dir_;
};

QTEST_MAIN(DataIoTest)
#include "dataio_ui_test.moc"
