/*
 * Checks the GST line arithmetic in GstLine. It covers parsing typed text into numbers, the six
 * cells of a line (base, CGST, SGST, IGST, tax, total) shown to two places, whether a row counts
 * as a line, and running totals whose net is rounded to whole rupees. Each data row goes through
 * number, compute and cellTexts and is compared as text. The Totals cases show that totals add the
 * rounded cells and round the net half away from zero.
 */
#include "common/gstline.h"
#include "support/testregistry.h"

#include <QTest>

using Amounts = QList<double>; // base, cgst, sgst, igst, tax, total

class TestGstLines : public QObject {
    Q_OBJECT

private slots:
    void lineArithmetic_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("gst");
        QTest::addColumn<bool>("interState");
        QTest::addColumn<QStringList>("cells");
        // A local sale splits the tax in half: 2 × 150.5 is 301.00, and 18% of it is 54.18, so
        // CGST and SGST are 27.09 each and the total is 355.18. The inter-state row puts all 54.18
        // in IGST.
        QTest::newRow("local 2 x 150.5 at 18") << "2" << "150.5" << "18" << false
            << QStringList{"301.00", "27.09", "27.09", "0.00", "54.18", "355.18"};
        QTest::newRow("igst 2 x 150.5 at 18") << "2" << "150.5" << "18" << true
            << QStringList{"301.00", "0.00", "0.00", "54.18", "54.18", "355.18"};
        QTest::newRow("gst 0: total is base") << "3" << "10" << "0" << false
            << QStringList{"30.00", "0.00", "0.00", "0.00", "0.00", "30.00"};
        // A comma decimal or letters parse to 0, so every cell shows 0.00 rather than an error.
        QTest::newRow("comma decimal counts as 0") << "1,5" << "100" << "18" << false
            << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
        QTest::newRow("letters count as 0") << "abc" << "100" << "18" << true
            << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
        // Each cell rounds on its own: halves of 0.0025 show 0.00, their sum 0.01.
        QTest::newRow("tax is the rounded sum, not the sum of rounded halves")
            << "1" << "0.1" << "5" << false
            << QStringList{"0.10", "0.00", "0.00", "0.00", "0.01", "0.11"};
        // 0.125 is exact in a double, so this is a true tie and shows 0.13.
        QTest::newRow("half a paisa rounds away from zero") << "1" << "0.125" << "0" << false
            << QStringList{"0.13", "0.00", "0.00", "0.00", "0.00", "0.13"};
        // 12.25 at 6 % is 0.735 exactly, a half paisa that the double holds as
        // 0.73499999...: amounts round the decimal they stand for, half away
        // from zero, so each half shows 0.74 (the tax, 1.47, rounds on its own).
        QTest::newRow("half-paisa tie in CGST and SGST") << "1" << "12.25" << "12" << false
            << QStringList{"12.25", "0.74", "0.74", "0.00", "1.47", "13.72"};
        // 1.005 is held just below itself in a double, yet shows 1.01 because the decimal it
        // stands for is rounded.
        QTest::newRow("half-paisa tie below the double") << "1" << "1.005" << "0" << false
            << QStringList{"1.01", "0.00", "0.00", "0.00", "0.00", "1.01"};
        // -1 × 0.001 rounds to zero and must show 0.00, with no minus sign.
        QTest::newRow("negative quantity shows no -0.00") << "-1" << "0.001" << "0" << true
            << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
        // 123456789.99 at 28% is 34567901.1972, shown as 34567901.20. The total 158024691.19 is
        // the base plus that rounded tax, keeping its paise at this size.
        QTest::newRow("crores keep their paise") << "1" << "123456789.99" << "28" << true
            << QStringList{"123456789.99", "0.00", "0.00", "34567901.20", "34567901.20",
                           "158024691.19"};
    }

    void lineArithmetic()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, gst);
        QFETCH(bool, interState);
        QFETCH(QStringList, cells);
        const GstLine::Amounts a = GstLine::compute(GstLine::number(qty), GstLine::number(rate),
                                                    GstLine::number(gst), interState);
        QCOMPARE(GstLine::cellTexts(a), cells);
    }

    void lineOnlyWithAName()
    {
        // Any non-space character makes a line, even with spaces around it; whitespace alone does
        // not.
        QVERIFY(GstLine::isLine("Bolt"));
        QVERIFY(GstLine::isLine("  x "));
        QVERIFY(!GstLine::isLine(""));
        QVERIFY(!GstLine::isLine("   \t"));
    }

    void netTotal_data()
    {
        QTest::addColumn<QList<double>>("lineTotals");
        QTest::addColumn<double>("lineTotal");
        QTest::addColumn<double>("net");
        // 177.5 rounds half away from zero to 178, and 177.49 rounds down to 177; the negative
        // rows show -0.5 going to -1 and -0.4 to 0.
        QTest::newRow("118.00 + 59.50 -> 178") << QList<double>{118.0, 59.5} << 177.5 << 178.0;
        QTest::newRow("177.49 -> 177") << QList<double>{100.0, 77.49} << 177.49 << 177.0;
        QTest::newRow("-0.5 -> -1") << QList<double>{-0.5} << -0.5 << -1.0;
        QTest::newRow("-0.4 -> 0") << QList<double>{-0.4} << -0.4 << 0.0;
        QTest::newRow("empty -> 0") << QList<double>{} << 0.0 << 0.0;
        // 0.1 + 0.2 drifts in doubles; paise do not.
        QTest::newRow("many small lines add exactly") << QList<double>(5, 0.1) << 0.5 << 1.0;
        // 3000000000.25 + 0.25 is 3000000000.5, past what 32-bit integer rupees hold, and still
        // rounds to 3000000001.
        QTest::newRow("beyond 32-bit rupees") << QList<double>{3000000000.25, 0.25} << 3000000000.5
                                              << 3000000001.0;
    }

    void netTotal()
    {
        QFETCH(QList<double>, lineTotals);
        QFETCH(double, lineTotal);
        QFETCH(double, net);
        GstLine::Totals totals;
        // Each value becomes a line of quantity 1 at that rate with no GST, so its line total is
        // the value itself.
        for (double t : lineTotals)
            totals.add(GstLine::compute(1, t, 0, false));
        QCOMPARE(totals.lineTotal(), lineTotal);
        QCOMPARE(totals.net(), net);
    }

    void totalsAreSumsOfShownCells()
    {
        // Three lines of 0.10 + 0.01 tax: the totals add the shown 0.11s
        // (0.33), not the unrounded 0.105s (0.315, shown 0.32), and each
        // CGST of 0.0025 adds the 0.00 it shows.
        GstLine::Totals totals;
        for (int i = 0; i < 3; ++i)
            totals.add(GstLine::compute(1, 0.1, 5, false));
        // Three bases of 0.10 add to 0.3, and the net of 0.33 rounds down to 0.
        QCOMPARE(totals.base(), 0.3);
        QCOMPARE(totals.cgst(), 0.0);
        QCOMPARE(totals.sgst(), 0.0);
        QCOMPARE(totals.igst(), 0.0);
        QCOMPARE(totals.lineTotal(), 0.33);
        QCOMPARE(totals.net(), 0.0);
    }
};

KORVANE_TEST(TestGstLines)
#include "tst_gst_lines.moc"
