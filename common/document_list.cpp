/*
 * Fills and reads the saved-document list beside an entry window. load binds a Filter into a
 * store's list statement and turns each result row into a Row. show writes those rows into a table
 * prepared by setUp and keeps each document id on its number cell, where idAt reads it back.
 * fillPartyFilter puts the "all" entry (id -1) first, and filterOf turns the combo and date edits
 * into the Filter that load takes.
 */
#include "common/document_list.h"

#include "common/format.h"
#include "common/report_table.h"
#include "common/transaction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTableWidget>

namespace DocumentList {

QList<Row> load(const QString &sql, int fyId, const Filter &filter)
{
    QList<Row> rows;
    QSqlQuery q;
    // Without dates, :from and :to are still bound, with 1900-01-01, so every placeholder the
    // statement names has a value.
    const bool anyDate = !filter.dates.has_value();
    // Any partyId below 1, such as the -1 of the "all" entry, sets :any_party.
    if (!run(q, sql,
             {{":fy", fyId},
              {":any_party", filter.partyId < 1},
              {":party", filter.partyId},
              {":any_date", anyDate},
              {":from", anyDate ? QDate(1900, 1, 1) : filter.dates->first},
              {":to", anyDate ? QDate(1900, 1, 1) : filter.dates->second}}))
        return rows;
    // Result columns are read by position: id, number, date, party, amount.
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(),
                     q.value(3).toString(), q.value(4).toDouble()});
    return rows;
}

void setUp(QTableWidget *list, const QStringList &headers)
{
    list->setColumnCount(int(headers.size()));
    list->setHorizontalHeaderLabels(headers);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView *header = list->horizontalHeader();
    header->setStretchLastSection(true);
    // The application's bold, padded header captions can be wider than the
    // default section.
    for (int section = 0; section < header->count(); ++section)
        header->resizeSection(section, qMax(header->sectionSize(section),
                                            header->sectionSizeHint(section)));
}

void show(QTableWidget *list, const QList<Row> &rows)
{
    list->setUpdatesEnabled(false);
    // Dropping to zero rows first discards every old item, so no cell from the previous listing
    // survives into the new one.
    list->setRowCount(0);
    list->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        auto *number = new QTableWidgetItem(row.number);
        // The id rides on the number cell in Qt::UserRole; idAt reads it from column 0.
        number->setData(Qt::UserRole, row.id);
        list->setItem(r, 0, number);
        list->setItem(r, 1, new QTableWidgetItem(Fmt::date(row.date)));
        list->setItem(r, 2, new QTableWidgetItem(row.party));
        list->setItem(r, 3, new QTableWidgetItem(Fmt::amount(row.amount)));
    }
    // A document number is never cut: its column grows to the widest listed.
    ReportTable::widenToTexts(list, 0);
    list->setUpdatesEnabled(true);
}

std::optional<int> idAt(const QTableWidget *list, int row)
{
    // A missing item is a row beyond the table or one never filled.
    const QTableWidgetItem *number = list->item(row, 0);
    if (!number)
        return std::nullopt;
    return number->data(Qt::UserRole).toInt();
}

void fillPartyFilter(QComboBox *combo, const QString &allText,
                     const QList<std::pair<int, QString>> &parties)
{
    combo->clear();
    combo->addItem(allText, -1);
    for (const auto &[id, name] : parties)
        combo->addItem(name, id);
    combo->setCurrentIndex(0);
}

Filter filterOf(const QComboBox *party, const QDateEdit *from, const QDateEdit *to)
{
    Filter filter;
    // The "all" entry carries -1, which load treats as any party.
    filter.partyId = party->currentData().toInt();
    // The dates are always set here, so a filter taken from the widgets always limits by date;
    // only a Filter built in code can leave dates out.
    filter.dates = std::pair(from->date(), to->date());
    return filter;
}

} // namespace DocumentList
