/*
 * Tests the opening-balance field and save_opening_btn on the three statement windows. Each test
 * starts from a reset database with the clock fixed at 10:00 on kToday. It builds a PartyFixture
 * whose party opens at 500 before the window, so the party is in the combo, records every message
 * box with PromptRecorder and reads the saved value back with storedOpening. The tests cover
 * saving without a party, values saved as typed, text refused as no number, one value shared by
 * both supplier windows, a party deleted while the window is open and a write the database
 * refuses.
 */
#include "common/clock.h"
#include "statement_window.h"
#include "support/recorders.h"
#include "support/testregistry.h"

using namespace StatementTest;

class TestOpeningBalance : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void withoutAPartyWarns_data() { addTwinRows(); }
    void withoutAPartyWarns()
    {
        QFETCH(Twin, twin);
        const PartyFixture f(twin);
        PromptRecorder prompts;
        const Window win(twin, f.year);
        // No party is picked before the save.
        win.opening()->setText("900");
        win.click("save_opening_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, QString("Opening Balance"));
        QCOMPARE(prompts.last().text, QString(twin == Twin::Customer ? "Please select a customer first."
                                                                      : "Please select a supplier first."));
        // The stored 500 is left as it was.
        QCOMPARE(f.stored().toDouble(), 500.0);
    }

    // Empty stores 0 and a negative value is stored as typed; neither gives
    // an opening line. The supplier twins build the ledger again after a
    // save; the customer statement leaves its ledger as it was.
    void savesAsTyped_data()
    {
        QTest::addColumn<Twin>("twin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        for (Twin twin : {Twin::Customer, Twin::Supplier, Twin::Outsource}) {
            const QString name = twinName(twin);
            QTest::newRow(qPrintable(name + ", empty")) << twin << "" << 0.0;
            QTest::newRow(qPrintable(name + ", negative")) << twin << "-250" << -250.0;
            QTest::newRow(qPrintable(name + ", decimals and blanks")) << twin << " 1500.10 " << 1500.1;
        }
    }
    void savesAsTyped()
    {
        QFETCH(Twin, twin);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        const PartyFixture f(twin);
        PromptRecorder prompts;
        const Window win(twin, f.year);
        win.pick(f.name);
        win.click("show_btn");
        // Show puts the opening line first, with its 500 in the debit column 3.
        QCOMPARE(win.row(0).at(1), QString("Opening Balance"));
        QCOMPARE(win.row(0).at(3), QString("500.00"));
        const QList<QStringList> before = win.rows();

        win.opening()->setText(typed);
        win.click("save_opening_btn");
        QCOMPARE(prompts.count(), 1);
        // A successful save gives one information box.
        QCOMPARE(prompts.last().kind, PromptRequest::Information);
        QCOMPARE(prompts.last().title, QString("Opening Balance"));
        QCOMPARE(prompts.last().text, QString("Opening balance saved."));
        QCOMPARE(f.stored().toDouble(), stored);
        QCOMPARE(win.opening()->text(), typed); // the field keeps what was typed

        if (twin == Twin::Customer) {
            // Only the customer statement needs Show again to see the saved value.
            QCOMPARE(win.rows(), before);
            win.click("show_btn");
        }
        // Only the decimals row is above zero, and it shows 1500.10. Empty (stored as 0) and -250
        // drop the opening line, so there is one row fewer and the invoice comes first.
        if (stored > 0) {
            QCOMPARE(win.row(0).at(3), QString("1500.10"));
        } else {
            QCOMPARE(win.table()->rowCount(), before.size() - 1);
            QCOMPARE(win.row(0).at(1), QString("Invoice"));
        }

        // The next party change shows the stored value with 2 decimals.
        win.combo()->setCurrentIndex(0);
        // Moving to index 0 first makes this pick a real change, which the window answers by
        // reloading the field.
        win.pick(f.name);
        // The value is formatted with 2 decimals: 0 shows 0.00, -250 shows -250.00 and 1500.1
        // shows 1500.10.
        QCOMPARE(win.opening()->text(), QString::number(stored, 'f', 2));
    }

    // Read as 0, such text would wipe the stored balance: it is refused.
    void refusesTextThatIsNotANumber_data()
    {
        QTest::addColumn<Twin>("twin");
        QTest::addColumn<QString>("typed");
        for (Twin twin : {Twin::Customer, Twin::Supplier, Twin::Outsource})
            for (const char *typed : {"abc", "1,500.00"})
                QTest::newRow(qPrintable(twinName(twin) + ", " + typed)) << twin << QString(typed);
    }
    void refusesTextThatIsNotANumber()
    {
        QFETCH(Twin, twin);
        QFETCH(QString, typed);
        const PartyFixture f(twin);
        PromptRecorder prompts;
        const Window win(twin, f.year);
        win.pick(f.name);
        win.click("show_btn");
        const QList<QStringList> before = win.rows();
        win.opening()->setText(typed);
        win.click("save_opening_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, QString("Opening Balance"));
        QVERIFY(prompts.last().text.contains("number"));
        QCOMPARE(f.stored().toDouble(), 500.0);
        // Nothing is rebuilt after the refusal.
        QCOMPARE(win.rows(), before);
    }

    // The supplier and the outsourcing statements keep one value.
    void suppliersShareOneValue()
    {
        const PartyFixture f(Twin::Supplier);
        PromptRecorder prompts;
        const Window outsourcing(Twin::Outsource, f.year);
        outsourcing.pick(f.name);
        outsourcing.opening()->setText("725.5");
        outsourcing.click("save_opening_btn");
        // Exactly one information box means the save succeeded.
        QCOMPARE(prompts.dump(), QString("information Opening Balance: Opening balance saved."));

        const Window supplier(Twin::Supplier, f.year);
        supplier.pick(f.name);
        // The supplier window reads the value the outsourcing one saved, printed with 2 decimals.
        QCOMPARE(supplier.opening()->text(), QString("725.50"));
        supplier.opening()->setText("10");
        supplier.click("save_opening_btn");
        // Going back to index 0 makes picking the party reload the value the supplier window
        // saved.
        outsourcing.combo()->setCurrentIndex(0);
        outsourcing.pick(f.name);
        QCOMPARE(outsourcing.opening()->text(), QString("10.00"));
    }

    // A party removed while the window was open: nothing was saved, so no
    // success is reported.
    void partyGoneIsAnError()
    {
        const PartyFixture f(Twin::Customer);
        PromptRecorder prompts;
        const Window win(Twin::Customer, f.year);
        win.pick(f.name);
        // Both tables are emptied after the pick, so the window still holds the party's id.
        TEST_EXEC("DELETE FROM invoices");
        TEST_EXEC("DELETE FROM customers");
        win.opening()->setText("900");
        win.click("save_opening_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Critical);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY(prompts.last().text.startsWith("Failed to save:\n"));
        // No box is titled Opening Balance, so no success message came through.
        QCOMPARE(prompts.countOf("Opening Balance"), 0);
    }

    void failedUpdateShowsTheDriversText()
    {
        const PartyFixture f(Twin::Supplier);
        // Every UPDATE on suppliers now fails with this text, which the error box must carry.
        QVERIFY(TestDb::refuseWrites("suppliers", "UPDATE", "balances are frozen"));
        PromptRecorder prompts;
        const Window win(Twin::Supplier, f.year);
        win.pick(f.name);
        win.opening()->setText("900");
        win.click("save_opening_btn");
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Critical);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.startsWith("Failed to save:\n"), qPrintable(prompts.dump()));
        QVERIFY2(prompts.last().text.contains("balances are frozen"), qPrintable(prompts.dump()));
        QCOMPARE(win.table()->rowCount(), 0); // no ledger built after a failure
        // The refused write leaves 500 stored.
        QCOMPARE(f.stored().toDouble(), 500.0);
    }
};

KORVANE_TEST(TestOpeningBalance)
#include "tst_opening_balance.moc"
