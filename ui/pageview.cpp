// Building a page's widgets from its control table, and showing the page
// state in them.

#include "ui/pageview.h"

#include "pages/engine.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <set>

namespace brolk::ui {

using pages::Column;
using pages::FieldKind;
using pages::FieldSpec;
using pages::GridSpec;
using pages::PageId;
using pages::PageSpec;
using pages::RadioSpec;
using pages::TitleSpec;

namespace {

// Converts a standard string to a QString; every label, name and header text taken from the page
// tables goes through this.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Colour of the section titles made by sectionLabel.
const char* const kTeal = "#008080";

// The symbol of a field as it is labelled: Latin letters of the symbol itself
// in italics, subscripts upright and smaller, Greek letters upright.
QString symbolHtml(const std::string& symbol) {
    // Builds the rich text in one pass. Tags in the symbol are copied unchanged and only change
    // the depth. Each plain character is checked for an italic Latin run. For example,
    // "v<sub>s</sub>" becomes "<i>v</i><sub>s</sub>": the 'v' opens italics, the '<' closes them
    // before the tag, and the 's' stays upright at depth 1.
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
                // A closing tag lowers the depth, but never below zero. Any other tag, including
                // one such as "<br>", raises it.
                if (tag.startsWith("</"))
                    depth = std::max(0, depth - 1);
                else
                    ++depth;
                out += tag;
            }
            continue;
        }
        if (ch == '<') {
            // An open italic run must be closed before a tag starts, so that the <i> and
            // <sub>/<sup> tags nest correctly.
            if (italic) {
                out += "</i>";
                italic = false;
            }
            inTag = true;
            tag = ch;
            continue;
        }
        // Only ASCII letters count as Latin. Greek letters, digits and signs end an italic run and
        // stay upright.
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
    // Closes a run that reaches the end of the symbol, such as a bare "Q".
    if (italic)
        out += "</i>";
    return out;
}

// A symbol that is a word caption ("Poc. radku") rather than a quantity.
bool isCaption(const std::string& symbol) {
    // Any blank makes the symbol a caption. buildColumn then shows it as plain text, with no " ="
    // after it.
    return symbol.find(' ') != std::string::npos;
}

// Plain text format, so the title is never read as HTML.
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
    // Both widgets are reparented into the line. raise() keeps the edit above the button, whose
    // geometry spans the full width in resizeEvent and so lies under the edit.
    ItemLine(QRadioButton* button, QLineEdit* edit, QWidget* parent = nullptr)
        : QWidget(parent), button_(button), edit_(edit) {
        button_->setParent(this);
        edit_->setParent(this);
        edit_->raise();
    }

    // The width must reach the right edge of the edit box, even when the button's own hint is
    // narrower.
    QSize sizeHint() const override {
        const QRect f = fieldRect();
        const QSize b = button_->sizeHint();
        return {std::max(b.width(), f.right() + 1), std::max(b.height(), f.height())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    // Button and edit are both centred vertically. The button is at least as wide as the line, so
    // the edit sits over it.
    void resizeEvent(QResizeEvent*) override {
        const QSize b = button_->sizeHint();
        button_->setGeometry(0, (height() - b.height()) / 2, std::max(b.width(), width()),
                             b.height());
        QRect f = fieldRect();
        f.moveTop((height() - f.height()) / 2);
        edit_->setGeometry(f);
    }

  private:
    // The box position is measured from the start of the button's text area
    // (SE_RadioButtonContents) with the button's font. The height is the edit's hint, but at least
    // 21.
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
        // The blank gap is used only when the text ends in "m" and contains "t=". The box then
        // starts 3 px after "t=" and is 6 px narrower than the blanks, but at least 40 px wide.
        // Otherwise the box is 65 px wide and starts 6 px after the whole text.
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
struct Line {
    // Lines with the same y share one Line for their fields. Titles and the button always get a
    // Line of their own.
    int y = 0;
    std::vector<const FieldSpec*> fields;
    const TitleSpec* title = nullptr;
    bool button = false;
};

} // namespace

// build() runs once, here. So placeExtra_ is always set before any addExtraWidget call.
PageView::PageView(const PageSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(qs(spec.sheetName));
    build();
}

// The lookups edit, grid and radio return nullptr for a name that was not built on this page.
QLineEdit* PageView::edit(const std::string& name) const {
    auto it = edits_.find(name);
    return it == edits_.end() ? nullptr : it->second;
}

QTableWidget* PageView::grid(const std::string& name) const {
    auto it = grids_.find(name);
    return it == grids_.end() ? nullptr : it->second;
}

QButtonGroup* PageView::radio(const std::string& name) const {
    auto it = radios_.find(name);
    return it == radios_.end() ? nullptr : it->second;
}

// Linear scan over every group and button. Returns an empty string when w is not a button of any
// radio group.
std::string PageView::radioGroupOf(const QWidget* w) const {
    for (const auto& [name, group] : radios_) {
        for (QAbstractButton* b : group->buttons())
            if (b == w)
                return name;
    }
    return {};
}

// Places the widget by the layout rule chosen in build().
void PageView::addExtraWidget(QWidget* widget, int stretch) {
    placeExtra_(widget, stretch);
}

// Creates an edit for any field kind and registers it under the field name. A later field with the
// same name replaces the earlier entry.
QLineEdit* PageView::buildEdit(const FieldSpec& f) {
    auto* e = new QLineEdit;
    e->setObjectName(qs(f.name));
    const std::string name = f.name;
    switch (f.kind) {
    case FieldKind::Input:
        break;
    case FieldKind::Output:
    case FieldKind::Fixed: {
        // Output and fixed fields are disabled, so the user cannot type in them. They are grey
        // unless the spec asks for white.
        e->setEnabled(false);
        const char* bg = f.white ? "white" : "#ebe9e4";
        e->setStyleSheet(QString("QLineEdit { background: %1; color: #505050; }").arg(bg));
        break;
    }
    case FieldKind::Message:
        // A message line takes focus only when its spec marks it focusable.
        e->setEnabled(f.focusable);
        e->setStyleSheet("QLineEdit { background: #e0201c; color: white; font-weight: bold; }");
        break;
    }
    edits_[name] = e;
    // textChanged also fires on setText. The showing_ guard keeps display() from reporting its own
    // writes as user edits.
    connect(e, &QLineEdit::textChanged, this, [this, name](const QString& text) {
        if (!showing_)
            emit fieldEdited(name, text);
    });
    return e;
}

QGroupBox* PageView::buildRadio(const RadioSpec& r) {
    // An item gets an edit only when its field is found and the radio's name belongs to a page.
    const PageSpec* page = pages::pageOf(r.name);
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
        // Only items at index 2 and 3 can carry an edit. Their fields are built here, so
        // buildColumn skips them.
        const std::string* fieldName = i == 2 ? &r.item2Field : i == 3 ? &r.item3Field : nullptr;
        const FieldSpec* f = fieldName ? pages::findField(*fieldName) : nullptr;
        if (f && page) {
            v->addWidget(new ItemLine(b, buildEdit(*f)));
        } else {
            v->addWidget(b);
        }
    }
    const std::string name = r.name;
    // The button id is the item index, so radioClicked carries the index of the item.
    connect(group, &QButtonGroup::idClicked, this, [this, name](int id) {
        if (!showing_)
            emit radioClicked(name, id);
    });
    radios_[name] = group;
    return box;
}

QTableWidget* PageView::buildGrid(const GridSpec& g) {
    const int cols = static_cast<int>(g.headers.size());
    // Grid row 0 holds the headers, so the table has one row fewer than initialRows. For example,
    // 6 gives 5 table rows, and 0 or 1 gives none.
    auto* t = new QTableWidget(std::max(0, g.initialRows - 1), cols);
    t->setObjectName(qs(g.name));
    QStringList headers;
    for (const std::string& h : g.headers)
        headers << qs(h);
    t->setHorizontalHeaderLabels(headers);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(24);
    // The grid is not yet on the page; it will show the page's font.
    const QFontMetrics fm(font());
    int width = 0;
    const int base = g.input ? 64 : 65;
    for (int c = 0; c < cols; ++c) {
        // Each column is as wide as its header plus 12 px, but at least 64 px for an input grid
        // and 65 px for a result grid.
        const int w = std::max(base, fm.horizontalAdvance(headers[c]) + 12);
        t->setColumnWidth(c, w);
        width += w;
    }
    const int frame = 2 * t->frameWidth();
    const int scroll = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The fixed width leaves room for the frame and a vertical scroll bar, so the columns never
    // get a horizontal scroll bar.
    t->setFixedWidth(width + frame + scroll + 1);
    t->setMinimumHeight(160);
    if (g.input) {
        t->setSelectionMode(QAbstractItemView::ContiguousSelection);
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        const std::string name = g.name;
        // Table row r is grid row r + 1, because grid row 0 is the header. Edits made while
        // showing_ is set are not reported.
        connect(t, &QTableWidget::itemChanged, this, [this, name](QTableWidgetItem* item) {
            if (!showing_ && item)
                emit cellEdited(name, item->column(), item->row() + 1, item->text());
        });
    } else {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->viewport()->setCursor(Qt::DragMoveCursor);
    }
    grids_[g.name] = t;
    return t;
}

// Collects the fields, titles and button in the y range [fromY, toY) of one column. It sorts them
// by y and lays each line out on a grid row.
QWidget* PageView::buildColumn(Column column, int fromY, int toY) {
    const PageSpec& desc = spec_;
    // Fields that belong to radio items are built by buildRadio, so they are excluded here.
    std::set<std::string> itemFields;
    for (const RadioSpec& r : desc.radios) {
        itemFields.insert(r.item2Field);
        itemFields.insert(r.item3Field);
    }
    // A page with a row-count field uses the tighter layout.
    const bool zmk = !desc.rowCountField.empty();
    std::vector<Line> lines;
    auto lineAt = [&](int y) -> Line& {
        for (Line& l : lines)
            if (l.y == y && !l.title && !l.button)
                return l;
        lines.push_back(Line{y, {}, nullptr, false});
        return lines.back();
    };
    for (const FieldSpec& f : desc.fields) {
        if (f.column != column || f.y < fromY || f.y >= toY)
            continue;
        // Message fields are left out of the columns. In the non-zmk layout, build() puts them
        // under the result grid.
        if (f.kind == FieldKind::Message || itemFields.count(f.name))
            continue;
        lineAt(f.y).fields.push_back(&f);
    }
    for (const TitleSpec& t : desc.titles) {
        if (t.column != column || t.y < fromY || t.y >= toY)
            continue;
        // The input sections head the whole input area, not one column.
        if (t.section && column != Column::Result)
            continue;
        lines.push_back(Line{t.y, {}, &t, false});
    }
    // The design button belongs only to the result column.
    if (column == Column::Result && desc.buttonY >= fromY && desc.buttonY < toY)
        lines.push_back(Line{desc.buttonY, {}, nullptr, true});
    // A stable sort keeps equal y values in insertion order. At the same y, a field line comes
    // before a title, and a title before the button.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.y < b.y; });

    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(zmk ? 4 : 6);
    int row = 0;
    for (const Line& line : lines) {
        if (line.title) {
            QLabel* l =
                line.title->section ? sectionLabel(line.title->text) : groupLabel(line.title->text);
            // A group title below other rows gets at least 26 px, which opens a gap above it.
            if (!line.title->section && row > 0)
                g->setRowMinimumHeight(row, 26);
            const Qt::Alignment align =
                line.title->section && !zmk ? Qt::AlignCenter : Qt::AlignLeft;
            // A column span of -1 stretches the title across all label/edit/unit columns of the
            // grid.
            g->addWidget(l, row, 0, 1, -1, align);
        } else if (line.button) {
            auto* b = new QPushButton(qs(desc.buttonCaption));
            b->setObjectName(qs(desc.buttonName));
            b->setMinimumWidth(desc.buttonW);
            // The button is enabled only for pages the engine can calculate. It is kept in
            // button_.
            b->setEnabled(pages::pageCalculates(desc.id));
            const PageId id = desc.id;
            connect(b, &QPushButton::clicked, this, [this, id] { emit designClicked(id); });
            button_ = b;
            g->addWidget(b, row, 0, 1, -1, zmk ? Qt::AlignLeft : Qt::AlignCenter);
            if (row > 0)
                g->setRowMinimumHeight(row, 40);
        } else {
            std::vector<const FieldSpec*> fs = line.fields;
            // Fields on one line are ordered by their x, left to right.
            std::sort(fs.begin(), fs.end(),
                      [](const FieldSpec* a, const FieldSpec* b) { return a->x < b->x; });
            int col = 0;
            // Each field takes three grid columns: the symbol label, the edit, then the unit and
            // note. The next field starts 3 columns further on.
            for (const FieldSpec* f : fs) {
                if (!f->symbol.empty()) {
                    auto* label = new QLabel;
                    if (isCaption(f->symbol)) {
                        label->setTextFormat(Qt::PlainText);
                        label->setText(qs(f->symbol));
                    } else {
                        label->setTextFormat(Qt::RichText);
                        label->setText(QString("<span style=\"font-size:15px\">%1&nbsp;=</span>")
                                           .arg(symbolHtml(f->symbol)));
                    }
                    label->setObjectName(qs(f->name + "Label"));
                    g->addWidget(label, row, col, Qt::AlignRight | Qt::AlignVCenter);
                }
                QLineEdit* e = buildEdit(*f);
                e->setFixedWidth(f->width);
                g->addWidget(e, row, col + 1);
                QString unit = qs(f->unit);
                if (!f->note.empty())
                    unit += (unit.isEmpty() ? "" : " ") + qs(f->note);
                auto* u = new QLabel(unit);
                u->setTextFormat(Qt::PlainText);
                // A non-empty unit label keeps its text width, so the layout cannot squeeze it.
                u->setMinimumWidth(unit.isEmpty() ? 0 : u->sizeHint().width());
                g->addWidget(u, row, col + 2, Qt::AlignLeft | Qt::AlignVCenter);
                col += 3;
            }
        }
        ++row;
    }
    // The stretch row below the last line keeps every line packed at the top.
    g->setRowStretch(row, 1);
    return w;
}

void PageView::build() {
    const PageSpec& desc = spec_;
    QWidget* page = this;
    // zmk selects a grid page layout with input and result tables, instead of the single row of
    // columns.
    const bool zmk = !desc.rowCountField.empty();

    // The input area: its section title over the left and middle columns,
    // the two columns, and a radio group between their upper and lower parts.
    auto* input = new QWidget;
    auto* iv = new QVBoxLayout(input);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(6);
    // Section titles outside the result column head the whole input area, above the two columns.
    for (const TitleSpec& t : desc.titles)
        if (t.section && t.column != Column::Result)
            iv->addWidget(sectionLabel(t.text));
    auto addBand = [&](int fromY, int toY) {
        auto* band = new QHBoxLayout;
        band->setSpacing(zmk ? 24 : 16);
        band->addWidget(buildColumn(Column::Left, fromY, toY), 0, Qt::AlignTop);
        band->addWidget(buildColumn(Column::Middle, fromY, toY), 0, Qt::AlignTop);
        band->addStretch(1);
        iv->addLayout(band);
    };
    // Only the first radio group is placed. It splits the columns at its y: fields above r.y go in
    // the upper band, and fields at r.y or below go in the lower band, because toY is exclusive.
    if (desc.radios.empty()) {
        addBand(INT_MIN, INT_MAX);
    } else {
        const RadioSpec& r = desc.radios.front();
        addBand(INT_MIN, r.y);
        iv->addWidget(buildRadio(r), 0, Qt::AlignLeft);
        addBand(r.y, INT_MAX);
    }
    iv->addStretch(1);

    QWidget* result = buildColumn(Column::Result, INT_MIN, INT_MAX);

    // Row 0 holds the inputs and the result column. Row 1 holds the input grid, if the page has
    // one, and the result grid. Column 2 of row 1 takes the extra widgets and the spare width.
    if (zmk) {
        auto* g = new QGridLayout(page);
        g->setContentsMargins(12, 8, 12, 8);
        g->setHorizontalSpacing(32);
        g->setVerticalSpacing(12);
        g->addWidget(input, 0, 0, Qt::AlignTop | Qt::AlignLeft);
        g->addWidget(result, 0, 1, Qt::AlignTop | Qt::AlignLeft);
        const GridSpec* in = pages::inputGrid(desc);
        if (in)
            g->addWidget(buildGrid(*in), 1, 0, Qt::AlignLeft);
        g->addWidget(buildGrid(pages::resultGrid(desc)), 1, 1, Qt::AlignLeft);
        // The first extra widget creates a horizontal box at cell (1, 2). Later widgets are added
        // to the same box.
        placeExtra_ = [g](QWidget* w, int stretch) {
            auto* box = qobject_cast<QBoxLayout*>(
                g->itemAtPosition(1, 2) ? g->itemAtPosition(1, 2)->layout() : nullptr);
            if (!box) {
                box = new QHBoxLayout;
                g->addLayout(box, 1, 2);
            }
            box->addWidget(w, stretch);
        };
        g->setRowStretch(1, 1);
        g->setColumnStretch(2, 1);
        return;
    }

    // The inputs and the results stand side by side, with stretches between them. The result grid
    // and the message lines fill a column on the right.
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(10, 6, 10, 8);
    h->setSpacing(8);
    h->addWidget(input, 0);
    h->addStretch(1);
    h->addWidget(result, 0);
    h->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(buildGrid(pages::resultGrid(desc)), 1);
    for (const FieldSpec& f : desc.fields) {
        if (f.kind == FieldKind::Message) {
            QLineEdit* e = buildEdit(f);
            // Each message line is as wide as the result grid built just above it.
            e->setFixedWidth(grids_.at(pages::resultGrid(desc).name)->width());
            right->addWidget(e);
        }
    }
    h->addLayout(right);
    placeExtra_ = [h](QWidget* w, int stretch) { h->addWidget(w, stretch); };
}

void PageView::showGrid(QTableWidget* t, const pages::Grid& grid) {
    // Grid row 0 gives the header texts, so the table shows rowCount - 1 rows. For example, 4 grid
    // rows give 3 table rows.
    const int rows = std::max(0, grid.rowCount() - 1);
    if (t->rowCount() != rows)
        t->setRowCount(rows);
    for (int c = 0; c < t->columnCount(); ++c) {
        const QString head = qs(grid.cell(c, 0));
        QTableWidgetItem* h = t->horizontalHeaderItem(c);
        if (!h)
            t->setHorizontalHeaderItem(c, new QTableWidgetItem(head));
        else if (h->text() != head)
            h->setText(head);
    }
    // Whether the grid takes input is read back from the edit triggers that buildGrid set.
    const bool editable = t->editTriggers() != QAbstractItemView::NoEditTriggers;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < t->columnCount(); ++c) {
            const std::string& text = grid.cell(c, r + 1);
            QTableWidgetItem* item = t->item(r, c);
            // Empty cells create no item. An existing item is only blanked.
            if (text.empty()) {
                if (item && !item->text().isEmpty())
                    item->setText(QString());
                continue;
            }
            const QString q = qs(text);
            if (!item) {
                item = new QTableWidgetItem(q);
                // A new item in a read-only grid loses its editable flag.
                if (!editable)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                t->setItem(r, c, item);
            } else if (item->text() != q) {
                item->setText(q);
            }
        }
    }
}

void PageView::display(const pages::State& s) {
    // The old flag is restored, not cleared, so a nested call leaves an outer display() still
    // guarded.
    const bool was = showing_;
    showing_ = true;
    for (const auto& [name, text] : s.fields) {
        auto it = edits_.find(name);
        // Only edits whose text differs are written.
        if (it != edits_.end() && it->second->text().toStdString() != text)
            it->second->setText(qs(text));
    }
    for (const auto& [name, group] : radios_) {
        auto it = s.radios.find(name);
        const int index = it == s.radios.end() ? -1 : it->second;
        if (group->checkedId() != index) {
            // A missing state entry, or an index with no button, unchecks the group. An exclusive
            // group does not let its checked button be unchecked, so exclusivity is lifted for
            // that step.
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
    for (const auto& [name, grid] : s.grids) {
        auto it = grids_.find(name);
        if (it != grids_.end())
            showGrid(it->second, grid);
    }
    // Enabled flags apply only to edits. Names of grids or radios in s.enabled are ignored.
    for (const auto& [name, on] : s.enabled) {
        auto it = edits_.find(name);
        if (it != edits_.end() && it->second->isEnabled() != on)
            it->second->setEnabled(on);
    }
    showing_ = was;
}

} // namespace brolk::ui
