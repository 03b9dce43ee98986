#include "cli/cli.h"
#include "cli/messages.h"
#include "core/numbers.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    // Whatever goes wrong, brolk-cli ends with a message, never an abort.
    try {
        // Numbers are read and written with the regional decimal separator, as
        // in the window.
        const char separator = brolk::core::regionalSeparator();
        std::vector<std::string> args(argv + 1, argv + argc);
        return brolk::cli::runCli(args, std::cout, std::cerr, separator);
    } catch (const std::bad_alloc&) {
        std::cerr << brolk::cli::message(brolk::cli::Text::OutOfMemory) << "\n";
    } catch (const std::exception& e) {
        std::cerr << brolk::cli::message(brolk::cli::Text::Unexpected, {e.what()}) << "\n";
    } catch (...) {
        std::cerr << brolk::cli::message(brolk::cli::Text::UnexpectedBare) << "\n";
    }
    return 1;
}
