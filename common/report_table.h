#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

// A report's table: the captions, read-only, whole rows selected one at a
// time, alternating colours, no row numbers; column `stretch` fills the
// width and the others keep their widths in pixels (`widths`, by column).
namespace ReportTable {
void setUp(QTableWidget *table, const QStringList &headers, const QList<int> &widths, int stretch);

// A cell for an amount: its text right-aligned and centred vertically.
QTableWidgetItem *amountItem(const QString &text);

// Every row's cell texts as shown, by column; a cell without an item is empty.
QList<QStringList> texts(const QTableWidget *table);
} // namespace ReportTable
