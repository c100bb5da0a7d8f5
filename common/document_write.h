#pragma once

#include "common/transaction.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The statements of a saved document whose update and delete follow one
// pattern: the tax invoice and the purchase bill. Each store writes its own
// out whole.
struct DocumentStatements {
    // Locks the header row :id and reads its party, its deleted flag, then
    // any columns the store wants back.
    QString lockHeader;
    // Turns the payments of :id into on-account payments of :party.
    QString keepPayments;
    QString deleteLines;  // the lines of :id
    QString deleteHeader; // the header :id
    QString noun;         // the document in a refusal: "invoice"
};

namespace DocumentWrite {

// The transaction has started, or why not.
DbResult started(const TransactionGuard &tx);

// Starts the transaction of an update or delete by locking the document's
// header row, which must exist and not be flagged deleted, and gives its
// party (NULL when none) and the other columns its lock statement reads. Its
// lines are read only after this: a second workstation changing the same
// document waits here and then sees the lines the first one wrote, so no
// stock moves back twice.
DbResult begin(TransactionGuard &tx, const DocumentStatements &statements, int id, const QString &action,
               QVariant &party, QSqlDatabase db, QVariantList *values = nullptr);

// Removes the document's lines and header. Its payments stay visible as
// on-account payments of its party instead of pointing to nothing.
DbResult remove(const DocumentStatements &statements, int id, const QVariant &party, QSqlDatabase db);

} // namespace DocumentWrite
