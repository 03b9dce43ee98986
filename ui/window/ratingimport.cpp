#include "ui/window/ratingimport.h"

#include "pages/state.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brolk::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

constexpr int kPreviewRows = 30;

} // namespace

RatingImportDialog::RatingImportDialog(const QString& path, pages::PageId page, char separator,
                                       QWidget* parent)
    : QDialog(parent), path_(path), page_(page), separator_(separator) {
    setObjectName(QStringLiteral("NacistTabulku"));
    setWindowTitle(QStringLiteral("Načíst tabulku měrných křivek – %1")
                       .arg(qs(pages::pageSpec(page).tabCaption)));
    format_ = new QLabel(this);
    format_->setWordWrap(true);
    decimal_ = new QComboBox(this);
    decimal_->addItem(QStringLiteral("zjistit ze souboru"), 0);
    decimal_->addItem(QStringLiteral("čárka „,“"), static_cast<int>(','));
    decimal_->addItem(QStringLiteral("tečka „.“"), static_cast<int>('.'));
    auto* grid = new QGridLayout;
    for (int q = 0; q < files::kQuantities; ++q) {
        columns_[static_cast<std::size_t>(q)] = new QComboBox(this);
        columns_[static_cast<std::size_t>(q)]->setObjectName(
            QStringLiteral("Sloupec_%1").arg(files::quantityName(q)));
        grid->addWidget(new QLabel(QString::fromUtf8(files::quantityLabel(q)) + ":", this), 0,
                        q * 2);
        grid->addWidget(columns_[static_cast<std::size_t>(q)], 0, q * 2 + 1);
    }
    preview_ = new QTableWidget(this);
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Načíst do tabulky"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušit"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Soubor:"), new QLabel(QFileInfo(path).fileName(), this));
    form->addRow(QStringLiteral("Formát:"), format_);
    form->addRow(QStringLiteral("Desetinná značka:"), decimal_);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("Sloupce souboru pro veličiny tabulky:"), this));
    lay->addLayout(grid);
    lay->addWidget(preview_, 1);
    lay->addWidget(message_);
    lay->addWidget(box);
    resize(760, 520);

    connect(box, &QDialogButtonBox::accepted, this, [this] { tryAccept(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(decimal_, &QComboBox::currentIndexChanged, this, [this] { reread(); });
    for (QComboBox* c : columns_)
        connect(c, &QComboBox::currentIndexChanged, this, [this] { showPreview(); });
    reread();
}

void RatingImportDialog::setDecimal(char decimal) {
    decimal_->setCurrentIndex(decimal == ',' ? 1 : decimal == '.' ? 2 : 0);
}

void RatingImportDialog::setColumn(int quantity, int fileColumn) {
    if (quantity >= 0 && quantity < files::kQuantities)
        columns_[static_cast<std::size_t>(quantity)]->setCurrentIndex(fileColumn);
}

void RatingImportDialog::reread() {
    const char decimal = static_cast<char>(decimal_->currentData().toInt());
    const std::string name = QFile::encodeName(path_).toStdString();
    if (auto e = files::readRatingFile(name, text_, decimal)) {
        readError_ = qs(*e);
        message_->setText(QStringLiteral("<span style='color:#c01f1f'>%1</span>")
                              .arg(readError_.toHtmlEscaped()));
        return;
    }
    readError_.clear();
    format_->setText(QStringLiteral("oddělovač: %1, desetinná značka: „%2“, %3, %4 řádků "
                                    "s hodnotami, nejvýš %5 sloupců")
                         .arg(qs(files::separatorName(text_.separator)))
                         .arg(QChar(text_.decimal))
                         .arg(text_.header.empty() ? QStringLiteral("bez záhlaví")
                                                   : QStringLiteral("záhlaví přeskočeno"))
                         .arg(text_.rows.size())
                         .arg(text_.columns));
    for (int q = 0; q < files::kQuantities; ++q) {
        QComboBox* c = columns_[static_cast<std::size_t>(q)];
        const QSignalBlocker block(c);
        c->clear();
        for (int k = 0; k < text_.columns; ++k) {
            QString label = QStringLiteral("%1").arg(k + 1);
            if (static_cast<std::size_t>(k) < text_.header.size())
                label += QStringLiteral(": ") + qs(text_.header[static_cast<std::size_t>(k)]);
            c->addItem(label);
        }
        c->setCurrentIndex(
            std::min(text_.assignment[static_cast<std::size_t>(q)], text_.columns - 1));
    }
    showPreview();
}

void RatingImportDialog::showPreview() {
    const int rows = static_cast<int>(std::min<std::size_t>(text_.rows.size(), kPreviewRows));
    preview_->clear();
    preview_->setColumnCount(text_.columns);
    preview_->setRowCount(rows);
    QStringList head;
    for (int k = 0; k < text_.columns; ++k) {
        QString h = QStringLiteral("%1").arg(k + 1);
        for (int q = 0; q < files::kQuantities; ++q)
            if (columns_[static_cast<std::size_t>(q)]->currentIndex() == k)
                h += QStringLiteral(" → ") + QString::fromUtf8(files::quantityLabel(q));
        head << h;
    }
    preview_->setHorizontalHeaderLabels(head);
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        lines << QString::number(text_.lines[static_cast<std::size_t>(r)]);
        const auto& row = text_.rows[static_cast<std::size_t>(r)];
        for (std::size_t c = 0; c < row.size(); ++c)
            preview_->setItem(r, static_cast<int>(c), new QTableWidgetItem(qs(row[c])));
    }
    preview_->setVerticalHeaderLabels(lines);
    preview_->resizeColumnsToContents();
    if (readError_.isEmpty())
        message_->setText(
            QStringLiteral("Náhled prvních %1 řádků (vlevo číslo řádku souboru). Tabulka "
                           "stránky se změní až po „Načíst do tabulky“; „Zpět“ ji vrátí.")
                .arg(rows));
}

bool RatingImportDialog::tryAccept() {
    if (!readError_.isEmpty())
        return false;
    files::ColumnAssignment a{};
    for (int q = 0; q < files::kQuantities; ++q)
        a[static_cast<std::size_t>(q)] = columns_[static_cast<std::size_t>(q)]->currentIndex();
    for (int q = 0; q < files::kQuantities; ++q)
        for (int k = q + 1; k < files::kQuantities; ++k)
            if (a[static_cast<std::size_t>(q)] == a[static_cast<std::size_t>(k)]) {
                message_->setText(
                    QStringLiteral("<span style='color:#c01f1f'>Sloupec %1 je přiřazen "
                                   "veličinám %2 i %3.</span>")
                        .arg(a[static_cast<std::size_t>(q)] + 1)
                        .arg(files::quantityName(q), files::quantityName(k)));
                return false;
            }
    if (auto e = files::ratingCells(text_, a, separator_, pages::kMaxRowCount, cells_)) {
        message_->setText(
            QStringLiteral("<span style='color:#c01f1f'>%1</span>").arg(qs(*e).toHtmlEscaped()));
        return false;
    }
    accept();
    return true;
}

} // namespace brolk::ui
