/*
 * Shows a table of basin alternatives above a section sketch of the selected one, split
 * vertically. compute() hands a shared plot to designAlternatives on a worker thread via
 * std::async, and a 40 ms timer polls the future until finish() takes the result. finish() and
 * show() both store the alternatives, keep only the governing rows in plot_ through keepRows, and
 * fill the table. Each method that replaces the state first waits for any running job, so at most
 * one future is pending. A selection change redraws the section through showSection, which maps
 * each governing row onto the kept rows.
 */
#include "ui/window/alternativesview.h"

#include "report/alternativesketch.h"
#include "report/qtext.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

#include <chrono>

namespace brolk::ui {

// The section of the selected alternative.
class AlternativeSection : public QWidget {
  public:
    AlternativeSection() {
        setObjectName("AlternativeSection");
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void set(std::optional<SketchData> data, char sep, const QString& empty) {
        data_ = std::move(data);
        sep_ = sep;
        empty_ = empty;
        update();
    }
    void setStale(bool stale) {
        stale_ = stale;
        update();
    }
    const std::optional<SketchData>& data() const { return data_; }
    QSize sizeHint() const override { return {520, 260}; }
    QSize minimumSizeHint() const override { return {260, 150}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRectF area(rect());
        // paintStaleBand draws on part of the widget and returns the rest, where the sketch is
        // then drawn.
        if (stale_)
            area = paintStaleBand(p, area);
        paintSketch(p, area, data_, sep_, empty_);
    }

  private:
    std::optional<SketchData> data_;
    char sep_ = '.';
    QString empty_;
    bool stale_ = false;
};

AlternativesView::AlternativesView(QWidget* parent) : QWidget(parent) {
    setObjectName("AlternativesView");
    const QStringList headers = alternativeHeaders();
    table_ = new QTableWidget(0, static_cast<int>(headers.size()));
    table_->setObjectName("AlternativesTable");
    table_->setHorizontalHeaderLabels(headers);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    summary_ = new QLabel;
    summary_->setObjectName("AlternativesSummary");
    summary_->setWordWrap(true);
    section_ = new AlternativeSection;

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(table_, 1);
    topLayout->addWidget(summary_);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(top);
    split->addWidget(section_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    timer_ = new QTimer(this);
    // poll checks the future without blocking, so it runs every 40 ms until the result is ready
    // and then stops the timer.
    timer_->setInterval(40);
    connect(timer_, &QTimer::timeout, this, &AlternativesView::poll);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &AlternativesView::showSection);
    // Sets the starting texts; job_ is still empty here, so no wait happens.
    clear();
}

AlternativesView::~AlternativesView() {
    if (job_.valid())
        job_.wait();
}

void AlternativesView::compute(const pages::Plot& plot, double alpha, char separator) {
    compute(std::make_shared<const pages::Plot>(plot), alpha, separator);
}

void AlternativesView::compute(std::shared_ptr<const pages::Plot> plot, double alpha,
                               char separator) {
    if (job_.valid())
        job_.wait(); // a run before is superseded; its result is dropped
    plot_ = pages::Plot{};
    rowOf_.clear();
    separator_ = separator;
    alts_.reset();
    table_->setRowCount(0);
    summary_->setText(QStringLiteral("Počítám varianty vývaru…"));
    // The sketch shows an empty text while the worker runs, because plot_ and rowOf_ were cleared
    // above.
    section_->set(std::nullopt, separator, QString());
    // The worker shares the rows (which nothing changes), until it is done.
    computing_ = std::move(plot);
    // The lambda holds its own copy of the shared pointer, so the plot stays alive for the worker
    // even if the caller drops its pointer.
    job_ = std::async(std::launch::async, [rows = computing_, alpha, separator] {
        return pages::designAlternatives(*rows, alpha, separator);
    });
    timer_->start();
}

void AlternativesView::poll() {
    if (!job_.valid()) {
        timer_->stop();
        return;
    }
    // A zero timeout makes this a non-blocking readiness check on the GUI thread.
    if (job_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    finish();
}

void AlternativesView::finish() {
    // Guards against a call after show() or clear() has already emptied the future.
    if (!job_.valid())
        return;
    timer_->stop();
    // get() leaves the future invalid, so later waits are skipped; an exception thrown by
    // designAlternatives is rethrown here.
    alts_ = job_.get();
    // keepRows reads alts_, so the result must be stored first.
    if (computing_)
        keepRows(*computing_);
    computing_.reset();
    fill();
    emit ready();
}

void AlternativesView::show(const pages::Plot& plot, pages::Alternatives alternatives,
                            char separator) {
    if (job_.valid())
        job_.wait();
    // A superseded run's result is dropped without get(), resetting the future to empty.
    job_ = {};
    computing_.reset();
    timer_->stop();
    separator_ = separator;
    alts_ = std::move(alternatives);
    // keepRows needs alts_ already assigned, otherwise no rows are kept.
    keepRows(plot);
    fill();
}

void AlternativesView::clear() {
    if (job_.valid())
        job_.wait();
    job_ = {};
    computing_.reset();
    timer_->stop();
    plot_ = pages::Plot{};
    rowOf_.clear();
    alts_.reset();
    table_->setRowCount(0);
    summary_->setText(QStringLiteral("Varianty vývaru se zobrazí po výpočtu."));
    section_->set(std::nullopt, separator_, QStringLiteral("Řez variantou se zobrazí po výpočtu."));
}

void AlternativesView::keepRows(const pages::Plot& plot) {
    // Only valid, sigma and structure are copied, plus each row some alternative governs, once;
    // rowOf_ maps an original row index to its index in plot_.rows. With governing rows 7, 3, 7
    // this keeps rows [7, 3] and maps 7 to 0, 3 to 1.
    plot_ = pages::Plot{};
    plot_.valid = plot.valid;
    plot_.sigma = plot.sigma;
    plot_.structure = plot.structure;
    rowOf_.clear();
    if (!alts_)
        return;
    for (const pages::Alternative& a : alts_->types) {
        // An out-of-range governing row is skipped and gets no mapping.
        if (a.governing < 0 || a.governing >= static_cast<int>(plot.rows.size()))
            continue;
        // emplace reports added as false for a row already mapped, so a row shared by several
        // alternatives is copied once.
        const auto [it, added] = rowOf_.emplace(a.governing, static_cast<int>(plot_.rows.size()));
        if (added)
            plot_.rows.push_back(plot.rows[static_cast<std::size_t>(a.governing)]);
    }
}

void AlternativesView::setStale(bool stale) {
    stale_ = stale;
    section_->setStale(stale);
}

void AlternativesView::fill() {
    table_->setRowCount(0);
    if (!alts_)
        return;
    const auto& types = alts_->types;
    table_->setRowCount(static_cast<int>(types.size()));
    for (std::size_t i = 0; i < types.size(); ++i) {
        const QStringList cells = alternativeCells(types[i], separator_);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            if (c >= 2 && c <= 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Recommended is tested first, so a recommended type that does not apply is still
            // bold, never greyed.
            if (types[i].recommended) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(QColor(0xe4, 0xf2, 0xe0));
            } else if (!types[i].applies) {
                item->setForeground(QColor(0x70, 0x70, 0x70));
            }
            table_->setItem(static_cast<int>(i), c, item);
        }
    }
    table_->resizeColumnsToContents();
    // Every column but the last, which stretches, is capped at 260 px after fitting to its
    // contents.
    for (int c = 0; c < table_->columnCount() - 1; ++c)
        table_->setColumnWidth(c, std::min(table_->columnWidth(c), 260));
    summary_->setText(qs(alts_->recommendation));
    // The recommended type is selected at first, else the page's own design.
    select(alts_->recommended >= 0 ? alts_->recommended : 0);
}

int AlternativesView::selected() const {
    const auto rows =
        table_->selectionModel() ? table_->selectionModel()->selectedRows() : QModelIndexList{};
    // Single selection gives at most one selected row; -1 when none is selected.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void AlternativesView::select(int type) {
    // An out-of-range type leaves the selection as it is, yet the section is still refreshed to
    // match it; a changed selection also fires itemSelectionChanged, so showSection may run twice.
    if (type >= 0 && type < table_->rowCount())
        table_->selectRow(type);
    showSection();
}

const std::optional<SketchData>& AlternativesView::section() const {
    return section_->data();
}

void AlternativesView::showSection() {
    const int i = selected();
    if (!alts_ || i < 0 || i >= static_cast<int>(alts_->types.size())) {
        section_->set(std::nullopt, separator_, QStringLiteral("Vyberte řádek tabulky."));
        return;
    }
    // The alternative with its governing row among the rows kept.
    pages::Alternative a = alts_->types[static_cast<std::size_t>(i)];
    const auto kept = rowOf_.find(a.governing);
    // The governing index is rewritten to its position among the kept rows, or -1 when that row
    // was not kept, since plot_ holds only those rows.
    a.governing = kept == rowOf_.end() ? -1 : kept->second;
    section_->set(alternativeSketch(plot_, a, separator_), separator_,
                  QStringLiteral("%1: řez nelze nakreslit (%2).")
                      .arg(qs(a.name), a.reason.empty() ? QStringLiteral("chybí hloubka nebo délka")
                                                        : qs(a.reason)));
}

} // namespace brolk::ui
