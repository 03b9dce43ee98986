// Fuzzing brolk-cli's argument parser and the number parser. The input is
// split at NUL bytes into arguments; the run happens in a scratch folder and
// arguments naming other folders are not tried. brolk-cli must end with 0, 1
// or 2, print valid UTF-8 JSON, and never abort. The first argument also goes
// through the number parser: an accepted number is finite and prints back.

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string tmpl = (fs::temp_directory_path() / "brolk-fuzz-cli-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        std::abort();
    fs::current_path(tmpl); // reports and saved projects land here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find('/') != std::string::npos || bytes.find("..") != std::string::npos)
        return 0; // stay in the scratch folder (--report-dir .. would leave it)
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= bytes.size() && args.size() < 64) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        args.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    if (!args.empty())
        checkNumber(args.front());

    std::ostringstream out, err;
    const int code = brolk::cli::runCli(args, out, err, '.');
    check(code == 0 || code == 1 || code == 2, "exit status other than 0, 1, 2");
    for (const std::string& a : args)
        if (a == "--json")
            check(brolk::files::isUtf8(out.str()), "JSON output is not UTF-8");
    return 0;
}
