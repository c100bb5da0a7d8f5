/*
 * Builds the main window of one financial year: its menus open work windows, and its central
 * widget is the dashboard. Each menu entry in the table below is wired at construction to a
 * factory, either its own or one substituted through replaceWorkWindowFactory; an entry with no
 * factory stays disabled. The constructor applies the page permissions, builds the dashboard
 * widgets and then fills them, in that order, because loadDashboard writes into the labels, charts
 * and tables that setupDashboard creates. Opening a work window hides the dashboard, and the
 * window's destruction brings the dashboard back with fresh figures.
 */
#include "app/corewindow.h"
#include "ui_corewindow.h"

#include "app/dashboard.h"
#include "app/login.h"
#include "app/pages.h"
#include "common/dashboard_parts.h"
#include "common/format.h"
#include "common/work_windows.h"
#include "gst/gstr1_report.h"
#include "gst/gstr3b_report.h"
#include "gst/gstr_hsn_report.h"
#include "masters/inventory_stock_adjustment.h"
#include "masters/inventory_stock_report.h"
#include "masters/master_customer_master.h"
#include "masters/master_item_master.h"
#include "masters/master_supplier_master.h"
#include "purchase/purchase_entry.h"
#include "purchase/purchase_list_monitoring.h"
#include "purchase/purchase_order_creation.h"
#include "sales/sales_entry.h"
#include "sales/sales_estimate.h"
#include "sales/sales_main_list.h"
#include "statements/purchase_payment_statement.h"
#include "statements/sales_payment_statement.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using Factory = CoreWindow::WorkWindowFactory;
using WorkEntry = WorkWindows::Entry;
using WorkWindows::withoutYear;
using WorkWindows::withYear;

// Every menu entry that opens a work window, with the title the opener gives
// it. An entry whose window is not built yet (no factory) stays in its menu,
// disabled; wiring it is a matter of its factory and its include.
const WorkEntry kWorkEntries[] = {
    {"actionPurchase_Entry_2", "Purchase Entry", &withYear<Purchase_Entry>},
    {"actionSupplier_Master", "Supplier Master", &withoutYear<master_supplier_master>},
    {"actionItem_Master", "Item Master", &withoutYear<master_item_master>},
    {"actionStock_Entry", "Stock Adjustment", &withoutYear<Inventory_stock_adjustment>},
    {"actionSupplier_Payment_Statment", "Supplier Payment Statement", &withYear<purchase_payment_statement>},
    {"actionPurchase_Order_Creation", "Purchase Order Creation", &withYear<purchase_order_creation>},
    {"actionPO_List", "Purchase Order List And Monitoring", &withYear<purchase_list_monitoring>},
    {"actionInvoice_Creation", "Sales Entry", &withYear<sales_entry>},
    {"actionCustomer_Master", "Customer Master", &withoutYear<master_customer_master>},
    {"actionInvoices_Main_List", "Sales Invoices Main List", &withYear<sales_main_list>},
    {"actionCustomer_Payment_Statement", "Customer Payment Statement", &withYear<sales_payment_statement>},
    {"actionEstimation_and_list", "Sales Estimation", &withYear<sales_estimate>},
    {"actionStock_Report", "Stock Report", &withYear<inventory_stock_report>},
    {"actionGSTR1_Report", "GSTR1 Report", &withYear<gstr1_report>},
    {"actionGSTR3B_Report", "GSTR3B Report", &withYear<gstr3b_report>},
    {"actionHSN_Summary", "HSN Summary Report", &withYear<gstr_hsn_report>},
};

// Substituted factories keyed by action name, held in a function-local static so it exists before
// any window is built. It is read only in connectWorkEntries, so a change reaches only windows
// constructed afterwards.
QHash<QString, Factory> &replacedFactories()
{
    static QHash<QString, Factory> factories;
    return factories;
}

const QString kCaptionStyle = QStringLiteral("font-weight: bold; font-size: 10pt;");

// One row per party, its name and its total formatted as rupees, kept in the order given.
QList<QStringList> partyRows(const QList<PartyTotal> &parties)
{
    QList<QStringList> rows;
    for (const PartyTotal &party : parties)
        rows.append({party.name, Fmt::rupees(party.total)});
    return rows;
}

// The current stock goes red (column 1).
QList<QStringList> lowStockRows(const QList<LowStockItem> &items)
{
    QList<QStringList> rows;
    for (const LowStockItem &item : items)
        rows.append({item.name, Fmt::amount(item.current), Fmt::amount(item.minimum)});
    return rows;
}

} // namespace

CoreWindow::CoreWindow(int fyId, QString fyLabel, QString username, QString role,
                       QMap<QString, bool> permissions, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::CoreWindow), fyId(fyId), fyLabel(std::move(fyLabel)),
      username(std::move(username)), role(std::move(role)), permissions(std::move(permissions))
{
    // setupUi must run first: every ui-> pointer used below comes from it.
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Core — %1 | FY: %2").arg(this->username, this->fyLabel));
    showMaximized();
    applyPermissions();
    setupDashboard();
    loadDashboard();
    // Runs after applyPermissions, so its hiding of two entries overrides whatever the permissions
    // set for them.
    connectWorkEntries();
}

CoreWindow::~CoreWindow() { delete ui; }

void CoreWindow::replaceWorkWindowFactory(const QString &actionName, WorkWindowFactory make)
{
    // An empty std::function removes the substitution, so the table's own factory applies again to
    // windows built later.
    if (make)
        replacedFactories().insert(actionName, std::move(make));
    else
        replacedFactories().remove(actionName);
}

void CoreWindow::connectWorkEntries()
{
    for (const WorkEntry &entry : kWorkEntries) {
        const QString name = QString::fromLatin1(entry.action);
        auto *action = findChild<QAction *>(name);
        // A substituted factory wins; otherwise the table's function pointer, wrapped, or an empty
        // factory when the table has none.
        const Factory make =
            replacedFactories().value(name, entry.make ? Factory(entry.make) : Factory());
        // Enabled follows whether a factory exists, so a substitution can also enable an entry the
        // table leaves unbuilt.
        action->setEnabled(bool(make));
        if (!make)
            continue;
        const QString title = QString::fromUtf8(entry.title);
        // The factory and the title are captured by value, so each connection keeps its own copy
        // after the loop ends and after the substitution table changes.
        connect(action, &QAction::triggered, this, [this, make, title] { openWorkWindow(make, title); });
    }
    // These two lead nowhere, whatever the permissions say.
    ui->actionSupplier_Payments_Tracking_2->setVisible(false);
    ui->actionCustomer_Payment_Follow_up->setVisible(false);
}

void CoreWindow::applyPermissions()
{
    // Admins keep every menu and entry as the form defines them.
    if (role == QLatin1String("admin"))
        return;

    const auto anyAllowed = [this](const QStringList &pages) {
        return Login::anyAllowed(permissions, pages);
    };
    // A hidden menu hides its entries too, even those whose page is allowed.
    ui->menuPurchase->menuAction()->setVisible(
        anyAllowed({Pages::PurchaseEntry, Pages::PurchasePayment, Pages::PurchaseOrderCreation}));
    ui->menuSales->menuAction()->setVisible(
        anyAllowed({Pages::SalesEntry, Pages::SalesPaymentFollowUp, Pages::SalesMainList}));
    ui->menuMasters->menuAction()->setVisible(
        anyAllowed({Pages::CustomerMaster, Pages::SupplierMaster, Pages::ItemMaster}));
    ui->menuInventory->menuAction()->setVisible(anyAllowed({Pages::StockAdjustment}));

    // Each listed entry shows only when its own page is allowed; entries not listed here have no
    // page check of their own and show whenever their menu does.
    const QList<QPair<QAction *, QString>> gated = {
        {ui->actionPurchase_Entry_2, Pages::PurchaseEntry},
        {ui->actionSupplier_Payment_Statment, Pages::PurchasePayment},
        {ui->actionSupplier_Payments_Tracking_2, Pages::PurchasePaymentStatement},
        {ui->actionPurchase_Order_Creation, Pages::PurchaseOrderCreation},
        {ui->actionPO_List, Pages::PurchaseOrderList},
        {ui->actionInvoice_Creation, Pages::SalesEntry},
        {ui->actionInvoices_Main_List, Pages::SalesMainList},
        {ui->actionCustomer_Payment_Follow_up, Pages::SalesPaymentFollowUp},
        {ui->actionCustomer_Payment_Statement, Pages::SalesPaymentStatement},
        {ui->actionCustomer_Master, Pages::CustomerMaster},
        {ui->actionSupplier_Master, Pages::SupplierMaster},
        {ui->actionItem_Master, Pages::ItemMaster},
        {ui->actionStock_Entry, Pages::StockAdjustment},
    };
    for (const auto &[action, page] : gated)
        action->setVisible(anyAllowed({page}));
}

void CoreWindow::hideDashboard() { ui->centralwidget->hide(); }

void CoreWindow::showDashboard()
{
    ui->centralwidget->show();
    loadDashboard();
}

void CoreWindow::openWorkWindow(const WorkWindowFactory &make, const QString &title)
{
    // The dashboard is hidden before the factory runs, so a factory that returns null must bring
    // it back.
    hideDashboard();
    QWidget *window = make(fyId, fyLabel);
    // A null window means nothing was opened; the dashboard returns with reloaded figures.
    if (!window) {
        showDashboard();
        return;
    }
    // Closing the window destroys it, which fires the destroyed signal below; without this the
    // dashboard would not come back on close.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->showMaximized();
    connect(window, &QObject::destroyed, this, &CoreWindow::showDashboard);
}

void CoreWindow::setupDashboard()
{
    using namespace DashboardParts;
    // The four cards show 0.00 until loadDashboard has card figures to put in them.
    QVBoxLayout *layout = startDashboard(
        ui->centralwidget,
        {{QStringLiteral("Total Sales (FY)"), lblTotalSales, QStringLiteral("#2196F3"),
          QStringLiteral("lblTotalSales")},
         {QStringLiteral("Total Purchase (FY)"), lblTotalPurchase, QStringLiteral("#4CAF50"),
          QStringLiteral("lblTotalPurchase")},
         {QStringLiteral("Pending Receivables"), lblPendingReceivables, QStringLiteral("#FF9800"),
          QStringLiteral("lblPendingReceivables")},
         {QStringLiteral("Pending Payables"), lblPendingPayables, QStringLiteral("#F44336"),
          QStringLiteral("lblPendingPayables")}},
        QStringLiteral("0.00"));

    QHBoxLayout *charts = addRow(layout);
    salesChartView = makeChartView(QStringLiteral("Monthly Sales"), QStringLiteral("salesChartView"));
    purchaseChartView =
        makeChartView(QStringLiteral("Monthly Purchase"), QStringLiteral("purchaseChartView"));
    charts->addWidget(salesChartView, 1);
    charts->addWidget(purchaseChartView, 1);

    QHBoxLayout *tables = addRow(layout);
    // The table object names are how loadDashboard finds these tables again with findChild; the
    // names here and there must match.
    tables->addLayout(captionedTable(QStringLiteral("Top 5 Customers"), kCaptionStyle,
                                     QStringLiteral("dash_cust_table"),
                                     {QStringLiteral("Customer"), QStringLiteral("Amount")}));
    tables->addLayout(captionedTable(QStringLiteral("Top 5 Suppliers"), kCaptionStyle,
                                     QStringLiteral("dash_supp_table"),
                                     {QStringLiteral("Supplier"), QStringLiteral("Amount")}));
    // The low-stock caption adds red to the shared caption style.
    tables->addLayout(captionedTable(QStringLiteral("Low Stock Items"),
                                     kCaptionStyle + QStringLiteral(" color: red;"),
                                     QStringLiteral("dash_stock_table"),
                                     {QStringLiteral("Item"), QStringLiteral("Current"),
                                      QStringLiteral("Min")}));

    // Refresh reloads the figures without rebuilding any widget.
    connect(addRefreshRow(layout), &QPushButton::clicked, this, &CoreWindow::loadDashboard);
}

void CoreWindow::loadDashboard()
{
    // When the year cannot be read nothing changes: every card, chart and table keeps what it
    // showed.
    const std::optional<DashboardFigures> figures = Dashboard::load(fyId);
    if (!figures)
        return;

    // The cards are skipped on their own failure, while the charts and tables still update.
    if (const std::optional<DashboardCards> &cards = figures->cards) {
        lblTotalSales->setText(Fmt::rupees(cards->totalSales));
        lblTotalPurchase->setText(Fmt::rupees(cards->totalPurchase));
        lblPendingReceivables->setText(Fmt::rupees(cards->pendingReceivables));
        lblPendingPayables->setText(Fmt::rupees(cards->pendingPayables));
    }
    using namespace DashboardParts;
    // Each monthly list holds twelve totals in the April-to-March order that DashboardFigures
    // states.
    showMonthlyChart(salesChartView, QStringLiteral("Monthly Sales"), QStringLiteral("Sales"),
                     QStringLiteral("#2196F3"), figures->monthlySales);
    showMonthlyChart(purchaseChartView, QStringLiteral("Monthly Purchase"),
                     QStringLiteral("Purchase"), QStringLiteral("#4CAF50"),
                     figures->monthlyPurchase);
    fillTable(ui->centralwidget->findChild<QTableWidget *>(QStringLiteral("dash_cust_table")),
              partyRows(figures->topCustomers));
    fillTable(ui->centralwidget->findChild<QTableWidget *>(QStringLiteral("dash_supp_table")),
              partyRows(figures->topSuppliers));
    fillTable(ui->centralwidget->findChild<QTableWidget *>(QStringLiteral("dash_stock_table")),
              lowStockRows(figures->lowStock), {1});
}
