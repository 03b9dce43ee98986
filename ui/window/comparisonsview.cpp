#include "ui/window/comparisonsview.h"

#include "report/qtext.h"

#include <QHeaderView>
#include <QTableWidget>

namespace brolk::ui {

namespace {

// Its texts wrapped to the width the table has. The rows of a table out of
// sight are measured when it is shown: a run of a long table fills it
// without laying out hundreds of wrapped rows nobody sees yet.
class ComparisonsTable : public QTableWidget {
  public:
    ComparisonsTable() : QTableWidget(0, 5) {}

    void fitRows() {
        pending_ = !isVisible();
        if (!pending_)
            resizeRowsToContents();
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QTableWidget::resizeEvent(e);
        resizeRowsToContents();
        pending_ = false;
    }
    void showEvent(QShowEvent* e) override {
        QTableWidget::showEvent(e);
        if (pending_)
            resizeRowsToContents();
        pending_ = false;
    }

  private:
    bool pending_ = false;
};

} // namespace

QTableWidget* makeComparisonsTable(const QString& objectName) {
    // The panel is narrow: the relation and its source stand under the
    // quantity, in the column that takes the room left.
    auto* t = new ComparisonsTable;
    t->setObjectName(objectName);
    t->setHorizontalHeaderLabels({QStringLiteral("Řádek"), QStringLiteral("Výpočet"),
                                  QStringLiteral("Klasicky"), QStringLiteral("Rozdíl"),
                                  QStringLiteral("Veličina; vztah a zdroj")});
    t->verticalHeader()->hide();
    t->setShowGrid(false);
    t->setWordWrap(true);
    t->setTextElideMode(Qt::ElideNone);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int widths[] = {44, 64, 64, 64};
    for (int c = 0; c < 4; ++c)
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
        const QString texts[] = {c.row >= 0 ? QString::number(c.row) : QString(), qs(c.page),
                                 qs(c.classical), qs(c.difference),
                                 qs(c.quantity) + QStringLiteral("\n") + qs(c.relation)};
        for (int col = 0; col < 5; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setTextAlignment((col >= 1 && col <= 3 ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignTop);
            if (stale)
                item->setForeground(grey);
            item->setToolTip(texts[col]);
            table->setItem(static_cast<int>(i), col, item);
        }
    }
    if (auto* t = dynamic_cast<ComparisonsTable*>(table))
        t->fitRows();
    else
        table->resizeRowsToContents();
}

} // namespace brolk::ui
