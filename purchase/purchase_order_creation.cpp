/*
 * Collects a supplier, order terms and item lines into one draft and passes it to
 * PurchaseOrderStore::createOrder, which numbers and saves the order. The LineTable owns the grid:
 * it fills each line from orderItemFill, recalculates it, and emits totalsChanged, which
 * showTotals writes into the grand total field. The tax split comes from interState, read from the
 * type stored with each supplier entry, so a change of supplier recalculates every line. Supplier
 * and item masters open as child windows, and when one is destroyed its reload method refreshes
 * the suppliers or the item names; the destructor disconnects and deletes any that are still open.
 */
#include "purchase/purchase_order_creation.h"
#include "ui_purchase_order_creation.h"

#include "common/clock.h"
#include "common/docnumber.h"
#include "common/document_item.h"
#include "common/format.h"
#include "common/line_text.h"
#include "common/linetable.h"
#include "common/prompt.h"
#include "common/typednumber.h"
#include "common/valuelists.h"
#include "masters/master_item_master.h"
#include "masters/master_supplier_master.h"
#include "masters/supplier_store.h"
#include "purchase/purchase_order_store.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {
// The supplier's type rides with its combo entry, under the role after the id.
constexpr int TypeRole = Qt::UserRole + 1;

// What an item fills into an order line: current stock, unit, GST rate and,
// when it was bought before, its last purchase rate.
std::optional<LineTable::ItemFill> orderItemFill(const QString &name)
{
    // An unknown name gives no fill at all.
    const auto item = PurchaseOrderStore::findItem(name);
    if (!item)
        return std::nullopt;
    LineTable::ItemFill fill;
    fill.stock = item->stock;
    fill.unit = item->uom;
    fill.gstRate = Fmt::rate(item->taxPercent);
    // orZero turns an empty or unreadable last rate into 0, so an item never bought, or last
    // bought at 0, puts no rate into the fill.
    if (TypedNumber::orZero(item->lastRate) > 0)
        fill.rate = item->lastRate;
    return fill;
}

using C = LineTable::Cell;
} // namespace

purchase_order_creation::purchase_order_creation(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::purchase_order_creation), fyId(fyId),
      fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);
    ui->pay_termscombo->addItems(PAYMENT_TERMS_LIST);
    ui->mopCombo->addItems(MODE_LIST);
    ui->target_dateEdit->setDate(Clock::today());
    ui->target_dateEdit->setCalendarPopup(true);
    // The table must exist before anything reaches `lines`; loadSuppliers only clears the rating
    // here, because it lands on the placeholder.
    setupTable();
    loadSuppliers();

    connect(ui->create_po_btn, &QPushButton::clicked, this, &purchase_order_creation::onCreatePO);
    connect(ui->reset_btn, &QPushButton::clicked, this, &purchase_order_creation::onReset);
    connect(ui->close_btn, &QPushButton::clicked, this, &purchase_order_creation::onClose);
    connect(ui->item_reset_btn, &QPushButton::clicked, this,
            &purchase_order_creation::onItemResetSearch);
    connect(ui->itemSearchEdit, &QLineEdit::textChanged, this,
            &purchase_order_creation::onItemSearch);
    // Connected after loadSuppliers, so the first fill of the combo runs its handler only once,
    // through the explicit call in loadSuppliers.
    connect(ui->suppliercombo, &QComboBox::currentIndexChanged, this,
            &purchase_order_creation::onSupplierChanged);
    connect(ui->add_supplier_btn, &QPushButton::clicked, this,
            &purchase_order_creation::onAddSupplier);
    connect(ui->add_item_btn, &QPushButton::clicked, this, &purchase_order_creation::onAddItem);
}

purchase_order_creation::~purchase_order_creation()
{
    // An open master goes first and quietly: its reload must not run on a
    // window that is being destroyed.
    for (const QPointer<QWidget> &master : std::as_const(masters))
        if (master) {
            disconnect(master, nullptr, this, nullptr);
            // A master the user has closed has already deleted itself through WA_DeleteOnClose,
            // and its QPointer reads null, so only live masters are deleted here.
            delete master.data();
        }
    delete ui;
}

// ---- Supplier ---------------------------------------------------------------------

void purchase_order_creation::loadSuppliers()
{
    QComboBox *combo = ui->suppliercombo;
    {
        // Without the blocker, clear and each addItem could fire currentIndexChanged; the single
        // call at the end stands in for all of them.
        const QSignalBlocker block(combo);
        combo->clear();
        // The id -1 is below 1, so onSupplierChanged and onCreatePO both treat this entry as no
        // supplier.
        combo->addItem(QStringLiteral("-- Select Supplier --"), -1);
        for (const PurchaseOrderStore::SupplierChoice &s : PurchaseOrderStore::suppliers()) {
            combo->addItem(s.name, s.id);
            // count() - 1 is the entry just added; its type is stored under TypeRole for
            // interState to read.
            combo->setItemData(combo->count() - 1, s.type, TypeRole);
        }
        combo->setCurrentIndex(0);
    }
    // Index 0 is always the placeholder, so this only clears the rating label. After the supplier
    // master closes, the selection is back on the placeholder.
    onSupplierChanged(0);
}

void purchase_order_creation::onSupplierChanged(int index)
{
    // Reads the id of the index passed in; the placeholder gives -1.
    const int supplierId = ui->suppliercombo->itemData(index).toInt();
    if (supplierId < 1) {
        ui->supplier_rating_lbl->clear();
        return;
    }
    // When the store returns no value, the label keeps whatever it showed before.
    if (const std::optional<double> rating = PurchaseOrderStore::supplierRating(supplierId)) {
        // A rating of 0 or below shows as not rated.
        ui->supplier_rating_lbl->setText(
            *rating > 0 ? QStringLiteral("Supplier Rating: ") + SupplierStore::ratingText(*rating)
                        : QStringLiteral("Supplier Rating: Not rated yet"));
    }
    calculateGrandTotal(); // the lines follow the new supplier's tax split
}

bool purchase_order_creation::interState() const
{
    // The placeholder has no TypeRole data; its null QVariant gives an empty string, so the result
    // is false.
    return ui->suppliercombo->currentData(TypeRole).toString() == QLatin1String("IGST");
}

// ---- Line table -------------------------------------------------------------------

void purchase_order_creation::setupTable()
{
    LineTable::Config config;
    config.columns = {{"SL No", C::Serial},          {"Item Description", C::Item},
                      {"Specification", C::Text},    {"Current Stock", C::Stock},
                      {"Order Qty", C::Qty},         {"UOM", C::Unit},
                      {"Rate", C::Rate},             {"Base Amount", C::Base},
                      {"GST %", C::GstRate},         {"CGST", C::Cgst},
                      {"SGST", C::Sgst},             {"IGST", C::Igst},
                      {"Line Total", C::Total}};
    config.units = PO_UNIT_LIST;
    // These are callbacks. The interState lambda asks the form on each call, so the table always
    // follows the supplier selected now.
    config.itemNames = &DocumentItem::names;
    config.itemFill = &orderItemFill;
    config.interState = [this] { return interState(); };
    lines = std::make_unique<LineTable>(ui->po_table, std::move(config));
    // The form is the filter; eventFilter passes the table's events on to `lines`.
    ui->po_table->installEventFilter(this);
    connect(lines.get(), &LineTable::totalsChanged, this, &purchase_order_creation::showTotals);

    // Serial, stock, unit and GST rate fit their contents, the item stretches,
    // the user sizes the rest.
    QHeaderView *header = ui->po_table->horizontalHeader();
    for (const C cell : {C::Text, C::Qty, C::Rate, C::Base, C::Cgst, C::Sgst, C::Igst, C::Total})
        header->setSectionResizeMode(lines->columnOf(cell), QHeaderView::Interactive);
    // resetRows builds the starting rows. The loop below relies on at least two rows with serial
    // items existing afterwards.
    lines->resetRows();
    // As built, the first two serial cells are centred and cannot be typed
    // into; later writes of a serial cell (a new line, a recalculation,
    // Reset) leave plain cells.
    const int serial = lines->columnOf(C::Serial);
    // Blocks the grid's change signals, so changing the alignment and flags does not look like an
    // edit.
    const QSignalBlocker block(ui->po_table);
    for (int row = 0; row < 2; ++row) {
        QTableWidgetItem *item = ui->po_table->item(row, serial);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
}

void purchase_order_creation::addNewRow() { lines->addRow(); }

bool purchase_order_creation::eventFilter(QObject *watched, QEvent *event)
{
    // `lines` is null before setupTable and again once the members are destroyed, while the
    // QWidget base may still be sending child events. True means the table consumed the event.
    return (lines && lines->eventFilter(watched, event)) || QWidget::eventFilter(watched, event);
}

void purchase_order_creation::setRowCombos(int row)
{
    lines->makeUnitCombo(row);
    lines->makeGstCombo(row);
}

void purchase_order_creation::setItemCompleter(int row) { lines->makeItemEdit(row); }

void purchase_order_creation::calculateRowTotal(int row) { lines->recalculateRow(row); }

void purchase_order_creation::calculateGrandTotal() { lines->recalculate(); }

void purchase_order_creation::showTotals(const GstLine::Totals &totals)
{
    ui->grand_totEdit->setText(Fmt::amount(totals.lineTotal())); // paise kept
}

void purchase_order_creation::onItemSearch()
{
    const QString text = ui->itemSearchEdit->text().trimmed();
    if (text.isEmpty() || ui->po_table->rowCount() == 0)
        return;
    // Only the first line takes the search text. itemEdit may give null when row 0 has no editor,
    // and then nothing happens.
    if (QLineEdit *edit = lines->itemEdit(0))
        LineText::set(edit, text);
}

void purchase_order_creation::onItemResetSearch() { ui->itemSearchEdit->clear(); }

// ---- Creating ---------------------------------------------------------------------

QString purchase_order_creation::generatePONo()
{
    return DocNumber::propose(DocNumber::Document::PurchaseOrder, fyId, fyLabel);
}

void purchase_order_creation::onCreatePO()
{
    PurchaseOrderStore::OrderDraft d;
    // The default data role holds the supplier id.
    d.supplierId = ui->suppliercombo->currentData().toInt();
    if (d.supplierId < 1) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please select a supplier."));
        return;
    }
    d.interState = interState();
    d.date = Clock::today();
    d.quoteRef = ui->po_agnt_qut->text().trimmed();
    d.payTerms = ui->pay_termscombo->currentText();
    d.mode = ui->mopCombo->currentText();
    d.delivery = ui->deliveryEdit->text().trimmed();
    d.special = ui->specialEdit->text().trimmed();
    // The lines' figures are checked first. The typed grand total is read only when no line was
    // refused.
    TypedNumber::SaveCheck check;
    lines->checkFigures(check, QStringLiteral("Grand Total"));
    // The total field may be typed over after the last recalculation; a line
    // refused already explains a total past the bound.
    if (!check.refused())
        d.grandTotal = check.amount(ui->grand_totEdit->text(), QStringLiteral("Grand Total"));
    // When anything was refused, the user is warned and nothing is saved.
    if (check.warnRefused(this))
        return;
    d.targetDate = ui->target_dateEdit->date();
    // The stock cell is read-only, filled from the stock table.
    for (const LineTable::Line &line : lines->lines())
        d.lines.append({line.item, line.text, TypedNumber::orZero(line.stock), line.qty, line.unit,
                        line.rate, line.gstRate});

    QString number;
    // createOrder fills `number` on success. On failure the error is shown and the form keeps its
    // contents so the user can try again.
    if (const DbResult r = PurchaseOrderStore::createOrder(fyId, fyLabel, d, number); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Created"),
                        QStringLiteral("Purchase Order %1 created successfully.").arg(number));
    // The form is cleared only after a successful save.
    onReset();
}

void purchase_order_creation::onReset()
{
    // Signals are not blocked, so a change to index 0 runs onSupplierChanged and clears the rating
    // label.
    ui->suppliercombo->setCurrentIndex(0);
    ui->po_agnt_qut->clear();
    ui->pay_termscombo->setCurrentIndex(0);
    ui->mopCombo->setCurrentIndex(0);
    ui->deliveryEdit->clear();
    ui->specialEdit->clear();
    ui->itemSearchEdit->clear();
    lines->resetRows();
    ui->grand_totEdit->clear();
    ui->target_dateEdit->setDate(Clock::today());
}

void purchase_order_creation::onClose() { close(); }

// ---- Masters ----------------------------------------------------------------------

void purchase_order_creation::openMaster(QWidget *master, const QString &title,
                                         void (purchase_order_creation::*reload)())
{
    master->setWindowTitle(title);
    // Closing deletes the master, which emits destroyed and runs the reload.
    master->setAttribute(Qt::WA_DeleteOnClose);
    // Drops the pointers of masters already gone, so the list does not grow with every open.
    masters.removeIf([](const QPointer<QWidget> &open) { return open.isNull(); });
    masters.append(master);
    // The reload is a member of this form. The destructor cuts this connection before deleting a
    // master.
    connect(master, &QObject::destroyed, this, reload);
    // The master is a child of this form, so (0, 0) is the form's top-left corner.
    master->move(0, 0);
    master->show();
    master->raise();
}

void purchase_order_creation::onAddSupplier()
{
    openMaster(new master_supplier_master(this), QStringLiteral("Supplier Master"),
               &purchase_order_creation::loadSuppliers);
}

void purchase_order_creation::onAddItem()
{
    openMaster(new master_item_master(this), QStringLiteral("Item Master"),
               &purchase_order_creation::reloadItemNames);
}

// The lines keep their typed texts; their completers offer the names anew.
void purchase_order_creation::reloadItemNames() { lines->reloadItemNames(); }
