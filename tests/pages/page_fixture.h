#pragma once
// Helpers for page tests: a state at start, fields and cells set by name, a
// run applied to the state with reports captured in memory.

#include "pages/engine.h"
#include "pages/state.h"
#include "tests/worked_examples.h"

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

using brolk::testing::setFields;

inline void setRow(State& s, const std::string& grid, int row,
                   const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        s.grids.at(grid).setCell(static_cast<int>(c), row, cells[c]);
}

inline std::vector<std::string> rowOf(const State& s, const std::string& grid, int row) {
    std::vector<std::string> out;
    const Grid& g = s.grids.at(grid);
    for (int c = 0; c < g.colCount(); ++c)
        out.emplace_back(g.cell(c, row));
    return out;
}

inline Applied runAndApply(PageId page, State& s, char sep = '.') {
    Applied a;
    a.run = runPage(page, s, sep);
    a.error = applyEffects(s, a.run, [&](const Report& r) -> std::optional<std::string> {
        a.reports.push_back(r);
        return std::nullopt;
    });
    if (!a.error)
        a.error = a.run.errorText();
    return a;
}

// The worked example of the weir page VMK-OV (method 0, no contractions).
inline State vmkOvWorkedExample() {
    State s = initialState();
    brolk::testing::workedExample(PageId::VmkOv, s);
    return s;
}

// The worked example of the weir page VMK-OV carried over, field by field of
// the same role, to the divergent weir page VMK-DV, with ε = 0.1, δ = 0.05.
inline State vmkDvWorkedExample() {
    State s = initialState();
    brolk::testing::workedExample(PageId::VmkDv, s);
    return s;
}

// A chute page with its downstream channel: Q 2, 6, 10 m³/s below a chute of
// 5 m, J_s = 0.05, with a můstek 3 m high at ν = 0.3.
inline State chuteExample(PageId page) {
    const Roles& f = roles(page);
    State s = initialState();
    setFields(s, {{f.qmin, "2"},
                  {f.qmax, "10"},
                  {f.qp, "4"},
                  {f.bd, "5"},
                  {f.jd, "0.002"},
                  {f.md, "1.5"},
                  {f.nd, "0.03"},
                  {f.ns, "0.035"},
                  {f.bh, "5"},
                  {f.js, "0.05"},
                  {f.ndS, "0.014"},
                  {f.nsS, "0.016"},
                  {f.nu, "0.3"},
                  {f.p, "3"}});
    if (!f.eps.empty())
        setFields(s, {{f.eps, "0.1"}, {f.delta, "0.05"}});
    return s;
}

// Every data cell of the grid's rows 1 … rows set to "old", to see which a
// run writes.
inline void markOld(State& s, const std::string& grid, int rows) {
    Grid& g = s.grids.at(grid);
    for (int r = 1; r <= rows && r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, r, "old");
}

} // namespace brolk::pages::testing
