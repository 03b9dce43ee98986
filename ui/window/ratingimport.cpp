#include "ui/window/ratingimport.h"
#include "files/messages.h"

#include "files/messages.h"
#include "pages/state.h"

#include "files/messages.h"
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

#include "files/messages.h"
namespace brolk::ui {
#include "files/messages.h"

#include "files/messages.h"
namespace {
#include "files/messages.h"

#include "files/messages.h"
QString qs(const std::string& s) {
#include "files/messages.h"
    return QString::fromStdString(s);
#include "files/messages.h"
}
#include "files/messages.h"

#include "files/messages.h"
constexpr int kPreviewRows = 30;
#include "files/messages.h"

#include "files/messages.h"
} // namespace
#include "files/messages.h"

#include "files/messages.h"
RatingImportDialog::RatingImportDialog(const QString& path, pages::PageId page, char separator,
#include "files/messages.h"
                                       QWidget* parent)
#include "files/messages.h"
    : QDialog(parent), path_(path), page_(page), separator_(separator) {
#include "files/messages.h"
    setObjectName(QStringLiteral("NacistTabulku"));
#include "files/messages.h"
    setWindowTitle(QStringLiteral("Načíst tabulku měrných křivek – %1")
#include "files/messages.h"
                       .arg(qs(pages::pageControls(page).tabCaption)));
#include "files/messages.h"
    format_ = new QLabel(this);
#include "files/messages.h"
    format_->setWordWrap(true);
#include "files/messages.h"
    decimal_ = new QComboBox(this);
#include "files/messages.h"
    decimal_->addItem(QStringLiteral("zjistit ze souboru"), 0);
#include "files/messages.h"
    decimal_->addItem(QStringLiteral("čárka „,“"), static_cast<int>(','));
#include "files/messages.h"
    decimal_->addItem(QStringLiteral("tečka „.“"), static_cast<int>('.'));
#include "files/messages.h"
    auto* grid = new QGridLayout;
#include "files/messages.h"
    for (int q = 0; q < files::kQuantities; ++q) {
#include "files/messages.h"
        columns_[static_cast<std::size_t>(q)] = new QComboBox(this);
#include "files/messages.h"
        columns_[static_cast<std::size_t>(q)]->setObjectName(
#include "files/messages.h"
            QStringLiteral("Sloupec_%1").arg(files::quantityName(q)));
#include "files/messages.h"
        grid->addWidget(new QLabel(QString::fromUtf8(files::quantityLabel(q)) + ":", this), 0,
#include "files/messages.h"
                        q * 2);
#include "files/messages.h"
        grid->addWidget(columns_[static_cast<std::size_t>(q)], 0, q * 2 + 1);
#include "files/messages.h"
    }
#include "files/messages.h"
    preview_ = new QTableWidget(this);
#include "files/messages.h"
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
#include "files/messages.h"
    message_ = new QLabel(this);
#include "files/messages.h"
    message_->setWordWrap(true);
#include "files/messages.h"
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
#include "files/messages.h"
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Načíst do tabulky"));
#include "files/messages.h"
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušit"));
#include "files/messages.h"

#include "files/messages.h"
    auto* form = new QFormLayout;
#include "files/messages.h"
    form->addRow(QStringLiteral("Soubor:"), new QLabel(QFileInfo(path).fileName(), this));
#include "files/messages.h"
    form->addRow(QStringLiteral("Formát:"), format_);
#include "files/messages.h"
    form->addRow(QStringLiteral("Desetinná značka:"), decimal_);
#include "files/messages.h"
    auto* lay = new QVBoxLayout(this);
#include "files/messages.h"
    lay->addLayout(form);
#include "files/messages.h"
    lay->addWidget(new QLabel(QStringLiteral("Sloupce souboru pro veličiny tabulky:"), this));
#include "files/messages.h"
    lay->addLayout(grid);
#include "files/messages.h"
    lay->addWidget(preview_, 1);
#include "files/messages.h"
    lay->addWidget(message_);
#include "files/messages.h"
    lay->addWidget(box);
#include "files/messages.h"
    resize(760, 520);
#include "files/messages.h"

#include "files/messages.h"
    connect(box, &QDialogButtonBox::accepted, this, [this] { tryAccept(); });
#include "files/messages.h"
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
#include "files/messages.h"
    connect(decimal_, &QComboBox::currentIndexChanged, this, [this] { reread(); });
#include "files/messages.h"
    for (QComboBox* c : columns_)
#include "files/messages.h"
        connect(c, &QComboBox::currentIndexChanged, this, [this] { showPreview(); });
#include "files/messages.h"
    reread();
#include "files/messages.h"
}
#include "files/messages.h"

#include "files/messages.h"
void RatingImportDialog::setDecimal(char decimal) {
#include "files/messages.h"
    decimal_->setCurrentIndex(decimal == ',' ? 1 : decimal == '.' ? 2 : 0);
#include "files/messages.h"
}
#include "files/messages.h"

#include "files/messages.h"
void RatingImportDialog::setColumn(int quantity, int fileColumn) {
#include "files/messages.h"
    if (quantity >= 0 && quantity < files::kQuantities)
#include "files/messages.h"
        columns_[static_cast<std::size_t>(quantity)]->setCurrentIndex(fileColumn);
#include "files/messages.h"
}
#include "files/messages.h"

#include "files/messages.h"
void RatingImportDialog::reread() {
#include "files/messages.h"
    const char decimal = static_cast<char>(decimal_->currentData().toInt());
#include "files/messages.h"
    const std::string name = QFile::encodeName(path_).toStdString();
#include "files/messages.h"
    if (auto e = files::errorText(files::readRatingFile(name, text_, decimal))) {
#include "files/messages.h"
        readError_ = qs(*e);
#include "files/messages.h"
        message_->setText(QStringLiteral("<span style='color:#c01f1f'>%1</span>")
#include "files/messages.h"
                              .arg(readError_.toHtmlEscaped()));
#include "files/messages.h"
        return;
#include "files/messages.h"
    }
#include "files/messages.h"
    readError_.clear();
#include "files/messages.h"
    format_->setText(QStringLiteral("oddělovač: %1, desetinná značka: „%2“, %3, %4 řádků "
#include "files/messages.h"
                                    "s hodnotami, nejvýš %5 sloupců")
#include "files/messages.h"
                         .arg(qs(files::separatorName(text_.separator)))
#include "files/messages.h"
                         .arg(QChar(text_.decimal))
#include "files/messages.h"
                         .arg(text_.header.empty() ? QStringLiteral("bez záhlaví")
#include "files/messages.h"
                                                   : QStringLiteral("záhlaví přeskočeno"))
#include "files/messages.h"
                         .arg(text_.rows.size())
#include "files/messages.h"
                         .arg(text_.columns));
#include "files/messages.h"
    for (int q = 0; q < files::kQuantities; ++q) {
#include "files/messages.h"
        QComboBox* c = columns_[static_cast<std::size_t>(q)];
#include "files/messages.h"
        const QSignalBlocker block(c);
#include "files/messages.h"
        c->clear();
#include "files/messages.h"
        for (int k = 0; k < text_.columns; ++k) {
#include "files/messages.h"
            QString label = QStringLiteral("%1").arg(k + 1);
#include "files/messages.h"
            if (static_cast<std::size_t>(k) < text_.header.size())
#include "files/messages.h"
                label += QStringLiteral(": ") + qs(text_.header[static_cast<std::size_t>(k)]);
#include "files/messages.h"
            c->addItem(label);
#include "files/messages.h"
        }
#include "files/messages.h"
        c->setCurrentIndex(
#include "files/messages.h"
            std::min(text_.assignment[static_cast<std::size_t>(q)], text_.columns - 1));
#include "files/messages.h"
    }
#include "files/messages.h"
    showPreview();
#include "files/messages.h"
}
#include "files/messages.h"

#include "files/messages.h"
void RatingImportDialog::showPreview() {
#include "files/messages.h"
    const int rows = static_cast<int>(std::min<std::size_t>(text_.rows.size(), kPreviewRows));
#include "files/messages.h"
    preview_->clear();
#include "files/messages.h"
    preview_->setColumnCount(text_.columns);
#include "files/messages.h"
    preview_->setRowCount(rows);
#include "files/messages.h"
    QStringList head;
#include "files/messages.h"
    for (int k = 0; k < text_.columns; ++k) {
#include "files/messages.h"
        QString h = QStringLiteral("%1").arg(k + 1);
#include "files/messages.h"
        for (int q = 0; q < files::kQuantities; ++q)
#include "files/messages.h"
            if (columns_[static_cast<std::size_t>(q)]->currentIndex() == k)
#include "files/messages.h"
                h += QStringLiteral(" → ") + QString::fromUtf8(files::quantityLabel(q));
#include "files/messages.h"
        head << h;
#include "files/messages.h"
    }
#include "files/messages.h"
    preview_->setHorizontalHeaderLabels(head);
#include "files/messages.h"
    QStringList lines;
#include "files/messages.h"
    for (int r = 0; r < rows; ++r) {
#include "files/messages.h"
        lines << QString::number(text_.lines[static_cast<std::size_t>(r)]);
#include "files/messages.h"
        const auto& row = text_.rows[static_cast<std::size_t>(r)];
#include "files/messages.h"
        for (std::size_t c = 0; c < row.size(); ++c)
#include "files/messages.h"
            preview_->setItem(r, static_cast<int>(c), new QTableWidgetItem(qs(row[c])));
#include "files/messages.h"
    }
#include "files/messages.h"
    preview_->setVerticalHeaderLabels(lines);
#include "files/messages.h"
    preview_->resizeColumnsToContents();
#include "files/messages.h"
    if (readError_.isEmpty())
#include "files/messages.h"
        message_->setText(
#include "files/messages.h"
            QStringLiteral("Náhled prvních %1 řádků (vlevo číslo řádku souboru). Tabulka "
#include "files/messages.h"
                           "stránky se změní až po „Načíst do tabulky“; „Zpět“ ji vrátí.")
#include "files/messages.h"
                .arg(rows));
#include "files/messages.h"
}
#include "files/messages.h"

#include "files/messages.h"
bool RatingImportDialog::tryAccept() {
#include "files/messages.h"
    if (!readError_.isEmpty())
#include "files/messages.h"
        return false;
#include "files/messages.h"
    files::ColumnAssignment a{};
#include "files/messages.h"
    for (int q = 0; q < files::kQuantities; ++q)
#include "files/messages.h"
        a[static_cast<std::size_t>(q)] = columns_[static_cast<std::size_t>(q)]->currentIndex();
#include "files/messages.h"
    for (int q = 0; q < files::kQuantities; ++q)
#include "files/messages.h"
        for (int k = q + 1; k < files::kQuantities; ++k)
#include "files/messages.h"
            if (a[static_cast<std::size_t>(q)] == a[static_cast<std::size_t>(k)]) {
#include "files/messages.h"
                message_->setText(
#include "files/messages.h"
                    QStringLiteral("<span style='color:#c01f1f'>Sloupec %1 je přiřazen "
#include "files/messages.h"
                                   "veličinám %2 i %3.</span>")
#include "files/messages.h"
                        .arg(a[static_cast<std::size_t>(q)] + 1)
#include "files/messages.h"
                        .arg(files::quantityName(q), files::quantityName(k)));
#include "files/messages.h"
                return false;
#include "files/messages.h"
            }
#include "files/messages.h"
    if (auto e = files::errorText(
            files::ratingCells(text_, a, separator_, pages::kMaxRowCount, cells_))) {
#include "files/messages.h"
        message_->setText(
#include "files/messages.h"
            QStringLiteral("<span style='color:#c01f1f'>%1</span>").arg(qs(*e).toHtmlEscaped()));
#include "files/messages.h"
        return false;
#include "files/messages.h"
    }
#include "files/messages.h"
    accept();
#include "files/messages.h"
    return true;
#include "files/messages.h"
}
#include "files/messages.h"

#include "files/messages.h"
} // namespace brolk::ui
#include "files/messages.h"
