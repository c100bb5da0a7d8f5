// Times the invoice register's load of a year of 20,000 invoices (the
// window's Reset: statement, rows, check boxes, totals and the repaint)
// against the bare register statement run and read on its own.
// Run through scripts/bench, which starts a throwaway server.
#include "bench_support.h"
#include "common/clock.h"
#include "sales/invoice_register_store.h"
#include "sales/sales_main_list.h"
#include "support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVariant>
#include <cstdio>

namespace {
// Customers, then the year's invoices spread over its days (a few cancelled,
// a few deleted, one customer row in 50 missing), and as many again in the
// year before, which the register must pass over.
bool generate(int yearId, int otherYearId, int invoices, int customers)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "INSERT INTO customers (name, gst_no, type) SELECT 'CUSTOMER ' || g, "
        "'27AAAAA' || lpad(g::text, 4, '0') || 'A1Z5', 'Local' FROM generate_series(1, :n) g"));
    q.bindValue(QStringLiteral(":n"), customers);
    if (!q.exec())
        return false;
    const char *sql =
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, igst, "
        "grand_total, is_cancelled, is_deleted) SELECT 'INV/' || :tag || '/' || g, "
        "CASE WHEN g % 50 = 0 THEN NULL ELSE (SELECT min(id) FROM customers) + g % :customers END, "
        ":fy, CAST(:first AS date) + g % 365, s, round(s * 0.09, 2), round(s * 0.09, 2), 0, "
        "round(s * 1.18), g % 20 = 0, g % 33 = 0 FROM (SELECT g, round((100 + random() * 99900)::"
        "numeric, 2) AS s FROM generate_series(1, :invoices) g) d";
    for (const auto &[fy, tag, first] : {std::tuple{yearId, "25-26", QDate(2025, 4, 1)},
                                         std::tuple{otherYearId, "24-25", QDate(2024, 4, 1)}}) {
        q.prepare(QString::fromLatin1(sql));
        q.bindValue(QStringLiteral(":tag"), QString::fromLatin1(tag));
        q.bindValue(QStringLiteral(":customers"), customers);
        q.bindValue(QStringLiteral(":fy"), fy);
        q.bindValue(QStringLiteral(":first"), first);
        q.bindValue(QStringLiteral(":invoices"), invoices);
        if (!q.exec())
            return false;
    }
    return q.exec(QStringLiteral("VACUUM ANALYZE customers, invoices"));
}
} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int invoices = argument(args, "--invoices", 20000);
    const int customers = argument(args, "--customers", 500);
    const int runs = argument(args, "--runs", 9);
    Clock::setFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));

    TestDb::instance();
    const int year = TestDb::addYear(QStringLiteral("25-26"), QDate(2025, 4, 1), QDate(2026, 3, 31));
    const int before = TestDb::addYear(QStringLiteral("24-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    QElapsedTimer fill;
    fill.start();
    if (!generate(year, before, invoices, customers)) {
        std::fprintf(stderr, "generating the data failed\n");
        TestDb::shutdown();
        return 1;
    }
    std::printf("data: %d invoices a year in two years, %d customers (%.1f s to generate)\n",
                invoices, customers, fill.elapsed() / 1000.0);

    int sqlRows = 0;
    const Timing sql = measure(runs, [&] {
        QSqlQuery q;
        InvoiceRegisterStore::prepareRegister(q, year, {});
        sqlRows = readAll(q);
    });

    sales_main_list window(year, QStringLiteral("25-26"));
    auto *reset = window.findChild<QPushButton *>(QStringLiteral("reset_btn"));
    auto *list = window.findChild<QTableWidget *>(QStringLiteral("invoice_list"));
    window.resize(1500, 800);
    window.show();
    const Timing shown = measure(runs, [&] {
        reset->click();
        QApplication::processEvents(); // the repaint belongs to the load
    });

    std::printf("register: %d invoices listed (%d rows from the bare statement)\n",
                list->rowCount(), sqlRows);
    std::printf("bare register statement (run, read every row): median %8.1f ms, best %8.1f ms\n",
                sql.median, sql.best);
    std::printf("window load (statement, rows, check boxes):    median %8.1f ms, best %8.1f ms\n",
                shown.median, shown.best);
    std::printf("window / statement: %.2fx (median)\n", shown.median / sql.median);
    TestDb::shutdown();
    return 0;
}
