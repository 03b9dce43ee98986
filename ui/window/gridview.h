#pragma once
// A grid of a page as a view of the page state: the model reads the cells
// where the state keeps them, so the window holds nothing per cell and a
// grid of a million rows costs what its filled cells cost.

#include "pages/controls.h"
#include "pages/state.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <map>
#include <string>
#include <vector>

namespace brolk::ui {

class GridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    GridModel(const pages::GridControl& descr, QObject* parent = nullptr);

    const pages::GridControl& descr() const { return descr_; }
    // The state whose grid of this name is shown; nullptr shows no rows.
    void setSource(const pages::State* state);
    // Brings the view up to the grid: its row count, headers and cells.
    void refresh();
    // Results that no longer match the inputs are shown greyed.
    void setStale(bool stale);
    bool stale() const { return stale_; }
    void setSeparator(char separator) { separator_ = separator; }

    // The text of a cell; row 0 is the first data row (the page's row 1).
    QString text(int row, int col) const;
    // Rows (as the page counts them) that a check of the inputs found
    // faulty, with the texts of its findings: their cells are outlined red
    // and the texts are their tooltip.
    void setMarkedRows(std::map<int, QString> rows);
    static constexpr int kMarkedRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // The user changed a cell; `row` as the page counts (1 = first data row).
    void cellEdited(int col, int row, const QString& text);

  private:
    const pages::Grid* grid() const;

    const pages::GridControl& descr_;
    const pages::State* state_ = nullptr;
    int rows_ = 0; // data rows the view knows of
    bool stale_ = false;
    char separator_ = '.';
    std::map<int, QString> marked_;
};

// The table of a grid: Ctrl+C copies the selection as tab-separated text;
// on an input grid Ctrl+V pastes a tab- or semicolon-separated block at the
// current cell, Delete empties the selected cells and F2 edits the current
// cell.
class GridView : public QTableView {
    Q_OBJECT

  public:
    GridView(GridModel* model, QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    bool isInput() const { return model_->descr().input; }
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The selected range as rows of tab-separated texts.
    QString selectionText() const;
    // A block of text from a spreadsheet: rows by line, cells by tab or,
    // when a line has no tab, by semicolon.
    static std::vector<QStringList> parseBlock(const QString& text);

    // The narrowest widths of the columns; room beyond them is shared out
    // evenly when the grid grows.
    void setColumnWidths(const std::vector<int>& widths);
    int minimumColumnsWidth() const;

    // Row numbers (1 = first data row) at the left, as wide as the largest
    // number needs; the grid's width grows by theirs.
    void showRowNumbers();

    void copySelection() const;
    void pasteClipboard();
    void clearSelection();

  signals:
    // A block to paste, its top left cell at `row` (1 = first data row).
    void pasteRequested(int col, int row, const std::vector<QStringList>& block);
    // The cells of the given page rows and columns are to be emptied.
    void clearRequested(int fromCol, int toCol, int fromRow, int toRow);

  protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void spreadColumns();
    void fitRowNumbers();

    GridModel* model_;
    std::vector<int> widths_;
    int rowNumbersWidth_ = 0; // 0: no row numbers
};

} // namespace brolk::ui
