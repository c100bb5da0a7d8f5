/*
 * Checks the purchase order monitoring window: the order list with its supplier and date filters,
 * the line grid shown for a chosen order, and what Save writes for its lines and for the order's
 * status. Orders sets up two years of orders for the listing test, and OneOrder sets up one ACME
 * order whose lines each test adds. Tests fill the grid through MonitoringWindow, save, then
 * compare the recorded prompts, the line columns read with kMonitoring and the order's stored
 * status. Every slot resets the database and fixes the clock at 10:00 on kToday.
 */
#include "common/clock.h"
#include "common/colours.h"
#include "monitoring_window.h"
#include "support/recorders.h"
#include "support/rows_of.h"
#include "support/testregistry.h"

#include <QTest>

using namespace PoFixture;

namespace {
// Two years of orders: five listed ones of 26-27, one deleted, one of 25-26.
struct Orders {
    int fy = addYear();
    int older = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
    int acme = addSupplier("ACME");
    int beta = addSupplier("BETA");
    int zeta = addSupplier("ZETA"); // orders only in 25-26
    Orders()
    {
        addSupplier("OMEGA"); // no order at all
        // Adds one order with its date and status, where an empty QVariant stores a NULL status,
        // and marks it deleted when asked.
        const auto add = [this](int year, int supplier, const char *no, QDate date,
                                const QVariant &status, bool deleted = false) {
            Order o = order(year, supplier, QString::fromLatin1(no));
            o.date = date;
            o.status = status;
            const int id = addOrder(o);
            if (deleted)
                TestDb::exec("UPDATE purchase_orders SET is_deleted = TRUE WHERE id = :id",
                             {{":id", id}});
        };
        add(fy, acme, "PO/26-27/0001", QDate(2026, 5, 1), "Open");
        add(fy, beta, "PO/26-27/0002", QDate(2026, 6, 15), "Received");
        add(fy, acme, "PO/26-27/0003", QDate(2026, 11, 20), "Cancelled");
        // Lower-case open is listed but gets no status colour.
        add(fy, beta, "PO/26-27/0004", QDate(2026, 12, 1), "open");
        // Marked deleted, so it is never listed.
        add(fy, acme, "PO/26-27/0005", QDate(2026, 12, 10), "Open", true);
        // NULL status, dated after kToday yet still in the first listing.
        add(fy, beta, "PO/26-27/0006", QDate(2027, 1, 5), QVariant());
        add(older, zeta, "PO/25-26/0001", QDate(2025, 7, 1), "Open");
    }
};

// One order of ACME with the given lines: (item name or empty, quantity, unit).
struct OneOrder {
    int fy = addYear();
    int acme = addSupplier("ACME");
    // Set by the constructor to the new order's id; lines keeps the ids of added lines in the
    // order they were added.
    int id = 0;
    QList<int> lines;
    // An empty QVariant stores no target date; the default is 10 January 2027.
    explicit OneOrder(const QVariant &targetDate = QDate(2027, 1, 10))
    {
        Order o = order(fy, acme, "PO/26-27/0001");
        o.targetDate = targetDate;
        id = addOrder(o);
    }
    void addLine(const QString &item, double qty, const QString &uom)
    {
        // An empty name adds the line with a NULL item id instead of a master item.
        const QVariant itemId = item.isEmpty() ? QVariant() : QVariant(PoFixture::addItem(item));
        lines << PoFixture::addLine(id, itemId, qty, uom, 10, 18);
    }
    QString status() const
    {
        return TestDb::scalar("SELECT status FROM purchase_orders WHERE id = :id", {{":id", id}})
            .toString();
    }
};

// The columns Save writes, one row per line by id; a line never saved reads as eight empty fields,
// seven bars.
const char *kMonitoring = "SELECT received_qty, target_date, arrived_date, invoice_no, "
                          "balance_qty, reason_delay, rating, status FROM purchase_order_items "
                          "ORDER BY id";
} // namespace

class TestPoMonitoring : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void listsTheYearAndFilters()
    {
        Orders o;
        MonitoringWindow m(o.fy);
        // Newest first, whatever From and To show.
        QCOMPARE(m.numbers(), QStringList({"PO/26-27/0006", "PO/26-27/0004", "PO/26-27/0003",
                                           "PO/26-27/0002", "PO/26-27/0001"}));
        // From starts on the year's first day and To on kToday.
        QCOMPARE(m.from()->date(), QDate(2026, 4, 1));
        QCOMPARE(m.to()->date(), kToday);
        // The oldest order sits in row 4, read as number, date in dd-MM-yyyy, supplier and status.
        QCOMPARE(m.listed(4),
                 QStringList({"PO/26-27/0001", "01-05-2026", "ACME", "Open"}));
        const auto colour = [&m](const QString &number) {
            return m.list()->item(m.rowOf(number), 4)->data(Qt::ForegroundRole);
        };
        // Open, Received and Cancelled each get their own colour.
        QCOMPARE(colour("PO/26-27/0001").value<QBrush>().color(), StatusColour::Blue);
        QCOMPARE(colour("PO/26-27/0002").value<QBrush>().color(), StatusColour::Green);
        QCOMPARE(colour("PO/26-27/0003").value<QBrush>().color(), StatusColour::Red);
        QVERIFY(!colour("PO/26-27/0004").isValid()); // "open": not the stored word
        QVERIFY(!colour("PO/26-27/0006").isValid());
        // The tick box in column 0 starts unticked.
        QVERIFY(!qobject_cast<QCheckBox *>(m.list()->cellWidget(0, 0))->isChecked());

        QStringList offered;
        for (int i = 0; i < m.suppliers()->count(); ++i)
            offered << m.suppliers()->itemText(i);
        // ZETA, whose only order is in 25-26, is offered, while OMEGA, with no order, is not.
        QCOMPARE(offered, QStringList({"All Suppliers", "ACME", "BETA", "ZETA"}));

        m.show("ACME", QDate(2026, 5, 1), QDate(2026, 11, 20)); // both days included
        QCOMPARE(m.numbers(), QStringList({"PO/26-27/0003", "PO/26-27/0001"}));
        m.show("All Suppliers", QDate(2026, 6, 15), QDate(2026, 12, 1));
        QCOMPARE(m.numbers(), QStringList({"PO/26-27/0004", "PO/26-27/0003", "PO/26-27/0002"}));
        // ZETA's one order lies in 25-26, so even dates that cover it list nothing in this year's
        // window.
        m.show("ZETA", QDate(2025, 1, 1), QDate(2027, 3, 31));
        QCOMPARE(m.numbers(), QStringList());

        m.show("BETA", QDate(2026, 4, 1), QDate(2027, 3, 31));
        m.choose("PO/26-27/0002");
        // Choosing an order fills the 11-column line grid.
        QCOMPARE(m.table()->columnCount(), 11);
        m.click("reset_btn");
        QCOMPARE(m.suppliers()->currentIndex(), 0);
        // Reset puts the supplier back on All Suppliers, sets From a month before kToday, lists
        // all five orders again and empties the grid.
        QCOMPARE(m.from()->date(), QDate(2026, 11, 14));
        QCOMPARE(m.to()->date(), kToday);
        QCOMPARE(m.numbers().size(), 5);
        QCOMPARE(m.table()->rowCount(), 0);
    }

    void aNeverMonitoredLineSavesAsShown()
    {
        OneOrder o;
        o.addLine("BOLT M8", 12.5, "Kgs");
        o.addLine(QString(), 3, "Nos"); // no item of the master
        MonitoringWindow m(o.fy);
        PromptRecorder prompts;
        m.click("save_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a PO from the list."));
        prompts.clear();

        // Quantities carry the line's unit; received starts at 0.000, arrived defaults to kToday,
        // rating to 0 and status to Open.
        m.choose("PO/26-27/0001");
        QCOMPARE(m.table()->rowCount(), 2);
        QCOMPARE(m.line(0), QStringList({"1", "BOLT M8", "12.500 Kgs", "0.000 Kgs", "10-01-2027",
                                         "14-12-2026", "", "0.000", "", "0", "Open"}));
        // The line without a master item shows an empty name.
        QCOMPARE(m.line(1).mid(1, 3), QStringList({"", "3.000 Nos", "0.000 Nos"}));
        m.click("save_btn");
        QCOMPARE(prompts.dump(),
                 QString("information Saved: PO monitoring updated for 2 item(s)."));
        // Saving the untouched grid writes received 0, the target date, kToday as the arrived
        // date, rating 0 and status Open for both lines.
        QCOMPARE(rowsOf(kMonitoring),
                 QStringList(2, "0|2027-01-10|2026-12-14||0||0|Open"));
        // With every line Open the order stays Open.
        QCOMPARE(o.status(), QString("Open"));

        // The list was loaded again: nothing is chosen.
        QCOMPARE(m.table()->rowCount(), 0);
        prompts.clear();
        m.click("save_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a PO from the list."));
    }

    void savedLinesSetTheOrderStatus_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("secondStatus");
        QTest::addColumn<QString>("storedReceived");
        QTest::addColumn<QString>("orderStatus");
        // The received text may carry a unit and blanks, and only the number is stored. The order
        // turns Received only when every line is Received; a Cancelled second line leaves it Open.
        QTest::newRow("all received") << "7.5 Kgs" << "Received" << "7.5" << "Received";
        QTest::newRow("one open") << "7.5" << "Open" << "7.5" << "Open";
        QTest::newRow("one cancelled") << "0 Kgs" << "Cancelled" << "0" << "Open";
        QTest::newRow("leading blank") << " 7.5 Kgs" << "Received" << "7.5" << "Received";
    }
    void savedLinesSetTheOrderStatus()
    {
        QFETCH(QString, received);
        QFETCH(QString, secondStatus);
        QFETCH(QString, storedReceived);
        QFETCH(QString, orderStatus);
        // No target date is stored, so the grid shows kToday in its place.
        OneOrder o{QVariant()}; // no target date: today
        o.addLine("BOLT M8", 12.5, "Kgs");
        o.addLine("NUT M8", 100, "Nos");
        MonitoringWindow m(o.fy);
        PromptRecorder prompts;
        m.choose("PO/26-27/0001");
        QCOMPARE(m.dateEdit(0, 4)->date(), kToday);

        // Row 0 gets every editable column: received, target, arrived, invoice, balance with
        // blanks, delay reason, rating and status.
        m.setCell(0, 3, received);
        m.dateEdit(0, 4)->setDate(QDate(2026, 12, 20));
        m.dateEdit(0, 5)->setDate(QDate(2026, 12, 18));
        m.setCell(0, 6, "INV-9");
        m.setCell(0, 7, " 5 ");
        m.combo(0, 8)->setCurrentText("C) Machine Breakdown");
        m.combo(0, 9)->setCurrentText("4");
        m.combo(0, 10)->setCurrentText("Received");
        m.combo(1, 10)->setCurrentText(secondStatus);
        m.click("save_btn");

        QCOMPARE(prompts.dump(), QString("information Saved: PO monitoring updated for 2 item(s)."));
        // The balance typed as " 5 " is stored as 5.
        QCOMPARE(rowsOf(kMonitoring).first(),
                 storedReceived + "|2026-12-20|2026-12-18|INV-9|5|C) Machine Breakdown|4|Received");
        QCOMPARE(o.status(), orderStatus);
        // The list is reloaded after saving, so row 0 shows the new order status and its colour.
        QCOMPARE(m.listed(0).last(), orderStatus);
        QCOMPARE(m.list()->item(0, 4)->foreground().color(),
                 orderStatus == "Received" ? StatusColour::Green : StatusColour::Blue);
    }

    // A line another workstation added after the grid was loaded has no
    // status yet: it is still open.
    void aLineWithoutStatusKeepsTheOrderOpen()
    {
        OneOrder o;
        o.addLine("BOLT M8", 1, "Nos");
        MonitoringWindow m(o.fy);
        PromptRecorder prompts;
        m.choose("PO/26-27/0001");
        m.combo(0, 10)->setCurrentText("Received");
        o.addLine("NUT M8", 1, "Nos");
        m.click("save_btn");
        // Only the line loaded into the grid is written.
        QCOMPARE(prompts.dump(), QString("information Saved: PO monitoring updated for 1 item(s)."));
        QCOMPARE(o.status(), QString("Open"));
    }

    void anOrderWithoutLines()
    {
        OneOrder o;
        MonitoringWindow m(o.fy);
        PromptRecorder prompts;
        m.choose("PO/26-27/0001");
        QCOMPARE(m.table()->rowCount(), 0);
        m.click("save_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: Nothing saved."));
        QCOMPARE(o.status(), QString("Received"));
    }

    void aRefusedLineWritesNothing()
    {
        OneOrder o;
        o.addLine("BOLT M8", 1, "Nos");
        o.addLine("NUT M8", 1, "Nos");
        // A trigger refuses any update that sets invoice_no to BAD, which only the second line
        // does.
        QVERIFY(TestDb::refuseWrites("purchase_order_items", "UPDATE", "bill number refused",
                                     "NEW.invoice_no = 'BAD'"));
        MonitoringWindow m(o.fy);
        PromptRecorder prompts;
        m.choose("PO/26-27/0001");
        m.setCell(0, 3, "1 Nos");
        m.combo(0, 10)->setCurrentText("Received");
        m.combo(1, 10)->setCurrentText("Received");
        m.setCell(1, 6, "BAD");
        m.click("save_btn");

        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("bill number refused"), qPrintable(prompts.dump()));
        // The first line's update is undone as well: both lines stay unwritten and the order stays
        // Open.
        QCOMPARE(rowsOf(kMonitoring), QStringList(2, "|||||||"));
        QCOMPARE(o.status(), QString("Open"));
        // The grid keeps the edits.
        QCOMPARE(m.cell(0, 3), QString("1 Nos"));
        QCOMPARE(m.combo(1, 10)->currentText(), QString("Received"));
    }
};

KORVANE_TEST(TestPoMonitoring)
#include "tst_po_monitoring.moc"
