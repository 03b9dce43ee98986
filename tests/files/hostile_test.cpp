// The project file under hostile input: special files, huge declared tables,
// floods of line ends; and saving over what is not a plain writable file.

#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/messages.h"
#include "files/project.h"
#include "files/system_error.h"
#include "pages/state.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using brolk::files::openProject;
using brolk::files::saveProject;
using brolk::pages::initialState;
using brolk::pages::State;

namespace {

// The controls of the pages by role.
const brolk::pages::Roles& vmkOv = brolk::pages::roles(brolk::pages::PageId::VmkOv);
const brolk::pages::Roles& zmkOv = brolk::pages::roles(brolk::pages::PageId::ZmkOv);
const brolk::pages::Roles& zmkDv = brolk::pages::roles(brolk::pages::PageId::ZmkDv);
const brolk::pages::Roles& zmkSmOv = brolk::pages::roles(brolk::pages::PageId::ZmkSmOv);
const brolk::pages::Roles& zmkSmDv = brolk::pages::roles(brolk::pages::PageId::ZmkSmDv);

using brolk::testing::readBytes;
using brolk::testing::writeBytes;

bool contains(const std::optional<std::string>& text, const std::string& part) {
    return text && text->find(part) != std::string::npos;
}

// The first 112 lines with the row counts n1 (line 84) and n2 (line 97),
// every other line empty: 110 bytes for two blocks of 1,000,000 rows.
std::string declaringFile(const std::string& n1, const std::string& n2) {
    return std::string(83, '\n') + n1 + "\n" + std::string(12, '\n') + n2;
}

// Runs `work` in a child process and returns how far its resident memory
// grew, in MB; -1 when the child failed.
long memoryGrowthMb(const std::function<bool()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        long pages = 0;
        long resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        const long startKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
        const bool ok = work();
        rusage use{};
        ::getrusage(RUSAGE_SELF, &use);
        const long grownMb = (use.ru_maxrss - startKb) / 1024;
        ::_exit(ok ? static_cast<int>(std::min(std::max(grownMb, 0L), 250L)) : 255);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false; // shadow memory and quarantine distort it
#else
constexpr bool kMemoryMeasurable = true;
#endif

// A million rows in an optimised build; a tenth of it in a debug or sanitizer build.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kFullSize = true;
#else
constexpr bool kFullSize = false;
#endif

// Processor time of this process: a loaded machine does not make the reader slow.
std::chrono::nanoseconds cpuTime() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

class Hostile : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    brolk::testing::TempDir temp_{"brolk-hostile"};
    const fs::path& dir_ = temp_.path();
};

// ------------------------------------------------------------------ opening

TEST_F(Hostile, OnlyARegularFileOfSaneSizeIsOpened) {
    ASSERT_EQ(::mkfifo(path("roura").c_str(), 0600), 0); // no writer: must not wait
    fs::create_directory(path("slozka"));
    { std::ofstream big(path("velky.txt")); }
    fs::resize_file(path("velky.txt"), std::uintmax_t{256} << 20); // sparse: 256 MB of zeros
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {path("roura"), "nelze otevřít: není to obyčejný soubor"},
        {"/dev/zero", "nelze otevřít: není to obyčejný soubor"},
        {path("slozka"), "nelze otevřít: je to složka"},
        {path("velky.txt"), "je příliš velký na soubor projektu (nejvýše 128 MB)"},
        {path("chybi.txt"), "nelze otevřít: soubor nebo složka neexistuje"},
        {"", "nelze otevřít: není zadán název"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const State before = initialState();
        State s = before;
        const auto start = std::chrono::steady_clock::now();
        const auto err = brolk::files::errorText(openProject(s, c.path, '.'));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)); // no waiting
        EXPECT_TRUE(contains(err, c.reason)) << err.value_or("(no error)");
        EXPECT_EQ(s, before);
    }
}

TEST_F(Hostile, TwoDeclaredBlocksOfAMillionEmptyRowsCostWhatTheFileHolds) {
    const std::string bytes = declaringFile("1000000", "1000000");
    ASSERT_EQ(bytes.size(), 110u);
    writeBytes(path("p.txt"), bytes);

    // The reader alone (a state without grids): quick and small.
    const auto start = cpuTime();
    State fieldsOnly;
    ASSERT_EQ(brolk::files::errorText(openProject(fieldsOnly, path("p.txt"), '.')), std::nullopt);
    EXPECT_LT(cpuTime() - start, std::chrono::seconds(1));
    EXPECT_EQ(fieldsOnly.field(zmkOv.rows), "1000000");
    EXPECT_EQ(fieldsOnly.field(zmkSmDv.rows), "1000000");
    if (kMemoryMeasurable) {
        const long grown = memoryGrowthMb([&] {
            State s;
            return !brolk::files::errorText(openProject(s, path("p.txt"), '.'));
        });
        EXPECT_GE(grown, 0);
        EXPECT_LT(grown, 20);
    }

    // Into the window's state (smaller, the grids are not the reader's): every
    // loaded grid has the rows, all empty.
    writeBytes(path("q.txt"), declaringFile("20000", "30000"));
    State s = initialState();
    s.grids[zmkOv.inputGrid].setCell(0, 5, "7");
    ASSERT_EQ(brolk::files::errorText(openProject(s, path("q.txt"), '.')), std::nullopt);
    for (const std::string& g :
         {zmkOv.inputGrid, zmkOv.resultGrid, zmkDv.inputGrid, zmkDv.resultGrid})
        EXPECT_EQ(s.grids[g].rowCount(), 20001) << g;
    for (const std::string& g :
         {zmkSmOv.inputGrid, zmkSmOv.resultGrid, zmkSmDv.inputGrid, zmkSmDv.resultGrid})
        EXPECT_EQ(s.grids[g].rowCount(), 30001) << g;
    EXPECT_EQ(s.grids[zmkOv.inputGrid].cell(0, 5), ""); // a loaded row is written whole
    EXPECT_EQ(s.grids[zmkOv.inputGrid].cell(0, 0), "  Q/[m3/s]");
}

TEST_F(Hostile, AFloodOfLineEndsIsReadOnlyAsFarAsTheFormatGoes) {
    writeBytes(path("p.txt"), std::string(20 << 20, '\n'));
    const State before = initialState();
    State s = before;
    // Line 84 is empty: not a row count.
    EXPECT_EQ(brolk::files::errorText(openProject(s, path("p.txt"), '.')),
              "Řádek 84: '' není platné celé číslo.");
    EXPECT_EQ(s, before);
    if (kMemoryMeasurable) {
        const long grown = memoryGrowthMb([&] {
            State t = initialState();
            return brolk::files::errorText(openProject(t, path("p.txt"), '.')).has_value();
        });
        EXPECT_GE(grown, 0);
        EXPECT_LT(grown, 20);
    }
}

TEST_F(Hostile, AMillionFilledRowsOpenAndSaveToTheSameBytes) {
    // Block 1 filled, block 2 empty; about 40 MB for a million rows.
    const int n = kFullSize ? 1000000 : 100000;
    const std::string bytes = declaringFile(std::to_string(n), "0") + "\n" + std::string(15, '\n');
    std::string file;
    {
        // Rebuild with CR LF as Brolk writes it.
        std::string fixed;
        for (char c : bytes)
            fixed += c == '\n' ? std::string("\r\n") : std::string(1, c);
        file = fixed;
        for (int i = 1; i <= n; ++i)
            file += std::to_string(i) + ".25  " + std::to_string(i % 97) + ".5  1.125  " +
                    std::to_string(i % 13) + "\r\n";
        file += "M\xECrn\xE9 k\xF8ivky doln\xEDho koryta a skluzu:\r\nQ    hd     hp    vp\r\n";
    }
    writeBytes(path("a.txt"), file);
    const auto start = cpuTime();
    State s = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(s, path("a.txt"), '.')), std::nullopt);
    EXPECT_EQ(s.grids[zmkDv.inputGrid].cell(0, n), std::to_string(n) + ".25");
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("b.txt"))), std::nullopt);
    if (kFullSize) { // the target of an optimised build
        EXPECT_LT(cpuTime() - start, std::chrono::seconds(10));
    }
    // Lines 1-112 differ (empty lines here, titles there); the rows do not.
    const std::string saved = readBytes(path("b.txt"));
    const std::string rowsFrom = "\r\n1.25  1.5  1.125  1\r\n";
    ASSERT_NE(saved.find(rowsFrom), std::string::npos);
    EXPECT_EQ(saved.substr(saved.find(rowsFrom)), file.substr(file.find(rowsFrom)));
}

// ------------------------------------------------------------------- saving

TEST_F(Hostile, SavingRefusesWhatIsNotAPlainWritableFile) {
    ASSERT_EQ(::symlink(path("nikam").c_str(), path("visici").c_str()), 0);
    ASSERT_EQ(::symlink(path("smycka2").c_str(), path("smycka1").c_str()), 0);
    ASSERT_EQ(::symlink(path("smycka1").c_str(), path("smycka2").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", path("zarizeni").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("roura").c_str(), 0600), 0);
    fs::create_directory(path("slozka"));
    writeBytes(path("chraneny.txt"), "stary obsah");
    ::chmod(path("chraneny.txt").c_str(), 0444);
    writeBytes(path("odkazy.txt"), "stary obsah");
    ASSERT_EQ(::link(path("odkazy.txt").c_str(), path("odkazy2.txt").c_str()), 0);

    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"visici", "symbolický odkaz vede na soubor, který neexistuje"},
        {"smycka1", "symbolické odkazy tvoří smyčku"},
        {"zarizeni", "není to obyčejný soubor"},
        {"roura", "není to obyčejný soubor"},
        {"slozka", "je to složka"},
        {"chraneny.txt", "soubor je chráněn proti zápisu"},
        {"odkazy.txt", "soubor má 2 pevné odkazy"},
    };
    const std::size_t before = entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto err = brolk::files::errorText(saveProject(initialState(), path(c.name)));
        EXPECT_TRUE(contains(err, "Soubor '" + path(c.name) + "' nelze uložit: " + c.reason))
            << err.value_or("(no error)");
    }
    EXPECT_TRUE(fs::is_symlink(path("visici")));
    EXPECT_FALSE(fs::exists(path("nikam")));
    EXPECT_TRUE(fs::is_fifo(path("roura")));
    EXPECT_EQ(readBytes(path("chraneny.txt")), "stary obsah");
    EXPECT_EQ(readBytes(path("odkazy2.txt")), "stary obsah");
    EXPECT_EQ(fs::hard_link_count(path("odkazy.txt")), 2u);
    EXPECT_EQ(entries(), before); // nothing left behind
}

TEST_F(Hostile, SavingKeepsModeOwnerAndLinkAndWritesThrough) {
    writeBytes(path("p.txt"), "stary obsah");
    ::chmod(path("p.txt").c_str(), 0640);
    ASSERT_EQ(::symlink("p.txt", path("odkaz").c_str()), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path("p.txt").c_str(), 4321, 4322), 0);
    }

    ASSERT_EQ(brolk::files::errorText(saveProject(initialState(), path("odkaz"))), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(path("odkaz")));
    EXPECT_NE(readBytes(path("p.txt")), "stary obsah");
    struct stat st {};
    ASSERT_EQ(::stat(path("p.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(entries(), 2u);
}

TEST_F(Hostile, TemporaryFilesOfAKilledSaveGoOnTheNextSave) {
    // A process that dies while saving p.txt leaves its temporary file.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string prefix = brolk::files::temporaryPrefix("p.txt");
    const std::string dead = path(prefix + std::to_string(child) + "-1.tmp");
    const std::string live = path(prefix + std::to_string(::getppid()) + "-1.tmp");
    const std::string other =
        path(brolk::files::temporaryPrefix("q.txt") + std::to_string(child) + "-1.tmp");
    for (const std::string& p : {dead, live, other})
        writeBytes(p, "polovina");

    ASSERT_EQ(brolk::files::errorText(saveProject(initialState(), path("p.txt"))), std::nullopt);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));  // its process still runs
    EXPECT_TRUE(fs::exists(other)); // another file's
}

TEST(SystemReason, NamesTheFaultsInCzech) {
    using brolk::files::systemReason;
    EXPECT_EQ(systemReason(ENOSPC), "na disku není volné místo");
    EXPECT_EQ(systemReason(EACCES), "přístup odepřen");
    EXPECT_EQ(systemReason(EISDIR), "je to složka");
    EXPECT_EQ(systemReason(EROFS), "systém souborů je jen pro čtení");
    EXPECT_EQ(systemReason(12345), "systémová chyba č. 12345");
}

TEST(LossySave, NamesTheFieldsAndCellsAndTheCharactersLost) {
    State s = initialState();
    s.fields[vmkOv.qmin] = "σ 😀 ř σ";
    s.fields[zmkOv.b] = "šířka";
    s.grids[zmkSmOv.inputGrid].setCell(2, 1, "1→2");
    const auto lost = brolk::files::charactersLostOnSaving(s);
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].where, vmkOv.qmin);
    EXPECT_EQ(lost[0].chars, "σ😀");
    EXPECT_EQ(lost[1].where, "StringGrid9:2:1");
    EXPECT_EQ(lost[1].chars, "→");
    EXPECT_TRUE(brolk::files::charactersLostOnSaving(initialState()).empty());
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    using brolk::files::asValidUtf8;
    using brolk::files::isUtf8;
    EXPECT_TRUE(isUtf8("šířka σ 😀"));
    EXPECT_FALSE(isUtf8("\xE8\xED"));
    EXPECT_EQ(asValidUtf8("a\xE8z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(asValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(asValidUtf8("šířka"), "šířka");
}

} // namespace

TEST_F(Hostile, AFullDiskAndAReadOnlyFileSystemAreNamed) {
    // A small file system of our own: only where we may mount one (root in a
    // container that allows it).
    const std::string small = path("maly");
    fs::create_directory(small);
    if (::geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{small};
    State s = initialState();
    s.fields[vmkOv.qmin] = std::string(100000, '7');
    const std::string p = small + "/p.txt";
    EXPECT_EQ(brolk::files::errorText(saveProject(s, p)),
              "Soubor '" + p + "' nelze uložit: na disku není volné místo.");
    EXPECT_EQ(std::distance(fs::directory_iterator(small), fs::directory_iterator()), 0);
    ASSERT_EQ(brolk::files::errorText(saveProject(initialState(), p)), std::nullopt);

    ASSERT_EQ(::mount("tmpfs", small.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    EXPECT_EQ(brolk::files::errorText(saveProject(initialState(), p)),
              "Soubor '" + p + "' nelze uložit: systém souborů je jen pro čtení.");
    EXPECT_EQ(brolk::files::errorText(saveProject(initialState(), small + "/q.txt")),
              "Soubor '" + small + "/q.txt' nelze vytvořit: systém souborů je jen pro čtení.");
}
