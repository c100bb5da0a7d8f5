/*
 * Checks that a statement failing inside a save leaves nothing behind: the transaction cannot
 * commit, and the server's count of prepared statements is the same afterwards as before. Each
 * test starts from a reset database and fails on any driver warning that a statement could not be
 * freed. The data-driven test runs three saves: an expense, a purchase order and an invoice. Each
 * save first makes one of its tables refuse inserts, so the save fails after earlier statements of
 * it were prepared and run.
 */
#include "common/transaction.h"
#include "expenses/expense_store.h"
#include "purchase/purchase_order_store.h"
#include "sales/invoice_store.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <functional>

namespace {
// Every save is dated here, inside the year that addYear adds (April 2026 to March 2027).
const QDate kDay(2026, 5, 4);

// The statements the server keeps prepared for the default connection.
int preparedStatements()
{
    // Read before and after each test; a higher count after a failure means a statement of the
    // failed work stayed prepared.
    return TestDb::scalar("SELECT count(*) FROM pg_prepared_statements").toInt();
}

// Adds the "26-27" year and returns its id, used as fy below; the same label is passed again to
// the order and invoice saves.
int addYear() { return TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31)); }

// A save whose last insert is refused by the database, after other
// statements of it were prepared and run.
using FailingSave = std::function<DbResult()>;

DbResult expenseSave()
{
    const int fy = addYear();
    // If the refusal cannot be set up, success is returned, so the test's QVERIFY(!r.ok) fails
    // instead of passing without a refused insert.
    if (!TestDb::refuseInserts("expenses", "expenses are closed"))
        return DbResult::success();
    return ExpenseStore::save(fy, {kDay, "Rent", "May", false, 100});
}

DbResult orderSave()
{
    const int fy = addYear();
    PurchaseOrderStore::OrderDraft d;
    // The supplier row is inserted directly and its returned id put in the draft.
    d.supplierId =
        TestDb::insertId("INSERT INTO suppliers (company_name) VALUES ('ACME') RETURNING id");
    d.date = kDay;
    d.lines = {{"HEX BOLT", "", 0, 2, "Nos", 10, 18}};
    // Only the line table refuses, so the order's own statements have already run when the save
    // fails.
    if (!TestDb::refuseInserts("purchase_order_items", "order lines are frozen"))
        return DbResult::success();
    QString number;
    return PurchaseOrderStore::createOrder(fy, "26-27", d, number);
}

DbResult invoiceSave()
{
    const int fy = addYear();
    InvoiceStore::InvoiceDraft d;
    d.invoiceNo = "INV/26-27/0001";
    d.numberIsProposal = true;
    d.date = kDay;
    d.customer.name = "ACME";
    d.customer.type = "Local";
    d.lines = {{"HEX BOLT", "7318", 4, "Nos", 10, 18}};
    // As with the order, the invoice's line inserts are the refused ones.
    if (!TestDb::refuseInserts("invoice_items", "invoice lines are frozen"))
        return DbResult::success();
    InvoiceStore::SavedInvoice saved;
    return InvoiceStore::saveInvoice(fy, "26-27", d, saved);
}
} // namespace

// Lets a std::function be held in a QVariant, which addColumn and QFETCH need for the "save"
// column.
Q_DECLARE_METATYPE(FailingSave)

class TestFailedStatements : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test function and before each data row, so every row starts from the
        // same empty tables.
        TestDb::instance().reset();
        // The driver says so when it cannot free a statement of an aborted transaction.
        QTest::failOnWarning(QRegularExpression("Unable to free statement"));
    }

    void aFailedStatementEndsTheTransaction()
    {
        const int before = preparedStatements();
        {
            // The guard's scope ends at the closing brace, after commit has been tried.
            TransactionGuard tx;
            QSqlQuery q;
            QVERIFY(run(q, "INSERT INTO customers (name) VALUES (:n)", {{":n", "Before"}}).ok);
            QSqlQuery bad;
            // Refers to a column the table lacks, so this statement fails inside the open
            // transaction.
            const DbResult failed = execStatement(bad, "SELECT no_such_column FROM customers");
            QVERIFY(!failed.ok);
            // What still runs afterwards is never committed either.
            QVERIFY(run(q, "INSERT INTO customers (name) VALUES (:n)", {{":n", "After"}}).ok);
            // Commit reports failure and carries the failed statement's own error text, not a
            // separate one.
            const DbResult committed = tx.commit();
            QVERIFY(!committed.ok);
            QCOMPARE(committed.error, failed.error);
        }
        // Neither the insert before the failure nor the one after it survives.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM customers").toInt(), 0);
        // The queries prepared inside the failed transaction are no longer counted by the server.
        QCOMPARE(preparedStatements(), before);
    }

    void failedSaveLeavesNoPreparedStatement_data()
    {
        QTest::addColumn<FailingSave>("save");
        QTest::addColumn<QString>("reason");
        // Each row pairs a save with the refusal text that the save's error must contain.
        QTest::newRow("expense") << FailingSave(expenseSave) << "expenses are closed";
        QTest::newRow("purchase order") << FailingSave(orderSave) << "order lines are frozen";
        QTest::newRow("invoice") << FailingSave(invoiceSave) << "invoice lines are frozen";
    }
    void failedSaveLeavesNoPreparedStatement()
    {
        QFETCH(FailingSave, save);
        QFETCH(QString, reason);
        // Taken before save() runs, so the statements of its setup count against the comparison
        // too.
        const int before = preparedStatements();
        const DbResult r = save();
        QVERIFY(!r.ok);
        // The error may hold more than the refusal text; on failure the whole error is printed.
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        QCOMPARE(preparedStatements(), before);
    }
};

KORVANE_TEST(TestFailedStatements)
#include "tst_failed_statements.moc"
