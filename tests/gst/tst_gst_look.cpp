#include "gst_fixture.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/menu_window.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QTest>

namespace {
const QDate kToday(2026, 12, 14);

// The month (today's) holds an invoice to a registered customer and a
// purchase bill, every figure of them the widest, and an invoice to a
// customer whose GSTIN runs wider than the sample.
int addMonth()
{
    const int year = GstFixture::freshYear(kToday);
    const int customer = GstFixture::addCustomer("SHREE GANESH ENGINEERING WORKS", Widest::kGstin);
    const int invoice = TestDb::insertId(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, igst, "
        "grand_total) VALUES ('INV/26-27/0001', :c, :fy, '2026-12-11', :a, :a, :a, :a, :a) "
        "RETURNING id",
        {{":c", customer}, {":fy", year}, {":a", Widest::kAmount}});
    TestDb::exec("INSERT INTO invoice_items (invoice_id, item_name, hsn_code, uom, qty, rate, "
                 "amount, tax_percent) VALUES (:i, 'HEX BOLT ZINC PLATED', '73181500', 'Bundles', "
                 ":q, 1000, :a, 28)",
                 {{":i", invoice}, {":q", Widest::kQuantity}, {":a", Widest::kAmount}});
    // A GSTIN of wider letters than the widest sample's.
    const int wider = GstFixture::addCustomer("KAVERI CASTINGS", "29AABCK1234M1Z5");
    TestDb::exec("INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, igst, "
                 "grand_total) VALUES ('INV/26-27/0002', :c, :fy, '2026-12-12', 1000, 180, 1180)",
                 {{":c", wider}, {":fy", year}});
    const int supplier = GstFixture::addSupplier("ALPHA PLATING WORKS", "Local");
    GstFixture::addBill(year, {"PB/26-27/0001", QDate(2026, 12, 10), supplier, false,
                               {{Widest::kQuantity, 1000, 18}}});
    return year;
}

void addRows()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("show");
    // show: the month is shown by the window's Show button; the GSTR-1
    // preview shows today's month as it opens.
    QTest::newRow("GSTR-1") << QStringLiteral("actionGSTR1_Report") << false;
    QTest::newRow("GSTR-3B") << QStringLiteral("actionGSTR3B_Report") << true;
    QTest::newRow("HSN summary") << QStringLiteral("actionHSN_Summary") << true;
}
} // namespace

// The GST return windows as their menu entries open them, showing a month of
// the widest figures.
class TestGstLook : public QObject {
    Q_OBJECT

    int year = 0;

    std::unique_ptr<MenuWindow> open()
    {
        QFETCH(QString, action);
        QFETCH(bool, show);
        auto w = std::make_unique<MenuWindow>(MenuWindow::Core, qPrintable(action), year);
        if (show)
            w->click("show_btn");
        return w;
    }

    // Opens the row's window under the program's look, showing the month,
    // and checks it with `look`.
    void verifyLook(Look::Check look)
    {
        const Look::Scope scope;
        const auto w = open();
        const auto *table = w->window() ? w->window()->findChild<QTableWidget *>() : nullptr;
        QVERIFY2(table && table->rowCount() > 0, "the month shows no rows");
        LOOK_VERIFY(scope.found(w->window(), look));
    }

private slots:
    void initTestCase() { year = addMonth(); }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures() { verifyLook(&Look::unfit); }

    void textsReadable_data() { addRows(); }
    void textsReadable() { verifyLook(&Look::unreadable); }
};

KORVANE_TEST(TestGstLook)
#include "tst_gst_look.moc"
