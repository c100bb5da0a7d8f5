#pragma once

#include "common/transaction.h"
#include "payments/pending_kind.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// What the pending-bill payment windows read: the parties, a party's
// documents not yet fully paid and the payment history by reference. Each
// list is one grouped statement; a failed statement reads as an empty list.
namespace PendingStore {

struct Party {
    int id = -1;
    QString name;
};
// Suppliers by company name (bills and goods-received notes) or customers
// by name (tax invoices).
QList<Party> parties(PendingKind::Document document);

// A document whose total is above the sum of the payment rows pointing to it
// (TDS included; on-account rows count for nothing) by at least 0.01 once
// rounded to paise.
struct PendingDocument {
    int id = -1;
    QString number;
    QDate date;          // invalid when NULL
    QString partyName;
    double pending = 0;  // total − paid, subtracted exactly and rounded to paise by the server
};

// The pending documents of one party, oldest first and, within a date, in
// the order they were entered (`id`). Bills of every year are listed;
// invoices and goods-received notes only of `fyId`. Deleted documents,
// cancelled invoices and notes without a supplier invoice number are left
// out. A non-empty `onlyIds` keeps only those documents, under the same
// conditions (paying re-reads what was ticked).
QList<PendingDocument> pendingDocuments(PendingKind::Document document, int partyId, int fyId,
                                        const QList<int> &onlyIds = {},
                                        QSqlDatabase db = QSqlDatabase::database());
// The same, with the driver's text when the statement fails.
DbResult readPending(QList<PendingDocument> &docs, PendingKind::Document document, int partyId,
                     int fyId, const QList<int> &onlyIds, QSqlDatabase db);
// The statement behind pendingDocuments, prepared and bound; its columns are
// id, number, date, party name, pending.
void preparePending(QSqlQuery &query, PendingKind::Document document, int partyId, int fyId,
                    const QList<int> &onlyIds = {});

// One payment of the history: the rows of one reference, date, party and
// mode, with their gross amounts (TDS included) added up.
struct HistoryLine {
    QString ref;
    QDate date;
    QString partyName;
    double amount = 0;
    QString mode;
};

// The payments dated from `from` to `to` (both days included), newest date
// first and, within a date, the latest entered first; one party's only when
// `partyId` is above 0. Supplier payments: every row, on-account ones too,
// under the row's own supplier, else the bill's, else "Unknown". Customer
// receipts: only rows of an existing invoice of an existing customer.
// Job-work payments: only rows naming an existing supplier, on-account ones
// too.
QList<HistoryLine> history(PendingKind::Document document, int partyId, const QDate &from,
                           const QDate &to);

} // namespace PendingStore
