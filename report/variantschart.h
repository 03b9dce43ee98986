#pragma once
// The chart of the variants of one input: d and L_v over the varied value,
// the current value marked. Shared by the window and the printed report.

#include "pages/variants.h"

#include <QImage>
#include <QSize>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace brolk::ui {

// The chart; the caller owns it.
QChart* buildVariantsChart(const pages::Variants& v, char separator);
// The same drawn into an image laid out for `size` at `scale` times its pixels.
QImage variantsChartImage(const pages::Variants& v, char separator, QSize size, qreal scale = 1);

} // namespace brolk::ui
