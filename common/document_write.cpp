/*
 * Holds the steps shared by document stores when they edit or delete. begin checks that the
 * transaction started, runs the store's header-lock statement, refuses a missing or deleted
 * document, and returns the party plus any further columns. remove then runs keepPayments,
 * deleteLines and deleteHeader, in that order, on the same connection, stopping at the first
 * failure.
 */
#include "common/document_write.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace DocumentWrite {

DbResult started(const TransactionGuard &tx)
{
    return tx.started() ? DbResult::success() : DbResult::failure(tx.startError());
}

DbResult begin(TransactionGuard &tx, const DocumentStatements &t, int id, const QString &action,
               QVariant &party, QSqlDatabase db, QVariantList *values)
{
    if (DbResult r = started(tx); !r)
        return r;
    QSqlQuery q(db);
    if (DbResult r = run(q, t.lockHeader, {{":id", id}}); !r)
        return r;
    // The lock statement must give the party in column 0 and the deleted flag in column 1; no row
    // or a true flag refuses the action.
    if (!q.next() || q.value(1).toBool())
        return DbResult::failure(QStringLiteral("This %1 no longer exists or has been deleted "
                                                "(perhaps on another workstation); it cannot be "
                                                "%2.")
                                     .arg(t.noun, action));
    party = q.value(0);
    if (values) {
        values->clear();
        // The columns from 2 onwards are returned in the order the statement selects them.
        for (int c = 2; c < q.record().count(); ++c)
            *values << q.value(c);
    }
    return DbResult::success();
}

DbResult remove(const DocumentStatements &t, int id, const QVariant &party, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbResult r = run(q, t.keepPayments,
                         {{":party", party.isNull() ? QVariant(QMetaType::fromType<int>()) : party},
                          {":id", id}});
        !r)
        return r;
    if (DbResult r = run(q, t.deleteLines, {{":id", id}}); !r)
        return r;
    return run(q, t.deleteHeader, {{":id", id}});
}

} // namespace DocumentWrite
