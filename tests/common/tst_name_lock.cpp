#include "common/namelock.h"
#include "outsource/challan_store.h"
#include "purchase/purchase_store.h"
#include "sales/invoice_store.h"
#include "support/entry_driver.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QTest>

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

using Workstations::Work;

PurchaseStore::BillDraft billDraft(const QString &no, const QString &supplier,
                                   const QStringList &items, double qty)
{
    PurchaseStore::BillDraft d;
    d.purchaseNo = no;
    d.date = kToday;
    d.supplier = {supplier, {}, {}, {}, {}, {}, QStringLiteral("Local")};
    for (const QString &item : items)
        d.lines.append({item, "7326", qty, "Nos", 40, 18});
    return d;
}

InvoiceStore::InvoiceDraft invoiceDraft(const QString &customer, const QStringList &items,
                                        double qty)
{
    InvoiceStore::InvoiceDraft d;
    d.invoiceNo = QStringLiteral("INV/26-27/0001");
    d.numberIsProposal = true;
    d.date = kToday;
    d.customer = {customer, {}, {}, {}, {}, {}, QStringLiteral("Local")};
    for (const QString &item : items)
        d.lines.append({item, "7326", qty, "Nos", 60, 18});
    return d;
}

Work saveBill(int fy, const PurchaseStore::BillDraft &d)
{
    return [fy, d](QSqlDatabase db) {
        PurchaseStore::SavedBill saved;
        return PurchaseStore::saveBill(fy, d, saved, db);
    };
}

Work updateBill(int id, const PurchaseStore::BillDraft &d)
{
    return [id, d](QSqlDatabase db) {
        PurchaseStore::SavedBill saved;
        return PurchaseStore::updateBill(id, d, saved, db);
    };
}

Work saveInvoice(int fy, const InvoiceStore::InvoiceDraft &d)
{
    return [fy, d](QSqlDatabase db) {
        InvoiceStore::SavedInvoice saved;
        return InvoiceStore::saveInvoice(fy, QStringLiteral("26-27"), d, saved, db);
    };
}

Work updateInvoice(int id, const InvoiceStore::InvoiceDraft &d)
{
    return [id, d](QSqlDatabase db) {
        InvoiceStore::SavedInvoice saved;
        return InvoiceStore::updateInvoice(id, d, saved, db);
    };
}

// The master rows of `name`, and the documents (a party) or lines (an item)
// pointing at a row of that name.
int rowsNamed(NameLock::Table table, const QString &name)
{
    switch (table) {
    case NameLock::Table::Customers:
        return scalarInt("SELECT count(*) FROM customers WHERE name = :n", name);
    case NameLock::Table::Suppliers:
        return scalarInt("SELECT count(*) FROM suppliers WHERE company_name = :n", name);
    case NameLock::Table::Items:
        break;
    }
    return scalarInt("SELECT count(*) FROM raw_material_items WHERE name = :n", name);
}

int usesOf(NameLock::Table table, const QString &name)
{
    switch (table) {
    case NameLock::Table::Customers:
        return scalarInt("SELECT count(*) FROM invoices i JOIN customers c ON c.id = "
                         "i.customer_id WHERE c.name = :n",
                         name);
    case NameLock::Table::Suppliers:
        return scalarInt("SELECT (SELECT count(*) FROM purchases p JOIN suppliers s ON "
                         "s.id = p.supplier_id WHERE s.company_name = :n) + (SELECT "
                         "count(*) FROM outsource_dc dc JOIN suppliers s ON s.id = "
                         "dc.supplier_id WHERE s.company_name = :n)",
                         name);
    case NameLock::Table::Items:
        break;
    }
    return scalarInt("SELECT count(*) FROM (SELECT item_id FROM purchase_items UNION "
                     "ALL SELECT item_id FROM invoice_items UNION ALL SELECT item_id "
                     "FROM outsource_dc_items) lines JOIN raw_material_items r ON "
                     "r.id = lines.item_id WHERE r.name = :n",
                     name);
}

// Documents racing on new names, in the order they start.
enum class Race { OneSupplierOwnItems, ItemsInOppositeOrders, InvoiceUpdate, BillUpdate };
} // namespace
Q_DECLARE_METATYPE(Race)
Q_DECLARE_METATYPE(NameLock::Name)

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
                return saveBill(fy, billDraft(no, supplier, {item}, qty));
            };
            // The number is taken from round 2 on.
            const Work invoice = saveInvoice(fy, invoiceDraft("NEW BUYER", {item}, 3));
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
            Workstations::Behind saves(busy);
            QVERIFY(NameLock::take({{NameLock::Table::Items, item}}, TestDb::other()));
            saves.start(invoiceFirst ? invoice : bill("A-1", 10));
            QVERIFY2(Workstations::Behind::waiting(1), "the first save did not wait");
            saves.start(invoiceFirst ? bill("A-1", 10) : invoice);
            QVERIFY2(Workstations::Behind::waiting(2), "the second save did not wait");
            saves.start(bill("B-7", 5));
            saves.start(challan);
            QVERIFY2(Workstations::Behind::waiting(4), "the last two saves did not wait");
            for (const DbResult &r : saves.results())
                QVERIFY2(r, qPrintable(r.error));

            QCOMPARE(rowsNamed(NameLock::Table::Suppliers, supplier), 1);
            QCOMPARE(rowsNamed(NameLock::Table::Items, item), 1);
            QCOMPARE(rowsNamed(NameLock::Table::Customers, "NEW BUYER"), 1);
            QCOMPARE(usesOf(NameLock::Table::Suppliers, supplier), 3);
            QCOMPARE(usesOf(NameLock::Table::Items, item), 4);
            QCOMPARE(ItemFixture::stockOf(item), stock);
        }
    }

    // Documents that may insert the same new names, queued in a known order
    // behind a workstation holding those names: each waits for the names'
    // locks before looking any of them up, whether it is saved or updated,
    // and whichever names they share, so every name is inserted once. Two
    // documents naming two new items in opposite orders take the locks in
    // one order, so neither waits for the other's.
    void racesOnNewNames_data()
    {
        using T = NameLock::Table;
        QTest::addColumn<Race>("race");
        QTest::addColumn<QList<NameLock::Name>>("names"); // held, then checked
        QTest::addColumn<QList<int>>("uses");            // of each name, once saved
        QTest::newRow("two bills, one new supplier, each its own new item")
            << Race::OneSupplierOwnItems << QList<NameLock::Name>{{T::Suppliers, "NEW WORKS"}}
            << QList<int>{2};
        QTest::newRow("two bills, two new items in opposite orders")
            << Race::ItemsInOppositeOrders
            << QList<NameLock::Name>{{T::Items, "NEW BOLT"}, {T::Items, "NEW NUT"}}
            << QList<int>{2, 2};
        QTest::newRow("invoice update bringing in new names, racing a save")
            << Race::InvoiceUpdate
            << QList<NameLock::Name>{{T::Customers, "NEW BUYER"}, {T::Items, "NEW BOLT"}}
            << QList<int>{2, 2};
        QTest::newRow("bill update bringing in new names, racing a save")
            << Race::BillUpdate
            << QList<NameLock::Name>{{T::Suppliers, "NEW WORKS"}, {T::Items, "NEW BOLT"}}
            << QList<int>{2, 2};
    }
    void racesOnNewNames()
    {
        QFETCH(Race, race);
        QFETCH(QList<NameLock::Name>, names);
        QFETCH(QList<int>, uses);
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        QList<Work> works;
        switch (race) {
        case Race::OneSupplierOwnItems:
            works = {saveBill(fy, billDraft("A-1", "NEW WORKS", {"BRACKET A"}, 2)),
                     saveBill(fy, billDraft("B-1", "NEW WORKS", {"BRACKET B"}, 3))};
            break;
        case Race::ItemsInOppositeOrders:
            works = {saveBill(fy, billDraft("A-1", "WORKS A", {"NEW BOLT", "NEW NUT"}, 2)),
                     saveBill(fy, billDraft("B-1", "WORKS B", {"NEW NUT", "NEW BOLT"}, 3))};
            break;
        case Race::InvoiceUpdate: {
            InvoiceStore::SavedInvoice saved;
            const DbResult r = InvoiceStore::saveInvoice(
                fy, "26-27", invoiceDraft("OLD BUYER", {"OLD BOLT"}, 1), saved);
            QVERIFY2(r, qPrintable(r.error));
            works = {updateInvoice(saved.id, invoiceDraft("NEW BUYER", {"NEW BOLT"}, 2)),
                     saveInvoice(fy, invoiceDraft("NEW BUYER", {"NEW BOLT"}, 3))};
            break;
        }
        case Race::BillUpdate: {
            PurchaseStore::SavedBill saved;
            const DbResult r = PurchaseStore::saveBill(
                fy, billDraft("A-1", "OLD WORKS", {"OLD BOLT"}, 1), saved);
            QVERIFY2(r, qPrintable(r.error));
            works = {updateBill(saved.id, billDraft("A-1", "NEW WORKS", {"NEW BOLT"}, 2)),
                     saveBill(fy, billDraft("B-1", "NEW WORKS", {"NEW BOLT"}, 3))};
            break;
        }
        }

        TransactionGuard busy(TestDb::other());
        Workstations::Behind documents(busy);
        QVERIFY(NameLock::take(names, TestDb::other()));
        for (int i = 0; i < works.size(); ++i) {
            documents.start(works.at(i));
            // Each waits before the next starts, so they queue in this order.
            QVERIFY2(Workstations::Behind::waiting(i + 1),
                     qPrintable(QString("document %1 did not wait for the names").arg(i + 1)));
        }
        for (const DbResult &r : documents.results())
            QVERIFY2(r, qPrintable(r.error));
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(rowsNamed(names.at(i).table, names.at(i).text), 1);
            QCOMPARE(usesOf(names.at(i).table, names.at(i).text), uses.at(i));
        }
    }
};

KORVANE_TEST(TestNameLock)
#include "tst_name_lock.moc"
