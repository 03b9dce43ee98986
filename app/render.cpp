// Draws each of the eight pages of the window into a PNG image, for looking
// at the arrangement without a display:
//
//     QT_QPA_PLATFORM=offscreen brolk-render FOLDER [--example] [--size WxH]
//
// With --example the two calculating pages VMK-OV and ZMK-OV get example
// inputs and are calculated first (the report file goes into FOLDER).
// --size draws the window at another outer size than 1072 × 676.
//
//     brolk-render --first-paint
//
// shows the window and prints when it was first painted (milliseconds since
// the epoch and since main began), for measuring the start of the program.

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

namespace {

void setText(brolk::ui::MainWindow& w, const char* field, const char* text) {
    if (auto* e = w.findChild<QLineEdit*>(field))
        e->setText(text);
}

void fillExample(brolk::ui::MainWindow& w, const QString& folder) {
    using brolk::pages::PageId;
    w.setErrorPresenter(
        [](const QString& text) { std::fprintf(stderr, "brolk-render: %s\n", qPrintable(text)); });
    w.setReportDirectory(folder);
    const char* const vmk[][2] = {{"Edit9", "2"},    {"Edit13", "10"},   {"Edit23", "2"},
                                  {"Edit19", "8"},   {"Edit21", "1.5"},  {"Edit7", "0.95"},
                                  {"Edit58", "8"},   {"Edit25", "8"},    {"Edit4", "1.5"},
                                  {"Edit3", "2"},    {"Edit1", "8"},     {"Edit15", "0.002"},
                                  {"Edit16", "1.5"}, {"Edit17", "0.03"}, {"Edit18", "0.035"}};
    for (const auto& [field, text] : vmk)
        setText(w, field, text);
    w.runPage(PageId::VmkOv);
    const char* const zmk[][2] = {
        {"Edit26", "5"}, {"Edit29", "2"}, {"Edit31", "0.95"}, {"Edit32", "1"}, {"Edit180", "1.05"}};
    for (const auto& [field, text] : zmk)
        setText(w, field, text);
    const char* const rows[][4] = {
        {"5", "1.2", "0.8", "0.5"}, {"10", "1.6", "1.2", "0.7"}, {"15", "1.9", "1.5", "0.8"}};
    auto* grid = w.findChild<brolk::ui::GridView*>("StringGrid2");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid->model()->setData(grid->model()->index(r, c), rows[r][c]);
    w.runPage(PageId::ZmkOv);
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
    }
    return 0;
}
