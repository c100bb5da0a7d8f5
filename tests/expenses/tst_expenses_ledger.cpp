/*
 * Exercises the expenses ledger window end to end: the generated form, the opening state, checks
 * on heading and amount, saving, and listing by period and heading with a running balance. It also
 * covers filling the form from a selected row, edits in cells, deleting, and entries removed
 * through another connection. init resets the database and fixes the clock at kToday 10:00 before
 * each slot. Dialogs are captured by a PromptRecorder, mostly made after the window's first
 * listing. Entries go in through addExpense, and TestDb reads back what the window wrote.
 */
#include "common/clock.h"
#include "ledger_window.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "ui_expenses_ledger.h"

#include <QCompleter>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>

using namespace LedgerTest;

class TestExpensesLedger : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        // With the clock fixed, the form's date and the default period end on 14 December 2026.
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Checks the generated Ui class on a bare QMainWindow, without the ledger's own code: texts,
    // font, radio states, empty table and combo, the button bar and the tab order.
    void formAsBuilt()
    {
        QMainWindow window;
        Ui::expenses_ledger ui;
        ui.setupUi(&window);
        QCOMPARE(window.objectName(), QString("expenses_ledger"));
        QCOMPARE(window.windowTitle(), QString("MainWindow"));
        QCOMPARE(ui.label->text(), QString("Expenses Entry"));
        QCOMPARE(ui.label->font().pointSize(), 22);
        QVERIFY(ui.label->font().bold());
        QVERIFY(!ui.debit_radio->isChecked());
        QVERIFY(!ui.credit_radio->isChecked());
        // The form has no table columns; the seven seen in opening are added by the ledger itself.
        QCOMPARE(ui.expenses_table->columnCount(), 0);
        QCOMPARE(ui.heading_filter_combo->count(), 0);

        // The bar, left to right, with the look of each button.
        QMap<int, QString> bar;
        // Each button's column in gridLayout_2 is the map key, so bar.values() comes out left to
        // right whatever order the buttons are listed in. The colour is read from the hex code in
        // each style sheet.
        for (QPushButton *b : {ui.edit_btn, ui.update_btn, ui.print_btn, ui.delete_btn, ui.close_btn}) {
            int row = 0, column = 0, rows = 0, columns = 0;
            ui.gridLayout_2->getItemPosition(ui.gridLayout_2->indexOf(b), &row, &column, &rows, &columns);
            const QString style = b->styleSheet();
            const QString colour = style.contains("#107c41")   ? "green"
                                   : style.contains("#6b7280") ? "grey"
                                   : style.contains("#0284c7") ? "blue"
                                                               : "?";
            bar.insert(column, b->text() + ' ' + colour);
        }
        QCOMPARE(bar.values(), QStringList({"Edit blue", "Update blue", "Print green",
                                            "Delete blue", "Close grey"}));

        // Keyboard focus follows the order the widgets were made in.
        QStringList chain;
        // Walks the focus chain once round, skipping widgets without tab focus and Qt's own "qt_"
        // children; only the first six names are compared.
        for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().startsWith("qt_"))
                chain << w->objectName();
        QCOMPARE(chain.mid(0, 6), QStringList({"delete_btn", "edit_btn", "close_btn", "update_btn",
                                               "print_btn", "save_btn"}));

        // setupUi keeps a name the window already has, so "mine" stays.
        QMainWindow named;
        named.setObjectName("mine");
        Ui::expenses_ledger other;
        other.setupUi(&named);
        QCOMPARE(named.objectName(), QString("mine"));
    }

    // Opening state for the year starting 1 April 2026, with today 14 December 2026: From is the
    // year start, and To and the entry date are today.
    void opening()
    {
        Window l;
        QCOMPARE(l.date("from_date_edit")->date(), QDate(2026, 4, 1));
        QCOMPARE(l.date("to_date_edit")->date(), kToday);
        QCOMPARE(l.date("date_edit")->date(), kToday);
        QVERIFY(l.date("date_edit")->calendarPopup());
        QVERIFY(l.radio("debit_radio")->isChecked());
        for (const char *total : {"total_debit_lbl", "total_credit_lbl", "balance_lbl"})
            QCOMPARE(l.label(total), QString("0.00"));
        QVERIFY(l.get<QLabel>("edit_label")->isHidden());
        QVERIFY(!l.get<QWidget>("update_btn")->isEnabled());
        QVERIFY(!l.get<QWidget>("delete_btn")->isEnabled());
        QCOMPARE(l.filterItems(), QStringList({"All Headings"}));

        QTableWidget *t = l.table();
        QStringList headers;
        QList<int> widths;
        for (int c = 0; c < t->columnCount(); ++c) {
            headers << t->horizontalHeaderItem(c)->text();
            widths << t->columnWidth(c);
        }
        QCOMPARE(headers, QStringList({"SL No", "Date", "Heading", "Details", "Debit", "Credit", "Balance"}));
        // Details stretches, so its width depends on the window and is left out before comparing.
        widths.removeAt(3); // "Details" takes what is left
        QCOMPARE(widths, QList<int>({60, 100, 140, 110, 110, 120}));
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Upper-cased as typed, and the cursor goes to the end.
        QLineEdit *heading = l.edit("heading_edit");
        heading->setFocus();
        QTest::keyClicks(heading, "office rent");
        QCOMPARE(heading->text(), QString("OFFICE RENT"));
        // "x" typed at position 3 goes after "OFF", and the cursor then jumps to the end, 12,
        // which is the old 11 characters plus one.
        heading->setCursorPosition(3);
        QTest::keyClicks(heading, "x");
        QCOMPARE(heading->text(), QString("OFFXICE RENT"));
        QCOMPARE(heading->cursorPosition(), 12);
        l.edit("details_edit")->setText("paid in cash");
        // setText is upper-cased too, not only typing.
        QCOMPARE(l.edit("details_edit")->text(), QString("PAID IN CASH"));

        // Without its year the period starts a month back.
        Window none(999);
        // Year 999 was never added, so From falls back to one month before 14 December 2026.
        QCOMPARE(none.date("from_date_edit")->date(), QDate(2026, 11, 14));
    }

    // Each row gives the amount and heading, the warning after Save on a fresh form, and the
    // warning after Update on the selected TEA row. For a blank heading or a zero, empty or
    // negative amount, Update gives the generic "Please fill all fields."; texts that are not
    // numbers or are too large give the same message at both.
    void refusedFields_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("onSave");
        QTest::addColumn<QString>("onUpdate");
        const QString fill = "Please fill all fields.";
        QTest::newRow("blank heading") << "   " << "100" << "Please enter heading." << fill;
        for (const char *amount : {"", "0", "-5"})
            QTest::newRow(qPrintable(QString("amount '%1'").arg(amount)))
                << "RENT" << amount << "Please enter a valid amount." << fill;
        // A text that is no number, or too large to compute with, is refused
        // naming the field, at save and at update alike.
        const QString noNumber = "Amount: \"%1\" is not a number.\nNothing was saved.";
        const QString tooLarge = "Amount: \"%1\" is too large; at most 10000000000000.\n"
                                 "Nothing was saved.";
        for (const char *amount : {"2,500", "abc", "inf", "nan", "1e999"})
            QTest::newRow(qPrintable(QString("amount '%1'").arg(amount)))
                << "RENT" << amount << noNumber.arg(amount) << noNumber.arg(amount);
        // Both amounts lie just above the 1e13 ceiling, which savingEntries shows is itself
        // accepted.
        for (const char *amount : {"1e20", "10000000000000.01"})
            QTest::newRow(qPrintable(QString("amount '%1'").arg(amount)))
                << "RENT" << amount << tooLarge.arg(amount) << tooLarge.arg(amount);
    }

    void refusedFields()
    {
        QFETCH(QString, heading);
        QFETCH(QString, amount);
        QFETCH(QString, onSave);
        QFETCH(QString, onUpdate);
        Window l;
        addExpense(l.fyId, kToday, "TEA", 40, 0);
        l.click("show_btn");
        PromptRecorder prompts;

        l.fill(heading, amount);
        l.click("save_btn");
        l.clickCell(0);
        l.fill(heading, amount);
        l.click("update_btn");
        // Both refusals appear in order as warnings titled "Error". The amount field keeps the
        // typed text, and neither an expense nor a heading is stored.
        QCOMPARE(prompts.dump(), "warning Error: " + onSave + "\nwarning Error: " + onUpdate);
        QCOMPARE(l.edit("amount_edit")->text(), amount);
        QCOMPARE(expenseCount(), 1);
        QCOMPARE(TestDb::scalar("SELECT heading || ' ' || debit_amount FROM expenses").toString(),
                 QString("TEA 40"));
        QCOMPARE(TestDb::scalar("SELECT COUNT(*) FROM expense_headings").toInt(), 0);
    }

    void nothingSelected()
    {
        Window l;
        addExpense(l.fyId, kToday, "TEA", 40, 0);
        l.click("show_btn");
        PromptRecorder prompts;
        // Update and Delete start disabled until a row is selected, so they are enabled here to
        // reach the check for a missing selection; Edit needs no enabling.
        for (const char *button : {"update_btn", "delete_btn", "edit_btn"}) {
            l.get<QWidget>(button)->setEnabled(true); // Update and Delete wait for a row
            l.click(button);
        }
        QCOMPARE(prompts.dump(), QString("warning Error: Please select a row to update.\n"
                                         "warning Error: Please select a row to delete.\n"
                                         "warning Error: Please select a row to edit."));
        QVERIFY(l.get<QLabel>("edit_label")->isHidden());
    }

    void savingEntries()
    {
        Window l;
        PromptRecorder prompts;
        // The apostrophe and the "%1" must come back unchanged, both in the stored row and in the
        // details completer.
        l.fill("O'BRIEN TRAVELS", "12345.67", /*credit=*/true, "%1 ADVANCE");
        l.click("save_btn");
        QCOMPARE(prompts.dump(), QString("information Saved: Expense saved successfully."));
        // The entry takes today's date from the date field, and the debit side is stored as 0.
        QCOMPARE(TestDb::scalar("SELECT concat_ws('|', date, heading, details, debit_amount, "
                                "credit_amount, fy_id) FROM expenses")
                     .toString(),
                 "2026-12-14|O'BRIEN TRAVELS|%1 ADVANCE|0|12345.67|" + QString::number(l.fyId));
        QCOMPARE(l.column(2), QStringList({"O'BRIEN TRAVELS"}));
        // A credit shows green in column 5 and leaves the debit cell empty. The balance, credit
        // minus debit so far, is 12345.67 and also green.
        QCOMPARE(l.shown(0, 5), QString("12345.67 green"));
        QCOMPARE(l.cell(0, 4), QString());
        QCOMPARE(l.shown(0, 6), QString("12345.67 green"));
        // The form is cleared for the next entry.
        QCOMPARE(l.edit("heading_edit")->text(), QString());
        QCOMPARE(l.edit("amount_edit")->text(), QString());
        QVERIFY(l.radio("debit_radio")->isChecked());

        // Blanks around the amount are allowed; a second entry under one heading.
        l.date("date_edit")->setDate(QDate(2026, 12, 1));
        // The lower-case heading is upper-cased into the existing one, so expense_headings still
        // holds a single name.
        l.fill("o'brien travels", " 250.5 ");
        l.click("save_btn");
        QCOMPARE(TestDb::scalar("SELECT debit_amount::text FROM expenses WHERE credit_amount = 0").toString(),
                 QString("250.5"));
        QCOMPARE(TestDb::scalar("SELECT string_agg(name, ',') FROM expense_headings").toString(),
                 QString("O'BRIEN TRAVELS"));
        QCOMPARE(l.filterItems(), QStringList({"All Headings", "O'BRIEN TRAVELS"}));
        // The second entry's empty details add nothing, so the completer lists one text.
        auto *model = l.edit("details_edit")->completer()->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QString("%1 ADVANCE"));

        // After a save the filter is back on all headings.
        addExpense(l.fyId, kToday, "TEA", 40, 0);
        l.chooseFilter("O'BRIEN TRAVELS");
        l.click("show_btn");
        // With the filter on O'BRIEN TRAVELS, only its two entries show, in date order, with dates
        // as dd-MM-yyyy.
        QCOMPARE(l.column(1), QStringList({"01-12-2026", "14-12-2026"}));
        l.fill("TEA", "10");
        l.click("save_btn");
        // After the TEA save, the filter is on all headings again. The rows follow date, then id:
        // 1 December, then 14 December, then the two TEA entries of 14 December.
        QCOMPARE(l.filter()->currentText(), QString("All Headings"));
        QCOMPARE(l.column(2), QStringList({"O'BRIEN TRAVELS", "O'BRIEN TRAVELS", "TEA", "TEA"}));
        QCOMPARE(l.column(0), QStringList({"1", "2", "3", "4"}));

        // The largest amount a save takes.
        l.fill("RENT", "10000000000000");
        l.click("save_btn");
        // Exactly 1e13 is stored; refusedFields shows that 10000000000000.01 is refused.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM expenses WHERE debit_amount = 1e13").toInt(), 1);
    }

    // Only entries of the window's year whose date lies between From and To inclusive are listed,
    // ordered by date then id, and the balance starts from the first listed row.
    void periodYearAndBalance()
    {
        Window l;
        const int other = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        addExpense(other, QDate(2026, 5, 1), "RENT", 999, 0);
        addExpense(l.fyId, QDate(2026, 4, 30), "RENT", 999, 0);   // before From
        addExpense(l.fyId, QDate(2026, 6, 1), "RENT", 100, 0);    // on From
        addExpense(l.fyId, QDate(2026, 6, 10), "TEA", 50, 0);
        addExpense(l.fyId, QDate(2026, 6, 10), "SALE", 0, 120);   // same date: id order
        addExpense(l.fyId, QDate(2026, 6, 30), "SALE", 0, 30);    // on To
        addExpense(l.fyId, QDate(2026, 7, 1), "RENT", 999, 0);    // after To
        l.date("from_date_edit")->setDate(QDate(2026, 6, 1));
        l.date("to_date_edit")->setDate(QDate(2026, 6, 29));
        l.click("show_btn");
        QCOMPARE(l.column(2), QStringList({"RENT", "TEA", "SALE"}));
        QCOMPARE(l.column(1), QStringList({"01-06-2026", "10-06-2026", "10-06-2026"}));
        QCOMPARE(l.shown(0, 4), QString("100.00 red"));
        QCOMPARE(l.cell(0, 5), QString());
        QStringList balances;
        for (int r = 0; r < 3; ++r)
            balances << l.shown(r, 6);
        // The balance is credit minus debit, running: -100, then -150 after TEA's 50, then -30
        // after SALE's credit of 120; negative values show red.
        QCOMPARE(balances, QStringList({"-100.00 red", "-150.00 red", "-30.00 red"}));
        // Totals: debit 100 + 50 = 150, credit 120, and balance 120 - 150 = -30, with the label
        // styled red.
        QCOMPARE(l.label("total_debit_lbl"), QString("150.00"));
        QCOMPARE(l.label("total_credit_lbl"), QString("120.00"));
        QCOMPARE(l.label("balance_lbl"), QString("-30.00"));
        QVERIFY(l.get<QLabel>("balance_lbl")->styleSheet().startsWith("color: red;"));

        l.date("to_date_edit")->setDate(QDate(2026, 6, 30));
        l.click("show_btn");
        // Moving To to 30 June brings in the SALE credit of 30, so -30 + 30 = 0.00, which shows
        // green, as does the balance label.
        QCOMPARE(l.shown(3, 6), QString("0.00 green"));
        QCOMPARE(l.label("balance_lbl"), QString("0.00"));
        QCOMPARE(l.get<QLabel>("balance_lbl")->styleSheet(),
                 QString("color: green; font-weight: bold; background-color: white; padding: 2px;"));
    }

    // The filter lists the saved headings sorted after "All Headings", and an entry matches only
    // its exact heading text.
    void headingFilterAndReset()
    {
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        for (const char *h : {"RENT", "RENT DEPOSIT", "O'BRIEN TRAVELS"})
            TEST_EXEC("INSERT INTO expense_headings (name) VALUES (:n)", {{"n", h}});
        addExpense(fy, QDate(2026, 5, 1), "RENT", 10, 0);
        addExpense(fy, QDate(2026, 5, 2), "RENT DEPOSIT", 20, 0);
        addExpense(fy, QDate(2026, 5, 3), "O'BRIEN TRAVELS", 30, 0);
        addExpense(fy, QDate(2026, 5, 4), "rent", 40, 0);
        Window fresh(fy);
        QCOMPARE(fresh.filterItems(), QStringList({"All Headings", "O'BRIEN TRAVELS", "RENT", "RENT DEPOSIT"}));
        // A newly opened window lists its period at once, without Show: all four May entries.
        QCOMPARE(fresh.table()->rowCount(), 4);
        fresh.chooseFilter("RENT");
        fresh.click("show_btn");
        // Only the entry headed exactly "RENT" shows: "RENT DEPOSIT" is not matched as a prefix,
        // and the lower-case "rent" entry is not matched either.
        QCOMPARE(fresh.column(4), QStringList({"10.00"}));
        QCOMPARE(fresh.label("balance_lbl"), QString("-10.00"));
        fresh.chooseFilter("O'BRIEN TRAVELS");
        fresh.click("show_btn");
        QCOMPARE(fresh.column(4), QStringList({"30.00"}));

        fresh.clickCell(0);
        // Reset puts the filter back on all headings, sets From to a month before today rather
        // than the year start, and sets To to today. It also empties the table, clears the form
        // and disables Update.
        fresh.click("reset_btn");
        QCOMPARE(fresh.filter()->currentIndex(), 0);
        QCOMPARE(fresh.date("from_date_edit")->date(), QDate(2026, 11, 14));
        QCOMPARE(fresh.date("to_date_edit")->date(), kToday);
        QCOMPARE(fresh.table()->rowCount(), 0);
        QCOMPARE(fresh.edit("heading_edit")->text(), QString());
        QVERIFY(!fresh.get<QWidget>("update_btn")->isEnabled());
    }

    void selectSaveCopyAndUpdate()
    {
        Window l;
        const int rent = addExpense(l.fyId, QDate(2026, 5, 1), "RENT", 0, 500, "MAY");
        const int tea = addExpense(l.fyId, QDate(2026, 5, 2), "TEA", 40, 0);
        l.click("show_btn");
        PromptRecorder prompts;

        // A credit row fills the credit choice and its amount.
        l.clickCell(0, 3);
        QCOMPARE(l.date("date_edit")->date(), QDate(2026, 5, 1));
        QCOMPARE(l.edit("heading_edit")->text(), QString("RENT"));
        QCOMPARE(l.edit("details_edit")->text(), QString("MAY"));
        QVERIFY(l.radio("credit_radio")->isChecked());
        // The amount is filled with two decimals, as the table shows it.
        QCOMPARE(l.edit("amount_edit")->text(), QString("500.00"));
        QVERIFY(l.get<QWidget>("update_btn")->isEnabled());

        // Save with a row selected makes a new entry.
        l.click("save_btn");
        // The copy is a third entry, listed after the original RENT because both share 1 May and
        // its id is higher.
        QCOMPARE(expenseCount(), 3);
        QCOMPARE(l.column(2), QStringList({"RENT", "RENT", "TEA"}));

        // Row 2 is TEA, dated 2 May, after both RENT rows. Update changes only the selected entry:
        // heading CANTEEN, debit 45.5.
        l.clickCell(2);
        QVERIFY(l.radio("debit_radio")->isChecked());
        l.edit("heading_edit")->setText("canteen");
        l.edit("amount_edit")->setText("45.5");
        l.click("update_btn");
        QCOMPARE(prompts.last().title, QString("Updated"));
        QCOMPARE(prompts.last().text, QString("Expense updated successfully."));
        QCOMPARE(TestDb::scalar("SELECT heading || ' ' || debit_amount || ' ' || credit_amount "
                                "FROM expenses WHERE id = :id", {{"id", tea}}).toString(),
                 QString("CANTEEN 45.5 0"));
        QCOMPARE(TestDb::scalar("SELECT heading || ' ' || credit_amount FROM expenses WHERE id = :id",
                                {{"id", rent}}).toString(),
                 QString("RENT 500"));
        // The new heading from Update is not added to the filter, the form is cleared, and Update
        // is disabled again.
        QVERIFY(!l.filterItems().contains("CANTEEN"));
        QCOMPARE(l.edit("heading_edit")->text(), QString());
        QVERIFY(!l.get<QWidget>("update_btn")->isEnabled());
    }

    // Edit mode lets a double click open a cell editor. A change in a cell reaches the database
    // only through the form and Update.
    void editModeCells()
    {
        Window l;
        const int tea = addExpense(l.fyId, QDate(2026, 5, 2), "TEA", 40, 0);
        l.click("show_btn");
        PromptRecorder prompts;
        l.clickCell(0);
        l.click("edit_btn");
        QLabel *notice = l.get<QLabel>("edit_label");
        QVERIFY(!notice->isHidden());
        QCOMPARE(notice->text(), QString("⚠ Edit Mode — Double click cell to edit"));
        QCOMPARE(notice->styleSheet(), QString("color: red; font-weight: bold;"));

        const auto editCell = [&l](int column, const QString &text) {
            // A double click as the mouse makes it: a click, then the second press.
            QTableWidget *t = l.table();
            const QPoint at = t->visualItemRect(t->item(0, column)).center();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
            QLineEdit *editor = nullptr;
            for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    editor = e;
            QVERIFY2(editor, "no cell editor opened");
            editor->setText(text);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the delegate commits on a queued call
        };
        editCell(4, "75.25");
        // The edited cell keeps the text as typed. Show reloads from the database, which still
        // holds 40.
        QCOMPARE(l.cell(0, 4), QString("75.25"));
        l.click("show_btn"); // reloading drops the edit
        QCOMPARE(l.cell(0, 4), QString("40.00"));

        editCell(2, "SNACKS");
        l.clickCell(0, 1);
        // Selecting the row copies the heading edited in its cell into the form, so Update stores
        // SNACKS and then leaves edit mode.
        QCOMPARE(l.edit("heading_edit")->text(), QString("SNACKS"));
        l.click("update_btn");
        QCOMPARE(TestDb::scalar("SELECT heading FROM expenses WHERE id = :id", {{"id", tea}}).toString(),
                 QString("SNACKS"));
        QVERIFY(notice->isHidden());
        QCOMPARE(l.table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void deleting()
    {
        Window l;
        addExpense(l.fyId, QDate(2026, 5, 1), "RENT", 10, 0);
        addExpense(l.fyId, QDate(2026, 5, 2), "TEA", 40, 0);
        l.click("show_btn");
        PromptRecorder prompts;
        l.clickCell(1);
        // A No answer keeps the entry, the listed rows and the filled form.
        prompts.answerButton(QMessageBox::No);
        l.click("delete_btn");
        QCOMPARE(prompts.dump(), QString("question Delete: Are you sure you want to delete this expense?"));
        QCOMPARE(expenseCount(), 2);
        QCOMPARE(l.table()->rowCount(), 2);
        QCOMPARE(l.edit("heading_edit")->text(), QString("TEA"));

        prompts.clear();
        // With no answer queued this time, the confirmation goes ahead. "Deleted" follows, the
        // list reloads and the form is cleared.
        l.click("delete_btn");
        QCOMPARE(prompts.titles(), QStringList({"Delete", "Deleted"}));
        QCOMPARE(prompts.last().text, QString("Expense deleted successfully."));
        QCOMPARE(l.column(2), QStringList({"RENT"}));
        QCOMPARE(TestDb::scalar("SELECT string_agg(heading, ',') FROM expenses").toString(), QString("RENT"));
        QCOMPARE(l.edit("heading_edit")->text(), QString());
    }

    // Another workstation deleted the entry after it was listed here.
    void entryDeletedElsewhere()
    {
        Window l;
        const int rent = addExpense(l.fyId, QDate(2026, 5, 1), "RENT", 10, 0);
        const int tea = addExpense(l.fyId, QDate(2026, 5, 2), "TEA", 40, 0);
        l.click("show_btn");
        PromptRecorder prompts;
        const QString gone("warning Error: This expense no longer exists; it may have been deleted "
                           "on another workstation.");

        l.clickCell(1);
        // The entry is deleted through TestDb::other(), away from the window. Update then warns
        // that the entry is gone, reloads the list and disables Update.
        TEST_EXEC("DELETE FROM expenses WHERE id = :id", {{"id", tea}}, TestDb::other());
        l.edit("amount_edit")->setText("45");
        l.click("update_btn");
        QCOMPARE(prompts.dump(), gone);
        QCOMPARE(l.column(2), QStringList({"RENT"}));
        QCOMPARE(expenseCount(), 1);
        QVERIFY(!l.get<QWidget>("update_btn")->isEnabled());

        prompts.clear();
        l.clickCell(0);
        TEST_EXEC("DELETE FROM expenses WHERE id = :id", {{"id", rent}}, TestDb::other());
        l.click("delete_btn");
        // Delete asks first, then finds the entry gone, gives the same warning and reloads a list
        // that is now empty.
        QCOMPARE(prompts.dump(), "question Delete: Are you sure you want to delete this expense?\n" + gone);
        QCOMPARE(l.table()->rowCount(), 0);
    }

    // The expense refused: its new heading is not kept either, and the form stays.
    void refusedSaveKeepsNoHeading()
    {
        Window l;
        // Inserts into expenses are rejected with this message, and the error shown must carry the
        // database's text.
        QVERIFY(TestDb::refuseInserts("expenses", "expenses are closed"));
        PromptRecorder prompts;
        l.fill("STATIONERY", "99");
        l.click("save_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("expenses are closed"), qPrintable(prompts.dump()));
        // No heading is stored, the form keeps STATIONERY for another try, and the filter gains
        // nothing.
        QCOMPARE(TestDb::scalar("SELECT COUNT(*) FROM expense_headings").toInt(), 0);
        QCOMPARE(l.edit("heading_edit")->text(), QString("STATIONERY"));
        QCOMPARE(l.filterItems(), QStringList({"All Headings"}));
    }
};

KORVANE_TEST(TestExpensesLedger)
#include "tst_expenses_ledger.moc"
