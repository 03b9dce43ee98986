// A run in the window shows what brolk-cli shows for the same inputs: every
// output field, the message field and every cell of the result grid, after
// an earlier run of other inputs on the same page, and after a run of
// another project. Nothing of an earlier run stays on the page; the report
// printed after it holds none of the earlier values.

#include "files/fingerprint.h"
#include "pages/controls.h"
#include "report/printreport.h"
#include "report/projectsource.h"
#include "report/qtext.h"
#include "tests/page_roles.h"
#include "ui/window/gridview.h"
#include "ui/window/mainwindow.h"
#include "ui/window/results.h"
#include "ui/window/tooltips.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <string>
#include <vector>

using namespace brolk;
using pages::PageId;
using pages::Roles;
using pages::roles;

namespace {

using namespace brolk::test_roles;

using ui::qs;

QString example(const char* file) {
    return QDir(QStringLiteral(BROLK_EXAMPLES_DIR)).filePath(QString::fromUtf8(file));
}

// One --set: "Edit60=30", "StringGrid2:0:4=100".
struct Set {
    std::string name;
    std::string text;
};

// A page, the project its inputs come from, two sets of changes over it and
// a word that B's run must show somewhere (so that the case is what it says).
struct Case {
    const char* what;
    PageId page;
    const char* project;
    std::vector<Set> a, b;
    const char* word;
};

// The cases: rows that end in "chyba" or "h2<hk", an abandoned basin search,
// a refused series, ε = 30 (no row has a jump), fewer rows than before.
const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {"ZMK-OV: a row of Q = 1000 ends in chyba",
         PageId::ZmkOv,
         "preliv-ov.txt",
         {},
         {{zmkOv.inputGrid + ":0:4", "1000"}},
         "chyba"},
        {"ZMK-OV: σ = 10^6, every basin search abandoned",
         PageId::ZmkOv,
         "preliv-ov.txt",
         {},
         {{zmkOv.sigma, "1e6"}},
         nullptr},
        {"ZMK-OV: two rows after all of them",
         PageId::ZmkOv,
         "preliv-ov.txt",
         {},
         {{zmkOv.rows, "2"}},
         nullptr},
        {"VMK-OV: a series refused for its step",
         PageId::VmkOv,
         "preliv-ov.txt",
         {},
         {{vmkOv.qp, "0.01"}},
         "Příliš velký krok"},
        {"VMK-OV: fewer discharges",
         PageId::VmkOv,
         "preliv-ov.txt",
         {{vmkOv.qp, "1"}},
         {{vmkOv.qp, "8"}},
         nullptr},
        {"VMK-DV: ε = 30, h2<hk in every row",
         PageId::VmkDv,
         "preliv-dv.txt",
         {},
         {{vmkDv.eps, "30"}},
         "h2<hk"},
        {"ZMK-DV: ε = 30", PageId::ZmkDv, "preliv-dv.txt", {}, {{zmkDv.eps, "30"}}, "h2<hk"},
        {"VMK-S+M-OV: a series refused",
         PageId::VmkSmOv,
         "skluz-ov.txt",
         {},
         {{vmkSmOv.qp, "0.01"}},
         "Příliš velký krok"},
        {"ZMK-S+M-OV: Q = 1000 in row 2",
         PageId::ZmkSmOv,
         "skluz-ov.txt",
         {},
         {{zmkSmOv.inputGrid + ":0:2", "1000"}},
         nullptr},
        {"VMK-S+M-DV: ε = 30", PageId::VmkSmDv, "skluz-dv.txt", {}, {{vmkSmDv.eps, "30"}}, nullptr},
        {"ZMK-S+M-DV: ε = 30", PageId::ZmkSmDv, "skluz-dv.txt", {}, {{zmkSmDv.eps, "30"}}, nullptr},
    };
    return list;
}

// brolk-cli on the project with the changes: its JSON.
QJsonObject cliRun(const Case& c, const QTemporaryDir& dir) {
    QStringList args = {"--json", "--report-dir", dir.path(), "--project", example(c.project)};
    for (const Set& s : c.b)
        args << "--set" << qs(s.name + "=" + s.text);
    args << qs(pages::pageControls(c.page).idText);
    QProcess p;
    p.setProcessEnvironment([] {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("LC_ALL", "C");
        return e;
    }());
    p.start(QStringLiteral(BROLK_CLI_PATH), args);
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

class Window {
  public:
    Window() {
        w.setSeparator('.');
        w.setErrorPresenter([this](const QString& e) { errors << e; });
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("window not active");
        for (const pages::PageControls& p : pages::allPageControls())
            w.pageView(p.id); // every page built
    }
    QLineEdit* edit(const std::string& name) { return w.findChild<QLineEdit*>(qs(name)); }

    // The changes typed as the user types them; a row count is applied when
    // its field is left.
    void apply(const std::vector<Set>& sets) {
        for (const Set& s : sets) {
            const auto colon = s.name.find(':');
            if (colon == std::string::npos) {
                QLineEdit* e = edit(s.name);
                QVERIFY2(e, s.name.c_str());
                e->setFocus(Qt::MouseFocusReason);
                QApplication::processEvents();
                e->setText(qs(s.text));
                if (auto* other =
                        w.findChild<QPushButton*>(qs(pages::pageOf(s.name)->buttonName))) {
                    other->setFocus(Qt::MouseFocusReason);
                    QApplication::processEvents();
                }
                continue;
            }
            const std::string grid = s.name.substr(0, colon);
            const auto colon2 = s.name.find(':', colon + 1);
            const int col = std::stoi(s.name.substr(colon + 1, colon2 - colon - 1));
            const int row = std::stoi(s.name.substr(colon2 + 1));
            auto* view = w.findChild<ui::GridView*>(qs(grid));
            QVERIFY(view);
            QAbstractItemModel* m = view->model();
            QVERIFY(m->setData(m->index(row - 1, col), qs(s.text)));
        }
    }
    void run(PageId page) {
        w.pageView(page); // built
        auto* b = w.findChild<QPushButton*>(qs(pages::pageControls(page).buttonName));
        QVERIFY(b);
        b->click();
    }

    ui::MainWindow w;
    QStringList errors;
};

// Every field of the page and every cell of its result grid as the window
// holds and shows them, against brolk-cli's.
void compareWithCli(Window& win, const Case& c, const QJsonObject& cli) {
    const pages::PageControls& page = pages::pageControls(c.page);
    const pages::State& s = win.w.state();
    const QJsonObject fields = cli["fields"].toObject();
    for (const pages::FieldControl& f : page.fields) {
        QCOMPARE(qs(s.field(f.name)), fields[qs(f.name)].toString());
        if (QLineEdit* e = win.edit(f.name))
            QCOMPARE(e->text(), fields[qs(f.name)].toString());
    }
    const QJsonObject grid = cli["grid"].toObject();
    const pages::Grid& g = s.grids.at(pages::resultGrid(page).name);
    QCOMPARE(g.rowCount(), grid["rows"].toInt());
    const QJsonArray rows = grid["cells"].toArray();
    auto* view = win.w.findChild<ui::GridView*>(qs(pages::resultGrid(page).name));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int col = 0; col < g.colCount(); ++col) {
            const QString want = rows[r].toArray()[col].toString();
            QCOMPARE(qs(g.cell(col, r)), want);
            if (view && r > 0)
                QCOMPARE(view->model()->data(view->model()->index(r - 1, col)).toString(), want);
        }
}

// Every text the page shows, to look for one.
QString shown(const pages::State& s, PageId page) {
    QString all;
    for (const pages::FieldControl& f : pages::pageControls(page).fields)
        all += qs(s.field(f.name)) + '\n';
    const pages::Grid& g = s.grids.at(pages::resultGrid(pages::pageControls(page)).name);
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            all += qs(g.cell(c, r)) + '\n';
    return all;
}

} // namespace

class FreshRunTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(QFileInfo::exists(QStringLiteral(BROLK_CLI_PATH))); }

    // A then B on the same page: the window shows what brolk-cli shows for
    // B alone.
    void aThenBShowsWhatTheCliShowsForB() {
        for (const Case& c : cases()) {
            QTemporaryDir dir;
            const QJsonObject cli = cliRun(c, dir);
            QVERIFY2(!cli.isEmpty(), c.what);
            Window win;
            win.w.setReportDirectory(dir.path());
            QVERIFY(win.w.openProjectFile(example(c.project)));
            win.apply(c.a);
            win.run(c.page);
            // The inputs of B: the project's again, with B's changes.
            QVERIFY(win.w.openProjectFile(example(c.project)));
            win.apply(c.b);
            win.run(c.page);
            qInfo("%s", c.what);
            compareWithCli(win, c, cli);
            if (c.word)
                QVERIFY2(shown(win.w.state(), c.page).contains(QString::fromUtf8(c.word)), c.what);
        }
    }

    // The same after a run of another project on the page.
    void bAfterAnotherProjectShowsWhatTheCliShows() {
        for (const Case& c : cases()) {
            QTemporaryDir dir;
            const QJsonObject cli = cliRun(c, dir);
            Window win;
            win.w.setReportDirectory(dir.path());
            const char* other =
                std::string(c.project).starts_with("preliv") ? "skluz-dv.txt" : "preliv-ov.txt";
            QVERIFY(win.w.openProjectFile(example(other)));
            win.run(c.page);
            QVERIFY(win.w.openProjectFile(example(c.project)));
            win.apply(c.b);
            win.run(c.page);
            qInfo("%s after %s", c.what, other);
            compareWithCli(win, c, cli);
        }
    }

    // The report printed after A then B (ε = 30 on VMK-DV, no design values)
    // holds no value of A's run: no design value, no cell.
    void reportAfterAThenBHoldsNothingOfA() {
        QTemporaryDir dir;
        Window win;
        win.w.setReportDirectory(dir.path());
        QVERIFY(win.w.openProjectFile(example("preliv-dv.txt")));
        win.run(PageId::VmkDv);
        const pages::State a = win.w.state();
        const std::string dA = a.field(vmkDv.d), lvA = a.field(vmkDv.Lv);
        QVERIFY(!dA.empty());
        win.apply({{vmkDv.eps, "30"}});
        win.run(PageId::VmkDv);
        QCOMPARE(qs(win.w.state().field(vmkDv.d)), QString());
        QCOMPARE(qs(win.w.state().field(vmkDv.Lv)), QString());
        const ui::ReportInput in = win.w.results()->reportInput(PageId::VmkDv);
        const QByteArray pdf = ui::reportPdf(in);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is missing");
        const QString path = dir.filePath("r.pdf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        QProcess p;
        p.start("pdftotext", {"-layout", path, "-"});
        p.waitForFinished(60000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        QVERIFY(text.contains(QStringLiteral("h2<hk")));
        // The design values of A's run are printed nowhere: their lines show "—".
        for (const std::string& v : {dA, lvA})
            QVERIFY2(
                !text.contains(QRegularExpression(
                    QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(qs(v))))),
                v.c_str());
        QVERIFY(text.contains(QStringLiteral("otisk zadání ")));
        // The fingerprint in the report is the window's, of the inputs shown.
        QCOMPARE(in.fingerprint,
                 qs(*files::projectFingerprint(win.w.state(), win.w.projectInfo())));
    }

    // The report says which inputs it printed: brolk-cli over a project with
    // σ set names the file as changed and lists the change; its fingerprint
    // is the one brolk-cli gives for the same inputs, and that of the window
    // with the same inputs; the file unchanged is named as it is.
    void reportNamesTheFileItsInputsComeFrom() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is missing");
        QTemporaryDir dir;
        auto cli = [&](const QStringList& args) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LC_ALL", "C");
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(dir.path());
            p.start(QStringLiteral(BROLK_CLI_PATH), args);
            p.waitForFinished(60000);
            return p.readAllStandardOutput();
        };
        auto pdfText = [&](const QString& pdf) {
            QProcess p;
            p.start("pdftotext", {"-layout", dir.filePath(pdf), "-"});
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput()).simplified();
        };
        const QString project = example("preliv-ov.txt");
        const QJsonObject json = QJsonDocument::fromJson(cli({"--project", project, "--set",
                                                              "Edit138=1.3", "--json", "VMK-OV"}))
                                     .object();
        const QString digits = json["fingerprint"].toString();
        QCOMPARE(digits.size(), 12);
        cli({"--project", project, "--set", "Edit138=1.3", "--pdf", "changed.pdf", "VMK-OV"});
        const QString changed = pdfText("changed.pdf");
        QVERIFY2(changed.contains(QStringLiteral("preliv-ov.txt (po uložení změněno)")),
                 qPrintable(changed));
        QVERIFY2(changed.contains(QStringLiteral("Změny proti souboru σ (Edit138) = 1.3")),
                 qPrintable(changed));
        QVERIFY(changed.contains(QStringLiteral("Otisk zadání ") + digits));
        QVERIFY(changed.contains(QStringLiteral("otisk zadání ") + digits));

        cli({"--project", project, "--pdf", "same.pdf", "VMK-OV"});
        const QString same = pdfText("same.pdf");
        QVERIFY(!same.contains(QStringLiteral("změněno")));
        QVERIFY(!same.contains(digits));

        // The window with the same inputs: the same digits, the file named
        // as changed; an example opened is named as an example.
        Window win;
        win.w.setReportDirectory(dir.path());
        QVERIFY(win.w.openProjectFile(project));
        QCOMPARE(ui::projectSourceText(win.w.projectSource()), QStringLiteral("preliv-ov.txt"));
        win.apply({{vmkOv.sigma, "1.3"}});
        QCOMPARE(ui::projectSourceText(win.w.projectSource()),
                 QStringLiteral("preliv-ov.txt (po uložení změněno)"));
        win.run(PageId::VmkOv);
        QCOMPARE(win.w.results()->reportInput(PageId::VmkOv).fingerprint, digits);
        QVERIFY(win.w.openExampleFile(project));
        QCOMPARE(ui::projectSourceText(win.w.projectSource()),
                 QStringLiteral("příklad preliv-ov.txt"));

        // "Vlastnosti projektu" shows the digits of the file as opened, and
        // other digits as soon as an entry is typed.
        QVERIFY(win.w.openProjectFile(project));
        const QString fileDigits = QJsonDocument::fromJson(cli({"--project", project, "--json"}))
                                       .object()["fingerprint"]
                                       .toString();
        QString shown, typed, source;
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            shown = dialog->findChild<QLabel*>("fingerprint")->text();
            source = dialog->findChild<QLabel*>("projectFile")->text();
            dialog->findChild<QLineEdit*>("revize")->setText("C");
            typed = dialog->findChild<QLabel*>("fingerprint")->text();
            dialog->reject();
        });
        timer->start();
        win.w.findChild<QAction*>("vlastnostiProjektu")->trigger();
        QCOMPARE(shown, fileDigits);
        QCOMPARE(source, QStringLiteral("preliv-ov.txt"));
        QCOMPARE(typed.size(), 12);
        QVERIFY(typed != fileDigits);
    }

    // The status bar speaks of the page shown: after a refused run its
    // fault, after switching to a page with results its findings; F9 over
    // several empty required fields names all of them at once.
    void statusBarAndEmptyFields() {
        Window win;
        QVERIFY(win.w.openProjectFile(example("preliv-ov.txt")));
        win.apply({{vmkOv.qp, "0.01"}}); // a series refused for its step
        win.run(PageId::VmkOv);
        QStatusBar* bar = win.w.statusBar();
        QVERIFY2(bar->currentMessage().startsWith(QStringLiteral("VMK-OV – stránka výpočet "
                                                                 "odmítla: Příliš velký krok")),
                 qPrintable(bar->currentMessage()));
        auto* tabs = win.w.findChild<QTabWidget*>("Vypocet1");
        tabs->setCurrentIndex(4);                 // ZMK-OV
        QVERIFY(bar->currentMessage().isEmpty()); // no results yet
        win.run(PageId::ZmkOv);
        QVERIFY2(bar->currentMessage().contains(QStringLiteral("ZMK-OV – Kontrola návrhu")),
                 qPrintable(bar->currentMessage()));
        tabs->setCurrentIndex(0); // VMK-OV, refused
        QVERIFY(bar->currentMessage().contains(QStringLiteral("odmítla")));
        tabs->setCurrentIndex(4); // ZMK-OV
        QVERIFY(bar->currentMessage().contains(QStringLiteral("ZMK-OV – Kontrola návrhu")));

        // Q_max, Q_p and b_d empty: one message names the three.
        win.errors.clear();
        win.apply({{vmkOv.qmax, ""}, {vmkOv.qp, ""}, {vmkOv.bd, ""}});
        win.run(PageId::VmkOv);
        QCOMPARE(win.errors.size(), 1);
        QVERIFY2(win.errors.front().startsWith(QStringLiteral("VMK-OV: vyplňte povinná pole ")),
                 qPrintable(win.errors.front()));
        for (const char* symbol : {"Q_max", "Q_p", "b_d"})
            QVERIFY2(win.errors.front().contains(QString::fromUtf8(symbol)), symbol);
    }

    // A table row that the checks find faulty (Q = −5) has its cells
    // outlined, the finding as their tooltip.
    void faultyInputRowIsOutlined() {
        Window win;
        QVERIFY(win.w.openProjectFile(example("preliv-ov.txt")));
        win.apply({{zmkOv.inputGrid + ":0:2", "-5"}});
        win.run(PageId::ZmkOv);
        auto* view = win.w.findChild<ui::GridView*>(qs(zmkOv.inputGrid));
        QAbstractItemModel* m = view->model();
        QVERIFY(m->data(m->index(1, 0), ui::GridModel::kMarkedRole).toBool());
        QVERIFY(m->data(m->index(1, 3), ui::GridModel::kMarkedRole).toBool());
        QVERIFY(!m->data(m->index(0, 0), ui::GridModel::kMarkedRole).toBool());
        QVERIFY(m->data(m->index(1, 1), Qt::ToolTipRole).toString().startsWith("chyba: "));
    }

    // A long tooltip wraps at a readable width; a short one stays as it is.
    void longToolTipsWrap() {
        const QString words = QString("slovo ").repeated(60);
        QVERIFY(ui::ToolTipWrapper::wrapped(words).startsWith("<table width=\"420\">"));
        QCOMPARE(ui::ToolTipWrapper::wrapped(QStringLiteral("Q_max")), QStringLiteral("Q_max"));
    }

    // At 900 × 600 every output field of every page shows "oddaleny" whole.
    void oddalenyFitsEveryOutputField() {
        Window win;
        win.w.resize(900, 600);
        for (const pages::PageControls& page : pages::allPageControls()) {
            win.w.pageView(page.id);
            for (const pages::FieldControl& f : page.fields) {
                if (f.kind != pages::FieldKind::Output)
                    continue;
                QLineEdit* e = win.edit(f.name);
                QVERIFY2(e, f.name.c_str());
                const int text = e->fontMetrics().horizontalAdvance(QStringLiteral("oddaleny"));
                QVERIFY2(e->width() >= text + 8, f.name.c_str());
            }
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FreshRunTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "fresh_run_test.moc"
