/*
 * Checks ExpenseLedger::balances against hand-worked figures for empty, exact-zero, drifting,
 * half-paise and crore-sized entries. Each row is compared through Fmt::amount as a single
 * "running | debit credit balance" string. Each row is also checked so that no running value and
 * no closing balance is a negative zero.
 */
#include "common/format.h"
#include "expenses/expense_ledger.h"
#include "support/testregistry.h"

#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(QList<ExpenseLedger::Expense>)

namespace {
// Builds entries whose amount sits in the fifth field and whose sixth field is zero; credit swaps
// the two, and every other field stays empty.
ExpenseLedger::Expense debit(double amount) { return {0, {}, {}, {}, amount, 0}; }
ExpenseLedger::Expense credit(double amount) { return {0, {}, {}, {}, 0, amount}; }

// "running | debit credit balance" as the ledger shows them.
QString shown(const ExpenseLedger::Balances &b)
{
    QStringList running;
    for (double v : b.running)
        running << Fmt::amount(v);
    return running.join(' ') + " | " + Fmt::amount(b.totalDebit) + ' ' +
           Fmt::amount(b.totalCredit) + ' ' + Fmt::amount(b.balance);
}
} // namespace

class TestLedgerSums : public QObject {
    Q_OBJECT

private slots:
    void balances_data()
    {
        QTest::addColumn<QList<ExpenseLedger::Expense>>("entries");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing listed") << QList<ExpenseLedger::Expense>{} << " | 0.00 0.00 0.00";
        QTest::newRow("debits then a credit")
            << QList{debit(100), debit(50), credit(120)}
            << "-100.00 -150.00 -30.00 | 150.00 120.00 -30.00";
        QTest::newRow("back to exactly zero")
            << QList{credit(75.5), debit(75.5)} << "75.50 0.00 | 75.50 75.50 0.00";
        // 0.3 - 0.1 - 0.2 lands a hair below zero in binary.
        QTest::newRow("no negative zero from drift")
            << QList{credit(0.3), debit(0.1), debit(0.2)} << "0.30 0.20 0.00 | 0.30 0.30 0.00";
        // The debit of 0.125 runs the balance to -0.125, shown as -0.13; the credit of 0.25 brings
        // it to 0.125, shown as 0.13.
        QTest::newRow("half paise rounded away from zero")
            << QList{debit(0.125), credit(0.25)} << "-0.13 0.13 | 0.13 0.25 0.13";
        // The balance is 123456789.12 - 23456789.1 = 100000000.02, so the two paise must survive
        // at this size.
        QTest::newRow("crores")
            << QList{credit(123456789.12), debit(23456789.1)}
            << "123456789.12 100000000.02 | 23456789.10 123456789.12 100000000.02";
    }

    void balances()
    {
        QFETCH(QList<ExpenseLedger::Expense>, entries);
        QFETCH(QString, expected);
        const ExpenseLedger::Balances b = ExpenseLedger::balances(entries);
        QCOMPARE(shown(b), expected);
        // signbit is also set for -0.0, so these checks fail only on a negative zero, which is not
        // below zero.
        for (double v : b.running)
            QVERIFY(!std::signbit(v) || v < 0);
        QVERIFY(!std::signbit(b.balance) || b.balance < 0);
    }
};

KORVANE_TEST(TestLedgerSums)
#include "tst_ledger_sums.moc"
