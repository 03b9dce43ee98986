#pragma once
// The tab "Varianty" beside "Kontrola": the basin alternatives of the page's
// last run, one row per type, and below the table the section of the type
// selected, drawn to scale with its blocks and sill. The alternatives are
// computed away from the window's thread, so that a long table keeps the
// window responsive; the tab says so meanwhile.

#include "pages/alternatives.h"
#include "pages/plot.h"
#include "report/sketchpainter.h"

#include <QWidget>

#include <future>
#include <map>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QTableWidget;
class QTimer;
QT_END_NAMESPACE

namespace brolk::ui {

class AlternativeSection;

class AlternativesView : public QWidget {
    Q_OBJECT

  public:
    explicit AlternativesView(QWidget* parent = nullptr);
    ~AlternativesView() override;

    // Computes the alternatives of `plot` (α of the page for the flow over a
    // sill) and shows them when they are ready.
    void compute(const pages::Plot& plot, double alpha, char separator);
    // The same with the run's rows shared with the window, not copied.
    void compute(std::shared_ptr<const pages::Plot> plot, double alpha, char separator);
    // Shows alternatives computed elsewhere.
    void show(const pages::Plot& plot, pages::Alternatives alternatives, char separator);
    void clear();
    void setStale(bool stale);

    // The alternatives shown; none while they are computed or before a run.
    const std::optional<pages::Alternatives>& alternatives() const { return alts_; }
    bool computing() const { return job_.valid(); }
    // Waits for a computation under way and shows its result.
    void finish();
    // The row of the table selected (index into the types), -1 none.
    int selected() const;
    void select(int type);
    QTableWidget* table() const { return table_; }
    const std::optional<SketchData>& section() const;

  signals:
    // The alternatives of the last compute() are shown.
    void ready();

  private:
    void poll();
    void fill();
    void showSection();

    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
    AlternativeSection* section_ = nullptr;
    QTimer* timer_ = nullptr;
    // The rows the sections need (the governing ones, by their index in the
    // run's rows): a table of a million rows is not held twice.
    void keepRows(const pages::Plot& plot);
    pages::Plot plot_;
    std::map<int, int> rowOf_;                     // run's row index -> index into plot_.rows
    std::shared_ptr<const pages::Plot> computing_; // the run's rows while computed
    std::optional<pages::Alternatives> alts_;
    std::future<pages::Alternatives> job_;
    char separator_ = '.';
    bool stale_ = false;
};

} // namespace brolk::ui
