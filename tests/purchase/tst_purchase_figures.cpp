/*
 * Checks how figures typed into a purchase bill, a purchase order and an order's monitoring are
 * stored or refused at save. Each helper builds one window with a single line, types the figure
 * under test into one field while the other figures get fixed values, saves, and reads the stored
 * field back through trim_scale so trailing zeros drop. RefusedFigures adds the shared refusal
 * rows, and figuresAtSave hands each row to the helper chosen by its window name.
 */
#include "bill_window.h"
#include "common/clock.h"
#include "monitoring_window.h"
#include "po_fixture.h"
#include "purchase/purchase_order_creation.h"
#include "support/recorders.h"
#include "support/refused_figures.h"
#include "support/testregistry.h"

#include <QTest>

using RefusedFigures::Bound;

namespace {
// A NULL or missing result reads as an empty string, which the helpers return when nothing was
// stored.
QString stored(const QString &sql) { return TestDb::scalar(sql).toString(); }

// Saves a bill of one line, `field` typed as given; what it stored of that
// field (empty when nothing was stored).
QString saveBill(const QString &field, const QString &typed)
{
    BillTest::Window win;
    win.edit("supplierNameEdit")->setText("ACME");
    win.edit("invnoEdit")->setText("B-1");
    // Fields not under test get 2 and 1000000000; that rate is the value the order Rate at the
    // bound row shows being accepted.
    win.typeLine(0, "BOLT", field == "Qty" ? typed : "2", field == "Rate" ? typed : "1000000000",
                 "0");
    if (field == "Net")
        win.edit("netTotalEdit")->setText(typed); // typed over the computed total
    win.click("save_btn");
    // The LEFT JOIN still yields the bill's total in the Net case when no line row joins.
    const QString column = field == "Net"   ? "trim_scale(p.total_amount)"
                           : field == "Qty" ? "trim_scale(i.qty)"
                                            : "trim_scale(i.rate)";
    return stored("SELECT " + column + "::text FROM purchases p LEFT JOIN purchase_items i "
                  "ON i.purchase_id = p.id");
}

// Creates an order of one line, `field` typed as given; what it stored.
QString createOrder(const QString &field, const QString &typed)
{
    PoFixture::addSupplier("ACME", "Local");
    struct Window : EntryDriver {
        int fyId = PoFixture::addYear();
        purchase_order_creation w{fyId, "26-27"};
        // A local driver around purchase_order_creation for a year it adds, given po_table for
        // both of its table names.
        Window() : EntryDriver("po_table", "po_table") { open(w); }
    } win;
    auto *suppliers = win.get<QComboBox>("suppliercombo");
    suppliers->setCurrentIndex(suppliers->findText("ACME"));
    win.itemEdit(0)->setText("BOLT");
    // Column 4 is the order qty and column 6 the rate; the one not under test gets 2 or 1000000000
    // as in saveBill.
    win.setCell(0, 4, field == "Order Qty" ? typed : "2");
    win.setCell(0, 6, field == "Rate" ? typed : "1000000000");
    if (field == "Grand Total")
        win.edit("grand_totEdit")->setText(typed);
    win.click("create_po_btn");
    const QString column = field == "Grand Total" ? "trim_scale(o.grand_total)"
                           : field == "Order Qty" ? "trim_scale(i.order_qty)"
                                                  : "trim_scale(i.rate)";
    return stored("SELECT " + column + "::text FROM purchase_orders o LEFT JOIN "
                  "purchase_order_items i ON i.po_id = o.id");
}

// Saves the monitoring of an order's one line; the line's stored field.
QString saveMonitoring(const QString &field, const QString &typed)
{
    const int fy = PoFixture::addYear();
    PoFixture::Order o = PoFixture::order(fy, PoFixture::addSupplier("ACME"), "PO/26-27/0001");
    // One order line is stored directly; the monitoring window then edits its column 3, the
    // received figure, or column 7, the balance, and saves.
    const int line =
        PoFixture::addLine(PoFixture::addOrder(o), PoFixture::addItem("BOLT"), 12, "Kgs", 10, 18);
    MonitoringWindow m(fy);
    m.choose("PO/26-27/0001");
    m.setCell(0, field == "Received Qty UOM" ? 3 : 7, typed);
    m.click("save_btn");
    return stored("SELECT trim_scale(" +
                  QString(field == "Received Qty UOM" ? "received_qty" : "balance_qty") +
                  ")::text FROM purchase_order_items WHERE id = " + QString::number(line));
}
} // namespace

// A figure typed into a bill, an order or an order's monitoring that is not a
// number, or too large to compute with, is refused at save.
class TestPurchaseFigures : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(PoFixture::kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void figuresAtSave_data()
    {
        RefusedFigures::addRefusals(
            {{"bill", "Qty", "Qty in row 1", Bound::Figure},
             {"bill", "Rate", "Rate in row 1", Bound::Figure},
             {"bill", "Net", "Net", Bound::Amount},
             {"order", "Order Qty", "Order Qty in row 1", Bound::Figure},
             {"order", "Rate", "Rate in row 1", Bound::Figure},
             {"order", "Grand Total", "Grand Total", Bound::Amount},
             {"monitoring", "Received Qty UOM", "Received Qty UOM in row 1", Bound::Figure},
             {"monitoring", "Balance Qty", "Balance Qty in row 1", Bound::Figure}});
        // Each accepted row gives window, field, typed text, an empty fourth value and the stored
        // text; an empty figure stores 0.
        QTest::newRow("bill Qty empty") << "bill" << "Qty" << "" << "" << "0";
        QTest::newRow("bill Net at the bound")
            << "bill" << "Net" << "10000000000000" << "" << "10000000000000";
        QTest::newRow("order Rate at the bound")
            << "order" << "Rate" << "1000000000" << "" << "1000000000";
        QTest::newRow("order Grand Total empty") << "order" << "Grand Total" << "" << "" << "0";
        // A received figure may carry a leading blank and its unit after it; only the number is
        // stored, so 7.5 Kgs stores 7.5.
        QTest::newRow("monitoring Received with its unit")
            << "monitoring" << "Received Qty UOM" << "7.5 Kgs" << "" << "7.5";
        QTest::newRow("monitoring Received after a blank")
            << "monitoring" << "Received Qty UOM" << " 12 Nos" << "" << "12";
        QTest::newRow("monitoring Received figure alone after a blank")
            << "monitoring" << "Received Qty UOM" << " 12" << "" << "12";
        QTest::newRow("monitoring Balance empty")
            << "monitoring" << "Balance Qty" << "" << "" << "0";
        // Balance at -1000000000 is accepted, so the bound holds for negatives too.
        QTest::newRow("monitoring Balance at the bound")
            << "monitoring" << "Balance Qty" << "-1000000000" << "" << "-1000000000";
    }
    void figuresAtSave()
    {
        RefusedFigures::runRow([](const QString &window, const QString &field, const QString &typed,
                                  PromptRecorder &) {
            // The window column alone chooses which of the three helpers saves the typed figure.
            return window == "bill"    ? saveBill(field, typed)
                   : window == "order" ? createOrder(field, typed)
                                       : saveMonitoring(field, typed);
        });
    }
};

KORVANE_TEST(TestPurchaseFigures)
#include "tst_purchase_figures.moc"
