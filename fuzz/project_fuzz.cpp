// Fuzzing the project-file reader. For every input: a failed open changes
// nothing; an opened project saves, that file opens again and saves to the
// same bytes; no temporary file is left in the folder.

#include "files/project.h"
#include "pages/state.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using brolk::files::openProject;
using brolk::files::saveProject;
using brolk::pages::State;

namespace {

// Made once per process: the first call creates a unique temporary folder, and a failure to create
// it aborts the run, since every later path lies inside it.
const fs::path& folder() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "brolk-fuzz-project-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        return fs::path(tmpl);
    }();
    return dir;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Built once and copied for each open, so every attempt starts from the same state and a failed
// open can be compared against it.
const State& initial() {
    static const State s = brolk::pages::initialState();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path in = folder() / "in.txt";
    const fs::path a = folder() / "a.txt";
    const fs::path b = folder() / "b.txt";
    {
        // The stream closes at the end of this block, so the input bytes are on disk before
        // openProject reads in.txt.
        std::ofstream out(in, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (char separator : {'.', ','}) {
        State s = initial();
        // A true result from openProject is a failure here, and saveProject's checks read the same
        // way.
        if (openProject(s, in.string(), separator)) {
            check(s == initial(), "a failed open changed the state");
            continue;
        }
        check(!saveProject(s, a.string()), "an opened project does not save");
        State t = initial();
        // Reopens into a fresh initial state, so nothing carried over from the first open can hide
        // a field that was not saved.
        check(!openProject(t, a.string(), separator), "a saved project does not open");
        check(!saveProject(t, b.string()), "a reopened project does not save");
        check(readBytes(a) == readBytes(b), "saving the reopened project changed its bytes");
    }
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(folder())) {
        (void)e;
        ++entries;
    }
    // The three fixed files are in.txt, a.txt and b.txt; any further entry is a leftover.
    check(entries <= 3, "a temporary file was left behind");
    return 0;
}
