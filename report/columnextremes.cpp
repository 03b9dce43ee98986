#include "report/columnextremes.h"

#include <algorithm>
#include <cmath>

namespace brolk::ui {

std::vector<QPointF> columnExtremes(const std::vector<QPointF>& points, double x0, double x1,
                                    int columns) {
    const std::size_t n = points.size();
    if (columns <= 0 || n <= 4 * static_cast<std::size_t>(columns) || !(x1 > x0) ||
        !std::isfinite(x1 - x0))
        return points;
    const double scale = columns / (x1 - x0);
    auto columnOf = [&](double x) {
        const double c = std::floor((x - x0) * scale);
        return c < 0 ? 0 : c >= columns ? columns - 1 : static_cast<int>(c);
    };
    std::vector<QPointF> kept;
    kept.reserve(4 * static_cast<std::size_t>(columns));
    for (std::size_t first = 0; first < n;) {
        const int column = columnOf(points[first].x());
        std::size_t last = first, low = first, high = first;
        while (last + 1 < n && columnOf(points[last + 1].x()) == column) {
            ++last;
            if (points[last].y() < points[low].y())
                low = last;
            if (points[last].y() > points[high].y())
                high = last;
        }
        // The four in the order of the curve, each once.
        std::size_t pick[4] = {first, std::min(low, high), std::max(low, high), last};
        for (int i = 0; i < 4; ++i)
            if (i == 0 || pick[i] != pick[i - 1])
                kept.push_back(points[pick[i]]);
        first = last + 1;
    }
    return kept;
}

} // namespace brolk::ui
