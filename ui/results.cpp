#include "ui/results.h"

#include "files/csv.h"
#include "ui/basinsketch.h"
#include "ui/chartview.h"
#include "ui/pageview.h"
#include "ui/printreport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

namespace brolk::ui {

using pages::PageId;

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
    if (fixed) {
        panel.tabs->setFixedWidth(grid->maximumWidth() + 2);
    } else if (grid->minimumWidth() > 0) {
        // The tabs take no more room than the grid did: the page keeps the
        // width it has without them.
        const int extra = panel.tabs->minimumSizeHint().width() - grid->minimumWidth();
        if (extra > 0)
            grid->setMinimumWidth(std::max(0, grid->minimumWidth() - extra));
    }

    // On a ZMK page the section and the chart show the row the user picks
    // in the result grid or the input grid.
    const PageId id = descr.id;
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
}

void Results::setStale(PageId page, bool stale) {
    Panel& p = panels_[page];
    p.stale = stale;
    if (p.chart) {
        p.chart->setStale(stale);
        p.sketch->setStale(stale);
    }
}

void Results::setFindings(PageId page, std::vector<pages::Finding> findings) {
    panels_[page].findings = std::move(findings);
}

void Results::clear() {
    for (auto& [id, p] : panels_) {
        p.plot = pages::Plot{};
        p.stale = false;
        p.findings.clear();
        show(p);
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
        in.findings = it->second.findings;
    }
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
