#include "purchase/purchase_store.h"

#include "common/storeddigits.h"

#include <QSqlQuery>
#include <QVariant>

namespace PurchaseStore {

// ---- Listing and loading ----------------------------------------------------------

QList<DocumentList::Row> listBills(int fyId, const DocumentList::Filter &filter)
{
    return DocumentList::load(
        QStringLiteral("SELECT p.id, p.purchase_no, p.date, s.company_name, p.total_amount "
                       "FROM purchases p LEFT JOIN suppliers s ON s.id = p.supplier_id "
                       "WHERE p.fy_id = :fy AND p.is_deleted = FALSE AND (:any_party OR "
                       "p.supplier_id = :party) AND (:any_date OR p.date BETWEEN :from AND :to) "
                       "ORDER BY p.date DESC, p.id DESC"),
        fyId, filter);
}

std::optional<LoadedBill> loadBill(int purchaseId)
{
    QSqlQuery q;
    if (!run(q,
             QStringLiteral("SELECT p.purchase_no, p.date, s.id, s.company_name, s.gst_no, "
                            "s.address, s.phone, s.email, s.vendor_id, s.type FROM purchases p "
                            "LEFT JOIN suppliers s ON s.id = p.supplier_id WHERE p.id = :id"),
             {{":id", purchaseId}})
        || !q.next())
        return std::nullopt;
    LoadedBill bill;
    bill.purchaseNo = q.value(0).toString();
    bill.date = q.value(1).toDate();
    if (!q.value(2).isNull())
        bill.supplier = SupplierBlock{q.value(3).toString(), q.value(4).toString(),
                                      q.value(5).toString(), q.value(6).toString(),
                                      q.value(7).toString(), q.value(8).toString(),
                                      q.value(9).toString()};

    // Numbers as text, so that every stored digit comes back.
    if (!run(q,
             QStringLiteral("SELECT r.name, r.code, pi.qty::text, r.uom, pi.rate::text, "
                            "pi.tax_percent::text, pi.item_id IS NULL FROM purchase_items pi "
                            "LEFT JOIN raw_material_items r ON r.id = pi.item_id "
                            "WHERE pi.purchase_id = :id ORDER BY pi.id"),
             {{":id", purchaseId}}))
        return bill;
    while (q.next()) {
        bill.lines.append({q.value(0).toString(), q.value(1).toString(),
                           StoredDigits::withMinDecimals(q.value(2).toString(), 3),
                           q.value(3).toString(),
                           StoredDigits::withMinDecimals(q.value(4).toString(), 3),
                           StoredDigits::gstRateText(q.value(5).toString())});
        bill.hasLinesWithoutItem = bill.hasLinesWithoutItem || q.value(6).toBool();
    }
    return bill;
}

} // namespace PurchaseStore
