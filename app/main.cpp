// Brolk: dimensioning of the stilling basin below a weir or a chute.

#include "ui/window/mainwindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    brolk::ui::loadQtTranslation(app);
    QApplication::setApplicationVersion(BROLK_VERSION);
    QApplication::setWindowIcon(QIcon(":/brolk.svg"));
    QGuiApplication::setDesktopFileName("brolk");
    brolk::ui::MainWindow window;
    window.show();
    return app.exec();
}
