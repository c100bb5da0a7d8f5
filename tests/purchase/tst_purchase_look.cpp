#include "common/clock.h"
#include "po_fixture.h"
#include "support/fit.h"
#include "support/look.h"
#include "support/menu_window.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <functional>

namespace {
// A five-digit quantity at this rate, with 28 % GST, and one at the widest
// rate without tax, make a bill or an order of eight digits.
constexpr double kBoltRate = 700;

struct Firm {
    int year = 0;
};

// One supplier with a full GSTIN, two items (the bolt held in a five-digit
// stock), a bill of the two at their widest and an order of them, its
// lines half received. Names and the e-mail are no figures and may be cut;
// they are kept as short as the bill's item cell and e-mail field hold.
Firm addFirm()
{
    Firm firm;
    firm.year = PoFixture::addYear();
    const int supplier = TestDb::insertId(
        "INSERT INTO suppliers (company_name, address, gst_no, type, phone, email, vendor_id) "
        "VALUES ('ALPHA PLATING WORKS', 'Shed, Chakan', :g, 'Local', :p, 'sales@alpha.in', "
        "'SUP-ALPHA') RETURNING id",
        {{"g", Widest::kGstin}, {"p", Widest::kPhone}});
    const int bolt = TestDb::insertId(
        "INSERT INTO raw_material_items (name, code, uom, tax_percent) VALUES "
        "('HEX BOLT PLATED', '73181500', 'Bundles', 28) RETURNING id");
    const int plate = TestDb::insertId(
        "INSERT INTO raw_material_items (name, code, uom, tax_percent) VALUES "
        "('BRACKET PLATE', '73269099', 'Centimeters', 0) RETURNING id");
    TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, 0, :q)",
                 {{"i", bolt}, {"q", Widest::kQuantity}});

    const int bill = TestDb::insertId(
        "INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount) VALUES "
        "('PB/26-27/0001', :s, :fy, '2026-12-10', :a) RETURNING id",
        {{"s", supplier}, {"fy", firm.year}, {"a", Widest::kAmount}});
    TestDb::exec("INSERT INTO purchase_items (purchase_id, item_id, qty, rate, amount, tax_percent) "
                 "VALUES (:b, :bolt, :q, :r, round(CAST(:q AS numeric) * CAST(:r AS numeric), 2), 28), "
                 "(:b, :plate, 1, :wr, :wr, 0)",
                 {{"b", bill}, {"bolt", bolt}, {"plate", plate}, {"q", Widest::kQuantity},
                  {"r", kBoltRate}, {"wr", Widest::kRate}});

    PoFixture::Order order = PoFixture::order(firm.year, supplier, "PO/26-27/0001");
    order.date = QDate(2026, 12, 10);
    order.grandTotal = Widest::kAmount;
    const int po = PoFixture::addOrder(order);
    PoFixture::addLine(po, bolt, Widest::kQuantity, "Bundles", kBoltRate, 28);
    PoFixture::addLine(po, plate, Widest::kQuantity, "Centimeters", 99.99, 0);
    TestDb::exec("UPDATE purchase_order_items SET received_qty = 88888.888, "
                 "balance_qty = 11111.111, invoice_no = 'INV/26-27/0001', arrived_date = "
                 "'2026-12-12', reason_delay = 'I) Supplier Capacity Issue', rating = 4, "
                 "status = 'Open' WHERE po_id = :po",
                 {{"po", po}});
    return firm;
}

using Prepare = std::function<std::unique_ptr<MenuWindow>(const Firm &)>;

std::unique_ptr<MenuWindow> open(const Firm &firm, const char *action)
{
    return std::make_unique<MenuWindow>(MenuWindow::Core, action, firm.year);
}

// Types an order line as the user does: the item's name confirmed, which
// fills its stock, unit, GST rate and last rate, then the quantity.
void typeOrderLine(QTableWidget *table, int row, const QString &item, const QString &qty)
{
    if (auto *edit = qobject_cast<QLineEdit *>(table->cellWidget(row, 1))) {
        edit->setText(item);
        emit edit->editingFinished();
    }
    table->setItem(row, 4, new QTableWidgetItem(qty));
}

void chooseFirstOrder(const MenuWindow &w)
{
    if (auto *list = w.get<QTableWidget>("po_table"))
        emit list->cellClicked(0, 1);
    QApplication::processEvents();
}

// A window state of a row, and what shows it was reached: the rows of a
// table and, where the window sums them, the widest total in its field.
struct State {
    Prepare prepare;
    QString table;
    int rows = 0;
    QString totalField;
    QString total;
};

void addRows()
{
    QTest::addColumn<State>("state");
    // The bill's lines bring their "UOM" and "GST %" combos; the check tries
    // every entry.
    QTest::newRow("bill entry with a bill's lines") << State{
        [](const Firm &firm) {
            auto w = open(firm, "actionPurchase_Entry_2");
            if (auto *list = w->get<QTableWidget>("purchase_inv_list"))
                emit list->cellClicked(0, 0);
            QApplication::processEvents();
            return w;
        },
        "invoice_table", 2, "netTotalEdit", "99599999.00"};
    QTest::newRow("order creation with lines") << State{
        [](const Firm &firm) {
            auto w = open(firm, "actionPurchase_Order_Creation");
            if (auto *suppliers = w->get<QComboBox>("suppliercombo"))
                suppliers->setCurrentIndex(suppliers->findText("ALPHA PLATING WORKS"));
            if (auto *quote = w->get<QLineEdit>("po_agnt_qut"))
                quote->setText("QTN/26-27/0001");
            if (auto *table = w->get<QTableWidget>("po_table")) {
                typeOrderLine(table, 0, "HEX BOLT PLATED", Widest::kQuantityText);
                typeOrderLine(table, 1, "BRACKET PLATE", "1");
            }
            QApplication::processEvents();
            return w;
        },
        "po_table", 2, "grand_totEdit", "99599999.09"};
    // Before an order is chosen the grid shows its first, narrower columns.
    QTest::newRow("order list") << State{
        [](const Firm &firm) { return open(firm, "actionPO_List"); }, "po_table", 1, {}, {}};
    QTest::newRow("order list with an order's lines") << State{
        [](const Firm &firm) {
            auto w = open(firm, "actionPO_List");
            chooseFirstOrder(*w);
            return w;
        },
        "po_monitoring_table", 2, {}, {}};
}

// Every row of every table being edited opens its editors whole, not the
// first row only.
QStringList laterRowEditors(QWidget *window)
{
    QStringList unfit;
    for (QTableWidget *table : window->findChildren<QTableWidget *>())
        if (table->isVisibleTo(window))
            for (int row = 1; row < table->rowCount(); ++row)
                unfit << Fit::cellEditors(table, row);
    return unfit;
}
} // namespace

Q_DECLARE_METATYPE(State)

// The purchase bill, order creation and order list windows as their menu
// entries open them, filled with the widest figures.
class TestPurchaseLook : public QObject {
    Q_OBJECT

    Firm firm;

    // The row's window in its state; none when it did not get there.
    std::unique_ptr<MenuWindow> open()
    {
        QFETCH(State, state);
        auto w = state.prepare(firm);
        if (!w->window())
            return nullptr;
        const auto *table = w->get<QTableWidget>(qPrintable(state.table));
        if (!table || table->rowCount() != state.rows) {
            qWarning("%s: %d rows", qPrintable(state.table), table ? table->rowCount() : -1);
            return nullptr;
        }
        if (!state.totalField.isEmpty()) {
            const auto *total = w->get<QLineEdit>(qPrintable(state.totalField));
            if (!total || total->text() != state.total) {
                qWarning("%s: %s", qPrintable(state.totalField),
                         total ? qPrintable(total->text()) : "missing");
                return nullptr;
            }
        }
        return w;
    }

private slots:
    void initTestCase()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(PoFixture::kToday, QTime(10, 0)));
        firm = addFirm();
    }
    void cleanupTestCase() { Clock::setFixed(QDateTime()); }

    void textsFitWithWidestFigures_data() { addRows(); }
    void textsFitWithWidestFigures()
    {
        const Look::Scope scope;
        const auto w = open();
        LOOK_VERIFY(scope.found(w ? w->window() : nullptr, [](QWidget *window) {
            return Look::unfit(window) << laterRowEditors(window);
        }));
    }

    void textsReadable_data() { addRows(); }
    void textsReadable()
    {
        const Look::Scope scope;
        const auto w = open();
        LOOK_VERIFY(scope.found(w ? w->window() : nullptr, &Look::unreadable));
    }
};

KORVANE_TEST(TestPurchaseLook)
#include "tst_purchase_look.moc"
