/*
 * Checks how document numbers are built and handed out. The pure builders (joinSeries,
 * invoiceNumber, challanNumber, yearCountNumber) are driven by data tables of settings, year label
 * and running number. The database tests reset the test database, add financial years and seed
 * rows through the store and addInvoices helpers. They then compare what propose shows with what
 * takeNext or take hands out inside a transaction. One test runs two connections at once to show
 * that a save waits for the series held by another and then takes the next number.
 */
#include "common/docnumber.h"
#include "common/serieslock.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QTest>

using DocNumber::Document;
// Registers Document with Qt's metatype system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(DocNumber::Document)

namespace {
// Builds series settings with the given year format, separator and year position, leaving every
// other field at the type's default. The rows below rely on this: the prefix is on and gives INV,
// and the suffix flag stays off unless a row changes them.
DocNumber::InvoiceSeries series(const QString &fyFormat, const QString &separator,
                                const QString &position)
{
    DocNumber::InvoiceSeries s;
    s.fyFormat = fyFormat;
    s.separator = separator;
    s.fyPosition = position;
    return s;
}

// Proposes the next tax invoice for the year id, always with the label 26-27, the label the
// invoice tests give their year.
QString proposedInvoice(int fyId)
{
    return DocNumber::propose(Document::TaxInvoice, fyId, QStringLiteral("26-27"));
}

// Where the test stores a document's number.
QString tableOf(Document document)
{
    switch (document) {
    case Document::TaxInvoice:
        return "invoices (invoice_no, fy_id)";
    case Document::DeliveryChallan:
        return "outsource_dc (dc_no, fy_id)";
    case Document::Estimate:
        return "estimates (estimate_no, fy_id)";
    case Document::PurchaseOrder:
        return "purchase_orders (po_no, fy_id)";
    case Document::GoodsReceipt:
        break;
    }
    // GoodsReceipt breaks out to this return, which also catches any value outside the listed
    // cases, so every path yields a table.
    return "outsource_grn (grn_no, fy_id)";
}

bool store(Document document, int fyId, const QString &number,
           QSqlDatabase db = QSqlDatabase())
{
    // The table and column list are spliced into the SQL text, while number and year go in as
    // bound values, so quotes, commas and braces in a number stay plain data.
    return TestDb::exec("INSERT INTO " + tableOf(document) + " VALUES (:no, :fy)",
                        {{":no", number}, {":fy", fyId}}, db);
}

// Inserts count invoices numbered tag then 1..count, e.g. A1 to A41; these never take the
// INV/26-27/nnnn shape, so they add to the year's count without blocking a proposal.
void addInvoices(int fyId, int count, const QString &tag)
{
    for (int i = 1; i <= count; ++i)
        TEST_EXEC("INSERT INTO invoices (invoice_no, fy_id) VALUES (:no, :fy)",
                  {{":no", tag + QString::number(i)}, {":fy", fyId}});
}
} // namespace

// Qt Test slots: each name_data slot fills the table that its same-named test reads row by row
// with QFETCH.
class TestDocNumber : public QObject {
    Q_OBJECT

private slots:
    void joining_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // The expected strings give the layouts: the year goes first, after the prefix, after the
        // number or at the end. After Prefix and Before Number give the same order.
        QTest::newRow("Before Prefix") << "Before Prefix" << "/" << "Y/P/0007/S";
        QTest::newRow("After Prefix") << "After Prefix" << "/" << "P/Y/0007/S";
        QTest::newRow("Before Number") << "Before Number" << "/" << "P/Y/0007/S";
        QTest::newRow("After Number") << "After Number" << "-" << "P-0007-Y-S";
        QTest::newRow("As Suffix") << "As Suffix" << "_" << "P_0007_S_Y";
        // Position names are matched case-sensitively; an unknown or empty name falls back to the
        // After Prefix order.
        QTest::newRow("letter case not recognised") << "as suffix" << "/" << "P/Y/0007/S";
        QTest::newRow("empty position") << "" << "." << "P.Y.0007.S";
        // An empty separator simply concatenates the parts.
        QTest::newRow("empty separator") << "After Prefix" << "" << "PY0007S";
    }

    void joining()
    {
        QFETCH(QString, position);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(DocNumber::joinSeries(position, "P", "Y", "0007", "S", separator), expected);
        // Empty parts leave no doubled separator.
        QCOMPARE(DocNumber::joinSeries(position, "", "", "0007", "", separator), QString("0007"));
    }

    void invoiceNumber_data()
    {
        QTest::addColumn<DocNumber::InvoiceSeries>("settings");
        QTest::addColumn<QString>("fyLabel");
        QTest::addColumn<qint64>("running");
        QTest::addColumn<QString>("expected");

        // Defaults built from the label give prefix INV, the label as year, slash separators and a
        // number padded to four digits, so 1 becomes 0001 and 42 becomes 0042.
        QTest::newRow("no settings row, first invoice")
            << DocNumber::InvoiceSeries::defaults("26-27") << "26-27" << qint64(1)
            << "INV/26-27/0001";
        QTest::newRow("no settings row, 42nd")
            << DocNumber::InvoiceSeries::defaults("26-27") << "26-27" << qint64(42)
            << "INV/26-27/0042";
        // The format 2026-27 widens the label 26-27 to the full first year, so running number 42
        // gives INV-0042-2026-27.
        QTest::newRow("2026-27, hyphen, After Number")
            << series("2026-27", "-", "After Number") << "26-27" << qint64(42) << "INV-0042-2026-27";
        QTest::newRow("2026-2027, Before Prefix")
            << series("2026-2027", "/", "Before Prefix") << "26-27" << qint64(1)
            << "2026-2027/INV/0001";
        auto suffixed = series("2026", "_", "As Suffix");
        suffixed.useSuffix = true;
        suffixed.suffix = "S";
        QTest::newRow("2026, suffix, As Suffix") << suffixed << "26-27" << qint64(1)
                                                 << "INV_0001_S_2026";
        QTest::newRow("empty separator") << series("26-27", "", "After Prefix") << "26-27"
                                         << qint64(1) << "INV26-270001";
        // With every flag off, the suffix text S is ignored and only the padded number remains.
        auto off = series("26-27", "/", "After Prefix");
        off.usePrefix = off.useFy = off.useSuffix = false;
        off.suffix = "S";
        QTest::newRow("every part off") << off << "26-27" << qint64(1) << "0001";
        auto noPrefix = series("26-27", "/", "After Prefix");
        noPrefix.prefix = "";
        QTest::newRow("prefix on but empty") << noPrefix << "26-27" << qint64(1) << "26-27/0001";
        // Padding is a minimum width: 10000 keeps all five digits, and 0 pads to 0000.
        QTest::newRow("five digits are not cut") << series("26-27", "/", "After Prefix") << "26-27"
                                                 << qint64(10000) << "INV/26-27/10000";
        QTest::newRow("running number 0") << series("26-27", "/", "After Prefix") << "26-27"
                                          << qint64(0) << "INV/26-27/0000";
        // A five-character format of another year yields the label itself, an unknown format such
        // as AB appears literally, and an empty one drops the year together with its separator.
        QTest::newRow("other 5-character format gives the label")
            << series("25-26", "/", "After Prefix") << "26-27" << qint64(1) << "INV/26-27/0001";
        QTest::newRow("unknown format used as it stands")
            << series("AB", "/", "After Prefix") << "26-27" << qint64(1) << "INV/AB/0001";
        QTest::newRow("empty format drops the year")
            << series("", "/", "After Prefix") << "26-27" << qint64(1) << "INV/0001";
        // The year is built from character positions of the label: 20, the label's first two
        // characters, a hyphen, then its last two. So 26-27 gives 2026-27, but the long label
        // 2026-27 gives 20+20+-+27 = 2020-27.
        QTest::newRow("long label taken by position")
            << series("2026-27", "/", "After Prefix") << "2026-27" << qint64(1)
            << "INV/2020-27/0001";
    }

    void invoiceNumber()
    {
        QFETCH(DocNumber::InvoiceSeries, settings);
        QFETCH(QString, fyLabel);
        QFETCH(qint64, running);
        QFETCH(QString, expected);
        QCOMPARE(DocNumber::invoiceNumber(settings, fyLabel, running), expected);
    }

    void challanNumber_data()
    {
        QTest::addColumn<DocNumber::InvoiceSeries>("settings");
        QTest::addColumn<QString>("fyLabel");
        QTest::addColumn<qint64>("running");
        QTest::addColumn<QString>("expected");
        // Challan numbers follow the settings' year format, separator, position and suffix but
        // always use the prefix DC. The INV row below shows this, and turning usePrefix off drops
        // DC as well.
        QTest::newRow("no settings row") << DocNumber::InvoiceSeries::defaults("26-27") << "26-27"
                                         << qint64(4) << "DC/26-27/0004";
        auto all = series("2026-27", "-", "As Suffix");
        all.useSuffix = true;
        all.suffix = "JW";
        QTest::newRow("every part, As Suffix") << all << "26-27" << qint64(12)
                                               << "DC-0012-JW-2026-27";
        auto yearOnly = series("2026", "", "Before Prefix");
        yearOnly.usePrefix = false;
        QTest::newRow("year only, no separator") << yearOnly << "26-27" << qint64(1) << "20260001";
        auto prefixed = series("26-27", "/", "After Prefix");
        prefixed.prefix = "INV";
        QTest::newRow("the settings' prefix is not used") << prefixed << "26-27" << qint64(1)
                                                           << "DC/26-27/0001";
        QTest::newRow("other format gives the label") << series("AB", "/", "After Prefix")
                                                      << "26-27" << qint64(1) << "DC/26-27/0001";
        auto off = series("26-27", "/", "After Prefix");
        off.usePrefix = off.useFy = false;
        // With prefix and year off, 10000 is left bare, since padding never cuts digits.
        QTest::newRow("every part off") << off << "26-27" << qint64(10000) << "10000";
    }

    void challanNumber()
    {
        QFETCH(DocNumber::InvoiceSeries, settings);
        QFETCH(QString, fyLabel);
        QFETCH(qint64, running);
        QFETCH(QString, expected);
        QCOMPARE(DocNumber::challanNumber(settings, fyLabel, running), expected);
    }

    void yearCountNumbers()
    {
        // Estimates and orders use a fixed prefix/label/number layout with slash separators and
        // the same four-digit minimum padding.
        QCOMPARE(DocNumber::yearCountNumber("EST", "26-27", 1), QString("EST/26-27/0001"));
        QCOMPARE(DocNumber::yearCountNumber("PO", "26-27", 10000), QString("PO/26-27/10000"));
    }

    // The proposal is the year's count + 1 (the invoice: current_number +
    // count) or, when the year already has that number, the first one after
    // it that it has not; other years count for nothing.
    void proposalSkipsUsedNumbers_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QStringList>("stored");    // in the year
        QTest::addColumn<QStringList>("otherYear"); // in the year before
        QTest::addColumn<QString>("expected");
        QTest::newRow("first estimate") << Document::Estimate << QStringList() << QStringList()
                                        << "EST/26-27/0001";
        // Two rows make the count 2, so the proposal starts at 3. 0003 is used, so it moves to
        // 0004 and the gap at 0002 is not reused.
        QTest::newRow("estimate after a deleted middle one")
            << Document::Estimate << QStringList{"EST/26-27/0001", "EST/26-27/0003"}
            << QStringList() << "EST/26-27/0004";
        QTest::newRow("order: other years neither count nor block")
            << Document::PurchaseOrder << QStringList{"PO/26-27/0001"}
            << QStringList{"PO/26-27/0002", "PO/26-27/0003"} << "PO/26-27/0002";
        // One row proposes 0002, which was already typed, so 0003 follows.
        QTest::newRow("receipt typed ahead") << Document::GoodsReceipt
                                             << QStringList{"GRN/26-27/0002"} << QStringList()
                                             << "GRN/26-27/0003";
        QTest::newRow("challan") << Document::DeliveryChallan
                                 << QStringList{"DC/26-27/0001", "DC/26-27/0002"} << QStringList()
                                 << "DC/26-27/0003";
        QTest::newRow("invoice after a deleted middle one")
            << Document::TaxInvoice << QStringList{"INV/26-27/0001", "INV/26-27/0003"}
            << QStringList() << "INV/26-27/0004";
        // The 40 rows make the count 40, so the proposal starts at 41. Numbers 41 to 73 are all
        // taken, 33 in a row, and the first free one is 0074.
        QStringList run; // 0034 to 0073: 33 used numbers from the count on
        for (int n = 34; n <= 73; ++n)
            run << DocNumber::yearCountNumber("EST", "26-27", n);
        QTest::newRow("a run of used numbers longer than one look") << Document::Estimate << run
                                                                    << QStringList()
                                                                    << "EST/26-27/0074";
    }

    void proposalSkipsUsedNumbers()
    {
        QFETCH(Document, document);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, otherYear);
        QFETCH(QString, expected);
        TestDb::instance().reset();
        // Without a settings row the invoice falls back to the no-row defaults, giving the same
        // prefix/label/number layout as the other documents.
        TEST_EXEC("DELETE FROM invoice_settings");
        // A second year lets the rows stored in the year before be checked to neither count nor
        // block.
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int before = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        for (const QString &number : stored)
            QVERIFY(store(document, year, number));
        for (const QString &number : otherYear)
            QVERIFY(store(document, before, number));
        QCOMPARE(DocNumber::propose(document, year, "26-27"), expected);

        // Taken at save, the same number.
        TransactionGuard tx;
        // takeNext must run inside a transaction, as lockOutsideATransactionFails shows, so the
        // guard is opened first.
        QString taken;
        const DbResult r = DocNumber::takeNext(document, year, "26-27", taken);
        QVERIFY2(r, qPrintable(r.error));
        QCOMPARE(taken, expected);
    }

    // A number the window shows is kept when free; a proposal used since
    // moves on; a typed number the year has is refused.
    void takingAShownNumber()
    {
        TestDb::instance().reset();
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        QVERIFY(store(Document::TaxInvoice, year, "INV/26-27/0001"));
        QVERIFY(store(Document::TaxInvoice, year, "MY \"ODD\", {NO} \\"));
        // Each take runs in its own guard and only chooses a number, storing nothing, so the year
        // keeps just its two seeded rows between calls.
        const auto take = [year](const QString &wanted, DocNumber::Origin origin) {
            TransactionGuard tx;
            QString number;
            const DbResult r =
                DocNumber::take(Document::TaxInvoice, year, "26-27", wanted, origin, number);
            return r ? number : "refused: " + r.error;
        };
        using O = DocNumber::Origin;
        QCOMPARE(take("INV/26-27/0002", O::Proposed), QString("INV/26-27/0002"));
        QCOMPARE(take("INV/26-27/0007", O::Typed), QString("INV/26-27/0007"));
        // The proposed 0001 is in use, so it moves to count + 1: two rows give 0003, which is
        // free.
        QCOMPARE(take("INV/26-27/0001", O::Proposed), QString("INV/26-27/0003"));
        QCOMPARE(take("INV/26-27/0001", O::Typed),
                 QString("refused: Invoice number INV/26-27/0001 already exists in this year."));
        // Quotes, commas and braces in a number mean nothing to the lookup.
        QCOMPARE(take("MY \"ODD\", {NO} \\", O::Typed),
                 QString("refused: Invoice number MY \"ODD\", {NO} \\ already exists in this year."));
        // The lookup compares whole numbers exactly, so a leading part of a stored number counts
        // as free.
        QCOMPARE(take("MY \"ODD\"", O::Typed), QString("MY \"ODD\""));
    }

    // Outside a transaction the lock would guard nothing: it is refused.
    void lockOutsideATransactionFails()
    {
        TestDb::instance().reset();
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        // Taking the lock with no open transaction returns a failed DbResult whose error text
        // names the need for one; takeNext is checked to fail the same way.
        const DbResult r = SeriesLock::take(SeriesLock::Series::Estimate, year);
        QVERIFY(!r);
        QVERIFY2(r.error.contains("inside a transaction"), qPrintable(r.error));
        QString number;
        QVERIFY(!DocNumber::takeNext(Document::Estimate, year, "26-27", number));

        TransactionGuard tx;
        QVERIFY(SeriesLock::take(SeriesLock::Series::Estimate, year));
    }

    // A save that takes its number while another workstation, holding the
    // series, writes the same number, waits and then takes the next one.
    void savesAtOnceTakeTheirOwnNumbers()
    {
        TestDb::instance().reset();
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        // busy opens a transaction on the other test connection and keeps it open. The number it
        // takes and the row it stores stay uncommitted until it commits.
        TransactionGuard busy(TestDb::other());
        Workstations::Behind second(busy);
        QString first;
        QVERIFY(DocNumber::takeNext(Document::Estimate, year, "26-27", first, TestDb::other()));
        QCOMPARE(first, QString("EST/26-27/0001"));
        QVERIFY(store(Document::Estimate, year, first, TestDb::other()));

        // The second workstation takes, stores and commits in a transaction of its own on its own
        // connection; its DbResult is collected in results.
        second.start([year](QSqlDatabase db) {
            TransactionGuard tx(db);
            QString number;
            if (DbResult r = DocNumber::takeNext(Document::Estimate, year, "26-27", number, db); !r)
                return r;
            if (!store(Document::Estimate, year, number, db))
                return DbResult::failure("not stored: " + number);
            return tx.commit();
        });
        // Waits up to 10 seconds until exactly one session is blocked on a lock, which shows the
        // second save waits for the series instead of counting without the uncommitted 0001.
        QTRY_COMPARE_WITH_TIMEOUT(Workstations::waitingForLocks(), 1, 10000);
        // Committing releases the series, and the waiting save then counts 0001 and takes 0002.
        QVERIFY(busy.commit());
        const DbResult r = second.results().at(0);
        QVERIFY2(r, qPrintable(r.error));
        // string_agg ordered by id lists the rows in insert order: the held save's 0001, then the
        // waiting save's 0002.
        QCOMPARE(TestDb::scalar("SELECT string_agg(estimate_no, ' ' ORDER BY id) FROM estimates")
                     .toString(),
                 QString("EST/26-27/0001 EST/26-27/0002"));
    }

    // The proposal counts every invoice row of the year, and only of the year.
    void proposalCountsTheYearsRows()
    {
        TestDb::instance().reset();
        TEST_EXEC("DELETE FROM invoice_settings");
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int before = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        QCOMPARE(proposedInvoice(year), QString("INV/26-27/0001"));

        addInvoices(year, 41, "A");
        addInvoices(before, 7, "B");
        // Soft-deleted and cancelled rows still count: the year's 41 rows give 0042, and the 7
        // rows of the year before add nothing.
        TEST_EXEC("UPDATE invoices SET is_deleted = TRUE WHERE invoice_no IN ('A1', 'A2')");
        TEST_EXEC("UPDATE invoices SET is_cancelled = TRUE WHERE invoice_no = 'A3'");
        QCOMPARE(proposedInvoice(year), QString("INV/26-27/0042"));

        // A hard-deleted invoice no longer counts.
        TEST_EXEC("DELETE FROM invoices WHERE invoice_no = 'A41'");
        // With 40 rows left the proposal falls back to 0041.
        QCOMPARE(proposedInvoice(year), QString("INV/26-27/0041"));
    }

    // A settings row is read as stored: NULLs read as off, empty or 0, with no
    // fallback to the no-row values; current_number is the base of the count.
    void proposalReadsTheSettingsRow()
    {
        TestDb::instance().reset();
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        addInvoices(year, 5, "A");
        // This test keeps the settings row left after the reset, and these updates change it.
        // current_number 100 plus the 5 rows gives 105, laid out as prefix, number and year with
        // hyphens.
        TEST_EXEC("UPDATE invoice_settings SET prefix = 'TI', fy_format = '2026-27', "
                  "separator = '-', current_number = 100, fy_position = 'After Number'");
        QCOMPARE(proposedInvoice(year), QString("TI-0105-2026-27"));

        TEST_EXEC("UPDATE invoice_settings SET use_prefix = NULL, prefix = NULL, use_fy = TRUE, "
                  "fy_format = '26-27', separator = NULL, use_suffix = NULL, "
                  "current_number = NULL, fy_position = NULL");
        // The NULLs turn the prefix off, leave no separator and make the base 0, so 0 + 5 rows
        // gives 0005. A NULL position puts the year before the number, giving 26-270005.
        QCOMPARE(proposedInvoice(year), QString("26-270005"));
    }
};

KORVANE_TEST(TestDocNumber)
#include "tst_docnumber.moc"
