#pragma once
// "Soubor → Načíst tabulku měrných křivek…" of a ZMK page: a file of
// discharge, tailwater depth, upstream depth and velocity, its separator and
// decimal mark shown (the mark may be chosen), its header skipped, its
// columns assigned to Q, hd, h and v_p in a preview. Nothing changes on the
// page before the user confirms; the import is one step of Zpět.

#include "files/ratingtable.h"
#include "pages/controls.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QTableWidget;
QT_END_NAMESPACE

namespace brolk::ui {

class RatingImportDialog : public QDialog {
    Q_OBJECT

  public:
    // `separator` is the window's decimal separator (of the cells it makes).
    RatingImportDialog(const QString& path, pages::PageId page, char separator, QWidget* parent);

    // The error of reading the file, "" when it was read.
    QString readError() const { return readError_; }
    // The rows as the page's table will hold them, once accepted.
    const std::vector<std::array<std::string, files::kQuantities>>& cells() const { return cells_; }
    // The choices of the dialog (for tests): the decimal mark (0 detected)
    // and the file column of a quantity.
    void setDecimal(char decimal);
    void setColumn(int quantity, int fileColumn);
    QLabel* message() const { return message_; }
    QTableWidget* preview() const { return preview_; }
    // Checks the rows and accepts the dialog when they can be used; false
    // (with the message shown) otherwise.
    bool tryAccept();

  private:
    void reread();
    void showPreview();

    QString path_;
    pages::PageId page_;
    char separator_;
    files::RatingText text_;
    QString readError_;
    QLabel* format_ = nullptr;
    QLabel* message_ = nullptr;
    QComboBox* decimal_ = nullptr;
    std::array<QComboBox*, files::kQuantities> columns_{};
    QTableWidget* preview_ = nullptr;
    std::vector<std::array<std::string, files::kQuantities>> cells_;
};

} // namespace brolk::ui
