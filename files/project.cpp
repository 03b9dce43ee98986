#include "files/project.h"

#include "core/numbers.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace brolk::files {

namespace {

using pages::Grid;
using pages::State;

// One title or key line of the fixed part. A key line (`from` set) is
// followed by its value line: the text of `from` when saving; on opening
// the text goes into every field of `filled`, in this order.
struct FixedLine {
    int line;
    std::string_view text;
    std::string_view from;
    std::array<std::string_view, 4> filled;
};

// Lines 1 to 112: the shared inputs of the pages, each stored once.
constexpr FixedLine kFixedLines[] = {
    {1, "Výpočet měrných křivek odpadního koryta a přelivu", {}, {}},
    {2, "Parametry průtoků:", {}, {}},
    {3, "Qmin=", "Edit9", {"Edit9", "Edit33", "Edit89", "Edit119"}},
    {5, "Qmax=", "Edit13", {"Edit13", "Edit34", "Edit90", "Edit120"}},
    {7, "Qp=", "Edit23", {"Edit23", "Edit35", "Edit91", "Edit121"}},
    {9, "Parametry dolního koryta:", {}, {}},
    {10, "b=", "Edit1", {"Edit1", "Edit36", "Edit94", "Edit126"}},
    {12, "J=", "Edit15", {"Edit15", "Edit37", "Edit95", "Edit127"}},
    {14, "md=", "Edit16", {"Edit16", "Edit38", "Edit96", "Edit128"}},
    {16, "nd=", "Edit17", {"Edit17", "Edit39", "Edit97", "Edit129"}},
    {18, "ns=", "Edit18", {"Edit18", "Edit40", "Edit98", "Edit130"}},
    {20, "Součinitelé:", {}, {}},
    {21, "sigma=", "Edit138", {"Edit138", "Edit151", "Edit152", "Edit153"}},
    {23, "alfa=", "Edit2", {"Edit2", "Edit41", "Edit92", "Edit122"}},
    {25, "beta=", "Edit6", {"Edit6", "Edit47", "Edit93", "Edit123"}},
    {27, "fi=", "Edit7", {"Edit7", "Edit48"}},
    {29, "Parametry přelivné konstrukce a kontrakcí:", {}, {}},
    {30, "Bp=", "Edit58", {"Edit58", "Edit76"}},
    {32, "bp=", "Edit25", {"Edit25", "Edit77"}},
    {34, "s1=", "Edit4", {"Edit4", "Edit42"}},
    {36, "s=", "Edit3", {"Edit3", "Edit46"}},
    {38, "nk1=", "Edit61", {"Edit61", "Edit78"}},
    {40, "ksi1=", "Edit62", {"Edit62", "Edit79"}},
    {42, "nk2=", "Edit63", {"Edit63", "Edit80"}},
    {44, "ksi2=", "Edit64", {"Edit64", "Edit81"}},
    {46, "nk3=", "Edit65", {"Edit65", "Edit82"}},
    {48, "ksi3=", "Edit66", {"Edit66", "Edit83"}},
    {50, "nk4=", "Edit67", {"Edit67", "Edit84"}},
    {52, "ksi4=", "Edit68", {"Edit68", "Edit85"}},
    {54, "nk5=", "Edit69", {"Edit69", "Edit86"}},
    {56, "ksi5=", "Edit70", {"Edit70", "Edit87"}},
    {58, "Parametry horního koryta:", {}, {}},
    {59, "bh=", "Edit19", {"Edit19", "Edit43"}},
    {61, "mh=", "Edit21", {"Edit21", "Edit44"}},
    {63, "Parametry skluzu s můstkem:", {}, {}},
    {64, "bh=", "Edit99", {"Edit99", "Edit131"}},
    {66, "Js=", "Edit100", {"Edit100", "Edit132"}},
    {68, "nd=", "Edit102", {"Edit102", "Edit134"}},
    {70, "ns=", "Edit103", {"Edit103", "Edit135"}},
    {72, "ny=", "Edit105", {"Edit105", "Edit124"}},
    {74, "p=", "Edit106", {"Edit106", "Edit125"}},
    {76, "Specifikace rozšíření divergentního vývaru:", {}, {}},
    {77, "epsilon=", "Edit60", {"Edit60", "Edit136"}},
    {79, "delta=", "Edit45", {"Edit45", "Edit137"}},
    {81, "Zadání měrných křivek odpadního koryta a přelivu", {}, {}},
    {82, "Parametry přelivné konstrukce:", {}, {}},
    {83, "n=", "Edit24", {"Edit24", "Edit154"}},
    {85, "sigma=", "Edit163", {"Edit163", "Edit162"}},
    {87, "s=", "Edit29", {"Edit29", "Edit156"}},
    {89, "alfa=", "Edit180", {"Edit180", "Edit161", "Edit168", "Edit175"}},
    {91, "beta=", "Edit32", {"Edit32", "Edit158", "Edit167", "Edit174"}},
    {93, "fi=", "Edit31", {"Edit31", "Edit157"}},
    {95, "Parametry skluzu s můstkem:", {}, {}},
    {96, "n=", "Edit164", {"Edit164", "Edit171"}},
    {98, "sigma=", "Edit165", {"Edit165", "Edit172"}},
    {100, "p=", "Edit166", {"Edit166", "Edit173"}},
    {102, "ny=", "Edit169", {"Edit169", "Edit176"}},
    {104, "Parametry vývaru:", {}, {}},
    {105, "b=", "Edit26", {"Edit26", "Edit155", "Edit170", "Edit177"}},
    {107, "epsilon=", "Edit159", {"Edit159", "Edit178"}},
    {109, "delta=", "Edit160", {"Edit160", "Edit179"}},
    {111, "Měrné křivky dolního a horního koryta:", {}, {}},
    {112, "Q    hd     hp    vp", {}, {}},
};

constexpr int kFixedLineCount = 112;

constexpr bool fixedLinesFollowOnePerLine() {
    int next = 1;
    for (const FixedLine& f : kFixedLines) {
        if (f.line != next)
            return false;
        next += f.from.empty() ? 1 : 2;
    }
    return next == kFixedLineCount + 1;
}
static_assert(fixedLinesFollowOnePerLine(), "the fixed lines must fill lines 1 to 112");

// The value lines holding the row counts of the two entered rating tables.
constexpr int kRowCountLine1 = 84; // Edit24, ZMK-OV and ZMK-DV
constexpr int kRowCountLine2 = 97; // Edit164, ZMK-SM-OV and ZMK-SM-DV

constexpr std::string_view kBlock2Title = "Měrné křivky dolního koryta a skluzu:";
constexpr std::string_view kBlockHeader = "Q    hd     hp    vp";
constexpr std::string_view kCellSeparator = "  ";
constexpr int kCells = 4; // Q, hd, h, vp

// A rating table as saved: the input grid it is saved from, the grids that
// take its rows on opening and the grids whose row count its N sets.
struct Block {
    const char* countField;
    const char* savedGrid;
    std::array<const char*, 2> loadedGrids;
    std::array<const char*, 4> sizedGrids;
};
constexpr Block kBlock1 = {"Edit24",
                           "StringGrid2",
                           {"StringGrid2", "StringGrid7"},
                           {"StringGrid2", "StringGrid3", "StringGrid7", "StringGrid8"}};
constexpr Block kBlock2 = {"Edit164",
                           "StringGrid9",
                           {"StringGrid9", "StringGrid11"},
                           {"StringGrid9", "StringGrid10", "StringGrid11", "StringGrid12"}};

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string tooManyRows(int n) {
    return "Počet řádků " + std::to_string(n) + " je příliš velký (nejvýše " +
           std::to_string(pages::kMaxRowCount) + ").";
}

// ---------------------------------------------------------------- saving

// The row count of a block at the time of saving; an error text when the
// field is not a whole number or too large to be opened again.
std::optional<std::string> savedRowCount(const State& s, const char* field, int& n) {
    const std::string& text = s.field(field);
    if (!core::tryReadWhole(text, n))
        return inQuotes(text) + " není platné celé číslo.";
    if (n > pages::kMaxRowCount)
        return tooManyRows(n);
    return std::nullopt;
}

void appendLine(std::string& out, std::string_view utf8) {
    out += toCp1250(utf8);
    out += "\r\n";
}

void appendBlock(std::string& out, const State& s, const char* gridName, int n) {
    static const Grid kNoGrid;
    const auto it = s.grids.find(gridName);
    const Grid& grid = it == s.grids.end() ? kNoGrid : it->second;
    std::string row;
    for (int i = 1; i <= n; ++i) {
        row.clear();
        for (int j = 0; j < kCells; ++j) {
            if (j > 0)
                row += kCellSeparator;
            row += grid.cell(j, i);
        }
        appendLine(out, row);
    }
}

// --------------------------------------------------------------- opening

std::optional<std::string> readFile(const std::string& path, std::string& bytes) {
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "Soubor " + inQuotes(path) + " nelze otevřít.";
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok)
        return "Soubor " + inQuotes(path) + " nelze přečíst.";
    return std::nullopt;
}

// Lines end with CR LF; a bare LF is accepted as well.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The four cells of a row line. Brolk joins the cells with two spaces, so a
// split there giving exactly four parts is taken as written (an empty part
// is an empty cell); any other line is read as up to four blank-separated
// tokens, the rest of the line ignored.
std::array<std::string, kCells> rowCells(std::string_view line) {
    std::array<std::string, kCells> cells;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(kCellSeparator, start);
        if (at == std::string_view::npos) {
            parts.push_back(line.substr(start));
            break;
        }
        parts.push_back(line.substr(start, at - start));
        start = at + kCellSeparator.size();
    }
    if (parts.size() == kCells) {
        for (int j = 0; j < kCells; ++j)
            cells[j] = core::trimSpaces(parts[j]);
        return cells;
    }
    std::size_t i = 0;
    for (int j = 0; j < kCells; ++j) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t begin = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        cells[j] = line.substr(begin, i - begin);
    }
    return cells;
}

// Everything the file holds, read and checked before anything is applied.
struct Contents {
    std::vector<std::string> values; // per entry of kFixedLines with a key
    int n1 = 0;
    int n2 = 0;
    std::vector<std::array<std::string, kCells>> rows1;
    std::vector<std::array<std::string, kCells>> rows2;
};

class Reader {
  public:
    Reader(std::vector<std::string> lines, char separator)
        : lines_(std::move(lines)), separator_(separator) {}

    // Line n counted from 1; a line past the end of the file is empty.
    const std::string& line(int n) const {
        static const std::string kEmpty;
        const auto i = static_cast<std::size_t>(n - 1);
        return i < lines_.size() ? lines_[i] : kEmpty;
    }

    std::optional<std::string> rowCount(int lineNo, int& n) const {
        const std::string& text = line(lineNo);
        if (!core::tryReadWhole(text, n))
            return prefix(lineNo) + inQuotes(text) + " není platné celé číslo.";
        if (n > pages::kMaxRowCount)
            return prefix(lineNo) + tooManyRows(n);
        return std::nullopt;
    }

    // The n rows starting at line `first`, each cell a number in the
    // shortest form or empty.
    std::optional<std::string> rows(int first, int n,
                                    std::vector<std::array<std::string, kCells>>& out) const {
        for (int i = 0; i < n; ++i) {
            const int lineNo = first + i;
            std::array<std::string, kCells> cells = rowCells(line(lineNo));
            for (std::string& cell : cells) {
                if (cell.empty())
                    continue;
                double v = 0;
                // The comma is accepted next to the point, whatever the region.
                if (!core::tryReadDecimal(cell, ',', v))
                    return prefix(lineNo) + inQuotes(cell) + " není platné číslo.";
                cell = core::formatShortest(v, separator_);
            }
            out.push_back(std::move(cells));
        }
        return std::nullopt;
    }

  private:
    static std::string prefix(int lineNo) { return "Řádek " + std::to_string(lineNo) + ": "; }

    std::vector<std::string> lines_;
    char separator_;
};

std::optional<std::string> readContents(const Reader& r, Contents& c) {
    for (const FixedLine& f : kFixedLines)
        if (!f.from.empty())
            c.values.push_back(r.line(f.line + 1));
    if (auto err = r.rowCount(kRowCountLine1, c.n1))
        return err;
    const int rows1 = c.n1 > 0 ? c.n1 : 0;
    if (auto err = r.rows(kFixedLineCount + 1, rows1, c.rows1))
        return err;
    if (auto err = r.rowCount(kRowCountLine2, c.n2))
        return err;
    // Block 2 follows its title and header line.
    const int rows2 = c.n2 > 0 ? c.n2 : 0;
    return r.rows(kFixedLineCount + rows1 + 3, rows2, c.rows2);
}

void applyBlock(State& s, const Block& block, int n,
                const std::vector<std::array<std::string, kCells>>& rows) {
    // N <= 0 leaves the header row only.
    const int rowCount = n > 0 ? n + 1 : 1;
    for (const char* name : block.sizedGrids) {
        const auto it = s.grids.find(name);
        if (it != s.grids.end())
            it->second.setRowCount(rowCount);
    }
    for (const char* name : block.loadedGrids) {
        const auto it = s.grids.find(name);
        if (it == s.grids.end())
            continue;
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (int j = 0; j < kCells; ++j)
                it->second.setCell(j, static_cast<int>(i) + 1, rows[i][j]);
    }
}

} // namespace

std::optional<std::string> saveProject(const State& s, const std::string& path) {
    int n1 = 0;
    int n2 = 0;
    if (auto err = savedRowCount(s, kBlock1.countField, n1))
        return err;
    if (auto err = savedRowCount(s, kBlock2.countField, n2))
        return err;

    std::string out;
    for (const FixedLine& f : kFixedLines) {
        appendLine(out, f.text);
        if (!f.from.empty())
            appendLine(out, s.field(std::string(f.from)));
    }
    appendBlock(out, s, kBlock1.savedGrid, n1);
    appendLine(out, kBlock2Title);
    appendLine(out, kBlockHeader);
    appendBlock(out, s, kBlock2.savedGrid, n2);
    if (auto failure = writeFileAtomically(path, out))
        return writeFailureText(*failure, path);
    return std::nullopt;
}

std::optional<std::string> openProject(State& s, const std::string& path, char separator) {
    std::string bytes;
    if (auto err = readFile(path, bytes))
        return err;
    const Reader reader(splitLines(fromCp1250(bytes)), separator);
    Contents c;
    if (auto err = readContents(reader, c))
        return err;

    // Checked: from here on nothing can fail.
    std::size_t v = 0;
    for (const FixedLine& f : kFixedLines) {
        if (f.from.empty())
            continue;
        for (std::string_view name : f.filled)
            if (!name.empty())
                s.fields[std::string(name)] = c.values[v];
        ++v;
    }
    applyBlock(s, kBlock1, c.n1, c.rows1);
    applyBlock(s, kBlock2, c.n2, c.rows2);
    return std::nullopt;
}

} // namespace brolk::files
