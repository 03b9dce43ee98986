#include "ui/window/variantsview.h"

#include "pages/messages.h"
#include "report/variantschart.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace brolk::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

VariantsView::VariantsView(pages::PageId page, Hooks hooks, QWidget* parent)
    : QDialog(parent), page_(page), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("VariantyZadani"));
    const pages::PageControls& descr = pages::pageControls(page);
    setWindowTitle(QStringLiteral("Varianty zadání – %1").arg(qs(descr.tabCaption)));
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("VariantField"));
    for (const std::string& name : pages::variableFields(page)) {
        const pages::FieldControl* f = pages::findField(name);
        std::string symbol = f ? pages::textSymbol(f->symbol) : name;
        std::string meaning = pages::fieldMeaning(name);
        field_->addItem(qs(meaning.empty() ? symbol : meaning) +
                            QStringLiteral("  (%1)").arg(qs(name)),
                        qs(name));
    }
    values_ = new QLineEdit(this);
    values_->setObjectName(QStringLiteral("VariantValues"));
    values_->setPlaceholderText(QStringLiteral("0,025; 0,03; 0,035   nebo   ±20 % v 5 krocích"));
    run_ = new QPushButton(QStringLiteral("&Spočítat varianty"), this);
    run_->setDefault(true);
    stop_ = new QPushButton(QStringLiteral("Zastavit (Esc)"), this);
    stop_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setVisible(false);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setText(QStringLiteral(
        "Stránka se spočítá pro každou hodnotu na kopii zadání; pole, tabulky a soubor "
        "výsledků stránky se nemění."));
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("VariantTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    chart_ = new QChartView(this);
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(360, 260);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Měněné pole:"), field_);
    form->addRow(QStringLiteral("Hodnoty:"), values_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(stop_);
    buttons->addWidget(progress_, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(table_);
    split->addWidget(chart_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    lay->addWidget(status_);
    lay->addWidget(split, 1);
    resize(1000, 520);
    connect(run_, &QPushButton::clicked, this, [this] { start(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stop(); });
}

VariantsView::~VariantsView() {
    stop();
    wait();
}

void VariantsView::setField(const std::string& field) {
    const int i = field_->findData(qs(field));
    if (i >= 0)
        field_->setCurrentIndex(i);
}

void VariantsView::setValues(const QString& text) {
    values_->setText(text);
}

bool VariantsView::start() {
    if (running())
        return false;
    const std::string field = field_->currentData().toString().toStdString();
    const pages::State& state = hooks_.state();
    const char sep = hooks_.separator();
    std::vector<std::string> values;
    if (auto e = pages::parseVariantValues(values_->text().toStdString(), state.field(field), sep,
                                           values)) {
        status_->setText(
            QStringLiteral("<span style='color:#c01f1f'>%1</span>").arg(qs(*e).toHtmlEscaped()));
        return false;
    }
    cancel_ = false;
    progress_->setRange(0, static_cast<int>(values.size()));
    progress_->setValue(0);
    progress_->setVisible(true);
    run_->setEnabled(false);
    stop_->setEnabled(true);
    status_->setText(QStringLiteral("Počítá se %1 variant…").arg(values.size()));
    // The runs read a copy of the inputs: the user may go on editing.
    auto copy = std::make_shared<pages::State>(state);
    const pages::PageId page = page_;
    pending_.reset();
    thread_ = QThread::create([this, copy, page, field, values, sep] {
        auto result = std::make_shared<pages::Variants>(pages::runVariants(
            page, *copy, field, values, sep, [this](std::size_t done, std::size_t) {
                QMetaObject::invokeMethod(
                    progress_, [this, done] { progress_->setValue(static_cast<int>(done)); },
                    Qt::QueuedConnection);
                return !cancel_.load();
            }));
        pending_ = std::move(result);
    });
    connect(thread_, &QThread::finished, this, &VariantsView::finished);
    thread_->start();
    return true;
}

bool VariantsView::running() const {
    return thread_ != nullptr;
}

void VariantsView::stop() {
    cancel_ = true;
}

void VariantsView::wait() {
    if (thread_) {
        thread_->wait();
        finished();
    }
}

void VariantsView::finished() {
    if (!thread_)
        return;
    thread_->deleteLater();
    thread_ = nullptr;
    run_->setEnabled(true);
    stop_->setEnabled(false);
    progress_->setVisible(false);
    if (!pending_)
        return;
    variants_ = pending_;
    pending_.reset();
    display(*variants_);
    if (hooks_.done)
        hooks_.done(variants_);
}

void VariantsView::display(const pages::Variants& v) {
    const auto rows = pages::variantTable(v);
    table_->clear();
    table_->setColumnCount(static_cast<int>(rows.front().size()));
    table_->setRowCount(static_cast<int>(rows.size()) - 1);
    QStringList head;
    for (const std::string& h : rows.front())
        head << qs(h);
    table_->setHorizontalHeaderLabels(head);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const pages::VariantRow& vr = v.rows[r - 1];
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(qs(rows[r][c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (vr.current) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(QColor(0xff, 0xf3, 0xc4));
            }
            if (vr.error || vr.errors > 0)
                item->setForeground(QColor(0xc0, 0x1f, 0x1f));
            if (vr.error)
                item->setToolTip(qs(pages::errorText(*vr.error)));
            else if (!vr.message.empty())
                item->setToolTip(qs(vr.message));
            table_->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
        }
    }
    table_->resizeColumnsToContents();
    QChart* old = chart_->chart();
    chart_->setChart(buildVariantsChart(v, hooks_.separator()));
    delete old;
    int failed = 0;
    for (const pages::VariantRow& r : v.rows)
        failed += r.error ? 1 : 0;
    QString text = QStringLiteral("Spočteno %1 variant").arg(v.rows.size());
    if (v.stopped)
        text += QStringLiteral(" (zastaveno před koncem)");
    if (failed)
        text += QStringLiteral("; %1 skončilo chybou (viz tip u řádku)").arg(failed);
    text += QStringLiteral(". Zadaná hodnota je v tabulce tučně a v grafu červeně; varianty "
                           "jsou v protokolu stránky v oddílu „Varianty zadání“.");
    status_->setText(text);
}

void VariantsView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && running()) {
        stop();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void VariantsView::closeEvent(QCloseEvent* event) {
    stop();
    wait();
    QDialog::closeEvent(event);
}

} // namespace brolk::ui
