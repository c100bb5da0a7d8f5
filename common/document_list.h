#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QComboBox;
class QDateEdit;
class QTableWidget;

// The list of saved documents beside an entry window's form (tax invoices,
// purchase bills): number, date, party and amount, one row per document,
// with the document's id in the first cell; and the list's party and date
// filter.
namespace DocumentList {

struct Row {
    int id = -1;
    QString number;
    QDate date;
    QString party; // empty when the document names no party
    double amount = 0;
};

// The whole year, or one party's documents (id above 0) dated between two
// days, both included.
struct Filter {
    int partyId = -1;
    std::optional<std::pair<QDate, QDate>> dates;
};

// Runs a document store's list statement, which selects id, number, date,
// party name and amount and takes :fy, :any_party, :party, :any_date, :from
// and :to. A failed statement lists nothing.
QList<Row> load(const QString &sql, int fyId, const Filter &filter);

// Four columns, not editable, whole rows selected, each at least as wide as
// its caption, the last one stretched.
void setUp(QTableWidget *list, const QStringList &headers);
// Shows the rows (dates "dd-MM-yyyy", amounts with 2 decimals), with the
// table's updates suspended while it fills.
void show(QTableWidget *list, const QList<Row> &rows);
// The document id of a row; none when the row has no first cell.
std::optional<int> idAt(const QTableWidget *list, int row);

// "All ..." (id -1), then every party with its id, the first entry current.
void fillPartyFilter(QComboBox *combo, const QString &allText,
                     const QList<std::pair<int, QString>> &parties);
// The filter the widgets show: the chosen party and both dates.
Filter filterOf(const QComboBox *party, const QDateEdit *from, const QDateEdit *to);

} // namespace DocumentList
