#pragma once
// Input cells that must hold numbers: outlined red while they do not (in the
// table and while one is typed), and blocks pasted into a table checked before
// they are spread over its cells.

#include "pages/controls.h"

#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>
#include <string>
#include <vector>

namespace brolk::ui {

// Whether the text of an input cell is one the project file and the runs
// read: empty, or a number.
bool cellHoldsNumber(const QString& text);

// Draws a red outline around an input cell that does not hold a number, and
// outlines its editor the same way while the text typed is not one.
class CellCheckDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

// The refusal of a block pasted at (col, row) of `grid`, if any: a cell of the
// block holding several values (a row pasted with blanks between its numbers)
// or a block reaching past the table's last column. Nothing is pasted then.
std::optional<std::string> refusedPaste(const pages::GridControl& grid, int col, int row,
                                        const std::vector<QStringList>& block);

} // namespace brolk::ui
