#include "ui/window/gridview.h"

#include "ui/window/cellcheck.h"
#include <QPainter>
#include <QStyledItemDelegate>

#include "report/qtext.h"

#include "core/numbers.h"
#include "pages/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace brolk::ui {

namespace {

// Whether a cell shows a number (right-aligned) rather than a word.
bool looksNumeric(std::string_view text) {
    double v = 0;
    return !text.empty() && core::tryReadDecimal(text, '.', v);
}

} // namespace

GridModel::GridModel(const pages::GridControl& descr, QObject* parent)
    : QAbstractTableModel(parent), descr_(descr) {}

const pages::Grid* GridModel::grid() const {
    if (!state_)
        return nullptr;
    auto it = state_->grids.find(descr_.name);
    return it == state_->grids.end() ? nullptr : &it->second;
}

void GridModel::setSource(const pages::State* state) {
    beginResetModel();
    state_ = state;
    const pages::Grid* g = grid();
    rows_ = g ? std::max(0, g->rowCount() - 1) : 0;
    endResetModel();
}

void GridModel::refresh() {
    const pages::Grid* g = grid();
    const int rows = g ? std::max(0, g->rowCount() - 1) : 0;
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    const int cols = columnCount();
    if (cols > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
        if (rows_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, cols - 1));
    }
}

void GridModel::setStale(bool stale) {
    if (stale_ == stale)
        return;
    stale_ = stale;
    if (rows_ > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::ForegroundRole});
}

QString GridModel::text(int row, int col) const {
    const pages::Grid* g = grid();
    return g ? qs(g->cell(col, row + 1).str()) : QString();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(descr_.headers.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const pages::Grid* g = grid();
    const pages::ShownText shown =
        g ? g->cell(index.column(), index.row() + 1) : pages::ShownText();
    const std::string_view text = shown;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return qs(text);
    case Qt::TextAlignmentRole:
        return looksNumeric(text) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                  : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (stale_)
            return QColor(0x90, 0x90, 0x90);
        return {};
    case kMarkedRole:
        return marked_.count(index.row() + 1) > 0;
    case Qt::BackgroundRole:
    case Qt::ToolTipRole: {
        if (role == Qt::ToolTipRole) {
            auto it = marked_.find(index.row() + 1);
            if (it != marked_.end())
                return it->second;
        }
        // An input cell whose text the run would refuse.
        if (!descr_.input || text.empty())
            return {};
        double v = 0;
        if (core::tryReadDecimal(text, separator_, v))
            return {};
        if (role == Qt::BackgroundRole)
            return QColor(0xff, 0xd8, 0xd8);
        return qs(pages::notANumber(text));
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const pages::Grid* g = grid();
        return g ? qs(g->cell(section, 0).str()) : QString();
    }
    if (role == Qt::ToolTipRole)
        return QString::fromStdString(pages::gridColumnMeaning(descr_.name, section));
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (descr_.input && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!descr_.input || !index.isValid() || role != Qt::EditRole)
        return false;
    emit cellEdited(index.column(), index.row() + 1, value.toString());
    emit dataChanged(index, index);
    return true;
}

void GridModel::setMarkedRows(std::map<int, QString> rows) {
    if (rows == marked_)
        return;
    marked_ = std::move(rows);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

namespace {

// The cells of a row that a check found faulty get a red outline, as the
// fields do.
class MarkDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        if (!index.data(GridModel::kMarkedRole).toBool())
            return;
        p->save();
        p->setPen(QPen(QColor(0xd0, 0x00, 0x00), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        p->restore();
    }
};

} // namespace

GridView::GridView(GridModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(model);
    if (model->descr().input)
        setItemDelegate(new MarkDelegate(this));
    setObjectName(QString::fromStdString(model->descr().name));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab and Shift+Tab go from cell to cell of an input grid, and on past
    // its last (first) cell.
    setTabKeyNavigation(model->descr().input);
    setWordWrap(false);
    if (model->descr().input)
        setItemDelegate(new CellCheckDelegate(this));
}

void GridView::setColumnWidths(const std::vector<int>& widths) {
    widths_ = widths;
    spreadColumns();
}

int GridView::minimumColumnsWidth() const {
    int sum = 0;
    for (int w : widths_)
        sum += w;
    return sum;
}

void GridView::showRowNumbers() {
    QHeaderView* numbers = verticalHeader();
    numbers->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numbers->show();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, signal, this, &GridView::fitRowNumbers);
    connect(model_, &QAbstractItemModel::modelReset, this, &GridView::fitRowNumbers);
    fitRowNumbers();
}

// The numbers take the width of the largest one (three digits at least, so
// that a short table does not change width with every row); a grid of
// fixed width grows with them, the least width of another too.
void GridView::fitRowNumbers() {
    const int rows = std::max(model_->rowCount(), 999);
    const QFontMetrics fm(verticalHeader()->font());
    const int width = fm.horizontalAdvance(QString::number(rows)) + 12;
    const int delta = width - rowNumbersWidth_;
    if (delta == 0)
        return;
    rowNumbersWidth_ = width;
    verticalHeader()->setFixedWidth(width);
    if (minimumWidth() == maximumWidth())
        setFixedWidth(minimumWidth() + delta);
    else
        setMinimumWidth(minimumWidth() + delta);
}

void GridView::spreadColumns() {
    if (widths_.empty())
        return;
    const int n = static_cast<int>(widths_.size());
    const int extra = std::max(0, viewport()->width() - minimumColumnsWidth());
    for (int c = 0; c < n; ++c)
        setColumnWidth(c,
                       widths_[static_cast<std::size_t>(c)] + extra / n + (c < extra % n ? 1 : 0));
}

void GridView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    spreadColumns();
}

QString GridView::selectionText() const {
    const QItemSelection sel = selectionModel()->selection();
    if (sel.isEmpty())
        return currentIndex().isValid()
                   ? model_->text(currentIndex().row(), currentIndex().column())
                   : QString();
    const QItemSelectionRange& r = sel.first();
    QString out;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        for (int col = r.left(); col <= r.right(); ++col) {
            if (col > r.left())
                out += '\t';
            out += model_->text(row, col);
        }
        out += '\n';
    }
    return out;
}

std::vector<QStringList> GridView::parseBlock(const QString& text) {
    QString t = text;
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    if (t.endsWith('\n'))
        t.chop(1);
    std::vector<QStringList> block;
    if (t.isEmpty())
        return block;
    for (const QString& line : t.split('\n')) {
        const QChar sep = line.contains('\t') ? QChar('\t') : QChar(';');
        QStringList cells = line.split(sep);
        for (QString& c : cells)
            c = c.trimmed();
        block.push_back(cells);
    }
    return block;
}

void GridView::copySelection() const {
    QApplication::clipboard()->setText(selectionText());
}

void GridView::pasteClipboard() {
    if (!isInput())
        return;
    const QModelIndex at = currentIndex().isValid() ? currentIndex() : model_->index(0, 0);
    const std::vector<QStringList> block = parseBlock(QApplication::clipboard()->text());
    if (!block.empty())
        emit pasteRequested(std::max(0, at.column()), std::max(0, at.row()) + 1, block);
}

void GridView::clearSelection() {
    if (!isInput())
        return;
    const QItemSelection sel = selectionModel()->selection();
    if (sel.isEmpty()) {
        if (currentIndex().isValid())
            emit clearRequested(currentIndex().column(), currentIndex().column(),
                                currentIndex().row() + 1, currentIndex().row() + 1);
        return;
    }
    for (const QItemSelectionRange& r : sel)
        emit clearRequested(r.left(), r.right(), r.top() + 1, r.bottom() + 1);
}

// The window's own shortcuts (F2 opens a project) give way to the grid's
// keys while a grid has the focus.
bool GridView::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A result grid only copies; there F2 stays the menu's.
        const bool inputKey = k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Delete) ||
                              k->key() == Qt::Key_F2;
        if (k->matches(QKeySequence::Copy) || (isInput() && inputKey)) {
            e->accept();
            return true;
        }
    }
    return QTableView::event(e);
}

void GridView::keyPressEvent(QKeyEvent* e) {
    if (tabKeyNavigation() && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QModelIndex at = currentIndex();
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        const int rows = model_->rowCount();
        const int cols = model_->columnCount();
        const bool edge = !at.isValid() ? rows == 0 || cols == 0
                          : back        ? at.row() == 0 && at.column() == 0
                                        : at.row() == rows - 1 && at.column() == cols - 1;
        if (edge) {
            e->ignore(); // the focus moves on to the next control
            return;
        }
    }
    if (state() != QAbstractItemView::EditingState) {
        if (e->matches(QKeySequence::Copy)) {
            copySelection();
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            pasteClipboard();
            return;
        }
        if (e->matches(QKeySequence::Delete) || e->key() == Qt::Key_Delete) {
            clearSelection();
            return;
        }
        if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
            if (isInput() && currentIndex().isValid())
                edit(currentIndex());
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

} // namespace brolk::ui
