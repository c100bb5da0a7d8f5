/*
 * Drives the customer master window against a freshly reset test database, finding its widgets by
 * object name through GridTest and clicking edit, update and cancel as a user would. The local
 * helpers insert customers with every optional column NULL unless named. They also read a stored
 * row back as texts, so NULL and empty can be told apart. PromptRecorder captures the message
 * boxes, so their kind, title and text can be compared. The tests cover the read-only sorted load
 * and the blank rows that edit mode adds. They also cover Update writing only new and changed
 * rows, skipping a row changed on another connection, and reporting a rejected row while the rest
 * still save.
 */
#include "grid_helpers.h"
#include "masters/master_customer_master.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QSqlQuery>
#include <QTest>

using namespace GridTest;

namespace {
// Inserts one customer and returns its new id; named() supplies every key the statement binds, so
// callers pass its result rather than a hand-built map.
int addCustomer(const QVariantMap &values)
{
    return TestDb::insertId("INSERT INTO customers (name, address, gst_no, type, phone, email, "
                            "website, vendor_id) VALUES (:name, :address, :gst, :type, :phone, "
                            ":email, :website, :vendor) RETURNING id",
                            values);
}

// The stored row as "column=value" texts, NULL shown as <null>.
QStringList stored(int id)
{
    // Reads the eight columns in the order the asserts list them; a failed query or an unknown id
    // yields the single text <missing>, so a comparison fails visibly instead of matching an empty
    // list.
    QSqlQuery q(TestDb::db());
    q.prepare("SELECT name, address, gst_no, type, phone, email, website, vendor_id "
              "FROM customers WHERE id = :id");
    q.bindValue(":id", id);
    QStringList out;
    if (!q.exec() || !q.next())
        return {"<missing>"};
    // Index 0 to 7 follows the SELECT list; a NULL becomes <null> so it never compares equal to an
    // empty string.
    for (int c = 0; c < 8; ++c)
        out << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
    return out;
}

// Every optional column bound as a null QVariant, so a customer made by named() has NULL there
// unless a caller overrides it.
const QVariantMap kNulls = {{"address", QVariant()}, {"gst", QVariant()}, {"type", QVariant()},
                            {"phone", QVariant()},   {"email", QVariant()}, {"website", QVariant()},
                            {"vendor", QVariant()}};

// Starts from kNulls, sets the name, then lets more overwrite or add keys; named("Alpha",
// {{"phone", "111"}}) gives phone 111 and leaves the other six optional columns NULL.
QVariantMap named(const QString &name, const QVariantMap &more = {})
{
    QVariantMap v = kNulls;
    v.insert("name", name);
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    return v;
}
} // namespace

class TestCustomerMaster : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a reset database so ids, row counts and the constraint added in
    // failingRowIsReportedAndOthersSave do not carry over.
    void init() { TestDb::instance().reset(); }

    void opensSortedReadOnlyAndEditAppendsBlankRow()
    {
        // Zenith is inserted first, so Alpha landing in row 0 shows the grid sorts by name, not by
        // insertion order.
        addCustomer(named("Zenith Tools", {{"type", "IGST"}}));
        const int alpha = addCustomer(named("Alpha Castings", {{"phone", "98450 11223"}}));
        master_customer_master w;
        auto *t = table(&w, "customerTable");
        QCOMPARE(w.windowTitle(), QString("Form"));
        QCOMPARE(t->columnCount(), 9);
        QCOMPARE(t->horizontalHeaderItem(8)->text(), QString("Avg Rating"));
        QCOMPARE(column(t, 0), QStringList({"Alpha Castings", "Zenith Tools"}));
        // A stored row carries its database id in column 0's UserRole; blank rows added in edit
        // mode carry 0.
        QCOMPARE(t->item(0, 0)->data(Qt::UserRole).toInt(), alpha);
        QCOMPARE(cell(t, 0, 4), QString("98450 11223"));
        QCOMPARE(cell(t, 0, 1), QString()); // NULL shows empty
        QCOMPARE(column(t, 8), QStringList({"Not rated", "Not rated"}));
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(label(&w, "editActive_lbl"), QString());
        QVERIFY(!w.findChild<QLabel *>("label_8")->pixmap().isNull());
        QVERIFY(!w.findChild<QLabel *>("label_11")->pixmap().isNull());

        // Two edit clicks give two blank rows: 2 stored + 2 = 4, and the current cell moves to the
        // last blank row's name column.
        click(&w, "edit_btn");
        click(&w, "edit_btn");
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->editTriggers(), QAbstractItemView::AllEditTriggers);
        QCOMPARE(label(&w, "editActive_lbl"),
                 QString("⚠ Edit Mode Active — make changes and click Update"));
        QCOMPARE(t->currentRow(), 3);
        QCOMPARE(t->currentColumn(), 0);
        QCOMPARE(t->item(3, 0)->data(Qt::UserRole).toInt(), 0);
        // A new row's type combo starts at Local and its rating cell reads Not rated like the
        // stored rows.
        QCOMPARE(cell(t, 3, 3), QString("Local"));
        QCOMPARE(cell(t, 3, 8), QString("Not rated"));
        QVERIFY(editable(t, 3, 0));
        // The rating column stays read-only in both new and stored rows even with every edit
        // trigger on.
        QVERIFY(!editable(t, 3, 8) && !editable(t, 0, 8));

        // Cancel drops the blank rows without a word.
        PromptRecorder prompts;
        // Cancel removes both blank rows and leaves edit mode; PromptRecorder records no message
        // box at all.
        click(&w, "cancel_btn");
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(label(&w, "editActive_lbl"), QString());
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(prompts.count(), 0);
    }

    void updateInsertsNewAndChangedRowsOnly()
    {
        const int alpha = addCustomer(named("Alpha Castings", {{"phone", "111"}}));
        const int zenith = addCustomer(named("Zenith Tools", {{"address", " Peenya "}, {"type", "IGST"}}));
        master_customer_master w;
        // Shown so the editor opened by typeInto is visible; openEditor only returns a visible
        // editor.
        w.show();
        auto *t = table(&w, "customerTable");
        PromptRecorder prompts;

        click(&w, "edit_btn");
        // Row 2 becomes the new customer while row 3 stays empty and is skipped, which is why two,
        // not three, are reported saved.
        click(&w, "edit_btn"); // the second blank row stays empty
        setCell(t, 2, 0, "  O'Brien & Sons  ");
        setCell(t, 2, 2, "29ABCDE1234F1Z5");
        // Alpha's phone is left in an open editor, so Update must take the editor's text before it
        // reads the cell.
        typeInto(t, 0, 4, " 222 "); // still in its editor when Update is clicked
        click(&w, "update_btn");

        // Two saved: the changed Alpha row and the new O'Brien row; the untouched Zenith row and
        // the empty blank row are not counted.
        QCOMPARE(prompts.dump(), QString("information Saved: 2 customer(s) saved."));
        // The changed row is written whole: trimmed, its NULLs as empty texts.
        QCOMPARE(stored(alpha), QStringList({"Alpha Castings", "", "", "", "222", "", "", ""}));
        // An untouched row is not rewritten (its blanks and NULLs stay).
        QCOMPARE(stored(zenith), QStringList({"Zenith Tools", " Peenya ", "<null>", "IGST", "<null>",
                                              "<null>", "<null>", "<null>"}));
        // The doubled quote escapes the apostrophe in SQL; finding the row by the bare name shows
        // the blanks around it were trimmed.
        const int obrien = TestDb::scalar("SELECT id FROM customers WHERE name = 'O''Brien & Sons'").toInt();
        // Fields left blank in a new row are stored as empty texts, not NULL, and the type takes
        // the combo default Local.
        QCOMPARE(stored(obrien),
                 QStringList({"O'Brien & Sons", "", "29ABCDE1234F1Z5", "Local", "", "", "", ""}));
        // Three rows in total, so the empty blank row was never inserted.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM customers").toInt(), 3);

        // Reloaded in name order, read mode, the blank row gone.
        QCOMPARE(column(t, 0), QStringList({"Alpha Castings", "O'Brien & Sons", "Zenith Tools"}));
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(label(&w, "editActive_lbl"), QString());

        // Update with nothing changed writes nothing and says nothing.
        prompts.clear();
        // A second Update with nothing changed raises no message box, and Zenith's padded address
        // is still untouched.
        click(&w, "update_btn");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(stored(zenith).at(1), QString(" Peenya "));

        // A stored customer whose name is cleared is neither updated nor deleted.
        setCell(t, 0, 0, "   ");
        // Alpha's phone changes too, but with its name blank the row is not written: the stored
        // phone stays 222 and the grid again shows the stored name.
        setCell(t, 0, 4, "999");
        click(&w, "update_btn");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(stored(alpha).at(4), QString("222"));
        QCOMPARE(cell(t, 0, 0), QString("Alpha Castings"));
    }

    void rowChangedElsewhereIsNotOverwritten()
    {
        const int alpha = addCustomer(named("Alpha Castings", {{"phone", "111"}}));
        const int zenith = addCustomer(named("Zenith Tools"));
        master_customer_master w;
        auto *t = table(&w, "customerTable");
        PromptRecorder prompts;

        // Another workstation edits Alpha after the grid was loaded.
        TEST_EXEC("UPDATE customers SET phone = '333' WHERE id = :id", {{"id", alpha}},
                  TestDb::other());
        // The other connection's edit came after the window loaded, so the grid still holds phone
        // 111 for Alpha when its email is changed.
        click(&w, "edit_btn");
        setCell(t, 0, 5, "alpha@example.in");
        setCell(t, 1, 5, "zenith@example.in");
        click(&w, "update_btn");

        // One information box for Zenith's save, then one warning that names only Alpha.
        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.requests.at(0).title, QString("Saved"));
        QCOMPARE(prompts.requests.at(0).text, QString("1 customer(s) saved."));
        QCOMPARE(prompts.requests.at(1).kind, PromptRequest::Warning);
        QCOMPARE(prompts.requests.at(1).title, QString("Error"));
        QVERIFY2(prompts.requests.at(1).text.contains("Alpha Castings: changed since the list was loaded"),
                 qPrintable(prompts.dump()));
        QVERIFY(!prompts.requests.at(1).text.contains("Zenith"));
        // Alpha keeps the other connection's phone 333 and its email stays NULL, so none of the
        // grid's values for that row were written.
        QCOMPARE(stored(alpha).mid(4, 2), QStringList({"333", "<null>"}));
        QCOMPARE(stored(zenith).at(5), QString("zenith@example.in"));
        QCOMPARE(cell(t, 0, 4), QString("333")); // the reload shows the other workstation's value
    }

    void failingRowIsReportedAndOthersSave()
    {
        addCustomer(named("Alpha Castings"));
        QSqlQuery alter(TestDb::db());
        // A check constraint makes the database reject one name, producing a per-row failure
        // inside a single Update.
        QVERIFY(alter.exec("ALTER TABLE customers ADD CONSTRAINT no_test_name "
                           "CHECK (name <> 'Rejected Ltd')"));
        master_customer_master w;
        auto *t = table(&w, "customerTable");
        PromptRecorder prompts;

        click(&w, "edit_btn");
        // Row 1 is the first blank row; the second edit click adds row 2, so one new row will
        // fail, one new row will succeed and one stored row has a changed website.
        setCell(t, 1, 0, "Rejected Ltd");
        click(&w, "edit_btn");
        setCell(t, 2, 0, "Bharat Forge Works");
        setCell(t, 0, 6, "www.alpha.in");
        click(&w, "update_btn");

        QCOMPARE(prompts.count(), 2);
        // Two saved: Bharat Forge Works and Alpha's website; the rejected row is left out of the
        // count.
        QCOMPARE(prompts.requests.at(0).text, QString("2 customer(s) saved."));
        const QString warning = prompts.requests.at(1).text;
        // The warning names the failed row and carries the database's error text, which mentions
        // the constraint.
        QVERIFY2(warning.contains("Rejected Ltd: ") && warning.contains("no_test_name"),
                 qPrintable(warning));
        // After the reload the rejected name is gone from the grid, since it was never stored.
        QCOMPARE(column(t, 0), QStringList({"Alpha Castings", "Bharat Forge Works"}));
        QCOMPARE(TestDb::scalar("SELECT website FROM customers WHERE name = 'Alpha Castings'").toString(),
                 QString("www.alpha.in"));
    }
};

KORVANE_TEST(TestCustomerMaster)
#include "tst_customer_master.moc"
