#include "challan_window.h"
#include "grn_window.h"
#include "support/failed_read.h"
#include "support/recorders.h"
#include "support/testregistry.h"

#include <QTest>

// A challan or a goods receipt whose lines cannot be read is not loaded: the
// form keeps what it showed before, and so does Update.
class TestUnreadableLines : public QObject {
    Q_OBJECT

private slots:
    void init() { ChallanTest::freshYear(); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void documentIsNotShownInPart_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("challan") << "challan";
        QTest::newRow("receipt shown from the list") << "receipt";
        QTest::newRow("challan chosen for a receipt") << "receipt entry";
    }
    void documentIsNotShownInPart()
    {
        QFETCH(QString, document);
        PromptRecorder prompts;
        const int fy = TestDb::scalar("SELECT id FROM financial_years").toInt();
        const int supplier = ChallanTest::addSupplier("ALPHA PLATING");
        const int a = ChallanTest::addChallan(fy, "DC/1", GrnTest::kToday, supplier);
        ChallanTest::addLine(a, "BRACKET", 10, "Nos", 5);
        const int b = ChallanTest::addChallan(fy, "DC/2", GrnTest::kToday, supplier);
        ChallanTest::addLine(b, "PLATE", 4, "Nos", 7);
        const QString challanLines =
            "SELECT item_name, trim_scale(issued_qty), trim_scale(balance_qty) FROM "
            "outsource_dc_items WHERE dc_id = :b";

        if (document == "challan") {
            ChallanTest::Window win(fy);
            checkFailedRead({&win.w, [&] { win.choose("DC/1"); }, [&] { win.choose("DC/2"); },
                             "outsource_dc_items", challanLines, {{":b", b}},
                             [&] { win.click("update_btn"); }});
            return;
        }
        GrnTest::Window win(fy);
        if (document == "receipt entry") {
            checkFailedRead({win.w, [&] { win.chooseDc(a); }, [&] { win.chooseDc(b); },
                             "outsource_dc_items", challanLines, {{":b", b}}, {}});
            return;
        }
        for (int dc : {a, b})
            win.receive(dc, {{"1", "0"}});
        const int second =
            TestDb::scalar("SELECT id FROM outsource_grn WHERE dc_id = :b", {{"b", b}}).toInt();
        // Delete reaches the receipt still shown, not the one that failed to load.
        checkFailedRead({win.w, [&] { win.pickFromList(win.listRow("GRN/26-27/0001")); },
                         [&] { win.pickFromList(win.listRow("GRN/26-27/0002")); },
                         "outsource_dc_items",
                         "SELECT is_deleted::text FROM outsource_grn WHERE id = :g UNION ALL "
                         "SELECT trim_scale(received_qty)::text FROM outsource_dc_items WHERE "
                         "dc_id = :b",
                         {{":g", second}, {":b", b}}, [&] { win.click("delete_btn"); }});
    }
};

KORVANE_TEST(TestUnreadableLines)
#include "tst_unreadable_lines.moc"
