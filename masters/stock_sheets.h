#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Workbook;

// The two workbooks of the stock windows, written from what the grids show.
namespace StockSheets {

// The stock list: `rows` hold the stock adjustment's cell texts (serial
// number, item, minimum, current stock, unit), in grid order.
void writeStockList(Workbook &book, const QString &company, const QDate &today,
                    const QList<QStringList> &rows);

// One cell of the stock report's grid: its text and text colour.
struct MovementCell {
    QString text;
    QColor colour;
};

// The stock movement sheet over all of the report's columns.
void writeStockMovement(Workbook &book, const QString &title, const QString &company,
                        const QStringList &headers, const QList<QList<MovementCell>> &rows);

} // namespace StockSheets
