// The window state: the reset, the radio groups and the row-count fields.

#include "pages/controls.h"
#include "pages/messages.h"
#include "pages/state.h"
#include "tests/page_roles.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

namespace brolk::pages {
namespace {

using namespace brolk::test_roles;

TEST(GridCells, OutsideReadsEmptyAndIgnoresWritesAndShrinkingLosesCells) {
    Grid g(3, 2);
    g.setCell(2, 1, "x");
    g.setCell(3, 1, "outside");
    g.setCell(0, 2, "outside");
    g.setCell(-1, 0, "outside");
    EXPECT_EQ(g.cell(2, 1), "x");
    EXPECT_EQ(g.cell(3, 1), "");
    EXPECT_EQ(g.cell(0, 2), "");
    EXPECT_EQ(g.cell(-1, 0), "");
    g.setRowCount(5);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cell(2, 1), "x");
    g.setRowCount(1);
    g.setRowCount(2);
    EXPECT_EQ(g.cell(2, 1), "");
}

// Texts of every length around the 15 bytes kept in place: copies, moves
// and self-assignment keep them; an emptied text gives its memory back.
TEST(GridCells, TextsOfEveryLengthSurviveCopiesAndMoves) {
    for (std::size_t n : {0u, 1u, 14u, 15u, 16u, 17u, 300u}) {
        std::string text(n, 'a');
        if (n > 0)
            text.back() = 'z'; // the last byte is kept too
        CellText t(text);
        EXPECT_EQ(t.view(), text) << n;
        EXPECT_EQ(t.empty(), n == 0);
        CellText copy(t);
        CellText moved(std::move(copy));
        EXPECT_EQ(moved, t) << n;
        EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): moved-from is empty
        CellText& self = moved;
        moved = self;
        EXPECT_EQ(moved.view(), text) << n;
        moved = CellText("short");
        EXPECT_EQ(moved.view(), "short");
        t = moved;
        EXPECT_EQ(t, moved);

        Grid g(2, 3);
        g.setCell(1, 2, text);
        Grid h = g;
        g.setCell(1, 2, "");
        EXPECT_EQ(h.cell(1, 2), text) << n;
        EXPECT_EQ(g.cell(1, 2), "");
    }
}

// Bytes the heap holds (0 under a sanitizer, whose allocator keeps its own
// account: the bounds below then hold trivially).
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

TEST(GridCells, MemoryFollowsTheFilledCellsNotTheRows) {
    const std::size_t start = heapInUse();
    Grid g(4, 2);
    g.setRowCount(1000001);
    EXPECT_LT(heapInUse() - start, 4096u); // a million empty rows
    g.setCell(0, 10, "1.5");
    g.setCell(3, 500000, "2.5");
    g.setCell(2, 1000000, "a text longer than the short-string buffer");
    g.setCell(1, 999999, ""); // clearing an empty cell allocates nothing
    EXPECT_LT(heapInUse() - start, 64u * 1024u);
    EXPECT_EQ(g.cell(3, 500000), "2.5");
    EXPECT_EQ(g.cell(2, 1000000), "a text longer than the short-string buffer");
    EXPECT_EQ(g.cell(2, 999999), "");
    // Emptying cells and taking rows away gives the memory back.
    g.setCell(0, 10, "");
    g.setRowCount(500001);
    EXPECT_EQ(g.cell(2, 1000000), "");
    g.setRowCount(1000001);
    EXPECT_EQ(g.cell(2, 1000000), "");
    EXPECT_EQ(g.cell(3, 500000), "2.5");
    g.setCell(3, 500000, "");
    EXPECT_LT(heapInUse() - start, 1024u);
}

TEST(GridCells, EqualByRowsAndTextsWhateverTheEditsBefore) {
    Grid a(3, 100);
    const Grid b(3, 100);
    a.setCell(1, 50, "x");
    EXPECT_NE(a, b);
    a.setCell(1, 50, "");
    EXPECT_EQ(a, b);
    // Shrinking inside a block keeps the rows before the cut.
    a.setCell(0, 33, "kept");
    a.setCell(2, 40, "cut");
    a.setRowCount(35);
    a.setRowCount(100);
    EXPECT_EQ(a.cell(0, 33), "kept");
    EXPECT_EQ(a.cell(2, 40), "");
    a.setCell(0, 33, "");
    EXPECT_EQ(a, b);
    a.setRowCount(99);
    EXPECT_NE(a, b);
    EXPECT_NE(Grid(2, 100), Grid(3, 100));
}

TEST(InitialState, EveryPageStartsAtItsDefaults) {
    const State s = initialState();
    EXPECT_EQ(s.fields.size(), 185u);
    for (const PageControls& p : allPageControls()) {
        for (const FieldControl& f : p.fields) {
            EXPECT_EQ(s.field(f.name), f.defaultText) << f.name;
        }
        for (const GridControl& g : p.grids) {
            const Grid& grid = s.grids.at(g.name);
            EXPECT_EQ(grid.rowCount(), g.initialRows) << g.name;
            ASSERT_EQ(grid.colCount(), static_cast<int>(g.headers.size())) << g.name;
            for (int c = 0; c < grid.colCount(); ++c) {
                EXPECT_EQ(grid.cell(c, 0), g.headers[static_cast<std::size_t>(c)]) << g.name;
                for (int r = 1; r < grid.rowCount(); ++r) {
                    EXPECT_EQ(grid.cell(c, r), "") << g.name;
                }
            }
        }
    }
    EXPECT_EQ(s.grids.size(), 12u);
    EXPECT_EQ(s.field(vmkSmOv.mh), "0");
    EXPECT_EQ(s.field(vmkSmDv.mh), "0");
    EXPECT_EQ(s.field(vmkOv.alpha), "1.05");
    EXPECT_EQ(s.field(zmkOv.rows), "13");
    EXPECT_EQ(s.field("NoSuchField"), "");
    EXPECT_EQ(s.radios.at(vmkOv.method), 0);
    EXPECT_EQ(s.radios.at(vmkDv.method), 0);
    for (const std::string& f : {vmkOv.mGiven, vmkOv.thickness, vmkDv.mGiven, vmkDv.thickness}) {
        EXPECT_TRUE(s.enabled.at(f)) << f;
    }
}

// The initial state is written at once; it is what creating every control
// (empty fields, radio groups at item 0, grids of empty cells) and then the
// reset would leave.
TEST(StateReset, InitialStateIsTheResetOfEveryControl) {
    State created;
    for (const PageControls& p : allPageControls()) {
        for (const FieldControl& f : p.fields)
            created.fields[f.name] = f.kind == FieldKind::Fixed ? f.defaultText : std::string();
        for (const RadioControl& r : p.radios) {
            created.radios[r.name] = 0;
            created.enabled[r.item2Field] = true;
            created.enabled[r.item3Field] = true;
        }
        for (const GridControl& g : p.grids)
            created.grids[g.name] = Grid(static_cast<int>(g.headers.size()), g.initialRows);
    }
    reset(created);
    EXPECT_EQ(initialState(), created);
    EXPECT_EQ(initialState(), created); // the kept copy of later starts too
}

TEST(Reset, RestoresEverythingAfterRunsAndEdits) {
    const State fresh = initialState();
    State s = fresh;
    for (auto& [name, text] : s.fields) {
        if (name != vmkSmOv.mh && name != vmkSmDv.mh) {
            text = "7,5";
        }
    }
    // A run enlarged a result grid beyond 20 rows and filled it.
    Grid& g1 = s.grids.at(vmkOv.resultGrid);
    g1.setRowCount(32);
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 6; ++c) {
            g1.setCell(c, r, "1.00");
        }
    }
    // The user enlarged a ZMK table and typed into it.
    s.fields[zmkOv.rows] = "30";
    ASSERT_FALSE(rowCountExit(s, zmkOv.rows));
    ASSERT_EQ(s.grids.at(zmkOv.inputGrid).rowCount(), 31);
    s.grids.at(zmkOv.inputGrid).setCell(3, 30, "2.5");
    s.grids.at(zmkOv.resultGrid).setCell(6, 30, "chyba");
    s.grids.at(zmkSmDv.resultGrid).setCell(8, 13, "4.0");
    s.grids.at(zmkSmDv.resultGrid).setCell(0, 0, "overwritten header");

    reset(s);
    EXPECT_EQ(s, fresh);
    EXPECT_EQ(s.field(zmkOv.rows), "13");
    EXPECT_EQ(s.grids.at(zmkOv.inputGrid).rowCount(), 14);
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).rowCount(), 19);
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(0, 0), " Q/ [m3/s]");
    EXPECT_EQ(s.field(vmkOv.message), "");
    // Growing the grids again shows no text of before the reset.
    s.grids.at(vmkOv.resultGrid).setRowCount(32);
    EXPECT_EQ(s.grids.at(vmkOv.resultGrid).cell(5, 25), "");
}

TEST(Reset, LeavesTheChuteSlopesAndEnabledStatesAlone) {
    State s = initialState();
    s.fields[vmkSmOv.mh] = "0.5";
    s.fields[vmkSmDv.mh] = "";
    s.enabled[vmkOv.mGiven] = false;
    s.enabled[vmkDv.thickness] = false;
    reset(s);
    EXPECT_EQ(s.field(vmkSmOv.mh), "0.5");
    EXPECT_EQ(s.field(vmkSmDv.mh), "");
    // Item 0 was already selected: no click, enabled states stay as they were.
    EXPECT_FALSE(s.enabled.at(vmkOv.mGiven));
    EXPECT_TRUE(s.enabled.at(vmkOv.thickness));
    EXPECT_TRUE(s.enabled.at(vmkDv.mGiven));
    EXPECT_FALSE(s.enabled.at(vmkDv.thickness));
}

TEST(Reset, GroupHoldingGivenCoefficientReturnsToItemZero) {
    State s = initialState();
    radioSelect(s, vmkDv.method, 2);
    s.fields[vmkDv.mGiven] = "0.42";
    ASSERT_TRUE(s.enabled.at(vmkDv.mGiven));
    reset(s);
    EXPECT_EQ(s.radios.at(vmkDv.method), 0);
    EXPECT_EQ(s.field(vmkDv.mGiven), "");
    EXPECT_FALSE(s.enabled.at(vmkDv.mGiven));
    EXPECT_FALSE(s.enabled.at(vmkDv.thickness));
    // The other group held item 0 and is untouched.
    EXPECT_TRUE(s.enabled.at(vmkOv.mGiven));
    EXPECT_TRUE(s.enabled.at(vmkOv.thickness));
}

TEST(RadioGroups, ChoosingAnItemEnablesItsFieldAndEmptiesTheOther) {
    State s = initialState();
    s.fields[vmkOv.mGiven] = "0.40";
    s.fields[vmkOv.thickness] = "0.8";
    radioSelect(s, vmkOv.method, 2);
    EXPECT_TRUE(s.enabled.at(vmkOv.mGiven));
    EXPECT_FALSE(s.enabled.at(vmkOv.thickness));
    EXPECT_EQ(s.field(vmkOv.mGiven), "0.40");
    EXPECT_EQ(s.field(vmkOv.thickness), "");

    radioSelect(s, vmkOv.method, 0);
    EXPECT_FALSE(s.enabled.at(vmkOv.mGiven));
    EXPECT_FALSE(s.enabled.at(vmkOv.thickness));
    EXPECT_EQ(s.field(vmkOv.mGiven), "");

    radioSelect(s, vmkOv.method, 3);
    EXPECT_FALSE(s.enabled.at(vmkOv.mGiven));
    EXPECT_TRUE(s.enabled.at(vmkOv.thickness));
    // RadioGroup2 and its fields are not affected.
    EXPECT_EQ(s.radios.at(vmkDv.method), 0);
    EXPECT_TRUE(s.enabled.at(vmkDv.mGiven));
}

TEST(RadioGroups, EnterAppliesBothRulesExitOnlyEmpties) {
    State s = initialState();
    s.radios[vmkDv.method] = 3; // selection as loaded, no handler run yet
    s.fields[vmkDv.mGiven] = "0.4";
    s.fields[vmkDv.thickness] = "1.2";
    radioExit(s, vmkDv.method);
    EXPECT_EQ(s.field(vmkDv.mGiven), "");
    EXPECT_EQ(s.field(vmkDv.thickness), "1.2");
    EXPECT_TRUE(s.enabled.at(vmkDv.mGiven));
    EXPECT_TRUE(s.enabled.at(vmkDv.thickness));

    radioEnter(s, vmkDv.method);
    EXPECT_FALSE(s.enabled.at(vmkDv.mGiven));
    EXPECT_TRUE(s.enabled.at(vmkDv.thickness));
    EXPECT_EQ(s.field(vmkDv.thickness), "1.2");

    s.radios[vmkDv.method] = -1; // nothing selected
    radioClick(s, vmkDv.method);
    EXPECT_FALSE(s.enabled.at(vmkDv.thickness));
    EXPECT_EQ(s.field(vmkDv.thickness), "");
}

TEST(RadioGroups, EnteringAFieldOfAnUnselectedItemDisablesIt) {
    State s = initialState();
    fieldEnter(s, vmkOv.thickness);
    EXPECT_FALSE(s.enabled.at(vmkOv.thickness));
    EXPECT_TRUE(s.enabled.at(vmkOv.mGiven)); // only the entered field changes
    s.radios[vmkOv.method] = 2;
    fieldEnter(s, vmkOv.mGiven);
    EXPECT_TRUE(s.enabled.at(vmkOv.mGiven));
    s.radios[vmkDv.method] = 3;
    fieldEnter(s, vmkDv.thickness);
    fieldEnter(s, vmkDv.mGiven);
    EXPECT_TRUE(s.enabled.at(vmkDv.thickness));
    EXPECT_FALSE(s.enabled.at(vmkDv.mGiven));
    const State before = s;
    fieldEnter(s, vmkOv.qmin);
    EXPECT_EQ(s, before);
}

TEST(RowCount, LeavingTheFieldResizesBothGrids) {
    struct Case {
        const char* typed;
        const char* shown;
        int rows;
    };
    const Case cases[] = {
        {"0", "1", 2}, {"-5", "1", 2}, {"20", "20", 21}, {" 3 ", " 3 ", 4}, {"1", "1", 2},
    };
    struct PageGrids {
        std::string field;
        std::string input;
        std::string result;
    };
    const PageGrids pages[] = {{zmkOv.rows, zmkOv.inputGrid, zmkOv.resultGrid},
                               {zmkDv.rows, zmkDv.inputGrid, zmkDv.resultGrid},
                               {zmkSmOv.rows, zmkSmOv.inputGrid, zmkSmOv.resultGrid},
                               {zmkSmDv.rows, zmkSmDv.inputGrid, zmkSmDv.resultGrid}};
    for (const PageGrids& p : pages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.field) + " <- '" + c.typed + "'");
            State s = initialState();
            s.fields[p.field] = c.typed;
            EXPECT_EQ(rowCountExit(s, p.field), std::nullopt);
            EXPECT_EQ(s.field(p.field), c.shown);
            EXPECT_EQ(s.grids.at(p.input).rowCount(), c.rows);
            EXPECT_EQ(s.grids.at(p.result).rowCount(), c.rows);
        }
    }
}

TEST(RowCount, RefusedTextChangesNothing) {
    for (const char* typed : {"abc", "", "2.5", "2000000", "1000001"}) {
        SCOPED_TRACE(typed);
        State s = initialState();
        s.fields[zmkDv.rows] = typed;
        const State before = s;
        const auto error = errorText(rowCountExit(s, zmkDv.rows));
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->empty());
        EXPECT_EQ(s, before);
    }
    State s = initialState();
    s.fields[zmkOv.rows] = "2000000";
    const auto error = errorText(rowCountExit(s, zmkOv.rows));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("2000000"), std::string::npos);
    s.fields[zmkOv.rows] = "abc";
    EXPECT_NE(errorText(rowCountExit(s, zmkOv.rows))->find("abc"), std::string::npos);
}

TEST(RowCount, KeepsTheCellsOfTheRowsThatStay) {
    State s = initialState();
    s.grids.at(zmkOv.inputGrid).setCell(0, 3, "1.5");
    s.grids.at(zmkOv.resultGrid).setCell(6, 13, "12.0");
    s.fields[zmkOv.rows] = "40";
    ASSERT_FALSE(rowCountExit(s, zmkOv.rows));
    EXPECT_EQ(s.grids.at(zmkOv.inputGrid).cell(0, 3), "1.5");
    EXPECT_EQ(s.grids.at(zmkOv.resultGrid).cell(6, 13), "12.0");
    EXPECT_EQ(s.grids.at(zmkOv.resultGrid).cell(0, 0), "   h1/ [m]");
    // Other pages' grids keep their sizes.
    EXPECT_EQ(s.grids.at(zmkDv.inputGrid).rowCount(), 14);
}

TEST(RowCount, OnlyTheFourRowCountFields) {
    for (const std::string& f : {zmkOv.rows, zmkDv.rows, zmkSmOv.rows, zmkSmDv.rows}) {
        EXPECT_TRUE(isRowCountField(f)) << f;
    }
    for (const std::string& f :
         {vmkOv.qmin, zmkOv.sigma, zmkOv.inputGrid, std::string(), std::string("Edit999")}) {
        EXPECT_FALSE(isRowCountField(f)) << f;
    }
    State s = initialState();
    s.fields[zmkOv.sigma] = "-3";
    const State before = s;
    EXPECT_EQ(rowCountExit(s, zmkOv.sigma), std::nullopt);
    EXPECT_EQ(s, before);
}

} // namespace
} // namespace brolk::pages
