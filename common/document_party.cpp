/*
 * Serves customer and supplier lookups with one code path by choosing per-kind SQL. The two tables
 * differ in their name column (name and company_name), but the lookups select the same eight
 * columns in the same order, so blockAt reads either one. Lookups and completer lists run on the
 * default connection and yield nothing when a statement fails. upsert runs on the caller's
 * connection: it finds the lowest id bearing the name and inserts a party when there is none.
 * Otherwise it updates every row of that name.
 */
#include "common/document_party.h"

#include <QSqlQuery>
#include <QVariant>

namespace DocumentParty {
namespace {
// Each party table's statements, written out whole.
struct Statements {
    // The initializers in statementsOf are positional, so the members must stay in this order;
    // swapping two would silently pair a lookup with the wrong statement.
    QString byName;
    QString byGstin;
    QString names;
    QString gstins;
    QString choices;
    QString idByName;
    QString insert;
    QString update; // the type only when :keep_type is false
};

const Statements &statementsOf(Kind kind)
{
    // Function-local statics are built once, on the first call, and shared afterwards.
    static const Statements customers = {
        QStringLiteral("SELECT id, name, gst_no, address, phone, email, vendor_id, type "
                       "FROM customers WHERE name = :v ORDER BY id LIMIT 1"),
        QStringLiteral("SELECT id, name, gst_no, address, phone, email, vendor_id, type "
                       "FROM customers WHERE gst_no = :v ORDER BY id LIMIT 1"),
        QStringLiteral("SELECT name FROM customers ORDER BY name"),
        QStringLiteral("SELECT gst_no FROM customers WHERE gst_no IS NOT NULL AND gst_no != '' "
                       "ORDER BY gst_no"),
        QStringLiteral("SELECT id, name FROM customers ORDER BY name"),
        QStringLiteral("SELECT id FROM customers WHERE name = :n ORDER BY id LIMIT 1"),
        QStringLiteral("INSERT INTO customers (name, gst_no, address, phone, email, type, "
                       "vendor_id) VALUES (:n, :g, :a, :p, :e, :t, :v) RETURNING id"),
        QStringLiteral("UPDATE customers SET gst_no = :g, address = :a, phone = :p, email = :e, "
                       "vendor_id = :v, type = CASE WHEN :keep_type THEN type ELSE :t END "
                       "WHERE name = :n"),
    };
    static const Statements suppliers = {
        QStringLiteral("SELECT id, company_name, gst_no, address, phone, email, vendor_id, type "
                       "FROM suppliers WHERE company_name = :v ORDER BY id LIMIT 1"),
        QStringLiteral("SELECT id, company_name, gst_no, address, phone, email, vendor_id, type "
                       "FROM suppliers WHERE gst_no = :v ORDER BY id LIMIT 1"),
        QStringLiteral("SELECT company_name FROM suppliers ORDER BY company_name"),
        QStringLiteral("SELECT gst_no FROM suppliers WHERE gst_no IS NOT NULL AND gst_no != '' "
                       "ORDER BY gst_no"),
        QStringLiteral("SELECT id, company_name FROM suppliers ORDER BY company_name"),
        QStringLiteral("SELECT id FROM suppliers WHERE company_name = :n ORDER BY id LIMIT 1"),
        QStringLiteral("INSERT INTO suppliers (company_name, gst_no, address, phone, email, type, "
                       "vendor_id) VALUES (:n, :g, :a, :p, :e, :t, :v) RETURNING id"),
        QStringLiteral("UPDATE suppliers SET gst_no = :g, address = :a, phone = :p, email = :e, "
                       "vendor_id = :v, type = CASE WHEN :keep_type THEN type ELSE :t END "
                       "WHERE company_name = :n"),
    };
    // Every kind other than Customer gets the supplier statements.
    return kind == Kind::Customer ? customers : suppliers;
}

// The first party the statement finds for the value.
std::optional<Block> blockWhere(const QString &sql, const QString &value)
{
    QSqlQuery q;
    // A failed statement and a name or GSTIN with no match both give none.
    if (!run(q, sql, {{":v", value}}) || !q.next())
        return std::nullopt;
    // byName and byGstin select the id in column 0, followed by the seven block fields, which is
    // the layout blockAt expects.
    return blockAt(q, 0);
}
} // namespace

std::optional<Block> blockAt(const QSqlQuery &q, int idColumn)
{
    // The id itself is only tested for NULL; Block does not keep it.
    if (q.value(idColumn).isNull())
        return std::nullopt;
    // The fields follow the id in order. Example: with idColumn 3, name is column 4 and type is
    // column 10.
    return Block{q.value(idColumn + 1).toString(), q.value(idColumn + 2).toString(),
                 q.value(idColumn + 3).toString(), q.value(idColumn + 4).toString(),
                 q.value(idColumn + 5).toString(), q.value(idColumn + 6).toString(),
                 q.value(idColumn + 7).toString()};
}

std::optional<Block> byName(Kind kind, const QString &name)
{
    return blockWhere(statementsOf(kind).byName, name);
}

std::optional<Block> byGstin(Kind kind, const QString &gstin)
{
    return blockWhere(statementsOf(kind).byGstin, gstin);
}

QStringList names(Kind kind)
{
    return columnTexts(statementsOf(kind).names);
}

QStringList gstins(Kind kind)
{
    return columnTexts(statementsOf(kind).gstins);
}

QList<std::pair<int, QString>> choices(Kind kind)
{
    QList<std::pair<int, QString>> rows;
    QSqlQuery q;
    // The statement has no placeholders, so it is executed directly; a failure leaves the list
    // empty.
    if (q.exec(statementsOf(kind).choices))
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

DbResult upsert(Kind kind, const Block &b, bool keepType, int &id, bool &inserted,
                QSqlDatabase db)
{
    const Statements &sql = statementsOf(kind);
    QSqlQuery q(db);
    if (DbResult r = run(q, sql.idByName, {{":n", b.name}}); !r)
        return r;
    // No row of that name means the party is inserted, and the caller is told so.
    inserted = !q.next();
    if (inserted) {
        if (DbResult r = run(q, sql.insert,
                             {{":n", b.name}, {":g", b.gstNo}, {":a", b.address},
                              {":p", b.phone}, {":e", b.email}, {":t", b.type},
                              {":v", b.vendorId}});
            !r)
            return r;
        return returnedId(q, id);
    }
    // The id is that of the oldest row of the name, but the update matches on name, so every
    // duplicate of it gets the block.
    id = q.value(0).toInt();
    // With keep_type true, the CASE keeps the stored type; :t is bound anyway because the
    // statement names it.
    return run(q, sql.update,
               {{":g", b.gstNo}, {":a", b.address}, {":p", b.phone}, {":e", b.email},
                {":v", b.vendorId}, {":keep_type", keepType}, {":t", b.type}, {":n", b.name}});
}

} // namespace DocumentParty
