#pragma once
// The widgets of one calculation page, built from its control table: the
// input columns, the coefficient group, the design button, the output
// fields, the grids and the message field. A page view shows a
// pages::State and reports what the user does through its signals; it
// decides nothing (the main window does).

#include "pages/controls.h"
#include "pages/state.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace brolk::ui {

class PageView : public QWidget {
    Q_OBJECT

  public:
    explicit PageView(const pages::PageSpec& spec, QWidget* parent = nullptr);

    const pages::PageSpec& spec() const { return spec_; }

    // The page's controls by window name; nullptr when the page has none.
    QLineEdit* edit(const std::string& name) const;
    QTableWidget* grid(const std::string& name) const;
    QButtonGroup* radio(const std::string& name) const;
    QPushButton* designButton() const { return button_; }
    const std::map<std::string, QLineEdit*>& edits() const { return edits_; }
    const std::map<std::string, QTableWidget*>& grids() const { return grids_; }
    const std::map<std::string, QButtonGroup*>& radios() const { return radios_; }

    // The radio group whose item buttons include w, or "" when none.
    std::string radioGroupOf(const QWidget* w) const;

    // Writes the page's controls from the state, touching only what differs.
    // No signal of the page is emitted meanwhile.
    void display(const pages::State& s);

    // The room beside the result grid of a VMK page, below the result grid
    // of a ZMK page, for a widget of the page's own (a chart, a sketch). It
    // takes a share of the room the window gains when it grows.
    void addExtraWidget(QWidget* widget, int stretch = 1);

  signals:
    void fieldEdited(const std::string& field, const QString& text);
    void radioClicked(const std::string& group, int item);
    void cellEdited(const std::string& grid, int col, int row, const QString& text);
    void designClicked(pages::PageId page);

  private:
    void build();
    QWidget* buildColumn(pages::Column column, int fromY, int toY);
    QGroupBox* buildRadio(const pages::RadioSpec& radio);
    QTableWidget* buildGrid(const pages::GridSpec& grid);
    QLineEdit* buildEdit(const pages::FieldSpec& field);
    void showGrid(QTableWidget* table, const pages::Grid& grid);

    const pages::PageSpec& spec_;
    bool showing_ = false; // widgets are being written from the state
    QPushButton* button_ = nullptr;
    std::function<void(QWidget*, int)> placeExtra_; // see addExtraWidget
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QTableWidget*> grids_;
    std::map<std::string, QButtonGroup*> radios_;
};

} // namespace brolk::ui
