/*
 * Checks the database schema in the PostgreSQL test database reached through TestDb. Every listed
 * table must expose its columns, the seed rows must hold their values, and defaults, unique keys
 * and unconstrained payment references must behave as tested. Column presence is read from
 * information_schema, so extra columns pass and only missing ones fail. initTestCase makes the
 * database available before any slot. defaultsAndKeys resets it first and then counts only the
 * rows it inserts.
 */
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QSqlQuery>
#include <QTest>

// db/schema.sql holds every table and column the program reads or writes,
// with the defaults and seed rows it relies on.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    // The instance is requested only so the database exists before the first slot; the returned
    // object is not kept.
    void initTestCase() { TestDb::instance(); }

    // Each row names a table and, in one space-separated string, the columns that must exist in
    // it.
    void tablesHaveTheirColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // The table name is the row tag, so a failure names its table. Splitting on single spaces
        // means the joined column strings must not hold doubled spaces, or an empty name would be
        // looked up.
        auto row = [](const char *table, const QString &cols) {
            QTest::newRow(table) << QString::fromLatin1(table) << cols.split(QLatin1Char(' '));
        };
        row("financial_years", "id fy_label start_date end_date");
        row("company_settings", "id company_name address gst phone email website");
        row("bank_details", "id bank_name account_no ifsc_code branch");
        row("invoice_settings", "id use_prefix prefix use_fy fy_format separator use_suffix suffix "
                                "start_number current_number fy_position");
        row("modules", "module_name is_enabled");
        row("users", "id username password_hash role is_active");
        row("user_permissions", "user_id page_name is_allowed");
        row("customers", "id name address gst_no type phone email website vendor_id opening_balance");
        row("suppliers", "id company_name address gst_no type phone email website vendor_id "
                         "opening_balance");
        row("raw_material_items", "id name code uom rate tax_percent");
        row("stock", "id item_id min_stock current_stock last_updated");
        row("invoices", "id invoice_no customer_id fy_id date sub_total cgst sgst igst grand_total "
                        "is_cancelled is_deleted");
        row("invoice_items", "id invoice_id item_id item_name hsn_code uom qty rate amount tax_percent");
        row("invoice_payments", "id invoice_id customer_id paid_amount tds_amount net_amount "
                                "paid_date mode reference payment_ref");
        row("estimates", "id estimate_no customer_name phone address fy_id date total_amount "
                         "reduce_stock is_deleted");
        row("estimate_items", "estimate_id item_name item_id qty uom rate total");
        row("purchases", "id purchase_no supplier_id fy_id date total_amount is_deleted");
        row("purchase_items", "id purchase_id item_id qty rate amount tax_percent");
        row("purchase_payments", "id purchase_id supplier_id paid_amount tds_amount net_amount "
                                 "paid_date mode reference payment_ref");
        row("purchase_orders", "id po_no supplier_id fy_id date po_agnt_quote pay_terms mop delivery "
                               "special grand_total target_date status is_deleted");
        row("purchase_order_items",
            "id po_id item_id specification current_stock order_qty uom rate base_amount tax_percent "
            "cgst sgst igst line_total received_qty target_date arrived_date invoice_no balance_qty "
            "reason_delay rating status");
        row("outsource_dc", "id dc_no date supplier_id fy_id status material_value target_date "
                            "process is_deleted");
        row("outsource_dc_items", "id dc_id item_id item_name uom issued_qty received_qty "
                                  "balance_qty rate amount");
        row("outsource_grn", "id grn_no date dc_id supplier_id fy_id quality_remarks supplier_rating "
                             "status supplier_invoice_no supplier_invoice_date "
                             "supplier_invoice_amount is_deleted");
        row("outsource_grn_items", "grn_id dc_item_id item_id item_name uom issued_qty received_qty "
                                   "rejected_qty");
        row("outsource_payments", "id grn_id supplier_id paid_amount tds_amount net_amount "
                                  "paid_date mode reference payment_ref");
        row("expenses", "id date heading details debit_amount credit_amount fy_id");
        row("expense_headings", "name");
    }

    void tablesHaveTheirColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QSqlQuery q;
        // Only the public schema is searched. A table that is missing altogether returns no rows,
        // so its first column already fails.
        q.prepare("SELECT column_name FROM information_schema.columns "
                  "WHERE table_schema = 'public' AND table_name = :t");
        q.bindValue(":t", table);
        QVERIFY(q.exec());
        QStringList present;
        while (q.next())
            present << q.value(0).toString();
        // QVERIFY2 leaves the slot at its first failure, so the message names one missing column
        // as "table.column".
        for (const QString &c : columns)
            QVERIFY2(present.contains(c), qPrintable(table + "." + c + " is missing"));
    }

    void seedRowsArePresent()
    {
        // The seeded company row must have id 1.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM company_settings WHERE id = 1").toInt(), 1);
        QSqlQuery q;
        // The indexes below follow this SELECT list: 0 use_prefix, 1 prefix, 3 fy_format, 4
        // separator, 5 use_suffix, 7 start_number, 8 current_number and 9 fy_position. use_fy and
        // suffix are fetched but not compared.
        QVERIFY(q.exec("SELECT use_prefix, prefix, use_fy, fy_format, separator, use_suffix, suffix, "
                       "start_number, current_number, fy_position FROM invoice_settings WHERE id = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toBool(), true);
        QCOMPARE(q.value(1).toString(), QString("INV"));
        QCOMPARE(q.value(3).toString(), QString("26-27"));
        QCOMPARE(q.value(4).toString(), QString("/"));
        QCOMPARE(q.value(5).toBool(), false);
        QCOMPARE(q.value(7).toInt(), 1);
        QCOMPARE(q.value(8).toInt(), 1);
        QCOMPARE(q.value(9).toString(), QString("After Prefix"));
        // Ordering string_agg by name gives one fixed comma-joined text, so any extra or missing
        // enabled module changes it.
        QCOMPARE(TestDb::scalar("SELECT string_agg(module_name, ',' ORDER BY module_name) FROM modules "
                                "WHERE is_enabled").toString(),
                 QString("Expenses,Outsource,Purchase,Salary,Sales"));
        // The first login and the financial years come from the set-up script, not the schema.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM users").toInt(), 0);
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM financial_years").toInt(), 0);
        // New rows after the seeds get fresh keys.
        QVERIFY(TestDb::exec("INSERT INTO invoice_settings (prefix) VALUES ('X')"));
        QVERIFY(TestDb::exec("INSERT INTO company_settings (company_name) VALUES ('X')"));
    }

    void defaultsAndKeys()
    {
        // Starts from a reset database so the counts and single-row scalars below see only what
        // this slot inserts.
        TestDb::instance().reset();
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        QVERIFY(fy > 0);
        // insertId runs the INSERT ... RETURNING id and gives back the new key. Every other
        // customer column is left to its default.
        const int cust = TestDb::insertId("INSERT INTO customers (name) VALUES ('A') RETURNING id");
        const int inv = TestDb::insertId("INSERT INTO invoices (invoice_no, customer_id, fy_id) "
                                         "VALUES ('INV/26-27/0001', :c, :f) RETURNING id",
                                         {{"c", cust}, {"f", fy}});
        QVERIFY(inv > 0);
        // Concatenating the two booleans as text checks both defaults in one value; each must be
        // false.
        QCOMPARE(TestDb::scalar("SELECT is_cancelled::text || is_deleted::text FROM invoices").toString(),
                 QString("falsefalse"));
        // The same number twice in a year is refused; in another year it is fine.
        QVERIFY(!TestDb::exec("INSERT INTO invoices (invoice_no, fy_id) VALUES ('INV/26-27/0001', :f)",
                              {{"f", fy}}));
        const int fy2 = TestDb::addYear("27-28", QDate(2027, 4, 1), QDate(2028, 3, 31));
        QVERIFY(TestDb::exec("INSERT INTO invoices (invoice_no, fy_id) VALUES ('INV/26-27/0001', :f)",
                             {{"f", fy2}}));

        const int item = TestDb::insertId(
            "INSERT INTO raw_material_items (name, rate, tax_percent) VALUES ('Bolt', 12.3456, 2.5) "
            "RETURNING id");
        // rate keeps all four decimals given (12.3456), and ROUND(rate, 2) gives 12.35.
        QCOMPARE(TestDb::scalar("SELECT rate::text FROM raw_material_items").toString(), QString("12.3456"));
        QCOMPARE(TestDb::scalar("SELECT ROUND(rate, 2)::text FROM raw_material_items").toString(),
                 QString("12.35"));
        // A NULL current_stock is accepted, but a second stock row for the same item is refused,
        // so item_id is unique in stock.
        QVERIFY(TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, 0, NULL)",
                             {{"i", item}}));
        QVERIFY(!TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, 0, 0)",
                              {{"i", item}}));

        const int po = TestDb::insertId("INSERT INTO purchase_orders (po_no, fy_id) VALUES ('PO/26-27/0001', :f) "
                                        "RETURNING id", {{"f", fy}});
        // A new purchase order defaults to status "Open" and is_deleted false, read together as
        // "Openfalse".
        QCOMPARE(TestDb::scalar("SELECT status || is_deleted::text FROM purchase_orders WHERE id = :i",
                                {{"i", po}}).toString(),
                 QString("Openfalse"));
        const int dc = TestDb::insertId("INSERT INTO outsource_dc (dc_no, fy_id) VALUES ('DC/26-27/0001', :f) "
                                        "RETURNING id", {{"f", fy}});
        QVERIFY(TestDb::exec("INSERT INTO outsource_dc_items (dc_id, issued_qty) VALUES (:d, 5)", {{"d", dc}}));
        // received_qty defaults to 0 when only issued_qty is given.
        QCOMPARE(TestDb::scalar("SELECT received_qty::int FROM outsource_dc_items").toInt(), 0);

        // Payment rows may point at documents that were hard-deleted.
        QVERIFY(TestDb::exec("INSERT INTO invoice_payments (invoice_id, paid_amount) VALUES (999999, 1)"));
        // 999999 matches no row in the reset database, and each insert still succeeds.
        QVERIFY(TestDb::exec("INSERT INTO purchase_payments (purchase_id, paid_amount) VALUES (999999, 1)"));
        QVERIFY(TestDb::exec("INSERT INTO outsource_payments (grn_id, paid_amount) VALUES (999999, 1)"));

        // ON CONFLICT DO NOTHING makes the repeated 'RENT' a successful no-op, so the table holds
        // one row and name must be unique.
        QVERIFY(TestDb::exec("INSERT INTO expense_headings (name) VALUES ('RENT') ON CONFLICT DO NOTHING"));
        QVERIFY(TestDb::exec("INSERT INTO expense_headings (name) VALUES ('RENT') ON CONFLICT DO NOTHING"));
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM expense_headings").toInt(), 1);

        // addUser returns the new user's id. One permission row per user and page is allowed, so
        // the repeated insert fails.
        const int user = TestDb::addUser("clerk", "pw", "user");
        QVERIFY(TestDb::exec("INSERT INTO user_permissions (user_id, page_name, is_allowed) VALUES (:u, 'Sales Entry', TRUE)",
                             {{"u", user}}));
        QVERIFY(!TestDb::exec("INSERT INTO user_permissions (user_id, page_name, is_allowed) VALUES (:u, 'Sales Entry', TRUE)",
                              {{"u", user}}));
        // Usernames are unique, and so are module names: 'Sales' is already among the seeded
        // modules.
        QVERIFY(!TestDb::exec("INSERT INTO users (username, role) VALUES ('clerk', 'user')"));
        QVERIFY(!TestDb::exec("INSERT INTO modules (module_name) VALUES ('Sales')"));
    }
};

KORVANE_TEST(TestSchema)
#include "tst_schema.moc"
