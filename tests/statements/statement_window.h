/*
 * Test helpers for the customer, supplier and outsourcing payment statement windows. Window builds
 * one of them from a Twin and reaches its widgets by object name, using the outsourcing window's
 * own names where they differ. The free functions insert years, parties, documents, receipts and
 * payments straight into the test database and return the new ids. PartyFixture adds a year and
 * one party with a 1 May document. PrintingDesk bundles that fixture with a fake converter, prompt
 * and desktop recorders and a window built over the fixture's year.
 */
#pragma once

#include "statements/outsource_payment_statement.h"
#include "statements/purchase_payment_statement.h"
#include "statements/sales_payment_statement.h"
#include "support/fake_converter.h"
#include "support/recorders.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

// Drives the three statement windows through their object names, with the
// fixtures they read inserted by SQL.
namespace StatementTest {

// The day tests fix the clock to; kYearStart opens the year labelled 26-27.
inline const QDate kToday(2026, 12, 14);
inline const QDate kYearStart(2026, 4, 1);

// Supplier and Outsource both work on rows of the suppliers table.
enum class Twin { Customer, Supplier, Outsource };

} // namespace StatementTest

// Registers Twin with QMetaType so it can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(StatementTest::Twin)

namespace StatementTest {

inline QString twinName(Twin twin)
{
    // Customer and any value outside the enum both end at the final return, so the function always
    // returns a name.
    switch (twin) {
    case Twin::Supplier:
        return QStringLiteral("supplier");
    case Twin::Outsource:
        return QStringLiteral("outsource");
    case Twin::Customer:
        break;
    }
    return QStringLiteral("customer");
}

// A `twin` column with one row per statement window.
inline void addTwinRows()
{
    QTest::addColumn<Twin>("twin");
    for (Twin twin : {Twin::Customer, Twin::Supplier, Twin::Outsource})
        QTest::newRow(qPrintable(twinName(twin))) << twin;
}

// One statement window of the year 26-27 (or of the year id given).
struct Window {
    Twin twin;
    std::unique_ptr<PartyStatement> w;

    // The year label is always 26-27, even when fyId names another year.
    explicit Window(Twin twin, int fyId) : twin(twin)
    {
        switch (twin) {
        case Twin::Customer:
            w = std::make_unique<sales_payment_statement>(fyId, QStringLiteral("26-27"));
            break;
        case Twin::Supplier:
            w = std::make_unique<purchase_payment_statement>(fyId, QStringLiteral("26-27"));
            break;
        case Twin::Outsource:
            w = std::make_unique<outsource_payment_statement>(fyId, QStringLiteral("26-27"));
            break;
        }
    }

    bool outsourcing() const { return twin == Twin::Outsource; }
    template <typename T> T *get(const char *name) const
    {
        // findChild searches all descendants, not only direct children. A missing name stops the
        // whole test run with qFatal rather than failing one test.
        T *child = w->findChild<T *>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QComboBox *combo() const
    {
        // The outsourcing window uses other object names for the same widgets, and each string
        // must match the form's object name exactly as spelled there.
        return get<QComboBox>(outsourcing() ? "supplier_combo" : "company_combo");
    }
    QDateEdit *from() const { return get<QDateEdit>(outsourcing() ? "from_date_edit" : "fromdateEdit"); }
    QDateEdit *to() const { return get<QDateEdit>(outsourcing() ? "to_date_edit" : "todateEdit"); }
    QTableWidget *table() const
    {
        return get<QTableWidget>(outsourcing() ? "statement_table" : "statment_table");
    }
    QLineEdit *edit(const char *name) const { return get<QLineEdit>(name); }
    QLineEdit *opening() const { return edit("opening_balance_edit"); }
    // QPushButton::click emits clicked at once, so the slot's effects are in place when this
    // returns.
    void click(const char *button) const { get<QPushButton>(button)->click(); }

    // Chooses the party shown as `name` (the placeholder included).
    void pick(const QString &name) const
    {
        const int index = combo()->findText(name);
        // A failed QVERIFY2 returns from pick only: the calling test keeps running, and the
        // current index stays unchanged.
        QVERIFY2(index >= 0, qPrintable(name));
        // currentIndexChanged fires only when the index actually changes, so picking the party
        // already shown reloads nothing. For that reason tests move to index 0 first when they
        // need to show a party again.
        combo()->setCurrentIndex(index);
    }
    void period(const QDate &first, const QDate &last) const
    {
        from()->setDate(first);
        to()->setDate(last);
    }
    QStringList parties() const
    {
        // Every combo text, in order.
        QStringList names;
        for (int i = 0; i < combo()->count(); ++i)
            names << combo()->itemText(i);
        return names;
    }

    // A row's six cell texts.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 6; ++c) {
            const QTableWidgetItem *item = table()->item(r, c);
            cells << (item ? item->text() : QStringLiteral("<none>"));
        }
        return cells;
    }
    QList<QStringList> rows() const
    {
        QList<QStringList> all;
        for (int r = 0; r < table()->rowCount(); ++r)
            all << row(r);
        return all;
    }
    // Column 5 is the balance cell, and row r must have an item there.
    QColor balanceColour(int r) const { return table()->item(r, 5)->foreground().color(); }

    // Total debit, total credit, balance (line edits or labels).
    QStringList totals() const
    {
        QStringList texts;
        for (const char *name : {"total_debit_lbl", "total_credit_lbl", "balance_lbl"}) {
            // The windows use either a line edit or a label for these fields, so each is fetched
            // as a plain QWidget and cast.
            QWidget *field = get<QWidget>(name);
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                texts << edit->text();
            else
                texts << qobject_cast<QLabel *>(field)->text();
        }
        return texts;
    }
};

// ---- Fixtures ------------------------------------------------------------------

inline int addYear(const QString &label = QStringLiteral("26-27"), const QDate &start = kYearStart)
{
    // The year ends the day before the same date a year on: 1 Apr 2026 gives 31 Mar 2027.
    return TestDb::addYear(label, start, start.addYears(1).addDays(-1));
}

// A default opening is a null QVariant, bound as SQL NULL.
inline int addCustomer(const QString &name, const QVariant &opening = QVariant())
{
    return TestDb::insertId("INSERT INTO customers (name, opening_balance) VALUES (:n, :o) RETURNING id",
                            {{"n", name}, {"o", opening}});
}

inline int addSupplier(const QString &name, const QVariant &opening = QVariant())
{
    return TestDb::insertId(
        "INSERT INTO suppliers (company_name, opening_balance) VALUES (:n, :o) RETURNING id",
        {{"n", name}, {"o", opening}});
}

struct Flags {
    bool cancelled = false;
    bool deleted = false;
};

inline int addInvoice(int customer, int fy, const QString &no, const QDate &date, double total,
                      Flags flags = {})
{
    // Flags default to neither cancelled nor deleted.
    return TestDb::insertId(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, grand_total, is_cancelled, "
        "is_deleted) VALUES (:no, :c, :fy, :d, :t, :x, :del) RETURNING id",
        {{"no", no}, {"c", customer}, {"fy", fy}, {"d", date}, {"t", total},
         {"x", flags.cancelled}, {"del", flags.deleted}});
}

inline int addBill(int supplier, int fy, const QString &no, const QDate &date, double total,
                   bool deleted = false)
{
    return TestDb::insertId(
        "INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount, is_deleted) "
        "VALUES (:no, :s, :fy, :d, :t, :del) RETURNING id",
        {{"no", no}, {"s", supplier}, {"fy", fy}, {"d", date}, {"t", total}, {"del", deleted}});
}

inline int addChallan(int supplier, int fy, const QString &no, bool deleted = false)
{
    // Every challan is dated 10 Apr 2026 with status Open.
    return TestDb::insertId(
        "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, is_deleted) "
        "VALUES (:no, '2026-04-10', :s, :fy, 'Open', :del) RETURNING id",
        {{"no", no}, {"s", supplier}, {"fy", fy}, {"del", deleted}});
}

inline int addReceipt(int supplier, int fy, const QString &grnNo, const QDate &date,
                      const QVariant &invoiceNo, const QVariant &invoiceDate,
                      const QVariant &amount, bool deleted = false)
{
    // Receipts are stored with status Full. Invoice number, date and amount are QVariants so a
    // test can leave any of them NULL.
    return TestDb::insertId(
        "INSERT INTO outsource_grn (grn_no, date, supplier_id, fy_id, status, supplier_invoice_no, "
        "supplier_invoice_date, supplier_invoice_amount, is_deleted) "
        "VALUES (:no, :d, :s, :fy, 'Full', :sino, :sidate, :amt, :del) RETURNING id",
        {{"no", grnNo}, {"d", date}, {"s", supplier}, {"fy", fy}, {"sino", invoiceNo},
         {"sidate", invoiceDate}, {"amt", amount}, {"del", deleted}});
}

// One payment row. `table` is invoice_payments, purchase_payments or
// outsource_payments; `link` names its document column.
struct Payment {
    QVariant documentId; // NULL for an on-account row
    QVariant partyId;    // NULL when the row leaves it to its document
    double amount = 0;
    QDate date;
    QString mode = QStringLiteral("Cash");
    QString ref;
};

inline bool addPayment(const QString &table, const QString &link, const QString &party,
                       const Payment &p)
{
    // Table and column names are spliced in with arg rather than bound, so only fixed names belong
    // here. TDS is 0, net equals paid, and ref lands in payment_ref while reference stays empty.
    return TestDb::exec(QStringLiteral("INSERT INTO %1 (%2, %3, paid_amount, tds_amount, net_amount, "
                                       "paid_date, mode, reference, payment_ref) "
                                       "VALUES (:doc, :party, :amt, 0, :amt, :d, :m, '', :ref)")
                            .arg(table, link, party),
                        {{"doc", p.documentId}, {"party", p.partyId}, {"amt", p.amount},
                         {"d", p.date}, {"m", p.mode}, {"ref", p.ref}});
}
inline bool addCustomerPayment(const Payment &p)
{
    return addPayment("invoice_payments", "invoice_id", "customer_id", p);
}
inline bool addSupplierPayment(const Payment &p)
{
    return addPayment("purchase_payments", "purchase_id", "supplier_id", p);
}
inline bool addOutsourcePayment(const Payment &p)
{
    return addPayment("outsource_payments", "grn_id", "supplier_id", p);
}

inline QVariant storedOpening(const QString &table, int id)
{
    return TestDb::scalar(QStringLiteral("SELECT opening_balance FROM %1 WHERE id = :id").arg(table),
                          {{"id", id}});
}

// One party of the twin's kind with a document dated 1 May in the year,
// opening balance 500: "Acme" (customer) or "Steel House" (supplier of
// bills and of job work).
struct PartyFixture {
    // This is initialised before the constructor body runs, so the year exists before any document
    // is added; each fixture adds a new year.
    int year = addYear();
    int party = -1;
    QString name;
    QString table;

    explicit PartyFixture(Twin twin)
    {
        // The supplier branch adds a bill, a challan and a receipt for one party, so the same
        // fixture serves both supplier twins. Every party opens at 500 with a document of 1000.
        if (twin == Twin::Customer) {
            name = QStringLiteral("Acme");
            table = QStringLiteral("customers");
            party = addCustomer(name, 500);
            addInvoice(party, year, QStringLiteral("INV/0001"), QDate(2026, 5, 1), 1000);
        } else {
            name = QStringLiteral("Steel House");
            table = QStringLiteral("suppliers");
            party = addSupplier(name, 500);
            addBill(party, year, QStringLiteral("B-1"), QDate(2026, 5, 1), 1000);
            addChallan(party, year, QStringLiteral("DC/1"));
            addReceipt(party, year, QStringLiteral("GRN/1"), QDate(2026, 5, 1),
                       QStringLiteral("SI-1"), QDate(2026, 5, 1), 1000);
        }
    }
    QVariant stored() const { return storedOpening(table, party); }
};

// A statement window over a PartyFixture that prints through a fake
// converter in a program folder of its own, every box and opened file
// recorded. Fixtures added later reach the window at its next read.
struct PrintingDesk {
    // Members are built in this order: the fixture first, because win needs f.year, then the
    // folder the converter is installed in and the recorders, all before the window.
    PartyFixture f;
    TempProgramFolder folder;
    // True when the fake converter was installed; tests check it before going on.
    bool converter = FakeConverter::install(folder);
    PromptRecorder prompts;
    DesktopRecorder desktop;
    Window win;

    explicit PrintingDesk(Twin twin) : f(twin), win(twin, f.year) {}
};

// The twin's payment table, its party column and its document column.
inline QString paymentTable(Twin twin)
{
    // Any twin other than Customer or Supplier maps to the outsourcing table, as in
    // documentColumn.
    return twin == Twin::Customer   ? QStringLiteral("invoice_payments")
           : twin == Twin::Supplier ? QStringLiteral("purchase_payments")
                                    : QStringLiteral("outsource_payments");
}
inline QString partyColumn(Twin twin)
{
    return twin == Twin::Customer ? QStringLiteral("customer_id") : QStringLiteral("supplier_id");
}
inline QString documentColumn(Twin twin)
{
    return twin == Twin::Customer   ? QStringLiteral("invoice_id")
           : twin == Twin::Supplier ? QStringLiteral("purchase_id")
                                    : QStringLiteral("grn_id");
}
inline bool addTwinPayment(Twin twin, const Payment &p)
{
    // Writes a payment to the twin's own table, with its document and party columns.
    return addPayment(paymentTable(twin), documentColumn(twin), partyColumn(twin), p);
}

} // namespace StatementTest

