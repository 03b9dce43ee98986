#pragma once
// The one window of Brolk: the menu "Soubor" and the eight calculation pages.
// The window only shows a pages::State and hands every action to the page
// engine; it holds no hydraulics of its own.

#include "files/project.h"
#include "pages/controls.h"
#include "pages/state.h"
#include "report/projectsource.h"

#include <QMainWindow>

#include <QString>
#include <QStringList>
#include <array>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QApplication;
class QMenu;
class QTabWidget;
class QTranslator;

namespace brolk::ui {

class HelpWindow;
class History;
class PageView;
class Results;
class VariantsView;
struct InputChange;

// Qt's own dialogs and buttons in Czech, as the window is, whatever the
// regional settings (the translation of Qt's base module, when it is
// installed). The translator installed, nullptr when there is none.
QTranslator* loadQtTranslation(QApplication& app);

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Where the text of an error goes. By default a message box titled
    // "Brolk" with an OK button.
    using ErrorPresenter = std::function<void(const QString&)>;
    void setErrorPresenter(ErrorPresenter presenter);
    // Where file names come from: by default the file dialogs. `save` is
    // true for "Uložit jako…"; an empty name means the user cancelled.
    using FileChooser = std::function<QString(bool save)>;
    void setFileChooser(FileChooser chooser);

    // The decimal separator used to read and write numbers (regional at start).
    char separator() const { return separator_; }
    void setSeparator(char separator);

    // Directory the VMK report files go to; empty means the current directory.
    void setReportDirectory(const QString& dir) { reportDir_ = dir.toStdString(); }

    // What the window shows, as texts.
    const pages::State& state() const { return state_; }
    PageView* pageView(pages::PageId page) const;

    // The design button of a page: runs the page and shows what it wrote.
    void runPage(pages::PageId page);
    // F9, Ctrl+Enter: the design button of the page shown, as if clicked.
    void runCurrentPage();
    // The manual at an anchor ("" its beginning); F1 at what has the focus.
    void showHelp(const QString& anchor);
    void helpForFocus();
    HelpWindow* helpWindow() const { return help_; }
    // "Novy": every page back to its defaults (without asking).
    void resetPages();
    // The file commands without their dialogs and without asking; false
    // when an error was shown.
    bool openProjectFile(const QString& path);
    bool saveProjectFile(const QString& path);
    // "Otevřít příklad": the inputs of an example project, as a project not
    // yet saved (the example itself is not written to).
    bool openExampleFile(const QString& path);
    // The folder of the example projects installed with the program.
    static QString examplesFolder();

    // The title block of the project ("Vlastnosti projektu…"), saved with
    // its inputs.
    const files::ProjectInfo& projectInfo() const { return info_; }
    void setProjectInfo(const files::ProjectInfo& info);

    // The chart, the section and the report commands of the pages.
    Results* results() const { return results_; }
    // The project: its file (empty until opened or saved) and whether the
    // inputs differ from it.
    bool isModified() const;
    // Where the inputs come from, as a report names it.
    ProjectSource projectSource() const;
    // Whether the page's results no longer match its inputs.
    bool isStale(pages::PageId page) const;
    // The last opened or saved projects, newest first.
    QStringList recentProjects() const;

    // Data in and out (datacommands.cpp). The rows of a rating table put
    // into the input table of a ZMK page as one step of Zpět.
    void importRatingTable(pages::PageId page,
                           const std::vector<std::array<std::string, 4>>& cells);
    // "Načíst tabulku měrných křivek…" with the file given; false when the
    // user cancelled or the file could not be read (the error shown).
    bool importRatingTableFile(const QString& path);
    // "Uložit řez jako…": the section of the page's design row as DXF or SVG.
    bool saveSectionFile(pages::PageId page, const QString& path);
    // "Varianty zadání…" of a page (built on first use).
    VariantsView* variantsView(pages::PageId page);
    // "Nastavení → Desetinný oddělovač protokolu": 0 as the system's,
    // ',' or '.'; remembered in the settings.
    void setReportDecimal(char mark);
    char reportDecimal() const { return reportDecimal_; }

  signals:
    // The window has been painted and put on the screen for the first time;
    // the pages not yet shown are built right after.
    void firstPainted();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenu();
    void buildEditMenus();
    void buildPages();
    void buildAllPages();
    // Builds the page's widgets if they are not yet (with the ZMK pages, all
    // four of them).
    void buildPage(PageView* page) const;
    // The commands of datacommands.cpp: in "Soubor" before `before`, in
    // "Výpočet", and the menu "Nastavení" after "Výpočet".
    void buildDataCommands(QMenu* file, QAction* before);
    void buildDataCalcCommands(QMenu* calc);

    // State -> widgets, only what differs.
    void display(const pages::State& s);
    void showError(const std::string& text);
    // Shows the page and puts the focus on a field or a grid cell (row as
    // the page counts), its text selected.
    void focusControl(const std::string& control, int col = -1, int row = -1);

    // "Uložit změny v projektu?" when the inputs were changed; false when
    // the user cancels (or the save fails).
    bool maybeSave();
    bool save();
    bool saveAs();
    void onNew();
    void onOpen();
    void onOpenExample(const QString& path);
    void editProjectInfo();
    // Opens `path` into the pages and the title block; false when an error
    // was shown.
    bool loadProject(const QString& path);
    void openRecent(const QString& path);
    void rememberProject(const QString& path);
    void forgetProject(const QString& path);
    void updateRecentMenu();
    void updateTitle();
    void markSaved();
    QString chooseFile(bool save);

    // An input of the page changed: the project is modified and the page's
    // results, if it has any, are stale.
    void inputChanged(pages::PageId page);
    void setStale(pages::PageId page, bool stale);
    void showStaleMessage();

    // The row-count rule of a ZMK page with the input grid's hidden rows
    // kept; returns the error text.
    std::optional<std::string> applyRowCount(const std::string& field);
    void pasteCells(const std::string& grid, int col, int row,
                    const std::vector<QStringList>& block);
    void clearCells(const std::string& grid, int fromCol, int toCol, int fromRow, int toRow);

    void onFocusChanged(QWidget* old, QWidget* now);
    // Undo (`undo` = true) or redo of a recorded change of the inputs.
    void applyChange(const InputChange& change, bool undo);

    // The page a widget stands on, nullptr when none.
    PageView* pageOfWidget(const QWidget* w) const;

    pages::State state_;
    char separator_ = '.';
    std::string reportDir_;
    ErrorPresenter presenter_;
    FileChooser chooser_;
    mutable bool showing_ = false; // widgets are being written from the state
    bool inHandler_ = false;       // a focus handler is running

    // The inputs as last opened or saved, and whether a grid was touched since.
    std::map<std::string, std::string> savedFields_;
    std::map<std::string, int> savedRadios_;
    bool gridsTouched_ = false;
    QString projectPath_;
    QString examplePath_; // an example opened and not yet saved under a name
    files::ProjectInfo info_;
    files::ProjectInfo savedInfo_;

    std::map<pages::PageId, bool> hasResults_;
    std::map<pages::PageId, bool> stale_;
    // What ended the page's last run or made the page refuse it, for the
    // status bar, until an input of the page changes.
    std::map<pages::PageId, QString> faults_;

    // Typed rows of the input grids beyond their row count: kept, not shown,
    // not read by a run, for as long as the window lives (grid -> row -> cells).
    std::map<std::string, std::map<int, std::vector<std::string>>> hiddenRows_;

    // Undo and redo per page; typing in one visit of a field is one change.
    History* history_ = nullptr;
    int visit_ = 0;
    QAction* runAction_ = nullptr;
    HelpWindow* help_ = nullptr;

    QMetaObject::Connection focusConnection_;
    QTabWidget* tabs_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::vector<PageView*> views_; // tab order
    bool allBuilt_ = false;        // every page's widgets exist
    Results* results_ = nullptr;
    std::map<pages::PageId, VariantsView*> variantsViews_;
    char reportDecimal_ = 0;
    std::vector<QAction*> decimalActions_;
};

} // namespace brolk::ui
