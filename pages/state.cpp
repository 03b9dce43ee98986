// The window's state as texts, its reset and the small field events.

#include "pages/state.h"

#include "core/numbers.h"
#include "pages/controls.h"
#include "pages/messages.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>

namespace brolk::pages {

namespace {

const std::string kEmpty;

// Selected item of a radio group, -1 when nothing is selected.
int selectedItem(const State& s, const std::string& group) {
    auto it = s.radios.find(group);
    return it == s.radios.end() ? -1 : it->second;
}

void enableRule(State& s, const RadioControl& r, int item) {
    s.enabled[r.item2Field] = item == 2;
    s.enabled[r.item3Field] = item == 3;
}

void emptyRule(State& s, const RadioControl& r, int item) {
    if (item != 2) {
        s.fields[r.item2Field].clear();
    }
    if (item != 3) {
        s.fields[r.item3Field].clear();
    }
}

// The state's grid of a table entry; a missing grid is created with its columns.
Grid& gridOf(State& s, const GridControl& g) {
    const int cols = static_cast<int>(g.headers.size());
    Grid& grid = s.grids[g.name];
    if (grid.colCount() != cols) {
        grid = Grid(cols, g.initialRows);
    }
    return grid;
}

void resetGrid(State& s, const GridControl& g) {
    const int cols = static_cast<int>(g.headers.size());
    Grid& grid = gridOf(s, g);
    grid.setRowCount(g.initialRows);
    for (int c = 0; c < cols; ++c) {
        grid.setCell(c, 0, g.headers[static_cast<std::size_t>(c)]);
    }
    for (int r = 1; r < grid.rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            grid.setCell(c, r, CellText());
        }
    }
}

} // namespace

const std::string& State::field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? kEmpty : it->second;
}

namespace {

// What the reset leaves, written at once: every field its default (the
// chute side slopes their fixed "0"), each radio group at item 0 with both of
// its fields enabled (item 0 is selected from the start, so the reset clicks
// nothing), every grid its initial rows with its headers and empty cells.
// The same state as creating every control and then the reset
// (StateReset.InitialStateIsTheResetOfEveryControl), without writing every
// control twice.
State builtInitialState() {
    State s;
    for (const PageControls& p : allPageControls()) {
        for (const FieldControl& f : p.fields)
            s.fields.emplace(f.name, f.defaultText);
        for (const RadioControl& r : p.radios) {
            s.radios.emplace(r.name, 0);
            s.enabled.emplace(r.item2Field, true);
            s.enabled.emplace(r.item3Field, true);
        }
        for (const GridControl& g : p.grids) {
            Grid& grid =
                s.grids.emplace(g.name, Grid(static_cast<int>(g.headers.size()), g.initialRows))
                    .first->second;
            for (std::size_t c = 0; c < g.headers.size(); ++c)
                grid.setCell(static_cast<int>(c), 0, g.headers[c]);
        }
    }
    return s;
}

} // namespace

State initialState() {
    // A single run takes the state built for it; a process that starts
    // again and again (a batch of designs) copies one kept state, which
    // costs less than building it.
    static std::atomic<bool> startedBefore{false};
    if (!startedBefore.exchange(true))
        return builtInitialState();
    static const State start = builtInitialState();
    return start;
}

void reset(State& s) {
    // Each page is reset on its own: the order does not matter.
    for (const PageControls& p : allPageControls()) {
        // The chute side slopes are fixed at "0" and never touched here.
        for (const FieldControl& f : p.fields) {
            if (f.kind != FieldKind::Fixed) {
                s.fields[f.name] = f.defaultText;
            }
        }
        // Choosing item 0 runs the group's click handler only when the
        // selection changes.
        for (const RadioControl& r : p.radios) {
            if (selectedItem(s, r.name) != 0) {
                radioSelect(s, r.name, 0);
            }
        }
        for (const GridControl& g : p.grids) {
            resetGrid(s, g);
        }
    }
}

void radioSelect(State& s, const std::string& group, int index) {
    const RadioControl* r = findRadio(group);
    if (r == nullptr || index < -1 || index >= static_cast<int>(r->items.size())) {
        return;
    }
    s.radios[group] = index;
    radioClick(s, group);
}

void radioClick(State& s, const std::string& group) {
    const RadioControl* r = findRadio(group);
    if (r == nullptr) {
        return;
    }
    const int item = selectedItem(s, group);
    enableRule(s, *r, item);
    emptyRule(s, *r, item);
}

void radioEnter(State& s, const std::string& group) {
    radioClick(s, group);
}

void radioExit(State& s, const std::string& group) {
    const RadioControl* r = findRadio(group);
    if (r == nullptr) {
        return;
    }
    emptyRule(s, *r, selectedItem(s, group));
}

void fieldEnter(State& s, const std::string& field) {
    for (const PageControls& p : allPageControls()) {
        for (const RadioControl& r : p.radios) {
            const int item = selectedItem(s, r.name);
            if (field == r.item2Field) {
                s.enabled[field] = item == 2;
            } else if (field == r.item3Field) {
                s.enabled[field] = item == 3;
            }
        }
    }
}

namespace {

// A row count that is not a whole number, or one above kMaxRowCount.
RunError rowCountError(const std::string& field, const std::string& text, int n) {
    if (n > kMaxRowCount) {
        RunError e = controlError(RunCode::TooManyRows, field);
        e.number = n;
        return e;
    }
    return controlError(RunCode::NotAWholeNumber, field, -1, -1, text);
}

} // namespace

std::optional<RunError> rowCountExit(State& s, const std::string& field) {
    const PageControls* p = pageOf(field);
    if (p == nullptr || p->rowCountField != field) {
        return std::nullopt;
    }
    int n = 0;
    if (!core::tryReadWhole(s.field(field), n) || n > kMaxRowCount) {
        return rowCountError(field, s.field(field), n);
    }
    if (n <= 0) {
        s.fields[field] = std::string("1"); // a move: GCC 12 warns wrongly on assign("1") here
        n = 1;
    }
    if (const GridControl* in = inputGrid(*p)) {
        gridOf(s, *in).setRowCount(n + 1);
    }
    gridOf(s, resultGrid(*p)).setRowCount(n + 1);
    return std::nullopt;
}

bool isRowCountField(const std::string& name) {
    const PageControls* p = pageOf(name);
    return p != nullptr && !name.empty() && p->rowCountField == name;
}

} // namespace brolk::pages
