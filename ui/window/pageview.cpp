// Building a page's widgets from its control table, and showing the page
// state in them.

#include "ui/window/pageview.h"

#include "report/qtext.h"

#include "core/numbers.h"
#include "pages/engine.h"
#include "pages/messages.h"
#include "report/pagelayout.h"
#include "ui/window/gridpair.h"
#include "ui/window/gridview.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>

namespace brolk::ui {

using pages::FieldControl;
using pages::FieldKind;
using pages::GridControl;
using pages::PageControls;
using pages::PageId;
using pages::RadioControl;

namespace {

const char* const kTeal = "#008080";

// The symbol of a field as it is labelled: Latin letters of the symbol itself
// in italics, subscripts upright and smaller, Greek letters upright.
QString symbolHtml(const std::string& symbol) {
    QString out;
    int depth = 0; // nesting of <sub>/<sup>
    bool inTag = false;
    bool italic = false;
    QString tag;
    const QString text = qs(symbol);
    for (QChar ch : text) {
        if (inTag) {
            tag += ch;
            if (ch == '>') {
                inTag = false;
                if (tag.startsWith("</"))
                    depth = std::max(0, depth - 1);
                else
                    ++depth;
                out += tag;
            }
            continue;
        }
        if (ch == '<') {
            if (italic) {
                out += "</i>";
                italic = false;
            }
            inTag = true;
            tag = ch;
            continue;
        }
        const bool latin = ch.unicode() < 128 && ch.isLetter();
        if (latin && depth == 0 && !italic) {
            out += "<i>";
            italic = true;
        } else if (!(latin && depth == 0) && italic) {
            out += "</i>";
            italic = false;
        }
        out += ch;
    }
    if (italic)
        out += "</i>";
    return out;
}

// A symbol that is a word caption ("Poc. radku") rather than a quantity.
bool isCaption(const std::string& symbol) {
    return symbol.find(' ') != std::string::npos;
}

QLabel* sectionLabel(const std::string& text) {
    auto* l = new QLabel(qs(text));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QString("color: %1; font-size: 16px; font-weight: bold;").arg(kTeal));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* groupLabel(const std::string& text) {
    auto* l = new QLabel(qs(text));
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet("font-weight: bold;");
    return l;
}

// One line of a radio group whose item carries an edit box: the box stands
// where the item text leaves room for it (after "m=" at the end of the text,
// or over the blanks that follow "t=").
class ItemLine : public QWidget {
  public:
    ItemLine(QRadioButton* button, QLineEdit* edit, QWidget* parent = nullptr)
        : QWidget(parent), button_(button), edit_(edit) {
        button_->setParent(this);
        edit_->setParent(this);
        edit_->raise();
    }

    QSize sizeHint() const override {
        const QRect f = fieldRect();
        const QSize b = button_->sizeHint();
        return {std::max(b.width(), f.right() + 1), std::max(b.height(), f.height())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void resizeEvent(QResizeEvent*) override {
        const QSize b = button_->sizeHint();
        button_->setGeometry(0, (height() - b.height()) / 2, std::max(b.width(), width()),
                             b.height());
        QRect f = fieldRect();
        f.moveTop((height() - f.height()) / 2);
        edit_->setGeometry(f);
    }

  private:
    QRect fieldRect() const {
        QStyleOptionButton opt;
        opt.initFrom(button_);
        opt.text = button_->text();
        const QRect contents =
            button_->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, button_);
        const QFontMetrics fm(button_->font());
        const QString text = button_->text();
        const int h = std::max(edit_->sizeHint().height(), 21);
        const int at = static_cast<int>(text.indexOf("t="));
        if (text.endsWith("m") && at >= 0) {
            // Over the blanks between "t=" and the unit.
            const QString before = text.left(at + 2);
            int blanks = 0;
            while (at + 2 + blanks < text.size() && text.at(at + 2 + blanks) == ' ')
                ++blanks;
            const int x = contents.x() + fm.horizontalAdvance(before) + 3;
            const int w = fm.horizontalAdvance(QString(blanks, ' ')) - 6;
            return {x, 0, std::max(w, 40), h};
        }
        const int x = contents.x() + fm.horizontalAdvance(text) + 6;
        return {x, 0, 65, h};
    }

    QRadioButton* button_;
    QLineEdit* edit_;
};

// What stands on one line of a column: its fields (left to right), or a
// title, or the design button.
} // namespace

struct PageView::Line {
    int y = 0;
    std::vector<const FieldControl*> fields;
    const TitlePlace* title = nullptr;
    bool button = false;
};

PageView::PageView(const PageControls& descr, QWidget* parent)
    : QWidget(parent), descr_(descr), layout_(pageLayout(descr.id)) {
    setObjectName(qs(descr.sheetName + "Page"));
}

void PageView::ensureBuilt() {
    if (built_)
        return;
    built_ = true;
    build();
    if (const pages::State* s = source_) {
        source_ = nullptr;
        display(*s);
    }
    emit built();
    // After the result grid has found its place (in the result tabs).
    orderTabs();
}

// Tab follows the reading order of the page, group by group: band by band
// (the part above the coefficient group, the group with its m and t fields,
// the part below it), in each band the left column down, then the middle
// column down, line by line left to right; then the design button and the
// outputs, the input grid, the result tabs with the result grid, and the
// message field.
void PageView::orderTabs() {
    std::set<std::string> itemFields;
    for (const RadioControl& r : descr_.radios) {
        itemFields.insert(r.item2Field);
        itemFields.insert(r.item3Field);
    }
    std::vector<QWidget*> chain;
    auto fields = [&](Column column, int fromY, int toY) {
        std::vector<const FieldControl*> in;
        for (const FieldControl& f : descr_.fields) {
            const FieldPlace& at = placeOf(f);
            if (at.column == column && at.y >= fromY && at.y < toY &&
                f.kind != FieldKind::Message && !itemFields.count(f.name))
                in.push_back(&f);
        }
        std::stable_sort(in.begin(), in.end(),
                         [this](const FieldControl* a, const FieldControl* b) {
                             const FieldPlace& pa = placeOf(*a);
                             const FieldPlace& pb = placeOf(*b);
                             return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
                         });
        for (const FieldControl* f : in)
            chain.push_back(edits_.at(f->name));
    };
    auto band = [&](int fromY, int toY) {
        fields(Column::Left, fromY, toY);
        fields(Column::Middle, fromY, toY);
    };
    if (descr_.radios.empty()) {
        band(INT_MIN, INT_MAX);
    } else {
        band(INT_MIN, layout_.radioY);
        for (const RadioControl& r : descr_.radios) {
            QButtonGroup* group = radios_.at(r.name);
            for (int i = 0; i < static_cast<int>(r.items.size()); ++i)
                if (QAbstractButton* b = group->button(i))
                    chain.push_back(b);
            for (const std::string* item : {&r.item2Field, &r.item3Field})
                if (QLineEdit* e = edit(*item))
                    chain.push_back(e);
        }
        band(layout_.radioY, INT_MAX);
    }
    if (button_)
        chain.push_back(button_);
    fields(Column::Result, INT_MIN, INT_MAX);
    if (const GridControl* in = pages::inputGrid(descr_))
        chain.push_back(grids_.at(in->name));
    GridView* result = grids_.at(pages::resultGrid(descr_).name);
    for (QWidget* w = result->parentWidget(); w && w != this; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            chain.push_back(tabs->tabBar());
    chain.push_back(result);
    for (const FieldControl& f : descr_.fields)
        if (f.kind == FieldKind::Message)
            chain.push_back(edits_.at(f.name));
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

const FieldPlace& PageView::placeOf(const FieldControl& f) const {
    const FieldPlace* at = layout_.place(f.name);
    if (!at)
        throw std::logic_error("a field without a place on its page: " + f.name);
    return *at;
}

QLineEdit* PageView::edit(const std::string& name) const {
    auto it = edits_.find(name);
    return it == edits_.end() ? nullptr : it->second;
}

GridView* PageView::grid(const std::string& name) const {
    auto it = grids_.find(name);
    return it == grids_.end() ? nullptr : it->second;
}

QButtonGroup* PageView::radio(const std::string& name) const {
    auto it = radios_.find(name);
    return it == radios_.end() ? nullptr : it->second;
}

std::string PageView::radioGroupOf(const QWidget* w) const {
    for (const auto& [name, group] : radios_) {
        for (QAbstractButton* b : group->buttons())
            if (b == w)
                return name;
    }
    return {};
}

// Ctrl+Z and Ctrl+Y in a field are the window's undo and redo of the page,
// not the field's own: the field leaves these keys to the window's menu.
bool PageView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QKeySequence keys(k->keyCombination());
        if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo) ||
            keys == QKeySequence(Qt::CTRL | Qt::Key_Y) ||
            keys == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PageView::addExtraWidget(QWidget* widget, int stretch) {
    placeExtra_(widget, stretch);
}

QLineEdit* PageView::buildEdit(const FieldControl& f) {
    auto* e = new QLineEdit;
    e->setObjectName(qs(f.name));
    const std::string name = f.name;
    switch (f.kind) {
    case FieldKind::Input:
        break;
    case FieldKind::Output:
        // Read-only rather than disabled: the value can be selected and copied.
        e->setReadOnly(true);
        break;
    case FieldKind::Fixed:
        e->setEnabled(false);
        break;
    case FieldKind::Message:
        e->setReadOnly(!placeOf(f).focusable);
        if (!placeOf(f).focusable)
            e->setFocusPolicy(Qt::NoFocus);
        break;
    }
    edits_[name] = e;
    fieldControls_[e] = &f;
    e->installEventFilter(this);
    restyle(e);
    connect(e, &QLineEdit::textChanged, this, [this, e, name](const QString& text) {
        restyle(e);
        if (!showing_)
            emit fieldEdited(name, text);
    });
    return e;
}

// The look of a field follows its kind and its text: outputs look like
// outputs (greyed while stale), a message field is red only while it holds a
// message, an input whose text is not a number is outlined red and says why.
void PageView::restyle(QLineEdit* e) {
    const FieldControl& f = *fieldControls_.at(e);
    QString style;
    QString tip = qs(pages::fieldMeaning(f.name));
    switch (f.kind) {
    case FieldKind::Input: {
        double v = 0;
        int n = 0;
        const std::string text = e->text().toStdString();
        bool ok = true;
        std::string why;
        if (f.reading == core::Reading::Whole) {
            ok = text.empty() || core::tryReadWhole(text, n);
            why = pages::notAWholeNumber(text);
        } else {
            ok = text.empty() || core::tryReadDecimal(text, separator_, v);
            why = pages::notANumber(text);
        }
        if (!ok) {
            style = "QLineEdit { border: 2px solid #d01010; }";
            tip += "\n" + qs(why);
        } else if (const QString border = markBorder(f.name); !border.isEmpty()) {
            style = QString("QLineEdit { %1 }").arg(border);
        }
        break;
    }
    case FieldKind::Output:
    case FieldKind::Fixed: {
        const char* bg = placeOf(f).white ? "white" : "#ebe9e4";
        const char* fg = stale_ ? "#9a9a9a" : "black";
        if (f.kind == FieldKind::Fixed)
            fg = "#505050";
        QString border = markBorder(f.name);
        if (border.isEmpty())
            border = "border: 1px solid #a0a0a0;";
        style = QString("QLineEdit { background: %1; color: %2; %3 }").arg(bg, fg, border);
        break;
    }
    case FieldKind::Message:
        if (!e->text().isEmpty())
            style = "QLineEdit { background: #e0201c; color: white; font-weight: bold; }";
        else
            style = "QLineEdit { background: #ebe9e4; border: 1px solid #c0c0c0; }";
        break;
    }
    if (auto m = marks_.find(f.name); m != marks_.end())
        tip += "\n" + m->second.text;
    if (e->styleSheet() != style)
        e->setStyleSheet(style);
    if (e->toolTip() != tip)
        e->setToolTip(tip);
}

QString PageView::markBorder(const std::string& field) const {
    auto m = marks_.find(field);
    if (m == marks_.end())
        return {};
    return QString("border: 2px %1 %2;")
        .arg(m->second.stale ? "dashed" : "solid", m->second.error ? "#d01010" : "#e0a000");
}

void PageView::setMarks(std::map<std::string, FieldMark> marks) {
    if (marks == marks_)
        return;
    marks_ = std::move(marks);
    for (const auto& [e, f] : fieldControls_)
        restyle(e);
}

void PageView::alignInputAreas(const std::vector<PageView*>& pages) {
    int height = 0;
    for (PageView* p : pages)
        height = std::max(height, p->input_->sizeHint().height());
    for (PageView* p : pages)
        p->input_->setMinimumHeight(height);
}

void PageView::setStale(bool stale) {
    if (stale_ == stale)
        return;
    stale_ = stale;
    if (!built_)
        return; // built greyed
    for (const auto& [e, f] : fieldControls_)
        if (f->kind == FieldKind::Output)
            restyle(e);
    grids_.at(pages::resultGrid(descr_).name)->gridModel()->setStale(stale);
}

void PageView::setSeparator(char separator) {
    separator_ = separator;
    for (const auto& [name, g] : grids_)
        g->gridModel()->setSeparator(separator);
    for (const auto& [e, f] : fieldControls_)
        if (f->kind == FieldKind::Input)
            restyle(e);
}

QGroupBox* PageView::buildRadio(const RadioControl& r) {
    const PageControls* page = pages::pageOf(r.name);
    auto* box = new QGroupBox(qs(r.caption));
    box->setObjectName(qs(r.name));
    auto* group = new QButtonGroup(box);
    group->setObjectName(qs(r.name + "Buttons"));
    auto* v = new QVBoxLayout(box);
    v->setSpacing(2);
    v->setContentsMargins(8, 4, 8, 6);
    for (int i = 0; i < static_cast<int>(r.items.size()); ++i) {
        auto* b = new QRadioButton(qs(r.items[static_cast<std::size_t>(i)]));
        b->setObjectName(qs(r.name + "Item" + std::to_string(i)));
        group->addButton(b, i);
        const std::string* fieldName = i == 2 ? &r.item2Field : i == 3 ? &r.item3Field : nullptr;
        const FieldControl* f = fieldName ? pages::findField(*fieldName) : nullptr;
        if (f && page) {
            v->addWidget(new ItemLine(b, buildEdit(*f)));
        } else {
            v->addWidget(b);
        }
    }
    const std::string name = r.name;
    connect(group, &QButtonGroup::idClicked, this, [this, name](int id) {
        if (!showing_)
            emit radioClicked(name, id);
    });
    radios_[name] = group;
    return box;
}

GridView* PageView::buildGrid(const GridControl& g) {
    const int cols = static_cast<int>(g.headers.size());
    auto* model = new GridModel(g, this);
    model->setSeparator(separator_);
    model->setStale(stale_ && !g.input);
    auto* t = new GridView(model);
    QHeaderView* head = t->horizontalHeader();
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setHighlightSections(false);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(24);
    // The grid is not yet on the page; it will show the page's font.
    const QFontMetrics fm(font());
    // Each column as wide as its header and a number; the jump-kind columns
    // show the word "oddaleny".
    const int base = std::max(fm.horizontalAdvance("0000.00") + 10, 48);
    const int word = fm.horizontalAdvance("oddaleny") + 12;
    std::vector<int> widths;
    int width = 0;
    for (int c = 0; c < cols; ++c) {
        const QString text = qs(g.headers[static_cast<std::size_t>(c)]);
        int w = std::max(base, fm.horizontalAdvance(text) + 8);
        if (text.trimmed() == "typ VS")
            w = std::max(w, word);
        widths.push_back(w);
        width += w;
    }
    t->setColumnWidths(widths);
    const int frame = 2 * t->frameWidth();
    const int scroll = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (g.input) {
        t->setFixedWidth(width + frame + scroll + 1);
    } else {
        // A result grid grows with the window; its columns share the room.
        t->setMinimumWidth(width + frame + scroll + 1);
    }
    t->setMinimumHeight(160);
    const std::string name = g.name;
    if (g.input) {
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        connect(model, &GridModel::cellEdited, this,
                [this, name](int col, int row, const QString& text) {
                    if (!showing_)
                        emit cellEdited(name, col, row, text);
                });
        connect(t, &GridView::pasteRequested, this,
                [this, name](int col, int row, const std::vector<QStringList>& block) {
                    emit cellsPasted(name, col, row, block);
                });
        connect(t, &GridView::clearRequested, this,
                [this, name](int fromCol, int toCol, int fromRow, int toRow) {
                    emit cellsCleared(name, fromCol, toCol, fromRow, toRow);
                });
    } else {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    grids_[g.name] = t;
    return t;
}

std::vector<PageView::Line> PageView::linesOf(Column column, int fromY, int toY) const {
    const PageControls& desc = descr_;
    std::set<std::string> itemFields;
    for (const RadioControl& r : desc.radios) {
        itemFields.insert(r.item2Field);
        itemFields.insert(r.item3Field);
    }
    std::vector<Line> lines;
    auto lineAt = [&](int y) -> Line& {
        for (Line& l : lines)
            if (l.y == y && !l.title && !l.button)
                return l;
        lines.push_back(Line{y, {}, nullptr, false});
        return lines.back();
    };
    for (const FieldControl& f : desc.fields) {
        const FieldPlace& at = placeOf(f);
        if (at.column != column || at.y < fromY || at.y >= toY)
            continue;
        if (f.kind == FieldKind::Message || itemFields.count(f.name))
            continue;
        lineAt(at.y).fields.push_back(&f);
    }
    for (const TitlePlace& t : layout_.titles) {
        if (t.column != column || t.y < fromY || t.y >= toY)
            continue;
        // The input sections head the whole input area, not one column.
        if (t.section && column != Column::Result)
            continue;
        lines.push_back(Line{t.y, {}, &t, false});
    }
    if (column == Column::Result && layout_.buttonY >= fromY && layout_.buttonY < toY)
        lines.push_back(Line{layout_.buttonY, {}, nullptr, true});
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.y < b.y; });
    for (Line& l : lines)
        std::sort(l.fields.begin(), l.fields.end(),
                  [this](const FieldControl* a, const FieldControl* b) {
                      return placeOf(*a).x < placeOf(*b).x;
                  });
    return lines;
}

void PageView::addLine(QGridLayout* g, const Line& line, int row, int baseCol, int span) {
    const PageControls& desc = descr_;
    const bool zmk = !desc.rowCountField.empty();
    if (line.title) {
        QLabel* l =
            line.title->section ? sectionLabel(line.title->text) : groupLabel(line.title->text);
        const Qt::Alignment align = line.title->section && !zmk ? Qt::AlignCenter : Qt::AlignLeft;
        g->addWidget(l, row, baseCol, 1, span, align | Qt::AlignBottom);
        return;
    }
    if (line.button) {
        auto* b = new QPushButton(qs(desc.buttonCaption));
        b->setObjectName(qs(desc.buttonName));
        b->setMinimumWidth(layout_.buttonW);
        b->setEnabled(pages::pageCalculates(desc.id));
        b->setToolTip("Spustí výpočet stránky (F9, Ctrl+Enter).");
        const PageId id = desc.id;
        connect(b, &QPushButton::clicked, this, [this, id] { emit designClicked(id); });
        button_ = b;
        b->setMinimumWidth(std::max(layout_.buttonW, b->sizeHint().width()));
        g->addWidget(b, row, baseCol, 1, span,
                     (zmk ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop);
        return;
    }
    int col = baseCol;
    for (const FieldControl* f : line.fields) {
        if (!f->symbol.empty()) {
            auto* label = new QLabel;
            if (isCaption(f->symbol)) {
                label->setTextFormat(Qt::PlainText);
                label->setText(qs(f->symbol));
            } else {
                label->setTextFormat(Qt::RichText);
                label->setText(QString("<span style=\"font-size:%1px\">%2&nbsp;=</span>")
                                   .arg(symbolPixels())
                                   .arg(symbolHtml(f->symbol)));
            }
            label->setObjectName(qs(f->name + "Label"));
            label->setToolTip(qs(pages::fieldMeaning(f->name)));
            g->addWidget(label, row, col, Qt::AlignRight | Qt::AlignVCenter);
        }
        QLineEdit* e = buildEdit(*f);
        // An output field is wide enough for the word "oddaleny" (the jump
        // kind), whatever the font; the others keep the page's widths.
        const int word = f->kind == FieldKind::Output
                             ? e->fontMetrics().horizontalAdvance(QStringLiteral("oddaleny")) + 14
                             : 0;
        e->setFixedWidth(std::max(placeOf(*f).width, word));
        g->addWidget(e, row, col + 1, Qt::AlignLeft | Qt::AlignVCenter);
        QString unit = qs(f->unit);
        if (!f->note.empty())
            unit += (unit.isEmpty() ? "" : " ") + qs(f->note);
        auto* u = new QLabel(unit);
        u->setTextFormat(Qt::PlainText);
        u->setMinimumWidth(unit.isEmpty() ? 0 : u->sizeHint().width());
        g->addWidget(u, row, col + 2, Qt::AlignLeft | Qt::AlignVCenter);
        col += 3;
    }
}

// The symbols are drawn larger than the text, as on the page of the tables.
int PageView::symbolPixels() const {
    return std::max(15, QFontInfo(font()).pixelSize() * 4 / 3);
}

// One column of lines in a grid of its own. In the result column the lines
// keep the vertical distances of the control table (at least).
QWidget* PageView::buildColumn(Column column, int fromY, int toY) {
    const bool zmk = !descr_.rowCountField.empty();
    const std::vector<Line> lines = linesOf(column, fromY, toY);
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    const int spacing = zmk ? 4 : 6;
    g->setVerticalSpacing(spacing);
    int row = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        addLine(g, line, row, 0, -1);
        if (line.title && !line.title->section && row > 0)
            g->setRowMinimumHeight(row, 26);
        if (column == Column::Result && i + 1 < lines.size())
            g->setRowMinimumHeight(row, std::max(0, lines[i + 1].y - line.y - spacing));
        ++row;
    }
    g->setRowStretch(row, 1);
    return w;
}

// Whether the middle column's lines stand on the lines of the left column
// (the S+M pages compare the downstream channel and the chute line by line;
// the lower part of the weir pages pairs each field with n_k and ζ).
bool PageView::rowsShared(int fromY, int toY) const {
    std::set<int> left;
    for (const Line& l : linesOf(Column::Left, fromY, toY))
        if (!l.fields.empty())
            left.insert(l.y);
    int fields = 0, matched = 0;
    for (const Line& l : linesOf(Column::Middle, fromY, toY)) {
        if (l.fields.empty())
            continue;
        ++fields;
        matched += left.count(l.y) ? 1 : 0;
    }
    return fields > 0 && matched * 4 >= fields * 3;
}

// The left and middle input columns in one grid, line for line: lines of
// the two columns within a few pixels stand on one row, and a gap in one
// column stays a gap.
QWidget* PageView::buildSharedBand(int fromY, int toY) {
    const bool zmk = !descr_.rowCountField.empty();
    struct Entry {
        Line line;
        int column; // 0 left, 1 middle
    };
    std::vector<Entry> entries;
    int slotCount[2] = {1, 1};
    for (int c = 0; c < 2; ++c) {
        for (Line& l : linesOf(c == 0 ? Column::Left : Column::Middle, fromY, toY)) {
            slotCount[c] = std::max(slotCount[c], static_cast<int>(l.fields.size()));
            entries.push_back(Entry{std::move(l), c});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.line.y < b.line.y; });
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(zmk ? 4 : 6);
    const int middleBase = 3 * slotCount[0] + 1;
    g->setColumnMinimumWidth(middleBase - 1, zmk ? 20 : 12);
    // Edit boxes of a column with two fields on a line get one width per
    // slot, so that the second slot stands at one place on every page.
    for (int c = 0; c < 2; ++c) {
        if (slotCount[c] < 2)
            continue;
        const int base = c == 0 ? 0 : middleBase;
        for (int s2 = 0; s2 < slotCount[c]; ++s2) {
            int width = 65;
            for (const Entry& e : entries)
                if (e.column == c && static_cast<int>(e.line.fields.size()) > s2)
                    width = std::max(width,
                                     placeOf(*e.line.fields[static_cast<std::size_t>(s2)]).width);
            g->setColumnMinimumWidth(base + 3 * s2 + 1, width);
            // A unit between two slots ("rad" on one page, none on another)
            // must not move the second slot either.
            if (s2 + 1 < slotCount[c])
                g->setColumnMinimumWidth(base + 3 * s2 + 2,
                                         QFontMetrics(font()).horizontalAdvance("rad"));
        }
    }
    int row = -1;
    int rowY = 0;
    bool used[2] = {false, false};
    for (const Entry& e : entries) {
        if (row < 0 || e.line.y - rowY > 8 || used[e.column]) {
            ++row;
            rowY = e.line.y;
            used[0] = used[1] = false;
        }
        used[e.column] = true;
        const int base = e.column == 0 ? 0 : middleBase;
        const int span = 3 * slotCount[e.column];
        addLine(g, e.line, row, base, span);
        if (e.line.title && row > 0)
            g->setRowMinimumHeight(row, 26);
    }
    // A row with nothing but a title in one column keeps a line's height.
    g->setRowStretch(row + 1, 1);
    g->setColumnStretch(middleBase + 3 * slotCount[1], 1);
    return w;
}

void PageView::build() {
    const PageControls& desc = descr_;
    QWidget* page = this;
    const bool zmk = !desc.rowCountField.empty();

    // The input area: its section title over the left and middle columns,
    // the two columns, and a radio group between their upper and lower parts.
    auto* input = new QWidget;
    input_ = input;
    auto* iv = new QVBoxLayout(input);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(6);
    for (const TitlePlace& t : layout_.titles)
        if (t.section && t.column != Column::Result)
            iv->addWidget(sectionLabel(t.text));
    auto addBand = [&](int fromY, int toY) {
        if (rowsShared(fromY, toY)) {
            iv->addWidget(buildSharedBand(fromY, toY), 0);
            return;
        }
        auto* band = new QHBoxLayout;
        band->setSpacing(zmk ? 24 : 16);
        band->addWidget(buildColumn(Column::Left, fromY, toY), 0, Qt::AlignTop);
        band->addWidget(buildColumn(Column::Middle, fromY, toY), 0, Qt::AlignTop);
        band->addStretch(1);
        iv->addLayout(band);
    };
    if (desc.radios.empty()) {
        addBand(INT_MIN, INT_MAX);
    } else {
        const RadioControl& r = desc.radios.front();
        addBand(INT_MIN, layout_.radioY);
        iv->addWidget(buildRadio(r), 0, Qt::AlignLeft);
        addBand(layout_.radioY, INT_MAX);
    }
    iv->addStretch(1);

    QWidget* result = buildColumn(Column::Result, INT_MIN, INT_MAX);

    if (zmk) {
        auto* g = new QGridLayout(page);
        g->setContentsMargins(12, 8, 12, 8);
        g->setHorizontalSpacing(32);
        g->setVerticalSpacing(12);
        g->addWidget(input, 0, 0, Qt::AlignTop | Qt::AlignLeft);
        g->addWidget(result, 0, 1, Qt::AlignTop | Qt::AlignLeft);
        // The result grid takes the room the window gains. Beside it the
        // input grid, numbered as it is, its rows level with the results.
        GridView* result = buildGrid(pages::resultGrid(desc));
        result->showRowNumbers();
        if (const GridControl* in = pages::inputGrid(desc)) {
            GridView* input = buildGrid(*in);
            input->showRowNumbers();
            auto* holder = new QWidget;
            holder->setObjectName(input->objectName() + "Holder");
            auto* box = new QVBoxLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(input);
            g->addWidget(holder, 1, 0, Qt::AlignLeft);
            new GridPair(input, result, holder);
        }
        g->addWidget(result, 1, 1);
        placeExtra_ = [g](QWidget* w, int stretch) {
            auto* box = qobject_cast<QBoxLayout*>(
                g->itemAtPosition(1, 2) ? g->itemAtPosition(1, 2)->layout() : nullptr);
            if (!box) {
                box = new QHBoxLayout;
                g->addLayout(box, 1, 2);
            }
            box->addWidget(w, stretch);
            g->setColumnStretch(2, stretch);
        };
        g->setRowStretch(1, 1);
        g->setColumnStretch(1, 1);
        return;
    }

    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(6, 6, 6, 8);
    h->setSpacing(6);
    h->addWidget(input, 0);
    h->addWidget(result, 0);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(buildGrid(pages::resultGrid(desc)), 1);
    for (const FieldControl& f : desc.fields)
        if (f.kind == FieldKind::Message)
            right->addWidget(buildEdit(f));
    // The result grid (and its message field) takes the room the window gains.
    h->addLayout(right, 1);
    placeExtra_ = [h](QWidget* w, int stretch) { h->addWidget(w, stretch); };
}

void PageView::display(std::nullptr_t) {
    for (const auto& [name, view] : grids_)
        view->gridModel()->setSource(nullptr);
    source_ = nullptr;
}

void PageView::display(const pages::State& s) {
    if (!built_) {
        source_ = &s; // shown when the page is built
        return;
    }
    const bool was = showing_;
    showing_ = true;
    for (const auto& [name, text] : s.fields) {
        auto it = edits_.find(name);
        if (it != edits_.end() && it->second->text().toStdString() != text) {
            it->second->setText(qs(text));
            // A text wider than its box shows from its beginning ("oddaleny").
            if (it->second->isReadOnly())
                it->second->setCursorPosition(0);
        }
    }
    for (const auto& [name, group] : radios_) {
        auto it = s.radios.find(name);
        const int index = it == s.radios.end() ? -1 : it->second;
        if (group->checkedId() != index) {
            if (index < 0 || !group->button(index)) {
                group->setExclusive(false);
                if (QAbstractButton* b = group->checkedButton())
                    b->setChecked(false);
                group->setExclusive(true);
            } else {
                group->button(index)->setChecked(true);
            }
        }
    }
    for (const auto& [name, view] : grids_) {
        GridModel* model = view->gridModel();
        if (source_ != &s)
            model->setSource(&s);
        else
            model->refresh();
    }
    source_ = &s;
    for (const auto& [name, on] : s.enabled) {
        auto it = edits_.find(name);
        if (it != edits_.end() && it->second->isEnabled() != on)
            it->second->setEnabled(on);
    }
    showing_ = was;
}

} // namespace brolk::ui
