#include "report/basinsketch.h"

#include <QImage>
#include <QPainter>

namespace brolk::ui {

namespace {

const char* const kNoRun = "Řez vývarem se zobrazí po výpočtu.";
const char* const kNoDesign = "Výpočet nezapsal návrhové hodnoty: řez se nezobrazí.";
const char* const kNoRow = "Pro tento řádek nelze řez nakreslit (chybí h₁, h₂ nebo hd).";

} // namespace

BasinSketch::BasinSketch(QWidget* parent) : QWidget(parent) {
    setObjectName("BasinSketch");
    setAttribute(Qt::WA_OpaquePaintEvent);
    clear();
}

void BasinSketch::setPlot(const pages::Plot& plot, char separator) {
    setPlot(std::make_shared<const pages::Plot>(plot), separator);
}

void BasinSketch::setPlot(std::shared_ptr<const pages::Plot> plot, char separator) {
    plot_ = plot ? std::move(plot) : std::make_shared<const pages::Plot>();
    separator_ = separator;
    setRow(-1);
}

void BasinSketch::setRow(int row) {
    const pages::Plot& plot = *plot_;
    row_ = row >= 0 ? row : designOnly_ ? plot.design : defaultSketchRow(plot);
    data_ = plot.valid ? sketchData(plot, row_) : std::nullopt;
    if (designOnly_ && plot.valid && plot.design < 0)
        empty_ = QString::fromUtf8(kNoDesign);
    else
        empty_ = QString::fromUtf8(plot.valid && !plot.rows.empty() ? kNoRow : kNoRun);
    update();
}

void BasinSketch::clear() {
    plot_ = std::make_shared<const pages::Plot>();
    row_ = -1;
    data_.reset();
    empty_ = QString::fromUtf8(kNoRun);
    update();
}

void BasinSketch::setStale(bool stale) {
    if (stale_ == stale)
        return;
    stale_ = stale;
    update();
}

void BasinSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRectF area(rect());
    if (stale_)
        area = paintStaleBand(p, area);
    paintSketch(p, area, data_, separator_, empty_);
}

QImage sketchImage(const std::optional<SketchData>& data, char separator, QSize size, qreal scale,
                   const QFont& font) {
    QImage img(size * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    paintSketch(p, QRectF(QPointF(0, 0), QSizeF(size)), data, separator, QString::fromUtf8(kNoRow));
    p.end();
    return img;
}

} // namespace brolk::ui
