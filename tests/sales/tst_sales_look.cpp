#include "common/clock.h"
#include "support/entry_driver.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/menu_window.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QTest>

namespace {
const QDate kToday(2026, 12, 14);
// Names and the e-mail as long as the invoice's header fields show whole:
// the checks hold only figures to the widest.
const QString kCustomer = QStringLiteral("GANESH ENGINEERING");
const QString kItem = QStringLiteral("HEX BOLT ZINC PLATED");
// A rate that keeps the line total of the widest quantity at eight digits
// before the point.
const QString kRate = QStringLiteral("847.450");

// A B2B customer, an item, and an invoice and an estimate of the widest
// figures the windows list and load.
int addFirm()
{
    const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    const int customer = TestDb::insertId(
        "INSERT INTO customers (name, address, gst_no, type, phone, email, vendor_id) VALUES "
        "(:c, 'Plot, MIDC Bhosari', :g, 'Local', :p, 'sales@ganesh.in', 'VEND-000123') "
        "RETURNING id",
        {{"c", kCustomer}, {"g", Widest::kGstin}, {"p", Widest::kPhone}});
    const int item = TestDb::insertId(
        "INSERT INTO raw_material_items (name, code, uom, rate, tax_percent) VALUES "
        "(:n, '73181500', 'Bundles', :r, 18) RETURNING id",
        {{"n", kItem}, {"r", kRate}});
    const int invoice = TestDb::insertId(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, igst, "
        "grand_total) VALUES ('INV/26-27/0001', :c, :fy, '2026-12-11', :a, :a, :a, :a, :a) "
        "RETURNING id",
        {{"c", customer}, {"fy", year}, {"a", Widest::kAmount}});
    TestDb::exec("INSERT INTO invoice_items (invoice_id, item_id, item_name, hsn_code, uom, qty, "
                 "rate, amount, tax_percent) VALUES (:v, :i, :n, '73181500', 'Bundles', :q, :r, "
                 ":a, 18)",
                 {{"v", invoice}, {"i", item}, {"n", kItem}, {"q", Widest::kQuantity},
                  {"r", kRate}, {"a", Widest::kAmount}});
    const int estimate = TestDb::insertId(
        "INSERT INTO estimates (estimate_no, customer_name, phone, address, fy_id, date, "
        "total_amount, reduce_stock) VALUES ('EST/26-27/0001', :c, :p, "
        "'Plot, MIDC Bhosari', :fy, '2026-12-11', :a, FALSE) RETURNING id",
        {{"c", kCustomer}, {"p", Widest::kPhone}, {"fy", year}, {"a", Widest::kAmount}});
    TestDb::exec("INSERT INTO estimate_items (estimate_id, item_name, item_id, qty, uom, rate, "
                 "total) VALUES (:e, :n, :i, :q, 'Bundles', 1000, 99999999.00)",
                 {{"e", estimate}, {"n", kItem}, {"i", item}, {"q", Widest::kQuantity}});
    return year;
}

// What is done to a window after it opens, so that its tables have rows.
enum Prepare { AsOpened, TypeLine, LoadFirst, LoadFirstPaidNow };

void addRows()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("prepare");
    QTest::addColumn<QString>("lineTable");
    QTest::addColumn<QList<int>>("lineCombos");
    // lineCombos: the columns of the line table whose first row holds a combo
    // (unit, GST rate), whose every entry the checks then try.
    const struct {
        const char *row;
        const char *action;
        Prepare prepare;
        const char *lineTable;
        QList<int> lineCombos;
    } rows[] = {
        // "Credit" is ticked on a new invoice, so the payment mode is disabled.
        {"invoice entry, line typed", "actionInvoice_Creation", TypeLine, "invoice_table", {4, 7}},
        {"invoice entry, invoice loaded, paid now", "actionInvoice_Creation", LoadFirstPaidNow,
         "invoice_table", {4, 7}},
        {"invoices main list", "actionInvoices_Main_List", AsOpened, "", {}},
        {"estimate, estimate loaded", "actionEstimation_and_list", LoadFirst, "estimate_table", {3}},
    };
    for (const auto &r : rows)
        QTest::newRow(r.row) << QString(r.action) << int(r.prepare) << QString(r.lineTable)
                             << r.lineCombos;
}

// Clicks the first document of an entry window's list, as the user picks it.
void clickFirstListed(QTableWidget *list)
{
    QVERIFY(list && list->rowCount() > 0);
    const QRect cell = list->visualItemRect(list->item(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
}
} // namespace

// The sales windows as their menu entries open them, with a line typed or a
// saved document of the widest figures loaded.
class TestSalesLook : public QObject {
    Q_OBJECT

    int year = 0;

    std::unique_ptr<MenuWindow> open()
    {
        QFETCH(QString, action);
        QFETCH(int, prepare);
        auto w = std::make_unique<MenuWindow>(MenuWindow::Core, qPrintable(action), year);
        if (!w->window())
            return w;
        if (prepare == TypeLine) {
            EntryDriver entry("invoice_table", "sales_inv_list");
            entry.root = w->window();
            entry.typeLine(0, kItem, Widest::kQuantityText, kRate, QStringLiteral("18"));
            entry.setCell(0, 2, QStringLiteral("73181500"));
            entry.combo(0, 4)->setCurrentText(QStringLiteral("Bundles"));
        } else if (prepare == LoadFirst || prepare == LoadFirstPaidNow) {
            clickFirstListed(w->get<QTableWidget>("sales_inv_list"));
        }
        if (prepare == LoadFirstPaidNow)
            w->click("immediate_radio");
        QCoreApplication::processEvents();
        return w;
    }

    // The line typed or loaded stands in the first row, with its combos.
    static void verifyLine(const MenuWindow &w)
    {
        QFETCH(QString, lineTable);
        QFETCH(QList<int>, lineCombos);
        if (lineTable.isEmpty())
            return;
        const auto *lines = w.get<QTableWidget>(qPrintable(lineTable));
        QVERIFY(lines && lines->rowCount() > 0);
        const auto *item = qobject_cast<QLineEdit *>(lines->cellWidget(0, 1));
        QCOMPARE(item ? item->text() : QString(), kItem);
        for (int column : lineCombos)
            QVERIFY2(qobject_cast<QComboBox *>(lines->cellWidget(0, column)),
                     qPrintable(QStringLiteral("no combo in column %1").arg(column)));
    }

    // Opens the row's window under the program's look, prepared, and checks
    // it with `look`.
    void verifyLook(Look::Check look)
    {
        const Look::Scope scope;
        const auto w = open();
        QVERIFY(w->window());
        verifyLine(*w);
        if (QTest::currentTestFailed())
            return;
        LOOK_VERIFY(scope.found(w->window(), look));
    }

private slots:
    void initTestCase()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
        year = addFirm();
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures() { verifyLook(&Look::unfit); }

    void textsReadable_data() { addRows(); }
    void textsReadable() { verifyLook(&Look::unreadable); }
};

KORVANE_TEST(TestSalesLook)
#include "tst_sales_look.moc"
