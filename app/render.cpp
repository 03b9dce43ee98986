// Draws each of the eight pages of the window into a PNG image, for looking
// at the arrangement without a display:
//
//     QT_QPA_PLATFORM=offscreen brolk-render FOLDER [--example] [--size WxH]
//
// With --example every page gets example inputs and is calculated first (the
// report files go into FOLDER); the chart, the section and the findings of
// the checks of each page are drawn too. --size draws the window at another outer size than 1072 ×
// 676.
// --rows N gives the tables of the ZMK pages N rows (with --example, rows of
// increasing discharge) and draws them scrolled to five sixths of their
// length. --help draws, after each page, the manual opened at the page's
// section (N-TabSheetK-napoveda.png), and once opened by F1 in σ. --posouzeno
// marks the first "varování" of each page as reviewed before the findings are
// drawn.
//
//     brolk-render --first-paint
//
// shows the window and prints when it was first painted (milliseconds since
// the epoch and since main began), for measuring the start of the program.

#include "pages/registry.h"
#include "ui/window/alternativesview.h"
#include "ui/window/gridview.h"
#include "ui/window/helpwindow.h"
#include "ui/window/mainwindow.h"
#include "ui/window/results.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdio>
#include <vector>

namespace {

void setText(brolk::ui::MainWindow& w, const char* field, const char* text) {
    if (auto* e = w.findChild<QLineEdit*>(field))
        e->setText(text);
}

void setRows(brolk::ui::MainWindow& w, const char* gridName,
             const std::vector<std::vector<const char*>>& rows) {
    auto* grid = w.findChild<brolk::ui::GridView*>(gridName);
    if (!grid)
        return;
    for (int r = 0; r < static_cast<int>(rows.size()) && r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            grid->model()->setData(grid->model()->index(r, c),
                                   rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

void fillExample(brolk::ui::MainWindow& w, const QString& folder) {
    using brolk::pages::PageId;
    w.setErrorPresenter(
        [](const QString& text) { std::fprintf(stderr, "brolk-render: %s\n", qPrintable(text)); });
    w.setReportDirectory(folder);
    // The weir pages: the same channel, weir and series; the divergent page
    // widens its basin.
    const char* const vmk[][2] = {
        {"Edit9", "2"},     {"Edit13", "10"},    {"Edit23", "2"},     {"Edit19", "8"},
        {"Edit21", "1.5"},  {"Edit7", "0.95"},   {"Edit58", "8"},     {"Edit25", "8"},
        {"Edit4", "1.5"},   {"Edit3", "2"},      {"Edit1", "8"},      {"Edit15", "0.002"},
        {"Edit16", "1.5"},  {"Edit17", "0.03"},  {"Edit18", "0.035"}, {"Edit33", "2"},
        {"Edit34", "10"},   {"Edit35", "2"},     {"Edit43", "8"},     {"Edit44", "1.5"},
        {"Edit48", "0.95"}, {"Edit76", "8"},     {"Edit77", "8"},     {"Edit42", "1.5"},
        {"Edit46", "2"},    {"Edit36", "8"},     {"Edit37", "0.002"}, {"Edit38", "1.5"},
        {"Edit39", "0.03"}, {"Edit40", "0.035"}, {"Edit60", "0.1"},   {"Edit45", "0.05"}};
    for (const auto& [field, text] : vmk)
        setText(w, field, text);
    // The chute pages: a steep chute of the basin's width ending in a můstek.
    const char* const chute[][2] = {
        {"Edit89", "2"},      {"Edit90", "10"},     {"Edit91", "2"},      {"Edit94", "5"},
        {"Edit95", "0.002"},  {"Edit96", "1.5"},    {"Edit97", "0.03"},   {"Edit98", "0.035"},
        {"Edit99", "5"},      {"Edit100", "0.1"},   {"Edit102", "0.015"}, {"Edit103", "0.015"},
        {"Edit105", "0.3"},   {"Edit106", "3"},     {"Edit119", "2"},     {"Edit120", "10"},
        {"Edit121", "2"},     {"Edit126", "5"},     {"Edit127", "0.002"}, {"Edit128", "1.5"},
        {"Edit129", "0.03"},  {"Edit130", "0.035"}, {"Edit131", "5"},     {"Edit132", "0.1"},
        {"Edit134", "0.015"}, {"Edit135", "0.015"}, {"Edit124", "0.3"},   {"Edit125", "3"},
        {"Edit136", "0.1"},   {"Edit137", "0.05"}};
    for (const auto& [field, text] : chute)
        setText(w, field, text);
    const char* const zmk[][2] = {{"Edit26", "5"},     {"Edit29", "2"},     {"Edit31", "0.95"},
                                  {"Edit32", "1"},     {"Edit180", "1.05"}, {"Edit155", "5"},
                                  {"Edit156", "2"},    {"Edit157", "0.95"}, {"Edit159", "0.1"},
                                  {"Edit160", "0.05"}, {"Edit170", "5"},    {"Edit166", "3"},
                                  {"Edit169", "0.3"},  {"Edit177", "5"},    {"Edit173", "3"},
                                  {"Edit176", "0.3"},  {"Edit178", "0.1"},  {"Edit179", "0.05"}};
    for (const auto& [field, text] : zmk)
        setText(w, field, text);
    const std::vector<std::vector<const char*>> weirRows = {
        {"5", "1.2", "0.8", "0.5"}, {"10", "1.6", "1.2", "0.7"}, {"15", "1.9", "1.5", "0.8"}};
    const std::vector<std::vector<const char*>> chuteRows = {
        {"5", "1.0", "0.4", "6"}, {"10", "1.5", "0.5", "8"}, {"15", "1.9", "0.6", "9"}};
    setRows(w, "StringGrid2", weirRows);
    setRows(w, "StringGrid7", weirRows);
    setRows(w, "StringGrid9", chuteRows);
    setRows(w, "StringGrid11", chuteRows);
    for (PageId page : brolk::pages::kAllPages)
        w.runPage(page);
}

// The row-count fields of the ZMK pages set to `rows`, left as the user
// leaves them; with example rows, a table of increasing discharges.
void setLongTables(brolk::ui::MainWindow& w, int rows, bool example) {
    for (const brolk::pages::PageControls& p : brolk::pages::allPageControls()) {
        const brolk::pages::GridControl* in = brolk::pages::inputGrid(p);
        if (!in)
            continue;
        auto* field = w.findChild<QLineEdit*>(QString::fromStdString(p.rowCountField));
        field->setFocus();
        field->setText(QString::number(rows));
        w.findChild<QWidget*>(QString::fromStdString(p.buttonName))->setFocus();
        QApplication::processEvents();
        if (!example)
            continue;
        auto* grid = w.findChild<brolk::ui::GridView*>(QString::fromStdString(in->name));
        const bool chute = p.idText.find("SM") != std::string::npos;
        for (int r = 0; r < rows; ++r) {
            const double q = 1 + 0.1 * r;
            const double x = q / 10;
            const double cells[4] = {q, 0.6 + 0.6 * x, chute ? 0.25 + 0.15 * x : 0.4 + 0.5 * x,
                                     chute ? 5 + 2 * x : 0.3 + 0.3 * x};
            for (int c = 0; c < 4; ++c)
                grid->model()->setData(grid->model()->index(r, c),
                                       QString::number(cells[c], 'f', 2));
        }
    }
}

// Reports the first paint of the window and ends the program.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(const QElapsedTimer& since) : since_(since) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::printf("first paint at %lld ms since the epoch, %lld ms after main began\n",
                        static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                        static_cast<long long>(since_.elapsed()));
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }

  private:
    const QElapsedTimer& since_;
    bool done_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    if (argc == 2 && QString(argv[1]) == "--first-paint") {
        const qint64 appReady = since.elapsed();
        brolk::ui::MainWindow window;
        std::printf("application %lld ms, window built %lld ms\n", static_cast<long long>(appReady),
                    static_cast<long long>(since.elapsed()));
        FirstPaint probe(since);
        window.installEventFilter(&probe);
        for (QWidget* w : window.findChildren<QWidget*>())
            w->installEventFilter(&probe);
        window.show();
        return app.exec();
    }
    bool example = false;
    bool help = false;
    bool review = false; // --posouzeno: the first "varování" of each page marked reviewed
    int rows = 0;
    QSize size(1072, 676);
    bool usage = argc < 2;
    for (int i = 2; i < argc && !usage; ++i) {
        const QString arg = argv[i];
        if (arg == "--example") {
            example = true;
        } else if (arg == "--help") {
            help = true;
        } else if (arg == "--posouzeno") {
            review = true;
        } else if (arg == "--rows" && i + 1 < argc) {
            rows = QString(argv[++i]).toInt();
            usage = rows <= 0;
        } else if (arg == "--size" && i + 1 < argc) {
            const QStringList wh = QString(argv[++i]).split('x');
            size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
            usage = size.width() <= 0 || size.height() <= 0;
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr,
                     "usage: brolk-render FOLDER [--example] [--size WxH] [--rows N] [--help] "
                     "[--posouzeno]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "brolk-render: cannot create %s\n", argv[1]);
        return 1;
    }
    brolk::ui::MainWindow window;
    window.resize(size);
    window.show();
    QApplication::processEvents();
    if (rows > 0)
        setLongTables(window, rows, example);
    if (example)
        fillExample(window, folder);
    auto* tabs = window.findChild<QTabWidget*>("Vypocet1");
    auto save = [&](QWidget* w, const QString& name) {
        if (!w->grab().save(name)) {
            std::fprintf(stderr, "brolk-render: cannot write %s\n", qPrintable(name));
            return false;
        }
        std::printf("%s\n", qPrintable(name));
        return true;
    };
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        const brolk::pages::PageControls& page =
            brolk::pages::allPageControls()[static_cast<std::size_t>(i)];
        if (const brolk::pages::GridControl* in = brolk::pages::inputGrid(page); in && rows > 0) {
            auto* grid = window.findChild<brolk::ui::GridView*>(QString::fromStdString(in->name));
            grid->scrollTo(grid->model()->index(rows * 5 / 6, 0),
                           QAbstractItemView::PositionAtCenter);
            for (int k = 0; k < 3; ++k)
                QApplication::processEvents();
        }
        const QString name =
            QString("%1/%2-%3.png").arg(folder).arg(i + 1).arg(tabs->widget(i)->objectName());
        if (!save(&window, name))
            return 1;
        if (!example)
            continue;
        // The chart, the section and the findings of the checks of the page,
        // in their tabs.
        QTabWidget* results = nullptr;
        for (auto* t : tabs->widget(i)->findChildren<QTabWidget*>())
            if (t->objectName().endsWith("Tabs"))
                results = t;
        if (!results)
            continue;
        if (review) {
            const brolk::pages::PageId id =
                brolk::pages::allPageControls()[static_cast<std::size_t>(i)].id;
            for (const brolk::pages::Finding& f : window.results()->findings(id))
                if (f.severity == brolk::pages::Severity::Warning) {
                    window.results()->review(id, f,
                                             QString::fromUtf8("posouzeno projektantem: vlny "
                                                               "tlumí rovnanina za vývarem"));
                    break;
                }
        }
        for (int k = 1; k < results->count(); ++k) {
            results->setCurrentIndex(k);
            // The alternatives are computed beside the window: waited for.
            if (auto* v = qobject_cast<brolk::ui::AlternativesView*>(results->widget(k)))
                v->finish();
            QApplication::processEvents();
            const QString extra = QString("%1/%2-%3-%4.png")
                                      .arg(folder)
                                      .arg(i + 1)
                                      .arg(tabs->widget(i)->objectName())
                                      .arg(k == 1   ? "graf"
                                           : k == 2 ? "rez"
                                           : k == 3 ? "kontrola"
                                                    : "varianty");
            if (!save(&window, extra))
                return 1;
        }
        results->setCurrentIndex(0);
    }
    if (help) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            window.showHelp(brolk::ui::pageAnchor(
                brolk::pages::allPageControls()[static_cast<std::size_t>(i)].id));
            QApplication::processEvents();
            if (!save(window.helpWindow(), QString("%1/%2-%3-napoveda.png")
                                               .arg(folder)
                                               .arg(i + 1)
                                               .arg(tabs->widget(i)->objectName())))
                return 1;
        }
        // F1 in σ of the first page.
        tabs->setCurrentIndex(0);
        QApplication::setActiveWindow(&window);
        auto* sigma = window.findChild<QLineEdit*>("Edit138");
        sigma->setFocus();
        QApplication::processEvents();
        QTest::keyClick(sigma, Qt::Key_F1);
        QApplication::processEvents();
        if (!save(window.helpWindow(), folder + "/napoveda-F1-sigma.png"))
            return 1;
        // The figure of the symbols.
        window.showHelp("rez");
        QApplication::processEvents();
        if (!save(window.helpWindow(), folder + "/napoveda-rez.png"))
            return 1;
    }
    return 0;
}
