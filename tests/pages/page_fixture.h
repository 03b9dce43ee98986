#pragma once
// Helpers for page tests: a state at start, fields and cells set by name, a
// run applied to the state with reports captured in memory.

#include "pages/engine.h"
#include "pages/state.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace brolk::pages::testing {

struct Applied {
    RunResult run;
    std::optional<std::string> error;
    std::vector<Report> reports;
};

inline void setFields(State& s, const std::map<std::string, std::string>& f) {
    for (const auto& [k, v] : f)
        s.fields[k] = v;
}

inline void setRow(State& s, const std::string& grid, int row,
                   const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        s.grids.at(grid).setCell(static_cast<int>(c), row, cells[c]);
}

inline std::vector<std::string> rowOf(const State& s, const std::string& grid, int row) {
    std::vector<std::string> out;
    const Grid& g = s.grids.at(grid);
    for (int c = 0; c < g.colCount(); ++c)
        out.push_back(g.cell(c, row));
    return out;
}

inline Applied runAndApply(PageId page, State& s, char sep = '.') {
    Applied a;
    a.run = runPage(page, s, sep);
    a.error = applyEffects(s, a.run, [&](const Report& r) -> std::optional<std::string> {
        a.reports.push_back(r);
        return std::nullopt;
    });
    return a;
}

// The worked example of the weir page VMK-OV (method 0, no contractions).
inline State vmkOvWorkedExample() {
    State s = initialState();
    setFields(s, {{"Edit9", "2"},
                  {"Edit13", "10"},
                  {"Edit23", "4"},
                  {"Edit1", "5"},
                  {"Edit15", "0.002"},
                  {"Edit16", "1.5"},
                  {"Edit17", "0.03"},
                  {"Edit18", "0.035"},
                  {"Edit19", "6"},
                  {"Edit21", "1"},
                  {"Edit7", "0.95"},
                  {"Edit58", "6"},
                  {"Edit25", "6"},
                  {"Edit4", "1"},
                  {"Edit3", "2"}});
    return s;
}

} // namespace brolk::pages::testing
