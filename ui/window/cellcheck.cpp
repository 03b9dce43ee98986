#include "ui/window/cellcheck.h"

#include "core/numbers.h"

#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>

namespace brolk::ui {

namespace {

constexpr const char* kBadCellStyle = "QLineEdit { border: 2px solid #d01010; }";

std::string columnName(const pages::GridControl& grid, int col) {
    std::string name = pages::gridColumnMeaning(grid.name, col);
    name = name.substr(0, name.find(" – "));
    return name.empty() ? std::to_string(col + 1) : name;
}

} // namespace

bool cellHoldsNumber(const QString& text) {
    const std::string t = text.toStdString();
    double v = 0;
    // The project file takes the point and the comma alike.
    return core::trimSpaces(t).empty() || core::tryReadDecimal(t, ',', v);
}

void CellCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (cellHoldsNumber(index.data(Qt::EditRole).toString()))
        return;
    painter->save();
    painter->setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
}

QWidget* CellCheckDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        auto restyle = [line](const QString& text) {
            const QString style = cellHoldsNumber(text) ? QString() : QString(kBadCellStyle);
            if (line->styleSheet() != style)
                line->setStyleSheet(style);
        };
        connect(line, &QLineEdit::textChanged, line, restyle);
    }
    return editor;
}

std::optional<std::string> refusedPaste(const pages::GridControl& grid, int col, int row,
                                        const std::vector<QStringList>& block) {
    const int cols = static_cast<int>(grid.headers.size());
    static const QRegularExpression blanks("\\s+");
    for (std::size_t i = 0; i < block.size(); ++i) {
        const QStringList& cells = block[i];
        if (col + cells.size() > cols)
            return "Vkládaný blok má " + std::to_string(cells.size()) + " sloupců, od sloupce " +
                   columnName(grid, col) + " jich tabulka má jen " + std::to_string(cols - col) +
                   ". Nic nebylo vloženo.";
        for (int j = 0; j < cells.size(); ++j) {
            const QString text = cells[j].trimmed();
            if (cellHoldsNumber(text) || text.split(blanks).size() < 2)
                continue;
            return "Buňka řádku " + std::to_string(row + static_cast<int>(i)) + ", sloupce " +
                   columnName(grid, col + j) + " by dostala více hodnot najednou ('" +
                   text.toStdString() +
                   "'). Hodnoty oddělte tabulátorem nebo středníkem, každá patří do své "
                   "buňky. Nic nebylo vloženo.";
        }
    }
    return std::nullopt;
}

} // namespace brolk::ui
