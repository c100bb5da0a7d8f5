#pragma once

#include "common/document_list.h"
#include "common/document_party.h"
#include "common/gstline.h"
#include "common/storeddigits.h"
#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The tax invoice in the database: the proposed number, and saving,
// updating, deleting, listing and loading invoices. The list treats a failed
// statement as "nothing found"; loading an invoice and every write report
// the driver's text, and every write runs in one transaction.
namespace InvoiceStore {

// The number the next invoice of the year would get (the series' number for
// the year's count of invoice rows, past numbers already used); reserves nothing.
QString proposeNumber(int fyId, const QString &fyLabel,
                      QSqlDatabase db = QSqlDatabase::database());

// A customer's block as the invoice form shows it.
using CustomerBlock = DocumentParty::Block;

// ---- Writing ------------------------------------------------------------------

// One line of the form: a row whose item name is not empty.
struct InvoiceLine {
    QString itemName; // trimmed
    QString hsnCode;  // trimmed
    double qty = 0;
    QString uom;
    double rate = 0;
    double taxPercent = 0;
};

// The invoice as the form holds it. The amounts are not part of it: the
// store computes each line's base and the header's totals from the lines it
// writes, by the GST line arithmetic, so the header always matches them.
struct InvoiceDraft {
    QString invoiceNo;             // save only
    // Save only, and the caller must say: true when the window proposed the
    // number, false when the user typed it. A save without it is refused.
    std::optional<bool> numberIsProposal;
    QDate date;
    CustomerBlock customer;        // name trimmed and not empty; type "Local" or "IGST"
    bool keepCustomerType = false; // an existing customer keeps its stored type
    bool interState = false;       // "IGST" checked
    QList<InvoiceLine> lines;
    bool immediate = false;        // save only: "Imdt", a receipt for the net total
    QString mode;                  // save only: payment mode of the receipt
};

struct SavedInvoice {
    int id = -1;
    QString invoiceNo;      // as stored; may differ from the proposal shown
    QString receiptRef;     // empty without an immediate receipt
    bool customerInserted = false;
};

// Saves a new invoice of the year with its customer, items, lines, stock
// movements and receipt, all or nothing. The number is taken under the
// year's series lock (DocNumber::take): a proposed number that is taken by
// then moves on to the next free one; a typed number that exists in the
// year is refused.
DbResult saveInvoice(int fyId, const QString &fyLabel, const InvoiceDraft &draft,
                     SavedInvoice &saved, QSqlDatabase db = QSqlDatabase::database());

// Rewrites a saved invoice (customer, date, totals, lines; number, year,
// flags and receipts stay): its old lines go back into stock and the new
// ones leave it. Refused when the invoice is gone or flagged deleted.
DbResult updateInvoice(int invoiceId, const InvoiceDraft &draft, SavedInvoice &saved,
                       QSqlDatabase db = QSqlDatabase::database());

// Removes a saved invoice and its lines, puts its lines back into stock and
// keeps its receipts as on-account receipts of its customer.
DbResult deleteInvoice(int invoiceId, QSqlDatabase db = QSqlDatabase::database());

// The header totals and each line's stored amount for these lines.
GstLine::Totals totalsOf(const QList<InvoiceLine> &lines, bool interState);

// ---- Listing and loading ----------------------------------------------------------

// The year's invoices that are not deleted (cancelled ones included),
// newest date first; optionally one customer's (id above 0) and dated
// between `from` and `to`, both days included. The amount is the grand total.
QList<DocumentList::Row> listInvoices(int fyId, const DocumentList::Filter &filter = {});

// A stored line as the form shows it: its own code and unit (the item
// master's only where the line has none), quantity and rate with their stored
// digits and at least 3 decimals, the GST rate as the combo writes it.
using LoadedLine = StoredDigits::Line;

struct LoadedInvoice {
    QString invoiceNo;
    QDate date;
    std::optional<CustomerBlock> customer; // none when its row is gone
    bool interState = false;
    QList<LoadedLine> lines;               // in the order they were written
};
// Reads the whole invoice, its lines included; `invoice` stays empty when
// the invoice has no row. A failed read is reported and gives nothing.
DbResult loadInvoice(int invoiceId, std::optional<LoadedInvoice> &invoice);

// The Local/IGST choice of a stored invoice: IGST when it charged IGST, Local
// when it charged CGST or SGST, else the customer's type ("IGST" exactly).
bool storedInterState(double cgst, double sgst, double igst, const QString &customerType);
} // namespace InvoiceStore
