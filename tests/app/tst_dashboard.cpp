/*
 * Tests the figures Dashboard::load computes for a financial year and how a CoreWindow shows them
 * in four cards, two monthly bar charts and three tables. addFixtureYear fills a year with counted
 * documents beside cancelled, deleted, other-year and on-account rows that must be left out, and
 * the constants below are sums traced from it. load gives an empty optional for an unknown year id
 * and otherwise holds cards, twelve months per chart and ranked lists. The window's refresh button
 * reloads and replaces what it shows.
 */
#include "app/corewindow.h"
#include "app/dashboard.h"
#include "common/colours.h"
#include "support/dashboard_view.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using DashboardView::barsOf;
using DashboardView::card;
using DashboardView::chartOf;
using DashboardView::rows;

struct Year {
    int id = 0;
    // Stays 0 unless the fixture sets it; only addFixtureYear fills both ids.
    int other = 0; // the year before, whose documents count nowhere
};

int addCustomer(const QString &name)
{
    return TestDb::insertId("INSERT INTO customers (name) VALUES (:n) RETURNING id", {{"n", name}});
}

int addSupplier(const QString &name)
{
    return TestDb::insertId("INSERT INTO suppliers (company_name) VALUES (:n) RETURNING id",
                            {{"n", name}});
}

int addInvoice(int fy, int customer, const QDate &date, double total, bool cancelled = false,
               bool deleted = false)
{
    // Static, so numbers keep rising across tests and database resets and never repeat within a
    // run.
    static int number = 0;
    return TestDb::insertId(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, grand_total, is_cancelled, "
        "is_deleted) VALUES (:no, :c, :fy, :d, :t, :x, :del) RETURNING id",
        {{"no", QString("INV%1").arg(++number)}, {"c", customer}, {"fy", fy}, {"d", date},
         {"t", total}, {"x", cancelled}, {"del", deleted}});
}

int addPurchase(int fy, int supplier, const QDate &date, double total, bool deleted = false)
{
    // Every purchase carries the same number, so bills differ only by their returned id.
    return TestDb::insertId(
        "INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount, is_deleted) "
        "VALUES ('B', :s, :fy, :d, :t, :del) RETURNING id",
        {{"s", supplier}, {"fy", fy}, {"d", date}, {"t", total}, {"del", deleted}});
}

// A null invoice or bill makes an on-account row.
const QVariant kOnAccount = QVariant(QMetaType(QMetaType::Int));

bool addReceipt(const QVariant &invoice, double paid)
{
    // With no TDS, the net amount equals the paid amount.
    return TestDb::exec("INSERT INTO invoice_payments (invoice_id, paid_amount, tds_amount, net_amount) "
                        "VALUES (:doc, :p, 0, :p)",
                        {{"doc", invoice}, {"p", paid}});
}

bool addSupplierPayment(const QVariant &bill, double paid)
{
    return TestDb::exec("INSERT INTO purchase_payments (purchase_id, paid_amount, tds_amount, "
                        "net_amount) VALUES (:doc, :p, 0, :p)",
                        {{"doc", bill}, {"p", paid}});
}

bool addStockItem(const QString &name, const QVariant &current, const QVariant &minimum)
{
    const int item =
        TestDb::insertId("INSERT INTO raw_material_items (name) VALUES (:n) RETURNING id", {{"n", name}});
    // An invalid current value creates the item without a stock row and returns whether the item
    // insert gave a positive id.
    if (!current.isValid())
        return item > 0; // an item without a stock row
    return TestDb::exec("INSERT INTO stock (item_id, current_stock, min_stock) VALUES (:i, :c, :m)",
                        {{"i", item}, {"c", current}, {"m", minimum}});
}

// A year of documents, April 2026 to March 2027, with every kind of row the
// dashboard must leave out beside the ones it counts.
Year addFixtureYear()
{
    Year y;
    y.other = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
    y.id = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));

    const int acme = addCustomer("ACME");
    const int beta = addCustomer("BETA");
    const int gamma = addCustomer("GAMMA");
    // ACME totals 1000.50 + 500.00 = 1500.50, and BETA 734.00 + 200.00 = 934.00.
    const int first = addInvoice(y.id, acme, QDate(2026, 4, 10), 1000.50);
    addInvoice(y.id, acme, QDate(2026, 5, 15), 500.00);
    const int third = addInvoice(y.id, beta, QDate(2026, 5, 20), 734.00);
    addInvoice(y.id, beta, QDate(2027, 1, 5), 200.00);
    // Dated in the next calendar April, yet a document of this year.
    addInvoice(y.id, gamma, QDate(2027, 4, 2), 100.00);
    // Year membership goes by fy_id, not by date, so GAMMA's invoice dated in the following April
    // still counts. In the months it lands in April: 1000.50 + 100.00 = 1100.50. These three sum
    // to February's 120, and ZETA, sixth largest, falls outside the top five customers.
    const QList<QPair<QString, double>> small = {{"DELTA", 50}, {"EPSILON", 40}, {"ZETA", 30}};
    for (const auto &[name, total] : small)
        addInvoice(y.id, addCustomer(name), QDate(2027, 2, 1), total);
    // Cancelled, deleted and other-year invoices are left out of every figure of this year.
    const int cancelled = addInvoice(y.id, acme, QDate(2026, 6, 1), 9999.00, true);
    const int deleted = addInvoice(y.id, beta, QDate(2026, 7, 1), 8888.00, false, true);
    const int lastYear = addInvoice(y.other, acme, QDate(2025, 5, 1), 7777.00);

    // Only the receipts against the first and third invoices count: 600 + 34 = 634, leaving
    // 2654.50 − 634 = 2020.50 receivable.
    addReceipt(first, 600.00);
    addReceipt(third, 34.00);
    addReceipt(cancelled, 5000.00);
    addReceipt(deleted, 1000.00);
    addReceipt(kOnAccount, 300.00);
    addReceipt(lastYear, 100.00);

    const int one = addSupplier("SUPPLY ONE");
    const int two = addSupplier("SUPPLY TWO");
    const int bill = addPurchase(y.id, one, QDate(2026, 4, 3), 400.25);
    addPurchase(y.id, one, QDate(2026, 12, 10), 600.00);
    // Purchases total 400.25 + 600.00 + 250.00 = 1250.25; SUPPLY ONE gets 1000.25.
    const int march = addPurchase(y.id, two, QDate(2027, 3, 31), 250.00);
    const int gone = addPurchase(y.id, two, QDate(2026, 8, 1), 999.00, true);
    addPurchase(y.other, one, QDate(2025, 6, 1), 123.00);

    // Counted payments are 500.25 + 1000.00 = 1500.25, so payables come to 1250.25 − 1500.25 =
    // −250.00, with no clamping at zero.
    addSupplierPayment(bill, 500.25);
    addSupplierPayment(march, 1000.00); // paid above the bill
    addSupplierPayment(gone, 999.00);
    addSupplierPayment(kOnAccount, 50.00);

    // An item is low only when its stock is strictly below its minimum; rows are ranked by
    // shortfall, largest first, and capped at ten.
    addStockItem("BOLT", 2, 10);
    addStockItem("NUT", 5, 6);
    addStockItem("WASHER", 3, 3);      // equal is not low
    addStockItem("SCREW", 0.5, 20.25);
    addStockItem("RIVET", 100, 10);
    addStockItem("PIN", QVariant(), QVariant()); // no stock row
    // These eight are all low, giving eleven low items in total; LOW1, with the smallest shortfall
    // of 0.1, is the one cut.
    for (int k = 1; k <= 8; ++k)
        addStockItem(QString("LOW%1").arg(k), 0, k / 10.0);
    return y;
}

// Index 0 is April and index 11 is March, the order of the year.
const QList<double> kSalesByMonth = {1100.50, 1234.00, 0, 0, 0, 0, 0, 0, 0, 200.00, 120.00, 0};
const QList<double> kPurchasesByMonth = {400.25, 0, 0, 0, 0, 0, 0, 0, 600.00, 0, 0, 250.00};
const QStringList kMonths = {"Apr", "May", "Jun", "Jul", "Aug", "Sep",
                             "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"};

// Rows read "name | ₹ total", largest total first.
const QStringList kCustomers = {"ACME | ₹ 1500.50", "BETA | ₹ 934.00", "GAMMA | ₹ 100.00",
                                "DELTA | ₹ 50.00", "EPSILON | ₹ 40.00"};
const QStringList kSuppliers = {"SUPPLY ONE | ₹ 1000.25", "SUPPLY TWO | ₹ 250.00"};
// Rows read "name | current | minimum" with two decimals: SCREW's shortfall of 19.75 comes first
// and BOLT's 8 second.
const QStringList kLowStock = {"SCREW | 0.50 | 20.25", "BOLT | 2.00 | 10.00", "NUT | 5.00 | 6.00",
                               "LOW8 | 0.00 | 0.80",   "LOW7 | 0.00 | 0.70",  "LOW6 | 0.00 | 0.60",
                               "LOW5 | 0.00 | 0.50",   "LOW4 | 0.00 | 0.40",  "LOW3 | 0.00 | 0.30",
                               "LOW2 | 0.00 | 0.20"};

} // namespace

class TestDashboard : public QObject {
    Q_OBJECT

private slots:
    void init() { TestDb::instance().reset(); }

    void figuresOfAYear()
    {
        const Year year = addFixtureYear();
        const std::optional<DashboardFigures> f = Dashboard::load(year.id);
        QVERIFY(f && f->cards);
        QCOMPARE(f->cards->totalSales, 2654.50);
        QCOMPARE(f->cards->totalPurchase, 1250.25);
        // Receipts on the cancelled and the deleted invoice, on account and
        // on last year's invoice settle nothing counted here.
        QCOMPARE(f->cards->pendingReceivables, 2654.50 - 634.00);
        // Overpayment on the March bill drives payables below zero.
        QCOMPARE(f->cards->pendingPayables, -250.00);
        QCOMPARE(f->monthlySales, kSalesByMonth);
        QCOMPARE(f->monthlyPurchase, kPurchasesByMonth);
        QCOMPARE(f->topCustomers.size(), 5);
        QCOMPARE(f->topCustomers.first().name, QString("ACME"));
        QCOMPARE(f->topCustomers.first().total, 1500.50);
        QCOMPARE(f->topSuppliers.size(), 2);
        QCOMPARE(f->lowStock.size(), 10);
        QCOMPARE(f->lowStock.first().name, QString("SCREW"));

        // The earlier year is computed on its own: 7777 in sales, less its one receipt of 100,
        // gives 7677.
        const std::optional<DashboardFigures> before = Dashboard::load(year.other);
        QVERIFY(before && before->cards);
        QCOMPARE(before->cards->totalSales, 7777.00);
        QCOMPARE(before->cards->pendingReceivables, 7677.00);
    }

    void lowStockCountsNullAsZero()
    {
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        // Items get stock rows with NULL current, NULL minimum, or both.
        for (const char *name : {"NULL STOCK", "NULL MIN", "BOTH NULL"})
            TEST_EXEC("INSERT INTO raw_material_items (name) VALUES (:n)", {{"n", name}});
        TEST_EXEC("INSERT INTO stock (item_id, current_stock, min_stock) "
                  "SELECT id, NULL, 4 FROM raw_material_items WHERE name = 'NULL STOCK' UNION ALL "
                  "SELECT id, -1, NULL FROM raw_material_items WHERE name = 'NULL MIN' UNION ALL "
                  "SELECT id, NULL, NULL FROM raw_material_items WHERE name = 'BOTH NULL'");
        const std::optional<DashboardFigures> f = Dashboard::load(year);
        QVERIFY(f);
        // NULL counts as zero: 0 < 4 and −1 < 0 are low, while 0 < 0 is not, so the item with both
        // NULL is left out.
        QCOMPARE(f->lowStock.size(), 2);
        // Ranked by shortfall: 4 for NULL STOCK before 1 for NULL MIN.
        QCOMPARE(f->lowStock.at(0).name, QString("NULL STOCK"));
        QCOMPARE(f->lowStock.at(0).current, 0.0);
        QCOMPARE(f->lowStock.at(0).minimum, 4.0);
        QCOMPARE(f->lowStock.at(1).name, QString("NULL MIN"));
        QCOMPARE(f->lowStock.at(1).current, -1.0);
        QCOMPARE(f->lowStock.at(1).minimum, 0.0);
    }

    void yearWithoutDocumentsAndMissingYear()
    {
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const std::optional<DashboardFigures> f = Dashboard::load(year);
        QVERIFY(f && f->cards);
        QCOMPARE(f->cards->totalSales, 0.0);
        QCOMPARE(f->cards->pendingPayables, 0.0);
        // A year with no documents still yields twelve months, each zero.
        QCOMPARE(f->monthlySales, QList<double>(12, 0.0));
        QCOMPARE(f->monthlyPurchase, QList<double>(12, 0.0));
        QVERIFY(f->topCustomers.isEmpty());
        QVERIFY(f->topSuppliers.isEmpty());
        // A year id with no row gives an empty optional, not zero figures.
        QVERIFY(!Dashboard::load(year + 100));
    }

    void windowShowsTheYear()
    {
        const Year year = addFixtureYear();
        CoreWindow w(year.id, "26-27", "admin", "admin", {});
        QCOMPARE(card(w, "lblTotalSales"), QString("₹ 2654.50"));
        QCOMPARE(card(w, "lblTotalPurchase"), QString("₹ 1250.25"));
        QCOMPARE(card(w, "lblPendingReceivables"), QString("₹ 2020.50"));
        // A negative amount prints its sign after the rupee sign.
        QCOMPARE(card(w, "lblPendingPayables"), QString("₹ -250.00"));

        // Both charts are checked for title, bar values and month captions in April-first order.
        for (const auto &[name, title, expected] :
             {std::tuple{"salesChartView", "Monthly Sales", kSalesByMonth},
              std::tuple{"purchaseChartView", "Monthly Purchase", kPurchasesByMonth}}) {
            QChart *chart = chartOf(w, name);
            QCOMPARE(chart->title(), QString(title));
            QStringList captions;
            QCOMPARE(barsOf(chart, &captions), expected);
            QCOMPARE(captions, kMonths);
        }

        auto *customers = w.findChild<QTableWidget *>("dash_cust_table");
        auto *suppliers = w.findChild<QTableWidget *>("dash_supp_table");
        auto *stock = w.findChild<QTableWidget *>("dash_stock_table");
        QCOMPARE(rows(customers), kCustomers);
        QCOMPARE(rows(suppliers), kSuppliers);
        QCOMPARE(rows(stock), kLowStock);
        // The current-stock cell of a low item is painted red.
        QCOMPARE(stock->item(0, 1)->foreground().color(), StatusColour::Red);
        QCOMPARE(customers->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Refresh reads again and replaces, never adds.
        auto *refresh = w.findChild<QPushButton *>("refresh_dashboard_btn");
        QCOMPARE(refresh->text(), QString("🔄 Refresh Dashboard"));
        // A QPointer to the first chart turns null once refresh deletes that chart, showing each
        // refresh builds a new one.
        const QPointer<QChart> firstChart = chartOf(w, "salesChartView");
        refresh->click();
        refresh->click();
        QVERIFY(firstChart.isNull());
        QCOMPARE(barsOf(chartOf(w, "salesChartView")), kSalesByMonth);
        // After two refreshes the tables hold the same rows, not copies appended to the old ones.
        QCOMPARE(rows(customers), kCustomers);
        QCOMPARE(rows(suppliers), kSuppliers);
        QCOMPARE(rows(stock), kLowStock);

        // A new document shows at the next refresh.
        addInvoice(year.id, addCustomer("OMEGA"), QDate(2026, 9, 9), 5000.00);
        refresh->click();
        QCOMPARE(card(w, "lblTotalSales"), QString("₹ 7654.50"));
        QCOMPARE(rows(customers).first(), QString("OMEGA | ₹ 5000.00"));
        QCOMPARE(barsOf(chartOf(w, "salesChartView")).at(5), 5000.00);
    }

    void missingYearLeavesTheDashboardAlone()
    {
        addFixtureYear();
        // A year id with no row makes load fail, so the window keeps its initial state.
        CoreWindow w(9999, "99-00", "admin", "admin", {});
        // The untouched cards show "0.00" without the rupee sign, unlike loaded figures.
        QCOMPARE(card(w, "lblTotalSales"), QString("0.00"));
        QCOMPARE(card(w, "lblPendingPayables"), QString("0.00"));
        QVERIFY(chartOf(w, "salesChartView")->series().isEmpty());
        // The empty charts keep their titles but have no series.
        QCOMPARE(chartOf(w, "purchaseChartView")->title(), QString("Monthly Purchase"));
        QCOMPARE(w.findChild<QTableWidget *>("dash_stock_table")->rowCount(), 0);
    }
};

KORVANE_TEST(TestDashboard)
#include "tst_dashboard.moc"
