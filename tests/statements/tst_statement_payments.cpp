/*
 * Drives the Pay, Reset, Reprint and voucher-printing paths of the statement window for all three
 * party kinds. Most tests build a PrintingDesk, which bundles the fixture party, the window, a
 * prompt recorder, a record of files opened on the desktop and a temporary program folder holding
 * a fake PDF converter. Through these a test sees what was stored, which boxes appeared, what HTML
 * the converter was handed and which PDF would have been opened. Payments are typed into the *_2
 * edits, saved with pay_btn, then checked in the party kind's payment table and in the ledger.
 * Reference numbering counts the table's rows, and one test checks it across two connections while
 * a transaction is held.
 */
#include "common/clock.h"
#include "common/paymentref.h"
#include "common/transaction.h"
#include "statement_window.h"
#include "support/fake_converter.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QFile>

using namespace StatementTest;

namespace {
QString refPrefix(Twin twin)
{
    // Series prefix of generated payment references for each party kind; the tests append a
    // counted number of at least three digits.
    return twin == Twin::Customer   ? QStringLiteral("RCPTNO")
           : twin == Twin::Supplier ? QStringLiteral("PAYNO")
                                    : QStringLiteral("OUTPAY");
}

QString voucherPdf(Twin twin)
{
    // File name the voucher PDF is written under in the program folder, for each party kind.
    return twin == Twin::Customer   ? QStringLiteral("receipt.pdf")
           : twin == Twin::Supplier ? QStringLiteral("payment.pdf")
                                    : QStringLiteral("outsource_payment.pdf");
}

void typePayment(const Window &win, const QString &paid, const QString &tds = QString(),
                 const QString &reference = QString())
{
    // Fills paid, TDS and the cheque or transfer reference; the empty defaults clear TDS and
    // reference.
    win.edit("amountEdit_2")->setText(paid);
    win.edit("tds_edit_2")->setText(tds);
    win.edit("refEdit_2")->setText(reference);
}

QStringList paymentFields(const Window &win)
{
    // Order is paid, reference, TDS, net, and the expected lists below rely on it.
    return {win.edit("amountEdit_2")->text(), win.edit("refEdit_2")->text(),
            win.edit("tds_edit_2")->text(), win.edit("net_amount_edit_2")->text()};
}

int paymentRows(Twin twin)
{
    // Counts every row of the kind's payment table, whatever party it belongs to.
    return TestDb::scalar("SELECT COUNT(*) FROM " + paymentTable(twin)).toInt();
}

// The page the fake converter was handed last.
QString seenPage(const TempProgramFolder &folder)
{
    return QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
}
} // namespace

class TestStatementPayments : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Nothing is stored, nothing cleared and nothing printed.
    void refusesWithoutPartyOrAmount_data()
    {
        QTest::addColumn<Twin>("twin");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message");
        // Each kind gets one row with no party and a valid paid amount of 100, and four rows with
        // the party chosen and a paid amount the window refuses.
        for (Twin twin : {Twin::Customer, Twin::Supplier, Twin::Outsource}) {
            const QString name = twinName(twin);
            QTest::newRow(qPrintable(name + ", no party"))
                << twin << false << "100"
                << (twin == Twin::Customer ? "Please select a customer first."
                                           : "Please select a supplier first.");
            // 0.004 comes to 0.00; a text that is no number is refused by its field.
            for (const char *paid : {"", "0", "-5", "0.004"})
                QTest::newRow(qPrintable(name + ", paid '" + paid + "'"))
                    << twin << true << QString(paid) << "Please enter a valid paid amount.";
        }
    }
    void refusesWithoutPartyOrAmount()
    {
        QFETCH(Twin, twin);
        QFETCH(bool, pick);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        PrintingDesk d(twin);
        // Makes sure the fake converter was installed before anything can be printed.
        QVERIFY(d.converter);
        if (pick)
            d.win.pick(d.f.name);
        // TDS and reference are filled too, so the comparison below shows a refusal leaves even
        // the fields Pay does not judge untouched.
        typePayment(d.win, paid, "5", "CHQ 1");
        const QStringList typed = paymentFields(d.win);

        d.win.click("pay_btn");
        // The dump is the box kind, its title, a colon and its text; exactly one warning is
        // expected.
        QCOMPARE(d.prompts.dump(), "warning Pay: " + message);
        QCOMPARE(paymentRows(twin), 0);
        QCOMPARE(paymentFields(d.win), typed);
        QVERIFY(d.desktop.opened.isEmpty());
    }

    // The net field follows both amounts as they are typed; paid and TDS
    // are kept to paise, so the stored net is their difference exactly.
    void netFieldAndStoredAmounts_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("tds");
        QTest::addColumn<QString>("net");      // shown before Pay
        QTest::addColumn<QStringList>("stored"); // paid, TDS, net as the server compares them
        // A blank TDS is stored as 0 and the net equals the paid amount.
        QTest::newRow("no TDS") << "1000" << "" << "1000.00" << QStringList{"1000", "0", "1000"};
        QTest::newRow("TDS above the amount")
            << "1000" << "1200" << "-200.00" << QStringList{"1000", "1200", "-200"};
        // 100.456 is kept to paise as 100.46 both in the net field and in the stored amounts.
        QTest::newRow("paise") << "100.456" << "" << "100.46" << QStringList{"100.46", "0", "100.46"};
        // Blanks are trimmed. 250.125 and 10.375 are exact binary fractions and both round up, so
        // 250.13 - 10.38 = 239.75.
        QTest::newRow("both rounded, blanks around") << " 250.125 " << "10.375" << "239.75"
                                                     << QStringList{"250.13", "10.38", "239.75"};
    }
    void netFieldAndStoredAmounts()
    {
        QFETCH(QString, paid);
        QFETCH(QString, tds);
        QFETCH(QString, net);
        QFETCH(QStringList, stored);
        PrintingDesk d(Twin::Customer);
        QVERIFY(d.converter);
        // The net field starts blank and is filled as soon as an amount is typed.
        QCOMPARE(d.win.edit("net_amount_edit_2")->text(), QString());
        d.win.edit("amountEdit_2")->setText(paid);
        d.win.edit("tds_edit_2")->setText(tds);
        QCOMPARE(d.win.edit("net_amount_edit_2")->text(), net);

        // The party is chosen only after typing, so the net above followed the edits alone.
        d.win.pick(d.f.name);
        d.win.click("pay_btn");
        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        // Compared in SQL as numeric, so the stored values must equal the decimal text exactly,
        // not within a tolerance.
        QVERIFY(TestDb::scalar("SELECT paid_amount = CAST(:p AS numeric) AND tds_amount = "
                               "CAST(:t AS numeric) AND net_amount = CAST(:n AS numeric) "
                               "FROM invoice_payments",
                               {{"p", stored.at(0)}, {"t", stored.at(1)}, {"n", stored.at(2)}})
                    .toBool());
    }

    void netFieldEmptiesBothWays()
    {
        const PartyFixture f(Twin::Supplier);
        const Window win(Twin::Supplier, f.year);
        win.edit("tds_edit_2")->setText("12.5");
        // An empty paid amount counts as 0, giving 0 - 12.5.
        QCOMPARE(win.edit("net_amount_edit_2")->text(), QString("-12.50"));
        win.edit("tds_edit_2")->clear();
        // Clearing TDS as well gives 0.00, not a blank field.
        QCOMPARE(win.edit("net_amount_edit_2")->text(), QString("0.00"));
        win.edit("amountEdit_2")->setText("10");
        // Reset clears all four payment fields, including the derived net.
        win.click("reset_btn");
        QCOMPARE(paymentFields(win), QStringList({"", "", "", ""}));
    }

    // One row with the party and no document, the fields emptied, the
    // ledger built again with the payment, then the voucher; no box.
    void paysOnAccount_data() { addTwinRows(); }
    // The twin column comes from addTwinRows in the matching _data function.
    void paysOnAccount()
    {
        QFETCH(Twin, twin);
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        d.win.pick(d.f.name);
        // Show runs first so the ledger has rows that Pay must grow by one.
        d.win.click("show_btn");
        const int shownRows = d.win.table()->rowCount();
        QVERIFY(shownRows > 0);

        auto *mode = d.win.get<QComboBox>("modEdit_2");
        mode->setCurrentText("UPI");
        auto *date = d.win.get<QDateEdit>("paymentdateEdit_2");
        date->setDate(QDate(2026, 12, 10));
        typePayment(d.win, "1000", "100", " CHQ 12 ");
        // The payment table is still empty, so the proposed reference is the prefix plus 001, and
        // Pay must store that same reference.
        const QString proposed = d.win.w->generatePaymentRef();
        QCOMPARE(proposed, refPrefix(twin) + "001");
        d.win.click("pay_btn");

        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        QSqlQuery q(TestDb::db());
        // Party and document columns differ per table; an on-account row has the party set and the
        // document null.
        QVERIFY(q.exec(QString("SELECT %1, %2, paid_amount, tds_amount, net_amount, paid_date, "
                               "mode, reference, payment_ref FROM %3")
                           .arg(partyColumn(twin), documentColumn(twin), paymentTable(twin))));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), d.f.party);
        QVERIFY(q.value(1).isNull());
        QCOMPARE(q.value(2).toDouble(), 1000.0);
        QCOMPARE(q.value(3).toDouble(), 100.0);
        // Net is paid minus TDS: 1000 - 100 = 900.
        QCOMPARE(q.value(4).toDouble(), 900.0);
        QCOMPARE(q.value(5).toDate(), QDate(2026, 12, 10));
        QCOMPARE(q.value(6).toString(), QString("UPI"));
        // The reference is stored trimmed of the blanks typed around it.
        QCOMPARE(q.value(7).toString(), QString("CHQ 12"));
        QCOMPARE(q.value(8).toString(), proposed);
        QVERIFY(!q.next());

        QCOMPARE(paymentFields(d.win), QStringList({"", "", "", ""}));
        // After saving, the mode returns to Cash and the date to today, while the chosen party
        // stays.
        QCOMPARE(mode->currentText(), QString("Cash"));
        QCOMPARE(date->date(), kToday);
        QCOMPARE(d.win.combo()->currentText(), d.f.name);
        QCOMPARE(d.win.table()->rowCount(), shownRows + 1);
        // The new line credits the gross 1000, not the 900 net.
        QCOMPARE(d.win.rows().last(),
                 QStringList({"10-12-2026", "Payment (UPI)", proposed, "", "1000.00", "500.00"}));

        QCOMPARE(d.desktop.opened, QStringList{d.folder.file(voucherPdf(twin))});
        // The converter is asked for an A5 page first.
        QCOMPARE(FakeConverter::arguments(d.folder).mid(0, 2), QStringList({"--page-size", "A5"}));
        const QString page = seenPage(d.folder);
        // The voucher shows the gross amount, the TDS in red as "- 100.00" and the net of 900.
        for (const QString &piece :
             {"<b>Voucher No:</b> " + proposed, QString("<b>Date:</b> 10-12-2026"),
              QString("<b>Mode:</b> UPI</td>"), "</b> " + d.f.name + "</td>",
              QString("<td style='border:1px solid #000;'>10-12-2026</td><td style='border:1px "
                      "solid #000;'>UPI</td><td align='right' style='border:1px solid "
                      "#000;'>1000.00</td>"),
              QString("color:red;'>- 100.00</td>"), QString("#000;'>900.00</td>")})
            QVERIFY2(page.contains(piece), qPrintable(piece));
        QVERIFY(!page.contains("CHQ 12")); // the cheque reference is not printed
    }

    // A payment typed before any ledger was built is stored and printed;
    // the ledger stays empty. A payment dated outside the period is stored
    // but not shown.
    void ledgerReloadedOnlyWhenShown()
    {
        PrintingDesk d(Twin::Supplier);
        QVERIFY(d.converter);
        d.win.pick(d.f.name);
        // No Show has run yet, so no ledger exists.
        typePayment(d.win, "300");
        d.win.click("pay_btn");
        QCOMPARE(paymentRows(Twin::Supplier), 1);
        // The payment is stored and printed, but Pay does not build a ledger that was never shown.
        QCOMPARE(d.win.table()->rowCount(), 0);
        QCOMPARE(d.desktop.opened.size(), 1);

        d.win.click("show_btn");
        const int shown = d.win.table()->rowCount();
        // Dated 2020, before the period, so the ledger built after this Pay keeps its row count.
        d.win.get<QDateEdit>("paymentdateEdit_2")->setDate(QDate(2020, 1, 1));
        typePayment(d.win, "50");
        d.win.click("pay_btn");
        QCOMPARE(paymentRows(Twin::Supplier), 2);
        QCOMPARE(d.win.table()->rowCount(), shown);
        // Each successful Pay prints its own voucher.
        QCOMPARE(d.desktop.opened.size(), 2);
        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
    }

    // Every row of the table counts, whoever wrote it.
    void countReferences_data()
    {
        QTest::addColumn<Twin>("twin");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("expected");
        for (Twin twin : {Twin::Customer, Twin::Supplier, Twin::Outsource}) {
            QTest::newRow(qPrintable(twinName(twin) + ", 7 rows")) << twin << 7 << refPrefix(twin) + "008";
            QTest::newRow(qPrintable(twinName(twin) + ", 999 rows"))
                << twin << 999 << refPrefix(twin) + "1000";
        }
    }
    void countReferences()
    {
        QFETCH(Twin, twin);
        QFETCH(int, rows);
        QFETCH(QString, expected);
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        // Rows with no party and references of another pattern still count. For n rows the next
        // reference is n + 1 padded to three digits, which widens to four at 1000.
        TEST_EXEC(QString("INSERT INTO %1 (paid_amount, payment_ref) "
                          "SELECT 1, 'RCPT/26-27/' || n FROM generate_series(1, :rows) n")
                      .arg(paymentTable(twin)),
                  {{"rows", rows}});
        d.win.pick(d.f.name);
        typePayment(d.win, "10");
        d.win.click("pay_btn");
        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        QCOMPARE(TestDb::scalar(QString("SELECT payment_ref FROM %1 WHERE %2 = :p")
                                    .arg(paymentTable(twin), partyColumn(twin)),
                                {{"p", d.f.party}})
                     .toString(),
                 expected);
    }

    // A workstation that pays while another is saving waits for it and
    // then counts its row: the two references differ.
    void twoWorkstationsGetDistinctReferences()
    {
        const PartyFixture f(Twin::Customer);
        // The other connection holds a transaction open, standing for a second workstation in the
        // middle of a save.
        TransactionGuard busy(TestDb::other());
        QString first;
        // allocateCounted hands out the next counted reference inside that open transaction.
        QVERIFY(PaymentRef::allocateCounted(PaymentRef::Kind::CustomerReceipt, first,
                                            TestDb::other()));
        QCOMPARE(first, QString("RCPTNO001"));
        // The row is inserted but not yet committed, so other connections cannot count it yet.
        QVERIFY(TestDb::exec("INSERT INTO invoice_payments (customer_id, paid_amount, payment_ref) "
                             "VALUES (:c, 5, :r)",
                             {{"c", f.party}, {"r", first}}, TestDb::other()));

        const StatementStore::NewPayment payment{f.party, kToday, 10, 0, "Cash", QString()};
        QString second;
        Workstations::Behind saving(busy); // after what its workstation writes to
        // savePayment runs on its own workstation's connection and must block behind the busy
        // transaction.
        saving.start([&payment, &second](QSqlDatabase db) {
            return StatementStore::savePayment(StatementStore::Party::Customer, payment, second, db);
        });
        // Waits up to 10 s until the second save is seen waiting on a lock, which proves it blocks
        // rather than counting the table without the first row.
        QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 1, 10000);
        // Committing releases the lock; the waiting save then counts the first row and takes 002.
        QVERIFY(busy.commit());
        const DbResult r = saving.results().at(0);
        QVERIFY2(r, qPrintable(r.error));
        QCOMPARE(second, QString("RCPTNO002"));
        // Both rows are stored, in id order, with distinct references.
        QCOMPARE(TestDb::scalar("SELECT string_agg(payment_ref, ' ' ORDER BY id) FROM "
                                "invoice_payments")
                     .toString(),
                 QString("RCPTNO001 RCPTNO002"));
    }

    // A refused insert: the driver's text in the critical box, nothing
    // stored or printed, the typed values kept for another attempt.
    void failedInsertKeepsTheFields_data() { addTwinRows(); }
    void failedInsertKeepsTheFields()
    {
        QFETCH(Twin, twin);
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        // The payment table now rejects inserts with a driver error carrying this text.
        QVERIFY(TestDb::refuseInserts(paymentTable(twin), "payments are closed"));
        d.win.pick(d.f.name);
        d.win.click("show_btn");
        const QList<QStringList> ledger = d.win.rows();
        typePayment(d.win, "100", "2", "UTR9");
        const QStringList typed = paymentFields(d.win);
        d.win.click("pay_btn");

        QCOMPARE(d.prompts.count(), 1);
        QCOMPARE(d.prompts.last().kind, PromptRequest::Critical);
        QCOMPARE(d.prompts.last().title, QString("Error"));
        // The box text is a fixed prefix, a newline and then the driver's message.
        QVERIFY2(d.prompts.last().text.startsWith("Failed to save payment:\n"), qPrintable(d.prompts.dump()));
        QVERIFY2(d.prompts.last().text.contains("payments are closed"), qPrintable(d.prompts.dump()));
        QVERIFY(!d.prompts.last().text.contains("ALTER TABLE"));
        QCOMPARE(paymentRows(twin), 0);
        QCOMPARE(paymentFields(d.win), typed);
        QCOMPARE(d.win.rows(), ledger);
        QVERIFY(d.desktop.opened.isEmpty());
        // The converter never ran, so no voucher was even attempted.
        QVERIFY(FakeConverter::arguments(d.folder).isEmpty());
        // Not booked on the customer's invoice either.
        QCOMPARE(TestDb::scalar("SELECT COUNT(*) FROM invoice_payments").toInt(), 0);
    }

    // What the voucher of a stored reference says.
    void voucherOfAStoredPayment_data()
    {
        QTest::addColumn<Twin>("twin");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("pieces");
        // The net cell closes the voucher's table, and the TDS cell is red with a minus sign.
        const QString net = "<td align='right' style='border:1px solid #000;'>%1</td></tr></table>";
        const QString tds = "color:red;'>- %1</td>";
        QTest::newRow("no TDS") << Twin::Customer << "plain"
                                << QStringList{tds.arg("0.00"), net.arg("500.00"),
                                               "<b>Received From:</b> Acme</td>"};
        // Inserted without TDS and net: the gross shows 750, the TDS 0.00 and the net is taken as
        // the paid 750.
        QTest::newRow("TDS and net missing")
            << Twin::Outsource << "nulls"
            << QStringList{"font-weight:bold;'>750.00</td>", tds.arg("0.00"), net.arg("750.00")};
        QTest::newRow("receipt tied to an invoice: the chosen customer")
            << Twin::Customer << "invoice"
            << QStringList{"<b>Received From:</b> Acme</td>", net.arg("250.00")};
        QTest::newRow("bill payment: the bill's supplier")
            << Twin::Supplier << "bill" << QStringList{"<b>Paid To:</b> Steel House</td>"};
        // Two rows of V1: paid 400 + 600 = 1000 and TDS 6 + 9 = 15. The net is 394 plus the null
        // net taken as the paid 600, giving 994. Date and mode come from the first row.
        QTest::newRow("rows of one reference add up")
            << Twin::Supplier << "split"
            << QStringList{"<b>Date:</b> 01-06-2026<br/><b>Mode:</b> NEFT</td>",
                           "#000;'>01-06-2026</td><td style='border:1px solid #000;'>NEFT</td>"
                           "<td align='right' style='border:1px solid #000;'>1000.00</td>",
                           tds.arg("15.00"), net.arg("994.00")}; // a missing net counts as paid
        // The party name is HTML-escaped on the voucher.
        QTest::newRow("name with markup")
            << Twin::Outsource << "markup"
            << QStringList{"<b>Paid To:</b> &lt;b&gt;A&amp;B&lt;/b&gt;</td>"};
    }
    void voucherOfAStoredPayment()
    {
        QFETCH(Twin, twin);
        QFETCH(QString, fixture);
        QFETCH(QStringList, pieces);
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        const QString table = paymentTable(twin);
        const QString party = partyColumn(twin);
        if (fixture == "plain") {
            QVERIFY(addTwinPayment(twin, {QVariant(), d.f.party, 500, QDate(2026, 6, 1), "Cash", "V1"}));
        } else if (fixture == "nulls") {
            TEST_EXEC(QString("INSERT INTO %1 (%2, paid_amount, paid_date, mode, payment_ref) "
                              "VALUES (:p, 750, '2026-06-01', 'Cash', 'V1')").arg(table, party),
                      {{"p", d.f.party}});
        } else if (fixture == "invoice") {
            // The only invoice is the fixture customer's, and the receipt carries no customer id.
            const int invoice = TestDb::scalar("SELECT id FROM invoices").toInt();
            QVERIFY(addTwinPayment(twin, {invoice, QVariant(), 250, QDate(2026, 6, 1), "Cash", "V1"}));
        } else if (fixture == "bill") {
            // The only bill is the fixture supplier's, and the payment carries no supplier id.
            const int bill = TestDb::scalar("SELECT id FROM purchases").toInt();
            QVERIFY(addTwinPayment(twin, {bill, QVariant(), 250, QDate(2026, 6, 1), "Cash", "V1"}));
        } else if (fixture == "split") {
            // The second row's net is NULL, which the voucher replaces with its paid amount.
            TEST_EXEC("INSERT INTO purchase_payments (supplier_id, paid_amount, tds_amount, "
                      "net_amount, paid_date, mode, payment_ref) VALUES "
                      "(:p, 400, 6, 394, '2026-06-01', 'NEFT', 'V1'), "
                      "(:p, 600, 9, NULL, '2026-06-02', 'UPI', 'V1')",
                      {{"p", d.f.party}});
        } else if (fixture == "markup") {
            TEST_EXEC("UPDATE suppliers SET company_name = '<b>A&B</b>'");
            QVERIFY(addTwinPayment(twin, {QVariant(), d.f.party, 500, QDate(2026, 6, 1), "Cash", "V1"}));
        }
        // For markup no party is picked, so the name must come through the stored row.
        if (fixture != "markup")
            d.win.pick(d.f.name);
        // "bill" reprints with another supplier chosen: the row names its own.
        if (fixture == "bill")
            d.win.combo()->setCurrentIndex(0);
        // printVoucher takes the reference and the id of whichever combo entry is current.
        d.win.w->printVoucher("V1", d.win.combo()->currentData().toInt());

        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        QCOMPARE(d.desktop.opened.size(), 1);
        const QString page = seenPage(d.folder);
        QVERIFY(page.contains("<b>Voucher No:</b> V1<br/>"));
        QCOMPARE(page.count("<tr><td align='center'"), 1); // one line, whatever the rows
        for (const QString &piece : pieces)
            QVERIFY2(page.contains(piece), qPrintable(piece + "\n" + page));
    }

    // A reference written before the series lock, repeated across two
    // parties: each voucher adds up only its own party's rows.
    void voucherOfAReferenceOfTwoParties_data() { addTwinRows(); }
    void voucherOfAReferenceOfTwoParties()
    {
        QFETCH(Twin, twin);
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        // A second party gives the shared reference a row that is not the fixture party's.
        const int other = twin == Twin::Customer ? addCustomer("Other") : addSupplier("Other");
        const QString documents = twin == Twin::Customer   ? "invoices"
                                  : twin == Twin::Supplier ? "purchases"
                                                           : "outsource_grn";
        // The only document in the table, which belongs to the fixture party.
        const QVariant document = TestDb::scalar("SELECT id FROM " + documents);
        // The other party's row comes first; the fixture party's rows are one
        // on its document without a party id and one with its own.
        QVERIFY(addTwinPayment(twin, {QVariant(), other, 700, QDate(2026, 6, 1), "UPI", "OLD1"}));
        QVERIFY(addTwinPayment(twin, {document, QVariant(), 250, QDate(2026, 6, 2), "NEFT", "OLD1"}));
        QVERIFY(addTwinPayment(twin, {QVariant(), d.f.party, 150, QDate(2026, 6, 3), "Cash", "OLD1"}));

        const QString gross = "font-weight:bold;'>%1</td>";
        // For each party id, the expected name, date, mode and gross. The fixture party's two
        // rows, one of them only through its document, sum 250 + 150 = 400 and take the date and
        // mode of its first row: 02-06, NEFT.
        const struct {
            int party;
            QString name, date, mode, amount;
        } cases[] = {
            {d.f.party, d.f.name, "02-06-2026", "NEFT", "400.00"},
            {other, "Other", "01-06-2026", "UPI", "700.00"},
            // No party chosen: the party of the reference's first row.
            {-1, "Other", "01-06-2026", "UPI", "700.00"},
        };
        for (const auto &c : cases) {
            d.win.w->printVoucher("OLD1", c.party);
            const QString page = seenPage(d.folder);
            QVERIFY2(page.contains("</b> " + c.name + "</td>"), qPrintable(page));
            QVERIFY2(page.contains("<b>Date:</b> " + c.date + "<br/><b>Mode:</b> " + c.mode),
                     qPrintable(page));
            QVERIFY2(page.contains(gross.arg(c.amount)), qPrintable(c.amount + "\n" + page));
        }
        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
    }

    void voucherFailures()
    {
        PrintingDesk d(Twin::Customer);
        QVERIFY(d.converter);
        QVERIFY(addTwinPayment(Twin::Customer,
                               {QVariant(), d.f.party, 500, QDate(2026, 6, 1), "Cash", "V1"}));

        // An unknown reference warns and the converter is never run.
        d.win.w->printVoucher("NOPE", d.f.party);
        QCOMPARE(d.prompts.dump(), QString("warning Voucher: Payment record not found for ref: NOPE"));
        QVERIFY(FakeConverter::arguments(d.folder).isEmpty());
        d.prompts.clear();

        // A converter that fails: its words under "Voucher Error"; the
        // payment stays saved and no other box follows.
        QVERIFY(FakeConverter::install(d.folder, "echo 'no room left' >&2; exit 1"));
        d.win.pick(d.f.name);
        typePayment(d.win, "80");
        d.win.click("pay_btn");
        // The converter's stderr, trailing newline included, becomes the text of the box.
        QCOMPARE(d.prompts.dump(), QString("warning Voucher Error: no room left\n"));
        // Two rows: the one inserted above and the one this Pay saved.
        QCOMPARE(paymentRows(Twin::Customer), 2);
        QVERIFY(d.desktop.opened.isEmpty());
        // The HTML handed to the converter is left behind in the program folder.
        QVERIFY(QFile::exists(d.folder.file("temp_receipt.html")));
    }

    // Reprint looks at the current row of the ledger.
    void reprint_data() { addTwinRows(); }
    void reprint()
    {
        QFETCH(Twin, twin);
        PrintingDesk d(twin);
        QVERIFY(d.converter);
        QVERIFY(addTwinPayment(twin, {QVariant(), d.f.party, 300, QDate(2026, 6, 1), "UPI", "V1"}));
        // A payment stored with an empty reference.
        QVERIFY(addTwinPayment(twin, {QVariant(), d.f.party, 200, QDate(2026, 6, 2), "Cash", ""}));
        d.win.pick(d.f.name);
        d.win.click("show_btn");
        // Opening line, invoice line, then the two payments by date: V1 at row 2 and the empty
        // reference at row 3.
        QCOMPARE(d.win.table()->rowCount(), 4);
        QCOMPARE(d.win.row(0).at(1), QString("Opening Balance"));
        QCOMPARE(d.win.row(1).at(1), QString("Invoice"));

        const QString title = "warning Reprint: ";
        // No current cell at all.
        d.win.table()->setCurrentCell(-1, -1);
        d.win.click("reprint_btn");
        QCOMPARE(d.prompts.dump(), title + "Please select a payment row to reprint.");
        for (int row : {0, 1}) {
            d.prompts.clear();
            d.win.table()->setCurrentCell(row, 0);
            d.win.click("reprint_btn");
            QCOMPARE(d.prompts.dump(), title + "Please select a Payment row (not an Invoice row).");
        }
        d.prompts.clear();
        // Row 3 is the payment with the empty reference.
        d.win.table()->setCurrentCell(3, 0);
        d.win.click("reprint_btn");
        QCOMPARE(d.prompts.dump(), title + "No payment reference found for selected row.");
        QVERIFY(d.desktop.opened.isEmpty());

        d.prompts.clear();
        // Any column of a payment row will do; column 4 holds its credit.
        d.win.table()->setCurrentCell(2, 4);
        d.win.click("reprint_btn");
        QVERIFY2(d.prompts.count() == 0, qPrintable(d.prompts.dump()));
        QCOMPARE(d.desktop.opened, QStringList{d.folder.file(voucherPdf(twin))});
        const QString page = seenPage(d.folder);
        QVERIFY(page.contains("<b>Voucher No:</b> V1<br/>"));
        QVERIFY(page.contains("</b> " + d.f.name + "</td>"));
        QVERIFY(!page.contains("Reprint")); // the same document as the first print
    }
};

KORVANE_TEST(TestStatementPayments)
#include "tst_statement_payments.moc"
