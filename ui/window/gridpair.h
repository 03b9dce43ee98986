#pragma once
// The input grid and the result grid of a ZMK page side by side, read as one
// table: result row i stands level with input row i at every scroll position
// and window size. The input grid is lowered to the level of the result
// grid's first row whatever stands above that (the tabs "Tabulka", "Graf" …)
// and ends where the result grid's rows end; both have one row height and
// scroll as one; selecting rows in one selects the same rows in the other.
// Nothing of what the grids show changes.

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace brolk::ui {

class GridView;

class GridPair : public QObject {
    Q_OBJECT

  public:
    // `holder` holds the input grid alone in a box layout; the pair sets the
    // margins of that layout. The pair belongs to the holder.
    GridPair(GridView* input, GridView* result, QWidget* holder);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The result grid moves with its parents (a tab widget takes it in
    // later): every widget between it and the page is watched.
    void watch();
    void scheduleAlign();
    void align();
    void follow(GridView* from, GridView* to);

    GridView* input_;
    GridView* result_;
    QWidget* holder_;
    std::vector<QPointer<QWidget>> watched_;
    bool alignPending_ = false;
    bool scrolling_ = false;
    bool selecting_ = false;
};

} // namespace brolk::ui
