// The design chart and the basin section: their data come from the run's
// own values, a row without a value is a gap, they follow the runs of their
// page and clear on "Novy".

#include "core/numbers.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/registry.h"
#include "report/basinsketch.h"
#include "report/chartview.h"
#include "report/columnextremes.h"
#include "report/designchart.h"
#include "report/sketchpainter.h"
#include "tests/charts/window_example.h"
#include "tests/worked_examples.h"
#include "ui/window/mainwindow.h"
#include "ui/window/results.h"

#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QXYSeries>
#include <QtTest>

#include <map>
#include <numeric>

using namespace brolk;
using pages::PageId;
using pages::Plot;
using pages::PlotRow;
using pages::Roles;
using pages::roles;

namespace {

const Roles& vmkOv = roles(PageId::VmkOv);
const Roles& zmkOv = roles(PageId::ZmkOv);

// The points of every curve of a chart, by the curve property of its series.
std::map<int, std::vector<QPointF>> chartPoints(QChart* chart) {
    std::map<int, std::vector<QPointF>> out;
    for (QAbstractSeries* s : chart->series()) {
        auto* xy = qobject_cast<QXYSeries*>(s);
        if (!xy)
            continue;
        for (const QPointF& p : xy->points())
            out[s->property("curve").toInt()].push_back(p);
    }
    return out;
}

PlotRow row(int r, double Q, std::optional<double> hd, std::optional<double> h2,
            std::optional<double> d) {
    PlotRow p;
    p.row = r;
    p.Q = Q;
    p.hd = hd;
    p.h2 = h2;
    if (h2) {
        p.h1 = *h2 / 5;
        p.required = 1.05 * *h2;
    }
    p.d = d;
    return p;
}

} // namespace

class ChartTest : public QObject {
    Q_OBJECT

  private slots:
    // The discharge axis starts at 0, or at the smallest discharge shown when
    // the discharges lie far from 0; never at a discharge below 0. Labels
    // give numbers as the tables do, digit for digit.
    void dischargeAxisAndLabels() {
        struct Case {
            std::vector<double> q;
            double lo;
        };
        const Case cases[] = {{{4, 8, 12, 16, 20}, 0},
                              {{0.5, 0.6, 0.7, 0.8, 1.0}, 0.5},
                              {{0.2}, 0},
                              {{100, 105, 110, 120}, 100},
                              {{1000, 1001}, 1000}};
        for (const Case& c : cases) {
            Plot plot;
            plot.valid = true;
            for (std::size_t i = 0; i < c.q.size(); ++i)
                plot.rows.push_back(row(static_cast<int>(i) + 1, c.q[i], 1.0, 2.0, 0.1));
            std::unique_ptr<QChart> chart(ui::buildChart(ui::chartData(plot, -1, '.'), '.'));
            auto* x = chart->findChild<QValueAxis*>("AxisQ");
            QVERIFY(x);
            QCOMPARE(x->min(), c.lo);
            QVERIFY(x->max() >= c.q.back());
        }
        // A label rounds as a table cell does, halves and all.
        for (double v : {6.25, 0.125, 2.675, 1.05, -0.45})
            for (int decimals : {1, 2})
                QCOMPARE(ui::formatNumber(v, decimals, ','),
                         QString::fromStdString(decimals == 1 ? core::fmt1(v, ',')
                                                              : core::fmt2(v, ',')));
    }

    // A table of 100,000 rows is drawn from at most four points per column
    // of the Q axis, and every column keeps its lowest and highest value:
    // a single spike among the rows stays on the line.
    void longCurvesKeepEveryColumnsExtremes() {
        Plot plot;
        const int n = 100000;
        for (int r = 1; r <= n; ++r) {
            const double h = r == 54321 ? 9.0 : r == 77777 ? 0.01 : 1.0 + 0.5 * std::sin(r * 0.001);
            plot.rows.push_back(row(r, r * 0.01, h, h + 0.5, std::nullopt));
        }
        const ui::ChartData data = ui::chartData(plot, -1, '.');
        std::unique_ptr<QChart> chart(ui::buildChart(data, '.'));
        const auto points = chartPoints(chart.get());
        const auto& hd = points.at(static_cast<int>(ui::CurveKind::Tailwater));
        QVERIFY(hd.size() <= 4 * static_cast<std::size_t>(ui::kChartColumns));
        QVERIFY(hd.size() > static_cast<std::size_t>(ui::kChartColumns));
        const auto& all = data.curves[0].segments.at(0);
        QCOMPARE(hd.front(), all.front());
        QCOMPARE(hd.back(), all.back());
        QVERIFY(std::find(hd.begin(), hd.end(), QPointF(543.21, 9.0)) != hd.end());
        QVERIFY(std::find(hd.begin(), hd.end(), QPointF(777.77, 0.01)) != hd.end());
        // Every kept point is a point of the curve, in its order.
        auto at = all.begin();
        for (const QPointF& p : hd) {
            at = std::find(at, all.end(), p);
            QVERIFY(at != all.end());
        }
        // A short curve is drawn as it is.
        const std::vector<QPointF> few(all.begin(), all.begin() + 100);
        QCOMPARE(ui::columnExtremes(few, 0, 1, ui::kChartColumns), few);
    }

    // A long table is reduced to the columns of the Q axis while its points
    // are gathered: every run of a curve is what columnExtremes makes of all
    // its points (rows out of order of Q, equal discharges, gaps that split
    // a curve), and every run keeps the count of its rows.
    void longCurvesAreReducedAsTheyAreGathered() {
        Plot plot;
        plot.valid = true;
        const int n = 60000;
        for (int r = 1; r <= n; ++r) {
            // Discharges in a shuffled order, each one twice.
            const double q = ((r * 7919) % (n / 2)) * 0.01;
            const bool gap = r % 20011 == 0 || (r > 30000 && r < 30005);
            const double h = 1.0 + 0.4 * std::sin(r * 0.37) + (r == 4242 ? 5 : 0);
            plot.rows.push_back(row(r, q, gap ? std::nullopt : std::optional<double>(h), h + 0.5,
                                    r % 4999 ? std::optional<double>(0.2) : std::nullopt));
        }
        const ui::ChartData data = ui::chartData(plot, -1, '.');
        std::unique_ptr<QChart> chart(ui::buildChart(data, '.'));
        auto* x = chart->findChild<QValueAxis*>("AxisQ");
        QVERIFY(x);
        // The whole curves, rows by Q (stable), as runs between gaps.
        std::vector<std::size_t> order(plot.rows.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return plot.rows[a].Q < plot.rows[b].Q;
        });
        auto value = [&](int curve, const PlotRow& r) -> std::optional<double> {
            if (curve == 0)
                return r.hd;
            if (curve == 1)
                return r.h2;
            if (curve == 2)
                return r.required;
            if (r.hd && r.d)
                return *r.hd + *r.d;
            return std::nullopt;
        };
        for (int curve = 0; curve < 4; ++curve) {
            std::vector<std::vector<QPointF>> runs;
            bool open = false;
            for (std::size_t i : order) {
                const auto v = value(curve, plot.rows[i]);
                if (!v) {
                    open = false;
                    continue;
                }
                if (!open)
                    runs.emplace_back();
                runs.back().emplace_back(plot.rows[i].Q, *v);
                open = true;
            }
            const ui::Curve& c = data.curves.at(static_cast<std::size_t>(curve));
            QCOMPARE(c.segments.size(), runs.size());
            QCOMPARE(c.rows.size(), runs.size());
            for (std::size_t k = 0; k < runs.size(); ++k) {
                QCOMPARE(c.rows[k], runs[k].size());
                QCOMPARE(c.segments[k],
                         ui::columnExtremes(runs[k], x->min(), x->max(), ui::kChartColumns));
            }
        }
        // The gaps split the tailwater curve, and a long run of it was reduced.
        const ui::Curve& hd = data.curves[0];
        QVERIFY(hd.segments.size() >= 3);
        bool reduced = false;
        for (std::size_t k = 0; k < hd.segments.size(); ++k)
            reduced = reduced || hd.segments[k].size() < hd.rows[k];
        QVERIFY(reduced);
    }

    // For the worked example of every calculating page, the chart shows the
    // run's own values: each point of the hd and h2 curves is exactly a
    // plot value, and shown with two decimals it is the text of the grid
    // cell of that row.
    void seriesHoldTheRunsValues() {
        int pagesSeen = 0;
        for (PageId page : pages::kAllPages) {
            pages::State s = pages::initialState();
            if (!pages::pageCalculates(page) || !testing::workedExample(page, s))
                continue;
            const pages::RunResult run = pages::runPage(page, s, '.');
            QVERIFY2(!run.error, run.errorText().value_or("").c_str());
            pages::applyEffects(s, run, nullptr);
            const Plot& plot = run.plot;
            QVERIFY(plot.valid);
            QVERIFY(!plot.rows.empty());
            ++pagesSeen;

            ui::ChartView view;
            view.setPlot(plot, '.');
            const auto points = chartPoints(view.view()->chart());
            std::vector<QPointF> hd, h2, req, basin;
            for (const PlotRow& r : plot.rows) {
                if (r.hd)
                    hd.emplace_back(r.Q, *r.hd);
                if (r.h2)
                    h2.emplace_back(r.Q, *r.h2);
                if (r.required)
                    req.emplace_back(r.Q, *r.required);
                if (r.hd && r.d)
                    basin.emplace_back(r.Q, *r.hd + *r.d);
            }
            auto sorted = [](std::vector<QPointF> v) {
                std::stable_sort(v.begin(), v.end(),
                                 [](QPointF a, QPointF b) { return a.x() < b.x(); });
                return v;
            };
            auto at = [&](ui::CurveKind k) {
                auto it = points.find(static_cast<int>(k));
                return it == points.end() ? std::vector<QPointF>{} : it->second;
            };
            QCOMPARE(at(ui::CurveKind::Tailwater), sorted(hd));
            QCOMPARE(at(ui::CurveKind::SecondDepth), sorted(h2));
            QCOMPARE(at(ui::CurveKind::Required), sorted(req));
            QCOMPARE(at(ui::CurveKind::BasinLevel), sorted(basin));
            QVERIFY(!h2.empty());

            // The grid of the page shows the same numbers.
            const pages::PageControls& descr = pages::pageControls(page);
            const pages::Grid& grid = s.grids.at(pages::resultGrid(descr).name);
            const bool vmk = pages::inputGrid(descr) == nullptr;
            for (const PlotRow& r : plot.rows) {
                if (vmk && r.hd)
                    QCOMPARE(grid.cell(1, r.row), core::fmt2(*r.hd, '.'));
                if (r.h2)
                    QCOMPARE(grid.cell(vmk ? 4 : 1, r.row), core::fmt2(*r.h2, '.'));
            }
            // The governing discharge is marked on a VMK page.
            if (vmk) {
                QVERIFY(plot.design >= 0);
                QCOMPARE(view.data().markedQ.value(),
                         plot.rows[static_cast<std::size_t>(plot.design)].Q);
            }
        }
        QVERIFY(pagesSeen >= 2);
    }

    // A "chyba" row has no h2, no σ·h2 and no basin depth: the curves break
    // there instead of dropping to zero; a row alone between gaps is a point.
    void chybaRowIsAGap() {
        Plot plot;
        plot.valid = true;
        plot.rows = {row(1, 2, 0.5, 0.7, 0.2),   row(2, 4, 0.7, std::nullopt, std::nullopt),
                     row(3, 6, 0.9, 1.1, 0.3),   row(4, 8, 1.0, std::nullopt, std::nullopt),
                     row(5, 10, 1.1, 1.4, 0.35), row(6, 12, 1.2, 1.5, 0.4)};
        plot.design = 5;
        const ui::ChartData data = ui::chartData(plot, -1, '.');
        const auto& h2 = data.curves[static_cast<int>(ui::CurveKind::SecondDepth)];
        QCOMPARE(h2.segments.size(), std::size_t(3));
        QCOMPARE(h2.segments[0], (std::vector<QPointF>{{2, 0.7}}));
        QCOMPARE(h2.segments[1], (std::vector<QPointF>{{6, 1.1}}));
        QCOMPARE(h2.segments[2], (std::vector<QPointF>{{10, 1.4}, {12, 1.5}}));
        const auto& hd = data.curves[static_cast<int>(ui::CurveKind::Tailwater)];
        QCOMPARE(hd.segments.size(), std::size_t(1));
        QCOMPARE(hd.segments[0].size(), std::size_t(6));

        ui::ChartView view;
        view.setPlot(plot, '.');
        QChart* chart = view.view()->chart();
        int scatter = 0;
        for (QAbstractSeries* s : chart->series()) {
            auto* xy = qobject_cast<QXYSeries*>(s);
            for (const QPointF& p : xy->points()) {
                // The design mark spans the axis; every curve point is a value.
                if (s->property("curve").toInt() >= 0)
                    QVERIFY(p.y() > 0);
            }
            if (qobject_cast<QScatterSeries*>(s))
                ++scatter;
        }
        // The single h2, σ·h2 and hd + d points of rows 1 and 3.
        QCOMPARE(scatter, 6);
        // One legend entry per curve and one for the mark.
        int visible = 0;
        for (QLegendMarker* m : chart->legend()->markers())
            visible += m->isVisible();
        QCOMPARE(visible, 5);
        QCOMPARE(view.data().markedQ.value(), 12.0);
    }

    // An entered table need not be ordered by Q: the curves run by Q.
    void zmkRowsByDischarge() {
        Plot plot;
        plot.valid = true;
        plot.rows = {row(1, 15, 1.9, 2.0, 0.1), row(2, 5, 1.2, 1.1, 0.0),
                     row(3, 10, 1.6, 1.6, 0.1)};
        const ui::ChartData data = ui::chartData(plot, 2, ',');
        const auto& hd = data.curves[static_cast<int>(ui::CurveKind::Tailwater)];
        QCOMPARE(hd.segments[0], (std::vector<QPointF>{{5, 1.2}, {10, 1.6}, {15, 1.9}}));
        QCOMPARE(data.markedQ.value(), 10.0);
        QCOMPARE(data.markedName, QString("Q = 10,0"));
    }

    // The section takes the jump at the basin depth when there is a basin,
    // the chute when the structure has a můstek, and refuses a row without
    // its depths.
    void sketchOfARow() {
        Plot plot;
        plot.valid = true;
        plot.structure = {{"s1", 1}, {"s", 2}, {"b", 6}};
        PlotRow a = row(1, 10, 1.18, 1.39, 0.35);
        a.h1 = 0.25;
        a.h1d = 0.24;
        a.h2d = 1.45;
        a.Lv = 5.5;
        plot.rows = {a, row(2, 12, 1.3, std::nullopt, std::nullopt)};
        plot.design = 0;
        auto s = ui::sketchData(plot, 0);
        QVERIFY(s);
        QVERIFY(!s->chute);
        QCOMPARE(s->h1, 0.24);
        QCOMPARE(s->h2, 1.45);
        QCOMPARE(s->d, 0.35);
        QCOMPARE(*s->Lv, 5.5);
        QVERIFY(!ui::sketchData(plot, 1));
        QVERIFY(!ui::sketchData(plot, 7));
        QCOMPARE(ui::defaultSketchRow(plot), 0);

        // A VMK run without outputs (no design row) shows no section; a ZMK
        // page shows the deepest basin of the rows that have one.
        plot.design = -1;
        ui::BasinSketch widget;
        widget.setDesignOnly(true);
        widget.setPlot(plot, '.');
        QVERIFY(!widget.data());
        widget.setDesignOnly(false);
        widget.setPlot(plot, '.');
        QVERIFY(widget.data());
        QCOMPARE(widget.row(), 0);
        plot.design = 0;

        plot.structure = {{"p", 3}, {"nu", 0.3}, {"b", 5}};
        s = ui::sketchData(plot, 0);
        QVERIFY(s && s->chute);
        plot.structure.clear();
        QVERIFY(!ui::sketchData(plot, 0));
    }

    // The section stays drawable for extreme proportions and tiny areas.
    void sketchExtremes() {
        const struct {
            double s, h0, h1, h2, hd, d, Lv;
        } cases[] = {
            {10, 10, 0.5, 6, 6.1, 0.05, 40}, // a 0.05 m basin under a 10 m head
            {0.2, 0.1, 0.01, 0.05, 0.05, 3, 0.3},
            {2, 0.8, 0.25, 1.39, 1.18, 0.35, 1000},
        };
        for (const auto& c : cases) {
            Plot plot;
            plot.valid = true;
            plot.structure = {{"s", c.s}, {"s1", c.s}};
            PlotRow r = row(1, 10, c.hd, c.h2, c.d);
            r.h1 = c.h1;
            r.h0 = c.h0;
            r.Lv = c.Lv;
            plot.rows = {r};
            const auto data = ui::sketchData(plot, 0);
            QVERIFY(data);
            for (QSize size : {QSize(520, 260), QSize(120, 60), QSize(1600, 700)}) {
                const QImage img = ui::sketchImage(data, '.', size, 1, QFont());
                QCOMPARE(img.size(), size);
            }
        }
    }

    // The window: the chart and the section follow a run of their page and
    // are emptied by "Novy".
    void followsRunsAndClearsOnNovy() {
        ui::MainWindow w;
        w.setSeparator('.');
        QTemporaryDir dir;
        w.setReportDirectory(dir.path());
        w.setErrorPresenter([](const QString& e) { QFAIL(qPrintable(e)); });
        testing::typeWorkedExample(w, PageId::VmkOv);
        ui::Results* results = w.results();
        QVERIFY(results->chart(PageId::VmkOv)->data().empty());
        w.runPage(PageId::VmkOv);
        QVERIFY(!results->chart(PageId::VmkOv)->data().empty());
        QVERIFY(results->sketch(PageId::VmkOv)->data());
        QCOMPARE(results->sketch(PageId::VmkOv)->data()->Q, 10.0);
        // Other pages are not touched.
        QVERIFY(results->chart(PageId::ZmkOv)->data().empty());

        w.resetPages(); // "Novy" once the question about unsaved inputs is answered
        QVERIFY(results->chart(PageId::VmkOv)->data().empty());
        QVERIFY(!results->sketch(PageId::VmkOv)->data());

        // The grid is still the first tab, the chart, the section and the
        // findings of the checks and the basin alternatives follow (none
        // after "Novy").
        QTabWidget* tabs = results->tabs(PageId::VmkOv);
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->widget(0)->objectName(), QString::fromStdString(vmkOv.resultGrid));
        QCOMPARE(tabs->tabText(1), QString("Graf"));
        QCOMPARE(tabs->tabText(2), QString::fromUtf8("Řez"));
        QCOMPARE(tabs->tabText(3), QString("Kontrola"));
        QCOMPARE(tabs->tabText(4), QString("Varianty"));
    }

    // On a ZMK page the section and the chart mark follow the row the user
    // picks in the result grid.
    void zmkSectionFollowsTheChosenRow() {
        ui::MainWindow w;
        w.setSeparator('.');
        w.setErrorPresenter([](const QString& e) { QFAIL(qPrintable(e)); });
        ui::Results* results = w.results();
        QVERIFY(results->tabs(PageId::ZmkOv)); // builds the page
        const pages::State example = testing::typeWorkedExample(w, PageId::ZmkOv);
        auto* input = w.findChild<QAbstractItemView*>(QString::fromStdString(zmkOv.inputGrid));
        QVERIFY(input);
        const pages::Grid& rows = example.grids.at(zmkOv.inputGrid);
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 4; ++c)
                input->model()->setData(input->model()->index(r - 1, c),
                                        QString::fromStdString(std::string(rows.cell(c, r))));
        w.runPage(PageId::ZmkOv);
        ui::BasinSketch* sketch = results->sketch(PageId::ZmkOv);
        QVERIFY(sketch->data());
        QCOMPARE(sketch->row(), 0);
        QCOMPARE(sketch->data()->hd, 1.2);

        auto* grid = w.findChild<QAbstractItemView*>(QString::fromStdString(zmkOv.resultGrid));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCOMPARE(sketch->row(), 1);
        QCOMPARE(sketch->data()->hd, 1.6);
        QCOMPARE(results->chart(PageId::ZmkOv)->data().markedQ.value(), 10.0);
    }

    void saveAsPngAndSvg() {
        Plot plot;
        plot.valid = true;
        plot.rows = {row(1, 2, 0.5, 0.7, 0.2), row(2, 4, 0.7, 0.9, 0.25)};
        ui::ChartView view;
        view.resize(500, 400);
        view.setPlot(plot, ',');
        QTemporaryDir dir;
        const QString png = dir.filePath("graf.png");
        const QString svg = dir.filePath("graf.svg");
        QVERIFY(!view.savePng(png));
        QVERIFY(!view.saveSvg(svg));
        QImage img(png);
        QVERIFY(!img.isNull());
        QVERIFY(img.width() >= 500);
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains("<svg"));
        QVERIFY(text.contains(QString::fromUtf8("Q [m³/s]")));
        // Axis labels with the decimal comma.
        QVERIFY(text.contains(QRegularExpression(">[0-9],[0-9]{2}<")));
        QVERIFY(view.savePng(dir.filePath("no/such/dir/graf.png")));
    }
};

int runChartTests(int argc, char** argv) {
    ChartTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "chart_test.moc"
