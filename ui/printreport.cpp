#include "ui/printreport.h"

#include "ui/qtext.h"

#include "files/atomic_write.h"
#include "files/csv.h"
#include "pages/registry.h"
#include "ui/basinsketch.h"
#include "ui/chartview.h"
#include "ui/pagelayout.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <map>
#include <set>

namespace brolk::ui {

using pages::FieldKind;
using pages::FieldSpec;
using pages::PageId;
using pages::PageSpec;

namespace {

QString esc(const QString& s) {
    return s.toHtmlEscaped();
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
QString symbolHtml(const FieldSpec& f) {
    if (f.symbol.find(' ') != std::string::npos)
        return QStringLiteral("<i>n</i>"); // "Poc. radku": the number of rows
    QString s = qs(f.symbol);
    if (s.endsWith('='))
        s.chop(1);
    return QStringLiteral("<i>%1</i>").arg(s);
}

// The method of the discharge coefficient, with its m or t.
QString methodText(const pages::State& st, const pages::RadioSpec& r) {
    auto it = st.radios.find(r.name);
    const int item = it == st.radios.end() ? -1 : it->second;
    QString caption = QStringLiteral("Součinitel přepadu");
    switch (item) {
    case 0:
        return caption + QStringLiteral(": dle Smetany");
    case 1:
        return caption + QStringLiteral(": dle Scimemiho");
    case 2:
        return caption +
               QStringLiteral(": zadán, <i>m</i> = %1").arg(esc(qs(st.field(r.item2Field))));
    case 3:
        return caption +
               QStringLiteral(": dle přepadové výšky, tloušťka přelivné konstrukce <i>t</i> = %1 m")
                   .arg(esc(qs(st.field(r.item3Field))));
    default:
        return caption + QStringLiteral(": nezvolen");
    }
}

const char* const kTableStyle =
    "border-collapse: collapse; border-color: #808080; margin-top: 2px; margin-bottom: 6px;";

} // namespace

QString fieldLabel(const FieldSpec& f) {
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

QString inputsHtml(const PageSpec& page, const pages::State& st) {
    std::set<std::string> itemFields;
    for (const pages::RadioSpec& r : page.radios) {
        itemFields.insert(r.item2Field);
        itemFields.insert(r.item3Field);
    }
    // Each input goes under the last group title above it in its column.
    const PageLayout& layout = pageLayout(page.id);
    std::map<std::string, std::vector<const FieldSpec*>> byGroup;
    std::vector<std::string> order;
    for (const FieldSpec& f : page.fields) {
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
    QString h = QStringLiteral("<h3>Zadání</h3>");
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" "
                        "style=\"%1\">")
             .arg(kTableStyle);
    auto row = [&](const FieldSpec& f) {
        const QString value = qs(st.field(f.name));
        return QStringLiteral("<tr><td width=\"52%\">%1</td><td width=\"12%\">%2</td>"
                              "<td width=\"22%\" align=\"right\">%3</td><td>&nbsp;%4</td></tr>")
            .arg(esc(fieldLabel(f)), symbolHtml(f),
                 value.isEmpty() ? QStringLiteral("—") : esc(value), esc(qs(f.unit)));
    };
    for (const std::string& g : order) {
        const QString title = g.empty() ? QStringLiteral("Obecné") : groupTitle(g);
        h += QStringLiteral("<tr><td colspan=\"4\" style=\"background-color:#e8eef4\"><b>%1</b>"
                            "</td></tr>")
                 .arg(esc(title));
        for (const FieldSpec* f : byGroup[g])
            h += row(*f);
    }
    for (const pages::RadioSpec& r : page.radios)
        h += QStringLiteral("<tr><td colspan=\"4\">%1</td></tr>").arg(methodText(st, r));
    h += QStringLiteral("</table>");
    return h;
}

QString outputsHtml(const PageSpec& page, const pages::State& st) {
    QString h;
    bool any = false;
    QString rows;
    for (const FieldSpec& f : page.fields) {
        if (f.kind != FieldKind::Output)
            continue;
        any = true;
        const QString value = qs(st.field(f.name));
        QString unit = qs(f.unit);
        if (!f.note.empty())
            unit += (unit.isEmpty() ? "" : " ") + qs(f.note);
        rows +=
            QStringLiteral("<tr><td width=\"52%\">%1</td><td width=\"12%\">%2</td>"
                           "<td width=\"22%\" align=\"right\"><b>%3</b></td><td>&nbsp;%4</td></tr>")
                .arg(esc(fieldLabel(f)), symbolHtml(f),
                     value.isEmpty() ? QStringLiteral("—") : esc(value), esc(unit));
    }
    if (any) {
        h += QStringLiteral("<h3>Návrhové hodnoty</h3>");
        h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" "
                            "style=\"%1\">%2</table>")
                 .arg(kTableStyle, rows);
    }
    if (!page.messageField.empty()) {
        const QString msg = qs(st.field(page.messageField));
        h += msg.isEmpty()
                 ? QStringLiteral("<p>Zpráva výpočtu: žádná.</p>")
                 : QStringLiteral("<p><b>Zpráva výpočtu:</b> <span style=\"color:#b00000\">"
                                  "%1</span></p>")
                       .arg(esc(msg));
    }
    return h;
}

QString tableHtml(const PageSpec& page, const pages::State& st, const pages::Plot& plot) {
    const auto table = files::pageTable(st, page);
    int designRow = -1;
    if (plot.valid && plot.design >= 0 && plot.design < static_cast<int>(plot.rows.size()))
        designRow = plot.rows[static_cast<std::size_t>(plot.design)].row;
    QString h = QStringLiteral("<h3>Tabulka výsledků</h3>");
    if (pages::inputGrid(page))
        h += QStringLiteral("<p>Vlevo zadané měrné křivky, vpravo výsledky řádku.</p>");
    h += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                        "style=\"%1\">")
             .arg(kTableStyle);
    for (std::size_t r = 0; r < table.size(); ++r) {
        if (r == 0)
            h += QStringLiteral("<thead><tr style=\"background-color:#e8eef4\">");
        else
            h += static_cast<int>(r) == designRow
                     ? QStringLiteral("<tr style=\"font-weight:bold\">")
                     : QStringLiteral("<tr>");
        for (const std::string& c : table[r]) {
            const QString cell = esc(qs(c));
            h += r == 0 ? QStringLiteral("<th align=\"right\">%1</th>").arg(cell)
                        : QStringLiteral("<td align=\"right\">%1</td>").arg(cell);
        }
        h += QStringLiteral("</tr>");
        if (r == 0)
            h += QStringLiteral("</thead>");
    }
    h += QStringLiteral("</table>");
    if (designRow > 0)
        h += QStringLiteral("<p>Tučně: řádek návrhového průtoku.</p>");
    return h;
}

QFont reportFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9);
    return f;
}

} // namespace

std::unique_ptr<QTextDocument> reportDocument(const ReportInput& in, QPagedPaintDevice& device) {
    const PageSpec& page = pages::pageSpec(in.page);
    const pages::State& st = *in.state;
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(reportFont());
    doc->setDocumentMargin(0);

    // The images are drawn for the width of the page's text area.
    // QTextDocument::print() keeps 2 cm on each side of the printable area.
    const qreal textMm = device.pageLayout().paintRect(QPageLayout::Millimeter).width() - 40;
    const qreal width = std::max(textMm, 60.0) / 25.4 * 96.0; // document pixels
    const QSize chartSize(qRound(width), qRound(width * 0.52));
    const QSize sketchSize(qRound(width), qRound(width * 0.46));

    QString h;
    h += QStringLiteral("<h2>Brolk – návrh vývaru, protokol výpočtu</h2>");
    h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    h += QStringLiteral("<tr><td>Stránka:&nbsp;</td><td><b>%1</b> (%2)</td></tr>")
             .arg(esc(qs(page.tabCaption)), esc(qs(pages::pageDescription(in.page))));
    h += QStringLiteral("<tr><td>Datum:&nbsp;</td><td>%1</td></tr>")
             .arg(in.when.toString(QStringLiteral("d. M. yyyy H:mm")));
    h += QStringLiteral("<tr><td>Projekt:&nbsp;</td><td>%1</td></tr>")
             .arg(in.projectFile.isEmpty()
                      ? QStringLiteral("neuložený projekt")
                      : esc(QFileInfo(in.projectFile).fileName()) + QStringLiteral(" (") +
                            esc(in.projectFile) + QStringLiteral(")"));
    h += QStringLiteral("</table>");
    h += inputsHtml(page, st);
    h += outputsHtml(page, st);

    if (in.plot.valid) {
        const ChartData data = chartData(in.plot, -1, in.separator);
        if (!data.empty()) {
            h += QStringLiteral("<h3>Návrhový graf</h3>");
            doc->addResource(QTextDocument::ImageResource, QUrl("brolk:chart"),
                             chartImage(data, in.separator, chartSize, 2.5));
            h += QStringLiteral("<p><img src=\"brolk:chart\" width=\"%1\" height=\"%2\"></p>")
                     .arg(chartSize.width())
                     .arg(chartSize.height());
        }
        // A VMK page: the design row once the run wrote its outputs.
        const int row = in.sketchRow >= 0 ? in.sketchRow
                        : pages::pageEntry(in.page).rating == pages::Rating::Computed
                            ? in.plot.design
                            : defaultSketchRow(in.plot);
        const auto sketch = sketchData(in.plot, row);
        if (sketch) {
            h += QStringLiteral("<h3>Řez vývarem</h3>");
            QFont f = reportFont();
            f.setPixelSize(12);
            doc->addResource(QTextDocument::ImageResource, QUrl("brolk:sketch"),
                             sketchImage(sketch, in.separator, sketchSize, 2.5, f));
            h += QStringLiteral("<p><img src=\"brolk:sketch\" width=\"%1\" height=\"%2\"></p>")
                     .arg(sketchSize.width())
                     .arg(sketchSize.height());
        }
    }
    h += tableHtml(page, st, in.plot);
    doc->setHtml(h);
    return doc;
}

void printReport(const ReportInput& in, QPagedPaintDevice& device) {
    const auto doc = reportDocument(in, device);
    doc->print(&device);
}

QByteArray reportPdf(const ReportInput& in) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setResolution(300);
        pdf.setTitle(
            QStringLiteral("Brolk – protokol výpočtu %1").arg(qs(pages::pageSpec(in.page).idText)));
        pdf.setCreator(QStringLiteral("Brolk"));
        printReport(in, pdf);
    }
    return buffer.data();
}

std::optional<QString> writeReportPdf(const ReportInput& in, const QString& path) {
    const QByteArray bytes = reportPdf(in);
    const std::string name = QFile::encodeName(path).toStdString();
    if (auto error = files::writeFileAtomically(name, bytes.toStdString()))
        return QString::fromStdString(*error);
    return std::nullopt;
}

} // namespace brolk::ui
