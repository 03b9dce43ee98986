#pragma once
// Worked examples of the pages, applied to a state: the weir pages with the
// channel and weir of the weir page's worked example (the divergent pages
// widen by ε = 0.1, δ = 0.05), the ZMK pages with rows of their worked
// examples.

#include "pages/engine.h"
#include "pages/state.h"

#include <map>
#include <string>
#include <vector>

namespace brolk::testing {

inline void setFields(pages::State& s, const std::map<std::string, std::string>& f) {
    for (const auto& [k, v] : f)
        s.fields[k] = v;
}

inline void setRows(pages::State& s, const std::string& grid,
                    const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            s.grids.at(grid).setCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
}

// The inputs of the worked example of `page`; false when there is none.
inline bool workedExample(pages::PageId page, pages::State& s) {
    using pages::PageId;
    switch (page) {
    case PageId::VmkOv:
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
        return true;
    case PageId::VmkDv:
        setFields(s, {{"Edit33", "2"},
                      {"Edit34", "10"},
                      {"Edit35", "4"},
                      {"Edit36", "5"},
                      {"Edit37", "0.002"},
                      {"Edit38", "1.5"},
                      {"Edit39", "0.03"},
                      {"Edit40", "0.035"},
                      {"Edit43", "6"},
                      {"Edit44", "1"},
                      {"Edit48", "0.95"},
                      {"Edit76", "6"},
                      {"Edit77", "6"},
                      {"Edit42", "1"},
                      {"Edit46", "2"},
                      {"Edit60", "0.1"},
                      {"Edit45", "0.05"}});
        return true;
    case PageId::ZmkOv:
        setFields(s, {{"Edit26", "5"}, {"Edit29", "2"}, {"Edit31", "0.95"}});
        setRows(s, "StringGrid2", {{"10", "1.2", "1.0", "1.0"}, {"10", "1.6", "1.0", "1.0"}});
        return true;
    case PageId::ZmkDv:
        setFields(s, {{"Edit155", "5"},
                      {"Edit156", "2"},
                      {"Edit157", "0.95"},
                      {"Edit159", "0.1"},
                      {"Edit160", "0.05"}});
        setRows(s, "StringGrid7", {{"10", "1.2", "1.0", "1.0"}, {"10", "1.6", "1.0", "1.0"}});
        return true;
    case PageId::ZmkSmOv:
        setFields(s, {{"Edit170", "5"}, {"Edit166", "3"}, {"Edit169", "0.3"}});
        setRows(s, "StringGrid9", {{"10", "1.5", "0.5", "8"}});
        return true;
    case PageId::ZmkSmDv:
        setFields(s, {{"Edit177", "5"},
                      {"Edit173", "3"},
                      {"Edit176", "0.3"},
                      {"Edit178", "0.1"},
                      {"Edit179", "0.05"}});
        setRows(s, "StringGrid11", {{"10", "1.5", "0.5", "8"}});
        return true;
    default:
        return false;
    }
}

} // namespace brolk::testing
