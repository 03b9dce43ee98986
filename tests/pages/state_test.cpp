// The window state: the reset, the radio groups and the row-count fields.

#include "pages/controls.h"
#include "pages/state.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

namespace brolk::pages {
namespace {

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
    for (const PageSpec& p : pageSpecs()) {
        for (const FieldSpec& f : p.fields) {
            EXPECT_EQ(s.field(f.name), f.defaultText) << f.name;
        }
        for (const GridSpec& g : p.grids) {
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
    EXPECT_EQ(s.field("Edit101"), "0");
    EXPECT_EQ(s.field("Edit133"), "0");
    EXPECT_EQ(s.field("Edit2"), "1.05");
    EXPECT_EQ(s.field("Edit24"), "13");
    EXPECT_EQ(s.field("NoSuchField"), "");
    EXPECT_EQ(s.radios.at("RadioGroup1"), 0);
    EXPECT_EQ(s.radios.at("RadioGroup2"), 0);
    for (const char* f : {"Edit72", "Edit73", "Edit74", "Edit75"}) {
        EXPECT_TRUE(s.enabled.at(f)) << f;
    }
}

TEST(Reset, RestoresEverythingAfterRunsAndEdits) {
    const State fresh = initialState();
    State s = fresh;
    for (auto& [name, text] : s.fields) {
        if (name != "Edit101" && name != "Edit133") {
            text = "7,5";
        }
    }
    // A run enlarged a result grid beyond 20 rows and filled it.
    Grid& g1 = s.grids.at("StringGrid1");
    g1.setRowCount(32);
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 6; ++c) {
            g1.setCell(c, r, "1.00");
        }
    }
    // The user enlarged a ZMK table and typed into it.
    s.fields["Edit24"] = "30";
    ASSERT_FALSE(rowCountExit(s, "Edit24"));
    ASSERT_EQ(s.grids.at("StringGrid2").rowCount(), 31);
    s.grids.at("StringGrid2").setCell(3, 30, "2.5");
    s.grids.at("StringGrid3").setCell(6, 30, "chyba");
    s.grids.at("StringGrid12").setCell(8, 13, "4.0");
    s.grids.at("StringGrid12").setCell(0, 0, "overwritten header");

    reset(s);
    EXPECT_EQ(s, fresh);
    EXPECT_EQ(s.field("Edit24"), "13");
    EXPECT_EQ(s.grids.at("StringGrid2").rowCount(), 14);
    EXPECT_EQ(s.grids.at("StringGrid1").rowCount(), 19);
    EXPECT_EQ(s.grids.at("StringGrid1").cell(0, 0), " Q/ [m3/s]");
    EXPECT_EQ(s.field("Edit182"), "");
    // Growing the grids again shows no text of before the reset.
    s.grids.at("StringGrid1").setRowCount(32);
    EXPECT_EQ(s.grids.at("StringGrid1").cell(5, 25), "");
}

TEST(Reset, LeavesTheChuteSlopesAndEnabledStatesAlone) {
    State s = initialState();
    s.fields["Edit101"] = "0.5";
    s.fields["Edit133"] = "";
    s.enabled["Edit72"] = false;
    s.enabled["Edit75"] = false;
    reset(s);
    EXPECT_EQ(s.field("Edit101"), "0.5");
    EXPECT_EQ(s.field("Edit133"), "");
    // Item 0 was already selected: no click, enabled states stay as they were.
    EXPECT_FALSE(s.enabled.at("Edit72"));
    EXPECT_TRUE(s.enabled.at("Edit73"));
    EXPECT_TRUE(s.enabled.at("Edit74"));
    EXPECT_FALSE(s.enabled.at("Edit75"));
}

TEST(Reset, GroupHoldingGivenCoefficientReturnsToItemZero) {
    State s = initialState();
    radioSelect(s, "RadioGroup2", 2);
    s.fields["Edit74"] = "0.42";
    ASSERT_TRUE(s.enabled.at("Edit74"));
    reset(s);
    EXPECT_EQ(s.radios.at("RadioGroup2"), 0);
    EXPECT_EQ(s.field("Edit74"), "");
    EXPECT_FALSE(s.enabled.at("Edit74"));
    EXPECT_FALSE(s.enabled.at("Edit75"));
    // The other group held item 0 and is untouched.
    EXPECT_TRUE(s.enabled.at("Edit72"));
    EXPECT_TRUE(s.enabled.at("Edit73"));
}

TEST(RadioGroups, ChoosingAnItemEnablesItsFieldAndEmptiesTheOther) {
    State s = initialState();
    s.fields["Edit72"] = "0.40";
    s.fields["Edit73"] = "0.8";
    radioSelect(s, "RadioGroup1", 2);
    EXPECT_TRUE(s.enabled.at("Edit72"));
    EXPECT_FALSE(s.enabled.at("Edit73"));
    EXPECT_EQ(s.field("Edit72"), "0.40");
    EXPECT_EQ(s.field("Edit73"), "");

    radioSelect(s, "RadioGroup1", 0);
    EXPECT_FALSE(s.enabled.at("Edit72"));
    EXPECT_FALSE(s.enabled.at("Edit73"));
    EXPECT_EQ(s.field("Edit72"), "");

    radioSelect(s, "RadioGroup1", 3);
    EXPECT_FALSE(s.enabled.at("Edit72"));
    EXPECT_TRUE(s.enabled.at("Edit73"));
    // RadioGroup2 and its fields are not affected.
    EXPECT_EQ(s.radios.at("RadioGroup2"), 0);
    EXPECT_TRUE(s.enabled.at("Edit74"));
}

TEST(RadioGroups, EnterAppliesBothRulesExitOnlyEmpties) {
    State s = initialState();
    s.radios["RadioGroup2"] = 3; // selection as loaded, no handler run yet
    s.fields["Edit74"] = "0.4";
    s.fields["Edit75"] = "1.2";
    radioExit(s, "RadioGroup2");
    EXPECT_EQ(s.field("Edit74"), "");
    EXPECT_EQ(s.field("Edit75"), "1.2");
    EXPECT_TRUE(s.enabled.at("Edit74"));
    EXPECT_TRUE(s.enabled.at("Edit75"));

    radioEnter(s, "RadioGroup2");
    EXPECT_FALSE(s.enabled.at("Edit74"));
    EXPECT_TRUE(s.enabled.at("Edit75"));
    EXPECT_EQ(s.field("Edit75"), "1.2");

    s.radios["RadioGroup2"] = -1; // nothing selected
    radioClick(s, "RadioGroup2");
    EXPECT_FALSE(s.enabled.at("Edit75"));
    EXPECT_EQ(s.field("Edit75"), "");
}

TEST(RadioGroups, EnteringAFieldOfAnUnselectedItemDisablesIt) {
    State s = initialState();
    fieldEnter(s, "Edit73");
    EXPECT_FALSE(s.enabled.at("Edit73"));
    EXPECT_TRUE(s.enabled.at("Edit72")); // only the entered field changes
    s.radios["RadioGroup1"] = 2;
    fieldEnter(s, "Edit72");
    EXPECT_TRUE(s.enabled.at("Edit72"));
    s.radios["RadioGroup2"] = 3;
    fieldEnter(s, "Edit75");
    fieldEnter(s, "Edit74");
    EXPECT_TRUE(s.enabled.at("Edit75"));
    EXPECT_FALSE(s.enabled.at("Edit74"));
    const State before = s;
    fieldEnter(s, "Edit9");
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
        const char* field;
        const char* input;
        const char* result;
    };
    const PageGrids pages[] = {{"Edit24", "StringGrid2", "StringGrid3"},
                               {"Edit154", "StringGrid7", "StringGrid8"},
                               {"Edit164", "StringGrid9", "StringGrid10"},
                               {"Edit171", "StringGrid11", "StringGrid12"}};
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
        s.fields["Edit154"] = typed;
        const State before = s;
        const auto error = rowCountExit(s, "Edit154");
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->empty());
        EXPECT_EQ(s, before);
    }
    State s = initialState();
    s.fields["Edit24"] = "2000000";
    const auto error = rowCountExit(s, "Edit24");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("2000000"), std::string::npos);
    s.fields["Edit24"] = "abc";
    EXPECT_NE(rowCountExit(s, "Edit24")->find("abc"), std::string::npos);
}

TEST(RowCount, KeepsTheCellsOfTheRowsThatStay) {
    State s = initialState();
    s.grids.at("StringGrid2").setCell(0, 3, "1.5");
    s.grids.at("StringGrid3").setCell(6, 13, "12.0");
    s.fields["Edit24"] = "40";
    ASSERT_FALSE(rowCountExit(s, "Edit24"));
    EXPECT_EQ(s.grids.at("StringGrid2").cell(0, 3), "1.5");
    EXPECT_EQ(s.grids.at("StringGrid3").cell(6, 13), "12.0");
    EXPECT_EQ(s.grids.at("StringGrid3").cell(0, 0), "   h1/ [m]");
    // Other pages' grids keep their sizes.
    EXPECT_EQ(s.grids.at("StringGrid7").rowCount(), 14);
}

TEST(RowCount, OnlyTheFourRowCountFields) {
    for (const char* f : {"Edit24", "Edit154", "Edit164", "Edit171"}) {
        EXPECT_TRUE(isRowCountField(f)) << f;
    }
    for (const char* f : {"Edit9", "Edit163", "StringGrid2", "", "Edit999"}) {
        EXPECT_FALSE(isRowCountField(f)) << f;
    }
    State s = initialState();
    s.fields["Edit163"] = "-3";
    const State before = s;
    EXPECT_EQ(rowCountExit(s, "Edit163"), std::nullopt);
    EXPECT_EQ(s, before);
}

} // namespace
} // namespace brolk::pages
