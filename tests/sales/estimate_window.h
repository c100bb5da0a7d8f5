#pragma once

#include "sales/estimate_store.h"
#include "sales/sales_estimate.h"
#include "support/entry_driver.h"
#include "support/fake_converter.h"
#include "support/recorders.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QPlainTextEdit>

// Drives the estimate window through its object names.
namespace EstimateTest {

using namespace ItemFixture;

inline const QDate kToday(2026, 12, 14);

// Line table columns.
enum Column { Serial = 0, Item = 1, Qty = 2, Unit = 3, Rate = 4, Total = 5 };

inline int addYear2627() { return TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31)); }

// The estimate window on the year 26-27 (a new one unless given), shown and
// active, with its prompts recorded and its prints going to a fake
// converter in a program folder of its own.
struct Window : EntryDriver {
    PromptRecorder prompts;
    DesktopRecorder desktop;
    TempProgramFolder folder;
    bool converter = FakeConverter::install(folder);
    int fyId;
    sales_estimate w;

    explicit Window(int year = 0)
        : EntryDriver("estimate_table", "sales_inv_list"), fyId(year ? year : addYear2627()),
          w(fyId, "26-27")
    {
        open(w);
    }

    QCheckBox *reduceStock() const { return get<QCheckBox>("red_stockCheck"); }
    QPlainTextEdit *address() const { return get<QPlainTextEdit>("addressEdit"); }
    QString net() const { return edit("netTotalEdit")->text(); }
    // A line typed by hand: name, quantity, unit, rate.
    void typeLine(int row, const QString &name, const QString &qty, const QString &rate,
                  const QString &unit = QStringLiteral("Nos"))
    {
        while (table()->rowCount() <= row)
            w.addNewRow();
        itemEdit(row)->setText(name);
        combo(row, Unit)->setCurrentText(unit);
        setCell(row, Qty, qty);
        setCell(row, Rate, rate);
    }
    // Name, quantity, unit, rate and total of a row as shown.
    QStringList row(int r) const
    {
        const QLineEdit *name = itemEdit(r);
        const QComboBox *unit = combo(r, Unit);
        return {name ? name->text() : QString(), cell(r, Qty),
                unit ? unit->currentText() : QString(), cell(r, Rate), cell(r, Total)};
    }
};

// An estimate saved by the store, as another session of the window would.
inline int saveEstimate(int fyId, const QString &customer, const QList<EstimateStore::Line> &lines,
                        bool reduceStock = false, double total = 0)
{
    EstimateStore::Draft d;
    d.customerName = customer;
    d.totalAmount = total;
    d.reduceStock = reduceStock;
    d.lines = lines;
    EstimateStore::Saved saved;
    const DbResult r = EstimateStore::saveEstimate(fyId, QStringLiteral("26-27"), d, saved);
    if (!r)
        qWarning("saving the fixture estimate failed: %s", qPrintable(r.error));
    return saved.id;
}

} // namespace EstimateTest
