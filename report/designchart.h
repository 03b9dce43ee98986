#pragma once
// The design chart of a page: over the discharge Q the tailwater depth hd,
// the second conjugate depth h2 at d = 0, the required depth σ·h2 and, where
// the run found a basin depth, the water depth over the basin floor hd + d.
// The curves carry the run's own values; a row without a value leaves a gap.

#include "pages/plot.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace brolk::ui {

enum class CurveKind { Tailwater, SecondDepth, Required, BasinLevel };

struct Curve {
    CurveKind kind;
    QString name; // legend text
    // Runs of consecutive rows (by Q) that have the value; a row without it
    // ends a run. A long run is kept as the chart draws it: of the points
    // in one column of the Q axis the first, the lowest, the highest and
    // the last (see columnExtremes).
    std::vector<std::vector<QPointF>> segments;
    // The rows of each run before that (as many as its points when it is
    // kept whole).
    std::vector<std::size_t> rows;
};

struct ChartData {
    std::vector<Curve> curves;     // in the order of CurveKind
    std::optional<double> markedQ; // the governing discharge (or the chosen row)
    QString markedName;
    bool empty() const;
};

// The curves of a run. `marked` is the index into plot.rows of the row to
// mark; -1 takes the run's design row. `separator` is the decimal separator
// of the numbers in the legend.
ChartData chartData(const pages::Plot& plot, int marked, char separator);

// A chart of the data, axes titled in Czech; the caller owns it.
QChart* buildChart(const ChartData& data, char separator);

// A number with the given decimal separator and `decimals` places.
QString formatNumber(double v, int decimals, char separator);

} // namespace brolk::ui
