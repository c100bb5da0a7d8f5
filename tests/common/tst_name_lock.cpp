#include "common/namelock.h"
#include "outsource/challan_store.h"
#include "purchase/purchase_store.h"
#include "sales/invoice_store.h"
#include "support/entry_driver.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QTest>
#include <vector>

namespace {
const QDate kToday(2026, 12, 14);

int advisoryLocksHeld()
{
    return TestDb::scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                          "AND pid = pg_backend_pid()")
        .toInt();
}

int scalarInt(const QString &sql, const QString &name)
{
    return TestDb::scalar(sql, {{":n", name}}).toInt();
}
} // namespace

class TestNameLock : public QObject {
    Q_OBJECT

private slots:
    void init() { TestDb::instance().reset(); }

    // Outside a transaction the lock would end with its statement: refused.
    // Inside one, each table and name is one lock, held to the commit.
    void heldUntilTheTransactionEnds()
    {
        using NameLock::Table;
        const QList<NameLock::Name> names = {{Table::Items, "BOLT"},
                                             {Table::Items, "Bolt"},
                                             {Table::Items, "BOLT"},
                                             {Table::Suppliers, "BOLT"},
                                             {Table::Customers, "O'NEIL, \"A\" {1}"}};
        const DbResult outside = NameLock::take(names);
        QVERIFY(!outside);
        QVERIFY2(outside.error.contains("inside a transaction"), qPrintable(outside.error));
        QCOMPARE(advisoryLocksHeld(), 0);

        TransactionGuard tx;
        QVERIFY(NameLock::take(names));
        QCOMPARE(advisoryLocksHeld(), 4);
        QVERIFY(tx.commit());
        QCOMPARE(advisoryLocksHeld(), 0);
    }

    // Two bills and a challan name the same new supplier, and they and an
    // invoice the same new item, all saved at once: the supplier and the
    // item are inserted once and every document points at them. They queue
    // behind a workstation holding the item's name, the first two in a
    // known order, so the invoice's stock rule (no stock row, no movement)
    // gives a known stock.
    void newNamesSavedAtOnceAreInsertedOnce_data()
    {
        QTest::addColumn<bool>("invoiceFirst");
        QTest::addColumn<QString>("stock");
        QTest::newRow("bill first") << false << "12"; // 10 + 5 - 3
        QTest::newRow("invoice first") << true << "15"; // the item had no stock row yet
    }
    void newNamesSavedAtOnceAreInsertedOnce()
    {
        QFETCH(bool, invoiceFirst);
        QFETCH(QString, stock);
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        for (int round = 1; round <= 2; ++round) {
            const QString supplier = QStringLiteral("NEW WORKS %1").arg(round);
            const QString item = QStringLiteral("NEW BRACKET %1").arg(round);

            auto bill = [fy, supplier, item](const QString &no, double qty) {
                PurchaseStore::BillDraft d;
                d.purchaseNo = no;
                d.date = kToday;
                d.supplier = {supplier, {}, {}, {}, {}, {}, QStringLiteral("Local")};
                d.lines = {{item, "7326", qty, "Nos", 40, 18}};
                return [fy, d](QSqlDatabase db) {
                    PurchaseStore::SavedBill saved;
                    return PurchaseStore::saveBill(fy, d, saved, db);
                };
            };
            auto invoice = [fy, item](QSqlDatabase db) {
                InvoiceStore::InvoiceDraft d;
                d.invoiceNo = QStringLiteral("INV/26-27/0001"); // taken from round 2 on
                d.numberIsProposal = true;
                d.date = kToday;
                d.customer = {QStringLiteral("NEW BUYER"), {}, {}, {}, {}, {},
                              QStringLiteral("Local")};
                d.lines = {{item, "7326", 3, "Nos", 60, 18}};
                InvoiceStore::SavedInvoice saved;
                return InvoiceStore::saveInvoice(fy, QStringLiteral("26-27"), d, saved, db);
            };
            auto challan = [fy, supplier, item](QSqlDatabase db) {
                ChallanStore::ChallanDraft d;
                d.date = kToday;
                d.targetDate = kToday.addDays(10);
                d.supplier.name = supplier;
                d.lines = {{item, 7, "Nos", 5}};
                ChallanStore::SavedChallan saved;
                return ChallanStore::saveChallan(fy, QStringLiteral("26-27"), d, saved, db);
            };

            TransactionGuard busy(TestDb::other());
            QVERIFY(NameLock::take({{NameLock::Table::Items, item}}, TestDb::other()));
            std::vector<std::future<DbResult>> saves;
            saves.push_back(Workstations::run(invoiceFirst ? std::function(invoice)
                                                           : std::function(bill("A-1", 10))));
            QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 1, 10000);
            saves.push_back(Workstations::run(invoiceFirst ? std::function(bill("A-1", 10))
                                                           : std::function(invoice)));
            QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 2, 10000);
            saves.push_back(Workstations::run(bill("B-7", 5)));
            saves.push_back(Workstations::run(challan));
            QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 4, 10000);
            busy.rollback();
            for (auto &save : saves) {
                const DbResult r = save.get();
                QVERIFY2(r, qPrintable(r.error));
            }

            QCOMPARE(scalarInt("SELECT count(*) FROM suppliers WHERE company_name = :n", supplier),
                     1);
            QCOMPARE(scalarInt("SELECT count(*) FROM raw_material_items WHERE name = :n", item), 1);
            QCOMPARE(scalarInt("SELECT count(*) FROM customers WHERE name = :n", "NEW BUYER"), 1);
            QCOMPARE(scalarInt("SELECT (SELECT count(*) FROM purchases p JOIN suppliers s ON "
                               "s.id = p.supplier_id WHERE s.company_name = :n) + (SELECT "
                               "count(*) FROM outsource_dc dc JOIN suppliers s ON s.id = "
                               "dc.supplier_id WHERE s.company_name = :n)",
                               supplier),
                     3);
            QCOMPARE(scalarInt("SELECT count(*) FROM (SELECT item_id FROM purchase_items UNION "
                               "ALL SELECT item_id FROM invoice_items UNION ALL SELECT item_id "
                               "FROM outsource_dc_items) lines JOIN raw_material_items r ON "
                               "r.id = lines.item_id WHERE r.name = :n",
                               item),
                     4);
            QCOMPARE(ItemFixture::stockOf(item), stock);
        }
    }
};

KORVANE_TEST(TestNameLock)
#include "tst_name_lock.moc"
