/*
 * Wraps a purchase_list_monitoring window on the year 26-27 for tests, reading its order list and
 * its line grid and acting on them as a user would. The constructor builds the window for a given
 * year id and opens it through EntryDriver. The other members find widgets by object name or by
 * list and grid position. show() sets the supplier and date range before clicking the show button,
 * so the list follows those filters. choose() and tick() then act on a listed order found by its
 * number.
 */
#pragma once

#include "common/format.h"
#include "po_fixture.h"
#include "purchase/purchase_list_monitoring.h"
#include "support/entry_driver.h"

#include <QCheckBox>
#include <QDateEdit>

// Drives the order list and monitoring window through its object names.
struct MonitoringWindow : EntryDriver {
    purchase_list_monitoring w;

    explicit MonitoringWindow(int fyId)
        : EntryDriver("po_monitoring_table", "po_table"), w(fyId, "26-27")
    {
        open(w);
    }

    QComboBox *suppliers() const { return get<QComboBox>("Supplier_combo"); }
    QDateEdit *from() const { return get<QDateEdit>("fromdateEdit"); }
    QDateEdit *to() const { return get<QDateEdit>("todateEdit"); }

    // The listed order numbers, top to bottom.
    QStringList numbers() const
    {
        QStringList texts;
        // Column 1 of each list row holds the order number, so each index in the result matches a
        // list row.
        for (int r = 0; r < list()->rowCount(); ++r)
            texts << list()->item(r, 1)->text();
        return texts;
    }
    // A listed order's number, date, supplier and status.
    QStringList listed(int row) const
    {
        QStringList texts;
        // Columns 1 to 4 are number, date, supplier and status; column 0 holds the check box that
        // tick() sets.
        for (int c = 1; c < 5; ++c)
            texts << list()->item(row, c)->text();
        return texts;
    }
    // Yields -1 when the number is not listed, as indexOf does.
    int rowOf(const QString &number) const { return int(numbers().indexOf(number)); }
    // Clicks the order's row, as the user chooses it.
    void choose(const QString &number) const
    {
        const int row = rowOf(number);
        QVERIFY2(row >= 0, qPrintable("not listed: " + number));
        // Aims at the centre of column 3, a text cell away from the column-0 check box, so the
        // click selects the row.
        const QRect cell = list()->visualRect(list()->model()->index(row, 3));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void tick(const QString &number) const
    {
        // Sets the check box directly rather than clicking it, so only its checked state changes.
        qobject_cast<QCheckBox *>(list()->cellWidget(rowOf(number), 0))->setChecked(true);
    }
    void show(const QString &supplier, const QDate &from, const QDate &to) const
    {
        // findText gives -1 for an unknown supplier, and setting index -1 clears the combo's
        // selection.
        suppliers()->setCurrentIndex(suppliers()->findText(supplier));
        this->from()->setDate(from);
        this->to()->setDate(to);
        click("show_btn");
    }

    QDateEdit *dateEdit(int row, int column) const
    {
        return qobject_cast<QDateEdit *>(table()->cellWidget(row, column));
    }
    // A grid row as shown: texts, dates and combo choices.
    QStringList line(int row) const
    {
        // Columns 4 and 5 hold date editors rather than text, so they are read through dateEdit()
        // and formatted with Fmt::date.
        QStringList texts = cells(row, {0, 1, 2, 3});
        texts << Fmt::date(dateEdit(row, 4)->date()) << Fmt::date(dateEdit(row, 5)->date());
        texts << cells(row, {6, 7});
        for (int column : {8, 9, 10})
            texts << combo(row, column)->currentText();
        return texts;
    }
};
