#include "files/messages.h"
#include "files/project.h"

#include "files/cp1250.h"
#include "pages/state.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;
using brolk::files::fromCp1250;
using brolk::files::kMaxInfoChars;
using brolk::files::openProject;
using brolk::files::ProjectInfo;
using brolk::files::saveProject;
using brolk::files::toCp1250;
using brolk::pages::Grid;
using brolk::pages::initialState;
using brolk::pages::State;

namespace {

using brolk::testing::readBytes;
using brolk::testing::writeBytes;

// Value lines of the fixed part and the fields each one fills on opening;
// the first field is the one it is saved from.
struct ValueLine {
    int line;
    std::vector<std::string> fields;
};
const std::vector<ValueLine> kValueLines = {
    {4, {"Edit9", "Edit33", "Edit89", "Edit119"}},
    {6, {"Edit13", "Edit34", "Edit90", "Edit120"}},
    {8, {"Edit23", "Edit35", "Edit91", "Edit121"}},
    {11, {"Edit1", "Edit36", "Edit94", "Edit126"}},
    {13, {"Edit15", "Edit37", "Edit95", "Edit127"}},
    {15, {"Edit16", "Edit38", "Edit96", "Edit128"}},
    {17, {"Edit17", "Edit39", "Edit97", "Edit129"}},
    {19, {"Edit18", "Edit40", "Edit98", "Edit130"}},
    {22, {"Edit138", "Edit151", "Edit152", "Edit153"}},
    {24, {"Edit2", "Edit41", "Edit92", "Edit122"}},
    {26, {"Edit6", "Edit47", "Edit93", "Edit123"}},
    {28, {"Edit7", "Edit48"}},
    {31, {"Edit58", "Edit76"}},
    {33, {"Edit25", "Edit77"}},
    {35, {"Edit4", "Edit42"}},
    {37, {"Edit3", "Edit46"}},
    {39, {"Edit61", "Edit78"}},
    {41, {"Edit62", "Edit79"}},
    {43, {"Edit63", "Edit80"}},
    {45, {"Edit64", "Edit81"}},
    {47, {"Edit65", "Edit82"}},
    {49, {"Edit66", "Edit83"}},
    {51, {"Edit67", "Edit84"}},
    {53, {"Edit68", "Edit85"}},
    {55, {"Edit69", "Edit86"}},
    {57, {"Edit70", "Edit87"}},
    {60, {"Edit19", "Edit43"}},
    {62, {"Edit21", "Edit44"}},
    {65, {"Edit99", "Edit131"}},
    {67, {"Edit100", "Edit132"}},
    {69, {"Edit102", "Edit134"}},
    {71, {"Edit103", "Edit135"}},
    {73, {"Edit105", "Edit124"}},
    {75, {"Edit106", "Edit125"}},
    {78, {"Edit60", "Edit136"}},
    {80, {"Edit45", "Edit137"}},
    {84, {"Edit24", "Edit154"}},
    {86, {"Edit163", "Edit162"}},
    {88, {"Edit29", "Edit156"}},
    {90, {"Edit180", "Edit161", "Edit168", "Edit175"}},
    {92, {"Edit32", "Edit158", "Edit167", "Edit174"}},
    {94, {"Edit31", "Edit157"}},
    {97, {"Edit164", "Edit171"}},
    {99, {"Edit165", "Edit172"}},
    {101, {"Edit166", "Edit173"}},
    {103, {"Edit169", "Edit176"}},
    {106, {"Edit26", "Edit155", "Edit170", "Edit177"}},
    {108, {"Edit159", "Edit178"}},
    {110, {"Edit160", "Edit179"}},
};

const std::vector<std::string> kBlock1Grids = {"StringGrid2", "StringGrid3", "StringGrid7",
                                               "StringGrid8"};
const std::vector<std::string> kBlock2Grids = {"StringGrid9", "StringGrid10", "StringGrid11",
                                               "StringGrid12"};

using Row = std::vector<std::string>; // four cells

std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void setRows(State& s, const std::string& grid, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            s.grids.at(grid).setCell(static_cast<int>(j), static_cast<int>(i) + 1, rows[i][j]);
}

std::vector<Row> rowsOf(const State& s, const std::string& grid) {
    const Grid& g = s.grids.at(grid);
    std::vector<Row> rows;
    for (int i = 1; i < g.rowCount(); ++i)
        rows.push_back({std::string(g.cell(0, i)), std::string(g.cell(1, i)),
                        std::string(g.cell(2, i)), std::string(g.cell(3, i))});
    return rows;
}

void setRowCount(State& s, const std::string& field, const std::string& text) {
    s.fields[field] = text;
    ASSERT_EQ(brolk::pages::rowCountExit(s, field), std::nullopt);
}

// Every saved input filled: texts with Czech letters, blanks around and
// inside, an empty field; both tables with cells in the shortest form.
State filledState() {
    State s = initialState();
    int k = 0;
    for (const ValueLine& v : kValueLines)
        s.fields[v.fields[0]] = "  " + std::to_string(++k) + ",5 hráz  č. ";
    s.fields["Edit7"] = "";
    s.fields["Edit9"] = "0.5";
    s.fields["Edit26"] = "šířka 12,5";
    s.fields["Edit99"] = "Žlab  ů";
    setRowCount(s, "Edit24", "3");
    setRowCount(s, "Edit164", "2");
    setRows(s, "StringGrid2",
            {{"1.5", "0.8", "1.2", "2"}, {"-0.125", "1E-5", "", "1234567.891"}, {"", "", "", ""}});
    setRows(s, "StringGrid9", {{"2.5", "0", "1.5E20", "3"}, {"7", "8", "9", "10"}});
    return s;
}

// A file as a designer might type it: other title and key texts, value
// line n holding "v<n>", CR LF line ends, Windows-1250 bytes.
std::vector<std::string> fixedPart(const std::string& n1, const std::string& n2) {
    std::vector<std::string> lines(112);
    for (int n = 1; n <= 112; ++n)
        lines[n - 1] = "hlavi\xE8ka " + std::to_string(n); // "hlavička"
    for (const ValueLine& v : kValueLines)
        lines[v.line - 1] = "v" + std::to_string(v.line);
    lines[83] = n1;
    lines[96] = n2;
    return lines;
}

std::string fileOf(const std::string& n1, const std::vector<std::string>& block1,
                   const std::string& n2, const std::vector<std::string>& block2) {
    std::vector<std::string> lines = fixedPart(n1, n2);
    lines.insert(lines.end(), block1.begin(), block1.end());
    lines.push_back("M\xECrn\xE9 k\xF8ivky doln\xEDho koryta a skluzu:");
    lines.push_back("Q    hd     hp    vp");
    lines.insert(lines.end(), block2.begin(), block2.end());
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

// The file with its lines ended by CR alone.
std::string crOnly(const std::string& bytes) {
    std::string out;
    for (char c : bytes)
        if (c != '\n')
            out += c;
    return out;
}

std::string firstLines(const std::string& bytes, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i)
        at = bytes.find('\n', at) + 1;
    return bytes.substr(0, at);
}

bool contains(const std::optional<std::string>& text, const std::string& part) {
    return text && text->find(part) != std::string::npos;
}

class ProjectFile : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::optional<std::string> openBytes(State& s, const std::string& bytes, char sep = '.') {
        writeBytes(path("in.txt"), bytes);
        return brolk::files::errorText(openProject(s, path("in.txt"), sep));
    }

    brolk::testing::TempDir temp_{"brolk-project"};
    const fs::path& dir_ = temp_.path();
};

TEST_F(ProjectFile, SavedFileHoldsTheFixedLinesThenBothTables) {
    State s = filledState();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("p.txt"))), std::nullopt);
    const std::string bytes = readBytes(path("p.txt"));
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = splitCrLf(bytes);
    ASSERT_EQ(lines.size(), 112u + 3 + 2 + 2);
    EXPECT_EQ(lines[0], "V\xFDpo\xE8"
                        "et m\xECrn\xFD"
                        "ch k\xF8ivek odpadn\xEDho koryta a p\xF8"
                        "elivu");
    EXPECT_EQ(lines[2], "Qmin=");
    EXPECT_EQ(lines[3], "0.5");
    EXPECT_EQ(lines[27], ""); // an empty field is an empty line
    EXPECT_EQ(lines[82], "n=");
    EXPECT_EQ(lines[83], "3");
    EXPECT_EQ(lines[96], "2");
    EXPECT_EQ(lines[104], "b=");
    EXPECT_EQ(lines[105], "\x9A\xED\xF8ka 12,5");
    EXPECT_EQ(lines[110], "M\xECrn\xE9 k\xF8ivky doln\xEDho a horn\xEDho koryta:");
    EXPECT_EQ(lines[111], "Q    hd     hp    vp");
    EXPECT_EQ(lines[112], "1.5  0.8  1.2  2");
    EXPECT_EQ(lines[113], "-0.125  1E-5    1234567.891");
    EXPECT_EQ(lines[114], "      ");
    EXPECT_EQ(lines[115], "M\xECrn\xE9 k\xF8ivky doln\xEDho koryta a skluzu:");
    EXPECT_EQ(lines[116], "Q    hd     hp    vp");
    EXPECT_EQ(lines[117], "2.5  0  1.5E20  3");
    EXPECT_EQ(lines[118], "7  8  9  10");
    for (const ValueLine& v : kValueLines)
        EXPECT_EQ(fromCp1250(lines[v.line - 1]), s.field(v.fields[0])) << v.line;
}

TEST_F(ProjectFile, FullyFilledStateRoundTripsByteForByte) {
    const State s = filledState();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("a.txt"))), std::nullopt);
    State opened = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(opened, path("a.txt"), '.')), std::nullopt);
    ASSERT_EQ(brolk::files::errorText(saveProject(opened, path("b.txt"))), std::nullopt);
    EXPECT_EQ(readBytes(path("b.txt")), readBytes(path("a.txt")));

    for (const ValueLine& v : kValueLines)
        EXPECT_EQ(opened.field(v.fields[0]), s.field(v.fields[0])) << v.line;
    EXPECT_EQ(rowsOf(opened, "StringGrid2"), rowsOf(s, "StringGrid2"));
    EXPECT_EQ(rowsOf(opened, "StringGrid9"), rowsOf(s, "StringGrid9"));
}

TEST_F(ProjectFile, OpeningWritesEachValueIntoEveryPageSharingIt) {
    State s = initialState();
    ASSERT_EQ(openBytes(s, fileOf("2", {"1  2  3  4", "5  6  7  8"}, "1", {"9  10  11  12"})),
              std::nullopt);
    for (const ValueLine& v : kValueLines) {
        if (v.line == 84 || v.line == 97)
            continue;
        for (const std::string& f : v.fields)
            EXPECT_EQ(s.field(f), "v" + std::to_string(v.line)) << f;
    }
    EXPECT_EQ(s.field("Edit24"), "2");
    EXPECT_EQ(s.field("Edit154"), "2");
    EXPECT_EQ(s.field("Edit164"), "1");
    EXPECT_EQ(s.field("Edit171"), "1");
    // b of ZMK-SM-OV takes b of ZMK-OV; VMK-SM-DV takes the chute of VMK-SM-OV.
    EXPECT_EQ(s.field("Edit170"), "v106");
    EXPECT_EQ(s.field("Edit131"), "v65");
    EXPECT_EQ(s.field("Edit132"), "v67");
    EXPECT_EQ(s.field("Edit134"), "v69");
    EXPECT_EQ(s.field("Edit135"), "v71");

    const std::vector<Row> rows1 = {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}};
    EXPECT_EQ(rowsOf(s, "StringGrid2"), rows1);
    EXPECT_EQ(rowsOf(s, "StringGrid7"), rows1); // ZMK-DV gets a copy of ZMK-OV's table
    const std::vector<Row> rows2 = {{"9", "10", "11", "12"}};
    EXPECT_EQ(rowsOf(s, "StringGrid9"), rows2);
    EXPECT_EQ(rowsOf(s, "StringGrid11"), rows2);
    for (const std::string& g : kBlock1Grids)
        EXPECT_EQ(s.grids.at(g).rowCount(), 3) << g;
    for (const std::string& g : kBlock2Grids)
        EXPECT_EQ(s.grids.at(g).rowCount(), 2) << g;
}

TEST_F(ProjectFile, OpeningLeavesEverythingOutsideTheFileAlone) {
    State before = initialState();
    brolk::pages::radioSelect(before, "RadioGroup1", 2);
    brolk::pages::radioSelect(before, "RadioGroup2", 3);
    before.fields["Edit72"] = "0.45";
    before.fields["Edit75"] = "0.3";
    before.fields["Edit71"] = "1.234";   // output of VMK-OV
    before.fields["Edit182"] = "zprava"; // message field
    before.grids.at("StringGrid1").setCell(0, 1, "5.0");
    before.grids.at("StringGrid3").setCell(6, 1, "12.50");
    before.grids.at("StringGrid12").setCell(8, 1, "3.00");

    State s = before;
    ASSERT_EQ(openBytes(s, fileOf("2", {"1  2  3  4", "5  6  7  8"}, "1", {"9  10  11  12"})),
              std::nullopt);

    std::set<std::string> loaded;
    for (const ValueLine& v : kValueLines)
        loaded.insert(v.fields.begin(), v.fields.end());
    for (const auto& [name, text] : before.fields) {
        if (!loaded.count(name)) {
            EXPECT_EQ(s.field(name), text) << name;
        }
    }
    EXPECT_EQ(s.radios, before.radios);
    EXPECT_EQ(s.enabled, before.enabled);
    EXPECT_EQ(s.field("Edit101"), "0");
    EXPECT_EQ(s.field("Edit133"), "0");
    EXPECT_EQ(s.grids.at("StringGrid1"), before.grids.at("StringGrid1"));
    EXPECT_EQ(s.grids.at("StringGrid3").cell(6, 1), "12.50");
    EXPECT_EQ(s.grids.at("StringGrid12").cell(8, 1), "3.00");
}

TEST_F(ProjectFile, HandWrittenFileLoads) {
    std::vector<std::string> lines = fixedPart(" 3", "1");
    lines[0] = "M\xF9j projekt \x8Elab";                 // other title texts
    lines[3] = "Q \xE8\xED\x9Alo";                       // "Q číšlo"
    lines[105] = "\xC8\xC1ST \x81";                      // an undefined byte among letters
    lines.push_back("1.5 0.82 1.2 2.0");                 // single blanks
    lines.push_back("3,25\t1\t1,50\t+2");                // tabs and decimal commas
    lines.push_back("   .5   5.   1e-5   -0  poznamka"); // any blanks, text after 4 numbers
    lines.push_back("titul");
    lines.push_back("hlava");
    lines.push_back("  0.5   0.3   0.2   1.0  ");
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\r\n";

    State s = initialState();
    ASSERT_EQ(openBytes(s, bytes), std::nullopt);
    EXPECT_EQ(s.field("Edit9"), "Q číšlo");
    EXPECT_EQ(s.field("Edit119"), "Q číšlo");
    EXPECT_EQ(s.field("Edit26"), "ČÁST \xEF\xBF\xBD");
    EXPECT_EQ(s.field("Edit24"), " 3");
    EXPECT_EQ(rowsOf(s, "StringGrid2"), (std::vector<Row>{{"1.5", "0.82", "1.2", "2"},
                                                          {"3.25", "1", "1.5", "2"},
                                                          {"0.5", "5", "1E-5", "0"}}));
    EXPECT_EQ(rowsOf(s, "StringGrid11"), (std::vector<Row>{{"0.5", "0.3", "0.2", "1"}}));
}

TEST_F(ProjectFile, LineFeedsAloneAreLineEndsToo) {
    std::string bytes = fileOf("1", {"1  2  3  4"}, "1", {"5  6  7  8"});
    std::string lf;
    for (char c : bytes)
        if (c != '\r')
            lf += c;
    State crlf = initialState();
    State bare = initialState();
    ASSERT_EQ(openBytes(crlf, bytes), std::nullopt);
    ASSERT_EQ(openBytes(bare, lf), std::nullopt);
    EXPECT_EQ(bare, crlf);
}

TEST_F(ProjectFile, DefaultStateSavesAndOpensUnchanged) {
    // Thirteen rows of six blanks: the old reader ran into the block 2 title.
    const State s = initialState();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("novy.txt"))), std::nullopt);
    State opened = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(opened, path("novy.txt"), ',')), std::nullopt);
    EXPECT_EQ(opened, s);
}

struct RowCase {
    const char* what;
    std::string n1;
    std::vector<std::string> block1;
    char separator;
    std::vector<Row> expected;
};

TEST_F(ProjectFile, TableRowsAreReadCellByCell) {
    const RowCase cases[] = {
        {"a row with an empty cell keeps the later cells in place",
         "3",
         {"1.5  0.8    2", "  2  3  4", "3  1  1.2  2.5"},
         '.',
         {{"1.5", "0.8", "", "2"}, {"", "2", "3", "4"}, {"3", "1", "1.2", "2.5"}}},
        {"a decimal comma is a number",
         "1",
         {"2,5  0,80  1,2  2"},
         '.',
         {{"2.5", "0.8", "1.2", "2"}}},
        {"the regional separator is written",
         "1",
         {"2.5  0,80  1e-7  -1.5E+20"},
         ',',
         {{"2,5", "0,8", "1E-7", "-1,5E20"}}},
        {"numbers come back in the shortest form",
         "2",
         {"2.50  0.00005  -0  .5", "5.  1e20  1.23456789012345678  +3"},
         '.',
         {{"2.5", "5E-5", "0", "0.5"}, {"5", "1E20", "1.23456789012346", "3"}}},
        {"blanks around cells are trimmed",
         "1",
         {"1.5   0.8   1.2   2"},
         '.',
         {{"1.5", "0.8", "1.2", "2"}}},
        {"more than four parts: the first four numbers",
         "1",
         {"1  2  3  4  5"},
         '.',
         {{"1", "2", "3", "4"}}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        State s = initialState();
        // Old contents of the grid must give way to what the file says.
        setRows(s, "StringGrid2", std::vector<Row>(13, Row{"9", "9", "9", "9"}));
        ASSERT_EQ(openBytes(s, fileOf(c.n1, c.block1, "0", {}), c.separator), std::nullopt);
        EXPECT_EQ(rowsOf(s, "StringGrid2"), c.expected);
        EXPECT_EQ(rowsOf(s, "StringGrid7"), c.expected);
    }
}

TEST_F(ProjectFile, RowsPastTheEndOfTheFileAreEmptyNotZeros) {
    State s = initialState();
    setRows(s, "StringGrid2", std::vector<Row>(13, Row{"9", "9", "9", "9"}));
    std::string bytes;
    for (const std::string& l : fixedPart("3", "2"))
        bytes += l + "\r\n";
    bytes += "1  2  3  4\r\n      \r\n"; // the file ends in block 1
    ASSERT_EQ(openBytes(s, bytes), std::nullopt);
    const std::vector<Row> empty(2, Row{"", "", "", ""});
    EXPECT_EQ(rowsOf(s, "StringGrid2"),
              (std::vector<Row>{{"1", "2", "3", "4"}, {"", "", "", ""}, {"", "", "", ""}}));
    EXPECT_EQ(rowsOf(s, "StringGrid9"), empty);
    EXPECT_EQ(rowsOf(s, "StringGrid11"), empty);
}

TEST_F(ProjectFile, RowCountOfZeroOrLessLeavesTheHeaderOnly) {
    for (const std::string n : {"0", "-5"}) {
        SCOPED_TRACE(n);
        State s = initialState();
        // Block 2 title and header follow line 112 at once.
        ASSERT_EQ(openBytes(s, fileOf(n, {}, "1", {"1  2  3  4"})), std::nullopt);
        EXPECT_EQ(s.field("Edit24"), n);
        EXPECT_EQ(s.field("Edit154"), n);
        for (const std::string& g : kBlock1Grids)
            EXPECT_EQ(s.grids.at(g).rowCount(), 1) << g;
        EXPECT_EQ(rowsOf(s, "StringGrid9"), (std::vector<Row>{{"1", "2", "3", "4"}}));
    }
}

struct BadFile {
    const char* what;
    std::string bytes;
    std::string error;
};

TEST_F(ProjectFile, AFaultyFileChangesNothing) {
    std::string shortFile;
    for (int n = 1; n <= 50; ++n)
        shortFile += "x\r\n";
    const BadFile cases[] = {
        {"text in block 1", fileOf("2", {"1  2  3  4", "1  2,5x  3  4"}, "0", {}),
         "Řádek 114: '2,5x' není platné číslo."},
        {"text in block 2", fileOf("1", {"1  2  3  4"}, "2", {"1  2  3  4", "1  2  3  1 2"}),
         "Řádek 117: '1 2' není platné číslo."},
        {"overflowing number", fileOf("1", {"1e400  2  3  4"}, "0", {}),
         "Řádek 113: '1e400' není platné číslo."},
        {"line 84 not whole", fileOf("13.5", {}, "0", {}),
         "Řádek 84: '13.5' není platné celé číslo."},
        {"line 97 not whole", fileOf("0", {}, "abc", {}),
         "Řádek 97: 'abc' není platné celé číslo."},
        {"too many rows", fileOf("1000001", {}, "0", {}),
         "Řádek 84: Počet řádků 1000001 je příliš velký (nejvýše 1000000)."},
        {"file ends before line 84", shortFile,
         "Soubor končí na řádku 50, chybí řádky od 51 (hodnota 'nk4=') dál, mezi nimi počet "
         "řádků tabulky na řádku 84."},
        {"empty file", "", "Soubor je prázdný: chybí zadání i obě tabulky projektu."},
        {"file ends before line 97", firstLines(fileOf("0", {}, "0", {}), 90),
         "Soubor končí na řádku 90, chybí řádky od 91 ('beta=') dál, mezi nimi počet řádků "
         "tabulky na řádku 97."},
        {"lines ended by CR alone", crOnly(fileOf("1", {"1  2  3  4"}, "0", {})),
         "Soubor končí na řádku 1, chybí řádky od 2 ('Parametry průtoků:') dál, mezi nimi "
         "počet řádků tabulky na řádku 84. Řádky v něm končí samotným znakem CR; soubor "
         "projektu má konce řádků CR LF (nebo LF)."},
        {"title block where a row is missing",
         fileOf("1", {"1  2  3  4"}, "3", {"1  2  3  4"}) +
             "Vlastnosti projektu:\r\nakce=\r\nJez\r\n",
         "Řádek 117: tabulka je kratší, než udává její počet řádků n = 3: místo jejího 2. "
         "řádku začíná 'Vlastnosti projektu:'."},
        {"second table begins where a row of the first is missing",
         fileOf("2", {"1  2  3  4"}, "0", {}),
         "Řádek 114: tabulka je kratší, než udává její počet řádků n = 2: místo jejího 2. "
         "řádku začíná 'Měrné křivky dolního koryta a skluzu:'."},
        {"title-block text beyond its length",
         fileOf("0", {}, "0", {}) + "Vlastnosti projektu:\r\nakce=\r\n" +
             std::string(kMaxInfoChars + 1, 'x') + "\r\n",
         "Řádek 117: text vlastnosti projektu je delší než 4000 znaků."},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const State before = filledState();
        State s = before;
        EXPECT_EQ(openBytes(s, c.bytes), c.error);
        EXPECT_EQ(s, before);
    }
}

TEST_F(ProjectFile, AFileThatCannotBeReadChangesNothing) {
    const State before = filledState();
    State s = before;
    EXPECT_EQ(brolk::files::errorText(openProject(s, path("chybi.txt"), '.')),
              "Soubor '" + path("chybi.txt") + "' nelze otevřít: soubor nebo složka neexistuje.");
    EXPECT_EQ(s, before);
    fs::create_directory(path("slozka"));
    EXPECT_TRUE(brolk::files::errorText(openProject(s, path("slozka"), '.')).has_value());
    EXPECT_EQ(s, before);
}

TEST_F(ProjectFile, SavingRefusesARowCountThatIsNotAWholeNumber) {
    writeBytes(path("p.txt"), "stary obsah");
    const char* fields[] = {"Edit24", "Edit164"};
    for (const char* f : fields) {
        State s = filledState();
        s.fields[f] = "3,5";
        const std::string why =
            std::string("Pole Poc. radku (") + f + "): '3,5' není platné celé číslo. Opravte je;";
        EXPECT_TRUE(contains(brolk::files::errorText(saveProject(s, path("p.txt"))), why));
        EXPECT_TRUE(contains(brolk::files::errorText(saveProject(s, path("novy.txt"))), why));
        s.fields[f] = "1000001";
        EXPECT_TRUE(brolk::files::errorText(saveProject(s, path("p.txt"))).has_value());
    }
    EXPECT_EQ(readBytes(path("p.txt")), "stary obsah");
    EXPECT_FALSE(fs::exists(path("novy.txt")));
}

TEST_F(ProjectFile, AFailedWriteKeepsThePreviousFile) {
    writeBytes(path("p.txt"), "stary obsah");
    // Files may not grow past 100 bytes: the write of the project fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto err = brolk::files::errorText(saveProject(filledState(), path("p.txt")));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(err, "Soubor '" + path("p.txt") +
                       "' nelze uložit: soubor by překročil největší dovolenou velikost.");
    EXPECT_EQ(readBytes(path("p.txt")), "stary obsah");
    // No half-written file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ProjectFile, SavingIntoAMissingFolderReportsTheFile) {
    const std::string p = path("chybi/p.txt");
    EXPECT_EQ(brolk::files::errorText(saveProject(initialState(), p)),
              "Soubor '" + p + "' nelze vytvořit: složka neexistuje.");
}

TEST_F(ProjectFile, SavingReplacesTheOldFileAndUsesTheWholeLongName) {
    // A path far longer than 255 characters, every part of it allowed.
    fs::path longDir = dir_;
    for (int i = 0; i < 3; ++i)
        longDir /= std::string(120, static_cast<char>('a' + i));
    fs::create_directories(longDir);
    const std::string p = (longDir / (std::string(200, 'p') + ".projekt")).string();
    ASSERT_GT(p.size(), 500u);
    writeBytes(p, "stary obsah");

    const State s = filledState();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, p)), std::nullopt);
    EXPECT_NE(readBytes(p), "stary obsah");
    State opened = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(opened, p, '.')), std::nullopt);
    EXPECT_EQ(opened.field("Edit26"), s.field("Edit26"));
    EXPECT_EQ(std::distance(fs::directory_iterator(longDir), fs::directory_iterator()), 1);
}

TEST_F(ProjectFile, CharactersOutsideTheCodePageAreSavedAsQuestionMarks) {
    State s = initialState();
    s.fields["Edit9"] = "σ 😀 ř";
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("p.txt"))), std::nullopt);
    EXPECT_EQ(splitCrLf(readBytes(path("p.txt")))[3], "? ? \xF8");
    State opened = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(opened, path("p.txt"), '.')), std::nullopt);
    EXPECT_EQ(opened.field("Edit9"), "? ? ř");
}

// The title block of the reports. A file without it is the file of the
// inputs byte for byte; with it, the same bytes followed by the block, which
// the reading of the fixed lines and of the tables never reaches.
ProjectInfo filledInfo() {
    ProjectInfo info;
    info[ProjectInfo::Akce] = "Jez Loučná, rekonstrukce";
    info[ProjectInfo::Objekt] = "SO 01 vývar";
    info[ProjectInfo::Stupen] = "DSP";
    info[ProjectInfo::Zpracoval] = "Ing. Řehoř";
    info[ProjectInfo::Datum] = "  12/2026 ";
    info[ProjectInfo::Priloha] = "D.1.3";
    return info; // "kontroloval" left empty
}

TEST_F(ProjectFile, TitleBlockFollowsTheTablesAndComesBack) {
    const State s = filledState();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("plain.txt"))), std::nullopt);
    ASSERT_EQ(brolk::files::errorText(saveProject(s, ProjectInfo{}, path("empty.txt"))),
              std::nullopt);
    EXPECT_EQ(readBytes(path("empty.txt")), readBytes(path("plain.txt")));

    const ProjectInfo info = filledInfo();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, info, path("info.txt"))), std::nullopt);
    const std::string plain = readBytes(path("plain.txt"));
    const std::string bytes = readBytes(path("info.txt"));
    ASSERT_EQ(bytes.substr(0, plain.size()), plain);
    EXPECT_EQ(splitCrLf(bytes.substr(plain.size())),
              (std::vector<std::string>{
                  "Vlastnosti projektu:", "akce=", "Jez Lou\xE8n\xE1, rekonstrukce",
                  "objekt=", "SO 01 v\xFDvar", "stupen=", "DSP", "zpracoval=",
                  "Ing. \xD8"
                  "eho\xF8",
                  "kontroloval=", "", "datum=", "  12/2026 ", "priloha=", "D.1.3"}));

    // Both files open into the same state; the title block comes back as
    // saved, and a file without one leaves none.
    State fromPlain = initialState();
    ASSERT_EQ(brolk::files::errorText(openProject(fromPlain, path("plain.txt"), '.')),
              std::nullopt);
    State fromInfo = initialState();
    ProjectInfo opened;
    ASSERT_EQ(brolk::files::errorText(openProject(fromInfo, opened, path("info.txt"), '.')),
              std::nullopt);
    EXPECT_EQ(fromInfo, fromPlain);
    EXPECT_EQ(opened, info);
    ASSERT_EQ(brolk::files::errorText(openProject(fromPlain, opened, path("plain.txt"), '.')),
              std::nullopt);
    EXPECT_EQ(opened, ProjectInfo{});

    // Saved again, the file is the same to the byte.
    ASSERT_EQ(brolk::files::errorText(saveProject(fromInfo, info, path("again.txt"))),
              std::nullopt);
    EXPECT_EQ(readBytes(path("again.txt")), bytes);
}

// Written by hand or by a later version: entries in another order, one
// unknown, one missing; a second table without rows; or lines after the
// tables that are no title block at all.
TEST_F(ProjectFile, TitleBlockIsReadByItsKeys) {
    const std::string tables = fileOf("1", {"1  2  3  4"}, "0", {});
    State s = initialState();
    ProjectInfo info;
    ASSERT_EQ(openBytes(s, tables, '.'), std::nullopt);
    const State inputs = s;

    writeBytes(path("keys.txt"), tables + "Vlastnosti projektu:\r\nzpracoval=\r\nP. Nov\xE1k\r\n"
                                          "razitko=\r\nA\r\nakce=\r\nHr\xE1z\r\n");
    ASSERT_EQ(brolk::files::errorText(openProject(s, info, path("keys.txt"), '.')), std::nullopt);
    EXPECT_EQ(s, inputs);
    EXPECT_EQ(info[ProjectInfo::Zpracoval], "P. Novák");
    EXPECT_EQ(info[ProjectInfo::Akce], "Hráz");
    EXPECT_EQ(info[ProjectInfo::Objekt], "");

    writeBytes(path("other.txt"), tables + "pozn\xE1mka\r\nakce=\r\nX\r\n");
    ASSERT_EQ(brolk::files::errorText(openProject(s, info, path("other.txt"), '.')), std::nullopt);
    EXPECT_EQ(s, inputs);
    EXPECT_EQ(info, ProjectInfo{});

    // A faulty file changes neither the inputs nor the title block.
    info = filledInfo();
    writeBytes(path("bad.txt"),
               fileOf("1", {"1  x  3  4"}, "0", {}) + "Vlastnosti projektu:\r\nakce=\r\nY\r\n");
    EXPECT_NE(brolk::files::errorText(openProject(s, info, path("bad.txt"), '.')), std::nullopt);
    EXPECT_EQ(info, filledInfo());
}

// An entry is one line: a line break typed or passed in becomes a blank, so
// that it cannot move the lines after it. Characters outside the code page
// are named before saving, like those of the fields.
TEST_F(ProjectFile, TitleBlockEntriesStayOnTheirLines) {
    ProjectInfo info;
    info[ProjectInfo::Akce] = "dva\nřádky\r\ttab";
    info[ProjectInfo::Objekt] = "σ";
    const State s = initialState();
    ASSERT_EQ(brolk::files::errorText(saveProject(s, info, path("p.txt"))), std::nullopt);
    State opened = initialState();
    ProjectInfo back;
    ASSERT_EQ(brolk::files::errorText(openProject(opened, back, path("p.txt"), '.')), std::nullopt);
    EXPECT_EQ(back[ProjectInfo::Akce], "dva řádky  tab");
    EXPECT_EQ(back[ProjectInfo::Objekt], "?");
    const auto lost = brolk::files::charactersLostOnSaving(s, info);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].where, "Vlastnosti projektu, Objekt");
    EXPECT_EQ(lost[0].chars, "σ");
}

// Findings the designer reviewed: their marks and comments follow the title
// block as key lines of their own, come back as saved, and a file with marks
// alone has no title entries. A file without marks is the file of before.
TEST_F(ProjectFile, ReviewMarksAreSavedInTheBlockAfterTheTables) {
    const State s = filledState();
    const std::string key = brolk::pages::reviewKey("Řádek 5: kmitavý skok");
    ProjectInfo info = filledInfo();
    info.reviews = {{"ZMK-OV", key, "vlnolam pod vývarem"}, {"VMK-DV", key, ""}};
    ASSERT_EQ(brolk::files::errorText(saveProject(s, filledInfo(), path("title.txt"))),
              std::nullopt);
    ASSERT_EQ(brolk::files::errorText(saveProject(s, info, path("marks.txt"))), std::nullopt);
    const std::string title = readBytes(path("title.txt"));
    const std::string bytes = readBytes(path("marks.txt"));
    ASSERT_EQ(bytes.substr(0, title.size()), title);
    EXPECT_EQ(splitCrLf(bytes.substr(title.size())),
              (std::vector<std::string>{"posouzeno=", "ZMK-OV " + key + " vlnolam pod v\xFDvarem",
                                        "posouzeno=", "VMK-DV " + key + " "}));
    State opened = initialState();
    ProjectInfo back;
    ASSERT_EQ(brolk::files::errorText(openProject(opened, back, path("marks.txt"), '.')),
              std::nullopt);
    EXPECT_EQ(back, info);

    // Marks alone: the title line and the marks, no empty title entries.
    ProjectInfo only;
    only.reviews = {{"ZMK-OV", key, "ok"}};
    ASSERT_EQ(brolk::files::errorText(saveProject(s, only, path("only.txt"))), std::nullopt);
    ASSERT_EQ(brolk::files::errorText(saveProject(s, path("plain.txt"))), std::nullopt);
    const std::string plain = readBytes(path("plain.txt"));
    const std::string onlyBytes = readBytes(path("only.txt"));
    EXPECT_EQ(
        splitCrLf(onlyBytes.substr(plain.size())),
        (std::vector<std::string>{"Vlastnosti projektu:", "posouzeno=", "ZMK-OV " + key + " ok"}));
    ASSERT_EQ(brolk::files::errorText(openProject(opened, back, path("only.txt"), '.')),
              std::nullopt);
    EXPECT_EQ(back, only);
    EXPECT_TRUE(back.empty());

    // A line that is no mark (unknown page, a key of another length) is
    // passed over.
    writeBytes(path("bad.txt"), plain + "Vlastnosti projektu:\r\nposouzeno=\r\nXYZ " + key +
                                    " a\r\nposouzeno=\r\nZMK-OV 12 b\r\n");
    ASSERT_EQ(brolk::files::errorText(openProject(opened, back, path("bad.txt"), '.')),
              std::nullopt);
    EXPECT_TRUE(back.reviews.empty());
}

} // namespace
