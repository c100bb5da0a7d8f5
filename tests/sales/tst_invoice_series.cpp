/*
 * Checks how invoice numbers are built from a series setting, and how the store proposes the next
 * one. joinSeries is driven with literal parts for each year position. invoiceNumber is driven
 * with InvoiceSeries values made by the local series helper or by defaults. proposeNumber runs
 * against a reset test database whose invoices and invoice_settings rows each test sets up. Each
 * _data slot feeds the slot of the same name, which reads its columns through QFETCH.
 */
#include "common/docnumber.h"
#include "sales/invoice_store.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QTest>

namespace {
// Sets only the year format, separator and position. The other fields keep the InvoiceSeries
// defaults, and the rows below rely on those defaults for the INV prefix and the parts being
// switched on.
DocNumber::InvoiceSeries series(const QString &fyFormat, const QString &separator,
                                const QString &position)
{
    DocNumber::InvoiceSeries s;
    s.fyFormat = fyFormat;
    s.separator = separator;
    s.fyPosition = position;
    return s;
}

// Numbers the rows tag1 to tagN, so addInvoices(year, 41, "A") gives A1 to A41, which the later
// updates and deletes pick out by number.
void addInvoices(int fyId, int count, const QString &tag)
{
    for (int i = 1; i <= count; ++i)
        TEST_EXEC("INSERT INTO invoices (invoice_no, fy_id) VALUES (:no, :fy)",
                  {{":no", tag + QString::number(i)}, {":fy", fyId}});
}
} // namespace

class TestInvoiceSeries : public QObject {
    Q_OBJECT

private slots:
    void joining_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // After Prefix and Before Number give the same text, because only the year lies between
        // the prefix and the number.
        QTest::newRow("Before Prefix") << "Before Prefix" << "/" << "Y/P/0007/S";
        QTest::newRow("After Prefix") << "After Prefix" << "/" << "P/Y/0007/S";
        QTest::newRow("Before Number") << "Before Number" << "/" << "P/Y/0007/S";
        QTest::newRow("After Number") << "After Number" << "-" << "P-0007-Y-S";
        QTest::newRow("As Suffix") << "As Suffix" << "_" << "P_0007_S_Y";
        // A position not matched exactly, as in lower case here, or an empty one, falls back to
        // prefix, year, number, suffix.
        QTest::newRow("letter case not recognised") << "as suffix" << "/" << "P/Y/0007/S";
        QTest::newRow("empty position") << "" << "." << "P.Y.0007.S";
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

        // Without a settings row, the defaults give prefix INV, a slash and the year after the
        // prefix, with the running number padded to four digits: 42 becomes 0042.
        QTest::newRow("no settings row, first invoice")
            << DocNumber::InvoiceSeries::defaults("26-27") << "26-27" << qint64(1)
            << "INV/26-27/0001";
        QTest::newRow("no settings row, 42nd")
            << DocNumber::InvoiceSeries::defaults("26-27") << "26-27" << qint64(42)
            << "INV/26-27/0042";
        // The format sets the shape in which the label 26-27 is written, so 2026-27, 2026-2027 or
        // 2026 appear rather than the label itself.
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
        auto off = series("26-27", "/", "After Prefix");
        off.usePrefix = off.useFy = off.useSuffix = false;
        off.suffix = "S";
        // With prefix, year and suffix all off, only the padded number is left, even though suffix
        // text is set.
        QTest::newRow("every part off") << off << "26-27" << qint64(1) << "0001";
        auto noPrefix = series("26-27", "/", "After Prefix");
        noPrefix.prefix = "";
        QTest::newRow("prefix on but empty") << noPrefix << "26-27" << qint64(1) << "26-27/0001";
        // Padding is a minimum width: 10000 keeps all five digits, and 0 becomes 0000.
        QTest::newRow("five digits are not cut") << series("26-27", "/", "After Prefix") << "26-27"
                                                 << qint64(10000) << "INV/26-27/10000";
        QTest::newRow("running number 0") << series("26-27", "/", "After Prefix") << "26-27"
                                          << qint64(0) << "INV/26-27/0000";
        // A five-character format still writes the label. A format of another shape is copied as
        // it stands, and an empty one drops the year together with its separator.
        QTest::newRow("other 5-character format gives the label")
            << series("25-26", "/", "After Prefix") << "26-27" << qint64(1) << "INV/26-27/0001";
        QTest::newRow("unknown format used as it stands")
            << series("AB", "/", "After Prefix") << "26-27" << qint64(1) << "INV/AB/0001";
        QTest::newRow("empty format drops the year")
            << series("", "/", "After Prefix") << "26-27" << qint64(1) << "INV/0001";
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

    // The proposal counts every invoice row of the year, and only of the year.
    void proposalCountsTheYearsRows()
    {
        TestDb::instance().reset();
        // Removing the settings row makes proposeNumber use the defaults, so an empty year
        // proposes 0001.
        TEST_EXEC("DELETE FROM invoice_settings");
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int before = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        QCOMPARE(InvoiceStore::proposeNumber(year, "26-27"), QString("INV/26-27/0001"));

        addInvoices(year, 41, "A");
        addInvoices(before, 7, "B");
        // Soft-deleted and cancelled rows still count, so 41 rows give 41 + 1 = 42. The 7 rows of
        // the earlier year add nothing.
        TEST_EXEC("UPDATE invoices SET is_deleted = TRUE WHERE invoice_no IN ('A1', 'A2')");
        TEST_EXEC("UPDATE invoices SET is_cancelled = TRUE WHERE invoice_no = 'A3'");
        QCOMPARE(InvoiceStore::proposeNumber(year, "26-27"), QString("INV/26-27/0042"));

        // A hard-deleted invoice no longer counts.
        TEST_EXEC("DELETE FROM invoices WHERE invoice_no = 'A41'");
        QCOMPARE(InvoiceStore::proposeNumber(year, "26-27"), QString("INV/26-27/0041"));
    }

    // A settings row is read as stored: NULLs read as off, empty or 0, with no
    // fallback to the no-row values; current_number is the base of the count.
    void proposalReadsTheSettingsRow()
    {
        TestDb::instance().reset();
        const int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        addInvoices(year, 5, "A");
        // The UPDATE has no WHERE clause and rewrites the settings row that the reset leaves. With
        // current_number 100 and 5 rows the number is 100 + 5 = 105, with no extra 1 as when no
        // row exists.
        TEST_EXEC("UPDATE invoice_settings SET prefix = 'TI', fy_format = '2026-27', "
                  "separator = '-', current_number = 100, fy_position = 'After Number'");
        QCOMPARE(InvoiceStore::proposeNumber(year, "26-27"), QString("TI-0105-2026-27"));

        TEST_EXEC("UPDATE invoice_settings SET use_prefix = NULL, prefix = NULL, use_fy = TRUE, "
                  "fy_format = '26-27', separator = NULL, use_suffix = NULL, "
                  "current_number = NULL, fy_position = NULL");
        // NULL flags read as off, a NULL separator as empty, a NULL current_number as 0 and a NULL
        // position as the default layout. So 0 + 5 gives 0005 directly after the year.
        QCOMPARE(InvoiceStore::proposeNumber(year, "26-27"), QString("26-270005"));
    }
};

KORVANE_TEST(TestInvoiceSeries)
#include "tst_invoice_series.moc"
