#include "ui/window/results.h"

#include <algorithm>

#include "files/csv.h"
#include "files/decimal.h"
#include "files/fingerprint.h"
#include "files/messages.h"
#include "pages/alternatives.h"
#include "report/basinsketch.h"
#include "report/chartview.h"
#include "report/printreport.h"
#include "report/qtext.h"
#include "ui/window/alternativesview.h"
#include "ui/window/comparisonsview.h"
#include "ui/window/gridview.h"
#include "ui/window/pageview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

namespace brolk::ui {

using pages::PageId;

namespace {

// The rows of no run.
const std::shared_ptr<const pages::Plot>& noPlot() {
    static const auto none = std::make_shared<const pages::Plot>();
    return none;
}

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
    const pages::PageControls& descr = page->descr();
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
    panel.checks->setColumnWidth(0, 104);
    panel.checks->setColumnWidth(1, 64);
    // Under the findings, apart from them: the classical relations.
    panel.comparisons = makeComparisonsTable(gridName + "Comparisons");
    panel.checksPage = new QWidget;
    panel.checksPage->setObjectName(gridName + "ChecksPage");
    {
        auto* split = new QSplitter(Qt::Vertical, panel.checksPage);
        split->setChildrenCollapsible(false);
        split->addWidget(panel.checks);
        auto* lower = new QWidget;
        auto* lowerLayout = new QVBoxLayout(lower);
        lowerLayout->setContentsMargins(0, 4, 0, 0);
        auto* caption = new QLabel(QStringLiteral("<b>Srovnání s klasickými vztahy</b> "
                                                  "(pro informaci, nejsou to nálezy)"));
        caption->setWordWrap(true);
        lowerLayout->addWidget(caption);
        lowerLayout->addWidget(panel.comparisons);
        split->addWidget(lower);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        auto* pageLayout = new QVBoxLayout(panel.checksPage);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(split);
    }
    panel.tabs->addTab(panel.checksPage, QStringLiteral("Kontrola"));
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

    // A finding is marked "posouzeno" (or its mark taken away) from its
    // context menu.
    panel.checks->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel.checks, &QWidget::customContextMenuRequested, this,
            [this, id](const QPoint& at) { findingsMenu(id, at); });

    // On a ZMK page the section and the chart show the row the user picks
    // in the result grid or the input grid.
    if (panel.zmk) {
        for (const pages::GridControl& g : descr.grids) {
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
    if (!p.plot->valid) {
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
    showRun(page, std::make_shared<const pages::Plot>(plot));
}

void Results::showRun(PageId page, std::shared_ptr<const pages::Plot> plot) {
    auto it = panels_.find(page);
    if (it == panels_.end())
        return;
    it->second.plot = plot ? std::move(plot) : noPlot();
    show(it->second);
    computeAlternatives(page, it->second);
}

void Results::show(Panel& p) {
    if (!p.chart)
        return; // the page is not built yet; it shows the plot when it is
    const char sep = hooks_.separator();
    p.sketch->setPlot(p.plot, sep);
    // A ZMK page marks in the chart the row of the section.
    p.chart->setPlot(*p.plot, sep, p.zmk ? p.sketch->row() : -1);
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

void Results::setFindings(PageId page, std::vector<pages::Finding> findings,
                          std::vector<pages::ReviewMark> stale) {
    Panel& p = panels_[page];
    p.findings = std::move(findings);
    p.checksStale = false;
    // A mark belongs to the text of its finding: a finding that changed (or
    // went) loses it.
    if (!stale.empty()) {
        std::vector<pages::ReviewMark> kept = info_.reviews;
        std::erase_if(kept, [&](const pages::ReviewMark& m) {
            return std::find(stale.begin(), stale.end(), m) != stale.end();
        });
        setReviews(std::move(kept));
    }
    showFindings(p);
}

void Results::setComparisons(PageId page, std::vector<pages::Comparison> comparisons) {
    Panel& p = panels_[page];
    p.comparisonList = std::move(comparisons);
    showFindings(p);
}

void Results::setMarkedChecks(PageId page, char mark, std::vector<pages::Finding> findings,
                              std::vector<pages::Comparison> comparisons) {
    Panel& p = panels_[page];
    p.markedWith = mark;
    p.markedFindings = std::move(findings);
    p.markedComparisons = std::move(comparisons);
    p.makeMarked = nullptr;
}

void Results::setMarkedChecks(PageId page, char mark, MarkedChecks make) {
    Panel& p = panels_[page];
    p.markedWith = mark;
    p.markedFindings.clear();
    p.markedComparisons.clear();
    p.makeMarked = std::move(make);
}

void Results::setProjectInfo(const files::ProjectInfo& info) {
    const bool marks = info.reviews != info_.reviews;
    info_ = info;
    if (marks)
        for (auto& [page, panel] : panels_)
            showFindings(panel);
}

void Results::setReviews(std::vector<pages::ReviewMark> reviews) {
    info_.reviews = reviews;
    if (reviewsChanged_)
        reviewsChanged_(std::move(reviews));
    for (auto& [page, panel] : panels_)
        showFindings(panel);
}

void Results::review(PageId page, const pages::Finding& finding, const QString& comment) {
    std::vector<pages::ReviewMark> marks = info_.reviews;
    const std::string id = pages::pageControls(page).idText;
    const std::string key = pages::reviewKey(finding.text);
    std::erase_if(marks, [&](const pages::ReviewMark& m) { return m.page == id && m.key == key; });
    marks.push_back({id, key, files::infoText(comment.simplified().toStdString())});
    setReviews(std::move(marks));
}

void Results::unreview(PageId page, const pages::Finding& finding) {
    std::vector<pages::ReviewMark> marks = info_.reviews;
    const std::string id = pages::pageControls(page).idText;
    const std::string key = pages::reviewKey(finding.text);
    std::erase_if(marks, [&](const pages::ReviewMark& m) { return m.page == id && m.key == key; });
    setReviews(std::move(marks));
}

void Results::findingsMenu(PageId page, const QPoint& at) {
    const Panel& p = panels_.at(page);
    QTableWidgetItem* item = p.checks->itemAt(at);
    if (!item || !p.findings)
        return;
    const int i = item->data(Qt::UserRole).toInt();
    if (i < 0 || i >= static_cast<int>(p.findings->size()))
        return;
    const pages::Finding f = (*p.findings)[static_cast<std::size_t>(i)];
    const pages::ReviewMark* mark = pages::reviewOf(info_.reviews, page, f);
    QMenu menu(p.checks);
    QAction* mark1 = menu.addAction(mark ? QStringLiteral("Upravit komentář posouzení…")
                                         : QStringLiteral("Označit jako posouzené…"));
    mark1->setObjectName("Posoudit1");
    QAction* unmark = nullptr;
    if (mark) {
        unmark = menu.addAction(QStringLiteral("Zrušit označení „posouzeno“"));
        unmark->setObjectName("ZrusitPosouzeni1");
    }
    QAction* help = nullptr;
    if (!f.anchor.empty())
        help = menu.addAction(QStringLiteral("Nápověda ke kontrole"));
    QAction* chosen = menu.exec(p.checks->viewport()->mapToGlobal(at));
    if (chosen == mark1) {
        bool ok = false;
        const QString comment =
            QInputDialog::getText(window_, QStringLiteral("Posouzeno"),
                                  QStringLiteral("Proč nález nevadí (tiskne se v protokolu):"),
                                  QLineEdit::Normal, mark ? qs(mark->comment) : QString(), &ok);
        if (ok)
            review(page, f, comment);
    } else if (unmark && chosen == unmark) {
        unreview(page, f);
    } else if (help && chosen == help && help_) {
        help_(qs(f.anchor));
    }
}

QString Results::findingAnchor(const QWidget* focus) const {
    for (const auto& [page, p] : panels_) {
        if (!p.checks || !focus || (focus != p.checks && !p.checks->isAncestorOf(focus)))
            continue;
        const QTableWidgetItem* item = p.checks->currentItem();
        if (!item || !p.findings)
            return {};
        const int i = item->data(Qt::UserRole).toInt();
        if (i < 0 || i >= static_cast<int>(p.findings->size()))
            return {};
        return qs((*p.findings)[static_cast<std::size_t>(i)].anchor);
    }
    return {};
}

namespace {

// Where a finding is: the symbol of its field, or its row.
QString findingPlace(const pages::Finding& f) {
    if (const pages::FieldControl* descr = pages::findField(f.field))
        return qs(pages::textSymbol(descr->symbol));
    if (f.row >= 0)
        return QStringLiteral("řádek %1").arg(f.row);
    return {};
}

} // namespace

namespace {

// The rows a finding names: "Řádek 3 (Q = …): …", "Řádky 1 (Q = …), 4 (Q = …):
// …", "Řádky 2–40, 52 a další (Q = …): …"; its row when the text names none.
std::vector<int> findingRows(const pages::Finding& f) {
    std::vector<int> rows;
    const std::string& t = f.text;
    std::size_t at = t.rfind("Řádek ", 0) == 0   ? std::string("Řádek ").size()
                     : t.rfind("Řádky ", 0) == 0 ? std::string("Řádky ").size()
                                                 : std::string::npos;
    const std::size_t end = t.find(':');
    const std::string dash = "–";
    int last = -1;
    bool range = false;
    while (at != std::string::npos && at < end && at < t.size()) {
        if (t[at] >= '0' && t[at] <= '9') {
            int n = 0;
            while (at < t.size() && t[at] >= '0' && t[at] <= '9')
                n = n * 10 + (t[at++] - '0');
            // A range of a long table is outlined up to a bound.
            for (int r = range ? last + 1 : n; r <= n && rows.size() < 10000; ++r)
                rows.push_back(r);
            last = n;
            range = false;
        } else if (t[at] == '(') {
            at = t.find(')', at); // the discharge of the row
        } else if (t.compare(at, dash.size(), dash) == 0) {
            range = true;
            at += dash.size();
            continue;
        } else if (t[at] != ' ' && t[at] != ',') {
            break; // " a další", the end of the list
        }
        if (at != std::string::npos)
            ++at;
    }
    if (rows.empty() && f.row >= 1)
        rows.push_back(f.row);
    return rows;
}

} // namespace

// The rows of a ZMK input table that a "chyba" of the checks names: their
// cells are outlined red, the texts of the findings are their tooltip.
void Results::markInputRows(Panel& p) {
    if (!p.page)
        return;
    const pages::GridControl* in = pages::inputGrid(p.page->descr());
    if (!in)
        return;
    std::map<int, QString> rows;
    if (p.findings)
        for (const pages::Finding& f : *p.findings) {
            if (f.field != in->name || f.severity != pages::Severity::Error)
                continue;
            for (int r : findingRows(f)) {
                QString& text = rows[r];
                text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                        qs(pages::severityWord(f.severity)) + QStringLiteral(": ") + qs(f.text);
            }
        }
    auto it = p.page->grids().find(in->name);
    if (it != p.page->grids().end() && it->second)
        it->second->gridModel()->setMarkedRows(std::move(rows));
}

void Results::releaseFindings() {
    if (held_ == 0 || --held_ > 0)
        return;
    const std::set<PageId> pages = std::move(heldPages_);
    heldPages_.clear();
    for (PageId page : pages)
        if (auto it = panels_.find(page); it != panels_.end())
            showFindings(it->second);
}

void Results::showFindings(Panel& p) {
    if (held_ > 0 && p.page) {
        heldPages_.insert(p.page->descr().id);
        return;
    }
    // The fields a "chyba" or a "varování" concerns are outlined, with the
    // texts of their findings in the tooltip.
    std::map<std::string, PageView::FieldMark> marks;
    if (p.findings) {
        for (const pages::Finding& f : *p.findings) {
            const pages::FieldControl* descr = pages::findField(f.field);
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
    markInputRows(p);
    if (!p.checks)
        return;

    showComparisons(p.comparisons, p.comparisonList, p.checksStale);
    p.checks->setRowCount(0);
    const int index = p.tabs->indexOf(p.checksPage);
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
        // The finding, what to do about it, and the designer's word on it.
        const pages::ReviewMark* mark = pages::reviewOf(info_.reviews, p.page->descr().id, f);
        QString text = qs(f.text);
        if (!f.action.empty())
            text += QStringLiteral("\nCo udělat: ") + qs(f.action);
        if (mark)
            text += QStringLiteral("\nPosouzeno") +
                    (mark->comment.empty() ? QString() : QStringLiteral(": ") + qs(mark->comment));
        const QString texts[] = {qs(pages::severityWord(f.severity)) +
                                     (mark ? QStringLiteral("\n(posouzeno)") : QString()),
                                 findingPlace(f), text};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setData(Qt::UserRole, static_cast<int>(i));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setForeground(p.checksStale ? grey : c == 0 ? colour : QColor(Qt::black));
            item->setToolTip(p.checksStale ? staleTip : text);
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
    const pages::GridControl* in = pages::inputGrid(p.page->descr());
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
    variants_.clear();
    for (auto& [id, p] : panels_) {
        p.plot = noPlot();
        p.stale = false;
        p.checksStale = false;
        p.findings.reset();
        p.comparisonList.clear();
        p.markedWith = 0;
        p.markedFindings.clear();
        p.markedComparisons.clear();
        p.makeMarked = nullptr;
        show(p);
        if (p.alternatives)
            p.alternatives->clear();
        if (!p.chart)
            showFindings(p); // the marks of a page not built yet
    }
}

void Results::onGridRow(PageId page, int gridRow) {
    Panel& p = panels_.at(page);
    if (!p.plot->valid || !p.chart)
        return;
    int index = -1;
    for (std::size_t i = 0; i < p.plot->rows.size(); ++i)
        if (p.plot->rows[i].row == gridRow + 1)
            index = static_cast<int>(i);
    if (index < 0)
        return;
    p.sketch->setRow(index);
    p.chart->setPlot(*p.plot, hooks_.separator(), index);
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
    return it == panels_.end() || !it->second.plot ? none : *it->second.plot;
}

QTableWidget* Results::comparisons(PageId page) const {
    const Panel* p = built(page);
    return p ? p->comparisons : nullptr;
}

QWidget* Results::checksPage(PageId page) const {
    const Panel* p = built(page);
    return p ? p->checksPage : nullptr;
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
    if (projectSource_) {
        const ProjectSource source = projectSource_();
        in.projectFile = source.path;
        in.projectExample = source.example;
        in.projectModified = source.modified;
    }
    in.when = QDateTime::currentDateTime();
    in.separator = hooks_.separator();
    in.info = info_;
    // The fingerprint of the inputs printed, as "Uložit" would save them.
    in.fingerprint = qs(files::projectFingerprint(*in.state, info_).value_or(""));
    auto it = panels_.find(page);
    if (const BasinSketch* s = it == panels_.end() ? nullptr : it->second.sketch; s && s->data())
        in.sketchRow = s->row();
    if (it != panels_.end()) {
        in.stale = it->second.stale;
        in.findings = it->second.findings.value_or(std::vector<pages::Finding>());
        in.comparisons = it->second.comparisonList;
    }
    if (auto v = variants_.find(page); v != variants_.end())
        in.variants = v->second;
    // Another decimal mark than the regional one: the page's texts again with it.
    if (reportDecimal_ && reportDecimal_ != in.separator) {
        in.ownState =
            std::make_shared<const pages::State>(files::withDecimalMark(*in.state, reportDecimal_));
        in.state = in.ownState.get();
        in.separator = reportDecimal_;
        // The findings, comparisons and alternatives of the run with that
        // mark too; a finding marked "posouzeno" stays so.
        if (it != panels_.end() && it->second.findings && it->second.markedWith == reportDecimal_) {
            if (it->second.makeMarked) {
                auto [findings, comparisons] = it->second.makeMarked();
                it->second.markedFindings = std::move(findings);
                it->second.markedComparisons = std::move(comparisons);
                it->second.makeMarked = nullptr;
            }
            in.info.reviews = pages::reviewsForMark(in.info.reviews, page, in.findings,
                                                    it->second.markedFindings);
            in.findings = it->second.markedFindings;
            in.comparisons = it->second.markedComparisons;
        }
    }
    // The alternatives as the tab shows them (waited for when under way),
    // else computed here; the section of the type selected beside the
    // recommended one.
    // With another decimal mark they are written again with it (the same
    // types in the same order).
    if (AlternativesView* v = it == panels_.end() ? nullptr : it->second.alternatives) {
        v->finish();
        if (in.separator == hooks_.separator())
            in.alternatives = v->alternatives();
        in.alternativeSelected = v->selected();
    }
    if (!in.alternatives && in.plot.valid)
        in.alternatives = pages::designAlternatives(
            in.plot, pages::alternativesAlpha(page, *in.state, in.separator), in.separator);
    return in;
}

void Results::setVariants(PageId page, std::shared_ptr<const pages::Variants> variants) {
    if (variants)
        variants_[page] = std::move(variants);
    else
        variants_.erase(page);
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
    const char sep = hooks_.separator();
    const char mark = reportDecimal_ ? reportDecimal_ : sep;
    if (auto e = files::errorText(files::writePageCsv(
            mark == sep ? hooks_.state() : files::withDecimalMark(hooks_.state(), mark),
            pages::pageControls(page), mark, name)))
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
        QString::fromStdString(pages::pageControls(page).idText) + QStringLiteral(".pdf");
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
        QString::fromStdString(pages::pageControls(page).idText) + QStringLiteral(".csv");
    const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Export CSV"),
                                                      suggested, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (auto e = exportCsv(page, path))
        hooks_.error(*e);
}

} // namespace brolk::ui
