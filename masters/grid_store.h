#pragma once

#include "common/namelock.h"
#include "common/transaction.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// One row of a grid Update: what the grid holds now and what the last load
// read from the database (`loaded.id` is 0 for a row not yet stored).
template <class Row>
struct RowEdit {
    Row now;
    Row loaded;
};

// What became of the rows of one grid Update.
struct GridSaveReport {
    int written = 0;
    QStringList notSaved; // one line per row left as it was: "<row>: <reason>"
};

// The reason given for a row that another workstation changed after the load.
extern const QString kChangedMeanwhile;

// Writes rows one by one inside one transaction. Each row runs behind a
// savepoint, so a row that fails is rolled back alone and the others stay.
// `write` runs row i's statement; `label` names row i in the report. The
// locks of `names` are taken first, all at once (see namesWritten).
GridSaveReport saveGridRows(int count, const std::function<QString(int)> &label,
                            const std::function<DbResult(QSqlQuery &, int)> &write,
                            const QList<NameLock::Name> &names = {});

// The names the rows insert or rename a row to. The grid still writes a name
// that exists, but under its lock, so that a document looking the name up
// at the same moment waits and then finds the row instead of adding its own.
template <class Row>
QList<NameLock::Name> namesWritten(NameLock::Table table, const QList<RowEdit<Row>> &rows)
{
    QList<NameLock::Name> names;
    for (const RowEdit<Row> &row : rows)
        if (row.loaded.id == 0 || row.now.name != row.loaded.name)
            names.append({table, row.now.name});
    return names;
}

// Runs a guarded UPDATE (one that also matches the loaded values): matching
// no row means the row was changed or removed since it was loaded.
DbResult execGuarded(QSqlQuery &query);

// A text bound as a value: a null text is NULL, any other text (even empty) is text.
QVariant textValue(const QString &text);
// A text read from the database: NULL gives a null text, anything else a
// non-null one, so the two stay apart through the grid.
QString storedText(const QVariant &value);
// A cell's text as stored where a NULL becomes an empty text: trimmed, never null.
QString filledText(const QString &cell);
// A cell's text as stored where NULL is kept: trimmed; an empty cell stays
// NULL only when the loaded value was NULL (a new row stores an empty text).
QString keptText(const QString &loaded, const QString &cell, bool newRow);
// A typed number as a decimal text for a numeric column: "." as the decimal
// point, no grouping, blanks around ignored; "0" when it is no number.
QString typedNumber(const QString &cell);
