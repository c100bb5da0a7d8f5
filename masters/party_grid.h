#pragma once

#include "masters/grid_editor.h"
#include "masters/party_store.h"

#include <QList>
#include <QString>

class QTableWidget;

// The grid of the customer and supplier masters: columns 0 to 7 hold the
// name (with the id), address, GSTIN, type, phone, e-mail, website and vendor
// id; column 8 the rating, which is never written.
namespace PartyGrid {

// The headers, row look and column sizes, `nameHeader` over column 0.
void setUp(GridEditor &grid, const QString &nameHeader);
// Appends a row showing the party's texts (a NULL as an empty cell).
int appendParty(GridEditor &grid, const Party &party);
// Shows the party's texts in an existing row.
void showParty(GridEditor &grid, int row, const Party &party);
// Appends an empty row for a new party, of type "Local".
int appendBlank(GridEditor &grid);
// The rows added or changed since the load, read back trimmed; rows without
// a name are left out. `loaded` holds the loaded parties in grid order. With
// `keepNulls` an empty cell that was NULL stays NULL, else it is an empty text.
QList<PartyEdit> changedRows(const GridEditor &grid, const QList<Party> &loaded, bool keepNulls);

} // namespace PartyGrid
