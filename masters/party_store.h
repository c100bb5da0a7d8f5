#pragma once

#include "masters/grid_store.h"

#include <QSqlQuery>
#include <QString>

// A customer or supplier row as the party masters edit it. A null text stands
// for NULL.
struct Party {
    int id = 0;
    QString name, address, gstNo, type, phone, email, website, vendorId;
};
using PartyEdit = RowEdit<Party>;

// The party read from columns 0 to 8 of a result row: id, name, address,
// GSTIN, type, phone, e-mail, website, vendor id.
Party readParty(const QSqlQuery &query);

// Runs `insertSql` for a new row, else the guarded `updateSql`. Both name the
// eight texts :n, :a, :g, :t, :p, :e, :w, :v; the update also the id (:id) and
// the loaded texts (:old_n ... :old_v).
DbResult writeParty(QSqlQuery &query, const PartyEdit &row, const QString &insertSql,
                    const QString &updateSql);

// Saves the rows of `table` through writeParty, naming each row by its name.
GridSaveReport saveParties(NameLock::Table table, const QList<PartyEdit> &rows,
                           const QString &insertSql, const QString &updateSql);
