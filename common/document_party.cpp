#include "common/document_party.h"

#include <QSqlQuery>
#include <QVariant>

namespace DocumentParty {
namespace {
// The table and its name column. Both come from this fixed list, never from
// input, so they may stand in the statement text.
struct Table {
    QString table;
    QString name;
};

Table tableOf(Kind kind)
{
    if (kind == Kind::Customer)
        return {QStringLiteral("customers"), QStringLiteral("name")};
    return {QStringLiteral("suppliers"), QStringLiteral("company_name")};
}

// The first party whose `column` holds the value.
std::optional<Block> blockWhere(Kind kind, const QString &column, const QString &value)
{
    const Table t = tableOf(kind);
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT id, %1, gst_no, address, phone, email, vendor_id, type "
                            "FROM %2 WHERE %3 = :v ORDER BY id LIMIT 1")
                 .arg(t.name, t.table, column),
             {{":v", value}})
        || !q.next())
        return std::nullopt;
    return blockAt(q, 0);
}
} // namespace

std::optional<Block> blockAt(const QSqlQuery &q, int idColumn)
{
    if (q.value(idColumn).isNull())
        return std::nullopt;
    return Block{q.value(idColumn + 1).toString(), q.value(idColumn + 2).toString(),
                 q.value(idColumn + 3).toString(), q.value(idColumn + 4).toString(),
                 q.value(idColumn + 5).toString(), q.value(idColumn + 6).toString(),
                 q.value(idColumn + 7).toString()};
}

std::optional<Block> byName(Kind kind, const QString &name)
{
    return blockWhere(kind, tableOf(kind).name, name);
}

std::optional<Block> byGstin(Kind kind, const QString &gstin)
{
    return blockWhere(kind, QStringLiteral("gst_no"), gstin);
}

QStringList names(Kind kind)
{
    const Table t = tableOf(kind);
    return columnTexts(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(t.name, t.table));
}

QStringList gstins(Kind kind)
{
    return columnTexts(QStringLiteral("SELECT gst_no FROM %1 WHERE gst_no IS NOT NULL AND "
                                     "gst_no != '' ORDER BY gst_no")
                          .arg(tableOf(kind).table));
}

QList<std::pair<int, QString>> choices(Kind kind)
{
    const Table t = tableOf(kind);
    QList<std::pair<int, QString>> rows;
    QSqlQuery q;
    if (q.exec(QStringLiteral("SELECT id, %1 FROM %2 ORDER BY %1").arg(t.name, t.table)))
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

DbResult upsert(Kind kind, const Block &b, bool keepType, int &id, bool &inserted,
                QSqlDatabase db)
{
    const Table t = tableOf(kind);
    QSqlQuery q(db);
    if (DbResult r = run(q,
                         QStringLiteral("SELECT id FROM %1 WHERE %2 = :n ORDER BY id LIMIT 1")
                             .arg(t.table, t.name),
                         {{":n", b.name}});
        !r)
        return r;
    inserted = !q.next();
    if (inserted) {
        if (DbResult r = run(q,
                             QStringLiteral("INSERT INTO %1 (%2, gst_no, address, phone, email, "
                                            "type, vendor_id) VALUES (:n, :g, :a, :p, :e, :t, :v) "
                                            "RETURNING id")
                                 .arg(t.table, t.name),
                             {{":n", b.name}, {":g", b.gstNo}, {":a", b.address},
                              {":p", b.phone}, {":e", b.email}, {":t", b.type},
                              {":v", b.vendorId}});
            !r)
            return r;
        return returnedId(q, id);
    }
    id = q.value(0).toInt();
    QString sql = QStringLiteral("UPDATE %1 SET gst_no = :g, address = :a, phone = :p, email = :e, "
                                 "vendor_id = :v")
                      .arg(t.table);
    if (!keepType)
        sql += QStringLiteral(", type = :t");
    if (!q.prepare(sql + QStringLiteral(" WHERE %1 = :n").arg(t.name)))
        return DbResult::failure(queryError(q));
    q.bindValue(QStringLiteral(":g"), b.gstNo);
    q.bindValue(QStringLiteral(":a"), b.address);
    q.bindValue(QStringLiteral(":p"), b.phone);
    q.bindValue(QStringLiteral(":e"), b.email);
    q.bindValue(QStringLiteral(":v"), b.vendorId);
    if (!keepType)
        q.bindValue(QStringLiteral(":t"), b.type);
    q.bindValue(QStringLiteral(":n"), b.name);
    return execQuery(q);
}

} // namespace DocumentParty
