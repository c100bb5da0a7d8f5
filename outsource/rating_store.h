#pragma once

#include "common/transaction.h"
#include "outsource/rating_report.h"

#include <QDate>
#include <QList>
#include <QString>

// What the supplier rating report reads. Nothing here writes.
namespace RatingStore {

// The year's notes dated `from` to `to`, both included, that are not deleted
// and have their challan and supplier rows, newest first (on one day the
// later note first). A supplier id above 0 keeps only that supplier's notes.
// A failed read leaves `notes` empty.
DbResult notes(int fyId, const QDate &from, const QDate &to, int supplierId,
               QList<RatingReport::Note> &notes);

} // namespace RatingStore
