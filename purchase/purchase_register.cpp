/*
 * Turns purchase-register rows into a JSON array and into a worksheet. Both are driven by one
 * column table, so each column's JSON member, header, width, field and summing flag stay aligned.
 * placeTax must fill a row's tax columns and total before either output reads the row. The sheet
 * adds amount columns in integer paise and writes them as a Total row under the data.
 */
#include "purchase/purchase_register.h"

#include "common/colours.h"
#include "common/money.h"
#include "common/workbook.h"

#include <QJsonObject>
#include <cmath>
#include <variant>

namespace PurchaseRegister {
namespace {
using Field = std::variant<QString PurchaseRow::*, double PurchaseRow::*>;

// Columns B to W of the sheet, each with the JSON member it shows.
struct Column {
    // JSON member name of the column.
    const char *member;
    const char *header;
    double width;
    // Pointer to the row member, either text or number; the variant's alternative decides whether
    // a cell is written as a string or a number.
    Field field;
    // Whether the Total row shows this column's sum. Qty and GST % are numbers but are left blank
    // there.
    bool summed;
};

// Entry order is column order from B onwards; 22 entries.
const Column kColumns[] = {
    {"invoice_no", "Invoice No", 18, &PurchaseRow::invoiceNo, false},
    {"invoice_date", "Invoice Date", 12, &PurchaseRow::invoiceDate, false},
    {"supplier_name", "Supplier Name", 25, &PurchaseRow::supplierName, false},
    {"item_name", "Item Description", 25, &PurchaseRow::itemName, false},
    {"qty", "Qty", 8, &PurchaseRow::qty, false},
    {"uom", "UOM", 8, &PurchaseRow::uom, false},
    {"base_amount", "Base Amount", 12, &PurchaseRow::baseAmount, true},
    {"gst_percent", "GST %", 7, &PurchaseRow::gstPercent, false},
    {"cgst_0", "CGST 0%", 10, &PurchaseRow::cgst0, true},
    {"sgst_0", "SGST 0%", 10, &PurchaseRow::sgst0, true},
    {"cgst_2.5", "CGST 2.5%", 10, &PurchaseRow::cgst2_5, true},
    {"sgst_2.5", "SGST 2.5%", 10, &PurchaseRow::sgst2_5, true},
    {"cgst_6", "CGST 6%", 10, &PurchaseRow::cgst6, true},
    {"sgst_6", "SGST 6%", 10, &PurchaseRow::sgst6, true},
    {"cgst_9", "CGST 9%", 10, &PurchaseRow::cgst9, true},
    {"sgst_9", "SGST 9%", 10, &PurchaseRow::sgst9, true},
    {"cgst_14", "CGST 14%", 10, &PurchaseRow::cgst14, true},
    {"sgst_14", "SGST 14%", 10, &PurchaseRow::sgst14, true},
    {"igst", "IGST", 10, &PurchaseRow::igst, true},
    {"total_amount", "Total Amount", 10, &PurchaseRow::totalAmount, true},
    {"gst_no", "GST No", 18, &PurchaseRow::gstNo, false},
    {"hsn_code", "HSN Code", 12, &PurchaseRow::hsnCode, false},
};
// 22 table columns plus "SL No" in column A gives 23.
constexpr int kColumnCount = int(std::size(kColumns)) + 1; // with "SL No"

// Sums are kept in integer paise so they add exactly: 0.10 and 0.20 become 10 and 20, total 30,
// written back as 0.30.
qint64 paise(double amount) { return std::llround(amount * 100.0); }
} // namespace

// Every pair is cleared first, so a reused row keeps no amounts from an earlier rate. The rate is
// truncated: 18.0 and 18.9 both select the 9% pair, while 2.5 truncates to 2 and fills no pair.
// The IGST is always set, but the total adds only base + CGST + SGST.
void placeTax(PurchaseRow &row, double cgst, double sgst, double igst)
{
    row.cgst0 = row.sgst0 = row.cgst2_5 = row.sgst2_5 = row.cgst6 = row.sgst6 = 0;
    row.cgst9 = row.sgst9 = row.cgst14 = row.sgst14 = 0;
    std::pair<double *, double *> pair{nullptr, nullptr};
    switch (static_cast<long long>(std::trunc(row.gstPercent))) {
    case 0: pair = {&row.cgst0, &row.sgst0}; break;
    case 5: pair = {&row.cgst2_5, &row.sgst2_5}; break;
    case 12: pair = {&row.cgst6, &row.sgst6}; break;
    case 18: pair = {&row.cgst9, &row.sgst9}; break;
    case 28: pair = {&row.cgst14, &row.sgst14}; break;
    default: break;
    }
    if (pair.first) {
        *pair.first = cgst;
        *pair.second = sgst;
    }
    row.igst = igst;
    // The tax counted once, to the paisa: no binary residue in the file.
    row.totalAmount = Money::paise(row.baseAmount + cgst + sgst);
}

// Member names come from the column table; text fields are inserted as strings and double fields
// as numbers.
QJsonArray toJson(const QList<PurchaseRow> &rows)
{
    QJsonArray array;
    for (const PurchaseRow &row : rows) {
        QJsonObject object;
        for (const Column &c : kColumns) {
            const QString member = QString::fromLatin1(c.member);
            if (const auto *text = std::get_if<QString PurchaseRow::*>(&c.field))
                object.insert(member, row.*(*text));
            else
                object.insert(member, row.*std::get<double PurchaseRow::*>(c.field));
        }
        array.append(object);
    }
    return array;
}

// The layout is fixed: titles in rows 1–2, headers in row 4, data from row 5, then Total directly
// after the last data row (row 5 when there are no rows).
void writeSheet(Workbook &book, const QList<PurchaseRow> &rows, const QString &companyName,
                const QDate &from, const QDate &to)
{
    // The title rows span A to V; W stays a cell of its own.
    book.writeMerged(1, 1, kColumnCount - 1, QStringLiteral("Purchase Register"),
                     SheetStyle::title(13));
    book.writeMerged(2, 1, kColumnCount - 1,
                     companyName + QStringLiteral(" | ") + from.toString(QStringLiteral("dd-MM-yyyy"))
                         + QStringLiteral(" to ") + to.toString(QStringLiteral("dd-MM-yyyy")),
                     SheetStyle::bold());

    const CellFormat header = SheetStyle::header().setWrap();
    book.write(4, 1, QStringLiteral("SL No"), header);
    book.setColumnWidth(1, 6);
    // Table column c goes to sheet column c + 2, because sheet column 1 is "SL No".
    for (int c = 0; c < kColumnCount - 1; ++c) {
        book.write(4, c + 2, QString::fromLatin1(kColumns[c].header), header);
        book.setColumnWidth(c + 2, kColumns[c].width);
    }

    // One paise sum per table column. Text columns stay 0, and numeric columns that are not summed
    // are added up but never written.
    QList<qint64> sums(kColumnCount - 1, 0);
    int sheetRow = 5;
    for (int r = 0; r < rows.size(); ++r, ++sheetRow) {
        const PurchaseRow &row = rows[r];
        // The serial number is 1-based and follows the order of `rows`.
        book.write(sheetRow, 1, r + 1, SheetStyle::bordered());
        for (int c = 0; c < kColumnCount - 1; ++c) {
            const Field &field = kColumns[c].field;
            if (const auto *text = std::get_if<QString PurchaseRow::*>(&field)) {
                book.write(sheetRow, c + 2, row.*(*text), SheetStyle::bordered());
            } else {
                const double value = row.*std::get<double PurchaseRow::*>(field);
                book.write(sheetRow, c + 2, value, SheetStyle::amount());
                sums[c] += paise(value);
            }
        }
    }

    const CellFormat total = SheetStyle::total(QColor(StatusColour::TotalRowFill));
    book.write(sheetRow, 1, QStringLiteral("Total"), total);
    for (int c = 0; c < kColumnCount - 1; ++c) {
        if (kColumns[c].summed)
            book.write(sheetRow, c + 2, sums[c] / 100.0, total);
        else
            book.write(sheetRow, c + 2, QString(), total);
    }
}

} // namespace PurchaseRegister
