#include "ui/results.h"

#include "files/csv.h"
#include "pages/alternatives.h"
#include "ui/alternativesview.h"
#include "ui/basinsketch.h"
#include "ui/chartview.h"
#include "ui/pageview.h"
#include "ui/printreport.h"
#include "ui/qtext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

namespace brolk::ui {

using pages::PageId;

namespace {

// The findings of the checks, their texts wrapped to the width the table has.
class FindingsTable : public QTableWidget {
  public:
    FindingsTable() : QTableWidget(0, 3) {}

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QTableWidget::resizeEvent(e);
        resizeRowsToContents();
    }
};

} // namespace

Results::Results(QWidget* window, Hooks hooks)
    : QObject(window), window_(window), hooks_(std::move(hooks)) {}

Results::~Results() = default;

void Results::attach(PageView* page) {
    Panel& panel = panels_[page->descr().id];
    panel.page = page;
    panel.zmk = pages::inputGrid(page->descr()) != nullptr;
    if (page->isBuilt())
        setUp(page);
    else
        connect(page, &PageView::built, this, [this, page] { setUp(page); });
}

void Results::setUp(PageView* page) {
    const pages::PageSpec& descr = page->descr();
    const QString gridName = QString::fromStdString(pages::resultGrid(descr).name);
    auto* grid = page->findChild<QAbstractItemView*>(gridName);
    if (!grid || !grid->parentWidget() || !grid->parentWidget()->layout())
        return;
    Panel& panel = panels_[descr.id];
    if (panel.tabs)
        return;
    panel.tabs = new QTabWidget;
    panel.tabs->setObjectName(gridName + "Tabs");
    panel.tabs->setDocumentMode(true);
    panel.chart = new ChartView;
    panel.chart->setObjectName(gridName + "Chart");
    panel.sketch = new BasinSketch;
    panel.sketch->setObjectName(gridName + "Sketch");
    panel.sketch->setDesignOnly(!panel.zmk);

    // The tabs take the grid's place; the grid keeps its width, so the chart
    // and the section get the same room.
    QLayout* layout = grid->parentWidget()->layout();
    const bool fixed = grid->minimumWidth() == grid->maximumWidth();
    delete layout->replaceWidget(grid, panel.tabs);
    panel.tabs->addTab(grid, QStringLiteral("Tabulka"));
    panel.tabs->addTab(panel.chart, QStringLiteral("Graf"));
    panel.tabs->addTab(panel.sketch, QStringLiteral("Řez"));
    // The findings of the checks: severity, where, and the text wrapped to
    // the width the tab has.
    panel.checks = new FindingsTable;
    panel.checks->setObjectName(gridName + "Checks");
    panel.checks->setHorizontalHeaderLabels(
        {QStringLiteral("Závažnost"), QStringLiteral("Kde"), QStringLiteral("Nález")});
    panel.checks->verticalHeader()->hide();
    panel.checks->setShowGrid(false);
    panel.checks->setWordWrap(true);
    panel.checks->setTextElideMode(Qt::ElideNone);
    panel.checks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    panel.checks->setSelectionBehavior(QAbstractItemView::SelectRows);
    panel.checks->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    panel.checks->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel.checks->horizontalHeader()->setStretchLastSection(true);
    panel.checks->setColumnWidth(0, 96);
    panel.checks->setColumnWidth(1, 64);
    panel.tabs->addTab(panel.checks, QStringLiteral("Kontrola"));
    // The basin alternatives beside the page's own design.
    panel.alternatives = new AlternativesView;
    panel.alternatives->setObjectName(gridName + "Alternatives");
    panel.tabs->addTab(panel.alternatives, QStringLiteral("Varianty"));
    if (fixed) {
        panel.tabs->setFixedWidth(grid->maximumWidth() + 2);
    } else if (grid->minimumWidth() > 0) {
        // The tabs take no more room than the grid did: the page keeps the
        // width it has without them.
        const int extra = panel.tabs->minimumSizeHint().width() - grid->minimumWidth();
        if (extra > 0)
            grid->setMinimumWidth(std::max(0, grid->minimumWidth() - extra));
    }

    // A finding double clicked goes to its field or its row.
    const PageId id = descr.id;
    connect(panel.checks, &QTableWidget::itemDoubleClicked, this,
            [this, id](QTableWidgetItem* item) {
                const Panel& p = panels_.at(id);
                const int i = item->data(Qt::UserRole).toInt();
                if (p.findings && i >= 0 && i < static_cast<int>(p.findings->size()))
                    activate(id, (*p.findings)[static_cast<std::size_t>(i)]);
            });

    // On a ZMK page the section and the chart show the row the user picks
    // in the result grid or the input grid.
    if (panel.zmk) {
        for (const pages::GridSpec& g : descr.grids) {
            auto* view = page->findChild<QAbstractItemView*>(QString::fromStdString(g.name));
            if (!view || !view->selectionModel())
                continue;
            connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this, id](const QModelIndex& now) {
                        if (now.isValid())
                            onGridRow(id, now.row());
                    });
        }
    }
    show(panel);
    computeAlternatives(id, panel);
}

void Results::computeAlternatives(PageId page, Panel& p) {
    if (!p.alternatives)
        return;
    if (!p.plot.valid) {
        p.alternatives->clear();
        return;
    }
    const char sep = hooks_.separator();
    p.alternatives->compute(p.plot, pages::alternativesAlpha(page, hooks_.state(), sep), sep);
    p.alternatives->setStale(p.stale);
}

AlternativesView* Results::alternatives(PageId page) const {
    const Panel* p = built(page);
    return p ? p->alternatives : nullptr;
}

void Results::addMenuCommands(QMenu* menu, QAction* before) {
    auto* print = new QAction(QStringLiteral("&Tisk…"), menu);
    print->setObjectName("Tisk1");
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &Results::print);
    auto* pdf = new QAction(QStringLiteral("&Export PDF…"), menu);
    pdf->setObjectName("ExportPdf1");
    connect(pdf, &QAction::triggered, this, &Results::exportPdfDialog);
    auto* csv = new QAction(QStringLiteral("Export &CSV…"), menu);
    csv->setObjectName("ExportCsv1");
    connect(csv, &QAction::triggered, this, &Results::exportCsvDialog);
    menu->insertActions(before, {print, pdf, csv});
    menu->insertSeparator(before);
}

void Results::showRun(PageId page, const pages::Plot& plot) {
    auto it = panels_.find(page);
    if (it == panels_.end())
        return;
    it->second.plot = plot;
    show(it->second);
    computeAlternatives(page, it->second);
}

void Results::show(Panel& p) {
    if (!p.chart)
        return; // the page is not built yet; it shows the plot when it is
    const char sep = hooks_.separator();
    p.sketch->setPlot(p.plot, sep);
    // A ZMK page marks in the chart the row of the section.
    p.chart->setPlot(p.plot, sep, p.zmk ? p.sketch->row() : -1);
    p.chart->setStale(p.stale);
    p.sketch->setStale(p.stale);
    showFindings(p);
}

void Results::setStale(PageId page, bool stale) {
    Panel& p = panels_[page];
    p.stale = stale;
    p.checksStale = stale;
    if (p.chart) {
        p.chart->setStale(stale);
        p.sketch->setStale(stale);
    }
    if (p.alternatives)
        p.alternatives->setStale(stale);
    showFindings(p);
}

void Results::setFindings(PageId page, std::vector<pages::Finding> findings) {
    Panel& p = panels_[page];
    p.findings = std::move(findings);
    p.checksStale = false;
    showFindings(p);
}

namespace {

// Where a finding is: the symbol of its field, or its row.
QString findingPlace(const pages::Finding& f) {
    if (const pages::FieldSpec* descr = pages::findField(f.field))
        return qs(pages::textSymbol(descr->symbol));
    if (f.row >= 0)
        return QStringLiteral("řádek %1").arg(f.row);
    return {};
}

} // namespace

void Results::showFindings(Panel& p) {
    // The fields a "chyba" or a "varování" concerns are outlined, with the
    // texts of their findings in the tooltip.
    std::map<std::string, PageView::FieldMark> marks;
    if (p.findings) {
        for (const pages::Finding& f : *p.findings) {
            const pages::FieldSpec* descr = pages::findField(f.field);
            if (!descr || f.severity == pages::Severity::Note)
                continue;
            PageView::FieldMark& m = marks[f.field];
            m.error = m.error || f.severity == pages::Severity::Error;
            m.stale = p.checksStale;
            m.text += (m.text.isEmpty() ? QString() : QStringLiteral("\n")) +
                      qs(pages::severityWord(f.severity)) + QStringLiteral(": ") + qs(f.text);
        }
    }
    if (p.page)
        p.page->setMarks(std::move(marks));
    if (!p.checks)
        return;

    p.checks->setRowCount(0);
    const int index = p.tabs->indexOf(p.checks);
    if (!p.findings) {
        p.tabs->setTabText(index, QStringLiteral("Kontrola"));
        return;
    }
    p.tabs->setTabText(index, QStringLiteral("Kontrola (%1)").arg(p.findings->size()));
    const QString staleTip = QStringLiteral("Nález patří k předchozímu výpočtu; výsledky "
                                            "neodpovídají zadání.");
    const QColor grey(0x9a, 0x9a, 0x9a);
    QStyle* style = p.checks->style();
    p.checks->setRowCount(static_cast<int>(p.findings->size()));
    for (std::size_t i = 0; i < p.findings->size(); ++i) {
        const pages::Finding& f = (*p.findings)[i];
        QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
        QColor colour(0x50, 0x50, 0x50);
        if (f.severity == pages::Severity::Error) {
            icon = QStyle::SP_MessageBoxCritical;
            colour = QColor(0xb0, 0x00, 0x00);
        } else if (f.severity == pages::Severity::Warning) {
            icon = QStyle::SP_MessageBoxWarning;
            colour = QColor(0xa0, 0x60, 0x00);
        }
        const QString texts[] = {qs(pages::severityWord(f.severity)), findingPlace(f), qs(f.text)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setData(Qt::UserRole, static_cast<int>(i));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setForeground(p.checksStale ? grey : c == 0 ? colour : QColor(Qt::black));
            item->setToolTip(p.checksStale ? staleTip : qs(f.text));
            if (c == 0)
                item->setIcon(style->standardIcon(icon));
            p.checks->setItem(static_cast<int>(i), c, item);
        }
    }
    p.checks->resizeRowsToContents();
}

void Results::activate(PageId page, const pages::Finding& f) {
    auto it = panels_.find(page);
    if (it == panels_.end() || !it->second.page)
        return;
    Panel& p = it->second;
    if (QLineEdit* e = p.page->edit(f.field)) {
        for (QWidget* w = e->parentWidget(); w; w = w->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                scroll->ensureWidgetVisible(e);
                break;
            }
        }
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        return;
    }
    if (f.row < 1)
        return;
    // The row in the input grid it names, else in the result grid.
    const pages::GridSpec* in = pages::inputGrid(p.page->descr());
    QAbstractItemView* view = nullptr;
    if (in && f.field == in->name)
        view = p.page->findChild<QAbstractItemView*>(qs(in->name));
    if (!view) {
        view = p.page->findChild<QAbstractItemView*>(qs(pages::resultGrid(p.page->descr()).name));
        if (view && p.tabs)
            p.tabs->setCurrentWidget(view);
    }
    if (!view || !view->model())
        return;
    const QModelIndex index = view->model()->index(f.row - 1, 0);
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(index);
    if (view->selectionModel())
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    view->scrollTo(index);
}

QString Results::checksSummary(const std::vector<pages::Finding>& findings) {
    int n[3] = {0, 0, 0};
    for (const pages::Finding& f : findings)
        ++n[static_cast<int>(f.severity)];
    if (findings.empty())
        return QStringLiteral("Kontrola návrhu: bez nálezů.");
    // Czech counts: 1 chyba, 2–4 chyby, 5 chyb.
    auto count = [](int k, const char* one, const char* few, const char* many) {
        return QStringLiteral("%1 %2").arg(k).arg(QString::fromUtf8(k == 1               ? one
                                                                    : (k >= 2 && k <= 4) ? few
                                                                                         : many));
    };
    QStringList parts;
    if (n[0])
        parts << count(n[0], "chyba", "chyby", "chyb");
    if (n[1])
        parts << count(n[1], "varování", "varování", "varování");
    if (n[2])
        parts << count(n[2], "poznámka", "poznámky", "poznámek");
    return QStringLiteral("Kontrola návrhu: %1.").arg(parts.join(QStringLiteral(", ")));
}

void Results::clear() {
    for (auto& [id, p] : panels_) {
        p.plot = pages::Plot{};
        p.stale = false;
        p.checksStale = false;
        p.findings.reset();
        show(p);
        if (p.alternatives)
            p.alternatives->clear();
        if (!p.chart)
            showFindings(p); // the marks of a page not built yet
    }
}

void Results::onGridRow(PageId page, int gridRow) {
    Panel& p = panels_.at(page);
    if (!p.plot.valid || !p.chart)
        return;
    int index = -1;
    for (std::size_t i = 0; i < p.plot.rows.size(); ++i)
        if (p.plot.rows[i].row == gridRow + 1)
            index = static_cast<int>(i);
    if (index < 0)
        return;
    p.sketch->setRow(index);
    p.chart->setPlot(p.plot, hooks_.separator(), index);
}

const Results::Panel* Results::built(PageId page) const {
    auto it = panels_.find(page);
    if (it == panels_.end())
        return nullptr;
    if (it->second.page)
        it->second.page->ensureBuilt();
    return &it->second;
}

ChartView* Results::chart(PageId page) const {
    const Panel* p = built(page);
    return p ? p->chart : nullptr;
}

BasinSketch* Results::sketch(PageId page) const {
    const Panel* p = built(page);
    return p ? p->sketch : nullptr;
}

QTabWidget* Results::tabs(PageId page) const {
    const Panel* p = built(page);
    return p ? p->tabs : nullptr;
}

const pages::Plot& Results::plot(PageId page) const {
    static const pages::Plot none;
    auto it = panels_.find(page);
    return it == panels_.end() ? none : it->second.plot;
}

QTableWidget* Results::checks(PageId page) const {
    const Panel* p = built(page);
    return p ? p->checks : nullptr;
}

const std::vector<pages::Finding>& Results::findings(PageId page) const {
    static const std::vector<pages::Finding> none;
    auto it = panels_.find(page);
    return it == panels_.end() || !it->second.findings ? none : *it->second.findings;
}

ReportInput Results::reportInput(PageId page) const {
    ReportInput in;
    in.page = page;
    in.state = &hooks_.state();
    in.plot = plot(page);
    in.projectFile = projectFile_;
    in.when = QDateTime::currentDateTime();
    in.separator = hooks_.separator();
    in.info = info_;
    auto it = panels_.find(page);
    if (const BasinSketch* s = it == panels_.end() ? nullptr : it->second.sketch; s && s->data())
        in.sketchRow = s->row();
    if (it != panels_.end()) {
        in.stale = it->second.stale;
        in.findings = it->second.findings.value_or(std::vector<pages::Finding>());
    }
    // The alternatives as the tab shows them (waited for when under way),
    // else computed here; the section of the type selected beside the
    // recommended one.
    if (AlternativesView* v = it == panels_.end() ? nullptr : it->second.alternatives) {
        v->finish();
        in.alternatives = v->alternatives();
        in.alternativeSelected = v->selected();
    }
    if (!in.alternatives && in.plot.valid)
        in.alternatives = pages::designAlternatives(
            in.plot, pages::alternativesAlpha(page, *in.state, in.separator), in.separator);
    return in;
}

bool Results::confirmCurrent(PageId page) {
    auto it = panels_.find(page);
    if (it == panels_.end() || !it->second.stale)
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Brolk"),
                    QStringLiteral("Výsledky neodpovídají zadání. Přepočítat?"),
                    QMessageBox::NoButton, window_);
    box.setObjectName("staleResults");
    QPushButton* again = box.addButton(QStringLiteral("&Přepočítat"), QMessageBox::AcceptRole);
    QPushButton* asIs =
        box.addButton(QStringLiteral("&Tisknout tak, jak je"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Z&rušit"), QMessageBox::RejectRole);
    again->setObjectName("recalculate");
    asIs->setObjectName("printAsIs");
    cancel->setObjectName("cancel");
    box.setDefaultButton(again);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == again) {
        // A run that fails leaves the mark, and the report carries it.
        if (runPage_)
            runPage_(page);
        return true;
    }
    return box.clickedButton() == asIs;
}

std::optional<QString> Results::exportCsv(PageId page, const QString& path) const {
    const std::string name = QFile::encodeName(path).toStdString();
    if (auto e =
            files::writePageCsv(hooks_.state(), pages::pageSpec(page), hooks_.separator(), name))
        return QString::fromStdString(*e);
    return std::nullopt;
}

std::optional<QString> Results::exportPdf(PageId page, const QString& path) const {
    return writeReportPdf(reportInput(page), path);
}

void Results::print() {
    if (!confirmCurrent(hooks_.currentPage()))
        return;
    const ReportInput in = reportInput(hooks_.currentPage());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog preview(&printer, window_);
    preview.setWindowTitle(QStringLiteral("Tisk – náhled"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&in](QPrinter* p) { printReport(in, *p); });
    preview.exec();
}

void Results::exportPdfDialog() {
    const PageId page = hooks_.currentPage();
    if (!confirmCurrent(page))
        return;
    const QString suggested =
        QString::fromStdString(pages::pageSpec(page).idText) + QStringLiteral(".pdf");
    const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Export PDF"),
                                                      suggested, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (auto e = exportPdf(page, path))
        hooks_.error(*e);
}

void Results::exportCsvDialog() {
    const PageId page = hooks_.currentPage();
    const QString suggested =
        QString::fromStdString(pages::pageSpec(page).idText) + QStringLiteral(".csv");
    const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Export CSV"),
                                                      suggested, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (auto e = exportCsv(page, path))
        hooks_.error(*e);
}

} // namespace brolk::ui
