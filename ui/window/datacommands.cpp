// The window's commands for data in and out: a rating table read from a file
// into a ZMK page, the basin section saved for CAD, the variants of one
// input, and the decimal mark of the report.

#include "files/messages.h"
#include "files/section_cad.h"
#include "ui/window/history.h"
#include "ui/window/mainwindow.h"
#include "ui/window/pageview.h"
#include "ui/window/ratingimport.h"
#include "ui/window/results.h"
#include "ui/window/variantsview.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

namespace brolk::ui {

using pages::PageControls;
using pages::PageId;

namespace {

const char* const kDecimalKey = "protokol/desetinnyOddelovac";

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

void MainWindow::buildDataCommands(QMenu* file, QAction* before) {
    auto* table = new QAction(QStringLiteral("Načíst tabulku &měrných křivek…"), file);
    table->setObjectName(QStringLiteral("NacistTabulku1"));
    table->setStatusTip(QStringLiteral("Stránky ZMK: načte tabulku Q, hd, h, vp ze souboru CSV "
                                       "nebo textového."));
    connect(table, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Načíst tabulku měrných křivek"), QString(),
            QStringLiteral("Tabulky (*.csv *.txt *.dat *.tsv);;Všechny soubory (*)"));
        if (!path.isEmpty())
            importRatingTableFile(path);
    });
    auto* section = new QAction(QStringLiteral("Uložit ře&z jako…"), file);
    section->setObjectName(QStringLiteral("UlozitRez1"));
    section->setStatusTip(QStringLiteral("Uloží řez vývarem návrhového řádku ve skutečném "
                                         "měřítku (1 jednotka = 1 m) jako DXF nebo SVG."));
    connect(section, &QAction::triggered, this, [this] {
        const PageId page = views_.at(tabs_->currentIndex())->descr().id;
        // Results that no longer match the inputs: recalculate first, or not.
        if (!results_->confirmCurrent(page))
            return;
        QString selected;
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Uložit řez jako"),
            qs(pages::pageControls(page).idText) + QStringLiteral("-rez.dxf"),
            QStringLiteral("DXF R12 (*.dxf);;SVG (*.svg)"), &selected);
        if (path.isEmpty())
            return;
        QString target = path;
        if (!target.endsWith(".dxf", Qt::CaseInsensitive) &&
            !target.endsWith(".svg", Qt::CaseInsensitive))
            target += selected.startsWith("SVG") ? QStringLiteral(".svg") : QStringLiteral(".dxf");
        saveSectionFile(page, target);
    });
    file->insertActions(before, {table, section});
    file->insertSeparator(before);
}

void MainWindow::buildDataCalcCommands(QMenu* calc) {
    QAction* variants = calc->addAction(QStringLiteral("&Varianty zadání…"));
    variants->setObjectName(QStringLiteral("VariantyZadani1"));
    variants->setStatusTip(QStringLiteral("Spočítá stránku pro několik hodnot jednoho vstupu a "
                                          "ukáže d a Lv každé varianty."));
    connect(variants, &QAction::triggered, this, [this] {
        VariantsView* v = variantsView(views_.at(tabs_->currentIndex())->descr().id);
        v->show();
        v->raise();
        v->activateWindow();
    });

    // "Nastavení → Desetinný oddělovač protokolu".
    QAction* about = findChild<QAction*>("oProgramu");
    auto* settingsMenu = new QMenu(QStringLiteral("Nas&tavení"), this);
    settingsMenu->setObjectName(QStringLiteral("nastaveni1"));
    QMenu* mark = settingsMenu->addMenu(QStringLiteral("&Desetinný oddělovač protokolu"));
    auto* group = new QActionGroup(mark);
    const std::pair<const char*, char> choices[] = {
        {"podle &systému", 0}, {"čár&ka", ','}, {"&tečka", '.'}};
    for (const auto& [text, c] : choices) {
        QAction* a = mark->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setData(static_cast<int>(c));
        a->setObjectName(QStringLiteral("oddelovac_%1").arg(c ? QChar(c) : QChar('s')));
        group->addAction(a);
        const char value = c;
        connect(a, &QAction::triggered, this, [this, value] { setReportDecimal(value); });
        decimalActions_.push_back(a);
    }
    menuBar()->insertMenu(about, settingsMenu);
    const QString saved = QSettings("Brolk", "Brolk").value(kDecimalKey).toString();
    setReportDecimal(saved == "," ? ',' : saved == "." ? '.' : 0);
}

void MainWindow::setReportDecimal(char mark) {
    reportDecimal_ = mark;
    for (QAction* a : decimalActions_)
        a->setChecked(static_cast<char>(a->data().toInt()) == mark);
    results_->setReportDecimal(mark);
    QSettings("Brolk", "Brolk")
        .setValue(kDecimalKey, mark == 0 ? QStringLiteral("system") : QString(QChar(mark)));
}

void MainWindow::importRatingTable(PageId page,
                                   const std::vector<std::array<std::string, 4>>& cells) {
    const PageControls& descr = pages::pageControls(page);
    const pages::GridControl* in = pages::inputGrid(descr);
    if (!in || cells.empty())
        return;
    InputChange change{page, "načtení tabulky měrných křivek " + descr.idText};
    const PageInputs before = pageInputs(state_, page);
    // The grid whole before and after: a table of a million rows would take
    // four million cell steps.
    change.wholeGrid = in->name;
    change.gridBefore = std::make_shared<const pages::Grid>(state_.grids.at(in->name));
    change.rowCountField = descr.rowCountField;
    state_.fields[descr.rowCountField] = std::to_string(cells.size());
    if (const auto error = applyRowCount(descr.rowCountField)) {
        display(state_);
        showError(*error);
        return;
    }
    pages::Grid& grid = state_.grids.at(in->name);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (int c = 0; c < 4; ++c)
            grid.setCell(c, static_cast<int>(r) + 1, cells[r][static_cast<std::size_t>(c)]);
    change.gridAfter = std::make_shared<const pages::Grid>(grid);
    addDifferences(before, pageInputs(state_, page), change);
    // A step of its own, never merged with typing in the row-count field.
    history_->record(std::move(change), ++visit_);
    gridsTouched_ = true;
    display(state_);
    inputChanged(page);
    statusBar()->showMessage(
        QStringLiteral("Načteno %1 řádků tabulky měrných křivek.").arg(cells.size()), 5000);
}

bool MainWindow::importRatingTableFile(const QString& path) {
    const PageId page = views_.at(tabs_->currentIndex())->descr().id;
    if (!pages::inputGrid(pages::pageControls(page))) {
        showError("Tabulku měrných křivek lze načíst jen na stránku ZMK (zobrazená stránka "
                  "počítá měrné křivky sama).");
        return false;
    }
    RatingImportDialog dialog(path, page, separator_, this);
    if (!dialog.readError().isEmpty()) {
        showError(dialog.readError().toStdString());
        return false;
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    importRatingTable(page, dialog.cells());
    return true;
}

bool MainWindow::saveSectionFile(PageId page, const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    const char mark = reportDecimal_ ? reportDecimal_ : separator_;
    if (auto e = files::errorText(files::writeSection(page, results_->plot(page), mark, name))) {
        showError(*e);
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Řez uložen: %1").arg(path), 5000);
    return true;
}

VariantsView* MainWindow::variantsView(PageId page) {
    auto it = variantsViews_.find(page);
    if (it != variantsViews_.end())
        return it->second;
    auto* v = new VariantsView(page,
                               {[this]() -> const pages::State& { return state_; },
                                [this] { return separator_; },
                                [this, page](std::shared_ptr<const pages::Variants> variants) {
                                    results_->setVariants(page, std::move(variants));
                                }},
                               this);
    variantsViews_[page] = v;
    return v;
}

} // namespace brolk::ui
