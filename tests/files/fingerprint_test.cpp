// SHA-256 on the test vectors of FIPS 180-4 and its examples, and the
// fingerprint of a project: the hash of exactly the bytes "Uložit" writes.

#include "files/fingerprint.h"
#include "files/messages.h"
#include "files/project.h"
#include "files/sha256.h"
#include "pages/state.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using brolk::files::InputsFingerprint;
using brolk::files::openProject;
using brolk::files::projectFingerprint;
using brolk::files::projectFingerprintHex;
using brolk::files::ProjectInfo;
using brolk::files::saveProject;
using brolk::files::Sha256;
using brolk::files::sha256Hex;
using brolk::pages::initialState;
using brolk::pages::State;
using brolk::testing::readBytes;
using brolk::testing::TempDir;
using brolk::testing::writeBytes;

namespace {

// The controls of the pages by role.
const brolk::pages::Roles& vmkOv = brolk::pages::roles(brolk::pages::PageId::VmkOv);
const brolk::pages::Roles& zmkOv = brolk::pages::roles(brolk::pages::PageId::ZmkOv);

TEST(Sha256, TestVectorsOfTheStandard) {
    struct Case {
        std::string message, digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 448 bits: the padding needs a block of its own.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnop"
         "qrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
}

// Pieces of any length give the digest of the whole: every split of a text
// across the 55/56/64-byte edges of the padding and the blocks.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += static_cast<char>('a' + i % 26);
    for (std::size_t len : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
        const std::string whole = sha256Hex(text.substr(0, len));
        for (std::size_t cut = 0; cut <= len; cut += 7) {
            Sha256 h;
            h.add(std::string_view(text).substr(0, cut));
            h.add(std::string_view(text).substr(cut, len - cut));
            EXPECT_EQ(h.hex(), whole) << len << " cut at " << cut;
        }
    }
}

class Fingerprint : public ::testing::Test {
  protected:
    TempDir dir_{"brolk-fingerprint"};
    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
};

State someInputs() {
    State s = initialState();
    s.fields[vmkOv.qmin] = "4";
    s.fields[vmkOv.qmax] = "20";
    s.fields[vmkOv.sigma] = "1.05";
    s.fields[zmkOv.rows] = "2";
    s.grids[zmkOv.inputGrid].setRowCount(3);
    s.grids[zmkOv.inputGrid].setCell(0, 1, "10");
    return s;
}

// The fingerprint is that of the saved file's bytes; a file opened again
// gives the same digits; a changed σ or a changed entry of the title block
// other digits.
TEST_F(Fingerprint, IsTheHashOfTheSavedBytes) {
    State s = someInputs();
    ProjectInfo info;
    info[ProjectInfo::Akce] = "Jez Loučná";
    info[ProjectInfo::Revize] = "B 3/2027";
    ASSERT_EQ(brolk::files::errorText(saveProject(s, info, path("p.txt"))), std::nullopt);
    const auto hex = projectFingerprintHex(s, info);
    ASSERT_TRUE(hex);
    EXPECT_EQ(*hex, sha256Hex(readBytes(path("p.txt"))));
    EXPECT_EQ(projectFingerprint(s, info), hex->substr(0, 12));
    EXPECT_EQ(InputsFingerprint(s).with(info), hex->substr(0, 12));

    State opened = initialState();
    ProjectInfo back;
    ASSERT_EQ(brolk::files::errorText(openProject(opened, back, path("p.txt"), '.')), std::nullopt);
    EXPECT_EQ(projectFingerprint(opened, back), projectFingerprint(s, info));

    State sigma = s;
    sigma.fields[vmkOv.sigma] = "1.3";
    EXPECT_NE(projectFingerprint(sigma, info), projectFingerprint(s, info));
    ProjectInfo other = info;
    other[ProjectInfo::Zhotovitel] = "Vodní stavby a.s.";
    EXPECT_NE(projectFingerprint(s, other), projectFingerprint(s, info));
    EXPECT_NE(InputsFingerprint(s).with(other), InputsFingerprint(s).with(info));

    // Inputs that cannot be saved have no fingerprint.
    State bad = s;
    bad.fields[zmkOv.rows] = "x";
    EXPECT_EQ(projectFingerprint(bad, info), std::nullopt);
    EXPECT_EQ(InputsFingerprint(bad).with(info), std::nullopt);
}

// The entries added later are written only when they hold a text: a file
// whose title block has only the first seven is saved again byte for byte,
// and a file with them comes back whole.
TEST_F(Fingerprint, LaterTitleEntriesKeepOlderFilesAsTheyWere) {
    const State s = someInputs();
    ProjectInfo old;
    old[ProjectInfo::Akce] = "Hráz";
    old[ProjectInfo::Priloha] = "D.1";
    ASSERT_EQ(brolk::files::errorText(saveProject(s, old, path("old.txt"))), std::nullopt);
    const std::string bytes = readBytes(path("old.txt"));
    EXPECT_TRUE(bytes.ends_with("priloha=\r\nD.1\r\n"));
    EXPECT_EQ(bytes.find("revize="), std::string::npos);

    ProjectInfo full = old;
    full[ProjectInfo::Revize] = "C, 4. 2. 2027";
    full[ProjectInfo::Investor] = "Povodí Moravy";
    full[ProjectInfo::Zhotovitel] = "Hydroprojekt";
    ASSERT_EQ(brolk::files::errorText(saveProject(s, full, path("full.txt"))), std::nullopt);
    const std::string fullBytes = readBytes(path("full.txt"));
    EXPECT_EQ(fullBytes.substr(0, bytes.size()), bytes);
    EXPECT_EQ(fullBytes.substr(bytes.size()),
              "revize=\r\nC, 4. 2. 2027\r\ninvestor=\r\nPovod\xED Moravy\r\nzhotovitel=\r\n"
              "Hydroprojekt\r\n");
    State opened = initialState();
    ProjectInfo back;
    ASSERT_EQ(brolk::files::errorText(openProject(opened, back, path("full.txt"), '.')),
              std::nullopt);
    EXPECT_EQ(back, full);
    ASSERT_EQ(brolk::files::errorText(saveProject(opened, back, path("again.txt"))), std::nullopt);
    EXPECT_EQ(readBytes(path("again.txt")), fullBytes);
}

} // namespace
