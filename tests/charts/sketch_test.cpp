// The section's caption and texts: the row drawn by default, what the
// caption says of it, and labels that never overprint each other or the
// caption, whatever the size, on every page of the example projects.

#include "files/examples.h"
#include "files/messages.h"
#include "files/project.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "report/sketchpainter.h"
#include "tests/worked_examples.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace brolk;
using pages::PageId;
using pages::Plot;
using pages::PlotRow;
using pages::Roles;
using pages::roles;

namespace {

const Roles& zmkOv = roles(PageId::ZmkOv);

PlotRow drawable(int r, std::optional<double> d) {
    PlotRow p;
    p.row = r;
    p.Q = 5.0 * r;
    p.hd = 1.2;
    p.h1 = 0.3;
    p.h2 = 1.5;
    p.d = d;
    return p;
}

pages::Plot run(PageId page, pages::State& s, char sep) {
    const pages::RunResult r = pages::runPage(page, s, sep);
    pages::applyEffects(s, r, nullptr);
    return r.plot;
}

QString overlap(const QRectF& a, const QRectF& b) {
    return QString("(%1,%2 %3x%4) and (%5,%6 %7x%8)")
        .arg(a.x())
        .arg(a.y())
        .arg(a.width())
        .arg(a.height())
        .arg(b.x())
        .arg(b.y())
        .arg(b.width())
        .arg(b.height());
}

} // namespace

class SketchTest : public QObject {
    Q_OBJECT

  private slots:
    // The row that needs the deepest basin; of equal depths the later row;
    // a row without a depth counts with 0; a row that cannot be drawn is
    // passed over. A VMK run shows its design row.
    void defaultRowIsTheDeepestBasin() {
        Plot plot;
        plot.valid = true;
        plot.structure = {{"s", 2}, {"s1", 1}};
        plot.rows = {drawable(1, 0.2), drawable(2, 0.5), drawable(3, 0.5),
                     drawable(4, std::nullopt), drawable(5, 0.9)};
        plot.rows[4].h1.reset();
        QCOMPARE(ui::defaultSketchRow(plot), 2);
        plot.rows = {drawable(1, std::nullopt), drawable(2, 0.0)};
        QCOMPARE(ui::defaultSketchRow(plot), 1);
        plot.rows = {drawable(1, 0.2), drawable(2, 0.5)};
        plot.design = 0;
        QCOMPARE(ui::defaultSketchRow(plot), 0);
    }

    // The caption names the row, its discharge and the basin depth at which
    // h1 and h2 are drawn, with the regional separator.
    void captionNamesRowDischargeAndDepth() {
        pages::State s = pages::initialState();
        testing::setFields(s, {{zmkOv.b, "5"}, {zmkOv.s, "2"}, {zmkOv.phi, "0.95"}});
        testing::setRows(
            s, zmkOv.inputGrid,
            {{"5", "1.2", "0.8", "0.5"}, {"10", "1.6", "1.2", "0.7"}, {"15", "1.9", "1.5", "0.8"}});
        const Plot zmk = run(PageId::ZmkOv, s, ',');
        const int row = ui::defaultSketchRow(zmk);
        QCOMPARE(row, 2);
        const QString zmkCaption = ui::sketchCaption(*ui::sketchData(zmk, row), ',');
        QVERIFY2(zmkCaption.contains(QString::fromUtf8("řádek 3, Q = 15,0 m³/s")),
                 qPrintable(zmkCaption));
        QVERIFY2(zmkCaption.contains("d = 0,18 m"), qPrintable(zmkCaption));

        pages::State v = pages::initialState();
        testing::workedExample(PageId::VmkOv, v);
        const Plot vmk = run(PageId::VmkOv, v, ',');
        const QString vmkCaption = ui::sketchCaption(*ui::sketchData(vmk, vmk.design), ',');
        QVERIFY2(vmkCaption.contains(QString::fromUtf8("návrhový průtok Q = 10,0 m³/s (řádek 3)")),
                 qPrintable(vmkCaption));
        QVERIFY2(vmkCaption.contains(QString::fromUtf8("návrhové hloubce vývaru d = 0,35 m")),
                 qPrintable(vmkCaption));
    }

    // Every row of every page of the example projects, drawn from the
    // smallest section of the window to a large one: labels apart from each
    // other, from the caption and from the note, the lengths under the floor
    // clear of the note, everything inside the area; from 400 × 240 up no
    // label is left out.
    void textsNeverOverprint() {
        const QDir folder(BROLK_EXAMPLES_DIR);
        const QSize sizes[] = {QSize(260, 150),  QSize(330, 190), QSize(400, 240),
                               QSize(520, 260),  QSize(600, 420), QSize(760, 300),
                               QSize(1100, 520), QSize(1600, 700)};
        int drawn = 0;
        for (const files::ExampleProject& e : files::kExamples) {
            for (PageId page : files::examplePages(e)) {
                pages::State s = pages::initialState();
                QVERIFY(!brolk::files::errorText(
                    files::openProject(s, folder.filePath(e.file).toStdString(), ',')));
                const Plot plot = run(page, s, ',');
                for (int i = 0; i < static_cast<int>(plot.rows.size()); ++i) {
                    const auto data = ui::sketchData(plot, i);
                    QVERIFY(data);
                    for (QSize size : sizes) {
                        QImage img(size, QImage::Format_ARGB32_Premultiplied);
                        QPainter p(&img);
                        const QRectF area(QPointF(0, 0), QSizeF(size));
                        const ui::SketchTexts t = ui::paintSketch(p, area, data, ',', {});
                        p.end();
                        const QString where =
                            QString("%1 %2 row %3 at %4x%5")
                                .arg(e.file)
                                .arg(QString::fromStdString(pages::pageControls(page).idText))
                                .arg(i + 1)
                                .arg(size.width())
                                .arg(size.height());
                        if (t.caption.empty())
                            continue; // "Málo místa pro řez."
                        ++drawn;
                        if (size.width() >= 400 && size.height() >= 240)
                            QVERIFY2(t.labelsLeftOut == 0, qPrintable(where));
                        for (std::size_t a = 0; a < t.labels.size(); ++a) {
                            QVERIFY2(area.contains(t.labels[a]), qPrintable(where));
                            for (std::size_t b = a + 1; b < t.labels.size(); ++b)
                                QVERIFY2(
                                    !t.labels[a].intersects(t.labels[b]),
                                    qPrintable(where + ": " + overlap(t.labels[a], t.labels[b])));
                            for (const QRectF& c : t.caption)
                                QVERIFY2(!t.labels[a].intersects(c),
                                         qPrintable(where + ": " + overlap(t.labels[a], c)));
                        }
                        for (const QRectF& l : t.lengths)
                            for (const QRectF& c : t.caption)
                                QVERIFY2(!l.intersects(c),
                                         qPrintable(where + ": " + overlap(l, c)));
                    }
                }
            }
        }
        QVERIFY(drawn > 250);
    }
};

int runSketchTests(int argc, char** argv) {
    SketchTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "sketch_test.moc"
