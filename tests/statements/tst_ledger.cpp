/*
 * Unit tests of the Ledger functions the statement windows use, run without a window or a
 * database. They cover when an opening line exists, how build orders rows and keeps the running
 * balance and totals, how a balance is printed and coloured, and the texts of amount, payment-type
 * and receipt-reference cells.
 */
#include "common/colours.h"
#include "statements/statement_ledger.h"
#include "support/testregistry.h"

#include <QTest>

using Ledger::Transaction;

namespace {
const QDate kDay(2026, 4, 1);

Transaction document(const QDate &date, const QString &ref, double amount)
{
    // A document line puts its amount on the debit side; payment below puts it on the credit side.
    return {date, QStringLiteral("Invoice"), ref, amount, 0};
}
Transaction payment(const QDate &date, const QString &ref, double amount)
{
    return {date, Ledger::paymentType(QStringLiteral("Cash")), ref, 0, amount};
}
QStringList refs(const Ledger::Built &built)
{
    QStringList list;
    for (const Ledger::Row &row : built.rows)
        list << row.line.ref;
    return list;
}
} // namespace

class TestLedger : public QObject {
    Q_OBJECT

private slots:
    void openingLineOnlyAboveZero_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("line");
        // Only a value above zero gives a line, down to a single paisa; an unread party comes in
        // as an empty optional.
        QTest::newRow("positive") << QVariant(500.0) << true;
        QTest::newRow("a paisa") << QVariant(0.01) << true;
        QTest::newRow("zero") << QVariant(0.0) << false;
        QTest::newRow("negative") << QVariant(-250.0) << false;
        QTest::newRow("party not read") << QVariant() << false;
    }
    void openingLineOnlyAboveZero()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, line);
        const std::optional<double> balance =
            stored.isValid() ? std::optional<double>(stored.toDouble()) : std::nullopt;
        const std::optional<Transaction> opening =
            Ledger::openingLine(balance, kDay, "Opening Balance");
        QCOMPARE(opening.has_value(), line);
        if (line) {
            QCOMPARE(opening->date, kDay);
            QCOMPARE(opening->type, QString("Opening Balance"));
            QCOMPARE(opening->ref, QString("Opening Balance"));
            QCOMPARE(opening->debit, stored.toDouble());
            QCOMPARE(opening->credit, 0.0);
        }
    }

    // The running balance and the totals follow the date order, not the
    // collection order; lines of one date keep opening, documents, payments
    // at any length (an unstable sort mixes them past 16 lines).
    void dateOrderKeepsCollectionOrderWithinADay()
    {
        QList<Transaction> documents, payments;
        // Thirty lines of each kind fall on one date, well past the 16 at which the sort's
        // stability shows.
        for (int i = 0; i < 30; ++i)
            documents << document(kDay, QStringLiteral("D%1").arg(i), 10);
        for (int i = 0; i < 30; ++i)
            payments << payment(kDay, QStringLiteral("P%1").arg(i), 10);
        // Prepending puts the late document and the early payment first in their lists, so date
        // order and list order differ.
        documents.prepend(document(kDay.addDays(2), "late", 5));
        payments.prepend(payment(kDay.addDays(-1), "early", 7));
        const Ledger::Built built =
            Ledger::build(Ledger::openingLine(100.0, kDay, "Opening Balance"), documents, payments);

        QStringList expected{"early", "Opening Balance"};
        for (int i = 0; i < 30; ++i)
            expected << QStringLiteral("D%1").arg(i);
        for (int i = 0; i < 30; ++i)
            expected << QStringLiteral("P%1").arg(i);
        expected << "late";
        QCOMPARE(refs(built), expected);

        // The balance runs as debit minus credit. The early payment gives -7, the opening 100
        // gives 93, and thirty documents of 10 give 393 at row 31. Thirty payments of 10 bring it
        // back to 93, and the late 5 ends it at 98.
        QCOMPARE(built.rows.first().balance, -7.0);
        QCOMPARE(built.rows.at(1).balance, 93.0);
        QCOMPARE(built.rows.at(31).balance, 393.0); // after the thirtieth document
        QCOMPARE(built.rows.last().balance, 98.0);
        // Debit is 100 + 300 + 5 = 405 and credit is 7 + 300 = 307, so the balance is 405 - 307 =
        // 98.
        QCOMPARE(built.totalDebit, 405.0);
        QCOMPARE(built.totalCredit, 307.0);
        QCOMPARE(built.balance(), 98.0);
    }

    void emptyLedger()
    {
        const Ledger::Built built = Ledger::build(std::nullopt, {}, {});
        QVERIFY(built.rows.isEmpty());
        // With no rows, the balance still prints as 0.00.
        QCOMPARE(Ledger::balanceText(built.balance()), QString("0.00"));
    }

    void balanceTextAndColour_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // Text and colour follow the amount rounded to the paisa. Float residues near zero print
        // 0.00 and are green, 0.005 prints 0.01 and is red, and an overpaid negative balance is
        // green.
        QTest::newRow("owed") << 1234.5 << "1234.50" << StatusColour::Red;
        QTest::newRow("exactly zero") << 0.0 << "0.00" << StatusColour::Green;
        QTest::newRow("residue above zero") << (0.1 + 0.2 - 0.3) << "0.00" << StatusColour::Green;
        QTest::newRow("residue below zero") << (0.3 - 0.2 - 0.1) << "0.00" << StatusColour::Green;
        QTest::newRow("half a paisa") << 0.005 << "0.01" << StatusColour::Red;
        QTest::newRow("overpaid") << -5.0 << "-5.00" << StatusColour::Green;
    }
    void balanceTextAndColour()
    {
        QFETCH(double, balance);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(Ledger::balanceText(balance), text);
        QCOMPARE(Ledger::balanceColour(balance), colour);
    }

    void cellTexts()
    {
        QCOMPARE(Ledger::amountCell(1500), QString("1500.00"));
        // Zero and negative amounts leave the cell blank.
        QCOMPARE(Ledger::amountCell(0), QString());
        QCOMPARE(Ledger::amountCell(-3), QString());
        QCOMPARE(Ledger::paymentType("UPI"), QString("Payment (UPI)"));
        QCOMPARE(Ledger::paymentType(""), QString("Payment ()"));
        // The reference is the number, a dash and the date as d/M/yyyy without padding; an invalid
        // date leaves only the dash.
        QCOMPARE(Ledger::receiptRef("SI-7", QDate(2026, 5, 3)), QString("SI-7-3/5/2026"));
        QCOMPARE(Ledger::receiptRef("SI-7", QDate()), QString("SI-7-"));
        QCOMPARE(Ledger::receiptRef("", QDate(2026, 11, 20)), QString("-20/11/2026"));
    }
};

KORVANE_TEST(TestLedger)
#include "tst_ledger.moc"
