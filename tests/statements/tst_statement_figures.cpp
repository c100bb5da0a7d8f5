/*
 * Data-driven test of the figures the statement windows refuse. The fields are the customer's paid
 * amount, the TDS of both supplier twins and the outsourcing opening balance. For each, every text
 * in RefusedFigures::kTyped is typed and Pay or Save is clicked. The one recorded box and the
 * value the database then holds are compared with the row, and the last rows check values at the
 * bound that are accepted.
 */
#include "common/clock.h"
#include "statement_window.h"
#include "support/refused_figures.h"
#include "support/testregistry.h"

using namespace StatementTest;
using RefusedFigures::Bound;

// A payment's amounts and an opening balance typed as no number, or too
// large to compute with, are refused; while typing such text counts as 0.
class TestStatementFigures : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void figuresRefused_data()
    {
        QTest::addColumn<Twin>("twin");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prompt"); // the one box, or empty: paid without one
        QTest::addColumn<QString>("stored");  // the field's stored value
        const struct {
            Twin twin;
            const char *field;
            const char *title;
        } fields[] = {{Twin::Customer, "Paid Amount", "Pay"},
                      {Twin::Supplier, "TDS Amount", "Pay"},
                      {Twin::Outsource, "TDS Amount", "Pay"},
                      {Twin::Outsource, "Opening Balance", "Opening Balance"}};
        // Each refused row expects one warning worded by RefusedFigures::warning, with the stored
        // value unchanged: the fixture's 500 for the opening balance, and no payment text for Pay.
        for (const auto &f : fields)
            for (const QString &typed : RefusedFigures::kTyped)
                QTest::addRow("%s %s %s", qPrintable(twinName(f.twin)), f.field, qPrintable(typed))
                    << f.twin << f.field << typed
                    << QString("warning %1: %2")
                           .arg(f.title, RefusedFigures::warning(f.field, typed, Bound::Amount))
                    << (QString(f.field) == "Opening Balance" ? "500" : "");
        // 10000000000000 is still accepted with no box and is written as typed.
        QTest::newRow("customer Paid Amount at the bound")
            << Twin::Customer << "Paid Amount" << "10000000000000" << "" << "10000000000000";
        // An empty TDS pays without a box and stores 0.
        QTest::newRow("supplier TDS Amount empty") << Twin::Supplier << "TDS Amount" << "" << "" << "0";
        // The negative bound is accepted for the opening balance and reported as saved.
        QTest::newRow("outsource Opening Balance at the bound, negative")
            << Twin::Outsource << "Opening Balance" << "-10000000000000"
            << "information Opening Balance: Opening balance saved." << "-10000000000000";
    }
    void figuresRefused()
    {
        QFETCH(Twin, twin);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, prompt);
        QFETCH(QString, stored);
        // Each row gets a fresh fixture, converter, recorders and window.
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        d.win.pick(d.f.name);
        QString written;
        if (field == "Opening Balance") {
            d.win.opening()->setText(typed);
            d.win.click("save_opening_btn");
            // trim_scale drops trailing zeros, so 500.00 reads back as 500 and compares as text.
            written = TestDb::scalar("SELECT trim_scale(opening_balance)::text FROM " + d.f.table +
                                     " WHERE id = :id",
                                     {{"id", d.f.party}})
                          .toString();
        } else {
            const bool paid = field == "Paid Amount";
            // A TDS row pays a valid 2500 so that only the TDS is at fault; a paid-amount row
            // leaves the TDS empty.
            d.win.edit("amountEdit_2")->setText(paid ? typed : "2500");
            d.win.edit("tds_edit_2")->setText(paid ? "" : typed);
            // While typing, a TDS that is no number counts as 0.
            if (!paid && typed == "2,500")
                QCOMPARE(d.win.edit("net_amount_edit_2")->text(), QString("2500.00"));
            d.win.click("pay_btn");
            // The read has no WHERE: after the reset, only this row's payment can be in the table.
            written = TestDb::scalar(QString("SELECT trim_scale(%1)::text FROM %2")
                                         .arg(paid ? "paid_amount" : "tds_amount", paymentTable(twin)))
                          .toString();
        }
        QCOMPARE(d.prompts.dump(), prompt);
        QCOMPARE(written, stored);
        if (prompt.startsWith("warning Pay"))
            QCOMPARE(d.win.edit("tds_edit_2")->text(), field == "TDS Amount" ? typed : QString());
    }
};

KORVANE_TEST(TestStatementFigures)
#include "tst_statement_figures.moc"
