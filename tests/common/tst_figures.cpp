#include "common/storeddigits.h"
#include "common/typednumber.h"
#include "support/testregistry.h"

#include <QTest>

// Figures read from what the user typed, and stored figures shown again.
class TestFigures : public QObject {
    Q_OBJECT

private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal point") << "12.5" << true << 12.5;
        QTest::newRow("blanks around") << " \t7 " << true << 7.0;
        QTest::newRow("negative") << "-3.25" << true << -3.25;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("beyond 32 bits") << "3000000000.25" << true << 3000000000.25;
        QTest::newRow("decimal comma") << "12,5" << false << 0.0;
        QTest::newRow("digit grouping") << "1,000.00" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("infinity") << "-inf" << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        QCOMPARE(TypedNumber::read(text).has_value(), isNumber);
        QCOMPARE(TypedNumber::orZero(text), value);
    }

    void storedDigits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");   // with at least 3 decimals
        QTest::addColumn<QString>("gstRate"); // as the GST-rate combo writes it
        QTest::newRow("whole") << "5" << "5.000" << "5";
        QTest::newRow("fewer decimals") << "18.00" << "18.000" << "18";
        QTest::newRow("more decimals kept") << "1.2345" << "1.2345" << "1.2345";
        QTest::newRow("half") << "2.50" << "2.500" << "2.5";
        QTest::newRow("empty") << "" << "" << "";
    }
    void storedDigits()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, gstRate);
        QCOMPARE(StoredDigits::withMinDecimals(stored, 3), shown);
        QCOMPARE(StoredDigits::gstRateText(stored), gstRate);
    }
};

KORVANE_TEST(TestFigures)
#include "tst_figures.moc"
