/*
 * Edits the job-work delivery challans of one financial year. The window has a header with the
 * supplier's details, a LineTable grid of items with process rates and values, and a filterable
 * list of the year's challans. The form is either new, with selectedDcId at -1, a proposed number
 * and Save enabled, or holds a challan picked from the list, with Update, Delete and Print
 * enabled. setLoaded switches the buttons and clearForm returns the form to the new state. Save,
 * update, delete and status changes go through ChallanStore and then reload the list, while Print
 * renders the form as it stands to HTML and PDF.
 */
#include "outsource/outsource_job_order.h"
#include "ui_outsource_job_order.h"

#include "app/appsettings.h"
#include "common/clock.h"
#include "common/colours.h"
#include "common/document_item.h"
#include "common/document_list.h"
#include "common/document_party.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/gstinlookup.h"
#include "common/htmlpdfprinter.h"
#include "common/line_text.h"
#include "common/linetable.h"
#include "common/printframe.h"
#include "common/prompt.h"
#include "common/typednumber.h"
#include "outsource/challan_print.h"

#include <QCompleter>
#include <QHeaderView>
#include <QStringListModel>

namespace {
// Days from the challan date to the default target date: a challan date plus 10 days. The
// constructor, clearForm and the date edit's change handler all apply it.
constexpr int kTargetDays = 10;
// The one party kind this window reads from the master, for the completers, the picks and the list
// filter.
constexpr auto kSupplier = DocumentParty::Kind::Supplier;

// Both completers match anywhere in the text and ignore case, showing matches in a popup: typing
// "ind" offers every name containing "Ind".
void setUpCompleter(QCompleter *completer)
{
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
}

// What an item of the master fills into a challan line: its unit and, when
// above 0, its rate as the process rate. A name the master lacks fills
// nothing but still recomputes the line.
std::optional<LineTable::ItemFill> challanItemFill(const QString &name)
{
    LineTable::ItemFill fill;
    if (const auto item = DocumentItem::find(name)) {
        fill.unit = item->uom;
        // The master's rate is written with two decimals, so a rate of 12.5 fills the line as
        // "12.50".
        if (item->rate > 0)
            fill.rate = QString::number(item->rate, 'f', 2);
    }
    return fill;
}

// The list's colour for a status; none keeps the default (e.g. "Partial").
std::optional<QColor> statusColour(const QString &status)
{
    if (status == QLatin1String("Open"))
        return StatusColour::Blue;
    if (status == QLatin1String("Closed"))
        return StatusColour::Green;
    if (status == QLatin1String("Cancelled"))
        return StatusColour::Red;
    return std::nullopt;
}
} // namespace

outsource_job_order::outsource_job_order(int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), ui(new Ui::outsource_job_order), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);

    // One reading of the clock serves every date field below, so they all start from the same day.
    const QDate today = Clock::today();
    ui->dc_date_edit->setDate(today);
    ui->dc_date_edit->setCalendarPopup(true);
    // The list's from-date starts at the year's first day, or a month back from today when the
    // year gives no start date.
    ui->fromdateEdit->setDate(FinancialYear::startDate(fyId).value_or(today.addMonths(-1)));
    ui->fromdateEdit->setCalendarPopup(true);
    ui->todateEdit->setDate(today);
    ui->todateEdit->setCalendarPopup(true);
    ui->target_date_edit->setDate(today.addDays(kTargetDays));
    ui->target_date_edit->setCalendarPopup(true);

    // setupTable must run before clearForm, which resets the grid through lines. clearForm runs
    // last so the window opens as a new form with a proposed number and Save enabled.
    setupTable();
    loadSupplierCompleter();
    loadGSTCompleter();
    loadSupplierCombo();
    loadDCList();
    clearForm();

    connect(ui->save_btn, &QPushButton::clicked, this, &outsource_job_order::onSave);
    connect(ui->update_btn, &QPushButton::clicked, this, &outsource_job_order::onUpdate);
    connect(ui->delete_btn, &QPushButton::clicked, this, &outsource_job_order::onDelete);
    connect(ui->reset_btn_2, &QPushButton::clicked, this, &outsource_job_order::onReset);
    connect(ui->print_btn, &QPushButton::clicked, this, &outsource_job_order::onPrint);
    connect(ui->close_btn, &QPushButton::clicked, this, &outsource_job_order::onClose);
    connect(ui->show_btn, &QPushButton::clicked, this, &outsource_job_order::onShow);
    connect(ui->reset_btn, &QPushButton::clicked, this, &outsource_job_order::onResetList);
    connect(ui->save_status, &QPushButton::clicked, this, &outsource_job_order::onSaveStatus);

    // Moving the challan date moves the target date with it, overwriting a target typed by hand.
    // dateChanged fires only when the date actually changes.
    connect(ui->dc_date_edit, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        ui->target_date_edit->setDate(date.addDays(kTargetDays));
    });
    connect(ui->dc_list, &QTableWidget::cellClicked, this, &outsource_job_order::onDCSelected);

    // The lookup is handed the GSTIN, name and address edits it works on. It is kept in
    // gstinLookup so onFetchGST can start a fetch.
    GstinLookup::Options options;
    options.party = QStringLiteral("supplier");
    options.requireTls12 = true;
    options.showType = false;
    gstinLookup = new GstinLookup(this, ui->gstEdit, ui->supplierNameEdit, ui->addressEdit,
                                  ui->fetch_btn, options);
    connect(ui->fetch_btn, &QPushButton::clicked, this, &outsource_job_order::onFetchGST);
}

outsource_job_order::~outsource_job_order() { delete ui; }

// ---- Line table -------------------------------------------------------------

void outsource_job_order::setupTable()
{
    LineTable::Config config;
    using C = LineTable::Cell;
    // Six columns, in the order the widths array below follows. When an item is picked from the
    // master's names, LineTable asks challanItemFill for the line's unit and rate.
    config.columns = {{"SL No", C::Serial},        {"Item Description", C::Item},
                      {"Qty", C::Qty},             {"UOM", C::Unit},
                      {"Process Rate", C::Rate},   {"Process Value", C::Total}};
    config.itemNames = &DocumentItem::names;
    config.itemFill = &challanItemFill;
    config.triggers = LineTable::Triggers::PickOnly;
    config.growFromLastRow = true;
    config.computedAlignment = Qt::AlignRight | Qt::AlignVCenter;
    lines = std::make_unique<LineTable>(ui->dc_table, std::move(config));
    // Every change of the grid's figures reaches showTotals, which rewrites the two total fields.
    connect(lines.get(), &LineTable::totalsChanged, this, &outsource_job_order::showTotals);

    QTableWidget *table = ui->dc_table;
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::AnyKeyPressed);
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // A width of 0 marks the column left out of the fixed sizing; the loop's count of 6 matches
    // the six columns configured above.
    const int widths[] = {50, 0, 90, 70, 110, 120}; // the item column stretches
    for (int column = 0; column < 6; ++column)
        if (widths[column] > 0) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            table->setColumnWidth(column, widths[column]);
        }

    // Column 0 of each list row carries the challan id in its UserRole, set by showChallans. Rows
    // are read-only and picked one at a time.
    QTableWidget *list = ui->dc_list;
    list->setColumnCount(4);
    list->setHorizontalHeaderLabels({"DC No", "Date", "Supplier", "Status"});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAlternatingRowColors(true);
    list->verticalHeader()->setVisible(false);
    for (int column : {0, 1, 3})
        list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

// These four wrappers hand the row work to LineTable, which owns the grid's rows.
void outsource_job_order::setItemCompleter(int row) { lines->makeItemEdit(row); }

void outsource_job_order::setUOMCombo(int row) { lines->makeUnitCombo(row); }

void outsource_job_order::addNewRow() { lines->addRow(); }

void outsource_job_order::calculateTotal() { lines->recalculate(); }

void outsource_job_order::showTotals(const GstLine::Totals &totals)
{
    // Rates are added as they stand and are not weighted by quantity: lines at 10.00 and 15.50
    // show 25.50 whatever their quantities.
    double rates = 0;
    for (const LineTable::Line &line : lines->lines())
        rates += line.rate;
    ui->tot_rate->setText(Fmt::amount(rates));
    // Untaxed, a line's value is its base: the sum of the values the rows show.
    ui->tot_value->setText(Fmt::amount(totals.base()));
}

// ---- Header -----------------------------------------------------------------

void outsource_job_order::loadSupplierCompleter()
{
    // On a later call only the name list is swapped, and the new model is parented to the
    // completer. The completer keeps its single connection to supplierPicked; a second connect
    // would run the pick twice.
    if (supplierCompleter) {
        supplierCompleter->setModel(
            new QStringListModel(DocumentParty::names(kSupplier), supplierCompleter));
        return;
    }
    supplierCompleter = new QCompleter(DocumentParty::names(kSupplier), this);
    setUpCompleter(supplierCompleter);
    ui->supplierNameEdit->setCompleter(supplierCompleter);
    LineText::showPicksFromBeginning(ui->supplierNameEdit);
    connect(supplierCompleter, qOverload<const QString &>(&QCompleter::activated), this,
            &outsource_job_order::supplierPicked);
}

void outsource_job_order::loadGSTCompleter()
{
    // As with the names, a reload swaps only the GSTIN list and keeps the one connection to
    // gstinPicked.
    if (gstCompleter) {
        gstCompleter->setModel(new QStringListModel(DocumentParty::gstins(kSupplier), gstCompleter));
        return;
    }
    gstCompleter = new QCompleter(DocumentParty::gstins(kSupplier), this);
    setUpCompleter(gstCompleter);
    ui->gstEdit->setCompleter(gstCompleter);
    LineText::showPicksFromBeginning(ui->gstEdit);
    connect(gstCompleter, qOverload<const QString &>(&QCompleter::activated), this,
            &outsource_job_order::gstinPicked);
}

void outsource_job_order::supplierPicked(const QString &name)
{
    const auto supplier = DocumentParty::byName(kSupplier, name);
    // A name not in the master leaves the other supplier fields as they are.
    if (!supplier)
        return;
    // A pick fills GSTIN, address, phone and vendor id from the master, overwriting anything typed
    // there.
    LineText::set(ui->gstEdit, supplier->gstNo);
    ui->addressEdit->setPlainText(supplier->address);
    LineText::set(ui->phoneEdit, supplier->phone);
    LineText::set(ui->vendorEdit, supplier->vendorId);
}

void outsource_job_order::gstinPicked(const QString &gstin)
{
    // This mirrors supplierPicked, filling the name instead of the GSTIN from the master's record.
    const auto supplier = DocumentParty::byGstin(kSupplier, gstin);
    if (!supplier)
        return;
    LineText::set(ui->supplierNameEdit, supplier->name);
    ui->addressEdit->setPlainText(supplier->address);
    LineText::set(ui->phoneEdit, supplier->phone);
    LineText::set(ui->vendorEdit, supplier->vendorId);
}

void outsource_job_order::loadSupplierCombo()
{
    // The filter's first entry is "All Suppliers"; onResetList returns to it by index 0.
    DocumentList::fillPartyFilter(ui->company_combo, QStringLiteral("All Suppliers"),
                                  DocumentParty::choices(kSupplier));
}

// Only a proposal shown in the form: the number a save stores comes back in SavedChallan and is
// shown then.
QString outsource_job_order::generateDCNo() { return ChallanStore::proposeNumber(fyId, fyLabel); }

void outsource_job_order::setLoaded(bool loaded)
{
    // A new form can only be saved; a loaded challan can be updated, deleted or printed but not
    // saved again as new.
    ui->save_btn->setEnabled(!loaded);
    ui->update_btn->setEnabled(loaded);
    ui->delete_btn->setEnabled(loaded);
    ui->print_btn->setEnabled(loaded);
}

void outsource_job_order::clearForm()
{
    // Dropping the loaded id first makes Update and Delete refuse until another challan is picked
    // from the list.
    selectedDcId = -1;
    LineText::set(ui->dc_no_edit, generateDCNo());
    ui->dc_date_edit->setDate(Clock::today());
    for (QLineEdit *edit : {ui->supplierNameEdit, ui->gstEdit, ui->phoneEdit, ui->vendorEdit,
                            ui->valueEdit})
        edit->clear();
    ui->addressEdit->clear();
    lines->resetRows();
    ui->tot_rate->clear();
    ui->tot_value->clear();
    // Set again after the date: when the date was already today, dateChanged does not fire and the
    // target would keep a loaded challan's value.
    ui->target_date_edit->setDate(ui->dc_date_edit->date().addDays(kTargetDays));
    ui->process_edit->clear();
    setLoaded(false);
}

void outsource_job_order::onReset() { clearForm(); }

void outsource_job_order::onClose() { close(); }

void outsource_job_order::onFetchGST() { gstinLookup->fetch(); }

// ---- Saving, updating, deleting, status ---------------------------------------------

ChallanStore::ChallanDraft outsource_job_order::readForm(TypedNumber::SaveCheck &check) const
{
    ChallanStore::ChallanDraft d;
    d.date = ui->dc_date_edit->date();
    d.targetDate = ui->target_date_edit->date();
    d.supplier = {ui->supplierNameEdit->text().trimmed(), ui->gstEdit->text().trimmed(),
                  ui->addressEdit->toPlainText().trimmed(), ui->phoneEdit->text().trimmed(),
                  ui->vendorEdit->text().trimmed()};
    // Typed, never computed.
    d.materialValue = check.amount(ui->valueEdit->text(), QStringLiteral("Material Value"));
    // The grid's typed figures are checked into the same SaveCheck as the material value, so one
    // warning covers every refused figure.
    lines->checkFigures(check, QStringLiteral("Total Process Value"));
    d.process = ui->process_edit->text().trimmed();
    // Each line carries item, quantity, unit and rate into the draft; the value the grid shows for
    // a line is not carried.
    for (const LineTable::Line &line : lines->lines())
        d.lines.append({line.item, line.qty, line.unit, line.rate});
    return d;
}

void outsource_job_order::onSave()
{
    TypedNumber::SaveCheck check;
    // The form is read before any test so the check has gathered every typed figure. The supplier
    // name is tested first; then any refused figure stops the save with its warning.
    const ChallanStore::ChallanDraft d = readForm(check);
    if (d.supplier.name.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("Please enter supplier name."));
        return;
    }
    if (check.warnRefused(this))
        return;
    ChallanStore::SavedChallan saved;
    // saveChallan returns the stored challan in saved. On failure its error text is shown and the
    // form stays as typed.
    if (const DbResult r = ChallanStore::saveChallan(fyId, fyLabel, d, saved); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    // The stored number may differ from the one proposed. It shows while the message is up, and
    // then clearForm proposes the next number.
    LineText::set(ui->dc_no_edit, saved.dcNo);
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("DC %1 saved successfully.").arg(saved.dcNo));
    loadDCList();
    // A save can bring a new supplier into the master, so the name completer and the list filter
    // are reloaded.
    loadSupplierCompleter();
    loadSupplierCombo();
    clearForm();
}

void outsource_job_order::onUpdate()
{
    // Update and Delete act on the challan loaded from the list, not on whichever list row is
    // highlighted now.
    if (selectedDcId == -1) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("No DC selected to update."));
        return;
    }
    TypedNumber::SaveCheck check;
    const ChallanStore::ChallanDraft d = readForm(check);
    if (check.warnRefused(this))
        return;
    if (const DbResult r = ChallanStore::updateChallan(selectedDcId, d); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Updated"),
                        QStringLiteral("DC updated successfully."));
    loadDCList();
    clearForm();
}

void outsource_job_order::onDelete()
{
    if (selectedDcId == -1) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("No DC selected to delete."));
        return;
    }
    // Any answer but Yes leaves both the stored challan and the form untouched.
    if (Prompt::question(this, QStringLiteral("Delete"),
                         QStringLiteral("Are you sure you want to delete this DC?"))
        != QMessageBox::Yes)
        return;
    if (const DbResult r = ChallanStore::deleteChallan(selectedDcId); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Deleted"),
                        QStringLiteral("DC deleted successfully."));
    loadDCList();
    clearForm();
}

void outsource_job_order::onSaveStatus()
{
    // The status is set on the list's current row, which need not be the challan loaded in the
    // form. The row's id comes from its first cell.
    const QTableWidget *list = ui->dc_list;
    if (!list->currentIndex().isValid()) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("Please select a DC from list."));
        return;
    }
    const QTableWidgetItem *number = list->item(list->currentRow(), 0);
    if (!number)
        return;
    bool chosen = false;
    // The picker starts at "Open"; cancelling it leaves chosen false, and nothing is written.
    const QString status = Prompt::getItem(
        this, QStringLiteral("Save Status"), QStringLiteral("Select Status:"),
        {QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("Cancelled")}, 0,
        &chosen);
    if (!chosen)
        return;
    if (const DbResult r = ChallanStore::setStatus(number->data(Qt::UserRole).toInt(), status);
        !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Updated"),
                        QStringLiteral("Status updated successfully."));
    loadDCList(); // a challan loaded in the form stays there
}

// ---- Printout ---------------------------------------------------------------------

void outsource_job_order::onPrint()
{
    // Printing is refused only when no challan is loaded and the number field is empty.
    if (selectedDcId == -1 && ui->dc_no_edit->text().isEmpty()) {
        Prompt::warning(this, QStringLiteral("Print"),
                        QStringLiteral("Please select or save a DC first."));
        return;
    }
    // The form as it stands, edits not yet saved included.
    ChallanPrint::Printout p;
    p.dcNo = ui->dc_no_edit->text();
    p.date = ui->dc_date_edit->date();
    p.targetDate = ui->target_date_edit->date();
    p.process = ui->process_edit->text();
    p.supplier = ui->supplierNameEdit->text();
    p.address = ui->addressEdit->toPlainText();
    p.gstin = ui->gstEdit->text();
    p.phone = ui->phoneEdit->text();
    p.totalRate = ui->tot_rate->text();
    p.totalValue = ui->tot_value->text();
    p.materialValue = ui->valueEdit->text();
    // Each line's value is read back from the grid's Total column as it shows and turned into a
    // number; the other figures come from the parsed lines.
    const int valueColumn = lines->columnOf(LineTable::Cell::Total);
    for (const LineTable::Line &line : lines->lines())
        p.lines.append({line.item, line.qty, line.unit, line.rate,
                        GstLine::number(lines->text(line.row, valueColumn))});

    HtmlPdfPrinter::Request request;
    request.html = ChallanPrint::pageHtml(
        p, AppSettings::getCompanyInfo(),
        PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 50),
        PrintFrame::logoImageTag(QStringLiteral("right_logo.png"), 50));
    request.htmlFileName = QStringLiteral("temp_dc.html");
    request.pdfFileName = QStringLiteral("dc.pdf");
    request.pageSize = QStringLiteral("A4");
    request.orientation = QStringLiteral("Portrait");
    request.margin = QStringLiteral("10mm");
    request.parent = this;
    HtmlPdfPrinter::print(request);
}

// ---- Challan list and loading -------------------------------------------------------

void outsource_job_order::showChallans(const QList<ChallanStore::ListedChallan> &rows)
{
    QTableWidget *list = ui->dc_list;
    // Clearing to 0 first discards the earlier rows' items before the new row count is set.
    list->setRowCount(0);
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ChallanStore::ListedChallan &dc = rows[r];
        auto *number = new QTableWidgetItem(dc.dcNo);
        // The challan id rides in the number cell's UserRole; onDCSelected and onSaveStatus read
        // it from there.
        number->setData(Qt::UserRole, dc.id);
        list->setItem(r, 0, number);
        list->setItem(r, 1, new QTableWidgetItem(Fmt::date(dc.date)));
        list->setItem(r, 2, new QTableWidgetItem(dc.supplier));
        auto *status = new QTableWidgetItem(dc.status);
        // Only Open, Closed and Cancelled are coloured; any other status keeps the default text
        // colour.
        if (const auto colour = statusColour(dc.status))
            status->setForeground(*colour);
        list->setItem(r, 3, status);
    }
}

// Lists the year's challans without the supplier and date filter that onShow passes.
void outsource_job_order::loadDCList() { showChallans(ChallanStore::listChallans(fyId)); }

void outsource_job_order::onShow()
{
    showChallans(ChallanStore::listChallans(
        fyId, DocumentList::filterOf(ui->company_combo, ui->fromdateEdit, ui->todateEdit)));
}

void outsource_job_order::onResetList()
{
    ui->company_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    // Here the from-date goes back one month from today, whereas the constructor starts it at the
    // year's first day.
    ui->fromdateEdit->setDate(today.addMonths(-1));
    ui->todateEdit->setDate(today);
    loadDCList();
}

void outsource_job_order::onDCSelected(int row, int /*column*/)
{
    const QTableWidgetItem *number = ui->dc_list->item(row, 0);
    if (!number)
        return;
    const int id = number->data(Qt::UserRole).toInt();
    // An id of 0 or less is skipped without a message.
    if (id <= 0)
        return;
    std::optional<ChallanStore::LoadedChallan> dc;
    // A failed read and a missing challan are told apart: an error comes back in the result, and a
    // missing challan as an empty dc.
    if (DbResult r = ChallanStore::loadChallan(id, dc); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    if (!dc) {
        // Removed since the list was filled: the form keeps what it shows.
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("DC %1 could not be read; it may have been removed on "
                                       "another workstation.")
                            .arg(number->text()));
        return;
    }
    // The id is taken only after a successful read, so a failed pick leaves Update and Delete
    // aimed at the challan still shown.
    selectedDcId = id;
    LineText::set(ui->dc_no_edit, dc->dcNo);
    // Setting the date fires dateChanged, which moves the target to the date plus 10. The stored
    // target is set further down, so it wins.
    ui->dc_date_edit->setDate(dc->date);
    // Set as text, the name runs no supplier pick: the fields show the master's values.
    LineText::set(ui->supplierNameEdit, dc->supplier.name);
    LineText::set(ui->gstEdit, dc->supplier.gstNo);
    ui->addressEdit->setPlainText(dc->supplier.address);
    LineText::set(ui->phoneEdit, dc->supplier.phone);
    LineText::set(ui->vendorEdit, dc->supplier.vendorId);
    LineText::set(ui->valueEdit, dc->materialValue);
    ui->target_date_edit->setDate(dc->targetDate);
    LineText::set(ui->process_edit, dc->process);

    QList<LineTable::RowTexts> rows;
    for (const ChallanStore::LoadedLine &line : dc->lines)
        rows.append({line.itemName, {}, line.qty, line.uom, line.rate, {}, {}, {}});
    lines->loadRows(rows);
    // The form now counts as loaded: Save is off and Update, Delete and Print are on.
    setLoaded(true);
}
