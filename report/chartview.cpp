#include "report/chartview.h"

#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <utility>

namespace brolk::ui {

namespace {

// Draws a fresh chart of the data, laid out for `size`, into `target`.
// The chart lays itself out from posted events, so a hidden view is given
// its size and those events before it is drawn.
void renderChart(QPainter& painter, const ChartData& data, char separator, QSize size,
                 const QRectF& target) {
    QChartView v(buildChart(data, separator)); // owns the chart
    v.setRenderHint(QPainter::Antialiasing);
    v.setAttribute(Qt::WA_DontShowOnScreen);
    v.resize(size);
    v.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QChart* chart = v.chart();
    chart->scene()->render(&painter, target, chart->geometry());
}

} // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setObjectName("ChartView");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    staleBand_ = new QLabel(QStringLiteral("Výsledky neodpovídají zadání"));
    staleBand_->setObjectName("staleBand");
    staleBand_->setAlignment(Qt::AlignCenter);
    staleBand_->setStyleSheet(QStringLiteral(
        "background-color: #c01f1f; color: white; font-weight: bold; padding: 3px;"));
    staleBand_->hide();
    v->addWidget(staleBand_);
    view_ = new QChartView;
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setContextMenuPolicy(Qt::NoContextMenu); // the widget's own menu
    v->addWidget(view_);
    setToolTip(QStringLiteral("Pravým tlačítkem: uložit graf jako PNG nebo SVG"));
    // The chart is made when it is first seen (see view()). Till then the
    // view asks for the room it asks for with a chart: the scene of a chart
    // is as large as the view.
    view_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(view_->size())));
}

QChartView* ChartView::view() const {
    if (dirty_) {
        dirty_ = false;
        QChart* old = view_->chart();
        drawnSeparator_ = separator_;
        QChart* chart = buildChart(data_, separator_);
        if (data_.empty())
            chart->setTitle(QStringLiteral("Graf se zobrazí po výpočtu."));
        view_->setChart(chart);
        delete old;
    }
    return view_;
}

void ChartView::showEvent(QShowEvent* event) {
    view();
    QWidget::showEvent(event);
}

void ChartView::setPlot(const pages::Plot& plot, char separator, int marked) {
    separator_ = separator;
    show(plot.valid ? chartData(plot, marked, separator) : ChartData{});
}

void ChartView::clear() {
    show(ChartData{});
}

void ChartView::setStale(bool stale) {
    staleBand_->setVisible(stale);
}

bool ChartView::isStale() const {
    return !staleBand_->isHidden();
}

void ChartView::show(ChartData data) {
    // No run shown, and none to show: the chart stays.
    if (data.empty() && !data.markedQ && data_.empty() && !data_.markedQ && !dirty_ &&
        drawnSeparator_ == separator_)
        return;
    data_ = std::move(data);
    dirty_ = true;
    if (isVisible())
        view();
}

std::optional<QString> ChartView::savePng(const QString& path) const {
    const QImage img = chartImage(data_, separator_, view_->size().expandedTo(QSize(640, 400)), 2);
    if (!img.save(path, "PNG"))
        return QStringLiteral("Soubor '%1' nelze uložit.").arg(path);
    return std::nullopt;
}

std::optional<QString> ChartView::saveSvg(const QString& path) const {
    const QSize size = view_->size().expandedTo(QSize(640, 400));
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Návrhový graf"));
    QPainter p;
    if (!p.begin(&svg))
        return QStringLiteral("Soubor '%1' nelze uložit.").arg(path);
    renderChart(p, data_, separator_, size, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return std::nullopt;
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* png = menu.addAction(QStringLiteral("Uložit graf jako PNG…"));
    QAction* svg = menu.addAction(QStringLiteral("Uložit graf jako SVG…"));
    png->setEnabled(!data_.empty());
    svg->setEnabled(!data_.empty());
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == png)
        saveAs(false);
    else if (chosen == svg)
        saveAs(true);
}

void ChartView::saveAs(bool svg) {
    const QString path = QFileDialog::getSaveFileName(
        this, svg ? QStringLiteral("Uložit graf jako SVG") : QStringLiteral("Uložit graf jako PNG"),
        svg ? QStringLiteral("graf.svg") : QStringLiteral("graf.png"),
        svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    const auto error = svg ? saveSvg(path) : savePng(path);
    if (error)
        QMessageBox::critical(this, QStringLiteral("Brolk"), *error);
}

QImage chartImage(const ChartData& data, char separator, QSize size, qreal scale) {
    // Drawn at the full resolution of the image: the chart itself is laid out
    // for `size`, the painter scales it up.
    QImage img((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    renderChart(p, data, separator, size, QRectF(QPointF(0, 0), QSizeF(img.size())));
    p.end();
    return img;
}

} // namespace brolk::ui
