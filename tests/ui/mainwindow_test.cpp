// The main window, offscreen: its pages, the design buttons, error boxes, the
// reset, the field events and the file menu.

#include "files/examples.h"
#include "files/messages.h"
#include "files/project.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/fresh.h"
#include "pages/limits.h"
#include "report/pagelayout.h"
#include "report/qtext.h"
#include "tests/charts/window_example.h"
#include "tests/page_roles.h"
#include "ui/window/alternativesview.h"
#include "ui/window/gridview.h"
#include "ui/window/helpwindow.h"
#include "ui/window/history.h"
#include "ui/window/mainwindow.h"
#include "ui/window/pageview.h"
#include "ui/window/results.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <map>

using namespace brolk;
using pages::FieldKind;
using pages::PageId;
using pages::Roles;
using pages::roles;

namespace {

using namespace brolk::test_roles;

using ui::qs;

// What a modal box or dialog showed when a helper closed it.
struct Seen {
    bool shown = false;
    QString title;
    QString text;
    int buttons = 0;
    QString className;
};

// Closes the next modal window that opens (OK on a message box, Cancel on a
// dialog) and records what it showed. Runs from the event loop of exec().
void closeNextModal(Seen& seen) {
    // Owned by the application (not by the timer's own slot), so that
    // nothing is left behind when the test ends.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&seen, timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && !box->button(QMessageBox::Ok))
            return; // a question, answered elsewhere
        timer->stop();
        timer->deleteLater();
        seen.shown = true;
        seen.className = modal->metaObject()->className();
        seen.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.text = box->text();
            seen.buttons = static_cast<int>(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    });
    timer->start();
}

// Resident memory of the process in kB (Linux), 0 when unknown.
long residentKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Answers the next modal message box with its button of the given object
// name ("save", "discard", "cancel" on the unsaved-changes question) and
// records what it showed.
void answerNextBox(Seen& seen, const QString& button) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&seen, timer, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = static_cast<int>(box->buttons().size());
        if (auto* b = box->findChild<QAbstractButton*>(button))
            b->click();
        else
            box->reject();
    });
    timer->start();
}

class Window {
  public:
    Window() {
        w.setSeparator('.');
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("window not active");
    }

    QLineEdit* edit(const std::string& name) {
        auto* e = w.findChild<QLineEdit*>(qs(name));
        if (!e)
            qFatal("no field %s", name.c_str());
        return e;
    }
    ui::GridView* grid(const std::string& name) {
        auto* t = w.findChild<ui::GridView*>(qs(name));
        if (!t)
            qFatal("no grid %s", name.c_str());
        return t;
    }
    QTabWidget* tabs() { return w.findChild<QTabWidget*>("Vypocet1"); }
    void showPage(PageId id) {
        tabs()->setCurrentWidget(w.findChild<QWidget*>(qs(pages::pageControls(id).sheetName)));
    }

    // Row 0 is the header row, as the page engine counts rows.
    QString cell(const std::string& gridName, int col, int row) {
        QAbstractItemModel* m = grid(gridName)->model();
        if (row == 0)
            return m->headerData(col, Qt::Horizontal).toString();
        return m->data(m->index(row - 1, col)).toString();
    }
    int rows(const std::string& gridName) { return grid(gridName)->model()->rowCount() + 1; }
    void type(const std::string& gridName, int col, int row, const QString& text) {
        QAbstractItemModel* m = grid(gridName)->model();
        QVERIFY(m->setData(m->index(row - 1, col), text));
    }
    void press(PageId id) {
        auto* b = w.findChild<QPushButton*>(qs(pages::pageControls(id).buttonName));
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        b->click();
    }
    // Moves the keyboard focus as a click of the user would.
    void focus(QWidget* target) {
        target->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    ui::MainWindow w;
};

// Runs `fill` on the next dialog that opens, from the event loop of its exec().
void onNextDialog(std::function<void(QDialog*)> fill) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [fill, timer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        fill(dialog);
    });
    timer->start();
}

// A click on the circle of a radio item, as the user makes it.
void click(QRadioButton* item) {
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

// A double click on a row of a table, as the user makes it.
void doubleClick(QTableWidget* table, int row) {
    table->scrollToItem(table->item(row, 2));
    const QPoint at = table->visualItemRect(table->item(row, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

// The inputs of a plain basin below a weir on an entered table.
const std::map<std::string, std::string> kZmkOvFields = {
    {zmkOv.b, "5"}, {zmkOv.s, "2"}, {zmkOv.phi, "0.95"}, {zmkOv.beta, "1"}, {zmkOv.alpha, "1.05"}};

struct Row {
    const char* q;
    const char* hd;
    const char* h;
    const char* vp;
};
const Row kZmkRows[] = {
    {"5", "1.2", "0.8", "0.5"}, {"10", "1.6", "1.2", "0.7"}, {"15", "1.9", "1.5", "0.8"}};

// Types the ZMK-OV inputs into the window and into a state of our own.
void enterZmkOv(Window& win, pages::State& s, int rowCount) {
    for (const auto& [name, text] : kZmkOvFields) {
        win.edit(name.c_str())->setText(qs(text));
        s.fields[name] = text;
    }
    for (int r = 0; r < rowCount; ++r) {
        const Row& row = kZmkRows[r];
        const char* texts[] = {row.q, row.hd, row.h, row.vp};
        for (int c = 0; c < 4; ++c) {
            win.type(zmkOv.inputGrid, c, r + 1, texts[c]);
            s.grids[zmkOv.inputGrid].setCell(c, r + 1, texts[c]);
        }
    }
}

// Whether the manual's entry `anchor` stands at the top of the browser's
// view, or the view is scrolled to its end.
bool anchorInSight(QTextBrowser& b, const QString& anchor) {
    for (QTextBlock block = b.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                const qreal top = b.document()->documentLayout()->blockBoundingRect(block).top();
                QScrollBar* s = b.verticalScrollBar();
                return s->value() > 0 &&
                       (std::abs(top - s->value()) < 40 || s->value() == s->maximum());
            }
    return false;
}

const std::pair<std::string, const char*> kVmkOvInputs[] = {{vmkOv.qmin, "2"},
                                                            {vmkOv.qmax, "10"},
                                                            {vmkOv.qp, "2"},
                                                            {vmkOv.bh, "8"},
                                                            {vmkOv.mh, "1.5"},
                                                            {vmkOv.phi, "0.95"},
                                                            {vmkOv.structureWidth, "8"},
                                                            {vmkOv.clearWidth, "8"},
                                                            {vmkOv.s1, "1.5"},
                                                            {vmkOv.s, "2"},
                                                            {vmkOv.bd, "8"},
                                                            {vmkOv.jd, "0.002"},
                                                            {vmkOv.md, "1.5"},
                                                            {vmkOv.nd, "0.03"},
                                                            {vmkOv.ns, "0.035"}};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The VMK pages write their reports into the current directory.
        QVERIFY(dir_.isValid());
        QVERIFY(QDir::setCurrent(dir_.path()));
        // The recent projects go to a settings file of the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }

    // Every control of a page's table has its place on the page, within the
    // page, and the layout places nothing the table lacks.
    void layoutPlacesEveryField() {
        for (const pages::PageControls& p : pages::allPageControls()) {
            const ui::PageLayout& l = ui::pageLayout(p.id);
            QCOMPARE(l.fields.size(), p.fields.size());
            for (const pages::FieldControl& f : p.fields) {
                const ui::FieldPlace* at = l.place(f.name);
                QVERIFY2(at, f.name.c_str());
                QVERIFY(at->x > 0 && at->x < 1064 && at->y > 0 && at->y < 616);
                if (f.kind == pages::FieldKind::Output)
                    QVERIFY(at->column == ui::Column::Result);
            }
            bool hasSection = false;
            for (const ui::TitlePlace& t : l.titles)
                hasSection = hasSection || (t.section && t.text == "ZADANI");
            QVERIFY2(hasSection, p.idText.c_str());
            QVERIFY(l.buttonW > 0);
            QCOMPARE(l.radioY > 0, !p.radios.empty());
        }
    }

    void eightTabsInOrder() {
        Window win;
        QCOMPARE(win.w.windowTitle(), QString("Brolk"));
        QTabWidget* tabs = win.tabs();
        QVERIFY(tabs);
        const char* captions[] = {"VMK- OV", "VMK- DV", "VMK- S+M- OV", "VMK-S+M- DV",
                                  "ZMK- OV", "ZMK- DV", "ZMK- S+M- OV", "ZMK- S+M- DV"};
        const char* sheets[] = {"TabSheet1", "TabSheet3", "TabSheet4", "TabSheet5",
                                "TabSheet2", "TabSheet6", "TabSheet7", "TabSheet8"};
        QCOMPARE(tabs->count(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(tabs->tabText(i), QString(captions[i]));
            QCOMPARE(tabs->widget(i)->objectName(), QString(sheets[i]));
        }
        QCOMPARE(tabs->currentIndex(), 0);
        // 1072 × 676 where the screen has room for it.
        const QSize avail = win.w.screen()->availableGeometry().size();
        if (avail.width() >= 1072 && avail.height() >= 676)
            QCOMPARE(win.w.size(), QSize(1072, 676));
        else
            QVERIFY(win.w.width() <= avail.width() && win.w.height() <= avail.height());
    }

    void everyPageHasTheControlsOfItsTable() {
        Window win;
        for (const pages::PageControls& p : pages::allPageControls()) {
            auto* sheet = win.w.findChild<QWidget*>(qs(p.sheetName));
            QVERIFY2(sheet, p.sheetName.c_str());
            for (const pages::FieldControl& f : p.fields) {
                auto* e = sheet->findChild<QLineEdit*>(qs(f.name));
                QVERIFY2(e, f.name.c_str());
                QCOMPARE(e->text(), qs(f.defaultText));
                // Outputs can be selected and copied, but not typed into.
                if (f.kind == FieldKind::Output)
                    QVERIFY2(e->isEnabled() && e->isReadOnly(), f.name.c_str());
                if (f.kind == FieldKind::Fixed)
                    QVERIFY2(!e->isEnabled(), f.name.c_str());
                if (f.kind == FieldKind::Input)
                    QVERIFY2(e->isEnabled(), f.name.c_str());
            }
            for (const pages::GridControl& g : p.grids) {
                auto* t = sheet->findChild<ui::GridView*>(qs(g.name));
                QVERIFY2(t, g.name.c_str());
                QCOMPARE(t->model()->rowCount() + 1, g.initialRows);
                QCOMPARE(t->model()->columnCount(), static_cast<int>(g.headers.size()));
                for (int c = 0; c < t->model()->columnCount(); ++c)
                    QCOMPARE(t->model()->headerData(c, Qt::Horizontal).toString(),
                             qs(g.headers[c]));
                QCOMPARE(t->editTriggers() != QAbstractItemView::NoEditTriggers, g.input);
            }
            for (const pages::RadioControl& r : p.radios) {
                auto* box = sheet->findChild<QGroupBox*>(qs(r.name));
                QVERIFY2(box, r.name.c_str());
                QCOMPARE(box->title(), qs(r.caption));
                const auto buttons = box->findChildren<QRadioButton*>();
                QCOMPARE(buttons.size(), static_cast<qsizetype>(r.items.size()));
                for (std::size_t i = 0; i < r.items.size(); ++i)
                    QCOMPARE(buttons[static_cast<qsizetype>(i)]->text(), qs(r.items[i]));
                QVERIFY(buttons[0]->isChecked());
            }
            auto* button = sheet->findChild<QPushButton*>(qs(p.buttonName));
            QVERIFY2(button, p.buttonName.c_str());
            QCOMPARE(button->text(), qs(p.buttonCaption));
            QCOMPARE(button->isEnabled(), pages::pageCalculates(p.id));
        }
        // The chute side slopes cannot be edited and show "0".
        for (const std::string& name : {vmkSmOv.mh, vmkSmDv.mh}) {
            QVERIFY(!win.edit(name)->isEnabled());
            QCOMPARE(win.edit(name)->text(), QString("0"));
        }
    }

    void menuSoubor() {
        Window win;
        auto* menu = win.w.findChild<QMenu*>("file1");
        QVERIFY(menu);
        // Alt+S opens the menu; every command has its mnemonic. The file
        // commands, then printing and the exports, then "Konec".
        QCOMPARE(menu->title(), QString("&Soubor"));
        QList<QAction*> actions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu())
                actions << a;
        QCOMPARE(actions.size(), 11);
        const char* names[] = {
            "Nova1",  "otevrit1",   "Uloit1",     "ulozitJako1",    "vlastnostiProjektu",
            "Tisk1",  "ExportPdf1", "ExportCsv1", "NacistTabulku1", "UlozitRez1",
            "ulozit1"};
        const char* captions[] = {"&Novy",
                                  "&Otevrit",
                                  "&Uložit",
                                  "Uložit &jako…",
                                  "&Vlastnosti projektu…",
                                  "&Tisk…",
                                  "&Export PDF…",
                                  "Export &CSV…",
                                  "Načíst tabulku &měrných křivek…",
                                  "Uložit ře&z jako…",
                                  "&Konec"};
        const QKeySequence keys[] = {QKeySequence("Ctrl+N"), QKeySequence(Qt::Key_F2),
                                     QKeySequence("Ctrl+S"), QKeySequence("Ctrl+Shift+S"),
                                     QKeySequence(),         QKeySequence("Ctrl+P"),
                                     QKeySequence(),         QKeySequence(),
                                     QKeySequence(),         QKeySequence(),
                                     QKeySequence("Ctrl+Q")};
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(actions[i]->objectName(), QString(names[i]));
            QCOMPARE(actions[i]->text(), QString::fromUtf8(captions[i]));
            QCOMPARE(actions[i]->shortcut(), keys[i]);
        }
        QVERIFY(actions[1]->shortcuts().contains(QKeySequence("Ctrl+O")));
        // The example projects, one per kind of structure and basin.
        auto* examples = menu->findChild<QMenu*>("openExample");
        QVERIFY(examples);
        QCOMPARE(examples->title(), QString::fromUtf8("Otevřít &příklad"));
        QCOMPARE(examples->actions().size(), 4);
        for (QAction* a : examples->actions())
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        auto* recent = menu->findChild<QMenu*>("recentProjects");
        QVERIFY(recent);
        QCOMPARE(recent->title(), QString::fromUtf8("Nedávné &projekty"));
    }

    void f2OpensTheFileDialogFromAnyPage() {
        Window win;
        win.showPage(PageId::ZmkSmDv);
        win.edit(zmkSmDv.sigma)->setText("1.2");
        const pages::State before = win.w.state();
        Seen question;
        answerNextBox(question, "discard");
        Seen seen;
        closeNextModal(seen);
        QTest::keyClick(&win.w, Qt::Key_F2);
        QVERIFY(question.shown);
        QVERIFY(seen.shown);
        QCOMPARE(seen.className, QString("QFileDialog"));
        // Cancel changes nothing.
        QVERIFY(win.w.state() == before);
        QCOMPARE(win.edit(zmkSmDv.sigma)->text(), QString("1.2"));
    }

    void zmkRowsFillTheResultGridLikeThePageEngine() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State expected = pages::initialState();
        enterZmkOv(win, expected, 3);
        QVERIFY(win.w.state() == expected);

        win.press(PageId::ZmkOv);
        const pages::RunResult run = pages::runPage(PageId::ZmkOv, expected, '.');
        QVERIFY(!run.error);
        pages::applyEffects(expected, run, nullptr);

        const pages::Grid& g = expected.grids.at(zmkOv.resultGrid);
        QCOMPARE(win.rows(zmkOv.resultGrid), g.rowCount());
        int written = 0;
        for (int r = 0; r < g.rowCount(); ++r) {
            for (int c = 0; c < g.colCount(); ++c) {
                QCOMPARE(win.cell(zmkOv.resultGrid, c, r), qs(g.cell(c, r)));
                written += r > 0 && !g.cell(c, r).empty();
            }
        }
        QVERIFY(written >= 9); // three rows of results, not an empty grid
        QVERIFY(win.w.state() == expected);
    }

    void errorBoxForANonNumberKeepsTheRowsBefore() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State s = pages::initialState();
        enterZmkOv(win, s, 3);
        win.press(PageId::ZmkOv);
        const QString firstRun = win.cell(zmkOv.resultGrid, 0, 3);
        QVERIFY(!firstRun.isEmpty());

        // New values for rows 1 and 2, a faulty row 3.
        win.type(zmkOv.inputGrid, 0, 1, "6");
        win.type(zmkOv.inputGrid, 0, 2, "11");
        win.type(zmkOv.inputGrid, 1, 3, "1,x");
        const pages::State before = win.w.state();
        Seen seen;
        closeNextModal(seen);
        win.press(PageId::ZmkOv);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QString("Brolk"));
        QVERIFY2(seen.text.contains("1,x"), qPrintable(seen.text));
        QCOMPARE(seen.buttons, 1);

        // Rows 1 and 2 show the new run; row 3, where the run stopped, is
        // empty as on a fresh page: nothing of the first run stays.
        pages::State expected = before;
        pages::freshResults(expected, PageId::ZmkOv);
        pages::applyEffects(expected, pages::runPage(PageId::ZmkOv, before, '.'), nullptr);
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 7; ++c)
                QCOMPARE(win.cell(zmkOv.resultGrid, c, r),
                         qs(expected.grids.at(zmkOv.resultGrid).cell(c, r)));
        QVERIFY(win.cell(zmkOv.resultGrid, 0, 1) != QString());
        for (int c = 0; c < 7; ++c)
            QCOMPARE(win.cell(zmkOv.resultGrid, c, 3), QString());
    }

    void vmkRunNamesItsReportInTheStatusBar() {
        Window win;
        for (const auto& [name, text] : kVmkOvInputs)
            win.edit(name)->setText(text);
        QFile::remove("k_VMK_OV.txt");
        win.w.setErrorPresenter([](const QString& text) { QFAIL(qPrintable(text)); });
        win.press(PageId::VmkOv);
        const QString path = QDir::current().absoluteFilePath("k_VMK_OV.txt");
        QVERIFY(QFile::exists(path));
        QVERIFY2(win.w.statusBar()->currentMessage().contains(path),
                 qPrintable(win.w.statusBar()->currentMessage()));
        QVERIFY(!win.cell(vmkOv.resultGrid, 0, 1).isEmpty());
        QVERIFY(!win.edit(vmkOv.d)->text().isEmpty());
    }

    void novyEmptiesResultsAndRestoresGrids() {
        Window win;
        for (const auto& [name, text] : kVmkOvInputs)
            win.edit(name)->setText(text);
        win.press(PageId::VmkOv);
        win.edit(vmkOv.message)->setText("zprava"); // as a message of an earlier run
        win.showPage(PageId::ZmkOv);
        pages::State s;
        enterZmkOv(win, s, 3);
        win.press(PageId::ZmkOv);
        // A grid enlarged through its row count, and the given m on VMK-DV.
        win.showPage(PageId::ZmkDv);
        win.focus(win.edit(zmkDv.rows));
        win.edit(zmkDv.rows)->setText("25");
        win.focus(win.edit(zmkDv.b));
        QCOMPARE(win.rows(zmkDv.inputGrid), 26);
        win.showPage(PageId::VmkDv);
        win.w.findChild<QButtonGroup*>(qs(vmkDv.method + "Buttons"))->button(2)->click();
        win.edit(vmkDv.mGiven)->setText("0.42");
        QVERIFY(win.edit(vmkDv.mGiven)->isEnabled());
        QVERIFY(win.cell(zmkOv.resultGrid, 0, 1) != QString());
        const int tab = win.tabs()->currentIndex();

        Seen question;
        answerNextBox(question, "discard");
        win.w.findChild<QAction*>("Nova1")->trigger();
        QVERIFY(question.shown);

        for (const pages::PageControls& p : pages::allPageControls()) {
            for (const pages::FieldControl& f : p.fields)
                QCOMPARE(win.edit(f.name.c_str())->text(), qs(f.defaultText));
            for (const pages::GridControl& g : p.grids) {
                QCOMPARE(win.rows(g.name.c_str()), g.initialRows);
                for (int c = 0; c < static_cast<int>(g.headers.size()); ++c) {
                    QCOMPARE(win.cell(g.name.c_str(), c, 0), qs(g.headers[c]));
                    for (int r = 1; r < g.initialRows; ++r)
                        QCOMPARE(win.cell(g.name.c_str(), c, r), QString());
                }
            }
        }
        QCOMPARE(win.edit(zmkDv.rows)->text(), QString("13"));
        QVERIFY(win.w.findChild<QRadioButton*>(qs(vmkDv.method + "Item0"))->isChecked());
        QVERIFY(!win.edit(vmkDv.mGiven)->isEnabled());
        QCOMPARE(win.tabs()->currentIndex(), tab);
        const pages::State init = pages::initialState();
        QVERIFY(win.w.state().fields == init.fields);
        QVERIFY(win.w.state().grids == init.grids);
        QVERIFY(win.w.state().radios == init.radios);
    }

    void rowCountFieldResizesOnLeaving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("error");
        QTest::newRow("twenty") << "20"
                                << "20" << 21 << false;
        QTest::newRow("zero") << "0"
                              << "1" << 2 << false;
        QTest::newRow("negative") << "-5"
                                  << "1" << 2 << false;
        QTest::newRow("not a number") << "1.5"
                                      << "1.5" << 14 << true;
        QTest::newRow("too many") << "1000001"
                                  << "1000001" << 14 << true;
    }

    void rowCountFieldResizesOnLeaving() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, rows);
        QFETCH(bool, error);
        // The same rule on every ZMK page.
        const std::string pagesFields[][3] = {
            {zmkOv.rows, zmkOv.inputGrid, zmkOv.resultGrid},
            {zmkDv.rows, zmkDv.inputGrid, zmkDv.resultGrid},
            {zmkSmOv.rows, zmkSmOv.inputGrid, zmkSmOv.resultGrid},
            {zmkSmDv.rows, zmkSmDv.inputGrid, zmkSmDv.resultGrid}};
        for (const auto& names : pagesFields) {
            Window win;
            win.showPage(pages::pageOf(names[0])->id);
            QStringList errors;
            win.w.setErrorPresenter([&](const QString& t) { errors << t; });
            win.type(names[1], 2, 1, "0.7");
            win.focus(win.edit(names[0]));
            win.edit(names[0])->setText(typed);
            QCOMPARE(win.rows(names[1]), 14); // not before the field is left
            win.focus(
                win.w.findChild<QLineEdit*>(qs(pages::pageOf(names[0])->fields[1].name))); // σ
            QCOMPARE(win.edit(names[0])->text(), shown);
            QCOMPARE(win.rows(names[1]), rows);
            QCOMPARE(win.rows(names[2]), rows);
            QCOMPARE(errors.size(), error ? 1 : 0);
            QCOMPARE(win.cell(names[1], 2, 1), QString("0.7")); // no cell is cleared
        }
    }

    void radioGroupEnablesAndEmptiesItsFields() {
        Window win;
        QRadioButton* item[4];
        for (int i = 0; i < 4; ++i)
            item[i] = win.w.findChild<QRadioButton*>(qs(vmkOv.method + "Item" + std::to_string(i)));
        QLineEdit* m = win.edit(vmkOv.mGiven);
        QLineEdit* t = win.edit(vmkOv.thickness);
        // At start both fields are enabled and empty; entering the group
        // applies the rules for item 0.
        QVERIFY(m->isEnabled() && t->isEnabled());
        t->setText("0.3");
        win.focus(win.edit(vmkOv.qmin));
        win.focus(item[0]);
        QVERIFY(!m->isEnabled() && !t->isEnabled());
        QCOMPARE(t->text(), QString());

        click(item[2]);
        QVERIFY(m->isEnabled());
        QVERIFY(!t->isEnabled());
        win.focus(m);
        m->setText("0.45");
        QVERIFY(m->isEnabled());
        QCOMPARE(win.w.state().field(vmkOv.mGiven), std::string("0.45"));

        click(item[3]);
        QVERIFY(!m->isEnabled() && t->isEnabled());
        QCOMPARE(m->text(), QString());
        win.focus(t);
        t->setText("0.6");
        // Leaving the group empties only the fields of unselected items.
        win.focus(win.edit(vmkOv.alpha));
        QCOMPARE(t->text(), QString("0.6"));

        click(item[0]);
        QVERIFY(!m->isEnabled() && !t->isEnabled());
        QCOMPARE(t->text(), QString());
        QCOMPARE(win.w.state().radios.at(vmkOv.method), 0);
    }

    void enteringAnItemFieldChecksItsOwnItem() {
        Window win;
        // Item 0 is selected at start; the fields are still enabled.
        QLineEdit* t = win.edit(vmkDv.thickness);
        QVERIFY(t->isEnabled());
        win.showPage(PageId::VmkDv);
        win.focus(win.edit(vmkDv.qmin));
        win.focus(t);
        QVERIFY(!t->isEnabled());
        QVERIFY(win.edit(vmkDv.mGiven)->isEnabled());
    }

    void openAndSaveProject() {
        Window win;
        QStringList errors;
        win.w.setErrorPresenter([&](const QString& t) { errors << t; });
        win.edit(vmkOv.qmin)->setText("1.5");
        win.type(zmkOv.inputGrid, 0, 1, "3.5");
        const QString path = QDir::current().absoluteFilePath("projekt.txt");
        QVERIFY(win.w.saveProjectFile(path));
        win.edit(vmkOv.qmin)->setText("9");
        win.type(zmkOv.inputGrid, 0, 1, "");
        QVERIFY(win.w.openProjectFile(path));
        QCOMPARE(win.edit(vmkOv.qmin)->text(), QString("1.5"));
        QCOMPARE(win.cell(zmkOv.inputGrid, 0, 1), QString("3.5"));
        QVERIFY(errors.isEmpty());

        const pages::State before = win.w.state();
        QVERIFY(!win.w.openProjectFile(QDir::current().absoluteFilePath("neni.txt")));
        QCOMPARE(errors.size(), 1);
        QVERIFY(win.w.state() == before);
    }

    // "Soubor → Otevřít příklad": each example opens as a project not yet
    // saved, shows the page of its kind, and its pages run.
    void examplesOpenAsUnsavedProjects() {
        Window win;
        win.w.setErrorPresenter([](const QString& t) { QFAIL(qPrintable(t)); });
        auto* menu = win.w.findChild<QMenu*>("openExample");
        QVERIFY(menu);
        for (const files::ExampleProject& e : files::kExamples) {
            QAction* a = menu->findChild<QAction*>(QString::fromUtf8(e.file));
            QVERIFY(a);
            a->trigger();
            pages::State expected = pages::initialState();
            QVERIFY(!brolk::files::errorText(files::openProject(
                expected, QDir(ui::MainWindow::examplesFolder()).filePath(e.file).toStdString(),
                '.')));
            for (const auto& [name, text] : expected.fields)
                if (const pages::FieldControl* f = pages::findField(name);
                    f && f->kind == FieldKind::Input)
                    QCOMPARE(win.w.state().field(name), text);
            QVERIFY(!win.w.isModified());
            QCOMPARE(win.w.windowTitle(), QString("Brolk"));
            const std::vector<PageId> filled = files::examplePages(e);
            QCOMPARE(win.tabs()->currentWidget()->objectName(),
                     qs(pages::pageControls(filled.front()).sheetName));
            for (PageId page : filled) {
                win.showPage(page);
                win.press(page);
                QVERIFY(!win.w.isStale(page));
            }
        }
    }

    // "Soubor → Vlastnosti projektu…": the title block is typed into a
    // dialog, marks the project changed, is saved with it and comes back
    // when it is opened; "Novy" empties it.
    void projectPropertiesGoWithTheProject() {
        Window win;
        win.w.setErrorPresenter([](const QString& t) { QFAIL(qPrintable(t)); });
        auto* properties = win.w.findChild<QAction*>("vlastnostiProjektu");
        QVERIFY(properties);
        onNextDialog([](QDialog* d) {
            d->findChild<QLineEdit*>("akce")->setText(QString::fromUtf8("Jez Loučná"));
            d->findChild<QLineEdit*>("zpracoval")->setText("Ing. J. Novák");
            d->reject();
        });
        properties->trigger();
        QCOMPARE(win.w.projectInfo(), files::ProjectInfo{});
        QVERIFY(!win.w.isModified());

        onNextDialog([](QDialog* d) {
            d->findChild<QLineEdit*>("akce")->setText(QString::fromUtf8("Jez Loučná"));
            d->findChild<QLineEdit*>("priloha")->setText("D.1.3");
            d->accept();
        });
        properties->trigger();
        QCOMPARE(win.w.projectInfo()[files::ProjectInfo::Akce], std::string("Jez Loučná"));
        QCOMPARE(win.w.projectInfo()[files::ProjectInfo::Priloha], std::string("D.1.3"));
        QVERIFY(win.w.isModified());
        QVERIFY(win.w.windowTitle().endsWith('*'));

        const QString path = QDir::current().absoluteFilePath("vlastnosti.txt");
        QVERIFY(win.w.saveProjectFile(path));
        QVERIFY(!win.w.isModified());
        Window other;
        QVERIFY(other.w.openProjectFile(path));
        QCOMPARE(other.w.projectInfo(), win.w.projectInfo());
        // The dialog shows what the project holds.
        onNextDialog([](QDialog* d) {
            QCOMPARE(d->findChild<QLineEdit*>("akce")->text(), QString::fromUtf8("Jez Loučná"));
            d->reject();
        });
        other.w.findChild<QAction*>("vlastnostiProjektu")->trigger();
        other.w.findChild<QAction*>("Nova1")->trigger();
        QCOMPARE(other.w.projectInfo(), files::ProjectInfo{});
    }

    void konecClosesTheWindow() {
        Window win;
        // Nothing typed: no question.
        win.w.setErrorPresenter([](const QString& t) { QFAIL(qPrintable(t)); });
        QVERIFY(!win.w.isModified());
        win.w.findChild<QAction*>("ulozit1")->trigger();
        QVERIFY(!win.w.isVisible());

        Window typed;
        typed.edit(vmkOv.qmin)->setText("5");
        QVERIFY(typed.w.isVisible());
        Seen seen;
        answerNextBox(seen, "discard");
        typed.w.findChild<QAction*>("ulozit1")->trigger();
        QVERIFY(seen.shown);
        QVERIFY(!typed.w.isVisible());
    }

    // Every way of leaving the inputs asks first when they were changed:
    // Konec, closing the window, Novy, Otevrit and a recent project. Zrušit
    // keeps everything; Zahodit goes on; Uložit saves, then goes on.
    void unsavedChangesAreAskedForOnEveryPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("answer");
        for (const char* path : {"Konec", "close", "Novy", "Otevrit", "recent"})
            for (const char* answer : {"cancel", "discard", "save"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(path, answer))) << path << answer;
    }

    void unsavedChangesAreAskedForOnEveryPath() {
        QFETCH(QString, path);
        QFETCH(QString, answer);
        const QString other = QDir::current().absoluteFilePath("jiny.txt");
        const QString saved = QDir::current().absoluteFilePath("ulozeny.txt");
        QFile::remove(saved);
        {
            // A project to open: Q_min 7.
            Window prep;
            prep.edit(vmkOv.qmin)->setText("7");
            QVERIFY(prep.w.saveProjectFile(other));
        }
        Window win;
        QStringList errors;
        win.w.setErrorPresenter([&](const QString& t) { errors << t; });
        QStringList asked;
        win.w.setFileChooser([&](bool save) {
            asked << (save ? "save" : "open");
            return save ? saved : other;
        });
        win.edit(vmkOv.qmin)->setText("5");
        QVERIFY(win.w.isModified());

        Seen seen;
        answerNextBox(seen, answer);
        if (path == "Konec")
            win.w.findChild<QAction*>("ulozit1")->trigger();
        else if (path == "close")
            win.w.close();
        else if (path == "Novy")
            win.w.findChild<QAction*>("Nova1")->trigger();
        else if (path == "Otevrit")
            win.w.findChild<QAction*>("otevrit1")->trigger();
        else
            win.w.findChild<QMenu*>("recentProjects")->actions().first()->trigger();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QString::fromUtf8("Uložit změny v projektu?"));
        QCOMPARE(seen.buttons, 3);
        QVERIFY(errors.isEmpty());

        if (answer == "cancel") {
            QVERIFY(win.w.isVisible());
            QCOMPARE(win.edit(vmkOv.qmin)->text(), QString("5"));
            QVERIFY(win.w.isModified());
            QVERIFY(asked.isEmpty());
            return;
        }
        if (answer == "save") {
            // The project had no name yet: "Uložit jako…" asks for one.
            QCOMPARE(asked.value(0), QString("save"));
            pages::State s;
            QVERIFY(!brolk::files::errorText(files::openProject(s, saved.toStdString(), '.')));
            QCOMPARE(s.field(vmkOv.qmin), std::string("5"));
        } else {
            QVERIFY(!QFile::exists(saved));
        }
        const bool closes = path == "Konec" || path == "close";
        QCOMPARE(win.w.isVisible(), !closes);
        if (path == "Novy")
            QCOMPARE(win.edit(vmkOv.qmin)->text(), QString());
        if (path == "Otevrit" || path == "recent")
            QCOMPARE(win.edit(vmkOv.qmin)->text(), QString("7"));
        if (!closes)
            QVERIFY(!win.w.isModified());
    }

    void titleMarksUnsavedChanges() {
        Window win;
        QCOMPARE(win.w.windowTitle(), QString("Brolk"));
        win.edit(vmkOv.qmin)->setText("5");
        QCOMPARE(win.w.windowTitle(), QString("Brolk*"));
        // Typed back to what the project holds: no longer modified.
        win.edit(vmkOv.qmin)->setText("");
        QCOMPARE(win.w.windowTitle(), QString("Brolk"));
        win.type(zmkOv.inputGrid, 0, 1, "3");
        QCOMPARE(win.w.windowTitle(), QString("Brolk*"));
        const QString path = QDir::current().absoluteFilePath("titul.txt");
        QVERIFY(win.w.saveProjectFile(path));
        QCOMPARE(win.w.windowTitle(), QString::fromUtf8("Brolk — titul.txt"));
        win.w.findChild<QButtonGroup*>(qs(vmkOv.method + "Buttons"))->button(1)->click();
        QCOMPARE(win.w.windowTitle(), QString::fromUtf8("Brolk — titul.txt*"));
        // "Uložit" saves to the same file without asking.
        win.w.setFileChooser([](bool) -> QString {
            qFatal("no dialog expected");
            return {};
        });
        win.w.findChild<QAction*>("Uloit1")->trigger();
        QCOMPARE(win.w.windowTitle(), QString::fromUtf8("Brolk — titul.txt"));
        QCOMPARE(win.w.recentProjects().value(0), path);
    }

    // A text that is not a number: the box names page, field or cell and the
    // text; the field or cell gets the focus with its text selected.
    void errorBoxNamesTheFieldAndFocusesIt_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("VMK-OV field") << int(PageId::VmkOv) << qs(vmkOv.qmax) << -1 << -1 << "1o"
                                      << "VMK-OV, Q_max: '1o' není platné číslo.";
        QTest::newRow("ZMK-OV field") << int(PageId::ZmkOv) << qs(zmkOv.phi) << -1 << -1 << ""
                                      << "ZMK-OV, φ: '' není platné číslo.";
        QTest::newRow("ZMK-OV cell") << int(PageId::ZmkOv) << qs(zmkOv.inputGrid) << 1 << 2 << "1,x"
                                     << "ZMK-OV, řádek 2, hd/ [m]: '1,x' není platné číslo.";
        QTest::newRow("row count") << int(PageId::ZmkOv) << qs(zmkOv.rows) << -1 << -1 << "abc"
                                   << "ZMK-OV, Poc. radku: 'abc' není platné celé číslo.";
    }

    void errorBoxNamesTheFieldAndFocusesIt() {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Window win;
        const auto id = static_cast<PageId>(page);
        win.showPage(id == PageId::VmkOv ? PageId::ZmkSmDv : PageId::VmkOv); // elsewhere
        for (const auto& [name, text] : kVmkOvInputs)
            win.edit(name)->setText(text);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        const std::string name = control.toStdString();
        const bool cell = col >= 0;
        if (cell)
            win.type(name.c_str(), col, row, typed);
        else
            win.edit(name.c_str())->setText(typed);
        Seen seen;
        closeNextModal(seen);
        if (name == zmkOv.rows) {
            win.showPage(id);
            win.focus(win.edit(zmkOv.rows));
            win.focus(win.edit(zmkOv.b));
        } else {
            win.w.runPage(id);
        }
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, message);
        QApplication::processEvents();
        QCOMPARE(win.tabs()->currentWidget()->objectName(), qs(pages::pageControls(id).sheetName));
        if (cell) {
            ui::GridView* g = win.grid(name.c_str());
            QTRY_COMPARE(win.w.focusWidget(), g);
            QCOMPARE(g->currentIndex().row(), row - 1);
            QCOMPARE(g->currentIndex().column(), col);
        } else {
            QTRY_COMPARE(win.w.focusWidget(), win.edit(name.c_str()));
            QCOMPARE(win.edit(name.c_str())->selectedText(), typed);
        }
    }

    // After a run, a changed input greys the page's results and says so in
    // the status bar; a run or "Novy" clears the mark, a refused run sets it.
    void staleResultsAreMarked() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        ui::GridView* result = win.grid(zmkOv.resultGrid);
        auto grey = [&] {
            return result->model()
                ->data(result->model()->index(0, 0), Qt::ForegroundRole)
                .isValid();
        };
        const QString staleText =
            QString::fromUtf8("Výsledky neodpovídají zadání — spusťte výpočet znovu.");
        // Inputs changed before any run: nothing is stale.
        QVERIFY(!win.w.isStale(PageId::ZmkOv));
        win.press(PageId::ZmkOv);
        QVERIFY(!win.w.isStale(PageId::ZmkOv) && !grey());
        const QString shown = win.cell(zmkOv.resultGrid, 0, 1);

        win.edit(zmkOv.sigma)->setText("1.1"); // σ
        QVERIFY(win.w.isStale(PageId::ZmkOv) && grey());
        QCOMPARE(win.w.statusBar()->currentMessage(), staleText);
        QCOMPARE(win.cell(zmkOv.resultGrid, 0, 1), shown); // texts unchanged
        // Another page is not concerned.
        win.showPage(PageId::ZmkDv);
        QCOMPARE(win.w.statusBar()->currentMessage(), QString());
        win.showPage(PageId::ZmkOv);
        QCOMPARE(win.w.statusBar()->currentMessage(), staleText);

        win.press(PageId::ZmkOv);
        QVERIFY(!win.w.isStale(PageId::ZmkOv) && !grey());
        QVERIFY(win.w.statusBar()->currentMessage() != staleText);
        win.type(zmkOv.inputGrid, 3, 2, "0.9"); // a cell
        QVERIFY(win.w.isStale(PageId::ZmkOv));
        Seen question;
        answerNextBox(question, "discard");
        win.w.findChild<QAction*>("Nova1")->trigger();
        QVERIFY(!win.w.isStale(PageId::ZmkOv) && !grey());

        // VMK-OV: outputs greyed; a refused run keeps the mark.
        win.showPage(PageId::VmkOv);
        for (const auto& [name, text] : kVmkOvInputs)
            win.edit(name)->setText(text);
        win.w.setErrorPresenter([](const QString& t) { QFAIL(qPrintable(t)); });
        win.press(PageId::VmkOv);
        QVERIFY(!win.w.isStale(PageId::VmkOv));
        const QString before = win.edit(vmkOv.d)->styleSheet();
        win.edit(vmkOv.qp)->setText("0.1"); // (Q_max - Q_min)/Q_p >= 30
        QVERIFY(win.w.isStale(PageId::VmkOv));
        QVERIFY(win.edit(vmkOv.d)->styleSheet() != before);
        win.press(PageId::VmkOv);
        QVERIFY(!win.edit(vmkOv.message)->text().isEmpty());
        QVERIFY(win.w.isStale(PageId::VmkOv));
        win.edit(vmkOv.qp)->setText("2");
        win.press(PageId::VmkOv);
        QVERIFY(!win.w.isStale(PageId::VmkOv));
        QCOMPARE(win.edit(vmkOv.d)->styleSheet(), before);
    }

    // A 3 × 4 block from a spreadsheet (tabs or semicolons) pasted at the
    // current cell grows the rows and the row count; Ctrl+C gives it back;
    // Delete empties the selection; F2 edits the cell, not the menu's F2.
    void copyAndPasteABlock_data() {
        QTest::addColumn<QString>("separator");
        QTest::newRow("tabs") << "\t";
        QTest::newRow("semicolons") << ";";
    }

    void copyAndPasteABlock() {
        QFETCH(QString, separator);
        Window win;
        win.showPage(PageId::ZmkOv);
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        const QStringList lines = {"5;1,2;0,8;0,5", "10;1,6;1,2;0,7", "15;1,9;1,5;0,8"};
        QString text;
        for (const QString& l : lines)
            text += QString(l).replace(";", separator) + "\r\n";
        QApplication::clipboard()->setText(text);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(11, 0)); // row 12 of 13
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(win.rows(zmkOv.inputGrid), 15);
        QCOMPARE(win.rows(zmkOv.resultGrid), 15);
        QCOMPARE(win.edit(zmkOv.rows)->text(), QString("14"));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                const QString want = lines[r].split(';')[c];
                QCOMPARE(win.cell(zmkOv.inputGrid, c, 12 + r), want);
                QCOMPARE(qs(win.w.state().grids.at(zmkOv.inputGrid).cell(c, 12 + r)), want);
            }
        // Numbers stand to the right.
        QCOMPARE(g->model()->data(g->model()->index(11, 1), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));

        QApplication::clipboard()->clear();
        g->selectionModel()->select(
            QItemSelection(g->model()->index(11, 0), g->model()->index(13, 3)),
            QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString(lines.join("\n") + "\n").replace(";", "\t"));

        Seen seen;
        QTest::keyClick(g, Qt::Key_Delete);
        for (int r = 12; r <= 14; ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(win.cell(zmkOv.inputGrid, c, r), QString());
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_F2);
        QVERIFY(g->isEditing());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A row pasted with blanks between its numbers would put five values
    // into one cell, a block wider than the table would lose its last
    // values: both refused with a message, nothing pasted. A cell that is not
    // a number is outlined red while it is typed, and a save names it.
    void faultyPastesAndCellsAreRefused() {
        Window win;
        QStringList errors;
        win.w.setErrorPresenter([&](const QString& t) { errors << t; });
        win.showPage(PageId::ZmkOv);
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        const pages::State before = win.w.state();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 0));
        QApplication::clipboard()->setText("1 2 3 4 5\r\n");
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("více hodnot najednou ('1 2 3 4 5')"), qPrintable(errors[0]));
        QVERIFY(win.w.state() == before);
        g->setCurrentIndex(g->model()->index(0, 1));
        QApplication::clipboard()->setText("1\t2\t3\t4\n");
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[1].contains("od sloupce hd jich tabulka má jen 3"), qPrintable(errors[1]));
        QVERIFY(win.w.state() == before);

        g->setCurrentIndex(g->model()->index(2, 1));
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = g->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("2m");
        QVERIFY(editor->styleSheet().contains("#d01010"));
        editor->setText("2,5");
        QVERIFY(editor->styleSheet().isEmpty());
        QTest::keyClick(editor, Qt::Key_Escape);
        win.type(zmkOv.inputGrid, 1, 3, "2m");
        QCOMPARE(win.cell(zmkOv.inputGrid, 1, 3), QString("2m"));

        const QString path = QDir::current().absoluteFilePath("odmitnuty.txt");
        QFile::remove(path);
        QVERIFY(!win.w.saveProjectFile(path));
        QCOMPARE(errors.size(), 3);
        QVERIFY2(errors[2].contains("Tabulka ZMK-OV, řádek 3, hd: '2m' není číslo"),
                 qPrintable(errors[2]));
        QVERIFY(!QFile::exists(path));
    }

    // Shrinking the row count hides typed rows (a run does not see them);
    // growing it again shows them.
    void hiddenRowsAreKept() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        auto setRows = [&](const char* n) {
            win.focus(win.edit(zmkOv.rows));
            win.edit(zmkOv.rows)->setText(n);
            win.focus(win.edit(zmkOv.sigma));
        };
        setRows("1");
        QCOMPARE(win.rows(zmkOv.inputGrid), 2);
        QCOMPARE(win.w.state().grids.at(zmkOv.inputGrid).rowCount(), 2);
        QCOMPARE(win.w.state().grids.at(zmkOv.inputGrid).cell(0, 2), std::string());
        win.press(PageId::ZmkOv);
        QCOMPARE(win.cell(zmkOv.resultGrid, 0, 1).isEmpty(), false);
        setRows("2");
        QCOMPARE(win.cell(zmkOv.inputGrid, 0, 2), QString("10"));
        QCOMPARE(win.cell(zmkOv.inputGrid, 0, 3), QString());
        setRows("13");
        for (int r = 0; r < 3; ++r)
            QCOMPARE(win.cell(zmkOv.inputGrid, 3, r + 1), QString(kZmkRows[r].vp));
        // "Novy" forgets them.
        setRows("1");
        win.w.resetPages();
        setRows("13");
        QCOMPARE(win.cell(zmkOv.inputGrid, 0, 3), QString());
    }

    // Typing: a text that is not a number is outlined red and says why;
    // every field and column says what it means.
    void fieldsExplainThemselves() {
        Window win;
        QLineEdit* q = win.edit(vmkOv.qmin);
        const QString plain = q->styleSheet();
        QVERIFY(q->toolTip().contains(QString::fromUtf8("m³/s")));
        q->setText("1,5x");
        QVERIFY(q->styleSheet().contains("border"));
        QVERIFY(q->toolTip().contains(QString::fromUtf8("'1,5x' není platné číslo.")));
        q->setText("1,5");
        QCOMPARE(q->styleSheet(), plain);
        for (const pages::PageControls& p : pages::allPageControls()) {
            for (const pages::FieldControl& f : p.fields)
                QVERIFY2(!win.edit(f.name.c_str())->toolTip().isEmpty(), f.name.c_str());
            for (const pages::GridControl& gs : p.grids)
                for (int c = 0; c < static_cast<int>(gs.headers.size()); ++c)
                    QVERIFY(!win.grid(gs.name.c_str())
                                 ->model()
                                 ->headerData(c, Qt::Horizontal, Qt::ToolTipRole)
                                 .toString()
                                 .isEmpty());
        }
        // The two "typ VS" columns say which is which.
        QAbstractItemModel* m = win.grid(zmkOv.resultGrid)->model();
        QVERIFY(m->headerData(2, Qt::Horizontal, Qt::ToolTipRole) !=
                m->headerData(4, Qt::Horizontal, Qt::ToolTipRole));
        // The message field is red only while it holds a message.
        QLineEdit* message = win.edit(vmkOv.message);
        QVERIFY(!message->styleSheet().contains("#e0201c"));
        message->setText("zprava");
        QVERIFY(message->styleSheet().contains("#e0201c"));
    }

    // A page can take a widget of its own beside its result grid; the grid
    // and the widget share the room the window gains.
    void aPageTakesAnExtraWidget() {
        Window win;
        for (PageId id : {PageId::VmkOv, PageId::ZmkOv}) {
            ui::PageView* page = win.w.pageView(id);
            QVERIFY(page);
            auto* extra = new QWidget;
            extra->setMinimumSize(40, 40);
            page->addExtraWidget(extra);
            win.showPage(id);
            win.w.resize(1600, 900);
            QApplication::processEvents();
            ui::GridView* grid = page->grid(pages::resultGrid(page->descr()).name);
            QVERIFY(extra->isVisible());
            QVERIFY(extra->geometry().left() >= grid->geometry().right());
            QVERIFY(extra->width() > 100);
            QVERIFY(grid->width() > grid->minimumWidth());
        }
    }

    // Qt's own buttons and dialogs in Czech: the translation the window
    // loads under Czech regional settings is installed.
    void qtTranslationIsInstalled() {
        QTranslator t;
        QVERIFY(t.load(QLocale(QLocale::Czech, QLocale::Czechia), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QVERIFY(!t.translate("QPlatformTheme", "Cancel").isEmpty());
    }

    // The translation of Qt's own texts is loaded whatever the regional
    // settings are: the window is Czech.
    void qtTranslationIsLoadedWhateverTheLocale() {
        QTranslator* t = ui::loadQtTranslation(*qApp);
        QVERIFY(t);
        QCOMPARE(QApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Zrušit"));
        QApplication::removeTranslator(t);
        delete t;
    }

    // A recent project whose file has gone: the menu says so, and choosing
    // it takes it off the list without asking about unsaved changes.
    void aRecentProjectWhoseFileIsGone() {
        Window win;
        const QString path = QDir::current().absoluteFilePath("zmizely.txt");
        QVERIFY(win.w.saveProjectFile(path));
        QCOMPARE(win.w.recentProjects().value(0), path);
        QVERIFY(QFile::remove(path));
        win.edit(vmkOv.qmin)->setText("3"); // unsaved changes
        auto* menu = win.w.findChild<QMenu*>("recentProjects");
        emit menu->aboutToShow();
        QAction* first = menu->actions().value(0);
        QVERIFY(first);
        QVERIFY2(first->text().contains("zmizely.txt (soubor nenalezen)"),
                 qPrintable(first->text()));
        QStringList errors;
        win.w.setErrorPresenter([&](const QString& t) { errors << t; });
        first->trigger();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(path) && errors[0].contains("odebrán"), qPrintable(errors[0]));
        QVERIFY(!win.w.recentProjects().contains(path));
        QCOMPARE(win.edit(vmkOv.qmin)->text(), QString("3"));
        for (QAction* a : menu->actions())
            QVERIFY(!a->text().contains("zmizely"));
    }

    // ZMK pages: result row i stands level with input row i at every scroll
    // position and window size, whatever stands above the result grid; both
    // grids are numbered; selecting rows in one selects them in the other.
    void zmkResultRowsStandLevelWithTheirInputs() {
        Window win;
        win.showPage(PageId::ZmkOv);
        win.focus(win.edit(zmkOv.rows));
        win.edit(zmkOv.rows)->setText("300");
        win.focus(win.edit(zmkOv.sigma));
        ui::GridView* in = win.grid(zmkOv.inputGrid);
        ui::GridView* out = win.grid(zmkOv.resultGrid);
        QCOMPARE(in->model()->rowCount(), 300);
        QCOMPARE(out->model()->rowCount(), 300);
        QVERIFY(in->verticalHeader()->isVisible() && out->verticalHeader()->isVisible());
        QCOMPARE(in->model()->headerData(249, Qt::Vertical).toString(), QString("250"));
        QCOMPARE(out->model()->headerData(249, Qt::Vertical).toString(), QString("250"));
        // Where a row stands in the window; null when it is not in sight.
        auto rowRect = [&](ui::GridView* g, int row) {
            const QRect r = g->visualRect(g->model()->index(row, 0));
            if (!g->viewport()->rect().intersects(r))
                return QRect();
            return QRect(g->viewport()->mapTo(&win.w, r.topLeft()), r.size());
        };
        auto level = [&](int row) {
            const QRect a = rowRect(in, row);
            const QRect b = rowRect(out, row);
            return !a.isNull() && a.top() == b.top() && a.height() == b.height();
        };
        auto* tabs = win.w.findChild<QTabWidget*>(qs(zmkOv.resultGrid + "Tabs"));
        QVERIFY(tabs);
        for (const QSize size : {QSize(1072, 676), QSize(900, 600), QSize(1600, 1000)}) {
            win.w.resize(size);
            QTRY_VERIFY(level(0));
            // Row 250 brought into sight in the inputs, then the results
            // scrolled to their end, then the inputs to their top.
            in->scrollTo(in->model()->index(249, 0), QAbstractItemView::PositionAtCenter);
            QTRY_VERIFY2(level(249),
                         qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
            QVERIFY(level(250));
            out->verticalScrollBar()->setValue(out->verticalScrollBar()->maximum());
            QTRY_VERIFY(level(299));
            in->verticalScrollBar()->setValue(0);
            QTRY_VERIFY(level(0));
        }
        // Something taller above the result grid: the inputs follow it down.
        const int before = rowRect(out, 0).top();
        tabs->setStyleSheet("QTabBar::tab { height: 60px; }");
        QTRY_VERIFY(rowRect(out, 0).top() > before + 20);
        QTRY_VERIFY(level(0));
        // Resized while the chart is shown: level again with the table.
        tabs->setCurrentIndex(1);
        win.w.resize(1200, 760);
        QApplication::processEvents();
        tabs->setCurrentIndex(0);
        in->scrollTo(in->model()->index(249, 0));
        QTRY_VERIFY(level(249));

        // Selecting in one grid selects the same rows in the other.
        in->setCurrentIndex(in->model()->index(249, 2));
        QVERIFY(out->selectionModel()->isRowSelected(249, QModelIndex()));
        QCOMPARE(out->currentIndex().row(), 249);
        out->selectionModel()->select(
            QItemSelection(out->model()->index(4, 1), out->model()->index(6, 3)),
            QItemSelectionModel::ClearAndSelect);
        for (int r = 4; r <= 6; ++r)
            QVERIFY(in->selectionModel()->isRowSelected(r, QModelIndex()));
        QVERIFY(!in->selectionModel()->isRowSelected(249, QModelIndex()));
        // Nothing of the grids' content changed.
        QCOMPARE(win.cell(zmkOv.resultGrid, 0, 0), QString("   h1/ [m]"));
        QCOMPARE(win.rows(zmkOv.resultGrid), 301);
    }

    // Zpět / Znovu of a paste: the cells come back as they were, and a paste
    // that grew the table takes its rows and row count back too.
    void undoAndRedoOfAPaste() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        QAction* undo = win.w.findChild<QAction*>("zpet1");
        QAction* redo = win.w.findChild<QAction*>("znovu1");
        QVERIFY(undo && redo);
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        const pages::State typed = win.w.state();
        const QStringList block = {"7\t1.1\t0.9\t0.6", "8\t1.2\t1\t0.6", "9\t1.3\t1.1\t0.7"};
        auto pasted = [&](int firstRow) {
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    if (win.cell(zmkOv.inputGrid, c, firstRow + r) != block[r].split('\t')[c])
                        return false;
            return true;
        };
        QApplication::clipboard()->setText(block.join("\n") + "\n");
        win.focus(g);
        g->setCurrentIndex(g->model()->index(1, 0)); // over rows 2 and 3, into row 4
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(pasted(2));
        const pages::State afterPaste = win.w.state();
        QTest::keyClick(g, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(win.w.state() == typed);
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(win.cell(zmkOv.inputGrid, 0, r), QString(kZmkRows[r - 1].q));
        QCOMPARE(win.cell(zmkOv.inputGrid, 0, 4), QString());
        QTest::keyClick(g, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(win.w.state() == afterPaste);
        QVERIFY(pasted(2));
        undo->trigger();
        QVERIFY(win.w.state() == typed);

        // At row 12 of 13 the block needs 14 rows.
        g->setCurrentIndex(g->model()->index(11, 0));
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(win.rows(zmkOv.inputGrid), 15);
        QCOMPARE(win.rows(zmkOv.resultGrid), 15);
        QCOMPARE(win.edit(zmkOv.rows)->text(), QString("14"));
        QVERIFY(pasted(12));
        const pages::State grown = win.w.state();
        undo->trigger();
        QVERIFY(win.w.state() == typed);
        QCOMPARE(win.rows(zmkOv.inputGrid), 14);
        QCOMPARE(win.rows(zmkOv.resultGrid), 14);
        QCOMPARE(win.edit(zmkOv.rows)->text(), QString("13"));
        QTest::keyClick(g, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(win.w.state() == grown);
        QVERIFY(pasted(12));
    }

    // Every change of a page's inputs is one step back and forth: typing in
    // a field (one visit, however many keys), a cell, Delete over a block,
    // the row count with the rows it hid, the coefficient group.
    void undoCoversEveryInputChange_data() {
        QTest::addColumn<QString>("change");
        for (const char* c : {"field", "cell", "delete", "rowCount", "coefficient"})
            QTest::newRow(c) << c;
    }

    void undoCoversEveryInputChange() {
        QFETCH(QString, change);
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        std::function<void()> act;
        if (change == "field") {
            win.focus(win.edit(zmkOv.sigma));
            act = [&] {
                win.edit(zmkOv.sigma)->selectAll();
                QTest::keyClicks(win.edit(zmkOv.sigma), "1.25");
                win.focus(win.edit(zmkOv.b));
            };
        } else if (change == "cell") {
            act = [&] { win.type(zmkOv.inputGrid, 1, 2, "1.75"); };
        } else if (change == "delete") {
            win.focus(g);
            act = [&] {
                g->selectionModel()->select(
                    QItemSelection(g->model()->index(0, 1), g->model()->index(2, 2)),
                    QItemSelectionModel::ClearAndSelect);
                QTest::keyClick(g, Qt::Key_Delete);
            };
        } else if (change == "rowCount") {
            win.focus(win.edit(zmkOv.rows));
            act = [&] {
                win.edit(zmkOv.rows)->setText("1");
                win.focus(win.edit(zmkOv.sigma));
            };
        } else {
            win.showPage(PageId::VmkOv);
            win.edit(vmkOv.mGiven)->setText("0.45");
            win.focus(win.w.findChild<QRadioButton*>(qs(vmkOv.method + "Item0")));
            act = [&] { click(win.w.findChild<QRadioButton*>(qs(vmkOv.method + "Item2"))); };
        }
        const pages::State before = win.w.state();
        act();
        const pages::State after = win.w.state();
        QVERIFY(!(after == before));
        QAction* undo = win.w.findChild<QAction*>("zpet1");
        QAction* redo = win.w.findChild<QAction*>("znovu1");
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QVERIFY(win.w.state() == before);
        redo->trigger();
        QVERIFY(win.w.state() == after);
        undo->trigger();
        QVERIFY(win.w.state() == before);
    }

    // The history is the page's own; a run is not taken back, its inputs
    // are; "Novy" and opening a project start a new history. Ctrl+Z in a
    // field is the page's undo, not the field's.
    void undoIsPerPageAndStopsAtNovyAndOpening() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        QAction* undo = win.w.findChild<QAction*>("zpet1");
        win.press(PageId::ZmkOv);
        const QString result = win.cell(zmkOv.resultGrid, 0, 3);
        QVERIFY(!result.isEmpty());
        win.showPage(PageId::ZmkDv);
        QVERIFY(!undo->isEnabled());
        win.showPage(PageId::ZmkOv);
        QVERIFY(undo->isEnabled());
        QVERIFY2(undo->text().contains(QString::fromUtf8("Zpět")), qPrintable(undo->text()));
        undo->trigger(); // the last cell typed before the run
        QCOMPARE(win.cell(zmkOv.inputGrid, 3, 3), QString());
        QCOMPARE(win.cell(zmkOv.resultGrid, 0, 3), result);
        QVERIFY(win.w.isStale(PageId::ZmkOv));

        // σ typed, then b; Ctrl+Z back in σ takes b back, not σ's typing.
        win.focus(win.edit(zmkOv.sigma));
        win.edit(zmkOv.sigma)->selectAll();
        QTest::keyClicks(win.edit(zmkOv.sigma), "1.2");
        win.focus(win.edit(zmkOv.b));
        win.edit(zmkOv.b)->selectAll();
        QTest::keyClicks(win.edit(zmkOv.b), "7");
        win.focus(win.edit(zmkOv.sigma));
        QTest::keyClick(win.edit(zmkOv.sigma), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(win.edit(zmkOv.b)->text(), QString("5"));
        QCOMPARE(win.edit(zmkOv.sigma)->text(), QString("1.2"));
        QTest::keyClick(win.edit(zmkOv.sigma), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(win.edit(zmkOv.sigma)->text(), QString("1.05"));

        win.w.resetPages();
        QVERIFY(!undo->isEnabled());
        enterZmkOv(win, unused, 1);
        const QString path = QDir::current().absoluteFilePath("historie.txt");
        QVERIFY(win.w.saveProjectFile(path));
        QVERIFY(undo->isEnabled());
        QVERIFY(win.w.openProjectFile(path));
        QVERIFY(!undo->isEnabled());
    }

    // Typing in one visit of a field is one undo step; coming back to the
    // same field and typing again is a step of its own.
    void undoStepsFollowTheVisitsOfAField() {
        std::vector<std::string> shown;
        ui::History history(
            [&](const ui::InputChange& c, bool undo) {
                shown.push_back(undo ? c.fields.front().before : c.fields.front().after);
            },
            nullptr);
        const auto typed = [](const char* before, const char* after) {
            ui::InputChange c(PageId::VmkOv, "změna VMK-OV, σ");
            c.fields.push_back({vmkOv.sigma, before, after});
            return c;
        };
        history.setCurrentPage(PageId::VmkOv);
        history.record(typed("1.05", "1.1"), 1);
        history.record(typed("1.1", "1.15"), 1); // the same visit: one change
        history.record(typed("1.15", "1.2"), 2); // back again: another
        QCOMPARE(history.stack(PageId::VmkOv)->count(), 2);
        history.undoAction()->trigger();
        QCOMPARE(shown.back(), std::string("1.15"));
        history.undoAction()->trigger();
        QCOMPARE(shown.back(), std::string("1.05"));
        QVERIFY(!history.canUndo(PageId::VmkOv));
    }

    // While a cell is being typed, Ctrl+Z and Ctrl+Y belong to its editor:
    // the page's history is not touched until the cell is entered.
    void undoKeysInACellEditorStayInTheEditor() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        QAction* undo = win.w.findChild<QAction*>("zpet1");
        undo->trigger(); // row 3, vp back to empty: a redo is possible
        const pages::State before = win.w.state();
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        win.focus(g);
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_F2);
        QVERIFY(g->isEditing());
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, "9");
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(win.w.state() == before);
        QVERIFY(g->isEditing());
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(win.w.state() == before);
    }

    // F9 and Ctrl+Enter press the design button of the page shown; a cell
    // being typed and a row count not yet left count, as for a click.
    void f9AndCtrlEnterRunThePage() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State s = pages::initialState();
        enterZmkOv(win, s, 3);
        auto* button = win.w.findChild<QPushButton*>("Navrh_vyvaru");
        QVERIFY(button->toolTip().contains("F9") && button->toolTip().contains("Ctrl+Enter"));
        win.w.setErrorPresenter([](const QString& t) { QFAIL(qPrintable(t)); });
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        win.focus(g);
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_F2); // edit the cell
        QVERIFY(g->isEditing());
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, "6");
        QTest::keyClick(editor, Qt::Key_F9);
        s.grids[zmkOv.inputGrid].setCell(0, 1, "56"); // F2 keeps the text and types after it
        pages::State expected = s;
        pages::applyEffects(expected, pages::runPage(PageId::ZmkOv, s, '.'), nullptr);
        QCOMPARE(win.cell(zmkOv.inputGrid, 0, 1), QString("56"));
        for (int c = 0; c < 7; ++c)
            QCOMPARE(win.cell(zmkOv.resultGrid, c, 1),
                     qs(expected.grids.at(zmkOv.resultGrid).cell(c, 1)));
        QVERIFY(!win.cell(zmkOv.resultGrid, 0, 1).isEmpty());
        QCOMPARE(QApplication::focusWidget(), g);

        // A row count typed and not left yet is applied first.
        win.focus(win.edit(zmkOv.rows));
        win.edit(zmkOv.rows)->setText("2");
        QTest::keyClick(win.edit(zmkOv.rows), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(win.rows(zmkOv.inputGrid), 3);
        QCOMPARE(win.rows(zmkOv.resultGrid), 3);

        // Ctrl+Enter from a field of a VMK page.
        win.showPage(PageId::VmkOv);
        for (const auto& [name, text] : kVmkOvInputs)
            win.edit(name)->setText(text);
        win.focus(win.edit(vmkOv.qmax));
        QVERIFY(win.edit(vmkOv.d)->text().isEmpty());
        QTest::keyClick(win.edit(vmkOv.qmax), Qt::Key_Enter,
                        Qt::ControlModifier | Qt::KeypadModifier);
        QVERIFY(!win.edit(vmkOv.d)->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), win.edit(vmkOv.qmax));
    }

    // Tab goes through a page in its reading order, group by group; in an
    // input grid it goes from cell to cell and on past the last one.
    void tabFollowsTheReadingOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        const QStringList outputsOv = {"Edit71", "Edit5",  "Edit8",  "Edit30", "Edit11", "Edit12",
                                       "Edit14", "Edit20", "Edit27", "Edit22", "Edit10", "Edit28"};
        QTest::newRow("VMK-OV: weir, plain basin")
            << int(PageId::VmkOv)
            << (QStringList{"Edit9",  "Edit13", "Edit23", "Edit19", "Edit21", "Edit138",
                            "Edit1",  "Edit15", "Edit16", "Edit17", "Edit18", "RadioGroup1Item0",
                            "Edit2",  "Edit6",  "Edit7",  "Edit58", "Edit25", "Edit4",
                            "Edit3",  "Edit61", "Edit62", "Edit63", "Edit64", "Edit65",
                            "Edit66", "Edit67", "Edit68", "Edit69", "Edit70", "Navrh_Qn"} +
                outputsOv + QStringList{"StringGrid1Tabs", "StringGrid1"});
        QTest::newRow("VMK-S+M-DV: chute, divergent basin")
            << int(PageId::VmkSmDv)
            << QStringList{"Edit119", "Edit120",         "Edit121",     "Edit126",
                           "Edit127", "Edit128",         "Edit129",     "Edit130",
                           "Edit122", "Edit123",         "Edit153",     "Edit131",
                           "Edit132", "Edit134",         "Edit135",     "Edit124",
                           "Edit125", "Edit136",         "Edit137",     "Navrh_div_vyv_za_mustkem",
                           "Edit139", "Edit140",         "Edit141",     "Edit142",
                           "Edit143", "Edit144",         "Edit145",     "Edit146",
                           "Edit147", "Edit148",         "Edit149",     "Edit181",
                           "Edit150", "StringGrid6Tabs", "StringGrid6", "Edit185"};
        QTest::newRow("ZMK-DV: weir, divergent basin, table")
            << int(PageId::ZmkDv)
            << QStringList{"Edit154",     "Edit162",         "Edit155",    "Edit159", "Edit160",
                           "Edit156",     "Edit157",         "Edit158",    "Edit161", "ZMK_DV",
                           "StringGrid7", "StringGrid8Tabs", "StringGrid8"};
        QTest::newRow("ZMK-S+M-OV: chute, plain basin, table")
            << int(PageId::ZmkSmOv)
            << QStringList{"Edit164",     "Edit165",          "Edit170",     "Edit166",
                           "Edit167",     "Edit168",          "Edit169",     "ZMK_M_OV",
                           "StringGrid9", "StringGrid10Tabs", "StringGrid10"};
    }

    void tabFollowsTheReadingOrder() {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        Window win;
        const auto id = static_cast<PageId>(page);
        win.showPage(id);
        // The name of what has the focus: a tab bar by its tab widget.
        auto focused = [&]() -> QString {
            QWidget* f = QApplication::focusWidget();
            if (!f)
                return {};
            if (qobject_cast<QTabBar*>(f) && f->parentWidget())
                return f->parentWidget()->objectName();
            return f->objectName();
        };
        win.focus(win.w.findChild<QWidget*>(order.front()));
        QStringList seen = {focused()};
        for (int i = 1; i < order.size(); ++i) {
            QWidget* f = QApplication::focusWidget();
            // Through an input grid with Tab would take every cell: its last
            // cell first.
            if (auto* g = qobject_cast<ui::GridView*>(f); g && g->isInput())
                g->setCurrentIndex(
                    g->model()->index(g->model()->rowCount() - 1, g->model()->columnCount() - 1));
            QTest::keyClick(f, Qt::Key_Tab);
            seen << focused();
        }
        QCOMPARE(seen, order);
    }

    // Tab and Shift+Tab move between the cells of an input grid.
    void tabMovesBetweenTheCellsOfAGrid() {
        Window win;
        win.showPage(PageId::ZmkOv);
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        win.focus(g);
        g->setCurrentIndex(g->model()->index(0, 2));
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(g->currentIndex(), g->model()->index(0, 3));
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(g->currentIndex(), g->model()->index(1, 0));
        QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(g->currentIndex(), g->model()->index(0, 3));
        QCOMPARE(QApplication::focusWidget(), g);
        // Shift+Tab from the first cell leaves the grid backwards.
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Navrh_vyvaru"));
    }

    // F1 opens the manual at the quantity of the field or grid column that
    // has the focus (the chute's own where a symbol means the chute), at the
    // coefficient group, or at the section of the page.
    void f1OpensTheManualAtTheQuantity_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("σ") << int(PageId::VmkOv) << qs(vmkOv.sigma) << -1 << "q-sigma";
        QTest::newRow("chute width") << int(PageId::VmkSmOv) << qs(vmkSmOv.bh) << -1 << "q-bsk";
        QTest::newRow("output L_p") << int(PageId::VmkSmDv) << qs(vmkSmDv.Lp) << -1 << "q-Lp";
        QTest::newRow("input cell vp") << int(PageId::ZmkOv) << qs(zmkOv.inputGrid) << 3 << "q-vp";
        QTest::newRow("chute end Fr")
            << int(PageId::ZmkSmDv) << qs(zmkSmDv.resultGrid) << 2 << "q-Frsk";
        QTest::newRow("coefficient group")
            << int(PageId::VmkDv) << qs(vmkDv.method + "Item1") << -1 << "q-soucinitel";
        QTest::newRow("design button") << int(PageId::ZmkDv) << "ZMK_DV" << -1 << "ZMK-DV";
    }

    void f1OpensTheManualAtTheQuantity() {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(int, col);
        QFETCH(QString, anchor);
        Window win;
        win.showPage(static_cast<PageId>(page));
        auto* target = win.w.findChild<QWidget*>(control);
        QVERIFY(target);
        win.focus(target);
        if (auto* g = qobject_cast<ui::GridView*>(target))
            g->setCurrentIndex(g->model()->index(0, col));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ui::HelpWindow* help = win.w.helpWindow();
        QVERIFY(help && help->isVisible());
        QTextBrowser* b = help->browser();
        QCOMPARE(b->source().fragment(), anchor);
        QCOMPARE(b->source().adjusted(QUrl::RemoveFragment), ui::manualUrl());
        // The entry stands at the top of the view (or the view is at its end).
        QTRY_VERIFY(anchorInSight(*b, anchor));
    }

    // The manual has a section for every page of the registry and an entry
    // for every field, coefficient group and grid column of every page; its
    // links lead to its anchors; its figure loads; every tab says what its
    // page computes.
    void theManualCoversEveryPageAndQuantity() {
        ui::ManualBrowser b;
        b.setSource(ui::manualUrl());
        QSet<QString> anchors;
        QStringList links;
        for (QTextBlock block = b.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                for (const QString& a : f.anchorNames())
                    anchors.insert(a);
                if (f.isAnchor() && f.anchorHref().startsWith('#'))
                    links << f.anchorHref().mid(1);
            }
        QVERIFY(anchors.size() > 60);
        for (const QString& l : links)
            QVERIFY2(anchors.contains(l), qPrintable(l));
        for (const pages::PageControls& p : pages::allPageControls()) {
            QVERIFY2(anchors.contains(ui::pageAnchor(p.id)), p.idText.c_str());
            auto covered = [&](const std::string& control, int col = -1) {
                const QString a = ui::controlAnchor(control, col);
                return !a.isEmpty() && anchors.contains(a);
            };
            for (const pages::FieldControl& f : p.fields)
                QVERIFY2(covered(f.name), (p.idText + " " + f.name).c_str());
            for (const pages::RadioControl& r : p.radios)
                QVERIFY2(covered(r.name), r.name.c_str());
            for (const pages::GridControl& g : p.grids)
                for (int c = 0; c < static_cast<int>(g.headers.size()); ++c)
                    QVERIFY2(covered(g.name, c), (g.name + " " + g.headers[c]).c_str());
        }
        const QVariant figure =
            b.loadResource(QTextDocument::ImageResource, ui::manualUrl().resolved(QUrl("rez.svg")));
        QVERIFY(figure.canConvert<QImage>() && !figure.value<QImage>().isNull());

        Window win;
        for (int i = 0; i < win.tabs()->count(); ++i) {
            const QString tip = win.tabs()->tabToolTip(i);
            QVERIFY2(tip.contains(QString::fromUtf8("vývar")) && tip.contains("F1"),
                     qPrintable(tip));
            QCOMPARE(tip.contains("skluzem"), win.tabs()->tabText(i).contains("S+M"));
        }
    }

    // The classical relations stand apart under the findings; a finding
    // marked "posouzeno" carries the mark and its comment into the project;
    // F1 on a finding opens the manual at its check; the manual states the
    // limits the checks use.
    void comparisonsAndReviewMarks() {
        Window win;
        win.showPage(PageId::VmkOv);
        const std::pair<std::string, const char*> inputs[] = {
            {vmkOv.qmin, "2"},       {vmkOv.qmax, "10"},  {vmkOv.qp, "4"},
            {vmkOv.bd, "5"},         {vmkOv.jd, "0.002"}, {vmkOv.md, "1.5"},
            {vmkOv.nd, "0.03"},      {vmkOv.ns, "0.035"}, {vmkOv.bh, "6"},
            {vmkOv.mh, "1"},         {vmkOv.phi, "0.95"}, {vmkOv.structureWidth, "6"},
            {vmkOv.clearWidth, "6"}, {vmkOv.s1, "1"},     {vmkOv.s, "2"}};
        for (const auto& [name, text] : inputs)
            win.edit(name)->setText(text);
        win.press(PageId::VmkOv);
        ui::Results* results = win.w.results();
        QTableWidget* list = results->checks(PageId::VmkOv);
        QTableWidget* table = results->comparisons(PageId::VmkOv);
        QVERIFY(list && table);
        const auto& found = results->findings(PageId::VmkOv);
        QCOMPARE(found.size(), std::size_t{1}); // the oscillating jump; no comparison
        QVERIFY(list->item(0, 2)->text().contains(QString::fromUtf8("\nCo udělat: posuňte Fr")));
        QVERIFY(table->rowCount() >= 2);
        QVERIFY(table->item(0, 4)->text().startsWith(
            QString::fromUtf8("délka vývaru Lv = K·(h₂ − h₁)\ndélka volného skoku podle Smetany")));
        QCOMPARE(table->item(0, 3)->text(), QString::fromUtf8("−25.0 %"));

        // Marked: the finding says so, the project holds the mark.
        results->review(PageId::VmkOv, found[0], QString::fromUtf8("vlny tlumí rovnanina"));
        QCOMPARE(list->item(0, 0)->text(), QString::fromUtf8("varování\n(posouzeno)"));
        QVERIFY(list->item(0, 2)->text().endsWith(QString::fromUtf8("\nPosouzeno: vlny tlumí "
                                                                    "rovnanina")));
        QCOMPARE(win.w.projectInfo().reviews.size(), std::size_t{1});
        QCOMPARE(win.w.projectInfo().reviews[0].page, std::string("VMK-OV"));
        // The same finding after another run keeps it; another text drops it.
        win.press(PageId::VmkOv);
        QCOMPARE(win.w.projectInfo().reviews.size(), std::size_t{1});
        win.edit(vmkOv.s)->setText("2.1");
        win.press(PageId::VmkOv);
        QVERIFY(win.w.projectInfo().reviews.empty());

        // F1 on a finding: the manual at its check.
        win.tabs(); // the page is shown
        QTabWidget* tabs = results->tabs(PageId::VmkOv);
        tabs->setCurrentWidget(results->checksPage(PageId::VmkOv));
        QApplication::processEvents();
        list->setFocus();
        list->setCurrentCell(0, 2);
        QTest::keyClick(list, Qt::Key_F1);
        ui::HelpWindow* help = win.w.helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->browser()->source().fragment(), QString("k-skok"));

        // The manual names the limits of the checks as they are.
        const QString manual = help->browser()->toPlainText();
        for (const QString& limit :
             {QString::fromUtf8("Fr1 = 35"), QString::fromUtf8("b1/h1 < 4"),
              QString::fromUtf8("pod 1,7"), QString::fromUtf8("2,5–4,5"),
              QString::fromUtf8("nad 9"), QString::fromUtf8("18 m/s (60 ft/s"),
              QString::fromUtf8("1,05 až 1,20"), QString::fromUtf8("6,1·h2 pro 4,5 ≤ Fr ≤ 13"),
              QString::fromUtf8("1 : 3·Fr")})
            QVERIFY2(manual.contains(limit), qPrintable(limit));
        auto czech = [](double v) { return QString::number(v).replace('.', ','); };
        QVERIFY(manual.contains(czech(pages::limits::kUndular)));
        auto czech2 = [](double v) { return QString::number(v, 'f', 2).replace('.', ','); };
        QVERIFY(manual.contains(czech2(pages::limits::kSigmaMargin) + " až " +
                                czech2(pages::limits::kSigmaUsual)));
        QVERIFY(manual.contains(czech(pages::limits::kBaffleVelocity) + " m/s (" +
                                czech(pages::limits::kBaffleVelocityFtS) + " ft/s"));
        QVERIFY(manual.contains(czech(pages::limits::kUsbrLength) + "·h2 pro " +
                                czech(pages::limits::kUsbrLengthFrom) + " ≤ Fr ≤ " +
                                czech(pages::limits::kUsbrLengthTo)));
    }

    // A million rows: leaving the row-count field and later focus changes
    // stay fast, and memory grows with the filled cells, not the rows.
    void millionRows() {
        Window win;
        win.showPage(PageId::ZmkOv);
        QElapsedTimer t;
        win.focus(win.edit(zmkOv.rows));
        win.edit(zmkOv.rows)->setText("1000000");
        t.start();
        win.focus(win.edit(zmkOv.sigma));
        const qint64 leave = t.elapsed();
        QCOMPARE(win.rows(zmkOv.inputGrid), 1000001);
        QCOMPARE(win.rows(zmkOv.resultGrid), 1000001);
        t.restart();
        for (int i = 0; i < 10; ++i) {
            win.focus(win.edit(i % 2 ? zmkOv.sigma : zmkOv.b));
        }
        const qint64 focus = t.elapsed() / 10;
        ui::GridView* g = win.grid(zmkOv.inputGrid);
        g->scrollToBottom();
        win.type(zmkOv.inputGrid, 0, 1000000, "5");
        QCOMPARE(win.cell(zmkOv.inputGrid, 0, 1000000), QString("5"));
        // The page engine's own part of leaving the field, and the window's:
        // a page view brought up to a state whose grids grew to a million rows.
        pages::State s = pages::initialState();
        s.fields[zmkOv.rows] = "1000000";
        ui::PageView view(pages::pageControls(PageId::ZmkOv));
        view.ensureBuilt();
        view.display(s);
        const long before = residentKb();
        t.restart();
        QVERIFY(!pages::rowCountExit(s, zmkOv.rows));
        const qint64 engine = t.elapsed();
        const long engineKb = residentKb() - before;
        t.restart();
        view.display(s);
        const qint64 shown = t.elapsed();
        const long viewKb = residentKb() - before - engineKb;
        QCOMPARE(view.grid(zmkOv.inputGrid)->model()->rowCount(), 1000000);
        qInfo("1,000,000 rows: leaving the row count %lld ms in all, of which the page state "
              "%lld ms (+%ld kB) and the page view %lld ms (+%ld kB); a focus change %lld ms",
              leave, engine, engineKb, shown, viewKb, focus);
        view.display(nullptr);
    }

    // The design checks after a run: the tab "Kontrola (N)", outlined fields
    // with their findings as tooltips, the count in the status bar; stale
    // with the results, gone on "Novy"; a double click goes to the field or
    // the row of a finding.
    void designChecksFollowRuns() {
        Window win;
        win.showPage(PageId::VmkDv);
        win.w.setErrorPresenter([](const QString& text) { QFAIL(qPrintable(text)); });
        const std::pair<std::string, const char*> inputs[] = {{vmkDv.qmin, "2"},
                                                              {vmkDv.qmax, "10"},
                                                              {vmkDv.qp, "2"},
                                                              {vmkDv.bh, "8"},
                                                              {vmkDv.mh, "1.5"},
                                                              {vmkDv.phi, "0.95"},
                                                              {vmkDv.structureWidth, "8"},
                                                              {vmkDv.clearWidth, "8"},
                                                              {vmkDv.s1, "1.5"},
                                                              {vmkDv.s, "2"},
                                                              {vmkDv.bd, "8"},
                                                              {vmkDv.jd, "0.002"},
                                                              {vmkDv.md, "1.5"},
                                                              {vmkDv.nd, "0.03"},
                                                              {vmkDv.ns, "0.035"},
                                                              {vmkDv.eps, "0.1"},
                                                              {vmkDv.delta, "0.05"},
                                                              {vmkDv.sigma, "0.99"}};
        for (const auto& [name, text] : inputs)
            win.edit(name)->setText(text);
        ui::Results* results = win.w.results();
        QTabWidget* tabs = results->tabs(PageId::VmkDv);
        QTableWidget* list = results->checks(PageId::VmkDv);
        QWidget* checksTab = results->checksPage(PageId::VmkDv);
        QVERIFY(tabs && list && checksTab);
        QCOMPARE(tabs->tabText(tabs->indexOf(checksTab)), QString("Kontrola"));
        win.press(PageId::VmkDv);

        const auto& found = results->findings(PageId::VmkDv);
        QVERIFY(found.size() >= 3);
        QCOMPARE(tabs->tabText(tabs->indexOf(checksTab)),
                 QString("Kontrola (%1)").arg(found.size()));
        QCOMPARE(list->rowCount(), static_cast<int>(found.size()));
        QCOMPARE(list->item(0, 0)->text(), QString::fromUtf8("varování"));
        QCOMPARE(list->item(0, 1)->text(), QString::fromUtf8("σ"));
        QVERIFY2(win.w.statusBar()->currentMessage().endsWith(
                     QString::fromUtf8(". VMK-DV – Kontrola návrhu: %1 varování, 1 poznámka.")
                         .arg(found.size() - 1)),
                 qPrintable(win.w.statusBar()->currentMessage()));
        // σ below 1 (an input) and Fr₁ above 35 (an output) are outlined in
        // amber, their findings in the tooltip.
        for (const std::string& name : {vmkDv.sigma, vmkDv.fr1, vmkDv.bh1}) {
            QLineEdit* e = win.edit(name);
            QVERIFY2(e->styleSheet().contains("2px solid #e0a000"), name.c_str());
            QVERIFY2(e->toolTip().contains(QString::fromUtf8("varování: ")), name.c_str());
        }
        QVERIFY(win.edit(vmkDv.fr1)->toolTip().contains(
            QString::fromUtf8("Fr₁ (α·q₁²/(g·h₁³)) = 39.14 překračuje 35")));
        QApplication::processEvents();
        const QImage shot = win.edit(vmkDv.fr1)->grab().toImage();
        QCOMPARE(shot.pixelColor(0, shot.height() / 2), QColor(0xe0, 0xa0, 0x00));
        QVERIFY(win.edit(vmkSmDv.typ1)->styleSheet().contains("1px solid #a0a0a0")); // no finding

        // A double click on a finding of a field focuses it.
        tabs->setCurrentWidget(checksTab);
        QApplication::processEvents();
        doubleClick(list, 0);
        QCOMPARE(QApplication::focusWidget(), win.edit(vmkDv.sigma));
        // … on a finding of a row selects the row in the result grid.
        int rowFinding = -1;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (found[i].field.empty() && found[i].row > 0)
                rowFinding = static_cast<int>(i);
        QVERIFY(rowFinding >= 0);
        tabs->setCurrentWidget(checksTab);
        QApplication::processEvents();
        doubleClick(list, rowFinding);
        ui::GridView* grid = win.grid(vmkDv.resultGrid);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(grid));
        QCOMPARE(grid->currentIndex().row(), found[static_cast<std::size_t>(rowFinding)].row - 1);

        // An input changed: the findings go stale with the results.
        win.edit(vmkDv.sigma)->setText("1.05");
        QVERIFY(win.w.isStale(PageId::VmkDv));
        QVERIFY(win.edit(vmkDv.fr1)->styleSheet().contains("2px dashed #e0a000"));
        QCOMPARE(list->item(0, 2)->foreground().color(), QColor(0x9a, 0x9a, 0x9a));
        // A run with B_p < 0: a red outline.
        win.w.setErrorPresenter([](const QString&) {});
        win.edit(vmkDv.structureWidth)->setText("-8");
        win.press(PageId::VmkDv);
        QVERIFY(win.edit(vmkDv.structureWidth)->styleSheet().contains("2px solid #d01010"));
        QVERIFY(!win.edit(vmkDv.sigma)->styleSheet().contains("#e0a000"));

        // "Novy": no findings, no outlines.
        Seen question;
        answerNextBox(question, "discard");
        win.w.findChild<QAction*>("Nova1")->trigger();
        QCOMPARE(tabs->tabText(tabs->indexOf(checksTab)), QString("Kontrola"));
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(results->findings(PageId::VmkDv).empty());
        QVERIFY(!win.edit(vmkDv.structureWidth)->styleSheet().contains("#d01010"));
    }

    // The tab "Varianty" beside "Kontrola": computed beside the window after
    // a run, a row per basin type, the recommended one selected with its
    // section below; selecting another row draws that one; "Novy" empties it.
    void basinAlternativesTab() {
        Window win;
        win.showPage(PageId::VmkOv);
        win.w.setErrorPresenter([](const QString& text) { QFAIL(qPrintable(text)); });
        brolk::testing::typeWorkedExample(win.w, PageId::VmkOv);
        ui::Results* results = win.w.results();
        QTabWidget* tabs = results->tabs(PageId::VmkOv);
        ui::AlternativesView* view = results->alternatives(PageId::VmkOv);
        QVERIFY(tabs && view);
        QCOMPARE(tabs->indexOf(view), tabs->indexOf(results->checksPage(PageId::VmkOv)) + 1);
        QCOMPARE(tabs->tabText(tabs->indexOf(view)), QString("Varianty"));
        QCOMPARE(view->table()->rowCount(), 0);
        win.press(PageId::VmkOv);
        QTRY_VERIFY(view->alternatives().has_value());
        const pages::Alternatives& alts = *view->alternatives();
        QCOMPARE(view->table()->rowCount(), 8);
        QCOMPARE(view->table()->item(0, 0)->text(), QString::fromUtf8("vypočtený vývar"));
        QVERIFY(alts.recommended >= 0);
        QCOMPARE(view->selected(), alts.recommended);
        QCOMPARE(view->table()->item(alts.recommended, 1)->text(),
                 QString::fromUtf8("ano – doporučen"));
        QVERIFY(view->section().has_value());
        // USBR III: its chute blocks, baffles and end sill in the section, at
        // its depth.
        view->select(3);
        QVERIFY(view->section().has_value());
        QCOMPARE(view->section()->blocks.size(), std::size_t(2));
        QVERIFY(view->section()->sill.has_value());
        QCOMPARE(view->section()->d, *alts.types[3].d);
        // The page's own results are those of a run without the tab.
        pages::State alone = pages::initialState();
        brolk::testing::workedExample(PageId::VmkOv, alone);
        pages::applyEffects(alone, pages::runPage(PageId::VmkOv, alone, '.'),
                            [](const pages::Report&) { return std::optional<std::string>(); });
        QCOMPARE(win.edit(vmkOv.d)->text(), QString::fromStdString(alone.field(vmkOv.d)));

        Seen question;
        answerNextBox(question, "discard");
        win.w.findChild<QAction*>("Nova1")->trigger();
        QCOMPARE(view->table()->rowCount(), 0);
        QVERIFY(!view->alternatives());
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
