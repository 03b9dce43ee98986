#pragma once
// The classical relations beside the values of a page's last run, in the tab
// "Kontrola" under the findings: never findings themselves, whatever the
// difference.

#include "pages/checks.h"

#include <QString>

#include <vector>

QT_BEGIN_NAMESPACE
class QTableWidget;
class QWidget;
QT_END_NAMESPACE

namespace brolk::ui {

// The table "Srovnání s klasickými vztahy": row, the computed and the
// classical value, the difference, the quantity with the relation and its
// source.
QTableWidget* makeComparisonsTable(const QString& objectName);
void showComparisons(QTableWidget* table, const std::vector<pages::Comparison>& comparisons,
                     bool stale);

} // namespace brolk::ui
