/*
 * Tests how PaymentRef picks payment references in two styles, against a freshly reset database
 * and a clock fixed 1.3 seconds before midnight. Time-stamped references start at the current
 * second, with milliseconds dropped. They step one second on while the kind's own table already
 * holds that reference under the same year label. Counted references start at the row count of the
 * kind's table plus one and step past numbers already stored. proposeCounted, run without a
 * transaction, must agree with allocateCounted inside one; allocating outside a transaction is
 * refused, and a failed count gives its error with the reference left empty.
 */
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
        // Set before every test so each row's expected reference is fixed: the seconds part is 58
        // once the 700 ms are dropped, one second before the date rolls over.
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58, 700)));
    }
    // Clears the fixed time with a null date-time after each test.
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
        // Seconds 58 and 59 are taken, so the search crosses midnight to the first second of the
        // next day; the stored reference one second later is never reached because the search
        // stops at the first free second.
        QTest::newRow("taken: the next free second, across midnight")
            << K::CustomerReceipt
            << QStringList{"RCPT/26-27/20261214235958", "RCPT/26-27/20261214235959",
                           "RCPT/26-27/20261215000001"}
            << "RCPT/26-27/20261215000000";
        // The same second under another year's label is no clash, so the current second is kept.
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
        // The time-stamped allocation runs inside a transaction, as the counted form requires.
        TransactionGuard tx;
        QString ref;
        const DbResult r = PaymentRef::allocate(kind, "26-27", ref);
        QVERIFY2(r, qPrintable(r.error));
        QCOMPARE(ref, expected);
    }

    // Every row of the kind's table counts, whoever wrote it; a reference
    // stored already (rows deleted since) is passed over.
    void countReferences_data()
    {
        QTest::addColumn<PaymentRef::Kind>("kind");
        QTest::addColumn<int>("others");       // rows of the kind's table without a count reference
        QTest::addColumn<QStringList>("used"); // count references stored (they count too)
        QTest::addColumn<QString>("expected");
        using K = PaymentRef::Kind;
        QTest::newRow("empty table") << K::CustomerReceipt << 0 << QStringList{} << "RCPTNO001";
        QTest::newRow("after 7 rows") << K::CustomerReceipt << 7 << QStringList{} << "RCPTNO008";
        // Numbers are padded to three digits and simply widen past 999.
        QTest::newRow("after 999 rows") << K::CustomerReceipt << 999 << QStringList{}
                                        << "RCPTNO1000";
        // 5 plain rows and 2 stored references make 7 rows, so the count starts at 8; 008 is
        // stored, so 009 is the first free number and 010 is never reached.
        QTest::newRow("count taken") << K::CustomerReceipt << 5
                                     << QStringList{"RCPTNO008", "RCPTNO010"} << "RCPTNO009";
        // Rows were deleted below a run of stored references: 71 rows, so
        // the count starts at 72, inside the run, and looks past more
        // numbers than one look-up checks.
        QStringList run;
        for (int n = 50; n <= 120; ++n)
            run << PaymentRef::countRef(K::SupplierVoucher, n);
        QTest::newRow("past a long run") << K::SupplierVoucher << 0 << run << "PAYNO121";
        run.removeAll("PAYNO110");
        // Without 110 the run holds 70 references, so the count starts at 71, passes 71 to 109,
        // and stops at the gap.
        QTest::newRow("a gap in a long run") << K::SupplierVoucher << 0 << run << "PAYNO110";
        QTest::newRow("supplier") << K::SupplierVoucher << 12 << QStringList{} << "PAYNO013";
        QTest::newRow("job work") << K::OutsourceVoucher << 1 << QStringList{} << "OUTPAY002";
    }
    void countReferences()
    {
        QFETCH(PaymentRef::Kind, kind);
        QFETCH(int, others);
        QFETCH(QStringList, used);
        QFETCH(QString, expected);
        const QString table = kind == PaymentRef::Kind::SupplierVoucher    ? "purchase_payments"
                              : kind == PaymentRef::Kind::OutsourceVoucher ? "outsource_payments"
                                                                           : "invoice_payments";
        // The plain rows carry a receipt-style prefix whatever the table, since only their number
        // matters to the counted style.
        TEST_EXEC(QString("INSERT INTO %1 (payment_ref) SELECT 'RCPT/26-27/' || n "
                          "FROM generate_series(1, :rows) n").arg(table),
                  {{":rows", others}});
        for (const QString &ref : used)
            TEST_EXEC(QString("INSERT INTO %1 (payment_ref) VALUES (:r)").arg(table), {{":r", ref}});
        // The other kinds' rows do not count.
        for (const QString other : {"invoice_payments", "purchase_payments", "outsource_payments"})
            if (other != table)
                TEST_EXEC(QString("INSERT INTO %1 (payment_ref) VALUES ('X')").arg(other));

        QString proposed;
        // The proposal, read without a transaction, must match what the allocation inside one then
        // takes.
        QVERIFY(PaymentRef::proposeCounted(kind, proposed));
        QCOMPARE(proposed, expected);
        TransactionGuard tx;
        QString ref;
        const DbResult r = PaymentRef::allocateCounted(kind, ref);
        QVERIFY2(r, qPrintable(r.error));
        QCOMPARE(ref, expected);
    }

    // Outside a transaction the lock would guard nothing; a count that
    // fails gives its error, never number 1.
    void countFailures()
    {
        QString ref;
        DbResult r = PaymentRef::allocateCounted(PaymentRef::Kind::CustomerReceipt, ref);
        QVERIFY(!r);
        QVERIFY2(r.error.contains("inside a transaction"), qPrintable(r.error));

        // Renaming the table makes the count query fail, so the error must name the missing table.
        QVERIFY(TestDb::ddl("ALTER TABLE invoice_payments RENAME TO invoice_payments_gone"));
        TransactionGuard tx;
        r = PaymentRef::allocateCounted(PaymentRef::Kind::CustomerReceipt, ref);
        QVERIFY(!r);
        QVERIFY2(r.error.contains("invoice_payments"), qPrintable(r.error));
        // A failed count leaves the reference empty rather than falling back to number 1.
        QVERIFY(ref.isEmpty());
    }
};

KORVANE_TEST(TestPaymentRef)
#include "tst_payment_ref.moc"
