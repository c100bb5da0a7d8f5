// Times the supplier rating report's Show of a year of goods receipts with
// their ratings (9,365 listed, of 300 suppliers), beside the bare fetch of
// its rows. Run through scripts/bench, which starts a throwaway server.
#include "app/mainwindow.h"
#include "bench_support.h"
#include "common/clock.h"
#include "outsource/outsource_supplier_rating.h"
#include "outsource/rating_store.h"
#include "outsource_data.h"
#include "support/testdb.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    // Every window of the program has the look the launcher installs.
    MainWindow::installLook();
    const QStringList args = app.arguments();
    const int receipts = argument(args, "--receipts", 9365);
    OutsourceData data;
    // Three challans in four have a receipt: enough challans for `receipts`.
    data.challans = receipts + (receipts - 1) / 3;
    data.suppliers = argument(args, "--suppliers", data.suppliers);
    data.start = QDate(2025, 4, 1);
    const int runs = argument(args, "--runs", 15);
    // Early in the next year: the window's default period (the year's start
    // to today) takes in the last receipts, dated a week after their challans.
    const QDate today(2026, 4, 10);
    Clock::setFixed(QDateTime(today, QTime(10, 0)));

    double seconds = 0;
    const int fy = fillOutsourceYear(data, &seconds);
    if (!fy)
        return 1;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("data: %d challans of %d suppliers in the year (%.1f s to generate)\n",
                data.challans, data.suppliers, seconds);

    int fetched = 0;
    report("rating notes: bare fetch", measure(runs, [&] {
               QList<RatingReport::Note> notes;
               RatingStore::notes(fy, data.start, today, 0, notes);
               fetched = int(notes.size());
           }));

    outsource_supplier_rating window(fy, QStringLiteral("25-26"));
    window.show();
    QApplication::processEvents();
    auto *show = window.findChild<QPushButton *>(QStringLiteral("show_btn"));
    report("supplier rating: Show (all suppliers)", measure(runs, [&] {
               show->click();
               QApplication::processEvents(); // the repaint belongs to the Show
           }));
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("rating_table"));
    // GRN No, Date, DC No and Rating grow to their widest texts.
    report("supplier rating: four columns widened", measureWidening(runs, table, {0, 1, 2, 5}));
    // The closing row holds the average.
    std::printf("  (%d receipts listed, %d fetched)\n", table->rowCount() - 1, fetched);
    TestDb::shutdown();
    return 0;
}
