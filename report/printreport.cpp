#include "report/printreport.h"
#include "report/alternativesketch.h"

#include "report/qtext.h"

#include "core/numbers.h"
#include "files/atomic_write.h"
#include "files/csv.h"
#include "files/messages.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "report/basinsketch.h"
#include "report/chartview.h"
#include "report/pagelayout.h"
#include "report/pagination.h"
#include "report/projectsource.h"
#include "report/reportmethod.h"
#include "report/variantschart.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace brolk::ui {

using pages::FieldControl;
using pages::FieldKind;
using pages::PageControls;
using pages::PageId;

namespace {

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// An input as entered, its decimal mark the report's: "1.5" prints as "1,5"
// in a report with decimal commas. A text that is no number stays as it is.
QString regional(std::string_view text, char sep) {
    QString s = qs(text);
    double value = 0;
    if (!core::tryReadDecimal(text, sep, value))
        return s;
    for (QChar& c : s)
        if (c == '.' || c == ',')
            c = QChar(sep);
    return s;
}

// Group titles of the page as an engineer writes them.
QString groupTitle(const std::string& text) {
    static const std::map<std::string, const char*> titles = {
        {"Prutoky", "Průtoky"},
        {"Par. hor. koryta:", "Parametry horního koryta"},
        {"Par. dol. koryta:", "Parametry dolního koryta"},
        {"Par. prelivné konstrukce:", "Parametry přelivné konstrukce"},
        {"Par. prelivne kce:", "Parametry konstrukce"},
        {"Par. skluzu:", "Parametry skluzu"},
        {"Par. mustku:", "Parametry můstku"},
        {"Par. vyvaru:", "Parametry vývaru"},
        {"Parametry vyvaru:", "Parametry vývaru"},
    };
    auto it = titles.find(text);
    return it == titles.end() ? qs(text) : QString::fromUtf8(it->second);
}

// The symbol as rich text: the letters of a quantity in italics.
QString symbolHtml(const FieldControl& f) {
    if (f.symbol.find(' ') != std::string::npos)
        return QStringLiteral("<i>n</i>"); // "Poc. radku": the number of rows
    QString s = qs(f.symbol);
    if (s.endsWith('='))
        s.chop(1);
    return QStringLiteral("<i>%1</i>").arg(s);
}

// The method of the discharge coefficient, with its m or t.
QString methodText(const pages::State& st, const pages::RadioControl& r, char sep) {
    auto it = st.radios.find(r.name);
    const int item = it == st.radios.end() ? -1 : it->second;
    QString caption = QStringLiteral("Součinitel přepadu");
    switch (item) {
    case 0:
        return caption + QStringLiteral(": dle Smetany");
    case 1:
        return caption + QStringLiteral(": dle Scimemiho");
    case 2:
        return caption + QStringLiteral(": zadán, <i>m</i> = %1")
                             .arg(esc(regional(st.field(r.item2Field), sep)));
    case 3:
        return caption +
               QStringLiteral(": dle přepadové výšky, tloušťka přelivné konstrukce <i>t</i> = %1 m")
                   .arg(esc(regional(st.field(r.item3Field), sep)));
    default:
        return caption + QStringLiteral(": nezvolen");
    }
}

} // namespace

QString fieldLabel(const FieldControl& f) {
    // The meanings of the control tables read "Q_max – největší průtok řady
    // [m³/s]": the words between the dash and the unit are the label.
    QString m = QString::fromStdString(pages::fieldMeaning(f.name));
    const QString dash = QStringLiteral(" – ");
    const auto at = m.indexOf(dash);
    if (at >= 0)
        m = m.mid(at + dash.size());
    if (m.endsWith(']')) {
        const auto open = m.lastIndexOf(QStringLiteral(" ["));
        if (open >= 0)
            m.truncate(open);
    }
    return m.isEmpty() ? qs(pages::plainSymbol(f.symbol)) : m;
}

namespace {

// ------------------------------------------------------------------ units

// Lengths are device units (dots of the printer or the PDF writer); fonts
// are given in points and measured on the device.
struct Device {
    QPaintDevice* dev = nullptr;
    double dpi = 300;
    double mm(double v) const { return v * dpi / 25.4; }
    double pt(double v) const { return v * dpi / 72.0; }
};

QFont reportFont(double points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

constexpr double kBodyPoints = 9;
const QColor kGroupBackground(0xe8, 0xee, 0xf4);
const QColor kRuleColor(0x80, 0x80, 0x80);
const QColor kStaleRed(0xc0, 0x1f, 0x1f);

// A rich text laid out for the device at a width; words are never broken.
std::shared_ptr<QTextDocument> richText(const Device& d, const QString& html, const QFont& font,
                                        double width) {
    auto doc = std::make_shared<QTextDocument>();
    doc->documentLayout()->setPaintDevice(d.dev);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    doc->setDefaultTextOption(option);
    doc->setHtml(html);
    doc->setTextWidth(width);
    return doc;
}

void drawRich(QPainter& p, const QTextDocument& doc, QPointF at) {
    p.save();
    p.translate(at);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, p.pen().color());
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

// ------------------------------------------------------------------ tables

struct Cell {
    QString text; // plain text, or rich text when `rich`
    bool rich = false;
    Qt::Alignment align = Qt::AlignLeft;
    QColor color;                       // invalid: black
    std::shared_ptr<QTextDocument> doc; // the rich text laid out
};

struct Row {
    std::vector<Cell> cells; // a single cell spans the table (a group title)
    QColor background;       // invalid: none
    bool bold = false;
    bool keepWithNext = false; // a group title: not at the foot of a page
    double height = 0;
};

// A number keeps its unit or "%" on its line: the blank between them is one
// that does not break ("0,35 m", "12 %", "20,0 m³/s").
QString unitsKept(const QString& text) {
    static const QRegularExpression numberUnit(
        QStringLiteral("(\\d) (%|m³/s|m/s²|m/s|m²|m\\b|mm\\b|rad\\b|s\\b)"));
    QString out = text;
    out.replace(numberUnit, QStringLiteral("\\1\u00A0\\2"));
    return out;
}

Cell plain(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    Cell c;
    c.text = unitsKept(text);
    c.align = align;
    return c;
}

Cell rich(const QString& html, Qt::Alignment align = Qt::AlignLeft) {
    Cell c = plain(html, align);
    c.rich = true;
    return c;
}

// A table drawn line by line. Its columns take given shares of the width,
// or, without them, the room their texts need: no number and no word is
// ever broken, a header may wrap between words, and a table too wide for
// the page is set in a smaller type.
class Table {
  public:
    std::vector<double> shares; // column widths as shares of the width; empty: from the texts
    std::vector<bool> wrap;     // with shares: columns whose plain text may wrap
    std::vector<Row> header;    // repeated at the top of every page
    std::vector<Row> rows;
    bool grid = false; // a line around every cell
    double points = kBodyPoints;

    void layOut(const Device& d, double width);
    double headerHeight() const;
    // The header and rows [first, last) from `at` down.
    void paint(QPainter& p, QPointF at, int first, int last) const;

  private:
    std::size_t columns() const;
    void autoWidths(const Device& d, double width);
    double rowHeight(const Device& d, Row& row, bool isHeader);
    void paintRow(QPainter& p, const Row& row, double y, bool isHeader) const;

    std::vector<double> widths_;
    double pad_ = 0;
    QFont font_, bold_;
};

std::size_t Table::columns() const {
    std::size_t n = shares.size();
    for (const auto* part : {&header, &rows})
        for (const Row& r : *part)
            if (r.cells.size() > 1)
                n = std::max(n, r.cells.size());
    return n;
}

// The widest word of a text.
double widestWord(const QFontMetricsF& fm, const QString& text) {
    double w = 0;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
        w = std::max(w, fm.horizontalAdvance(word));
    return w;
}

void Table::autoWidths(const Device& d, double width) {
    const std::size_t n = columns();
    std::vector<double> least(n), wanted(n);
    // The columns set in `size`: the least width (no number and no word
    // broken) and the width without a wrapped header.
    auto measure = [&](double size) {
        points = size;
        font_ = reportFont(size);
        bold_ = reportFont(size, true);
        pad_ = d.pt(size * 0.3);
        const QFontMetricsF fb(bold_, d.dev);
        std::fill(least.begin(), least.end(), 0.0);
        std::fill(wanted.begin(), wanted.end(), 0.0);
        for (const Row& r : header)
            for (std::size_t c = 0; c < r.cells.size() && r.cells.size() == n; ++c) {
                least[c] = std::max(least[c], widestWord(fb, r.cells[c].text));
                wanted[c] = std::max(wanted[c], fb.horizontalAdvance(r.cells[c].text));
            }
        for (const Row& r : rows)
            for (std::size_t c = 0; c < r.cells.size() && r.cells.size() == n; ++c) {
                // A cell of the design row is bold; room for it in every row.
                const double w = fb.horizontalAdvance(r.cells[c].text);
                least[c] = std::max(least[c], w);
                wanted[c] = std::max(wanted[c], w);
            }
        double sumLeast = 0, sumWanted = 0;
        for (std::size_t c = 0; c < n; ++c) {
            sumLeast += (least[c] += 2 * pad_);
            sumWanted += (wanted[c] += 2 * pad_);
        }
        return std::pair{sumLeast, sumWanted};
    };
    // The largest type down to 7 points in which no header wraps; else the
    // largest down to 6 points in which the table fits with wrapped headers.
    const double body = points;
    double size = -1;
    for (double s = body; s >= 7 && size < 0; s -= 0.5)
        if (measure(s).second <= width)
            size = s;
    for (double s = body; s >= 6 && size < 0; s -= 0.5)
        if (measure(s).first <= width || s - 0.5 < 6)
            size = s;
    measure(size);
    // What is left goes to the headers that would wrap, those that need the
    // least first, so that as few as possible wrap; the rest evenly.
    widths_ = least;
    double spare = width;
    for (double l : least)
        spare -= l;
    std::vector<std::size_t> order(n);
    for (std::size_t c = 0; c < n; ++c)
        order[c] = c;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return wanted[a] - least[a] < wanted[b] - least[b];
    });
    for (std::size_t c : order) {
        const double more = std::clamp(wanted[c] - least[c], 0.0, std::max(spare, 0.0));
        widths_[c] += more;
        spare -= more;
    }
    if (spare > 0)
        for (double& w : widths_)
            w += spare / static_cast<double>(n);
}

double Table::rowHeight(const Device& d, Row& row, bool isHeader) {
    const QFont& font = isHeader || row.bold ? bold_ : font_;
    const QFontMetricsF fm(font, d.dev);
    double h = fm.height();
    double total = 0;
    for (double w : widths_)
        total += w;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        Cell& cell = row.cells[c];
        const double w = (row.cells.size() == 1 ? total : widths_[c]) - 2 * pad_;
        if (cell.rich) {
            cell.doc = richText(d, cell.text, font, std::max(w, 1.0));
            h = std::max(h, cell.doc->size().height());
        } else if (isHeader || row.cells.size() == 1 || (c < wrap.size() && wrap[c])) {
            h = std::max(h, fm.boundingRect(QRectF(0, 0, std::max(w, 1.0), 1e9),
                                            Qt::TextWordWrap | cell.align, cell.text)
                                .height());
        }
    }
    return h + 2 * pad_;
}

void Table::layOut(const Device& d, double width) {
    if (shares.empty()) {
        autoWidths(d, width);
    } else {
        font_ = reportFont(points);
        bold_ = reportFont(points, true);
        pad_ = d.pt(points * 0.3);
        widths_.clear();
        for (double s : shares)
            widths_.push_back(s * width);
    }
    for (Row& r : header)
        r.height = rowHeight(d, r, true);
    for (Row& r : rows)
        r.height = rowHeight(d, r, false);
}

double Table::headerHeight() const {
    double h = 0;
    for (const Row& r : header)
        h += r.height;
    return h;
}

void Table::paintRow(QPainter& p, const Row& row, double y, bool isHeader) const {
    double total = 0;
    for (double w : widths_)
        total += w;
    const QFont& font = isHeader || row.bold ? bold_ : font_;
    p.setFont(font);
    if (row.background.isValid())
        p.fillRect(QRectF(0, y, total, row.height), row.background);
    double x = 0;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        const Cell& cell = row.cells[c];
        const double w = row.cells.size() == 1 ? total : widths_[c];
        const QRectF box(x, y, w, row.height);
        const QRectF inner = box.adjusted(pad_, pad_, -pad_, -pad_);
        p.setPen(cell.color.isValid() ? cell.color : QColor(Qt::black));
        if (cell.doc) {
            const double dx =
                cell.align & Qt::AlignRight ? inner.width() - cell.doc->idealWidth() : 0;
            drawRich(p, *cell.doc,
                     QPointF(inner.left() + std::max(dx, 0.0),
                             inner.top() + (inner.height() - cell.doc->size().height()) / 2));
        } else {
            p.drawText(inner, cell.align | Qt::AlignVCenter | Qt::TextWordWrap, cell.text);
        }
        if (grid) {
            p.setPen(QPen(kRuleColor, 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
        }
        x += w;
    }
}

void Table::paint(QPainter& p, QPointF at, int first, int last) const {
    p.save();
    p.translate(at);
    double y = 0;
    for (const Row& r : header) {
        paintRow(p, r, y, true);
        y += r.height;
    }
    for (int i = first; i < last; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        paintRow(p, r, y, false);
        y += r.height;
    }
    p.restore();
}

// ------------------------------------------------------------------ the report as pieces

// One piece of the column the pages are cut from.
struct Element {
    std::shared_ptr<QTextDocument> text;
    QImage image;
    QSizeF imageSize;
    std::shared_ptr<Table> table;
    Piece piece;
};

class Builder {
  public:
    Builder(const Device& d, double width) : d_(d), width_(width) {}

    void heading(const QString& text, double points = 11) {
        add(QStringLiteral("<b>%1</b>").arg(esc(text)), points, d_.pt(points * 0.9), true);
    }
    // A paragraph `spaceBefore` points below the piece before it.
    void text(const QString& html, double spaceBefore, bool keepWithNext = false) {
        add(html, kBodyPoints, d_.pt(spaceBefore), keepWithNext);
    }
    void image(const QImage& img, QSizeF size) {
        Element e;
        e.image = img;
        e.imageSize = size;
        e.piece.height = size.height();
        e.piece.spaceBefore = d_.pt(3);
        elements_.push_back(std::move(e));
    }
    void table(std::shared_ptr<Table> t) {
        t->layOut(d_, width_);
        Element e;
        e.piece.table = true;
        e.piece.header = t->headerHeight();
        for (const Row& r : t->rows) {
            e.piece.rows.push_back(r.height);
            e.piece.keepRow.push_back(r.keepWithNext);
        }
        e.piece.spaceBefore = d_.pt(3);
        e.table = std::move(t);
        elements_.push_back(std::move(e));
    }

    std::vector<Element>& elements() { return elements_; }

  private:
    void add(const QString& html, double points, double spaceBefore, bool keepWithNext) {
        Element e;
        e.text = richText(d_, unitsKept(html), reportFont(points), width_);
        e.piece.height = e.text->size().height();
        e.piece.spaceBefore = spaceBefore;
        e.piece.keepWithNext = keepWithNext;
        elements_.push_back(std::move(e));
    }

    const Device& d_;
    double width_;
    std::vector<Element> elements_;
};

Row groupRow(const QString& title) {
    Row r;
    r.cells.push_back(rich(QStringLiteral("<b>%1</b>").arg(esc(title))));
    r.background = kGroupBackground;
    r.keepWithNext = true;
    return r;
}

// The label, the symbol, the value and the unit of a field.
Row fieldRow(const FieldControl& f, const QString& value, const QString& unit, bool bold) {
    Row r;
    r.cells.push_back(plain(fieldLabel(f)));
    r.cells.push_back(rich(symbolHtml(f)));
    Cell v =
        value.isEmpty() ? plain(QStringLiteral("—"), Qt::AlignRight) : plain(value, Qt::AlignRight);
    r.cells.push_back(std::move(v));
    r.cells.push_back(plain(unit));
    r.bold = bold;
    return r;
}

std::shared_ptr<Table> fieldTable() {
    auto t = std::make_shared<Table>();
    t->shares = {0.52, 0.12, 0.22, 0.14};
    t->wrap = {true, false, false, true};
    return t;
}

// The project file as the title block names it: its name, whether the
// inputs printed still are the file's, and where it lies.
QString projectFileText(const ReportInput& in) {
    const QString text = projectSourceText({in.projectFile, in.projectExample, in.projectModified});
    if (in.projectFile.isEmpty() || in.projectExample)
        return text;
    if (!in.projectModified)
        return text + QStringLiteral(" (") + in.projectFile + QStringLiteral(")");
    return text + QStringLiteral(" – ") + in.projectFile;
}

QString programText() {
    return QStringLiteral("Brolk %1").arg(QString::fromUtf8(BROLK_VERSION));
}

// Two boxes with room to sign, for who worked the design out and who
// checked it.
void signatureBoxes(Builder& b) {
    auto t = std::make_shared<Table>();
    t->shares = {0.5, 0.5};
    t->grid = true;
    Row r;
    for (const char* who : {"zpracoval", "kontroloval"})
        r.cells.push_back(
            rich(QStringLiteral("<span style=\"color:#606060\">Podpis – %1</span><br><br><br><br>")
                     .arg(QString::fromUtf8(who))));
    t->rows.push_back(std::move(r));
    b.table(std::move(t));
}

void titleBlock(Builder& b, const ReportInput& in, const PageControls& page) {
    b.heading(QStringLiteral("Brolk – návrh vývaru, protokol výpočtu"), 14);
    auto t = std::make_shared<Table>();
    t->shares = {0.3, 0.7};
    t->wrap = {true, true};
    t->grid = true;
    auto line = [&](const QString& label, const QString& value) {
        Row r;
        r.cells.push_back(plain(label));
        r.cells.push_back(plain(value));
        r.cells[0].color = QColor(0x30, 0x30, 0x30);
        t->rows.push_back(std::move(r));
    };
    for (const files::ProjectInfo::Key k : files::kInfoOrder) {
        const std::string text = files::infoText(in.info[k]);
        // The entries added later show only when they hold a text.
        if (k >= files::ProjectInfo::kAlwaysSaved && text.empty())
            continue;
        line(QString::fromUtf8(files::kInfoEntries[k].label), qs(text));
    }
    line(QStringLiteral("Soubor projektu"), projectFileText(in));
    if (!in.projectChanges.isEmpty())
        line(QStringLiteral("Změny proti souboru"), in.projectChanges.join(QStringLiteral("; ")));
    line(QStringLiteral("Otisk zadání"), in.fingerprint.isEmpty()
                                             ? QStringLiteral("nelze určit (zadání nelze uložit)")
                                             : in.fingerprint);
    // The calculation printed; "stránka" is the window's word, not the report's.
    line(QStringLiteral("Výpočet"),
         qs(page.tabCaption) + QStringLiteral(" – ") + qs(pages::pageDescription(in.page)));
    line(QStringLiteral("Program"), programText());
    line(QStringLiteral("Vytvořeno"), in.when.toString(QStringLiteral("d. M. yyyy H:mm")));
    b.table(std::move(t));
    signatureBoxes(b);
}

void methodSection(Builder& b, const ReportInput& in) {
    b.heading(QStringLiteral("Metoda výpočtu"));
    const QStringList paragraphs = methodParagraphs(in.page, in.separator);
    for (const QString& p : paragraphs)
        b.text(p, 3);
}

void inputsSection(Builder& b, const ReportInput& in, const PageControls& page) {
    const pages::State& st = *in.state;
    std::set<std::string> itemFields;
    for (const pages::RadioControl& r : page.radios) {
        itemFields.insert(r.item2Field);
        itemFields.insert(r.item3Field);
    }
    // Each input goes under the last group title above it in its column.
    const PageLayout& layout = pageLayout(page.id);
    std::map<std::string, std::vector<const FieldControl*>> byGroup;
    std::vector<std::string> order;
    for (const FieldControl& f : page.fields) {
        if ((f.kind != FieldKind::Input && f.kind != FieldKind::Fixed) || itemFields.count(f.name))
            continue;
        const FieldPlace* at = layout.place(f.name);
        const TitlePlace* best = nullptr;
        for (const TitlePlace& t : layout.titles)
            if (at && !t.section && t.column == at->column && t.y <= at->y &&
                (!best || t.y > best->y))
                best = &t;
        const std::string g = best ? best->text : std::string();
        if (!byGroup.count(g))
            order.push_back(g);
        byGroup[g].push_back(&f);
    }
    // A side contraction left empty (n_k and ζ both) is no contraction: its
    // rows are left out.
    const pages::Roles& roles = pages::roles(page.id);
    std::set<std::string> unusedContractions;
    for (int k = 0; k < 5; ++k)
        if (!roles.nk[k].empty() && st.field(roles.nk[k]).empty() &&
            st.field(roles.zeta[k]).empty()) {
            unusedContractions.insert(roles.nk[k]);
            unusedContractions.insert(roles.zeta[k]);
        }
    b.heading(QStringLiteral("Zadání"));
    auto t = fieldTable();
    for (const std::string& g : order) {
        t->rows.push_back(groupRow(g.empty() ? QStringLiteral("Obecné") : groupTitle(g)));
        for (const FieldControl* f : byGroup[g])
            if (!unusedContractions.count(f->name))
                t->rows.push_back(
                    fieldRow(*f, regional(st.field(f->name), in.separator), qs(f->unit), false));
    }
    for (const pages::RadioControl& r : page.radios) {
        Row row;
        row.cells.push_back(rich(methodText(st, r, in.separator)));
        t->rows.push_back(std::move(row));
    }
    b.table(std::move(t));
}

void outputsSection(Builder& b, const ReportInput& in, const PageControls& page) {
    const pages::State& st = *in.state;
    auto t = fieldTable();
    for (const FieldControl& f : page.fields) {
        if (f.kind != FieldKind::Output)
            continue;
        QString unit = qs(f.unit);
        if (!f.note.empty())
            unit += (unit.isEmpty() ? "" : " ") + qs(f.note);
        t->rows.push_back(fieldRow(f, qs(st.field(f.name)), unit, false));
        t->rows.back().cells[2].text =
            QStringLiteral("<b>%1</b>").arg(esc(t->rows.back().cells[2].text));
        t->rows.back().cells[2].rich = true;
    }
    if (!t->rows.empty()) {
        b.heading(QStringLiteral("Návrhové hodnoty"));
        b.table(std::move(t));
    }
    if (!page.messageField.empty()) {
        const QString msg = qs(st.field(page.messageField));
        b.text(msg.isEmpty()
                   ? QStringLiteral("Zpráva výpočtu: žádná.")
                   : QStringLiteral("<b>Zpráva výpočtu:</b> <span style=\"color:#b00000\">"
                                    "%1</span>")
                         .arg(esc(msg)),
               4);
    }
}

// Where a finding points: the symbol of its field, its row.
QString findingPlace(const pages::Finding& f) {
    QStringList parts;
    if (f.row >= 1)
        parts << QStringLiteral("řádek %1").arg(f.row);
    if (!f.field.empty()) {
        const FieldControl* control = pages::findField(f.field);
        const std::string symbol = control ? pages::textSymbol(control->symbol) : std::string();
        parts << (symbol.empty() ? qs(f.field) : qs(symbol));
    }
    return parts.join(QStringLiteral(", "));
}

void checksSection(Builder& b, const ReportInput& in) {
    b.heading(QStringLiteral("Kontrola návrhu"));
    if (!in.plot.valid) {
        b.text(QStringLiteral("Výsledky nejsou k dispozici: výpočet neproběhl."), 0);
        return;
    }
    if (in.findings.empty()) {
        b.text(QStringLiteral("Bez nálezů."), 0);
        return;
    }
    auto t = std::make_shared<Table>();
    t->shares = {0.14, 0.2, 0.66};
    t->wrap = {true, true, true};
    for (const pages::Finding& f : in.findings) {
        Row r;
        const pages::ReviewMark* mark = pages::reviewOf(in.info.reviews, in.page, f);
        Cell severity = plain(QString::fromUtf8(pages::severityWord(f.severity)) +
                              (mark ? QStringLiteral(", posouzeno") : QString()));
        if (f.severity == pages::Severity::Error)
            severity.color = QColor(0xb0, 0x00, 0x00);
        else if (f.severity == pages::Severity::Warning)
            severity.color = QColor(0xa0, 0x50, 0x00);
        r.cells.push_back(std::move(severity));
        r.cells.push_back(plain(findingPlace(f)));
        // The finding, what to do, the designer's word on it and where the
        // manual explains the check.
        QString text = qs(f.text);
        if (!f.action.empty())
            text += QStringLiteral(" Co udělat: ") + qs(f.action);
        if (mark)
            text += QStringLiteral(" Posouzeno") +
                    (mark->comment.empty() ? QString() : QStringLiteral(": ") + qs(mark->comment)) +
                    QStringLiteral(".");
        if (const char* section = pages::checkSectionTitle(f.anchor))
            text += QStringLiteral(" (Příručka, kap. 6: „%1“.)").arg(QString::fromUtf8(section));
        r.cells.push_back(plain(text));
        t->rows.push_back(std::move(r));
    }
    b.table(std::move(t));
}

// The classical relations beside the computed values: for information,
// never findings.
void comparisonsSection(Builder& b, const ReportInput& in) {
    if (!in.plot.valid || in.comparisons.empty())
        return;
    b.heading(QStringLiteral("Srovnání s klasickými vztahy"));
    b.text(QStringLiteral("Pro informaci; vypočtenou hodnotu nenahrazují a nejsou nálezy "
                          "kontroly. Vývar je kratší než volný skok."),
           0, true);
    auto t = std::make_shared<Table>();
    t->grid = true;
    t->shares = {0.07, 0.25, 0.1, 0.1, 0.1, 0.38};
    t->wrap = {false, true, false, false, false, true};
    Row head;
    head.background = kGroupBackground;
    for (const char* h : {"řádek", "veličina", "výpočet", "klasicky", "rozdíl", "vztah a zdroj"})
        head.cells.push_back(plain(QString::fromUtf8(h)));
    t->header.push_back(std::move(head));
    for (const pages::Comparison& c : in.comparisons) {
        Row r;
        r.cells.push_back(plain(c.row >= 0 ? QString::number(c.row) : QString(), Qt::AlignRight));
        r.cells.push_back(plain(qs(c.quantity)));
        r.cells.push_back(plain(qs(c.page), Qt::AlignRight));
        r.cells.push_back(plain(qs(c.classical), Qt::AlignRight));
        r.cells.push_back(plain(qs(c.difference), Qt::AlignRight));
        r.cells.push_back(plain(qs(c.relation)));
        t->rows.push_back(std::move(r));
    }
    b.table(std::move(t));
}

// "Varianty vývaru": a row per basin type with its elements or why it does
// not apply below it, the recommendation, and the sections of the
// recommended type and of the one selected in the window.
void alternativesSection(Builder& b, const Device& d, const ReportInput& in, double width) {
    if (!in.plot.valid)
        return;
    // Computed here when the caller brought none.
    const pages::Alternatives alts =
        in.alternatives ? *in.alternatives
        : in.state
            ? pages::designAlternatives(
                  in.plot, pages::alternativesAlpha(in.page, *in.state, in.separator), in.separator)
            : pages::designAlternatives(in.plot, 1.0, in.separator);
    b.heading(QStringLiteral("Varianty vývaru"));
    if (alts.types.empty()) {
        b.text(QStringLiteral("Výpočet nedal přítok do vývaru: varianty nelze navrhnout."), 0);
        return;
    }
    auto t = std::make_shared<Table>();
    const QStringList headers = alternativeHeaders();
    t->shares = {0.2, 0.13, 0.1, 0.09, 0.08, 0.08, 0.1, 0.12};
    t->wrap = {true, true, false, false, false, false, false, false};
    Row h;
    for (int c = 0; c < 8; ++c)
        h.cells.push_back(plain(headers[c], c >= 2 ? Qt::AlignRight : Qt::AlignLeft));
    h.bold = true;
    t->header.push_back(std::move(h));
    for (const pages::Alternative& a : alts.types) {
        const QStringList cells = alternativeCells(a, in.separator);
        Row r;
        for (int c = 0; c < 8; ++c)
            r.cells.push_back(plain(cells[c], c >= 2 ? Qt::AlignRight : Qt::AlignLeft));
        r.bold = a.recommended;
        if (a.recommended)
            r.background = QColor(0xe4, 0xf2, 0xe0);
        const QString more = a.applies ? cells[8] : QStringLiteral("nevyhovuje: ") + cells[9];
        r.keepWithNext = !more.isEmpty();
        t->rows.push_back(std::move(r));
        if (!more.isEmpty()) {
            Row m;
            m.cells.push_back(plain(more));
            if (!a.applies)
                m.cells.back().color = QColor(0x60, 0x60, 0x60);
            t->rows.push_back(std::move(m));
        }
    }
    b.table(std::move(t));
    b.text(esc(qs(alts.recommendation)), 4);
    const double px = std::max(width * 96.0 / d.dpi, 230.0);
    const QSize size(qRound(px), qRound(px * 0.46));
    QFont f = reportFont(kBodyPoints);
    f.setPixelSize(12);
    std::vector<int> shown;
    if (alts.recommended >= 0)
        shown.push_back(alts.recommended);
    if (in.alternativeSelected >= 0 && in.alternativeSelected != alts.recommended &&
        in.alternativeSelected < static_cast<int>(alts.types.size()))
        shown.push_back(in.alternativeSelected);
    for (int i : shown) {
        const pages::Alternative& a = alts.types[static_cast<std::size_t>(i)];
        const auto sketch = alternativeSketch(in.plot, a, in.separator);
        if (!sketch)
            continue;
        b.text(QStringLiteral("<b>Řez: %1%2</b>")
                   .arg(esc(qs(a.name)), a.recommended ? QStringLiteral(" (doporučen)")
                                                       : QStringLiteral(" (vybrán v okně)")),
               4, true);
        b.image(sketchImage(sketch, in.separator, size, 2.5, f), QSizeF(size) * (d.dpi / 96.0));
    }
}

// The result table: on ZMK pages the entered columns (as entered, with the
// report's decimal mark) beside the results of each row.
void tableSection(Builder& b, const ReportInput& in, const PageControls& page) {
    const auto table = files::pageTable(*in.state, page);
    int designRow = -1;
    if (in.plot.valid && in.plot.design >= 0 &&
        in.plot.design < static_cast<int>(in.plot.rows.size()))
        designRow = in.plot.rows[static_cast<std::size_t>(in.plot.design)].row;
    const pages::GridControl* input = pages::inputGrid(page);
    const std::size_t entered = input ? input->headers.size() : 0;
    b.heading(QStringLiteral("Tabulka výsledků"));
    // What the table shows is said above it, so that it never stands alone
    // on a page after the table.
    QStringList intro;
    if (input)
        intro << QStringLiteral("Vlevo zadané měrné křivky, vpravo výsledky řádku.");
    if (designRow > 0)
        intro << QStringLiteral("Tučně: řádek návrhového průtoku.");
    if (!intro.isEmpty())
        b.text(intro.join(' '), 0, true);
    auto t = std::make_shared<Table>();
    t->grid = true;
    for (std::size_t r = 0; r < table.size(); ++r) {
        Row row;
        // The row's number, as the window numbers the rows of its grids.
        row.cells.push_back(
            plain(r == 0 ? QStringLiteral("č.") : QString::number(r), Qt::AlignRight));
        row.cells.front().color = r == 0 ? QColor() : QColor(0x50, 0x50, 0x50);
        for (std::size_t c = 0; c < table[r].size(); ++c) {
            const QString text =
                r > 0 && c < entered ? regional(table[r][c], in.separator) : qs(table[r][c]);
            row.cells.push_back(plain(text, Qt::AlignRight));
        }
        if (r == 0) {
            row.background = kGroupBackground;
            t->header.push_back(std::move(row));
        } else {
            row.bold = static_cast<int>(r) == designRow;
            t->rows.push_back(std::move(row));
        }
    }
    b.table(std::move(t));
}

void picturesSection(Builder& b, const Device& d, const ReportInput& in, double width) {
    if (!in.plot.valid)
        return;
    // Drawn for the width of the text in 96-dpi pixels, at 2.5 times that.
    const double px = std::max(width * 96.0 / d.dpi, 230.0);
    const QSize chartSize(qRound(px), qRound(px * 0.52));
    const QSize sketchSize(qRound(px), qRound(px * 0.46));
    auto onDevice = [&](QSize s) { return QSizeF(s) * (d.dpi / 96.0); };
    // A VMK page: the design row once the run wrote its outputs; a ZMK page
    // the row that needs the deepest basin, unless another was chosen. The
    // chart marks the same row.
    const int row = in.sketchRow >= 0 ? in.sketchRow
                    : pages::pageEntry(in.page).rating == pages::Rating::Computed
                        ? in.plot.design
                        : defaultSketchRow(in.plot);
    const ChartData data = chartData(in.plot, row == in.plot.design ? -1 : row, in.separator);
    if (!data.empty()) {
        b.heading(QStringLiteral("Návrhový graf"));
        b.image(chartImage(data, in.separator, chartSize, 2.5), onDevice(chartSize));
    }
    const auto sketch = sketchData(in.plot, row);
    if (sketch) {
        b.heading(QStringLiteral("Řez vývarem"));
        QFont f = reportFont(kBodyPoints);
        f.setPixelSize(12);
        b.image(sketchImage(sketch, in.separator, sketchSize, 2.5, f), onDevice(sketchSize));
    }
}

// "Varianty zadání": the runs of the page for several values of one input,
// when the user made them; their table and the chart of d and L_v.
void variantsSection(Builder& b, const Device& d, const ReportInput& in, double width) {
    if (!in.variants || in.variants->rows.empty())
        return;
    const pages::Variants& v = *in.variants;
    b.heading(QStringLiteral("Varianty zadání"));
    const pages::FieldControl* f = pages::findField(v.field);
    b.text(QStringLiteral("Výpočet zopakovaný pro hodnoty pole %1 (%2) na kopii zadání; ostatní "
                          "vstupy jako výše. Q, hd, h1, h2, d, Lv%3 návrhového řádku (u měrných "
                          "křivek ZMK řádku s nejhlubším vývarem); počty nálezů kontroly návrhu. "
                          "Tučně zadaná hodnota.")
               .arg(esc(f ? fieldLabel(*f) : qs(v.field)), esc(qs(v.symbol)),
                    v.chute ? QStringLiteral(", Lp") : QString()),
           0, true);
    auto t = std::make_shared<Table>();
    t->grid = true;
    const auto rows = pages::variantTable(v);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row row;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            QString text = r == 0 ? qs(rows[r][c]) : regional(rows[r][c], in.separator);
            if (r > 0 && c == 0) // the value, marked "*" when it is the field's own
                text = regional(v.rows[r - 1].value, in.separator) +
                       (v.rows[r - 1].current ? QStringLiteral(" *") : QString());
            row.cells.push_back(plain(text, Qt::AlignRight));
        }
        if (r == 0) {
            row.background = kGroupBackground;
            t->header.push_back(std::move(row));
        } else {
            row.bold = v.rows[r - 1].current;
            t->rows.push_back(std::move(row));
        }
    }
    b.table(std::move(t));
    for (const pages::VariantRow& r : v.rows)
        if (r.error)
            b.text(esc(QStringLiteral("%1: výpočet skončil chybou: %2")
                           .arg(regional(r.value, in.separator), qs(pages::errorText(*r.error)))),
                   2);
    const double px = std::max(width * 96.0 / d.dpi, 230.0);
    const QSize size(qRound(px), qRound(px * 0.5));
    b.image(variantsChartImage(v, in.separator, size, 2.5), QSizeF(size) * (d.dpi / 96.0));
}

// ------------------------------------------------------------------ pages

struct PageFrame {
    QRectF body;   // where the pieces go
    QRectF band;   // the stale band, empty when the results are current
    QRectF footer; // the footer line
};

PageFrame pageFrame(const Device& d, const QPagedPaintDevice& device, bool stale) {
    const QPageLayout layout = device.pageLayout();
    const int res = device.logicalDpiX();
    const QRectF full = layout.fullRectPixels(res);
    const QRectF paint = layout.paintRectPixels(res);
    // Painter coordinates start at the printable area; margins from the paper.
    const QRectF paper = full.translated(-paint.topLeft());
    QRectF area = paper.adjusted(d.mm(20), d.mm(14), -d.mm(18), -d.mm(12));
    area = area.intersected(QRectF(QPointF(0, 0), paint.size()));
    PageFrame f;
    const double footerH = QFontMetricsF(reportFont(7.5), d.dev).height();
    f.footer = QRectF(area.left(), area.bottom() - footerH, area.width(), footerH);
    double top = area.top();
    if (stale) {
        f.band = QRectF(area.left(), top, area.width(),
                        QFontMetricsF(reportFont(10, true), d.dev).height() * 1.6);
        top = f.band.bottom() + d.mm(3);
    }
    f.body = QRectF(area.left(), top, area.width(), f.footer.top() - d.mm(4) - top);
    return f;
}

void paintDecoration(QPainter& p, const Device& d, const PageFrame& f, const ReportInput& in,
                     int page, int pages) {
    p.save();
    if (!f.band.isEmpty()) {
        p.fillRect(f.band, kStaleRed);
        p.setPen(Qt::white);
        p.setFont(reportFont(10, true));
        p.drawText(f.band, Qt::AlignCenter, QStringLiteral("Výsledky neodpovídají zadání"));
    }
    p.setPen(QPen(kRuleColor, 0));
    p.drawLine(QPointF(f.footer.left(), f.footer.top() - d.mm(1)),
               QPointF(f.footer.right(), f.footer.top() - d.mm(1)));
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setFont(reportFont(7.5));
    const QString akce = qs(files::infoText(in.info[files::ProjectInfo::Akce]));
    QString title =
        programText() + QStringLiteral(" – ") + qs(pages::pageControls(in.page).tabCaption);
    if (!akce.isEmpty())
        title += QStringLiteral(" – ") + akce;
    const QString datum = qs(files::infoText(in.info[files::ProjectInfo::Datum])).trimmed();
    const QString date = datum.isEmpty() ? in.when.toString(QStringLiteral("d. M. yyyy")) : datum;
    QString number = QStringLiteral("strana %1 z %2").arg(page).arg(pages);
    if (!in.fingerprint.isEmpty())
        number = QStringLiteral("otisk zadání %1   ").arg(in.fingerprint) + number;
    const QFontMetricsF fm(p.font(), d.dev);
    const double side = (f.footer.width() - fm.horizontalAdvance(date)) / 2 - d.mm(3);
    p.drawText(f.footer, Qt::AlignRight | Qt::AlignVCenter, number);
    p.drawText(f.footer, Qt::AlignHCenter | Qt::AlignVCenter, date);
    p.drawText(QRectF(f.footer.left(), f.footer.top(), std::max(side, 0.0), f.footer.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(title, Qt::ElideRight, std::max(side, 0.0)));
    p.restore();
}

} // namespace

int printReport(const ReportInput& in, QPagedPaintDevice& device) {
    const PageControls& page = pages::pageControls(in.page);
    Device d;
    d.dev = &device;
    d.dpi = device.logicalDpiY();
    const PageFrame frame = pageFrame(d, device, in.stale);
    const double width = frame.body.width();

    Builder b(d, width);
    titleBlock(b, in, page);
    methodSection(b, in);
    inputsSection(b, in, page);
    outputsSection(b, in, page);
    checksSection(b, in);
    comparisonsSection(b, in);
    picturesSection(b, d, in, width);
    alternativesSection(b, d, in, width);
    tableSection(b, in, page);
    variantsSection(b, d, in, width);

    std::vector<Piece> pieces;
    for (const Element& e : b.elements())
        pieces.push_back(e.piece);
    const auto pages = paginate(pieces, frame.body.height());

    QPainter p;
    if (!p.begin(&device))
        return 0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int count = static_cast<int>(pages.size());
    for (int n = 0; n < count; ++n) {
        if (n > 0)
            device.newPage();
        paintDecoration(p, d, frame, in, n + 1, count);
        p.save();
        p.setClipRect(frame.body.adjusted(-d.mm(1), -d.mm(1), d.mm(1), d.mm(1)));
        for (const Slice& s : pages[static_cast<std::size_t>(n)]) {
            const Element& e = b.elements()[static_cast<std::size_t>(s.piece)];
            const QPointF at(frame.body.left(), frame.body.top() + s.y);
            p.setPen(Qt::black);
            if (e.table)
                e.table->paint(p, at, s.first, s.last);
            else if (e.text)
                drawRich(p, *e.text, at);
            else
                p.drawImage(QRectF(at, e.imageSize), e.image);
        }
        p.restore();
    }
    p.end();
    return count;
}

QByteArray reportPdf(const ReportInput& in) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Brolk – protokol výpočtu %1")
                         .arg(qs(pages::pageControls(in.page).idText)));
        pdf.setCreator(programText());
        printReport(in, pdf);
    }
    return buffer.data();
}

std::optional<QString> writeReportPdf(const ReportInput& in, const QString& path) {
    const QByteArray bytes = reportPdf(in);
    const std::string name = QFile::encodeName(path).toStdString();
    if (auto error = files::errorText(files::writeFileAtomically(name, bytes.toStdString())))
        return QString::fromStdString(*error);
    return std::nullopt;
}

} // namespace brolk::ui
