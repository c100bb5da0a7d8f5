/*
 * Runs the sales invoice entry window: the constructor wires a customer block, a LineTable for the
 * GST lines and the year's invoice list, then clears the form to a new invoice with a proposed
 * number. Save, update and delete read the form through readForm, stop on an empty customer name
 * or refused figures, pass the draft to InvoiceStore, then reload the list and completers and
 * clear the form. Picking a row of the list loads that invoice and swaps Save for Update and
 * Delete. A currentInvoiceId of -1 marks a new invoice, which update, delete and print refuse.
 */
#include "sales/sales_entry.h"
#include "ui_sales_entry.h"

#include "common/clock.h"
#include "common/document_item.h"
#include "common/document_list.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/gstinlookup.h"
#include "common/line_text.h"
#include "common/linetable.h"
#include "common/prompt.h"
#include "common/stretch_column.h"
#include "common/typednumber.h"
#include "common/valuelists.h"
#include "sales/invoice_store.h"
#include "sales/sale_invoice_printer.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {
// The least width of the line table's item column.
constexpr int kItemColumnWidth = 160;

// What an item of the master fills into an invoice line: code, unit, GST
// rate and, when above 0, the rate.
std::optional<LineTable::ItemFill> invoiceItemFill(const QString &name)
{
    // An item name the master does not know fills nothing.
    const auto item = DocumentItem::find(name);
    if (!item)
        return std::nullopt;
    LineTable::ItemFill fill;
    fill.code = item->code;
    fill.unit = item->uom;
    fill.gstRate = Fmt::rate(item->taxPercent);
    // A rate of 0 or less leaves the fill's rate unset; 12.5 is filled as "12.500".
    if (item->rate > 0)
        fill.rate = QString::number(item->rate, 'f', 3);
    return fill;
}
} // namespace

sales_entry::sales_entry(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::sales_entry), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    // The number and payment-mode boxes were drawn for Windows' thin group
    // frames; the thicker ones elsewhere would leave the invoice number and
    // the mode cut. Narrower inner margins give the room back; the number
    // keeps a few pixels to spare, as a screen's fonts may run wider.
    ui->gridLayout->setContentsMargins(2, 9, 2, 9);
    ui->gridLayout->setHorizontalSpacing(2);
    ui->gridLayout_8->setContentsMargins(4, 2, 4, 2);
    // Likewise the phone box, so that a full phone number shows whole.
    ui->gridLayout_5->setContentsMargins(4, 9, 4, 9);
    // The empty last member is the name callback, set on the next line.
    customer = {DocumentParty::Kind::Customer, ui->customerNameEdit, ui->gstEdit,
                ui->addressEdit, ui->phoneEdit, ui->emailEdit, ui->vendorEdit,
                ui->local_radio_btn, ui->igst_radio_btn, {}};
    customer.showName = [this](const QString &name) { showPickedName(name); };

    // setupTable must come before clearForm, which calls lines->resetRows and would otherwise use
    // an empty pointer.
    setupTable();
    clearForm();
    loadSalesList();

    ui->invdateEdit->setDate(Clock::today());
    ui->invdateEdit->setCalendarPopup(true);
    const QDate today = Clock::today();
    // Without a known start for the year, the list starts one month back from today.
    ui->fromdateEdit->setDate(FinancialYear::startDate(fyId).value_or(today.addMonths(-1)));
    ui->fromdateEdit->setCalendarPopup(true);
    ui->todateEdit->setDate(today);
    ui->todateEdit->setCalendarPopup(true);
    ui->local_radio_btn->setChecked(true);

    connect(ui->save_btn, &QPushButton::clicked, this, &sales_entry::onSave);
    connect(ui->update_btn, &QPushButton::clicked, this, &sales_entry::onUpdate);
    connect(ui->delete_btn, &QPushButton::clicked, this, &sales_entry::onDelete);
    connect(ui->reset_btn_2, &QPushButton::clicked, this, &sales_entry::onReset);
    connect(ui->close_btn, &QPushButton::clicked, this, &sales_entry::onClose);
    connect(ui->show_btn, &QPushButton::clicked, this, &sales_entry::onShowList);
    connect(ui->reset_btn, &QPushButton::clicked, this, &sales_entry::onResetList);
    connect(ui->print_btn, &QPushButton::clicked, this, &sales_entry::onPrint);
    gstinLookup = new GstinLookup(this, ui->gstEdit, ui->customerNameEdit, ui->addressEdit,
                                  ui->fetch_btn);
    connect(ui->fetch_btn, &QPushButton::clicked, this, &sales_entry::onFetchGST);
    // interState reads igst_radio_btn when the lines are worked out, so either toggle recomputes
    // how each line's tax splits between CGST/SGST and IGST.
    connect(ui->local_radio_btn, &QRadioButton::toggled, this, &sales_entry::calculateGrandTotal);
    connect(ui->igst_radio_btn, &QRadioButton::toggled, this, &sales_entry::calculateGrandTotal);
    connect(ui->sales_inv_list, &QTableWidget::cellClicked, this, &sales_entry::onInvoiceSelected);

    customer.attachCompleters(this);
    loadCustomerCompleter();
    loadGSTCompleter();

    ui->credit_radio->setChecked(true);
    ui->mopcombo->setEnabled(false);
    ui->mopcombo->addItems(MODE_LIST);

    // The payment mode can be chosen only for an immediate payment; a credit invoice keeps the
    // combo disabled.
    connect(ui->immediate_radio, &QRadioButton::toggled, ui->mopcombo, &QWidget::setEnabled);
    connect(ui->credit_radio, &QRadioButton::toggled, this,
            [this](bool checked) { ui->mopcombo->setEnabled(!checked); });
    // Each lambda keeps its own edit, so one handler serves all three fields.
    for (QLineEdit *edit : {ui->customerNameEdit, ui->gstEdit, ui->phoneEdit})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { upperCaseLineEdit(edit); });
    connect(ui->addressEdit, &QPlainTextEdit::textChanged, this, &sales_entry::upperCaseAddress);
}

sales_entry::~sales_entry() { delete ui; }

// ---- Header -----------------------------------------------------------------

void sales_entry::loadCustomerCompleter() { customer.reloadNames(); }

void sales_entry::loadGSTCompleter() { customer.reloadGstins(); }

// The blocker stops upperCaseLineEdit for this set; the name is remembered so that the completer's
// own insert of the same text is skipped too.
void sales_entry::showPickedName(const QString &name)
{
    pickedCustomerName = name;
    const QSignalBlocker block(ui->customerNameEdit);
    LineText::set(ui->customerNameEdit, name);
}

// Typing "abc" with the cursor at 3 gives "ABC" and puts the cursor back at 3, since setText moves
// it to the end.
void sales_entry::upperCaseLineEdit(QLineEdit *edit)
{
    const QString text = edit->text();
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    // The completer itself puts the picked name in as well, after the pick.
    if (edit == ui->customerNameEdit && text == pickedCustomerName)
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper); // re-enters once and stops above
    edit->setCursorPosition(cursor);
}

void sales_entry::upperCaseAddress()
{
    QPlainTextEdit *edit = ui->addressEdit;
    const QString text = edit->toPlainText();
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    // Upper-casing can change the text's length, so the old position is clamped to the new size
    // below.
    const int position = edit->textCursor().position();
    {
        // Blocked so that setPlainText does not call this slot again.
        const QSignalBlocker block(edit);
        edit->setPlainText(upper);
    }
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(position, upper.size()));
    edit->setTextCursor(cursor);
}

QString sales_entry::generateInvoiceNo() { return InvoiceStore::proposeNumber(fyId, fyLabel); }

void sales_entry::clearForm()
{
    // -1 marks the form as a new invoice.
    currentInvoiceId = -1;
    loadedCustomerName.clear();
    pickedCustomerName.clear();
    // Kept so that onSave can tell whether the user left the proposed number as it was.
    proposedInvoiceNo = generateInvoiceNo();
    LineText::set(ui->invnoEdit, proposedInvoiceNo);
    ui->invdateEdit->setDate(Clock::today());
    customer.clear();

    lines->resetRows();
    // Emptied after the rows: checking "Local" above recomputes the old rows.
    for (QLineEdit *edit : {ui->base_AmountEdit, ui->cgstEdit, ui->sgstEdit, ui->igstEdit,
                            ui->netTotalEdit})
        edit->clear();

    ui->credit_radio->setChecked(true);
    ui->mopcombo->setEnabled(false);
    ui->mopcombo->setCurrentIndex(0);

    // A cleared form can only be saved; Update and Delete wait for a picked invoice.
    ui->save_btn->setEnabled(true);
    ui->update_btn->setEnabled(false);
    ui->delete_btn->setEnabled(false);
}

void sales_entry::onReset() { clearForm(); }

void sales_entry::onClose() { close(); }

void sales_entry::onPrint()
{
    if (currentInvoiceId == -1) {
        Prompt::warning(this, QStringLiteral("Print"),
                        QStringLiteral("Please select an invoice to print."));
        return;
    }
    // The printer shows its own failures, so the result is not checked.
    SaleInvoicePrinter::print(currentInvoiceId, QStringLiteral("ORIGINAL"), this);
}

void sales_entry::onFetchGST() { gstinLookup->fetch(); }

// ---- Line table -------------------------------------------------------------

void sales_entry::setupTable()
{
    LineTable::Config config;
    config.columns = LineTable::gstBillColumns();
    config.itemNames = &DocumentItem::names;
    config.itemFill = &invoiceItemFill;
    // Read at each calculation, so the current Local/IGST choice always applies.
    config.interState = [this] { return ui->igst_radio_btn->isChecked(); };
    lines = std::make_unique<LineTable>(ui->invoice_table, std::move(config));
    // Thirteen columns of long figures leave the item column next to nothing
    // of the form's width: it keeps room for its caption and a name, and the
    // table scrolls sideways when the figures need more.
    StretchColumn::keepAtLeast(ui->invoice_table, lines->columnOf(LineTable::Cell::Item),
                               kItemColumnWidth);
    // The table's events go to eventFilter below, which hands them to LineTable first.
    ui->invoice_table->installEventFilter(this);
    connect(lines.get(), &LineTable::totalsChanged, this, &sales_entry::showTotals);

    DocumentList::setUp(ui->sales_inv_list,
                        {"Invoice No", "Invoice Date", "Customer Name", "Invoice Amount"});
    loadCustomerFilter();
}

void sales_entry::addNewRow() { lines->addRow(); }

bool sales_entry::eventFilter(QObject *watched, QEvent *event)
{
    // An event LineTable does not take goes on to QWidget's own handling.
    return (lines && lines->eventFilter(watched, event)) || QWidget::eventFilter(watched, event);
}

void sales_entry::setUOMCombo(int row) { lines->makeUnitCombo(row); }

void sales_entry::setItemCompleter(int row) { lines->makeItemEdit(row); }

void sales_entry::calculateRowTotal(int row) { lines->recalculateRow(row); }

void sales_entry::calculateGrandTotal() { lines->recalculate(); }

void sales_entry::showTotals(const GstLine::Totals &totals)
{
    LineTable::showTotals(totals, ui->base_AmountEdit, ui->cgstEdit, ui->sgstEdit, ui->igstEdit,
                          ui->netTotalEdit);
}

// ---- Saving, updating, deleting -----------------------------------------------

InvoiceStore::InvoiceDraft sales_entry::readForm() const
{
    InvoiceStore::InvoiceDraft d;
    d.date = ui->invdateEdit->date();
    d.interState = customer.interState();
    d.customer = customer.read();

    // Only the typed fields of each line go into the draft; the table's computed amounts are not
    // copied.
    for (const LineTable::Line &line : lines->lines())
        d.lines.append({line.item, line.code, line.qty, line.unit, line.rate, line.gstRate});
    d.immediate = ui->immediate_radio->isChecked();
    d.mode = ui->mopcombo->currentText();
    return d;
}

bool sales_entry::figuresRefused()
{
    // The check gathers every refused figure of the lines; warnRefused shows them and answers true
    // when any was refused.
    TypedNumber::SaveCheck check;
    lines->checkFigures(check, QStringLiteral("Net"));
    return check.warnRefused(this);
}

void sales_entry::customerSaved(bool inserted)
{
    loadCustomerCompleter();
    loadGSTCompleter();
    if (inserted)
        loadCustomerFilter();
}

void sales_entry::onSave()
{
    InvoiceStore::InvoiceDraft d = readForm();
    // Checked before the figures and the number, so a nameless invoice is refused with nothing
    // else done.
    if (d.customer.name.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter customer name."));
        return;
    }
    if (figuresRefused())
        return;
    // An emptied field gets a fresh proposal, marked as such; a number left as clearForm proposed
    // it is also a proposal, and any other typed number is not.
    d.invoiceNo = ui->invnoEdit->text().trimmed();
    if (d.invoiceNo.isEmpty()) {
        d.invoiceNo = generateInvoiceNo();
        LineText::set(ui->invnoEdit, d.invoiceNo);
        d.numberIsProposal = true;
    } else {
        d.numberIsProposal = d.invoiceNo == proposedInvoiceNo;
    }

    InvoiceStore::SavedInvoice saved;
    // On failure the form stays filled, so the user can correct it and save again.
    if (const DbResult r = InvoiceStore::saveInvoice(fyId, fyLabel, d, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    QString text = QStringLiteral("Sales invoice saved successfully.");
    // The store can save under another number; a typed number already used in the year is reported
    // with the number actually given.
    if (saved.invoiceNo != d.invoiceNo)
        text += QStringLiteral("\nInvoice number %1 is already used in this year; the invoice is saved as %2.")
                    .arg(d.invoiceNo, saved.invoiceNo);
    Prompt::information(this, QStringLiteral("Saved"), text);
    // The list and completers are reloaded before clearing, so the new invoice and customer show
    // at once.
    loadSalesList();
    customerSaved(saved.customerInserted);
    clearForm();
}

void sales_entry::onUpdate()
{
    if (currentInvoiceId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("No invoice selected to update."));
        return;
    }
    InvoiceStore::InvoiceDraft d = readForm();
    if (d.customer.name.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter customer name."));
        return;
    }
    if (figuresRefused())
        return;
    // The Local/IGST choice was loaded from the invoice's own taxes; the
    // customer's type changes only when the user changes that choice.
    d.keepCustomerType =
        d.customer.name == loadedCustomerName && d.interState == loadedInterState;

    InvoiceStore::SavedInvoice saved;
    if (const DbResult r = InvoiceStore::updateInvoice(currentInvoiceId, d, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Updated"), QStringLiteral("Sales invoice updated."));
    loadSalesList();
    customerSaved(saved.customerInserted);
    clearForm();
}

void sales_entry::onDelete()
{
    if (currentInvoiceId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("No invoice selected to delete."));
        return;
    }
    // Anything but Yes, including closing the dialog, leaves the invoice in place.
    if (Prompt::question(this, QStringLiteral("Delete"),
                         QStringLiteral("Are you sure you want to delete this invoice?"))
        != QMessageBox::Yes)
        return;
    if (const DbResult r = InvoiceStore::deleteInvoice(currentInvoiceId); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Deleted"), QStringLiteral("Invoice deleted."));
    loadSalesList();
    clearForm();
}

// ---- Invoice list and loading -----------------------------------------------------

void sales_entry::loadCustomerFilter()
{
    DocumentList::fillPartyFilter(ui->company_combo, QStringLiteral("All Customers"),
                                  DocumentParty::choices(DocumentParty::Kind::Customer));
}

void sales_entry::loadSalesList()
{
    // The whole year, without the customer and date filter.
    DocumentList::show(ui->sales_inv_list, InvoiceStore::listInvoices(fyId));
}

void sales_entry::onShowList()
{
    // The list as the customer combo and the two dates choose it.
    DocumentList::show(ui->sales_inv_list,
                       InvoiceStore::listInvoices(fyId, DocumentList::filterOf(ui->company_combo,
                                                                               ui->fromdateEdit,
                                                                               ui->todateEdit)));
}

void sales_entry::onResetList()
{
    ui->company_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    // Without a known start for the year, the list starts on 1 April of the current year, the
    // Indian financial-year start.
    ui->fromdateEdit->setDate(FinancialYear::startDate(fyId).value_or(QDate(today.year(), 4, 1)));
    ui->todateEdit->setDate(today);
    loadSalesList();
}

void sales_entry::onInvoiceSelected(int row, int /*column*/)
{
    // A row without an invoice id does nothing.
    const std::optional<int> id = DocumentList::idAt(ui->sales_inv_list, row);
    if (!id)
        return;
    // The buttons change only when the invoice was read; a failed read leaves the form and buttons
    // as they were.
    if (!loadInvoiceForEdit(*id))
        return;
    ui->save_btn->setEnabled(false);
    ui->update_btn->setEnabled(true);
    ui->delete_btn->setEnabled(true);
}

namespace {
// Sets a field as stored: no upper-casing, so that an update without edits
// names the same customer with the same block.
void setStored(QLineEdit *edit, const QString &text)
{
    const QSignalBlocker block(edit);
    LineText::set(edit, text);
}
} // namespace

bool sales_entry::loadInvoiceForEdit(int invoiceId)
{
    // An invoice read only in part is not shown: updating it would drop its lines.
    std::optional<InvoiceStore::LoadedInvoice> inv;
    // On a failed read nothing is changed, not even currentInvoiceId.
    if (DbResult r = InvoiceStore::loadInvoice(invoiceId, inv); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return false;
    }
    // An id the store finds no invoice for still becomes current, with the header untouched and
    // the table loaded empty.
    currentInvoiceId = invoiceId;
    if (inv) {
        LineText::set(ui->invnoEdit, inv->invoiceNo);
        ui->invdateEdit->setDate(inv->date);
        if (inv->customer) {
            const InvoiceStore::CustomerBlock &c = *inv->customer;
            setStored(ui->customerNameEdit, c.name);
            setStored(ui->gstEdit, c.gstNo);
            setStored(ui->phoneEdit, c.phone);
            // Email and vendor id are not upper-cased, so they need no blocker.
            LineText::set(ui->emailEdit, c.email);
            LineText::set(ui->vendorEdit, c.vendorId);
            // Blocked so that upperCaseAddress leaves the stored address as it is.
            const QSignalBlocker block(ui->addressEdit);
            ui->addressEdit->setPlainText(c.address);
        } else {
            ui->customerNameEdit->clear();
            ui->gstEdit->clear();
        }
        // Kept for onUpdate, which compares them with the form to decide keepCustomerType.
        loadedCustomerName = inv->customer ? inv->customer->name : QString();
        loadedInterState = inv->interState;
        (inv->interState ? ui->igst_radio_btn : ui->local_radio_btn)->setChecked(true);
    }

    QList<LineTable::RowTexts> rows;
    if (inv)
        for (const InvoiceStore::LoadedLine &line : inv->lines)
            rows.append({line.itemName, line.hsnCode, line.qty, line.uom, line.rate,
                         line.taxPercent, {}, {}});
    // An empty list clears the table.
    lines->loadRows(rows);
    return true;
}
