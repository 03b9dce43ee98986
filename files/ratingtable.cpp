#include "files/ratingtable.h"

#include "core/numbers.h"
#include "files/cp1250.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brolk::files {

namespace {

constexpr const char* kNames[kQuantities] = {"Q", "hd", "h", "vp"};
constexpr const char* kLabels[kQuantities] = {"Q [m³/s]", "hd [m]", "h [m]", "v_p [m/s]"};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The fields of a line: by blanks (runs of spaces and tabs), or by the
// separator with the quoting of CSV.
std::vector<std::string> splitLine(std::string_view line, char separator) {
    std::vector<std::string> out;
    if (separator == ' ') {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i >= line.size())
                break;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            out.emplace_back(line.substr(start, i - start));
        }
        // A unit in a header ("Q [m3/s]") stays with its name.
        for (std::size_t k = 1; k < out.size();)
            if (out[k].front() == '[' || out[k].front() == '(') {
                out[k - 1] += " " + out[k];
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
            } else {
                ++k;
            }
        return out;
    }
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && trimmed(field).empty()) {
            field.clear();
            quoted = true;
        } else if (c == separator) {
            out.emplace_back(trimmed(field));
            field.clear();
        } else {
            field += c;
        }
    }
    out.emplace_back(trimmed(field));
    return out;
}

bool isNumber(std::string_view text, char decimal) {
    double v = 0;
    return !text.empty() && core::tryReadDecimal(text, decimal, v) && std::isfinite(v);
}

// A text of the file as a number with its decimal mark: a point is no
// decimal mark in a file with a comma, nor the reverse.
bool readNumber(std::string_view text, char decimal, double& v) {
    if (text.find(decimal == ',' ? '.' : ',') != std::string_view::npos)
        return false;
    return !text.empty() && core::tryReadDecimal(text, decimal, v) && std::isfinite(v);
}

// The quantity a header names: "Q/[m3/s]", "hd/ [m]", "v_p [m/s]" …; -1 none.
int headerQuantity(std::string_view header) {
    std::string key;
    for (char c : header) {
        if (c == '/' || c == '[' || c == '(' || c == ' ')
            if (!key.empty())
                break;
        if (c != '_' && c != ' ')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (key == "q")
        return 0;
    if (key == "hd")
        return 1;
    if (key == "h")
        return 2;
    if (key == "vp" || key == "v")
        return 3;
    return -1;
}

std::string shownText(std::string_view text) {
    std::string s = asValidUtf8(text.substr(0, 40));
    if (text.size() > 40)
        s += "…";
    return s;
}

} // namespace

const char* quantityName(int q) {
    return q >= 0 && q < kQuantities ? kNames[q] : "";
}

const char* quantityLabel(int q) {
    return q >= 0 && q < kQuantities ? kLabels[q] : "";
}

std::string separatorName(char separator) {
    switch (separator) {
    case ';':
        return "středník";
    case ',':
        return "čárka";
    case '\t':
        return "tabulátor";
    default:
        return "mezery";
    }
}

Status splitRatingText(std::string_view bytes, RatingText& out, char decimal) {
    out = RatingText{};
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // The lines that are not blank, with their numbers.
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        ++number;
        const std::string_view line = trimmed(bytes.substr(start, end - start));
        if (!line.empty())
            lines.emplace_back(number, line);
        start = end + 1;
    }
    if (lines.empty())
        return Status::failure(Code::TableEmpty, {});

    // The separator from the first lines: a semicolon or a tab wherever one
    // stands; a comma between values unless the values stand apart by blanks
    // (then it is their decimal comma).
    const std::size_t probe = std::min<std::size_t>(lines.size(), 20);
    auto anyHas = [&](char c) {
        for (std::size_t i = 0; i < probe; ++i)
            if (lines[i].second.find(c) != std::string_view::npos)
                return true;
        return false;
    };
    if (anyHas(';'))
        out.separator = ';';
    else if (anyHas('\t'))
        out.separator = '\t';
    else if (anyHas(',')) {
        // "10 1,2 1,0" is blanks with a decimal comma; "10,1.2,1.0" commas.
        bool blanks = true;
        for (std::size_t i = probe > 1 ? 1 : 0; i < probe; ++i)
            if (splitLine(lines[i].second, ' ').size() < 2)
                blanks = false;
        out.separator = blanks && decimal != '.' ? ' ' : ',';
    } else
        out.separator = ' ';

    for (const auto& [n, line] : lines) {
        out.rows.push_back(splitLine(line, out.separator));
        out.lines.push_back(n);
        out.columns = std::max(out.columns, static_cast<int>(out.rows.back().size()));
    }
    // The decimal mark: a comma when a value has one and the comma does not
    // separate the values.
    if (decimal == '.' || decimal == ',')
        out.decimal = decimal;
    else {
        out.decimal = '.';
        if (out.separator != ',')
            for (std::size_t i = 0; i < std::min<std::size_t>(out.rows.size(), 50); ++i)
                for (const std::string& cell : out.rows[i])
                    if (cell.find(',') != std::string::npos)
                        out.decimal = ',';
    }
    // A first row that holds a text that is no number is the header.
    const auto& first = out.rows.front();
    if (std::any_of(first.begin(), first.end(),
                    [&](const std::string& c) { return !isNumber(c, out.decimal); })) {
        out.header = first;
        out.rows.erase(out.rows.begin());
        out.lines.erase(out.lines.begin());
        ColumnAssignment byName{-1, -1, -1, -1};
        for (std::size_t c = 0; c < out.header.size(); ++c) {
            const int q = headerQuantity(out.header[c]);
            if (q >= 0 && byName[static_cast<std::size_t>(q)] < 0)
                byName[static_cast<std::size_t>(q)] = static_cast<int>(c);
        }
        if (std::none_of(byName.begin(), byName.end(), [](int c) { return c < 0; }))
            out.assignment = byName;
    }
    return {};
}

Status readRatingFile(const std::string& path, RatingText& out, char decimal) {
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(path.empty() ? Code::TableNoName : Code::TableCannotOpen, path,
                               errno);
    struct stat st {};
    Status refused;
    if (::fstat(fd, &st) != 0)
        refused = Status::failure(Code::TableCannotOpen, path, errno);
    else if (S_ISDIR(st.st_mode))
        refused = Status::failure(Code::TableCannotOpen, path, EISDIR);
    else if (!S_ISREG(st.st_mode))
        refused = Status::failure(Code::TableNotRegular, path);
    else if (static_cast<std::uint64_t>(st.st_size) > kMaxRatingFileBytes)
        refused = Status::failure(Code::TableTooLarge, path);
    std::string bytes;
    if (!refused) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                refused = Status::failure(Code::TableCannotOpen, path, errno);
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (refused)
        return refused;
    if (Status e = splitRatingText(bytes, out, decimal)) {
        e.path = path;
        return e;
    }
    return {};
}

Status parseColumnNames(std::string_view text, ColumnAssignment& out) {
    auto refused = [](Code code, std::string what) {
        Status s = Status::failure(code, {});
        (code == Code::ColumnUnknown ? s.detail : s.other) = std::move(what);
        return s;
    };
    ColumnAssignment a{-1, -1, -1, -1};
    int col = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view name = trimmed(text.substr(start, end - start));
        if (name != "-") {
            const int q = headerQuantity(name);
            if (q < 0 || name.find_first_of("/[( ") != std::string_view::npos)
                return refused(Code::ColumnUnknown, shownText(name));
            if (a[static_cast<std::size_t>(q)] >= 0)
                return refused(Code::ColumnTwice, kNames[q]);
            a[static_cast<std::size_t>(q)] = col;
        }
        ++col;
        start = end + 1;
    }
    for (int q = 0; q < kQuantities; ++q)
        if (a[static_cast<std::size_t>(q)] < 0)
            return refused(Code::ColumnMissing, kNames[q]);
    out = a;
    return {};
}

Status ratingCells(const RatingText& text, const ColumnAssignment& columns, char separator,
                   int maxRows, std::vector<std::array<std::string, kQuantities>>& cells) {
    cells.clear();
    if (text.rows.empty())
        return Status::failure(Code::TableOnlyHeader, {});
    if (text.rows.size() > static_cast<std::size_t>(maxRows)) {
        Status s = Status::failure(Code::TableTooManyRows, {});
        s.number = text.rows.size();
        s.number2 = static_cast<std::uint64_t>(maxRows);
        return s;
    }
    // The cells of a row are looked at from left to right, so that a message
    // names the first bad cell of the line.
    std::array<int, kQuantities> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return columns[static_cast<std::size_t>(a)] < columns[static_cast<std::size_t>(b)];
    });
    std::vector<std::array<std::string, kQuantities>> out;
    out.reserve(text.rows.size());
    for (std::size_t r = 0; r < text.rows.size(); ++r) {
        const auto& row = text.rows[r];
        std::array<std::string, kQuantities> cell;
        for (const int q : order) {
            const int c = columns[static_cast<std::size_t>(q)];
            auto at = [&](Code code) {
                Status s = Status::failure(code, {});
                s.line = text.lines[r];
                s.column = c + 1;
                s.other = kNames[q];
                return s;
            };
            if (c < 0 || static_cast<std::size_t>(c) >= row.size()) {
                Status s = at(Code::TableValueMissing);
                s.number = row.size();
                return s;
            }
            const std::string& t = row[static_cast<std::size_t>(c)];
            double v = 0;
            if (!readNumber(t, text.decimal, v)) {
                Status s = at(Code::TableNotANumber);
                s.detail = shownText(t);
                s.decimal = text.decimal;
                return s;
            }
            if (q == 0 && !(v > 0)) {
                Status s = at(Code::TableFlowNotPositive);
                s.detail = shownText(t);
                return s;
            }
            std::string value = t;
            for (char& ch : value)
                if (ch == text.decimal)
                    ch = separator;
            cell[static_cast<std::size_t>(q)] = std::move(value);
        }
        out.push_back(std::move(cell));
    }
    cells = std::move(out);
    return {};
}

void applyRatingCells(pages::State& s, pages::PageId page,
                      const std::vector<std::array<std::string, kQuantities>>& cells) {
    const pages::PageControls& descr = pages::pageControls(page);
    const pages::GridControl* input = pages::inputGrid(descr);
    if (!input || descr.rowCountField.empty())
        return;
    s.fields[descr.rowCountField] = std::to_string(cells.size());
    pages::rowCountExit(s, descr.rowCountField);
    pages::Grid& g = s.grids.at(input->name);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (int q = 0; q < kQuantities; ++q)
            g.setCell(q, static_cast<int>(r) + 1, cells[r][static_cast<std::size_t>(q)]);
}

} // namespace brolk::files
