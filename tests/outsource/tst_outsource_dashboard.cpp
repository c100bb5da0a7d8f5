/*
 * Tests the outsource dashboard in two ways: OutsourceDashboard::load(year, today) is checked
 * directly for its cards, overdue, low-rated, unpaid and chart figures, and the outsource window
 * is opened to check the same figures as labels, charts and tables. Each test builds its documents
 * through JobFixture on a database that init resets. Tests that depend on the month either pass
 * today to load or fix the Clock, and cleanup clears it. Windows are held in a QPointer and
 * deleted at the end. Expected alert-table dates come from the database server through day().
 */
#include "common/clock.h"
#include "common/colours.h"
#include "job_fixture.h"
#include "outsource/outsource.h"
#include "outsource/outsource_dashboard.h"
#include "support/dashboard_view.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

namespace {

using DashboardView::barsOf;
using DashboardView::card;
using DashboardView::chartOf;
using DashboardView::rows;
using Challan = JobFixture::Challan;
using Receipt = JobFixture::Receipt;

// Fixes the clock at 10:00 on the given day, so the window's month cards count that day's month.
void fixClock(const QDate &today) { Clock::setFixed(QDateTime(today, QTime(10, 0))); }

// The month cards' documents: June 2026 holds two challans and one receipt
// of the year that count; the rest is what they must leave out.
struct MonthFixture : JobFixture {
    // Every challan, receipt and payment of this fixture belongs to this one supplier.
    int acme = supplier("ACME");
    int dated = 0;   // a receipt of June with no supplier invoice date
    int july = 0;    // a receipt of July

    MonthFixture()
    {
        // Counted for June 2026 together with the Closed June 30 challan, since status does not
        // matter to the month count; the deleted June 5 challan and the June 4 challan of the
        // other year drop out, which gives 2.
        challan({.supplier = acme, .date = QDate(2026, 6, 3), .status = "Open"});
        challan({.supplier = acme, .date = QDate(2026, 6, 30), .status = "Closed"});
        challan({.supplier = acme, .date = QDate(2026, 6, 5), .deleted = true});
        // The only challan of May 2026; being Partial, it also counts as pending whatever today
        // is.
        challan({.supplier = acme, .date = QDate(2026, 5, 20), .status = "Partial"});
        // Saved under this year, dated a year early: its month, not its year.
        challan({.supplier = acme, .date = QDate(2025, 6, 10), .status = "Cancelled"});
        challan({.supplier = acme, .date = QDate(2026, 6, 4), .fy = otherYear});

        // The one June receipt that counts; the deleted 700 and the other year's June 1 receipt
        // stay out of the month count.
        dated = receipt({.supplier = acme, .date = QDate(2026, 6, 9), .amount = 1000});
        receipt({.supplier = acme, .date = QDate(2026, 6, 9), .amount = 700, .deleted = true});
        july = receipt({.supplier = acme, .date = QDate(2026, 7, 1), .amount = 500,
                        .invoiceAgeDays = 10});
        const int lastYear = receipt({.supplier = acme, .date = QDate(2026, 6, 1), .amount = 300,
                                      .fy = otherYear});
        // Leaves 600 of this receipt unpaid, and with the July 500 that makes the expected payable
        // of 1100.
        pay(dated, acme, 400);
        pay(none(), acme, 1000); // on account
        // Settles last year's receipt in full; neither the receipt nor this payment touches this
        // year's payable.
        pay(lastYear, acme, 300);
    }
};

// Captions in financial-year order, April first, as the monthly chart must show them.
const QStringList kMonths = {"Apr", "May", "Jun", "Jul", "Aug", "Sep",
                             "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"};

// WA_DeleteOnClose makes a closed window free itself, so tests keep it in a QPointer and delete it
// explicitly.
outsource *openWindow(int fyId)
{
    auto *w = new outsource(fyId, "26-27");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

// A missing table stops the whole run through qFatal instead of failing later on a null pointer.
QTableWidget *table(const QWidget &w, const char *name)
{
    auto *t = w.findChild<QTableWidget *>(name);
    if (!t)
        qFatal("no table %s", name);
    return t;
}

// The cells of a table that stand in the status red, as "row,column".
QStringList redCells(const QTableWidget *t)
{
    // A foreground with NoBrush style was never coloured, so only cells whose brush was set to the
    // status red are listed.
    QStringList red;
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->item(r, c)->foreground().style() != Qt::NoBrush &&
                t->item(r, c)->foreground().color() == StatusColour::Red)
                red << QString("%1,%2").arg(r).arg(c);
    return red;
}

// The server's date moved by `offset` days, as the alert tables show dates.
QString day(int offset)
{
    // Takes CURRENT_DATE from the database, the date that server-side target dates such as
    // CURRENT_DATE - 3 are built from, and formats it as the tables do; day(-3) is three server
    // days back.
    return TestDb::scalar("SELECT CURRENT_DATE + CAST(:o AS integer)", {{"o", offset}})
        .toDate()
        .toString("dd-MM-yyyy");
}

} // namespace

class TestOutsourceDashboard : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a reset database, so its fixture alone decides the figures.
    void init() { TestDb::instance().reset(); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Each row gives the today passed to load and the month cards expected of MonthFixture.
    void monthCardsFollowTheWorkstationsDate_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("challans");
        QTest::addColumn<int>("receipts");
        // June 3 and June 30 challans and the June 9 receipt; deleted and other-year documents
        // drop out.
        QTest::newRow("June 2026") << QDate(2026, 6, 15) << 2 << 1;
        QTest::newRow("May 2026") << QDate(2026, 5, 1) << 1 << 0;
        // Only the year's challan dated 2025-06-10 matches, because the month comes from each
        // document's own date.
        QTest::newRow("June 2025: the challan dated outside the year") << QDate(2025, 6, 30) << 1 << 0;
        // Nothing is dated June 2027, so both counts are 0, yet the cards are still returned.
        QTest::newRow("June 2027: today outside the year") << QDate(2027, 6, 15) << 0 << 0;
    }
    void monthCardsFollowTheWorkstationsDate()
    {
        QFETCH(QDate, today);
        QFETCH(int, challans);
        QFETCH(int, receipts);
        MonthFixture fx;
        // load is given today explicitly, so these rows need no fixed clock.
        const OutsourceDashboard::Figures f = OutsourceDashboard::load(fx.year, today);
        QVERIFY(f.cards);
        QCOMPARE(f.cards->challansThisMonth, challans);
        QCOMPARE(f.cards->receiptsThisMonth, receipts);
        // "Open" and "Partial" of the year, whatever their month.
        QCOMPARE(f.cards->pendingChallans, 2);
        // 1000 + 500 less the 400 paid on a receipt; the receipt without an
        // invoice date counts, deleted and last year's receipts and the
        // payment on account do not.
        QCOMPARE(f.cards->payable, 1100.0);
    }

    void cardsOnTheWindow()
    {
        MonthFixture fx;
        // The window takes today from the fixed Clock, so it must show the same 2, 1, 2 and 1100
        // as load.
        fixClock(QDate(2026, 6, 15));
        QPointer<outsource> w = openWindow(fx.year);
        QCOMPARE(card(*w, "totalDcLabel"), QString("2"));
        QCOMPARE(card(*w, "totalGrnLabel"), QString("1"));
        QCOMPARE(card(*w, "pendingDcLabel"), QString("2"));
        QCOMPARE(card(*w, "payableLabel"), QString("₹ 1100.00"));

        // Payments to receipts beyond their amounts take the payable below 0.
        QVERIFY(JobFixture::pay(fx.july, fx.acme, 2000));
        // The cards keep their old figures until refresh is clicked.
        w->findChild<QPushButton *>("refresh_dashboard_btn")->click();
        QCOMPARE(card(*w, "payableLabel"), QString("₹ -900.00"));
        delete w;
    }

    void overdueChallans()
    {
        JobFixture fx;
        const int s = JobFixture::supplier("SHARP");
        // Of DC/1 to DC/9 only DC/1 and the Partial DC/2 are listed: due today, no due date, due
        // ahead, Closed, Cancelled, deleted and other-year challans are all left out.
        fx.challan({.no = "DC/1", .supplier = s, .dueInDays = -1});
        fx.challan({.no = "DC/2", .supplier = s, .status = "Partial", .dueInDays = -5});
        fx.challan({.no = "DC/3", .supplier = s, .dueInDays = 0});
        fx.challan({.no = "DC/4", .supplier = s, .status = "Closed", .dueInDays = -10});
        fx.challan({.no = "DC/5", .supplier = s, .status = "Cancelled", .dueInDays = -10});
        fx.challan({.no = "DC/6", .supplier = s});
        fx.challan({.no = "DC/7", .supplier = s, .dueInDays = -20, .deleted = true});
        fx.challan({.no = "DC/8", .supplier = s, .dueInDays = 3});
        fx.challan({.no = "DC/9", .supplier = s, .dueInDays = -30, .fy = fx.otherYear});

        const auto f = OutsourceDashboard::load(fx.year, QDate::currentDate());
        // Rows are sorted by days overdue, largest first, so DC/2 at 5 days comes before DC/1.
        QCOMPARE(OutsourceDashboard::overdueRows(f.overdue),
                 (QList<QStringList>{{"DC/2", "SHARP", day(-5), "5 days"},
                                     {"DC/1", "SHARP", day(-1), "1 days"}}));

        // At most ten, the longest overdue first.
        for (int k = 10; k < 22; ++k)
            fx.challan({.supplier = s, .dueInDays = -k});
        // Twelve more challans, 10 to 21 days overdue, make fourteen; the list keeps ten, 21 down
        // to 12, so DC/2 and DC/1 fall off.
        const auto many = OutsourceDashboard::load(fx.year, QDate::currentDate());
        QCOMPARE(many.overdue.size(), 10);
        QCOMPARE(many.overdue.first().daysOverdue, 21);
        QCOMPARE(many.overdue.last().daysOverdue, 12);
    }

    void lowRatedSuppliers()
    {
        JobFixture fx;
        // Averages are taken over rated receipts only, but GRNs counts every receipt: POOR
        // averages 1.0 over two receipts. THREE at exactly 3.0, GOOD at 4 and UNRATED stay out,
        // and the lowest average comes first.
        const QList<QPair<QString, QVariantList>> ratings = {
            {"AVERAGE", {2, 3}},
            {"THREE", {3, 3}},
            {"UNRATED", {JobFixture::none(), JobFixture::none()}},
            {"POOR", {1, JobFixture::none()}}, // the unrated receipt still counts as a receipt
            {"GOOD", {4}},
        };
        for (const auto &[name, list] : ratings) {
            const int s = JobFixture::supplier(name);
            for (const QVariant &rating : list)
                fx.receipt({.supplier = s, .rating = rating});
        }
        const int good = TestDb::scalar("SELECT id FROM suppliers WHERE company_name = 'GOOD'").toInt();
        // A deleted receipt and one of the other year, both rated 1, must not pull GOOD's average
        // of 4 into the list.
        fx.receipt({.supplier = good, .rating = 1, .deleted = true});
        fx.receipt({.supplier = good, .rating = 1, .fy = fx.otherYear});

        const auto f = OutsourceDashboard::load(fx.year, QDate::currentDate());
        QCOMPARE(OutsourceDashboard::lowRatedRows(f.lowRated),
                 (QList<QStringList>{{"POOR", "1.0 / 5", "2"}, {"AVERAGE", "2.5 / 5", "2"}}));
    }

    void oldUnpaidReceipts()
    {
        JobFixture fx;
        const auto receipt = [&fx](const QString &name, const QVariant &amount,
                                   const QVariant &age, bool deleted = false) {
            const int s = JobFixture::supplier(name);
            return std::pair{s, fx.receipt({.supplier = s, .amount = amount,
                                            .invoiceAgeDays = age, .deleted = deleted})};
        };
        // 400 + 600 clear the 1000, so SETTLED is absent.
        const auto [settled, settledGrn] = receipt("SETTLED", 1000, 40);
        JobFixture::pay(settledGrn, settled, 400);
        JobFixture::pay(settledGrn, settled, 600);
        const auto [part, partGrn] = receipt("PART PAID", 1000, 40);
        JobFixture::pay(partGrn, part, 400);
        JobFixture::pay(JobFixture::none(), part, 600); // on account lowers nothing
        receipt("NO INVOICE DATE", 800, JobFixture::none());
        // 100 at 31 days plus 200 at 50 days give one row of 300 at 50 days, which sorts above
        // PART PAID at 40 days despite its smaller amount.
        const auto [two, twoGrn] = receipt("TWO BILLS", 100, 31);
        fx.receipt({.supplier = two, .amount = 200, .invoiceAgeDays = 50});
        // Exactly 30 days stays out, like the receipt without an invoice date and the deleted one.
        receipt("THIRTY DAYS", 500, 30);
        receipt("DELETED", 900, 60, true);
        // 1000 against 300 leaves a negative balance, which is not listed.
        const auto [over, overGrn] = receipt("OVERPAID", 300, 45);
        JobFixture::pay(overGrn, over, 1000);
        // Three thirds of 100 leave less than a paisa.
        const auto [thirds, thirdsGrn] = receipt("THIRDS", 100, 35);
        for (int k = 0; k < 3; ++k)
            JobFixture::pay(thirdsGrn, thirds, "33.33333333333333");

        const auto f = OutsourceDashboard::load(fx.year, QDate::currentDate());
        QCOMPARE(OutsourceDashboard::unpaidRows(f.unpaid),
                 (QList<QStringList>{{"TWO BILLS", "₹ 300.00", "50 days"},
                                     {"PART PAID", "₹ 600.00", "40 days"}}));
        // twoGrn comes from the structured binding and is otherwise unused.
        Q_UNUSED(twoGrn);
    }

    void chartsOfTheYear()
    {
        JobFixture fx;
        const QList<QPair<QString, QList<double>>> suppliers = {
            {"ONE", {100.50, 200}}, {"TWO", {300}}, {"THREE", {50}},
            {"FOUR", {75}},         {"FIVE", {25}}, {"SIX", {10}},
        };
        // Taken in order: ONE gets Apr 10 and Apr 30, TWO May 2, THREE Dec 31, FOUR Mar 1 2027,
        // FIVE May 10 2027 and SIX Jul 7.
        const QList<QDate> dates = {QDate(2026, 4, 10), QDate(2026, 4, 30), QDate(2026, 5, 2),
                                    QDate(2026, 12, 31), QDate(2027, 3, 1),
                                    // outside the year's range: its calendar month, May
                                    QDate(2027, 5, 10), QDate(2026, 7, 7)};
        int next = 0;
        for (const auto &[name, values] : suppliers) {
            const int s = JobFixture::supplier(name);
            for (double value : values)
                fx.challan({.supplier = s, .date = dates[next++], .value = value,
                            .status = name == "FOUR" ? "Cancelled" : "Open"});
        }
        const int one = TestDb::scalar("SELECT id FROM suppliers WHERE company_name = 'ONE'").toInt();
        fx.challan({.supplier = one, .date = QDate(2026, 6, 1), .value = 999, .deleted = true});
        fx.challan({.supplier = one, .date = QDate(2026, 6, 1), .value = 888, .fy = fx.otherYear});
        // A challan with no value adds nothing to August.
        fx.challan({.supplier = one, .date = QDate(2026, 8, 1), .value = JobFixture::none()});

        // Apr 100.50 + 200, May 300 + 25, Jul 10, Dec 50 and Mar 75 from FOUR, whose challan is
        // Cancelled but still counts.
        const QList<double> months = {300.50, 325, 0, 10, 0, 0, 0, 0, 50, 0, 0, 75};
        const auto f = OutsourceDashboard::load(fx.year, QDate(2026, 6, 1));
        QCOMPARE(f.monthlyValue, months);

        // Opened without a fixed clock, the window must still chart the same twelve figures.
        QPointer<outsource> w = openWindow(fx.year);
        QChart *monthly = chartOf(*w, "monthlyChartView");
        QCOMPARE(monthly->title(), QString("Monthly DC Value"));
        QStringList captions;
        QCOMPARE(barsOf(monthly, &captions), months);
        QCOMPARE(captions, kMonths);
        QBarSet *set = qobject_cast<QBarSeries *>(monthly->series().first())->barSets().first();
        QCOMPARE(set->label(), QString("DC Value"));
        QCOMPARE(set->color(), QColor("#2196F3"));

        QChart *top = chartOf(*w, "supplierChartView");
        QCOMPARE(top->title(), QString("Top Suppliers by Value"));
        // The five largest supplier totals, largest first; SIX at 10 drops off.
        QCOMPARE(barsOf(top, &captions), (QList<double>{300.50, 300, 75, 50, 25}));
        QCOMPARE(captions, (QStringList{"ONE", "TWO", "FOUR", "THREE", "FIVE"}));
        QCOMPARE(qobject_cast<QBarSeries *>(top->series().first())->barSets().first()->label(),
                 QString("Value"));
        delete w;
    }

    void emptyYear()
    {
        JobFixture fx;
        QPointer<outsource> w = openWindow(fx.year);
        // Even with no challans the monthly chart keeps twelve bars, all zero.
        QCOMPARE(barsOf(chartOf(*w, "monthlyChartView")), QList<double>(12, 0.0));
        QVERIFY(barsOf(chartOf(*w, "supplierChartView")).isEmpty());
        QCOMPARE(card(*w, "totalDcLabel"), QString("0"));
        QCOMPARE(card(*w, "pendingDcLabel"), QString("0"));
        QCOMPARE(card(*w, "payableLabel"), QString("₹ 0.00"));
        for (const char *name : {"dash_pending_table", "dash_rating_table", "dash_pay_table"})
            QCOMPARE(table(*w, name)->rowCount(), 0);
        delete w;
    }

    void windowTablesAndRefresh()
    {
        JobFixture fx;
        const int s = JobFixture::supplier("SHARP");
        fx.challan({.no = "DC/1", .supplier = s, .value = 100, .dueInDays = -1});
        fx.receipt({.supplier = s, .amount = 1000, .invoiceAgeDays = 40, .rating = 2});
        QPointer<outsource> w = openWindow(fx.year);

        // The layout: captions over their tables.
        const QList<std::tuple<const char *, QString, QString, QStringList>> blocks = {
            {"dash_pending_table", "Overdue DCs", "red", {"DC No", "Supplier", "Target Date", "Days Overdue"}},
            {"dash_rating_table", "Low Rating Suppliers", "orange", {"Supplier", "Avg Rating", "GRNs"}},
            {"dash_pay_table", "Pending Payments (>30 days)", "red", {"Supplier", "Amount", "Days"}},
        };
        for (const auto &[name, caption, colour, columns] : blocks) {
            QTableWidget *t = table(*w, name);
            QStringList headers;
            for (int c = 0; c < t->columnCount(); ++c)
                headers << t->horizontalHeaderItem(c)->text();
            QCOMPARE(headers, columns);
            QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(t->maximumHeight(), 180);
            const QLabel *label = nullptr;
            // If several labels carry the caption text, the last one found is checked.
            for (const QLabel *l : w->findChildren<QLabel *>())
                if (l->text() == caption)
                    label = l;
            QVERIFY2(label, qPrintable(caption));
            QCOMPARE(label->styleSheet(),
                     QString("font-weight: bold; font-size: 10pt; color: %1;").arg(colour));
        }

        const auto shown = [&w] {
            return QStringList{rows(table(*w, "dash_pending_table")).join(" / "),
                               rows(table(*w, "dash_rating_table")).join(" / "),
                               rows(table(*w, "dash_pay_table")).join(" / ")};
        };
        const QStringList first = {"DC/1 | SHARP | " + day(-1) + " | 1 days",
                                   "SHARP | 2.0 / 5 | 1", "SHARP | ₹ 1000.00 | 40 days"};
        QCOMPARE(shown(), first);
        // The red cells are days overdue, average rating, and the amount and days of the payment
        // row.
        QCOMPARE(redCells(table(*w, "dash_pending_table")), QStringList{"0,3"});
        QCOMPARE(redCells(table(*w, "dash_rating_table")), QStringList{"0,1"});
        QCOMPARE(redCells(table(*w, "dash_pay_table")), (QStringList{"0,1", "0,2"}));

        auto *refresh = w->findChild<QPushButton *>("refresh_dashboard_btn");
        QCOMPARE(refresh->text(), QString("🔄 Refresh Dashboard"));
        QCOMPARE(refresh->width(), 200);
        // Two clicks in a row must leave the same rows, not duplicates.
        refresh->click();
        refresh->click();
        QCOMPARE(shown(), first);
        // The fixture's DC/1 of 100 falls in May, bar index 1.
        QCOMPARE(barsOf(chartOf(*w, "monthlyChartView")).at(1), 100.0);

        // A challan saved at the other workstation shows at the next refresh.
        QSqlQuery other(TestDb::other());
        // Saved through a second connection; the open window's pending card stays at 1 until
        // refresh.
        other.prepare("INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, "
                      "material_value, target_date) VALUES ('DC/2', '2026-05-05', :s, :fy, "
                      "'Partial', 50, CURRENT_DATE - 3)");
        other.bindValue(":s", s);
        other.bindValue(":fy", fx.year);
        QVERIFY(other.exec());
        QCOMPARE(card(*w, "pendingDcLabel"), QString("1"));
        refresh->click();
        QCOMPARE(card(*w, "pendingDcLabel"), QString("2"));
        QCOMPARE(barsOf(chartOf(*w, "monthlyChartView")).at(1), 150.0);
        // DC/2, 3 days overdue, now sorts above DC/1.
        QCOMPARE(rows(table(*w, "dash_pending_table")).first(),
                 "DC/2 | SHARP | " + day(-3) + " | 3 days");
        delete w;
    }
};

KORVANE_TEST(TestOutsourceDashboard)
#include "tst_outsource_dashboard.moc"
