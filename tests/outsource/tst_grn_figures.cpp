/*
 * Runs table-driven checks of the GrnFigures functions, which work out a line's balance and the
 * status of a receipt or a challan without a database. A Row holds a name, the issued quantity,
 * what was received earlier, and the received and rejected quantities typed now. issuedOf reads
 * the issued figure from text carrying a unit, and quantity reads typed text. The data show that
 * letters, infinity and empty cells count as 0, and that a balance may go below 0.
 */
#include "outsource/grn_figures.h"
#include "support/testregistry.h"

#include <QTest>

using GrnFigures::Row;

class TestGrnFigures : public QObject {
    Q_OBJECT

private slots:
    void balance_data()
    {
        QTest::addColumn<QString>("issued");
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("status");

        // The balance is issued less earlier, received and rejected: 100 − 60 − 30 − 10 = 0, so
        // the receipt is Full.
        QTest::newRow("all taken in") << "100.000 Nos" << "60" << "30" << "10" << 0.0 << "Full";
        // 100 − 60 − 50 = −10: over-receipt keeps the negative balance and still counts as Full.
        QTest::newRow("over-received") << "100.000 Nos" << "60" << "50" << "0" << -10.0 << "Full";
        QTest::newRow("some left") << "100.000 Nos" << "0" << "80" << "0" << 20.0 << "Partial";
        QTest::newRow("rejected only") << "100.000 Kgs" << "0" << "0" << "20" << 80.0 << "Partial";
        // "abc" is read as 0, giving 100 − 60 − 0 − 10 = 30, which is Partial.
        QTest::newRow("letters count 0") << "100.000 Nos" << "60" << "abc" << "10" << 30.0
                                         << "Partial";
        // inf is read as 0 like letters, so 100 − 60 − 0 − 40 = 0 and the receipt is Full.
        QTest::newRow("infinity counts 0") << "100.000 Nos" << "60" << "inf" << "40" << 0.0
                                           << "Full";
        // With every cell empty all four figures are 0, so the balance is 0 and the receipt is
        // Full.
        QTest::newRow("empty cells") << "" << "" << "" << "" << 0.0 << "Full";
        // Tenths of a kilogram must cancel to a 0 balance and a Full status.
        QTest::newRow("decimals to the gram") << "1.000 Kgs" << "0.1" << "0.2" << "0.7" << 0.0
                                              << "Full";
    }
    void balance()
    {
        QFETCH(QString, issued);
        QFETCH(QString, earlier);
        QFETCH(QString, received);
        QFETCH(QString, rejected);
        QFETCH(double, balance);
        QFETCH(QString, status);
        // The issued text carries its unit, as in "100.000 Nos"; the other three figures are read
        // as typed.
        const Row row{"BRACKET", GrnFigures::issuedOf(issued), GrnFigures::quantity(earlier),
                      GrnFigures::quantity(received), GrnFigures::quantity(rejected)};
        QCOMPARE(GrnFigures::balance(row), balance);
        // A receipt of this single row takes the expected status of each case.
        QCOMPARE(GrnFigures::receiptStatus({row}), status);
    }

    // The first row with something open decides; quantities above 0 let a save go on.
    void rowsTogether()
    {
        // Balances are 0, 40 and 10 in turn; the untouched row has nothing typed.
        const Row full{"A", 100, 0, 100, 0};
        const Row open{"B", 50, 0, 10, 0};
        const Row untouched{"C", 10, 0, 0, 0};
        QCOMPARE(GrnFigures::receiptStatus({full, open}), QString("Partial"));
        QCOMPARE(GrnFigures::receiptStatus({full}), QString("Full"));
        QVERIFY(GrnFigures::hasQuantity({untouched, open}));
        // A negative received does not count as a quantity, so this pair has none.
        QVERIFY(!GrnFigures::hasQuantity({untouched, Row{"D", 10, 0, -5, 0}}));
        QCOMPARE(GrnFigures::firstNegative({full, open}), -1);
        // Returns the index of the first row with a negative figure, or −1 if there is none; here
        // row 1's rejected is −1.
        QCOMPARE(GrnFigures::firstNegative({full, Row{"D", 10, 0, 5, -1}}), 1);
    }

    void challanStatus_data()
    {
        QTest::addColumn<double>("sum");
        QTest::addColumn<QString>("status");
        // The argument is the challan's summed open balance: above 0 stays Partial, while 0 or
        // less closes it.
        QTest::newRow("open quantity") << 20.0 << "Partial";
        QTest::newRow("nothing open") << 0.0 << "Closed";
        QTest::newRow("over-received") << -5.0 << "Closed";
    }
    void challanStatus()
    {
        QFETCH(double, sum);
        QFETCH(QString, status);
        QCOMPARE(GrnFigures::challanStatus(sum), status);
    }
};

KORVANE_TEST(TestGrnFigures)
#include "tst_grn_figures.moc"
