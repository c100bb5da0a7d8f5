/*
 * Tests the sales invoice register window: listing a year's invoices, filtering them, cancelling,
 * deleting, printing, and exporting to JSON or Excel. Fixture seeds one year of invoices plus the
 * stock, item and payment rows that flagging must leave alone. Register wraps the window and
 * reaches each widget by its object name. PromptRecorder and DesktopRecorder capture the prompts
 * and the opened files so the tests can read them back. init resets the database and fixes the
 * clock at kToday, and cleanup releases it. A purchase entry window joins in one test to check the
 * export chooser the two registers share.
 */
#include "common/clock.h"
#include "common/colours.h"
#include "purchase/purchase_entry.h"
#include "sales/sales_main_list.h"
#include "support/fake_converter.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"
#include "support/window_look.h"
#include "support/xlsx_reader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <optional>

namespace {
// Fixes "today" at 14 Dec 2026. This puts invoice C (20 Jan 2027) after today, and a month back
// lands on 14 Nov 2026.
const QDate kToday(2026, 12, 14);
// A null of type double, which binds SQL NULL to an amount column. Invoice C's SGST uses it, and
// the register shows it as 0.00.
const QVariant kNull = QVariant(QMetaType::fromType<double>());

// QVariant fields, so an amount can be left null. net is stored as grand_total.
struct Amounts {
    QVariant sub, cgst, sgst, igst, net;
};

int addCustomer(const QString &name, const QString &gstNo)
{
    return TestDb::insertId("INSERT INTO customers (name, gst_no) VALUES (:n, :g) RETURNING id",
                            {{":n", name}, {":g", gstNo}});
}

// customer is a QVariant so that an invoice can have a null customer, as invoice C has.
int addInvoice(int fy, const QString &no, const QVariant &customer, const QDate &date,
               const Amounts &a, bool cancelled = false, bool deleted = false)
{
    return TestDb::insertId(
        "INSERT INTO invoices (invoice_no, customer_id, fy_id, date, sub_total, cgst, sgst, igst, "
        "grand_total, is_cancelled, is_deleted) VALUES (:no, :c, :fy, :d, :sub, :cg, :sg, :ig, "
        ":net, :x, :del) RETURNING id",
        {{":no", no}, {":c", customer}, {":fy", fy}, {":d", date}, {":sub", a.sub},
         {":cg", a.cgst}, {":sg", a.sgst}, {":ig", a.igst}, {":net", a.net}, {":x", cancelled},
         {":del", deleted}});
}

// A year 26-27 with three listed invoices (newest first: C after today, B
// cancelled, A), a deleted one, one of the year before dated inside this
// year, and the stock, line and receipt of A that flagging must leave alone.
struct Fixture {
    // Members are set up in the order they are declared, so both years and all customers exist
    // before the invoices refer to them.
    int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    int before = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
    int acme = addCustomer("ACME FORGE", "27AAACA1111A1Z1");
    int bharat = addCustomer("BHARAT TOOLS", "29AABCB2222B1Z2");
    int zebra = addCustomer("ZEBRA WORKS", "");
    // A is local and paid. B is IGST and cancelled. C has no customer, a null SGST, and a date
    // after today. D is deleted. E belongs to the year before but is dated inside 26-27.
    int a = addInvoice(fy, "INV/26-27/0001", acme, {2026, 4, 5}, {1000, 90, 90, 0, 1180});
    int b = addInvoice(fy, "INV/26-27/0002", bharat, {2026, 6, 10}, {1234.5, 0, 0, 222.21, 1457},
                       true);
    int c = addInvoice(fy, "INV/26-27/0003", QVariant(QMetaType::fromType<int>()), {2027, 1, 20},
                       {50, 9, kNull, 0, 59});
    int d = addInvoice(fy, "INV/26-27/0004", acme, {2026, 9, 15}, {500, 45, 45, 0, 590}, false,
                       true);
    int e = addInvoice(before, "INV/25-26/0001", acme, {2026, 5, 1}, {700, 63, 63, 0, 826});

    // Gives A a stock item holding 40, an item line and a cash receipt. These are the rows
    // untouched() watches.
    Fixture()
    {
        const int item = TestDb::insertId(
            "INSERT INTO raw_material_items (name) VALUES ('HEX BOLT') RETURNING id");
        TestDb::exec("INSERT INTO stock (item_id, min_stock, current_stock) VALUES (:i, 0, 40)",
                     {{":i", item}});
        TestDb::exec("INSERT INTO invoice_items (invoice_id, item_id, item_name, qty, rate, amount, "
                     "tax_percent) VALUES (:v, :i, 'HEX BOLT', 10, 100, 1000, 18)",
                     {{":v", a}, {":i", item}});
        TestDb::exec("INSERT INTO invoice_payments (invoice_id, paid_amount, paid_date, mode, "
                     "payment_ref) VALUES (:v, 1180, '2026-04-05', 'Cash', 'RCPT/26-27/1')",
                     {{":v", a}});
    }

    // What cancelling or deleting must never touch.
    static QString untouched()
    {
        // Joins the stock, item and payment rows into one string, so comparing its value before
        // and after shows any change to any of them.
        return TestDb::scalar(
                   "SELECT (SELECT string_agg(item_id || ':' || current_stock, ',') FROM stock) "
                   "|| '|' || (SELECT string_agg(invoice_id || ':' || item_name || ':' || qty, ',') "
                   "FROM invoice_items) || '|' || (SELECT string_agg(invoice_id || ':' || "
                   "paid_amount, ',') FROM invoice_payments)")
            .toString();
    }
    // The column name goes into the SQL text itself, since only values can be bound. Only fixed
    // column names are passed in.
    static bool flag(int id, const char *column)
    {
        return TestDb::scalar(QString("SELECT %1 FROM invoices WHERE id = :id").arg(column),
                              {{":id", id}})
            .toBool();
    }
};

// The register window on a year, driven through its object names.
struct Register {
    sales_main_list w;

    // Shown, as its rows get their check boxes when they come into view.
    // Laid out first: the offscreen platform warns of every size limit set
    // on a window it already shows.
    explicit Register(int fy) : w(fy, "26-27")
    {
        // Laying out before show keeps the offscreen platform quiet about size limits, as the
        // comment above notes.
        w.layout()->activate();
        w.show();
    }
    template <typename T> T *get(const char *name) const
    {
        // A mistyped object name ends the run through qFatal at once, instead of failing later on
        // a null pointer.
        T *child = w.findChild<T *>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    void click(const char *button) const { get<QPushButton>(button)->click(); }
    QTableWidget *table() const { return get<QTableWidget>("invoice_list"); }
    QComboBox *combo() const { return get<QComboBox>("company_combo"); }
    QDateEdit *from() const { return get<QDateEdit>("fromdateEdit"); }
    QDateEdit *to() const { return get<QDateEdit>("todateEdit"); }
    QString cell(int row, int col) const
    {
        const QTableWidgetItem *item = table()->item(row, col);
        return item ? item->text() : QString("<none>");
    }
    // Columns 1 to 10 of a row.
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 1; c < 11; ++c)
            texts << cell(r, c);
        return texts;
    }
    // The invoice numbers in column 1, in the order the rows stand, which is newest first.
    QStringList numbers() const
    {
        QStringList texts;
        for (int r = 0; r < table()->rowCount(); ++r)
            texts << cell(r, 1);
        return texts;
    }
    // Null until the row has been in view, since that is when the window puts the box in.
    QCheckBox *box(int row) const { return qobject_cast<QCheckBox *>(table()->cellWidget(row, 0)); }
    bool ticked(int row) const { return box(row) && box(row)->isChecked(); }
    // Scrolls to each invoice's row and clicks its box, as the user would.
    void tick(const QStringList &invoiceNos) const
    {
        for (const QString &no : invoiceNos) {
            // A failed QVERIFY here is recorded and ends tick at once; the test goes on.
            const int row = int(numbers().indexOf(no));
            QVERIFY2(row >= 0, qPrintable(no));
            // The scroll brings the row into view so that its box exists before it is clicked.
            table()->scrollToItem(table()->item(row, 1));
            QVERIFY2(box(row), qPrintable(no + " has no box in view"));
            // The box must start unticked, so the click ticks it rather than clearing it.
            QVERIFY(!box(row)->isChecked());
            box(row)->click();
        }
    }
    // Read in the same order as the rows of the totals data: base, CGST, SGST, IGST, tax, net.
    QStringList totals() const
    {
        QStringList texts;
        for (const char *name : {"total_base_lbl", "total_cgst_lbl", "total_sgst_lbl",
                                 "total_igst_lbl", "total_tax_lbl", "total_net_lbl"})
            texts << get<QLineEdit>(name)->text();
        return texts;
    }
    void show(const QString &customer, const QDate &from, const QDate &to) const
    {
        // An empty customer selects index 0, "All Customers". Any other name is looked up by its
        // text.
        combo()->setCurrentIndex(customer.isEmpty() ? 0 : combo()->findText(customer));
        this->from()->setDate(from);
        this->to()->setDate(to);
        click("show_btn");
    }
};

// While it lives, drops the offscreen platform's note that it cannot pass a
// window's size limits on, which a real message box sets as it shows; every
// other message goes through as before.
class OffscreenSizeNotesDropped {
public:
    // handle is a static function, so the handler it replaces is kept in a static member and put
    // back when the object is destroyed.
    OffscreenSizeNotesDropped() { s_previous = qInstallMessageHandler(&handle); }
    ~OffscreenSizeNotesDropped() { qInstallMessageHandler(s_previous); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Only this exact text is dropped. Every other message goes on to the handler that was
        // there before.
        if (text != QLatin1String("This plugin does not support propagateSizeHints()"))
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

QString readText(const QString &path)
{
    QFile f(path);
    // Returns an empty string when the file cannot be opened, so a missing export shows up as a
    // JSON parse error.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestInvoiceRegister : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // From starts at the beginning of the year and To at today. The combo starts with "All
    // Customers", whose data is -1, followed by the three customers.
    void opensOnTheWholeYear()
    {
        Fixture f;
        Register r(f.fy);
        QTableWidget *t = r.table();
        QCOMPARE(t->columnCount(), 11);
        QStringList headers;
        for (int c = 0; c < 11; ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"Select", "Invoice No", "Invoice Date", "Customer Name",
                                       "GST No", "Base Amount (₹)", "CGST (₹)", "SGST (₹)",
                                       "IGST (₹)", "Tax Value (₹)", "Net Amount (₹)"}));
        QCOMPARE(r.from()->date(), QDate(2026, 4, 1));
        QCOMPARE(r.to()->date(), kToday);
        QVERIFY(r.get<QRadioButton>("radio_og_btn")->isChecked());
        QStringList customers;
        for (int i = 0; i < r.combo()->count(); ++i)
            customers << r.combo()->itemText(i);
        QCOMPARE(customers, QStringList({"All Customers", "ACME FORGE", "BHARAT TOOLS", "ZEBRA WORKS"}));
        QCOMPARE(r.combo()->itemData(0).toInt(), -1);

        // C lies after To and is listed all the same; the deleted and the other year's never.
        QCOMPARE(t->rowCount(), 3);
        // C's missing customer leaves the name and GST cells empty. Its null SGST prints as 0.00,
        // and its tax value is 9 + 0 + 0 = 9.
        QCOMPARE(r.row(0), QStringList({"INV/26-27/0003", "20-01-2027", "", "", "50.00", "9.00",
                                        "0.00", "0.00", "9.00", "59.00"}));
        QCOMPARE(r.row(1), QStringList({"INV/26-27/0002", "10-06-2026", "BHARAT TOOLS",
                                        "29AABCB2222B1Z2", "1234.50", "0.00", "0.00", "222.21",
                                        "222.21", "1457.00"}));
        QCOMPARE(r.row(2), QStringList({"INV/26-27/0001", "05-04-2026", "ACME FORGE",
                                        "27AAACA1111A1Z1", "1000.00", "90.00", "90.00", "0.00",
                                        "180.00", "1180.00"}));
        // Column 0 holds an unticked box without text carrying the invoice's id.
        const int ids[] = {f.c, f.b, f.a};
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!t->item(row, 0));
            QVERIFY(r.box(row) && !r.box(row)->isChecked());
            QCOMPARE(r.box(row)->text(), QString());
            QCOMPARE(r.box(row)->property("invoice_id"), QVariant(ids[row]));
        }

        // A click on the box ticks it; a click elsewhere in the row does not.
        QVERIFY(QTest::qWaitForWindowExposed(&r.w));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualItemRect(t->item(1, 1)).center());
        QVERIFY(!r.ticked(1));
        // Finds where the style draws the tick mark and clicks its centre, as a user would.
        QStyleOptionButton indicator;
        indicator.initFrom(r.box(1));
        QTest::mouseClick(r.box(1), Qt::LeftButton, {},
                          r.box(1)->style()
                              ->subElementRect(QStyle::SE_CheckBoxIndicator, &indicator, r.box(1))
                              .center());
        QVERIFY(r.ticked(1));

        // The cancelled one in red and in every total.
        for (int c = 1; c < 11; ++c) {
            QCOMPARE(t->item(1, c)->foreground().color(), StatusColour::Red);
            QVERIFY(t->item(2, c)->foreground().style() == Qt::NoBrush);
            QVERIFY(!(t->item(1, c)->flags() & Qt::ItemIsEditable));
        }
        // The totals include the cancelled invoice B. Base is 1000 + 1234.5 + 50 = 2284.50, CGST
        // is 90 + 0 + 9 = 99, net is 1180 + 1457 + 59 = 2696.
        QCOMPARE(r.totals(), QStringList({"2284.50", "99.00", "90.00", "222.21", "411.21",
                                          "2696.00"}));
    }

    // Makes 60 invoices dated 2 April to 31 May. Listed newest first, 0060 sits at row 0 and 0001
    // at row 59.
    void longListBoxesRowsAsTheyComeIntoView()
    {
        const int fy = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int acme = addCustomer("ACME FORGE", "");
        QList<int> ids; // by number; the list shows them newest first
        for (int i = 1; i <= 60; ++i)
            ids << addInvoice(fy, QString("INV/26-27/%1").arg(i, 4, 10, QChar('0')), acme,
                              QDate(2026, 4, 1).addDays(i), {100, 9, 9, 0, 118});
        Register r(fy);
        PromptRecorder prompts;
        QTableWidget *t = r.table();
        QCOMPARE(t->rowCount(), 60);
        // Only the rows on screen get boxes when the window opens, so the far end has none yet.
        QVERIFY(r.box(0));
        QVERIFY(!r.box(59));

        // Rows passed over on the way down get no box; the last one does.
        t->scrollToBottom();
        QVERIFY(!r.box(30));
        QVERIFY(r.box(59));
        // Row 59 is the oldest invoice, the first one added.
        QCOMPARE(r.box(59)->property("invoice_id"), QVariant(ids.first()));
        // Nothing is ticked yet, so print only warns.
        r.click("print_btn");
        QCOMPARE(prompts.dump(), QString("warning Print: Please select an invoice."));

        // Ticks made at both ends of the list are all taken.
        prompts.clear();
        // tick scrolls to each invoice in turn, so these ticks fall at the top, the middle and the
        // bottom of the list.
        r.tick({"INV/26-27/0001", "INV/26-27/0031", "INV/26-27/0060"});
        r.click("cancel_inv_btn");
        QCOMPARE(prompts.dump(), QString("information Cancelled: 3 invoice(s) cancelled."));
        QCOMPARE(TestDb::scalar("SELECT string_agg(invoice_no, ',' ORDER BY invoice_no) FROM "
                                "invoices WHERE is_cancelled")
                     .toString(),
                 QString("INV/26-27/0001,INV/26-27/0031,INV/26-27/0060"));
        // The reload starts again at the top, every box unticked.
        QVERIFY(r.box(0) && !r.ticked(0));
        QVERIFY(!r.box(59));
    }

    // Each row gives a filter, the invoice numbers it should list newest first, and the six
    // totals. By default C is left out because it is dated after today: 1000 + 1234.5 = 2234.50
    // and 1180 + 1457 = 2637. Filtering on A's customer leaves out E, which is dated within the
    // range but belongs to the other year. A From date later than To lists nothing, and the totals
    // are zero.
    void showFilters_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("totals");
        const QStringList none = {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
        QTest::newRow("defaults leave out the invoice after today")
            << "" << QDate(2026, 4, 1) << kToday << QStringList{"INV/26-27/0002", "INV/26-27/0001"}
            << QStringList{"2234.50", "90.00", "90.00", "222.21", "402.21", "2637.00"};
        QTest::newRow("customer, the other year's invoice left out")
            << "ACME FORGE" << QDate(2026, 4, 1) << QDate(2027, 3, 31)
            << QStringList{"INV/26-27/0001"}
            << QStringList{"1000.00", "90.00", "90.00", "0.00", "180.00", "1180.00"};
        QTest::newRow("both ends included") << "" << QDate(2026, 4, 5) << QDate(2026, 6, 10)
                                            << QStringList{"INV/26-27/0002", "INV/26-27/0001"}
                                            << QStringList{"2234.50", "90.00", "90.00", "222.21",
                                                           "402.21", "2637.00"};
        QTest::newRow("one day") << "" << QDate(2027, 1, 20) << QDate(2027, 1, 20)
                                 << QStringList{"INV/26-27/0003"}
                                 << QStringList{"50.00", "9.00", "0.00", "0.00", "9.00", "59.00"};
        QTest::newRow("customer without invoices")
            << "ZEBRA WORKS" << QDate(2026, 4, 1) << QDate(2027, 3, 31) << QStringList() << none;
        QTest::newRow("from after to") << "" << QDate(2026, 7, 1) << QDate(2026, 6, 30)
                                       << QStringList() << none;
    }
    void showFilters()
    {
        QFETCH(QString, customer);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, totals);
        // The fixture comes before the window, so the window's first load sees the data.
        Fixture f;
        Register r(f.fy);
        r.show(customer, from, to);
        QCOMPARE(r.numbers(), listed);
        QCOMPARE(r.totals(), totals);
    }

    // Reset puts From a month before today and To at today, with all customers chosen. Yet it
    // lists the whole year, including C from January 2027, whatever the dates show.
    void resetListsTheYearFromAMonthBack()
    {
        Fixture f;
        Register r(f.fy);
        r.show("ACME FORGE", QDate(2026, 4, 1), QDate(2026, 4, 30));
        QCOMPARE(r.numbers(), QStringList{"INV/26-27/0001"});
        r.click("reset_btn");
        QCOMPARE(r.combo()->currentIndex(), 0);
        QCOMPARE(r.from()->date(), QDate(2026, 11, 14));
        QCOMPARE(r.to()->date(), kToday);
        QCOMPARE(r.numbers(), QStringList({"INV/26-27/0003", "INV/26-27/0002", "INV/26-27/0001"}));

        // A year without its row starts From a month back.
        Register lost(f.fy + 100);
        QCOMPARE(lost.from()->date(), QDate(2026, 11, 14));
        QCOMPARE(lost.table()->rowCount(), 0);
        QCOMPARE(lost.totals(), QStringList({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    }

    // Cancelling with nothing ticked warns. B, which is already cancelled, is cancelled again and
    // counted. After the reload, A in row 2 is shown in red and its box is unticked.
    void cancelFlagsTheTickedInvoices()
    {
        Fixture f;
        const QString kept = Fixture::untouched();
        Register r(f.fy);
        PromptRecorder prompts;

        r.click("cancel_inv_btn");
        QCOMPARE(prompts.dump(), QString("warning Error: No invoices selected."));

        // The already cancelled one counts again.
        prompts.clear();
        r.tick({"INV/26-27/0002", "INV/26-27/0001"});
        r.click("cancel_inv_btn");
        QCOMPARE(prompts.dump(), QString("information Cancelled: 2 invoice(s) cancelled."));
        QVERIFY(Fixture::flag(f.a, "is_cancelled") && Fixture::flag(f.b, "is_cancelled"));
        QVERIFY(!Fixture::flag(f.c, "is_cancelled") && !Fixture::flag(f.a, "is_deleted"));
        QCOMPARE(r.table()->item(2, 1)->foreground().color(), StatusColour::Red);
        QVERIFY(!r.ticked(2));

        // After a filtered Show the reload lists the whole year; the filter widgets stay.
        prompts.clear();
        // Cancelling after a filtered Show reloads the full year, while the customer and the dates
        // stay as they were set.
        r.show("BHARAT TOOLS", QDate(2026, 6, 1), QDate(2026, 6, 30));
        r.tick({"INV/26-27/0002"});
        r.click("cancel_inv_btn");
        QCOMPARE(prompts.dump(), QString("information Cancelled: 1 invoice(s) cancelled."));
        QCOMPARE(r.numbers(), QStringList({"INV/26-27/0003", "INV/26-27/0002", "INV/26-27/0001"}));
        QCOMPARE(r.combo()->currentText(), QString("BHARAT TOOLS"));
        QCOMPARE(r.from()->date(), QDate(2026, 6, 1));
        QCOMPARE(Fixture::untouched(), kept);
    }

    // Asks once for each ticked invoice, in list order: B first, then A. The queued answers are No
    // and then Yes, so only A is deleted, and the message counts 1.
    void deleteAsksForEachTickedInvoice()
    {
        Fixture f;
        const QString kept = Fixture::untouched();
        Register r(f.fy);
        PromptRecorder prompts;

        r.click("delete_btn"); // nothing ticked: nothing asked, nothing said
        QCOMPARE(prompts.count(), 0);

        r.tick({"INV/26-27/0002", "INV/26-27/0001"});
        prompts.answerButton(QMessageBox::No);
        prompts.answerButton(QMessageBox::Yes);
        r.click("delete_btn");
        QCOMPARE(prompts.dump(), QString("question Delete: Delete invoice 'INV/26-27/0002'?\n"
                                         "question Delete: Delete invoice 'INV/26-27/0001'?\n"
                                         "information Deleted: 1 invoice(s) deleted."));
        QVERIFY(Fixture::flag(f.a, "is_deleted") && !Fixture::flag(f.a, "is_cancelled"));
        QVERIFY(!Fixture::flag(f.b, "is_deleted"));
        // A deleted invoice drops out of the list.
        QCOMPARE(r.numbers(), QStringList({"INV/26-27/0003", "INV/26-27/0002"}));
        QCOMPARE(Fixture::untouched(), kept);

        // No to every question: no message, the ticks stay.
        prompts.clear();
        // When every answer is No, no summary is shown, no reload happens, and the ticks stay.
        r.tick({"INV/26-27/0003", "INV/26-27/0002"});
        prompts.answerButton(QMessageBox::No);
        prompts.answerButton(QMessageBox::No);
        r.click("delete_btn");
        QCOMPARE(prompts.titles(), QStringList({"Delete", "Delete"}));
        QVERIFY(r.ticked(0) && r.ticked(1));
        QCOMPARE(r.table()->rowCount(), 2);
    }

    // Cancel and delete fail in the same way when a database update is refused.
    void failedFlagStopsWithTheReason_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::newRow("cancel") << "cancel_inv_btn" << "is_cancelled";
        QTest::newRow("delete") << "delete_btn" << "is_deleted";
    }
    void failedFlagStopsWithTheReason()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        // The trigger raises an exception on any update of invoice B, so flagging stops when it
        // reaches B.
        Fixture f;
        // DDL cannot be prepared, so it runs as plain text.
        QSqlQuery ddl(TestDb::db());
        QVERIFY(ddl.exec("CREATE FUNCTION refuse_b() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'invoice B is locked'; END $$"));
        // The id goes into the trigger's text through arg, since this statement is not prepared.
        QVERIFY(ddl.exec(QString("CREATE TRIGGER refuse_b BEFORE UPDATE ON invoices FOR EACH ROW "
                                 "WHEN (OLD.id = %1) EXECUTE FUNCTION refuse_b()")
                             .arg(f.b)));
        Register r(f.fy);
        PromptRecorder prompts;
        // The ticks are given in list order, C then B then A, which is the order the flags are
        // written in.
        r.tick({"INV/26-27/0003", "INV/26-27/0002", "INV/26-27/0001"});
        r.click(qPrintable(button));

        // C was flagged before B failed; A was never reached.
        const PromptRequest &error = prompts.last();
        QCOMPARE(error.kind, PromptRequest::Warning);
        QCOMPARE(error.title, QString("Error"));
        QVERIFY2(error.text.contains("invoice B is locked"), qPrintable(error.text));
        // A failure shows no count of cancelled or deleted invoices.
        QCOMPARE(prompts.countOf("Cancelled") + prompts.countOf("Deleted"), 0);
        QVERIFY(Fixture::flag(f.c, qPrintable(column)));
        QVERIFY(!Fixture::flag(f.a, qPrintable(column)));
        // The list shows them as they now are.
        if (column == "is_deleted") {
            QCOMPARE(r.numbers(), QStringList({"INV/26-27/0002", "INV/26-27/0001"}));
        } else {
            QCOMPARE(r.table()->item(0, 1)->foreground().color(), StatusColour::Red);
            QVERIFY(!r.ticked(2));
        }
    }

    // The installed converter saves the HTML it was handed as seen.html. With B and A both ticked,
    // only B, the higher row, is printed, and the radio buttons choose the copy label.
    void printsTheUpperTickedInvoice()
    {
        Fixture f;
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        Register r(f.fy);
        PromptRecorder prompts;
        DesktopRecorder desktop;

        r.click("print_btn");
        QCOMPARE(prompts.dump(), QString("warning Print: Please select an invoice."));

        prompts.clear();
        r.tick({"INV/26-27/0002", "INV/26-27/0001"});
        r.get<QRadioButton>("radio_dup_btn")->setChecked(true);
        r.click("print_btn");
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(desktop.opened, QStringList{folder.file("invoice.pdf")});
        QString html = QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
        QVERIFY(html.contains("INV/26-27/0002"));
        QVERIFY(!html.contains("INV/26-27/0001"));
        QVERIFY(html.contains("(DUPLICATE)"));

        r.get<QRadioButton>("radio_og_btn")->setChecked(true);
        r.click("print_btn");
        html = QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
        QVERIFY(html.contains("(ORIGINAL)") && !html.contains("(DUPLICATE)"));

        // The plain print slot is not wired to anything and says so.
        QVERIFY(QMetaObject::invokeMethod(&r.w, "onPrint"));
        QCOMPARE(prompts.dump(), QString("information Print: Print feature coming soon."));
    }

    // Choice 0 is JSON, and the next answer is the save path. The file holds one object per listed
    // row, in list order. Every value is a string equal to the text in table columns 1 to 10. The
    // keys are compared in sorted order because QJsonObject::keys returns them sorted.
    void exportsJson()
    {
        Fixture f;
        Register r(f.fy);
        r.tick({"INV/26-27/0001"}); // ticks play no part
        QTemporaryDir dir;
        const QString path = dir.filePath("register.json");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        prompts.answerChoice(0);
        prompts.answerText(path);
        r.click("print_statement");

        QCOMPARE(prompts.requests.at(0).kind, PromptRequest::Custom);
        QCOMPARE(prompts.requests.at(0).title, QString("Export Statement"));
        QCOMPARE(prompts.requests.at(0).text, QString("Choose export format:"));
        QCOMPARE(prompts.requests.at(0).buttonLabels, QStringList({"JSON", "Excel", "Cancel"}));
        QCOMPARE(prompts.requests.at(1).title, QString("Save JSON"));
        QCOMPARE(prompts.requests.at(1).filter, QString("JSON Files (*.json)"));
        QCOMPARE(prompts.requests.at(2).title, QString("Exported"));
        QCOMPARE(prompts.requests.at(2).text, "JSON exported successfully to:\n" + path);
        QCOMPARE(desktop.opened, QStringList{path});

        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(readText(path).toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray rows = doc.array();
        QCOMPARE(rows.size(), 3);
        const QStringList keys = {"base_amount", "cgst", "customer", "date", "gst_no",
                                  "igst", "invoice_no", "net_amount", "sgst", "tax_value"};
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject o = rows.at(i).toObject();
            QCOMPARE(o.keys(), keys);
            QStringList values;
            for (const char *key : {"invoice_no", "date", "customer", "gst_no", "base_amount",
                                    "cgst", "sgst", "igst", "tax_value", "net_amount"}) {
                QVERIFY2(o.value(key).isString(), qPrintable(key));
                values << o.value(key).toString();
            }
            QCOMPARE(values, r.row(i));
        }
        // C's null SGST is written as "0.00", not as null.
        QCOMPARE(rows.at(0).toObject().value("sgst").toString(), QString("0.00"));
    }

    // The first click gets no queued answer, and the titles show it went no further than the
    // chooser. The next two clicks choose JSON and then Excel, and each cancels the save dialog.
    void exportRefusalsAndCancels()
    {
        Fixture f;
        Register r(f.fy);
        QTemporaryDir dir;
        PromptRecorder prompts;
        DesktopRecorder desktop;

        // The chooser closed, then each save dialog cancelled: nothing more.
        r.click("print_statement");
        QCOMPARE(prompts.count(), 1);
        prompts.answerChoice(0);
        prompts.cancelNext();
        prompts.answerChoice(1);
        prompts.cancelNext();
        r.click("print_statement");
        r.click("print_statement");
        QCOMPARE(prompts.titles(), QStringList({"Export Statement", "Export Statement", "Save JSON",
                                                "Export Statement", "Save Excel"}));

        // Files that cannot be written.
        prompts.clear();
        // Paths in a folder that does not exist cannot be written. Each format has its own error
        // text, nothing is opened, and no file is left behind.
        prompts.answerChoice(0);
        prompts.answerText(dir.filePath("missing/register.json"));
        r.click("print_statement");
        prompts.answerChoice(1);
        prompts.answerText(dir.filePath("missing/register.xlsx"));
        r.click("print_statement");
        QCOMPARE(prompts.countOf("Error", "Failed to save file."), 1);
        QCOMPARE(prompts.countOf("Error", "Failed to save Excel file."), 1);
        QCOMPARE(prompts.countOf("Exported"), 0);
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());

        // An empty list offers no choice.
        prompts.clear();
        // A From date after To empties the list, so the export warns before it offers any choice.
        r.show("", QDate(2026, 7, 1), QDate(2026, 6, 30));
        r.click("print_statement");
        QCOMPARE(prompts.dump(), QString("warning Export: No invoices to export."));
    }

    // The real chooser of both registers: Escape, or closing the box, is its
    // "Cancel".
    void chooserEndsOnEscapeOrClose_data()
    {
        QTest::addColumn<bool>("purchases");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("title");
        QTest::newRow("invoices, Escape") << false << true << "Export Statement";
        QTest::newRow("invoices, closed") << false << false << "Export Statement";
        QTest::newRow("purchases, Escape") << true << true << "Export Purchase Register";
        QTest::newRow("purchases, closed") << true << false << "Export Purchase Register";
    }
    // The responder takes only the custom chooser prompt. It removes itself as the handler so that
    // Prompt::choose shows a real box, then puts itself back. chosen starts at -2 so that any
    // result, Cancel's index 2 included, can be told apart.
    void chooserEndsOnEscapeOrClose()
    {
        QFETCH(bool, purchases);
        QFETCH(bool, escape);
        QFETCH(QString, title);
        Fixture f;
        // A real message box under the offscreen platform gives the size note that this object
        // drops.
        const OffscreenSizeNotesDropped quiet;
        std::optional<Register> invoices;
        std::optional<Purchase_Entry> bills;
        QWidget *window = nullptr;
        QPushButton *exportButton = nullptr;
        if (purchases) {
            bills.emplace(f.fy, "26-27");
            bills->show();
            window = &*bills;
            exportButton = bills->findChild<QPushButton *>("print_stat_btn");
        } else {
            invoices.emplace(f.fy);
            window = &invoices->w;
            exportButton = invoices->get<QPushButton>("print_statement");
        }
        QVERIFY(exportButton);
        PromptRecorder prompts;
        DesktopRecorder desktop;
        int chosen = -2;
        prompts.responder = [&](const PromptRequest &request, PromptReply &reply) {
            if (request.kind != PromptRequest::Custom)
                return false;
            Prompt::setHandler(nullptr);
            reply.buttonIndex = chosen = Prompt::choose(request.parent, request.title, request.text,
                                                        request.buttonLabels, request.icon,
                                                        request.rejectButton);
            Prompt::setHandler(&prompts);
            return true;
        };
        QMap<QString, QMessageBox::ButtonRole> roles;
        bool endedByUser = false;
        // The zero-delay timer runs inside the box's own event loop. It records each button's
        // role, then presses Escape or closes the box.
        QTimer::singleShot(0, window, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons())
                roles.insert(button->text(), box->buttonRole(button));
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
            // The box has to be hidden by the user's action alone. If it is still visible,
            // reject() ends it here and the check on endedByUser fails.
            endedByUser = !box->isVisible();
            if (!endedByUser)
                box->reject(); // a box that ignored the user must not hang the test
        });
        exportButton->click();

        QVERIFY(endedByUser);
        QCOMPARE(roles, (QMap<QString, QMessageBox::ButtonRole>{{"JSON", QMessageBox::AcceptRole},
                                                                {"Excel", QMessageBox::AcceptRole},
                                                                {"Cancel", QMessageBox::RejectRole}}));
        QCOMPARE(chosen, 2);
        QCOMPARE(prompts.titles(), QStringList{title}); // no save dialog
        QVERIFY(desktop.opened.isEmpty());
    }

    // The window's own buttons are white on colour; a box opened on it keeps
    // the platform's look, or its buttons would be white on light grey.
    void boxesKeepThePlatformLook()
    {
        Fixture f;
        Register r(f.fy);
        for (const char *name : {"show_btn", "reset_btn", "print_btn", "print_statement",
                                 "delete_btn", "cancel_inv_btn", "close_btn"})
            QCOMPARE(r.get<QPushButton>(name)->palette().color(QPalette::ButtonText),
                     QColor(Qt::white));
        // The colour is read from a box opened on the register window, against the window's own
        // white button text.
        QVERIFY(WindowLook::boxButtonText(&r.w) != QColor(Qt::white));
    }

    // Adds seven invoices dated 5 to 11 July, with bases over a million, which makes 10 rows. In
    // list order, row 2 is C, rows 3 to 9 are the July invoices, row 10 is B and row 11 is A, so
    // the sums cover F2 to F11.
    void exportsWorkbookWithSums()
    {
        Fixture f;
        for (int i = 5; i <= 11; ++i)
            addInvoice(f.fy, QString("INV/26-27/%1").arg(i, 4, 10, QChar('0')), f.acme,
                       {2026, 7, i}, {1000000.0 + i, 90, 90, 0, 1000180.0 + i});
        Register r(f.fy);
        QCOMPARE(r.table()->rowCount(), 10);
        QTemporaryDir dir;
        const QString path = dir.filePath("register.xlsx");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        prompts.answerChoice(1);
        prompts.answerText(path);
        r.click("print_statement");
        QCOMPARE(prompts.titles(), QStringList({"Export Statement", "Save Excel", "Exported"}));
        QCOMPARE(prompts.last().text, "Excel exported successfully to:\n" + path);
        QCOMPARE(desktop.opened, QStringList{path});

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        QVERIFY(sheet.merges().isEmpty());
        // The header row is bold, bordered and filled grey, with no alignment set.
        QCOMPARE(sheet.row(1, 11),
                 QStringList({"SL No", "Invoice No", "Date", "Customer", "GST No", "Base Amount",
                              "CGST", "SGST", "IGST", "Tax Value", "Net Amount"}));
        const XlsxStyle head = sheet.cell("B1").style;
        QVERIFY(head.bold && head.thinBorder);
        QCOMPARE(head.fill, QString("#d0d0d0"));
        QCOMPARE(head.alignment, QString());
        // The rows in list order; the cancelled one like any other.
        QCOMPARE(sheet.row(2, 11), QStringList({"1", "INV/26-27/0003", "20-01-2027", "", "", "50",
                                                "9", "0", "0", "9", "59"}));
        QCOMPARE(sheet.row(10, 5), QStringList({"9", "INV/26-27/0002", "10-06-2026",
                                                "BHARAT TOOLS", "29AABCB2222B1Z2"}));
        QCOMPARE(sheet.cell("F10").number, 1234.5);
        QVERIFY(sheet.cell("A2").isNumber && sheet.cell("B2").isString && sheet.cell("F2").isNumber);
        QCOMPARE(sheet.cell("A2").style.numberFormat, QString());
        QVERIFY(sheet.cell("D2").style.thinBorder);
        for (int c = 6; c <= 11; ++c)
            QCOMPARE(sheet.cell(11, c).style.numberFormat, QString("#,##0.00"));

        // The total row comes right after the data. Column A holds "Total", column B is blank, and
        // F to K each hold a SUM over the data rows.
        QCOMPARE(sheet.lastRow(), 12);
        QCOMPARE(sheet.cell("A12").text, QString("Total"));
        const QString letters = "FGHIJK";
        for (const QChar letter : letters)
            QCOMPARE(sheet.cell(QString("%1%2").arg(letter).arg(12)).formula,
                     QString("SUM(%1%2:%1%3)").arg(letter).arg(2).arg(11));
        for (int c = 1; c <= 11; ++c) {
            const XlsxStyle total = sheet.cell(12, c).style;
            QVERIFY(total.bold && total.thinBorder);
            QCOMPARE(total.fill, QString("#e8e8e8"));
            QCOMPARE(total.numberFormat, QString());
        }
        QVERIFY(sheet.cell("B12").isBlank);
        // All eleven columns have the same width of 15.
        for (int c = 1; c <= 11; ++c)
            QCOMPARE(sheet.width(c), 15.0);

        // One row: the sums cover row 2 alone.
        prompts.clear();
        // Only B matches this filter, so its one data row is row 2 and the total row, with
        // SUM(F2:F2), is row 3.
        r.show("BHARAT TOOLS", QDate(2026, 4, 1), kToday);
        const QString onePath = dir.filePath("one.xlsx");
        prompts.answerChoice(1);
        prompts.answerText(onePath);
        r.click("print_statement");
        XlsxSheet one;
        QCOMPARE(one.load(onePath), QString());
        QCOMPARE(one.lastRow(), 3);
        QCOMPARE(one.row(2, 2), QStringList({"1", "INV/26-27/0002"}));
        QCOMPARE(one.cell("F3").formula, QString("SUM(F2:F2)"));
        QCOMPARE(one.cell("K3").formula, QString("SUM(K2:K2)"));
    }
};

KORVANE_TEST(TestInvoiceRegister)
#include "tst_invoice_register.moc"
