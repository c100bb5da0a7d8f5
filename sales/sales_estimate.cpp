/*
 * Runs the estimate window. The constructor builds the line table, blanks the form and lists the
 * year's estimates, then wires the buttons and the customer completer. A LineTable owns the rows
 * and sends its totals through totalsChanged into the net field. readForm turns the form into an
 * EstimateStore::Draft, which save and update pass to the store. currentEstimateId is the shared
 * state: -1 means a new estimate, and loading a listed row sets it so that update and delete act
 * on that id. Save, update and delete each reload the list and clear the form when they succeed.
 */
#include "sales/sales_estimate.h"
#include "ui_sales_estimate.h"

#include "common/clock.h"
#include "common/document_item.h"
#include "common/document_list.h"
#include "common/document_party.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/line_text.h"
#include "common/linetable.h"
#include "common/prompt.h"
#include "common/typednumber.h"
#include "sales/estimate_page.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QStringListModel>

namespace {
// What an item of the master fills into an estimate line: the unit and,
// when above 0, the rate.
std::optional<LineTable::ItemFill> estimateItemFill(const QString &name)
{
    // An unknown name gives nullopt, so the table fills nothing for that row.
    const auto item = DocumentItem::find(name);
    if (!item)
        return std::nullopt;
    LineTable::ItemFill fill;
    fill.unit = item->uom;
    // A rate of 0 or less leaves the rate cell as typed; a rate of 12.5 fills "12.500", always
    // with three decimals.
    if (item->rate > 0)
        fill.rate = QString::number(item->rate, 'f', 3);
    return fill;
}
} // namespace

sales_estimate::sales_estimate(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::sales_estimate), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);

    // Must come before clearForm, which calls lines->resetRows(); lines stays null until
    // setupTable makes it.
    setupTable();
    clearForm();
    loadEstimateList();

    const QDate today = Clock::today();
    ui->estdateEdit->setDate(today);
    ui->estdateEdit->setCalendarPopup(true);
    // A year with no start date opens the From field one month before today.
    ui->fromdateEdit->setDate(FinancialYear::startDate(fyId).value_or(today.addMonths(-1)));
    ui->fromdateEdit->setCalendarPopup(true);
    ui->todateEdit->setDate(today);
    ui->todateEdit->setCalendarPopup(true);

    connect(ui->save_btn, &QPushButton::clicked, this, &sales_estimate::onSave);
    connect(ui->print_btn, &QPushButton::clicked, this, &sales_estimate::onPrint);
    connect(ui->reset_btn_3, &QPushButton::clicked, this, &sales_estimate::onReset);
    connect(ui->update_btn, &QPushButton::clicked, this, &sales_estimate::onUpdate);
    connect(ui->delete_btn, &QPushButton::clicked, this, &sales_estimate::onDelete);
    connect(ui->close_btn, &QPushButton::clicked, this, &sales_estimate::onClose);
    connect(ui->show_btn, &QPushButton::clicked, this, &sales_estimate::onShowList);
    connect(ui->reset_btn, &QPushButton::clicked, this, &sales_estimate::onResetList);
    connect(ui->sales_inv_list, &QTableWidget::cellClicked, this,
            &sales_estimate::onEstimateSelected);

    // Created before loadCustomerCompleter runs, because that call sets its model unconditionally.
    customerCompleter = new QCompleter(this);
    customerCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    customerCompleter->setFilterMode(Qt::MatchContains);
    ui->customerNameEdit->setCompleter(customerCompleter);
    LineText::showPicksFromBeginning(ui->customerNameEdit);
    loadCustomerCompleter();
}

sales_estimate::~sales_estimate() { delete ui; }

// ---- Form -------------------------------------------------------------------------

void sales_estimate::loadCustomerCompleter()
{
    // Each call gives the completer a new model parented to it, built from the current customer
    // names, so a customer saved with an estimate becomes a pick after onSave.
    customerCompleter->setModel(
        new QStringListModel(DocumentParty::names(DocumentParty::Kind::Customer), customerCompleter));
}

QString sales_estimate::generateEstimateNo()
{
    // Only a proposal: onSave replaces it with the number the store actually saved under.
    return EstimateStore::proposeNumber(fyId, fyLabel);
}

void sales_estimate::clearForm()
{
    // -1 marks the form as a new estimate, so update and delete refuse until a listed estimate is
    // loaded.
    currentEstimateId = -1;
    LineText::set(ui->estnoEdit, generateEstimateNo());
    ui->estdateEdit->setDate(Clock::today());
    ui->customerNameEdit->clear();
    ui->phoneEdit->clear();
    ui->addressEdit->clear();
    ui->red_stockCheck->setChecked(false);
    // Empties the rows through the line table, which then reports its own totals; the net field is
    // cleared after it regardless.
    lines->resetRows();
    ui->netTotalEdit->clear();
}

void sales_estimate::onReset() { clearForm(); }

void sales_estimate::onClose() { close(); }

// ---- Line table -------------------------------------------------------------------

void sales_estimate::setupTable()
{
    LineTable::Config config;
    using C = LineTable::Cell;
    config.columns = {{"SL No", C::Serial}, {"Item Description", C::Item}, {"Qty", C::Qty},
                      {"UOM", C::Unit},     {"Rate", C::Rate},             {"Total", C::Total}};
    config.itemNames = &DocumentItem::names;
    config.itemFill = &estimateItemFill;
    lines = std::make_unique<LineTable>(ui->estimate_table, std::move(config));
    // Routes the table's events through eventFilter below, which hands them to the LineTable
    // first.
    ui->estimate_table->installEventFilter(this);
    // Only the net of the totals is shown; the estimate carries no tax fields.
    connect(lines.get(), &LineTable::totalsChanged, this, &sales_estimate::showTotals);

    DocumentList::setUp(ui->sales_inv_list,
                        {"Estimate No", "Estimate Date", "Customer Name", "Amount"});

    DocumentList::fillPartyFilter(ui->company_combo, QStringLiteral("All Customers"),
                                  DocumentParty::choices(DocumentParty::Kind::Customer));
}

void sales_estimate::addNewRow() { lines->addRow(); }

bool sales_estimate::eventFilter(QObject *watched, QEvent *event)
{
    // lines is checked because the filter can see events before setupTable has made it. When the
    // line table takes an event, the base filter is not asked.
    return (lines && lines->eventFilter(watched, event)) || QWidget::eventFilter(watched, event);
}

void sales_estimate::setItemCompleter(int row) { lines->makeItemEdit(row); }

void sales_estimate::setUOMCombo(int row) { lines->makeUnitCombo(row); }

void sales_estimate::calculateRowTotal(int row) { lines->recalculateRow(row); }

void sales_estimate::calculateGrandTotal() { lines->recalculate(); }

void sales_estimate::showTotals(const GstLine::Totals &totals)
{
    ui->netTotalEdit->setText(Fmt::amount(totals.net()));
}

// ---- Saving, updating, deleting, printing -------------------------------------------

EstimateStore::Draft sales_estimate::readForm(TypedNumber::SaveCheck &check) const
{
    EstimateStore::Draft d;
    d.customerName = ui->customerNameEdit->text().trimmed();
    d.phone = ui->phoneEdit->text().trimmed();
    d.address = ui->addressEdit->toPlainText().trimmed();
    // Records each refused line figure in check, under the caption "Net" for the net bound.
    lines->checkFigures(check, QStringLiteral("Net"));
    // The net field may be typed over after the last recalculation; a line
    // refused already explains a net past the bound.
    if (!check.refused())
        d.totalAmount = check.amount(ui->netTotalEdit->text(), QStringLiteral("Net"));
    // The lines are copied with their typed texts: item, quantity, unit and rate, but not the row
    // total.
    d.reduceStock = ui->red_stockCheck->isChecked();
    for (const LineTable::Line &line : lines->lines())
        d.lines.append({line.item, line.qty, line.unit, line.rate});
    return d;
}

void sales_estimate::onSave()
{
    TypedNumber::SaveCheck check;
    const EstimateStore::Draft d = readForm(check);
    // The name is checked before the refused figures, so an empty name is reported first even when
    // figures are also refused.
    if (d.customerName.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter customer name."));
        return;
    }
    if (check.warnRefused(this))
        return;
    EstimateStore::Saved saved;
    // On success, saved carries the stored estimate number.
    if (const DbResult r = EstimateStore::saveEstimate(fyId, fyLabel, d, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    // The print shows the number the estimate was stored under.
    LineText::set(ui->estnoEdit, saved.estimateNo);
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("Estimate saved successfully."));
    loadEstimateList();
    loadCustomerCompleter();
    // Printing comes before clearForm so the page reads the still-filled form. currentEstimateId
    // is still -1 here, but the number field is set, so onPrint passes its guard.
    onPrint();
    clearForm();
}

void sales_estimate::onUpdate()
{
    if (currentEstimateId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("No estimate selected to update."));
        return;
    }
    TypedNumber::SaveCheck check;
    // Unlike onSave, no customer name check happens here; only the refused figures stop the
    // update.
    const EstimateStore::Draft d = readForm(check);
    if (check.warnRefused(this))
        return;
    if (const DbResult r = EstimateStore::updateEstimate(currentEstimateId, d); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Updated"), QStringLiteral("Estimate updated."));
    loadEstimateList();
    clearForm();
}

void sales_estimate::onDelete()
{
    if (currentEstimateId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("No estimate selected to delete."));
        return;
    }
    // Any answer other than Yes leaves the estimate and the form unchanged.
    if (Prompt::question(this, QStringLiteral("Delete"),
                         QStringLiteral("Are you sure you want to delete this estimate?"))
        != QMessageBox::Yes)
        return;
    if (const DbResult r = EstimateStore::deleteEstimate(currentEstimateId); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Deleted"), QStringLiteral("Estimate deleted."));
    loadEstimateList();
    clearForm();
}

void sales_estimate::onPrint()
{
    // Printing stops only when no estimate is loaded and the number field is empty at the same
    // time.
    if (currentEstimateId == -1 && ui->estnoEdit->text().isEmpty()) {
        Prompt::warning(this, QStringLiteral("Print"),
                        QStringLiteral("Please select or save an estimate first."));
        return;
    }
    EstimatePage::Content page;
    page.number = ui->estnoEdit->text();
    page.date = ui->estdateEdit->date();
    page.customerName = ui->customerNameEdit->text();
    page.phone = ui->phoneEdit->text();
    // The Total column is looked up by its cell kind rather than a fixed index. A total text that
    // is no number prints as 0.
    const int total = lines->columnOf(LineTable::Cell::Total);
    for (const LineTable::Line &line : lines->lines())
        page.rows.append({line.item, line.qty, line.unit, line.rate,
                          TypedNumber::orZero(lines->text(line.row, total))});
    EstimatePage::print(page, this);
}

// ---- Estimate list and loading ------------------------------------------------------

void sales_estimate::loadEstimateList()
{
    // Lists the whole year's estimates with no filter.
    DocumentList::show(ui->sales_inv_list, EstimateStore::listEstimates(fyId));
}

void sales_estimate::onShowList()
{
    DocumentList::show(ui->sales_inv_list,
                       EstimateStore::listEstimates(fyId, DocumentList::filterOf(ui->company_combo,
                                                                                 ui->fromdateEdit,
                                                                                 ui->todateEdit)));
}

void sales_estimate::onResetList()
{
    ui->company_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    // Reset puts From a month before today, not at the year start the constructor used.
    ui->fromdateEdit->setDate(today.addMonths(-1));
    ui->todateEdit->setDate(today);
    loadEstimateList();
}

void sales_estimate::onEstimateSelected(int row, int /*column*/)
{
    // A row with no id is ignored.
    if (const std::optional<int> id = DocumentList::idAt(ui->sales_inv_list, row))
        loadEstimateForEdit(*id);
}

void sales_estimate::loadEstimateForEdit(int id)
{
    // An estimate deleted elsewhere since the list was read loads nothing,
    // and one read only in part is not shown: updating it would drop its lines.
    std::optional<EstimateStore::Loaded> e;
    if (DbResult r = EstimateStore::loadEstimate(id, e); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    // Success with nothing loaded means the estimate is gone; the form and currentEstimateId stay
    // as they were.
    if (!e)
        return;
    currentEstimateId = id;
    LineText::set(ui->estnoEdit, e->estimateNo);
    ui->estdateEdit->setDate(e->date);
    LineText::set(ui->customerNameEdit, e->customerName);
    LineText::set(ui->phoneEdit, e->phone);
    ui->addressEdit->setPlainText(e->address);
    ui->red_stockCheck->setChecked(e->reduceStock);

    QList<LineTable::RowTexts> rows;
    for (const EstimateStore::LoadedLine &line : e->lines) {
        LineTable::RowTexts texts;
        texts.item = line.itemName;
        texts.qty = line.qty;
        texts.unit = line.uom;
        texts.rate = line.rate;
        rows.append(texts);
    }
    // The table rebuilds its rows from these texts; the line totals come from the table itself.
    lines->loadRows(rows);
    // The stored total, even where today's line totals would sum otherwise;
    // the next change in the table recomputes it.
    ui->netTotalEdit->setText(Fmt::amount(e->totalAmount));
}
