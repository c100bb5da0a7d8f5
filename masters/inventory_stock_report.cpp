/*
 * Implements the read-only monthly stock movement report. Month, year, search text and a movement
 * type choose what loadReport fetches from StockReportStore. The table is rebuilt with one row per
 * item: a signed line total, then one column per day of the month. shownTitle is set by each Show,
 * and the export reads the table back, colours included, so it matches what is on screen.
 */
#include "masters/inventory_stock_report.h"

#include "app/appsettings.h"
#include "common/clock.h"
#include "common/colours.h"
#include "common/format.h"
#include "common/report_table.h"
#include "common/workbook_export.h"
#include "masters/grid_editor.h"
#include "masters/stock_report_store.h"
#include "masters/stock_sheets.h"
#include "ui_inventory_stock_report.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidgetItem>

namespace {
// Day d sits in column d + 2.
const int kFixedColumns = 3; // SL No, Item Name, Line Total

QTableWidgetItem *quantityCell(double value, bool signedValue)
{
    // Day cells show the size of the quantity and the total shows its sign; colour carries the
    // sign in both, so -3 shows as 3 in red in a day cell and as -3 in the total.
    auto *item = new QTableWidgetItem(Fmt::qty(signedValue ? value : qAbs(value)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Zero counts as green.
    item->setForeground(value < 0 ? StatusColour::Red : StatusColour::Green);
    return item;
}
} // namespace

inventory_stock_report::inventory_stock_report(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::inventory_stock_report), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    ui->month_combo->clear();
    // Calendar months January to December, with names from the C locale whatever the system's
    // locale; each item's data is the month number.
    for (int m = 1; m <= 12; ++m)
        ui->month_combo->addItem(QLocale::c().standaloneMonthName(m), m);
    ui->year_combo->clear();
    const int year = Clock::today().year();
    // Four years, from two years back to one ahead.
    for (int y = year - 2; y <= year + 1; ++y)
        ui->year_combo->addItem(QString::number(y), y);
    selectToday();
    ui->radio_all->setChecked(true);
    // The table shows 31 day columns until the first Show.
    setupTable(31);

    connect(ui->show_btn, &QPushButton::clicked, this, &inventory_stock_report::onShow);
    connect(ui->reset_btn, &QPushButton::clicked, this, &inventory_stock_report::onReset);
    connect(ui->print_list_btn, &QPushButton::clicked, this, &inventory_stock_report::onPrintList);
    connect(ui->close_btn, &QPushButton::clicked, this, &inventory_stock_report::onClose);
}

inventory_stock_report::~inventory_stock_report() { delete ui; }

void inventory_stock_report::selectToday()
{
    const QDate today = Clock::today();
    // The list starts at January, so month m sits at index m - 1.
    ui->month_combo->setCurrentIndex(today.month() - 1);
    const int index = ui->year_combo->findData(today.year());
    if (index >= 0)
        ui->year_combo->setCurrentIndex(index);
}

void inventory_stock_report::setupTable(int days)
{
    QTableWidget *table = ui->inventory_stockreport;
    QStringList headers = {QStringLiteral("SL No"), QStringLiteral("Item Name"),
                           QStringLiteral("Line Total")};
    for (int d = 1; d <= days; ++d)
        headers << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    QMap<int, int> widths = {{0, 50}, {1, 220}, {2, 90}};
    for (int c = kFixedColumns; c < headers.size(); ++c)
        widths.insert(c, 42);
    // A temporary editor is used only to lay out the table; -1 stretches no column, and every
    // column gets a starting width.
    GridEditor(table).setUp(headers, /*stretch=*/-1, widths);
    table->horizontalHeader()->setStretchLastSection(false);
}

void inventory_stock_report::loadReport()
{
    StockReportStore::Request request;
    request.month = ui->month_combo->currentData().toInt();
    request.year = ui->year_combo->currentData().toInt();
    request.search = ui->search_itemEdit->text().trimmed();
    // "All" sets both flags, while "Addition" sets only `additions`.
    request.additions = ui->radio_add->isChecked() || ui->radio_all->isChecked();
    request.reductions = ui->radio_red->isChecked() || ui->radio_all->isChecked();
    // E.g. February 2024 gives 29, so the columns run "01" to "29".
    const int days = QDate(request.year, request.month, 1).daysInMonth();

    QTableWidget *table = ui->inventory_stockreport;
    // Rows are dropped before the columns are laid out again for the month's length.
    table->setRowCount(0);
    setupTable(days);
    const QString mode = ui->radio_add->isChecked()   ? QStringLiteral("Addition")
                         : ui->radio_red->isChecked() ? QStringLiteral("Reduction")
                                                      : QStringLiteral("All");
    // E.g. "Stock Report - March 2025 (All)".
    shownTitle = QStringLiteral("Stock Report - %1 %2 (%3)")
                     .arg(ui->month_combo->currentText(), QString::number(request.year), mode);

    QList<StockReportStore::ItemMovement> items;
    StockReportStore::load(request, items); // a failed statement leaves the grid empty

    QFont totalFont(QStringLiteral("Arial"), 9);
    totalFont.setBold(true);
    // Painting stays off while every cell is placed.
    table->setUpdatesEnabled(false);
    table->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const StockReportStore::ItemMovement &item = items.at(r);
        table->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        auto *name = new QTableWidgetItem(item.name);
        // The item's id is kept in the name cell's user role.
        name->setData(Qt::UserRole, item.itemId);
        table->setItem(r, 1, name);
        QTableWidgetItem *total = quantityCell(item.total, true);
        total->setFont(totalFont);
        table->setItem(r, 2, total);
        // Days without movement get no item, so their cells stay empty.
        for (const auto &[day, net] : item.days)
            table->setItem(r, day + kFixedColumns - 1, quantityCell(net, false));
    }
    // A day column is as narrow as drawn while its figures fit, and widens
    // to the widest one it shows: a quantity is never cut.
    for (int c = kFixedColumns; c < table->columnCount(); ++c)
        ReportTable::widenToTexts(table, c);
    // Painting resumes once every column has its width.
    table->setUpdatesEnabled(true);
}

void inventory_stock_report::onShow() { loadReport(); }

void inventory_stock_report::onReset()
{
    ui->search_itemEdit->clear();
    selectToday();
    ui->radio_all->setChecked(true);
    // Reset empties the rows but keeps the columns and the last title.
    ui->inventory_stockreport->setRowCount(0);
}

void inventory_stock_report::onPrintList()
{
    const QTableWidget *table = ui->inventory_stockreport;
    QStringList headers;
    // Headers are read from the table, so the export names the days that are shown.
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(c);
        headers << (header ? header->text() : QString());
    }
    QList<QList<StockSheets::MovementCell>> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QList<StockSheets::MovementCell> cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            StockSheets::MovementCell cell;
            // A cell with no item exports as empty text.
            if (item) {
                cell.text = item->text();
                // Only cells given a foreground colour (the quantities) carry one; SL No and the
                // name have none.
                if (item->foreground().style() != Qt::NoBrush)
                    cell.colour = item->foreground().color();
            }
            cells << cell;
        }
        rows << cells;
    }
    // An empty table yields the "Please click Show first." message instead of a workbook.
    exportWorkbook(this, !rows.isEmpty(),
                   {QStringLiteral("No data to export. Please click Show first."), QString(),
                    QStringLiteral("Stock report exported successfully to:\n")},
                   [&](Workbook &book) {
                       StockSheets::writeStockMovement(book, shownTitle,
                                                       AppSettings::getCompanyInfo().company_name,
                                                       headers, rows);
                   });
}

void inventory_stock_report::onClose() { close(); }
