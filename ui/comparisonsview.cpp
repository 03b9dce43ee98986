#include "ui/comparisonsview.h"

#include "ui/qtext.h"

#include <QHeaderView>
#include <QTableWidget>

namespace brolk::ui {

QTableWidget* makeComparisonsTable(const QString& objectName) {
    auto* t = new QTableWidget(0, 6);
    t->setObjectName(objectName);
    t->setHorizontalHeaderLabels({QStringLiteral("Řádek"), QStringLiteral("Veličina"),
                                  QStringLiteral("Výpočet"), QStringLiteral("Klasicky"),
                                  QStringLiteral("Rozdíl"), QStringLiteral("Vztah a zdroj")});
    t->verticalHeader()->hide();
    t->setShowGrid(false);
    t->setWordWrap(true);
    t->setTextElideMode(Qt::ElideNone);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {48, 170, 64, 64, 64};
    for (int c = 0; c < 5; ++c)
        t->setColumnWidth(c, widths[c]);
    return t;
}

void showComparisons(QTableWidget* table, const std::vector<pages::Comparison>& comparisons,
                     bool stale) {
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(comparisons.size()));
    const QColor grey(0x9a, 0x9a, 0x9a);
    for (std::size_t i = 0; i < comparisons.size(); ++i) {
        const pages::Comparison& c = comparisons[i];
        const QString texts[] = {c.row >= 0 ? QString::number(c.row) : QString(),
                                 qs(c.quantity),
                                 qs(c.page),
                                 qs(c.classical),
                                 qs(c.difference),
                                 qs(c.relation)};
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setTextAlignment((col >= 2 && col <= 4 ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
            if (stale)
                item->setForeground(grey);
            item->setToolTip(texts[col]);
            table->setItem(static_cast<int>(i), col, item);
        }
    }
    table->resizeRowsToContents();
}

} // namespace brolk::ui
