/*
 * Reads and writes the customers table through the shared party helpers. load empties the list and
 * refills it in name order. save passes one insert and one update statement to saveParties, which
 * writes the edited rows.
 */
#include "masters/customer_store.h"

namespace CustomerStore {

DbResult load(QList<Party> &customers)
{
    customers.clear();
    QSqlQuery q;
    const DbResult result = execStatement(
        q, QStringLiteral("SELECT id, name, address, gst_no, type, phone, email, website, "
                          "vendor_id FROM customers ORDER BY name"));
    // `result` is tested on every pass, so a failed statement leaves the list empty and its result
    // is returned.
    while (result && q.next())
        customers << readParty(q);
    return result;
}

GridSaveReport save(const QList<PartyEdit> &rows)
{
    // The update matches only while every column still equals its loaded `:old_` value, a NULL
    // matching a NULL, so a row changed by someone else matches nothing.
    return saveParties(
        NameLock::Table::Customers, rows,
        QStringLiteral(
            "INSERT INTO customers (name, address, gst_no, type, phone, email, website, vendor_id) "
            "VALUES (:n, :a, :g, :t, :p, :e, :w, :v)"),
        QStringLiteral(
            "UPDATE customers SET name = :n, address = :a, gst_no = :g, type = :t, phone = :p, "
            "email = :e, website = :w, vendor_id = :v "
            "WHERE id = :id AND name IS NOT DISTINCT FROM :old_n "
            "AND address IS NOT DISTINCT FROM :old_a AND gst_no IS NOT DISTINCT FROM :old_g "
            "AND type IS NOT DISTINCT FROM :old_t AND phone IS NOT DISTINCT FROM :old_p "
            "AND email IS NOT DISTINCT FROM :old_e AND website IS NOT DISTINCT FROM :old_w "
            "AND vendor_id IS NOT DISTINCT FROM :old_v"));
}

} // namespace CustomerStore
