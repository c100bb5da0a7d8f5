#pragma once

#include "common/docnumber.h"
#include "common/document_list.h"
#include "common/transaction.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Goods receipts in the database: the reads of the receipt window and the
// save, update and delete of a receipt. The lists treat a failed statement
// as "nothing found"; reading a challan or a receipt for the form reports
// the driver's text, and so does each write, which runs in one transaction
// (or says why it was refused).
namespace GrnStore {

// ---- Reads -------------------------------------------------------------------------

// The number the next receipt of the year would get ("GRN/26-27/0001").
QString proposeNumber(int fyId, const QString &fyLabel,
                      QSqlDatabase db = QSqlDatabase::database());

struct ChallanChoice {
    int id = 0;
    QString dcNo;
    QString supplier;
    QString status;
};
// The year's challans that are not deleted, newest first, of every status.
QList<ChallanChoice> challans(int fyId);

struct ChallanHead {
    QString supplier;
    QDate targetDate;
    QString process;
};

// A challan line as the grid shows it for entry.
struct ChallanLine {
    int id = 0;
    QString itemName;
    double issued = 0;
    QString uom;
    double received = 0; // NULL as 0
    double balance = 0;
};

// A challan as the grid takes it for entry.
struct EntryChallan {
    std::optional<ChallanHead> head; // none when the challan or its supplier row is gone
    QList<ChallanLine> lines;
};
// Reads the challan's head and lines; a failed read is reported and gives nothing.
DbResult readChallan(int dcId, EntryChallan &challan);

struct ListRow {
    int id = 0;
    QString grnNo;
    QDate date;
    QString dcNo;
    QString supplier;
    QString invoiceNo;
    QString status;
};
// The year's receipts that are not deleted, highest number first. With
// dates, only those dated from the first to the second (both included); a
// supplier id (partyId) above 0 keeps only that supplier's.
QList<ListRow> list(int fyId, const DocumentList::Filter &filter = {});

struct Header {
    QString grnNo;
    QDate date;
    int dcId = -1;
    QString supplier;
    QString remarks;
    int rating = 0; // 0 when NULL
    QString invoiceNo;
    QDate invoiceDate;
    double invoiceAmount = 0;
};
// A line of the receipt's challan, with what this receipt received of it
// (0 when the receipt has no line for it).
struct ViewLine {
    QString itemName;
    double issued = 0;
    QString uom;
    double received = 0;
    double balance = 0;
};

// A saved receipt (also a deleted one) as the window shows it.
struct Receipt {
    Header header;
    std::optional<ChallanHead> challan; // none when the challan or its supplier row is gone
    QList<ViewLine> lines;              // every line of the challan
};
// Reads the whole receipt; `receipt` stays empty when it has no row. A
// failed read is reported and gives nothing.
DbResult readReceipt(int grnId, std::optional<Receipt> &receipt);

// ---- Writing -------------------------------------------------------------------------

// One grid row: the challan line it was loaded from and this receipt's
// quantities (never negative).
struct Line {
    int dcItemId = 0;
    QString itemName;
    double received = 0;
    double rejected = 0;
};

// The header fields that an update rewrites.
struct InvoiceFields {
    QString remarks;  // trimmed
    int rating = 3;   // 1 to 5
    QString invoiceNo; // trimmed
    QDate invoiceDate;
    double invoiceAmount = 0;
};

struct Draft {
    QString grnNo; // as shown
    DocNumber::Origin origin = DocNumber::Origin::Proposed;
    QDate date;
    int dcId = -1;
    QString status; // "Full" or "Partial", from the grid
    InvoiceFields fields;
    QList<Line> lines;
};

// Why a save that was not written was refused: the challan has gone or its
// lines are no longer those the grid was loaded from.
inline const QString ChallanChanged = QStringLiteral(
    "The DC has been changed or deleted (perhaps on another workstation) since it was chosen. "
    "Please choose the DC again.");

// Saves a new receipt, all or nothing: the number taken under the year's
// receipt lock (a proposal used meanwhile moves to the next free number, a
// typed number the year has is refused), the challan row locked, the lines
// booked on their challan lines, received quantities added to stock and the
// challan's status recomputed. `savedNo` is the number written.
DbResult save(int fyId, const QString &fyLabel, const Draft &draft, QString &savedNo,
              QSqlDatabase db = QSqlDatabase::database());

// Rewrites the five invoice and quality columns of a receipt that is not
// deleted; a deleted or missing receipt is refused.
DbResult update(int grnId, const InvoiceFields &fields, QSqlDatabase db = QSqlDatabase::database());

// Whether payments point to the receipt; a failed read is reported.
DbResult hasPayments(int grnId, bool &has, QSqlDatabase db = QSqlDatabase::database());

enum class DeleteOutcome { Deleted, HasPayments, Failed };
// Reverses a receipt that is not deleted and has no payments, all or
// nothing: its received quantities off the challan lines and stock, its
// lines removed, the receipt flagged deleted and the challan re-statused.
// The receipt row stays locked to the end, so a payment saved at the same
// time waits, and a second delete finds it deleted and is refused.
DeleteOutcome remove(int grnId, QString &error, QSqlDatabase db = QSqlDatabase::database());

} // namespace GrnStore
