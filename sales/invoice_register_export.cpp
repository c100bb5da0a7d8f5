/*
 * Turns the invoice register's displayed rows into two outputs: a JSON array with one
 * string-valued object per row, and a workbook sheet. Both read each row by the same index layout
 * of kCells cells, with the amounts from index kFirstAmount onward. The sheet puts a serial number
 * in column 1 and shifts every cell one column to the right. It ends with a Total row of SUM
 * formulas, each carrying a sum computed here as its cached result.
 */
#include "sales/invoice_register_export.h"

#include "common/colours.h"
#include "common/workbook.h"
#include "common/workbook_export.h"

#include <QJsonObject>

namespace InvoiceRegisterExport {
namespace {
// Ten cells per row: four text cells (invoice number, date, customer, GST No), then six amounts.
constexpr int kCells = 10;
constexpr int kFirstAmount = 4; // base amount; the amounts run to the end
}

QJsonArray json(const QList<QStringList> &rows)
{
    // Key c names cell c, so this order must match the row layout. A row shorter than ten cells
    // gets empty strings from QStringList::value for the missing keys.
    static const char *const keys[kCells] = {"invoice_no", "date", "customer", "gst_no",
                                             "base_amount", "cgst", "sgst", "igst",
                                             "tax_value", "net_amount"};
    QJsonArray array;
    for (const QStringList &cells : rows) {
        QJsonObject object;
        for (int c = 0; c < kCells; ++c)
            object.insert(QLatin1String(keys[c]), cells.value(c));
        array.append(object);
    }
    return array;
}

void writeSheet(Workbook &book, const QList<QStringList> &rows)
{
    const QStringList headers = {QStringLiteral("SL No"),      QStringLiteral("Invoice No"),
                                 QStringLiteral("Date"),       QStringLiteral("Customer"),
                                 QStringLiteral("GST No"),     QStringLiteral("Base Amount"),
                                 QStringLiteral("CGST"),       QStringLiteral("SGST"),
                                 QStringLiteral("IGST"),       QStringLiteral("Tax Value"),
                                 QStringLiteral("Net Amount")};
    // This sheet's header is not centred, unlike the shared header style.
    const CellFormat header =
        CellFormat().setBold().setFill(QColor(StatusColour::HeadFill)).setThinBorder();
    // Headers has eleven entries, one more than kCells, because of the extra SL No column in
    // front.
    for (int c = 0; c < headers.size(); ++c)
        book.write(1, c + 1, headers.at(c), header);

    const CellFormat bordered = SheetStyle::bordered();
    const CellFormat amount = SheetStyle::amount();
    double sums[kCells] = {};
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        // Row 1 holds the headers, so list row r lands on sheet row r + 2 and gets serial number r
        // + 1.
        const int row = r + 2;
        book.write(row, 1, r + 1, bordered);
        for (int c = 0; c < kFirstAmount; ++c)
            book.write(row, c + 2, cells.value(c), bordered);
        // Each amount is parsed by SheetValue::number, added to the running sum for its cell index
        // and written as a number. For example, cell 4 (base amount) goes to column 6.
        for (int c = kFirstAmount; c < kCells; ++c) {
            const double value = SheetValue::number(cells.value(c));
            sums[c] += value;
            book.write(row, c + 2, value, amount);
        }
    }

    // The sums are left to the spreadsheet; the computed ones only stand in
    // until it recalculates.
    const int last = int(rows.size()) + 1;
    // With three rows, the data fills rows 2 to 4, last is 4 and Total is row 5. Each formula
    // spans rows 2 to last of its column, and sums[c] is passed as the value shown until the sheet
    // recalculates.
    const int totalRow = last + 1;
    const CellFormat total =
        CellFormat().setBold().setThinBorder().setFill(QColor(StatusColour::TotalRowFill));
    book.write(totalRow, 1, QStringLiteral("Total"), total);
    // The text columns get empty cells in the total format, so the row's fill and border run
    // unbroken.
    for (int c = 0; c < kFirstAmount; ++c)
        book.write(totalRow, c + 2, QString(), total);
    for (int c = kFirstAmount; c < kCells; ++c) {
        const int column = c + 2;
        book.writeFormula(totalRow, column,
                          QStringLiteral("=SUM(%1:%2)")
                              .arg(Workbook::cellName(2, column), Workbook::cellName(last, column)),
                          total, sums[c]);
    }
    book.setColumnWidth(1, int(headers.size()), 15);
}

} // namespace InvoiceRegisterExport
