/*
 * Checks the frame that the GSTR-1, GSTR-3B and HSN windows share: the month and year choice, the
 * heading and buttons, the chosen versus shown period, Reset and Close. makeWindow builds any of
 * the three by a kind string so data-driven tests run the same checks on each, and the helpers
 * read the chosen and shown periods through the common ReturnWindow type. GstPeriod is tested on
 * its own for its text, file name and date range. Each test resets the database first and clears
 * the fixed clock afterwards.
 */
#include "common/clock.h"
#include "gst/gstr1_report.h"
#include "gst/gstr3b_report.h"
#include "gst/gstr_hsn_report.h"
#include "gst/return_period.h"
#include "gst_fixture.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

using GstFixture::choose;

namespace {

// Any kind other than "gstr1" or "gstr3b" gives the HSN window; all use year id 1.
std::unique_ptr<QWidget> makeWindow(const QString &kind)
{
    if (kind == "gstr1")
        return std::make_unique<gstr1_report>(1, "26-27");
    if (kind == "gstr3b")
        return std::make_unique<gstr3b_report>(1, "26-27");
    return std::make_unique<gstr_hsn_report>(1, "26-27");
}

// Assumes each window is a ReturnWindow; the cast gives null for any other widget.
GstPeriod shownPeriod(QWidget *w) { return qobject_cast<ReturnWindow *>(w)->shownPeriod(); }

QStringList texts(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Item data of the combo as ints, such as the month numbers behind the month names.
QList<int> data(const QComboBox *combo)
{
    QList<int> list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemData(i).toInt();
    return list;
}

GstPeriod chosen(QWidget *w) { return qobject_cast<ReturnWindow *>(w)->chosenPeriod(); }

} // namespace

class TestReturnFrame : public QObject {
    Q_OBJECT

private slots:
    void init() { TestDb::instance().reset(); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void periodTexts_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("April") << 4 << 2026 << "042026" << "GSTR1_April_2026.json";
        QTest::newRow("November") << 11 << 2026 << "112026" << "GSTR1_November_2026.json";
        QTest::newRow("January") << 1 << 2027 << "012027" << "GSTR1_January_2027.json";
    }

    void periodTexts()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, text);
        QFETCH(QString, fileName);
        // The period's text is month then year in MMyyyy form, its file name fills %1 with the
        // month name and %2 with the year, and it spans from the month's first day up to the next
        // month's first day; January checks the year rolling over.
        const GstPeriod period = GstPeriod::of(month, year);
        QCOMPARE(period.text(), text);
        QCOMPARE(period.fileName("GSTR1_%1_%2.json"), fileName);
        QCOMPARE(period.first(), QDate(year, month, 1));
        QCOMPARE(period.next(), QDate(year, month, 1).addMonths(1));
    }

    void formAndMonthChoice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("buttons");
        const QStringList gstr1 = {"reset_btn", "generate_btn", "close_btn"};
        const QStringList gstr3b = {"show_btn", "reset_btn", "export_json_btn", "print_pdf_btn",
                                    "close_btn"};
        const QStringList hsn = {"show_btn", "reset_btn", "export_json_btn", "export_excel_btn",
                                 "close_btn"};
        // One April and one January date, in the two calendar years of a financial year, for each
        // of the three windows.
        for (const QDate &day : {QDate(2026, 4, 15), QDate(2027, 1, 15)}) {
            const QByteArray when = day.toString("MMM yyyy").toLatin1();
            QTest::newRow(("GSTR-1 " + when).constData()) << "gstr1" << day << "GSTR 1 REPORT" << gstr1;
            QTest::newRow(("GSTR-3B " + when).constData()) << "gstr3b" << day << "GSTR 3B REPORT" << gstr3b;
            QTest::newRow(("HSN " + when).constData()) << "hsn" << day << "GSTR HSN SUMMARY" << hsn;
        }
    }

    void formAndMonthChoice()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, today);
        QFETCH(QString, heading);
        QFETCH(QStringList, buttons);
        // The combo defaults follow the clock, so it is fixed to the row's day.
        Clock::setFixed(QDateTime(today, QTime(9, 0)));
        const std::unique_ptr<QWidget> w = makeWindow(kind);
        QCOMPARE(w->windowTitle(), QString("Form"));
        QCOMPARE(w->findChild<QLabel *>("label")->text(), heading);
        QStringList present;
        for (const QString &name : buttons)
            if (w->findChild<QPushButton *>(name))
                present << name;
        QCOMPARE(present, buttons);
        // The window has exactly the listed buttons and no others.
        QCOMPARE(w->findChildren<QPushButton *>().size(), buttons.size());

        auto *months = w->findChild<QComboBox *>("month_combo");
        auto *years = w->findChild<QComboBox *>("year_combo");
        QCOMPARE(texts(months),
                 QStringList({"April", "May", "June", "July", "August", "September", "October",
                              "November", "December", "January", "February", "March"}));
        // Months are listed April to March, in financial-year order, with the month number as item
        // data.
        QCOMPARE(data(months), QList<int>({4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3}));
        // Years run from two years before today's year to one after; for January 2027 that is 2025
        // to 2028.
        QCOMPARE(data(years), QList<int>({today.year() - 2, today.year() - 1, today.year(),
                                          today.year() + 1}));
        QCOMPARE(texts(years).first(), QString::number(today.year() - 2));
        // The month chosen at first is today's month, and the chosen period is today's month and
        // year.
        QCOMPARE(months->currentText(), QLocale::c().standaloneMonthName(today.month()));
        QCOMPARE(chosen(w.get()).text(), today.toString("MMyyyy"));
        // GSTR-1 shows today's month at once, the summaries nothing before Show.
        QCOMPARE(shownPeriod(w.get()).isValid(), kind == "gstr1");
    }

    // The summaries read the lists at Show only; Reset chooses today and shows it.
    void summariesShowTheChosenMonth_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("GSTR-3B") << "gstr3b";
        QTest::newRow("HSN") << "hsn";
    }

    void summariesShowTheChosenMonth()
    {
        QFETCH(QString, kind);
        Clock::setFixed(QDateTime(QDate(2026, 6, 3), QTime(9, 0)));
        const std::unique_ptr<QWidget> w = makeWindow(kind);
        // Neither choosing a month nor opening the window shows anything; only Show sets the shown
        // period.
        QVERIFY(!shownPeriod(w.get()).isValid());

        choose(w.get(), 5, 2026);
        QVERIFY(!shownPeriod(w.get()).isValid());
        w->findChild<QPushButton *>("show_btn")->click();
        QCOMPARE(shownPeriod(w.get()).text(), QString("052026"));
        choose(w.get(), 11, 2025);
        // Choosing another month after Show leaves the shown month as it was until the next Show.
        QCOMPARE(shownPeriod(w.get()).text(), QString("052026"));

        w->findChild<QPushButton *>("reset_btn")->click();
        // With the clock at 3 June 2026, Reset both chooses and shows June 2026.
        QCOMPARE(chosen(w.get()).text(), QString("062026"));
        QCOMPARE(shownPeriod(w.get()).text(), QString("062026"));
    }

    void closeClosesTheWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("GSTR-1") << "gstr1";
        QTest::newRow("GSTR-3B") << "gstr3b";
        QTest::newRow("HSN") << "hsn";
    }

    void closeClosesTheWindow()
    {
        QFETCH(QString, kind);
        // Ownership is released into a QPointer because WA_DeleteOnClose makes the window delete
        // itself when closed.
        QPointer<QWidget> w = makeWindow(kind).release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->findChild<QPushButton *>("close_btn")->click();
        // Closing only posts the deletion; delivering the deferred deletes here lets the QPointer
        // turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }
};

KORVANE_TEST(TestReturnFrame)
#include "tst_return_frame.moc"
