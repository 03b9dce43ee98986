#include "cli/cli.h"

#include <QLocale>
#include <iostream>

int main(int argc, char** argv) {
    // Numbers are read and written with the regional decimal separator, as
    // in the window.
    const QString point = QLocale::system().decimalPoint();
    char separator = '.';
    if (point.size() == 1 && point.at(0).unicode() < 128)
        separator = static_cast<char>(point.at(0).unicode());
    std::vector<std::string> args(argv + 1, argv + argc);
    return brolk::cli::runCli(args, std::cout, std::cerr, separator);
}
