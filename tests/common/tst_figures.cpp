/*
 * Tests how typed text becomes a number, how a save gathers refusals, how amounts become whole
 * paise, and how stored decimal text is shown again. TypedNumber::read accepts a plain number with
 * a decimal point, optional blanks around it and an exponent. It refuses commas, letters, empty
 * text, NaN and infinity, and orZero turns each refusal into 0. SaveCheck returns the number or
 * records one "Field: reason" line per refused field, and warning() joins those lines and ends
 * with "Nothing was saved.".
 */
#include "common/gstline.h"
#include "common/money.h"
#include "common/storeddigits.h"
#include "common/typednumber.h"
#include "support/testregistry.h"

#include <QTest>
#include <cmath>
#include <limits>

// Registers the Empty enum so it can be a data column.
Q_DECLARE_METATYPE(TypedNumber::SaveCheck::Empty)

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
        // 3000000000.25 is past the 32-bit int range (2147483647) and must come back whole,
        // fraction included.
        QTest::newRow("beyond 32 bits") << "3000000000.25" << true << 3000000000.25;
        // A comma is refused whether it stands for decimals or for grouping; orZero gives 0.0 for
        // it.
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
        // For every refused row the expected value is 0.0, so orZero and read agree row by row.
        QCOMPARE(TypedNumber::orZero(text), value);
    }

    // What a save makes of a typed figure: the number, or one refusal line
    // naming the field.
    void saveCheck_data()
    {
        using Empty = TypedNumber::SaveCheck::Empty;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Empty>("empty");
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal"); // after "Paid: "; empty when taken
        // From the refusal texts below, the amount bound shows as 10000000000000 and kMaxFigure as
        // 1000000000.
        const double amount = TypedNumber::kMaxAmount;
        QTest::newRow("empty is 0") << "" << Empty::Zero << amount << 0.0 << "";
        QTest::newRow("blanks are empty") << "   " << Empty::Zero << amount << 0.0 << "";
        // A lone blank is quoted as "", so the text is trimmed before the empty rule and before
        // quoting.
        QTest::newRow("empty refused") << " " << Empty::Refused << amount << 0.0
                                       << "\"\" is not a number.";
        QTest::newRow("decimals, blanks around") << " 1500.75 " << Empty::Zero << amount << 1500.75 << "";
        QTest::newRow("negative") << "-250" << Empty::Zero << amount << -250.0 << "";
        QTest::newRow("plus sign") << "+12.5" << Empty::Zero << amount << 12.5 << "";
        QTest::newRow("exponent") << "1e3" << Empty::Zero << amount << 1000.0 << "";
        // A figure equal to the bound is taken, so the bound is inclusive.
        QTest::newRow("amount at the bound") << "10000000000000" << Empty::Zero << amount << 1e13 << "";
        // The bound holds for the magnitude: -1e9 is taken, while -1000000000.5 below is refused.
        QTest::newRow("figure at the bound, negative")
            << "-1000000000" << Empty::Zero << TypedNumber::kMaxFigure << -1e9 << "";
        QTest::newRow("group separator") << "2,500" << Empty::Zero << amount << 0.0
                                         << "\"2,500\" is not a number.";
        QTest::newRow("decimal comma") << "12,5" << Empty::Zero << amount << 0.0
                                       << "\"12,5\" is not a number.";
        QTest::newRow("letters") << "abc" << Empty::Zero << amount << 0.0 << "\"abc\" is not a number.";
        QTest::newRow("rupee sign") << "₹500" << Empty::Zero << amount << 0.0
                                    << "\"₹500\" is not a number.";
        QTest::newRow("two numbers") << "5 5" << Empty::Zero << amount << 0.0
                                     << "\"5 5\" is not a number.";
        QTest::newRow("nan") << "nan" << Empty::Zero << amount << 0.0 << "\"nan\" is not a number.";
        QTest::newRow("infinity") << "inf" << Empty::Zero << amount << 0.0
                                  << "\"inf\" is not a number.";
        // 1e999 overflows a double and is refused as no number, while 1e20 reads as a number and
        // is refused as too large.
        QTest::newRow("past a double") << "1e999" << Empty::Zero << amount << 0.0
                                       << "\"1e999\" is not a number.";
        QTest::newRow("amount past the bound") << "1e20" << Empty::Zero << amount << 0.0
                                               << "\"1e20\" is too large; at most 10000000000000.";
        QTest::newRow("figure past the bound, negative")
            << "-1000000000.5" << Empty::Zero << TypedNumber::kMaxFigure << 0.0
            << "\"-1000000000.5\" is too large; at most 1000000000.";
        // Thirty digits read as about 1.2e29; the refusal quotes the typed text, not the value
        // read.
        QTest::newRow("30 digits") << "123456789012345678901234567890" << Empty::Zero << amount << 0.0
                                   << "\"123456789012345678901234567890\" is too large; at most "
                                      "10000000000000.";
    }
    void saveCheck()
    {
        using Empty = TypedNumber::SaveCheck::Empty;
        QFETCH(QString, text);
        QFETCH(Empty, empty);
        QFETCH(double, limit);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TypedNumber::SaveCheck check;
        const std::optional<double> read = check.figure(text, "Paid", limit, empty);
        // The optional is empty exactly when a refusal is expected.
        QCOMPARE(read.has_value(), refusal.isEmpty());
        QCOMPARE(read.value_or(0.0), value);
        // Each refusal line is prefixed by the field name and ": ".
        QCOMPARE(check.refusals(), refusal.isEmpty() ? QStringList() : QStringList{"Paid: " + refusal});
    }

    // Every refused field in one warning; computed figures by their value.
    void saveCheckWarning()
    {
        TypedNumber::SaveCheck check;
        // quantity returns the value read, and 0.0 for a refused text, recording the refusal.
        QCOMPARE(check.quantity("7.5", "Qty in row 1"), 7.5);
        QCOMPARE(check.quantity("2,5", "Qty in row 2"), 0.0);
        // within checks a computed figure against the amount bound: 1e13 is at the bound and adds
        // nothing.
        check.within(TypedNumber::kMaxAmount, "Net");
        // Computed figures are quoted with two decimals, as "-20000000000000.00" in the warning
        // shows.
        check.within(-2e13, "Net");
        // NaN is refused as too large and shown as "nan".
        check.within(std::nan(""), "Total");
        QVERIFY(check.refused());
        // Refusals appear in the order the checks were made, one per line.
        QCOMPARE(check.warning(), QString("Qty in row 2: \"2,5\" is not a number.\n"
                                          "Net: -20000000000000.00 is too large; at most "
                                          "10000000000000.\n"
                                          "Total: nan is too large; at most 10000000000000.\n"
                                          "Nothing was saved."));
    }

    // Paise counts never wrap round to the other sign, whatever was typed.
    void paiseHoldAtTheirEnds()
    {
        constexpr long long most = std::numeric_limits<long long>::max();
        // 12.345 rupees becomes 1235 paise, so the half paise rounds up here.
        QCOMPARE(Money::wholePaise(12.345), 1235LL);
        QCOMPARE(Money::wholePaise(-1e13), -1000000000000000LL);
        // Values past the long long range hold at its ends, and infinity holds at the top end.
        QCOMPARE(Money::wholePaise(1e20), most);
        QCOMPARE(Money::wholePaise(-1e20), std::numeric_limits<long long>::min());
        QCOMPARE(Money::wholePaise(std::numeric_limits<double>::infinity()), most);
        // NaN gives 0 paise rather than either end.
        QCOMPARE(Money::wholePaise(std::nan("")), 0LL);
        // Because 1e20 and -1e20 hold at opposite ends, they never compare as the same amount.
        QVERIFY(!Money::samePaise(1e20, -1e20));

        // A quantity of 10^20 used to total about -9.2e16.
        GstLine::Totals totals;
        totals.add(GstLine::compute(1e20, 1, 18, false));
        // long long max over 100 is about 9.22e16 rupees, so a total above 9e16 shows the sum held
        // at the top instead of turning negative.
        QVERIFY(totals.lineTotal() > 9e16);
        QVERIFY(totals.net() > 9e16);
        // Lines each within a 64-bit count still add up without wrapping.
        GstLine::Totals many;
        for (int i = 0; i < 3; ++i)
            many.add(GstLine::compute(1e9, 4e7, 0, false)); // 4e16 rupees each
        // Three lines of 4e16 make 1.2e17, past 9.22e16, so the base holds at long long max paise
        // in rupees.
        QCOMPARE(many.base(), double(most) / 100.0);
        // A thousand lines at the amount bound stay exact.
        GstLine::Totals bounded;
        for (int i = 0; i < 1000; ++i)
            bounded.add(GstLine::compute(1e4, 1e9, 0, false));
        QCOMPARE(bounded.lineTotal(), 1e16);
    }

    void storedDigits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");   // with at least 3 decimals
        QTest::addColumn<QString>("gstRate"); // as the GST-rate combo writes it
        // A whole "5" is padded to three decimals, while the GST-rate text stays "5".
        QTest::newRow("whole") << "5" << "5.000" << "5";
        // The rate text drops trailing zeros and the point with them.
        QTest::newRow("fewer decimals") << "18.00" << "18.000" << "18";
        // Past the minimum, decimals are kept as stored, not cut to three.
        QTest::newRow("more decimals kept") << "1.2345" << "1.2345" << "1.2345";
        QTest::newRow("half") << "2.50" << "2.500" << "2.5";
        // Empty text stays empty in both forms.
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
