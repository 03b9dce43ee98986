#include "files/decimal.h"

#include "core/numbers.h"

#include <cmath>

namespace brolk::files {

std::string withDecimalMark(std::string_view text, char mark) {
    std::string t(text);
    const char other = mark == ',' ? '.' : ',';
    if (t.find(other) == std::string::npos)
        return t;
    double v = 0;
    if (!core::tryReadDecimal(t, other, v) || !std::isfinite(v))
        return t;
    for (char& c : t)
        if (c == other)
            c = mark;
    return t;
}

pages::State withDecimalMark(const pages::State& s, char mark) {
    pages::State out = s;
    for (auto& [name, text] : out.fields)
        text = withDecimalMark(text, mark);
    for (auto& [name, grid] : out.grids)
        for (int r = 1; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.colCount(); ++c) {
                const pages::GridCell* cell = grid.find(c, r);
                if (cell && cell->isNumber()) {
                    // Its shortest form reads back as itself with either mark.
                    if (cell->separator() != mark)
                        grid.setExactNumber(c, r, cell->number(), mark);
                    continue;
                }
                const pages::ShownText t = grid.cell(c, r);
                if (t.view().find(mark == ',' ? '.' : ',') != std::string_view::npos)
                    grid.setCell(c, r, withDecimalMark(t, mark));
            }
    return out;
}

} // namespace brolk::files
