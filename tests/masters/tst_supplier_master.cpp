/*
 * Tests the supplier master window against a database that is reset before each test. Suppliers,
 * purchase orders and their rated lines are inserted by SQL, then the window is built and its
 * supplierTable is read and edited through the grid helpers. One test checks the average rating
 * column and its stars. One checks what Update stores: an untouched NULL stays NULL, while a
 * cleared text is stored as an empty string. One hosts both masters inside a plain widget and
 * closes them there.
 */
#include "grid_helpers.h"
#include "masters/master_item_master.h"
#include "masters/master_supplier_master.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace GridTest;

namespace {
// Inserts one supplier and returns its new id. The default phone is a null QVariant, and the Kumar
// row below expects that to be stored as SQL NULL.
int addSupplier(const QString &name, const QVariant &phone = QVariant())
{
    return TestDb::insertId("INSERT INTO suppliers (company_name, phone) VALUES (:n, :p) RETURNING id",
                            {{"n", name}, {"p", phone}});
}

// One purchase order of the supplier with a line per rating (a null rating: not rated).
void addOrder(int supplier, const QVariantList &ratings)
{
    // A function static is not touched by init(), so order numbers keep rising across tests and
    // stay distinct after each reset.
    static int number = 0;
    // Each call adds one order: the second call in a run gets po_no "PO/2".
    const int po = TestDb::insertId(
        "INSERT INTO purchase_orders (po_no, supplier_id) VALUES (:no, :s) RETURNING id",
        {{"no", QString("PO/%1").arg(++number)}, {"s", supplier}});
    // Adds one line per entry. A 0 and a null rating are both inserted, and neither raises a
    // supplier's average.
    for (const QVariant &rating : ratings)
        QVERIFY(TestDb::exec("INSERT INTO purchase_order_items (po_id, rating) VALUES (:po, :r)",
                             {{"po", po}, {"r", rating}}));
}
} // namespace

class TestSupplierMaster : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from an empty database, so the row order below depends only on the test's
    // own inserts.
    void init() { TestDb::instance().reset(); }

    void averageRatingWithStars()
    {
        addOrder(addSupplier("A Four Five"), {4, 5});
        const int b = addSupplier("B Three Seven");
        // B's two orders pool their lines and the 0 is left out, so (3 + 4 + 4) / 3 = 3.67, which
        // shows as 3.7.
        addOrder(b, {3, 4});
        addOrder(b, {4, 0}); // another order, one line not rated
        // C has no orders and D has only a 0 and a NULL; both are expected to show "0.0 " with no
        // stars.
        addSupplier("C No Orders");
        addOrder(addSupplier("D Unrated"), {0, QVariant()});
        // For E, 24 lines of 5 plus one of 4 give 124 / 25.
        QVariantList almostFive(24, 5);
        almostFive << 4; // 4.96, rounded by the server to 5.0
        addOrder(addSupplier("E Almost Five"), almostFive);

        master_supplier_master w;
        auto *t = table(&w, "supplierTable");
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QString("Supplier Name"));
        // Column 8 shows one decimal, a space, and as many stars as the whole part of the shown
        // value. 4.5 gives four stars, 3.7 gives three, and 5.0 (from 4.96) gives five, so the
        // stars follow the rounded figure.
        QCOMPARE(column(t, 8), QStringList({"4.5 ⭐⭐⭐⭐", "3.7 ⭐⭐⭐", "0.0 ", "0.0 ",
                                            "5.0 ⭐⭐⭐⭐⭐"}));
        // Edit mode makes the cells typeable except the rating, and adds a blank row 5 after the
        // five suppliers.
        click(&w, "edit_btn");
        QVERIFY(!editable(t, 0, 8));
        QVERIFY(editable(t, 0, 1));
        QCOMPARE(cell(t, 5, 8), QString("<none>")); // a new row has no rating cell
        QCOMPARE(cell(t, 5, 3), QString("Local"));
    }

    void nullStaysNullAndTextsRoundTrip()
    {
        const int kumar = addSupplier("Kumar Steel");               // NULL phone
        const int ravi = addSupplier("Ravi Metals", "080 2345 6789");
        master_supplier_master w;
        auto *t = table(&w, "supplierTable");
        PromptRecorder prompts;

        click(&w, "edit_btn");
        setCell(t, 0, 1, "Plot 4, KIADB");        // Kumar: address typed, phone left alone
        setCell(t, 1, 4, "");                     // Ravi: phone deleted
        setCell(t, 2, 0, "D'Souza Fabricators");  // new
        // One Update saves all three touched rows, the new one included, and raises a single
        // prompt.
        click(&w, "update_btn");

        QCOMPARE(prompts.dump(), QString("information Saved: 3 supplier(s) saved."));
        // Kumar's phone and email were never typed, so they stay NULL instead of becoming empty
        // strings.
        QVERIFY(TestDb::scalar("SELECT phone IS NULL AND email IS NULL FROM suppliers WHERE id = :id",
                               {{"id", kumar}}).toBool());
        QCOMPARE(TestDb::scalar("SELECT address FROM suppliers WHERE id = :id", {{"id", kumar}}).toString(),
                 QString("Plot 4, KIADB"));
        QVERIFY(TestDb::scalar("SELECT phone = '' FROM suppliers WHERE id = :id", {{"id", ravi}}).toBool());
        // The new row is stored with an empty address and type 'Local'. The doubled quote is SQL's
        // escape for the apostrophe.
        QVERIFY(TestDb::scalar("SELECT address = '' AND type = 'Local' FROM suppliers "
                               "WHERE company_name = 'D''Souza Fabricators'").toBool());
        // After saving, the table reloads sorted by name, so the new supplier comes first. With no
        // orders it shows "0.0 ".
        QCOMPARE(column(t, 0), QStringList({"D'Souza Fabricators", "Kumar Steel", "Ravi Metals"}));
        QCOMPARE(cell(t, 0, 8), QString("0.0 "));
    }

    // The purchase order shows both masters inside itself and reloads its
    // lists when one is destroyed.
    void mastersWorkAsChildWidgets()
    {
        addSupplier("Kumar Steel");
        TEST_EXEC("INSERT INTO raw_material_items (name, uom, rate, tax_percent) VALUES ('Bolt', 'Nos', 5, 18)");
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        // With the host as parent, both masters are embedded widgets, not top-level windows.
        auto *suppliers = new master_supplier_master(&host);
        auto *items = new master_item_master(&host);
        layout->addWidget(suppliers);
        layout->addWidget(items);
        // Close must then delete the supplier master; the spy and the QPointer below check that.
        suppliers->setAttribute(Qt::WA_DeleteOnClose);
        host.show();
        QVERIFY(!suppliers->isWindow() && !items->isWindow());
        QVERIFY(suppliers->isVisible());
        QCOMPARE(column(table(suppliers, "supplierTable"), 0), QStringList({"Kumar Steel"}));
        QCOMPARE(column(table(items, "item_table"), 0), QStringList({"Bolt"}));

        QPointer<QWidget> guard(suppliers);
        QSignalSpy destroyed(suppliers, &QObject::destroyed);
        click(suppliers, "close_btn");
        // Deletion may be deferred to the event loop, so the test accepts a signal already seen or
        // waits up to a second for it.
        QVERIFY(destroyed.count() == 1 || destroyed.wait(1000));
        QVERIFY(guard.isNull());
        // The item master has no delete-on-close, so Close only hides it and the host stays shown.
        click(items, "close_btn");
        QVERIFY(!items->isVisible());
        QVERIFY(host.isVisible());
    }
};

KORVANE_TEST(TestSupplierMaster)
#include "tst_supplier_master.moc"
