// Brolk: dimensioning of the stilling basin below a weir or a chute.

#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    brolk::ui::loadQtTranslation(app);
    brolk::ui::MainWindow window;
    window.show();
    return app.exec();
}
