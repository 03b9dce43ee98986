// Fuzzing brolk-cli's argument parser and the number parser. The input is
// split at NUL bytes into arguments; the run happens in a scratch folder, and
// paths are fuzzed inside it: an argument starting with "/" is taken below the
// scratch folder and a ".." component becomes "_", so no run reads or writes
// outside it (the folder holds no links). brolk-cli must end with one of its
// documented statuses (0, 1, 2, and 3 only with --strict), print valid UTF-8
// JSON, and never abort. The first argument also goes through the number
// parser: an accepted number is finite and prints back.

#include "cli/cli.h"
#include "core/numbers.h"
#include "files/cp1250.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

void checkNumber(const std::string& text) {
    for (char sep : {'.', ','}) {
        double v = 0;
        if (brolk::core::tryReadDecimal(text, sep, v)) {
            check(std::isfinite(v), "an accepted number is not finite");
            const std::string shown = brolk::core::formatShortest(v, sep);
            double back = 0;
            check(brolk::core::tryReadDecimal(shown, sep, back), "a printed number does not read");
            check(shown.find("nan") == std::string::npos && shown.find("inf") == std::string::npos,
                  "nan or inf printed");
            for (int decimals = 1; decimals <= 3; ++decimals) {
                const std::string fixed = brolk::core::formatFixed(v, decimals, sep);
                check(fixed.find("nan") == std::string::npos &&
                          fixed.find("inf") == std::string::npos,
                      "nan or inf printed");
            }
        }
    }
    int whole = 0;
    (void)brolk::core::tryReadWhole(text, whole);
}

std::string& scratch() {
    static std::string dir;
    return dir;
}

// Keeps a path-like argument inside the scratch folder.
std::string confined(std::string arg) {
    std::string out;
    std::size_t start = 0;
    while (start <= arg.size()) {
        const std::size_t end = std::min(arg.find('/', start), arg.size());
        const std::string part = arg.substr(start, end - start);
        out += part == ".." ? "_" : part;
        if (end < arg.size())
            out += '/';
        start = end + 1;
    }
    if (!out.empty() && out.front() == '/')
        out = scratch() + out;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (fs::temp_directory_path() / "brolk-fuzz-cli-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        std::abort();
    scratch() = tmpl;
    fs::current_path(tmpl); // reports and saved projects land here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= bytes.size() && args.size() < 64) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        args.push_back(confined(bytes.substr(start, end - start)));
        start = end + 1;
    }
    checkNumber(bytes.substr(0, bytes.find('\0')));

    std::ostringstream out, err;
    const int code = brolk::cli::runCli(args, out, err, '.');
    bool strict = false;
    for (const std::string& a : args)
        strict = strict || a == "--strict";
    check(code == 0 || code == 1 || code == 2 || (code == 3 && strict),
          "exit status other than 0, 1, 2, or 3 with --strict");
    for (const std::string& a : args)
        if (a == "--json")
            check(brolk::files::isUtf8(out.str()), "JSON output is not UTF-8");
    return 0;
}
