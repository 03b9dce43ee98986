#include "ui/window/gridpair.h"

#include "ui/window/gridview.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>

namespace brolk::ui {

GridPair::GridPair(GridView* input, GridView* result, QWidget* holder)
    : QObject(holder), input_(input), result_(result), holder_(holder) {
    // Rows scroll by pixels, so that a row cut at the top of one grid is cut
    // the same way in the other.
    for (GridView* g : {input_, result_})
        g->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto link = [this](GridView* from, GridView* to) {
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, to](int v) {
            if (scrolling_)
                return;
            scrolling_ = true;
            to->verticalScrollBar()->setValue(v);
            scrolling_ = false;
        });
        connect(from->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, from, to] { follow(from, to); });
        connect(from->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, from, to] { follow(from, to); });
    };
    link(input_, result_);
    link(result_, input_);
    for (QWidget* w : {static_cast<QWidget*>(input_), input_->viewport(), result_->viewport()})
        w->installEventFilter(this);
    watch();
}

void GridPair::watch() {
    for (const QPointer<QWidget>& w : watched_)
        if (w)
            w->removeEventFilter(this);
    watched_.clear();
    const QWidget* page = holder_->parentWidget();
    for (QWidget* w = result_; w && w != page; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.emplace_back(w);
    }
    scheduleAlign();
}

bool GridPair::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        if (watched == result_)
            watch();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        scheduleAlign();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Geometry settles in several steps of a layout pass; the margins are set
// once it has.
void GridPair::scheduleAlign() {
    if (alignPending_)
        return;
    alignPending_ = true;
    QMetaObject::invokeMethod(this, &GridPair::align, Qt::QueuedConnection);
}

void GridPair::align() {
    alignPending_ = false;
    // A result grid behind another tab keeps the size it last had; the input
    // grid keeps its margins until the table is shown again.
    if (!result_->isVisible() || !input_->isVisible())
        return;
    QWidget* page = holder_->parentWidget();
    QLayout* box = holder_->layout();
    if (!page || !box)
        return;
    const int inTop = input_->viewport()->mapTo(page, QPoint(0, 0)).y();
    const int resultTop = result_->viewport()->mapTo(page, QPoint(0, 0)).y();
    const int inBottom = inTop + input_->viewport()->height();
    const int resultBottom = resultTop + result_->viewport()->height();
    const QMargins m = box->contentsMargins();
    const int top = std::max(0, m.top() + resultTop - inTop);
    const int bottom = std::max(0, m.bottom() + inBottom - resultBottom);
    if (top != m.top() || bottom != m.bottom())
        box->setContentsMargins(0, top, 0, bottom);
    // Equal viewports have equal ranges; the value follows once they are.
    if (input_->verticalScrollBar()->value() != result_->verticalScrollBar()->value())
        input_->verticalScrollBar()->setValue(result_->verticalScrollBar()->value());
}

// The rows selected in one grid are selected whole in the other, and its
// current row follows.
void GridPair::follow(GridView* from, GridView* to) {
    if (selecting_)
        return;
    selecting_ = true;
    QAbstractItemModel* m = to->model();
    const int rows = m->rowCount();
    const int lastCol = m->columnCount() - 1;
    QItemSelection whole;
    for (const QItemSelectionRange& r : from->selectionModel()->selection()) {
        const int top = std::min(r.top(), rows - 1);
        const int bottom = std::min(r.bottom(), rows - 1);
        if (top >= 0 && lastCol >= 0)
            whole.select(m->index(top, 0), m->index(bottom, lastCol));
    }
    to->selectionModel()->select(whole, QItemSelectionModel::ClearAndSelect);
    const QModelIndex current = from->currentIndex();
    if (current.isValid() && current.row() < rows && lastCol >= 0)
        to->selectionModel()->setCurrentIndex(
            m->index(current.row(), std::clamp(to->currentIndex().column(), 0, lastCol)),
            QItemSelectionModel::NoUpdate);
    selecting_ = false;
}

} // namespace brolk::ui
