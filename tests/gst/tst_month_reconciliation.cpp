/*
 * Checks that one month's figures agree everywhere they appear: the stored invoice sums, the
 * GSTR-1 file, the GSTR-3B table row and file, and the HSN table Total and file. mayFigures
 * gathers all of them for May 2026 by opening each report window, showing or choosing May and
 * exporting through the buttons into a temporary folder, summing each file's amounts in whole
 * paise. COMPARE_MAY then requires every set to equal one expected list. The second test types
 * invoices through the sales entry window first, so the figures come from invoices saved by the
 * real entry path.
 */
#include "common/clock.h"
#include "gst/gstr1_report.h"
#include "gst/gstr3b_report.h"
#include "gst/gstr_hsn_report.h"
#include "gst_fixture.h"
#include "sales/sales_entry.h"
#include "support/entry_driver.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace GstFixture;

namespace {
// Saves a return file through the window's button and reads it back.
QJsonObject exportFile(QWidget *w, const char *button, const QString &path)
{
    // The recorders live only for this call: the save dialog gets path as its answer and the
    // success message is recorded and dropped.
    PromptRecorder prompts;
    DesktopRecorder desktop;
    prompts.answerText(path);
    w->findChild<QPushButton *>(button)->click();
    // Reads the file the button wrote; if the export did not write it, the test sees what readJson
    // gives for a missing file.
    return readJson(path);
}

// Texts of the given columns of row r, in the order the columns are listed.
QStringList cells(QTableWidget *t, int r, const QList<int> &columns)
{
    QStringList texts;
    for (int c : columns)
        texts << t->item(r, c)->text();
    return texts;
}

// Turns each amount to whole paise before adding, so sums of many doubles cannot drift by a paisa:
// 0.1 + 0.2 adds as 10 + 20 = 30.
qint64 inPaise(const QJsonValue &v) { return qRound64(v.toDouble() * 100); }

// 13650 paise gives "136.50".
QString paise(qint64 amount) { return QString::number(amount / 100.0, 'f', 2); }

// Taxable value, CGST, SGST and IGST of a file's objects, each the sum of
// the members named.
QStringList sums(const QList<QJsonObject> &objects, const QStringList &members)
{
    // One text per member name, in the order of members; a missing member reads as 0 and adds
    // nothing.
    QStringList texts;
    for (const QString &member : members) {
        qint64 sum = 0;
        for (const QJsonObject &object : objects)
            sum += inPaise(object.value(member));
        texts << paise(sum);
    }
    return texts;
}

// Member names of the taxable value and the three taxes, as used in the GSTR-1 item details, the
// GSTR-3B outward supplies and the HSN rows alike.
const QStringList kAmounts = {"txval", "camt", "samt", "iamt"};

// May 2026's taxable value, CGST, SGST and IGST as the stored invoices and
// each return give them, and the invoice values.
struct MayFigures {
    // The four sums read straight from the invoices table.
    QStringList stored;
    QStringList gstr1;
    // Sum of the GSTR-1 invoices' "val", the invoice values with tax.
    QString gstr1Values;
    QStringList gstr3bRow;
    QStringList gstr3bFile;
    // The HSN table's Total row, as displayed.
    QStringList hsnTotal;
    QStringList hsnFile;
};

MayFigures mayFigures(int fy)
{
    MayFigures f;
    // Each sum is cast to numeric(12,2) text, so it reads as "4350.00" like the other figures;
    // COALESCE gives "0.00" for a month without invoices; May is taken as 1 May up to but not
    // including 1 June, leaving out cancelled and deleted invoices.
    for (const char *column : {"sub_total", "cgst", "sgst", "igst"})
        f.stored << TestDb::scalar(QString("SELECT COALESCE(SUM(%1), 0)::numeric(12,2)::text "
                                           "FROM invoices WHERE fy_id = :fy AND date >= '2026-05-01' "
                                           "AND date < '2026-06-01' AND NOT is_cancelled AND "
                                           "NOT is_deleted")
                                       .arg(column),
                                   {{":fy", fy}})
                        .toString();
    QTemporaryDir dir;

    gstr1_report gstr1(fy, "26-27");
    // GSTR-1 has no Show button here; choosing the month is enough before Generate.
    choose(&gstr1, 5, 2026);
    const QJsonObject file1 = exportFile(&gstr1, "generate_btn", dir.filePath("1.json"));
    // Entries under b2cs are taken as invoices themselves, and b2b invoices are nested under each
    // group's "inv"; both are pooled before reading their items.
    QJsonArray invoices = file1.value("b2cs").toArray();
    for (const QJsonValue &group : file1.value("b2b").toArray())
        for (const QJsonValue &invoice : group.toObject().value("inv").toArray())
            invoices.append(invoice);
    QList<QJsonObject> invoiceObjects, items;
    for (const QJsonValue &invoice : invoices) {
        invoiceObjects << invoice.toObject();
        for (const QJsonValue &item : invoice.toObject().value("itms").toArray())
            items << item.toObject().value("itm_det").toObject();
    }
    f.gstr1 = sums(items, kAmounts);
    f.gstr1Values = sums(invoiceObjects, {"val"}).value(0);

    gstr3b_report gstr3b(fy, "26-27");
    show(&gstr3b, 5, 2026);
    // Row 0 of the GSTR-3B table, columns 2 to 5: taxable value, CGST, SGST and IGST.
    f.gstr3bRow = cells(gstr3b.findChild<QTableWidget *>("gstr3b_table"), 0, {2, 3, 4, 5});
    // The GSTR-3B file carries one outward-supply object, summed member by member like the lists.
    f.gstr3bFile = sums({exportFile(&gstr3b, "export_json_btn", dir.filePath("3b.json"))
                             .value("sup_details").toObject().value("osup_det").toObject()},
                        kAmounts);

    gstr_hsn_report hsn(fy, "26-27");
    show(&hsn, 5, 2026);
    auto *table = hsn.findChild<QTableWidget *>("hsn_table");
    // The last row is the Total; columns 4, 6, 8 and 9 skip the two rate columns.
    f.hsnTotal = cells(table, table->rowCount() - 1, {4, 6, 8, 9});
    QList<QJsonObject> rows;
    for (const QJsonValue &row :
         exportFile(&hsn, "export_json_btn", dir.filePath("hsn.json")).value("hsn_summary").toArray())
        rows << row.toObject();
    f.hsnFile = sums(rows, kAmounts);
    return f;
}

// Every figure of the month is `expected`.
#define COMPARE_MAY(figures, expected)                                                             \
    do {                                                                                           \
        QCOMPARE((figures).stored, expected);                                                      \
        QCOMPARE((figures).gstr1, expected);                                                       \
        QCOMPARE((figures).gstr3bRow, expected);                                                   \
        QCOMPARE((figures).gstr3bFile, expected);                                                  \
        QCOMPARE((figures).hsnTotal, expected);                                                    \
        QCOMPARE((figures).hsnFile, expected);                                                     \
    } while (false)

// The invoice entry window on the working year.
struct InvoiceWindow : EntryDriver {
    // Declared after the EntryDriver base, so the window is built after the driver and is opened
    // in the constructor's body.
    sales_entry w;
    explicit InvoiceWindow(int fyId) : EntryDriver("invoice_table", "sales_inv_list"), w(fyId, "26-27")
    {
        open(w);
    }
};

struct TypedLine {
    QString item, hsn, qty, rate, gst;
};

// Types an invoice into the window and saves it.
void saveInvoice(InvoiceWindow &win, const QDate &date, const QString &customer, const QString &gstin,
                 bool interState, const QList<TypedLine> &lines)
{
    // Fills the header first, then each line; the HSN is typed into column 2 after the line's
    // other fields.
    win.get<QDateEdit>("invdateEdit")->setDate(date);
    win.edit("customerNameEdit")->setText(customer);
    win.edit("gstEdit")->setText(gstin);
    win.radio(interState ? "igst_radio_btn" : "local_radio_btn")->setChecked(true);
    for (int r = 0; r < lines.size(); ++r) {
        const TypedLine &l = lines.at(r);
        win.typeLine(r, l.item, l.qty, l.rate, l.gst);
        win.setCell(r, 2, l.hsn);
    }
    PromptRecorder prompts;
    win.click("save_btn");
    // Fails the test unless the only prompt is the save confirmation; a QCOMPARE failure here
    // returns only from this helper.
    QCOMPARE(prompts.dump(), QString("information Saved: Sales invoice saved successfully."));
}
} // namespace

// The three returns of one month agree with each other and with the stored
// invoice totals.
class TestMonthReconciliation : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Over the fixture's May invoices: 4350.00 + 136.50 + 136.50 + 270.00 = 4893.00, the invoice
    // values' total.
    void returnsAgreeWithTheStoredTotals()
    {
        const int fy = freshYear(QDate(2026, 6, 10));
        addMayInvoices(fy);
        const MayFigures figures = mayFigures(fy);
        COMPARE_MAY(figures, QStringList({"4350.00", "136.50", "136.50", "270.00"}));
        QCOMPARE(figures.gstr1Values, QString("4893.00"));
    }

    // Invoices entered through the window whose lines' taxes end on half a
    // paisa at every rate: summed unrounded they would come to 4.83 of CGST
    // and 7.57 of IGST instead of the 4.85 and 7.59 the invoices charged.
    void invoicesSavedThroughTheWindowAgreeToThePaisa()
    {
        // CGST per invoice: 0.26 + 0.74 + 0.95 + 1.44 = 3.39 and 0.26 + 0.25 + 0.95 = 1.46,
        // together 4.85; IGST 0.51 + 1.85 + 2.87 and 1.85 + 0.51, together 7.59.
        const int fy = freshYear(QDate(2026, 6, 10));
        {
            // The window lives in this block, so it is destroyed before the reports read the saved
            // invoices.
            InvoiceWindow win(fy);
            // 10.20 at 5 % is 0.255 of CGST; 12.25 at 12 %, 0.735; 10.50 at
            // 18 %, 0.945; 10.25 at 28 %, 1.435; 0.5 x 20.39 = 10.195 at 5 %,
            // 0.254875 (0.25, where its stored 10.20 would give 0.26); IGST
            // 10.10 at 5 %, 0.505; 10.25 at 18 %, 1.845.
            saveInvoice(win, QDate(2026, 5, 4), "ACME", "29AAAAA0000A1Z5", false,
                        {{"BOLT", "7318", "1", "10.2", "5"},
                         {"PAINT", "3208", "3.5", "3.5", "12"},
                         {"GEAR", "8483", "2.5", "4.2", "18"},
                         {"PIPE", "7306", "1", "10.25", "28"}});
            saveInvoice(win, QDate(2026, 5, 12), "WALK IN", "", false,
                        {{"BOLT", "7318", "1", "10.2", "5"},
                         {"BOLT", "7318", "0.5", "20.39", "5"},
                         {"GEAR", "8483", "2.5", "4.2", "18"}});
            saveInvoice(win, QDate(2026, 5, 20), "ZENITH", "27ZZZZZ0000Z1Z5", true,
                        {{"BOLT", "7318", "1", "10.1", "5"},
                         {"GEAR", "8483", "1", "10.25", "18"},
                         {"PIPE", "7306", "1", "10.25", "28"}});
            saveInvoice(win, QDate(2026, 5, 31), "TRAVELLER", "", true,
                        {{"GEAR", "8483", "1", "10.25", "18"}, {"BOLT", "7318", "1", "10.1", "5"}});
        }
        // A failure inside saveInvoice only left the helper; stop here so later checks do not pile
        // up on a failed save.
        if (QTest::currentTestFailed())
            return;
        // Checks that every typed invoice was saved before comparing the month's figures.
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM invoices").toInt(), 4);
        const MayFigures figures = mayFigures(fy);
        COMPARE_MAY(figures, QStringList({"125.05", "4.85", "4.85", "7.59"}));
    }
};

KORVANE_TEST(TestMonthReconciliation)
#include "tst_month_reconciliation.moc"
