#pragma once
// The widgets of one calculation page, built from its control table: the
// input columns, the coefficient group, the design button, the output
// fields, the grids and the message field. A page view shows a
// pages::State and reports what the user does through its signals; it
// decides nothing (the main window does).

#include "pages/controls.h"
#include "pages/state.h"
#include "report/pagelayout.h"

#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace brolk::ui {

class GridView;

class PageView : public QWidget {
    Q_OBJECT

  public:
    explicit PageView(const pages::PageControls& descr, QWidget* parent = nullptr);

    const pages::PageControls& descr() const { return descr_; }

    // The widgets are built when the page is first needed: the first page
    // before the window is shown, the others right after its first paint.
    void ensureBuilt();
    bool isBuilt() const { return built_; }

    // The page's controls by window name; nullptr when the page has none.
    QLineEdit* edit(const std::string& name) const;
    GridView* grid(const std::string& name) const;
    QButtonGroup* radio(const std::string& name) const;
    const std::map<std::string, QLineEdit*>& edits() const { return edits_; }
    const std::map<std::string, GridView*>& grids() const { return grids_; }
    const std::map<std::string, QButtonGroup*>& radios() const { return radios_; }

    // The radio group whose item buttons include w, or "" when none.
    std::string radioGroupOf(const QWidget* w) const;
    // The design button (nullptr until the page is built).
    QPushButton* designButton() const { return button_; }
    // What Tab goes through, in the page's reading order.

    // Writes the page's controls from the state, touching only what differs.
    // No signal of the page is emitted meanwhile.
    void display(const pages::State& s);
    // The grids show no state any more (the state is about to go).
    void display(std::nullptr_t);

    // The room to the right of the result grid, for a widget of the page's
    // own (a chart, a sketch). It shares the room the window gains when it
    // grows with the result grid, by its stretch factor.
    void addExtraWidget(QWidget* widget, int stretch = 1);

    // Gives the input areas of like pages one height, so that their grids
    // stand at one place and nothing jumps when the tab changes.
    static void alignInputAreas(const std::vector<PageView*>& pages);

    // Results that no longer match the inputs: outputs and result grid greyed.
    void setStale(bool stale);
    // Findings of the design checks on fields: a red (chyba) or amber
    // (varování) outline, dashed while they belong to stale results, and
    // their texts in the tooltip. An empty map takes them away.
    struct FieldMark {
        bool error = false;
        bool stale = false;
        QString text;
        bool operator==(const FieldMark&) const = default;
    };
    void setMarks(std::map<std::string, FieldMark> marks);
    // The regional decimal separator, for telling numbers in fields and cells.
    void setSeparator(char separator);

  signals:
    // The widgets now exist (once, from ensureBuilt).
    void built();
    void fieldEdited(const std::string& field, const QString& text);
    void radioClicked(const std::string& group, int item);
    void cellEdited(const std::string& grid, int col, int row, const QString& text);
    void designClicked(pages::PageId page);
    // A block pasted into an input grid at col, row (1 = first data row).
    void cellsPasted(const std::string& grid, int col, int row,
                     const std::vector<QStringList>& block);
    // The cells of rows fromRow..toRow, columns fromCol..toCol to be emptied.
    void cellsCleared(const std::string& grid, int fromCol, int toCol, int fromRow, int toRow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Line; // what stands on one line of a column

    void build();
    void orderTabs();
    std::vector<Line> linesOf(Column column, int fromY, int toY) const;
    void addLine(QGridLayout* g, const Line& line, int row, int baseCol, int span);
    QWidget* buildColumn(Column column, int fromY, int toY);
    bool rowsShared(int fromY, int toY) const;
    QWidget* buildSharedBand(int fromY, int toY);
    int symbolPixels() const;
    void restyle(QLineEdit* e);
    QString markBorder(const std::string& field) const;
    QGroupBox* buildRadio(const pages::RadioControl& radio);
    GridView* buildGrid(const pages::GridControl& grid);
    QLineEdit* buildEdit(const pages::FieldControl& field);

    const FieldPlace& placeOf(const pages::FieldControl& f) const;

    const pages::PageControls& descr_;
    const PageLayout& layout_;
    bool built_ = false;
    bool showing_ = false; // widgets are being written from the state
    bool stale_ = false;
    char separator_ = '.';
    std::map<QLineEdit*, const pages::FieldControl*> fieldControls_;
    const pages::State* source_ = nullptr; // the state the grids show
    QPushButton* button_ = nullptr;
    QWidget* input_ = nullptr;                      // the input columns and their titles
    std::function<void(QWidget*, int)> placeExtra_; // see addExtraWidget
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, GridView*> grids_;
    std::map<std::string, QButtonGroup*> radios_;
    std::map<std::string, FieldMark> marks_; // see setMarks
};

} // namespace brolk::ui
