/*
 * Runs tax-invoice saves, updates and a delete from two database sessions while a third session
 * holds the lock they wait on. It then checks the stored invoices, receipts, stock and customers.
 * draft gives every invoice the proposed number INV/26-27/0001 and a local customer named ACME, so
 * the two saves must end with different numbers. In the delete-and-update case, the two sessions
 * start one after the other, each once the previous is blocked, which fixes their order.
 */
#include "common/clock.h"
#include "common/serieslock.h"
#include "sales/invoice_store.h"
#include "support/entry_driver.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QSqlQuery>
#include <QTest>

namespace {
using namespace ItemFixture;
const QDate kToday(2026, 12, 14);

InvoiceStore::InvoiceDraft draft(const QList<InvoiceStore::InvoiceLine> &lines)
{
    InvoiceStore::InvoiceDraft d;
    d.invoiceNo = QStringLiteral("INV/26-27/0001");
    // The number is marked as a proposal; both saves send the same 0001 and end up as 0001 and
    // 0002.
    d.numberIsProposal = true;
    d.date = kToday;
    // The customer has only a name and the Local type; the other five fields stay empty.
    d.customer = {QStringLiteral("ACME"), {}, {}, {}, {}, {}, QStringLiteral("Local")};
    d.lines = lines;
    return d;
}
} // namespace

class TestInvoiceConcurrency : public QObject {
    Q_OBJECT

    int fyId = 0;

private slots:
    void init()
    {
        TestDb::instance().reset();
        fyId = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void savesAtOnceGetTheirOwnNumbersAndReceipts()
    {
        addStockedItem("BOLT", 10);
        // One line: BOLT, an empty second field, quantity 1, unit Nos, rate 10, GST 18.
        InvoiceStore::InvoiceDraft d = draft({{"BOLT", "", 1, "Nos", 10, 18}});
        // Immediate cash saves are expected to write a payment row each, which the join below
        // reads back.
        d.immediate = true;
        d.mode = QStringLiteral("Cash");

        // One workstation is saving (it holds the series); two more press
        // Save with the same proposed number and wait for it.
        TransactionGuard busy(TestDb::other());
        QVERIFY(SeriesLock::take(SeriesLock::Series::TaxInvoice, fyId, TestDb::other()));
        const int fy = fyId;
        auto save = [fy, d](QSqlDatabase db) {
            InvoiceStore::SavedInvoice saved;
            return InvoiceStore::saveInvoice(fy, QStringLiteral("26-27"), d, saved, db);
        };
        const auto [a, b] = Workstations::twoAtOnce(busy, save);
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));

        // Only invoices with a payment row appear in the join, so two rows show both saves
        // recorded a receipt.
        QSqlQuery q(TestDb::db());
        QVERIFY(q.exec("SELECT i.invoice_no, p.payment_ref FROM invoices i JOIN invoice_payments p "
                       "ON p.invoice_id = i.id ORDER BY i.invoice_no"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + ' ' + q.value(1).toString();
        // Both in this second: the later receipt takes the next one.
        QCOMPARE(rows, QStringList({"INV/26-27/0001 RCPT/26-27/20261214100000",
                                    "INV/26-27/0002 RCPT/26-27/20261214100001"}));
        // The 10 BOLT, less one per invoice, leaves 8, and a single customer row shows the second
        // save did not add ACME again.
        QCOMPARE(stockOf("BOLT"), QString("8"));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM customers").toInt(), 1);
    }

    void updatesAtOnceMoveStockAsOneUpdate()
    {
        addStockedItem("ITEM A", 20);
        addStockedItem("ITEM B", 20);
        InvoiceStore::SavedInvoice saved;
        QVERIFY(InvoiceStore::saveInvoice(fyId, "26-27",
                                          draft({{"ITEM A", "", 5, "Nos", 10, 18},
                                                 {"ITEM B", "", 3, "Nos", 10, 18}}),
                                          saved));
        const int id = saved.id;

        // Two workstations loaded the invoice (A 5, B 3) and both make it A 2,
        // while a third is still updating it.
        TransactionGuard busy(TestDb::other());
        // FOR UPDATE in busy's open transaction locks the invoice row, so both updates queue on
        // it.
        QVERIFY(TestDb::exec("SELECT 1 FROM invoices WHERE id = :id FOR UPDATE", {{":id", id}},
                             TestDb::other()));
        const InvoiceStore::InvoiceDraft d = draft({{"ITEM A", "", 2, "Nos", 10, 18}});
        auto update = [id, d](QSqlDatabase db) {
            InvoiceStore::SavedInvoice out;
            return InvoiceStore::updateInvoice(id, d, out, db);
        };
        const auto [a, b] = Workstations::twoAtOnce(busy, update);
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));

        // After the save, A is 15 and B is 17, and one update to A 2 gives 18 and 20. A second
        // update that undid the loaded A 5 and B 3 again, instead of the stored A 2, would reach
        // 21 and 23.
        QCOMPARE(stockOf("ITEM A"), QString("18"));
        QCOMPARE(stockOf("ITEM B"), QString("20"));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM invoice_items").toInt(), 1);
    }

    void deleteAndUpdateAtOnce()
    {
        addStockedItem("ITEM A", 20);
        InvoiceStore::SavedInvoice saved;
        QVERIFY(InvoiceStore::saveInvoice(fyId, "26-27",
                                          draft({{"ITEM A", "", 5, "Nos", 10, 18}}), saved));
        const int id = saved.id;

        TransactionGuard busy(TestDb::other());
        // both starts each call behind busy. Waiting for waitingForLocks to reach 1, then 2,
        // ensures the delete is blocked before the update starts, so results come back in that
        // order.
        Workstations::Behind both(busy);
        QVERIFY(TestDb::exec("SELECT 1 FROM invoices WHERE id = :id FOR UPDATE", {{":id", id}},
                             TestDb::other()));
        both.start([id](QSqlDatabase db) { return InvoiceStore::deleteInvoice(id, db); });
        // The 10-second limit is how long QTRY waits for the delete to be seen waiting on a lock.
        QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 1, 10000);
        const InvoiceStore::InvoiceDraft d = draft({{"ITEM A", "", 1, "Nos", 10, 18}});
        both.start([id, d](QSqlDatabase db) {
            InvoiceStore::SavedInvoice out;
            return InvoiceStore::updateInvoice(id, d, out, db);
        });
        QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 2, 10000);
        const QList<DbResult> results = both.results();

        // The delete came first: the update finds the invoice gone and
        // changes nothing.
        QVERIFY(results.at(0));
        // The second result is the update; it must fail with a message saying the invoice cannot
        // be updated.
        const DbResult r = results.at(1);
        QVERIFY(!r);
        QVERIFY2(r.error.contains("cannot be updated"), qPrintable(r.error));
        // Stock back at 20 and no invoice lines show the delete returned the 5 the save took, and
        // the failed update moved nothing.
        QCOMPARE(stockOf("ITEM A"), QString("20"));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM invoice_items").toInt(), 0);
    }
};

KORVANE_TEST(TestInvoiceConcurrency)
#include "tst_invoice_concurrency.moc"
