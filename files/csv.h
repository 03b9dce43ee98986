#pragma once
// CSV export of a page's result grid, for a spreadsheet: UTF-8 with a byte
// order mark, CR LF line ends, quoting as RFC 4180. The list separator follows
// the decimal separator of the numbers in the cells: ";" where the decimal
// separator is ",", otherwise ",".

#include "files/status.h"
#include "pages/controls.h"
#include "pages/state.h"

#include <optional>
#include <string>
#include <vector>

namespace brolk::files {

// ";" for a decimal comma, "," otherwise.
char csvListSeparator(char decimalSeparator);

// One field, quoted when it holds the list separator, a quote, a line break
// or blanks at either end.
std::string csvField(const std::string& text, char listSeparator);

// The bytes of a table: byte order mark, then every row on its own line.
std::string csvBytes(const std::vector<std::vector<std::string>>& rows, char listSeparator);

// The table a page exports: the header row and the data rows of its result
// grid as shown (headers without their padding blanks, the two jump-kind
// columns told apart: "typ VS (d=0)" and "typ VS (d)"); on a ZMK page the
// input grid's columns stand to the left of the result columns, row beside
// row. Trailing rows that are empty in every column are left out.
std::vector<std::vector<std::string>> pageTable(const pages::State& state,
                                                const pages::PageControls& page);

std::string pageCsv(const pages::State& state, const pages::PageControls& page,
                    char decimalSeparator);

// Writes pageCsv to `path`, whole or not at all; the Status of the write.
Status writePageCsv(const pages::State& state, const pages::PageControls& page,
                    char decimalSeparator, const std::string& path);

} // namespace brolk::files
