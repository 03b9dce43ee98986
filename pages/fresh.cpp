#include "pages/fresh.h"

namespace brolk::pages {

void freshResults(State& s, PageId page) {
    const PageControls& p = pageControls(page);
    for (const FieldControl& f : p.fields)
        if (f.kind == FieldKind::Output || f.kind == FieldKind::Message)
            s.fields[f.name] = f.defaultText;
    const GridControl& out = resultGrid(p);
    auto it = s.grids.find(out.name);
    if (it == s.grids.end())
        return;
    Grid& grid = it->second;
    const GridControl* in = inputGrid(p);
    const auto inGrid = in ? s.grids.find(in->name) : s.grids.end();
    const int rows = inGrid != s.grids.end() ? inGrid->second.rowCount() : out.initialRows;
    // Dropping the data rows and adding them back empties them without a
    // walk over a million empty cells.
    grid.setRowCount(1);
    grid.setRowCount(rows);
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setCell(c, 0, out.headers[static_cast<std::size_t>(c)]);
}

} // namespace brolk::pages
