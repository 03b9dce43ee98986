// The codes of file operations: every code has its Czech message, and a
// caller tells a refusal of the target from a fault of the system while
// writing by the code alone.

#include "files/atomic_write.h"
#include "files/messages.h"
#include "files/project.h"
#include "files/status.h"
#include "pages/controls.h"
#include "pages/state.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using brolk::files::Code;
using brolk::files::FinalLink;
using brolk::files::Status;
using brolk::files::statusText;
using brolk::files::writeFileAtomically;

namespace {

// A Status of `code` with every fact a message may name.
Status filled(Code code) {
    Status s = Status::failure(code, "/data/p.txt", EIO);
    s.other = "/data";
    s.user = "jiny";
    s.detail = "Řádek " + std::to_string(static_cast<int>(code)) + ": 'x' není platné číslo.";
    s.contents.what = brolk::files::BadContents::NotANumber;
    s.contents.line = static_cast<int>(code);
    s.contents.text = "x";
    brolk::files::UnsavedPlace place;
    place.what = brolk::files::Unsaved::TextDiffers;
    place.field = "Edit1";
    s.places = {place};
    s.number = 2;
    s.number2 = 3;
    return s;
}

} // namespace

TEST(FileStatus, EveryCodeHasItsOwnCzechMessage) {
    EXPECT_EQ(statusText(Status{}), "");
    EXPECT_EQ(brolk::files::errorText(Status{}), std::nullopt);
    std::set<std::string> texts;
    for (int c = static_cast<int>(Code::Ok) + 1; c <= static_cast<int>(brolk::files::kLastCode);
         ++c) {
        const Status s = filled(static_cast<Code>(c));
        const std::string text = statusText(s);
        SCOPED_TRACE("code " + std::to_string(c) + ": " + text);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("Chyba souboru č."), std::string::npos); // not the fallback
        EXPECT_EQ(brolk::files::errorText(s), text);
        texts.insert(text);
    }
    // Only the system's refusal of a target and its fault while writing
    // share their words.
    const int failures = static_cast<int>(brolk::files::kLastCode);
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(failures - 1));
}

TEST(FileStatus, ARefusedLinkAndAFaultWhileWritingHaveDifferentCodes) {
    brolk::testing::TempDir temp{"brolk-status"};
    const fs::path dir = temp.path();

    // The program's own file behind a link: refused before a byte is written.
    brolk::testing::writeBytes(dir / "jinam.txt", "puvodni");
    fs::create_symlink(dir / "jinam.txt", dir / "zprava.txt");
    const Status link =
        writeFileAtomically((dir / "zprava.txt").string(), "novy", FinalLink::Refuse);
    EXPECT_EQ(link.code, Code::LinkRefused);
    EXPECT_EQ(brolk::files::refusedTarget((dir / "zprava.txt").string(), FinalLink::Refuse).code,
              Code::LinkRefused);

    // A file larger than the process may write: the system fails the write
    // as it fails it on a full disk.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status big = writeFileAtomically((dir / "velky.txt").string(), std::string(100000, '7'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(big.code, Code::WriteFailed);
    EXPECT_EQ(big.osError, EFBIG);
    EXPECT_NE(big.code, link.code);
    EXPECT_EQ(statusText(big), "Soubor '" + (dir / "velky.txt").string() +
                                   "' nelze uložit: soubor by překročil největší dovolenou "
                                   "velikost.");
    EXPECT_FALSE(fs::exists(dir / "velky.txt"));
    EXPECT_EQ(brolk::testing::readBytes(dir / "jinam.txt"), "puvodni");

    // A full disk is told by its code and the system's number, whatever the
    // words.
    const Status full = Status::failure(Code::WriteFailed, "p.txt", ENOSPC);
    EXPECT_EQ(statusText(full), "Soubor 'p.txt' nelze uložit: na disku není volné místo.");
}

TEST(FileStatus, OpeningNamesItsFaultByCode) {
    brolk::testing::TempDir temp{"brolk-status"};
    brolk::pages::State s = brolk::pages::initialState();
    EXPECT_EQ(brolk::files::openProject(s, "", '.').code, Code::NoNameToOpen);
    const Status missing = brolk::files::openProject(s, (temp.path() / "chybi.txt").string(), '.');
    EXPECT_EQ(missing.code, Code::CannotOpen);
    EXPECT_EQ(missing.osError, ENOENT);
    EXPECT_EQ(brolk::files::openProject(s, temp.path().string(), '.').osError, EISDIR);
    brolk::testing::writeBytes(temp.path() / "prazdny.txt", "");
    EXPECT_EQ(brolk::files::openProject(s, (temp.path() / "prazdny.txt").string(), '.').code,
              Code::ProjectContents);
}

TEST(FileStatus, ProjectFaultsCarryTheirFacts) {
    using brolk::files::BadContents;
    using brolk::files::Unsaved;
    brolk::testing::TempDir temp{"brolk-status"};
    brolk::pages::State s = brolk::pages::initialState();
    brolk::testing::writeBytes(temp.path() / "prazdny.txt", "");
    const Status empty = brolk::files::openProject(s, (temp.path() / "prazdny.txt").string(), '.');
    EXPECT_EQ(empty.contents.what, BadContents::FileEmpty);
    EXPECT_EQ(statusText(empty), "Soubor je prázdný: chybí zadání i obě tabulky projektu.");

    // A row count that cannot be saved is named by its field and its text.
    const std::string& rows = brolk::pages::roles(brolk::pages::PageId::ZmkOv).rows;
    brolk::pages::State bad = brolk::pages::initialState();
    bad.fields[rows] = "3,5";
    const Status refused = brolk::files::saveProject(bad, (temp.path() / "p.txt").string());
    EXPECT_EQ(refused.code, Code::ProjectNotSaved);
    ASSERT_FALSE(refused.places.empty());
    EXPECT_EQ(refused.places[0].what, Unsaved::RowCount);
    EXPECT_EQ(refused.places[0].field, rows);
    EXPECT_EQ(refused.places[0].contents.what, BadContents::NotAWholeNumber);
    EXPECT_EQ(refused.places[0].contents.text, "3,5");
    EXPECT_NE(statusText(refused).find("Pole Poc. radku (" + rows +
                                       "): '3,5' není platné celé číslo. Opravte je;"),
              std::string::npos)
        << statusText(refused);
    EXPECT_FALSE(fs::exists(temp.path() / "p.txt"));
}
