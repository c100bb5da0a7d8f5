#pragma once

#include "masters/party_store.h"

#include <QList>

// The customers as the customer master edits them.
namespace CustomerStore {

// Every customer, sorted by name.
DbResult load(QList<Party> &customers);
// Inserts the new rows and updates the others by id, each only while it
// still holds the loaded values.
GridSaveReport save(const QList<PartyEdit> &rows);

} // namespace CustomerStore
