// A save replaces the old file only with one that gives every input back:
// texts the reader would refuse or read otherwise are named and the old file
// stays as it was; line breaks in fields and title-block entries are saved
// as blanks.

#include "files/messages.h"
#include "files/project.h"

#include "pages/state.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using brolk::files::kMaxInfoChars;
using brolk::files::openProject;
using brolk::files::ProjectInfo;
using brolk::files::saveProject;
using brolk::files::textsWithControlCharacters;
using brolk::pages::initialState;
using brolk::pages::State;
using brolk::testing::readBytes;
using brolk::testing::writeBytes;

namespace {

// The controls of the pages by role.
const brolk::pages::Roles& vmkOv = brolk::pages::roles(brolk::pages::PageId::VmkOv);
const brolk::pages::Roles& zmkOv = brolk::pages::roles(brolk::pages::PageId::ZmkOv);
const brolk::pages::Roles& zmkSmOv = brolk::pages::roles(brolk::pages::PageId::ZmkSmOv);

class SaveReadBack : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (temp_.path() / name).string(); }

    // A ZMK-OV table of three rows and a title block.
    static State filled() {
        State s = initialState();
        s.fields[zmkOv.rows] = "3";
        s.fields[zmkOv.b] = "5";
        s.grids[zmkOv.inputGrid].setRowCount(4);
        for (int i = 1; i <= 3; ++i)
            for (int j = 0; j < 4; ++j)
                s.grids[zmkOv.inputGrid].setCell(j, i, std::to_string(i + j));
        return s;
    }

    brolk::testing::TempDir temp_{"brolk-readback"};
};

struct Refused {
    const char* what;
    std::function<void(State&, ProjectInfo&)> change;
    std::string named; // the place and the text the refusal names
};

TEST_F(SaveReadBack, RefusedSavesNameEveryPlaceAndKeepTheOldFile) {
    const Refused cases[] = {
        {"a cell that is not a number",
         [](State& s, ProjectInfo&) { s.grids[zmkOv.inputGrid].setCell(1, 3, "2m"); },
         "Tabulka ZMK-OV, řádek 3, hd: '2m' není číslo"},
        {"five values pasted into one cell",
         [](State& s, ProjectInfo&) { s.grids[zmkOv.inputGrid].setCell(0, 2, "1  2  3  4  5"); },
         "Tabulka ZMK-OV, řádek 2, Q: '1  2  3  4  5' není číslo"},
        {"a cell of the chute table",
         [](State& s, ProjectInfo&) {
             s.fields[zmkSmOv.rows] = "1";
             s.grids[zmkSmOv.inputGrid].setRowCount(2);
             s.grids[zmkSmOv.inputGrid].setCell(3, 1, "1,2,3");
         },
         "Tabulka ZMK-SM-OV, řádek 1, vp: '1,2,3' není číslo"},
        {"a line break in a row count",
         [](State& s, ProjectInfo&) { s.fields[zmkOv.rows] = "4\n5"; },
         "Pole Poc. radku (Edit24): '4\n5' není platné celé číslo"},
        {"a title-block entry beyond its length",
         [](State&, ProjectInfo& info) {
             info[ProjectInfo::Akce] = std::string(kMaxInfoChars + 1, 'x');
         },
         "Vlastnosti projektu, Akce: text je delší než 4000 znaků"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        State s = filled();
        ProjectInfo info;
        info[ProjectInfo::Akce] = "Jez";
        ASSERT_EQ(brolk::files::errorText(saveProject(s, info, path("p.txt"))), std::nullopt);
        const std::string old = readBytes(path("p.txt"));
        c.change(s, info);
        const auto err = brolk::files::errorText(saveProject(s, info, path("p.txt")));
        ASSERT_TRUE(err.has_value());
        EXPECT_NE(err->find(c.named), std::string::npos) << *err;
        EXPECT_NE(err->find("dosavadní soubor zůstává beze změny"), std::string::npos);
        EXPECT_EQ(readBytes(path("p.txt")), old);
        // Refused the same whether a file was there or not.
        EXPECT_TRUE(brolk::files::errorText(saveProject(s, info, path("novy.txt"))).has_value());
        EXPECT_FALSE(fs::exists(path("novy.txt")));
    }
}

TEST_F(SaveReadBack, EveryFaultyCellIsNamedInOneRefusal) {
    State s = filled();
    s.grids[zmkOv.inputGrid].setCell(0, 1, "a");
    s.grids[zmkOv.inputGrid].setCell(2, 3, "b");
    s.fields[zmkSmOv.rows] = "x";
    const auto err = brolk::files::errorText(saveProject(s, path("p.txt")));
    ASSERT_TRUE(err.has_value());
    for (const char* place :
         {"Tabulka ZMK-OV, řádek 1, Q: 'a'", "Tabulka ZMK-OV, řádek 3, h: 'b'", "(Edit164): 'x'"})
        EXPECT_NE(err->find(place), std::string::npos) << place << " in " << *err;
}

TEST_F(SaveReadBack, LineBreaksInFieldsAndEntriesAreSavedAsBlanks) {
    State s = filled();
    s.fields[vmkOv.qmin] = "4\n5";
    s.fields[zmkOv.b] = "5\t";
    ProjectInfo info;
    info[ProjectInfo::Objekt] = "Stupeň\r\nč. 2";
    EXPECT_EQ(textsWithControlCharacters(s, info),
              (std::vector<std::string>{vmkOv.qmin, zmkOv.b, "Vlastnosti projektu, Objekt"}));
    ASSERT_EQ(brolk::files::errorText(saveProject(s, info, path("p.txt"))), std::nullopt);
    State back = initialState();
    ProjectInfo infoBack;
    ASSERT_EQ(brolk::files::errorText(openProject(back, infoBack, path("p.txt"), '.')),
              std::nullopt);
    EXPECT_EQ(back.field(vmkOv.qmin), "4 5");
    EXPECT_EQ(back.field(zmkOv.b), "5 ");
    EXPECT_EQ(infoBack[ProjectInfo::Objekt], "Stupeň  č. 2");
    EXPECT_EQ(back.grids.at(zmkOv.inputGrid), s.grids.at(zmkOv.inputGrid));
}

TEST_F(SaveReadBack, GoodSavesAreTheBytesTheyWereAndNumbersMayBeWrittenAnyWay) {
    State s = filled();
    // Numbers as people type them: a comma, blanks, an exponent; blank cells
    // (a cell of blanks alone is saved empty).
    s.grids[zmkOv.inputGrid].setCell(0, 1, " 2,50 ");
    s.grids[zmkOv.inputGrid].setCell(1, 2, "1e1");
    s.grids[zmkOv.inputGrid].setCell(2, 2, "   ");
    s.grids[zmkOv.inputGrid].setCell(3, 3, "");
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("p.txt"))), std::nullopt);
    const std::string bytes = readBytes(path("p.txt"));
    EXPECT_NE(bytes.find("\r\n 2,50   2  3  4\r\n2  1e1    5\r\n3  4  5  \r\n"), std::string::npos);
    EXPECT_TRUE(textsWithControlCharacters(s).empty());
}

TEST_F(SaveReadBack, ALongTitleValueIsRefusedQuicklyOnOpening) {
    std::string bytes;
    {
        ASSERT_EQ(brolk::files::errorText(saveProject(filled(), path("p.txt"))), std::nullopt);
        bytes = readBytes(path("p.txt"));
    }
    bytes += "Vlastnosti projektu:\r\nakce=\r\n" + std::string(100u << 20, 'x') + "\r\n";
    writeBytes(path("long.txt"), bytes);
    const State before = initialState();
    State s = before;
    const auto start = std::chrono::steady_clock::now();
    const auto err = brolk::files::errorText(openProject(s, path("long.txt"), '.'));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find("je delší než 4000 znaků"), std::string::npos) << *err;
    EXPECT_EQ(s, before);
    // Exactly at the limit it opens.
    bytes.resize(bytes.size() - (100u << 20) - 2);
    writeBytes(path("max.txt"), bytes + std::string(kMaxInfoChars, 'y') + "\r\n");
    ProjectInfo info;
    ASSERT_EQ(brolk::files::errorText(openProject(s, info, path("max.txt"), '.')), std::nullopt);
    EXPECT_EQ(info[ProjectInfo::Akce].size(), kMaxInfoChars);
}

} // namespace
