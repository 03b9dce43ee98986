#include "cli/cli.h"
#include "core/numbers.h"

#include <iostream>

int main(int argc, char** argv) {
    // Numbers are read and written with the regional decimal separator, as
    // in the window.
    const char separator = brolk::core::regionalSeparator();
    std::vector<std::string> args(argv + 1, argv + argc);
    return brolk::cli::runCli(args, std::cout, std::cerr, separator);
}
