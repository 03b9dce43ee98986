#pragma once
// The basin alternatives as the window and the printed report show them: the
// texts of a row of their table, and the section of one alternative drawn by
// the section painter with its blocks and sill.

#include "pages/alternatives.h"
#include "pages/plot.h"
#include "report/sketchpainter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brolk::ui {

// "Typ", "Vyhovuje", "Q [m³/s]", …: the columns of the table.
QStringList alternativeHeaders();
// The cells of one row, numbers with the decimal separator `sep`.
QStringList alternativeCells(const pages::Alternative& a, char sep);

// The section of an alternative at its governing row: the structure of the
// run, the floor at its depth d, its length, the jump y1 → y2, its blocks and
// sill; nullopt when it has no depth or length to draw.
std::optional<SketchData> alternativeSketch(const pages::Plot& plot, const pages::Alternative& a,
                                            char sep);

} // namespace brolk::ui
