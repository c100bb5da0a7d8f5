#include "payments/pending_payment.h"
#include "support/testregistry.h"

#include <QTest>

namespace {
QString text(double amount) { return QString::number(amount, 'f', 2); }

// "paid/tds/net" of one share.
QString shareText(const PendingPayment::Share &s)
{
    return text(s.paid) + '/' + text(s.tds) + '/' + text(s.net);
}

QList<PendingPayment::Ticked> ticked(const QList<double> &pending)
{
    QList<PendingPayment::Ticked> list;
    for (int i = 0; i < pending.size(); ++i)
        list.append({i + 1, pending.at(i)});
    return list;
}
} // namespace

// How one payment and its TDS are shared over the ticked documents.
class TestPaymentSpread : public QObject {
    Q_OBJECT

private slots:
    void tdsShares_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tds");
        QTest::addColumn<QList<double>>("pending");
        QTest::addColumn<QStringList>("shares");

        // Half a paisa each: the ten paise go to the oldest ten.
        QStringList twenty;
        for (int i = 0; i < 20; ++i)
            twenty << (i < 10 ? "100.00/0.01/99.99" : "100.00/0.00/100.00");
        QTest::newRow("20 bills of 100, TDS 0.10")
            << 2000.0 << 0.10 << QList<double>(20, 100) << twenty;
        QTest::newRow("exact shares, partial last")
            << 1000.0 << 20.0 << QList<double>{600, 300, 500}
            << QStringList{"600.00/12.00/588.00", "300.00/6.00/294.00", "100.00/2.00/98.00"};
        QTest::newRow("largest fraction takes the paisa")
            << 100.0 << 10.0 << QList<double>{33.33, 33.33, 33.34}
            << QStringList{"33.33/3.33/30.00", "33.33/3.33/30.00", "33.34/3.34/30.00"};
        QTest::newRow("tie between later rows: the earlier")
            << 10.0 << 1.0 << QList<double>{3.50, 3.25, 3.25}
            << QStringList{"3.50/0.35/3.15", "3.25/0.33/2.92", "3.25/0.32/2.93"};
        QTest::newRow("TDS equal to the amount")
            << 0.03 << 0.03 << QList<double>{0.01, 0.01, 0.01}
            << QStringList{"0.01/0.01/0.00", "0.01/0.01/0.00", "0.01/0.01/0.00"};
        QTest::newRow("negative TDS")
            << 300.0 << -0.02 << QList<double>{100, 100, 100}
            << QStringList{"100.00/-0.01/100.01", "100.00/-0.01/100.01", "100.00/0.00/100.00"};
        QTest::newRow("TDS above the amount")
            << 100.0 << 150.0 << QList<double>{60, 40}
            << QStringList{"60.00/90.00/-30.00", "40.00/60.00/-20.00"};
        QTest::newRow("TDS above the amount, uneven")
            << 3.0 << 10.0 << QList<double>{1, 1, 1}
            << QStringList{"1.00/3.34/-2.34", "1.00/3.33/-2.33", "1.00/3.33/-2.33"};
        // Paise times paise pass 64 bits here.
        QTest::newRow("a hundred crore")
            << 1000000000.0 << 20000000.01 << QList<double>{600000000, 400000000}
            << QStringList{"600000000.00/12000000.01/587999999.99",
                           "400000000.00/8000000.00/392000000.00"};
    }
    void tdsShares()
    {
        QFETCH(double, amount);
        QFETCH(double, tds);
        QFETCH(QList<double>, pending);
        QFETCH(QStringList, shares);
        const PendingPayment::Spread s = PendingPayment::spread(amount, tds, ticked(pending));

        QVERIFY(!s.aboveTotal);
        QStringList texts;
        qint64 sum = 0;
        for (const PendingPayment::Share &share : s.shares) {
            texts << shareText(share);
            sum += qRound64(share.tds * 100);
            if (tds >= 0 && tds <= amount)
                QVERIFY2(share.tds >= 0 && share.tds <= share.paid, qPrintable(shareText(share)));
        }
        QCOMPARE(texts, shares);
        QCOMPARE(sum, qRound64(tds * 100));
    }
};

KORVANE_TEST(TestPaymentSpread)
#include "tst_payment_spread.moc"
