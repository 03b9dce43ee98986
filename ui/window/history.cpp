#include "ui/window/history.h"

#include "report/qtext.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoGroup>
#include <QUndoStack>

namespace brolk::ui {

bool InputChange::empty() const {
    return fields.empty() && radios.empty() && enabled.empty() && cells.empty() &&
           rowCountField.empty() && wholeGrid.empty();
}

PageInputs pageInputs(const pages::State& s, pages::PageId page) {
    PageInputs in;
    const pages::PageControls& p = pages::pageControls(page);
    for (const pages::FieldControl& f : p.fields) {
        if (f.kind != pages::FieldKind::Input)
            continue;
        in.fields[f.name] = s.field(f.name);
        if (auto it = s.enabled.find(f.name); it != s.enabled.end())
            in.enabled[f.name] = it->second;
    }
    for (const pages::RadioControl& r : p.radios)
        if (auto it = s.radios.find(r.name); it != s.radios.end())
            in.radios[r.name] = it->second;
    return in;
}

namespace {

template <typename T>
void differences(const std::map<std::string, T>& before, const std::map<std::string, T>& after,
                 std::vector<InputChange::Step<T>>& out) {
    for (const auto& [name, value] : after) {
        auto it = before.find(name);
        if (it != before.end() && !(it->second == value))
            out.push_back({name, it->second, value});
    }
}

// A change that is typing in one field and nothing else.
const InputChange::Step<std::string>* typing(const InputChange& c) {
    if (c.fields.size() != 1 || !c.radios.empty() || !c.enabled.empty() || !c.cells.empty())
        return nullptr;
    return &c.fields.front();
}

} // namespace

void addDifferences(const PageInputs& before, const PageInputs& after, InputChange& change) {
    differences(before.fields, after.fields, change.fields);
    differences(before.radios, after.radios, change.radios);
    differences(before.enabled, after.enabled, change.enabled);
}

class ChangeCommand : public QUndoCommand {
  public:
    ChangeCommand(History* history, InputChange change, int visit)
        : history_(history), change_(std::move(change)), visit_(visit) {
        setText(qs(change_.what));
    }

    int id() const override { return 1; }

    void undo() override { history_->apply_(change_, true); }

    // The change is already made when it is recorded.
    void redo() override {
        if (recorded_) {
            recorded_ = false;
            return;
        }
        history_->apply_(change_, false);
    }

    // Typing on in the same visit of a field, or leaving a row-count field
    // whose typing this is, extends this change.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ChangeCommand*>(other);
        const auto* mine = typing(change_);
        if (!mine || next->visit_ != visit_ || !change_.rowCountField.empty())
            return false;
        const InputChange& c = next->change_;
        const auto* more = typing(c);
        const bool sameField = more && more->name == mine->name && c.rowCountField.empty();
        const bool rows = c.rowCountField == mine->name && c.cells.empty() && c.radios.empty() &&
                          c.enabled.empty() &&
                          (c.fields.empty() || (more && more->name == mine->name));
        if (!sameField && !rows)
            return false;
        if (more)
            change_.fields.front().after = more->after;
        change_.rowCountField = c.rowCountField;
        if (rows)
            change_.what = c.what;
        setObsolete(change_.fields.front().before == change_.fields.front().after &&
                    change_.rowCountField.empty());
        return true;
    }

  private:
    History* history_;
    InputChange change_;
    int visit_;
    bool recorded_ = true;
};

History::History(Apply apply, QObject* parent)
    : QObject(parent), apply_(std::move(apply)), group_(new QUndoGroup(this)) {
    for (const pages::PageControls& p : pages::allPageControls()) {
        auto* stack = new QUndoStack(group_);
        stack->setUndoLimit(200);
        stacks_[p.id] = stack;
    }
    undo_ = group_->createUndoAction(this, QStringLiteral("&Zpět"));
    redo_ = group_->createRedoAction(this, QStringLiteral("Z&novu"));
    undo_->setObjectName("zpet1");
    redo_->setObjectName("znovu1");
    undo_->setShortcut(QKeySequence::Undo);
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    setCurrentPage(pages::allPageControls().front().id);
}

History::~History() = default;

void History::record(InputChange change, int visit) {
    if (change.empty())
        return;
    const pages::PageId page = change.page;
    stacks_.at(page)->push(new ChangeCommand(this, std::move(change), visit));
}

void History::setCurrentPage(pages::PageId page) {
    group_->setActiveStack(stacks_.at(page));
}

void History::clear() {
    for (auto& [id, stack] : stacks_)
        stack->clear();
}

bool History::canUndo(pages::PageId page) const {
    return stacks_.at(page)->canUndo();
}

QUndoStack* History::stack(pages::PageId page) const {
    return stacks_.at(page);
}

} // namespace brolk::ui
