/*
 * Builds the outsourcing module's main window. At construction, each menu action listed in
 * kEntries is wired to open its window, and the central widget gets a dashboard of four cards, two
 * charts and three alert tables, which is then loaded once. Opening a window hides the dashboard;
 * that window is deleted on close, and its destroyed signal shows the dashboard again and reloads
 * it, so the figures include whatever the window saved. setupDashboard creates the widgets and
 * loadDashboard fills them, so setup must come first. The financial year id and label given at
 * construction go to every opened window and to each dashboard load.
 */
#include "outsource/outsource.h"
#include "ui_outsource.h"

#include "common/clock.h"
#include "common/dashboard_parts.h"
#include "common/format.h"
#include "masters/master_item_master.h"
#include "masters/master_supplier_master.h"
#include "outsource/outsource_dashboard.h"
#include "outsource/outsource_grn.h"
#include "outsource/outsource_job_order.h"
#include "outsource/outsource_supplier_rating.h"
#include "statements/outsource_payment_statement.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using WorkWindows::withoutYear;
using WorkWindows::withYear;

// Every menu entry that opens a window, with the title the window gets. An
// entry whose window is not built yet (no factory) stays in its menu,
// disabled; wiring it is a matter of its factory and its include.
const WorkWindows::Entry kEntries[] = {
    {"actionDC_Issue", "Delivery Challan", &withYear<outsource_job_order>},
    {"actionGRN", "GRN - Goods Receipt Note", &withYear<outsource_grn>},
    {"actionPayment_Statment", "Outsource Payment Statement", &withYear<outsource_payment_statement>},
    {"actionSupplier_Rating", "Supplier Rating Report", &withYear<outsource_supplier_rating>},
    {"actionOutSource_Supplier", "Supplier Master", &withoutYear<master_supplier_master>},
    {"actionOutSource_Items", "Item Master", &withoutYear<master_item_master>},
};

// Object names of the three alert tables: setupDashboard gives each table one of these names and
// loadDashboard finds the table by the same name, so the two must agree.
const QString kPendingTable = QStringLiteral("dash_pending_table");
const QString kRatingTable = QStringLiteral("dash_rating_table");
const QString kPayTable = QStringLiteral("dash_pay_table");
// Chart titles are used when the empty chart view is made and again on every redraw, so the title
// stays the same across reloads.
const QString kMonthlyTitle = QStringLiteral("Monthly DC Value");
const QString kSupplierTitle = QStringLiteral("Top Suppliers by Value");

} // namespace

outsource::outsource(int fyId, QString fyLabel, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::outsource), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    connectEntries();
    // The payment-entry action has no entry in kEntries, so it is hidden rather than left
    // disabled.
    ui->actionPayment_Entry->setVisible(false);
    // Setup must run before the first load, because loadDashboard writes into the label and chart
    // members that setup assigns.
    setupDashboard();
    loadDashboard();
}

outsource::~outsource() { delete ui; }

void outsource::connectEntries()
{
    // Each entry's action is looked up by its object name in the generated form; an entry without
    // a factory gets a disabled action and no connection.
    for (const WorkWindows::Entry &entry : kEntries) {
        auto *action = findChild<QAction *>(QString::fromLatin1(entry.action));
        action->setEnabled(entry.make != nullptr);
        if (!entry.make)
            continue;
        // Copied into locals captured by value, so each action's slot keeps its own factory and
        // title.
        const WorkWindows::Factory make = entry.make;
        const QString title = QString::fromUtf8(entry.title);
        connect(action, &QAction::triggered, this, [this, make, title] { openWindow(make, title); });
    }
}

void outsource::openWindow(const WorkWindows::Factory &make, const QString &title)
{
    hideDashboard();
    // The factory gets the year this module was opened for, so every window works on the same
    // financial year as the dashboard.
    QWidget *window = make(fyId, fyLabel);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->showMaximized();
    // Each opened window has its own connection, so with several windows open, the first one
    // closed already brings the dashboard back.
    connect(window, &QObject::destroyed, this, &outsource::showDashboard);
}

void outsource::hideDashboard() { ui->centralwidget->hide(); }

void outsource::showDashboard()
{
    ui->centralwidget->show();
    // Reloading here makes the cards, charts and tables include what the closed window changed.
    loadDashboard();
}

void outsource::setupDashboard()
{
    using namespace DashboardParts;
    // Builds the row of four coloured, named cards, each starting at "0"; loadDashboard later
    // writes into these same label members.
    QVBoxLayout *layout = startDashboard(
        ui->centralwidget,
        {{QStringLiteral("Total DCs (Month)"), totalDcLabel, QStringLiteral("#2196F3"),
          QStringLiteral("totalDcLabel")},
         {QStringLiteral("Total GRNs (Month)"), totalGrnLabel, QStringLiteral("#4CAF50"),
          QStringLiteral("totalGrnLabel")},
         {QStringLiteral("Pending DCs"), pendingDcLabel, QStringLiteral("#FF9800"),
          QStringLiteral("pendingDcLabel")},
         {QStringLiteral("Total Payable (₹)"), payableLabel, QStringLiteral("#F44336"),
          QStringLiteral("payableLabel")}},
        QStringLiteral("0"));

    // The two charts share the row equally, with a stretch of 1 each.
    QHBoxLayout *charts = addRow(layout);
    monthlyChartView = makeChartView(kMonthlyTitle, QStringLiteral("monthlyChartView"));
    supplierChartView = makeChartView(kSupplierTitle, QStringLiteral("supplierChartView"));
    charts->addWidget(monthlyChartView, 1);
    charts->addWidget(supplierChartView, 1);

    // One caption style coloured per table: red for the overdue challans and the old payments,
    // orange for the low ratings.
    const QString captionStyle = QStringLiteral("font-weight: bold; font-size: 10pt; color: %1;");
    QHBoxLayout *tables = addRow(layout);
    tables->addLayout(captionedTable(QStringLiteral("Overdue DCs"), captionStyle.arg("red"),
                                     kPendingTable,
                                     {QStringLiteral("DC No"), QStringLiteral("Supplier"),
                                      QStringLiteral("Target Date"), QStringLiteral("Days Overdue")},
                                     180));
    tables->addLayout(captionedTable(QStringLiteral("Low Rating Suppliers"),
                                     captionStyle.arg("orange"), kRatingTable,
                                     {QStringLiteral("Supplier"), QStringLiteral("Avg Rating"),
                                      QStringLiteral("GRNs")},
                                     180));
    tables->addLayout(captionedTable(QStringLiteral("Pending Payments (>30 days)"),
                                     captionStyle.arg("red"), kPayTable,
                                     {QStringLiteral("Supplier"), QStringLiteral("Amount"),
                                      QStringLiteral("Days")},
                                     180));

    // The refresh button reloads in place, without hiding or showing the dashboard.
    connect(addRefreshRow(layout), &QPushButton::clicked, this, &outsource::loadDashboard);
}

void outsource::loadDashboard()
{
    using namespace DashboardParts;
    using namespace OutsourceDashboard;
    // Clock::today() is read on every load, so a reload after midnight at the end of a month moves
    // the two month cards to the new month.
    const Figures figures = load(fyId, Clock::today());
    // When the card statement failed, the labels keep the numbers of the previous load, or "0" on
    // the first load.
    if (const std::optional<Cards> &cards = figures.cards) {
        totalDcLabel->setText(QString::number(cards->challansThisMonth));
        totalGrnLabel->setText(QString::number(cards->receiptsThisMonth));
        pendingDcLabel->setText(QString::number(cards->pendingChallans));
        payableLabel->setText(Fmt::rupees(cards->payable));
    }

    showMonthlyChart(monthlyChartView, kMonthlyTitle, QStringLiteral("DC Value"),
                     QStringLiteral("#2196F3"), figures.monthlyValue);
    // Splits the top suppliers into parallel name and value lists for the bar chart, keeping their
    // highest-first order.
    QStringList names;
    QList<double> totals;
    for (const SupplierValue &supplier : figures.topSuppliers) {
        names << supplier.name;
        totals << supplier.total;
    }
    showBarChart(supplierChartView, kSupplierTitle, QStringLiteral("Value"),
                 QStringLiteral("#4CAF50"), names, totals);

    // The tables are found by object name under the central widget because setupDashboard keeps no
    // pointer to them.
    const auto table = [this](const QString &name) {
        return ui->centralwidget->findChild<QTableWidget *>(name);
    };
    // The last argument gives column positions: 3 is Days Overdue here, 1 is Avg Rating in the
    // rating table, and 1 and 2 are Amount and Days in the payment table.
    fillTable(table(kPendingTable), overdueRows(figures.overdue), {3});
    fillTable(table(kRatingTable), lowRatedRows(figures.lowRated), {1});
    fillTable(table(kPayTable), unpaidRows(figures.unpaid), {1, 2});
}
