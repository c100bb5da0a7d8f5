/*
 * Turns a listed run of expenses into running balances and totals, and lays out the ledger sheet
 * from the texts the window shows. The sheet has title and period rows merged across seven
 * columns, a header in row 4, data from row 5, and a Total row directly under the last data row.
 * Text columns stay text. The three amount columns are read back into numbers, so the sheet holds
 * values that carry the amount number format.
 */
#include "expenses/expense_ledger.h"

#include "common/colours.h"
#include "common/format.h"
#include "common/money.h"
#include "common/workbook.h"
#include "common/workbook_export.h"

namespace ExpenseLedger {

Balances balances(const QList<Expense> &entries)
{
    Balances result;
    double running = 0;
    double debit = 0;
    double credit = 0;
    result.running.reserve(entries.size());
    for (const Expense &e : entries) {
        // The three sums stay unrounded, and only the stored copies pass through Money::paise, so
        // rounding at each row never builds up in the totals.
        running += e.credit - e.debit;
        debit += e.debit;
        credit += e.credit;
        result.running << Money::paise(running);
    }
    result.totalDebit = Money::paise(debit);
    result.totalCredit = Money::paise(credit);
    // The running sum is credit - debit, so the last row and the label agree.
    result.balance = Money::paise(running);
    return result;
}

void writeSheet(Workbook &book, const Sheet &sheet)
{
    constexpr int Columns = 7;
    book.merge(1, 1, 1, Columns);
    book.write(1, 1, QStringLiteral("Expenses Ledger - ") + sheet.fyLabel, SheetStyle::title(14));
    book.merge(2, 1, 2, Columns);
    book.write(2, 1,
               QStringLiteral("Period: %1 to %2").arg(Fmt::date(sheet.from), Fmt::date(sheet.to)));

    const QStringList headers = {QStringLiteral("SL No"),   QStringLiteral("Date"),
                                 QStringLiteral("Heading"), QStringLiteral("Details"),
                                 QStringLiteral("Debit"),   QStringLiteral("Credit"),
                                 QStringLiteral("Balance")};
    for (int c = 0; c < Columns; ++c)
        book.write(4, c + 1, headers.at(c), SheetStyle::header());

    // Row 3 stays blank. With no data rows, the Total row lands in row 5.
    int row = 5;
    for (const QStringList &cells : sheet.rows) {
        for (int c = 0; c < Columns; ++c) {
            // value() gives an empty text for a row shorter than seven cells, and in the amount
            // columns that reads as 0.
            const QString text = cells.value(c);
            if (c < 4)
                book.write(row, c + 1, text, SheetStyle::bordered());
            else
                book.write(row, c + 1, SheetValue::number(text), SheetStyle::amount());
        }
        ++row;
    }

    const double widths[Columns] = {8, 12, 25, 30, 12, 12, 12};
    for (int c = 0; c < Columns; ++c)
        book.setColumnWidth(c + 1, widths[c]);

    const CellFormat total = SheetStyle::total(QColor(StatusColour::HeadFill));
    book.write(row, 1, QStringLiteral("Total"), total);
    // Empty texts are written into columns 2 to 4 only so that the total format's fill and border
    // span the whole row.
    for (int c = 2; c <= 4; ++c)
        book.write(row, c, QString(), total);
    for (int c = 0; c < 3; ++c)
        book.write(row, c + 5, SheetValue::number(sheet.totals.value(c)), total);
}

} // namespace ExpenseLedger
