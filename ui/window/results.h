#pragma once
// What a page shows of its results beyond the grid, and how they are handed
// in: the design chart, the basin section and the findings of the design
// checks in tabs beside the result grid, and the commands "Tisk…", "Export
// PDF…" and "Export CSV…" of the menu "Soubor". The window tells it of every
// run and reset; it reads the state and never changes it.

#include "files/project.h"
#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/plot.h"
#include "pages/state.h"
#include "pages/variants.h"
#include "report/projectsource.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
class QTabWidget;
class QTableWidget;
class QPoint;
class QWidget;
QT_END_NAMESPACE

namespace brolk::ui {

class AlternativesView;
class BasinSketch;
class ChartView;
class PageView;
struct ReportInput;

class Results : public QObject {
    Q_OBJECT

  public:
    struct Hooks {
        std::function<const pages::State&()> state;
        std::function<char()> separator;
        std::function<pages::PageId()> currentPage;
        std::function<void(const QString&)> error;
    };
    Results(QWidget* window, Hooks hooks);
    ~Results() override;

    // Puts the result grid of the page into a tab "Tabulka" beside the tabs
    // "Graf", "Řez" and "Kontrola", as soon as the page has built its widgets.
    void attach(PageView* page);
    // Adds the commands to the menu before `before`.
    void addMenuCommands(QMenu* menu, QAction* before);

    // A run of the page: the chart and the section follow it.
    void showRun(pages::PageId page, const pages::Plot& plot);
    // The same with the run's rows shared, not copied.
    void showRun(pages::PageId page, std::shared_ptr<const pages::Plot> plot);
    // Between the two, the findings, the comparisons and the marks of the
    // fields are kept and shown once at the end: a run sets its plot, its
    // state, its comparisons and its findings one after another, and each
    // would otherwise rebuild the lists.
    void holdFindings() { ++held_; }
    void releaseFindings();
    // "Novy": every chart, section and list of findings empty.
    void clear();
    // The project file last opened or saved (for the report).
    void setProjectFile(const QString& path) { projectFile_ = path; }
    // The title block of the project (for the report).
    // (Its "posouzeno" marks show in the findings.)
    void setProjectInfo(const files::ProjectInfo& info);
    // Its marks "posouzeno" as they stand.
    const std::vector<pages::ReviewMark>& reviews() const { return info_.reviews; }
    // Where the inputs come from as the report names it, asked when a report
    // is made (the project file of setProjectFile otherwise).
    void setProjectSource(std::function<ProjectSource()> source) {
        projectSource_ = std::move(source);
    }
    // Whether the page's results no longer match its inputs: the chart, the
    // section and the findings carry the mark, and printing or exporting the
    // report asks first.
    void setStale(pages::PageId page, bool stale);
    // The findings of the design checks on the page's last run: the tab
    // "Kontrola (N)" lists them, the fields they concern are outlined. They
    // are the run's own, not stale, whatever the run left.
    // `stale`: the marks "posouzeno" the run left without their finding
    // (pages::staleReviews), taken out of the project.
    void setFindings(pages::PageId page, std::vector<pages::Finding> findings,
                     std::vector<pages::ReviewMark> stale = {});
    // The variants of one input the user made on the page ("Varianty
    // zadání"): the report gets a section of them; nullptr none.
    void setVariants(pages::PageId page, std::shared_ptr<const pages::Variants> variants);
    // The decimal mark of the printed report, the PDF and the CSV: 0 the
    // regional one, else ',' or '.'.
    void setReportDecimal(char mark) { reportDecimal_ = mark; }
    char reportDecimal() const { return reportDecimal_; }
    // The classical relations beside the run's values, under the findings.
    void setComparisons(pages::PageId page, std::vector<pages::Comparison> comparisons);
    // The same findings and comparisons of the last run written with the
    // other decimal mark `mark`, for a report printed with it.
    void setMarkedChecks(pages::PageId page, char mark, std::vector<pages::Finding> findings,
                         std::vector<pages::Comparison> comparisons);
    // The same made only when a report with that mark asks for them.
    using MarkedChecks =
        std::function<std::pair<std::vector<pages::Finding>, std::vector<pages::Comparison>>()>;
    void setMarkedChecks(pages::PageId page, char mark, MarkedChecks make);
    // How a change of the "posouzeno" marks reaches the project (its title
    // block holds them).
    void setReviewsChanged(std::function<void(std::vector<pages::ReviewMark>)> changed) {
        reviewsChanged_ = std::move(changed);
    }
    // How the manual is opened at a section ("Nápověda ke kontrole").
    void setHelp(std::function<void(const QString&)> help) { help_ = std::move(help); }
    // Marks the finding "posouzeno" with a comment, or takes its mark away.
    void review(pages::PageId page, const pages::Finding& finding, const QString& comment);
    void unreview(pages::PageId page, const pages::Finding& finding);
    // The manual's section on the finding selected in `focus` (the table of
    // findings), "" when it is not that table.
    QString findingAnchor(const QWidget* focus) const;
    // How "Přepočítat" runs a page before its report is printed.
    void setRunPage(std::function<void(pages::PageId)> run) { runPage_ = std::move(run); }

    ChartView* chart(pages::PageId page) const;
    BasinSketch* sketch(pages::PageId page) const;
    QTabWidget* tabs(pages::PageId page) const;
    QTableWidget* checks(pages::PageId page) const;
    QTableWidget* comparisons(pages::PageId page) const;
    // The tab "Kontrola": the findings over the comparisons.
    QWidget* checksPage(pages::PageId page) const;
    AlternativesView* alternatives(pages::PageId page) const;
    const pages::Plot& plot(pages::PageId page) const;
    const std::vector<pages::Finding>& findings(pages::PageId page) const;
    // "Kontrola: 2 varování, 1 poznámka." / "Kontrola: bez nálezů."
    static QString checksSummary(const std::vector<pages::Finding>& findings);
    // A finding double clicked: its field focused, or its row selected.
    void activate(pages::PageId page, const pages::Finding& finding);

    // The commands without their dialogs; the error text when the file
    // cannot be written.
    std::optional<QString> exportCsv(pages::PageId page, const QString& path) const;
    std::optional<QString> exportPdf(pages::PageId page, const QString& path) const;
    ReportInput reportInput(pages::PageId page) const;
    // Before the report of a page whose results are stale: "Výsledky
    // neodpovídají zadání. Přepočítat?" Přepočítat runs the page, "Tisknout
    // tak, jak je" keeps the results (the report carries the mark); false
    // when the user cancels.
    bool confirmCurrent(pages::PageId page);

  private:
    struct Panel {
        PageView* page = nullptr;
        QTabWidget* tabs = nullptr;
        ChartView* chart = nullptr;
        BasinSketch* sketch = nullptr;
        QTableWidget* checks = nullptr;
        QWidget* checksPage = nullptr; // the tab: the findings over the comparisons
        QTableWidget* comparisons = nullptr;
        std::vector<pages::Comparison> comparisonList;
        AlternativesView* alternatives = nullptr; // the tab "Varianty"
        std::shared_ptr<const pages::Plot> plot = std::make_shared<const pages::Plot>();
        std::optional<std::vector<pages::Finding>> findings; // none before a run
        // The findings and comparisons written with another decimal mark
        // (0 none).
        char markedWith = 0;
        mutable std::vector<pages::Finding> markedFindings;
        mutable std::vector<pages::Comparison> markedComparisons;
        mutable MarkedChecks makeMarked; // makes the two above when first asked
        bool zmk = false;
        bool stale = false;       // the results no longer match the inputs
        bool checksStale = false; // nor the findings: an input changed since their run
    };
    void setUp(PageView* page);
    // The panel of a page with its widgets (the page is built if need be).
    const Panel* built(pages::PageId page) const;
    void show(Panel& panel);
    void showFindings(Panel& panel);
    void markInputRows(Panel& panel);
    void findingsMenu(pages::PageId page, const QPoint& at);
    void setReviews(std::vector<pages::ReviewMark> reviews);
    // The alternatives of the panel's run, computed beside the window.
    void computeAlternatives(pages::PageId page, Panel& panel);
    void onGridRow(pages::PageId page, int gridRow);
    void print();
    void exportPdfDialog();
    void exportCsvDialog();

    QWidget* window_;
    Hooks hooks_;
    QString projectFile_;
    files::ProjectInfo info_;
    std::function<void(pages::PageId)> runPage_;
    std::function<ProjectSource()> projectSource_;
    std::function<void(std::vector<pages::ReviewMark>)> reviewsChanged_;
    std::function<void(const QString&)> help_;
    std::map<pages::PageId, Panel> panels_;
    std::map<pages::PageId, std::shared_ptr<const pages::Variants>> variants_;
    char reportDecimal_ = 0;
    int held_ = 0;
    std::set<pages::PageId> heldPages_; // pages whose findings wait for releaseFindings()
};

} // namespace brolk::ui
