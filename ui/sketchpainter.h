#pragma once
// The longitudinal section of a basin for one row of a run, drawn to scale
// with QPainter: the upstream bed and the weir crest (or the chute end with
// its můstek and the jet), the basin floor lowered by d over the basin
// length, the jump from h1 to h2, the tailwater level and dimension lines.
// Shared by the window and the printed report.

#include "pages/plot.h"

#include <QRectF>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace brolk::ui {

// What the section shows, taken from a row and the structure of a run.
struct SketchData {
    bool chute = false;     // a chute ending in a můstek, else a weir
    bool divergent = false; // the basin walls widen (ε given)
    double Q = 0;
    double hd = 0;
    double h1 = 0; // the jump at the basin depth d (at d = 0 without a basin)
    double h2 = 0;
    double d = 0;
    std::optional<double> Lv, Lp, h0;
    std::optional<double> s, s1; // weir: crest above the downstream / upstream bed
    std::optional<double> p, nu; // chute: můstek height and take-off angle
    std::optional<double> eps;
};

// The section of row `row` (index into plot.rows); nullopt when the row lacks
// the depths a section needs (hd, h1, h2) or the structure is unknown.
std::optional<SketchData> sketchData(const pages::Plot& plot, int row);

// The row a page shows by default: the design row, else the first row that
// can be drawn; -1 when none.
int defaultSketchRow(const pages::Plot& plot);

// Draws the section into `area`. Without data it writes `emptyText` instead.
// The two axes are scaled independently so that the whole section fills the
// area; the exaggeration is written on the sketch.
void paintSketch(QPainter& painter, const QRectF& area, const std::optional<SketchData>& data,
                 char separator, const QString& emptyText);

} // namespace brolk::ui
