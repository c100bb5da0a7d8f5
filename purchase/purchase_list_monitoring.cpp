/*
 * Follows purchase orders after they are placed. The upper list shows a year's orders, filtered by
 * supplier and date on request. Clicking an order loads its lines into the monitoring grid, where
 * received and balance quantities, target and arrival dates, invoice number, delay reason, rating
 * and status are edited. Save reads the grid back through a SaveCheck and writes it for
 * selectedPoId, the order whose lines were last loaded; every list reload empties the grid and
 * clears that id. Print sends the ticked orders to the order printer.
 */
#include "purchase/purchase_list_monitoring.h"
#include "ui_purchase_list_monitoring.h"

#include "common/clock.h"
#include "common/colours.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/prompt.h"
#include "common/typednumber.h"
#include "common/valuelists.h"
#include "purchase/purchase_order_printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <optional>

namespace {
enum ListColumn { Select, PoNo, Date, Supplier, Status };
// Column indices of the monitoring grid once an order is loaded; GridColumns is their count, 11.
enum GridColumn {
    Serial,
    Item,
    Ordered,
    Received,
    TargetDate,
    ArrivedDate,
    InvoiceNo,
    Balance,
    Reason,
    Rating,
    LineStatus,
    GridColumns
};

// The delay reason column never starts narrower than this, even when its combos would fit in less.
constexpr int kReasonWidth = 160;
// Ratings are offered as text. Example: a stored rating of 7 is not in the list, so choice shows
// "0", and Save writes 0 back.
const QStringList kRatings = {"0", "1", "2", "3", "4", "5"};
// A stored line status other than these three exact texts shows as Open, and Save then writes
// Open.
const QStringList kLineStatuses = {"Open", "Received", "Cancelled"};

// Statuses are coloured only as stored exactly; any other text keeps the default.
std::optional<QColor> statusColour(const QString &status)
{
    // For example, lowercase "open", or "Open" with a trailing blank, returns nullopt and keeps
    // the list's default colour.
    if (status == QLatin1String("Open"))
        return StatusColour::Blue;
    if (status == QLatin1String("Received"))
        return StatusColour::Green;
    if (status == QLatin1String("Cancelled"))
        return StatusColour::Red;
    return std::nullopt;
}

QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QDateEdit *dateEditor(const QDate &date)
{
    auto *edit = new QDateEdit;
    edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    edit->setCalendarPopup(true);
    // An unset (invalid) date shows as today. Because dateOf reads the editor, Save then writes
    // that day back for it.
    edit->setDate(date.isValid() ? date : Clock::today());
    return edit;
}

// A combo of `entries` showing `text` when it is one of them exactly, else the first.
QComboBox *choice(const QStringList &entries, const QString &text)
{
    auto *combo = new QComboBox;
    combo->addItems(entries);
    // indexOf gives -1 for a text that is not in the list, and qMax turns that into 0, the first
    // entry.
    combo->setCurrentIndex(qMax(0, int(entries.indexOf(text))));
    return combo;
}

QString cellText(const QTableWidget *table, int row, int column, const QString &missing)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : missing;
}

QString comboText(const QTableWidget *table, int row, int column)
{
    const auto *combo = qobject_cast<const QComboBox *>(table->cellWidget(row, column));
    // A cell without a combo gives an empty text, which for the rating converts to 0.
    return combo ? combo->currentText() : QString();
}

QDate dateOf(const QTableWidget *table, int row, int column)
{
    const auto *edit = qobject_cast<const QDateEdit *>(table->cellWidget(row, column));
    return edit ? edit->date() : QDate();
}
} // namespace

purchase_list_monitoring::purchase_list_monitoring(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::purchase_list_monitoring), fyId(fyId),
      fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);

    QTableWidget *list = ui->po_table;
    // The five list columns follow ListColumn. Cells are not edited in place; only the Select
    // check box takes input.
    list->setColumnCount(5);
    list->setHorizontalHeaderLabels({"Select", "PO No", "Date", "Supplier", "Status"});
    list->setColumnWidth(Select, 50);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->horizontalHeader()->setStretchLastSection(true);

    QTableWidget *grid = ui->po_monitoring_table;
    // Until an order is chosen, the grid shows only these seven captions; loadPoMonitoring resets
    // it to all eleven GridColumn captions.
    grid->setColumnCount(7);
    grid->setHorizontalHeaderLabels({"Target Date", "Arrived Date", "Invoice No", "Balance Qty",
                                     "Reason For Delay", "Rating", "Status"});
    // Captions whole (the application's header font is bold) until an
    // order's lines give the columns their own widths.
    grid->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);

    const QDate today = Clock::today();
    // The filter starts at the year's first day, or a month back when the year's start is unknown;
    // onReset always goes a month back instead.
    ui->fromdateEdit->setDate(FinancialYear::startDate(fyId).value_or(today.addMonths(-1)));
    ui->fromdateEdit->setCalendarPopup(true);
    ui->todateEdit->setDate(today);
    ui->todateEdit->setCalendarPopup(true);

    loadSuppliers();
    // Invalid dates mean no filter at all: loadPoList then ignores the supplier too, and every
    // order of the year is listed.
    loadPoList(-1, QDate(), QDate());

    connect(list, &QTableWidget::cellClicked, this, &purchase_list_monitoring::onPoSelected);
    connect(ui->show_btn, &QPushButton::clicked, this, &purchase_list_monitoring::onShow);
    connect(ui->reset_btn, &QPushButton::clicked, this, &purchase_list_monitoring::onReset);
    connect(ui->save_btn, &QPushButton::clicked, this, &purchase_list_monitoring::onSave);
    connect(ui->print_btn, &QPushButton::clicked, this, &purchase_list_monitoring::onPrint);
    connect(ui->close_btn, &QPushButton::clicked, this, &purchase_list_monitoring::onClose);
}

purchase_list_monitoring::~purchase_list_monitoring() { delete ui; }

// ---- Order list -------------------------------------------------------------------

void purchase_list_monitoring::loadSuppliers()
{
    QComboBox *combo = ui->Supplier_combo;
    combo->clear();
    // -1 is the item data of All Suppliers, and it is what onShow passes when that entry is
    // chosen.
    combo->addItem(QStringLiteral("All Suppliers"), -1);
    for (const auto &[id, name] : PurchaseOrderStore::orderSuppliers())
        combo->addItem(name, id);
}

void purchase_list_monitoring::loadPoList(int supplierId, const QDate &from, const QDate &to)
{
    QTableWidget *list = ui->po_table;
    list->setRowCount(0);
    // Reloading the list empties the grid and forgets the selected order, so Save cannot write the
    // lines of an order that was shown before.
    ui->po_monitoring_table->setRowCount(0);
    selectedPoId = -1;

    PurchaseOrderStore::ListFilter filter;
    // The supplier and the dates enter the filter only together, and only when both dates are
    // valid.
    if (from.isValid() && to.isValid()) {
        filter.supplierId = supplierId;
        filter.dates = std::pair(from, to);
    }
    const QList<PurchaseOrderStore::ListedOrder> orders =
        PurchaseOrderStore::listOrders(fyId, filter);
    list->setRowCount(int(orders.size()));
    for (int r = 0; r < orders.size(); ++r) {
        const PurchaseOrderStore::ListedOrder &o = orders.at(r);
        // Each row gets a check box for printing, and the number item carries the order id in
        // UserRole for onPoSelected and onPrint.
        list->setCellWidget(r, Select, new QCheckBox);
        auto *number = new QTableWidgetItem(o.number);
        number->setData(Qt::UserRole, o.id);
        list->setItem(r, PoNo, number);
        list->setItem(r, Date, new QTableWidgetItem(Fmt::date(o.date)));
        list->setItem(r, Supplier, new QTableWidgetItem(o.supplier));
        auto *status = new QTableWidgetItem(o.status);
        if (const std::optional<QColor> colour = statusColour(o.status))
            status->setForeground(*colour);
        list->setItem(r, Status, status);
    }
    list->resizeColumnToContents(PoNo);
    list->resizeColumnToContents(Date);
}

void purchase_list_monitoring::onShow()
{
    // Passes the edits' dates, so the list is filtered by supplier and range whenever both dates
    // are valid.
    loadPoList(ui->Supplier_combo->currentData().toInt(), ui->fromdateEdit->date(),
               ui->todateEdit->date());
}

void purchase_list_monitoring::onReset()
{
    ui->Supplier_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    ui->fromdateEdit->setDate(today.addMonths(-1));
    ui->todateEdit->setDate(today);
    loadPoList(-1, QDate(), QDate());
}

void purchase_list_monitoring::onPoSelected(int row, int /*column*/)
{
    const QTableWidgetItem *number = ui->po_table->item(row, PoNo);
    if (!number)
        return;
    const int poId = number->data(Qt::UserRole).toInt();
    // selectedPoId changes only when the lines were read.
    if (loadPoMonitoring(poId))
        selectedPoId = poId;
}

// ---- Monitoring grid --------------------------------------------------------------

bool purchase_list_monitoring::loadPoMonitoring(int poId)
{
    // Lines that cannot be read leave the grid as it was, and the order it
    // shows stays the one Save writes.
    QList<PurchaseOrderStore::MonitoredLine> lines;
    if (const DbResult r = PurchaseOrderStore::orderLines(poId, lines); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return false;
    }
    QTableWidget *grid = ui->po_monitoring_table;
    grid->setRowCount(0);
    // The full header is set on every load, replacing the constructor's seven captions.
    grid->setColumnCount(GridColumns);
    grid->setHorizontalHeaderLabels({"SL No", "Item Description", "Ordered Qty UOM",
                                     "Received Qty UOM", "Target Date", "Arrived Date",
                                     "Invoice No", "Balance Qty", "Reason For Delay", "Rating",
                                     "Status"});
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(36);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The fitted columns leave the item little room in the grid's width: it
    // starts wide enough for a name and the user sizes it; the last column
    // takes what is left.
    header->setSectionResizeMode(Item, QHeaderView::Interactive);
    grid->setColumnWidth(Item, 220);
    header->setSectionResizeMode(Reason, QHeaderView::Interactive);
    grid->setColumnWidth(Reason, kReasonWidth);
    header->setStretchLastSection(true);

    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const PurchaseOrderStore::MonitoredLine &l = lines.at(r);
        // The serial is an editable item, but readGrid never reads it back.
        grid->setItem(r, Serial, new QTableWidgetItem(QString::number(r + 1)));
        QTableWidgetItem *item = readOnly(l.itemName);
        // The line id rides on the read-only item cell, and readGrid skips any row without this
        // item.
        item->setData(Qt::UserRole, l.id);
        grid->setItem(r, Item, item);
        // Ordered is read-only text of quantity, a blank and the unit. Received has the same shape
        // but stays editable, which is why readGrid keeps only the figure before the first blank.
        grid->setItem(r, Ordered, readOnly(l.orderQty + QLatin1Char(' ') + l.uom));
        grid->setItem(r, Received, new QTableWidgetItem(l.receivedQty + QLatin1Char(' ') + l.uom));
        grid->setCellWidget(r, TargetDate, dateEditor(l.targetDate));
        grid->setCellWidget(r, ArrivedDate, dateEditor(l.arrivedDate));
        grid->setItem(r, InvoiceNo, new QTableWidgetItem(l.invoiceNo));
        grid->setItem(r, Balance, new QTableWidgetItem(l.balanceQty));
        // Reason, rating and status are combos, so only listed values can be chosen and saved;
        // choice decides what an unlisted stored value shows.
        grid->setCellWidget(r, Reason, choice(DELAY_REASON_LIST, l.reasonDelay));
        grid->setCellWidget(r, Rating, choice(kRatings, QString::number(l.rating)));
        grid->setCellWidget(r, LineStatus, choice(kLineStatuses, l.status));
    }
    // Every reason shows whole in its combo: the column grows past its usual
    // width when the font asks for it.
    grid->resizeColumnToContents(Reason);
    // Example: if the longest reason needs 140 pixels the column stays at 160; if it needs 200, it
    // becomes 200.
    grid->setColumnWidth(Reason, qMax(kReasonWidth, grid->columnWidth(Reason)));
    return true;
}

QList<PurchaseOrderStore::LineMonitoring>
purchase_list_monitoring::readGrid(TypedNumber::SaveCheck &check) const
{
    const QTableWidget *grid = ui->po_monitoring_table;
    QList<PurchaseOrderStore::LineMonitoring> lines;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem *item = grid->item(r, Item);
        if (!item)
            continue;
        PurchaseOrderStore::LineMonitoring l;
        l.id = item->data(Qt::UserRole).toInt();
        // Names a figure in the check's messages by its caption and 1-based row, so the balance of
        // the third row reads "Balance Qty in row 3".
        const auto field = [grid, r](int column) {
            const QTableWidgetItem *header = grid->horizontalHeaderItem(column);
            return QStringLiteral("%1 in row %2")
                .arg(header ? header->text() : QString())
                .arg(r + 1);
        };
        // "7.5 Kgs": the figure before the first blank, once the blanks
        // around the cell are gone (" 12 Nos" is 12, not an empty figure).
        l.receivedQty = check.quantity(cellText(grid, r, Received, QStringLiteral("0"))
                                           .trimmed()
                                           .split(QLatin1Char(' '))
                                           .first(),
                                       field(Received));
        l.targetDate = dateOf(grid, r, TargetDate);
        l.arrivedDate = dateOf(grid, r, ArrivedDate);
        l.invoiceNo = cellText(grid, r, InvoiceNo, QString());
        // The balance cell holds the figure alone, so the whole text is checked, and a missing
        // cell is passed as an empty text.
        l.balanceQty = check.quantity(cellText(grid, r, Balance, QString()), field(Balance));
        l.reasonDelay = comboText(grid, r, Reason);
        l.rating = comboText(grid, r, Rating).toInt();
        l.status = comboText(grid, r, LineStatus);
        lines.append(l);
    }
    return lines;
}

void purchase_list_monitoring::onSave()
{
    // -1 means no order's lines are loaded, as after start-up, a list reload or a save.
    if (selectedPoId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("Please select a PO from the list."));
        return;
    }
    TypedNumber::SaveCheck check;
    const QList<PurchaseOrderStore::LineMonitoring> lines = readGrid(check);
    if (check.warnRefused(this))
        return;
    int saved = 0;
    if (const DbResult r = PurchaseOrderStore::saveMonitoring(selectedPoId, lines, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    // A successful call that wrote no line is still reported to the user as a failure.
    if (saved == 0) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Nothing saved."));
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("PO monitoring updated for %1 item(s).").arg(saved));
    // The list is reloaded unfiltered whatever filter is shown, which empties the grid, so another
    // save needs the order to be clicked again.
    loadPoList(-1, QDate(), QDate());
}

// ---- Print and close --------------------------------------------------------------

void purchase_list_monitoring::onPrint()
{
    QList<int> ids;
    const QTableWidget *list = ui->po_table;
    // Ids are gathered in list order from ticked rows; a row missing its check box or its number
    // item is passed over.
    for (int r = 0; r < list->rowCount(); ++r) {
        const auto *tick = qobject_cast<const QCheckBox *>(list->cellWidget(r, Select));
        const QTableWidgetItem *number = list->item(r, PoNo);
        if (tick && tick->isChecked() && number)
            ids << number->data(Qt::UserRole).toInt();
    }
    if (ids.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Print"),
                        QStringLiteral("Please select at least one PO."));
        return;
    }
    // The ticked orders go to the printer in one call, and only a returned error is reported here.
    if (DbResult r = PurchaseOrderPrinter::print(ids, this); !r)
        Prompt::warning(this, QStringLiteral("Error"), r.error);
}

void purchase_list_monitoring::onClose() { close(); }
