#pragma once

#include "masters/party_store.h"

#include <QList>

// The suppliers as the supplier master edits them.
namespace SupplierStore {

struct Supplier {
    Party party;              // `name` holds the company name
    double averageRating = 0; // rated purchase-order lines, 1 decimal; 0 when none
};

// Every supplier with its average rating, sorted by company name.
DbResult load(QList<Supplier> &suppliers);
// Inserts the new rows and updates the others by id, each only while it
// still holds the loaded values.
GridSaveReport save(const QList<PartyEdit> &rows);

// "4.5 ⭐⭐⭐⭐": the average with 1 decimal, then a star per whole point.
QString ratingText(double average);

} // namespace SupplierStore
