// Draws each of the eight pages of the window into a PNG image, for looking
// at the arrangement without a display:
//
//     QT_QPA_PLATFORM=offscreen brolk-render FOLDER

#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brolk-render FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "brolk-render: cannot create %s\n", argv[1]);
        return 1;
    }
    brolk::ui::MainWindow window;
    window.show();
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
