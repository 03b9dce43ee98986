#pragma once
// The one window of Brolk: the menu "Soubor" and the eight calculation pages.
// The window only shows a pages::State and hands every action to the page
// engine; it holds no hydraulics of its own.

#include "pages/controls.h"
#include "pages/state.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QTabWidget;

namespace brolk::ui {

class PageView;
class Results;

// The decimal separator of the user's regional settings ('.' when it is not
// a single ASCII character).
char regionalSeparator();

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Where the text of an error goes. By default a message box titled
    // "Brolk" with an OK button.
    using ErrorPresenter = std::function<void(const QString&)>;
    void setErrorPresenter(ErrorPresenter presenter);

    // The decimal separator used to read and write numbers (regional at start).
    char separator() const { return separator_; }
    void setSeparator(char separator) { separator_ = separator; }

    // Directory the VMK report files go to; empty means the current directory.
    void setReportDirectory(const QString& dir) { reportDir_ = dir.toStdString(); }

    // What the window shows, as texts.
    const pages::State& state() const { return state_; }

    // The design button of a page: runs the page and shows what it wrote.
    void runPage(pages::PageId page);
    // "Novy": every page back to its defaults.
    void resetPages();
    // The file commands without their dialogs; false when an error was shown.
    bool openProjectFile(const QString& path);
    bool saveProjectFile(const QString& path);

    // The chart, the section and the report commands of the pages.
    Results* results() const { return results_; }

  private:
    void buildMenu();
    void buildPages();

    // State -> widgets, only what differs.
    void display(const pages::State& s);
    void showError(const std::string& text);

    void onFocusChanged(QWidget* old, QWidget* now);
    void onOpen();
    void onSave();

    // The page a widget stands on, nullptr when none.
    PageView* pageOfWidget(const QWidget* w) const;

    pages::State state_;
    char separator_ = '.';
    std::string reportDir_;
    ErrorPresenter presenter_;
    bool showing_ = false;   // widgets are being written from the state
    bool inHandler_ = false; // a focus handler is running

    QMetaObject::Connection focusConnection_;
    QTabWidget* tabs_ = nullptr;
    std::vector<PageView*> views_; // tab order
    Results* results_ = nullptr;
};

} // namespace brolk::ui
