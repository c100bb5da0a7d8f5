#include "common/document_write.h"

#include <QSqlQuery>

namespace DocumentWrite {

DbResult started(const TransactionGuard &tx)
{
    return tx.started() ? DbResult::success() : DbResult::failure(tx.startError());
}

DbResult begin(TransactionGuard &tx, const DocumentTables &t, int id, const QString &action,
               QVariant &party, QSqlDatabase db, const QStringList &columns, QVariantList *values)
{
    if (DbResult r = started(tx); !r)
        return r;
    QSqlQuery q(db);
    const QStringList read = QStringList{t.party, QStringLiteral("is_deleted")} + columns;
    if (DbResult r = run(q,
                         QStringLiteral("SELECT %1 FROM %2 WHERE id = :id FOR UPDATE")
                             .arg(read.join(QStringLiteral(", ")), t.header),
                         {{":id", id}});
        !r)
        return r;
    if (!q.next() || q.value(1).toBool())
        return DbResult::failure(QStringLiteral("This %1 no longer exists or has been deleted "
                                                "(perhaps on another workstation); it cannot be "
                                                "%2.")
                                     .arg(t.noun, action));
    party = q.value(0);
    if (values) {
        values->clear();
        for (int c = 0; c < columns.size(); ++c)
            *values << q.value(2 + c);
    }
    return DbResult::success();
}

DbResult remove(const DocumentTables &t, int id, const QVariant &party, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, :party), %3 = NULL "
                                        "WHERE %3 = :id")
                             .arg(t.payments, t.party, t.link),
                         {{":party", party.isNull() ? QVariant(QMetaType::fromType<int>()) : party},
                          {":id", id}});
        !r)
        return r;
    if (DbResult r = run(q, QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(t.lines, t.link),
                         {{":id", id}});
        !r)
        return r;
    return run(q, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(t.header), {{":id", id}});
}

} // namespace DocumentWrite
