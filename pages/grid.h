#pragma once
// The tables of the window (StringGrid1 … StringGrid12) as the program keeps
// them. A cell opened from a project holds its number alone, and its text (the
// shortest form, with the decimal separator it was opened with) is made when
// it is shown or saved; a cell the user typed keeps its text as typed. A table
// of a million rows of 15-digit numbers so costs 16 bytes a cell, not a
// string on the heap for each.

#include "pages/cell_text.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brolk::pages {

// The text of a cell as the grid shows it: a view of the text the cell keeps,
// or the text of its number written into the object itself. It lives as long
// as the object, so it is taken into a variable before it is viewed:
//     const ShownText t = grid.cell(c, r);  std::string_view v = t;
class ShownText {
  public:
    ShownText() = default;
    explicit ShownText(std::string_view kept) : kept_(kept.data()), size_(kept.size()) {}
    // The shortest form of v (as "%.15g", exponent "E-5", zero "0") with the
    // decimal separator sep. v is finite.
    static ShownText number(double v, char sep);

    ShownText(const ShownText& o) { *this = o; }
    ShownText& operator=(const ShownText& o) {
        if (this != &o) {
            size_ = o.size_;
            kept_ = o.kept_;
            if (!kept_)
                std::memcpy(own_, o.own_, size_);
        }
        return *this;
    }

    std::string_view view() const& { return sv(); }
    std::string_view view() const&& = delete; // would outlive its text
    // Also of a temporary, for the call it is passed to; a view kept past
    // that would outlive a number's text: take the ShownText into a variable.
    operator std::string_view() const& { return view(); }
    explicit operator std::string() const { return str(); }
    std::string str() const { return std::string(kept_ ? kept_ : own_, size_); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    bool operator==(const ShownText& o) const { return sv() == o.sv(); }
    bool operator==(std::string_view o) const { return sv() == o; }
    bool operator==(const char* o) const { return sv() == o; }
    bool operator==(const std::string& o) const { return sv() == o; }

  private:
    std::string_view sv() const { return {kept_ ? kept_ : own_, size_}; }
    static constexpr std::size_t kOwn = 32; // "-1.23456789012345E-308" and more
    const char* kept_ = nullptr;            // nullptr: the text is in own_
    std::size_t size_ = 0;
    char own_[kOwn] = {};
};

inline std::ostream& operator<<(std::ostream& out, const ShownText& t) {
    return out << t.view();
}

// One cell in 16 bytes: empty, a text (up to 15 bytes in place, a longer one
// on the heap), or a number with the separator its text is shown with.
class GridCell {
  public:
    GridCell() noexcept = default;
    GridCell(const GridCell& o) { copyFrom(o); }
    GridCell(GridCell&& o) noexcept {
        std::memcpy(raw_, o.raw_, sizeof raw_);
        o.raw_[kTag] = 0;
    }
    GridCell& operator=(const GridCell& o) {
        if (this != &o) {
            release();
            copyFrom(o);
        }
        return *this;
    }
    GridCell& operator=(GridCell&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(raw_, o.raw_, sizeof raw_);
            o.raw_[kTag] = 0;
        }
        return *this;
    }
    ~GridCell() { release(); }

    void setText(std::string_view text);
    void setNumber(double v, char sep);
    bool empty() const { return raw_[kTag] == 0; }
    bool isNumber() const { return raw_[kTag] == kNumber; }
    double number() const {
        double v = 0;
        std::memcpy(&v, raw_, sizeof v);
        return v;
    }
    char separator() const { return static_cast<char>(raw_[8]); }
    // The text of a text cell ("" for a number).
    std::string_view text() const {
        if (raw_[kTag] <= kInPlace)
            return {reinterpret_cast<const char*>(raw_), raw_[kTag]};
        if (raw_[kTag] == kOnHeap)
            return {heapData(), heapSize()};
        return {};
    }
    ShownText shown() const {
        return isNumber() ? ShownText::number(number(), separator()) : ShownText(text());
    }

  private:
    static constexpr std::size_t kTag = packed_text::kTag;
    static constexpr unsigned char kInPlace = packed_text::kInPlace;
    static constexpr unsigned char kNumber = 0xFE; // the double in 0…7, separator in 8
    static constexpr unsigned char kOnHeap = packed_text::kOnHeap;

    void copyFrom(const GridCell& o) {
        if (o.raw_[kTag] == kOnHeap)
            setText(o.text());
        else
            std::memcpy(raw_, o.raw_, sizeof raw_);
    }
    const char* heapData() const { return packed_text::heapData(raw_); }
    std::uint32_t heapSize() const { return packed_text::heapSize(raw_); }
    void release() noexcept { packed_text::release(raw_); }

    unsigned char raw_[16] = {};
};

static_assert(sizeof(GridCell) == 16);

// A table of cells; row 0 is the header row. Cells are kept for the rows
// that exist; reading outside gives "", writing outside is ignored.
// The memory follows the cells that are not empty, not the row count: cells
// live in blocks of kBlockRows rows, and a block exists only while one of
// its cells is not empty (a million empty rows cost nothing). The first
// block holds the header row alone until a data row of it gets a cell.
class Grid {
  public:
    Grid() = default;
    Grid(int cols, int rows);
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    // Rows that are added are empty; rows that are taken away lose their cells.
    void setRowCount(int rows);
    // The text the cell shows (and a project saves).
    ShownText cell(int col, int row) const;
    // Whether the cell shows no text at all.
    bool cellEmpty(int col, int row) const;
    // The number of a cell that holds one (opened from a project); nullptr
    // for a text cell, an empty one and one outside.
    const GridCell* find(int col, int row) const;
    // A text, as typed or pasted: kept as it is.
    void setCell(int col, int row, CellText text);
    void setCell(int col, int row, std::string_view text);
    void setCell(int col, int row, const char* text) { setCell(col, row, std::string_view(text)); }
    void setCell(int col, int row, const std::string& text) {
        setCell(col, row, std::string_view(text));
    }
    void setCell(int col, int row, const ShownText& text) { setCell(col, row, text.view()); }
    // A number, shown in its shortest form with the separator sep. A number
    // whose shortest form would not read back as itself is kept as that text.
    void setNumber(int col, int row, double v, char sep);
    // The same for a number read from a text of at most 15 significant
    // digits: its shortest form reads back as itself.
    void setExactNumber(int col, int row, double v, char sep);
    // The cells of the data rows of `from` (a grid of as many columns), the
    // header row kept: blocks of rows are shared until one of the grids
    // changes them (the input tables of the pages that one table of a
    // project fills hold its cells once).
    void shareRows(const Grid& from);
    // Equal when every cell shows the same text.
    bool operator==(const Grid& o) const;

  private:
    static constexpr int kBlockRows = 32;
    struct Block {
        int filled = 0;              // cells that are not empty
        std::vector<GridCell> cells; // [row in block][col]
    };
    GridCell* slot(int col, int row, bool create);
    // The block of rows `k` for a change: a block shared with another grid
    // is copied first.
    Block& own(std::shared_ptr<Block>& block);
    void settle(int row, bool wasEmpty, bool isEmpty);

    int cols_ = 0;
    int rows_ = 0;
    // By row / kBlockRows; a block may be shared by copies of the grid, and
    // is copied when one of them changes it.
    std::unordered_map<int, std::shared_ptr<Block>> blocks_;
};

} // namespace brolk::pages
