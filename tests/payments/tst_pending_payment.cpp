/*
 * Tests paying from the three pending-bills windows: how a typed amount and TDS are spread over
 * the ticked documents, oldest first, what rows and reference are written, the voucher handed to a
 * fake converter, refusals that write and print nothing, rollback when an insert fails, documents
 * changed or paid from another connection after the list was loaded, two payments racing for one
 * bill, and reprinting a payment from the history. Each test installs the fake converter in a
 * temporary program folder and records prompts and opened files. It builds its documents with
 * setUp, drives a Window, and reads the payment tables back through the helpers storedRows and
 * column. init gives each test a fresh year and cleanup clears any fixed clock.
 */
#include "app/appsettings.h"
#include "common/clock.h"
#include "common/format.h"
#include "payments/pending_payment_store.h"
#include "common/voucher.h"
#include "pending_fixture.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace PendingTest;

namespace {
// Payment references end in this stamp of the fixed clock; a second payment within the same second
// ends one higher, 20261214100001.
const QString kStamp = "20261214100000"; // the fixed clock's second

// The payment table of each kind, used by column and by the tests that insert payments directly.
QString paymentTable(int which)
{
    return which == Customer ? "invoice_payments" : which == JobWork ? "outsource_payments"
                                                                     : "purchase_payments";
}

// Every payment row, in the order written: "<document number> paid/tds/net".
QStringList storedRows(int which)
{
    // Each payment row is joined to its document's number; the amounts are cast to text so they
    // compare as the database stores them, and a NULL TDS or net reads as empty, as in "N1 200//".
    const QString sql =
        which == Customer
            ? "SELECT i.invoice_no, x.paid_amount::text, x.tds_amount::text, x.net_amount::text "
              "FROM invoice_payments "
              "x LEFT JOIN invoices i ON i.id = x.invoice_id ORDER BY x.id"
        : which == JobWork
            ? "SELECT g.supplier_invoice_no, x.paid_amount::text, x.tds_amount::text, "
              "x.net_amount::text FROM outsource_payments x LEFT JOIN outsource_grn g ON g.id = x.grn_id ORDER BY x.id"
            : "SELECT p.purchase_no, x.paid_amount::text, x.tds_amount::text, "
              "x.net_amount::text FROM purchase_payments x LEFT JOIN purchases p ON p.id = x.purchase_id ORDER BY x.id";
    QSqlQuery q(TestDb::db());
    QStringList rows;
    // A failed query returns one marker row holding the SQL, so the comparison that follows fails
    // and shows it.
    if (!q.exec(sql))
        return {"failed: " + sql};
    while (q.next())
        rows << q.value(0).toString() + ' ' + q.value(1).toString() + '/' + q.value(2).toString() +
                    '/' + q.value(3).toString();
    return rows;
}

// Reads one expression per payment row of the kind's table, in insert order, writing NULL as the
// text "NULL".
QStringList column(int which, const QString &expression)
{
    QSqlQuery q(TestDb::db());
    QStringList values;
    if (!q.exec("SELECT " + expression + " FROM " + paymentTable(which) + " ORDER BY id"))
        return {"failed"};
    while (q.next())
        values << (q.isNull(0) ? QString("NULL") : q.value(0).toString());
    return values;
}

// Sets the three fields whole; an omitted TDS or reference clears that field.
void type(const Window &w, const QString &amount, const QString &tds = QString(),
          const QString &ref = QString())
{
    w.edit("amountEdit")->setText(amount);
    w.edit("tds_edit")->setText(tds);
    w.edit("refEdit")->setText(ref);
}

// The page the fake converter was last given.
QString printedPage(const TempProgramFolder &folder)
{
    // The fake converter keeps the last page it was handed as seen.html in the folder.
    return QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
}

// The voucher page the window should have printed.
QString expectedPage(const Voucher::Content &v)
{
    // Builds the page with the same Voucher::html and the stored company details, so any
    // difference is in the content the window passed.
    return Voucher::html(v, AppSettings::getCompanyInfo(), QString(), QString());
}

// Chooses the history line of `ref` and reprints it.
void reprint(const Window &w, const QString &ref)
{
    // The history is listed again first, so payments made since the window opened can be found.
    w.click("show_payments_btn");
    QTableWidget *t = w.history();
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->item(row, 0)->data(Qt::UserRole).toString() == ref) {
            clickCell(w.history(), row, 0);
            w.click("reprint_btn");
            return;
        }
    }
    QFAIL(qPrintable("no history line " + ref));
}
} // namespace

class TestPendingPayment : public QObject {
    Q_OBJECT

    int fy = 0;
    int acme = 0;

    // A party ACME with documents N1, N2, … of these totals, dated a day
    // apart oldest first, shown in a window with ACME chosen.
    QList<int> setUp(int which, const QList<double> &totals)
    {
        acme = addParty(which, "ACME");
        QList<int> ids;
        for (int i = 0; i < totals.size(); ++i)
            ids << addDocument(which, acme, fy, QString("N%1").arg(i + 1),
                               kToday.addDays(-40 + i), totals.at(i));
        return ids;
    }

private slots:
    void init()
    {
        fy = freshYear();
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Each row gives the kind, the typed amount and TDS, the pending totals, which boxes are
    // ticked, the payment rows expected and the prompt shown.
    void spreading_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("tds");
        QTest::addColumn<QList<double>>("pending");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("prompts");

        const QList<bool> all(3, true);
        // 1000 fills N1's 600 and N2's 300, leaving 100 for N3; the TDS of 20 goes in the same
        // shares, 12, 6 and 2, and each net is amount less TDS.
        QTest::newRow("oldest first, partial last")
            << int(Supplier) << "1000" << "20" << QList<double>{600, 300, 500} << all
            << QStringList{"N1 600.00/12.00/588.00", "N2 300.00/6.00/294.00",
                           "N3 100.00/2.00/98.00"}
            << "information Saved: Payment saved for 3 bill(s).";
        // A TDS of 10 over 33.33, 33.33 and 33.34 gives 3.33, 3.33 and the remaining 3.34, so the
        // rows add up to the typed figures exactly.
        QTest::newRow("shares to the paisa")
            << int(JobWork) << "100" << "10" << QList<double>{33.33, 33.33, 33.34} << all
            << QStringList{"N1 33.33/3.33/30.00", "N2 33.33/3.33/30.00", "N3 33.34/3.34/30.00"}
            << "information Saved: Payment saved for 3 invoice(s).";
        // 100.005 is paid as 100.01 and a TDS of 0.004 as 0.00.
        QTest::newRow("typed digits rounded to paise")
            << int(Supplier) << "100.005" << "0.004" << QList<double>{600} << QList<bool>{true}
            << QStringList{"N1 100.01/0.00/100.01"}
            << "information Saved: Payment saved for 1 bill(s).";
        // An amount equal to the first document pays it alone; the customer window says the
        // payment was received.
        QTest::newRow("exact first")
            << int(Customer) << "600" << "" << QList<double>{600, 300} << QList<bool>{true, true}
            << QStringList{"N1 600.00/0.00/600.00"}
            << "information Saved: Payment received for 1 invoice(s).";
        // An unticked row is skipped: 800 pays N1's 600 and 200 of N3.
        QTest::newRow("unticked between")
            << int(Supplier) << "800" << "0" << QList<double>{600, 300, 500}
            << QList<bool>{true, false, true}
            << QStringList{"N1 600.00/0.00/600.00", "N3 200.00/0.00/200.00"}
            << "information Saved: Payment saved for 2 bill(s).";
        // 1200 is above the 900 pending on the ticked invoices, so nothing is written.
        QTest::newRow("above pending")
            << int(Customer) << "1200" << "30" << QList<double>{600, 300} << QList<bool>{true, true} << QStringList()
            << "warning Error: The amount is more than the 900.00 pending on the selected "
               "invoices.";
        // A TDS above the amount is written as it stands, with a net of −50.
        QTest::newRow("TDS above amount")
            << int(JobWork) << "100" << "150" << QList<double>{100} << QList<bool>{true}
            << QStringList{"N1 100.00/150.00/-50.00"}
            << "information Saved: Payment saved for 1 invoice(s).";
    }
    // The ticked boxes are set directly, so the test can leave rows between ticked ones unticked.
    void spreading()
    {
        QFETCH(int, which);
        QFETCH(QString, amount);
        QFETCH(QString, tds);
        QFETCH(QList<double>, pending);
        QFETCH(QList<bool>, ticked);
        QFETCH(QStringList, rows);
        QFETCH(QString, prompts);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        DesktopRecorder desktop;
        setUp(which, pending);
        Window w(which, fy);
        w.choose("ACME");
        for (int row = 0; row < ticked.size(); ++row)
            w.box(row)->setChecked(ticked.at(row));
        type(w, amount, tds);
        w.click("paid_btn");

        QCOMPARE(recorder.dump(), prompts);
        QCOMPARE(storedRows(which), rows);
        // A refused payment keeps what was typed and prints nothing.
        QCOMPARE(w.edit("amountEdit")->text(), rows.isEmpty() ? amount : QString());
        // A saved payment opens one printed file; a refused one opens none.
        QCOMPARE(desktop.opened.size(), rows.isEmpty() ? 0 : 1);
    }

    void paymentRowsVoucherAndCleanUp_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("page");
        // The reference prefix, the saved wording and the page the converter is given, for each
        // kind.
        QTest::newRow("supplier") << int(Supplier) << "PAY" << "Payment saved for 3 bill(s)."
                                  << "temp_pay.html";
        QTest::newRow("customer") << int(Customer) << "RCPT"
                                  << "Payment received for 3 invoice(s)." << "temp_receipt.html";
        QTest::newRow("job-work") << int(JobWork) << "OPAY" << "Payment saved for 3 invoice(s)."
                                  << "temp_opay.html";
    }
    void paymentRowsVoucherAndCleanUp()
    {
        QFETCH(int, which);
        QFETCH(QString, prefix);
        QFETCH(QString, saved);
        QFETCH(QString, page);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        DesktopRecorder desktop;
        const QList<int> ids = setUp(which, {600, 300, 500});
        // An earlier 50 on N3 leaves it 450 pending and makes the first payment row, which the
        // checks below skip with mid(1).
        QVERIFY(addPayment(which, ids.at(2), acme, 50, kToday.addDays(-3), "OLD/1"));
        Window w(which, fy);
        QCOMPARE(w.history()->rowCount(), 1);
        w.choose("ACME");
        for (int row = 0; row < 3; ++row)
            w.box(row)->setChecked(true);
        w.combo("modEdit")->setCurrentText("NEFT");
        w.date("paymentdateEdit")->setDate(kToday.addDays(-1));
        // Surrounding spaces are dropped from the reference, while the quote and angle brackets
        // are kept as typed.
        type(w, "1000", "20", "  UTR'7 <a>  ");
        w.click("paid_btn");

        QCOMPARE(recorder.dump(), "information Saved: " + saved);
        const QString ref = prefix + "/26-27/" + kStamp;
        QCOMPARE(storedRows(which).mid(1), QStringList({"N1 600.00/12.00/588.00",
                                                        "N2 300.00/6.00/294.00",
                                                        "N3 100.00/2.00/98.00"}));
        QCOMPARE(column(which, "payment_ref").mid(1), QStringList(3, ref));
        QCOMPARE(column(which, "reference").mid(1), QStringList(3, "UTR'7 <a>"));
        QCOMPARE(column(which, "mode || ' ' || paid_date").mid(1),
                 QStringList(3, "NEFT 2026-12-13"));
        // A receipt tied to an invoice belongs to the invoice's customer.
        QCOMPARE(column(which, which == Customer ? "customer_id" : "supplier_id").mid(1),
                 QStringList(3, which == Customer ? "NULL" : QString::number(acme)));

        Voucher::Content v;
        v.kind = w.w->pendingKind().voucherKind;
        v.number = ref;
        v.date = kToday.addDays(-1);
        v.mode = "NEFT";
        v.reference = "UTR'7 <a>";
        v.party = "ACME";
        // The voucher lists each document with its own date and the part paid on it, not its whole
        // total.
        v.lines = {{"N1", Fmt::date(kToday.addDays(-40)), 600},
                   {"N2", Fmt::date(kToday.addDays(-39)), 300},
                   {"N3", Fmt::date(kToday.addDays(-38)), 100}};
        v.gross = 1000;
        v.tds = 20;
        v.net = 980;
        QCOMPARE(printedPage(folder), expectedPage(v));
        // The argument at index 11 of the converter call is the temporary page of the kind.
        QCOMPARE(FakeConverter::arguments(folder).at(11), folder.file(page));

        // The list shows what is left; the fields are cleared. The customer
        // window also empties its history and shows a net of 0.00.
        QCOMPARE(w.pendingRows().size(), 1);
        // N3 had 450 pending; 100 of this payment leaves 350.00.
        QCOMPARE(w.pendingRows().at(0).at(3), QString("350.00"));
        for (const char *field : {"amountEdit", "tds_edit", "refEdit"})
            QCOMPARE(w.edit(field)->text(), QString());
        QCOMPARE(w.edit("net_amount_edit")->text(), which == Customer ? "0.00" : "");
        QCOMPARE(w.history()->rowCount(), which == Customer ? 0 : 1);
        // After saving, the party and the mode stay chosen for the next payment.
        QCOMPARE(w.combo("companypaytable_combo")->currentText(), QString("ACME"));
        QCOMPARE(w.combo("modEdit")->currentText(), QString("NEFT"));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("party");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("message");
        // The three checks come in this order: party, amount, then ticked documents; each row
        // fails exactly one.
        QTest::newRow("no supplier") << int(Supplier) << false << "100" << false
                                     << "Please select a supplier.";
        QTest::newRow("no customer") << int(Customer) << false << "100" << false
                                     << "Please select a customer.";
        QTest::newRow("no job worker") << int(JobWork) << false << "100" << false
                                       << "Please select a supplier.";
        // A text that is no number is refused naming its field instead.
        for (const char *amount : {"", "0", "-5", "0.004"})
            QTest::addRow("amount '%s'", amount)
                << int(Supplier) << true << QString(amount) << true << "Please enter a valid amount.";
        // The customer window names bills here, while the job-work window names invoices.
        QTest::newRow("nothing ticked") << int(Customer) << true << "100" << false
                                        << "No bills selected.";
        QTest::newRow("no invoice ticked") << int(JobWork) << true << "100" << false
                                           << "No invoices selected.";
    }
    void refusals()
    {
        QFETCH(int, which);
        QFETCH(bool, party);
        QFETCH(QString, amount);
        QFETCH(bool, tick);
        QFETCH(QString, message);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        setUp(which, {600});
        Window w(which, fy);
        if (party) {
            w.choose("ACME");
            w.box(0)->setChecked(tick);
        }
        // A TDS and reference are typed too, to show that a refusal keeps them.
        type(w, amount, "5", "R1");
        w.click("paid_btn");

        QCOMPARE(recorder.dump(), "warning Error: " + message);
        QCOMPARE(storedRows(which), QStringList());
        // A refusal runs no conversion at all.
        QVERIFY(FakeConverter::arguments(folder).isEmpty());
        QCOMPARE(w.edit("amountEdit")->text(), amount);
        QCOMPARE(w.edit("refEdit")->text(), QString("R1"));
    }

    // The second row of the payment fails: the first is rolled back with it.
    void failedInsertWritesNothing()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        setUp(Supplier, {600, 300});
        // The trigger refuses a row whose reference is already present, so the second row of the
        // 900 payment fails.
        QVERIFY(TestDb::ddl("CREATE FUNCTION one_row_per_ref() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN IF EXISTS (SELECT 1 FROM purchase_payments WHERE payment_ref "
                            "= NEW.payment_ref) THEN RAISE EXCEPTION 'second row refused'; END IF; "
                            "RETURN NEW; END $$"));
        QVERIFY(TestDb::ddl("CREATE TRIGGER refuse BEFORE INSERT ON purchase_payments "
                            "FOR EACH ROW EXECUTE FUNCTION one_row_per_ref()"));
        Window w(Supplier, fy);
        w.choose("ACME");
        w.box(0)->setChecked(true);
        w.box(1)->setChecked(true);
        type(w, "900");
        w.click("paid_btn");

        // Exactly one prompt, an Error carrying the database's message.
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().title, QString("Error"));
        QVERIFY2(recorder.last().text.contains("second row refused"), qPrintable(recorder.dump()));
        // N1's row was inserted before the failure, yet nothing is left: both rows go in together
        // or not at all.
        QCOMPARE(storedRows(Supplier), QStringList());
        QVERIFY(FakeConverter::arguments(folder).isEmpty());
        QCOMPARE(w.edit("amountEdit")->text(), QString("900"));
        QCOMPARE(w.pendingRows().size(), 2);
    }

    void failedConversionStillSaved()
    {
        TempProgramFolder folder;
        // The converter writes "no fonts" to standard error and exits with 1.
        QVERIFY(FakeConverter::install(folder, "echo 'no fonts' >&2; exit 1"));
        PromptRecorder recorder;
        setUp(JobWork, {600});
        Window w(JobWork, fy);
        w.choose("ACME");
        w.box(0)->setChecked(true);
        type(w, "600");
        w.click("paid_btn");

        // The print error is shown first, then the payment is still reported as saved.
        QCOMPARE(recorder.dump(), QString("warning Print Error: no fonts\n\n"
                                          "information Saved: Payment saved for 1 invoice(s)."));
        QCOMPARE(storedRows(JobWork), QStringList{"N1 600.00/0.00/600.00"});
        // The list reloads after saving even though printing failed, and the paid document leaves
        // it.
        QCOMPARE(w.pendingRows().size(), 0);
    }

    // A total with more digits than paise is owed as its amount rounded to
    // paise, half away from zero: the rows show that figure, the totals add
    // it up, and paying the selected total clears every ticked row.
    void onePaiseFigurePerDocument_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("selected");
        const std::pair<const char *, int> kinds[] = {
            {"bills", Supplier}, {"invoices", Customer}, {"job-work", JobWork}};
        for (const auto &[name, which] : kinds) {
            auto row = [&](const char *tag) -> QTestData & {
                return QTest::addRow("%s, %s", name, tag) << which;
            };
            // Each 100.004 is owed 100.00, so two make 200.00.
            row("two of 100.004") << QStringList{"100.004", "100.004"}
                                  << QStringList{"100.00", "100.00"} << "200.00";
            // Each 100.005 rounds up to 100.01: the total adds the rounded figures, 200.02, not
            // 200.01 rounded.
            row("two of 100.005") << QStringList{"100.005", "100.005"}
                                  << QStringList{"100.01", "100.01"} << "200.02";
            row("one of 1000.005") << QStringList{"1000.005"} << QStringList{"1000.01"}
                                   << "1000.01";
        }
    }
    void onePaiseFigurePerDocument()
    {
        QFETCH(int, which);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, listed);
        QFETCH(QString, selected);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        acme = addParty(which, "ACME");
        for (int i = 0; i < totals.size(); ++i)
            addDocument(which, acme, fy, QString("N%1").arg(i + 1), kToday.addDays(-40 + i),
                        totals.at(i));
        Window w(which, fy);
        w.choose("ACME");
        QStringList shown;
        for (const QStringList &row : w.pendingRows())
            shown << row.at(3);
        QCOMPARE(shown, listed);
        QCOMPARE(w.grandTotal(), selected);
        for (int row = 0; row < totals.size(); ++row)
            w.box(row)->setChecked(true);
        QCOMPARE(w.selectedTotal(), selected);

        type(w, selected);
        w.click("paid_btn");
        QVERIFY2(recorder.dump().startsWith("information Saved: "), qPrintable(recorder.dump()));
        // Each row is paid the rounded figure, which is enough to clear it.
        QCOMPARE(column(which, "paid_amount::text"), listed);
        QCOMPARE(w.pendingRows(), QList<QStringList>());
        QCOMPARE(w.grandTotal(), QString("0.00"));
    }

    // Another workstation paid part of the bill after the list was loaded.
    void paidSinceLoading()
    {
        PromptRecorder recorder;
        const QList<int> ids = setUp(Supplier, {600});
        Window w(Supplier, fy);
        w.choose("ACME");
        w.box(0)->setChecked(true);
        // A payment of 200 is written through another connection after the list was read.
        TEST_EXEC("INSERT INTO purchase_payments (purchase_id, paid_amount, payment_ref) "
                  "VALUES (:id, 200, 'ELSEWHERE')",
                  {{":id", ids.at(0)}}, TestDb::other());
        type(w, "600");
        w.click("paid_btn");

        // Paying rereads the bill: 600 − 200 = 400 pending, so the typed 600 is refused.
        QCOMPARE(recorder.dump(), QString("warning Error: The amount is more than the 400.00 "
                                          "pending on the selected bills."));
        QCOMPARE(storedRows(Supplier), QStringList{"N1 200//"});
        // The list shows the figures the refusal was made on; what was typed stays.
        const QList<QStringList> reloaded{{"N1", "04-11-2026", "ACME", "400.00", "40 days"}};
        QCOMPARE(w.pendingRows(), reloaded);
        QCOMPARE(w.grandTotal(), QString("400.00"));
        // The reloaded row comes back unticked.
        QVERIFY(!w.box(0)->isChecked());
        QCOMPARE(w.edit("amountEdit")->text(), QString("600"));
    }

    // Ticked documents that paying no longer finds refuse the whole payment,
    // even when the others would take the amount.
    void vanishedSinceLoading_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QList<double>>("totals");
        // For each document, how another connection removes it, or an empty string to leave it.
        QTest::addColumn<QStringList>("gone"); // per document: "", "delete", "flag" or "pay"
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("left");
        const QList<double> totals{600, 300, 500};
        QTest::newRow("bill deleted") << int(Supplier) << totals << QStringList{"delete", "", ""}
                                      << QStringList{"N1"} << QStringList{"N2", "N3"};
        QTest::newRow("invoice flagged deleted")
            << int(Customer) << totals << QStringList{"", "flag", ""} << QStringList{"N2"}
            << QStringList{"N1", "N3"};
        QTest::newRow("note paid in full") << int(JobWork) << totals << QStringList{"pay", "", ""}
                                           << QStringList{"N1"} << QStringList{"N2", "N3"};
        // The other connection pays 600.00 of 600.004, leaving 0.004, which counts as paid in
        // full.
        QTest::newRow("bill left with less than half a paisa")
            << int(Supplier) << QList<double>{600.004, 300, 500} << QStringList{"pay", "", ""}
            << QStringList{"N1"} << QStringList{"N2", "N3"};
        QTest::newRow("two of three") << int(Customer) << totals
                                      << QStringList{"delete", "", "pay"}
                                      << QStringList{"N1", "N3"} << QStringList{"N2"};
    }
    void vanishedSinceLoading()
    {
        QFETCH(int, which);
        QFETCH(QList<double>, totals);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, named);
        QFETCH(QStringList, left);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        const QList<int> ids = setUp(which, totals);
        Window w(which, fy);
        w.choose("ACME");
        for (int row = 0; row < ids.size(); ++row)
            w.box(row)->setChecked(true);
        // Another workstation, after the list was loaded.
        const QString link = which == Customer ? "invoice_id" : which == JobWork ? "grn_id"
                                                                                 : "purchase_id";
        for (int i = 0; i < ids.size(); ++i) {
            const QVariantMap doc{{":id", ids.at(i)}};
            if (gone.at(i) == "delete")
                TEST_EXEC("DELETE FROM " + documentTable(which) + " WHERE id = :id", doc,
                          TestDb::other());
            if (gone.at(i) == "flag")
                TEST_EXEC("UPDATE " + documentTable(which) + " SET is_deleted = TRUE WHERE id = :id",
                          doc, TestDb::other());
            // To the paisa: a total typed with more digits keeps what is below it.
            if (gone.at(i) == "pay")
                TEST_EXEC("INSERT INTO " + paymentTable(which) + " (" + link +
                              ", paid_amount, payment_ref) VALUES (:id, :paid, 'ELSEWHERE')",
                          {{":id", ids.at(i)}, {":paid", qRound64(totals.at(i) * 100) / 100.0}},
                          TestDb::other());
        }
        // 500 would fit in what is left on the remaining documents, yet the whole payment is still
        // refused.
        type(w, "500");
        w.click("paid_btn");

        QStringList message;
        // One line per vanished document, in row order, then one closing line.
        for (const QString &number : named)
            message << number + ": deleted or paid in full on another workstation.";
        message << "Nothing was paid.";
        QCOMPARE(recorder.dump(), "warning Error: " + message.join('\n'));
        // The only payment rows are the other connection's own.
        QCOMPARE(column(which, "payment_ref"), QStringList(gone.count("pay"), "ELSEWHERE"));
        QVERIFY(FakeConverter::arguments(folder).isEmpty());
        QStringList listed;
        for (const QStringList &row : w.pendingRows())
            listed << row.first();
        QCOMPARE(listed, left);
        QCOMPARE(w.edit("amountEdit")->text(), QString("500"));
    }

    // Two workstations pay the same bill at once: one pays it, the other
    // finds nothing left to pay.
    void twoAtOnce()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        DesktopRecorder desktop;
        const QList<int> ids = setUp(Supplier, {600});
        Window w(Supplier, fy);
        w.choose("ACME");
        w.box(0)->setChecked(true);
        type(w, "600");

        // A third workstation holds the bill until both payments wait for it.
        const int bill = ids.at(0);
        // Shared with the worker threads, so the test can tell when the lock is taken.
        auto held = std::make_shared<std::atomic<bool>>(false);
        // Locks the bill row inside a transaction, then keeps it until two connections wait for
        // locks, or for up to 1000 × 10 ms.
        auto holder = Workstations::run([bill, held](QSqlDatabase db) {
            TransactionGuard tx(db);
            if (!TestDb::exec("SELECT 1 FROM purchases WHERE id = :id FOR UPDATE", {{":id", bill}},
                              db))
                return DbResult::failure("no lock");
            *held = true;
            for (int i = 0; i < 1000 && Workstations::waitingForLocks(db) < 2; ++i)
                QThread::msleep(10);
            return DbResult::success();
        });
        QTRY_VERIFY_WITH_TIMEOUT(held->load(), 10000);
        const int party = acme;
        auto refusedElsewhere = std::make_shared<std::atomic<bool>>(false);
        const int year = fy;
        // Pays the same bill for 600 straight through PendingPaymentStore::pay on its own
        // connection, recording whether it found the bill vanished.
        auto elsewhere = Workstations::run([=](QSqlDatabase db) {
            PendingPaymentStore::Payment p;
            p.partyId = party;
            p.fyId = year;
            p.fyLabel = "26-27";
            p.ticked = {bill};
            p.amount = 600;
            p.date = kToday;
            p.mode = "Cash";
            PendingPaymentStore::Paid paid;
            const DbResult r = PendingPaymentStore::pay(PendingKind::supplier(), p, paid, db);
            *refusedElsewhere = paid.vanished == QList<int>{bill};
            return r;
        });
        // The click waits until the other payment is already waiting on the lock.
        QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 1, 10000);
        w.click("paid_btn"); // waits for the holder, then for whichever pays first
        QVERIFY(holder.get());
        const DbResult other = elsewhere.get();

        // Either way one payment of 600 is written.
        QCOMPARE(storedRows(Supplier), QStringList{"N1 600.00/0.00/600.00"});
        const QString refused = "warning Error: N1: deleted or paid in full on another "
                                "workstation.\nNothing was paid.";
        // If the other connection succeeded, the window found N1 paid and refused; otherwise the
        // other saw the bill vanish and the window saved.
        if (other) {
            QCOMPARE(recorder.dump(), refused);
        } else {
            QVERIFY2(refusedElsewhere->load(), qPrintable(other.error));
            QCOMPARE(recorder.dump(),
                     QString("information Saved: Payment saved for 1 bill(s)."));
        }
    }

    void twoPaymentsInOneSecond()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        DesktopRecorder desktop;
        setUp(Supplier, {600, 300});
        Window w(Supplier, fy);
        w.choose("ACME");
        w.box(0)->setChecked(true);
        type(w, "600");
        w.click("paid_btn");
        // After the first payment reloads the list, row 0 is N2.
        w.box(0)->setChecked(true); // the 300 bill, alone in the reloaded list
        type(w, "250", "5");
        w.click("paid_btn");

        QCOMPARE(column(Supplier, "payment_ref"),
                 QStringList({"PAY/26-27/20261214100000", "PAY/26-27/20261214100001"}));
        reprint(w, "PAY/26-27/20261214100001");
        Voucher::Content v;
        v.number = "PAY/26-27/20261214100001";
        v.date = kToday;
        v.mode = "Cash";
        v.party = "ACME";
        v.lines = {{"N2", Fmt::date(kToday.addDays(-39)), 250}};
        v.gross = 250;
        v.tds = 5;
        v.net = 245;
        v.reprint = true;
        QCOMPARE(printedPage(folder), expectedPage(v));
        // The first payment's reprint has a single line row, N1's 600.00.
        reprint(w, "PAY/26-27/20261214100000");
        QVERIFY(printedPage(folder).contains(">600.00</td></tr><tr><td colspan='3'"));
        QCOMPARE(printedPage(folder).count("<tr><td align='center'"), 1);
        // Reprints add no prompts: there are only the two saved messages.
        QCOMPARE(recorder.countOf("Saved"), 2);
        QCOMPARE(recorder.count(), 2);
    }

    void reprintWithoutChoice_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("supplier") << int(Supplier);
        QTest::newRow("customer after Reset") << int(Customer);
        QTest::newRow("job-work") << int(JobWork);
    }
    void reprintWithoutChoice()
    {
        QFETCH(int, which);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        const QList<int> ids = setUp(which, {600});
        QVERIFY(addPayment(which, ids.at(0), acme, 100, kToday, "R/1"));
        Window w(which, fy);
        QCOMPARE(w.history()->rowCount(), 1);
        // For customers, a line is chosen and Reset then empties the history; for the others, the
        // button is enabled with no line chosen.
        if (which == Customer) {
            clickCell(w.history(), 0, 0);
            w.click("reset_btn");
        } else {
            w.button("reprint_btn")->setEnabled(true);
        }
        w.click("reprint_btn");
        QCOMPARE(recorder.dump(), QString("warning Reprint: Please select a payment to reprint."));
        QVERIFY(FakeConverter::arguments(folder).isEmpty());
    }

    // The payment of the first spreading case, printed again from its rows.
    void reprintsThePayment()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        DesktopRecorder desktop;
        setUp(Supplier, {600, 300, 500});
        Window w(Supplier, fy);
        w.choose("ACME");
        for (int row = 0; row < 3; ++row)
            w.box(row)->setChecked(true);
        type(w, "1000", "20");
        w.click("paid_btn");
        // The page printed right after paying, to compare with the reprint.
        const QString first = printedPage(folder);
        const QString ref = "PAY/26-27/" + kStamp;
        reprint(w, ref);

        QString page = printedPage(folder);
        QVERIFY(page.contains("<div style='font-size:8pt; color:gray;'>(Reprint)</div>"));
        QVERIFY(page.endsWith("This is a computer generated payment voucher (Reprint)</div></body></html>"));
        // Apart from the marks, the page printed after the payment.
        page.remove("<div style='font-size:8pt; color:gray;'>(Reprint)</div>");
        page.remove(" (Reprint)");
        QCOMPARE(page, first);
        QCOMPARE(recorder.count(), 1);
        // One file is opened for the payment and one for the reprint.
        QCOMPARE(desktop.opened.size(), 2);
    }

    void reprintCases_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("lines"); // "number|date|amount"; empty: nothing printed
        // Three totals give gross, TDS and net; a single one is printed as the only total.
        QTest::addColumn<QList<double>>("totals"); // gross, tds, net, or the one total

        const QString d1 = Fmt::date(kToday.addDays(-40));
        const QString d2 = Fmt::date(kToday.addDays(-39));
        // The supplier reprint prints an on-account payment as a line with no number or date.
        QTest::newRow("supplier on account")
            << int(Supplier) << "on account" << QStringList{"||700"}
            << QList<double>{700, 0, 700};
        // A job-work payment on account has no line to print.
        QTest::newRow("job-work on account")
            << int(JobWork) << "on account" << QStringList() << QList<double>();
        QTest::newRow("receipt, one invoice deleted")
            << int(Customer) << "delete first" << QStringList{"N2|" + d2 + "|300"}
            << QList<double>{300};
        QTest::newRow("receipt, both invoices deleted")
            << int(Customer) << "delete both" << QStringList() << QList<double>();
        // A cancelled and deleted invoice still prints its line, whereas a removed invoice is
        // dropped.
        QTest::newRow("receipt, cancelled invoice")
            << int(Customer) << "cancel first"
            << QStringList{"N1|" + d1 + "|600", "N2|" + d2 + "|300"} << QList<double>{900};
        // N2's row has NULL TDS and net, read as 0 and 300: the totals are 900, 10 and 890.
        QTest::newRow("null TDS and net")
            << int(JobWork) << "null tds"
            << QStringList{"N1|" + d1 + "|600", "N2|" + d2 + "|300"}
            << QList<double>{900, 10, 890};
    }
    void reprintCases()
    {
        QFETCH(int, which);
        QFETCH(QString, fixture);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, totals);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder recorder;
        DesktopRecorder desktop;
        const QList<int> ids = setUp(which, {600, 300});
        const QString ref = "R'1";
        // Both cases share one reference and the UPI mode.
        if (fixture == "on account") {
            QVERIFY(addPayment(which, QVariant(), acme, 700, kToday, ref, "UPI"));
        } else {
            // The second row's TDS and net are NULL; readers count 0 and the paid amount.
            QVERIFY(addPayment(which, ids.at(0), acme, 600, kToday, ref, "UPI", 10, 590));
            QVERIFY(addPayment(which, ids.at(1), acme, 300, kToday, ref, "UPI"));
        }
        Window w(which, fy);
        // Removed after the window opened, so the history still lists the line.
        if (fixture == "delete first" || fixture == "delete both")
            TEST_EXEC("DELETE FROM invoices WHERE id = :id", {{":id", ids.at(0)}});
        if (fixture == "delete both")
            TEST_EXEC("DELETE FROM invoices WHERE id = :id", {{":id", ids.at(1)}});
        if (fixture == "cancel first")
            TEST_EXEC("UPDATE invoices SET is_cancelled = TRUE, is_deleted = TRUE WHERE id = :id",
                      {{":id", ids.at(0)}});
        // The history was listed when the window opened; the rows are read at the reprint.
        QCOMPARE(w.history()->rowCount(), 1);
        clickCell(w.history(), 0, 0);
        w.click("reprint_btn");

        // When no line is left to print, a warning is shown and nothing is converted.
        if (lines.isEmpty()) {
            QCOMPARE(recorder.dump(), QString("warning Reprint: No payment data found."));
            QVERIFY(FakeConverter::arguments(folder).isEmpty());
            return;
        }
        QCOMPARE(recorder.count(), 0);
        Voucher::Content v;
        v.kind = w.w->pendingKind().voucherKind;
        v.number = ref;
        v.date = kToday;
        v.mode = "UPI";
        v.party = "ACME";
        v.reprint = true;
        for (const QString &line : lines)
            v.lines.append({line.section('|', 0, 0), line.section('|', 1, 1),
                            line.section('|', 2).toDouble()});
        // Customer receipts whose lines were read print one total instead of gross, TDS and net.
        if (totals.size() == 1) {
            v.totalOnly = true;
            v.total = totals.at(0);
        } else {
            v.gross = totals.at(0);
            v.tds = totals.at(1);
            v.net = totals.at(2);
        }
        QCOMPARE(printedPage(folder), expectedPage(v));
    }

    void reprintsRealPdf()
    {
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        // Skipped where wkhtmltopdf cannot be found on the path.
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        TempProgramFolder folder;
        // Records each call while handing the page to the real converter, so a real PDF is
        // produced.
        QVERIFY(FakeConverter::installRecording(folder, converter));
        PromptRecorder recorder;
        DesktopRecorder desktop;
        const QList<int> ids = setUp(Supplier, {600, 300, 500});
        const QString ref = "PAY/26-27/" + kStamp;
        // The first spreading case's rows: 1000 with 20 TDS over three bills.
        QVERIFY(addPayment(Supplier, ids.at(0), acme, 600, kToday, ref, "NEFT", 12, 588));
        QVERIFY(addPayment(Supplier, ids.at(1), acme, 300, kToday, ref, "NEFT", 6, 294));
        QVERIFY(addPayment(Supplier, ids.at(2), acme, 100, kToday, ref, "NEFT", 2, 98));
        Window w(Supplier, fy);
        reprint(w, ref);

        QCOMPARE(recorder.count(), 0);
        QCOMPARE(desktop.opened, QStringList{folder.file("payment.pdf")});
        // The text is read back from the PDF to check the title, the reprint mark and the gross
        // and net totals.
        const QString text = pdfText(folder.file("payment.pdf"));
        for (const QString &expected : {QString("Payment Voucher"), QString("(Reprint)"),
                                        QString("1000.00"), QString("980.00")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

KORVANE_TEST(TestPendingPayment)
#include "tst_pending_payment.moc"
