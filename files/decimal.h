#pragma once
// The decimal mark of an exported report or table, when it is not the one of
// the regional settings: the numbers the page shows are written again with
// the other mark. Only texts that are numbers change; words ("chyba",
// "vzduty") and messages stay as they are.

#include "pages/state.h"

#include <string>
#include <string_view>

namespace brolk::files {

// The text with the decimal mark `mark` when it is a number, else unchanged.
std::string withDecimalMark(std::string_view text, char mark);

// Every field and cell of the state so.
pages::State withDecimalMark(const pages::State& s, char mark);

} // namespace brolk::files
