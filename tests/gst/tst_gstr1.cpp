/*
 * Tests the GSTR-1 return, both the item builder Gstr1::items on invoices built in memory and the
 * gstr1_report window over invoices written to the test database. Each test starts with init
 * taking a fresh financial year for kToday, and cleanup clears any fixed clock, so every test sees
 * an empty month of its own. The window tests read the table directly, or click generate with
 * PromptRecorder answering the save dialog and DesktopRecorder catching the folder that opens. The
 * written JSON is read back and compared with expected JSON. The last test opens the window
 * through the main window's menu.
 */
#include "app/corewindow.h"
#include "common/clock.h"
#include "common/gstline.h"
#include "gst/gstr1_file.h"
#include "gst/gstr1_report.h"
#include "gst_fixture.h"
#include "sales/invoice_store.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace GstFixture;

namespace {
// The date init hands to freshYear; the window opens on its month, April 2026, as the reset check
// in the preview test shows.
const QDate kToday(2026, 4, 20);

// Every row must hold an item in column c, since the item is dereferenced without a check.
QStringList column(QTableWidget *t, int c)
{
    QStringList cells;
    for (int r = 0; r < t->rowCount(); ++r)
        cells << t->item(r, c)->text();
    return cells;
}

// Generates the file into `path` and reads it back.
QJsonObject generate(QWidget *w, PromptRecorder &prompts, const QString &path)
{
    // The answer is queued before the click because the button asks for the save path while
    // click() runs; readJson then parses whatever the window wrote there.
    prompts.answerText(path);
    w->findChild<QPushButton *>("generate_btn")->click();
    return readJson(path);
}

// An invoice with the totals the invoice store would have stored for its lines.
Gstr1::Invoice invoiceOf(double igst, const QList<Gstr1::Line> &lines)
{
    GstLine::Totals totals;
    for (const Gstr1::Line &l : lines)
        totals.add(GstLine::compute(l.qty, l.rate, l.taxPercent, igst != 0));
    Gstr1::Invoice invoice;
    invoice.subTotal = totals.base();
    invoice.cgst = totals.cgst();
    invoice.sgst = totals.sgst();
    invoice.igst = igst;
    invoice.lines = lines;
    return invoice;
}
} // namespace

class TestGstr1 : public QObject {
    Q_OBJECT

    int fy = 0;

private slots:
    void init() { fy = freshYear(kToday); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Each row gives the invoice's IGST, its lines as quantity, rate and tax percent, and the item
    // array expected, compared as parsed JSON so spacing in the literal does not matter.
    void items_data()
    {
        QTest::addColumn<double>("igst");
        QTest::addColumn<QList<Gstr1::Line>>("lines");
        QTest::addColumn<QByteArray>("expected");
        // Lines at one rate merge into one item: 1000 + 500 + 250 = 1750 taxable, and half of 18%,
        // 9%, of 1750 is 157.50 each of CGST and SGST.
        QTest::newRow("one rate, three lines")
            << 0.0 << QList<Gstr1::Line>{{1, 1000, 18}, {1, 500, 18}, {1, 250, 18}}
            << QByteArray(R"([{"num":1,"itm_det":{"txval":1750,"rt":18,"camt":157.5,
                             "samt":157.5,"iamt":0,"csamt":0}}])");
        // Items are ordered by rising rate and numbered in that order, so the 5% line comes first
        // as num 1 (400, tax 10 + 10) and the 18% line second (1000, tax 90 + 90).
        QTest::newRow("two rates, rising")
            << 0.0 << QList<Gstr1::Line>{{1, 1000, 18}, {1, 400, 5}}
            << QByteArray(R"([{"num":1,"itm_det":{"txval":400,"rt":5,"camt":10,"samt":10,
                             "iamt":0,"csamt":0}},
                             {"num":2,"itm_det":{"txval":1000,"rt":18,"camt":90,"samt":90,
                             "iamt":0,"csamt":0}}])");
        // A non-zero IGST moves the whole tax into iamt: 12% of 2000 is 240, with CGST and SGST at
        // zero.
        QTest::newRow("inter-state")
            << 240.0 << QList<Gstr1::Line>{{1, 2000, 12}}
            << QByteArray(R"([{"num":1,"itm_det":{"txval":2000,"rt":12,"camt":0,"samt":0,
                             "iamt":240,"csamt":0}}])");
        // 0.025 of CGST on each line is 0.03 as the invoice stored it, 0.09 for three.
        QTest::newRow("tax rounded per line")
            << 0.0 << QList<Gstr1::Line>{{1, 1, 5}, {1, 1, 5}, {1, 1, 5}}
            << QByteArray(R"([{"num":1,"itm_det":{"txval":3,"rt":5,"camt":0.09,"samt":0.09,
                             "iamt":0,"csamt":0}}])");
        // 2.5 × 10.01 = 25.025 and 3.333 × 3 = 9.999, both at 12%, make one item of 35.03 taxable;
        // the 6% halves of the rounded line taxes come to 2.10 on each side.
        QTest::newRow("quantities and paise")
            << 0.0 << QList<Gstr1::Line>{{2.5, 10.01, 12}, {3.333, 3, 12}}
            << QByteArray(R"([{"num":1,"itm_det":{"txval":35.03,"rt":12,"camt":2.1,
                             "samt":2.1,"iamt":0,"csamt":0}}])");
        // An invoice without lines still gets one item, all zero with rate 0, so no invoice is
        // written with an empty itms list.
        QTest::newRow("no lines")
            << 0.0 << QList<Gstr1::Line>{}
            << QByteArray(R"([{"num":1,"itm_det":{"txval":0,"rt":0,"camt":0,"samt":0,
                             "iamt":0,"csamt":0}}])");
    }

    void items()
    {
        QFETCH(double, igst);
        QFETCH(QList<Gstr1::Line>, lines);
        QFETCH(QByteArray, expected);
        const QJsonArray actual = Gstr1::items(invoiceOf(igst, lines));
        const QJsonArray wanted = QJsonDocument::fromJson(expected).array();
        // Guards the literal: a malformed expected string would parse to an empty array.
        QVERIFY(!wanted.isEmpty());
        // On failure the message prints the actual array compactly, for comparison with the
        // literal.
        QVERIFY2(actual == wanted, QJsonDocument(actual).toJson(QJsonDocument::Compact));
        // num must be a JSON number, not a string holding the digits.
        QVERIFY(actual.at(0).toObject().value("num").isDouble());
    }

    // Of the eight invoices only 0001, 0002 and 0003 belong to April 2026 of this year; the ones
    // with the extra draft flags, the other year's one dated in April, and those of May and April
    // 2027 must stay out of the first list.
    void previewListsTheMonthAndFollowsTheLists()
    {
        const int acme = addCustomer("ACME", "29AAAAA0000A1Z5");
        const int other = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        addInvoice(fy, {"INV/26-27/0002", QDate(2026, 4, 30), acme, true, {{1, 2000, 12}}});
        addInvoice(fy, {"INV/26-27/0001", QDate(2026, 4, 1), acme, false,
                        {{1, 1000, 18}, {1, 500, 18}, {1, 250, 18}}});
        addInvoice(fy, {"INV/26-27/0003", QDate(2026, 4, 2), QVariant(), false, {}});
        addInvoice(fy, {"INV/26-27/0004", QDate(2026, 4, 5), acme, false, {{1, 9, 18}}, true});
        addInvoice(fy, {"INV/26-27/0005", QDate(2026, 4, 5), acme, false, {{1, 9, 18}}, false, true});
        // Dated April 2026 but filed under the other year, so the list filters by year id as well
        // as by date.
        addInvoice(other, {"INV/25-26/0100", QDate(2026, 4, 5), acme, false, {{1, 9, 18}}});
        addInvoice(fy, {"INV/26-27/0006", QDate(2026, 5, 1), acme, false, {{1, 9, 18}}});
        addInvoice(fy, {"INV/26-27/0007", QDate(2027, 4, 3), acme, false, {{1, 7, 18}}});

        // The window lists today's month as it opens; there is no Show button to press first.
        gstr1_report w(fy, "26-27");
        auto *t = w.findChild<QTableWidget *>("gstr1_table");
        QStringList headers;
        for (int c = 0; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"Invoice No", "Date", "Customer Name", "GSTIN",
                                       "Taxable Value", "CGST", "SGST", "IGST", "Total"}));
        // At least its set width; wider where a full GSTIN needs it.
        QVERIFY(t->horizontalHeader()->sectionSize(3) >= 140);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!t->verticalHeader()->isVisible());

        // Rows follow the date, so 0003 of 2 April sits between 0001 of 1 April and 0002 of 30
        // April, whatever their numbers.
        QCOMPARE(column(t, 0), QStringList({"INV/26-27/0001", "INV/26-27/0003", "INV/26-27/0002"}));
        // Dates read dd-MM-yyyy and money has two decimals; the total is 1750 + 157.50 + 157.50 =
        // 2065.00.
        QCOMPARE(rowTexts(t, 0), QStringList({"INV/26-27/0001", "01-04-2026", "ACME",
                                              "29AAAAA0000A1Z5", "1750.00", "157.50", "157.50",
                                              "0.00", "2065.00"}));
        // An invoice with no customer and no lines keeps its row, with blank name and GSTIN and
        // zero amounts.
        QCOMPARE(rowTexts(t, 1), QStringList({"INV/26-27/0003", "02-04-2026", "", "", "0.00",
                                              "0.00", "0.00", "0.00", "0.00"}));
        // The inter-state invoice: 2000 plus 240 of IGST makes 2240.00.
        QCOMPARE(rowTexts(t, 2).mid(4),
                 QStringList({"2000.00", "0.00", "0.00", "240.00", "2240.00"}));
        // Amount cells are right-aligned and vertically centred.
        QCOMPARE(t->item(0, 5)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

        // Changing either combo alone reloads the table, with no button pressed.
        choose(&w, 5, 2026); // the month alone reloads
        QCOMPARE(column(t, 0), QStringList({"INV/26-27/0006"}));
        choose(&w, 4, 2027); // and the year alone
        QCOMPARE(column(t, 0), QStringList({"INV/26-27/0007"}));
        // A month without invoices leaves an empty table rather than the previous rows.
        choose(&w, 6, 2027);
        QCOMPARE(t->rowCount(), 0);

        // Reset puts both combos back on today's month and reloads its three rows.
        w.findChild<QPushButton *>("reset_btn")->click();
        QCOMPARE(w.findChild<QComboBox *>("month_combo")->currentText(), QString("April"));
        QCOMPARE(w.findChild<QComboBox *>("year_combo")->currentData().toInt(), 2026);
        QCOMPARE(t->rowCount(), 3);
    }

    // Sorts April's invoices into b2b, grouped by GSTIN, and b2cs, with the company's GSTIN in the
    // header.
    void fileGroupsRegisteredCustomersByGstin()
    {
        TEST_EXEC("UPDATE company_settings SET gst = '29COMPANY000Z15' WHERE id = 1");
        const int alpha = addCustomer("ALPHA", "29AAAAA0000A1Z5");
        // Same GSTIN as ALPHA but an IGST customer, so its invoice joins ALPHA's group: groups are
        // keyed by GSTIN, not by customer.
        const int gamma = addCustomer("GAMMA", "29AAAAA0000A1Z5", "IGST"); // shares ALPHA's GSTIN
        const int beta = addCustomer("BETA", "27BBBBB0000B1Z5");
        // The 14-character GSTIN and the 16-character one with a trailing space are not valid
        // 15-character GSTINs, so, as the expected file shows, their invoices go to b2cs; the
        // space is not trimmed away.
        const int short14 = addCustomer("DELTA", "29DDDDD0000D1Z");
        const int blank16 = addCustomer("EPSILON", "29EEEEE0000E1Z5 ");
        const int none = addCustomer("FOXTROT", QVariant());
        const int other = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        addInvoice(fy, {"INV/26-27/0010", QDate(2026, 4, 10), alpha, false,
                        {{1, 1000, 18}, {1, 500, 18}, {1, 250, 18}}});
        addInvoice(fy, {"INV/26-27/0009", QDate(2026, 4, 12), gamma, true, {{1, 2000, 12}}});
        addInvoice(fy, {"INV/26-27/0003", QDate(2026, 4, 5), beta, false, {{1, 1000, 18}, {1, 400, 5}}});
        addInvoice(fy, {"INV/26-27/0004", QDate(2026, 4, 6), short14, false, {{1, 250, 18}}});
        addInvoice(fy, {"INV/26-27/0005", QDate(2026, 4, 7), blank16, false, {{1, 100, 28}}});
        addInvoice(fy, {"INV/26-27/0006", QDate(2026, 4, 30), none, false, {{1, 600, 5}}});
        addInvoice(fy, {"INV/26-27/0007", QDate(2026, 4, 9), QVariant(), false, {}});
        addInvoice(fy, {"INV/26-27/0001", QDate(2026, 4, 1), alpha, false, {{1, 50, 18}}, true});
        addInvoice(fy, {"INV/26-27/0002", QDate(2026, 4, 1), alpha, false, {{1, 50, 18}}, false, true});
        addInvoice(other, {"INV/25-26/0100", QDate(2026, 4, 15), alpha, false, {{1, 50, 18}}});
        addInvoice(fy, {"INV/26-27/0011", QDate(2026, 5, 1), alpha, false, {{1, 50, 18}}});

        gstr1_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QJsonObject file = generate(&w, prompts, dir.filePath("april.json"));
        // Groups are ordered by GSTIN and invoices within each list by number, not by date (0009
        // of the 12th comes before 0010 of the 10th). fp is the month then the year, MMYYYY. val
        // adds tax to taxable value: 600 at 5% gives 15 + 15, so 630.
        const QJsonObject expected = parse(R"({
          "gstin": "29COMPANY000Z15", "fp": "042026", "version": "GST3.0.4", "hash": "hash",
          "b2b": [
            {"ctin": "27BBBBB0000B1Z5", "inv": [
              {"ctin": "27BBBBB0000B1Z5", "inum": "INV/26-27/0003", "idt": "05-04-2026",
               "val": 1600, "rchrg": "N", "inv_typ": "R", "itms": [
                 {"num": 1, "itm_det": {"txval": 400, "rt": 5, "camt": 10, "samt": 10, "iamt": 0, "csamt": 0}},
                 {"num": 2, "itm_det": {"txval": 1000, "rt": 18, "camt": 90, "samt": 90, "iamt": 0, "csamt": 0}}]}]},
            {"ctin": "29AAAAA0000A1Z5", "inv": [
              {"ctin": "29AAAAA0000A1Z5", "inum": "INV/26-27/0009", "idt": "12-04-2026",
               "val": 2240, "rchrg": "N", "inv_typ": "R", "itms": [
                 {"num": 1, "itm_det": {"txval": 2000, "rt": 12, "camt": 0, "samt": 0, "iamt": 240, "csamt": 0}}]},
              {"ctin": "29AAAAA0000A1Z5", "inum": "INV/26-27/0010", "idt": "10-04-2026",
               "val": 2065, "rchrg": "N", "inv_typ": "R", "itms": [
                 {"num": 1, "itm_det": {"txval": 1750, "rt": 18, "camt": 157.5, "samt": 157.5, "iamt": 0, "csamt": 0}}]}]}],
          "b2cs": [
            {"inum": "INV/26-27/0004", "idt": "06-04-2026", "val": 295, "rchrg": "N", "inv_typ": "R",
             "itms": [{"num": 1, "itm_det": {"txval": 250, "rt": 18, "camt": 22.5, "samt": 22.5, "iamt": 0, "csamt": 0}}]},
            {"inum": "INV/26-27/0005", "idt": "07-04-2026", "val": 128, "rchrg": "N", "inv_typ": "R",
             "itms": [{"num": 1, "itm_det": {"txval": 100, "rt": 28, "camt": 14, "samt": 14, "iamt": 0, "csamt": 0}}]},
            {"inum": "INV/26-27/0006", "idt": "30-04-2026", "val": 630, "rchrg": "N", "inv_typ": "R",
             "itms": [{"num": 1, "itm_det": {"txval": 600, "rt": 5, "camt": 15, "samt": 15, "iamt": 0, "csamt": 0}}]},
            {"inum": "INV/26-27/0007", "idt": "09-04-2026", "val": 0, "rchrg": "N", "inv_typ": "R",
             "itms": [{"num": 1, "itm_det": {"txval": 0, "rt": 0, "camt": 0, "samt": 0, "iamt": 0, "csamt": 0}}]}]
        })");
        // A literal that failed to parse would give an empty object.
        QVERIFY(!expected.isEmpty());
        COMPARE_JSON(file, expected);

        // Without a company profile the file still goes out, with an empty GSTIN.
        TEST_EXEC("DELETE FROM company_settings");
        // The same window can generate again after the settings row is gone.
        QCOMPARE(generate(&w, prompts, dir.filePath("again.json")).value("gstin"), QJsonValue(""));
    }

    // Walks the save dialog through a cancel, a failed write and a success.
    void saveStep()
    {
        addInvoice(fy, {"INV/26-27/0001", QDate(2026, 4, 3), QVariant(), false, {{1, 100, 18}}});
        gstr1_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        auto *generateButton = w.findChild<QPushButton *>("generate_btn");

        generateButton->click(); // the dialog is cancelled
        // Only the save dialog was raised. Its suggested name is built from the month's name and
        // the year, nothing was written to the folder, and no folder opened.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::SaveFile);
        QCOMPARE(prompts.last().title, QString("Save GSTR1 JSON"));
        QCOMPARE(prompts.last().initialText, QString("GSTR1_April_2026.json"));
        QCOMPARE(prompts.last().filter, QString("JSON Files (*.json)"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QVERIFY(desktop.opened.isEmpty());

        // A plain file named "file" makes "file/gstr1.json" unwritable because its parent is not a
        // directory, forcing the write to fail after the dialog.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        prompts.clear();
        prompts.answerText(dir.filePath("file/gstr1.json"));
        generateButton->click();
        // The dump lists each prompt as its kind, title and text, one per line: the save dialog,
        // then the warning, with no success message and no folder opened.
        QCOMPARE(prompts.dump(), QString("save Save GSTR1 JSON: \nwarning Error: Failed to save file."));
        QVERIFY(desktop.opened.isEmpty());

        prompts.clear();
        const QString path = dir.filePath("gstr1.json");
        // On success two prompts are raised: the save dialog and the information message.
        QCOMPARE(generate(&w, prompts, path).value("fp"), QJsonValue("042026"));
        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.last().kind, PromptRequest::Information);
        QCOMPARE(prompts.last().title, QString("GSTR1 Generated"));
        QCOMPARE(prompts.last().text,
                 "GSTR1 JSON exported successfully!\n\nFile: " + path +
                     "\n\nYou can upload this file to GST portal:\nGST Portal → Returns → GSTR1 → "
                     "Upload JSON");
        // The folder holding the file is opened, not the file itself.
        QCOMPARE(desktop.opened, QStringList({dir.path()}));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file is written indented rather than compact.
        QVERIFY(written.readAll().contains("\n    \"b2b\": ["));
    }

    // Only the month's own query decides; it reads the invoices as they are now.
    void generationReadsTheInvoicesAfresh()
    {
        gstr1_report w(fy, "26-27");
        // May has no invoices yet, so the table stays empty and generating warns without asking
        // for a path.
        choose(&w, 5, 2026);
        PromptRecorder prompts;
        DesktopRecorder desktop;
        w.findChild<QPushButton *>("generate_btn")->click();
        QCOMPARE(prompts.dump(), QString("warning GSTR1: No invoices found for selected month."));

        // Added after the window loaded May; the table is not refreshed, yet generating finds the
        // invoice because it runs the month's query again.
        addInvoice(fy, {"INV/26-27/0001", QDate(2026, 5, 31), QVariant(), false, {{1, 100, 18}}});
        prompts.clear();
        QTemporaryDir dir;
        const QJsonObject file = generate(&w, prompts, dir.filePath("may.json"));
        QCOMPARE(w.findChild<QTableWidget *>("gstr1_table")->rowCount(), 0);
        QCOMPARE(file.value("fp"), QJsonValue("052026"));
        QCOMPARE(prompts.last().title, QString("GSTR1 Generated"));
        const QJsonArray b2cs = file.value("b2cs").toArray();
        QCOMPARE(b2cs.size(), 1);
        // 100 at 18% gives 118 as the invoice value.
        QCOMPARE(b2cs.at(0).toObject().value("val"), QJsonValue(118));
        QCOMPARE(prompts.requests.at(0).initialText, QString("GSTR1_May_2026.json"));
    }

    // Invoices saved through the invoice store: the file's sums are the stored totals.
    void fileSumsEqualTheStoredTotals()
    {
        // Three invoices of awkward quantities and rates, each saved twice, local and inter-state.
        // The empty GSTIN sends two of the six to b2cs and the rest to b2b.
        const QList<QList<InvoiceStore::InvoiceLine>> drafts = {
            {{"BOLT", "7318", 3.333, "Nos", 17.45, 18}, {"NUT", "7318", 1.5, "Nos", 33.33, 5}},
            {{"GEAR", "8483", 7, "Nos", 0.99, 28}, {"BOLT", "7318", 2.125, "Nos", 48.6, 12},
             {"NUT", "7318", 11, "Nos", 1.05, 5}},
            {{"PIN", "7318", 0.375, "Kgs", 99.99, 18}, {"PIN", "7318", 13, "Kgs", 2.35, 18}},
        };
        const QStringList gstins = {"29AAAAA0000A1Z5", "", "27BBBBB0000B1Z5"};
        for (int i = 0; i < drafts.size(); ++i) {
            for (bool interState : {false, true}) {
                InvoiceStore::InvoiceDraft d;
                // Each save asks the store for the next number, so the six invoices get distinct
                // numbers.
                d.invoiceNo = InvoiceStore::proposeNumber(fy, "26-27");
                d.numberIsProposal = true;
                d.date = QDate(2026, 4, 3 + i);
                d.customer.name = QString("CUSTOMER %1").arg(i);
                d.customer.gstNo = gstins.at(i);
                d.customer.type = interState ? "IGST" : "Local";
                d.interState = interState;
                d.lines = drafts.at(i);
                InvoiceStore::SavedInvoice saved;
                const DbResult result = InvoiceStore::saveInvoice(fy, "26-27", d, saved);
                QVERIFY2(result, qPrintable(result.error));
            }
        }

        gstr1_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QJsonObject file = generate(&w, prompts, dir.filePath("sums.json"));
        QJsonArray invoices = file.value("b2cs").toArray();
        for (const QJsonValue &group : file.value("b2b").toArray())
            for (const QJsonValue &invoice : group.toObject().value("inv").toArray())
                invoices.append(invoice);
        // Both sections are gathered so that all six saved invoices are summed.
        QCOMPARE(invoices.size(), 6);

        // In paise: taxable value, CGST, SGST, IGST, invoice value.
        QList<qint64> fromFile(5, 0);
        // Amounts are compared as whole paise, so floating-point remainders in the sums cannot
        // fail the comparison.
        const auto paise = [](const QJsonValue &v) { return qRound64(v.toDouble() * 100); };
        for (const QJsonValue &invoice : invoices) {
            fromFile[4] += paise(invoice.toObject().value("val"));
            for (const QJsonValue &item : invoice.toObject().value("itms").toArray()) {
                const QJsonObject details = item.toObject().value("itm_det").toObject();
                fromFile[0] += paise(details.value("txval"));
                fromFile[1] += paise(details.value("camt"));
                fromFile[2] += paise(details.value("samt"));
                fromFile[3] += paise(details.value("iamt"));
            }
        }
        QList<qint64> stored;
        // Stored totals summed in the database, in the same order as fromFile, and cast to bigint
        // paise after multiplying by 100.
        for (const char *column : {"sub_total", "cgst", "sgst", "igst", "grand_total"})
            stored << TestDb::scalar(QString("SELECT (SUM(%1) * 100)::bigint FROM invoices").arg(column))
                          .toLongLong();
        QCOMPARE(fromFile, stored);
        // Both local and inter-state tax must be present; an all-zero match would prove nothing.
        QVERIFY(stored.at(1) > 0 && stored.at(3) > 0);
    }

    // An invoice written by other software that rounded its taxes on the
    // total, not per line: its items still add up to what it stored, the
    // difference on the item with the largest taxable value.
    void itemsAddUpToTheStoredTaxes()
    {
        // Taxable values 10.2, 30 and 10.2 at 5%, 18% and 5%; the two 5% lines merge into one item
        // of 20.4.
        const int id = addInvoice(fy, {"INV/26-27/0001", QDate(2026, 4, 8), QVariant(), false,
                                        {{1, 10.2, 5}, {1, 30, 18}, {1, 10.2, 5}}});
        // Per line 0.26 + 2.70 + 0.26 = 3.22 of CGST; on the total 3.21.
        TEST_EXEC("UPDATE invoices SET cgst = 3.21, sgst = 3.21 WHERE id = :id", {{":id", id}});

        gstr1_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QJsonArray b2cs = generate(&w, prompts, dir.filePath("old.json")).value("b2cs").toArray();
        QCOMPARE(b2cs.size(), 1);
        const QJsonArray expected = QJsonDocument::fromJson(R"([
            {"num": 1, "itm_det": {"txval": 20.4, "rt": 5, "camt": 0.52, "samt": 0.52, "iamt": 0, "csamt": 0}},
            {"num": 2, "itm_det": {"txval": 30, "rt": 18, "camt": 2.69, "samt": 2.69, "iamt": 0, "csamt": 0}}])")
                                        .array();
        const QJsonArray actual = b2cs.at(0).toObject().value("itms").toArray();
        QVERIFY2(actual == expected, QJsonDocument(actual).toJson(QJsonDocument::Compact));
    }

    void reportMenuOpensTheWindow()
    {
        // The main window is built for this test's year, and the menu's action must be enabled for
        // it.
        CoreWindow core(fy, "26-27", "admin", "admin", {});
        auto *action = core.findChild<QAction *>("actionGSTR1_Report");
        QVERIFY(action->isEnabled());
        action->trigger();
        gstr1_report *opened = nullptr;
        // The report opens as a top-level window of its own, found by its class.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<gstr1_report *>(top))
                opened = window;
        QVERIFY(opened);
        QCOMPARE(opened->windowTitle(), QString("GSTR1 Report"));
        // While the report is open, the main window's central widget is hidden.
        QVERIFY(core.findChild<QWidget *>("centralwidget")->isHidden());
        QPointer<QWidget> window = opened;
        window->findChild<QPushButton *>("close_btn")->click();
        // Closing schedules a deferred delete; running those events destroys the window, which the
        // QPointer then shows as null, and the central widget is shown again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(!core.findChild<QWidget *>("centralwidget")->isHidden());
    }
};

KORVANE_TEST(TestGstr1)
#include "tst_gstr1.moc"
