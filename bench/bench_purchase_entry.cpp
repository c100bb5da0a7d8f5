// Times the purchase entry window on a year of 10,331 bills: opening it, and
// the refill of its bill list (Reset), beside the bare fetch of the list's
// rows. Run through scripts/bench, which starts a throwaway server.
#include "app/mainwindow.h"
#include "bench_support.h"
#include "common/clock.h"
#include "purchase/purchase_entry.h"
#include "purchase/purchase_store.h"
#include "purchase_data.h"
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
    const int listed = argument(args, "--list-bills", 10331);
    PurchaseData data;
    // One bill in forty is deleted: enough bills that `listed` remain.
    data.bills = listed + listed / 39;
    const int runs = argument(args, "--runs", 15);
    Clock::setFixed(QDateTime(QDate(2026, 3, 31), QTime(10, 0)));

    double seconds = 0;
    const int fy = fillPurchaseYear(data, &seconds);
    if (!fy)
        return 1;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("data: %d bills of %d lines, %d suppliers, %d items (%.1f s to generate)\n",
                data.bills, data.linesPerBill, data.suppliers, data.items, seconds);

    report("bills of the year: bare fetch", measure(runs, [fy] { PurchaseStore::listBills(fy); }));
    report("purchase entry: open and show", measure(runs, [fy] {
               Purchase_Entry w(fy, QStringLiteral("25-26"));
               w.show();
               QApplication::processEvents();
           }));
    {
        Purchase_Entry w(fy, QStringLiteral("25-26"));
        w.show();
        QApplication::processEvents();
        auto *reset = w.findChild<QPushButton *>(QStringLiteral("reset_btn"));
        report("purchase entry: list refill (Reset)", measure(runs, [&] {
                   reset->click();
                   QApplication::processEvents();
               }));
        auto *list = w.findChild<QTableWidget *>(QStringLiteral("purchase_inv_list"));
        report("purchase entry: the number column widened", measureWidening(runs, list, {0}));
        std::printf("  (%d bills listed)\n", list->rowCount());
    }
    TestDb::shutdown();
    return 0;
}
