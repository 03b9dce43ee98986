// Saving where another user may have planted a symbolic link: a folder open
// to everyone (the system's temporary folder), or into a folder of their own
// there. A link is followed only when it is the user's own or root's; a
// report file is never written through a link. And the reasons given when a target cannot be
// replaced.

#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/csv.h"
#include "files/messages.h"
#include "files/project.h"
#include "files/report.h"
#include "pages/controls.h"
#include "pages/state.h"

#include "tests/foreign_link.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using brolk::files::writeFileAtomically;
using brolk::pages::initialState;
using brolk::testing::readBytes;
using brolk::testing::writeBytes;

namespace {

class Links : public ::testing::Test {
  protected:
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    brolk::testing::TempDir temp_{"brolk-links"};
    const fs::path& dir_ = temp_.path();
};

brolk::pages::Report someReport() {
    brolk::pages::Report r;
    r.fileName = "k_VMK_OV.txt";
    r.lines.push_back({2, 0.46, 0.31, 0.05, 0.63, 0.23});
    return r;
}

} // namespace

TEST(LinkRule, FollowsOnlyTheUsersOwnAndTheFolderOwnersLinks) {
    struct Case {
        uid_t user, link, folder;
        bool followed;
    };
    const Case cases[] = {
        {1000, 1000, 0, true},     // one's own link in the temporary folder
        {1000, 0, 0, true},        // the folder owner's (root's in the temporary folder)
        {1000, 1001, 0, false},    // another user's in the temporary folder
        {1000, 1001, 1000, false}, // another user's even in one's own folder
        {1000, 1001, 1001, false}, // nor in the folder of the one who made it
        {0, 1001, 1001, false},    // (root saving into another user's folder)
        {1001, 0, 1000, true},     // root's link in anyone's folder
        {0, 1001, 0, false},       // root is no exception
    };
    for (const Case& c : cases)
        EXPECT_EQ(brolk::files::linkMayBeFollowed(c.user, c.link, c.folder), c.followed)
            << c.user << " " << c.link << " " << c.folder;
}

// The attack: in a folder anyone may write to, another user puts links under
// the names a victim saves to, leading to a file of the victim's.
TEST_F(Links, AnotherUsersLinkInAStickyFolderIsNeverFollowed) {
    const fs::path shared = dir_ / "shared";
    brolk::testing::makeSticky(shared);
    writeBytes(at("victim.txt"), "puvodni");
    fs::create_directory(at("elsewhere"));
    brolk::testing::ForeignLinks foreign;
    for (const char* name : {"p.txt", "v.csv", "r.pdf", "k_VMK_OV.txt"})
        foreign.plant(shared / name, dir_ / "victim.txt");
    foreign.plant(shared / "slozka", dir_ / "elsewhere");

    const brolk::pages::State state = initialState();
    const brolk::pages::PageControls& page =
        brolk::pages::pageControls(brolk::pages::PageId::ZmkOv);
    struct Case {
        std::string what;
        std::optional<std::string> error;
        std::string reason;
    };
    const Case cases[] = {
        {"project",
         brolk::files::errorText(brolk::files::saveProject(state, (shared / "p.txt").string())),
         "nelze uložit: soubor je symbolický odkaz jiného uživatele"},
        {"csv",
         brolk::files::errorText(
             brolk::files::writePageCsv(state, page, '.', (shared / "v.csv").string())),
         "nelze uložit: soubor je symbolický odkaz jiného uživatele"},
        {"pdf", brolk::files::errorText(writeFileAtomically((shared / "r.pdf").string(), "%PDF")),
         "nelze uložit: soubor je symbolický odkaz jiného uživatele"},
        {"report",
         brolk::files::errorText(brolk::files::writeReport(someReport(), shared.string())),
         "nelze uložit: soubor výsledků je symbolický odkaz a přes odkaz se nezapisuje"},
        // A link on the way to the file counts as well.
        {"folder",
         brolk::files::errorText(
             brolk::files::saveProject(state, (shared / "slozka" / "p.txt").string())),
         "nelze uložit: '" + (shared / "slozka").string() +
             "' je symbolický odkaz jiného uživatele"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.error) << c.what;
        EXPECT_NE(c.error->find(c.reason), std::string::npos) << c.what << ": " << *c.error;
    }
    EXPECT_EQ(readBytes(at("victim.txt")), "puvodni");
    EXPECT_TRUE(fs::is_empty(at("elsewhere")));
    for (const char* name : {"p.txt", "v.csv", "r.pdf", "k_VMK_OV.txt", "slozka"})
        EXPECT_TRUE(fs::is_symlink(shared / name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 5);
}

// The other user makes a folder of their own in the shared one and plants
// the links there: the folder's owner is the link's owner, and still the
// link is not followed.
TEST_F(Links, AnotherUsersLinkInThatUsersOwnFolderIsNotFollowedEither) {
    const fs::path shared = dir_ / "shared";
    brolk::testing::makeSticky(shared);
    const fs::path theirs = shared / "e";
    fs::create_directory(theirs);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(theirs.c_str(), brolk::testing::kOtherUser, brolk::testing::kOtherUser),
                  0);
    }
    writeBytes(at("victim.txt"), "puvodni");
    fs::create_directory(at("elsewhere"));
    brolk::testing::ForeignLinks foreign;
    for (const char* name : {"out.txt", "v.csv", "r.pdf"})
        foreign.plant(theirs / name, dir_ / "victim.txt");
    foreign.plant(theirs / "slozka", dir_ / "elsewhere");

    const brolk::pages::State state = initialState();
    const brolk::pages::PageControls& page =
        brolk::pages::pageControls(brolk::pages::PageId::ZmkOv);
    const std::string owner = "(" + std::to_string(brolk::testing::kOtherUser) + ")";
    const std::optional<std::string> errors[] = {
        brolk::files::errorText(brolk::files::saveProject(state, (theirs / "out.txt").string())),
        brolk::files::errorText(
            brolk::files::writePageCsv(state, page, '.', (theirs / "v.csv").string())),
        brolk::files::errorText(writeFileAtomically((theirs / "r.pdf").string(), "%PDF")),
        brolk::files::errorText(
            brolk::files::saveProject(state, (theirs / "slozka" / "p.txt").string())),
    };
    for (const auto& e : errors) {
        ASSERT_TRUE(e);
        EXPECT_NE(e->find("symbolický odkaz jiného uživatele"), std::string::npos) << *e;
    }
    // The link on the way is named, with its owner.
    EXPECT_NE(errors[3]->find("'" + (theirs / "slozka").string() +
                              "' je symbolický odkaz jiného uživatele ("),
              std::string::npos)
        << *errors[3];
    EXPECT_EQ(readBytes(at("victim.txt")), "puvodni");
    EXPECT_TRUE(fs::is_empty(at("elsewhere")));
}

TEST_F(Links, OnesOwnLinkIsFollowedForAProjectButNeverForAReport) {
    const fs::path shared = dir_ / "shared";
    brolk::testing::makeSticky(shared);
    writeBytes(at("own.txt"), "puvodni");
    fs::create_directory(at("vysledky"));
    ASSERT_EQ(::symlink(at("own.txt").c_str(), (shared / "p.txt").c_str()), 0);
    ASSERT_EQ(::symlink(at("own.txt").c_str(), (shared / "k_VMK_OV.txt").c_str()), 0);
    ASSERT_EQ(::symlink(at("vysledky").c_str(), (shared / "vysledky").c_str()), 0);

    ASSERT_EQ(brolk::files::errorText(
                  brolk::files::saveProject(initialState(), (shared / "p.txt").string())),
              std::nullopt);
    EXPECT_EQ(readBytes(at("own.txt")).substr(0, 22),
              brolk::files::toCp1250("Výpočet měrných křivek"));
    EXPECT_TRUE(fs::is_symlink(shared / "p.txt"));

    writeBytes(at("own.txt"), "puvodni");
    const auto refused =
        brolk::files::errorText(brolk::files::writeReport(someReport(), shared.string()));
    EXPECT_EQ(refused, "Soubor '" + (shared / "k_VMK_OV.txt").string() +
                           "' nelze uložit: soubor výsledků je symbolický odkaz a přes odkaz se "
                           "nezapisuje; odstraňte odkaz nebo zvolte jinou složku.");
    EXPECT_EQ(readBytes(at("own.txt")), "puvodni");
    // The folder of the reports may be a link of one's own.
    ASSERT_EQ(brolk::files::errorText(
                  brolk::files::writeReport(someReport(), (shared / "vysledky").string())),
              std::nullopt);
    EXPECT_EQ(readBytes(at("vysledky/k_VMK_OV.txt")), "Q hd hp0 h1 h2 d\r\n"
                                                      "2.0 0.46 0.31 0.05 0.63 0.23\r\n");
}

// A pipe has no name a save could replace: /dev/stdout of a program whose
// output goes into another program.
TEST_F(Links, APipeBehindALinkIsNamedAsAPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string out = "/proc/self/fd/" + std::to_string(ends[1]);
    EXPECT_EQ(brolk::files::errorText(writeFileAtomically(out, "x")),
              "Soubor '" + out + "' nelze uložit: není to obyčejný soubor, ale roura.");
    ::close(ends[0]);
    ::close(ends[1]);
}

// In a folder the user may not write to, even a writable file cannot be
// replaced: the new contents are written beside it first.
TEST_F(Links, AFolderThatIsNotWritableIsNamed) {
    const fs::path ro = dir_ / "ro";
    fs::create_directory(ro);
    writeBytes(ro / "w.txt", "puvodni");
    ::chmod((ro / "w.txt").c_str(), 0666);
    ::chmod(ro.c_str(), 0555);
    ::chmod(dir_.c_str(), 0755);
    // Root writes anywhere: the save runs as another user in a child.
    auto saveAsUser = [](const std::string& path) -> std::string {
        int ends[2];
        if (::pipe(ends) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(1);
            const std::string error =
                brolk::files::errorText(writeFileAtomically(path, "novy")).value_or("(saved)");
            const bool written =
                ::write(ends[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(ends[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(ends[0]);
        ::waitpid(child, nullptr, 0);
        return text;
    };
    EXPECT_EQ(saveAsUser((ro / "w.txt").string()),
              "Soubor '" + (ro / "w.txt").string() + "' nelze uložit: do složky '" + ro.string() +
                  "' nelze zapisovat, a soubor proto nelze bezpečně nahradit.");
    EXPECT_EQ(saveAsUser((ro / "n.txt").string()), "Soubor '" + (ro / "n.txt").string() +
                                                       "' nelze vytvořit: do složky '" +
                                                       ro.string() + "' nelze zapisovat.");
    EXPECT_EQ(readBytes(ro / "w.txt"), "puvodni");
    ::chmod(ro.c_str(), 0755);
}
