#pragma once
// The state of the window as texts: every field, the four enabled flags that
// the events change, the two radio groups and the twelve grids. The window,
// brolk-cli and the tests hold one of these; the page runs read it.

#include "pages/cell_text.h"
#include "pages/grid.h"
#include "pages/run_error.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brolk::pages {

struct State {
    std::map<std::string, std::string> fields; // every edit field, by window name
    std::map<std::string, bool> enabled;       // Edit72 … Edit75
    std::map<std::string, int> radios;         // RadioGroup1, RadioGroup2: item index
    std::map<std::string, Grid> grids;         // StringGrid1 … StringGrid12

    const std::string& field(const std::string& name) const;
    bool operator==(const State&) const = default;
};

// The state of the window at start: every control created, then the reset.
State initialState();

// "Novy" and the start of the program: defaults, empty fields, radio groups
// to item 0 (with the click handler's effect only when the item changes),
// grids to their initial row counts with headers and every data cell empty.
void reset(State& s);

// Radio groups "Soucinitel prepadu" / "Prepadový soucinitel".
void radioSelect(State& s, const std::string& group, int index); // the user's click
void radioClick(State& s, const std::string& group);             // enable rule, empty rule
void radioEnter(State& s, const std::string& group);             // enable rule, empty rule
void radioExit(State& s, const std::string& group);              // empty rule
// Entering Edit72 … Edit75: enabled exactly when its own item is selected.
void fieldEnter(State& s, const std::string& field);

// The row-count fields Edit24, Edit154, Edit164, Edit171 on leaving: the
// input and result grid of the page get N + 1 rows (N <= 0 becomes "1").
// A text that is not a whole number, or N above kMaxRowCount, changes
// nothing and returns the error (errorText).
inline constexpr int kMaxRowCount = 1000000;
std::optional<RunError> rowCountExit(State& s, const std::string& field);

bool isRowCountField(const std::string& name);

} // namespace brolk::pages
