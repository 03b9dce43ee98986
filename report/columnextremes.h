#pragma once
// A long curve as the chart draws it: of the points that fall into one
// narrow column of the Q axis only the first, the lowest, the highest and the
// last are kept, so that a table of a million rows is drawn from a few points
// per pixel column and every peak and dip stays on the line.

#include <QPointF>

#include <vector>

namespace brolk::ui {

// The points of a curve, ordered by x, reduced to at most four per column of
// `columns` equal columns over [x0, x1], in their order. A curve of at most
// four points per column comes back as it is.
std::vector<QPointF> columnExtremes(const std::vector<QPointF>& points, double x0, double x1,
                                    int columns);

// Columns over the Q axis of the chart: more than the pixels of the widest
// chart the window or a printed report shows.
inline constexpr int kChartColumns = 2048;

} // namespace brolk::ui
