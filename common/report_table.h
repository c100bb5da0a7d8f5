#pragma once

#include <QList>
#include <QStringList>

class QFont;
class QTableWidget;
class QTableWidgetItem;

// A report's table: the captions, read-only, whole rows selected one at a
// time, alternating colours, no row numbers; column `stretch` fills the
// width and the others keep their widths in pixels (`widths`, by column).
namespace ReportTable {
void setUp(QTableWidget *table, const QStringList &headers, const QList<int> &widths, int stretch);

// The widest figures a column shows in practice: an amount of eight digits
// before the point, a quantity of five, a GSTIN.
inline constexpr double kWidestAmount = 99999999.99;
inline constexpr double kWidestQuantity = 99999.999;
inline constexpr const char *kWidestGstin = "27AAPFU0939F1ZV";

// The width a column of `table` needs to show `text` whole in a cell, in the
// table's font (or `font`) and with the margins the style keeps in a cell:
// the text as the view lays it out, in fractions of a pixel, rounded up.
int cellWidthFor(const QTableWidget *table, const QString &text);
int cellWidthFor(const QTableWidget *table, const QString &text, const QFont &font);
// Widens `column` to cellWidthFor(table, text) when it is narrower.
void widenFor(QTableWidget *table, int column, const QString &text);
// Widens `column` to the widest text its cells hold, each in its own font,
// when it is narrower: a figure it shows is never cut. Texts that differ only
// in their digits are measured once, so long lists widen quickly.
void widenToTexts(QTableWidget *table, int column);

// A cell for an amount: its text right-aligned and centred vertically.
QTableWidgetItem *amountItem(const QString &text);

// Every row's cell texts as shown, by column; a cell without an item is empty.
QList<QStringList> texts(const QTableWidget *table);
} // namespace ReportTable
