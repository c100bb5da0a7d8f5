#include "common/clock.h"
#include "common/paymentref.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QTest>

Q_DECLARE_METATYPE(PaymentRef::Kind)

class TestPaymentRef : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58, 700)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void nextFreeSecond_data()
    {
        QTest::addColumn<PaymentRef::Kind>("kind");
        QTest::addColumn<QStringList>("stored"); // references already in the kind's table
        QTest::addColumn<QString>("expected");
        using K = PaymentRef::Kind;
        QTest::newRow("free: this second")
            << K::CustomerReceipt << QStringList{"RCPT/26-27/20261214235957"}
            << "RCPT/26-27/20261214235958";
        QTest::newRow("taken: the next free second, across midnight")
            << K::CustomerReceipt
            << QStringList{"RCPT/26-27/20261214235958", "RCPT/26-27/20261214235959",
                           "RCPT/26-27/20261215000001"}
            << "RCPT/26-27/20261215000000";
        QTest::newRow("another year's label does not count")
            << K::CustomerReceipt << QStringList{"RCPT/25-26/20261214235958"}
            << "RCPT/26-27/20261214235958";
        QTest::newRow("supplier vouchers") << K::SupplierVoucher
                                           << QStringList{"PAY/26-27/20261214235958"}
                                           << "PAY/26-27/20261214235959";
        QTest::newRow("outsourcing vouchers") << K::OutsourceVoucher
                                              << QStringList{"OPAY/26-27/20261214235958"}
                                              << "OPAY/26-27/20261214235959";
    }

    void nextFreeSecond()
    {
        QFETCH(PaymentRef::Kind, kind);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        for (const QString &ref : stored) {
            // Each kind looks only at its own table.
            if (kind == PaymentRef::Kind::SupplierVoucher)
                TEST_EXEC("INSERT INTO purchase_payments (payment_ref) VALUES (:r)", {{":r", ref}});
            else if (kind == PaymentRef::Kind::OutsourceVoucher)
                TEST_EXEC("INSERT INTO outsource_payments (payment_ref) VALUES (:r)", {{":r", ref}});
            else
                TEST_EXEC("INSERT INTO invoice_payments (payment_ref) VALUES (:r)", {{":r", ref}});
        }
        TransactionGuard tx;
        QString ref;
        const DbResult r = PaymentRef::allocate(kind, "26-27", ref);
        QVERIFY2(r, qPrintable(r.error));
        QCOMPARE(ref, expected);
    }
};

KORVANE_TEST(TestPaymentRef)
#include "tst_payment_ref.moc"
