/*
 * Checks the same failure for a purchase bill and for a purchase order, one data row each. Each
 * case stores two documents and opens the window that lists them. It then hands checkFailedRead
 * the window, a step choosing the first document, a step choosing the second, a table name, a
 * query over the second document's lines and stock, that query's binding, and the step that writes
 * back.
 */
#include "bill_window.h"
#include "common/clock.h"
#include "monitoring_window.h"
#include "support/failed_read.h"
#include "support/testregistry.h"

#include <QTest>

// A purchase document whose lines cannot be read is not loaded: the form
// keeps the document shown before, and so does Update.
class TestUnreadableLines : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        // Each row starts from a reset database with the clock fixed at 10:00 on BillTest::kToday;
        // cleanup passes a null date-time so the fixed time does not leak into later tests.
        Clock::setFixed(QDateTime(BillTest::kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void documentIsNotShownInPart_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("purchase bill") << "bill";
        QTest::newRow("purchase order") << "order";
    }
    void documentIsNotShownInPart()
    {
        QFETCH(QString, document);
        if (document == "bill") {
            BillTest::Window win;
            BillTest::addStockedItem("BOLT", 20);
            const int supplier = BillTest::addSupplier("ACME", "27AAAAA0000A1Z5", "Local");
            // Bill totals follow from their lines: 10 at 10 is 100, and 18% GST makes 118; S-2's 5
            // at 10 is 50, and with GST it is 59. Only S-2's id is kept, as b, because it is the
            // :b bound in the query.
            const int a = BillTest::addBill("S-1", supplier, win.fyId, BillTest::kToday, 118);
            BillTest::addLine(a, "BOLT", "10", "10", "18");
            const int b = BillTest::addBill("S-2", supplier, win.fyId, BillTest::kToday, 59);
            BillTest::addLine(b, "BOLT", "5", "10", "18");
            win.click("reset_btn");
            checkFailedRead({&win.w, [&] { win.choose("S-1"); }, [&] { win.choose("S-2"); },
                             "purchase_items",
                             "SELECT trim_scale(qty) FROM purchase_items WHERE purchase_id = :b "
                             "UNION ALL SELECT trim_scale(current_stock) FROM stock",
                             {{":b", b}}, [&] { win.click("update_btn"); }});
        } else {
            // The order fixture creates its own year, and MonitoringWindow is opened on that year
            // only after both orders and their lines exist.
            const int fy = PoFixture::addYear();
            const int supplier = PoFixture::addSupplier("ACME");
            const int item = PoFixture::addItem("BOLT");
            PoFixture::addLine(PoFixture::addOrder(PoFixture::order(fy, supplier, "PO/1")), item,
                               10, "Nos", 10, 18);
            // Only PO/2's id is kept; it binds :b in the query over received quantities and
            // status.
            const int b = PoFixture::addOrder(PoFixture::order(fy, supplier, "PO/2"));
            PoFixture::addLine(b, item, 5, "Nos", 10, 18);
            MonitoringWindow win(fy);
            checkFailedRead({&win.w, [&] { win.choose("PO/1"); }, [&] { win.choose("PO/2"); },
                             "purchase_order_items",
                             "SELECT trim_scale(received_qty), status FROM purchase_order_items "
                             "WHERE po_id = :b",
                             {{":b", b}}, [&] { win.click("save_btn"); }});
        }
    }
};

KORVANE_TEST(TestUnreadableLines)
#include "tst_unreadable_lines.moc"
