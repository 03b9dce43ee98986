#include "files/messages.h"
#include "files/ratingtable.h"

#include "files/csv.h"
#include "pages/engine.h"
#include "pages/state.h"

#include <gtest/gtest.h>

using namespace brolk::files;
using brolk::pages::PageId;

namespace {

// The controls of the pages by role.
const brolk::pages::Roles& zmkOv = brolk::pages::roles(brolk::pages::PageId::ZmkOv);

using Cells = std::vector<std::array<std::string, kQuantities>>;

// The rows of a file's text as the window puts them into a table with the
// decimal separator `sep`, or the error.
std::string cellsOf(const std::string& bytes, char sep = '.', int maxRows = 1000, char decimal = 0,
                    const char* columns = nullptr) {
    RatingText t;
    if (auto e = brolk::files::errorText(splitRatingText(bytes, t, decimal)))
        return "E: " + *e;
    ColumnAssignment a = t.assignment;
    if (columns) {
        if (auto e = brolk::files::errorText(parseColumnNames(columns, a)))
            return "E: " + *e;
    }
    Cells cells;
    if (auto e = brolk::files::errorText(ratingCells(t, a, sep, maxRows, cells)))
        return "E: " + *e;
    std::string o;
    for (const auto& row : cells) {
        for (const auto& c : row)
            o += c + "|";
        o += "\n";
    }
    return o;
}

} // namespace

TEST(RatingTable, SeparatorsDecimalMarksAndHeaders) {
    struct Case {
        const char* name;
        std::string bytes;
        char sep;
        std::string want;
    };
    const std::string two = "10|1.2|1.0|1.0|\n12.5|1.6|1.1|0.9|\n";
    const std::vector<Case> cases = {
        {"semicolon, comma decimal, header", "Q;hd;h;vp\r\n10;1,2;1,0;1,0\r\n12,5;1,6;1,1;0,9\r\n",
         '.', two},
        {"comma, point decimal", "10,1.2,1.0,1.0\n12.5,1.6,1.1,0.9\n", '.', two},
        {"tab with BOM",
         "\xEF\xBB\xBF"
         "10\t1.2\t1.0\t1.0\n\n12.5\t1.6\t1.1\t0.9",
         '.', two},
        {"blanks, decimal comma", "  10   1,2  1,0 1,0\n12,5 1,6 1,1 0,9\n", '.', two},
        {"blanks, point, header with units",
         "Q [m3/s]  hd [m]  h [m]  vp [m/s]\n10 1.2 1.0 1.0\n12.5 1.6 1.1 0.9\n", '.', two},
        {"columns by the header's names", "h;vp;Q;hd\n1,0;1,0;10;1,2\n1,1;0,9;12,5;1,6\n", '.',
         two},
        {"window with a decimal comma", "10;1.2;1.0;1.0\n", ',', "10|1,2|1,0|1,0|\n"},
        {"quoted CSV fields", "\"Q\",\"hd\",\"h\",\"vp\"\n\"10\",1.2,1.0,\"1.0\"\n", '.',
         "10|1.2|1.0|1.0|\n"},
        {"a bad cell at line 7 column 3",
         "Q;hd;h;vp\n1;1;1;1\n2;1;1;1\n3;1;1;1\n4;1;1;1\n5;1;1;1\n6;1;x1;1\n", '.',
         "E: Řádek 7, sloupec 3 (h): 'x1' není platné číslo (desetinná značka je „.“)."},
        {"a point in a file with decimal commas", "1;1,5;1;1\n2;1.5;1;1\n", '.',
         "E: Řádek 2, sloupec 2 (hd): '1.5' není platné číslo (desetinná značka je „,“)."},
        {"a missing column", "1;1;1;1\n2;1;1\n", '.',
         "E: Řádek 2, sloupec 4 (vp): chybí hodnota, řádek má jen 3 sloupce."},
        {"an empty cell", "1;1;1;1\n2;1;;1\n", '.',
         "E: Řádek 2, sloupec 3 (h): '' není platné číslo."},
        {"zero Q", "Q;hd;h;vp\n1;1;1;1\n0;1;1;1\n", '.',
         "E: Řádek 3, sloupec 1 (Q): průtok musí být větší než 0, je 0."},
        {"negative Q", "-5 1 1 1\n", '.',
         "E: Řádek 1, sloupec 1 (Q): průtok musí být větší než 0, je -5."},
        {"too many rows", "1;1;1;1\n2;1;1;1\n3;1;1;1\n", '.',
         "E: Soubor má 3 řádků s hodnotami, tabulka stránky jich pojme nejvýš 2."},
        {"empty file", "\r\n \r\n", '.', "E: Soubor neobsahuje žádný řádek s hodnotami."},
        {"header only", "Q;hd;h;vp\n", '.',
         "E: Soubor neobsahuje žádný řádek s hodnotami (jen záhlaví)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellsOf(c.bytes, c.sep, std::string(c.name) == "too many rows" ? 2 : 1000),
                  c.want);
    }
}

TEST(RatingTable, DetectedFormatIsShown) {
    RatingText t;
    ASSERT_FALSE(brolk::files::errorText(splitRatingText("Q;hd;h;vp\n10;1,2;1;1\n", t)));
    EXPECT_EQ(t.separator, ';');
    EXPECT_EQ(t.decimal, ',');
    EXPECT_EQ(t.header.size(), 4u);
    EXPECT_EQ(t.lines, std::vector<int>{2});
    EXPECT_EQ(separatorName(t.separator), "středník");
    // A decimal mark chosen by the user wins.
    ASSERT_FALSE(brolk::files::errorText(splitRatingText("10 1,2 1 1\n", t, '.')));
    EXPECT_EQ(t.separator, ',');
}

TEST(RatingTable, ColumnsAssignedByTheUser) {
    EXPECT_EQ(cellsOf("7;10;1.2;1.0;1.0\n", '.', 10, 0, "-,Q,hd,h,vp"), "10|1.2|1.0|1.0|\n");
    EXPECT_EQ(cellsOf("1;2;3;4\n", '.', 10, 0, "vp,h,hd,Q"), "4|3|2|1|\n");
    EXPECT_EQ(cellsOf("1;2;3\n", '.', 10, 0, "Q,hd,h,vp"),
              "E: Řádek 1, sloupec 4 (vp): chybí hodnota, řádek má jen 3 sloupce.");
    ColumnAssignment a{};
    EXPECT_EQ(brolk::files::errorText(parseColumnNames("Q,hd,h", a)),
              "Chybí sloupec vp (zadejte Q, hd, h i vp).");
    EXPECT_EQ(brolk::files::errorText(parseColumnNames("Q,Q,h,vp", a)),
              "Sloupec Q je zadán dvakrát.");
    EXPECT_EQ(brolk::files::errorText(parseColumnNames("Q,x,h,vp,hd", a)),
              "Neznámý sloupec 'x': sloupce se jmenují Q, hd, h, vp, nečtený sloupec je „-“.");
}

// The CSV Brolk writes of a ZMK page reads back into the same input table,
// with either decimal separator.
TEST(RatingTable, RoundTripOfTheOwnCsv) {
    for (char sep : {'.', ','}) {
        brolk::pages::State s = brolk::pages::initialState();
        const auto& descr = brolk::pages::pageControls(PageId::ZmkOv);
        const std::string d = std::string(1, sep);
        s.fields[zmkOv.b] = "5";
        s.fields[zmkOv.s] = "2";
        s.fields[zmkOv.phi] = "0" + d + "95";
        s.fields[zmkOv.rows] = "3";
        brolk::pages::rowCountExit(s, zmkOv.rows);
        const std::vector<std::array<std::string, 4>> rows = {
            {"10", "1" + d + "2", "1" + d + "0", "1" + d + "0"},
            {"12" + d + "5", "1" + d + "6", "1", "0" + d + "9"},
            {"1e1", "1" + d + "45", "1" + d + "05", "0"}};
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 4; ++c)
                s.grids.at(zmkOv.inputGrid).setCell(c, static_cast<int>(r) + 1, rows[r][c]);
        const auto run = brolk::pages::runPage(PageId::ZmkOv, s, sep);
        for (const auto& e : run.effects)
            brolk::pages::applyEffect(s, e);
        const std::string csv = pageCsv(s, descr, sep);

        RatingText t;
        ASSERT_FALSE(brolk::files::errorText(splitRatingText(csv, t)));
        Cells cells;
        ASSERT_FALSE(brolk::files::errorText(ratingCells(t, t.assignment, sep, 1000, cells)));
        brolk::pages::State back = brolk::pages::initialState();
        applyRatingCells(back, PageId::ZmkOv, cells);
        EXPECT_EQ(back.field(zmkOv.rows), "3");
        EXPECT_EQ(back.grids.at(zmkOv.inputGrid), s.grids.at(zmkOv.inputGrid)) << csv;
        EXPECT_EQ(back.grids.at(zmkOv.resultGrid).rowCount(), 4);
    }
}
