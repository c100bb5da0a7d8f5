#include "sales/sales_entry.h"
#include "ui_sales_entry.h"

#include "common/clock.h"
#include "common/format.h"
#include "common/gstinlookup.h"
#include "common/prompt.h"
#include "common/valuelists.h"
#include "sales/invoice_store.h"
#include "sales/sale_invoice_printer.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTextCursor>

namespace {
enum Column {
    SlNo = 0,
    Item = 1,
    Hsn = 2,
    Qty = 3,
    Uom = 4,
    Rate = 5,
    Base = 6,
    Gst = 7,
    Cgst = 8,
    Sgst = 9,
    Igst = 10,
    Tax = 11,
    LineTotal = 12
};
constexpr int ColumnCount = 13;
// The computed cells, in the order GstLine::cellTexts gives them.
constexpr int ComputedColumns[] = {Base, Cgst, Sgst, Igst, Tax, LineTotal};

void setUpCompleter(QCompleter *completer)
{
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
}

void selectEntry(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    const int index = combo->findText(text); // exact and case-sensitive
    if (index >= 0)
        combo->setCurrentIndex(index);
}
} // namespace

sales_entry::sales_entry(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::sales_entry), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    // The number and payment-mode boxes were drawn for Windows' thin group
    // frames; the thicker ones elsewhere would leave the invoice number and
    // the mode cut. Narrower inner margins give the room back.
    ui->gridLayout->setContentsMargins(4, 9, 4, 9);
    ui->gridLayout_8->setContentsMargins(4, 2, 4, 2);

    setupTable();
    clearForm();
    loadSalesList();

    ui->invdateEdit->setDate(Clock::today());
    ui->invdateEdit->setCalendarPopup(true);
    const QDate today = Clock::today();
    ui->fromdateEdit->setDate(InvoiceStore::yearStart(fyId).value_or(today.addMonths(-1)));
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
    connect(ui->local_radio_btn, &QRadioButton::toggled, this, &sales_entry::calculateGrandTotal);
    connect(ui->igst_radio_btn, &QRadioButton::toggled, this, &sales_entry::calculateGrandTotal);
    connect(ui->sales_inv_list, &QTableWidget::cellClicked, this, &sales_entry::onInvoiceSelected);
    connect(ui->invoice_table, &QTableWidget::cellChanged, this, &sales_entry::calculateGrandTotal);

    ui->invoice_table->installEventFilter(this);

    customerCompleter = new QCompleter(this);
    setUpCompleter(customerCompleter);
    ui->customerNameEdit->setCompleter(customerCompleter);
    loadCustomerCompleter();
    connect(customerCompleter, qOverload<const QString &>(&QCompleter::activated), this,
            &sales_entry::customerPicked);

    gstCompleter = new QCompleter(this);
    setUpCompleter(gstCompleter);
    ui->gstEdit->setCompleter(gstCompleter);
    loadGSTCompleter();
    connect(gstCompleter, qOverload<const QString &>(&QCompleter::activated), this,
            &sales_entry::gstinPicked);

    ui->credit_radio->setChecked(true);
    ui->mopcombo->setEnabled(false);
    ui->mopcombo->addItems(MODE_LIST);

    connect(ui->immediate_radio, &QRadioButton::toggled, ui->mopcombo, &QWidget::setEnabled);
    connect(ui->credit_radio, &QRadioButton::toggled, this,
            [this](bool checked) { ui->mopcombo->setEnabled(!checked); });
    for (QLineEdit *edit : {ui->customerNameEdit, ui->gstEdit, ui->phoneEdit})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { upperCaseLineEdit(edit); });
    connect(ui->addressEdit, &QPlainTextEdit::textChanged, this, &sales_entry::upperCaseAddress);
}

sales_entry::~sales_entry()
{
    // The children go after this class's part of the object; the focus leaving
    // a cell as the window goes must not reach it any more.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    delete ui;
}

// ---- Header -----------------------------------------------------------------

void sales_entry::loadCustomerCompleter()
{
    if (ui->customerNameEdit->completer())
        ui->customerNameEdit->completer()->setModel(
            new QStringListModel(InvoiceStore::customerNames(), ui->customerNameEdit->completer()));
}

void sales_entry::loadGSTCompleter()
{
    if (ui->gstEdit->completer())
        ui->gstEdit->completer()->setModel(
            new QStringListModel(InvoiceStore::customerGstins(), ui->gstEdit->completer()));
}

void sales_entry::customerPicked(const QString &name)
{
    const auto customer = InvoiceStore::findCustomerByName(name);
    if (!customer)
        return;
    showPickedName(customer->name);
    ui->gstEdit->setText(customer->gstNo);
    ui->addressEdit->setPlainText(customer->address);
    ui->phoneEdit->setText(customer->phone);
    ui->emailEdit->setText(customer->email);
    ui->vendorEdit->setText(customer->vendorId);
    if (customer->type == QLatin1String("IGST"))
        ui->igst_radio_btn->setChecked(true);
    else
        ui->local_radio_btn->setChecked(true);
}

void sales_entry::gstinPicked(const QString &gstin)
{
    const auto customer = InvoiceStore::findCustomerByGstin(gstin);
    if (!customer)
        return;
    showPickedName(customer->name);
    ui->addressEdit->setPlainText(customer->address);
    ui->phoneEdit->setText(customer->phone);
    ui->gstEdit->setText(customer->gstNo);
}

void sales_entry::showPickedName(const QString &name)
{
    pickedCustomerName = name;
    const QSignalBlocker block(ui->customerNameEdit);
    ui->customerNameEdit->setText(name);
}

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
    const int position = edit->textCursor().position();
    {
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
    currentInvoiceId = -1;
    loadedCustomerName.clear();
    pickedCustomerName.clear();
    proposedInvoiceNo = generateInvoiceNo();
    ui->invnoEdit->setText(proposedInvoiceNo);
    ui->invdateEdit->setDate(Clock::today());
    for (QLineEdit *edit : {ui->customerNameEdit, ui->gstEdit, ui->phoneEdit, ui->emailEdit,
                            ui->vendorEdit})
        edit->clear();
    ui->addressEdit->clear();
    ui->local_radio_btn->setChecked(true);

    {
        const QSignalBlocker block(ui->invoice_table);
        makeEmptyRows();
    }
    // Emptied after the rows: checking "Local" above recomputes the old rows.
    for (QLineEdit *edit : {ui->base_AmountEdit, ui->cgstEdit, ui->sgstEdit, ui->igstEdit,
                            ui->netTotalEdit})
        edit->clear();

    ui->credit_radio->setChecked(true);
    ui->mopcombo->setEnabled(false);
    ui->mopcombo->setCurrentIndex(0);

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
    SaleInvoicePrinter::print(currentInvoiceId, QStringLiteral("ORIGINAL"), this);
}

void sales_entry::onFetchGST() { gstinLookup->fetch(); }

// ---- Line table -------------------------------------------------------------

void sales_entry::setupTable()
{
    QTableWidget *table = ui->invoice_table;
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({"SL No", "Item Description", "HSN/SAC Code", "Qty", "UOM",
                                      "Rate", "Base Amount", "GST %", "CGST", "SGST", "IGST",
                                      "Tax Amount", "Line Total"});
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(36);
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(Item, QHeaderView::Stretch);
    table->setRowCount(2);
    for (int row = 0; row < 2; ++row)
        makeRowWidgets(row);

    QTableWidget *list = ui->sales_inv_list;
    list->setColumnCount(4);
    list->setHorizontalHeaderLabels({"Invoice No", "Invoice Date", "Customer Name",
                                     "Invoice Amount"});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->horizontalHeader()->setStretchLastSection(true);
    loadCustomerFilter();
}

void sales_entry::makeEmptyRows()
{
    QTableWidget *table = ui->invoice_table;
    table->setRowCount(0);
    table->setRowCount(2);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < ColumnCount; ++col)
            if (col != Item && col != Uom && col != Gst)
                table->setItem(row, col, new QTableWidgetItem);
        table->item(row, SlNo)->setText(QString::number(row + 1));
        makeRowWidgets(row);
    }
}

void sales_entry::addNewRow()
{
    QTableWidget *table = ui->invoice_table;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, SlNo, new QTableWidgetItem(QString::number(row + 1)));
    makeRowWidgets(row);
}

void sales_entry::makeRowWidgets(int row)
{
    setItemCompleter(row);
    setUOMCombo(row);
    setGstCombo(row);
}

void sales_entry::setUOMCombo(int row)
{
    auto *combo = new QComboBox;
    combo->addItems(UNIT_LIST);
    ui->invoice_table->setCellWidget(row, Uom, combo);
}

void sales_entry::setGstCombo(int row)
{
    auto *combo = new QComboBox;
    combo->addItems(GST_RATE_LIST);
    connect(combo, &QComboBox::currentTextChanged, this, [this, row] {
        calculateRowTotal(row);
        calculateGrandTotal();
    });
    ui->invoice_table->setCellWidget(row, Gst, combo);
}

void sales_entry::setItemCompleter(int row)
{
    auto *edit = new QLineEdit;
    auto *completer = new QCompleter(edit);
    setUpCompleter(completer);
    completer->setModel(new QStringListModel(InvoiceStore::itemNames(), completer));
    edit->setCompleter(completer);
    ui->invoice_table->setCellWidget(row, Item, edit);

    connect(completer, qOverload<const QString &>(&QCompleter::activated), this,
            [this, row](const QString &name) { fillItem(row, name); });
    connect(edit, &QLineEdit::editingFinished, this, [this, row, edit] {
        const QString name = edit->text().trimmed();
        if (name.isEmpty())
            calculateGrandTotal(); // an emptied row stops counting at once
        else
            fillItem(row, name);
    });
}

QLineEdit *sales_entry::itemEdit(int row) const
{
    return qobject_cast<QLineEdit *>(ui->invoice_table->cellWidget(row, Item));
}

QString sales_entry::cellText(int row, int col) const
{
    const QTableWidgetItem *item = ui->invoice_table->item(row, col);
    return item ? item->text() : QString();
}

double sales_entry::gstRate(int row) const
{
    const auto *gst = qobject_cast<QComboBox *>(ui->invoice_table->cellWidget(row, Gst));
    return gst ? GstLine::number(gst->currentText()) : 0.0;
}

void sales_entry::fillItem(int row, const QString &name)
{
    const auto item = InvoiceStore::findItem(name);
    if (!item)
        return;
    QTableWidget *table = ui->invoice_table;
    table->setItem(row, Hsn, new QTableWidgetItem(item->code));
    selectEntry(qobject_cast<QComboBox *>(table->cellWidget(row, Uom)), item->uom);
    selectEntry(qobject_cast<QComboBox *>(table->cellWidget(row, Gst)), Fmt::rate(item->taxPercent));
    if (item->rate > 0)
        table->setItem(row, Rate, new QTableWidgetItem(QString::number(item->rate, 'f', 3)));
    calculateRowTotal(row);
    calculateGrandTotal();
}

std::optional<GstLine::Amounts> sales_entry::writeRow(int row)
{
    QLineEdit *edit = itemEdit(row);
    if (!edit)
        return std::nullopt;
    QTableWidget *table = ui->invoice_table;
    std::optional<GstLine::Amounts> amounts;
    if (GstLine::isLine(edit->text()))
        amounts = GstLine::compute(GstLine::number(cellText(row, Qty)),
                                   GstLine::number(cellText(row, Rate)), gstRate(row),
                                   ui->igst_radio_btn->isChecked());
    const QStringList texts = amounts ? GstLine::cellTexts(*amounts) : QStringList(6, QString());

    const QSignalBlocker block(table);
    table->setItem(row, SlNo, new QTableWidgetItem(QString::number(row + 1)));
    for (int i = 0; i < 6; ++i)
        table->setItem(row, ComputedColumns[i], new QTableWidgetItem(texts[i]));
    return amounts;
}

void sales_entry::calculateRowTotal(int row) { writeRow(row); }

void sales_entry::calculateGrandTotal()
{
    GstLine::Totals totals;
    for (int row = 0; row < ui->invoice_table->rowCount(); ++row)
        if (const auto amounts = writeRow(row))
            totals.add(*amounts);
    ui->base_AmountEdit->setText(Fmt::amount(totals.base()));
    ui->cgstEdit->setText(Fmt::amount(totals.cgst()));
    ui->sgstEdit->setText(Fmt::amount(totals.sgst()));
    ui->igstEdit->setText(Fmt::amount(totals.igst()));
    ui->netTotalEdit->setText(Fmt::amount(totals.net()));
}

bool sales_entry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->invoice_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QTableWidget *table = ui->invoice_table;
            if (table->currentRow() == table->rowCount() - 1)
                addNewRow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Saving, updating, deleting -----------------------------------------------

InvoiceStore::InvoiceDraft sales_entry::readForm() const
{
    InvoiceStore::InvoiceDraft d;
    d.date = ui->invdateEdit->date();
    d.interState = ui->igst_radio_btn->isChecked();
    InvoiceStore::CustomerBlock &c = d.customer;
    c.name = ui->customerNameEdit->text().trimmed();
    c.gstNo = ui->gstEdit->text().trimmed();
    c.address = ui->addressEdit->toPlainText().trimmed();
    c.phone = ui->phoneEdit->text().trimmed();
    c.email = ui->emailEdit->text().trimmed();
    c.vendorId = ui->vendorEdit->text().trimmed();
    c.type = d.interState ? QStringLiteral("IGST") : QStringLiteral("Local");

    QTableWidget *table = ui->invoice_table;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QLineEdit *edit = itemEdit(row);
        if (!edit || !GstLine::isLine(edit->text()))
            continue;
        const auto *uom = qobject_cast<QComboBox *>(table->cellWidget(row, Uom));
        d.lines.append({edit->text().trimmed(), cellText(row, Hsn).trimmed(),
                        GstLine::number(cellText(row, Qty)), uom ? uom->currentText() : QString(),
                        GstLine::number(cellText(row, Rate)), gstRate(row)});
    }
    d.immediate = ui->immediate_radio->isChecked();
    d.mode = ui->mopcombo->currentText();
    return d;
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
    if (d.customer.name.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter customer name."));
        return;
    }
    d.invoiceNo = ui->invnoEdit->text().trimmed();
    if (d.invoiceNo.isEmpty()) {
        d.invoiceNo = generateInvoiceNo();
        ui->invnoEdit->setText(d.invoiceNo);
    } else {
        d.numberIsProposal = d.invoiceNo == proposedInvoiceNo;
    }

    InvoiceStore::SavedInvoice saved;
    if (const DbResult r = InvoiceStore::saveInvoice(fyId, fyLabel, d, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    QString text = QStringLiteral("Sales invoice saved successfully.");
    if (saved.invoiceNo != d.invoiceNo)
        text += QStringLiteral("\nInvoice number %1 is already used in this year; the invoice is saved as %2.")
                    .arg(d.invoiceNo, saved.invoiceNo);
    Prompt::information(this, QStringLiteral("Saved"), text);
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
    QComboBox *combo = ui->company_combo;
    combo->clear();
    combo->addItem(QStringLiteral("All Customers"), -1);
    for (const auto &[id, name] : InvoiceStore::customerChoices())
        combo->addItem(name, id);
    combo->setCurrentIndex(0);
}

void sales_entry::showInvoices(const QList<InvoiceStore::ListedInvoice> &rows)
{
    QTableWidget *list = ui->sales_inv_list;
    list->setRowCount(0);
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const InvoiceStore::ListedInvoice &inv = rows[r];
        auto *number = new QTableWidgetItem(inv.invoiceNo);
        number->setData(Qt::UserRole, inv.id);
        list->setItem(r, 0, number);
        list->setItem(r, 1, new QTableWidgetItem(Fmt::date(inv.date)));
        list->setItem(r, 2, new QTableWidgetItem(inv.customerName));
        list->setItem(r, 3, new QTableWidgetItem(Fmt::amount(inv.grandTotal)));
    }
}

void sales_entry::loadSalesList() { showInvoices(InvoiceStore::listInvoices(fyId)); }

void sales_entry::onShowList()
{
    InvoiceStore::ListFilter filter;
    filter.customerId = ui->company_combo->currentData().toInt();
    filter.dates = std::pair(ui->fromdateEdit->date(), ui->todateEdit->date());
    showInvoices(InvoiceStore::listInvoices(fyId, filter));
}

void sales_entry::onResetList()
{
    ui->company_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    ui->fromdateEdit->setDate(InvoiceStore::yearStart(fyId).value_or(QDate(today.year(), 4, 1)));
    ui->todateEdit->setDate(today);
    loadSalesList();
}

void sales_entry::onInvoiceSelected(int row, int /*column*/)
{
    const QTableWidgetItem *number = ui->sales_inv_list->item(row, 0);
    if (!number)
        return;
    loadInvoiceForEdit(number->data(Qt::UserRole).toInt());
    ui->save_btn->setEnabled(false);
    ui->update_btn->setEnabled(true);
    ui->delete_btn->setEnabled(true);
}

namespace {
// Makes `text` current, adding it when the list lacks it (a stored unit or
// GST rate outside the fixed lists), without recomputing anything yet.
void selectOrAdd(QComboBox *combo, const QString &text)
{
    if (!combo || text.isEmpty())
        return;
    const QSignalBlocker block(combo);
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// Sets a field as stored: no upper-casing, so that an update without edits
// names the same customer with the same block.
void setStored(QLineEdit *edit, const QString &text)
{
    const QSignalBlocker block(edit);
    edit->setText(text);
}
} // namespace

void sales_entry::loadInvoiceForEdit(int invoiceId)
{
    currentInvoiceId = invoiceId;
    const std::optional<InvoiceStore::LoadedInvoice> inv = InvoiceStore::loadInvoice(invoiceId);
    if (inv) {
        ui->invnoEdit->setText(inv->invoiceNo);
        ui->invdateEdit->setDate(inv->date);
        if (inv->customer) {
            const InvoiceStore::CustomerBlock &c = *inv->customer;
            setStored(ui->customerNameEdit, c.name);
            setStored(ui->gstEdit, c.gstNo);
            setStored(ui->phoneEdit, c.phone);
            ui->emailEdit->setText(c.email);
            ui->vendorEdit->setText(c.vendorId);
            const QSignalBlocker block(ui->addressEdit);
            ui->addressEdit->setPlainText(c.address);
        } else {
            ui->customerNameEdit->clear();
            ui->gstEdit->clear();
        }
        loadedCustomerName = inv->customer ? inv->customer->name : QString();
        loadedInterState = inv->interState;
        (inv->interState ? ui->igst_radio_btn : ui->local_radio_btn)->setChecked(true);
    }

    QTableWidget *table = ui->invoice_table;
    {
        const QSignalBlocker block(table);
        table->setRowCount(0);
        const QList<InvoiceStore::LoadedLine> lines = inv ? inv->lines : QList<InvoiceStore::LoadedLine>();
        for (int r = 0; r < lines.size(); ++r) {
            const InvoiceStore::LoadedLine &line = lines[r];
            table->insertRow(r);
            table->setItem(r, SlNo, new QTableWidgetItem(QString::number(r + 1)));
            setItemCompleter(r);
            itemEdit(r)->setText(line.itemName);
            table->setItem(r, Hsn, new QTableWidgetItem(line.hsnCode));
            table->setItem(r, Qty, new QTableWidgetItem(line.qty));
            setUOMCombo(r);
            selectOrAdd(qobject_cast<QComboBox *>(table->cellWidget(r, Uom)), line.uom);
            table->setItem(r, Rate, new QTableWidgetItem(line.rate));
            setGstCombo(r);
            selectOrAdd(qobject_cast<QComboBox *>(table->cellWidget(r, Gst)), line.taxPercent);
        }
        // An invoice without lines still gets two rows to type into.
        if (lines.isEmpty())
            makeEmptyRows();
    }
    calculateGrandTotal();
}
