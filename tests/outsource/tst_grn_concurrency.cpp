/*
 * Drives the receipt window and GrnStore against a second connection, TestDb::other(), which plays
 * another workstation changing the same challan or receipt. Each slot starts from a reset database
 * with a fixed clock, so the proposed numbers and dates are known in advance. The checks cover
 * three cases. A save against a challan whose lines were rewritten or that was marked deleted is
 * refused and writes nothing. Saves made at the same moment wait on the goods-receipt series lock
 * and take consecutive numbers. A receipt deleted elsewhere is neither reversed again nor updated
 * from the stale view.
 */
#include "common/clock.h"
#include "common/serieslock.h"
#include "grn_window.h"
#include "outsource/grn_store.h"
#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QTest>

using namespace GrnTest;

namespace {
// Reads an item's stock as text; trim_scale drops trailing zeros, so a stored 100.000 compares as
// "100".
QString stockOf(int itemId)
{
    return TestDb::scalar("SELECT trim_scale(current_stock)::text FROM stock WHERE item_id = :i",
                          {{"i", itemId}})
        .toString();
}
} // namespace

// Receipts saved, changed and deleted while another workstation works on
// the same challan or receipt.
class TestGrnConcurrency : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The reset runs before the clock is fixed, so each slot starts from an empty database and
        // the year's numbers start at GRN/26-27/0001.
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // Clears the fixed time set in init so it does not carry into the next test.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void challanChangedSinceChosenIsRefused()
    {
        // Two challans of one supplier, each with a 50-unit line of an item holding 100 in stock;
        // the first will have its lines rewritten, the second deleted.
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int item = Fixture::item("BRACKET", 100);
        const int dc = f.challan(s);
        Fixture::line(dc, item, "BRACKET", 50);
        const int dc2 = f.challan(s);
        Fixture::line(dc2, item, "BRACKET", 50);
        Window w(f.year);
        PromptRecorder prompts;

        // The challan window of the other workstation updates it: its lines
        // are written again under new ids.
        w.chooseDc(dc);
        // Column 4 is the typed received quantity; 10 makes the save worth trying, so the refusal
        // comes from the changed challan and not from an empty entry.
        w.type(0, 4, "10");
        // Runs on the other connection, so the line ids the window read when the challan was
        // chosen no longer exist at save time.
        QVERIFY(TestDb::exec("DELETE FROM outsource_dc_items WHERE dc_id = :d", {{":d", dc}},
                             TestDb::other()));
        QVERIFY(TestDb::exec("INSERT INTO outsource_dc_items (dc_id, item_id, item_name, uom, "
                             "issued_qty, received_qty, balance_qty) VALUES (:d, :i, 'BRACKET', "
                             "'Nos', 50, 0, 50)",
                             {{":d", dc}, {":i", item}}, TestDb::other()));
        // Must be refused, since the lines the window holds were replaced under new ids.
        w.click("save_btn");
        // ... or deletes it.
        w.chooseDc(dc2);
        w.type(0, 4, "10");
        // Setting the deleted flag from the other connection is the second change that must refuse
        // a save.
        QVERIFY(TestDb::exec("UPDATE outsource_dc SET is_deleted = TRUE WHERE id = :d",
                             {{":d", dc2}}, TestDb::other()));
        w.click("save_btn");

        // Both refusals come as Error prompts carrying ChallanChanged, and no other prompt, such
        // as a success message, appears.
        QCOMPARE(prompts.countOf("Error", GrnStore::ChallanChanged), 2);
        QCOMPARE(prompts.count(), 2);
        // The combo is read again: the deleted challan is no longer offered.
        QCOMPARE(w.dcs()->currentIndex(), 0);
        QCOMPARE(w.dcs()->findData(dc2), -1);
        QVERIFY(w.dcs()->findData(dc) > 0);
        // Nothing was written: no receipt, both challans' lines still at 0 received, and stock
        // still at the starting 100.
        QCOMPARE(TestDb::scalar("SELECT COUNT(*) FROM outsource_grn").toInt(), 0);
        QCOMPARE(rowsOf("SELECT trim_scale(received_qty) FROM outsource_dc_items ORDER BY id"),
                 QStringList({"0", "0"}));
        QCOMPARE(stockOf(item), QString("100"));
    }

    // Two windows on the same year both propose GRN/26-27/0001; the second save must take 0002
    // instead of failing on the duplicate.
    void oneProposalSavedTwiceGetsTwoNumbers()
    {
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int dc = f.challan(s);
        Fixture::line(dc, 0, "BRACKET", 100);
        Window first(f.year);
        Window second(f.year);
        // Checked before either save, showing the proposal is shared and not reserved by the first
        // window.
        QCOMPARE(second.number(), QString("GRN/26-27/0001"));
        PromptRecorder prompts;
        // Each pair gives the received and rejected quantities for one challan line, here 10
        // received and 0 rejected.
        first.receive(dc, {{"10", "0"}});
        second.receive(dc, {{"10", "0"}});
        QCOMPARE(prompts.dump(),
                 QString("information Saved: GRN GRN/26-27/0001 saved successfully.\n"
                         "information Saved: GRN GRN/26-27/0002 saved successfully."));
    }

    // Two saves of the same draft start while a third connection holds the goods-receipt series
    // lock in an open transaction. Both must finish with distinct numbers, and their quantities
    // must add up, not overwrite each other.
    void savesAtOnceWaitForEachOther()
    {
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int item = Fixture::item("BRACKET", 100);
        const int dc = f.challan(s);
        const int line = Fixture::line(dc, item, "BRACKET", 100);

        // One workstation is saving a receipt of the year; two more press
        // Save on the same proposal and the same challan.
        TransactionGuard busy(TestDb::other());
        // The lock is taken inside busy's transaction, and twoAtOnce is handed busy, so both saves
        // begin while it is held.
        QVERIFY(SeriesLock::take(SeriesLock::Series::GoodsReceipt, f.year, TestDb::other()));
        GrnStore::Draft d;
        d.grnNo = "GRN/26-27/0001";
        d.date = kToday;
        d.dcId = dc;
        d.status = "Partial";
        d.lines = {{line, "BRACKET", 10, 0}};
        const int fy = f.year;
        // Each save gets its own connection and its own output number but the same proposed 0001,
        // so one of them must end with 0002.
        const auto [a, b] = Workstations::twoAtOnce(busy, [fy, d](QSqlDatabase db) {
            QString no;
            return GrnStore::save(fy, "26-27", d, no, db);
        });
        // Each result tests true on success and carries the error text shown when it fails.
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));
        QCOMPARE(rowsOf("SELECT grn_no FROM outsource_grn ORDER BY grn_no"),
                 QStringList({"GRN/26-27/0001", "GRN/26-27/0002"}));
        // Two saves of 10 against 100 issued give 20 received and 80 balance, and stock 100 + 20 =
        // 120, so neither save's update was lost.
        QCOMPARE(rowsOf("SELECT trim_scale(received_qty) || '/' || trim_scale(balance_qty) FROM "
                        "outsource_dc_items"),
                 QStringList({"20/80"}));
        QCOMPARE(stockOf(item), QString("120"));
    }

    // A receipt deleted on another connection while the window shows it must not be reversed a
    // second time by Delete, nor changed by Update.
    void receiptGoneElsewhereIsNotTouchedAgain()
    {
        Fixture f;
        const int s = Fixture::supplier("ALPHA PLATING");
        const int item = Fixture::item("BRACKET", 100);
        const int dc = f.challan(s);
        Fixture::line(dc, item, "BRACKET", 100);
        Window w(f.year);
        PromptRecorder prompts;
        // Receipts of 30 and 20 raise the line to 50 received and stock to 150.
        w.receive(dc, {{"30", "0"}});
        w.receive(dc, {{"20", "0"}});
        const int first = TestDb::scalar("SELECT id FROM outsource_grn WHERE grn_no = "
                                         "'GRN/26-27/0001'")
                              .toInt();

        w.pickFromList(w.listRow("GRN/26-27/0001"));
        QString error;
        // Deleting 0001 on the other connection takes its 30 out of stock, 150 to 120, while the
        // window still shows that receipt.
        QCOMPARE(GrnStore::remove(first, error, TestDb::other()), GrnStore::DeleteOutcome::Deleted);
        QCOMPARE(stockOf(item), QString("120"));

        prompts.clear();
        w.click("delete_btn");
        w.click("update_btn");
        // Delete asks its question and is then refused, and Update is refused with no question;
        // the unchanged stock and the line's 20 show that no second reversal ran.
        QCOMPARE(prompts.count(), 3); // the question, then two refusals
        QCOMPARE(prompts.countOf("Error"), 2);
        QCOMPARE(prompts.countOf("Deleted") + prompts.countOf("Updated"), 0);
        QCOMPARE(stockOf(item), QString("120"));
        QCOMPARE(rowsOf("SELECT trim_scale(received_qty) FROM outsource_dc_items"),
                 QStringList({"20"}));

        // A receipt that has no row any more is not shown; the one shown stays.
        w.click("reset_btn");
        w.pickFromList(w.listRow("GRN/26-27/0002"));
        // A receipt added straight into the table is listed by loadGRNList and then deleted behind
        // the window's back, so its list row points at nothing.
        const int gone = f.receipt("GRN/26-27/0009", kToday, dc, s);
        w.w->loadGRNList();
        QVERIFY(TestDb::exec("DELETE FROM outsource_grn WHERE id = :g", {{":g", gone}}));
        // Picking the row of the vanished receipt keeps 0002 in the form, and the Update below
        // writes to 0002.
        w.pickFromList(w.listRow("GRN/26-27/0009"));
        QCOMPARE(w.number(), QString("GRN/26-27/0002"));
        w.set("quality_edit", "Checked");
        prompts.clear();
        w.click("update_btn");
        QCOMPARE(prompts.dump(), QString("information Updated: GRN updated successfully."));
        QCOMPARE(rowsOf("SELECT quality_remarks FROM outsource_grn WHERE grn_no = "
                        "'GRN/26-27/0002'"),
                 QStringList({"Checked"}));
    }
};

KORVANE_TEST(TestGrnConcurrency)
#include "tst_grn_concurrency.moc"
