/*
 * Tests the pending-documents side of the three payment windows: which documents of the chosen
 * party are listed, in what order and with what pending figure, the days-pending text and overdue
 * colour, the boxes a row gets as it scrolls into view, the selected and grand totals, the net
 * amount worked out from the typed fields, the payment history and its filters, the Reset buttons
 * and the store's reread of ticked documents. Each test builds its own parties, documents and
 * payments through the shared pending fixture under the year that init stores in fy, then opens a
 * Window of one kind and reads the widgets back. Data-driven tests take their `which` column from
 * kinds().
 */
#include "common/clock.h"
#include "common/colours.h"
#include "common/format.h"
#include "payments/pending_bills.h"
#include "payments/pending_store.h"
#include "pending_fixture.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QTest>

using namespace PendingTest;

namespace {
// QCOMPARE is a macro, so a bare braced list of rows would be split at its commas; wrapping it in
// this call keeps an expected table as one typed argument.
QList<QStringList> rows(std::initializer_list<QStringList> list) { return QList<QStringList>(list); }
} // namespace

class TestPendingLists : public QObject {
    Q_OBJECT

    int fy = 0;

    // Adds the `which` column with one row per kind of window, so each data function below runs
    // its test once for supplier, customer and job-work.
    void kinds()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("supplier") << int(Supplier);
        QTest::newRow("customer") << int(Customer);
        QTest::newRow("job-work") << int(JobWork);
    }

private slots:
    void init()
    {
        // Every test takes the year that freshYear returns, and uses it for the documents it adds
        // and the windows it opens.
        fy = freshYear();
    }
    // Passing a null QDateTime to Clock::setFixed after each test keeps a clock fixed in one test
    // from carrying into the next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void pendingDocuments_data() { kinds(); }
    void pendingDocuments()
    {
        QFETCH(int, which);
        // A year before fy; only the supplier window lists its bill, N-OLD.
        const int earlier = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        const int acme = addParty(which, "ACME");
        const int other = addParty(which, "OTHER");
        // Adds an ACME document dated `days` before kToday, filed under fy unless a year is given.
        auto doc = [&](const QVariant &no, int days, const QVariant &total, int year = 0) {
            return addDocument(which, acme, year ? year : fy, no, kToday.addDays(-days), total);
        };
        auto pay = [&](const QVariant &docId, double amount) {
            QVERIFY(addPayment(which, docId, acme, amount, kToday, "R"));
        };

        // Paid 600 then 400, so nothing is left and N-PAID is not listed.
        const int paid = doc("N-PAID", 40, 1000);
        pay(paid, 600);
        pay(paid, 400);
        // Paid 700 on a total of 500: overpaid, so N-OVER is not listed either.
        pay(doc("N-OVER", 40, 500), 700);
        pay(doc("N-SUB", 40, QString("1000.004")), 1000); // 0.004 left: nothing could pay it
        // 1000 less 250.5 leaves 749.50, the only partly paid row listed.
        const int part = doc("N-PART", 10, 1000);
        pay(part, 250.5);
        doc("N-LATE", 60, 300);
        pay(QVariant(), 5000); // on account: no document gets less pending
        // One date: the order they were entered in, not their numbers.
        doc("Z-20", 20, 120);
        doc("A-20", 20, 80);
        // A document marked deleted stays out of the list even though nothing was paid on it.
        QVERIFY(markDeleted(which, doc("N-DEL", 5, 100)));
        // A document of another party, dated today, must not appear under ACME.
        addDocument(which, other, fy, "N-OTHER", kToday, 100);
        doc("N-OLD", 307, 400, earlier);
        // Only invoices can be cancelled; a cancelled one is not listed.
        if (which == Customer) {
            TEST_EXEC("UPDATE invoices SET is_cancelled = TRUE WHERE id = :id",
                      {{":id", doc("N-CANC", 5, 100)}});
        }
        // Job-work documents with an empty or a null number are left out of the list.
        if (which == JobWork) {
            doc("", 5, 100);
            doc(QVariant(QMetaType::fromType<QString>()), 5, 100);
        }
        const QDate dayOf20 = kToday.addDays(-20);

        Window win(which, fy);
        win.choose("ACME");
        // Oldest first: 307, 60, 20, 20 and 10 days, with the two of one date in the order they
        // were added.
        QList<QStringList> expected;
        if (which == Supplier) // bills of every year
            expected << QStringList{"N-OLD", "10-02-2026", "ACME", "400.00", "307 days"};
        expected << QStringList{"N-LATE", "15-10-2026", "ACME", "300.00", "60 days"}
                 << QStringList{"Z-20", Fmt::date(dayOf20), "ACME", "120.00", "20 days"}
                 << QStringList{"A-20", Fmt::date(dayOf20), "ACME", "80.00", "20 days"}
                 << QStringList{"N-PART", "04-12-2026", "ACME", "749.50", "10 days"};
        QCOMPARE(win.pendingRows(), expected);
        // 300 + 120 + 80 + 749.50 = 1249.50; the supplier window adds N-OLD's 400 for 1649.50.
        QCOMPARE(win.grandTotal(), which == Supplier ? QString("1649.50") : QString("1249.50"));
        QCOMPARE(win.selectedTotal(), QString("0.00"));

        // What paying reads from each row's box.
        const PendingKind &kind = win.w->pendingKind();
        // The last row is N-PART; its box carries the id, pending amount, number and date that
        // paying reads, and is created unticked with no label.
        QCheckBox *last = win.box(win.pending()->rowCount() - 1);
        QVERIFY(last && !last->isChecked() && last->text().isEmpty());
        QCOMPARE(last->property(kind.idProperty).toInt(), part);
        QCOMPARE(last->property("pending_amt").toDouble(), 749.5);
        QCOMPARE(last->property(kind.numberProperty).toString(), QString("N-PART"));
        QCOMPARE(last->property(kind.dateProperty).toString(), QString("04-12-2026"));
    }

    void daysPendingAndOverdueColour()
    {
        // Tests the boundary of the overdue colour: 31 days pending is red, 30 is not.
        const int acme = addSupplier("ACME");
        addDocument(Supplier, acme, fy, "D30", kToday.addDays(-30), 100);
        addDocument(Supplier, acme, fy, "D31", kToday.addDays(-31), 100);
        // Dated five days ahead, so its days pending is negative.
        addDocument(Supplier, acme, fy, "LATER", kToday.addDays(5), 100);
        // An undated document lists with an empty date, counts 0 days and sorts after every dated
        // one.
        addDocument(Supplier, acme, fy, "UNDATED", QDate(), 100);
        Window win(Supplier, fy);
        win.choose("ACME");
        QCOMPARE(win.pendingRows(),
                 rows({{"D31", "13-11-2026", "ACME", "100.00", "31 days"},
                       {"D30", "14-11-2026", "ACME", "100.00", "30 days"},
                       {"LATER", "19-12-2026", "ACME", "100.00", "-5 days"},
                       {"UNDATED", "", "ACME", "100.00", "0 days"}}));
        QCOMPARE(win.box(3)->property("bill_date").toString(), QString());
        QTableWidget *t = win.pending();
        // Only row 0, D31 at 31 days, gets the red foreground in the amount and days columns;
        // every other row keeps the default brush.
        for (int row = 0; row < 4; ++row)
            for (int col : {4, 5}) {
                const QBrush expected = row == 0 ? QBrush(StatusColour::Red) : QBrush();
                QCOMPARE(t->item(row, col)->foreground(), expected);
            }
        QCOMPARE(t->item(0, 4)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(t->item(0, 5)->textAlignment(), int(Qt::AlignCenter));
    }

    void longListFitsAndBoxesRowsAsTheyShow()
    {
        const int acme = addSupplier("ACME");
        // 40 bills dated 100 down to 61 days ago, so row i is bill i; row 7 has a long number and
        // row 30 a large amount, to stretch the columns.
        for (int i = 0; i < 40; ++i)
            addDocument(Supplier, acme, fy,
                        i == 7 ? "WIDE/BILL/NUMBER/2026-27/0007" : "B-" + QString::number(i),
                        kToday.addDays(-100 + i), i == 30 ? 12345678.5 : 100 + i);
        Window win(Supplier, fy);
        win.choose("ACME");
        QTableWidget *t = win.pending();
        QCOMPARE(t->rowCount(), 40);
        // Columns as wide as the view's own fitting makes them.
        for (int c : {0, 1, 2, 4, 5}) {
            const int width = t->columnWidth(c);
            // Resizing to contents is measured against the width the window set, allowing up to 2
            // pixels more; column 3 is not checked.
            t->resizeColumnToContents(c);
            const int fitted = t->columnWidth(c);
            QVERIFY2(width >= fitted && width <= fitted + 2,
                     qPrintable(QString("column %1: %2, fitted %3").arg(c).arg(width).arg(fitted)));
        }
        // Rows below the view get their box once scrolled to.
        QVERIFY(win.box(0));
        // Rows below the visible part have no box until the view is scrolled to them.
        QVERIFY(!win.box(39));
        t->scrollToBottom();
        QVERIFY(win.box(39));
        QCOMPARE(win.box(39)->property("bill_no").toString(), QString("B-39"));
        win.box(39)->click();
        t->scrollToItem(t->item(30, 1));
        win.box(30)->click();
        // Row 39 is B-39 at 100 + 39 = 139; with row 30's 12345678.5 the selected total is
        // 12345817.50.
        QCOMPARE(win.selectedTotal(), QString("12345817.50"));
    }

    void tickingMovesOnlyTheSelectedTotal_data() { kinds(); }
    void tickingMovesOnlyTheSelectedTotal()
    {
        QFETCH(int, which);
        const int acme = addParty(which, "ACME");
        addDocument(which, acme, fy, "T-1", kToday.addDays(-3), 100);
        addDocument(which, acme, fy, "T-2", kToday.addDays(-2), 200);
        addDocument(which, acme, fy, "T-3", kToday.addDays(-1), 400.25);
        Window win(which, fy);
        win.choose("ACME");
        QCOMPARE(win.grandTotal(), QString("700.25"));

        // Ticking rows 0 and 2 gives 100 + 400.25 = 500.25; unticking row 0 leaves 400.25, while
        // the grand total stays at 700.25.
        win.box(0)->click();
        win.box(2)->click();
        QCOMPARE(win.selectedTotal(), QString("500.25"));
        win.box(0)->click();
        QCOMPARE(win.selectedTotal(), QString("400.25"));
        QCOMPARE(win.grandTotal(), QString("700.25"));

        // The placeholder empties the table; the totals stay as they were.
        win.combo("companypaytable_combo")->setCurrentIndex(0);
        QCOMPARE(win.pending()->rowCount(), 0);
        QCOMPARE(win.selectedTotal(), QString("400.25"));
        QCOMPARE(win.grandTotal(), QString("700.25"));
    }

    void netAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("tds");
        QTest::addColumn<QString>("net");
        QTest::newRow("amount less TDS") << "1000" << "20" << "980.00";
        QTest::newRow("no TDS") << "1000" << "" << "1000.00";
        QTest::newRow("decimals") << "1234.56" << "12.34" << "1222.22";
        QTest::newRow("TDS above amount") << "100" << "150" << "-50.00";
        // A grouping comma makes the amount read as 0, so 0 − 20 gives −20.00.
        QTest::newRow("grouped amount is 0") << "1,000" << "20" << "-20.00";
        QTest::newRow("letters are 0") << "abc" << "" << "0.00";
        // Infinity and NaN are both read as 0, so the net is 0.00 rather than a non-finite figure.
        QTest::newRow("inf is not a number") << "inf" << "nan" << "0.00";
    }
    void netAmount()
    {
        QFETCH(QString, amount);
        QFETCH(QString, tds);
        QFETCH(QString, net);
        // netAmount takes the two texts and returns the formatted net, without a window.
        QCOMPARE(PendingBills::netAmount(amount, tds), net);
    }

    void netFollowsTheTypedFields()
    {
        Window win(JobWork, fy);
        // Keys are typed one at a time, so the net field is recalculated on each edit, not only
        // when a field is set whole.
        QTest::keyClicks(win.edit("amountEdit"), "1000");
        QTest::keyClicks(win.edit("tds_edit"), "20");
        QCOMPARE(win.edit("net_amount_edit")->text(), QString("980.00"));
        win.edit("tds_edit")->clear();
        QCOMPARE(win.edit("net_amount_edit")->text(), QString("1000.00"));
        win.edit("amountEdit")->setText("1,000");
        QCOMPARE(win.edit("net_amount_edit")->text(), QString("0.00"));
    }

    void historyOneLinePerPayment_data() { kinds(); }
    void historyOneLinePerPayment()
    {
        QFETCH(int, which);
        const int acme = addParty(which, "ACME");
        const QDate paidOn = kToday.addDays(-2);
        // Halved after each document: 600, 300 and 150 under one reference make one history line
        // of 1050.00.
        int amount = 600;
        for (const char *no : {"H-1", "H-2", "H-3"}) {
            QVERIFY(addPayment(which, addDocument(which, acme, fy, no, kToday.addDays(-40), 1000),
                               acme, amount, paidOn, "PAY/26-27/1", "NEFT"));
            amount /= 2;
        }
        // An on-account payment given no mode lists as "Cash"; it is a day newer, so it comes
        // first.
        QVERIFY(addPayment(which, QVariant(), acme, 250, kToday.addDays(-1), "ONACC"));

        Window win(which, fy);
        QList<QStringList> expected;
        if (which != Customer) // receipts on account never show here
            expected << QStringList{"ONACC", "13-12-2026", "ACME", "250.00", "Cash"};
        expected << QStringList{"PAY/26-27/1", "12-12-2026", "ACME", "1050.00", "NEFT"};
        QCOMPARE(win.historyRows(), expected);
        // The first cell's user data holds the payment reference, which the reprint looks up.
        QCOMPARE(win.history()->item(0, 0)->data(Qt::UserRole).toString(), expected.at(0).at(0));

        clickCell(win.history(), 0, 2);
        // Clicking any cell of a line selects it, which enables reprint.
        QVERIFY(win.button("reprint_btn")->isEnabled());
    }

    void supplierHistoryPartiesAndPeriod()
    {
        const int acme = addSupplier("ACME");
        const int beta = addSupplier("BETA");
        const int bill = addDocument(Supplier, acme, fy, "B-1", kToday.addDays(-60), 5000);
        const QDate from = kToday.addDays(-10), to = kToday.addDays(-5);
        // A payment with no party of its own is shown under the bill's supplier; one with its own
        // party shows that party even when the bill belongs to ACME.
        QVERIFY(addPayment(Supplier, bill, QVariant(), 10, from, "BILLS-OWN"));  // the bill's supplier
        QVERIFY(addPayment(Supplier, bill, beta, 20, to, "OWN-SUPPLIER"));        // its own supplier first
        QVERIFY(addPayment(Supplier, QVariant(), QVariant(), 30, to, "NOBODY"));  // "Unknown"
        // One day before from and one day after to, so both fall outside the period; the bounds
        // themselves are included.
        QVERIFY(addPayment(Supplier, bill, acme, 40, from.addDays(-1), "BEFORE"));
        QVERIFY(addPayment(Supplier, bill, acme, 50, to.addDays(1), "AFTER"));

        Window win(Supplier, fy);
        win.date("payment_from_date")->setDate(from);
        win.date("payment_to_date")->setDate(to);
        win.click("show_payments_btn");
        // Newest first; within a date, the latest entered first.
        QCOMPARE(win.historyRows(), rows({{"NOBODY", "09-12-2026", "Unknown", "30.00", "Cash"},
                                          {"OWN-SUPPLIER", "09-12-2026", "BETA", "20.00", "Cash"},
                                          {"BILLS-OWN", "04-12-2026", "ACME", "10.00", "Cash"}}));

        QComboBox *party = win.combo("payment_supplier_combo");
        // Filtering by ACME drops OWN-SUPPLIER, whose party is BETA, and NOBODY, which has none.
        party->setCurrentIndex(party->findData(acme));
        win.click("show_payments_btn");
        QCOMPARE(win.historyRows(), rows({{"BILLS-OWN", "04-12-2026", "ACME", "10.00", "Cash"}}));

        // A from date after the to date lists nothing.
        win.date("payment_from_date")->setDate(to.addDays(1));
        win.date("payment_to_date")->setDate(from);
        win.click("show_payments_btn");
        QCOMPARE(win.history()->rowCount(), 0);

        // The history's own Reset: all suppliers over the last month, shown again.
        win.click("reset_btn_2");
        QCOMPARE(party->currentIndex(), 0);
        // One month before kToday.
        QCOMPARE(win.date("payment_from_date")->date(), QDate(2026, 11, 14));
        QCOMPARE(win.date("payment_to_date")->date(), kToday);
        // All five payments fall within the reset month, including BEFORE and AFTER.
        QCOMPARE(win.history()->rowCount(), 5);
    }

    void reset_data() { kinds(); }
    void reset()
    {
        QFETCH(int, which);
        // A document, a second one and a payment, so the list, totals and history all have
        // something to clear.
        const int acme = addParty(which, "ACME");
        const int doc = addDocument(which, acme, fy, "R-1", kToday.addDays(-3), 100);
        addDocument(which, acme, fy, "R-2", kToday.addDays(-2), 200);
        QVERIFY(addPayment(which, doc, acme, 10, kToday, "P-1"));
        Window win(which, fy);
        win.choose("ACME");
        win.box(0)->click();
        QTest::keyClicks(win.edit("amountEdit"), "1000");
        QTest::keyClicks(win.edit("tds_edit"), "20");
        win.edit("refEdit")->setText("CHQ 1");
        // The mode chosen here must survive Reset.
        win.combo("modEdit")->setCurrentIndex(2);
        win.date("paymentdateEdit")->setDate(kToday.addDays(-3));

        win.click("reset_btn");
        QCOMPARE(win.combo("companypaytable_combo")->currentIndex(), 0);
        QCOMPARE(win.pending()->rowCount(), 0);
        QCOMPARE(win.edit("amountEdit")->text(), QString());
        QCOMPARE(win.edit("tds_edit")->text(), QString());
        // The customer window leaves the net field to the recalculation.
        QCOMPARE(win.edit("net_amount_edit")->text(), which == Customer ? "0.00" : "");
        QCOMPARE(win.edit("refEdit")->text(), QString());
        // Reset puts the payment date back to today, even after it was set to three days earlier.
        QCOMPARE(win.date("paymentdateEdit")->date(), kToday);
        QCOMPARE(win.selectedTotal(), QString("0.00"));
        QCOMPARE(win.grandTotal(), QString("0.00"));
        QCOMPARE(win.combo("modEdit")->currentIndex(), 2);
        // The customer window's Reset also empties its history; the others keep the one payment
        // listed.
        QCOMPARE(win.history()->rowCount(), which == Customer ? 0 : 1);
        QCOMPARE(Window::headers(win.history()).size(), 5);
    }

    void rereadKeepsTheListConditions()
    {
        const int acme = addSupplier("ACME");
        const int paid = addDocument(Supplier, acme, fy, "P", kToday, 100);
        QVERIFY(addPayment(Supplier, paid, acme, 100, kToday, "R"));
        const int open = addDocument(Supplier, acme, fy, "O", kToday, 300);
        addDocument(Supplier, acme, fy, "U", kToday, 500);
        QVERIFY(addPayment(Supplier, open, acme, 100.25, kToday, "R"));
        // Below half a paisa left is settled; half a paisa is the paisa still owed.
        const int below = addDocument(Supplier, acme, fy, "B", kToday, QString("100.004"));
        QVERIFY(addPayment(Supplier, below, acme, 100, kToday, "R"));
        const int half = addDocument(Supplier, acme, fy, "H", kToday, QString("100.005"));
        QVERIFY(addPayment(Supplier, half, acme, 100, kToday, "R"));

        // Rereads only the given ids, so U, never ticked, is left out even though it is pending.
        const QList<PendingStore::PendingDocument> docs = PendingStore::pendingDocuments(
            PendingKind::PurchaseBill, acme, fy, {paid, open, below, half});
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs.at(0).id, open);
        // 300 less 100.25 is 199.75.
        QCOMPARE(docs.at(0).pending, 199.75);
        QCOMPARE(docs.at(1).id, half);
        // H keeps 0.005 pending, which is half a paisa and shows as 0.01; B's 0.004 counts as
        // settled, as does P's zero.
        QCOMPARE(Fmt::amount(docs.at(1).pending), QString("0.01"));
    }
};

KORVANE_TEST(TestPendingLists)
#include "tst_pending_lists.moc"
