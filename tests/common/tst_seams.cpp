/*
 * Tests shared helpers: password hashing and constant-time comparison, money rounding, and a
 * transaction guard with the statement runner's error result. Each slot stands alone; only the
 * transaction test touches the database, and it resets the test database first, so its customer
 * counts start from an empty table.
 */
#include "common/money.h"
#include "common/password.h"
#include "common/transaction.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QSqlQuery>
#include <QTest>

class TestSeams : public QObject {
    Q_OBJECT

private slots:
    // The stored hash must not hold the plain text, and verification is exact: a trailing space or
    // a changed first letter fails.
    void passwordHashRoundTrip()
    {
        const QString stored = Password::hash("s3cret pass");
        QVERIFY(Password::isHash(stored));
        QVERIFY(!stored.contains("s3cret"));
        QVERIFY(Password::verifyHash(stored, "s3cret pass"));
        QVERIFY(!Password::verifyHash(stored, "s3cret pass "));
        QVERIFY(!Password::verifyHash(stored, "S3cret pass"));
        // Two hashes of one password differ (salted) and both verify.
        const QString again = Password::hash("s3cret pass");
        QVERIFY(again != stored);
        QVERIFY(Password::verifyHash(again, "s3cret pass"));
        // A legacy plain-text value is not a hash and never verifies as one.
        QVERIFY(!Password::isHash("s3cret pass"));
        QVERIFY(!Password::verifyHash("s3cret pass", "s3cret pass"));
    }

    // The answer must match plain equality, whatever the lengths: a string one character shorter
    // is unequal, an empty string against one character is unequal, and two empty strings are
    // equal.
    void constantTimeEquality()
    {
        QVERIFY(Password::equalConstantTime("TOMBI@ZEK7361", "TOMBI@ZEK7361"));
        QVERIFY(!Password::equalConstantTime("TOMBI@ZEK7361", "TOMBI@ZEK736"));
        QVERIFY(!Password::equalConstantTime("", "x"));
        QVERIFY(Password::equalConstantTime("", ""));
    }

    // Each row rounds value to the given decimals, with halves going away from zero, so -0.5 gives
    // -1 and not 0.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 177.5 << 0 << 178.0;
        QTest::newRow("below half") << 177.49 << 0 << 177.0;
        QTest::newRow("negative half away") << -0.5 << 0 << -1.0;
        // 27.085 to two places is a half paisa and expects 27.09.
        QTest::newRow("paise") << 27.085 << 2 << 27.09;
        QTest::newRow("above 2^31") << 3000000000.5 << 0 << 3000000001.0;
        QTest::newRow("crores with paise") << 12345678901.235 << 2 << 12345678901.24;
        // Decimal halves that the double holds a hair below or above.
        QTest::newRow("0.735 is a half paisa") << 0.735 << 2 << 0.74;
        QTest::newRow("1.005 is a half paisa") << 1.005 << 2 << 1.01;
        QTest::newRow("negative half paisa") << -0.735 << 2 << -0.74;
        QTest::newRow("just below half") << 0.7349 << 2 << 0.73;
        QTest::newRow("half of the last paisa") << 0.005 << 2 << 0.01;
        QTest::newRow("far below a paisa") << 0.0004 << 2 << 0.0;
        QTest::newRow("half rupee above 2^53 paise") << 123456789012345.5 << 0 << 123456789012346.0;
    }

    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(Money::round(value, decimals), expected);
        // Money::roundRupees is checked only on the whole-rupee rows, where it must agree with
        // round(value, 0).
        if (decimals == 0)
            QCOMPARE(Money::roundRupees(value), expected);
    }

    // The first guard leaves its scope uncommitted, so its insert is undone and the count is 0;
    // the second commits, so only the 'Kept' row stays for the SELECT to read.
    void transactionGuardRollsBackUnlessCommitted()
    {
        TestDb::instance().reset();
        {
            TransactionGuard tx;
            QVERIFY(tx.started());
            QVERIFY(TestDb::exec("INSERT INTO customers (name) VALUES ('Gone')"));
        }
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM customers").toInt(), 0);
        {
            TransactionGuard tx;
            QVERIFY(TestDb::exec("INSERT INTO customers (name) VALUES ('Kept')"));
            QVERIFY(tx.commit().ok);
        }
        QCOMPARE(TestDb::scalar("SELECT name FROM customers").toString(), QString("Kept"));

        // execStatement on an unknown column must give ok false and an error text that names the
        // column.
        QSqlQuery bad;
        const DbResult r = execStatement(bad, "SELECT no_such_column FROM customers");
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("no_such_column"), qPrintable(r.error));
    }
};

KORVANE_TEST(TestSeams)
#include "tst_seams.moc"
