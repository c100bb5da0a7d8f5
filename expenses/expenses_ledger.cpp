/*
 * The expenses ledger window: a form for one entry, a filtered table of the year's entries with
 * running balances and total labels, and an Excel export of what the table shows. loadExpenses is
 * the one path that refills the table and the labels, using ExpenseStore::list and
 * ExpenseLedger::balances; save, update, delete, show and reset all end by calling it. Clicking a
 * row copies its shown texts into the form and records the entry id held in its SL No cell, and
 * update and delete act on that id. A selectedExpenseId of -1 means no row is chosen. listedFrom
 * and listedTo keep the dates of the last load, so the export's period always matches the table,
 * even after the date edits change.
 */
#include "expenses/expenses_ledger.h"
#include "ui_expenses_ledger.h"

#include "common/clock.h"
#include "common/colours.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/line_text.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "common/typednumber.h"
#include "common/workbook_export.h"
#include "expenses/expense_ledger.h"
#include "expenses/expense_store.h"

#include <QCompleter>
#include <QStringListModel>
#include <QTableWidgetItem>

namespace {
// loadExpenses compares the combo's current text with this, so the combo's first item stands for
// "no heading filter".
const QString kAllHeadings = QStringLiteral("All Headings");
// onRowClicked parses the table's date text with this pattern. When Fmt::date writes something
// else, parsing fails and the date edit keeps its previous date.
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// These values are the table's column indexes, in the same order as the headers in setupTable and
// the seven sheet columns in ExpenseLedger::writeSheet.
enum Column { SlNo = 0, Date = 1, Heading = 2, Details = 3, Debit = 4, Credit = 5, Balance = 6 };

QTableWidgetItem *amountCell(const QString &text, const QColor &colour)
{
    QTableWidgetItem *item = ReportTable::amountItem(text);
    // An empty amount text stays uncoloured, so only the amounts actually shown are tinted.
    if (!text.isEmpty())
        item->setForeground(colour);
    return item;
}

QString balanceStyle(double balance)
{
    // A balance of exactly 0 counts as green.
    return QStringLiteral("color: %1; font-weight: bold; background-color: white; padding: 2px;")
        .arg(balance >= 0 ? QStringLiteral("green") : QStringLiteral("red"));
}
} // namespace

expenses_ledger::expenses_ledger(int fyId, QString fyLabel, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::expenses_ledger), fyId(fyId), fyLabel(std::move(fyLabel))
{
    ui->setupUi(this);

    const QDate today = Clock::today();
    ui->date_edit->setDisplayFormat(kDateFormat);
    ui->date_edit->setDate(today);
    ui->date_edit->setCalendarPopup(true);
    ui->from_date_edit->setDisplayFormat(kDateFormat);
    // The From date starts at the year's start when FinancialYear knows one, and otherwise one
    // month before today.
    ui->from_date_edit->setDate(FinancialYear::startDate(fyId).value_or(today.addMonths(-1)));
    ui->from_date_edit->setCalendarPopup(true);
    ui->to_date_edit->setDisplayFormat(kDateFormat);
    ui->to_date_edit->setDate(today);
    ui->to_date_edit->setCalendarPopup(true);

    // The form starts in the new-entry state: debit chosen, and update and delete disabled until a
    // row is clicked.
    ui->debit_radio->setChecked(true);
    ui->edit_label->hide();
    ui->update_btn->setEnabled(false);
    ui->delete_btn->setEnabled(false);
    for (QLabel *total : {ui->total_debit_lbl, ui->total_credit_lbl, ui->balance_lbl})
        total->setText(QStringLiteral("0.00"));

    setupTable();
    loadHeadingCompleter();
    // loadHeadingCombo must run before loadExpenses, which reads the combo's current text; index 0
    // ("All Headings") makes the first list unfiltered.
    loadHeadingCombo();
    loadDetailsCompleter();
    loadExpenses();

    connect(ui->save_btn, &QPushButton::clicked, this, &expenses_ledger::onSave);
    connect(ui->edit_btn, &QPushButton::clicked, this, &expenses_ledger::onEdit);
    connect(ui->update_btn, &QPushButton::clicked, this, &expenses_ledger::onUpdate);
    connect(ui->delete_btn, &QPushButton::clicked, this, &expenses_ledger::onDelete);
    connect(ui->show_btn, &QPushButton::clicked, this, &expenses_ledger::onShow);
    connect(ui->reset_btn, &QPushButton::clicked, this, &expenses_ledger::onReset);
    connect(ui->close_btn, &QPushButton::clicked, this, &expenses_ledger::onClose);
    connect(ui->print_btn, &QPushButton::clicked, this, &expenses_ledger::onPrint);
    // The clicked column is ignored; the row alone picks the entry.
    connect(ui->expenses_table, &QTableWidget::cellClicked, this,
            [this](int row, int) { onRowClicked(row); });
    connect(ui->heading_edit, &QLineEdit::textChanged, this,
            [this](const QString &text) { upperCase(ui->heading_edit, text); });
    connect(ui->details_edit, &QLineEdit::textChanged, this,
            [this](const QString &text) { upperCase(ui->details_edit, text); });
}

expenses_ledger::~expenses_ledger() { delete ui; }

void expenses_ledger::setupTable()
{
    ReportTable::setUp(ui->expenses_table,
                       {QStringLiteral("SL No"), QStringLiteral("Date"), QStringLiteral("Heading"),
                        QStringLiteral("Details"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                        QStringLiteral("Balance")},
                       {60, 100, 140, 0, 110, 110, 120}, Details);
}

void expenses_ledger::loadHeadingCombo()
{
    // Refilling resets the selection to index 0. Any reload therefore drops the heading filter the
    // user had chosen.
    ui->heading_filter_combo->clear();
    ui->heading_filter_combo->addItem(kAllHeadings);
    ui->heading_filter_combo->addItems(ExpenseStore::headings());
    ui->heading_filter_combo->setCurrentIndex(0);
}

void expenses_ledger::loadCompleter(QLineEdit *edit, const QStringList &texts)
{
    // An existing completer only gets a new model, so the matching options and the
    // showPicksFromBeginning setup are applied just once per edit.
    if (QCompleter *completer = edit->completer()) {
        completer->setModel(new QStringListModel(texts, completer));
        return;
    }
    auto *completer = new QCompleter(this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setModel(new QStringListModel(texts, completer));
    edit->setCompleter(completer);
    LineText::showPicksFromBeginning(edit);
}

void expenses_ledger::loadHeadingCompleter()
{
    loadCompleter(ui->heading_edit, ExpenseStore::headings());
}

void expenses_ledger::loadDetailsCompleter()
{
    loadCompleter(ui->details_edit, ExpenseStore::detailTexts());
}

void expenses_ledger::upperCase(QLineEdit *edit, const QString &text)
{
    const QString upper = text.toUpper();
    // setText emits textChanged again. The second call finds the text already upper-case and only
    // moves the cursor, so the round stops there.
    if (upper != text)
        edit->setText(upper); // comes back here once with the upper-case text
    edit->setCursorPosition(int(upper.size()));
}

void expenses_ledger::loadExpenses()
{
    QTableWidget *t = ui->expenses_table;
    // Clearing the rows first removes the previous items before the new list is built.
    t->setRowCount(0);
    // Recorded here, at load time, so onPrint reports the period of the rows actually shown.
    listedFrom = ui->from_date_edit->date();
    listedTo = ui->to_date_edit->date();
    const QString filter = ui->heading_filter_combo->currentText();
    const QString heading = filter == kAllHeadings ? QString() : filter;

    QList<ExpenseLedger::Expense> entries;
    ExpenseStore::list(fyId, listedFrom, listedTo, heading, entries); // a failure lists nothing
    // Balances cover only the listed entries. With a heading filter or a later From date, the
    // running balance starts from 0 at the first listed row rather than carrying earlier entries
    // forward.
    const ExpenseLedger::Balances sums = ExpenseLedger::balances(entries);

    // Repainting stays off while every item is set, then resumes once.
    t->setUpdatesEnabled(false);
    t->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        const ExpenseLedger::Expense &e = entries.at(r);
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        // The entry id is stored in Qt::UserRole of the SL No item, and onRowClicked reads it from
        // there. The SL No text is only the row's 1-based position.
        number->setData(Qt::UserRole, e.id);
        t->setItem(r, SlNo, number);
        t->setItem(r, Date, new QTableWidgetItem(Fmt::date(e.date)));
        t->setItem(r, Heading, new QTableWidgetItem(e.heading));
        t->setItem(r, Details, new QTableWidgetItem(e.details));
        // An amount of 0 is shown as empty, so each row shows just one of Debit and Credit.
        t->setItem(r, Debit, amountCell(e.debit > 0 ? Fmt::amount(e.debit) : QString(),
                                        StatusColour::Red));
        t->setItem(r, Credit, amountCell(e.credit > 0 ? Fmt::amount(e.credit) : QString(),
                                         StatusColour::Green));
        // `running` has one value per entry, in the same order, so at(r) matches row r.
        const double balance = sums.running.at(r);
        t->setItem(r, Balance, amountCell(Fmt::amount(balance), balance >= 0 ? StatusColour::Green
                                                                             : StatusColour::Red));
    }
    t->setUpdatesEnabled(true);

    ui->total_debit_lbl->setText(Fmt::amount(sums.totalDebit));
    ui->total_credit_lbl->setText(Fmt::amount(sums.totalCredit));
    ui->balance_lbl->setText(Fmt::amount(sums.balance));
    ui->balance_lbl->setStyleSheet(balanceStyle(sums.balance));
}

void expenses_ledger::onRowClicked(int row)
{
    const QTableWidget *t = ui->expenses_table;
    const QTableWidgetItem *first = t->item(row, SlNo);
    // A row with no SL No item has no id to select, so the click does nothing.
    if (!first)
        return;
    const auto text = [t, row](int column) {
        const QTableWidgetItem *item = t->item(row, column);
        return item ? item->text() : QString();
    };
    selectedExpenseId = first->data(Qt::UserRole).toInt();
    const QDate date = QDate::fromString(text(Date), kDateFormat);
    // An unparseable date text leaves the date edit as it was.
    if (date.isValid())
        ui->date_edit->setDate(date);
    LineText::set(ui->heading_edit, text(Heading));
    LineText::set(ui->details_edit, text(Details));
    // The type is chosen from the shown texts. A positive Debit text makes the entry a debit, and
    // otherwise it is taken as a credit, whose amount sits in the other column.
    if (TypedNumber::orZero(text(Debit)) > 0) {
        ui->debit_radio->setChecked(true);
        LineText::set(ui->amount_edit, text(Debit));
    } else {
        ui->credit_radio->setChecked(true);
        LineText::set(ui->amount_edit, text(Credit));
    }
    ui->update_btn->setEnabled(true);
    ui->delete_btn->setEnabled(true);
}

void expenses_ledger::clearForm()
{
    // -1 makes onEdit, onUpdate and onDelete refuse until another row is clicked.
    selectedExpenseId = -1;
    ui->debit_radio->setChecked(true);
    ui->date_edit->setDate(Clock::today());
    ui->heading_edit->clear();
    ui->details_edit->clear();
    ui->amount_edit->clear();
    ui->update_btn->setEnabled(false);
    ui->delete_btn->setEnabled(false);
    setEditMode(false);
}

void expenses_ledger::setEditMode(bool on)
{
    if (on) {
        // In edit mode the table's cells can be edited in place by double-click or by clicking a
        // selected cell.
        ui->expenses_table->setEditTriggers(QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::SelectedClicked);
        ui->edit_label->setText(QStringLiteral("⚠ Edit Mode — Double click cell to edit"));
        ui->edit_label->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        ui->edit_label->show();
    } else {
        ui->expenses_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ui->edit_label->hide();
    }
}

// Has three outcomes: a failed write shows the driver's text; a found entry returns true so the
// caller goes on; a vanished entry reloads the list and drops the selection. Callers proceed only
// on true.
bool expenses_ledger::wroteSelected(const DbResult &result, bool found)
{
    if (!result) {
        Prompt::warning(this, QStringLiteral("Error"), result.error);
        return false;
    }
    if (found)
        return true;
    Prompt::warning(this, QStringLiteral("Error"),
                    QStringLiteral("This expense no longer exists; it may have been deleted on "
                                   "another workstation."));
    // The reload removes the vanished row from the table and from the totals.
    loadExpenses();
    // The typed fields stay, so they can still be saved as a new entry.
    selectedExpenseId = -1;
    ui->update_btn->setEnabled(false);
    ui->delete_btn->setEnabled(false);
    setEditMode(false);
    return false;
}

// The amount passes through `check`, which records any refusal. Callers must call warnRefused
// before trusting draft.amount.
ExpenseStore::Draft expenses_ledger::readFields(TypedNumber::SaveCheck &check) const
{
    ExpenseStore::Draft draft;
    draft.date = ui->date_edit->date();
    draft.heading = ui->heading_edit->text().trimmed();
    draft.details = ui->details_edit->text().trimmed();
    draft.credit = ui->credit_radio->isChecked();
    draft.amount = check.amount(ui->amount_edit->text(), QStringLiteral("Amount"));
    return draft;
}

void expenses_ledger::onSave()
{
    TypedNumber::SaveCheck check;
    const ExpenseStore::Draft draft = readFields(check);
    // onSave checks the heading before the amount, so an empty heading is reported first. onUpdate
    // checks the amount's refusal first and then both fields together.
    if (draft.heading.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter heading."));
        return;
    }
    if (check.warnRefused(this))
        return;
    // A zero or negative amount is rejected here, since the store splits the amount into debit and
    // credit by the flag alone.
    if (draft.amount <= 0) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("Please enter a valid amount."));
        return;
    }
    if (const DbResult r = ExpenseStore::save(fyId, draft); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"),
                        QStringLiteral("Expense saved successfully."));
    // Reloading the completers and the combo makes a new heading or details text selectable at
    // once. Because the combo goes back to "All Headings" before loadExpenses, the list then shows
    // every heading.
    loadHeadingCompleter();
    loadHeadingCombo();
    loadExpenses();
    loadDetailsCompleter();
    clearForm();
}

void expenses_ledger::onEdit()
{
    if (selectedExpenseId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("Please select a row to edit."));
        return;
    }
    setEditMode(true);
}

void expenses_ledger::onUpdate()
{
    if (selectedExpenseId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("Please select a row to update."));
        return;
    }
    TypedNumber::SaveCheck check;
    const ExpenseStore::Draft draft = readFields(check);
    if (check.warnRefused(this))
        return;
    if (draft.heading.isEmpty() || draft.amount <= 0) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please fill all fields."));
        return;
    }
    bool found = false;
    // The store sets `found`, which tells whether the selected id still matched a row.
    const DbResult result = ExpenseStore::update(selectedExpenseId, draft, found);
    if (!wroteSelected(result, found))
        return;
    Prompt::information(this, QStringLiteral("Updated"),
                        QStringLiteral("Expense updated successfully."));
    loadExpenses();
    clearForm();
    setEditMode(false);
}

void expenses_ledger::onDelete()
{
    if (selectedExpenseId == -1) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("Please select a row to delete."));
        return;
    }
    // Anything but Yes, including closing the box, leaves the entry untouched.
    if (Prompt::question(this, QStringLiteral("Delete"),
                         QStringLiteral("Are you sure you want to delete this expense?"))
        != QMessageBox::Yes)
        return;
    bool found = false;
    const DbResult result = ExpenseStore::remove(selectedExpenseId, found);
    if (!wroteSelected(result, found))
        return;
    Prompt::information(this, QStringLiteral("Deleted"),
                        QStringLiteral("Expense deleted successfully."));
    loadExpenses();
    clearForm();
}

void expenses_ledger::onShow() { loadExpenses(); }

void expenses_ledger::onReset()
{
    ui->heading_filter_combo->setCurrentIndex(0);
    const QDate today = Clock::today();
    // Reset always goes back one month from today, whatever the financial year's start.
    ui->from_date_edit->setDate(today.addMonths(-1));
    ui->to_date_edit->setDate(today);
    loadExpenses();
    clearForm();
}

void expenses_ledger::onClose() { close(); }

void expenses_ledger::onPrint()
{
    const QTableWidget *t = ui->expenses_table;
    ExpenseLedger::Sheet sheet;
    sheet.fyLabel = fyLabel;
    sheet.from = listedFrom;
    sheet.to = listedTo;
    // The rows come from the table's texts, so the sheet shows exactly what is listed, including
    // empty amount cells; the totals come from the labels.
    sheet.rows = ReportTable::texts(t);
    sheet.totals = {ui->total_debit_lbl->text(), ui->total_credit_lbl->text(),
                    ui->balance_lbl->text()};
    // `sheet` is captured by reference, which holds because exportWorkbook calls `build` before it
    // returns.
    exportWorkbook(this, t->rowCount() > 0,
                   {QStringLiteral("No data to export."), QString(),
                    QStringLiteral("Expenses exported successfully to:\n")},
                   [&sheet](Workbook &book) { ExpenseLedger::writeSheet(book, sheet); });
}
