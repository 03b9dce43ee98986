#include "ui/mainwindow.h"

#include "files/project.h"
#include "files/report.h"
#include "pages/engine.h"
#include "ui/pageview.h"
#include "ui/results.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>

namespace brolk::ui {

using pages::PageId;
using pages::PageSpec;

char regionalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() > 32 && point.at(0).unicode() < 127) {
        return static_cast<char>(point.at(0).unicode());
    }
    return '.';
}

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle("Brolk");
    separator_ = regionalSeparator();
    // The pages are laid out for a small dialog font of 8 points.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    state_ = pages::initialState();
    results_ = new Results(this, {[this]() -> const pages::State& { return state_; },
                                  [this] { return separator_; },
                                  [this] { return views_.at(tabs_->currentIndex())->spec().id; },
                                  [this](const QString& e) { showError(e.toStdString()); }});
    buildMenu();
    buildPages();
    statusBar();
    display(state_);
    resize(1072, 676);
    move(168, 81);
    focusConnection_ =
        connect(qApp, &QApplication::focusChanged, this, &MainWindow::onFocusChanged);
}

// The focus moves while ~QWidget destroys the children, after this part of
// the window is gone: the handler must not be called then.
MainWindow::~MainWindow() {
    disconnect(focusConnection_);
}

void MainWindow::setErrorPresenter(ErrorPresenter presenter) {
    presenter_ = std::move(presenter);
}

void MainWindow::buildMenu() {
    QMenu* file = menuBar()->addMenu("Soubor");
    file->setObjectName("file1");
    QAction* nova = file->addAction("Novy");
    nova->setObjectName("Nova1");
    connect(nova, &QAction::triggered, this, &MainWindow::resetPages);
    QAction* open = file->addAction("Otevrit");
    open->setObjectName("otevrit1");
    open->setShortcut(QKeySequence(Qt::Key_F2));
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &MainWindow::onOpen);
    QAction* save = file->addAction("Uložit");
    save->setObjectName("Uloit1");
    connect(save, &QAction::triggered, this, &MainWindow::onSave);
    QAction* quit = file->addAction("Konec");
    quit->setObjectName("ulozit1");
    connect(quit, &QAction::triggered, this, &QWidget::close);
    results_->addMenuCommands(file, quit);
}

void MainWindow::buildPages() {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Vypocet1");
    for (const PageSpec& desc : pages::pageSpecs()) {
        auto* page = new PageView(desc, tabs_);
        connect(page, &PageView::fieldEdited, this,
                [this](const std::string& name, const QString& text) {
                    state_.fields[name] = text.toStdString();
                });
        connect(page, &PageView::radioClicked, this, [this](const std::string& name, int item) {
            pages::radioSelect(state_, name, item);
            display(state_);
        });
        connect(page, &PageView::cellEdited, this,
                [this](const std::string& grid, int col, int row, const QString& text) {
                    auto it = state_.grids.find(grid);
                    if (it != state_.grids.end())
                        it->second.setCell(col, row, text.toStdString());
                });
        connect(page, &PageView::designClicked, this, &MainWindow::runPage);
        views_.push_back(page);
        results_->attach(page);
        tabs_->addTab(page, qs(desc.tabCaption));
    }
    tabs_->setCurrentIndex(0);
    setCentralWidget(tabs_);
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

void MainWindow::runPage(PageId page) {
    if (!pages::pageCalculates(page))
        return;
    statusBar()->clearMessage();
    const pages::RunResult run = pages::runPage(page, state_, separator_);
    std::string written;
    const auto error = pages::applyEffects(state_, run, [&](const pages::Report& report) {
        auto err = files::writeReport(report, reportDir_);
        if (!err)
            written = files::reportPath(report, reportDir_);
        return err;
    });
    display(state_);
    results_->showRun(page, run.plot);
    if (!written.empty())
        statusBar()->showMessage(QString("Protokol výpočtu zapsán do souboru %1").arg(qs(written)));
    if (error)
        showError(*error);
}

void MainWindow::resetPages() {
    pages::reset(state_);
    display(state_);
    results_->clear();
    statusBar()->clearMessage();
}

bool MainWindow::openProjectFile(const QString& path) {
    const auto error =
        files::openProject(state_, QFile::encodeName(path).toStdString(), separator_);
    display(state_);
    if (error) {
        showError(*error);
        return false;
    }
    results_->setProjectFile(path);
    return true;
}

bool MainWindow::saveProjectFile(const QString& path) {
    const auto error = files::saveProject(state_, QFile::encodeName(path).toStdString());
    if (error) {
        showError(*error);
        return false;
    }
    results_->setProjectFile(path);
    return true;
}

void MainWindow::onOpen() {
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        openProjectFile(path);
}

void MainWindow::onSave() {
    const QString path = QFileDialog::getSaveFileName(this);
    if (!path.isEmpty())
        saveProjectFile(path);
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
        error = pages::rowCountExit(state_, oldName);
    const std::string oldGroup = oldPage ? oldPage->radioGroupOf(old) : std::string();
    const std::string nowGroup = nowPage ? nowPage->radioGroupOf(now) : std::string();
    if (!oldGroup.empty() && oldGroup != nowGroup)
        pages::radioExit(state_, oldGroup);
    if (!nowGroup.empty() && nowGroup != oldGroup)
        pages::radioEnter(state_, nowGroup);
    if (isEdit(nowPage, nowName, now))
        pages::fieldEnter(state_, nowName);
    display(state_);
    inHandler_ = false;
    if (error)
        showError(*error);
}

} // namespace brolk::ui
