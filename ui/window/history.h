#pragma once
// Undo and redo of what the user changes on a page: field texts, the
// coefficient group (with the m and t fields it enables and empties), cells
// typed, pasted or deleted, and the row count of an input grid. Each page
// has its own history; the window's Zpět / Znovu act on the current page's.
// A run is no change of the inputs: it is not taken back, the inputs before
// it are.

#include "pages/controls.h"
#include "pages/state.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QUndoGroup;
class QUndoStack;

namespace brolk::ui {

// One change of a page's inputs: what each touched control held before and
// holds after.
struct InputChange {
    template <typename T> struct Step {
        std::string name;
        T before, after;
    };
    struct Cell {
        std::string grid;
        int col = 0;
        int row = 0; // 1 = first data row
        std::string before, after;
    };

    InputChange(pages::PageId id, std::string text) : page(id), what(std::move(text)) {}

    pages::PageId page;
    std::string what; // "změna VMK-OV, σ", "vložení bloku …" (for the menu)
    std::vector<Step<std::string>> fields;
    std::vector<Step<int>> radios;
    std::vector<Step<bool>> enabled;
    std::vector<Cell> cells;
    // Not empty: the grids of the page follow this row-count field (after its
    // text is set on redo and on undo).
    std::string rowCountField;
    // A whole input grid replaced at once (a rating table read from a file,
    // up to a million rows): the grid before and after, instead of its cells.
    std::string wholeGrid;
    std::shared_ptr<const pages::Grid> gridBefore, gridAfter;

    bool empty() const;
};

// The field texts, radio choices and enabled flags of one page's inputs.
struct PageInputs {
    std::map<std::string, std::string> fields;
    std::map<std::string, int> radios;
    std::map<std::string, bool> enabled;
};
PageInputs pageInputs(const pages::State& s, pages::PageId page);
// Adds to `change` every control whose value differs between the two.
void addDifferences(const PageInputs& before, const PageInputs& after, InputChange& change);

class History : public QObject {
    Q_OBJECT

  public:
    // `apply` writes a change back into the window: its before values
    // (undo = true) or its after values.
    using Apply = std::function<void(const InputChange&, bool undo)>;
    History(Apply apply, QObject* parent);
    ~History() override;

    // Records a change the window has already made. Typing in one field
    // within one visit of it (`visit` counts the visits) is one change, and
    // so is a row count with the grids that follow it on leaving the field.
    void record(InputChange change, int visit);
    // The history of the page the user sees.
    void setCurrentPage(pages::PageId page);
    // "Novy" and opening a project: no page can go back any more.
    void clear();

    bool canUndo(pages::PageId page) const;
    QUndoStack* stack(pages::PageId page) const;
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

  private:
    friend class ChangeCommand;
    Apply apply_;
    QUndoGroup* group_;
    std::map<pages::PageId, QUndoStack*> stacks_;
    QAction* undo_;
    QAction* redo_;
};

} // namespace brolk::ui
