#include "ui/mainwindow.h"

#include "ui/qtext.h"

#include "core/numbers.h"
#include "files/examples.h"
#include "files/project.h"
#include "files/report.h"
#include "pages/checks.h"
#include "pages/engine.h"
#include "ui/gridview.h"
#include "ui/pageview.h"
#include "ui/results.h"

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
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include <algorithm>

namespace brolk::ui {

using pages::FieldKind;
using pages::PageId;
using pages::PageSpec;

void loadQtTranslation(QApplication& app) {
    if (QLocale::system().language() != QLocale::Czech)
        return;
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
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
    const pages::FieldSpec* f = pages::findField(name);
    return f && f->kind == FieldKind::Input;
}

std::map<std::string, std::string> inputFields(const pages::State& s) {
    std::map<std::string, std::string> out;
    for (const auto& [name, text] : s.fields)
        if (isInput(name))
            out.emplace(name, text);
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
    buildMenu();
    buildPages();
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

void MainWindow::buildPages() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Vypocet1");
    for (const PageSpec& desc : pages::pageSpecs()) {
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
                    state_.fields[name] = text.toStdString();
                    if (isInput(name))
                        inputChanged(id);
                });
        connect(page, &PageView::radioClicked, this, [this, id](const std::string& name, int item) {
            pages::radioSelect(state_, name, item);
            display(state_);
            inputChanged(id);
        });
        connect(page, &PageView::cellEdited, this,
                [this, id](const std::string& grid, int col, int row, const QString& text) {
                    auto it = state_.grids.find(grid);
                    if (it == state_.grids.end())
                        return;
                    it->second.setCell(col, row, text.toStdString());
                    gridsTouched_ = true;
                    inputChanged(id);
                });
        connect(page, &PageView::cellsPasted, this, &MainWindow::pasteCells);
        connect(page, &PageView::cellsCleared, this, &MainWindow::clearCells);
        connect(page, &PageView::designClicked, this, &MainWindow::runPage);
        views_.push_back(page);
        results_->attach(page);
        tabs_->addTab(scroll, qs(desc.tabCaption));
    }
    // The first page is built now; the others once the window has been
    // painted, so that the window comes up at once.
    views_.front()->ensureBuilt();
    QTimer::singleShot(0, this, &MainWindow::buildAllPages);
    tabs_->setCurrentIndex(0);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0 && i < static_cast<int>(views_.size()))
            views_[static_cast<std::size_t>(i)]->ensureBuilt();
        showStaleMessage();
    });
    setCentralWidget(tabs_);
}

void MainWindow::buildAllPages() {
    std::vector<PageView*> zmk;
    for (PageView* v : views_) {
        const bool was = showing_;
        showing_ = true;
        v->ensureBuilt();
        showing_ = was;
        if (!v->descr().rowCountField.empty())
            zmk.push_back(v);
    }
    PageView::alignInputAreas(zmk);
}

PageView* MainWindow::pageView(PageId page) const {
    for (PageView* v : views_) {
        if (v->descr().id == page) {
            v->ensureBuilt();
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
    const PageSpec* descr = pages::pageOf(control);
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
    pages::RunResult run = pages::runPage(page, state_, separator_);
    // The checks read the inputs as the run read them.
    std::vector<pages::Finding> findings = pages::checkRun(page, state_, run, separator_);
    std::string written;
    const auto error = pages::applyEffects(state_, run, [&](const pages::Report& report) {
        auto err = files::writeReport(report, reportDir_);
        if (!err)
            written = files::reportPath(report, reportDir_);
        return err;
    });
    // Applied: the effects of a long table are let go before the charts take
    // their share.
    std::vector<pages::Effect>().swap(run.effects);
    display(state_);
    results_->showRun(page, run.plot);
    results_->setFindings(page, std::move(findings));
    hasResults_[page] = true;
    // A run that ended early, or that the page refused with a message,
    // leaves results that do not belong to the inputs.
    const std::string& messageField = pages::pageSpec(page).messageField;
    const bool refused = !messageField.empty() && !state_.field(messageField).empty();
    setStale(page, error.has_value() || refused);
    if (!written.empty() && !error && !refused)
        statusBar()->showMessage(QString("Protokol výpočtu zapsán do souboru %1").arg(qs(written)));
    if (error) {
        showError(*error);
        if (!run.errorControl.empty())
            focusControl(run.errorControl, run.errorCol, run.errorRow);
    }
}

void MainWindow::resetPages() {
    pages::reset(state_);
    hiddenRows_.clear();
    display(state_);
    results_->clear();
    for (PageView* v : views_) {
        hasResults_[v->descr().id] = false;
        setStale(v->descr().id, false);
    }
    statusBar()->clearMessage();
}

bool MainWindow::loadProject(const QString& path) {
    files::ProjectInfo info;
    const auto error =
        files::openProject(state_, info, QFile::encodeName(path).toStdString(), separator_);
    if (error) {
        display(state_);
        showError(*error);
        return false;
    }
    results_->setProjectFile(path);
    setProjectInfo(info);
    hiddenRows_.clear();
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
    markSaved();
    rememberProject(path);
    return true;
}

bool MainWindow::openExampleFile(const QString& path) {
    if (!loadProject(path))
        return false;
    // "Uložit" asks for a name of the user's own.
    projectPath_.clear();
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
    const auto error = files::saveProject(state_, info_, QFile::encodeName(path).toStdString());
    if (error) {
        showError(*error);
        return false;
    }
    results_->setProjectFile(path);
    projectPath_ = path;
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
    if (hasResults_[page])
        setStale(page, true);
    updateTitle();
}

void MainWindow::setStale(PageId page, bool stale) {
    stale_[page] = stale;
    results_->setStale(page, stale);
    if (PageView* v = pageView(page))
        v->setStale(stale);
    showStaleMessage();
}

void MainWindow::showStaleMessage() {
    const int i = tabs_ ? tabs_->currentIndex() : -1;
    const bool stale = i >= 0 && i < static_cast<int>(views_.size()) &&
                       isStale(views_[static_cast<std::size_t>(i)]->descr().id);
    if (stale)
        statusBar()->showMessage(kStaleMessage);
    else if (statusBar()->currentMessage() == kStaleMessage)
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
    std::vector<QLineEdit*> edits;
    for (int k = 0; k < files::ProjectInfo::kCount; ++k) {
        auto* e = new QLineEdit(qs(info_.values[static_cast<std::size_t>(k)]), &dialog);
        e->setObjectName(files::kInfoEntries[k].key);
        e->setMinimumWidth(320);
        form->addRow(QString("%1:").arg(QString::fromUtf8(files::kInfoEntries[k].label)), e);
        edits.push_back(e);
    }
    auto* file = new QLabel(projectPath_.isEmpty() ? QString("neuložený projekt")
                                                   : QFileInfo(projectPath_).fileName(),
                            &dialog);
    file->setToolTip(projectPath_);
    form->addRow("Soubor projektu:", file);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    files::ProjectInfo info;
    for (int k = 0; k < files::ProjectInfo::kCount; ++k)
        info.values[static_cast<std::size_t>(k)] =
            files::infoText(edits[static_cast<std::size_t>(k)]->text().toStdString());
    setProjectInfo(info);
}

void MainWindow::openRecent(const QString& path) {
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

void MainWindow::updateRecentMenu() {
    recentMenu_->clear();
    const QStringList list = recentProjects();
    int n = 0;
    for (const QString& path : list) {
        ++n;
        QAction* a = recentMenu_->addAction(
            QString("&%1 %2").arg(n).arg(QFileInfo(path).fileName().replace("&", "&&")));
        a->setToolTip(path);
        a->setStatusTip(path);
        connect(a, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    recentMenu_->setEnabled(!list.isEmpty());
}

std::optional<std::string> MainWindow::applyRowCount(const std::string& field) {
    const PageSpec* descr = pages::pageOf(field);
    const pages::GridSpec* in = descr ? pages::inputGrid(*descr) : nullptr;
    if (!in)
        return pages::rowCountExit(state_, field);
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
                cells[static_cast<std::size_t>(c)] = grid.cell(c, r);
                any = any || !cells[static_cast<std::size_t>(c)].empty();
            }
            if (any)
                kept[r] = std::move(cells);
        }
    }
    const auto error = pages::rowCountExit(state_, field);
    if (error)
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
    const PageSpec* descr = pages::pageOf(gridName);
    auto it = state_.grids.find(gridName);
    if (!descr || it == state_.grids.end() || block.empty())
        return;
    // A block longer than the grid grows the row count, and its field.
    const int needed = row + static_cast<int>(block.size()) - 1;
    if (needed > it->second.rowCount() - 1 && !descr->rowCountField.empty()) {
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
            if (c < grid.colCount() && r < grid.rowCount())
                grid.setCell(c, r, block[i][j].toStdString());
        }
    }
    gridsTouched_ = true;
    display(state_);
    inputChanged(descr->id);
}

void MainWindow::clearCells(const std::string& gridName, int fromCol, int toCol, int fromRow,
                            int toRow) {
    const PageSpec* descr = pages::pageOf(gridName);
    auto it = state_.grids.find(gridName);
    if (!descr || it == state_.grids.end())
        return;
    pages::Grid& grid = it->second;
    bool any = false;
    for (int r = std::max(1, fromRow); r <= toRow && r < grid.rowCount(); ++r) {
        for (int c = std::max(0, fromCol); c <= toCol && c < grid.colCount(); ++c) {
            if (!grid.cell(c, r).empty()) {
                grid.setCell(c, r, std::string());
                any = true;
            }
        }
    }
    if (!any)
        return;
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
    if (isEdit(oldPage, oldName, old) && pages::isRowCountField(oldName))
        error = applyRowCount(oldName);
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
    if (error) {
        showError(*error);
        focusControl(oldName);
    }
    inHandler_ = false;
}

} // namespace brolk::ui
