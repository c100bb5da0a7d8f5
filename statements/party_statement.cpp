/*
 * Holds the body shared by the party statement windows. A StatementTwin supplies the party kind,
 * texts and behaviour switches, and setUp receives the concrete window's widgets. loadStatement
 * fetches the opening balance, documents and payments from StatementStore; Ledger::build turns
 * them into running-balance rows, and showLedger fills the table and totals. loadStatement also
 * records the party and period in `shown`, which the print uses. onPay saves a payment and prints
 * its voucher, and onReprint prints a voucher again from a payment row. setUp must run once, after
 * the subclass's widgets exist and before any slot.
 */
#include "statements/party_statement.h"

#include "app/appsettings.h"
#include "common/clock.h"
#include "common/financialyear.h"
#include "common/format.h"
#include "common/htmlpdfprinter.h"
#include "common/line_text.h"
#include "common/printframe.h"
#include "common/prompt.h"
#include "common/typednumber.h"
#include "common/report_table.h"
#include "common/valuelists.h"
#include "statements/statement_payment.h"
#include "statements/statement_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Column indexes shared by setUpTable, showLedger and onReprint.
enum Column { Date = 0, Type = 1, Reference = 2, Debit = 3, Credit = 4, Balance = 5 };

// A total field may be a line edit or a label; any other widget is left as it is.
void setFieldText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        LineText::set(edit, text);
    else if (auto *label = qobject_cast<QLabel *>(field))
        label->setText(text);
}

QString fieldText(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(field))
        return label->text();
    return QString();
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

PartyStatement::PartyStatement(StatementTwin twin, int fyId, QString fyLabel, QWidget *parent)
    : QWidget(parent), fyId(fyId), fyLabel(std::move(fyLabel)), twin(std::move(twin))
{
}

PartyStatement::~PartyStatement() = default;

// Every other member reads the widgets through w, so nothing here works before this copy.
void PartyStatement::setUp(const StatementWidgets &widgets)
{
    w = widgets;
    setUpTable();

    const QDate today = Clock::today();
    w.from->setDate(yearStartOrFallback());
    w.from->setCalendarPopup(true);
    w.to->setDate(today);
    w.to->setCalendarPopup(true);
    w.paymentDate->setDate(today);
    w.paymentDate->setCalendarPopup(true);

    w.mode->clear();
    w.mode->addItems(STATEMENT_MODE_LIST);
    w.mode->setCurrentIndex(0);
    // Net is only ever computed from amount and TDS.
    w.net->setReadOnly(true);

    loadParties();

    connect(w.show, &QPushButton::clicked, this, &PartyStatement::onShow);
    connect(w.reset, &QPushButton::clicked, this, &PartyStatement::onReset);
    connect(w.close, &QPushButton::clicked, this, &PartyStatement::onClose);
    connect(w.print, &QPushButton::clicked, this, &PartyStatement::onPrint);
    connect(w.pay, &QPushButton::clicked, this, &PartyStatement::onPay);
    connect(w.reprint, &QPushButton::clicked, this, &PartyStatement::onReprint);
    connect(w.amount, &QLineEdit::textChanged, this, &PartyStatement::recalcNetAmount);
    connect(w.tds, &QLineEdit::textChanged, this, &PartyStatement::recalcNetAmount);
    connect(w.saveOpening, &QPushButton::clicked, this, &PartyStatement::onSaveOpening);
}

void PartyStatement::setUpTable()
{
    QTableWidget *t = w.table;
    t->setColumnCount(6);
    t->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Type"),
                                  QStringLiteral("Reference No"), QStringLiteral("Debit"),
                                  QStringLiteral("Credit"), QStringLiteral("Balance")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(32);
    QHeaderView *header = t->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(Reference, QHeaderView::Stretch);
    for (int column : {Date, Type, Debit, Credit, Balance})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QDate PartyStatement::yearStartOrFallback() const
{
    // With fallbackMonths 0, a year with no start date gives today.
    return FinancialYear::startDate(fyId).value_or(Clock::today().addMonths(-twin.fallbackMonths));
}

void PartyStatement::loadParties()
{
    w.party->clear();
    // The placeholder carries -1, so every id <= 0 check treats it as "no party".
    w.party->addItem(twin.placeholder, -1);
    for (const StatementStore::PartyChoice &choice : StatementStore::parties(twin.party))
        w.party->addItem(choice.name, choice.id);
}

int PartyStatement::chosenParty() const { return w.party->currentData().toInt(); }

void PartyStatement::partyChanged()
{
    const int id = chosenParty();
    if (twin.pickShowsLedger) {
        // Choosing the placeholder leaves the field and the ledger as they are.
        if (id <= 0)
            return;
        const std::optional<double> opening = StatementStore::openingBalance(twin.party, id);
        // A party with no stored opening clears the field and loads no ledger.
        if (!opening) {
            w.opening->clear();
            return;
        }
        w.opening->setText(Fmt::amount(*opening));
        loadStatement(id, w.from->date(), w.to->date());
        return;
    }
    // Cleared first, so a party with no stored opening shows an empty field.
    w.opening->clear();
    if (id <= 0)
        return;
    if (const std::optional<double> opening = StatementStore::openingBalance(twin.party, id))
        w.opening->setText(Fmt::amount(*opening));
}

void PartyStatement::onShow()
{
    const int id = chosenParty();
    if (id <= 0) {
        Prompt::warning(this, QStringLiteral("Error"), twin.showWarning);
        return;
    }
    loadStatement(id, w.from->date(), w.to->date());
}

void PartyStatement::clearTotals()
{
    for (QWidget *field : {w.totalDebit, w.totalCredit, w.balance})
        setFieldText(field, QString());
}

void PartyStatement::loadStatement(int partyId, const QDate &from, const QDate &to)
{
    // The old rows and totals go before the fetch, so nothing stale stays on screen.
    w.table->setRowCount(0);
    clearTotals();

    const Ledger::Fetched fetched = StatementStore::fetch(twin.party, partyId, fyId, from, to);
    // The opening becomes the first line, dated at From and carrying twin.openingRef as its
    // reference.
    const Ledger::Built built = Ledger::build(Ledger::openingLine(fetched.opening, from, twin.openingRef),
                                              fetched.documents, fetched.payments);
    showLedger(built);

    // A party no longer in the combo is recorded with an empty name.
    const int index = w.party->findData(partyId);
    shown = {partyId, index >= 0 ? w.party->itemText(index) : QString(), from, to};
}

void PartyStatement::showLedger(const Ledger::Built &built)
{
    QTableWidget *t = w.table;
    // One row count and no repaint per cell: a ledger of years runs to
    // thousands of rows.
    t->setUpdatesEnabled(false);
    t->setRowCount(int(built.rows.size()));
    for (int row = 0; row < built.rows.size(); ++row) {
        const Ledger::Row &r = built.rows.at(row);
        t->setItem(row, Date, new QTableWidgetItem(Fmt::date(r.line.date)));
        t->setItem(row, Type, new QTableWidgetItem(r.line.type));
        t->setItem(row, Reference, new QTableWidgetItem(r.line.ref));
        t->setItem(row, Debit, ReportTable::amountItem(Ledger::amountCell(r.line.debit)));
        t->setItem(row, Credit, ReportTable::amountItem(Ledger::amountCell(r.line.credit)));
        QTableWidgetItem *balance = ReportTable::amountItem(Ledger::balanceText(r.balance));
        balance->setForeground(QBrush(Ledger::balanceColour(r.balance)));
        t->setItem(row, Balance, balance);
    }
    t->setUpdatesEnabled(true);

    setFieldText(w.totalDebit, Fmt::amount(built.totalDebit));
    setFieldText(w.totalCredit, Fmt::amount(built.totalCredit));
    setFieldText(w.balance, Ledger::balanceText(built.balance()));
}

void PartyStatement::onReset()
{
    // Moving to the placeholder runs the twin's party change.
    w.party->setCurrentIndex(0);
    // When resetReadsYear is false, From goes back twin.fallbackMonths from today.
    w.from->setDate(twin.resetReadsYear ? yearStartOrFallback()
                                        : Clock::today().addMonths(-twin.fallbackMonths));
    w.to->setDate(Clock::today());
    w.table->setRowCount(0);
    clearTotals();
    for (QLineEdit *field : {w.amount, w.reference, w.tds, w.net})
        field->clear();
    w.mode->setCurrentIndex(0);
    w.paymentDate->setDate(Clock::today());
    // The recorded party and period are emptied along with the table.
    shown = {};
}

void PartyStatement::onClose() { close(); }

void PartyStatement::onSaveOpening()
{
    const int id = chosenParty();
    const QString title = QStringLiteral("Opening Balance");
    if (id <= 0) {
        Prompt::warning(this, title, twin.selectPartyFirst);
        return;
    }
    // Read as 0, a text that is no number would wipe the stored balance.
    TypedNumber::SaveCheck check;
    const double value = check.amount(w.opening->text(), QStringLiteral("Opening Balance"));
    if (check.warnRefused(this, title))
        return;
    if (const DbResult saved = StatementStore::saveOpeningBalance(twin.party, id, value); !saved) {
        Prompt::critical(this, QStringLiteral("Error"),
                         QStringLiteral("Failed to save:\n") + saved.error);
        return;
    }
    Prompt::information(this, title, QStringLiteral("Opening balance saved."));
    if (twin.openingSaveShowsLedger)
        loadStatement(id, w.from->date(), w.to->date());
}

void PartyStatement::recalcNetAmount()
{
    // Runs on each keystroke in amount or TDS, so net always follows the typed texts.
    w.net->setText(StatementPayment::netText(w.amount->text(), w.tds->text()));
}

QString PartyStatement::generatePaymentRef() const
{
    QString ref;
    // A failed proposal gives an empty string.
    if (!StatementStore::proposePaymentRef(twin.party, ref))
        return QString();
    return ref;
}

void PartyStatement::onPay()
{
    const QString title = QStringLiteral("Pay");
    const int id = chosenParty();
    if (id <= 0) {
        Prompt::warning(this, title, twin.selectPartyFirst);
        return;
    }
    TypedNumber::SaveCheck check;
    // Both texts are checked, and a refusal in either one stops the payment.
    check.amount(w.amount->text(), QStringLiteral("Paid Amount"));
    check.amount(w.tds->text(), QStringLiteral("TDS Amount"));
    if (check.warnRefused(this, title))
        return;
    // Rounded before the check: an amount that comes to 0.00 is no payment.
    const StatementPayment::Amounts amounts =
        StatementPayment::amounts(w.amount->text(), w.tds->text());
    if (amounts.paid <= 0) {
        Prompt::warning(this, title, QStringLiteral("Please enter a valid paid amount."));
        return;
    }

    const StatementStore::NewPayment payment{id,
                                             w.paymentDate->date(),
                                             amounts.paid,
                                             amounts.tds,
                                             w.mode->currentText(),
                                             w.reference->text().trimmed()};
    QString ref;
    // On success, the store fills ref with the new payment's reference, which the voucher looks
    // up.
    if (const DbResult saved = StatementStore::savePayment(twin.party, payment, ref); !saved) {
        Prompt::critical(this, QStringLiteral("Error"),
                         QStringLiteral("Failed to save payment:\n") + saved.error);
        return;
    }

    // The net field is cleared last, after the amounts have recalculated it.
    for (QLineEdit *field : {w.amount, w.reference, w.tds, w.net})
        field->clear();
    w.mode->setCurrentIndex(0);
    w.paymentDate->setDate(Clock::today());
    // The ledger is reloaded only when one is on screen, using the dates in the choosers now.
    if (w.table->rowCount() > 0)
        loadStatement(id, w.from->date(), w.to->date());
    // The voucher opening is the confirmation; no box follows it.
    printVoucher(ref, id);
}

void PartyStatement::printVoucher(const QString &paymentRef, int partyId)
{
    const std::optional<StatementStore::VoucherPayment> payment =
        StatementStore::voucherPayment(twin.party, paymentRef, partyId);
    // A reference the store cannot find for this party warns and prints nothing.
    if (!payment) {
        Prompt::warning(this, QStringLiteral("Voucher"),
                        QStringLiteral("Payment record not found for ref: ") + paymentRef);
        return;
    }
    Voucher::print(StatementPayment::voucher(twin.voucher, *payment), this);
}

void PartyStatement::onReprint()
{
    const QString title = QStringLiteral("Reprint");
    const int row = w.table->currentRow();
    if (row < 0) {
        Prompt::warning(this, title, QStringLiteral("Please select a payment row to reprint."));
        return;
    }
    // Only rows whose Type text starts with "Payment" carry a reference that can be reprinted.
    if (!cellText(w.table, row, Type).startsWith(QStringLiteral("Payment"))) {
        Prompt::warning(this, title,
                        QStringLiteral("Please select a Payment row (not an Invoice row)."));
        return;
    }
    const QString ref = cellText(w.table, row, Reference);
    if (ref.isEmpty()) {
        Prompt::warning(this, title, QStringLiteral("No payment reference found for selected row."));
        return;
    }
    // Uses the party chosen in the combo now, not the one recorded in `shown`.
    printVoucher(ref, chosenParty());
}

void PartyStatement::onPrint()
{
    const int rowCount = w.table->rowCount();
    if (rowCount == 0) {
        Prompt::warning(this, QStringLiteral("Print"),
                        QStringLiteral("No data to print. Please load statement first."));
        return;
    }
    // The party and period of the rows on screen, whatever the choosers say now.
    StatementPrint::Printout printout{twin.statementTitle, twin.partyCaption, shown.partyName,
                                      shown.from,          shown.to,          {},
                                      {}};
    // The rows print as the table shows them, already formatted.
    printout.rows = ReportTable::texts(w.table);
    printout.totals = {fieldText(w.totalDebit), fieldText(w.totalCredit), fieldText(w.balance)};

    HtmlPdfPrinter::Request request;
    request.html = StatementPrint::pageHtml(
        printout, AppSettings::getCompanyInfo(),
        PrintFrame::logoImageTag(QStringLiteral("left_logo.png"), 50),
        PrintFrame::logoImageTag(QStringLiteral("right_logo.png"), 50));
    request.htmlFileName = twin.statementHtml;
    request.pdfFileName = twin.statementPdf;
    // The statement prints on A4 in landscape with 10 mm margins.
    request.pageSize = QStringLiteral("A4");
    request.orientation = QStringLiteral("Landscape");
    request.margin = QStringLiteral("10mm");
    request.parent = this;
    HtmlPdfPrinter::print(request);
}
