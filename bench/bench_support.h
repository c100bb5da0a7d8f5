#pragma once

#include <QApplication>
#include <QStringList>
#include <functional>

// The application a benchmark runs in: offscreen unless QT_QPA_PLATFORM says
// otherwise, with the program's resources and default font.
class BenchApplication {
public:
    BenchApplication(int &argc, char **argv);
    QStringList arguments() const { return QApplication::arguments(); }

private:
    struct Platform {
        Platform();
    } platform; // set before the application starts
    QApplication app;
};

// Median and best of repeated runs, in milliseconds.
struct Timing {
    double median = 0, best = 0;
};

// Runs `work` once to warm the server's caches and the prepared plans, then
// `runs` times under the clock.
Timing measure(int runs, const std::function<void()> &work);
// Prints one timing on a line: what was timed, then its median and best.
void report(const char *what, const Timing &t);

class QTableWidget;
// Times ReportTable::widenToTexts on `columns` of a filled table, each column
// narrowed first, as a refill finds it; the widths are put back after.
Timing measureWidening(int runs, QTableWidget *table, const QList<int> &columns);

struct DbResult;
class QSqlQuery;
class QString;

// Makes the benchmark's data in a fresh test database through `generate` and
// analyses `tables` ("invoices, invoice_items"). On failure says why, drops
// the database and returns false. `seconds`: how long generating took.
bool fillDatabase(const std::function<DbResult()> &generate, const QString &tables,
                  double *seconds);

// Runs a prepared statement and reads every column of every row; the number of rows.
int readAll(QSqlQuery &query);

// The integer after `name` on the command line, or `fallback`.
int argument(const QStringList &args, const QString &name, int fallback);
