// Times the customer statement's Show for a customer with five years of
// invoices and 50,000 receipts, among many other customers, against the
// statements that fetch the same rows: the three the window runs, and the
// one-expression payment filter (COALESCE of the row's and the invoice's
// customer) that no index can serve.
// Run through scripts/bench, which starts a throwaway server.
#include "bench_support.h"
#include "common/clock.h"
#include "statements/sales_payment_statement.h"
#include "statements/statement_store.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <cstdio>

namespace {
const QDate kFirstDay(2021, 4, 1);
const QDate kLastDay(2026, 3, 31);

struct StatementData {
    int customers = 500;
    int invoices = 25000;       // the shown customer's, over five years, each with a receipt
    int onAccount = 25000;      // the shown customer's receipts without an invoice
    int otherInvoices = 100000; // of the other customers, each with a receipt
};

// Runs a statement; one without values is not prepared (VACUUM cannot be).
bool run(const QString &sql, const QVariantMap &binds = {})
{
    QSqlQuery q;
    bool ok = false;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        q.prepare(sql);
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        ok = q.exec();
    }
    if (ok)
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(queryError(q)));
    return false;
}

// A day of the five years for row g of n, evenly spread. A literal joined
// into the statements at compile time; its values are bound.
#define BENCH_DAY                                                                                  \
    "CAST(:first AS date) + CAST((g - 1) * (CAST(:last AS date) - CAST(:first AS date)) / :n AS "  \
    "integer)"

// The values of BENCH_DAY for n rows, with any others the statement binds.
QVariantMap spread(int n, QVariantMap binds = {})
{
    binds.insert("first", kFirstDay);
    binds.insert("last", kLastDay);
    binds.insert("n", n);
    return binds;
}

// Five financial years; customer 1 is the one whose statement is shown.
bool generate(const StatementData &d)
{
    return run("INSERT INTO financial_years (fy_label, start_date, end_date) "
               "SELECT lpad((y % 100)::text, 2, '0') || '-' || lpad(((y + 1) % 100)::text, 2, '0'), "
               "make_date(y, 4, 1), make_date(y + 1, 3, 31) FROM generate_series(2021, 2025) y")
        && run("INSERT INTO customers (id, name, opening_balance) "
               "SELECT g, 'Customer ' || lpad(g::text, 4, '0'), 1000 FROM generate_series(1, :n) g",
               {{"n", d.customers}})
        // The shown customer's invoices, a few cancelled or deleted.
        && run("INSERT INTO invoices (invoice_no, customer_id, fy_id, date, grand_total, "
               "is_cancelled, is_deleted) "
               "SELECT 'C/' || g, 1, fy.id, x.day, 1000 + g % 997, g % 50 = 0, g % 70 = 0 "
               "FROM generate_series(1, :n) g CROSS JOIN LATERAL (SELECT " BENCH_DAY " AS day) x "
               "JOIN financial_years fy ON x.day BETWEEN fy.start_date AND fy.end_date",
               spread(d.invoices))
        && run("INSERT INTO invoices (invoice_no, customer_id, fy_id, date, grand_total) "
               "SELECT 'O/' || g, 2 + g % (:customers - 1), fy.id, x.day, 500 + g % 991 "
               "FROM generate_series(1, :n) g CROSS JOIN LATERAL (SELECT " BENCH_DAY " AS day) x "
               "JOIN financial_years fy ON x.day BETWEEN fy.start_date AND fy.end_date",
               spread(d.otherInvoices, {{"customers", d.customers}}))
        // One receipt per invoice, tied to it, three days later.
        && run("INSERT INTO invoice_payments (invoice_id, paid_amount, tds_amount, net_amount, "
               "paid_date, mode, reference, payment_ref) "
               "SELECT id, 400, 0, 400, date + 3, 'UPI', '', 'RCPT/' || id FROM invoices")
        && run("INSERT INTO invoice_payments (customer_id, paid_amount, tds_amount, net_amount, "
               "paid_date, mode, reference, payment_ref) "
               "SELECT 1, 300, 0, 300, " BENCH_DAY ", 'Cash', '', 'RCPTNO' || g "
               "FROM generate_series(1, :n) g",
               spread(d.onAccount))
        && run("VACUUM ANALYZE financial_years, customers, invoices, invoice_payments");
}

// The payment filter written as one expression over the row's and the
// invoice's customer: the same rows, without an index to find them.
int coalesceFilterRows(const QDate &from, const QDate &to)
{
    QSqlQuery q;
    q.setForwardOnly(true);
    q.prepare("SELECT ip.paid_date, ip.payment_ref, ip.paid_amount, ip.mode FROM invoice_payments ip "
              "LEFT JOIN invoices i ON i.id = ip.invoice_id "
              "WHERE COALESCE(ip.customer_id, i.customer_id) = :cid "
              "AND ip.paid_date BETWEEN :from AND :to ORDER BY ip.paid_date ASC");
    q.bindValue(":cid", 1);
    q.bindValue(":from", from);
    q.bindValue(":to", to);
    return readAll(q);
}

} // namespace

int main(int argc, char **argv)
{
    BenchApplication app(argc, argv);
    const QStringList args = app.arguments();
    StatementData data;
    data.invoices = argument(args, "--party-invoices", data.invoices);
    data.onAccount = argument(args, "--on-account", data.onAccount);
    data.otherInvoices = argument(args, "--other-invoices", data.otherInvoices);
    const int runs = argument(args, "--runs", 15);
    Clock::setFixed(QDateTime(kLastDay, QTime(10, 0)));

    TestDb::instance();
    QElapsedTimer fill;
    fill.start();
    if (!generate(data)) {
        std::fprintf(stderr, "generating the data failed\n");
        TestDb::shutdown();
        return 1;
    }
    std::printf("data: customer 1 with %d invoices and %d receipts over five years; %d other "
                "customers with %d invoices and receipts (%.1f s to generate)\n",
                data.invoices, data.invoices + data.onAccount, data.customers - 1,
                data.otherInvoices, fill.elapsed() / 1000.0);

    const int lastYear = TestDb::scalar("SELECT max(id) FROM financial_years").toInt();
    sales_payment_statement window(lastYear, QStringLiteral("25-26"));
    auto *party = window.findChild<QComboBox *>(QStringLiteral("company_combo"));
    auto *from = window.findChild<QDateEdit *>(QStringLiteral("fromdateEdit"));
    auto *to = window.findChild<QDateEdit *>(QStringLiteral("todateEdit"));
    auto *show = window.findChild<QPushButton *>(QStringLiteral("show_btn"));
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("statment_table"));
    party->setCurrentIndex(party->findData(1)); // builds once
    window.show();

    const struct {
        const char *name;
        QDate from;
    } periods[] = {{"the last year", QDate(2025, 4, 1)}, {"all five years", kFirstDay}};
    for (const auto &period : periods) {
        int documents = 0, payments = 0;
        const Timing sql = measure(runs, [&] {
            const Ledger::Fetched f = StatementStore::fetch(StatementStore::Party::Customer, 1,
                                                            lastYear, period.from, kLastDay);
            documents = int(f.documents.size());
            payments = int(f.payments.size());
        });
        int coalesced = 0;
        const Timing single = measure(runs, [&] { coalesced = coalesceFilterRows(period.from, kLastDay); });
        from->setDate(period.from);
        to->setDate(kLastDay);
        const Timing shown = measure(runs, [&] {
            show->click();
            QApplication::processEvents(); // the repaint belongs to the Show
        });
        std::printf("\nperiod: %s, %d ledger rows: %d invoices, %d payments (the one-expression "
                    "filter finds %d payments)\n",
                    period.name, table->rowCount(), documents, payments, coalesced);
        report("window's three statements (run, read):", sql);
        report("payments by COALESCE filter alone:", single);
        report("window Show (statements, ledger, table):", shown);
        std::printf("window / statements: %.2fx (median)\n", shown.median / sql.median);
    }
    TestDb::shutdown();
    return 0;
}
