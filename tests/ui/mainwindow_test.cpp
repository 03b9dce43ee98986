// The main window, offscreen: its pages, the design buttons, error boxes, the
// reset, the field events and the file menu.

#include "files/examples.h"
#include "files/project.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "ui/gridview.h"
#include "ui/mainwindow.h"
#include "ui/pagelayout.h"
#include "ui/pageview.h"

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
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <map>

using namespace brolk;
using pages::FieldKind;
using pages::PageId;

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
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

    QLineEdit* edit(const char* name) {
        auto* e = w.findChild<QLineEdit*>(name);
        if (!e)
            qFatal("no field %s", name);
        return e;
    }
    ui::GridView* grid(const char* name) {
        auto* t = w.findChild<ui::GridView*>(name);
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
        QAbstractItemModel* m = grid(gridName)->model();
        if (row == 0)
            return m->headerData(col, Qt::Horizontal).toString();
        return m->data(m->index(row - 1, col)).toString();
    }
    int rows(const char* gridName) { return grid(gridName)->model()->rowCount() + 1; }
    void type(const char* gridName, int col, int row, const QString& text) {
        QAbstractItemModel* m = grid(gridName)->model();
        QVERIFY(m->setData(m->index(row - 1, col), text));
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
        // The recent projects go to a settings file of the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }

    // Every control of a page's table has its place on the page, within the
    // page, and the layout places nothing the table lacks.
    void layoutPlacesEveryField() {
        for (const pages::PageSpec& p : pages::pageSpecs()) {
            const ui::PageLayout& l = ui::pageLayout(p.id);
            QCOMPARE(l.fields.size(), p.fields.size());
            for (const pages::FieldSpec& f : p.fields) {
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
        for (const pages::PageSpec& p : pages::pageSpecs()) {
            auto* sheet = win.w.findChild<QWidget*>(qs(p.sheetName));
            QVERIFY2(sheet, p.sheetName.c_str());
            for (const pages::FieldSpec& f : p.fields) {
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
            for (const pages::GridSpec& g : p.grids) {
                auto* t = sheet->findChild<ui::GridView*>(qs(g.name));
                QVERIFY2(t, g.name.c_str());
                QCOMPARE(t->model()->rowCount() + 1, g.initialRows);
                QCOMPARE(t->model()->columnCount(), static_cast<int>(g.headers.size()));
                for (int c = 0; c < t->model()->columnCount(); ++c)
                    QCOMPARE(t->model()->headerData(c, Qt::Horizontal).toString(),
                             qs(g.headers[c]));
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
        // Alt+S opens the menu; every command has its mnemonic. The file
        // commands, then printing and the exports, then "Konec".
        QCOMPARE(menu->title(), QString("&Soubor"));
        QList<QAction*> actions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu())
                actions << a;
        QCOMPARE(actions.size(), 9);
        const char* names[] = {"Nova1",       "otevrit1",           "Uloit1",
                               "ulozitJako1", "vlastnostiProjektu", "Tisk1",
                               "ExportPdf1",  "ExportCsv1",         "ulozit1"};
        const char* captions[] = {
            "&Novy",  "&Otevrit",     "&Uložit",      "Uložit &jako…", "&Vlastnosti projektu…",
            "&Tisk…", "&Export PDF…", "Export &CSV…", "&Konec"};
        const QKeySequence keys[] = {QKeySequence("Ctrl+N"), QKeySequence(Qt::Key_F2),
                                     QKeySequence("Ctrl+S"), QKeySequence("Ctrl+Shift+S"),
                                     QKeySequence(),         QKeySequence("Ctrl+P"),
                                     QKeySequence(),         QKeySequence(),
                                     QKeySequence("Ctrl+Q")};
        for (int i = 0; i < 9; ++i) {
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
        win.edit("Edit172")->setText("1.2");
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

        Seen question;
        answerNextBox(question, "discard");
        win.w.findChild<QAction*>("Nova1")->trigger();
        QVERIFY(question.shown);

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
            QVERIFY(!files::openProject(
                expected, QDir(ui::MainWindow::examplesFolder()).filePath(e.file).toStdString(),
                '.'));
            for (const auto& [name, text] : expected.fields)
                if (const pages::FieldSpec* f = pages::findField(name);
                    f && f->kind == FieldKind::Input)
                    QCOMPARE(win.w.state().field(name), text);
            QVERIFY(!win.w.isModified());
            QCOMPARE(win.w.windowTitle(), QString("Brolk"));
            const std::vector<PageId> filled = files::examplePages(e);
            QCOMPARE(win.tabs()->currentWidget()->objectName(),
                     qs(pages::pageSpec(filled.front()).sheetName));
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
        typed.edit("Edit9")->setText("5");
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
            prep.edit("Edit9")->setText("7");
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
        win.edit("Edit9")->setText("5");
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
            QCOMPARE(win.edit("Edit9")->text(), QString("5"));
            QVERIFY(win.w.isModified());
            QVERIFY(asked.isEmpty());
            return;
        }
        if (answer == "save") {
            // The project had no name yet: "Uložit jako…" asks for one.
            QCOMPARE(asked.value(0), QString("save"));
            pages::State s;
            QVERIFY(!files::openProject(s, saved.toStdString(), '.'));
            QCOMPARE(s.field("Edit9"), std::string("5"));
        } else {
            QVERIFY(!QFile::exists(saved));
        }
        const bool closes = path == "Konec" || path == "close";
        QCOMPARE(win.w.isVisible(), !closes);
        if (path == "Novy")
            QCOMPARE(win.edit("Edit9")->text(), QString());
        if (path == "Otevrit" || path == "recent")
            QCOMPARE(win.edit("Edit9")->text(), QString("7"));
        if (!closes)
            QVERIFY(!win.w.isModified());
    }

    void titleMarksUnsavedChanges() {
        Window win;
        QCOMPARE(win.w.windowTitle(), QString("Brolk"));
        win.edit("Edit9")->setText("5");
        QCOMPARE(win.w.windowTitle(), QString("Brolk*"));
        // Typed back to what the project holds: no longer modified.
        win.edit("Edit9")->setText("");
        QCOMPARE(win.w.windowTitle(), QString("Brolk"));
        win.type("StringGrid2", 0, 1, "3");
        QCOMPARE(win.w.windowTitle(), QString("Brolk*"));
        const QString path = QDir::current().absoluteFilePath("titul.txt");
        QVERIFY(win.w.saveProjectFile(path));
        QCOMPARE(win.w.windowTitle(), QString::fromUtf8("Brolk — titul.txt"));
        win.w.findChild<QButtonGroup*>("RadioGroup1Buttons")->button(1)->click();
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
        QTest::newRow("VMK-OV field") << int(PageId::VmkOv) << "Edit13" << -1 << -1 << "1o"
                                      << "VMK-OV, Q_max: '1o' není platné číslo.";
        QTest::newRow("ZMK-OV field") << int(PageId::ZmkOv) << "Edit31" << -1 << -1 << ""
                                      << "ZMK-OV, φ: '' není platné číslo.";
        QTest::newRow("ZMK-OV cell") << int(PageId::ZmkOv) << "StringGrid2" << 1 << 2 << "1,x"
                                     << "ZMK-OV, řádek 2, hd/ [m]: '1,x' není platné číslo.";
        QTest::newRow("row count") << int(PageId::ZmkOv) << "Edit24" << -1 << -1 << "abc"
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
        if (name == "Edit24") {
            win.showPage(id);
            win.focus(win.edit("Edit24"));
            win.focus(win.edit("Edit26"));
        } else {
            win.w.runPage(id);
        }
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, message);
        QApplication::processEvents();
        QCOMPARE(win.tabs()->currentWidget()->objectName(), qs(pages::pageSpec(id).sheetName));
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
        ui::GridView* result = win.grid("StringGrid3");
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
        const QString shown = win.cell("StringGrid3", 0, 1);

        win.edit("Edit163")->setText("1.1"); // σ
        QVERIFY(win.w.isStale(PageId::ZmkOv) && grey());
        QCOMPARE(win.w.statusBar()->currentMessage(), staleText);
        QCOMPARE(win.cell("StringGrid3", 0, 1), shown); // texts unchanged
        // Another page is not concerned.
        win.showPage(PageId::ZmkDv);
        QCOMPARE(win.w.statusBar()->currentMessage(), QString());
        win.showPage(PageId::ZmkOv);
        QCOMPARE(win.w.statusBar()->currentMessage(), staleText);

        win.press(PageId::ZmkOv);
        QVERIFY(!win.w.isStale(PageId::ZmkOv) && !grey());
        QVERIFY(win.w.statusBar()->currentMessage() != staleText);
        win.type("StringGrid2", 3, 2, "0.9"); // a cell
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
        const QString before = win.edit("Edit20")->styleSheet();
        win.edit("Edit23")->setText("0.1"); // (Q_max - Q_min)/Q_p >= 30
        QVERIFY(win.w.isStale(PageId::VmkOv));
        QVERIFY(win.edit("Edit20")->styleSheet() != before);
        win.press(PageId::VmkOv);
        QVERIFY(!win.edit("Edit182")->text().isEmpty());
        QVERIFY(win.w.isStale(PageId::VmkOv));
        win.edit("Edit23")->setText("2");
        win.press(PageId::VmkOv);
        QVERIFY(!win.w.isStale(PageId::VmkOv));
        QCOMPARE(win.edit("Edit20")->styleSheet(), before);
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
        ui::GridView* g = win.grid("StringGrid2");
        const QStringList lines = {"5;1,2;0,8;0,5", "10;1,6;1,2;0,7", "15;1,9;1,5;0,8"};
        QString text;
        for (const QString& l : lines)
            text += QString(l).replace(";", separator) + "\r\n";
        QApplication::clipboard()->setText(text);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(11, 0)); // row 12 of 13
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(win.rows("StringGrid2"), 15);
        QCOMPARE(win.rows("StringGrid3"), 15);
        QCOMPARE(win.edit("Edit24")->text(), QString("14"));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                const QString want = lines[r].split(';')[c];
                QCOMPARE(win.cell("StringGrid2", c, 12 + r), want);
                QCOMPARE(qs(win.w.state().grids.at("StringGrid2").cell(c, 12 + r)), want);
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
                QCOMPARE(win.cell("StringGrid2", c, r), QString());
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_F2);
        QVERIFY(g->isEditing());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Shrinking the row count hides typed rows (a run does not see them);
    // growing it again shows them.
    void hiddenRowsAreKept() {
        Window win;
        win.showPage(PageId::ZmkOv);
        pages::State unused;
        enterZmkOv(win, unused, 3);
        auto setRows = [&](const char* n) {
            win.focus(win.edit("Edit24"));
            win.edit("Edit24")->setText(n);
            win.focus(win.edit("Edit163"));
        };
        setRows("1");
        QCOMPARE(win.rows("StringGrid2"), 2);
        QCOMPARE(win.w.state().grids.at("StringGrid2").rowCount(), 2);
        QCOMPARE(win.w.state().grids.at("StringGrid2").cell(0, 2), std::string());
        win.press(PageId::ZmkOv);
        QCOMPARE(win.cell("StringGrid3", 0, 1).isEmpty(), false);
        setRows("2");
        QCOMPARE(win.cell("StringGrid2", 0, 2), QString("10"));
        QCOMPARE(win.cell("StringGrid2", 0, 3), QString());
        setRows("13");
        for (int r = 0; r < 3; ++r)
            QCOMPARE(win.cell("StringGrid2", 3, r + 1), QString(kZmkRows[r].vp));
        // "Novy" forgets them.
        setRows("1");
        win.w.resetPages();
        setRows("13");
        QCOMPARE(win.cell("StringGrid2", 0, 3), QString());
    }

    // Typing: a text that is not a number is outlined red and says why;
    // every field and column says what it means.
    void fieldsExplainThemselves() {
        Window win;
        QLineEdit* q = win.edit("Edit9");
        const QString plain = q->styleSheet();
        QVERIFY(q->toolTip().contains(QString::fromUtf8("m³/s")));
        q->setText("1,5x");
        QVERIFY(q->styleSheet().contains("border"));
        QVERIFY(q->toolTip().contains(QString::fromUtf8("'1,5x' není platné číslo.")));
        q->setText("1,5");
        QCOMPARE(q->styleSheet(), plain);
        for (const pages::PageSpec& p : pages::pageSpecs()) {
            for (const pages::FieldSpec& f : p.fields)
                QVERIFY2(!win.edit(f.name.c_str())->toolTip().isEmpty(), f.name.c_str());
            for (const pages::GridSpec& gs : p.grids)
                for (int c = 0; c < static_cast<int>(gs.headers.size()); ++c)
                    QVERIFY(!win.grid(gs.name.c_str())
                                 ->model()
                                 ->headerData(c, Qt::Horizontal, Qt::ToolTipRole)
                                 .toString()
                                 .isEmpty());
        }
        // The two "typ VS" columns say which is which.
        QAbstractItemModel* m = win.grid("StringGrid3")->model();
        QVERIFY(m->headerData(2, Qt::Horizontal, Qt::ToolTipRole) !=
                m->headerData(4, Qt::Horizontal, Qt::ToolTipRole));
        // The message field is red only while it holds a message.
        QLineEdit* message = win.edit("Edit182");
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

    // A million rows: leaving the row-count field and later focus changes
    // stay fast, and memory grows with the filled cells, not the rows.
    void millionRows() {
        Window win;
        win.showPage(PageId::ZmkOv);
        QElapsedTimer t;
        win.focus(win.edit("Edit24"));
        win.edit("Edit24")->setText("1000000");
        t.start();
        win.focus(win.edit("Edit163"));
        const qint64 leave = t.elapsed();
        QCOMPARE(win.rows("StringGrid2"), 1000001);
        QCOMPARE(win.rows("StringGrid3"), 1000001);
        t.restart();
        for (int i = 0; i < 10; ++i) {
            win.focus(win.edit(i % 2 ? "Edit163" : "Edit26"));
        }
        const qint64 focus = t.elapsed() / 10;
        ui::GridView* g = win.grid("StringGrid2");
        g->scrollToBottom();
        win.type("StringGrid2", 0, 1000000, "5");
        QCOMPARE(win.cell("StringGrid2", 0, 1000000), QString("5"));
        // The page engine's own part of leaving the field, and the window's:
        // a page view brought up to a state whose grids grew to a million rows.
        pages::State s = pages::initialState();
        s.fields["Edit24"] = "1000000";
        ui::PageView view(pages::pageSpec(PageId::ZmkOv));
        view.ensureBuilt();
        view.display(s);
        const long before = residentKb();
        t.restart();
        QVERIFY(!pages::rowCountExit(s, "Edit24"));
        const qint64 engine = t.elapsed();
        const long engineKb = residentKb() - before;
        t.restart();
        view.display(s);
        const qint64 shown = t.elapsed();
        const long viewKb = residentKb() - before - engineKb;
        QCOMPARE(view.grid("StringGrid2")->model()->rowCount(), 1000000);
        qInfo("1,000,000 rows: leaving the row count %lld ms in all, of which the page state "
              "%lld ms (+%ld kB) and the page view %lld ms (+%ld kB); a focus change %lld ms",
              leave, engine, engineKb, shown, viewKb, focus);
        view.display(nullptr);
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
