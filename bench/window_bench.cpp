// The window's run of a long ZMK table against the engine's, and the first
// paint of the window against an empty QMainWindow's, in CPU time (user +
// system, getrusage), for a machine shared with other work:
//
//     QT_QPA_PLATFORM=offscreen brolk-window-bench run PAGE ROWS [REPEATS]
//
// grows the page's worked table to ROWS rows (its rows repeated), saves it as
// a project, opens it in the window and then, REPEATS times (default 5):
// the engine's run (run, checks, comparisons, applying the effects: what the
// window's design button does before it shows anything) of a copy of the
// inputs, then the window's run (MainWindow::runPage, the design button)
// followed by a paint of the whole window. It prints the medians. The
// alternatives, which the window computes on a thread of their own after
// the run, are waited for before each measurement and not counted.
//
//     QT_QPA_PLATFORM=offscreen brolk-window-bench paint empty|window
//
// prints the CPU of the whole process from its start to the first paint of
// an empty QMainWindow or of Brolk's window of the same size; run each in
// turn several times (bench/window_paint.sh) and compare the medians.

#include "files/messages.h"
#include "files/project.h"
#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/fresh.h"
#include "pages/registry.h"
#include "ui/window/alternativesview.h"
#include "ui/window/mainwindow.h"
#include "ui/window/results.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace brolk;

namespace {

double cpuMs(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const pages::PageEntry* entry(const std::string& id) {
    for (const pages::PageEntry& e : pages::kPages)
        if (e.idText == id)
            return &e;
    return nullptr;
}

// The worked example of a page (bench/examples), its tables grown to `rows`.
pages::State longTable(const pages::PageEntry& e, int rows) {
    pages::State s = pages::initialState();
    const std::string dir = std::string(BROLK_BENCH_EXAMPLES) + "/" + e.idText;
    if (auto err = files::errorText(files::openProject(s, dir + "/project.txt", '.'))) {
        std::fprintf(stderr, "%s\n", err->c_str());
        std::exit(2);
    }
    // ZMK-OV and ZMK-DV share one table in a project file, the two chute
    // pages another: every table the example fills is grown.
    for (const pages::PageEntry& z : pages::kPages) {
        if (std::strncmp(z.idText, "ZMK", 3) != 0)
            continue;
        const pages::Roles& f = pages::roles(z.id);
        const pages::Grid given = s.grids.at(f.inputGrid);
        const int n = std::atoi(s.fields[f.rows].c_str());
        if (n <= 0 || given.cell(0, 1).empty())
            continue;
        s.fields[f.rows] = std::to_string(rows);
        pages::rowCountExit(s, f.rows);
        pages::Grid& in = s.grids.at(f.inputGrid);
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < 4; ++c)
                in.setCell(c, r, std::string(given.cell(c, 1 + (r - 1) % n)));
    }
    return s;
}

// What the design button does before the window shows anything.
void engineRun(pages::PageId page, pages::State& s, char sep) {
    pages::RunResult run = pages::runPage(page, s, sep);
    auto findings = pages::checkRun(page, s, run, sep);
    auto comparisons = pages::compareRun(page, s, run, sep);
    pages::freshResults(s, page);
    (void)pages::applyEffects(s, run,
                              [](const pages::Report&) { return std::optional<std::string>(); });
}

void waitForAlternatives(ui::MainWindow& w, pages::PageId page) {
    ui::AlternativesView* a = w.results()->alternatives(page);
    if (a)
        a->finish();
    QApplication::processEvents();
}

int runBench(const std::string& pageId, int rows, int repeats) {
    const pages::PageEntry* e = entry(pageId);
    if (!e || std::strncmp(e->idText, "ZMK", 3) != 0) {
        std::fprintf(stderr, "a ZMK page: ZMK-OV, ZMK-DV, ZMK-SM-OV, ZMK-SM-DV\n");
        return 2;
    }
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("long.txt").toStdString();
    if (auto err = files::errorText(files::saveProject(longTable(*e, rows), path))) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 2;
    }
    ui::MainWindow w;
    w.setErrorPresenter([](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    w.setReportDirectory(dir.path());
    w.setSeparator('.');
    w.resize(1072, 676);
    w.show();
    QApplication::processEvents();
    if (!w.openProjectFile(QString::fromStdString(path)))
        return 2;
    auto* tabs = w.findChild<QTabWidget*>();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == QString::fromUtf8(e->sheet))
            tabs->setCurrentIndex(i);
    QApplication::processEvents();
    w.repaint();

    std::vector<double> engine, window, shown;
    for (int k = 0; k < repeats; ++k) {
        pages::State copy = w.state();
        double t0 = cpuMs();
        engineRun(e->id, copy, '.');
        engine.push_back(cpuMs() - t0);
        waitForAlternatives(w, e->id);
        t0 = cpuMs();
        w.runPage(e->id);
        const double run = cpuMs() - t0;
        // The paint after the run; the alternatives' thread does not count.
        const double p0 = cpuMs(RUSAGE_THREAD);
        QApplication::processEvents();
        w.repaint();
        const double paint = cpuMs(RUSAGE_THREAD) - p0;
        window.push_back(run + paint);
        shown.push_back(paint);
        waitForAlternatives(w, e->id);
    }
    const int shownRows = w.state().grids.at(pages::roles(e->id).resultGrid).rowCount() - 1;
    if (shownRows < rows) {
        std::fprintf(stderr, "%s: the run showed %d of %d rows\n", pageId.c_str(), shownRows, rows);
        return 1;
    }
    const double en = median(engine), wi = median(window);
    std::printf("%s %d rows, CPU ms, median of %d: engine %.1f, window %.1f (of which paint %.1f), "
                "window/engine %.2f\n",
                pageId.c_str(), rows, repeats, en, wi, median(shown), wi / en);
    return 0;
}

// The first paint of a top-level window, as the process's CPU so far.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::Paint && !done) {
            done = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("%.1f\n", cpuMs());
                    QApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    bool done = false;
};

int paintBench(const std::string& what) {
    FirstPaint spy;
    if (what == "empty") {
        QMainWindow w;
        w.resize(1072, 676);
        w.installEventFilter(&spy);
        w.show();
        return QApplication::exec();
    }
    // Brolk's window builds the pages not shown right after it has been
    // painted: the CPU is taken when the painted window is on the screen,
    // as the empty window's is (its queued report runs right after its
    // first expose has been painted).
    ui::MainWindow w;
    w.resize(1072, 676);
    QObject::connect(&w, &ui::MainWindow::firstPainted, [] {
        std::printf("%.1f\n", cpuMs());
        QMetaObject::invokeMethod(
            qApp, [] { QApplication::exit(0); }, Qt::QueuedConnection);
    });
    w.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 3 && a[0] == "run")
        return runBench(a[1], std::stoi(a[2]), a.size() >= 4 ? std::stoi(a[3]) : 5);
    if (a.size() == 2 && a[0] == "paint")
        return paintBench(a[1]);
    std::fprintf(stderr, "brolk-window-bench run PAGE ROWS [REPEATS] | paint empty|window\n");
    return 2;
}
