/*
 * Implements the goods-receipt window for outsourced work. A receipt is entered against a delivery
 * challan chosen in a combo; the challan's lines fill a grid where received and rejected
 * quantities are typed, and saved receipts are listed below with supplier and date filters. Reads
 * and writes go through GrnStore and quantity arithmetic through GrnFigures, so this widget mostly
 * moves values between the form and those calls. Two ids carry the form's state: selectedGrnId is
 * the saved receipt on show (-1 for a new one), and shownDcId is the challan whose lines the grid
 * holds. A shown receipt's grid is read-only; only its remarks, rating and invoice fields can be
 * updated, and it can be deleted only while no payment points to it.
 */
#include "outsource/outsource_grn.h"
#include "ui_outsource_grn.h"

#include "common/clock.h"
#include "common/colours.h"
#include "common/document_list.h"
#include "common/document_party.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/line_text.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "common/typednumber.h"
#include "common/valuelists.h"
#include "outsource/grn_figures.h"
#include "outsource/grn_store.h"
#include "outsource/rating_report.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <algorithm>

namespace {
const QString kError = QStringLiteral("Error");
// Colour of the earlier-received column, both in the entry grid and for a shown receipt.
const QColor kEarlierBlue(0, 100, 200);

// Column positions of the entry grid; ColumnCount is also the number of columns.
enum Column { Serial = 0, Item, Issued, Earlier, Received, Rejected, Balance, ColumnCount };

// Builds a cell the user cannot type into; the default invalid colour leaves the foreground
// unchanged.
QTableWidgetItem *readOnlyCell(const QString &text, const QColor &colour = QColor())
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    if (colour.isValid())
        cell->setForeground(colour);
    return cell;
}

// Gives empty text for a cell that was never set, so a row the grid holds without items still
// parses.
QString cellText(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *cell = t->item(row, column);
    return cell ? cell->text() : QString();
}

// Reads one grid row in GrnFigures terms; issued goes through issuedOf because that cell also
// carries the unit after a space.
GrnFigures::Row rowFigures(const QTableWidget *t, int row)
{
    GrnFigures::Row r;
    r.itemName = cellText(t, row, Item);
    r.issued = GrnFigures::issuedOf(cellText(t, row, Issued));
    r.earlier = GrnFigures::quantity(cellText(t, row, Earlier));
    r.received = GrnFigures::quantity(cellText(t, row, Received));
    r.rejected = GrnFigures::quantity(cellText(t, row, Rejected));
    return r;
}

// The typed quantities of the grid as a save reads them; the balance
// recalculation counts a text that is no number as 0 instead.
void checkQuantities(const QTableWidget *t, TypedNumber::SaveCheck &check)
{
    // Only the two editable columns are checked, each labelled with its header and 1-based row, so
    // a bad entry in the third row reports as "Enter Received Qty in row 3".
    for (int r = 0; r < t->rowCount(); ++r)
        for (int column : {Received, Rejected}) {
            const QTableWidgetItem *header = t->horizontalHeaderItem(column);
            check.quantity(cellText(t, r, column), QStringLiteral("%1 in row %2")
                                                      .arg(header ? header->text() : QString())
                                                      .arg(r + 1));
        }
}

QList<GrnFigures::Row> gridFigures(const QTableWidget *t)
{
    QList<GrnFigures::Row> rows;
    for (int r = 0; r < t->rowCount(); ++r)
        rows << rowFigures(t, r);
    return rows;
}

// A balance of zero or less counts as settled and shows green; anything still left shows red.
QColor balanceColour(double balance)
{
    return balance <= 0 ? StatusColour::Green : StatusColour::Red;
}
} // namespace

outsource_grn::outsource_grn(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::outsource_grn), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    const QDate today = Clock::today();
    // The receipt date, the invoice date and the end of the list range all start at today.
    for (QDateEdit *e : {ui->grn_date_edit, ui->supplier_inv_date_edit, ui->to_date_edit}) {
        e->setDate(today);
        e->setCalendarPopup(true);
    }
    // The list range starts on the year's first day, or a month before today when that day cannot
    // be found.
    ui->from_date_edit->setDate(FinancialYear::startDate(fyId).value_or(today.addMonths(-1)));
    ui->from_date_edit->setCalendarPopup(true);

    ui->rating_combo->clear();
    // Each rating's data is its 1-based position in RATING_LIST; that value is saved, and findData
    // looks for it when a receipt is shown.
    for (int i = 0; i < RATING_LIST.size(); ++i)
        ui->rating_combo->addItem(RATING_LIST[i], i + 1);
    // Index 2 is the third rating, data 3; clearForm resets to the same choice.
    ui->rating_combo->setCurrentIndex(2);

    // The combos are filled before clearForm so it can select the placeholder challan at index 0.
    // Signals are connected only afterwards, so these first loads run none of the slots.
    setupTable();
    loadDCCombo();
    loadSupplierCombo();
    loadGRNList();
    clearForm();

    connect(ui->dc_combo, &QComboBox::currentIndexChanged, this, &outsource_grn::onDCSelected);
    connect(ui->save_btn, &QPushButton::clicked, this, &outsource_grn::onSave);
    ui->save_btn->setEnabled(true);
    connect(ui->reset_btn, &QPushButton::clicked, this, &outsource_grn::onReset);
    connect(ui->close_btn, &QPushButton::clicked, this, &outsource_grn::onClose);
    connect(ui->delete_btn, &QPushButton::clicked, this, &outsource_grn::onDelete);
    connect(ui->show_btn, &QPushButton::clicked, this, &outsource_grn::onShow);
    connect(ui->reset_btn, &QPushButton::clicked, this, &outsource_grn::onResetList);
    connect(ui->update_btn, &QPushButton::clicked, this, &outsource_grn::onUpdate);
    connect(ui->grn_list, &QTableWidget::cellClicked, this, &outsource_grn::onGRNSelected);
    // Every cell edit reaches recalculateBalance, which ignores all columns but received and
    // rejected.
    connect(ui->grn_table, &QTableWidget::cellChanged, this, &outsource_grn::recalculateBalance);
}

outsource_grn::~outsource_grn() { delete ui; }

outsource_grn *outsource_grn::open(int fyId, const QString &fyLabel)
{
    // Built as a top-level window that deletes itself on close.
    auto *w = new outsource_grn(fyId, fyLabel);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("GRN - Goods Receipt Note"));
    w->showMaximized();
    return w;
}

void outsource_grn::setupTable()
{
    QTableWidget *t = ui->grn_table;
    t->setColumnCount(ColumnCount);
    t->setHorizontalHeaderLabels({QStringLiteral("SL No"), QStringLiteral("Item Description"),
                                  QStringLiteral("Issued Qty"), QStringLiteral("Earlier Received"),
                                  QStringLiteral("Enter Received Qty"),
                                  QStringLiteral("Enter Rejected Qty"),
                                  QStringLiteral("Balance Qty")});
    // Only a double-click or a click on a selected cell starts an edit, and cells made by
    // readOnlyCell stay uneditable either way.
    t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setVisible(false);
    QHeaderView *h = t->horizontalHeader();
    h->setSectionResizeMode(Serial, QHeaderView::Fixed);
    t->setColumnWidth(Serial, 50);
    h->setSectionResizeMode(Item, QHeaderView::Stretch);
    // Widths for Issued through Balance, indexed from Issued.
    const int widths[] = {90, 110, 130, 130, 100};
    for (int c = Issued; c < ColumnCount; ++c) {
        h->setSectionResizeMode(c, QHeaderView::Fixed);
        t->setColumnWidth(c, widths[c - Issued]);
    }
    // The issued quantity shows with its unit: room for a five-digit
    // quantity and the widest unit, so that the unit is never cut off.
    const QFontMetrics metrics(t->font());
    // Picks the unit that is widest in the table's font, which need not be the one with the most
    // characters.
    const QString widestUnit = *std::max_element(
        UNIT_LIST.cbegin(), UNIT_LIST.cend(), [&](const QString &a, const QString &b) {
            return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
        });
    ReportTable::widenFor(t, Issued,
                          Fmt::qty(ReportTable::kWidestQuantity) + QLatin1Char(' ') + widestUnit);

    QTableWidget *l = ui->grn_list;
    // Only the supplier column stretches; the others fit their contents.
    l->setColumnCount(6);
    l->setHorizontalHeaderLabels({QStringLiteral("GRN No"), QStringLiteral("Date"),
                                  QStringLiteral("DC No"), QStringLiteral("Supplier"),
                                  QStringLiteral("Supplier Inv No"), QStringLiteral("Status")});
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setAlternatingRowColors(true);
    l->verticalHeader()->setVisible(false);
    l->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c : {0, 1, 2, 4, 5})
        l->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    l->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
}

void outsource_grn::loadSupplierCombo()
{
    DocumentList::fillPartyFilter(ui->supplier_filter_combo, QStringLiteral("All Suppliers"),
                                  DocumentParty::choices(DocumentParty::Kind::Supplier));
}

void outsource_grn::loadDCCombo()
{
    ui->dc_combo->clear();
    // The placeholder's data is -1, which onDCSelected and onSave both treat as no challan.
    ui->dc_combo->addItem(QStringLiteral("-- Select DC --"), -1);
    // Each challan shows its number, supplier and status separated by bars, with its id as item
    // data.
    for (const GrnStore::ChallanChoice &c : GrnStore::challans(fyId))
        ui->dc_combo->addItem(
            QStringLiteral("%1 | %2 | %3").arg(c.dcNo, c.supplier, c.status), c.id);
}

QString outsource_grn::generateGRNNo() { return GrnStore::proposeNumber(fyId, fyLabel); }

void outsource_grn::clearForm()
{
    selectedGrnId = -1;
    // A fresh number is proposed on every clear and remembered, so onSave can tell a kept proposal
    // from a typed number.
    proposedNo = generateGRNNo();
    LineText::set(ui->grn_no_edit, proposedNo);
    ui->grn_date_edit->setDate(Clock::today());
    // Once the slot is connected, moving back to the placeholder runs onDCSelected, which clears
    // shownDcId and the grid.
    ui->dc_combo->setCurrentIndex(0);
    ui->supplier_lbl->setText(QStringLiteral("-"));
    ui->quality_edit->clear();
    ui->rating_combo->setCurrentIndex(2);
    ui->supplier_inv_edit->clear();
    ui->supplier_inv_date_edit->setDate(Clock::today());
    ui->supplier_inv_amount_edit->clear();
    ui->grn_table->setRowCount(0);
    ui->update_btn->setEnabled(false);
    ui->delete_btn->setEnabled(false);
    ui->save_btn->setEnabled(true);
}

void outsource_grn::onReset() { clearForm(); }

void outsource_grn::onClose() { close(); }

void outsource_grn::onDCSelected()
{
    const int dcId = ui->dc_combo->currentData().toInt();
    if (dcId < 1) {
        shownDcId = -1;
        ui->supplier_lbl->setText(QStringLiteral("-"));
        ui->grn_table->setRowCount(0);
        return;
    }
    // A challan read only in part is not taken: the form keeps what it showed.
    GrnStore::EntryChallan dc;
    // On failure the combo goes back to the challan shown before (the placeholder when none), with
    // its signals blocked so this slot does not run again.
    if (DbResult r = GrnStore::readChallan(dcId, dc); !r) {
        const QSignalBlocker quiet(ui->dc_combo);
        ui->dc_combo->setCurrentIndex(std::max(0, ui->dc_combo->findData(shownDcId)));
        Prompt::warning(this, kError, r.error);
        return;
    }
    shownDcId = dcId;
    // A challan chosen while a saved receipt is shown starts a new receipt,
    // so Update and Delete cannot reach the receipt that was shown, and the
    // shown receipt's supplier invoice is not booked a second time.
    if (selectedGrnId > 0) {
        selectedGrnId = -1;
        proposedNo = generateGRNNo();
        LineText::set(ui->grn_no_edit, proposedNo);
        ui->supplier_inv_edit->clear();
        ui->supplier_inv_date_edit->setDate(Clock::today());
        ui->supplier_inv_amount_edit->clear();
        ui->update_btn->setEnabled(false);
        ui->delete_btn->setEnabled(false);
    }
    // Without a header the three labels keep their previous text, while the lines still load.
    if (dc.head) {
        ui->supplier_lbl->setText(dc.head->supplier);
        ui->target_date_lbl->setText(Fmt::date(dc.head->targetDate));
        ui->process_lbl->setText(dc.head->process);
    }

    QTableWidget *t = ui->grn_table;
    // Signals are blocked while rows are built, so filling the quantity cells does not run
    // recalculateBalance once per cell.
    const QSignalBlocker quiet(t);
    t->setRowCount(0);
    for (const GrnStore::ChallanLine &line : dc.lines) {
        const int r = t->rowCount();
        t->insertRow(r);
        t->setItem(r, Serial, new QTableWidgetItem(QString::number(r + 1)));
        QTableWidgetItem *name = readOnlyCell(line.itemName);
        name->setData(Qt::UserRole, line.id); // the row books this challan line
        t->setItem(r, Item, name);
        t->setItem(r, Issued, readOnlyCell(Fmt::qty(line.issued) + QLatin1Char(' ') + line.uom));
        t->setItem(r, Earlier, readOnlyCell(Fmt::qty(line.received), kEarlierBlue));
        // New quantities start at zero, and Balance shows the challan line's stored balance until
        // a quantity is edited.
        t->setItem(r, Received, new QTableWidgetItem(QStringLiteral("0.000")));
        t->setItem(r, Rejected, new QTableWidgetItem(QStringLiteral("0.000")));
        t->setItem(r, Balance, readOnlyCell(Fmt::qty(line.balance), StatusColour::Red));
    }
    // A challan without lines cannot be saved against.
    ui->save_btn->setEnabled(t->rowCount() > 0);
}

void outsource_grn::recalculateBalance(int row, int column)
{
    if (column != Received && column != Rejected)
        return;
    // The balance is computed by GrnFigures from this row's issued, earlier, received and rejected
    // values alone; the cell is then replaced with a new one in the matching colour.
    const double balance = GrnFigures::balance(rowFigures(ui->grn_table, row));
    ui->grn_table->setItem(row, Balance, readOnlyCell(Fmt::qty(balance), balanceColour(balance)));
}

namespace {
// Rebuilds the list from scratch; each receipt id rides on the first cell for onGRNSelected.
void fillList(QTableWidget *list, const QList<GrnStore::ListRow> &rows)
{
    list->setRowCount(0);
    for (const GrnStore::ListRow &g : rows) {
        const int r = list->rowCount();
        list->insertRow(r);
        auto *no = new QTableWidgetItem(g.grnNo);
        no->setData(Qt::UserRole, g.id);
        list->setItem(r, 0, no);
        list->setItem(r, 1, new QTableWidgetItem(Fmt::date(g.date)));
        list->setItem(r, 2, new QTableWidgetItem(g.dcNo));
        list->setItem(r, 3, new QTableWidgetItem(g.supplier));
        list->setItem(r, 4, new QTableWidgetItem(g.invoiceNo));
        auto *status = new QTableWidgetItem(g.status);
        // Only a status that RatingReport gives a colour is tinted; any other keeps the default
        // colour.
        if (const auto colour = RatingReport::statusColour(g.status))
            status->setForeground(*colour);
        list->setItem(r, 5, status);
    }
}
} // namespace

void outsource_grn::loadGRNList() { fillList(ui->grn_list, GrnStore::list(fyId)); }

void outsource_grn::onShow()
{
    // Applies the chosen supplier and date range, while loadGRNList shows the whole year
    // unfiltered.
    fillList(ui->grn_list,
             GrnStore::list(fyId, DocumentList::filterOf(ui->supplier_filter_combo,
                                                         ui->from_date_edit, ui->to_date_edit)));
}

void outsource_grn::onResetList()
{
    ui->supplier_filter_combo->setCurrentIndex(0);
    // The range goes back to the month up to today.
    ui->from_date_edit->setDate(Clock::today().addMonths(-1));
    ui->to_date_edit->setDate(Clock::today());
    loadGRNList();
}

void outsource_grn::onGRNSelected(int row, int)
{
    const QTableWidgetItem *cell = ui->grn_list->item(row, 0);
    // A row with no id on its first cell gives 0 and is ignored.
    const int grnId = cell ? cell->data(Qt::UserRole).toInt() : 0;
    if (grnId <= 0)
        return;
    // A receipt gone meanwhile, or one read only in part, is not shown, and
    // the one shown before stays the one Update and Delete act on.
    std::optional<GrnStore::Receipt> receipt;
    if (DbResult r = GrnStore::readReceipt(grnId, receipt); !r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    // A successful read that finds nothing means the receipt no longer exists, and the form stays
    // as it was.
    if (!receipt)
        return;
    const GrnStore::Header &h = receipt->header;
    selectedGrnId = grnId;

    LineText::set(ui->grn_no_edit, h.grnNo);
    ui->grn_date_edit->setDate(h.date);
    ui->supplier_lbl->setText(h.supplier);
    LineText::set(ui->quality_edit, h.remarks);
    LineText::set(ui->supplier_inv_edit, h.invoiceNo);
    ui->supplier_inv_date_edit->setDate(h.invoiceDate);
    LineText::set(ui->supplier_inv_amount_edit, Fmt::amount(h.invoiceAmount));
    // A stored rating that the combo does not hold leaves the current choice.
    if (const int i = ui->rating_combo->findData(h.rating); i >= 0)
        ui->rating_combo->setCurrentIndex(i);
    // Signals are blocked so that selecting the receipt's challan does not reload that challan's
    // open lines over the receipt.
    if (const int i = ui->dc_combo->findData(h.dcId); i >= 0) {
        const QSignalBlocker quiet(ui->dc_combo);
        ui->dc_combo->setCurrentIndex(i);
    }
    // Read back from the combo rather than h.dcId: when the challan is no longer offered,
    // shownDcId follows whatever the combo still shows.
    shownDcId = ui->dc_combo->currentData().toInt();
    if (receipt->challan) {
        ui->target_date_lbl->setText(Fmt::date(receipt->challan->targetDate));
        ui->process_lbl->setText(receipt->challan->process);
    }

    QTableWidget *t = ui->grn_table;
    const QSignalBlocker quiet(t);
    t->setRowCount(0);
    for (const GrnStore::ViewLine &line : receipt->lines) {
        const int r = t->rowCount();
        t->insertRow(r);
        t->setItem(r, Serial, new QTableWidgetItem(QString::number(r + 1)));
        t->setItem(r, Item, readOnlyCell(line.itemName));
        t->setItem(r, Issued, readOnlyCell(Fmt::qty(line.issued) + QLatin1Char(' ') + line.uom));
        t->setItem(r, Earlier, readOnlyCell(Fmt::qty(line.received), kEarlierBlue));
        // A shown receipt's quantities are for display only: received and rejected show zero in
        // grey, and Balance is the stored balance coloured by whether it is settled.
        t->setItem(r, Received, readOnlyCell(QStringLiteral("0.000"), StatusColour::Grey));
        t->setItem(r, Rejected, readOnlyCell(QStringLiteral("0.000"), StatusColour::Grey));
        t->setItem(r, Balance, readOnlyCell(Fmt::qty(line.balance), balanceColour(line.balance)));
    }
    // Save is turned off so a shown receipt cannot be booked again; choosing a challan starts a
    // new receipt and turns it back on.
    ui->save_btn->setEnabled(false);
    ui->update_btn->setEnabled(true);
    ui->delete_btn->setEnabled(true);
}

namespace {
GrnStore::InvoiceFields invoiceFields(const Ui::outsource_grn *ui, TypedNumber::SaveCheck &check)
{
    GrnStore::InvoiceFields f;
    f.remarks = ui->quality_edit->text().trimmed();
    // The data of the chosen rating, from 1 up to the size of the list.
    f.rating = ui->rating_combo->currentData().toInt();
    f.invoiceNo = ui->supplier_inv_edit->text().trimmed();
    f.invoiceDate = ui->supplier_inv_date_edit->date();
    // A refused amount is recorded in check under this label, for the warning that follows.
    f.invoiceAmount =
        check.amount(ui->supplier_inv_amount_edit->text(), QStringLiteral("S INV Amount"));
    return f;
}
} // namespace

void outsource_grn::onSave()
{
    // Order of checks: a challan must be chosen, every typed number must parse, at least one
    // quantity must be non-zero and none may be negative; only then is a draft built.
    const int dcId = ui->dc_combo->currentData().toInt();
    if (dcId <= 0) {
        Prompt::warning(this, kError, QStringLiteral("Please select a DC."));
        return;
    }
    TypedNumber::SaveCheck check;
    // The grid quantities and the invoice amount go into one check before any warning is shown.
    checkQuantities(ui->grn_table, check);
    const GrnStore::InvoiceFields fields = invoiceFields(ui, check);
    if (check.warnRefused(this, kError))
        return;
    const QList<GrnFigures::Row> rows = gridFigures(ui->grn_table);
    if (!GrnFigures::hasQuantity(rows)) {
        Prompt::warning(this, kError,
                        QStringLiteral("Please enter received or rejected quantity for at least "
                                       "one item."));
        return;
    }
    if (const int bad = GrnFigures::firstNegative(rows); bad >= 0) {
        Prompt::warning(this, kError,
                        QStringLiteral("Row %1 (%2): quantities cannot be negative.")
                            .arg(bad + 1)
                            .arg(rows[bad].itemName));
        return;
    }

    GrnStore::Draft d;
    d.grnNo = ui->grn_no_edit->text();
    // Only the text is compared, so a number changed and then typed back to the proposed value
    // still counts as Proposed.
    d.origin = d.grnNo == proposedNo ? DocNumber::Origin::Proposed : DocNumber::Origin::Typed;
    d.date = ui->grn_date_edit->date();
    d.dcId = dcId;
    d.status = GrnFigures::receiptStatus(rows);
    d.fields = fields;
    for (int r = 0; r < rows.size(); ++r) {
        // Rows without an item name are skipped; every other row has its item cell, which carries
        // the challan line id.
        if (rows[r].itemName.isEmpty())
            continue;
        d.lines.append({ui->grn_table->item(r, Item)->data(Qt::UserRole).toInt(),
                        rows[r].itemName, rows[r].received, rows[r].rejected});
    }

    QString savedNo;
    // savedNo receives the number actually stored, which the confirmation shows.
    if (DbResult r = GrnStore::save(fyId, fyLabel, d, savedNo); !r) {
        Prompt::warning(this, kError, r.error);
        // A challan deleted meanwhile is no longer offered.
        if (r.error == GrnStore::ChallanChanged)
            loadDCCombo();
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("GRN %1 saved successfully.").arg(savedNo));
    loadGRNList();
    // The challan combo is reloaded because it shows each challan's status, which the new receipt
    // may change.
    loadDCCombo();
    clearForm();
}

void outsource_grn::onUpdate()
{
    if (selectedGrnId <= 0) {
        Prompt::warning(this, kError, QStringLiteral("Please select a GRN to update."));
        return;
    }
    TypedNumber::SaveCheck check;
    // Only the invoice amount is checked here, and only invoice fields are sent; a saved receipt's
    // quantities never change through Update.
    const GrnStore::InvoiceFields fields = invoiceFields(ui, check);
    if (check.warnRefused(this, kError))
        return;
    if (DbResult r = GrnStore::update(selectedGrnId, fields); !r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Updated"),
                        QStringLiteral("GRN updated successfully."));
    // The form stays on the updated receipt.
    loadGRNList();
}

void outsource_grn::onDelete()
{
    if (selectedGrnId <= 0) {
        Prompt::warning(this, kError, QStringLiteral("Please select a GRN to delete."));
        return;
    }
    const QString paidText =
        QStringLiteral("This GRN has payments linked to it.\nPlease delete the payments first.");
    bool paid = false;
    // Checked before the question, so the user is never asked to confirm a delete that would be
    // refused.
    if (DbResult r = GrnStore::hasPayments(selectedGrnId, paid); !r) {
        Prompt::warning(this, kError, r.error);
        return;
    }
    if (paid) {
        Prompt::warning(this, QStringLiteral("Cannot Delete"), paidText);
        return;
    }
    if (Prompt::question(this, QStringLiteral("Delete"),
                         QStringLiteral("Are you sure you want to delete this GRN?\nThis will "
                                        "reverse the received quantities."))
        != QMessageBox::Yes)
        return;

    QString error;
    // remove checks payments again, since one may have been linked between the first check and the
    // confirmation.
    switch (GrnStore::remove(selectedGrnId, error)) {
    case GrnStore::DeleteOutcome::HasPayments:
        Prompt::warning(this, QStringLiteral("Cannot Delete"), paidText);
        return;
    case GrnStore::DeleteOutcome::Failed:
        Prompt::warning(this, kError, error);
        return;
    case GrnStore::DeleteOutcome::Deleted:
        break;
    }
    Prompt::information(this, QStringLiteral("Deleted"),
                        QStringLiteral("GRN deleted successfully."));
    loadGRNList();
    // The challan list reloads because deleting reverses the received quantities.
    loadDCCombo();
    clearForm();
}
