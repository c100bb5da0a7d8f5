/*
 * Builds one firm whose master rows carry the widest figures, then opens each master, the stock
 * adjustment and the stock report the way its menu entry does. It checks that no text is cut off
 * and that every text is readable. initTestCase resets the database once, fixes the clock and
 * keeps the year id, so every data row of both test functions sees the same rows. open() turns the
 * current data row into a MenuWindow for that year. It switches the window to editing when the row
 * asks for it, and presses Show for the stock report so its grid has rows to measure.
 */
#include "common/clock.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/menu_window.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QTest>

namespace {
// The fixed clock day falls in December 2026, inside the 26-27 year that addFirm creates and after
// the bills and the invoice of the 10th to the 12th, so they are this month's movements.
const QDate kToday(2026, 12, 14);

// One of each master row, with the widest figures, and the month's stock
// movements: a bill that adds and an invoice that takes away.
int addFirm()
{
    // The year id is returned so each window can be opened for it; the bills and the invoice are
    // filed under it.
    const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    // The customer and the supplier share these bindings, so both show the widest GST number and
    // phone.
    const QVariantMap party{{"g", Widest::kGstin}, {"p", Widest::kPhone}};
    TestDb::exec("INSERT INTO customers (name, address, gst_no, type, phone, email, website, "
                 "vendor_id) VALUES ('SHREE GANESH ENGINEERING WORKS', 'Plot, MIDC Bhosari', :g, "
                 "'Local', :p, 'accounts@ganesh.example', 'www.ganesh.example', 'VEND-000123')",
                 party);
    // The supplier's id is kept because both purchase bills name it.
    const int supplier = TestDb::insertId(
        "INSERT INTO suppliers (company_name, address, gst_no, type, phone, email, website, "
        "vendor_id) VALUES ('ALPHA PLATING WORKS', 'Shed, Chakan', :g, 'IGST', :p, "
        "'sales@alpha.example', 'www.alpha.example', 'SUP-000456') RETURNING id",
        party);
    // Rate and tax are stored on the item, and the rate is the widest amount.
    const int item = TestDb::insertId(
        "INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) VALUES "
        "('HEX BOLT ZINC PLATED', '73181500', 'Bundles', :r, 28) RETURNING id",
        {{"r", Widest::kAmount}});
    // Minimum and current stock are the same widest quantity, so the row is not below its minimum
    // when it loads.
    TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, :q, :q)",
                 {{"i", item}, {"q", Widest::kQuantity}});
    // This bill is dated within the fixed month and carries the widest total.
    const int bill = TestDb::insertId(
        "INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount) VALUES "
        "('PB/26-27/0001', :s, :fy, '2026-12-10', :a) RETURNING id",
        {{"s", supplier}, {"fy", year}, {"a", Widest::kAmount}});
    // The line adds the widest quantity at rate 1, so its amount equals its quantity.
    TestDb::exec("INSERT INTO purchase_items (purchase_id, item_id, qty, rate, amount, tax_percent) "
                 "VALUES (:b, :i, :q, 1, :q, 18)",
                 {{"b", bill}, {"i", item}, {"q", Widest::kQuantity}});
    // A day's quantity laid out a fraction of a pixel wider than its digits' whole pixels.
    const int smallBill = TestDb::insertId(
        "INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount) VALUES "
        "('PB/26-27/0002', :s, :fy, '2026-12-12', 1249.5) RETURNING id",
        {{"s", supplier}, {"fy", year}});
    // The 1249.5 goes on the item's line as both quantity and amount.
    TestDb::exec("INSERT INTO purchase_items (purchase_id, item_id, qty, rate, amount, tax_percent) "
                 "VALUES (:b, :i, 1249.5, 1, 1249.5, 18)",
                 {{"b", smallBill}, {"i", item}});
    // An invoice on the 11th; the only figure that matters here is its one line.
    const int invoice = TestDb::insertId(
        "INSERT INTO invoices (invoice_no, fy_id, date, grand_total) VALUES "
        "('INV/26-27/0001', :fy, '2026-12-11', 1) RETURNING id",
        {{"fy", year}});
    // The invoice line takes 88888.888 of the same item away, so the item has a reduction as well
    // as additions in the month.
    TestDb::exec("INSERT INTO invoice_items (invoice_id, item_id, item_name, qty) VALUES "
                 "(:v, :i, 'HEX BOLT ZINC PLATED', 88888.888)",
                 {{"v", invoice}, {"i", item}});
    return year;
}

// Data rows shared by both test functions; each names a window by its menu opener and action
// object name.
void addRows()
{
    // The opener is stored as an int and cast back to MenuWindow::Opener in open().
    QTest::addColumn<int>("opener");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("editing");
    // editing: the grid switched to editing first.
    const struct {
        const char *row;
        MenuWindow::Opener opener;
        const char *action;
        bool editing;
    } rows[] = {
        {"customer master", MenuWindow::Core, "actionCustomer_Master", true},
        {"supplier master", MenuWindow::Core, "actionSupplier_Master", true},
        {"item master", MenuWindow::Core, "actionItem_Master", false},
        {"item master editing", MenuWindow::Core, "actionItem_Master", true},
        {"stock adjustment", MenuWindow::Core, "actionStock_Entry", true},
        {"stock report", MenuWindow::Core, "actionStock_Report", false},
        {"outsourcing supplier master", MenuWindow::Outsource, "actionOutSource_Supplier", true},
        {"outsourcing item master", MenuWindow::Outsource, "actionOutSource_Items", true},
    };
    // Each row's name becomes the QTest row tag, so failures name the window they came from.
    for (const auto &r : rows)
        QTest::newRow(r.row) << int(r.opener) << QString(r.action) << r.editing;
}
} // namespace

// The masters, the stock adjustment and the stock report as their menu
// entries open them, filled with the widest figures.
class TestMastersLook : public QObject {
    Q_OBJECT

    int year = 0;

    // Reads the current data row, so it may only be called from a test function that has a _data
    // counterpart built by addRows.
    std::unique_ptr<MenuWindow> open()
    {
        QFETCH(int, opener);
        QFETCH(QString, action);
        QFETCH(bool, editing);
        // The menu window is built with the year kept by initTestCase, so that must have run
        // first.
        auto w = std::make_unique<MenuWindow>(MenuWindow::Opener(opener), qPrintable(action), year);
        if (editing)
            w->click("edit_btn");
        // The stock report starts without rows, so Show is pressed to fill its grid for the
        // selected month.
        if (action == "actionStock_Report")
            w->click("show_btn");
        return w;
    }

private slots:
    // Runs once for the whole class, so every data row reuses the same rows and year id.
    void initTestCase()
    {
        TestDb::instance().reset();
        // The clock must be fixed before addFirm and before any window opens, so that December
        // 2026 is the current month.
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        year = addFirm();
    }
    // An invalid QDateTime frees the clock again.
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures()
    {
        // The scope is made before the window, and the window is searched from within it.
        const Look::Scope scope;
        // The window returned by open() is a temporary that lives until the end of this statement,
        // so it stays alive while it is searched for unfit texts.
        LOOK_VERIFY(scope.found(open()->window(), &Look::unfit));
    }

    void textsReadable_data() { addRows(); }
    void textsReadable()
    {
        const Look::Scope scope;
        // Same as above, but each text is checked with Look::unreadable instead of Look::unfit.
        LOOK_VERIFY(scope.found(open()->window(), &Look::unreadable));
    }
};

KORVANE_TEST(TestMastersLook)
#include "tst_masters_look.moc"
