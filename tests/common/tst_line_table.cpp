/*
 * Tests LineTable, which runs a QTableWidget as a document's list of lines, with the columns each
 * window chooses: item name, quantity, unit and GST-rate combos, rate, stock, text and computed
 * tax and total cells. A Host widget plays the entry window. It gives the table its item names and
 * per-item fills through callbacks that count their calls, forwards the table's events, and keeps
 * the last totals the table sent. The tests cover totals with and without tax, the figure check at
 * save, filling from an item, loading stored rows, when Return or leaving the item cell fills or
 * appends a line, and closing the window mid-edit.
 */
#include "common/linetable.h"
#include "common/valuelists.h"
#include "support/entry_driver.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {
using C = LineTable::Cell;

// A window holding a line table as the entry windows do, passing it the
// table's events, with counters of what the table asked of it.
struct Host : QWidget {
    QTableWidget *table = new QTableWidget(this);
    std::unique_ptr<LineTable> lines;
    // The totals from the table's last totalsChanged signal.
    GstLine::Totals shown;
    // Read through the config callback each time the table computes tax, so a change needs
    // recalculate().
    bool interState = false;
    // Counters are owned by the test, so they can still be read after the Host is deleted.
    int *namesRead;
    int *fills;

    Host(QList<LineTable::Column> columns, int *namesRead, int *fills,
         QStringList units = UNIT_LIST,
         LineTable::Triggers triggers = LineTable::Triggers::PickOrConfirm)
        : namesRead(namesRead), fills(fills)
    {
        (new QVBoxLayout(this))->addWidget(table);
        LineTable::Config config;
        config.columns = std::move(columns);
        config.units = std::move(units);
        config.triggers = triggers;
        // Counts each time the table asks for the item names, to show that loading asks only once.
        config.itemNames = [namesRead] {
            ++*namesRead;
            return QStringList{"Bolt", "Nut", "Washer"};
        };
        // Bolt: the master's unit, GST rate, rate and stock; Nut: a unit no
        // combo has; Screw: a unit and a rate; anything else is no item.
        config.itemFill = [fills](const QString &name) -> std::optional<LineTable::ItemFill> {
            ++*fills;
            LineTable::ItemFill fill;
            if (name == "Bolt") {
                fill = {QString("7318"), QString("Kgs"), QString("18"), QString("125.000"),
                        QString("12.000")};
            } else if (name == "Nut") {
                // "kgs" is not the spelling the unit combo holds, which shows that a fill matches
                // units by letter case.
                fill.unit = "kgs";
            } else if (name == "Screw") {
                fill.unit = "Boxes";
                fill.rate = "8.000";
            } else {
                // No fill: the row keeps whatever was typed in it.
                return std::nullopt;
            }
            return fill;
        };
        config.interState = [this] { return interState; };
        lines = std::make_unique<LineTable>(table, std::move(config));
        // Host receives the table's events and hands them to the line table.
        table->installEventFilter(this);
        QObject::connect(lines.get(), &LineTable::totalsChanged,
                         [this](const GstLine::Totals &t) { shown = t; });
        // Starts the table with its blank rows; the tests write to rows 0 and 1 without adding
        // them.
        lines->resetRows();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Offers each event to the line table first, when it exists, and passes on what it does
        // not take.
        return (lines && lines->eventFilter(watched, event)) || QWidget::eventFilter(watched, event);
    }
    void showActive()
    {
        show();
        activateWindow();
        // Key and focus tests need the window shown and active.
        QVERIFY(QTest::qWaitForWindowActive(this));
    }
    QString cell(int row, int col) const
    {
        // A cell that never had an item reads as empty.
        return table->item(row, col) ? table->item(row, col)->text() : QString();
    }
    void setCell(int row, int col, const QString &text)
    {
        table->setItem(row, col, new QTableWidgetItem(text));
    }
    void typeName(int row, const QString &name)
    {
        lines->itemEdit(row)->setText(name);
        // setText alone emits no editingFinished, so it is emitted here as if the cell had been
        // left.
        emit lines->itemEdit(row)->editingFinished();
    }
};

// The estimate's six columns: no GST, total = qty × rate.
const QList<LineTable::Column> kUntaxed = {{"SL No", C::Serial}, {"Item Description", C::Item},
                                           {"Qty", C::Qty},      {"UOM", C::Unit},
                                           {"Rate", C::Rate},    {"Total", C::Total}};

// The purchase order's columns: specification, stock, its own units, no tax cell.
const QList<LineTable::Column> kOrder = {
    {"SL No", C::Serial}, {"Item Description", C::Item}, {"Specification", C::Text},
    {"Current Stock", C::Stock}, {"Order Qty", C::Qty}, {"UOM", C::Unit}, {"Rate", C::Rate},
    {"Base Amount", C::Base}, {"GST %", C::GstRate}, {"CGST", C::Cgst}, {"SGST", C::Sgst},
    {"IGST", C::Igst}, {"Line Total", C::Total}};
} // namespace

class TestLineTable : public QObject {
    Q_OBJECT

private slots:
    void untaxedRowsTotalQtyTimesRate()
    {
        int names = 0, fills = 0;
        Host host(kUntaxed, &names, &fills);
        // The untaxed columns are 0 serial, 1 item, 2 qty, 3 unit, 4 rate and 5 total.
        QCOMPARE(host.table->columnCount(), 6);
        QCOMPARE(host.table->horizontalHeaderItem(5)->text(), QString("Total"));
        // No GST-rate column, so no GST combo exists for the row.
        QVERIFY(!host.lines->combo(0, C::GstRate));

        host.lines->itemEdit(0)->setText("Anything");
        host.setCell(0, 2, "3");
        host.setCell(0, 4, "100.25");
        host.lines->itemEdit(1)->setText("Other");
        host.setCell(1, 2, "1");
        host.setCell(1, 4, "0.25");
        // 3 × 100.25 = 300.75, plus 1 × 0.25 in row 1 makes the 301.0 total.
        QCOMPARE(host.cell(0, 5), QString("300.75"));
        QCOMPARE(host.shown.lineTotal(), 301.0);
        QCOMPARE(host.shown.net(), 301.0);
        // Without a GST column, nothing is split into CGST.
        QCOMPARE(host.shown.cgst(), 0.0);

        // An emptied name takes the row out at once.
        host.typeName(1, "  ");
        // The row's total is cleared, leaving 300.75 and one line.
        QCOMPARE(host.cell(1, 5), QString());
        QCOMPARE(host.shown.lineTotal(), 300.75);
        QCOMPARE(host.lines->lines().size(), 1);
    }

    // A save's reading of the lines: typed figures, each line's total and
    // the document's, refused with the column and row; unnamed rows skipped.
    void figuresCheckedAtSave_data()
    {
        // Cells go to the order columns: the name to the item edit, qty to column 4, rate to
        // column 6, GST to the rate combo.
        QTest::addColumn<QStringList>("rows"); // name|qty|rate|GST
        QTest::addColumn<QStringList>("refusals");
        // The empty qty on a named row is not refused, and the unnamed row's bad figures are never
        // checked.
        QTest::newRow("plain, empty qty, unnamed junk")
            << QStringList{"Bolt|2|150.5|18", "Nut||4|0", "|2,5|inf|0"} << QStringList();
        QTest::newRow("no numbers")
            << QStringList{"Bolt|2,500|1|0", "Nut|1|inf|5"}
            << QStringList{"Order Qty in row 1: \"2,500\" is not a number.",
                           "Rate in row 2: \"inf\" is not a number."};
        // Qty and rate are held to the figure bound, 1e9, not the amount bound.
        QTest::newRow("figures past the bound")
            << QStringList{"Bolt|1e20|1|0", "Nut|1|123456789012345678901234567890|0"}
            << QStringList{"Order Qty in row 1: \"1e20\" is too large; at most 1000000000.",
                           "Rate in row 2: \"123456789012345678901234567890\" is too large; "
                           "at most 1000000000."};
        // 10000 × 1e9 = 1e13, exactly the amount bound, which is taken.
        QTest::newRow("line total at the bound") << QStringList{"Bolt|10000|1000000000|0"}
                                                 << QStringList();
        // 18% tax lifts the line to 1.18e13, past the bound, refused as "Line Total in row 1".
        QTest::newRow("tax takes the line past the bound")
            << QStringList{"Bolt|10000|1000000000|18"}
            << QStringList{"Line Total in row 1: 11800000000000.00 is too large; at most "
                           "10000000000000."};
        // 1e13 plus a line of 1 gives 10000000000001, refused under the name passed to
        // checkFigures.
        QTest::newRow("each line within, the lines past the bound")
            << QStringList{"Bolt|10000|1000000000|0", "Nut|1|1|0"}
            << QStringList{"Grand Total: 10000000000001.00 is too large; at most 10000000000000."};
    }
    void figuresCheckedAtSave()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, refusals);
        int names = 0, fills = 0;
        Host host(kOrder, &names, &fills);
        for (int r = 0; r < rows.size(); ++r) {
            // Rows past the starting ones are added one at a time.
            if (r >= host.table->rowCount())
                host.lines->addRow();
            const QStringList cells = rows[r].split('|');
            host.lines->itemEdit(r)->setText(cells[0]);
            host.setCell(r, 4, cells[1]);
            host.setCell(r, 6, cells[2]);
            host.lines->combo(r, C::GstRate)->setCurrentText(cells[3]);
        }
        TypedNumber::SaveCheck check;
        host.lines->checkFigures(check, "Grand Total");
        QCOMPARE(check.refusals(), refusals);
    }

    void itemPickFillsWhatTheWindowGives()
    {
        int names = 0, fills = 0;
        Host host(kUntaxed, &names, &fills);
        host.setCell(0, 2, "2");
        host.typeName(0, "Bolt");
        // Bolt's fill sets the unit to Kgs and the rate, and 2 × 125 = 250.00 is totalled.
        QCOMPARE(host.lines->combo(0, C::Unit)->currentText(), QString("Kgs"));
        QCOMPARE(host.cell(0, 4), QString("125.000"));
        QCOMPARE(host.cell(0, 5), QString("250.00"));

        // A unit the combo lacks (letter case counts) leaves it; no item fills nothing.
        host.setCell(1, 4, "9");
        host.typeName(1, "Nut");
        // "kgs" does not match "Kgs", so the unit combo keeps its "Nos".
        QCOMPARE(host.lines->combo(1, C::Unit)->currentText(), QString("Nos"));
        host.typeName(1, "Unknown");
        // An unknown name leaves the typed rate of 9.
        QCOMPARE(host.cell(1, 4), QString("9"));
        // One fill asked for each confirmed name, the unknown one included.
        QCOMPARE(fills, 3);
    }

    void orderColumnsFillStockAndSplitByTheParty()
    {
        int names = 0, fills = 0;
        Host host(kOrder, &names, &fills, PO_UNIT_LIST);
        // The order's combo holds PO_UNIT_LIST instead of UNIT_LIST.
        QCOMPARE(host.lines->combo(0, C::Unit)->count(), int(PO_UNIT_LIST.size()));
        QCOMPARE(host.cell(0, 3), QString("0.000"));
        // The order columns are 3 stock, 4 qty, 6 rate, 9 CGST, 11 IGST and 12 total; stock shows
        // 0.000 and cannot be edited.
        QVERIFY(!(host.table->item(0, 3)->flags() & Qt::ItemIsEditable));

        host.setCell(0, 2, "M8, zinc");
        host.setCell(0, 4, "10");
        host.typeName(0, "Bolt");
        QCOMPARE(host.cell(0, 3), QString("12.000"));
        QVERIFY(!(host.table->item(0, 3)->flags() & Qt::ItemIsEditable));
        QCOMPARE(host.lines->combo(0, C::GstRate)->currentText(), QString("18"));
        // Base 10 × 125 = 1250; CGST is half of 18%, 112.50, and the total is 1250 + 225 =
        // 1475.00.
        QCOMPARE(host.cell(0, 9), QString("112.50"));
        QCOMPARE(host.cell(0, 12), QString("1475.00"));

        host.interState = true;
        // The table learns of the changed flag only when it recalculates.
        host.lines->recalculate();
        QCOMPARE(host.cell(0, 9), QString("0.00"));
        // Between states the whole 18%, 225.00, goes to IGST and CGST becomes 0.
        QCOMPARE(host.cell(0, 11), QString("225.00"));
        QCOMPARE(host.shown.igst(), 225.0);

        // lines() reads each field back as text or number.
        const QList<LineTable::Line> lines = host.lines->lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].item, QString("Bolt"));
        QCOMPARE(lines[0].text, QString("M8, zinc"));
        QCOMPARE(lines[0].stock, QString("12.000"));
        QCOMPARE(lines[0].qty, 10.0);
        QCOMPARE(lines[0].rate, 125.0);
        QCOMPARE(lines[0].gstRate, 18.0);
        QCOMPARE(lines[0].unit, QString("Kgs"));
    }

    void loadingReadsTheNamesOnceAndKeepsStoredValues()
    {
        int names = 0, fills = 0;
        Host host(kOrder, &names, &fills);
        // The constructor's blank rows may already have read the names, so the count starts over.
        names = 0;
        QList<LineTable::RowTexts> rows;
        for (int i = 0; i < 5; ++i)
            rows.append({"Bolt", {}, "2.000", "Grams", "10.000", "7", "4.000", "M8, zinc"});
        host.lines->loadRows(rows);
        QCOMPARE(names, 1);
        QCOMPARE(host.table->rowCount(), 5);
        // Every row's completer offers the one list.
        QCOMPARE(host.lines->itemEdit(4)->completer()->model()->rowCount(), 3);
        // Stored values outside the lists are added to their row's combo.
        QCOMPARE(host.lines->combo(4, C::Unit)->currentText(), QString("Grams"));
        QCOMPARE(host.lines->combo(4, C::GstRate)->currentText(), QString("7"));
        // 7 is not in GST_RATE_LIST, so each row's combo gains one entry, here in rows 4 and 3
        // alike.
        QCOMPARE(host.lines->combo(4, C::GstRate)->count(), int(GST_RATE_LIST.size()) + 1);
        QCOMPARE(host.lines->combo(3, C::GstRate)->count(), int(GST_RATE_LIST.size()) + 1);
        QCOMPARE(host.cell(4, 3), QString("4.000"));
        // 2 × 10 = 20 plus 7%, 1.40, gives 21.40; five such rows give 107.0.
        QCOMPARE(host.cell(4, 12), QString("21.40"));
        QCOMPARE(host.shown.lineTotal(), 107.0);
        QCOMPARE(fills, 0); // loading fills nothing from the master

        host.lines->loadRows({});
        // Loading no rows leaves two blank rows, numbered 1 and 2.
        QCOMPARE(host.table->rowCount(), 2);
        QCOMPARE(host.cell(1, 0), QString("2"));
    }

    // Return in the item cell, or leaving it, right after a load or a pick:
    // the row keeps the rate stored or typed since and its unit; another name
    // fills the row, unless only a completer choice may (the challan).
    void onlyANewNameFills_data()
    {
        QTest::addColumn<bool>("pickOnly");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("byReturn");
        // Eight rows: every mix of trigger, how the row got its item, and how the cell is ended.
        for (const bool pickOnly : {false, true})
            for (const bool loaded : {true, false})
                for (const bool byReturn : {true, false}) {
                    const QString name = QString("%1, %2, %3")
                                             .arg(pickOnly ? "pick only" : "pick or name",
                                                  loaded ? "loaded" : "picked",
                                                  byReturn ? "Return" : "left");
                    QTest::newRow(qPrintable(name)) << pickOnly << loaded << byReturn;
                }
    }
    void onlyANewNameFills()
    {
        QFETCH(bool, pickOnly);
        QFETCH(bool, loaded);
        QFETCH(bool, byReturn);
        int names = 0, fills = 0;
        Host host(kUntaxed, &names, &fills, UNIT_LIST,
                  pickOnly ? LineTable::Triggers::PickOnly : LineTable::Triggers::PickOrConfirm);
        host.showActive();
        QLineEdit *edit = host.lines->itemEdit(0);
        if (loaded) {
            // Two loaded rows with rate 50 and unit Nos.
            host.lines->loadRows({{"Bolt", {}, "2.000", "Nos", "50.000", {}, {}, {}},
                                  {"Bolt", {}, "1.000", "Nos", "50.000", {}, {}, {}}});
            edit = host.lines->itemEdit(0);
        } else {
            pick(edit, "bol", "Bolt");
            QCOMPARE(host.cell(0, 4), QString("125.000"));
            // After the pick fills 125.000, the rate and unit are changed, so only a new fill
            // could bring Bolt's values back.
            host.setCell(0, 4, "50");
            host.lines->combo(0, C::Unit)->setCurrentText("Nos");
        }
        const QString rate = host.cell(0, 4);
        // Only fills from here on are counted.
        fills = 0;

        // Ending the cell with the same name fills nothing and keeps the changed rate and unit.
        endEditing(edit, byReturn, host.table);
        QCOMPARE(host.cell(0, 4), rate);
        QCOMPARE(host.lines->combo(0, C::Unit)->currentText(), QString("Nos"));
        QCOMPARE(fills, 0);
        // Return here is on row 0 of two rows, so no line is appended.
        QCOMPARE(host.table->rowCount(), 2);

        edit->setText("Screw");
        endEditing(edit, byReturn, host.table);
        // A typed new name fills Screw's rate and unit only where a typed name may fill; with
        // PickOnly the row is untouched.
        QCOMPARE(host.cell(0, 4), pickOnly ? rate : QString("8.000"));
        QCOMPARE(host.lines->combo(0, C::Unit)->currentText(), QString(pickOnly ? "Nos" : "Boxes"));
        QCOMPARE(fills, pickOnly ? 0 : 1);
    }

    // Where only a completer choice fills (the challan), only Return in the
    // item cell of the last line appends a line.
    void pickOnlyReturnRule()
    {
        int names = 0, fills = 0;
        Host host(kUntaxed, &names, &fills, UNIT_LIST, LineTable::Triggers::PickOnly);
        host.showActive();
        QTableWidget *t = host.table;
        // Return in the qty cell of the last row appends nothing.
        t->setCurrentCell(1, 2);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(t->rowCount(), 2);
        // Return in the item cell of row 0, which is not the last row, appends nothing.
        endEditing(host.lines->itemEdit(0), true, t);
        QCOMPARE(t->rowCount(), 2);
        endEditing(host.lines->itemEdit(1), true, t);
        // Return in the last row's item cell appends row 3.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(host.cell(2, 0), QString("3"));
        // Return that chooses from the pop-up is no Return in the cell.
        pick(host.lines->itemEdit(2), "nu", "Nut");
        QCOMPARE(t->rowCount(), 3);
        // The pop-up choice fills once but appends no row, even on the last row.
        QCOMPARE(fills, 1);
    }

    // A stored unit is shown as the list's entry whatever its letter case;
    // only a unit the list lacks is added to the row's combo.
    void loadedUnitIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("entries");
        // UNIT_LIST has 17 entries; a stored unit matching one of them in any letter case adds
        // none.
        QTest::newRow("kgs") << "kgs" << "Kgs" << 17;
        QTest::newRow("KGS") << "KGS" << "Kgs" << 17;
        QTest::newRow("Kgs") << "Kgs" << "Kgs" << 17;
        // A unit outside the list is added, making 18.
        QTest::newRow("outside the list") << "Tonne" << "Tonne" << 18;
    }
    void loadedUnitIgnoresLetterCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, entries);
        int names = 0, fills = 0;
        Host host(kUntaxed, &names, &fills);
        host.lines->loadRows({{"Bolt", {}, "1.000", stored, "2.000", {}, {}, {}}});
        QCOMPARE(host.lines->combo(0, C::Unit)->currentText(), shown);
        QCOMPARE(host.lines->combo(0, C::Unit)->count(), entries);
        // lines() reports the list's spelling, not the stored one.
        QCOMPARE(host.lines->lines().at(0).unit, shown);
    }

    // The window goes while a typed name still has the focus: the cell's
    // last signals reach nothing of it.
    void closingWithANameBeingTypedReachesNothing()
    {
        int names = 0, fills = 0;
        auto *host = new Host(kUntaxed, &names, &fills);
        host->show();
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host));
        QLineEdit *edit = host->lines->itemEdit(0);
        edit->setFocus();
        QTest::keyClicks(edit, "Bolt");
        // The pop-up is hidden so only the edit holds the typed name when the window goes.
        edit->completer()->popup()->hide();
        QPointer<QTableWidget> table = host->table;
        delete host;
        // The table was a child of the host and went with it.
        QVERIFY(table.isNull());
        // Losing focus while the window was torn down asked for no fill.
        QCOMPARE(fills, 0);
    }
};

KORVANE_TEST(TestLineTable)
#include "tst_line_table.moc"
