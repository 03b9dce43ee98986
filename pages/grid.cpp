// The cells of the tables: texts and numbers, in blocks of rows.

#include "pages/grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace brolk::pages {

ShownText ShownText::number(double v, char sep) {
    ShownText t;
    if (v == 0.0) {
        t.own_[0] = '0';
        t.size_ = 1;
        return t;
    }
    // As printf's "%.15g" in the C locale, then the separator and the
    // exponent as the program writes them ("E-5", "E20").
    char buf[kOwn];
    // The digits come from to_chars with 15 significant digits in general form; if that fails,
    // `last` is `buf` and the text stays empty. Each '.' becomes `sep`.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    const char* last = ec == std::errc() ? end : buf;
    std::size_t n = 0;
    const char* p = buf;
    for (; p != last && *p != 'e'; ++p)
        t.own_[n++] = *p == '.' ? sep : *p;
    // The exponent is rewritten with a capital E, a plus sign dropped and leading zeros removed.
    // For example, "1.5e-05" with ',' becomes "1,5E-5", and "1e+20" becomes "1E20".
    if (p != last) {
        ++p; // 'e'
        t.own_[n++] = 'E';
        if (p != last && (*p == '+' || *p == '-')) {
            if (*p == '-')
                t.own_[n++] = '-';
            ++p;
        }
        // The `last - p > 1` test keeps the final digit, so an exponent of all zeros still leaves
        // one digit.
        while (last - p > 1 && *p == '0')
            ++p;
        for (; p != last; ++p)
            t.own_[n++] = *p;
    }
    t.size_ = n;
    return t;
}

void GridCell::setText(std::string_view text) {
    release();
    packed_text::store(raw_, text);
}

void GridCell::setNumber(double v, char sep) {
    // An old heap text is freed before the 16 bytes are overwritten.
    release();
    if (v == 0.0)
        v = 0.0; // -0 is shown "0" and reads back as 0
    // Bytes 0 to 7 hold the double, byte 8 the separator, and the tag marks the cell as a number.
    std::memcpy(raw_, &v, sizeof v);
    raw_[8] = static_cast<unsigned char>(sep);
    raw_[kTag] = kNumber;
}

Grid::Grid(int cols, int rows) : cols_(cols < 0 ? 0 : cols) {
    setRowCount(rows);
}

void Grid::setRowCount(int rows) {
    if (rows < 0)
        rows = 0;
    // Only shrinking touches blocks. A block that lies wholly below the new count is kept as it
    // is. For example, going from 100 rows to 40 keeps block 0, clears rows 40 to 63 of block 1,
    // and clears and drops blocks 2 and 3.
    if (rows < rows_) {
        for (auto it = blocks_.begin(); it != blocks_.end();) {
            const int first = it->first * kBlockRows;
            if (first + kBlockRows <= rows) {
                ++it;
                continue;
            }
            // own() copies a block shared with another grid before its cells are cleared, so the
            // other grid keeps its rows.
            Block& b = own(it->second);
            // `held` is 1 for a block that holds the header row alone, so the loop reads only the
            // cells that exist.
            const int held = static_cast<int>(b.cells.size()) / std::max(cols_, 1);
            for (int r = std::max(rows, first); r < first + held; ++r) {
                for (int c = 0; c < cols_; ++c) {
                    GridCell& cell = b.cells[static_cast<std::size_t>((r - first) * cols_ + c)];
                    if (!cell.empty()) {
                        cell = GridCell();
                        --b.filled;
                    }
                }
            }
            // `filled` counts the non-empty cells; a block left with none is erased.
            it = b.filled == 0 ? blocks_.erase(it) : std::next(it);
        }
    }
    rows_ = rows;
}

const GridCell* Grid::find(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return nullptr;
    const auto it = blocks_.find(row / kBlockRows);
    if (it == blocks_.end())
        return nullptr;
    // For example, with 6 columns, row 33 is row 1 of block 1, at index 1*6+col.
    const std::size_t at = static_cast<std::size_t>((row % kBlockRows) * cols_ + col);
    return at < it->second->cells.size() ? &it->second->cells[at] : nullptr;
}

ShownText Grid::cell(int col, int row) const {
    const GridCell* c = find(col, row);
    return c ? c->shown() : ShownText();
}

bool Grid::cellEmpty(int col, int row) const {
    const GridCell* c = find(col, row);
    return !c || c->empty();
}

GridCell* Grid::slot(int col, int row, bool create) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return nullptr;
    // With `create` false, a missing block or row gives nullptr, so reading or clearing an absent
    // cell allocates nothing.
    auto it = blocks_.find(row / kBlockRows);
    if (it == blocks_.end()) {
        if (!create)
            return nullptr;
        it = blocks_.emplace(row / kBlockRows, std::make_shared<Block>()).first;
        // A header row alone (every table has one) takes a row of cells,
        // not a block.
        it->second->cells.resize(static_cast<std::size_t>((row == 0 ? 1 : kBlockRows) * cols_));
    }
    Block& b = own(it->second);
    const std::size_t at = static_cast<std::size_t>((row % kBlockRows) * cols_ + col);
    if (at >= b.cells.size()) {
        if (!create)
            return nullptr;
        // A write to a data row of a header-only block grows it to a full block of rows.
        b.cells.resize(static_cast<std::size_t>(kBlockRows * cols_));
    }
    return &b.cells[at];
}

void Grid::settle(int row, bool wasEmpty, bool isEmpty) {
    const auto it = blocks_.find(row / kBlockRows);
    // settle() runs right after slot() on the same row, so the block exists and is owned by this
    // grid.
    Block& b = *it->second; // owned: slot() made it so
    b.filled += (isEmpty ? 0 : 1) - (wasEmpty ? 0 : 1);
    if (b.filled == 0)
        blocks_.erase(it);
}

void Grid::setCell(int col, int row, std::string_view text) {
    // An empty text creates no block. Clearing an absent cell returns at once.
    GridCell* s = slot(col, row, !text.empty());
    if (!s)
        return;
    const bool was = s->empty();
    if (text.empty())
        *s = GridCell(); // give the memory of a long text back
    else
        s->setText(text);
    // The counts passed are cell emptiness before and after the write, which keeps `filled` right
    // and drops the block at zero.
    settle(row, was, text.empty());
}

void Grid::setCell(int col, int row, CellText text) {
    setCell(col, row, text.view());
}

void Grid::setExactNumber(int col, int row, double v, char sep) {
    GridCell* s = slot(col, row, true);
    if (!s)
        return;
    const bool was = s->empty();
    s->setNumber(v, sep);
    settle(row, was, false);
}

// For example, 0.1+0.2 shows as "0.3" and is stored as 0.3, so the cell's number is the value its
// text reads back as.
void Grid::setNumber(int col, int row, double v, char sep) {
    // The number the shortest form gives back (a value of more than 15
    // significant digits is rounded by it); a form that does not read back
    // (past the largest double) stays a text.
    const ShownText t = ShownText::number(v, sep);
    const std::string_view s = t;
    std::string plain(s);
    // from_chars reads only '.', so a ',' separator is turned back before the text is read.
    std::replace(plain.begin(), plain.end(), ',', '.');
    double back = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), back);
    if (ec == std::errc() && end == plain.data() + plain.size() && std::isfinite(back))
        setExactNumber(col, row, back, sep);
    else
        setCell(col, row, s);
}

Grid::Block& Grid::own(std::shared_ptr<Block>& block) {
    // Copy on write: a block whose pointer is also held by another grid is replaced by a private
    // copy before it changes.
    if (block.use_count() > 1)
        block = std::make_shared<Block>(*block);
    return *block;
}

void Grid::shareRows(const Grid& from) {
    if (from.cols_ != cols_)
        return;
    // The data rows of this grid's first block are cleared, the others go.
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (it->first != 0) {
            it = blocks_.erase(it);
            continue;
        }
        ++it;
    }
    for (int r = 1; r < std::min(kBlockRows, rows_); ++r)
        for (int c = 0; c < cols_; ++c)
            setCell(c, r, std::string_view());
    // Blocks that start at or past this grid's row count are skipped.
    for (const auto& [k, b] : from.blocks_) {
        if (k * kBlockRows >= rows_)
            continue;
        // Block 0 is copied cell by cell from row 1, so this grid's own header row stays.
        if (k == 0) {
            const int held = static_cast<int>(b->cells.size()) / std::max(cols_, 1);
            for (int r = 1; r < std::min(held, rows_); ++r)
                for (int c = 0; c < cols_; ++c) {
                    const GridCell& cell = b->cells[static_cast<std::size_t>(r * cols_ + c)];
                    if (cell.isNumber())
                        setExactNumber(c, r, cell.number(), cell.separator());
                    else
                        setCell(c, r, cell.text());
                }
            continue;
        }
        // Rows past this grid's end are not taken.
        if ((k + 1) * kBlockRows > rows_) {
            for (int r = k * kBlockRows; r < rows_; ++r)
                for (int c = 0; c < cols_; ++c) {
                    const GridCell* cell = from.find(c, r);
                    if (cell && cell->isNumber())
                        setExactNumber(c, r, cell->number(), cell->separator());
                    else if (cell)
                        setCell(c, r, cell->text());
                }
            continue;
        }
        // A block that lies wholly inside this grid is shared by pointer; own() copies it when
        // either grid writes to it.
        blocks_[k] = b;
    }
}

bool Grid::operator==(const Grid& o) const {
    if (cols_ != o.cols_ || rows_ != o.rows_ || blocks_.size() != o.blocks_.size())
        return false;
    for (const auto& [k, b] : blocks_) {
        const auto it = o.blocks_.find(k);
        if (it == o.blocks_.end())
            return false;
        // Blocks with the same pointer are equal without a walk over their cells.
        if (it->second == b)
            continue;
        const std::vector<GridCell>& mine = b->cells;
        const std::vector<GridCell>& theirs = it->second->cells;
        for (std::size_t i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
            // A block of the header row alone holds fewer cells: the others
            // are empty.
            const ShownText a = i < mine.size() ? mine[i].shown() : ShownText();
            const ShownText c = i < theirs.size() ? theirs[i].shown() : ShownText();
            if (!(a == c))
                return false;
        }
    }
    return true;
}

} // namespace brolk::pages
