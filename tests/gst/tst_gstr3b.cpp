/*
 * Tests the GSTR-3B return: Gstr3b::summarise on outward totals and purchase lines, and the
 * gstr3b_report window, which fills its table only when Show is clicked. Its JSON export and PDF
 * print use the last shown summary, not the month currently chosen. Printing goes through an
 * HTML-to-PDF converter; most tests install FakeConverter in a temporary program folder, which
 * records the arguments and the HTML it was given, and one uses a real wkhtmltopdf found on PATH.
 * Each test takes a fresh year for kToday, and the May invoices and bills come from the fixture
 * helpers.
 */
#include "common/clock.h"
#include "common/htmlpdfprinter.h"
#include "gst/gstr3b_report.h"
#include "gst/gstr3b_summary.h"
#include "gst_fixture.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace GstFixture;

namespace {
// June 2026, a month after the May data most tests show.
const QDate kToday(2026, 6, 10);

using Lines = QList<Gstr3b::PurchaseLine>;
using Figures = QList<double>; // itc taxable, CGST, SGST, IGST; net CGST, SGST, IGST; total
} // namespace

class TestGstr3b : public QObject {
    Q_OBJECT

    int fy = 0;

private slots:
    void init() { fy = freshYear(kToday); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Outward gives taxable value then CGST, SGST and IGST; a purchase line gives quantity, rate,
    // tax percent and whether it is inter-state.
    void summarise_data()
    {
        QTest::addColumn<Gstr3b::Outward>("outward");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<Figures>("expected");
        // The local 1000 at 18% gives 90 CGST and 90 SGST of credit; the inter-state 2 × 250 = 500
        // at 12% gives 60 IGST. Net is 136.5 − 90 = 46.5 on each local head and 270 − 60 = 210 of
        // IGST, 303 in all.
        QTest::newRow("Local and IGST bills")
            << Gstr3b::Outward{4350, 136.5, 136.5, 270}
            << Lines{{1, 1000, 18, false}, {2, 250, 12, true}}
            << Figures{1500, 90, 90, 60, 46.5, 46.5, 210, 303};
        // 90.00 of CGST credit against 9.00 of CGST: nothing left, and the
        // surplus lowers neither SGST nor IGST.
        QTest::newRow("credit above a head's tax")
            << Gstr3b::Outward{1100, 9, 9, 120} << Lines{{1, 1000, 18, false}}
            << Figures{1000, 90, 90, 0, 0, 0, 120, 120};
        // 0.025 of CGST a line is 0.03 as each bill stored it.
        QTest::newRow("credit rounded per line")
            << Gstr3b::Outward{100, 1, 1, 1}
            << Lines{{1, 1, 5, false}, {1, 1, 5, false}, {1, 1, 5, false}, {1, 0.1, 5, true}}
            << Figures{3.1, 0.09, 0.09, 0.01, 0.91, 0.91, 0.99, 2.81};
        // An empty month gives all zeros, not an error.
        QTest::newRow("nothing in the month")
            << Gstr3b::Outward{} << Lines{} << Figures{0, 0, 0, 0, 0, 0, 0, 0};
    }

    void summarise()
    {
        QFETCH(Gstr3b::Outward, outward);
        QFETCH(Lines, lines);
        QFETCH(Figures, expected);
        const Gstr3b::Summary s = Gstr3b::summarise(outward, lines);
        const Figures actual = {s.itcTaxable, s.itcCgst, s.itcSgst, s.itcIgst,
                                s.netCgst,    s.netSgst, s.netIgst, s.totalPayable};
        // Figures must agree to the paise, not as exact doubles.
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(Money::samePaise(actual.at(i), expected.at(i)),
                     qPrintable(QString("figure %1: %2, not %3").arg(i).arg(actual.at(i)).arg(expected.at(i))));
        // Outward taxable value passes through unchanged.
        QCOMPARE(s.outTaxable, outward.taxable);
    }

    void showSummarisesTheMonth()
    {
        addMayInvoices(fy);
        addMayBills(fy);
        gstr3b_report w(fy, "26-27");
        auto *t = w.findChild<QTableWidget *>("gstr3b_table");
        QStringList headers;
        for (int c = 0; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"Section", "Description", "Taxable Value", "CGST", "SGST", "IGST"}));
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(t->horizontalHeader()->sectionSize(2), 120);
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Before Show the table has headers but no rows.
        QCOMPARE(t->rowCount(), 0);

        show(&w, 5, 2026);
        QCOMPARE(t->rowCount(), 5);
        // Sections 3.1 and 4 carry the May figures of the first summarise row. Section 5 shows net
        // tax with 0.00 taxable value, and the total row repeats it.
        QCOMPARE(rowTexts(t, 0), QStringList({"3.1", "Outward Taxable Supplies (Sales)", "4350.00",
                                              "136.50", "136.50", "270.00"}));
        QCOMPARE(rowTexts(t, 1), QStringList({"3.2", "Zero Rated / Exempt Supplies", "0.00", "0.00",
                                              "0.00", "0.00"}));
        QCOMPARE(rowTexts(t, 2), QStringList({"4", "ITC Available (Input Tax Credit from Purchases)",
                                              "1500.00", "90.00", "90.00", "60.00"}));
        QCOMPARE(rowTexts(t, 3), QStringList({"5", "Net Tax Payable (3.1 - 4)", "0.00", "46.50",
                                              "46.50", "210.00"}));
        QCOMPARE(rowTexts(t, 4), QStringList({"", "TOTAL TAX PAYABLE", "0.00", "46.50", "46.50",
                                              "210.00"}));
        // One background per row, the two outward rows sharing a colour; only the net and total
        // rows are bold.
        const QStringList colours = {"#e8f4fd", "#e8f4fd", "#e8f8e8", "#fff3cd", "#f8d7da"};
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 6; ++c) {
                QCOMPARE(t->item(r, c)->background().color().name(), colours.at(r));
                QCOMPARE(t->item(r, c)->font().bold(), r >= 3);
            }
            QCOMPARE(t->item(r, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        }

        // June: next month's invoice and bill; a head whose credit is above its tax shows 0.00.
        show(&w, 6, 2026);
        // June: 1000 taxable with 90 each of CGST and SGST, against 600 of IGST credit. Net CGST
        // and SGST stay 90, and IGST stays 0.00 because its credit is larger than its tax.
        QCOMPARE(rowTexts(t, 0).mid(2), QStringList({"1000.00", "90.00", "90.00", "0.00"}));
        QCOMPARE(rowTexts(t, 2).mid(2), QStringList({"5000.00", "0.00", "0.00", "600.00"}));
        QCOMPARE(rowTexts(t, 3).mid(2), QStringList({"0.00", "90.00", "90.00", "0.00"}));
    }

    // A supplier without a type is a local one: its credit halves into CGST and SGST.
    void supplierWithoutTypeIsLocal()
    {
        const int untyped = addSupplier("NO TYPE", QVariant());
        const int lowercase = addSupplier("LOWER", "igst");
        // The typeless supplier, the lowercase "igst" one and the bill with no supplier all count
        // as local: 1000 + 100 + 10 = 1110 taxable, CGST 90 + 6 + 1.40 = 97.40 on each side, and
        // no IGST.
        addBill(fy, {"B-1", QDate(2026, 7, 1), untyped, false, {{1, 1000, 18}}});
        addBill(fy, {"B-2", QDate(2026, 7, 2), lowercase, false, {{1, 100, 12}}});
        addBill(fy, {"B-3", QDate(2026, 7, 3), QVariant(), false, {{1, 10, 28}}});
        gstr3b_report w(fy, "26-27");
        show(&w, 7, 2026);
        auto *t = w.findChild<QTableWidget *>("gstr3b_table");
        QCOMPARE(rowTexts(t, 2).mid(2), QStringList({"1110.00", "97.40", "97.40", "0.00"}));
    }

    void exportsAndPrintNeedShow()
    {
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        gstr3b_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        click(&w, "export_json_btn");
        click(&w, "print_pdf_btn");
        // Each button warns once; without a shown summary neither exports nor runs the converter.
        QCOMPARE(prompts.dump(), QString("warning Export: Please click Show first.\n"
                                         "warning Print: Please click Show first."));
        // The converter leaves args.txt only when it runs, so its absence shows it never started.
        QVERIFY(!QFile::exists(folder.file("args.txt")));
        QVERIFY(desktop.opened.isEmpty());
    }

    // A statement that fails shows its reason and no figures, so nothing
    // wrong can be filed.
    void failedReadShowsNoFigures()
    {
        addMayInvoices(fy);
        QSqlQuery ddl; // DDL cannot be prepared
        // Renaming the table makes the bills query fail when Show runs.
        QVERIFY(ddl.exec("ALTER TABLE purchase_items RENAME TO purchase_items_gone"));
        gstr3b_report w(fy, "26-27");
        PromptRecorder prompts;
        show(&w, 5, 2026);
        // Exactly one Error prompt, naming the missing table.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QString("Error"));
        QVERIFY2(prompts.last().text.contains("purchase_items"), qPrintable(prompts.dump()));
        QCOMPARE(w.findChild<QTableWidget *>("gstr3b_table")->rowCount(), 0);
        // A failed Show leaves no summary, so export still asks for Show first.
        click(&w, "export_json_btn");
        QCOMPARE(prompts.last().text, QString("Please click Show first."));
    }

    void jsonFileOfTheShownMonth()
    {
        TEST_EXEC("UPDATE company_settings SET gst = '29COMPANY000Z15' WHERE id = 1");
        addMayInvoices(fy);
        addMayBills(fy);
        gstr3b_report w(fy, "26-27");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QString path = dir.filePath("3b.json");
        // The exported file is May's (ret_period 052026) although June is chosen when the button
        // is clicked.
        exportMayAfterChoosingJune(&w, "export_json_btn", prompts, path);

        QCOMPARE(prompts.count(), 2);
        QCOMPARE(prompts.requests.at(0).title, QString("Save GSTR3B JSON"));
        // The suggested name carries the shown month and year.
        QCOMPARE(prompts.requests.at(0).initialText, QString("GSTR3B_May_2026.json"));
        QCOMPARE(prompts.last().kind, PromptRequest::Information);
        QCOMPARE(prompts.last().title, QString("GSTR3B Exported"));
        QCOMPARE(prompts.last().text, "GSTR3B JSON exported successfully!\n\nFile: " + path +
                                          "\n\nUpload to GST portal:\nGST Portal -> Returns -> "
                                          "GSTR3B -> Upload JSON");
        QCOMPARE(desktop.opened, QStringList({dir.path()}));

        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QJsonObject file = QJsonDocument::fromJson(written.readAll()).object();
        // Outward and ITC carry May's figures from the table; the zero-rated and interest blocks
        // are all zero.
        const QJsonObject expected = parse(R"({
          "gstin": "29COMPANY000Z15", "ret_period": "052026",
          "sup_details": {
            "osup_det": {"txval": 4350, "camt": 136.5, "samt": 136.5, "iamt": 270, "csamt": 0},
            "osup_zero": {"txval": 0, "camt": 0, "samt": 0, "iamt": 0, "csamt": 0}},
          "itc_elg": {"itc_avl": [{"ty": "OTH", "iamt": 60, "camt": 90, "samt": 90, "csamt": 0}]},
          "intr_ltfee": {"intr_details": {"iamt": 0, "camt": 0, "samt": 0, "csamt": 0}}
        })");
        QVERIFY(!expected.isEmpty());
        COMPARE_JSON(file, expected);
    }

    void printsTheShownSummary()
    {
        // The ampersand and the tags in the address must reach the page escaped; the phone is set
        // only to check that it does not appear.
        TEST_EXEC("UPDATE company_settings SET company_name = 'KORVANE & SONS', "
                  "address = '<i>x</i>', gst = '29COMPANY000Z15', phone = '98450 12345' WHERE id = 1");
        addMayInvoices(fy);
        addMayBills(fy);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        gstr3b_report w(fy, "26-27");
        show(&w, 5, 2026);
        // The combo now reads June, but the page must still be May's.
        choose(&w, 6, 2026); // not shown: the page stays May's
        PromptRecorder prompts;
        DesktopRecorder desktop;
        click(&w, "print_pdf_btn");

        // A successful print raises no prompt and opens the PDF itself.
        QCOMPARE(prompts.count(), 0);
        QCOMPARE(desktop.opened, QStringList({folder.file("gstr3b.pdf")}));
        // The temporary HTML is passed to the converter and removed after the PDF is made.
        QVERIFY(!QFile::exists(folder.file("temp_gstr3b.html")));
        QCOMPARE(FakeConverter::arguments(folder),
                 QStringList({"--page-size", "A4", "--orientation", "Portrait", "--margin-top",
                              "10mm", "--margin-bottom", "10mm", "--margin-left", "10mm",
                              "--margin-right", "10mm", "--enable-local-file-access",
                              folder.file("temp_gstr3b.html"), folder.file("gstr3b.pdf")}));

        const QString html = QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
        for (const QString &part :
             {QString("GSTR-3B Return Summary</div><div style='font-size: 9pt;'>For the month of "
                      "May 2026</div>"),
              QString("<b>KORVANE &amp; SONS</b><br/>&lt;i&gt;x&lt;/i&gt;<br/>GSTIN: 29COMPANY000Z15</td>"),
              QString("<b>Return Period:</b> May 2026<br/><b>Financial Year:</b> 26-27"),
              QString("<tr style='background:#e8f8e8; '><td style='border:1px solid #000;"
                      "text-align:center;'>4</td>"),
              QString("Total Tax Payable: ₹ 303.00"), QString("Authorised Signatory"),
              QString("This is a computer generated GSTR-3B summary")})
            QVERIFY2(html.contains(part), qPrintable(part + " not in:\n" + html));
        // The two outward rows share the blue background; the net and total rows are bold.
        QCOMPARE(html.count("<tr style='background:#e8f4fd; '>"), 2);
        QCOMPARE(html.count("<tr style='background:#fff3cd; font-weight:bold;'>"), 1);
        QCOMPARE(html.count("<tr style='background:#f8d7da; font-weight:bold;'>"), 1);
        // The stored phone number is not printed.
        QVERIFY(!html.contains("Ph: "));
        QVERIFY(!html.contains("98450"));
        QVERIFY(!html.contains("June"));
    }

    void printsRealPdf()
    {
        // Runs only where a real wkhtmltopdf is on PATH.
        if (QStandardPaths::findExecutable("wkhtmltopdf").isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        addMayInvoices(fy);
        addMayBills(fy);
        TempProgramFolder folder; // no converter of its own: the one on PATH
        gstr3b_report w(fy, "26-27");
        show(&w, 5, 2026);
        PromptRecorder prompts;
        DesktopRecorder desktop;
        click(&w, "print_pdf_btn");
        QVERIFY2(prompts.count() == 0, qPrintable(prompts.dump()));
        QCOMPARE(desktop.opened, QStringList({folder.file("gstr3b.pdf")}));

        // pdfText extracts the text from the produced PDF, so the check covers the real
        // converter's output.
        const QString text = pdfText(folder.file("gstr3b.pdf"));
        for (const QString &expected : {QString("GSTR-3B Return Summary"), QString("303.00"),
                                        QString("TOTAL TAX PAYABLE")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

KORVANE_TEST(TestGstr3b)
#include "tst_gstr3b.moc"
