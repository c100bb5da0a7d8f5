/*
 * Holds the grid code shared by the customer and supplier masters. The texts function lists a
 * party's eight text fields in column order. Both showing a party and reading changed rows back
 * use that list, so each field's column is its index in it.
 */
#include "masters/party_grid.h"

namespace PartyGrid {

void setUp(GridEditor &grid, const QString &nameHeader)
{
    grid.setUp({nameHeader, QStringLiteral("Address"), QStringLiteral("GST No"),
                QStringLiteral("Type"), QStringLiteral("Phone No"), QStringLiteral("Email ID"),
                QStringLiteral("Website"), QStringLiteral("Vendor ID"), QStringLiteral("Avg Rating")},
               0, {{1, 180}});
}

static QList<QString> texts(const Party &p)
{
    return {p.name, p.address, p.gstNo, p.type, p.phone, p.email, p.website, p.vendorId};
}

void showParty(GridEditor &grid, int row, const Party &party)
{
    const QList<QString> values = texts(party);
    for (int c = 0; c < values.size(); ++c)
        grid.setText(row, c, values.at(c));
}

int appendParty(GridEditor &grid, const Party &party)
{
    const int row = grid.appendRow(party.id);
    showParty(grid, row, party);
    return row;
}

int appendBlank(GridEditor &grid)
{
    Party blank;
    blank.type = QStringLiteral("Local");
    return appendParty(grid, blank);
}

QList<PartyEdit> changedRows(const GridEditor &grid, const QList<Party> &loaded, bool keepNulls)
{
    QList<PartyEdit> rows;
    for (int r : grid.changedRows()) {
        const bool isNew = grid.isNew(r);
        // A new row is compared against an empty Party; QList::value also returns one when r is
        // past the end.
        const Party before = isNew ? Party{} : loaded.value(r);
        const QList<QString> old = texts(before);
        QList<QString> now;
        for (int c = 0; c < old.size(); ++c) {
            const QString cell = grid.text(r, c);
            // keepNulls decides, for every cell of the row, which of the two helpers turns the
            // cell into the saved text.
            now << (keepNulls ? keptText(old.at(c), cell, isNew) : filledText(cell));
        }
        // The first text is the name, so a blank row appended by Edit and left empty is never
        // saved.
        if (now.first().isEmpty())
            continue;
        // rowId is the id the row was appended with, 0 for a blank row, and the write turns that
        // into an insert.
        rows << PartyEdit{Party{grid.rowId(r), now[0], now[1], now[2], now[3], now[4], now[5],
                                now[6], now[7]},
                          before};
    }
    return rows;
}

} // namespace PartyGrid
