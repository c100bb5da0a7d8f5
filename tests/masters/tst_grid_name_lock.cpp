/*
 * Runs a document transaction on another workstation's connection that takes NameLock on a name,
 * then saves a grid row with that name through the customer, supplier or item store. A promise
 * makes the main thread start saving only once the lock is held. The worker then polls until it
 * sees exactly one connection waiting on locks and returns. The test passes when the worker saw
 * that wait and the save wrote one row with nothing refused.
 */
#include "common/namelock.h"
#include "masters/customer_store.h"
#include "masters/item_store.h"
#include "masters/supplier_store.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QTest>
#include <QThread>
#include <future>

// Registered so NameLock::Table can serve as a QTest data column.
Q_DECLARE_METATYPE(NameLock::Table)

// A master grid that writes a name waits while a document on another
// workstation holds that name's lock, so the document's look-up and insert
// are over before the grid's row appears.
class TestGridNameLock : public QObject {
    Q_OBJECT

private slots:
    void init() { TestDb::instance().reset(); }

    void writingANameWaitsForItsLock_data()
    {
        QTest::addColumn<NameLock::Table>("table");
        QTest::addColumn<bool>("rename");
        // Three rows save a new name, one per table; the fourth renames an existing item to the
        // locked name.
        QTest::newRow("new customer") << NameLock::Table::Customers << false;
        QTest::newRow("new supplier") << NameLock::Table::Suppliers << false;
        QTest::newRow("new item") << NameLock::Table::Items << false;
        QTest::newRow("item renamed") << NameLock::Table::Items << true;
    }
    void writingANameWaitsForItsLock()
    {
        QFETCH(NameLock::Table, table);
        QFETCH(bool, rename);
        const QString name = QStringLiteral("NEW WORKS");

        // The document's workstation: it holds the name until the grid waits for it.
        std::promise<void> held;
        auto document = Workstations::run([&held, table, name](QSqlDatabase db) {
            TransactionGuard tx(db);
            const DbResult locked = NameLock::take({{table, name}}, db);
            // Signalled whether or not the lock was taken, so the main thread never waits forever;
            // a failed take is then returned as the worker's result.
            held.set_value();
            if (!locked)
                return locked;
            // Polls up to 1000 times at 10 ms apart, about ten seconds, for exactly one connection
            // blocked on a lock, which should be the grid's save.
            for (int tries = 0; tries < 1000; ++tries) {
                if (Workstations::waitingForLocks(db) == 1)
                    return DbResult::success();
                QThread::msleep(10);
            }
            return DbResult::failure(QStringLiteral("the grid did not wait"));
        });
        // The save begins only after the lock is held, so it has to block on it rather than race
        // ahead.
        held.get_future().wait();

        GridSaveReport report;
        if (table == NameLock::Table::Items) {
            ItemStore::ItemEdit row;
            row.now.name = name;
            if (rename) {
                // For a rename the item already exists as OLD WORKS and loaded and now share its
                // id, so the save changes an existing row's name instead of inserting.
                row.loaded.id = TestDb::insertId(
                    "INSERT INTO raw_material_items (name) VALUES ('OLD WORKS') RETURNING id");
                row.loaded.name = QStringLiteral("OLD WORKS");
                row.now.id = row.loaded.id;
            }
            // Expected to block here until the worker lets go of the lock.
            report = ItemStore::save({row});
        } else {
            PartyEdit row;
            row.now.name = name;
            report = table == NameLock::Table::Customers ? CustomerStore::save({row})
                                                         : SupplierStore::save({row});
        }
        // Joins the worker; its result says whether it saw the save waiting, and its error text is
        // printed if not.
        const DbResult waited = document.get();
        QVERIFY2(waited, qPrintable(waited.error));
        QCOMPARE(report.notSaved, QStringList());
        QCOMPARE(report.written, 1);
    }
};

KORVANE_TEST(TestGridNameLock)
#include "tst_grid_name_lock.moc"
