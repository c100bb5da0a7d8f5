#pragma once

#include "common/transaction.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The tables of a saved document whose update and delete follow one pattern:
// the tax invoice and the purchase bill. Names come from the stores' fixed
// descriptions, never from input.
struct DocumentTables {
    QString header;   // "invoices"
    QString lines;    // "invoice_items"
    QString payments; // "invoice_payments"
    QString link;     // the column of the lines and payments naming the header: "invoice_id"
    QString party;    // the party column of the header and the payments: "customer_id"
    QString noun;     // the document in a refusal: "invoice"
};

namespace DocumentWrite {

// The transaction has started, or why not.
DbResult started(const TransactionGuard &tx);

// Starts the transaction of an update or delete by locking the document's
// header row, which must exist and not be flagged deleted, and gives its
// party (NULL when none) and the other `columns` asked for. Its lines are
// read only after this: a second workstation changing the same document
// waits here and then sees the lines the first one wrote, so no stock moves
// back twice.
DbResult begin(TransactionGuard &tx, const DocumentTables &tables, int id, const QString &action,
               QVariant &party, QSqlDatabase db, const QStringList &columns = {},
               QVariantList *values = nullptr);

// Removes the document's lines and header. Its payments stay visible as
// on-account payments of its party instead of pointing to nothing.
DbResult remove(const DocumentTables &tables, int id, const QVariant &party, QSqlDatabase db);

} // namespace DocumentWrite
