/*
 * Runs the invoice register window. loadInvoices fetches the register rows for a customer and date
 * filter, fills the table with red text for cancelled invoices, and sums the six amount columns
 * into the total labels. Each row's invoice id is kept in listedIds and copied onto that row's
 * check box by the RowCheckBoxes callback; invoiceId reads it back from the box. Cancel and delete
 * both go through flagTicked, which walks the ticked rows and counts the invoices that changed.
 * Print uses the first ticked row, and the statement export reads the texts the table shows.
 */
#include "sales/sales_main_list.h"
#include "ui_sales_main_list.h"

#include "common/financialyear.h"
#include "common/clock.h"
#include "common/colours.h"
#include "common/document_list.h"
#include "common/document_party.h"
#include "common/format.h"
#include "common/json_file.h"
#include "common/money.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "common/row_check_boxes.h"
#include "common/workbook_export.h"
#include "sales/invoice_register_export.h"
#include "sales/invoice_register_store.h"
#include "sales/sale_invoice_printer.h"

#include <QCheckBox>
#include <QHeaderView>
#include <algorithm>

namespace {
// Columns 1 to 10 hold texts; 5 to 10 are amounts, and ColumnCount (11) ends both loops.
enum Column { Select = 0, InvoiceNo = 1, FirstAmount = 5, ColumnCount = 11 };
// The invoice's id rides on the row's check box.
constexpr char kInvoiceIdProperty[] = "invoice_id";

// Cells can be selected but not edited; a cancelled invoice shows every cell in red.
QTableWidgetItem *cellItem(const QString &text, bool cancelled)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (cancelled)
        item->setForeground(StatusColour::Red);
    return item;
}

QString amountText(double value) { return Fmt::amount(Money::paise(value)); }
} // namespace

sales_main_list::sales_main_list(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::sales_main_list), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    setupTable();
    // The callback reads listedIds.at(row), so listedIds must have an entry for every row before
    // its box is made; loadInvoices fills it first.
    checkBoxes = std::make_unique<RowCheckBoxes>(
        ui->invoice_list, Select,
        [this](QCheckBox *box, int row) { box->setProperty(kInvoiceIdProperty, listedIds.at(row)); });

    const QDate today = Clock::today();
    // A year with no start date opens From one month back; the first list ignores it either way.
    ui->fromdateEdit->setDate(FinancialYear::startDate(fyId).value_or(today.addMonths(-1)));
    ui->fromdateEdit->setCalendarPopup(true);
    ui->todateEdit->setDate(today);
    ui->todateEdit->setCalendarPopup(true);
    ui->radio_og_btn->setChecked(true);

    loadCustomers();
    // The first list is the whole year, whatever From and To show.
    loadInvoices(-1, QDate(), QDate());

    connect(ui->show_btn, &QPushButton::clicked, this, &sales_main_list::onShow);
    connect(ui->reset_btn, &QPushButton::clicked, this, &sales_main_list::onReset);
    connect(ui->cancel_inv_btn, &QPushButton::clicked, this, &sales_main_list::onCancelInvoice);
    connect(ui->delete_btn, &QPushButton::clicked, this, &sales_main_list::onDelete);
    connect(ui->print_btn, &QPushButton::clicked, this, [this] { printFirstTicked(); });
    connect(ui->print_statement, &QPushButton::clicked, this, &sales_main_list::onPrintStatement);
    connect(ui->close_btn, &QPushButton::clicked, this, &sales_main_list::onClose);
}

sales_main_list::~sales_main_list() { delete ui; }

void sales_main_list::setupTable()
{
    QTableWidget *t = ui->invoice_list;
    t->setColumnCount(ColumnCount);
    t->setHorizontalHeaderLabels(
        {QStringLiteral("Select"), QStringLiteral("Invoice No"), QStringLiteral("Invoice Date"),
         QStringLiteral("Customer Name"), QStringLiteral("GST No"),
         QStringLiteral("Base Amount (₹)"), QStringLiteral("CGST (₹)"), QStringLiteral("SGST (₹)"),
         QStringLiteral("IGST (₹)"), QStringLiteral("Tax Value (₹)"),
         QStringLiteral("Net Amount (₹)")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->setShowGrid(true);
    t->verticalHeader()->setVisible(true);
    t->verticalHeader()->setDefaultSectionSize(36);

    QHeaderView *h = t->horizontalHeader();
    h->setDefaultAlignment(Qt::AlignCenter);
    h->setSectionResizeMode(Select, QHeaderView::Fixed);
    t->setColumnWidth(Select, 60);
    // Invoice number, date and GST number fit their contents, and the customer name (column 3)
    // takes the spare width.
    for (int c : {1, 2, 4})
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(3, QHeaderView::Stretch);
    // Each amount column starts wide enough for its caption and an amount of
    // eight digits before the point.
    const int widest = ReportTable::cellWidthFor(t, Fmt::amount(ReportTable::kWidestAmount));
    // One width per amount column, 5 to 10. For example, SGST (column 7) gets widths[2] = 90,
    // unless the widest amount or its caption's size hint needs more.
    const int widths[] = {110, 90, 90, 90, 110, 120};
    for (int c = FirstAmount; c < ColumnCount; ++c) {
        h->setSectionResizeMode(c, QHeaderView::Interactive);
        t->setColumnWidth(c, std::max({widths[c - FirstAmount], widest, h->sectionSizeHint(c)}));
    }
}

void sales_main_list::loadCustomers()
{
    DocumentList::fillPartyFilter(ui->company_combo, QStringLiteral("All Customers"),
                                  DocumentParty::choices(DocumentParty::Kind::Customer));
}

void sales_main_list::loadInvoices(int customerId, QDate from, QDate to)
{
    const QList<InvoiceRegisterStore::Row> rows =
        InvoiceRegisterStore::registerRows(fyId, {customerId, from, to});

    QTableWidget *t = ui->invoice_list;
    // One repaint for the whole list, not one per cell.
    t->setUpdatesEnabled(false);
    t->setRowCount(0);
    // The ids are in place before the rows that may get a box.
    listedIds.clear();
    // One id per register row, in row order, so the row index used by the box callback finds its
    // invoice.
    listedIds.reserve(rows.size());
    for (const InvoiceRegisterStore::Row &inv : rows)
        listedIds << inv.id;
    t->setRowCount(int(rows.size()));
    // The raw values are summed and formatted only once, for the labels.
    double base = 0, cgst = 0, sgst = 0, igst = 0, tax = 0, net = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const InvoiceRegisterStore::Row &inv = rows.at(r);
        const QString texts[] = {inv.invoiceNo,
                                 Fmt::date(inv.date),
                                 inv.customerName,
                                 inv.gstNo,
                                 amountText(inv.subTotal),
                                 amountText(inv.cgst),
                                 amountText(inv.sgst),
                                 amountText(inv.igst),
                                 amountText(inv.taxValue),
                                 amountText(inv.grandTotal)};
        // texts[c - InvoiceNo] pairs column 1 with the invoice number and column 10 with the grand
        // total.
        for (int c = InvoiceNo; c < ColumnCount; ++c)
            t->setItem(r, c, cellItem(texts[c - InvoiceNo], inv.cancelled));
        // Cancelled invoices are included in these sums just like the others.
        base += inv.subTotal;
        cgst += inv.cgst;
        sgst += inv.sgst;
        igst += inv.igst;
        tax += inv.taxValue;
        net += inv.grandTotal;
    }
    t->setUpdatesEnabled(true);
    // Boxes are made after repainting is back on, for the rows boxRowsInView covers.
    checkBoxes->boxRowsInView();

    ui->total_base_lbl->setText(amountText(base));
    ui->total_cgst_lbl->setText(amountText(cgst));
    ui->total_sgst_lbl->setText(amountText(sgst));
    ui->total_igst_lbl->setText(amountText(igst));
    ui->total_tax_lbl->setText(amountText(tax));
    ui->total_net_lbl->setText(amountText(net));
}

QList<int> sales_main_list::tickedRows() const { return checkBoxes->tickedRows(); }

int sales_main_list::invoiceId(int row) const
{
    const QCheckBox *box = checkBoxes->box(row);
    // A row without a box gives -1.
    return box ? box->property(kInvoiceIdProperty).toInt() : -1;
}

void sales_main_list::onShow()
{
    // The dates always go through here, so this list is filtered by both dates.
    loadInvoices(ui->company_combo->currentData().toInt(), ui->fromdateEdit->date(),
                 ui->todateEdit->date());
}

void sales_main_list::onReset()
{
    ui->company_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    ui->fromdateEdit->setDate(today.addMonths(-1));
    ui->todateEdit->setDate(today);
    // Lists the whole year even though From and To now show the last month.
    loadInvoices(-1, QDate(), QDate());
}

int sales_main_list::flagTicked(const std::function<bool(int row)> &confirm,
                                const std::function<DbResult(int id, bool &changed)> &flag)
{
    int count = 0;
    for (int row : tickedRows()) {
        // A row that confirm turns down is skipped and not counted.
        if (!confirm(row))
            continue;
        bool changed = false;
        // The store sets changed; an invoice that reports no change is not counted.
        if (const DbResult r = flag(invoiceId(row), changed); !r) {
            // The invoices flagged before this one stay flagged: show them so.
            Prompt::warning(this, QStringLiteral("Error"), r.error);
            loadInvoices(-1, QDate(), QDate());
            return -1;
        }
        if (changed)
            ++count;
    }
    return count;
}

void sales_main_list::onCancelInvoice()
{
    // Cancelling asks for no confirmation per row.
    const int count = flagTicked([](int) { return true; },
                                 [](int id, bool &changed) {
                                     return InvoiceRegisterStore::cancelInvoice(id, changed);
                                 });
    if (count < 0)
        return;
    // A count of 0 covers both nothing ticked and nothing changed; the same message shows for
    // both.
    if (count == 0) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("No invoices selected."));
        return;
    }
    Prompt::information(this, QStringLiteral("Cancelled"),
                        QStringLiteral("%1 invoice(s) cancelled.").arg(count));
    loadInvoices(-1, QDate(), QDate());
}

void sales_main_list::onDelete()
{
    const auto confirm = [this](int row) {
        const QTableWidgetItem *number = ui->invoice_list->item(row, InvoiceNo);
        return Prompt::question(this, QStringLiteral("Delete"),
                                QStringLiteral("Delete invoice '%1'?")
                                    .arg(number ? number->text() : QString()))
               == QMessageBox::Yes;
    };
    const int count = flagTicked(confirm, [](int id, bool &changed) {
        return InvoiceRegisterStore::flagDeleted(id, changed);
    });
    // Unlike cancel, a count of 0 returns with no message.
    if (count <= 0)
        return;
    Prompt::information(this, QStringLiteral("Deleted"),
                        QStringLiteral("%1 invoice(s) deleted.").arg(count));
    loadInvoices(-1, QDate(), QDate());
}

void sales_main_list::printFirstTicked()
{
    const QList<int> ticked = tickedRows();
    if (ticked.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Print"), QStringLiteral("Please select an invoice."));
        return;
    }
    const QString label = ui->radio_og_btn->isChecked() ? QStringLiteral("ORIGINAL")
                                                        : QStringLiteral("DUPLICATE");
    // Only the first ticked row prints; any other ticks are ignored.
    SaleInvoicePrinter::print(invoiceId(ticked.first()), label, this);
}

void sales_main_list::onPrint()
{
    Prompt::information(this, QStringLiteral("Print"), QStringLiteral("Print feature coming soon."));
}

void sales_main_list::onPrintStatement()
{
    QTableWidget *t = ui->invoice_list;
    if (t->rowCount() == 0) {
        Prompt::warning(this, QStringLiteral("Export"), QStringLiteral("No invoices to export."));
        return;
    }
    // Copies the displayed texts of columns 1 to 10, so the export carries the formatted amounts
    // and leaves out the Select column.
    QList<QStringList> rows;
    rows.reserve(t->rowCount());
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = InvoiceNo; c < ColumnCount; ++c) {
            const QTableWidgetItem *item = t->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }

    // ExportFormat::None does nothing.
    switch (chooseExportFormat(this, QStringLiteral("Export Statement"))) {
    case ExportFormat::Json:
        exportJson(this, InvoiceRegisterExport::json(rows),
                   QStringLiteral("JSON exported successfully to:\n"));
        break;
    case ExportFormat::Excel:
        exportWorkbook(this, true,
                       {QString(), QString(), QStringLiteral("Excel exported successfully to:\n")},
                       [&](Workbook &book) { InvoiceRegisterExport::writeSheet(book, rows); });
        break;
    case ExportFormat::None:
        break;
    }
}

void sales_main_list::onClose() { close(); }
