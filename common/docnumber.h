#pragma once

#include "common/transaction.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

// Document numbers: the invoice series (tax invoices, delivery challans) with
// the user panel's preview of it, the year-count numbers (estimates, purchase
// orders, goods receipts), and choosing a number that the year has not used.
//
// A window proposes a number with propose() (read only); its store takes the
// number at save with take() or takeNext(), inside the save's transaction and
// under the series lock, and writes the row before committing. Numbers are
// unique within a financial year.
namespace DocNumber {

// Puts prefix, year, number and suffix in the order that `fyPosition` names
// ("Before Prefix", "After Prefix", "Before Number", "After Number",
// "As Suffix"; any other text, letter case included, orders them prefix,
// year, number, suffix), drops the empty ones and joins the rest with
// `separator`, which may be empty.
QString joinSeries(const QString &fyPosition, const QString &prefix, const QString &year,
                   const QString &number, const QString &suffix, const QString &separator);

// The running number, zero-padded to at least 4 digits and never cut.
QString paddedNumber(qint64 number);

// What the year part is for a format that is none of "2026-27", "2026" and
// "2026-2027": tax invoices use a 5-character one as the label and any other
// text as it stands (an empty one drops the year); challans use the label.
enum class OtherFormat { AsItStands, Label };

// The year part for a year format ("26-27", "2026-27", "2026", "2026-2027")
// and a year label such as "26-27". Any other 5-character format gives the
// label itself; any other text is used as `other` says.
QString yearPart(const QString &fyFormat, const QString &fyLabel,
                 OtherFormat other = OtherFormat::AsItStands);

// The invoice_settings row as the tax-invoice series reads it. The defaults
// are those in force when the table has no row; `fyFormat` then falls back
// to the year label (see forInvoices).
struct InvoiceSeries {
    bool usePrefix = true;
    QString prefix = QStringLiteral("INV");
    bool useFy = true;
    QString fyFormat;
    QString separator = QStringLiteral("/");
    bool useSuffix = false;
    QString suffix;
    qint64 currentNumber = 1;
    QString fyPosition = QStringLiteral("After Prefix");

    // The settings used when invoice_settings has no row.
    static InvoiceSeries defaults(const QString &fyLabel);
};

// The tax-invoice number for a running number (current_number plus the
// invoices already in the year), e.g. "INV/26-27/0042".
QString invoiceNumber(const InvoiceSeries &series, const QString &fyLabel, qint64 running);

// The delivery-challan number of the same series: the prefix is always "DC"
// (when the prefix is on), current_number plays no part, and a year format
// other than "2026-27", "2026" or "2026-2027" gives the label itself.
QString challanNumber(const InvoiceSeries &series, const QString &fyLabel, qint64 running);

// A year-count number: "EST/26-27/0001" for yearCountNumber("EST", "26-27", 1).
QString yearCountNumber(const QString &prefix, const QString &fyLabel, qint64 running);

// The first invoice_settings row, or the no-row defaults (also when the
// statement fails). A NULL column reads as FALSE, empty or 0.
InvoiceSeries loadInvoiceSeries(const QString &fyLabel,
                                QSqlDatabase db = QSqlDatabase::database());

// The first of format(first), format(first + 1), … that is not in use.
// `used` tells which of a batch of candidates are stored already; it is asked
// a batch at a time, so a run of used numbers costs one statement per batch.
// The store holds finitely many numbers and `format` never repeats one, so a
// free number comes.
DbResult firstUnused(
    qint64 first, const std::function<QString(qint64)> &format,
    const std::function<DbResult(const QStringList &candidates, QSet<QString> &used)> &used,
    QString &number);

// The numbered documents, each with its table, number column and lock.
enum class Document {
    TaxInvoice,      // invoices.invoice_no: invoice series from current_number + count
    DeliveryChallan, // outsource_dc.dc_no: invoice series "DC", count + 1
    Estimate,        // estimates.estimate_no: "EST/<fyLabel>/<count + 1>"
    PurchaseOrder,   // purchase_orders.po_no: "PO/<fyLabel>/<count + 1>"
    GoodsReceipt,    // outsource_grn.grn_no: "GRN/<fyLabel>/<count + 1>"
};

// Every row of the document's table in the year, deleted ones included.
DbResult yearCount(Document document, int fyId, qint64 &count,
                   QSqlDatabase db = QSqlDatabase::database());

// The number the next document of the year would get: the series' number
// for the year's count, or the first one after it that the year has not
// used (after a hard delete or a number typed ahead). Reads only and
// reserves nothing; a failed read counts as nothing stored.
// Example: generateEstimateNo() returns propose(Document::Estimate, fyId, fyLabel).
QString propose(Document document, int fyId, const QString &fyLabel,
                QSqlDatabase db = QSqlDatabase::database());
// As propose, but none when the year's rows cannot be counted or its numbers
// read: a window that shows nothing then says so better than a wrong number.
std::optional<QString> proposeIfCounted(Document document, int fyId, const QString &fyLabel,
                                        QSqlDatabase db = QSqlDatabase::database());

// At save, inside the caller's transaction on `db`: takes the series lock
// (held to the commit) and gives the number propose() gives at this moment.
// Write the document's row before committing.
DbResult takeNext(Document document, int fyId, const QString &fyLabel, QString &number,
                  QSqlDatabase db = QSqlDatabase::database());

// Whether a number the window shows was proposed by it or typed by the user.
enum class Origin { Proposed, Typed };

// At save, as takeNext, for a number the window shows: `wanted` when the
// year has not used it; a proposed number used since (another workstation)
// moves on to the next free one; a typed number that the year has is
// refused ("Invoice number X already exists in this year.").
DbResult take(Document document, int fyId, const QString &fyLabel, const QString &wanted,
              Origin origin, QString &number, QSqlDatabase db = QSqlDatabase::database());

} // namespace DocNumber
