/*
 * Reads the year's goods-received notes for the rating report, together with their challan number
 * and supplier name, into RatingReport::Note values. The supplier filter is added to the statement
 * only when one supplier is chosen.
 */
#include "outsource/rating_store.h"

#include <QSqlQuery>
#include <QVariant>

namespace RatingStore {

DbResult notes(int fyId, const QDate &from, const QDate &to, int supplierId,
               QList<RatingReport::Note> &notes)
{
    // The list is cleared first, so every early return on failure hands back an empty list.
    notes.clear();
    // The challan's own deletion is not looked at: the note stands on its own.
    QString sql = QStringLiteral(
        "SELECT g.grn_no, g.date, dc.dc_no, s.company_name, g.quality_remarks, "
        "g.supplier_rating, g.status FROM outsource_grn g "
        "JOIN outsource_dc dc ON dc.id = g.dc_id JOIN suppliers s ON s.id = g.supplier_id "
        "WHERE g.fy_id = :fy AND g.is_deleted = FALSE AND g.date BETWEEN :from AND :to");
    // An id of 0 or below, meaning all suppliers, adds no clause; the matching bind below is
    // skipped with it, so no placeholder is left unbound.
    if (supplierId > 0)
        sql += QStringLiteral(" AND g.supplier_id = :supplier");
    // Sorting by g.id breaks ties within a date, so the later-entered note of the same day comes
    // first.
    sql += QStringLiteral(" ORDER BY g.date DESC, g.id DESC");

    QSqlQuery q;
    if (!q.prepare(sql))
        return DbResult::failure(queryError(q));
    q.bindValue(QStringLiteral(":fy"), fyId);
    q.bindValue(QStringLiteral(":from"), from);
    q.bindValue(QStringLiteral(":to"), to);
    if (supplierId > 0)
        q.bindValue(QStringLiteral(":supplier"), supplierId);
    if (DbResult r = execQuery(q); !r)
        return r;
    while (q.next()) {
        RatingReport::Note note;
        note.grnNo = q.value(0).toString();
        note.date = q.value(1).toDate();
        note.dcNo = q.value(2).toString();
        note.supplier = q.value(3).toString();
        note.remarks = q.value(4).toString();
        note.rating = q.value(5).toInt(); // NULL gives 0
        note.status = q.value(6).toString();
        notes.append(note);
    }
    return DbResult::success();
}

} // namespace RatingStore
