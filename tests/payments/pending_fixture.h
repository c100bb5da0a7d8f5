#pragma once

#include "common/clock.h"
#include "payments/outsource_payment.h"
#include "payments/pending_kind.h"
#include "payments/purchase_payment_entry.h"
#include "payments/sales_payment_followup.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Documents, payments and windows of the pending-bill payment tests.
namespace PendingTest {

inline const QDate kToday(2026, 12, 14);
inline const QDate kYearStart(2026, 4, 1);

// A fresh database with the year 26-27, on kToday at 10:00: each test's
// start. Returns the year's id.
inline int freshYear()
{
    TestDb::instance().reset();
    Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    return TestDb::addYear("26-27", kYearStart, QDate(2027, 3, 31));
}

// A click on a cell, as the user makes it.
inline void clickCell(QTableWidget *t, int row, int column)
{
    const QRect cell = t->visualRect(t->model()->index(row, column));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
}

// Which window; a test's data column.
enum Which { Supplier, Customer, JobWork };

inline PendingKind::Document documentOf(int which)
{
    return which == Customer ? PendingKind::TaxInvoice
         : which == JobWork  ? PendingKind::GoodsReceipt
                             : PendingKind::PurchaseBill;
}

inline int addSupplier(const QString &name)
{
    return TestDb::insertId("INSERT INTO suppliers (company_name) VALUES (:n) RETURNING id",
                            {{":n", name}});
}

inline int addCustomer(const QString &name)
{
    return TestDb::insertId("INSERT INTO customers (name) VALUES (:n) RETURNING id", {{":n", name}});
}

// A party of the window's kind: a customer for the customer window, else a supplier.
inline int addParty(int which, const QString &name)
{
    return which == Customer ? addCustomer(name) : addSupplier(name);
}

// A purchase bill, tax invoice or goods-received note: its number (for a
// note, the supplier's invoice number; a null `number` stores NULL), date
// and total; nothing paid.
inline int addDocument(int which, int partyId, int fyId, const QVariant &number, const QDate &date,
                       const QVariant &total)
{
    const QVariantMap binds{{":p", partyId}, {":fy", fyId}, {":no", number}, {":d", date},
                            {":t", total}};
    switch (which) {
    case Customer:
        return TestDb::insertId(
            "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, grand_total) "
            "VALUES (:no, :p, :fy, :d, :t) RETURNING id",
            binds);
    case JobWork:
        return TestDb::insertId(
            "INSERT INTO outsource_grn (grn_no, supplier_id, fy_id, date, supplier_invoice_no, "
            "supplier_invoice_date, supplier_invoice_amount) "
            "VALUES ('GRN/' || nextval('outsource_grn_id_seq'), :p, :fy, :d, :no, :d, :t) "
            "RETURNING id",
            binds);
    default:
        return TestDb::insertId(
            "INSERT INTO purchases (purchase_no, supplier_id, fy_id, date, total_amount) "
            "VALUES (:no, :p, :fy, :d, :t) RETURNING id",
            binds);
    }
}

inline QString documentTable(int which)
{
    return which == Customer ? "invoices" : which == JobWork ? "outsource_grn" : "purchases";
}

inline bool markDeleted(int which, int id)
{
    return TestDb::exec("UPDATE " + documentTable(which) + " SET is_deleted = TRUE WHERE id = :id",
                        {{":id", id}});
}

// One payment row. A null `documentId` makes an on-account row. A null
// `partyId` leaves the row's party column NULL; a receipt tied to an invoice
// always leaves it NULL, as the program writes them.
inline bool addPayment(int which, const QVariant &documentId, const QVariant &partyId, double paid,
                       const QDate &date, const QString &ref, const QString &mode = "Cash",
                       const QVariant &tds = QVariant(), const QVariant &net = QVariant())
{
    const QString table = which == Customer ? "invoice_payments"
                        : which == JobWork  ? "outsource_payments"
                                            : "purchase_payments";
    const QString link = which == Customer ? "invoice_id" : which == JobWork ? "grn_id" : "purchase_id";
    const QString party = which == Customer ? "customer_id" : "supplier_id";
    const QVariant partyValue = which == Customer && !documentId.isNull() ? QVariant() : partyId;
    return TestDb::exec("INSERT INTO " + table + " (" + link + ", " + party +
                            ", paid_amount, tds_amount, net_amount, paid_date, mode, reference, "
                            "payment_ref) VALUES (:doc, :party, :paid, :tds, :net, :d, :m, '', :ref)",
                        {{":doc", documentId}, {":party", partyValue}, {":paid", paid}, {":tds", tds},
                         {":net", net}, {":d", date}, {":m", mode}, {":ref", ref}});
}

// A window as a work window is opened: no parent, deleted on close, maximised.
struct Window {
    QPointer<PendingPaymentWindow> w;

    Window(int which, int fyId, const QString &fyLabel = "26-27")
    {
        switch (which) {
        case Customer:
            w = new sales_payment_followup(fyId, fyLabel);
            break;
        case JobWork:
            w = new outsource_payment(fyId, fyLabel);
            break;
        default:
            w = new purchase_payment_entry(fyId, fyLabel);
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->showMaximized();
    }
    ~Window()
    {
        if (w)
            w->close();
    }
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    template <typename T> T *get(const QString &name) const
    {
        T *child = w->findChild<T *>(name);
        if (!child)
            qFatal("no widget %s", qPrintable(name));
        return child;
    }
    QLineEdit *edit(const char *name) const { return get<QLineEdit>(name); }
    QComboBox *combo(const char *name) const { return get<QComboBox>(name); }
    QDateEdit *date(const char *name) const { return get<QDateEdit>(name); }
    QPushButton *button(const char *name) const { return get<QPushButton>(name); }
    void click(const char *name) const { button(name)->click(); }
    QTableWidget *pending() const { return get<QTableWidget>("listof_bills"); }
    QTableWidget *history() const { return get<QTableWidget>("payment_list"); }
    QString selectedTotal() const { return get<QLabel>(w->pendingKind().selectedTotalLabel)->text(); }
    QString grandTotal() const { return get<QLabel>(w->pendingKind().grandTotalLabel)->text(); }
    QCheckBox *box(int row) const { return qobject_cast<QCheckBox *>(pending()->cellWidget(row, 0)); }

    // Chooses a party above the pending list by its name.
    void choose(const QString &party) const
    {
        QComboBox *c = combo("companypaytable_combo");
        const int index = c->findText(party);
        QVERIFY2(index > 0, qPrintable("no party " + party));
        c->setCurrentIndex(index);
    }

    static QString cell(const QTableWidget *t, int row, int col)
    {
        const QTableWidgetItem *item = t->item(row, col);
        return item ? item->text() : QString();
    }
    // Columns 1 to 5 of every pending row: number, date, party, amount, days.
    QList<QStringList> pendingRows() const
    {
        QList<QStringList> rows;
        for (int r = 0; r < pending()->rowCount(); ++r) {
            QStringList texts;
            for (int c = 1; c < 6; ++c)
                texts << cell(pending(), r, c);
            rows << texts;
        }
        return rows;
    }
    QList<QStringList> historyRows() const
    {
        QList<QStringList> rows;
        for (int r = 0; r < history()->rowCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < history()->columnCount(); ++c)
                texts << cell(history(), r, c);
            rows << texts;
        }
        return rows;
    }
    static QStringList headers(const QTableWidget *t)
    {
        QStringList texts;
        for (int c = 0; c < t->columnCount(); ++c)
            texts << (t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
        return texts;
    }
};

} // namespace PendingTest
