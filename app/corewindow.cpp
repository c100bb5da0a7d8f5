#include "app/corewindow.h"
#include "ui_corewindow.h"

#include "app/dashboard.h"
#include "app/login.h"
#include "common/colours.h"
#include "common/format.h"
#include "gst/gstr1_report.h"
#include "gst/gstr3b_report.h"
#include "gst/gstr_hsn_report.h"
#include "masters/inventory_stock_adjustment.h"
#include "masters/inventory_stock_report.h"
#include "masters/master_customer_master.h"
#include "masters/master_item_master.h"
#include "masters/master_supplier_master.h"
#include "sales/sales_entry.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

using Factory = CoreWindow::WorkWindowFactory;

// The two constructor shapes of the work windows: with the working year, or
// (masters and stock adjustment) without one.
template <class Window>
QWidget *withYear(int fyId, const QString &fyLabel)
{
    return new Window(fyId, fyLabel, nullptr);
}
template <class Window>
QWidget *withoutYear(int, const QString &)
{
    return new Window(nullptr);
}

struct WorkEntry {
    const char *action;
    const char *title;
    QWidget *(*make)(int fyId, const QString &fyLabel);
};

// Every menu entry that opens a work window, with the title the opener gives
// it. An entry whose window is not built yet (no factory) stays in its menu,
// disabled; wiring it is a matter of its factory and its include.
const WorkEntry kWorkEntries[] = {
    {"actionPurchase_Entry_2", "Purchase Entry", nullptr},                   // withYear<Purchase_Entry>
    {"actionSupplier_Master", "Supplier Master", &withoutYear<master_supplier_master>},
    {"actionItem_Master", "Item Master", &withoutYear<master_item_master>},
    {"actionStock_Entry", "Stock Adjustment", &withoutYear<Inventory_stock_adjustment>},
    {"actionSupplier_Payment_Statment", "Supplier Payment Statement", nullptr}, // withYear<purchase_payment_statement>
    {"actionPurchase_Order_Creation", "Purchase Order Creation", nullptr},   // withYear<purchase_order_creation>
    {"actionPO_List", "Purchase Order List And Monitoring", nullptr},        // withYear<purchase_list_monitoring>
    {"actionInvoice_Creation", "Sales Entry", &withYear<sales_entry>},
    {"actionCustomer_Master", "Customer Master", &withoutYear<master_customer_master>},
    {"actionInvoices_Main_List", "Sales Invoices Main List", nullptr},       // withYear<sales_main_list>
    {"actionCustomer_Payment_Statement", "Customer Payment Statement", nullptr}, // withYear<sales_payment_statement>
    {"actionEstimation_and_list", "Sales Estimation", nullptr},              // withYear<sales_estimate>
    {"actionStock_Report", "Stock Report", &withYear<inventory_stock_report>},
    {"actionGSTR1_Report", "GSTR1 Report", &withYear<gstr1_report>},
    {"actionGSTR3B_Report", "GSTR3B Report", &withYear<gstr3b_report>},
    {"actionHSN_Summary", "HSN Summary Report", &withYear<gstr_hsn_report>},
};

QHash<QString, Factory> &replacedFactories()
{
    static QHash<QString, Factory> factories;
    return factories;
}

const QString kCaptionStyle = QStringLiteral("font-weight: bold; font-size: 10pt;");

// A coloured card with its title over a value label, handed back through `value`.
QFrame *makeDashboardCard(const QString &title, QLabel *&value, const QString &colour)
{
    auto *card = new QFrame;
    card->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 8px; }").arg(colour));
    card->setFixedHeight(100);
    auto *layout = new QVBoxLayout(card);
    auto *caption = new QLabel(title);
    caption->setStyleSheet(QStringLiteral("color: white; font-size: 11pt; font-weight: bold;"));
    caption->setAlignment(Qt::AlignCenter);
    value = new QLabel(QStringLiteral("0.00"));
    value->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; font-weight: bold;"));
    value->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    layout->addWidget(value);
    return card;
}

QChartView *makeChartView(const QString &title, const QString &objectName)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    auto *view = new QChartView(chart);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(250);
    return view;
}

// A caption above a read-only table of at most 150 pixels.
QVBoxLayout *captionedTable(const QString &caption, const QString &style,
                            const QString &objectName, const QStringList &columns)
{
    auto *layout = new QVBoxLayout;
    auto *label = new QLabel(caption);
    label->setStyleSheet(style);
    auto *table = new QTableWidget(0, int(columns.size()));
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(columns);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setMaximumHeight(150);
    layout->addWidget(label);
    layout->addWidget(table);
    return layout;
}

// Replaces the view's chart by a bar chart of twelve months, April to March.
void showMonthlyChart(QChartView *view, const QString &title, const QString &setName,
                      const QString &colour, const QList<double> &months)
{
    auto *set = new QBarSet(setName);
    set->setColor(QColor(colour));
    for (double value : months)
        set->append(value);
    auto *series = new QBarSeries;
    series->append(set);

    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->addSeries(series);
    chart->legend()->hide();
    auto *axisX = new QBarCategoryAxis;
    axisX->append(Dashboard::monthCaptions());
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);

    // The view lets go of its old chart without deleting it.
    QChart *previous = view->chart();
    view->setChart(chart);
    delete previous;
}

void appendRow(QTableWidget *table, const QList<QTableWidgetItem *> &cells)
{
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, cells[column]);
}

void fillPartyTable(QTableWidget *table, const QList<PartyTotal> &parties)
{
    if (!table)
        return;
    table->setRowCount(0);
    for (const PartyTotal &party : parties)
        appendRow(table, {new QTableWidgetItem(party.name),
                          new QTableWidgetItem(Fmt::rupees(party.total))});
}

void fillLowStockTable(QTableWidget *table, const QList<LowStockItem> &items)
{
    if (!table)
        return;
    table->setRowCount(0);
    for (const LowStockItem &item : items) {
        auto *current = new QTableWidgetItem(Fmt::amount(item.current));
        current->setForeground(StatusColour::Red);
        appendRow(table, {new QTableWidgetItem(item.name), current,
                          new QTableWidgetItem(Fmt::amount(item.minimum))});
    }
}

} // namespace

CoreWindow::CoreWindow(int fyId, QString fyLabel, QString username, QString role,
                       QMap<QString, bool> permissions, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::CoreWindow), fyId(fyId), fyLabel(std::move(fyLabel)),
      username(std::move(username)), role(std::move(role)), permissions(std::move(permissions))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Core — %1 | FY: %2").arg(this->username, this->fyLabel));
    showMaximized();
    applyPermissions();
    setupDashboard();
    loadDashboard();
    connectWorkEntries();
}

CoreWindow::~CoreWindow() { delete ui; }

void CoreWindow::replaceWorkWindowFactory(const QString &actionName, WorkWindowFactory make)
{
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
        const Factory make =
            replacedFactories().value(name, entry.make ? Factory(entry.make) : Factory());
        action->setEnabled(bool(make));
        if (!make)
            continue;
        const QString title = QString::fromUtf8(entry.title);
        connect(action, &QAction::triggered, this, [this, make, title] { openWorkWindow(make, title); });
    }
    // These two lead nowhere, whatever the permissions say.
    ui->actionSupplier_Payments_Tracking_2->setVisible(false);
    ui->actionCustomer_Payment_Follow_up->setVisible(false);
}

void CoreWindow::applyPermissions()
{
    if (role == QLatin1String("admin"))
        return;

    const auto anyAllowed = [this](const QStringList &pages) {
        return Login::anyAllowed(permissions, pages);
    };
    // A hidden menu hides its entries too, even those whose page is allowed.
    ui->menuPurchase->menuAction()->setVisible(anyAllowed(
        {QStringLiteral("Purchase Entry"), QStringLiteral("Purchase Payment"),
         QStringLiteral("Purchase Order Creation")}));
    ui->menuSales->menuAction()->setVisible(anyAllowed(
        {QStringLiteral("Sales Entry"), QStringLiteral("Sales Payment Follow-up"),
         QStringLiteral("Sales Main List")}));
    ui->menuMasters->menuAction()->setVisible(anyAllowed(
        {QStringLiteral("Customer Master"), QStringLiteral("Supplier Master"),
         QStringLiteral("Item Master")}));
    ui->menuInventory->menuAction()->setVisible(anyAllowed({QStringLiteral("Stock Adjustment")}));

    const QList<QPair<QAction *, QString>> gated = {
        {ui->actionPurchase_Entry_2, QStringLiteral("Purchase Entry")},
        {ui->actionSupplier_Payment_Statment, QStringLiteral("Purchase Payment")},
        {ui->actionSupplier_Payments_Tracking_2, QStringLiteral("Purchase Payment Statement")},
        {ui->actionPurchase_Order_Creation, QStringLiteral("Purchase Order Creation")},
        {ui->actionPO_List, QStringLiteral("Purchase Order List")},
        {ui->actionInvoice_Creation, QStringLiteral("Sales Entry")},
        {ui->actionInvoices_Main_List, QStringLiteral("Sales Main List")},
        {ui->actionCustomer_Payment_Follow_up, QStringLiteral("Sales Payment Follow-up")},
        {ui->actionCustomer_Payment_Statement, QStringLiteral("Sales Payment Statement")},
        {ui->actionCustomer_Master, QStringLiteral("Customer Master")},
        {ui->actionSupplier_Master, QStringLiteral("Supplier Master")},
        {ui->actionItem_Master, QStringLiteral("Item Master")},
        {ui->actionStock_Entry, QStringLiteral("Stock Adjustment")},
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
    hideDashboard();
    QWidget *window = make(fyId, fyLabel);
    if (!window) {
        showDashboard();
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->showMaximized();
    connect(window, &QObject::destroyed, this, &CoreWindow::showDashboard);
}

void CoreWindow::setupDashboard()
{
    auto *layout = new QVBoxLayout(ui->centralwidget);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 10, 10, 10);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(10);
    const struct {
        QString title;
        QLabel *&value;
        QString colour;
        QString name;
    } cardList[] = {
        {QStringLiteral("Total Sales (FY)"), lblTotalSales, QStringLiteral("#2196F3"),
         QStringLiteral("lblTotalSales")},
        {QStringLiteral("Total Purchase (FY)"), lblTotalPurchase, QStringLiteral("#4CAF50"),
         QStringLiteral("lblTotalPurchase")},
        {QStringLiteral("Pending Receivables"), lblPendingReceivables, QStringLiteral("#FF9800"),
         QStringLiteral("lblPendingReceivables")},
        {QStringLiteral("Pending Payables"), lblPendingPayables, QStringLiteral("#F44336"),
         QStringLiteral("lblPendingPayables")},
    };
    for (const auto &card : cardList) {
        cards->addWidget(makeDashboardCard(card.title, card.value, card.colour));
        card.value->setObjectName(card.name);
    }
    layout->addLayout(cards);

    auto *charts = new QHBoxLayout;
    charts->setSpacing(10);
    salesChartView = makeChartView(QStringLiteral("Monthly Sales"), QStringLiteral("salesChartView"));
    purchaseChartView =
        makeChartView(QStringLiteral("Monthly Purchase"), QStringLiteral("purchaseChartView"));
    charts->addWidget(salesChartView, 1);
    charts->addWidget(purchaseChartView, 1);
    layout->addLayout(charts);

    auto *tables = new QHBoxLayout;
    tables->setSpacing(10);
    tables->addLayout(captionedTable(QStringLiteral("Top 5 Customers"), kCaptionStyle,
                                     QStringLiteral("dash_cust_table"),
                                     {QStringLiteral("Customer"), QStringLiteral("Amount")}));
    tables->addLayout(captionedTable(QStringLiteral("Top 5 Suppliers"), kCaptionStyle,
                                     QStringLiteral("dash_supp_table"),
                                     {QStringLiteral("Supplier"), QStringLiteral("Amount")}));
    tables->addLayout(captionedTable(QStringLiteral("Low Stock Items"),
                                     kCaptionStyle + QStringLiteral(" color: red;"),
                                     QStringLiteral("dash_stock_table"),
                                     {QStringLiteral("Item"), QStringLiteral("Current"),
                                      QStringLiteral("Min")}));
    layout->addLayout(tables);

    auto *refreshRow = new QHBoxLayout;
    refreshRow->addStretch();
    auto *refresh = new QPushButton(QStringLiteral("🔄 Refresh Dashboard"));
    refresh->setObjectName(QStringLiteral("refresh_dashboard_btn"));
    refresh->setFixedWidth(200);
    connect(refresh, &QPushButton::clicked, this, &CoreWindow::loadDashboard);
    refreshRow->addWidget(refresh);
    layout->addLayout(refreshRow);
}

void CoreWindow::loadDashboard()
{
    const std::optional<DashboardFigures> figures = Dashboard::load(fyId);
    if (!figures)
        return;

    if (const std::optional<DashboardCards> &cards = figures->cards) {
        lblTotalSales->setText(Fmt::rupees(cards->totalSales));
        lblTotalPurchase->setText(Fmt::rupees(cards->totalPurchase));
        lblPendingReceivables->setText(Fmt::rupees(cards->pendingReceivables));
        lblPendingPayables->setText(Fmt::rupees(cards->pendingPayables));
    }
    showMonthlyChart(salesChartView, QStringLiteral("Monthly Sales"), QStringLiteral("Sales"),
                     QStringLiteral("#2196F3"), figures->monthlySales);
    showMonthlyChart(purchaseChartView, QStringLiteral("Monthly Purchase"),
                     QStringLiteral("Purchase"), QStringLiteral("#4CAF50"),
                     figures->monthlyPurchase);
    fillPartyTable(ui->centralwidget->findChild<QTableWidget *>(QStringLiteral("dash_cust_table")),
                   figures->topCustomers);
    fillPartyTable(ui->centralwidget->findChild<QTableWidget *>(QStringLiteral("dash_supp_table")),
                   figures->topSuppliers);
    fillLowStockTable(
        ui->centralwidget->findChild<QTableWidget *>(QStringLiteral("dash_stock_table")),
        figures->lowStock);
}
