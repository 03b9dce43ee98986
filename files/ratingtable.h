#pragma once
// Rating tables of a ZMK page read from a file of another program or a
// gauge: CSV or plain text with the values of discharge Q [m³/s], tailwater
// depth hd [m], upstream depth h [m] and velocity v_p [m/s] in columns. The
// list separator (";", ",", a tab or blanks) and the decimal mark are
// detected, a header row is recognised and skipped, and the columns are
// assigned to the four quantities (by the header's names when it has them,
// else the first four columns in that order, or as the user says).
// Brolk's own CSV export of a ZMK page reads back this way.

#include "files/status.h"
#include "pages/controls.h"
#include "pages/state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brolk::files {

// Files above this size are refused (a table of a million rows is some
// 30 MB).
inline constexpr std::uint64_t kMaxRatingFileBytes = std::uint64_t{256} << 20;

// The four quantities in the order of the input table's columns.
enum class Quantity { Q, hd, h, vp };
inline constexpr int kQuantities = 4;
// "Q", "hd", "h", "vp".
const char* quantityName(int quantity);
// "Q [m³/s]", "hd [m]", "h [m]", "v_p [m/s]".
const char* quantityLabel(int quantity);

// Which column of the file (from 0) holds each quantity.
using ColumnAssignment = std::array<int, kQuantities>;

struct RatingText {
    char separator = ';';                       // ';', ',', '\t' or ' ' (blanks)
    char decimal = '.';                         // '.' or ','
    std::vector<std::string> header;            // the header row, empty when there is none
    int columns = 0;                            // most columns of a row
    std::vector<std::vector<std::string>> rows; // data rows split into their texts
    std::vector<int> lines;                     // the line of each data row (1 …)
    ColumnAssignment assignment{0, 1, 2, 3};    // by the header, else in order
};

// "středník", "čárka", "tabulátor", "mezery".
std::string separatorName(char separator);

// Splits the text of a file into rows. `decimal` forces the decimal mark
// ('.' or ','), 0 detects it. Returns the Status (Code::TableEmpty for a file without values).
Status splitRatingText(std::string_view bytes, RatingText& out, char decimal = 0);

// Reads a file and splits it; a failure names the file.
Status readRatingFile(const std::string& path, RatingText& out, char decimal = 0);

// "Q,hd,-,h,vp": the quantity of each column of the file in its order, "-"
// for a column that is not read. Returns the error when a name is unknown,
// repeated, or one of the four is missing (Code::Column…).
Status parseColumnNames(std::string_view text, ColumnAssignment& out);

// The cells of the input table from the data rows: the texts of the four
// columns with the decimal mark of the window (`separator`). Refused, with a
// message naming the line and the column of the file: a text that is not a
// number, a missing column, Q not above zero; more rows than `maxRows`
// (Code::Table…, with the line and the column).
Status ratingCells(const RatingText& text, const ColumnAssignment& columns, char separator,
                   int maxRows, std::vector<std::array<std::string, kQuantities>>& cells);

// Puts the rows into the page's input table: the row count field and the
// row counts of both tables follow, every cell of the rows is set.
void applyRatingCells(pages::State& s, pages::PageId page,
                      const std::vector<std::array<std::string, kQuantities>>& cells);

} // namespace brolk::files
