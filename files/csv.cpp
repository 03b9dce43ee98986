#include "files/csv.h"

#include "files/atomic_write.h"

#include <algorithm>

namespace brolk::files {

namespace {

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

// The grids head both jump-kind columns "typ VS": the first is the jump on
// the unlowered floor, the second the jump in the basin of depth d.
void nameJumpKinds(std::vector<std::string>& header) {
    int seen = 0;
    for (std::string& h : header)
        if (h == "typ VS")
            h += seen++ == 0 ? " (d=0)" : " (d)";
}

void appendGrid(std::vector<std::vector<std::string>>& table, const pages::Grid& grid) {
    if (table.size() < static_cast<std::size_t>(grid.rowCount()))
        table.resize(static_cast<std::size_t>(grid.rowCount()));
    const std::size_t width = table.empty() ? 0 : table.front().size();
    for (int r = 0; r < grid.rowCount(); ++r) {
        auto& row = table[static_cast<std::size_t>(r)];
        row.resize(width);
        for (int c = 0; c < grid.colCount(); ++c)
            row.push_back(r == 0 ? trimmed(grid.cell(c, r).str()) : grid.cell(c, r).str());
    }
    if (!table.empty())
        nameJumpKinds(table.front());
    // Rows that only the other grid has get empty cells here.
    const std::size_t total = width + static_cast<std::size_t>(grid.colCount());
    for (auto& row : table)
        row.resize(total);
}

} // namespace

char csvListSeparator(char decimalSeparator) {
    return decimalSeparator == ',' ? ';' : ',';
}

std::string csvField(const std::string& text, char listSeparator) {
    const bool quote =
        text.find_first_of(std::string{listSeparator, '"', '\r', '\n'}) != std::string::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string csvBytes(const std::vector<std::vector<std::string>>& rows, char listSeparator) {
    std::string out = "\xEF\xBB\xBF";
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c)
                out += listSeparator;
            out += csvField(row[c], listSeparator);
        }
        out += "\r\n";
    }
    return out;
}

std::vector<std::vector<std::string>> pageTable(const pages::State& state,
                                                const pages::PageControls& page) {
    std::vector<std::vector<std::string>> table;
    if (const pages::GridControl* in = pages::inputGrid(page))
        appendGrid(table, state.grids.at(in->name));
    appendGrid(table, state.grids.at(pages::resultGrid(page).name));
    auto empty = [](const std::vector<std::string>& row) {
        return std::all_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); });
    };
    while (table.size() > 1 && empty(table.back()))
        table.pop_back();
    return table;
}

std::string pageCsv(const pages::State& state, const pages::PageControls& page,
                    char decimalSeparator) {
    return csvBytes(pageTable(state, page), csvListSeparator(decimalSeparator));
}

Status writePageCsv(const pages::State& state, const pages::PageControls& page,
                    char decimalSeparator, const std::string& path) {
    return writeFileAtomically(path, pageCsv(state, page, decimalSeparator));
}

} // namespace brolk::files
