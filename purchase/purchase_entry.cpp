/*
 * Runs the purchase bill window. A bill is typed into a header, the PartyFields supplier block and
 * a LineTable of items, whose totals come back through totalsChanged into the five summary edits.
 * Save and Update read the form into a BillDraft, stop on a missing name or number or a refused
 * figure, and pass the draft to PurchaseStore; a success refreshes the list and completers and
 * clears the form. Clicking a listed bill loads it for editing and sets currentPurchaseId, which
 * Update and Delete require and clearForm resets to -1.
 */
#include "purchase/purchase_entry.h"
#include "ui_Purchase_Entry.h"

#include "app/appsettings.h"
#include "common/clock.h"
#include "common/document_item.h"
#include "common/document_list.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/gstinlookup.h"
#include "common/json_file.h"
#include "common/line_text.h"
#include "common/linetable.h"
#include "common/prompt.h"
#include "common/typednumber.h"
#include "common/workbook.h"
#include "common/workbook_export.h"
#include "purchase/purchase_register.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

namespace {
// What an item of the master fills into a bill line: its code, unit and GST
// rate. The rate stays the supplier's, as typed.
std::optional<LineTable::ItemFill> billItemFill(const QString &name)
{
    // A name that is not in the item master gives no fill at all, rather than an empty one.
    const auto item = DocumentItem::find(name);
    if (!item)
        return std::nullopt;
    LineTable::ItemFill fill;
    fill.code = item->code;
    fill.unit = item->uom;
    fill.gstRate = Fmt::rate(item->taxPercent);
    return fill;
}
} // namespace

Purchase_Entry::Purchase_Entry(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::Purchase_Entry), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    // The block binds the supplier widgets, including the Local and IGST radios. It is assigned
    // before clearForm, whose supplier.clear() acts on these widgets.
    supplier = {DocumentParty::Kind::Supplier, ui->supplierNameEdit, ui->gstEdit,
                ui->addressEdit, ui->phoneEdit, ui->emailEdit, ui->vendorEdit,
                ui->local_radio_btn, ui->igst_radio_btn, {}};

    // setupTable must come first, because it creates the line table that clearForm resets.
    setupTable();
    clearForm();
    loadPurchaseList();

    const QDate today = Clock::today();
    ui->invdateEdit->setDate(today);
    ui->invdateEdit->setCalendarPopup(true);
    // These dates are set after setupTable, so the year's first day replaces the month-back start
    // that setupTable gave; a year without a known start falls back to today.
    ui->fromdateEdit->setDate(FinancialYear::startDate(fyId).value_or(today));
    ui->fromdateEdit->setCalendarPopup(true);
    ui->todateEdit->setDate(today);
    ui->todateEdit->setCalendarPopup(true);

    connect(ui->save_btn, &QPushButton::clicked, this, &Purchase_Entry::onSave);
    connect(ui->update_btn, &QPushButton::clicked, this, &Purchase_Entry::onUpdate);
    connect(ui->delete_btn, &QPushButton::clicked, this, &Purchase_Entry::onDelete);
    connect(ui->reset_btn_2, &QPushButton::clicked, this, &Purchase_Entry::onReset);
    connect(ui->close_btn, &QPushButton::clicked, this, &Purchase_Entry::onClose);
    connect(ui->show_btn, &QPushButton::clicked, this, &Purchase_Entry::onShowList);
    connect(ui->reset_btn, &QPushButton::clicked, this, &Purchase_Entry::onResetList);
    connect(ui->print_stat_btn, &QPushButton::clicked, this, &Purchase_Entry::onPrintStatement);
    connect(ui->purchase_inv_list, &QTableWidget::cellClicked, this,
            &Purchase_Entry::onInvoiceSelected);
    // Switching between Local and IGST toggles both radios, so the totals are recomputed twice per
    // switch; the table reads the IGST radio through its interState callback.
    connect(ui->local_radio_btn, &QRadioButton::toggled, this, &Purchase_Entry::calculateGrandTotal);
    connect(ui->igst_radio_btn, &QRadioButton::toggled, this, &Purchase_Entry::calculateGrandTotal);

    // The manager is parented to the window, and it is handed to the lookup together with the
    // GSTIN, name and address edits and the fetch button.
    networkManager = new QNetworkAccessManager(this);
    GstinLookup::Options lookup;
    lookup.party = QStringLiteral("supplier");
    lookup.network = networkManager;
    gstinLookup = new GstinLookup(this, ui->gstEdit, ui->supplierNameEdit, ui->addressEdit,
                                  ui->fetch_btn, lookup);
    connect(ui->fetch_btn, &QPushButton::clicked, this, &Purchase_Entry::onFetchGST);

    supplier.attachCompleters(this);
    loadGSTCompleter();
    loadSupplierCompleter();
}

Purchase_Entry::~Purchase_Entry() { delete ui; }

// ---- Header -----------------------------------------------------------------

void Purchase_Entry::loadSupplierCompleter() { supplier.reloadNames(); }

void Purchase_Entry::loadGSTCompleter() { supplier.reloadGstins(); }

void Purchase_Entry::clearForm()
{
    // -1 marks a new bill: Update and Delete refuse it.
    currentPurchaseId = -1;
    ui->invnoEdit->clear();
    ui->invdateEdit->setDate(Clock::today());
    supplier.clear();

    lines->resetRows();
    // Emptied after the rows: checking "Local" above recomputes the old rows.
    for (QLineEdit *edit : {ui->base_AmountEdit, ui->cgstEdit, ui->sgstEdit, ui->igstEdit,
                            ui->netTotalEdit})
        edit->clear();
    // Loading a bill for editing disables Save, so it is enabled again here for the new bill.
    ui->save_btn->setEnabled(true);
}

void Purchase_Entry::onReset() { clearForm(); }

void Purchase_Entry::onClose() { close(); }

void Purchase_Entry::onFetchGST() { gstinLookup->fetch(); }

// ---- Line table -------------------------------------------------------------

void Purchase_Entry::setupTable()
{
    LineTable::Config config;
    config.columns = LineTable::gstBillColumns();
    config.itemNames = &DocumentItem::names;
    config.itemFill = &billItemFill;
    // The callback is read on every recalculation, so the tax split always follows the IGST radio
    // as it stands at that moment.
    config.interState = [this] { return ui->igst_radio_btn->isChecked(); };
    // The table exists only from here on, and eventFilter checks for it before passing events
    // along.
    lines = std::make_unique<LineTable>(ui->invoice_table, std::move(config));
    ui->invoice_table->installEventFilter(this);
    connect(lines.get(), &LineTable::totalsChanged, this, &Purchase_Entry::showTotals);

    DocumentList::setUp(ui->purchase_inv_list,
                        {"Invoice No", "Invoice Date", "Supplier Name", "Invoice Amount"});
    loadSupplierFilter();

    const QDate today = Clock::today();
    ui->fromdateEdit->setDate(today.addMonths(-1));
    ui->todateEdit->setDate(today);
}

void Purchase_Entry::addNewRow() { lines->addRow(); }

bool Purchase_Entry::eventFilter(QObject *watched, QEvent *event)
{
    // The line table gets each event first. Whatever it does not consume goes to QWidget's default
    // filtering, and while there is no table, every event does.
    return (lines && lines->eventFilter(watched, event)) || QWidget::eventFilter(watched, event);
}

void Purchase_Entry::setUOMCombo(int row) { lines->makeUnitCombo(row); }

void Purchase_Entry::setItemCompleter(int row) { lines->makeItemEdit(row); }

void Purchase_Entry::calculateRowTotal(int row) { lines->recalculateRow(row); }

void Purchase_Entry::calculateGrandTotal() { lines->recalculate(); }

void Purchase_Entry::showTotals(const GstLine::Totals &totals)
{
    LineTable::showTotals(totals, ui->base_AmountEdit, ui->cgstEdit, ui->sgstEdit, ui->igstEdit,
                          ui->netTotalEdit);
}

// ---- Saving, updating, deleting -----------------------------------------------

PurchaseStore::BillDraft Purchase_Entry::readForm(TypedNumber::SaveCheck &check) const
{
    PurchaseStore::BillDraft d;
    d.purchaseNo = ui->invnoEdit->text().trimmed();
    d.date = ui->invdateEdit->date();
    d.supplier = supplier.read();
    // Records the table's refused figures in the check. If any figure is refused, the net edit is
    // not read and totalAmount is left unset, which is harmless because warnRefused then stops the
    // save.
    lines->checkFigures(check, QStringLiteral("Net"));
    // The net field may be typed over after the last recalculation; a line
    // refused already explains a net past the bound.
    if (!check.refused())
        d.totalAmount = check.amount(ui->netTotalEdit->text(), QStringLiteral("Net"));
    // Each table line is copied field by field into the draft, in table order.
    for (const LineTable::Line &line : lines->lines())
        d.lines.append({line.item, line.code, line.qty, line.unit, line.rate, line.gstRate});
    return d;
}

bool Purchase_Entry::checkForm(const PurchaseStore::BillDraft &d)
{
    // The checks run in this order, so a bill missing both shows only the supplier warning. The
    // number was trimmed in readForm, so a number made only of blanks counts as missing.
    if (d.supplier.name.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter supplier name."));
        return false;
    }
    if (d.purchaseNo.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter invoice number."));
        return false;
    }
    return true;
}

void Purchase_Entry::billWritten(bool supplierInserted)
{
    loadPurchaseList();
    loadSupplierCompleter();
    loadGSTCompleter();
    if (supplierInserted)
        loadSupplierFilter();
    clearForm(); // with fresh item names in every row
}

void Purchase_Entry::onSave()
{
    TypedNumber::SaveCheck check;
    const PurchaseStore::BillDraft d = readForm(check);
    // checkForm runs first and short-circuits, so an incomplete bill is refused with that single
    // warning before any refused figure is reported.
    if (!checkForm(d) || check.warnRefused(this))
        return;
    PurchaseStore::SavedBill saved;
    // On a store error the form keeps what was typed, so the user can correct it and save again;
    // saved is used only on success.
    if (const DbResult r = PurchaseStore::saveBill(fyId, d, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("Purchase entry saved successfully."));
    // saved.supplierInserted tells whether the store added the supplier to the master, which
    // decides whether the list's supplier filter is rebuilt.
    billWritten(saved.supplierInserted);
}

void Purchase_Entry::onUpdate()
{
    if (currentPurchaseId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("No invoice selected to update."));
        return;
    }
    TypedNumber::SaveCheck check;
    const PurchaseStore::BillDraft d = readForm(check);
    if (!checkForm(d) || check.warnRefused(this))
        return;
    PurchaseStore::SavedBill saved;
    // The same checks as onSave apply, but the draft is written against the loaded bill's id
    // rather than stored as a new bill.
    if (const DbResult r = PurchaseStore::updateBill(currentPurchaseId, d, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Updated"), QStringLiteral("Purchase entry updated."));
    billWritten(saved.supplierInserted);
}

void Purchase_Entry::onDelete()
{
    if (currentPurchaseId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("No invoice selected to delete."));
        return;
    }
    // Nothing is deleted unless the answer is exactly Yes.
    if (Prompt::question(this, QStringLiteral("Delete"),
                         QStringLiteral("Are you sure you want to delete this purchase entry?"))
        != QMessageBox::Yes)
        return;
    if (const DbResult r = PurchaseStore::deleteBill(currentPurchaseId); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Deleted"), QStringLiteral("Purchase entry deleted."));
    // Only the year's unfiltered list is reloaded and the form cleared; the completers are left as
    // they were, and currentPurchaseId drops back to -1.
    loadPurchaseList();
    clearForm();
}

// ---- Purchase register ----------------------------------------------------------------

void Purchase_Entry::onPrintStatement()
{
    const ExportFormat format = chooseExportFormat(this, QStringLiteral("Export Purchase Register"));
    if (format == ExportFormat::None)
        return;
    PurchaseStore::RegisterFilter filter;
    filter.fyId = fyId;
    // The combo's item data is the supplier id, and the dates come from the list's filter edits,
    // so the register covers the same choice as the list.
    filter.supplierId = ui->company_combo->currentData().toInt();
    filter.from = ui->fromdateEdit->date();
    filter.to = ui->todateEdit->date();
    QList<PurchaseRow> rows;
    // A read failure is shown and nothing is written, whichever format was chosen.
    if (const DbResult r = PurchaseStore::registerRows(filter, rows); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    const QString empty = QStringLiteral("No data to export for selected filter.");
    // The JSON path checks for an empty result here, while the workbook path passes the same test
    // and message to exportWorkbook.
    if (format == ExportFormat::Json) {
        if (rows.isEmpty()) {
            Prompt::warning(this, QStringLiteral("Export"), empty);
            return;
        }
        saveJsonFile(this, QJsonDocument(PurchaseRegister::toJson(rows)),
                     {QStringLiteral("Save JSON"), QString(), QStringLiteral("Exported"),
                      QStringLiteral("JSON exported to:\n%1")});
        return;
    }
    exportWorkbook(this, !rows.isEmpty(),
                   {empty, QString(), QStringLiteral("Purchase Register exported to:\n")},
                   [&](Workbook &book) {
                       // The sheet carries the company name, read from the settings at export
                       // time, and the chosen date range.
                       PurchaseRegister::writeSheet(book, rows,
                                                    AppSettings::getCompanyInfo().company_name,
                                                    filter.from, filter.to);
                   });
}

// ---- Bill list and loading ----------------------------------------------------------

void Purchase_Entry::loadSupplierFilter()
{
    DocumentList::fillPartyFilter(ui->company_combo, QStringLiteral("All Suppliers"),
                                  DocumentParty::choices(DocumentParty::Kind::Supplier));
}

void Purchase_Entry::loadPurchaseList()
{
    // Shows the whole year's bills with no supplier or date filter; onShowList is the path that
    // applies the filter.
    DocumentList::show(ui->purchase_inv_list, PurchaseStore::listBills(fyId));
}

void Purchase_Entry::onShowList()
{
    DocumentList::show(ui->purchase_inv_list,
                       PurchaseStore::listBills(fyId, DocumentList::filterOf(ui->company_combo,
                                                                             ui->fromdateEdit,
                                                                             ui->todateEdit)));
}

void Purchase_Entry::onResetList()
{
    // Index 0 is All Suppliers; the dates go back to the month up to today and the list is
    // reloaded unfiltered.
    ui->company_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    ui->fromdateEdit->setDate(today.addMonths(-1));
    ui->todateEdit->setDate(today);
    loadPurchaseList();
}

void Purchase_Entry::onInvoiceSelected(int row, int /*column*/)
{
    if (const std::optional<int> id = DocumentList::idAt(ui->purchase_inv_list, row))
        loadInvoiceForEdit(*id);
}

void Purchase_Entry::loadInvoiceForEdit(int id)
{
    // A bill read only in part is not shown: updating it would drop its lines.
    std::optional<PurchaseStore::LoadedBill> bill;
    // A read error leaves the form untouched, including currentPurchaseId.
    if (DbResult r = PurchaseStore::loadBill(id, bill); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    if (!bill) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("This purchase entry no longer exists; it may have been "
                                       "deleted on another workstation."));
        // The list is reloaded so the vanished bill leaves it, and currentPurchaseId is not
        // changed.
        loadPurchaseList();
        return;
    }
    // Set only after the bill was read whole, so Update and Delete act on the bill that is on
    // screen.
    currentPurchaseId = id;
    LineText::set(ui->invnoEdit, bill->purchaseNo);
    ui->invdateEdit->setDate(bill->date);
    // The supplier as the master holds it now, its type splitting the lines;
    // an empty block when the bill names none.
    if (bill->supplier) {
        LineText::set(supplier.name, bill->supplier->name);
        supplier.fill(*bill->supplier);
    } else {
        supplier.clear();
    }

    // Each stored line becomes one row of texts: item, HSN code, quantity, unit, rate and tax
    // percent, with the two last fields left empty.
    QList<LineTable::RowTexts> rows;
    for (const PurchaseStore::LoadedLine &line : bill->lines)
        rows.append({line.itemName, line.hsnCode, line.qty, line.uom, line.rate, line.taxPercent,
                     {}, {}});
    lines->loadRows(rows);
    // Disabled so a loaded bill cannot be saved a second time as a new one; clearForm enables it
    // again.
    ui->save_btn->setEnabled(false);
}
