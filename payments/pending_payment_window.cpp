/*
 * Shows a party's pending documents, takes a payment against the ticked ones, and lists and
 * reprints past payments, for every PendingKind. setUp finds the form's widgets by object name,
 * lays out both tables, wires the signals and loads the parties. Choosing a party fills
 * listedDocuments and the table row by row. RowCheckBoxes makes each row's box later through
 * setUpBox, which indexes listedDocuments by row, so the two must stay in step. onPaid checks the
 * fields, hands the ticked ids to PendingPaymentStore::pay, then prints the voucher or reloads the
 * list on a refusal. Reprint reads a payment's rows back by the reference held in the history's
 * first column.
 */
#include "payments/pending_payment_window.h"

#include "common/clock.h"
#include "common/colours.h"
#include "common/format.h"
#include "common/money.h"
#include "common/prompt.h"
#include "common/report_table.h"
#include "common/row_check_boxes.h"
#include "common/typednumber.h"
#include "payments/pending_bills.h"
#include "payments/pending_payment_store.h"
#include "payments/pending_store.h"
#include "common/voucher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Column indices of the pending table: RowCheckBoxes puts its boxes in Select, and Party is the
// one column left to stretch.
enum PendingColumn { Select = 0, Number = 1, Date = 2, Party = 3, Amount = 4, Days = 5 };

// Stops the program with qFatal when the form has no widget of that name and type, so a renamed
// widget fails once at setUp instead of as a null pointer later.
template <typename T> T *formChild(QWidget *window, const QString &name)
{
    T *child = window->findChild<T *>(name);
    if (!child)
        qFatal("%s: the form has no widget %s", window->metaObject()->className(),
               qPrintable(name));
    return child;
}
} // namespace

// kind is kept as a reference, so the PendingKind passed in must outlive the window.
PendingPaymentWindow::PendingPaymentWindow(const PendingKind &kind, int fyId, QString fyLabel,
                                           QWidget *parent)
    : QWidget(parent), kind(kind), fyId(fyId), fyLabel(std::move(fyLabel))
{
}

PendingPaymentWindow::~PendingPaymentWindow()
{
    // The children go after this class's part of the object; nothing they
    // signal on their way out may reach it.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

// After this returns every widget pointer is non-null, since formChild stops the program
// otherwise; only the two total labels take their names from the kind.
void PendingPaymentWindow::findWidgets()
{
    partyCombo = formChild<QComboBox>(this, "companypaytable_combo");
    resetButton = formChild<QPushButton>(this, "reset_btn");
    paymentDate = formChild<QDateEdit>(this, "paymentdateEdit");
    amountEdit = formChild<QLineEdit>(this, "amountEdit");
    tdsEdit = formChild<QLineEdit>(this, "tds_edit");
    netEdit = formChild<QLineEdit>(this, "net_amount_edit");
    refEdit = formChild<QLineEdit>(this, "refEdit");
    modeCombo = formChild<QComboBox>(this, "modEdit");
    pendingTable = formChild<QTableWidget>(this, "listof_bills");
    selectedTotal = formChild<QLabel>(this, kind.selectedTotalLabel);
    grandTotal = formChild<QLabel>(this, kind.grandTotalLabel);
    paidButton = formChild<QPushButton>(this, "paid_btn");
    closeButton = formChild<QPushButton>(this, "close_btn");
    historyParty = formChild<QComboBox>(this, "payment_supplier_combo");
    historyFrom = formChild<QDateEdit>(this, "payment_from_date");
    historyTo = formChild<QDateEdit>(this, "payment_to_date");
    showButton = formChild<QPushButton>(this, "show_payments_btn");
    historyResetButton = formChild<QPushButton>(this, "reset_btn_2");
    historyTable = formChild<QTableWidget>(this, "payment_list");
    reprintButton = formChild<QPushButton>(this, "reprint_btn");
}

void PendingPaymentWindow::setUp()
{
    findWidgets();

    // Cleared first so the mode list holds exactly kind.modes, whatever the form put in it.
    modeCombo->clear();
    modeCombo->addItems(kind.modes);
    paymentDate->setDate(Clock::today());
    paymentDate->setCalendarPopup(true);

    setupPendingTable();
    // Made after setupPendingTable; the callback gives each row's box its document's properties
    // when RowCheckBoxes creates it.
    pendingBoxes = std::make_unique<RowCheckBoxes>(
        pendingTable, Select, [this](QCheckBox *box, int row) { setUpBox(box, row); });
    setupHistoryTable();
    const QDate today = Clock::today();
    historyFrom->setDate(today.addMonths(-1));
    historyFrom->setCalendarPopup(true);
    historyTo->setDate(today);
    historyTo->setCalendarPopup(true);
    // The filter strip's spare width goes to the dates rather than to the
    // "From" and "To" captions, so a date shows whole.
    for (QDateEdit *date : {historyFrom, historyTo})
        date->setSizePolicy(QSizePolicy::Expanding, date->sizePolicy().verticalPolicy());
    fillParties(historyParty, kind.allParties);

    connect(amountEdit, &QLineEdit::textChanged, this, &PendingPaymentWindow::recalculateNet);
    connect(tdsEdit, &QLineEdit::textChanged, this, &PendingPaymentWindow::recalculateNet);
    reprintButton->setEnabled(false);
    // Reprint is enabled by the first click on a history item, and nothing here disables it again,
    // so onReprint checks the current item itself.
    connect(historyTable, &QTableWidget::itemClicked, reprintButton,
            [this] { reprintButton->setEnabled(true); });
    connect(showButton, &QPushButton::clicked, this, &PendingPaymentWindow::onShowPayments);
    connect(reprintButton, &QPushButton::clicked, this, &PendingPaymentWindow::onReprint);
    connect(historyResetButton, &QPushButton::clicked, this,
            &PendingPaymentWindow::resetHistoryFilter);

    // Filled before it is connected: the window opens without a pending list.
    loadParties();
    connect(partyCombo, &QComboBox::currentIndexChanged, this,
            &PendingPaymentWindow::partyChanged);

    connect(paidButton, &QPushButton::clicked, this, &PendingPaymentWindow::onPaid);
    connect(resetButton, &QPushButton::clicked, this, &PendingPaymentWindow::onReset);
    connect(closeButton, &QPushButton::clicked, this, &PendingPaymentWindow::onClose);

    // Opens on every party's payments of the last month, since the history combo's first item
    // carries -1.
    onShowPayments();
}

void PendingPaymentWindow::setupPendingTable()
{
    QTableWidget *t = pendingTable;
    t->setColumnCount(int(kind.pendingHeaders.size()));
    t->setHorizontalHeaderLabels(kind.pendingHeaders);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView *header = t->horizontalHeader();
    // A non-empty pendingWidths needs an entry for each of Number, Date and Amount, since
    // fitPendingColumns reads those indices; this path leaves the row header and row height as the
    // form has them.
    if (!kind.pendingWidths.isEmpty()) {
        for (int c = 0; c < kind.pendingWidths.size(); ++c)
            t->setColumnWidth(c, kind.pendingWidths.at(c));
        header->setStretchLastSection(true);
        return;
    }
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(32);
    t->setAlternatingRowColors(true);
    // Every column but the party's fits its contents (fitPendingColumns).
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(Party, QHeaderView::Stretch);
    fitPendingColumns();
}

void PendingPaymentWindow::fitPendingColumns()
{
    QTableWidget *t = pendingTable;
    QHeaderView *header = t->horizontalHeader();
    // The grid line is added to a box's width so the box is not clipped by one pixel.
    const int grid = t->showGrid() ? 1 : 0;
    // Fixed widths, or each column as wide as its caption (the tick column as
    // its boxes); either way a figure is never cut: a supplier's invoice
    // number may have sixteen characters.
    const bool fixed = !kind.pendingWidths.isEmpty();
    // Party is left out because it stretches; with fixed widths, Select and Days keep what
    // setupPendingTable gave them.
    for (int c : {Select, Number, Date, Amount, Days}) {
        if (fixed && (c == Select || c == Days))
            continue;
        // Starts from the fixed width or the caption's width; widenToTexts below can only grow it,
        // e.g. a fixed 90 for Number becomes wider if a sixteen-character invoice number needs it.
        int width = fixed ? kind.pendingWidths.at(c) : header->sectionSizeHint(c);
        // Only row 0's box is measured; on an empty table, or before that box exists, the caption
        // width stands.
        if (QWidget *box = c == Select ? t->cellWidget(0, Select) : nullptr)
            width = qMax(width, box->sizeHint().width() + grid);
        t->setColumnWidth(c, width);
        if (c != Select)
            ReportTable::widenToTexts(t, c);
    }
}

void PendingPaymentWindow::setupHistoryTable()
{
    // Columns as onShowPayments fills them: reference (with the reference also in UserRole), date,
    // party, amount, mode.
    QTableWidget *t = historyTable;
    t->setColumnCount(int(kind.historyHeaders.size()));
    t->setHorizontalHeaderLabels(kind.historyHeaders);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->horizontalHeader()->setStretchLastSection(true);
}

void PendingPaymentWindow::fillParties(QComboBox *combo, const QString &firstItem)
{
    combo->clear();
    // Data -1 marks the first item; selectedPartyId and the history query both read -1 as no
    // particular party.
    combo->addItem(firstItem, -1);
    for (const PendingStore::Party &p : PendingStore::parties(kind.document))
        combo->addItem(p.name, p.id);
}

void PendingPaymentWindow::loadParties() { fillParties(partyCombo, kind.partyPlaceholder); }

int PendingPaymentWindow::selectedPartyId() const
{
    const QVariant data = partyCombo->currentData();
    // An empty combo, with no current item, gives invalid data and so also -1.
    return data.isValid() ? data.toInt() : -1;
}

void PendingPaymentWindow::partyChanged()
{
    const int partyId = selectedPartyId();
    // -1 is the placeholder; the totals are left as they are here.
    if (partyId <= 0) {
        emptyPendingTable();
        return;
    }
    loadPending(partyId);
}

void PendingPaymentWindow::clearTotals()
{
    grandTotal->setText(Fmt::amount(0));
    selectedTotal->setText(Fmt::amount(0));
}

void PendingPaymentWindow::emptyPendingTable()
{
    // Calling fitPendingColumns after emptying lets columns shrink back to their captions once a
    // long list is gone.
    pendingTable->setRowCount(0);
    listedDocuments.clear();
    fitPendingColumns();
}

void PendingPaymentWindow::loadPending(int partyId)
{
    QTableWidget *t = pendingTable;
    emptyPendingTable();
    clearTotals();

    // No id list, so every pending document of the party is read, oldest first; a failed read
    // gives an empty list.
    listedDocuments = PendingStore::pendingDocuments(kind.document, partyId, fyId);
    const QDate today = Clock::today();
    // E.g. pending figures of 1200.50 and 99.75 add up to 130025 paise and show as 1300.25.
    long long sum = 0; // in paise: each listed figure is already whole paise
    t->setRowCount(int(listedDocuments.size()));
    for (int row = 0; row < listedDocuments.size(); ++row) {
        const PendingStore::PendingDocument &doc = listedDocuments.at(row);
        const int days = PendingBills::daysPending(doc.date, today);
        t->setItem(row, Number, new QTableWidgetItem(doc.number));
        t->setItem(row, Date, new QTableWidgetItem(Fmt::date(doc.date)));
        t->setItem(row, Party, new QTableWidgetItem(doc.partyName));
        auto *amount = ReportTable::amountItem(Fmt::amount(doc.pending));
        t->setItem(row, Amount, amount);
        auto *count = new QTableWidgetItem(PendingBills::daysText(days));
        t->setItem(row, Days, count);
        count->setTextAlignment(Qt::AlignCenter);
        // Overdue rows show their amount and day count in red; the other columns keep the default
        // colour.
        if (PendingBills::overdue(days)) {
            amount->setForeground(StatusColour::Red);
            count->setForeground(StatusColour::Red);
        }
        Money::addPaise(sum, doc.pending);
    }
    // Boxes are made now only for the rows in view; later rows get theirs through setUpBox when
    // scrolled to, which is why listedDocuments is kept.
    pendingBoxes->boxRowsInView();
    // Fitted again after the boxes exist, so the tick column can take row 0's box width.
    fitPendingColumns();
    grandTotal->setText(Fmt::amount(double(sum) / 100));
}

void PendingPaymentWindow::setUpBox(QCheckBox *box, int row)
{
    const PendingStore::PendingDocument &doc = listedDocuments.at(row);
    // The box carries what the later steps need without the table: tickedDocuments reads the id,
    // updateSelectedTotal the pending amount.
    box->setProperty(kind.idProperty.constData(), doc.id);
    box->setProperty(kPendingAmountProperty, doc.pending);
    box->setProperty(kind.numberProperty.constData(), doc.number);
    box->setProperty(kind.dateProperty.constData(), Fmt::date(doc.date));
    // Every toggle adds up all ticked rows again instead of adjusting the previous total.
    connect(box, &QCheckBox::toggled, this, &PendingPaymentWindow::updateSelectedTotal);
}

void PendingPaymentWindow::updateSelectedTotal()
{
    long long sum = 0;
    for (int row : pendingBoxes->tickedRows())
        Money::addPaise(sum, pendingBoxes->box(row)->property(kPendingAmountProperty).toDouble());
    selectedTotal->setText(Fmt::amount(double(sum) / 100));
}

void PendingPaymentWindow::recalculateNet()
{
    // The net is rebuilt from both texts whenever either changes.
    netEdit->setText(PendingBills::netAmount(amountEdit->text(), tdsEdit->text()));
}

void PendingPaymentWindow::onShowPayments()
{
    QTableWidget *t = historyTable;
    t->setRowCount(0);
    const QList<PendingStore::HistoryLine> lines = PendingStore::history(
        kind.document, historyParty->currentData().toInt(), historyFrom->date(), historyTo->date());
    t->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const PendingStore::HistoryLine &line = lines.at(row);
        auto *ref = new QTableWidgetItem(line.ref);
        // The reference is kept as item data so reprint reads it from the data rather than the
        // shown text.
        ref->setData(Qt::UserRole, line.ref);
        t->setItem(row, 0, ref);
        t->setItem(row, 1, new QTableWidgetItem(Fmt::date(line.date)));
        t->setItem(row, 2, new QTableWidgetItem(line.partyName));
        t->setItem(row, 3, ReportTable::amountItem(Fmt::amount(line.amount)));
        t->setItem(row, 4, new QTableWidgetItem(line.mode));
    }
    // A reference carries the year and a time stamp: never cut.
    ReportTable::widenToTexts(t, 0);
}

void PendingPaymentWindow::resetHistoryFilter()
{
    const QDate today = Clock::today();
    historyParty->setCurrentIndex(0);
    historyFrom->setDate(today.addMonths(-1));
    historyTo->setDate(today);
    onShowPayments();
}

void PendingPaymentWindow::onReset()
{
    // Moving the combo to index 0 fires partyChanged only if the index changes, so the table is
    // emptied here as well.
    partyCombo->setCurrentIndex(0);
    emptyPendingTable();
    // Emptying a field that held text recalculates the net amount to "0.00".
    amountEdit->clear();
    tdsEdit->clear();
    if (kind.resetClearsNet)
        netEdit->clear();
    refEdit->clear();
    paymentDate->setDate(Clock::today());
    clearTotals();
    if (kind.resetEmptiesHistory)
        historyTable->setRowCount(0);
}

void PendingPaymentWindow::onClose() { close(); }

QList<int> PendingPaymentWindow::tickedDocuments() const
{
    QList<int> ids;
    // Ids come in list order, which is the query's date-then-id order.
    for (int row : pendingBoxes->tickedRows())
        ids.append(pendingBoxes->box(row)->property(kind.idProperty.constData()).toInt());
    return ids;
}

QString PendingPaymentWindow::vanishedMessage(const QList<int> &ids) const
{
    QStringList lines;
    // Each id's number is looked up in listedDocuments; an id not found there leaves the number
    // empty. E.g. one vanished id numbered "PB-7" gives "PB-7: deleted or paid in full on another
    // workstation." then "Nothing was paid.".
    for (int id : ids) {
        QString number;
        for (const PendingStore::PendingDocument &doc : listedDocuments)
            if (doc.id == id)
                number = doc.number;
        lines << QStringLiteral("%1: deleted or paid in full on another workstation.").arg(number);
    }
    lines << QStringLiteral("Nothing was paid.");
    return lines.join(QLatin1Char('\n'));
}

void PendingPaymentWindow::onPaid()
{
    const QString error = QStringLiteral("Error");
    const int partyId = selectedPartyId();
    // Checks run in order (party, both numbers, positive amount, something ticked), and the first
    // failure warns and stops.
    if (partyId < 1) {
        Prompt::warning(this, error, kind.noPartyMessage);
        return;
    }
    TypedNumber::SaveCheck check;
    // Both fields go through the one check, and the method stops if either was refused.
    const double amount = check.amount(amountEdit->text(), QStringLiteral("Paid Amount"));
    const double tds = check.amount(tdsEdit->text(), kind.tdsCaption);
    if (check.warnRefused(this, error))
        return;
    PendingPaymentStore::Payment payment;
    payment.amount = Money::round(amount);
    // Tested after rounding, and written as !(x > 0) so a NaN is refused too.
    if (!(payment.amount > 0)) {
        Prompt::warning(this, error, QStringLiteral("Please enter a valid amount."));
        return;
    }
    payment.ticked = tickedDocuments();
    if (payment.ticked.isEmpty()) {
        Prompt::warning(this, error, kind.nothingTickedMessage);
        return;
    }
    payment.partyId = partyId;
    payment.fyId = fyId;
    payment.fyLabel = fyLabel;
    // TDS is only rounded; it is not compared with the amount here.
    payment.tds = Money::round(tds);
    payment.date = paymentDate->date();
    payment.mode = modeCombo->currentText();
    payment.reference = refEdit->text().trimmed();

    PendingPaymentStore::Paid paid;
    if (DbResult r = PendingPaymentStore::pay(kind, payment, paid); !r) {
        // A failure leaves both refusal fields unset and shows the driver's text; a refusal has no
        // text, so its message is built here.
        if (paid.vanished.isEmpty() && !paid.aboveTotal) {
            Prompt::warning(this, error, r.error);
            return;
        }
        Prompt::warning(this, error,
                        !paid.vanished.isEmpty()
                            ? vanishedMessage(paid.vanished)
                            : kind.aboveTotalMessage.arg(Fmt::amount(paid.pendingTotal)));
        // The list shows what was refused on, not what was ticked on.
        loadPending(partyId);
        return;
    }

    Voucher::Content voucher;
    voucher.kind = kind.voucherKind;
    voucher.number = paid.ref;
    voucher.date = payment.date;
    voucher.mode = payment.mode;
    voucher.reference = payment.reference;
    // The party's name is taken from the combo as it stands when the voucher prints.
    voucher.party = partyCombo->currentText();
    for (const PendingPaymentStore::PaidDocument &doc : paid.documents)
        voucher.lines.append({doc.number, Fmt::date(doc.date), doc.share.paid});
    // The whole amount is spread, so the rows add up to what was typed.
    voucher.gross = payment.amount;
    voucher.tds = payment.tds;
    // E.g. 10000.00 with 100.00 TDS gives a net of 9900.00.
    voucher.net = Money::round(payment.amount - payment.tds);
    Voucher::print(voucher, this);

    Prompt::information(this, QStringLiteral("Saved"),
                        kind.savedMessage.arg(paid.documents.size()));
    // Documents now paid in full drop out of the reloaded list, since the query keeps only those
    // with something pending.
    loadPending(partyId);
    amountEdit->clear();
    tdsEdit->clear();
    if (kind.resetEmptiesHistory)
        historyTable->setRowCount(0);
    if (kind.resetClearsNet)
        netEdit->clear();
    refEdit->clear();
}

void PendingPaymentWindow::onReprint()
{
    const QString title = QStringLiteral("Reprint");
    if (!historyTable->currentItem()) {
        Prompt::warning(this, title, QStringLiteral("Please select a payment to reprint."));
        return;
    }
    const QTableWidgetItem *first = historyTable->item(historyTable->currentRow(), 0);
    // An item without a reference, or no item in column 0, ends the reprint without a message.
    const QString ref = first ? first->data(Qt::UserRole).toString() : QString();
    if (ref.isEmpty())
        return;
    const QList<PendingPayment::StoredRow> rows =
        PendingPaymentStore::paymentRows(kind.document, ref);
    // Also reached when the statement fails, since paymentRows reads a failure as no rows.
    if (rows.isEmpty()) {
        Prompt::warning(this, title, QStringLiteral("No payment data found."));
        return;
    }
    Voucher::print(PendingPayment::reprint(kind, ref, rows), this);
}
