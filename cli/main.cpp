#include "cli/cli.h"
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
        std::cerr << "Nedostatek paměti.\n";
    } catch (const std::exception& e) {
        std::cerr << "Neočekávaná chyba: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "Neočekávaná chyba.\n";
    }
    return 1;
}
