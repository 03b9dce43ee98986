// Cells of a project's tables are kept as numbers: a table of 15-digit cells
// (more digits, exponents, a comma, "-0", blanks around) is saved byte for
// byte as the program saved it when it kept every cell as its text
// (fixtures/long_cells_saved.txt, written by that program from
// fixtures/long_cells_project.txt), and a cell the user types keeps its text.

#include "files/messages.h"
#include "files/project.h"

#include "pages/registry.h"
#include "pages/state.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

using brolk::files::openProject;
using brolk::files::saveProject;
using brolk::pages::Grid;
using brolk::pages::GridCell;
using brolk::pages::initialState;
using brolk::pages::PageId;
using brolk::pages::roles;
using brolk::pages::ShownText;
using brolk::pages::State;
using brolk::testing::readBytes;
using brolk::testing::TempDir;

namespace {

const std::string kFixtures = BROLK_FILES_FIXTURES;

// The lines of the two tables (after a "Q    hd     hp    vp" line, up to the
// next title) with the point of their numbers turned into sep.
std::string withTableSeparator(const std::string& bytes, char sep) {
    std::string out;
    bool inTable = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        std::string line = bytes.substr(at, end - at);
        const bool header = line.rfind("Q    hd", 0) == 0;
        if (inTable && !line.empty() && (line[0] & 0x80) != 0)
            inTable = false; // the next title ("Měrné křivky …")
        if (inTable)
            for (char& c : line)
                if (c == '.')
                    c = sep;
        if (header)
            inTable = true;
        out += line + "\r\n";
        at = end + 2;
    }
    return out;
}

TEST(LongCells, SavedAsBeforeWithEitherSeparator) {
    const std::string expected = readBytes(kFixtures + "/long_cells_saved.txt");
    for (const char sep : {'.', ','}) {
        SCOPED_TRACE(std::string("separator ") + sep);
        State s = initialState();
        ASSERT_EQ(
            brolk::files::errorText(openProject(s, kFixtures + "/long_cells_project.txt", sep)),
            std::nullopt);
        TempDir dir("brolk-long-cells");
        const std::string saved = (dir.path() / "saved.txt").string();
        ASSERT_EQ(brolk::files::errorText(saveProject(s, saved)), std::nullopt);
        EXPECT_EQ(readBytes(saved), sep == '.' ? expected : withTableSeparator(expected, ','));
        // Opened again, the saved file gives the same grids.
        State again = initialState();
        ASSERT_EQ(brolk::files::errorText(openProject(again, saved, sep)), std::nullopt);
        EXPECT_EQ(again.grids, s.grids);
    }
}

TEST(LongCells, CellsHoldTheNumberOfTheirShortestForm) {
    State s = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(s, kFixtures + "/long_cells_project.txt", ',')),
              std::nullopt);
    const Grid& g = s.grids.at(roles(PageId::ZmkOv).inputGrid);
    struct Case {
        int col, row;
        const char* shown;
        double number;
    } cases[] = {
        {0, 7, "12,3456789012346", 12.3456789012346}, // 18 digits in the file
        {1, 7, "0,000123456789012345", 0.000123456789012345},
        {2, 7, "1E-5", 1e-5},
        {3, 7, "2500", 2500},
        {0, 8, "1,25", 1.25},
        {1, 8, "0", 0}, // "-0"
        {0, 10, "10", 10},
        {1, 10, "1,23456789012346E17", 1.23456789012346e17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const ShownText shown = g.cell(c.col, c.row);
        EXPECT_EQ(shown, c.shown);
        const GridCell* cell = g.find(c.col, c.row);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->isNumber());
        EXPECT_EQ(cell->number(), c.number);
    }
    // The row with two cells: the others are empty.
    EXPECT_TRUE(g.cellEmpty(2, 9));
    EXPECT_TRUE(g.cellEmpty(3, 9));
    // Every page of the block shows the same cells.
    const Grid& dv = s.grids.at(roles(PageId::ZmkDv).inputGrid);
    EXPECT_EQ(dv, g);
}

TEST(LongCells, TypedCellKeepsItsText) {
    State s = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(s, kFixtures + "/long_cells_project.txt", '.')),
              std::nullopt);
    Grid& g = s.grids.at(roles(PageId::ZmkOv).inputGrid);
    for (const char* typed : {"1,50", " 2.0 ", "12.34567890123456789", "x"}) {
        g.setCell(0, 1, std::string(typed));
        const ShownText shown = g.cell(0, 1);
        EXPECT_EQ(shown, typed);
        ASSERT_NE(g.find(0, 1), nullptr);
        EXPECT_FALSE(g.find(0, 1)->isNumber());
    }
    // A number typed over an opened one is saved as typed.
    g.setCell(0, 1, std::string("1,50"));
    TempDir dir("brolk-long-cells");
    const std::string saved = (dir.path() / "saved.txt").string();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, saved)), std::nullopt);
    EXPECT_NE(readBytes(saved).find("\r\n1,50  3.94000000000552"), std::string::npos);
}

TEST(LongCells, ShortestFormBeyondTheLargestNumberStaysText) {
    // 1.7976931348623157e308 has the shortest form 1.79769313486232E308, which
    // reads as no number: the cell shows that text and a save refuses it, as
    // before.
    State s = initialState();
    Grid& g = s.grids.at(roles(PageId::ZmkOv).inputGrid);
    g.setRowCount(3);
    g.setNumber(0, 1, 1.7976931348623157e308, '.');
    const ShownText shown = g.cell(0, 1);
    EXPECT_EQ(shown, "1.79769313486232E308");
    EXPECT_FALSE(g.find(0, 1)->isNumber());
    g.setNumber(1, 1, -0.0, ',');
    const ShownText zero = g.cell(1, 1);
    EXPECT_EQ(zero, "0");
}

} // namespace
