/*
 * Helpers that drive the expenses_ledger window in tests. Entries are written straight into the
 * expenses table, and Window builds and shows the ledger for a financial year. Window then finds
 * its widgets by object name and stops the run when a name is missing. Cells, colours and filter
 * items are read back as plain strings, so tests compare text.
 */
#pragma once

#include "expenses/expenses_ledger.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

// Drives the expenses ledger through its object names.
namespace LedgerTest {

// The date the tests treat as today. The ledger tests fix the clock to it, and the date fields are
// expected to start from it.
inline const QDate kToday(2026, 12, 14);

// An entry of a year, written as another program part would leave it.
inline int addExpense(int fyId, const QDate &date, const QString &heading, double debit,
                      double credit, const QString &details = QString())
{
    // Every column is bound by name, so details may be empty, and RETURNING gives the new entry's
    // id.
    return TestDb::insertId(
        "INSERT INTO expenses (date, heading, details, debit_amount, credit_amount, fy_id) "
        "VALUES (:d, :h, :x, :dr, :cr, :fy) RETURNING id",
        {{"d", date}, {"h", heading}, {"x", details}, {"dr", debit}, {"cr", credit}, {"fy", fyId}});
}

inline int expenseCount() { return TestDb::scalar("SELECT COUNT(*) FROM expenses").toInt(); }

// The ledger of the year 26-27 (or of `fyId`), shown so that rows take clicks.
struct Window {
    int fyId;
    expenses_ledger w;

    // The default argument inserts the year 26-27, running 1 April 2026 to 31 March 2027, and
    // passes its id. The label "26-27" is passed whatever id is given.
    explicit Window(int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31)))
        : fyId(year), w(year, "26-27")
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    template <typename T> T *get(const char *name) const
    {
        T *child = w.findChild<T *>(name);
        // qFatal stops the whole run at once. get cannot use QVERIFY because it returns a pointer.
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QLineEdit *edit(const char *name) const { return get<QLineEdit>(name); }
    QDateEdit *date(const char *name) const { return get<QDateEdit>(name); }
    QRadioButton *radio(const char *name) const { return get<QRadioButton>(name); }
    QComboBox *filter() const { return get<QComboBox>("heading_filter_combo"); }
    QTableWidget *table() const { return get<QTableWidget>("expenses_table"); }
    QString label(const char *name) const { return get<QLabel>(name)->text(); }
    void click(const char *button) const { get<QAbstractButton>(button)->click(); }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    QStringList column(int column) const
    {
        QStringList texts;
        for (int r = 0; r < table()->rowCount(); ++r)
            texts << cell(r, column);
        return texts;
    }
    // "text colour" of a cell: red, green or none.
    QString shown(int row, int column) const
    {
        const QTableWidgetItem *item = table()->item(row, column);
        const QBrush brush = item->foreground();
        QString colour = QStringLiteral("none");
        // NoBrush means no colour was set. 200,0,0 reads as "red" and 0,150,0 as "green"; any
        // other colour is given as its "#rrggbb" name, for example "100.00 red".
        if (brush.style() != Qt::NoBrush)
            colour = brush.color() == QColor(200, 0, 0)   ? QStringLiteral("red")
                     : brush.color() == QColor(0, 150, 0) ? QStringLiteral("green")
                                                          : brush.color().name();
        return item->text() + QLatin1Char(' ') + colour;
    }
    // A mouse click on a cell, as the user selects a row.
    void clickCell(int row, int column = 1) const
    {
        QTableWidget *t = table();
        // Clicks the centre of the item's visible rectangle, so the item must exist and lie within
        // the shown area.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(row, column)).center());
    }
    void fill(const QString &heading, const QString &amount, bool credit = false,
              const QString &details = QString()) const
    {
        edit("heading_edit")->setText(heading);
        edit("details_edit")->setText(details);
        edit("amount_edit")->setText(amount);
        // Sets the text fields directly and leaves the date field as it is.
        radio(credit ? "credit_radio" : "debit_radio")->setChecked(true);
    }
    void chooseFilter(const QString &heading) const
    {
        const int index = filter()->findText(heading);
        // QVERIFY2 names the missing heading and returns before the index is set.
        QVERIFY2(index >= 0, qPrintable(heading));
        filter()->setCurrentIndex(index);
    }
    QStringList filterItems() const
    {
        QStringList items;
        for (int i = 0; i < filter()->count(); ++i)
            items << filter()->itemText(i);
        return items;
    }
};

} // namespace LedgerTest
