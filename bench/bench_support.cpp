/*
 * Shared helpers for the benchmarks. BenchApplication chooses the offscreen platform before
 * QApplication starts, then loads the program's resources and font. measure makes one warm-up run,
 * then sorts the timed runs to get their median and best; measureWidening and the database helpers
 * build on it. readAll runs a prepared query and touches every value, and fillDatabase times a
 * generator and then refreshes the planner statistics.
 */
#include "bench_support.h"

#include "common/report_table.h"
#include "common/resources.h"
#include "common/transaction.h"
#include "common/uifont.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>

BenchApplication::Platform::Platform()
{
    // An existing setting is kept, so a visible platform can still be chosen from the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// platform is declared before app, so its constructor sets the variable before QApplication reads
// it.
BenchApplication::BenchApplication(int &argc, char **argv) : app(argc, argv)
{
    initKorvaneResources();
    applyApplicationFont();
}

Timing measure(int runs, const std::function<void()> &work)
{
    // The warm-up run is not timed.
    work();
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms << timer.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    // The median is the element at size / 2: index 7 of 15 runs, and for 4 runs index 2, the upper
    // of the two middle values.
    return {ms.at(ms.size() / 2), ms.first()};
}

void report(const char *what, const Timing &t)
{
    std::printf("%-44s median %8.1f ms, best %8.1f ms\n", what, t.median, t.best);
}

Timing measureWidening(int runs, QTableWidget *table, const QList<int> &columns)
{
    QList<int> widths;
    for (int column : columns)
        widths << table->columnWidth(column);
    const Timing t = measure(runs, [&] {
        for (int column : columns) {
            // A width of 1 gives widenToTexts the narrow start a refill finds, so every run does
            // the full work.
            table->setColumnWidth(column, 1);
            ReportTable::widenToTexts(table, column);
        }
    });
    // The saved widths are put back so later measurements see the table as it was.
    for (int i = 0; i < columns.size(); ++i)
        table->setColumnWidth(columns.at(i), widths.at(i));
    return t;
}

int argument(const QStringList &args, const QString &name, int fallback)
{
    const int at = int(args.indexOf(name));
    // A missing name, or a name given last, gives the fallback; text that is not a number gives 0
    // through toInt.
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

int readAll(QSqlQuery &q)
{
    // The query must already be prepared and bound, because readAll executes it itself.
    q.exec();
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
        ++rows;
    }
    return rows;
}

bool fillDatabase(const std::function<DbResult()> &generate, const QString &tables,
                  double *seconds)
{
    TestDb::instance();
    QElapsedTimer fill;
    fill.start();
    if (const DbResult made = generate(); !made) {
        std::fprintf(stderr, "generating the data failed: %s\n", qPrintable(made.error));
        TestDb::shutdown();
        return false;
    }
    *seconds = fill.elapsed() / 1000.0;
    QSqlQuery analyse;
    // Statistics are refreshed after the clock has stopped, so seconds covers the generation only.
    analyse.exec(QStringLiteral("VACUUM ANALYZE ") + tables);
    return true;
}
