#pragma once
// Where the printed report breaks its pages. The report is a column of
// pieces: a piece of text or a picture stands whole on one page; a table of
// more than ten rows may run on over several pages, its header repeated at
// the top of each, but it never leaves a single row alone on a page; a table
// of up to ten rows stands whole. A piece that must stay with the next one (a heading, the sentence
// that introduces a table) goes to the next page when the start of the next
// one does not fit below it; so does a row of a table that must stay with
// the row after it (a group title within the table).

#include <vector>

namespace brolk::ui {

// A table of this many rows or fewer is never parted: it begins on the next
// page when it does not fit whole below what stands before it (and is parted
// only when it is higher than a whole page).
inline constexpr int kWholeTableRows = 10;

struct Piece {
    double height = 0;         // text or picture; unused for a table
    std::vector<double> rows;  // a table: its data rows
    std::vector<bool> keepRow; // a table: rows that stay with the next row (may be shorter)
    double header = 0;         // a table: the height of its header
    bool table = false;
    bool keepWithNext = false;
    double spaceBefore = 0; // left out at the top of a page
};

// One page's share of a piece: the whole piece, or rows [first, last) of a
// table under its header, with its top at `y` below the top of the page's
// body.
struct Slice {
    int piece = 0;
    int first = 0;
    int last = 0;
    double y = 0;
};

// The pages, each a list of slices in order, for a body `pageHeight` high.
// A piece higher than a whole page stands alone on its page (and is cut).
std::vector<std::vector<Slice>> paginate(const std::vector<Piece>& pieces, double pageHeight);

} // namespace brolk::ui
