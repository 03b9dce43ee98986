#include "ui/window/mainwindow.h"

#include "report/qtext.h"

#include "core/numbers.h"
#include "files/examples.h"
#include "files/fingerprint.h"
#include "files/messages.h"
#include "files/project.h"
#include "files/report.h"
#include "pages/checks.h"
#include "pages/engine.h"
#include "pages/fresh.h"
#include "pages/messages.h"
#include "pages/registry.h"
#include "pages/stale_reviews.h"
#include "ui/window/cellcheck.h"
#include "ui/window/gridview.h"
#include "ui/window/helpwindow.h"
#include "ui/window/history.h"
#include "ui/window/pageview.h"
#include "ui/window/results.h"
#include "ui/window/tooltips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>

namespace brolk::ui {

using pages::FieldKind;
using pages::PageControls;
using pages::PageId;

QTranslator* loadQtTranslation(QApplication& app) {
    // The window speaks Czech whatever the regional settings are, so Qt's own
    // buttons and dialogs do too.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Czech, QLocale::Czechia), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

namespace {

const char* const kStaleMessage = "Výsledky neodpovídají zadání — spusťte výpočet znovu.";
const char* const kFileFilter = "Projekty Brolk (*.txt);;Všechny soubory (*)";
const char* const kRecentKey = "recentProjects";
constexpr int kRecentCount = 5;

// The window's settings: only the list of recent projects.
QSettings settings() {
    return QSettings("Brolk", "Brolk");
}

// Whether a field is one the user types and the project file keeps.
bool isInput(const std::string& name) {
    const pages::FieldControl* f = pages::findField(name);
    return f && f->kind == FieldKind::Input;
}

std::map<std::string, std::string> inputFields(const pages::State& s) {
    std::map<std::string, std::string> out;
    for (const auto& [name, text] : s.fields)
        if (isInput(name))
            out.emplace(name, text);
    return out;
}

// The required inputs of a page left empty, in the page's order: the fields
// a run must read as numbers (those of a coefficient item only while the
// item is chosen).
std::vector<std::string> emptyRequiredFields(const pages::State& s, PageId id) {
    const PageControls& page = pages::pageControls(id);
    std::vector<std::string> out;
    for (const pages::FieldControl& f : page.fields) {
        if (f.kind != FieldKind::Input || f.reading == core::Reading::Optional ||
            !s.field(f.name).empty())
            continue;
        bool read = true;
        for (const pages::RadioControl& r : page.radios) {
            auto it = s.radios.find(r.name);
            const int item = it == s.radios.end() ? -1 : it->second;
            if ((f.name == r.item2Field && item != 2) || (f.name == r.item3Field && item != 3))
                read = false;
        }
        if (read)
            out.push_back(f.name);
    }
    return out;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    separator_ = core::regionalSeparator();
    state_ = pages::initialState();
    results_ = new Results(this, {[this]() -> const pages::State& { return state_; },
                                  [this] { return separator_; },
                                  [this] { return views_.at(tabs_->currentIndex())->descr().id; },
                                  [this](const QString& e) { showError(e.toStdString()); }});
    results_->setRunPage([this](PageId page) { runPage(page); });
    results_->setProjectSource([this] { return projectSource(); });
    results_->setHelp([this](const QString& anchor) { showHelp(anchor); });
    results_->setReviewsChanged([this](std::vector<pages::ReviewMark> reviews) {
        files::ProjectInfo info = info_;
        info.reviews = std::move(reviews);
        setProjectInfo(info);
    });
    history_ = new History([this](const InputChange& c, bool undo) { applyChange(c, undo); }, this);
    buildMenu();
    buildPages();
    buildEditMenus();
    statusBar();
    display(state_);
    markSaved();
    // The window of 1072 × 676 where the screen has room for it.
    QSize size(1072, 676);
    QPoint at(168, 81);
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        if (avail.width() < size.width() || avail.height() < size.height()) {
            size = size.boundedTo(avail.size() - QSize(16, 40));
            at = avail.topLeft();
        }
    }
    resize(size);
    move(at);
    focusConnection_ =
        connect(qApp, &QApplication::focusChanged, this, &MainWindow::onFocusChanged);
    // Long tooltips (a finding, a meaning) wrap at a readable width.
    qApp->installEventFilter(new ToolTipWrapper(this));
}

// The focus moves and the grids repaint while ~QWidget destroys the
// children, after this part of the window (and the state the grids show) is
// gone: neither may reach it then.
MainWindow::~MainWindow() {
    disconnect(focusConnection_);
    for (PageView* v : views_)
        v->display(nullptr);
}

void MainWindow::setErrorPresenter(ErrorPresenter presenter) {
    presenter_ = std::move(presenter);
}

void MainWindow::setFileChooser(FileChooser chooser) {
    chooser_ = std::move(chooser);
}

void MainWindow::setSeparator(char separator) {
    separator_ = separator;
    for (PageView* page : views_)
        page->setSeparator(separator);
}

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu("&Soubor");
    file->setObjectName("file1");
    QAction* nova = file->addAction("&Novy");
    nova->setObjectName("Nova1");
    nova->setShortcut(QKeySequence::New);
    connect(nova, &QAction::triggered, this, &MainWindow::onNew);
    QAction* open = file->addAction("&Otevrit");
    open->setObjectName("otevrit1");
    open->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence::Open});
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &MainWindow::onOpen);
    QMenu* examples = file->addMenu("Otevřít &příklad");
    examples->setObjectName("openExample");
    for (const files::ExampleProject& e : files::kExamples) {
        const QString path = QDir(examplesFolder()).filePath(QString::fromUtf8(e.file));
        QAction* a = examples->addAction(QString::fromUtf8(e.title));
        a->setObjectName(QString::fromUtf8(e.file));
        a->setStatusTip(path);
        a->setEnabled(QFileInfo(path).isFile());
        connect(a, &QAction::triggered, this, [this, path] { onOpenExample(path); });
    }
    recentMenu_ = file->addMenu("Nedávné &projekty");
    recentMenu_->setObjectName("recentProjects");
    // Files can go while the program runs: the list is checked when it opens.
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::updateRecentMenu);
    QAction* save = file->addAction("&Uložit");
    save->setObjectName("Uloit1");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::save);
    QAction* saveAs = file->addAction("Uložit &jako…");
    saveAs->setObjectName("ulozitJako1");
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &MainWindow::saveAs);
    QAction* properties = file->addAction("&Vlastnosti projektu…");
    properties->setObjectName("vlastnostiProjektu");
    connect(properties, &QAction::triggered, this, &MainWindow::editProjectInfo);
    file->addSeparator();
    QAction* quit = file->addAction("&Konec");
    quit->setObjectName("ulozit1");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    results_->addMenuCommands(file, quit);
    buildDataCommands(file, quit);
    updateRecentMenu();
    QAction* about = menuBar()->addAction("O programu");
    about->setObjectName("oProgramu");
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, "O programu",
                           QString("<b>Brolk %1</b><p>Dimenzování vývaru pod přelivem nebo skluzem "
                                   "s můstkem.</p>")
                               .arg(BROLK_VERSION));
    });
}

// "Úpravy" with undo and redo of the current page, and "Výpočet" with the
// run of the current page, before "O programu".
void MainWindow::buildEditMenus() {
    QAction* about = findChild<QAction*>("oProgramu");
    auto* edit = new QMenu("Ú&pravy", this);
    edit->setObjectName("upravy1");
    edit->addAction(history_->undoAction());
    edit->addAction(history_->redoAction());
    menuBar()->insertMenu(about, edit);
    auto* calc = new QMenu("&Výpočet", this);
    calc->setObjectName("vypocet1");
    runAction_ = calc->addAction("&Spustit výpočet stránky");
    runAction_->setObjectName("spustit1");
    runAction_->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
                              QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    runAction_->setStatusTip("Spustí výpočet zobrazené stránky, jako by bylo stisknuto její "
                             "tlačítko návrhu.");
    connect(runAction_, &QAction::triggered, this, &MainWindow::runCurrentPage);
    menuBar()->insertMenu(about, calc);
    buildDataCalcCommands(calc);
    auto* help = new QMenu("&Nápověda", this);
    help->setObjectName("napoveda1");
    QAction* manual = help->addAction("&Příručka");
    manual->setObjectName("prirucka1");
    manual->setShortcut(QKeySequence::HelpContents);
    manual->setStatusTip("Příručka programu; F1 ji otevře u veličiny pole, ve kterém je kurzor.");
    connect(manual, &QAction::triggered, this, &MainWindow::helpForFocus);
    menuBar()->insertMenu(about, help);
}

// F1: the manual at the quantity of the field or grid column being edited,
// at the coefficient group, or at the section of the page shown.
void MainWindow::helpForFocus() {
    QWidget* f = QApplication::focusWidget();
    // On a finding: the manual's section on its check.
    QString anchor = results_->findingAnchor(f);
    PageView* page = f && anchor.isEmpty() ? pageOfWidget(f) : nullptr;
    if (page) {
        for (QWidget* w = f; w && w != page && anchor.isEmpty(); w = w->parentWidget()) {
            if (auto* grid = qobject_cast<GridView*>(w))
                anchor = controlAnchor(
                    grid->objectName().toStdString(),
                    grid->currentIndex().isValid() ? grid->currentIndex().column() : -1);
            else if (page->edit(w->objectName().toStdString()) == w)
                anchor = controlAnchor(w->objectName().toStdString());
        }
        if (anchor.isEmpty() && !page->radioGroupOf(f).empty())
            anchor = controlAnchor(page->radioGroupOf(f));
    }
    if (anchor.isEmpty()) {
        const int i = tabs_->currentIndex();
        if (i >= 0 && i < static_cast<int>(views_.size()))
            anchor = pageAnchor(views_[static_cast<std::size_t>(i)]->descr().id);
    }
    showHelp(anchor);
}

void MainWindow::showHelp(const QString& anchor) {
    if (!help_)
        help_ = new HelpWindow(this);
    help_->showAt(anchor);
}

// F9 and Ctrl+Enter press the design button of the page the user sees: the
// field or cell being edited is left first, as a click on the button leaves
// it (a row count is applied, a cell being typed is taken), and the focus
// comes back afterwards.
void MainWindow::runCurrentPage() {
    const int i = tabs_->currentIndex();
    if (i < 0 || i >= static_cast<int>(views_.size()))
        return;
    PageView* page = views_[static_cast<std::size_t>(i)];
    QPushButton* button = page->designButton();
    if (!button || !button->isEnabled())
        return;
    QPointer<QWidget> back = QApplication::focusWidget();
    for (QWidget* w = back; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<GridView*>(w))
            back = grid; // a cell editor closes on leaving
    button->setFocus(Qt::OtherFocusReason);
    // Leaving the field failed (its error moved the focus back to it).
    if (QApplication::focusWidget() != button)
        return;
    runPage(page->descr().id);
    if (back && QApplication::focusWidget() == button && back->isVisible())
        back->setFocus(Qt::OtherFocusReason);
}

// Zpět and Znovu: the inputs of the change back to what they were (or again
// to what they became), shown and marked as changed; the results stay.
void MainWindow::applyChange(const InputChange& c, bool undo) {
    auto cells = [&](bool before) {
        for (std::size_t k = 0; k < c.cells.size(); ++k) {
            const InputChange::Cell& x = before ? c.cells[c.cells.size() - 1 - k] : c.cells[k];
            auto it = state_.grids.find(x.grid);
            if (it != state_.grids.end())
                it->second.setCell(x.col, x.row, before ? x.before : x.after);
        }
    };
    if (undo)
        cells(true);
    for (const auto& f : c.fields)
        state_.fields[f.name] = undo ? f.before : f.after;
    for (const auto& r : c.radios)
        state_.radios[r.name] = undo ? r.before : r.after;
    for (const auto& e : c.enabled)
        state_.enabled[e.name] = undo ? e.before : e.after;
    if (!c.wholeGrid.empty()) {
        // Both grids follow the row count, the input grid is then the one
        // the change kept (no rows of it are kept hidden).
        if (!c.rowCountField.empty())
            pages::rowCountExit(state_, c.rowCountField);
        state_.grids[c.wholeGrid] = undo ? *c.gridBefore : *c.gridAfter;
    } else if (!c.rowCountField.empty()) {
        applyRowCount(c.rowCountField);
    }
    if (!undo)
        cells(false);
    if (!c.cells.empty() || !c.rowCountField.empty() || !c.wholeGrid.empty())
        gridsTouched_ = true;
    ++visit_;
    display(state_);
    inputChanged(c.page);
    // Where it happened: the first cell of the change becomes current.
    if (!c.cells.empty()) {
        PageView* page = pageView(c.page);
        if (GridView* g = page ? page->grid(c.cells.front().grid) : nullptr) {
            const QModelIndex at = g->model()->index(c.cells.front().row - 1, c.cells.front().col);
            g->setCurrentIndex(at);
            g->scrollTo(at);
        }
    }
}

void MainWindow::buildPages() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Vypocet1");
    for (const PageControls& desc : pages::allPageControls()) {
        // The page scrolls where the window is smaller than the page.
        auto* scroll = new QScrollArea(tabs_);
        scroll->setObjectName(qs(desc.sheetName));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* page = new PageView(desc, scroll);
        page->setSeparator(separator_);
        scroll->setWidget(page);
        const PageId id = desc.id;
        connect(page, &PageView::fieldEdited, this,
                [this, id](const std::string& name, const QString& text) {
                    InputChange change{id, "změna " + pages::controlTitle(name)};
                    change.fields.push_back({name, state_.fields[name], text.toStdString()});
                    state_.fields[name] = text.toStdString();
                    if (isInput(name)) {
                        history_->record(std::move(change), visit_);
                        inputChanged(id);
                    }
                });
        connect(page, &PageView::radioClicked, this, [this, id](const std::string& name, int item) {
            const pages::RadioControl* group = pages::findRadio(name);
            InputChange change{id, (group ? "volba „" + group->caption + "“, " : "volba, ") +
                                       pages::pageControls(id).idText};
            const PageInputs before = pageInputs(state_, id);
            pages::radioSelect(state_, name, item);
            addDifferences(before, pageInputs(state_, id), change);
            history_->record(std::move(change), visit_);
            display(state_);
            inputChanged(id);
        });
        connect(page, &PageView::cellEdited, this,
                [this, id](const std::string& grid, int col, int row, const QString& text) {
                    auto it = state_.grids.find(grid);
                    if (it == state_.grids.end())
                        return;
                    InputChange change{id, "úprava buňky " + pages::controlTitle(grid, col, row)};
                    change.cells.push_back(
                        {grid, col, row, it->second.cell(col, row).str(), text.toStdString()});
                    it->second.setCell(col, row, text.toStdString());
                    if (change.cells.front().before != change.cells.front().after)
                        history_->record(std::move(change), visit_);
                    gridsTouched_ = true;
                    inputChanged(id);
                });
        connect(page, &PageView::cellsPasted, this, &MainWindow::pasteCells);
        connect(page, &PageView::cellsCleared, this, &MainWindow::clearCells);
        connect(page, &PageView::designClicked, this, &MainWindow::runPage);
        views_.push_back(page);
        results_->attach(page);
        tabs_->addTab(scroll, qs(desc.tabCaption));
        tabs_->setTabToolTip(tabs_->count() - 1, pageSummary(desc.id));
    }
    // The page shown is built now; the others when they are first shown or
    // asked for, and all of them once the window has been painted (see
    // eventFilter), so that the window comes up at once.
    buildPage(views_.front());
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            buildAllPages();
    });
    tabs_->setCurrentIndex(0);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0 && i < static_cast<int>(views_.size())) {
            buildPage(views_[static_cast<std::size_t>(i)]);
            history_->setCurrentPage(views_[static_cast<std::size_t>(i)]->descr().id);
        }
        showStaleMessage();
    });
    setCentralWidget(tabs_);
}

bool MainWindow::event(QEvent* e) {
    // The pages not shown are built once the window is first painted (see
    // eventFilter); a window that is not shown builds them at once.
    if (e->type() == QEvent::Show && !allBuilt_ && windowHandle())
        windowHandle()->installEventFilter(this);
    return QMainWindow::event(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Expose && watched == windowHandle() && !allBuilt_) {
        // The window is painted and on the screen first, the rest follows.
        static_cast<QObject*>(watched)->event(e);
        if (windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            emit firstPainted();
            buildAllPages();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::buildPage(PageView* page) const {
    if (page->isBuilt())
        return;
    // A ZMK page's input area is as high as that of the other ZMK pages, so
    // that their grids stand at one place: they are built together.
    std::vector<PageView*> built{page};
    if (!page->descr().rowCountField.empty())
        for (PageView* v : views_)
            if (v != page && !v->descr().rowCountField.empty())
                built.push_back(v);
    const bool was = showing_;
    showing_ = true;
    for (PageView* v : built)
        v->ensureBuilt();
    showing_ = was;
    if (built.size() > 1)
        PageView::alignInputAreas(built);
}

void MainWindow::buildAllPages() {
    if (allBuilt_)
        return;
    allBuilt_ = true;
    if (windowHandle())
        windowHandle()->removeEventFilter(this);
    for (PageView* v : views_)
        buildPage(v);
}

PageView* MainWindow::pageView(PageId page) const {
    for (PageView* v : views_) {
        if (v->descr().id == page) {
            buildPage(v);
            return v;
        }
    }
    return nullptr;
}

void MainWindow::display(const pages::State& s) {
    const bool was = showing_;
    showing_ = true;
    for (PageView* page : views_)
        page->display(s);
    showing_ = was;
}

PageView* MainWindow::pageOfWidget(const QWidget* w) const {
    for (PageView* page : views_)
        if (page->isAncestorOf(w))
            return page;
    return nullptr;
}

void MainWindow::showError(const std::string& text) {
    const QString message = qs(text);
    if (presenter_) {
        presenter_(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, "Brolk", message, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::focusControl(const std::string& control, int col, int row) {
    const PageControls* descr = pages::pageOf(control);
    PageView* page = descr ? pageView(descr->id) : nullptr;
    if (!page)
        return;
    tabs_->setCurrentWidget(page->parentWidget() ? page->parentWidget()->parentWidget() : page);
    if (QLineEdit* e = page->edit(control)) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        if (auto* scroll = qobject_cast<QScrollArea*>(tabs_->currentWidget()))
            scroll->ensureWidgetVisible(e);
        return;
    }
    if (GridView* g = page->grid(control)) {
        const QModelIndex index = g->model()->index(std::max(0, row - 1), std::max(0, col));
        g->setFocus(Qt::OtherFocusReason);
        g->setCurrentIndex(index);
        g->scrollTo(index);
    }
}

void MainWindow::runPage(PageId page) {
    if (!pages::pageCalculates(page))
        return;
    statusBar()->clearMessage();
    // The run starts from a fresh page, as in brolk-cli: no cell or field
    // of an earlier run, another page or another project stays.
    pages::freshResults(state_, page);
    std::string written;
    // The cells of a long table are applied as its chunks of rows complete;
    // whatever else the run writes is held until after the checks.
    pages::EffectApplier apply(state_, [&](const pages::Report& report) {
        auto err = files::errorText(files::writeReport(report, reportDir_));
        if (!err)
            written = files::reportPath(report, reportDir_);
        return err;
    });
    pages::RunResult run = pages::runPage(page, state_, separator_, apply.sink());
    // The design checks see the inputs the run read, which its effects do not change.
    std::vector<pages::Finding> findings = pages::checkRun(page, state_, run, separator_);
    std::vector<pages::Comparison> comparisons = pages::compareRun(page, state_, run, separator_);
    // The same with the other decimal mark, for a report printed with it:
    // made when such a report asks for them, from what the checks read —
    // the page's fields and input table before the run, and of the run its
    // rows, its end and the fields it wrote.
    auto kept = std::make_shared<pages::RunResult>();
    auto inputs = std::make_shared<pages::State>();
    inputs->fields = state_.fields;
    inputs->enabled = state_.enabled;
    inputs->radios = state_.radios;
    if (auto g = state_.grids.find(pages::roles(page).inputGrid); g != state_.grids.end())
        inputs->grids.insert(*g);
    const char otherMark = separator_ == ',' ? '.' : ',';
    results_->setMarkedChecks(page, otherMark, [page, inputs, kept, otherMark] {
        return std::pair(pages::checkRun(page, *inputs, *kept, otherMark),
                         pages::compareRun(page, *inputs, *kept, otherMark));
    });
    const QString checked = Results::checksSummary(findings);
    const auto error = apply.finish(run);
    // Applied: a run handed to the applier keeps only its effects on fields.
    // The run's rows are shared by the chart, the section, the alternatives
    // and the checks with the other mark.
    *kept = std::move(run);
    const std::shared_ptr<const pages::Plot> plot(kept, &kept->plot);
    // The findings and comparisons are shown once, with this run's lists.
    results_->holdFindings();
    display(state_);
    results_->showRun(page, plot);
    hasResults_[page] = true;
    // A run that ended early, or that the page refused with a message,
    // leaves results that do not belong to the inputs.
    const std::string& messageField = pages::pageControls(page).messageField;
    const bool refused = !messageField.empty() && !state_.field(messageField).empty();
    // The status bar names what ended the run, as long as the inputs stay.
    const QString id = qs(pages::pageControls(page).idText);
    if (error)
        faults_[page] = id + " – výpočet skončil chybou: " + qs(*error);
    else if (refused)
        faults_[page] = id + " – stránka výpočet odmítla: " + qs(state_.field(messageField));
    else
        faults_.erase(page);
    setStale(page, error.has_value() || refused);
    // The findings belong to this run, a refused or ended one too.
    results_->setComparisons(page, std::move(comparisons));
    std::vector<pages::ReviewMark> stale =
        pages::staleReviews(results_->reviews(), page, *kept, findings);
    results_->setFindings(page, std::move(findings), std::move(stale));
    results_->releaseFindings();
    if (!error && !refused)
        statusBar()->showMessage(
            (written.empty()
                 ? QString()
                 : QString("Protokol výpočtu zapsán do souboru %1. ").arg(qs(written))) +
            qs(pages::pageControls(page).idText) + " – " + checked);
    if (error) {
        // Several required fields left empty are named in one message.
        const std::vector<std::string> empty = emptyRequiredFields(state_, page);
        if (empty.size() >= 2 && kept->error &&
            std::find(empty.begin(), empty.end(), kept->error->control) != empty.end()) {
            const std::string prefix = pages::pageControls(page).idText + ", ";
            std::string names;
            for (const std::string& f : empty) {
                std::string title = pages::controlTitle(f); // "VMK-OV, Q_max"
                if (title.rfind(prefix, 0) == 0)
                    title.erase(0, prefix.size());
                names += (names.empty() ? "" : ", ") + title;
            }
            showError(pages::pageControls(page).idText + ": vyplňte povinná pole " + names + ".");
            focusControl(empty.front());
            return;
        }
        showError(*error);
        if (kept->error && !kept->error->control.empty())
            focusControl(kept->error->control, kept->error->col, kept->error->row);
    }
}

void MainWindow::resetPages() {
    pages::reset(state_);
    hiddenRows_.clear();
    history_->clear();
    display(state_);
    results_->clear();
    faults_.clear();
    for (PageView* v : views_) {
        hasResults_[v->descr().id] = false;
        setStale(v->descr().id, false);
    }
    statusBar()->clearMessage();
}

bool MainWindow::loadProject(const QString& path) {
    files::ProjectInfo info;
    const auto error = files::errorText(
        files::openProject(state_, info, QFile::encodeName(path).toStdString(), separator_));
    if (error) {
        display(state_);
        showError(*error);
        return false;
    }
    results_->setProjectFile(path);
    setProjectInfo(info);
    hiddenRows_.clear();
    history_->clear();
    display(state_);
    // Results of earlier runs stay on the pages but belong to other inputs.
    for (PageView* v : views_)
        if (hasResults_[v->descr().id])
            setStale(v->descr().id, true);
    return true;
}

bool MainWindow::openProjectFile(const QString& path) {
    if (!loadProject(path))
        return false;
    projectPath_ = path;
    examplePath_.clear();
    markSaved();
    rememberProject(path);
    return true;
}

bool MainWindow::openExampleFile(const QString& path) {
    if (!loadProject(path))
        return false;
    // "Uložit" asks for a name of the user's own.
    projectPath_.clear();
    examplePath_ = path;
    markSaved();
    // The page of the example's kind that computes its rating curves.
    const QString name = QFileInfo(path).fileName();
    for (const files::ExampleProject& e : files::kExamples)
        if (name == QString::fromUtf8(e.file))
            if (PageView* v = pageView(files::examplePages(e).front()))
                tabs_->setCurrentWidget(v->parentWidget() ? v->parentWidget()->parentWidget() : v);
    statusBar()->showMessage(QString("Otevřen příklad %1").arg(name));
    return true;
}

QString MainWindow::examplesFolder() {
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QString::fromUtf8(files::kExamplesFolder)));
}

void MainWindow::setProjectInfo(const files::ProjectInfo& info) {
    info_ = info;
    results_->setProjectInfo(info_);
    updateTitle();
}

bool MainWindow::saveProjectFile(const QString& path) {
    // The project file is Windows-1250: say what would turn into "?".
    const auto lost = files::charactersLostOnSaving(state_, info_);
    if (!lost.empty()) {
        QString text = "Tyto znaky nemá kódování Windows-1250, v souboru budou uloženy jako "
                       "\"?\":\n";
        for (std::size_t i = 0; i < lost.size() && i < 20; ++i)
            text += qs(lost[i].where + ": " + lost[i].chars) + "\n";
        if (lost.size() > 20)
            text += QString("… a dalších %1\n").arg(lost.size() - 20);
        text += "\nPřesto uložit?";
        QMessageBox box(QMessageBox::Warning, "Brolk", text,
                        QMessageBox::Save | QMessageBox::Cancel, this);
        box.setObjectName("lossySave");
        if (box.exec() != QMessageBox::Save)
            return false;
    }
    const auto error =
        files::errorText(files::saveProject(state_, info_, QFile::encodeName(path).toStdString()));
    if (error) {
        showError(*error);
        return false;
    }
    results_->setProjectFile(path);
    projectPath_ = path;
    examplePath_.clear();
    markSaved();
    rememberProject(path);
    statusBar()->showMessage(QString("Projekt uložen do souboru %1").arg(path));
    return true;
}

bool MainWindow::isModified() const {
    if (gridsTouched_ || savedRadios_ != state_.radios || savedInfo_ != info_)
        return true;
    for (const auto& [name, text] : state_.fields) {
        if (!isInput(name))
            continue;
        auto it = savedFields_.find(name);
        if (it == savedFields_.end() || it->second != text)
            return true;
    }
    return false;
}

ProjectSource MainWindow::projectSource() const {
    if (!projectPath_.isEmpty())
        return {projectPath_, false, isModified()};
    if (!examplePath_.isEmpty())
        return {examplePath_, true, isModified()};
    return {};
}

bool MainWindow::isStale(PageId page) const {
    auto it = stale_.find(page);
    return it != stale_.end() && it->second;
}

void MainWindow::markSaved() {
    savedFields_ = inputFields(state_);
    savedRadios_ = state_.radios;
    savedInfo_ = info_;
    gridsTouched_ = false;
    updateTitle();
}

void MainWindow::updateTitle() {
    QString title = "Brolk";
    if (!projectPath_.isEmpty())
        title += QString(" — %1").arg(QFileInfo(projectPath_).fileName());
    if (isModified())
        title += "*";
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MainWindow::inputChanged(PageId page) {
    faults_.erase(page);
    if (hasResults_[page])
        setStale(page, true);
    // The variants were made on other inputs: the report leaves them out.
    results_->setVariants(page, nullptr);
    updateTitle();
}

void MainWindow::setStale(PageId page, bool stale) {
    stale_[page] = stale;
    results_->setStale(page, stale);
    if (PageView* v = pageView(page))
        v->setStale(stale);
    showStaleMessage();
}

// The status bar speaks of the page shown: what ended its last run, that
// its results are stale, or the findings of the checks on them.
void MainWindow::showStaleMessage() {
    const int i = tabs_ ? tabs_->currentIndex() : -1;
    if (i < 0 || i >= static_cast<int>(views_.size()))
        return;
    const PageId id = views_[static_cast<std::size_t>(i)]->descr().id;
    QString text;
    if (isStale(id)) {
        auto it = faults_.find(id);
        text = it != faults_.end() ? it->second : QString(kStaleMessage);
    } else if (hasResults_[id]) {
        text = qs(pages::pageControls(id).idText) + " – " +
               Results::checksSummary(results_->findings(id));
    }
    if (!text.isEmpty())
        statusBar()->showMessage(text);
    else
        statusBar()->clearMessage();
}

QString MainWindow::chooseFile(bool save) {
    if (chooser_)
        return chooser_(save);
    const QString dir = projectPath_.isEmpty() ? QString() : QFileInfo(projectPath_).path();
    if (save)
        return QFileDialog::getSaveFileName(
            this, "Uložit projekt jako", projectPath_.isEmpty() ? dir : projectPath_, kFileFilter);
    return QFileDialog::getOpenFileName(this, "Otevřít projekt", dir, kFileFilter);
}

bool MainWindow::maybeSave() {
    if (!isModified())
        return true;
    QMessageBox box(QMessageBox::Question, "Brolk", "Uložit změny v projektu?",
                    QMessageBox::NoButton, this);
    box.setObjectName("unsavedChanges");
    QPushButton* yes = box.addButton("&Uložit", QMessageBox::AcceptRole);
    QPushButton* no = box.addButton("&Zahodit", QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton("Z&rušit", QMessageBox::RejectRole);
    yes->setObjectName("save");
    no->setObjectName("discard");
    cancel->setObjectName("cancel");
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return save();
    return box.clickedButton() == no;
}

bool MainWindow::save() {
    if (projectPath_.isEmpty())
        return saveAs();
    return saveProjectFile(projectPath_);
}

bool MainWindow::saveAs() {
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return false;
    return saveProjectFile(path);
}

void MainWindow::onNew() {
    if (!maybeSave())
        return;
    resetPages();
    projectPath_.clear();
    examplePath_.clear();
    results_->setProjectFile(QString());
    setProjectInfo({});
    markSaved();
}

void MainWindow::onOpen() {
    if (!maybeSave())
        return;
    const QString path = chooseFile(false);
    if (!path.isEmpty())
        openProjectFile(path);
}

void MainWindow::onOpenExample(const QString& path) {
    if (!maybeSave())
        return;
    openExampleFile(path);
}

// "Vlastnosti projektu…": the entries of the title block of the reports.
void MainWindow::editProjectInfo() {
    QDialog dialog(this);
    dialog.setObjectName("projectProperties");
    dialog.setWindowTitle("Vlastnosti projektu");
    auto* form = new QFormLayout(&dialog);
    std::vector<QLineEdit*> edits(files::ProjectInfo::kCount);
    for (const files::ProjectInfo::Key k : files::kInfoOrder) {
        auto* e = new QLineEdit(qs(info_[k]), &dialog);
        e->setObjectName(files::kInfoEntries[k].key);
        e->setMaxLength(static_cast<int>(files::kMaxInfoChars));
        e->setMinimumWidth(320);
        if (k == files::ProjectInfo::Revize)
            e->setPlaceholderText("označení a datum, např. B – 12. 3. 2027");
        form->addRow(QString("%1:").arg(QString::fromUtf8(files::kInfoEntries[k].label)), e);
        edits[static_cast<std::size_t>(k)] = e;
    }
    auto entered = [&edits] {
        files::ProjectInfo info;
        for (int k = 0; k < files::ProjectInfo::kCount; ++k)
            info.values[static_cast<std::size_t>(k)] =
                files::infoText(edits[static_cast<std::size_t>(k)]->text().toStdString());
        return info;
    };
    const ProjectSource source = projectSource();
    auto* file = new QLabel(projectSourceText(source), &dialog);
    file->setObjectName("projectFile");
    file->setToolTip(source.path);
    form->addRow("Soubor projektu:", file);
    // The fingerprint of what "Uložit" would write with the entries as they
    // stand: the inputs are hashed once, the title block as it is typed.
    const files::InputsFingerprint inputs(state_);
    auto* fingerprint = new QLabel(&dialog);
    fingerprint->setObjectName("fingerprint");
    fingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fingerprint->setToolTip("Prvních 12 číslic SHA-256 souboru projektu, jak by jej nyní "
                            "zapsalo „Uložit“. Tisk výpočtu je uvádí v záhlaví a v patě "
                            "každé strany.");
    auto showFingerprint = [&] {
        const auto digits = inputs.with(entered());
        fingerprint->setText(digits ? qs(*digits)
                                    : QString("nelze určit (počet řádků není celé číslo)"));
    };
    showFingerprint();
    for (QLineEdit* e : edits)
        connect(e, &QLineEdit::textChanged, &dialog, showFingerprint);
    form->addRow("Otisk zadání:", fingerprint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setProjectInfo(entered());
}

void MainWindow::openRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        forgetProject(path);
        showError(QString("Projekt %1 nebyl nalezen, soubor už neexistuje. Byl odebrán ze "
                          "seznamu nedávných projektů.")
                      .arg(path)
                      .toStdString());
        return;
    }
    if (!maybeSave())
        return;
    openProjectFile(path);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

QStringList MainWindow::recentProjects() const {
    return settings().value(kRecentKey).toStringList();
}

void MainWindow::rememberProject(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList list = recentProjects();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > kRecentCount)
        list.removeLast();
    QSettings s = settings();
    s.setValue(kRecentKey, list);
    updateRecentMenu();
}

void MainWindow::forgetProject(const QString& path) {
    QStringList list = recentProjects();
    list.removeAll(path);
    QSettings s = settings();
    s.setValue(kRecentKey, list);
    updateRecentMenu();
}

// A project whose file has gone since it was listed says so; choosing it
// takes it off the list.
void MainWindow::updateRecentMenu() {
    recentMenu_->clear();
    const QStringList list = recentProjects();
    int n = 0;
    for (const QString& path : list) {
        ++n;
        const bool gone = !QFileInfo::exists(path);
        QString text = QString("&%1 %2").arg(n).arg(QFileInfo(path).fileName().replace("&", "&&"));
        if (gone)
            text += " (soubor nenalezen)";
        QAction* a = recentMenu_->addAction(text);
        const QString tip =
            gone ? path + " – soubor nenalezen, volbou jej odeberete ze seznamu" : path;
        a->setToolTip(tip);
        a->setStatusTip(tip);
        connect(a, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    recentMenu_->setEnabled(!list.isEmpty());
}

std::optional<std::string> MainWindow::applyRowCount(const std::string& field) {
    const PageControls* descr = pages::pageOf(field);
    const pages::GridControl* in = descr ? pages::inputGrid(*descr) : nullptr;
    if (!in)
        return pages::errorText(pages::rowCountExit(state_, field));
    pages::Grid& grid = state_.grids[in->name];
    const int before = grid.rowCount();
    // The rows the rule will leave (as it reads the field); the rows beyond
    // are kept here before the grid drops them.
    int n = 0;
    if (core::tryReadWhole(state_.field(field), n) && n <= pages::kMaxRowCount) {
        const int after = std::max(n, 1) + 1;
        auto& kept = hiddenRows_[in->name];
        for (int r = after; r < before; ++r) {
            std::vector<std::string> cells(static_cast<std::size_t>(grid.colCount()));
            bool any = false;
            for (int c = 0; c < grid.colCount(); ++c) {
                cells[static_cast<std::size_t>(c)] = grid.cell(c, r).str();
                any = any || !cells[static_cast<std::size_t>(c)].empty();
            }
            if (any)
                kept[r] = std::move(cells);
        }
    }
    if (auto error = pages::errorText(pages::rowCountExit(state_, field)))
        return error;
    const int after = grid.rowCount();
    auto& kept = hiddenRows_[in->name];
    for (auto it = kept.lower_bound(before); it != kept.end() && it->first < after;) {
        for (int c = 0; c < static_cast<int>(it->second.size()); ++c)
            grid.setCell(c, it->first, it->second[static_cast<std::size_t>(c)]);
        it = kept.erase(it);
    }
    if (after != before) {
        gridsTouched_ = true;
        inputChanged(descr->id);
    }
    return std::nullopt;
}

void MainWindow::pasteCells(const std::string& gridName, int col, int row,
                            const std::vector<QStringList>& block) {
    const PageControls* descr = pages::pageOf(gridName);
    auto it = state_.grids.find(gridName);
    if (!descr || it == state_.grids.end() || block.empty())
        return;
    if (const pages::GridControl* grid = pages::findGrid(gridName)) {
        if (const auto refused = refusedPaste(*grid, col, row, block)) {
            showError(*refused);
            return;
        }
    }
    InputChange change{descr->id, "vložení bloku do tabulky " + descr->idText};
    const PageInputs before = pageInputs(state_, descr->id);
    // A block longer than the grid grows the row count, and its field.
    const int needed = row + static_cast<int>(block.size()) - 1;
    if (needed > it->second.rowCount() - 1 && !descr->rowCountField.empty()) {
        change.rowCountField = descr->rowCountField;
        state_.fields[descr->rowCountField] = std::to_string(needed);
        if (const auto error = applyRowCount(descr->rowCountField)) {
            display(state_);
            showError(*error);
            return;
        }
    }
    pages::Grid& grid = it->second;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const int r = row + static_cast<int>(i);
        for (int j = 0; j < block[i].size(); ++j) {
            const int c = col + j;
            if (c < grid.colCount() && r < grid.rowCount()) {
                std::string text = block[i][j].toStdString();
                change.cells.push_back({gridName, c, r, grid.cell(c, r).str(), text});
                grid.setCell(c, r, std::move(text));
            }
        }
    }
    addDifferences(before, pageInputs(state_, descr->id), change);
    history_->record(std::move(change), visit_);
    gridsTouched_ = true;
    display(state_);
    inputChanged(descr->id);
}

void MainWindow::clearCells(const std::string& gridName, int fromCol, int toCol, int fromRow,
                            int toRow) {
    const PageControls* descr = pages::pageOf(gridName);
    auto it = state_.grids.find(gridName);
    if (!descr || it == state_.grids.end())
        return;
    pages::Grid& grid = it->second;
    InputChange change{descr->id, "smazání buněk tabulky " + descr->idText};
    for (int r = std::max(1, fromRow); r <= toRow && r < grid.rowCount(); ++r) {
        for (int c = std::max(0, fromCol); c <= toCol && c < grid.colCount(); ++c) {
            if (!grid.cell(c, r).empty()) {
                change.cells.push_back({gridName, c, r, grid.cell(c, r).str(), ""});
                grid.setCell(c, r, std::string());
            }
        }
    }
    if (change.cells.empty())
        return;
    history_->record(std::move(change), visit_);
    gridsTouched_ = true;
    display(state_);
    inputChanged(descr->id);
}

// Leaving and entering controls: the row-count fields resize their grids
// when they are left, the coefficient groups enable and empty their m and t
// fields, and those fields check their own item when they are entered. Focus
// moving to or from another window (a dialog, another program) is no entry.
void MainWindow::onFocusChanged(QWidget* old, QWidget* now) {
    if (showing_ || inHandler_ || !old || !now || old->window() != this || now->window() != this)
        return;
    inHandler_ = true;
    std::optional<std::string> error;
    const std::string oldName = old->objectName().toStdString();
    const std::string nowName = now->objectName().toStdString();
    PageView* oldPage = pageOfWidget(old);
    PageView* nowPage = pageOfWidget(now);
    auto isEdit = [](PageView* page, const std::string& name, QWidget* w) {
        return page && page->edit(name) == w;
    };
    if (isEdit(oldPage, oldName, old) && pages::isRowCountField(oldName)) {
        const pages::PageId id = oldPage->descr().id;
        InputChange change{id, "počet řádků " + pages::controlTitle(oldName)};
        const PageInputs before = pageInputs(state_, id);
        const pages::GridControl* in = pages::inputGrid(oldPage->descr());
        const int rows = in ? state_.grids[in->name].rowCount() : 0;
        error = applyRowCount(oldName);
        addDifferences(before, pageInputs(state_, id), change);
        if (!error && in && state_.grids[in->name].rowCount() != rows)
            change.rowCountField = oldName;
        history_->record(std::move(change), visit_);
    }
    const std::string oldGroup = oldPage ? oldPage->radioGroupOf(old) : std::string();
    const std::string nowGroup = nowPage ? nowPage->radioGroupOf(now) : std::string();
    if (!oldGroup.empty() && oldGroup != nowGroup)
        pages::radioExit(state_, oldGroup);
    if (!nowGroup.empty() && nowGroup != oldGroup)
        pages::radioEnter(state_, nowGroup);
    if (isEdit(nowPage, nowName, now))
        pages::fieldEnter(state_, nowName);
    display(state_);
    updateTitle();
    // Typing after the focus has moved is another change.
    ++visit_;
    if (error) {
        showError(*error);
        focusControl(oldName);
    }
    inHandler_ = false;
}

} // namespace brolk::ui
