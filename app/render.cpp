// Draws each of the eight pages of the window into a PNG image, for looking
// at the arrangement without a display:
//
//     QT_QPA_PLATFORM=offscreen brolk-render FOLDER [--example] [--size WxH]
//
// With --example every page gets example inputs and is calculated first (the
// report files go into FOLDER); the chart and the section of each page are
// drawn too. --size draws the window at another outer size than 1072 × 676.
//
//     brolk-render --first-paint
//
// shows the window and prints when it was first painted (milliseconds since
// the epoch and since main began), for measuring the start of the program.

#include "pages/registry.h"
#include "ui/gridview.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>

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
    QSize size(1072, 676);
    bool usage = argc < 2;
    for (int i = 2; i < argc && !usage; ++i) {
        const QString arg = argv[i];
        if (arg == "--example") {
            example = true;
        } else if (arg == "--size" && i + 1 < argc) {
            const QStringList wh = QString(argv[++i]).split('x');
            size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
            usage = size.width() <= 0 || size.height() <= 0;
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr, "usage: brolk-render FOLDER [--example] [--size WxH]\n");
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
    if (example)
        fillExample(window, folder);
    auto* tabs = window.findChild<QTabWidget*>("Vypocet1");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        const QString name =
            QString("%1/%2-%3.png").arg(folder).arg(i + 1).arg(tabs->widget(i)->objectName());
        if (!window.grab().save(name)) {
            std::fprintf(stderr, "brolk-render: cannot write %s\n", qPrintable(name));
            return 1;
        }
        std::printf("%s\n", qPrintable(name));
        if (!example)
            continue;
        // The chart and the section of the page, in their tabs.
        QTabWidget* results = nullptr;
        for (auto* t : tabs->widget(i)->findChildren<QTabWidget*>())
            if (t->objectName().endsWith("Tabs"))
                results = t;
        if (!results)
            continue;
        for (int k = 1; k < results->count(); ++k) {
            results->setCurrentIndex(k);
            QApplication::processEvents();
            const QString extra = QString("%1/%2-%3-%4.png")
                                      .arg(folder)
                                      .arg(i + 1)
                                      .arg(tabs->widget(i)->objectName())
                                      .arg(k == 1 ? "graf" : "rez");
            if (!window.grab().save(extra)) {
                std::fprintf(stderr, "brolk-render: cannot write %s\n", qPrintable(extra));
                return 1;
            }
            std::printf("%s\n", qPrintable(extra));
        }
        results->setCurrentIndex(0);
    }
    return 0;
}
