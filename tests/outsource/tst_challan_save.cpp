/*
 * Covers saving, updating, deleting and status changes of outsource delivery challans through the
 * challan window, and numbering through ChallanStore::saveChallan called directly. Tests type into
 * the form, click its buttons and record every prompt. They then compare database rows, read as
 * pipe-joined text, against expected values. A second connection, TestDb::other, acts as another
 * workstation: it changes rows behind the loaded form or holds the year's series lock. Each test
 * starts on a fresh financial year and resets the fixed clock afterwards.
 */
#include "challan_window.h"
#include "common/serieslock.h"
#include "outsource/challan_store.h"
#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testregistry.h"
#include "support/workstations.h"


using namespace ChallanTest;

namespace {
// Row count of a table. The argument is pasted into the SQL, so callers can append a WHERE clause,
// as deleting does with "outsource_dc WHERE is_deleted".
int count(const QString &table)
{
    return TestDb::scalar("SELECT count(*) FROM " + table).toInt();
}

// Reads challan lines in insertion order. trim_scale drops trailing zeros, so 2.500 compares as
// 2.5 and 0.000 as 0.
const char *kLines = "SELECT item_name, uom, trim_scale(issued_qty)::text, "
                     "trim_scale(received_qty)::text, trim_scale(balance_qty)::text, "
                     "trim_scale(rate)::text, trim_scale(amount)::text FROM outsource_dc_items "
                     "ORDER BY id";

// A goods receipt of a challan; deleted ones no longer hold it.
void addReceipt(int fyId, int dcId, int supplierId, bool deleted)
{
    // The receipt number is built from the challan id and the deleted flag, so a live and a
    // deleted receipt of one challan get distinct numbers.
    TEST_EXEC("INSERT INTO outsource_grn (grn_no, date, dc_id, supplier_id, fy_id, status, "
              "is_deleted) VALUES (:no, '2026-12-01', :dc, :s, :fy, 'Partial', :x)",
              {{"no", QString("GRN/%1/%2").arg(dcId).arg(deleted)}, {"dc", dcId},
               {"s", supplierId}, {"fy", fyId}, {"x", deleted}});
}

// A minimal draft for direct store calls: dated today, target ten days later, only a supplier
// name, and one line of 1 Nos Shaft at rate 5.
ChallanStore::ChallanDraft draft(const QString &supplier)
{
    ChallanStore::ChallanDraft d;
    d.date = kToday;
    d.targetDate = kToday.addDays(10);
    d.supplier.name = supplier;
    d.lines = {{"Shaft", 1, "Nos", 5}};
    return d;
}
} // namespace

class TestChallanSave : public QObject {
    Q_OBJECT

    int fy = 0;

private slots:
    void init() { fy = freshYear(); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void supplierNameNeeded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank") << "";
        QTest::newRow("spaces") << "   ";
    }
    // Blank and all-spaces names are both refused. Nothing may reach the challan, supplier or item
    // tables.
    void supplierNameNeeded()
    {
        QFETCH(QString, name);
        PromptRecorder prompts;
        Window win(fy);
        win.edit("supplierNameEdit")->setText(name);
        win.typeLine(0, "Shaft", "1", "5");
        win.click("save_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please enter supplier name."));
        QCOMPARE(count("outsource_dc") + count("suppliers") + count("raw_material_items"), 0);
    }

    void saveWritesSupplierItemsChallanAndLines()
    {
        // An existing item with code 7318 and tax 18. The save overwrites its uom and rate with
        // the line's values but keeps its code and tax.
        addItem("Known Item", "7318", "Nos", 18, 99);
        PromptRecorder prompts;
        Window win(fy);
        // Surrounding spaces are trimmed from the name and from the process before storing.
        win.edit("supplierNameEdit")->setText("  New Works  ");
        win.edit("gstEdit")->setText("27AAACN1234F1Z5");
        win.address()->setPlainText("4 Dock Road\nMumbai");
        win.edit("phoneEdit")->setText("022-4455");
        win.edit("vendorEdit")->setText("JW-07");
        win.edit("valueEdit")->setText("1250.5");
        win.edit("process_edit")->setText(" Zinc plating ");
        win.date("dc_date_edit")->setDate(QDate(2026, 12, 10));
        win.typeLine(0, "New Item", "2.5", "15");
        win.combo(0, Unit)->setCurrentText("Kgs");
        win.typeLine(1, "Known Item", "3", "0");
        win.combo(1, Unit)->setCurrentText("Bags");
        win.click("save_btn");

        QCOMPARE(prompts.dump(),
                 QString("information Saved: DC DC/26-27/0001 saved successfully."));
        QCOMPARE(rowsOf("SELECT company_name, gst_no, address, phone, vendor_id, email, type, "
                        "website, opening_balance FROM suppliers"),
                 QStringList({"New Works|27AAACN1234F1Z5|4 Dock Road\nMumbai|022-4455|"
                              "JW-07||||"}));
        // The known item takes the line's Bags and rate 0. The new item is created with Kgs and
        // rate 15 and no code or tax.
        QCOMPARE(rowsOf("SELECT name, code, uom, trim_scale(rate)::text, tax_percent FROM "
                        "raw_material_items ORDER BY id"),
                 QStringList({"Known Item|7318|Bags|0|18", "New Item||Kgs|15|"}));
        // The target date is the challan date plus ten days, so 10 Dec gives 20 Dec. A new challan
        // starts Open and not deleted.
        QCOMPARE(rowsOf(QString("SELECT dc_no, date, s.company_name, fy_id = %1, status, "
                                "trim_scale(material_value)::text, target_date, process, "
                                "is_deleted FROM outsource_dc dc JOIN suppliers s "
                                "ON s.id = dc.supplier_id")
                            .arg(fy)),
                 QStringList({"DC/26-27/0001|2026-12-10|New Works|true|Open|1250.5|"
                              "2026-12-20|Zinc plating|false"}));
        // Amount is issued qty times rate, 2.5×15 = 37.5. Balance equals issued while nothing has
        // been received.
        QCOMPARE(rowsOf(kLines), QStringList({"New Item|Kgs|2.5|0|2.5|15|37.5",
                                              "Known Item|Bags|3|0|3|0|0"}));
        // Each line links to the item master row that has the same name.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM outsource_dc_items d JOIN "
                                "raw_material_items r ON r.id = d.item_id AND r.name = d.item_name")
                     .toInt(),
                 2);

        // Reloaded and cleared: the list, the supplier completer and filter,
        // and the next number.
        QCOMPARE(win.listRows(), QList<QStringList>({{"DC/26-27/0001", "10-12-2026", "New Works",
                                                      "Open"}}));
        // The new supplier appears in the list's company filter straight after the save.
        QCOMPARE(win.get<QComboBox>("company_combo")->itemText(1), QString("New Works"));
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0002"));
        // All five supplier fields are emptied once the save completes.
        QCOMPARE(win.supplier(), QStringList({"", "", "", "", ""}));
        QCOMPARE(win.itemEdit(0)->text(), QString());
        QCOMPARE(win.buttons(), QString("Save"));
        // Typing "new" offers the saved supplier in the completer, and choosing it fills the other
        // supplier fields back in.
        pick(win.edit("supplierNameEdit"), "new", "New Works");
        QCOMPARE(win.edit("phoneEdit")->text(), QString("022-4455"));
    }

    void knownSupplierIsNotChanged()
    {
        addSupplier("ACME", "27AAACA0001A1Z1", "Old Road", "111", "V-1");
        PromptRecorder prompts;
        Window win(fy);
        win.edit("supplierNameEdit")->setText("ACME");
        win.edit("gstEdit")->setText("29ZZZZZ9999Z9Z9");
        win.address()->setPlainText("New Road");
        win.edit("phoneEdit")->setText("222");
        win.edit("vendorEdit")->setText("V-2");
        win.click("save_btn");
        // Only the success prompt appears. The typed GST, address, phone and vendor code are not
        // written over the stored supplier.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(rowsOf("SELECT company_name, gst_no, address, phone, vendor_id FROM suppliers"),
                 QStringList({"ACME|27AAACA0001A1Z1|Old Road|111|V-1"}));
        // Only empty rows: a header without lines; an empty value is 0.
        QCOMPARE(rowsOf("SELECT trim_scale(material_value)::text FROM outsource_dc"),
                 QStringList({"0"}));
        QCOMPARE(count("outsource_dc_items"), 0);
    }

    void failingLineLeavesNothing()
    {
        // A trigger rejects any line named Second, forcing a failure partway through the line
        // inserts after First went in.
        QVERIFY(TestDb::ddl("CREATE FUNCTION refuse_second() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN IF NEW.item_name = 'Second' THEN RAISE EXCEPTION "
                            "'second line refused'; END IF; RETURN NEW; END $$"));
        QVERIFY(TestDb::ddl("CREATE TRIGGER refuse BEFORE INSERT ON outsource_dc_items "
                            "FOR EACH ROW EXECUTE FUNCTION refuse_second()"));
        PromptRecorder prompts;
        Window win(fy);
        win.edit("supplierNameEdit")->setText("New Works");
        win.typeLine(0, "First", "1", "5");
        win.typeLine(1, "Second", "2", "5");
        win.click("save_btn");

        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("second line refused"), qPrintable(prompts.dump()));
        // The failure rolls back the whole save: no challan, new supplier or new item remains.
        QCOMPARE(count("outsource_dc") + count("suppliers") + count("raw_material_items"), 0);
        // The form is kept for another try.
        QCOMPARE(win.edit("supplierNameEdit")->text(), QString("New Works"));
        QCOMPARE(win.itemEdit(1)->text(), QString("Second"));
        // The failed save does not use up the number.
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0001"));
        QCOMPARE(win.buttons(), QString("Save"));
    }

    void numbersAtSave()
    {
        const int acme = addSupplier("ACME");
        // A number stored ahead of the count is skipped; a deleted challan still counts.
        addChallan(fy, "DC/26-27/0002", kToday, acme, "Open", true);
        ChallanStore::SavedChallan saved;
        DbResult r = ChallanStore::saveChallan(fy, "26-27", draft("ACME"), saved);
        QVERIFY2(r, qPrintable(r.error));
        QCOMPARE(saved.dcNo, QString("DC/26-27/0003"));

        // Two workstations at once wait for the year's lock and get their own numbers.
        TransactionGuard busy(TestDb::other());
        // The other connection takes the year's delivery challan lock inside an open transaction,
        // so both saves below must wait for it.
        QVERIFY(SeriesLock::take(SeriesLock::Series::DeliveryChallan, fy, TestDb::other()));
        const int year = fy;
        auto save = [year](QSqlDatabase db) {
            ChallanStore::SavedChallan s;
            return ChallanStore::saveChallan(year, "26-27", draft("ACME"), s, db);
        };
        // Both saves start while the lock is held. Each must succeed with its own number, giving
        // 0004 and 0005 after the existing 0002 and 0003.
        const auto [a, b] = Workstations::twoAtOnce(busy, save);
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));
        QCOMPARE(rowsOf("SELECT dc_no FROM outsource_dc ORDER BY dc_no"),
                 QStringList({"DC/26-27/0002", "DC/26-27/0003", "DC/26-27/0004",
                              "DC/26-27/0005"}));
        // Every save reuses the existing ACME supplier instead of adding one.
        QCOMPARE(count("suppliers"), 1);
    }

    void updateRewritesHeaderAndLines()
    {
        const int acme = addSupplier("ACME");
        addSupplier("ZEN WORKS");
        const int dc = addChallan(fy, "DC/26-27/0007", QDate(2026, 11, 1), acme, "Partial");
        addLine(dc, "Shaft", 2, "Kgs", 15);
        addLine(dc, "Plate", 1, "Nos", 40);
        addItem("Plate", "", "Nos", 0, 40);
        PromptRecorder prompts;
        Window win(fy);

        // Nothing loaded.
        QMetaObject::invokeMethod(&win.w, "onUpdate");
        // With no challan loaded, the slot refuses before changing anything.
        QCOMPARE(prompts.dump(), QString("warning Error: No DC selected to update."));
        prompts.clear();

        win.choose("DC/26-27/0007");
        win.edit("supplierNameEdit")->setText("ZEN WORKS");
        win.edit("valueEdit")->setText("900");
        win.edit("process_edit")->setText("Hardening");
        win.date("dc_date_edit")->setDate(QDate(2026, 11, 3));
        // Clearing row 0 drops the Shaft line. Row 1 keeps Plate 1×40, row 2 adds Plate 4×41 = 164
        // and row 3 adds Unknown 1×2 = 2.
        win.itemEdit(0)->clear();
        win.typeLine(2, "Plate", "4", "41");
        win.typeLine(3, "Unknown", "1", "2");
        win.click("update_btn");

        QCOMPARE(prompts.dump(), QString("information Updated: DC updated successfully."));
        // The supplier switches to the existing ZEN WORKS and the status stays Partial. The target
        // date follows the new date: 3 Nov plus ten days is 13 Nov.
        QCOMPARE(rowsOf(QString("SELECT dc_no, date, s.company_name, status, fy_id = %1, "
                                "trim_scale(material_value)::text, target_date, process "
                                "FROM outsource_dc dc JOIN suppliers s ON s.id = dc.supplier_id")
                            .arg(fy)),
                 QStringList({"DC/26-27/0007|2026-11-03|ZEN WORKS|Partial|true|900|"
                              "2026-11-13|Hardening"}));
        // The form's rows replace all old lines in order. Received is reset to 0 and balance
        // equals issued.
        QCOMPARE(rowsOf(kLines), QStringList({"Plate|Nos|1|0|1|40|40",
                                              "Plate|Nos|4|0|4|41|164",
                                              "Unknown|Nos|1|0|1|2|2"}));
        // Update writes no master: the item keeps its rate, the unknown name stays text.
        QCOMPARE(rowsOf("SELECT d.item_name, r.name, trim_scale(r.rate)::text FROM "
                        "outsource_dc_items d LEFT JOIN raw_material_items r ON r.id = d.item_id "
                        "ORDER BY d.id"),
                 QStringList({"Plate|Plate|40", "Plate|Plate|40", "Unknown||"}));
        QCOMPARE(count("raw_material_items"), 1);
        QCOMPARE(win.buttons(), QString("Save"));
        // The next number follows the count of the year's challans, not the highest stored number:
        // the one challan, DC/26-27/0007, gives 0002.
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0002"));
    }

    void updateRefusals()
    {
        const int acme = addSupplier("ACME");
        const int dc = addChallan(fy, "DC/1", kToday, acme);
        addLine(dc, "Shaft", 2, "Kgs", 15);
        addReceipt(fy, dc, acme, true); // a deleted receipt holds nothing
        PromptRecorder prompts;
        Window win(fy);
        // A snapshot of the lines, used to show that each refused update leaves them untouched.
        const QStringList before = rowsOf("SELECT * FROM outsource_dc_items");

        // A supplier name that matches none: Update creates no supplier.
        win.choose("DC/1");
        win.edit("supplierNameEdit")->setText("Nobody Works");
        win.click("update_btn");
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("\"Nobody Works\" is not in the supplier master"),
                 qPrintable(prompts.dump()));
        // Only ACME remains, because Update never creates a supplier.
        QCOMPARE(count("suppliers"), 1);

        // A live receipt: its lines point to the challan's lines.
        addReceipt(fy, dc, acme, false);
        win.edit("supplierNameEdit")->setText("ACME");
        win.typeLine(0, "Shaft", "9", "15");
        // A receipt that is not deleted blocks the update, even for a plain quantity change.
        win.click("update_btn");
        QVERIFY2(prompts.last().text.contains("has goods receipts"), qPrintable(prompts.dump()));
        QCOMPARE(rowsOf("SELECT * FROM outsource_dc_items"), before);

        // Deleted on another workstation since it was loaded.
        TEST_EXEC("DELETE FROM outsource_grn");
        // Soft-deleted through the second connection after the form loaded it.
        TEST_EXEC("UPDATE outsource_dc SET is_deleted = TRUE", {}, TestDb::other());
        win.click("update_btn");
        QVERIFY2(prompts.last().text.contains("no longer exists or has been deleted"),
                 qPrintable(prompts.dump()));
        QCOMPARE(rowsOf("SELECT * FROM outsource_dc_items"), before);
        // None of the three refusals reported success.
        QCOMPARE(prompts.countOf("Updated"), 0);
        // The form keeps the loaded challan's buttons after every refusal.
        QCOMPARE(win.buttons(), QString("Update Delete Print"));
    }

    void deleting()
    {
        const int acme = addSupplier("ACME");
        const int dc = addChallan(fy, "DC/1", kToday, acme);
        addLine(dc, "Shaft", 2, "Kgs", 15);
        addChallan(fy, "DC/2", kToday, acme);
        addReceipt(fy, dc, acme, false);
        PromptRecorder prompts;
        Window win(fy);

        // With nothing loaded the slot warns without asking for confirmation.
        QMetaObject::invokeMethod(&win.w, "onDelete");
        QCOMPARE(prompts.dump(), QString("warning Error: No DC selected to delete."));

        win.choose("DC/1");
        prompts.clear();
        // Answering No to the confirmation leaves the challan untouched.
        prompts.answerButton(QMessageBox::No);
        win.click("delete_btn");
        QCOMPARE(prompts.dump(),
                 QString("question Delete: Are you sure you want to delete this DC?"));
        QCOMPARE(count("outsource_dc WHERE is_deleted"), 0);

        prompts.clear();
        // The second try goes through confirmation to the Deleted prompt, even though DC/1 has a
        // live receipt.
        win.click("delete_btn");
        QCOMPARE(prompts.titles(), QStringList({"Delete", "Deleted"}));
        QCOMPARE(prompts.last().text, QString("DC deleted successfully."));
        // Delete only sets is_deleted, so the row remains in the table.
        QCOMPARE(rowsOf("SELECT dc_no FROM outsource_dc WHERE is_deleted"), QStringList{"DC/1"});
        QCOMPARE(win.listRows().size(), 1);
        QCOMPARE(win.listRows()[0][0], QString("DC/2"));
        // Lines and receipts stay; the number keeps counting.
        QCOMPARE(count("outsource_dc_items") + count("outsource_grn"), 2);
        // Deleted challans still count toward numbering, so two challans give 0003.
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/26-27/0003"));

        // Deleted on another workstation meanwhile: refused, nothing reported as done.
        win.choose("DC/2");
        // Soft-deleted on the other workstation after DC/2 was loaded, so the confirmation is
        // followed by an error.
        TEST_EXEC("UPDATE outsource_dc SET is_deleted = TRUE WHERE dc_no = 'DC/2'", {},
                  TestDb::other());
        prompts.clear();
        win.click("delete_btn");
        QCOMPARE(prompts.titles(), QStringList({"Delete", "Error"}));
    }

    void savingAStatus()
    {
        const int acme = addSupplier("ACME");
        addChallan(fy, "DC/1", kToday, acme);
        addChallan(fy, "DC/2", kToday, acme);
        PromptRecorder prompts;
        Window win(fy);
        // Without a current list row the status cannot be saved.
        win.list()->setCurrentIndex(QModelIndex());
        win.click("save_status");
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a DC from list."));

        // DC/2 loaded in the form; the status goes to the list's current row.
        win.choose("DC/2");
        win.edit("process_edit")->setText("kept");
        // List row 1 holds DC/1, so the status goes to DC/1 while DC/2 stays loaded with its
        // unsaved process edit.
        win.list()->setCurrentCell(1, 2);
        prompts.clear();
        // Cancelling the status choice writes nothing.
        prompts.cancelNext();
        win.click("save_status");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::ItemInput);
        QCOMPARE(prompts.last().title, QString("Save Status"));
        QCOMPARE(prompts.last().text, QString("Select Status:"));
        QCOMPARE(prompts.last().items, QStringList({"Open", "Closed", "Cancelled"}));
        QCOMPARE(prompts.last().currentItem, 0);
        QCOMPARE(rowsOf("SELECT status FROM outsource_dc ORDER BY id"),
                 QStringList({"Open", "Open"}));

        prompts.answerText("Cancelled");
        win.click("save_status");
        QCOMPARE(prompts.last().title, QString("Updated"));
        QCOMPARE(prompts.last().text, QString("Status updated successfully."));
        QCOMPARE(rowsOf("SELECT status FROM outsource_dc ORDER BY id"),
                 QStringList({"Cancelled", "Open"}));
        QCOMPARE(win.listRows()[1][3], QString("Cancelled"));
        // A cancelled status is shown in red, RGB 200,0,0.
        QCOMPARE(win.list()->item(1, 3)->foreground().color(), QColor(200, 0, 0));
        // The form still holds DC/2 with the unsaved process text.
        QCOMPARE(win.edit("dc_no_edit")->text(), QString("DC/2"));
        QCOMPARE(win.edit("process_edit")->text(), QString("kept"));
        QCOMPARE(win.buttons(), QString("Update Delete Print"));
    }
};

KORVANE_TEST(TestChallanSave)
#include "tst_challan_save.moc"
