#pragma once
// The section of the basin as a widget: the design row of a VMK run, or the
// chosen row of a ZMK table.

#include "pages/plot.h"
#include "report/sketchpainter.h"

#include <QWidget>

#include <memory>

namespace brolk::ui {

class BasinSketch : public QWidget {
    Q_OBJECT

  public:
    explicit BasinSketch(QWidget* parent = nullptr);

    void setPlot(const pages::Plot& plot, char separator);
    // The same with the run's rows shared, not copied.
    void setPlot(std::shared_ptr<const pages::Plot> plot, char separator);
    // A VMK page shows the section of its design row only, once a run has
    // written its outputs; a ZMK page any row.
    void setDesignOnly(bool on) { designOnly_ = on; }
    // Shows row `row` of the plot (index into its rows); -1 the default row.
    void setRow(int row);
    void clear();
    // Results that no longer match the inputs: a red band over the section.
    void setStale(bool stale);
    bool isStale() const { return stale_; }

    int row() const { return row_; }
    const std::optional<SketchData>& data() const { return data_; }
    QSize sizeHint() const override { return {520, 260}; }
    QSize minimumSizeHint() const override { return {260, 150}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::shared_ptr<const pages::Plot> plot_ = std::make_shared<const pages::Plot>();
    int row_ = -1;
    std::optional<SketchData> data_;
    char separator_ = '.';
    bool designOnly_ = false;
    bool stale_ = false;
    QString empty_;
};

// The section of `data` as an image, for the printed report.
QImage sketchImage(const std::optional<SketchData>& data, char separator, QSize size, qreal scale,
                   const QFont& font);

} // namespace brolk::ui
