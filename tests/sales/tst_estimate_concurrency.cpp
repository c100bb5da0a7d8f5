/*
 * Runs estimate saves and updates from two database sessions at once, while a third session holds
 * the lock they need. Then checks the outcome is as if they had run one after the other: distinct
 * numbers in sequence, and stock moved once per change. The draft helper gives every estimate the
 * customer ACME, and each test here passes reduceStock true, so the stock figures reflect every
 * save and update.
 */
#include "common/clock.h"
#include "common/serieslock.h"
#include "sales/estimate_store.h"
#include "support/entry_driver.h"
#include "support/rows_of.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/workstations.h"

#include <QTest>

namespace {
using namespace ItemFixture;

// Only customer, stock flag and lines are set; every other draft field keeps its default.
EstimateStore::Draft draft(const QList<EstimateStore::Line> &lines, bool reduceStock)
{
    EstimateStore::Draft d;
    d.customerName = QStringLiteral("ACME");
    d.reduceStock = reduceStock;
    d.lines = lines;
    return d;
}
} // namespace

// Two workstations writing estimates of one year at once.
class TestEstimateConcurrency : public QObject {
    Q_OBJECT

    int fyId = 0;

private slots:
    void init()
    {
        TestDb::instance().reset();
        fyId = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void savesAtOnceGetTheirOwnNumbers()
    {
        addStockedItem("BOLT", 10);
        // One workstation is saving (it holds the series); two more press
        // Save and wait for it.
        TransactionGuard busy(TestDb::other());
        QVERIFY(SeriesLock::take(SeriesLock::Series::Estimate, fyId, TestDb::other()));
        const int fy = fyId;
        const EstimateStore::Draft d = draft({{"BOLT", 1, "Nos", 10}}, true);
        // fy and d are captured by value, so each workstation's call gets its own copies of the
        // year and the draft.
        auto save = [fy, d](QSqlDatabase db) {
            EstimateStore::Saved saved;
            return EstimateStore::saveEstimate(fy, QStringLiteral("26-27"), d, saved, db);
        };
        const auto [a, b] = Workstations::twoAtOnce(busy, save);
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));

        // Two rows numbered 0001 and 0002 show the second save did not reuse the number the first
        // took. The 10 BOLT, less one per save, leaves 8.
        QCOMPARE(rowsOf("SELECT estimate_no FROM estimates ORDER BY estimate_no"),
                 QStringList({"EST/26-27/0001", "EST/26-27/0002"}));
        QCOMPARE(stockOf("BOLT"), QString("8"));
    }

    void updatesAtOnceMoveStockAsOneUpdate()
    {
        addStockedItem("ITEM A", 20);
        addStockedItem("ITEM B", 20);
        EstimateStore::Saved saved;
        QVERIFY(EstimateStore::saveEstimate(
            fyId, "26-27", draft({{"ITEM A", 5, "Nos", 10}, {"ITEM B", 3, "Nos", 10}}, true),
            saved));
        const int id = saved.id;

        // Two workstations loaded the estimate (A 5, B 3) and both make it
        // A 2, while a third is still updating it.
        TransactionGuard busy(TestDb::other());
        // FOR UPDATE inside busy's open transaction locks the estimate row, so both updates must
        // queue on it.
        QVERIFY(TestDb::exec("SELECT 1 FROM estimates WHERE id = :id FOR UPDATE", {{":id", id}},
                             TestDb::other()));
        const EstimateStore::Draft d = draft({{"ITEM A", 2, "Nos", 10}}, true);
        auto update = [id, d](QSqlDatabase db) { return EstimateStore::updateEstimate(id, d, db); };
        const auto [a, b] = Workstations::twoAtOnce(busy, update);
        QVERIFY2(a, qPrintable(a.error));
        QVERIFY2(b, qPrintable(b.error));

        // After the save, A is 15 and B is 17, and one update to A 2 gives 18 and 20. A second
        // update that undid the loaded A 5 and B 3 again, instead of the stored A 2, would reach
        // 21 and 23.
        QCOMPARE(stockOf("ITEM A"), QString("18"));
        QCOMPARE(stockOf("ITEM B"), QString("20"));
        // A single line left shows the second update replaced the lines rather than adding to
        // them.
        QCOMPARE(rowsOf("SELECT item_name, qty FROM estimate_items"), QStringList{"ITEM A|2"});
    }
};

KORVANE_TEST(TestEstimateConcurrency)
#include "tst_estimate_concurrency.moc"
