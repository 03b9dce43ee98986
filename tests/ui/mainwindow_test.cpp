// The main window, offscreen: its pages, the design buttons, error boxes, the
// reset, the field events and the file menu.

#include "pages/controls.h"
#include "pages/engine.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using namespace brolk;
using pages::FieldKind;
using pages::PageId;

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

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
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(10);
    QObject::connect(timer.get(), &QTimer::timeout, [&seen, timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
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

    QLineEdit* edit(const char* name) {
        auto* e = w.findChild<QLineEdit*>(name);
        if (!e)
            qFatal("no field %s", name);
        return e;
    }
    QTableWidget* grid(const char* name) {
        auto* t = w.findChild<QTableWidget*>(name);
        if (!t)
            qFatal("no grid %s", name);
        return t;
    }
    QTabWidget* tabs() { return w.findChild<QTabWidget*>("Vypocet1"); }
    void showPage(PageId id) {
        tabs()->setCurrentWidget(w.findChild<QWidget*>(qs(pages::pageSpec(id).sheetName)));
    }

    // Row 0 is the header row, as the page engine counts rows.
    QString cell(const char* gridName, int col, int row) {
        QTableWidget* t = grid(gridName);
        if (row == 0) {
            QTableWidgetItem* h = t->horizontalHeaderItem(col);
            return h ? h->text() : QString();
        }
        QTableWidgetItem* item = t->item(row - 1, col);
        return item ? item->text() : QString();
    }
    int rows(const char* gridName) { return grid(gridName)->rowCount() + 1; }
    void type(const char* gridName, int col, int row, const QString& text) {
        grid(gridName)->setItem(row - 1, col, new QTableWidgetItem(text));
    }
    void press(PageId id) {
        auto* b = w.findChild<QPushButton*>(qs(pages::pageSpec(id).buttonName));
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

// A click on the circle of a radio item, as the user makes it.
void click(QRadioButton* item) {
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

// The inputs of a plain basin below a weir on an entered table.
const std::map<std::string, std::string> kZmkOvFields = {
    {"Edit26", "5"}, {"Edit29", "2"}, {"Edit31", "0.95"}, {"Edit32", "1"}, {"Edit180", "1.05"}};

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
            win.type("StringGrid2", c, r + 1, texts[c]);
            s.grids["StringGrid2"].setCell(c, r + 1, texts[c]);
        }
    }
}

const char* const kVmkOvInputs[][2] = {{"Edit9", "2"},    {"Edit13", "10"},   {"Edit23", "2"},
                                       {"Edit19", "8"},   {"Edit21", "1.5"},  {"Edit7", "0.95"},
                                       {"Edit58", "8"},   {"Edit25", "8"},    {"Edit4", "1.5"},
                                       {"Edit3", "2"},    {"Edit1", "8"},     {"Edit15", "0.002"},
                                       {"Edit16", "1.5"}, {"Edit17", "0.03"}, {"Edit18", "0.035"}};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The VMK pages write their reports into the current directory.
        QVERIFY(dir_.isValid());
        QVERIFY(QDir::setCurrent(dir_.path()));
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
        QCOMPARE(win.w.size(), QSize(1072, 676));
    }

    void everyPageHasTheControlsOfItsTable() {
        Window win;
        for (const pages::PageSpec& p : pages::pageSpecs()) {
            auto* sheet = win.w.findChild<QWidget*>(qs(p.sheetName));
            QVERIFY2(sheet, p.sheetName.c_str());
            for (const pages::FieldSpec& f : p.fields) {
                auto* e = sheet->findChild<QLineEdit*>(qs(f.name));
                QVERIFY2(e, f.name.c_str());
                QCOMPARE(e->text(), qs(f.defaultText));
                if (f.kind == FieldKind::Output || f.kind == FieldKind::Fixed) {
                    QVERIFY2(!e->isEnabled(), f.name.c_str());
                }
                if (f.kind == FieldKind::Input)
                    QVERIFY2(e->isEnabled(), f.name.c_str());
            }
            for (const pages::GridSpec& g : p.grids) {
                auto* t = sheet->findChild<QTableWidget*>(qs(g.name));
                QVERIFY2(t, g.name.c_str());
                QCOMPARE(t->rowCount() + 1, g.initialRows);
                QCOMPARE(t->columnCount(), static_cast<int>(g.headers.size()));
                for (int c = 0; c < t->columnCount(); ++c)
                    QCOMPARE(t->horizontalHeaderItem(c)->text(), qs(g.headers[c]));
                QCOMPARE(t->editTriggers() != QAbstractItemView::NoEditTriggers, g.input);
            }
            for (const pages::RadioSpec& r : p.radios) {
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
        for (const char* name : {"Edit101", "Edit133"}) {
            QVERIFY(!win.edit(name)->isEnabled());
            QCOMPARE(win.edit(name)->text(), QString("0"));
        }
    }

    void menuSoubor() {
        Window win;
        auto* menu = win.w.findChild<QMenu*>("file1");
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("Soubor"));
        // The file commands, then printing and the exports, then "Konec".
        QList<QAction*> actions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                actions << a;
        QCOMPARE(actions.size(), 7);
        const char* names[] = {"Nova1",      "otevrit1",   "Uloit1", "Tisk1",
                               "ExportPdf1", "ExportCsv1", "ulozit1"};
        const char* captions[] = {"Novy",        "Otevrit",     "Uložit", "Tisk…",
                                  "Export PDF…", "Export CSV…", "Konec"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(actions[i]->objectName(), QString(names[i]));
            QCOMPARE(actions[i]->text(), QString::fromUtf8(captions[i]));
        }
        QCOMPARE(actions[1]->shortcut(), QKeySequence(Qt::Key_F2));
    }

    void f2OpensTheFileDialogFromAnyPage() {
        Window win;
        win.showPage(PageId::ZmkSmDv);
        win.edit("Edit172")->setText("1.2");
        const pages::State before = win.w.state();
        Seen seen;
        closeNextModal(seen);
        QTest::keyClick(&win.w, Qt::Key_F2);
        QVERIFY(seen.shown);
        QCOMPARE(seen.className, QString("QFileDialog"));
        // Cancel changes nothing.
        QVERIFY(win.w.state() == before);
        QCOMPARE(win.edit("Edit172")->text(), QString("1.2"));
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

        const pages::Grid& g = expected.grids.at("StringGrid3");
        QCOMPARE(win.rows("StringGrid3"), g.rowCount());
        int written = 0;
        for (int r = 0; r < g.rowCount(); ++r) {
            for (int c = 0; c < g.colCount(); ++c) {
                QCOMPARE(win.cell("StringGrid3", c, r), qs(g.cell(c, r)));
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
        const QString firstRun = win.cell("StringGrid3", 0, 3);
        QVERIFY(!firstRun.isEmpty());

        // New values for rows 1 and 2, a faulty row 3.
        win.type("StringGrid2", 0, 1, "6");
        win.type("StringGrid2", 0, 2, "11");
        win.type("StringGrid2", 1, 3, "1,x");
        const pages::State before = win.w.state();
        Seen seen;
        closeNextModal(seen);
        win.press(PageId::ZmkOv);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QString("Brolk"));
        QVERIFY2(seen.text.contains("1,x"), qPrintable(seen.text));
        QCOMPARE(seen.buttons, 1);

        // Rows 1 and 2 show the new run, row 3 keeps the first run.
        pages::State expected = before;
        pages::applyEffects(expected, pages::runPage(PageId::ZmkOv, before, '.'), nullptr);
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 7; ++c)
                QCOMPARE(win.cell("StringGrid3", c, r),
                         qs(expected.grids.at("StringGrid3").cell(c, r)));
        QVERIFY(win.cell("StringGrid3", 0, 1) != QString());
        QCOMPARE(win.cell("StringGrid3", 0, 3), firstRun);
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
        QVERIFY(!win.cell("StringGrid1", 0, 1).isEmpty());
        QVERIFY(!win.edit("Edit20")->text().isEmpty());
    }

    void novyEmptiesResultsAndRestoresGrids() {
        Window win;
        for (const auto& [name, text] : kVmkOvInputs)
            win.edit(name)->setText(text);
        win.press(PageId::VmkOv);
        win.edit("Edit182")->setText("zprava"); // as a message of an earlier run
        win.showPage(PageId::ZmkOv);
        pages::State s;
        enterZmkOv(win, s, 3);
        win.press(PageId::ZmkOv);
        // A grid enlarged through its row count, and the given m on VMK-DV.
        win.showPage(PageId::ZmkDv);
        win.focus(win.edit("Edit154"));
        win.edit("Edit154")->setText("25");
        win.focus(win.edit("Edit155"));
        QCOMPARE(win.rows("StringGrid7"), 26);
        win.showPage(PageId::VmkDv);
        win.w.findChild<QButtonGroup*>("RadioGroup2Buttons")->button(2)->click();
        win.edit("Edit74")->setText("0.42");
        QVERIFY(win.edit("Edit74")->isEnabled());
        QVERIFY(win.cell("StringGrid3", 0, 1) != QString());
        const int tab = win.tabs()->currentIndex();

        win.w.findChild<QAction*>("Nova1")->trigger();

        for (const pages::PageSpec& p : pages::pageSpecs()) {
            for (const pages::FieldSpec& f : p.fields)
                QCOMPARE(win.edit(f.name.c_str())->text(), qs(f.defaultText));
            for (const pages::GridSpec& g : p.grids) {
                QCOMPARE(win.rows(g.name.c_str()), g.initialRows);
                for (int c = 0; c < static_cast<int>(g.headers.size()); ++c) {
                    QCOMPARE(win.cell(g.name.c_str(), c, 0), qs(g.headers[c]));
                    for (int r = 1; r < g.initialRows; ++r)
                        QCOMPARE(win.cell(g.name.c_str(), c, r), QString());
                }
            }
        }
        QCOMPARE(win.edit("Edit154")->text(), QString("13"));
        QVERIFY(win.w.findChild<QRadioButton*>("RadioGroup2Item0")->isChecked());
        QVERIFY(!win.edit("Edit74")->isEnabled());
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
        const char* pagesFields[][3] = {{"Edit24", "StringGrid2", "StringGrid3"},
                                        {"Edit154", "StringGrid7", "StringGrid8"},
                                        {"Edit164", "StringGrid9", "StringGrid10"},
                                        {"Edit171", "StringGrid11", "StringGrid12"}};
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
            item[i] = win.w.findChild<QRadioButton*>(qs("RadioGroup1Item" + std::to_string(i)));
        QLineEdit* m = win.edit("Edit72");
        QLineEdit* t = win.edit("Edit73");
        // At start both fields are enabled and empty; entering the group
        // applies the rules for item 0.
        QVERIFY(m->isEnabled() && t->isEnabled());
        t->setText("0.3");
        win.focus(win.edit("Edit9"));
        win.focus(item[0]);
        QVERIFY(!m->isEnabled() && !t->isEnabled());
        QCOMPARE(t->text(), QString());

        click(item[2]);
        QVERIFY(m->isEnabled());
        QVERIFY(!t->isEnabled());
        win.focus(m);
        m->setText("0.45");
        QVERIFY(m->isEnabled());
        QCOMPARE(win.w.state().field("Edit72"), std::string("0.45"));

        click(item[3]);
        QVERIFY(!m->isEnabled() && t->isEnabled());
        QCOMPARE(m->text(), QString());
        win.focus(t);
        t->setText("0.6");
        // Leaving the group empties only the fields of unselected items.
        win.focus(win.edit("Edit2"));
        QCOMPARE(t->text(), QString("0.6"));

        click(item[0]);
        QVERIFY(!m->isEnabled() && !t->isEnabled());
        QCOMPARE(t->text(), QString());
        QCOMPARE(win.w.state().radios.at("RadioGroup1"), 0);
    }

    void enteringAnItemFieldChecksItsOwnItem() {
        Window win;
        // Item 0 is selected at start; the fields are still enabled.
        QLineEdit* t = win.edit("Edit75");
        QVERIFY(t->isEnabled());
        win.showPage(PageId::VmkDv);
        win.focus(win.edit("Edit33"));
        win.focus(t);
        QVERIFY(!t->isEnabled());
        QVERIFY(win.edit("Edit74")->isEnabled());
    }

    void openAndSaveProject() {
        Window win;
        QStringList errors;
        win.w.setErrorPresenter([&](const QString& t) { errors << t; });
        win.edit("Edit9")->setText("1.5");
        win.type("StringGrid2", 0, 1, "3.5");
        const QString path = QDir::current().absoluteFilePath("projekt.txt");
        QVERIFY(win.w.saveProjectFile(path));
        win.edit("Edit9")->setText("9");
        win.type("StringGrid2", 0, 1, "");
        QVERIFY(win.w.openProjectFile(path));
        QCOMPARE(win.edit("Edit9")->text(), QString("1.5"));
        QCOMPARE(win.cell("StringGrid2", 0, 1), QString("3.5"));
        QVERIFY(errors.isEmpty());

        const pages::State before = win.w.state();
        QVERIFY(!win.w.openProjectFile(QDir::current().absoluteFilePath("neni.txt")));
        QCOMPARE(errors.size(), 1);
        QVERIFY(win.w.state() == before);
    }

    void konecClosesTheWindow() {
        Window win;
        win.edit("Edit9")->setText("5");
        QVERIFY(win.w.isVisible());
        win.w.findChild<QAction*>("ulozit1")->trigger();
        QVERIFY(!win.w.isVisible());
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
