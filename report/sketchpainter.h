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
#include <vector>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace brolk::ui {

// What the section shows, taken from a row and the structure of a run.
struct SketchData {
    int row = 0;            // the data row of the result grid (1 …)
    bool design = false;    // the design row of a VMK series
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
    // A basin alternative: blocks standing on the floor (x from where the
    // basin begins, m), the end sill at the end of the basin (its height over
    // the floor), and the caption in place of the row's.
    struct Block {
        double x = 0, height = 0, width = 0;
    };
    std::vector<Block> blocks;
    std::optional<double> sill;
    double sillWidth = 0;
    QString title, depths;
};

// The section of row `row` (index into plot.rows); nullopt when the row lacks
// the depths a section needs (hd, h1, h2) or the structure is unknown.
std::optional<SketchData> sketchData(const pages::Plot& plot, int row);

// The row a page shows by default: the design row of a VMK series, else the
// row that needs the deepest basin (of equal depths the later row; a row
// without a basin depth counts with 0); -1 when no row can be drawn.
int defaultSketchRow(const pages::Plot& plot);

// The caption of the section, in two lines: the row (on a VMK page the
// design discharge) with its discharge, and the basin depth d at which h1
// and h2 are drawn.
QString sketchCaption(const SketchData& data, char separator);

// Where the texts of a drawn section stand: the caption above it and the
// note on the scales below it, the labels of the dimension lines, and the
// dimension lines under the basin floor. Labels that find no free place are
// left out rather than drawn over another text.
struct SketchTexts {
    std::vector<QRectF> caption; // the title lines and the note
    std::vector<QRectF> labels;
    std::vector<QRectF> lengths; // the L_v and L_p lines with their ticks
    int labelsLeftOut = 0;
};

// Draws the section into `area`. Without data it writes `emptyText` instead.
// The two axes are scaled independently so that the whole section fills the
// area; the exaggeration is written on the sketch. The caption names the
// row, its discharge and the basin depth at which h1 and h2 are drawn.
SketchTexts paintSketch(QPainter& painter, const QRectF& area,
                        const std::optional<SketchData>& data, char separator,
                        const QString& emptyText);

// The mark of results that no longer match the inputs: a red band with
// "Výsledky neodpovídají zadání" across the top of `area`; returns the rest.
QRectF paintStaleBand(QPainter& painter, const QRectF& area);

} // namespace brolk::ui
