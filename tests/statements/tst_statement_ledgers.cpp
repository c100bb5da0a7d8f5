/*
 * Checks the ledgers the statement window builds for customers, suppliers and job-work suppliers.
 * Each test starts from a reset test database with the clock fixed on kToday. It stores a party,
 * its documents and payments through the support helpers, then opens a Window for one party kind
 * and year. It picks the party and reads back the rows, the opening field and the three totals.
 * Customer ledgers are built as soon as the customer is picked, while supplier and job-work
 * ledgers wait for show_btn. The expected rows trace a running balance: the opening line and
 * documents debit it, and payments credit it.
 */
#include "common/clock.h"
#include "common/colours.h"
#include "statement_window.h"
#include "support/recorders.h"
#include "support/testregistry.h"

using namespace StatementTest;

namespace {
// Packs the six cell texts of one ledger row in table order (date, type, reference, debit, credit,
// balance), so expected rows read like the table itself.
QStringList cells(const QString &date, const QString &type, const QString &ref,
                  const QString &debit, const QString &credit, const QString &balance)
{
    return {date, type, ref, debit, credit, balance};
}
} // namespace

class TestStatementLedgers : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Every test starts from an empty database and a clock at 10:00 on kToday, which the rows
        // below show to be the last day the default period takes in.
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // A null date-time undoes the fixing done in init.
    void cleanup() { Clock::setFixed(QDateTime()); }

    // The year's invoices of the period and every receipt of the period that
    // belongs to the customer, whatever became of its invoice.
    void customerLedger()
    {
        // The year with no arguments starts at kYearStart, shown in the rows as 01-04-2026;
        // lastYear only holds documents that must stay out of this year's ledger.
        const int year = addYear();
        const int lastYear = addYear("25-26", QDate(2025, 4, 1));
        const int acme = addCustomer("Acme", 500);
        const int other = addCustomer("Other");
        const int first = addInvoice(acme, year, "INV/0001", kYearStart, 1000);
        addInvoice(acme, year, "INV/0002", kToday, 250);
        // Neither the cancelled nor the deleted invoice appears as a line, yet the receipts booked
        // on them below still do.
        const int cancelled = addInvoice(acme, year, "INV/0003", QDate(2026, 5, 1), 300, {.cancelled = true});
        const int deleted = addInvoice(acme, year, "INV/0004", QDate(2026, 5, 2), 400, {.deleted = true});
        // Dated inside the period but filed under last year, so the invoice is left out; its
        // receipt is not.
        const int otherYear = addInvoice(acme, lastYear, "INV/9001", QDate(2026, 6, 1), 700);
        // Dated tomorrow, after the period's end, so it is left out.
        addInvoice(acme, year, "INV/0005", kToday.addDays(1), 999);
        const int othersInvoice = addInvoice(other, year, "INV/0006", QDate(2026, 5, 5), 100);

        // Each payment is {invoice, customer, amount, date, mode, reference}; with no customer id
        // the receipt belongs to its invoice's customer.
        QVERIFY(addCustomerPayment({first, {}, 200, QDate(2026, 6, 10), "UPI", "RCPTNO001"}));
        QVERIFY(addCustomerPayment({cancelled, {}, 50, QDate(2026, 7, 1), "Cheque", "RCPTNO002"}));
        QVERIFY(addCustomerPayment({deleted, {}, 60, QDate(2026, 7, 2), "NEFT", "RCPTNO003"}));
        QVERIFY(addCustomerPayment({otherYear, {}, 70, QDate(2026, 7, 3), "Cash", "RCPTNO004"}));
        // No invoice, only Acme's id: an on-account receipt, dated today and so still inside the
        // period.
        QVERIFY(addCustomerPayment({{}, acme, 80, kToday, "IMPS", "RCPTNO005"}));
        // Not Acme's, or not of the period.
        QVERIFY(addCustomerPayment({first, {}, 11, kToday.addDays(1), "Cash", "RCPTNO006"}));
        // On Other's invoice, so not Acme's.
        QVERIFY(addCustomerPayment({othersInvoice, {}, 12, QDate(2026, 6, 1), "Cash", "RCPTNO007"}));
        // Acme's invoice but Other's customer id: the id decides, and RCPTNO008 stays out of
        // Acme's ledger.
        QVERIFY(addCustomerPayment({first, other, 13, QDate(2026, 6, 1), "Cash", "RCPTNO008"}));
        // An invoice id that matches no invoice leaves the receipt with no owner.
        QVERIFY(addCustomerPayment({99999, {}, 14, QDate(2026, 6, 1), "Cash", "RCPTNO009"}));

        PromptRecorder prompts;
        const Window win(Twin::Customer, year);
        win.pick("Acme"); // picking builds the ledger at once
        // The field shows the stored opening of 500 to two decimals.
        QCOMPARE(win.opening()->text(), QString("500.00"));
        // Running balance: 500 opening, +1000 = 1500, then -200, -50, -60 and -70 down to 1120,
        // +250 = 1370, -80 = 1290. On 14-12-2026 the invoice line comes before the receipt.
        const QList<QStringList> expected = {
            cells("01-04-2026", "Opening Balance", "", "500.00", "", "500.00"),
            cells("01-04-2026", "Invoice", "INV/0001", "1000.00", "", "1500.00"),
            cells("10-06-2026", "Payment (UPI)", "RCPTNO001", "", "200.00", "1300.00"),
            cells("01-07-2026", "Payment (Cheque)", "RCPTNO002", "", "50.00", "1250.00"),
            cells("02-07-2026", "Payment (NEFT)", "RCPTNO003", "", "60.00", "1190.00"),
            cells("03-07-2026", "Payment (Cash)", "RCPTNO004", "", "70.00", "1120.00"),
            cells("14-12-2026", "Invoice", "INV/0002", "250.00", "", "1370.00"),
            cells("14-12-2026", "Payment (IMPS)", "RCPTNO005", "", "80.00", "1290.00"),
        };
        QCOMPARE(win.rows(), expected);
        // The debit total counts the opening line: 500 + 1000 + 250 = 1750. Credits are 200 + 50 +
        // 60 + 70 + 80 = 460, and the last figure is the closing balance.
        QCOMPARE(win.totals(), QStringList({"1750.00", "460.00", "1290.00"}));
        // Every positive balance is coloured red.
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(win.balanceColour(r), StatusColour::Red);
        const QTableWidgetItem *debit = win.table()->item(0, 3);
        // Amount cells are right-aligned and vertically centred; text cells keep alignment 0.
        QCOMPARE(debit->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(win.table()->item(0, 1)->textAlignment(), 0);

        // Show builds the same ledger again, for the dates as they stand.
        win.period(QDate(2026, 7, 1), QDate(2026, 7, 2));
        // For 1 to 2 July the opening line is dated the period start and still carries the stored
        // 500, not the 1120 the earlier lines would give: 500 - 50 - 60 = 390.
        win.click("show_btn");
        QCOMPARE(win.rows(), QList<QStringList>({
            cells("01-07-2026", "Opening Balance", "", "500.00", "", "500.00"),
            cells("01-07-2026", "Payment (Cheque)", "RCPTNO002", "", "50.00", "450.00"),
            cells("02-07-2026", "Payment (NEFT)", "RCPTNO003", "", "60.00", "390.00"),
        }));
        // Neither build raises any message box.
        QCOMPARE(prompts.count(), 0);
    }

    void emptyLedgerShowsZeroTotals()
    {
        const int year = addYear();
        const int quiet = addCustomer("Quiet", 0);
        // The only invoice lies five days past the period, so nothing falls inside it.
        addInvoice(quiet, year, "INV/0001", kToday.addDays(5), 100);
        const Window win(Twin::Customer, year);
        win.pick("Quiet");
        QCOMPARE(win.opening()->text(), QString("0.00"));
        // With a zero opening and no movements not even an opening line is added, and the totals
        // read 0.00 rather than blank.
        QCOMPARE(win.table()->rowCount(), 0);
        QCOMPARE(win.totals(), QStringList({"0.00", "0.00", "0.00"}));
    }

    // Twenty lines on one date: the opening line, the documents, then the
    // payments, as collected; a balance of exactly 0 is green.
    void linesOfOneDateKeepTheirOrder()
    {
        const int year = addYear();
        const int customer = addCustomer("Same Day", 100);
        // The opening line has an empty reference, so the expected list starts with one.
        QStringList refs{""};
        for (int i = 1; i <= 10; ++i) {
            // Zero-padded to four digits: INV/0001 to INV/0010.
            const QString no = QStringLiteral("INV/%1").arg(i, 4, 10, QLatin1Char('0'));
            addInvoice(customer, year, no, kYearStart, 10);
            refs << no;
        }
        for (int i = 1; i <= 9; ++i) {
            const QString ref = QStringLiteral("RCPTNO%1").arg(i, 3, 10, QLatin1Char('0'));
            // Eight receipts of 20 and a last one of 40 credit 200 in all, which matches the 100
            // opening plus ten invoices of 10.
            QVERIFY(addCustomerPayment({{}, customer, i == 9 ? 40.0 : 20.0, kYearStart, "Cash", ref}));
            refs << ref;
        }
        const Window win(Twin::Customer, year);
        win.pick("Same Day");
        QCOMPARE(win.table()->rowCount(), 20);
        QStringList shown;
        for (const QStringList &row : win.rows())
            shown << row.at(2);
        QCOMPARE(shown, refs);
        // Row 10 is the tenth invoice: 100 + 10 × 10 = 200.
        QCOMPARE(win.row(10).at(5), QString("200.00"));
        // Row 19 is the last receipt: 200 - 8 × 20 - 40 = 0.
        QCOMPARE(win.row(19).at(5), QString("0.00"));
        QCOMPARE(win.balanceColour(19), StatusColour::Green);
        QCOMPARE(win.totals(), QStringList({"200.00", "200.00", "0.00"}));
    }

    // 0.1 + 0.2 - 0.3 leaves a residue just above 0 in floating point.
    void residueShowsAsSettled()
    {
        const int year = addYear();
        // Opening 0.1 plus invoice 0.2 minus receipt 0.3 leaves a tiny positive double, which must
        // still print as 0.00 and turn green like an exact zero.
        const int customer = addCustomer("Residue", 0.1);
        addInvoice(customer, year, "INV/0001", QDate(2026, 5, 1), 0.2);
        QVERIFY(addCustomerPayment({{}, customer, 0.3, QDate(2026, 6, 1), "Cash", "RCPTNO001"}));
        const Window win(Twin::Customer, year);
        win.pick("Residue");
        QCOMPARE(win.rows(), QList<QStringList>({
            cells("01-04-2026", "Opening Balance", "", "0.10", "", "0.10"),
            cells("01-05-2026", "Invoice", "INV/0001", "0.20", "", "0.30"),
            cells("01-06-2026", "Payment (Cash)", "RCPTNO001", "", "0.30", "0.00"),
        }));
        QCOMPARE(win.balanceColour(2), StatusColour::Green);
        // Both the debits (0.1 + 0.2) and the credit show as 0.30.
        QCOMPARE(win.totals(), QStringList({"0.30", "0.30", "0.00"}));
    }

    // Picking a supplier fills only its opening balance; Show builds the
    // year's bills and every payment of the period that is the supplier's.
    void supplierLedger()
    {
        const int year = addYear();
        const int lastYear = addYear("25-26", QDate(2025, 4, 1));
        const int steel = addSupplier("Steel House", 300);
        const int other = addSupplier("Other");
        const int bill = addBill(steel, year, "B-1", kYearStart, 1000);
        // The trailing true marks B-2 deleted: its line is dropped, but its payment PAYNO003 is
        // kept.
        const int deletedBill = addBill(steel, year, "B-2", QDate(2026, 5, 1), 400, true);
        // Last year's bill stays out although it is dated in the period.
        addBill(steel, lastYear, "B-3", QDate(2026, 5, 2), 600);
        const int othersBill = addBill(other, year, "B-4", QDate(2026, 5, 3), 100);

        QVERIFY(addSupplierPayment({{}, steel, 100, QDate(2026, 6, 1), "NEFT", "PAYNO001"}));
        QVERIFY(addSupplierPayment({bill, {}, 200, QDate(2026, 6, 2), "Cheque", "PAYNO002"}));
        QVERIFY(addSupplierPayment({deletedBill, {}, 50, QDate(2026, 6, 3), "Cash", "PAYNO003"}));
        // Paid against Other's bill, so not Steel House's.
        QVERIFY(addSupplierPayment({othersBill, {}, 7, QDate(2026, 6, 4), "Cash", "PAYNO004"}));
        // Steel House's bill but Other's supplier id: the id decides, and it is left out.
        QVERIFY(addSupplierPayment({bill, other, 8, QDate(2026, 6, 5), "Cash", "PAYNO005"}));

        const Window win(Twin::Supplier, year);
        win.pick("Steel House");
        QCOMPARE(win.opening()->text(), QString("300.00"));
        // Before Show the table is empty and the totals are blank strings, unlike the 0.00 of an
        // empty customer ledger.
        QCOMPARE(win.table()->rowCount(), 0);
        QCOMPARE(win.totals(), QStringList({"", "", ""}));

        win.click("show_btn");
        // Supplier opening lines repeat "Opening Balance" as their reference. 300 + 1000 = 1300,
        // then -100, -200 and -50 bring it to 950.
        QCOMPARE(win.rows(), QList<QStringList>({
            cells("01-04-2026", "Opening Balance", "Opening Balance", "300.00", "", "300.00"),
            cells("01-04-2026", "Invoice", "B-1", "1000.00", "", "1300.00"),
            cells("01-06-2026", "Payment (NEFT)", "PAYNO001", "", "100.00", "1200.00"),
            cells("02-06-2026", "Payment (Cheque)", "PAYNO002", "", "200.00", "1000.00"),
            cells("03-06-2026", "Payment (Cash)", "PAYNO003", "", "50.00", "950.00"),
        }));
        QCOMPARE(win.totals(), QStringList({"1300.00", "350.00", "950.00"}));

        // Choosing the placeholder empties the field and leaves the table.
        win.combo()->setCurrentIndex(0);
        QVERIFY(win.opening()->text().isEmpty());
        QCOMPARE(win.table()->rowCount(), 5);
    }

    // Goods-received notes of every year are the documents; payments count
    // by the supplier's own id only.
    void outsourcingLedger()
    {
        const int year = addYear();
        const int lastYear = addYear("25-26", QDate(2025, 4, 1));
        const int worker = addSupplier("Job Worker", 150);
        const int other = addSupplier("Other");
        // A delivery challan is stored but never becomes a ledger line.
        addChallan(worker, year, "DC/1");
        // The reference is the supplier invoice number, a dash and the invoice date as d/M/yyyy;
        // the line is dated by the note's own date.
        const int grn = addReceipt(worker, year, "GRN/26-27/0001", QDate(2026, 5, 3), "SI-7",
                                   QDate(2026, 5, 3), 1200);
        // Last year's note still counts; a null invoice date leaves the reference ending in the
        // dash.
        addReceipt(worker, lastYear, "GRN/25-26/0009", QDate(2026, 6, 1), "SI-8", QVariant(), 800);
        // Empty invoice number and null amount: the reference starts with the dash, debit is blank
        // and the balance is unchanged. The line is dated 02-06, the note's date, not the 01-06
        // invoice date.
        addReceipt(worker, year, "GRN/26-27/0002", QDate(2026, 6, 2), "", QDate(2026, 6, 1), QVariant());
        // The note flagged by the trailing true is left out.
        addReceipt(worker, year, "GRN/26-27/0003", QDate(2026, 6, 3), "SI-9", QDate(2026, 6, 3), 90, true);
        addReceipt(other, year, "GRN/26-27/0004", QDate(2026, 6, 4), "SI-1", QDate(2026, 6, 4), 70);

        // Fields are {note, supplier, amount, date, mode, reference}. Only rows carrying the
        // worker's own supplier id count, so OUTPAY003 (no id) and OUTPAY004 (Other's id) stay out
        // although their note is the worker's.
        QVERIFY(addOutsourcePayment({grn, worker, 500, QDate(2026, 7, 1), "RTGS", "OUTPAY001"}));
        QVERIFY(addOutsourcePayment({{}, worker, 100, QDate(2026, 7, 2), "UPI", "OUTPAY002"}));
        QVERIFY(addOutsourcePayment({grn, {}, 33, QDate(2026, 7, 3), "Cash", "OUTPAY003"}));
        QVERIFY(addOutsourcePayment({grn, other, 44, QDate(2026, 7, 4), "Cash", "OUTPAY004"}));

        const Window win(Twin::Outsource, year);
        win.pick("Job Worker");
        QCOMPARE(win.opening()->text(), QString("150.00"));
        QCOMPARE(win.table()->rowCount(), 0);
        win.click("show_btn");
        // 150 + 1200 = 1350, + 800 = 2150; the blank-amount note adds nothing; then -500 and -100
        // bring it to 1550.
        QCOMPARE(win.rows(), QList<QStringList>({
            cells("01-04-2026", "Opening Balance", "Opening Balance", "150.00", "", "150.00"),
            cells("03-05-2026", "Invoice", "SI-7-3/5/2026", "1200.00", "", "1350.00"),
            cells("01-06-2026", "Invoice", "SI-8-", "800.00", "", "2150.00"),
            cells("02-06-2026", "Invoice", "-1/6/2026", "", "", "2150.00"),
            cells("01-07-2026", "Payment (RTGS)", "OUTPAY001", "", "500.00", "1650.00"),
            cells("02-07-2026", "Payment (UPI)", "OUTPAY002", "", "100.00", "1550.00"),
        }));
        QCOMPARE(win.totals(), QStringList({"2150.00", "600.00", "1550.00"}));
    }
};

// The moc output included next is required because the Q_OBJECT class is declared in this source
// file.
KORVANE_TEST(TestStatementLedgers)
#include "tst_statement_ledgers.moc"
