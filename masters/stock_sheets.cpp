/*
 * Writes the two stock workbooks from the texts the grids show. Each function puts title rows
 * merged across the sheet's columns, a header row, and then one row per grid row. Quantity texts
 * are parsed through SheetValue so those cells hold numbers rather than text. Column widths are
 * set last, and the stock list adds a note below its rows.
 */
#include "masters/stock_sheets.h"

#include "common/colours.h"
#include "common/format.h"
#include "common/workbook.h"
#include "common/workbook_export.h"

namespace StockSheets {

void writeStockList(Workbook &book, const QString &company, const QDate &today,
                    const QList<QStringList> &rows)
{
    // The merged titles span columns 1 to 5, matching the five headers below.
    const int last = 5; // column E
    book.writeMerged(1, 1, last, QStringLiteral("Stock Report"), SheetStyle::title(14));
    book.writeMerged(2, 1, last, company, SheetStyle::bold());
    book.writeMerged(3, 1, last, QStringLiteral("Date: ") + Fmt::date(today));
    const QStringList headers = {QStringLiteral("SL No"), QStringLiteral("Item Description"),
                                 QStringLiteral("Min Stock"), QStringLiteral("Current Stock"),
                                 QStringLiteral("UOM")};
    // Headers go on row 5 and data from row 6, which leaves row 4 blank under the date line.
    for (int c = 0; c < headers.size(); ++c)
        book.write(5, c + 1, headers.at(c), SheetStyle::header());

    const CellFormat bordered = SheetStyle::bordered();
    const CellFormat quantity = SheetStyle::quantity();
    // A copy of the quantity format with a fill added; the plain quantity format stays unfilled.
    const CellFormat belowMinimum =
        SheetStyle::quantity().setFill(QColor(StatusColour::SheetBelowMinimum));
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &texts = rows.at(i);
        const int row = i + 6;
        // value() gives an empty text for a missing index, so a short row is written with empty
        // cells instead of failing.
        const double minimum = SheetValue::number(texts.value(2));
        const double current = SheetValue::number(texts.value(3));
        book.write(row, 1, SheetValue::integer(texts.value(0)), bordered);
        book.write(row, 2, texts.value(1), bordered);
        book.write(row, 3, minimum, quantity);
        // The comparison is between the parsed numbers. For example, a minimum of "10" against a
        // current stock of "4" gets the fill; equal figures do not.
        book.write(row, 4, current, minimum > current ? belowMinimum : quantity);
        book.write(row, 5, texts.value(4), bordered);
    }
    book.setColumnWidth(1, 8);
    book.setColumnWidth(2, 30);
    book.setColumnWidth(3, 4, 15);
    book.setColumnWidth(5, 10);
    // The data ends on row rows.size()+5, so the note sits two rows lower with one blank row
    // between. With three rows, data fills rows 6 to 8 and the note lands on row 10.
    book.write(int(rows.size()) + 7, 1,
               QStringLiteral("* Red highlighted rows indicate stock below minimum level"));
}

void writeStockMovement(Workbook &book, const QString &title, const QString &company,
                        const QStringList &headers, const QList<QList<MovementCell>> &rows)
{
    // The column count comes from the headers. Every row is written across that many columns, and
    // value(c) yields an empty cell where a row is shorter.
    const int last = int(headers.size());
    book.writeMerged(1, 1, last, title, SheetStyle::title(14));
    book.writeMerged(2, 1, last, company, SheetStyle::bold());
    for (int c = 0; c < last; ++c)
        book.write(4, c + 1, headers.at(c), SheetStyle::header());

    const CellFormat bordered = SheetStyle::bordered();
    const CellFormat red = SheetStyle::bordered().setFontColor(StatusColour::Red);
    const CellFormat green = SheetStyle::bordered().setFontColor(StatusColour::Green);
    for (int r = 0; r < rows.size(); ++r) {
        const int row = r + 5;
        for (int c = 0; c < last; ++c) {
            const MovementCell cell = rows.at(r).value(c);
            // The first two columns, and any empty cell, are written as plain text; every other
            // cell is written as a number.
            if (cell.text.isEmpty() || c < 2) {
                book.write(row, c + 1, cell.text, bordered);
                continue;
            }
            // Only red and green text colours carry over to the sheet; any other colour gets the
            // plain bordered style.
            const CellFormat &style = cell.colour == StatusColour::Red     ? red
                                      : cell.colour == StatusColour::Green ? green
                                                                           : bordered;
            book.write(row, c + 1, SheetValue::number(cell.text), style);
        }
    }
    book.setColumnWidth(1, 8);
    book.setColumnWidth(2, 30);
    book.setColumnWidth(3, 12);
    // Columns 4 to last share width 7, which applies only when there are at least four columns.
    if (last >= 4)
        book.setColumnWidth(4, last, 7);
}

} // namespace StockSheets
