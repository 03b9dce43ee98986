#pragma once
// The design chart of a page as a widget: it follows every run of its page,
// clears on "Novy", and saves itself as PNG or SVG from its context menu.

#include "pages/plot.h"
#include "report/designchart.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QChartView;
class QLabel;
class QMenu;
QT_END_NAMESPACE

namespace brolk::ui {

class ChartView : public QWidget {
    Q_OBJECT

  public:
    explicit ChartView(QWidget* parent = nullptr);

    // Shows the curves of a run; `marked` is a row to mark instead of the
    // design row (-1: the design row).
    void setPlot(const pages::Plot& plot, char separator, int marked = -1);
    void clear();
    // Results that no longer match the inputs: a red band over the chart.
    void setStale(bool stale);
    bool isStale() const;

    const ChartData& data() const { return data_; }
    // The view with the chart of the data (made here if it is not yet: a
    // chart not seen is not drawn).
    QChartView* view() const;

    // Saving; the error text when the file cannot be written.
    std::optional<QString> savePng(const QString& path) const;
    std::optional<QString> saveSvg(const QString& path) const;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void show(ChartData data);
    void saveAs(bool svg);

    QChartView* view_ = nullptr;
    QLabel* staleBand_ = nullptr;
    ChartData data_;
    char separator_ = '.';
    mutable bool dirty_ = true; // the view's chart is not that of data_
    mutable char drawnSeparator_ = '.';
};

// Draws the chart of `data` into an image of the given size in logical pixels
// (for the printed report).
QImage chartImage(const ChartData& data, char separator, QSize size, qreal scale);

} // namespace brolk::ui
