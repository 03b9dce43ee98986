#include "files/project.h"

#include "core/numbers.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "pages/controls.h"
#include "pages/messages.h"
#include "pages/registry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brolk::files {

namespace {

using pages::Grid;
using pages::State;

// One title or key line of the fixed part. A key line (`quantity` set) is
// followed by its value line: on saving, the text of that quantity on the
// first page of `pages` (tab order); on opening, the text goes into the field
// of the same quantity on every one of them. The fields themselves come from
// the pages' role tables.
struct FixedLine {
    int line;
    std::string_view text;
    std::optional<pages::In> quantity;
    pages::PageKinds pages;
    // Key lines end with "=", titles do not.
    constexpr bool keyed() const { return !text.empty() && text.back() == '='; }
    // The pages that share the quantity, in tab order: those of the kind
    // among the pages the fixed lines were laid out for.
    std::vector<pages::PageId> sharing() const;
    // The field the value line is saved from.
    const std::string& from() const { return pages::roles(sharing().front())[*quantity]; }
};

using pages::In;

// The pages that share an input, by kind.
using pages::Basin;
using pages::Inflow;
using pages::Rating;
constexpr pages::PageKinds kVmk{Rating::Computed, {}, {}};
constexpr pages::PageKinds kVmkWeir{Rating::Computed, Inflow::Weir, {}};
constexpr pages::PageKinds kVmkChute{Rating::Computed, Inflow::Chute, {}};
constexpr pages::PageKinds kVmkDivergent{Rating::Computed, {}, Basin::Divergent};
constexpr pages::PageKinds kZmk{Rating::Entered, {}, {}};
constexpr pages::PageKinds kZmkWeir{Rating::Entered, Inflow::Weir, {}};
constexpr pages::PageKinds kZmkChute{Rating::Entered, Inflow::Chute, {}};
constexpr pages::PageKinds kZmkDivergent{Rating::Entered, {}, Basin::Divergent};

// Lines 1 to 112: the shared inputs of the pages, each stored once.
constexpr FixedLine kFixedLines[] = {
    {1, "Výpočet měrných křivek odpadního koryta a přelivu", {}, {}},
    {2, "Parametry průtoků:", {}, {}},
    {3, "Qmin=", In::Qmin, kVmk},
    {5, "Qmax=", In::Qmax, kVmk},
    {7, "Qp=", In::Qstep, kVmk},
    {9, "Parametry dolního koryta:", {}, {}},
    {10, "b=", In::ChannelWidth, kVmk},
    {12, "J=", In::ChannelSlope, kVmk},
    {14, "md=", In::ChannelSideSlope, kVmk},
    {16, "nd=", In::ChannelBedRoughness, kVmk},
    {18, "ns=", In::ChannelSideRoughness, kVmk},
    {20, "Součinitelé:", {}, {}},
    {21, "sigma=", In::Sigma, kVmk},
    {23, "alfa=", In::Alpha, kVmk},
    {25, "beta=", In::Beta, kVmk},
    {27, "fi=", In::Phi, kVmkWeir},
    {29, "Parametry přelivné konstrukce a kontrakcí:", {}, {}},
    {30, "Bp=", In::StructureWidth, kVmkWeir},
    {32, "bp=", In::ClearWidth, kVmkWeir},
    {34, "s1=", In::CrestAboveUpperBed, kVmkWeir},
    {36, "s=", In::CrestHeight, kVmkWeir},
    {38, "nk1=", In::Nk1, kVmkWeir},
    {40, "ksi1=", In::Zeta1, kVmkWeir},
    {42, "nk2=", In::Nk2, kVmkWeir},
    {44, "ksi2=", In::Zeta2, kVmkWeir},
    {46, "nk3=", In::Nk3, kVmkWeir},
    {48, "ksi3=", In::Zeta3, kVmkWeir},
    {50, "nk4=", In::Nk4, kVmkWeir},
    {52, "ksi4=", In::Zeta4, kVmkWeir},
    {54, "nk5=", In::Nk5, kVmkWeir},
    {56, "ksi5=", In::Zeta5, kVmkWeir},
    {58, "Parametry horního koryta:", {}, {}},
    {59, "bh=", In::UpperWidth, kVmkWeir},
    {61, "mh=", In::UpperSideSlope, kVmkWeir},
    {63, "Parametry skluzu s můstkem:", {}, {}},
    {64, "bh=", In::UpperWidth, kVmkChute},
    {66, "Js=", In::ChuteSlope, kVmkChute},
    {68, "nd=", In::ChuteBedRoughness, kVmkChute},
    {70, "ns=", In::ChuteSideRoughness, kVmkChute},
    {72, "ny=", In::TakeOffAngle, kVmkChute},
    {74, "p=", In::LipHeight, kVmkChute},
    {76, "Specifikace rozšíření divergentního vývaru:", {}, {}},
    {77, "epsilon=", In::WideningAngle, kVmkDivergent},
    {79, "delta=", In::SecondAngle, kVmkDivergent},
    {81, "Zadání měrných křivek odpadního koryta a přelivu", {}, {}},
    {82, "Parametry přelivné konstrukce:", {}, {}},
    {83, "n=", In::RowCount, kZmkWeir},
    {85, "sigma=", In::Sigma, kZmkWeir},
    {87, "s=", In::CrestHeight, kZmkWeir},
    {89, "alfa=", In::Alpha, kZmk},
    {91, "beta=", In::Beta, kZmk},
    {93, "fi=", In::Phi, kZmkWeir},
    {95, "Parametry skluzu s můstkem:", {}, {}},
    {96, "n=", In::RowCount, kZmkChute},
    {98, "sigma=", In::Sigma, kZmkChute},
    {100, "p=", In::LipHeight, kZmkChute},
    {102, "ny=", In::TakeOffAngle, kZmkChute},
    {104, "Parametry vývaru:", {}, {}},
    {105, "b=", In::BasinWidth, kZmk},
    {107, "epsilon=", In::WideningAngle, kZmkDivergent},
    {109, "delta=", In::SecondAngle, kZmkDivergent},
    {111, "Měrné křivky dolního a horního koryta:", {}, {}},
    {112, "Q    hd     hp    vp", {}, {}},
};

constexpr int kFixedLineCount = 112;

// The pages the fixed lines were laid out for. A page added later shares none
// of them: its inputs have key lines of their own after the tables.
constexpr pages::PageId kLaidOutPages[] = {
    pages::PageId::VmkOv, pages::PageId::VmkDv, pages::PageId::VmkSmOv, pages::PageId::VmkSmDv,
    pages::PageId::ZmkOv, pages::PageId::ZmkDv, pages::PageId::ZmkSmOv, pages::PageId::ZmkSmDv};

std::vector<pages::PageId> FixedLine::sharing() const {
    std::vector<pages::PageId> ids = pages::pagesOf(pages);
    std::erase_if(ids, [](pages::PageId id) {
        return std::find(std::begin(kLaidOutPages), std::end(kLaidOutPages), id) ==
               std::end(kLaidOutPages);
    });
    return ids;
}

constexpr bool fixedLinesFollowOnePerLine() {
    int next = 1;
    for (const FixedLine& f : kFixedLines) {
        if (f.line != next)
            return false;
        next += f.keyed() ? 2 : 1;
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

// The title block after the second table.
constexpr std::string_view kInfoTitle = "Vlastnosti projektu:";

// A rating table as saved: the ZMK pages below a weir share the first, those
// below a chute the second. It is saved from the input grid of the first of
// its pages with that page's row count; on opening its rows go into the input
// grids of all of them, and its N sets the row count of their input and
// result grids.
struct Block {
    std::vector<pages::PageId> pages;
    const std::string& countField() const { return pages::roles(pages.front()).rows; }
    const std::string& savedGrid() const { return pages::roles(pages.front()).inputGrid; }
};
const Block& block(int k) {
    static const Block blocks[] = {{pages::pagesOf(kZmkWeir)}, {pages::pagesOf(kZmkChute)}};
    return blocks[k];
}

// ---------------------------------------------------------------- saving

// A fault of the contents at `line` (0: none).
ContentsFault contentsFault(BadContents what, int line, std::string text = {},
                            std::uint64_t number = 0, std::uint64_t number2 = 0) {
    ContentsFault f;
    f.what = what;
    f.line = line;
    f.text = std::move(text);
    f.number = number;
    f.number2 = number2;
    return f;
}

// A row count as a line of a project file holds it: a fault when it is not
// a whole number or too large to be opened.
std::optional<ContentsFault> rowCountOf(const std::string& text, int lineNo, int& n) {
    if (!core::tryReadWhole(text, n))
        return contentsFault(BadContents::NotAWholeNumber, lineNo, text);
    if (n > pages::kMaxRowCount)
        return contentsFault(BadContents::TooManyRows, lineNo, {}, static_cast<std::uint64_t>(n));
    return std::nullopt;
}

// The row count of a block at the time of saving; a fault when the field is
// not a whole number or too large to be opened again.
std::optional<ContentsFault> savedRowCount(const State& s, const std::string& field, int& n) {
    return rowCountOf(s.field(field), 0, n);
}

void putLine(const ByteSink& put, std::string_view utf8) {
    std::string bytes = toCp1250(utf8);
    bytes += "\r\n";
    put(bytes);
}

const Grid& gridOf(const State& s, const std::string& name) {
    static const Grid kNoGrid;
    const auto it = s.grids.find(name);
    return it == s.grids.end() ? kNoGrid : it->second;
}

void putBlock(const ByteSink& put, const State& s, const std::string& gridName, int n) {
    const Grid& grid = gridOf(s, gridName);
    std::string row;
    for (int i = 1; i <= n; ++i) {
        row.clear();
        for (int j = 0; j < kCells; ++j) {
            if (j > 0)
                row += kCellSeparator;
            // A cell of blanks alone is empty; its blanks would move the cells after it.
            const pages::ShownText text = grid.cell(j, i);
            if (!core::trimSpaces(text).empty())
                row += text.view();
        }
        putLine(put, row);
    }
}

void putReviews(const ByteSink& put, const std::vector<pages::ReviewMark>& reviews) {
    for (const pages::ReviewMark& m : reviews) {
        putLine(put, std::string(kReviewKey) + "=");
        putLine(put, reviewLine(m));
    }
}

void putInfo(const ByteSink& put, const ProjectInfo& info) {
    if (info.empty() && info.reviews.empty())
        return;
    putLine(put, kInfoTitle);
    for (int k = 0; k < ProjectInfo::kCount && !info.empty(); ++k) {
        const std::string text = infoText(info.values[static_cast<std::size_t>(k)]);
        // A later entry without text is not written: a title block of the
        // first entries only stays as it was saved before them.
        if (k >= ProjectInfo::kAlwaysSaved && text.empty())
            continue;
        putLine(put, std::string(kInfoEntries[k].key) + "=");
        putLine(put, text);
    }
    putReviews(put, info.reviews);
}

// --------------------------------------------------------------- opening

// The file is read as a stream of lines; memory follows what the file holds,
// not what it declares.
class LineSource {
  public:
    explicit LineSource(int fd) : fd_(fd) {}
    // The lines of bytes held in memory (a save read back before it is written).
    explicit LineSource(std::string_view bytes) : mem_(bytes) {}

    // The next line without its end (CR LF, or a bare LF), as UTF-8; false at
    // the end of the file or after a read error. A line of more than `limit`
    // bytes is passed over to its end and given empty, and longLine() is set.
    bool next(std::string& line, std::size_t limit = std::string::npos) {
        longLine_ = false;
        line.clear();
        std::string& raw = raw_; // its memory serves every line
        raw.clear();
        for (;;) {
            if (pos_ == end_ && !fill())
                break;
            const char* begin = buf_ + pos_;
            const void* lf = std::memchr(begin, '\n', end_ - pos_);
            if (lf) {
                const std::size_t n =
                    static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
                append(raw, begin, n, limit);
                pos_ += n + 1;
                if (!raw.empty() && raw.back() == '\r')
                    raw.pop_back();
                if (raw.size() > limit)
                    longLine_ = true;
                if (!longLine_)
                    decode(raw, line);
                return true;
            }
            append(raw, begin, end_ - pos_, limit);
            pos_ = end_;
        }
        if (raw.empty() && !longLine_)
            return false;
        if (raw.size() > limit)
            longLine_ = true;
        if (longLine_)
            return true;
        decode(raw, line); // the last line has no line end
        return true;
    }

    int error() const { return error_; }
    // The last line given was longer than its limit.
    bool longLine() const { return longLine_; }

  private:
    // Keeps no more of a line than its limit and a line end's CR.
    void append(std::string& raw, const char* begin, std::size_t n, std::size_t limit) {
        if (longLine_)
            return;
        if (limit != std::string::npos && raw.size() + n > limit + 1) {
            longLine_ = true;
            raw.clear();
            return;
        }
        raw.append(begin, n);
    }

    // A line of plain ASCII (numbers, most of a project) is the same in UTF-8.
    static void decode(const std::string& raw, std::string& line) {
        if (std::all_of(raw.begin(), raw.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            line.assign(raw);
        else
            line = fromCp1250(raw);
    }

    bool fill() {
        if (eof_ || error_)
            return false;
        if (fd_ < 0) {
            const std::size_t n = std::min(sizeof buf_, mem_.size());
            std::memcpy(buf_, mem_.data(), n);
            mem_.remove_prefix(n);
            pos_ = 0;
            end_ = n;
            total_ += n;
            eof_ = n == 0;
            return n > 0;
        }
        for (;;) {
            const ssize_t n = ::read(fd_, buf_, sizeof buf_);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error_ = errno;
            if (n <= 0) {
                eof_ = true;
                return false;
            }
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
            total_ += end_;
            if (total_ > kMaxProjectBytes) {
                error_ = EFBIG;
                eof_ = true;
                return false;
            }
            return true;
        }
    }

    int fd_ = -1;
    std::string_view mem_;
    bool longLine_ = false;
    char buf_[1 << 16];
    std::string raw_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t total_ = 0;
    bool eof_ = false;
    int error_ = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The four cells of a row line. Brolk joins the cells with two spaces, so a
// split there giving exactly four parts is taken as written (an empty part
// is an empty cell); any other line is read as up to four blank-separated
// tokens, the rest of the line ignored.
std::array<std::string_view, kCells> rowCells(std::string_view line) {
    std::array<std::string_view, kCells> cells;
    std::array<std::string_view, kCells> parts;
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(kCellSeparator, start);
        if (count < kCells)
            parts[count] = line.substr(start, at == std::string_view::npos ? at : at - start);
        ++count;
        if (at == std::string_view::npos || count > kCells)
            break;
        start = at + kCellSeparator.size();
    }
    if (count == kCells) {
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

// The rows of a block that hold at least one number; rows that hold none
// (empty lines, lines past the end of the file) are not kept. Each cell is
// kept as its number (NaN: empty), 8 bytes however long its text: a million
// rows of 15-digit numbers are not held as texts.
struct Rows {
    std::vector<int> index; // 1 … N
    std::vector<std::array<double, kCells>> values;
    // Bit j: cell j was written with at most 15 significant digits, so its
    // shortest form reads back as the number itself.
    std::vector<unsigned char> exact;

    void add(int row, const std::array<double, kCells>& cells, unsigned char exactCells) {
        index.push_back(row);
        values.push_back(cells);
        exact.push_back(exactCells);
    }
    std::size_t size() const { return index.size(); }
    void reserve(std::size_t rows) {
        index.reserve(rows);
        values.reserve(rows);
        exact.reserve(rows);
    }
};

// ------------------------------------- inputs of pages without fixed lines

// The key of each input quantity in a page's own key line, in the order of
// pages::In: the key of its fixed line, told apart where two share one.
constexpr std::string_view kInputKeys[] = {
    "Qmin", "Qmax", "Qp",       "sigma",    "b",     "J",       "md",   "nd",   "ns",   "bh",
    "mh",   "Js",   "nd_skluz", "ns_skluz", "alfa",  "beta",    "fi",   "Bp",   "bp",   "s1",
    "s",    "nk1",  "nk2",      "nk3",      "nk4",   "nk5",     "ksi1", "ksi2", "ksi3", "ksi4",
    "ksi5", "ny",   "p",        "epsilon",  "delta", "b_vyvar", "n"};
static_assert(std::size(kInputKeys) == pages::kInputCount);

// A page's own input as the file holds it: "VMK-OV2.sigma=" and its text.
struct OwnValue {
    std::string page;
    pages::In quantity;
    std::string text;
};

// The page and quantity of an own key line ("VMK-OV2.sigma="); none for any
// other line.
std::optional<std::pair<std::string, pages::In>> ownKey(std::string_view key) {
    const std::size_t dot = key.find('.');
    if (key.empty() || key.back() != '=' || dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view name = key.substr(dot + 1, key.size() - dot - 2);
    for (int q = 0; q < pages::kInputCount; ++q)
        if (kInputKeys[q] == name)
            return std::pair{std::string(key.substr(0, dot)), static_cast<pages::In>(q)};
    return std::nullopt;
}

// Whether a number's text has at most 15 significant digits (the digits of
// its mantissa after leading zeros): then its shortest form ("%.15g") gives
// the number back as it is.
bool atMost15Digits(std::string_view text) {
    int digits = 0;
    bool leading = true;
    for (const char ch : text) {
        if (ch == 'e' || ch == 'E')
            break;
        if (ch < '0' || ch > '9')
            continue;
        if (leading && ch == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits <= 15;
}

// Everything the file holds, read and checked before anything is applied.
struct Contents {
    std::vector<std::string> values; // per entry of kFixedLines with a key
    int n1 = 0;
    int n2 = 0;
    Rows rows1;
    Rows rows2;
    ProjectInfo info;
    std::vector<OwnValue> own; // inputs of pages without fixed lines
};

// A line of the lines that follow a table, met where the table should still
// have a row: the table is shorter than its row count says.
std::optional<ContentsFault> tableEndsEarly(std::string_view line, int lineNo, int n,
                                            int rowsBefore) {
    const std::string_view trimmed = core::trimSpaces(line);
    if (trimmed != kBlock2Title && trimmed != kBlockHeader && trimmed != kInfoTitle)
        return std::nullopt;
    return contentsFault(BadContents::TableEndsEarly, lineNo, std::string(trimmed),
                         static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(rowsBefore + 1));
}

class Reader {
  public:
    Reader(LineSource& source, char separator) : source_(source), separator_(separator) {}

    // The next line of the file (empty past its end); counted from 1. A line
    // longer than `limit` bytes is given empty with longLine() set.
    const std::string& next(std::size_t limit = std::string::npos) {
        ++lineNo_;
        if (!more_ || !source_.next(line_, limit)) {
            more_ = false;
            line_.clear();
        } else {
            linesInFile_ = lineNo_;
            if (lineNo_ <= kFixedLineCount && line_.find('\r') != std::string::npos)
                bareCr_ = true;
        }
        return line_;
    }
    // A line of the fixed part held a CR that ends no line.
    bool sawBareCr() const { return bareCr_; }
    int lineNo() const { return lineNo_; }
    bool atEnd() const { return !more_; }
    bool longLine() const { return more_ && source_.longLine(); }
    // The number of the file's last line read so far (0 for an empty file).
    int linesInFile() const { return linesInFile_; }

    // The next n lines as rows, each cell a number in the shortest form or
    // empty.
    std::optional<ContentsFault> rows(int n, Rows& out) {
        out.reserve(out.size() + static_cast<std::size_t>(std::max(n, 0)));
        for (int i = 1; i <= n; ++i) {
            if (atEnd()) {
                // The rest of the block lies past the end of the file: empty.
                lineNo_ += n - i + 1;
                return std::nullopt;
            }
            // Views into the line read, which lives until the next one.
            const std::array<std::string_view, kCells> cells = rowCells(next());
            std::array<double, kCells> values;
            values.fill(std::numeric_limits<double>::quiet_NaN());
            unsigned char exact = 0;
            bool any = false;
            for (int j = 0; j < kCells; ++j) {
                const std::string_view cell = cells[static_cast<std::size_t>(j)];
                if (cell.empty())
                    continue;
                double v = 0;
                // The comma is accepted next to the point, whatever the region.
                if (!core::tryReadDecimal(cell, ',', v)) {
                    if (auto shorter = tableEndsEarly(line_, lineNo_, n, i - 1))
                        return shorter;
                    return contentsFault(BadContents::NotANumber, lineNo_, std::string(cell));
                }
                values[static_cast<std::size_t>(j)] = v;
                if (atMost15Digits(cell))
                    exact |= static_cast<unsigned char>(1u << j);
                any = true;
            }
            if (any)
                out.add(i, values, exact);
        }
        return std::nullopt;
    }

  private:
    LineSource& source_;
    char separator_;
    std::string line_;
    int lineNo_ = 0;
    int linesInFile_ = 0;
    bool bareCr_ = false;
    bool more_ = true;
};

ContentsFault infoTooLong(int lineNo) {
    return contentsFault(BadContents::InfoTooLong, lineNo, {}, kMaxInfoChars);
}

// A file that ends before the row count of a table (empty, cut short, or
// with lines ended by CR alone, which read as one line): what is missing.
// (A file that ends later opens: what lies past its end is empty.)
ContentsFault fileEndsEarly(const Reader& r, int countLine) {
    const int last = r.linesInFile();
    if (last == 0)
        return contentsFault(BadContents::FileEmpty, 0);
    ContentsFault f =
        contentsFault(BadContents::FileEndsEarly, 0, {}, static_cast<std::uint64_t>(last),
                      static_cast<std::uint64_t>(countLine));
    for (const FixedLine& line : kFixedLines) {
        if (line.line == last + 1) {
            f.text = std::string(line.text);
            f.valueLine = false;
        } else if (line.keyed() && line.line + 1 == last + 1) {
            f.text = std::string(line.text);
            f.valueLine = true;
        }
    }
    f.bareCr = r.sawBareCr();
    return f;
}

std::optional<ContentsFault> readContents(Reader& r, Contents& c) {
    std::optional<ContentsFault> count1, count2;
    for (const FixedLine& f : kFixedLines) {
        r.next(); // title or key
        if (!f.keyed())
            continue;
        c.values.push_back(r.next());
        if (r.lineNo() == kRowCountLine1)
            count1 = rowCountOf(c.values.back(), kRowCountLine1, c.n1);
        if (r.lineNo() == kRowCountLine2)
            count2 = rowCountOf(c.values.back(), kRowCountLine2, c.n2);
    }
    if (count1 && r.linesInFile() < kRowCountLine1)
        return fileEndsEarly(r, kRowCountLine1);
    if (count1)
        return count1;
    if (auto err = r.rows(c.n1 > 0 ? c.n1 : 0, c.rows1))
        return err;
    if (count2 && r.linesInFile() < kRowCountLine2)
        return fileEndsEarly(r, kRowCountLine2);
    if (count2)
        return count2;
    // Block 2 follows its title and header line.
    r.next();
    r.next();
    if (auto err = r.rows(c.n2 > 0 ? c.n2 : 0, c.rows2))
        return err;
    // The title block, when the file has one: key lines and their texts up
    // to the end of the file; a key this program does not know is passed over.
    if (r.atEnd() || r.next() != kInfoTitle)
        return std::nullopt;
    for (;;) {
        const std::string key = r.next(kMaxInfoChars);
        if (r.atEnd())
            break;
        if (r.longLine())
            return infoTooLong(r.lineNo());
        const int k = key.empty() || key.back() != '='
                          ? -1
                          : infoIndex(std::string_view(key).substr(0, key.size() - 1));
        const std::string& text = r.next(kMaxInfoChars);
        if (r.longLine())
            return infoTooLong(r.lineNo());
        if (k >= 0)
            c.info.values[static_cast<std::size_t>(k)] = text;
        else if (key.size() == kReviewKey.size() + 1 && key.rfind(kReviewKey, 0) == 0)
            if (auto mark = readReviewLine(text))
                c.info.reviews.push_back(std::move(*mark));
        if (auto own = ownKey(key))
            c.own.push_back({std::move(own->first), own->second, text});
    }
    return std::nullopt;
}

void applyBlock(State& s, const Block& block, int n, const Rows& rows, char separator) {
    // N <= 0 leaves the header row only. Every loaded row is written whole:
    // the loaded grids lose their rows first, so rows without numbers end empty.
    const int rowCount = n > 0 ? n + 1 : 1;
    for (pages::PageId page : block.pages) {
        const auto it = s.grids.find(pages::roles(page).inputGrid);
        if (it != s.grids.end())
            it->second.setRowCount(1);
    }
    for (pages::PageId page : block.pages) {
        for (const std::string& name :
             {pages::roles(page).inputGrid, pages::roles(page).resultGrid}) {
            const auto it = s.grids.find(name);
            if (it != s.grids.end())
                it->second.setRowCount(rowCount);
        }
    }
    std::vector<Grid*> loaded;
    for (pages::PageId page : block.pages) {
        const auto it = s.grids.find(pages::roles(page).inputGrid);
        if (it != s.grids.end())
            loaded.push_back(&it->second);
    }
    // Every cell holds its number; its text is made when it is shown or saved.
    // The first table is filled, the others share its rows.
    auto fill = [&rows, separator](Grid& grid) {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const auto& values = rows.values[k];
            for (int j = 0; j < kCells; ++j) {
                const double v = values[static_cast<std::size_t>(j)];
                if (std::isnan(v))
                    continue;
                if (rows.exact[k] & (1u << j))
                    grid.setExactNumber(j, rows.index[k], v, separator);
                else
                    grid.setNumber(j, rows.index[k], v, separator);
            }
        }
    };
    for (std::size_t g = 0; g < loaded.size(); ++g) {
        if (g > 0 && loaded[g]->colCount() == loaded[0]->colCount() &&
            loaded[g]->rowCount() == loaded[0]->rowCount())
            loaded[g]->shareRows(*loaded[0]);
        else
            fill(*loaded[g]);
    }
}

// A page one of whose inputs no fixed line holds, and that input.
struct OwnInput {
    const ProjectPage* page;
    pages::In quantity;
    const std::string& field() const { return page->inputs[static_cast<std::size_t>(quantity)]; }
};

bool kindHolds(const pages::PageKinds& kinds, const ProjectPage& p) {
    return (!kinds.rating || *kinds.rating == p.rating) &&
           (!kinds.inflow || *kinds.inflow == p.inflow) &&
           (!kinds.basin || *kinds.basin == p.basin);
}

// Whether the page is one of those the fixed lines were laid out for. Their
// inputs that no fixed line holds (the chute's side slope, fixed at 0) are
// not saved, as the file has always done.
bool laidOut(const ProjectPage& p) {
    return std::any_of(std::begin(kLaidOutPages), std::end(kLaidOutPages), [&p](pages::PageId id) {
        return pages::pageControls(id).idText == p.idText;
    });
}

// A field that always shows its default is no input to keep.
bool fixedField(const std::string& name) {
    const pages::FieldControl* f = pages::findField(name);
    return f && f->kind == pages::FieldKind::Fixed;
}

// The inputs with key lines of their own: every input of a page the fixed
// lines were not laid out for, in the order of the pages and of their
// quantities. The row count goes with the rating table of the kind.
std::vector<OwnInput> ownInputs(const std::vector<ProjectPage>& pages) {
    std::vector<OwnInput> own;
    for (const ProjectPage& p : pages) {
        if (laidOut(p))
            continue;
        for (int i = 0; i < pages::kInputCount; ++i) {
            const auto q = static_cast<pages::In>(i);
            const std::string& field = p.inputs[static_cast<std::size_t>(i)];
            if (!field.empty() && q != pages::In::RowCount && !fixedField(field))
                own.push_back({&p, q});
        }
    }
    return own;
}

std::string ownKeyLine(const OwnInput& in) {
    return in.page->idText + "." + std::string(kInputKeys[static_cast<int>(in.quantity)]) + "=";
}

// The key lines of the inputs without fixed lines, in the block after the
// tables (under its title when the title block did not write it).
void putOwnLines(const ByteSink& put, const State& s, const ProjectInfo& info,
                 const std::vector<OwnInput>& own) {
    if (own.empty())
        return;
    if (info.empty() && info.reviews.empty())
        putLine(put, kInfoTitle);
    for (const OwnInput& in : own) {
        putLine(put, ownKeyLine(in));
        putLine(put, infoText(s.field(in.field())));
    }
}

// The text the file gives an input without a fixed line: its own line, or
// for a file saved before the page existed, the fixed line of its kind (as
// the other pages of the kind get it); none when neither is there.
const std::string* openedOwnText(const Contents& c, const OwnInput& in) {
    for (const OwnValue& v : c.own)
        if (v.quantity == in.quantity && v.page == in.page->idText)
            return &v.text;
    std::size_t at = 0;
    for (const FixedLine& f : kFixedLines) {
        if (!f.keyed())
            continue;
        if (f.quantity == in.quantity && kindHolds(f.pages, *in.page))
            return &c.values[at];
        ++at;
    }
    return nullptr;
}

void applyOwn(State& s, const Contents& c, const std::vector<ProjectPage>& pages) {
    for (const OwnInput& in : ownInputs(pages))
        if (const std::string* text = openedOwnText(c, in))
            s.fields[in.field()] = *text;
}

Status tooLarge(const std::string& path) {
    Status s = Status::failure(Code::ProjectTooLarge, path);
    s.number = kMaxProjectBytes;
    return s;
}

// Opens a regular file for reading. A pipe is opened without waiting for a
// writer and then refused like a device or a folder.
Result<int> openRegular(const std::string& path) {
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (path.empty())
        return Status::failure(Code::NoNameToOpen, path);
    if (fd < 0)
        return Status::failure(Code::CannotOpen, path, errno);
    struct stat st {};
    Status refused;
    if (::fstat(fd, &st) != 0)
        refused = Status::failure(Code::CannotOpen, path, errno);
    else if (S_ISDIR(st.st_mode))
        refused = Status::failure(Code::CannotOpen, path, EISDIR);
    else if (!S_ISREG(st.st_mode))
        refused = Status::failure(Code::OpenNotRegular, path);
    else if (static_cast<std::uint64_t>(st.st_size) > kMaxProjectBytes)
        refused = tooLarge(path);
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refused = Status::failure(Code::CannotOpen, path, errno);
    if (refused) {
        ::close(fd);
        return refused;
    }
    return fd;
}

// ------------------------------------------------------ checking a save

// A saved text keeps its one line: control characters become blanks.
std::string savedText(std::string_view text) {
    return infoText(text);
}

// A saved text as it comes back: its line, through the code page.
std::string textAfterReading(std::string_view text) {
    return fromCp1250(toCp1250(savedText(text)));
}

UnsavedPlace unsaved(Unsaved what, std::string field = {}) {
    UnsavedPlace p;
    p.what = what;
    p.field = std::move(field);
    return p;
}

// A cell of the table of block k.
UnsavedPlace unsavedCell(Unsaved what, int k, int col, int row, std::string_view text) {
    UnsavedPlace p = unsaved(what);
    p.grid = block(k).savedGrid();
    p.page = pages::pageControls(block(k).pages.front()).idText;
    p.col = col;
    p.row = row;
    p.text = std::string(text);
    return p;
}

UnsavedPlace unsavedInfo(Unsaved what, int k) {
    UnsavedPlace p = unsaved(what);
    p.label = kInfoEntries[k].label;
    return p;
}

// The texts to be saved that the project file would not give back: row
// counts that are not whole numbers, cells that are not numbers, title-block
// entries beyond their length, each named. The row counts of the two tables
// go to n1 and n2.
std::vector<UnsavedPlace> unsavableInputs(const State& s, const ProjectInfo& info, int& n1,
                                          int& n2) {
    std::vector<UnsavedPlace> bad;
    int* counts[] = {&n1, &n2};
    for (int k = 0; k < 2; ++k) {
        const std::string& field = block(k).countField();
        if (auto err = savedRowCount(s, field, *counts[k])) {
            UnsavedPlace p = unsaved(Unsaved::RowCount, field);
            p.contents = std::move(*err);
            bad.push_back(std::move(p));
            *counts[k] = 0;
        }
    }
    for (int k = 0; k < 2; ++k) {
        const Grid& grid = gridOf(s, block(k).savedGrid());
        for (int i = 1; i <= *counts[k] && i < grid.rowCount(); ++i)
            for (int j = 0; j < kCells; ++j) {
                const pages::GridCell* cell = grid.find(j, i);
                if (!cell || cell->isNumber())
                    continue; // a cell opened from a project holds a number
                const std::string_view text = cell->text();
                double v = 0;
                if (!core::trimSpaces(text).empty() && !core::tryReadDecimal(text, ',', v))
                    bad.push_back(unsavedCell(Unsaved::CellNotANumber, k, j, i, text));
            }
    }
    for (int k = 0; k < ProjectInfo::kCount; ++k)
        if (info.values[static_cast<std::size_t>(k)].size() > kMaxInfoChars &&
            toCp1250(info.values[static_cast<std::size_t>(k)]).size() >
                kMaxInfoChars) { // one byte a character in the file
            UnsavedPlace p = unsavedInfo(Unsaved::InfoTooLong, k);
            p.number = kMaxInfoChars;
            bad.push_back(std::move(p));
        }
    return bad;
}

// The inputs the saved bytes give back when the file is opened, against
// those saved: the first places that differ, named (none when the file gives
// every input back).
std::vector<UnsavedPlace> readBackDifferences(const State& s, const ProjectInfo& info, int n1,
                                              int n2, const std::string& bytes,
                                              const std::vector<ProjectPage>& pages) {
    LineSource source{std::string_view(bytes)};
    Reader reader(source, '.');
    Contents c;
    if (auto err = readContents(reader, c)) {
        UnsavedPlace p = unsaved(Unsaved::NotReopened);
        p.contents = std::move(*err);
        return {p};
    }
    std::vector<UnsavedPlace> differ;
    std::size_t v = 0;
    for (const FixedLine& f : kFixedLines) {
        if (!f.keyed())
            continue;
        if (c.values[v] != textAfterReading(s.field(f.from())))
            differ.push_back(unsaved(Unsaved::TextDiffers, f.from()));
        ++v;
    }
    const int counts[] = {n1, n2};
    const Rows* rows[] = {&c.rows1, &c.rows2};
    const int readCounts[] = {c.n1, c.n2};
    for (int k = 0; k < 2; ++k) {
        if (readCounts[k] != counts[k]) {
            differ.push_back(unsaved(Unsaved::RowCountDiffers, block(k).countField()));
            continue;
        }
        const Grid& grid = gridOf(s, block(k).savedGrid());
        std::size_t r = 0;
        for (int i = 1; i <= counts[k]; ++i) {
            const std::array<double, kCells>* back = nullptr;
            if (r < rows[k]->size() && rows[k]->index[r] == i)
                back = &rows[k]->values[r++];
            for (int j = 0; j < kCells; ++j) {
                const double b = back ? (*back)[static_cast<std::size_t>(j)]
                                      : std::numeric_limits<double>::quiet_NaN();
                const pages::GridCell* cell = i < grid.rowCount() ? grid.find(j, i) : nullptr;
                // A number comes back as itself (NaN, an empty cell, equals none).
                if (cell && cell->isNumber() && b == cell->number())
                    continue;
                const pages::ShownText text = cell ? cell->shown() : pages::ShownText();
                if (!cell || !cell->isNumber()) {
                    double value = 0;
                    const std::string expected = !core::tryReadDecimal(text, ',', value)
                                                     ? std::string(core::trimSpaces(text))
                                                     : core::formatShortest(value, '.');
                    if ((std::isnan(b) ? std::string() : core::formatShortest(b, '.')) == expected)
                        continue;
                }
                differ.push_back(unsavedCell(Unsaved::CellDiffers, k, j, i, text.view()));
            }
        }
    }
    for (int k = 0; k < ProjectInfo::kCount; ++k)
        if (c.info.values[static_cast<std::size_t>(k)] !=
            textAfterReading(info.values[static_cast<std::size_t>(k)]))
            differ.push_back(unsavedInfo(Unsaved::InfoDiffers, k));
    for (const OwnInput& in : ownInputs(pages)) {
        const std::string* back = openedOwnText(c, in);
        if (!back || *back != textAfterReading(s.field(in.field())))
            differ.push_back(unsaved(Unsaved::TextDiffers, in.field()));
    }
    return differ;
}

// The refusal of a save, every place named.
Status refusedSave(const std::string& path, std::vector<UnsavedPlace> places) {
    Status s = Status::failure(Code::ProjectNotSaved, path);
    s.places = std::move(places);
    return s;
}

} // namespace

bool ProjectInfo::empty() const {
    return std::all_of(values.begin(), values.end(),
                       [](const std::string& v) { return v.empty(); });
}

int infoIndex(std::string_view key) {
    for (int k = 0; k < ProjectInfo::kCount; ++k)
        if (key == kInfoEntries[k].key)
            return k;
    return -1;
}

std::string infoText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

std::string reviewLine(const pages::ReviewMark& mark) {
    return mark.page + " " + mark.key + " " + infoText(mark.comment);
}

std::optional<pages::ReviewMark> readReviewLine(std::string_view line) {
    const auto a = line.find(' ');
    if (a == std::string_view::npos)
        return std::nullopt;
    const auto b = line.find(' ', a + 1);
    pages::ReviewMark m;
    m.page = std::string(line.substr(0, a));
    m.key = std::string(line.substr(a + 1, b == std::string_view::npos ? b : b - a - 1));
    if (b != std::string_view::npos)
        m.comment = std::string(line.substr(b + 1));
    if (!pages::findPage(m.page) || m.key.size() != 16 ||
        m.key.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return m;
}

Status saveProject(const State& s, const std::string& path) {
    return saveProject(s, ProjectInfo{}, path);
}

const std::vector<ProjectPage>& registryPages() {
    static const std::vector<ProjectPage> list = [] {
        std::vector<ProjectPage> out;
        for (const pages::PageEntry& e : pages::kPages) {
            ProjectPage p{e.idText, e.rating, e.inflow, e.basin, {}};
            for (int i = 0; i < pages::kInputCount; ++i)
                p.inputs[static_cast<std::size_t>(i)] =
                    pages::roles(e.id)[static_cast<pages::In>(i)];
            out.push_back(std::move(p));
        }
        return out;
    }();
    return list;
}

std::string_view inputKey(pages::In quantity) {
    return kInputKeys[static_cast<int>(quantity)];
}

Status produceProject(const State& s, const ProjectInfo& info, const ByteSink& put,
                      const std::vector<ProjectPage>& pages) {
    int n1 = 0;
    int n2 = 0;
    auto refused = [](ContentsFault why) {
        Status st = Status::failure(Code::RowCountNotSaved, {});
        st.contents = std::move(why);
        return st;
    };
    if (auto err = savedRowCount(s, block(0).countField(), n1))
        return refused(*err);
    if (auto err = savedRowCount(s, block(1).countField(), n2))
        return refused(*err);
    for (const FixedLine& f : kFixedLines) {
        putLine(put, f.text);
        if (f.keyed())
            putLine(put, savedText(s.field(f.from())));
    }
    putBlock(put, s, block(0).savedGrid(), n1);
    putLine(put, kBlock2Title);
    putLine(put, kBlockHeader);
    putBlock(put, s, block(1).savedGrid(), n2);
    putInfo(put, info);
    putOwnLines(put, s, info, ownInputs(pages));
    return {};
}

void produceInfo(const ProjectInfo& info, const ByteSink& put) {
    putInfo(put, info);
}

Status saveProject(const State& s, const ProjectInfo& info, const std::string& path,
                   const std::vector<ProjectPage>& pages) {
    int n1 = 0;
    int n2 = 0;
    const std::vector<UnsavedPlace> bad = unsavableInputs(s, info, n1, n2);
    if (!bad.empty())
        return refusedSave(path, bad);

    // The file is made in memory and read back as "Otevrit" reads it: only a
    // file that gives every input back replaces the old one.
    std::string bytes;
    // Room for the rows of the tables at once (about 100 bytes a row; a
    // longer file grows as usual): a table of a million rows would otherwise
    // copy its file as it grows.
    bytes.reserve(
        (static_cast<std::size_t>(std::max(n1, 0)) + static_cast<std::size_t>(std::max(n2, 0))) *
            100 +
        65536);
    const ByteSink put = [&bytes](std::string_view piece) { bytes += piece; };
    if (Status err = produceProject(s, info, put, pages))
        return err;
    const std::vector<UnsavedPlace> differ = readBackDifferences(s, info, n1, n2, bytes, pages);
    if (!differ.empty())
        return refusedSave(path, differ);
    return writeFileAtomically(path, bytes);
}

std::vector<std::string> textsWithControlCharacters(const State& s, const ProjectInfo& info,
                                                    const std::vector<ProjectPage>& pages) {
    std::vector<std::string> places;
    auto hasControl = [](std::string_view text) { return savedText(text) != text; };
    for (const FixedLine& f : kFixedLines)
        if (f.keyed() && hasControl(s.field(f.from())))
            places.push_back(f.from());
    for (int k = 0; k < ProjectInfo::kCount; ++k)
        if (hasControl(info.values[static_cast<std::size_t>(k)]))
            places.push_back(std::string("Vlastnosti projektu, ") + kInfoEntries[k].label);
    for (const OwnInput& in : ownInputs(pages))
        if (hasControl(s.field(in.field())))
            places.push_back(in.field());
    return places;
}

std::vector<LostCharacters> charactersLostOnSaving(const State& s, const ProjectInfo& info,
                                                   const std::vector<ProjectPage>& pages) {
    std::vector<LostCharacters> lost;
    // `where` names the place only for a text that loses characters.
    auto check = [&](const auto& where, std::string_view text) {
        std::string chars = charactersOutsideCp1250(text);
        if (!chars.empty())
            lost.push_back({where(), std::move(chars)});
    };
    for (const FixedLine& f : kFixedLines)
        if (f.keyed())
            check([&] { return std::string(f.from()); }, s.field(f.from()));
    int n1 = 0;
    int n2 = 0;
    if (!savedRowCount(s, block(0).countField(), n1) &&
        !savedRowCount(s, block(1).countField(), n2)) {
        for (const auto& saved :
             {std::pair{&block(0).savedGrid(), n1}, std::pair{&block(1).savedGrid(), n2}}) {
            const std::string& gridName = *saved.first;
            const Grid& grid = gridOf(s, gridName);
            for (int i = 1; i <= saved.second && i < grid.rowCount(); ++i)
                for (int j = 0; j < kCells; ++j) {
                    // A number's text is ASCII: digits, sign, separator, "E".
                    if (const pages::GridCell* c = grid.find(j, i); c && c->isNumber())
                        continue;
                    const pages::ShownText text = grid.cell(j, i);
                    check(
                        [&] {
                            return std::string(gridName) + ":" + std::to_string(j) + ":" +
                                   std::to_string(i);
                        },
                        text.view());
                }
        }
    }
    for (int k = 0; k < ProjectInfo::kCount; ++k)
        check([k] { return std::string("Vlastnosti projektu, ") + kInfoEntries[k].label; },
              infoText(info.values[static_cast<std::size_t>(k)]));
    for (const pages::ReviewMark& m : info.reviews)
        check([&] { return "Posouzeno, " + m.page; }, infoText(m.comment));
    for (const OwnInput& in : ownInputs(pages))
        check([&] { return in.field(); }, s.field(in.field()));
    return lost;
}

Status openProject(State& s, const std::string& path, char separator) {
    ProjectInfo ignored;
    return openProject(s, ignored, path, separator);
}

Status openProject(State& s, ProjectInfo& info, const std::string& path, char separator,
                   const std::vector<ProjectPage>& pages) {
    const Result<int> opened = openRegular(path);
    if (!opened)
        return opened.error();
    const int fd = *opened;
    LineSource source(fd);
    Reader reader(source, separator);
    Contents c;
    auto err = readContents(reader, c);
    ::close(fd);
    if (source.error() == EFBIG)
        return tooLarge(path);
    if (source.error() != 0)
        return Status::failure(Code::CannotRead, path, source.error());
    if (err) {
        Status refused = Status::failure(Code::ProjectContents, path);
        refused.contents = std::move(*err);
        return refused;
    }

    // Checked: from here on nothing can fail.
    std::size_t v = 0;
    for (const FixedLine& f : kFixedLines) {
        if (!f.keyed())
            continue;
        for (pages::PageId page : f.sharing())
            s.fields[pages::roles(page)[*f.quantity]] = c.values[v];
        ++v;
    }
    applyBlock(s, block(0), c.n1, c.rows1, separator);
    applyBlock(s, block(1), c.n2, c.rows2, separator);
    applyOwn(s, c, pages);
    info = std::move(c.info);
    return {};
}

} // namespace brolk::files
