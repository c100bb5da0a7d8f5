/*
 * Checks the Workbook writer and the exportWorkbook frame by writing real .xlsx files into
 * temporary folders and reading them back with XlsxSheet. Each assertion is therefore on what a
 * spreadsheet reader sees in the saved file, not on the Workbook object. Cell-name parsing and
 * SheetValue's text-to-number reading are table-driven through Qt's _data and slot pairs. The
 * export tests replace the user's dialogs and the desktop's file opening with PromptRecorder and
 * DesktopRecorder. Their queued answers reply to the dialogs, and their recorded requests are
 * compared afterwards.
 */
#include "common/workbook.h"
#include "common/workbook_export.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "support/xlsx_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

class TestWorkbook : public QObject {
    Q_OBJECT

private slots:
    // The column is 0 for every name that parseCell must refuse, and the row is then ignored. The
    // last valid cell is XFD1048576, which is column 16384 and row 1048576, so XFE1 and A1048577
    // each sit one step past a limit.
    void cellNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column"); // 0: not a cell
        QTest::newRow("A1") << "A1" << 1 << 1;
        QTest::newRow("lower case") << "c12" << 12 << 3;
        // AA is column 27 because the letters count like base-26 digits with no zero: A to Z are 1
        // to 26, so AA = 1*26 + 1 = 27.
        QTest::newRow("AA") << "AA7" << 7 << 27;
        QTest::newRow("absolute") << "$E$5" << 5 << 5;
        QTest::newRow("last cell") << "XFD1048576" << 1048576 << 16384;
        QTest::newRow("past last column") << "XFE1" << 0 << 0;
        QTest::newRow("past last row") << "A1048577" << 0 << 0;
        QTest::newRow("row 0") << "A0" << 0 << 0;
        QTest::newRow("no row") << "B" << 0 << 0;
        QTest::newRow("reversed") << "1A" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }

    void cellNames()
    {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(int, column);
        int r = 0, c = 0;
        // parseCell's result must match whether the row expects a cell. The out-parameters are
        // compared only when parsing succeeds.
        QCOMPARE(Workbook::parseCell(name, &r, &c), column > 0);
        if (column > 0) {
            QCOMPARE(r, row);
            QCOMPARE(c, column);
            // Turning the numbers back into a name gives the canonical form, in upper case and
            // without the '$' markers, so "$E$5" must come back as "E5" and "c12" as "C12".
            QCOMPARE(Workbook::cellName(r, c), name.toUpper().remove('$'));
        }
    }

    // Writes one sheet through each Workbook entry point, then reloads the saved file and checks
    // the text, numbers, formulas, styles, merges and column widths it holds.
    void writesValuesLooksMergesAndWidths()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        Workbook book;
        // writeMerged(1, 1, 4, ...) writes into A1 and merges it across four columns. The reload
        // shows this as "A1:D1", with the other three cells of row 1 empty.
        QVERIFY(book.writeMerged(1, 1, 4, "Register", SheetStyle::title(13)));
        QVERIFY(book.merge("A2:D2"));
        QVERIFY(book.write("A2", "Acme & Sons <Pvt>"));
        // Text that begins with '=' is stored as a string when given to write. Only writeFormula
        // makes a formula, as the checks on A4 and B6 show.
        QVERIFY(book.write(4, 1, "=HYPERLINK(\"x\")", SheetStyle::bordered())); // a name, not a formula
        QVERIFY(book.write(4, 2, 1234.5, SheetStyle::amount()));
        // The quantity style gives three decimals ("#,##0.000") and the amount style gives two
        // ("#,##0.00"), as the checks on C4 and B4 show.
        QVERIFY(book.write("C4", 7, SheetStyle::quantity()));
        QVERIFY(book.write(5, 2, 10.25, SheetStyle::amount()));
        // The last argument is the cached result saved with the formula, read back as 1244.75
        // (1234.5 + 10.25). The formula itself is stored without its leading '='.
        QVERIFY(book.writeFormula(6, 2, "=SUM(B4:B5)", SheetStyle::total(QColor("#e8e8e8")), 1244.75));
        QVERIFY(book.write(7, 1, "red", CellFormat().setFontColor(QColor(200, 0, 0)).setAlignment(Qt::AlignRight)));
        // An empty string written with a style gives a blank cell that still carries the header's
        // grey fill and centring.
        QVERIFY(book.write(7, 2, "", SheetStyle::header()));
        QVERIFY(book.write(8, 1, "ओम् ₹"));
        QVERIFY(book.setColumnWidth(1, 30));
        // setColumnWidth(2, 4, 7) sets columns 2 to 4 to width 7, so column 3 reads 7, while
        // column 5, never set, reads 0.
        QVERIFY(book.setColumnWidth(2, 4, 7));
        // Row 0, a column name past XFD and a merge naming a single cell each return false. None
        // of them stops the save that follows.
        QVERIFY(!book.write(0, 1, "outside"));
        QVERIFY(!book.write("ZZZZ1", "outside"));
        QVERIFY(!book.merge("A1"));
        QVERIFY(book.saveAs(path));

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        QCOMPARE(sheet.merges(), QStringList({"A1:D1", "A2:D2"}));
        QCOMPARE(sheet.row(1, 4), QStringList({"Register", "", "", ""}));
        QCOMPARE(sheet.cell("A1").style.size, 13.0);
        QVERIFY(sheet.cell("A1").style.bold);
        QCOMPARE(sheet.cell("A2").text, QString("Acme & Sons <Pvt>"));
        QVERIFY(!sheet.cell("A2").style.bold);

        const XlsxCell name = sheet.cell("A4");
        QVERIFY(name.isString && name.formula.isEmpty());
        QCOMPARE(name.text, QString("=HYPERLINK(\"x\")"));
        QVERIFY(name.style.thinBorder);
        QVERIFY(sheet.cell("B4").isNumber);
        QCOMPARE(sheet.cell("B4").number, 1234.5);
        QCOMPARE(sheet.cell("B4").style.numberFormat, QString("#,##0.00"));
        QCOMPARE(sheet.cell("C4").number, 7.0);
        QCOMPARE(sheet.cell("C4").style.numberFormat, QString("#,##0.000"));

        const XlsxCell total = sheet.cell("B6");
        QCOMPARE(total.formula, QString("SUM(B4:B5)"));
        QCOMPARE(total.number, 1244.75);
        QVERIFY(total.style.bold && total.style.thinBorder);
        QCOMPARE(total.style.fill, QString("#e8e8e8"));

        QCOMPARE(sheet.cell("A7").style.fontColor, QString("#c80000"));
        QCOMPARE(sheet.cell("A7").style.alignment, QString("right"));
        const XlsxCell head = sheet.cell("B7");
        QVERIFY(head.isBlank);
        QCOMPARE(head.style.fill, QString("#d0d0d0"));
        QCOMPARE(head.style.alignment, QString("center"));
        QCOMPARE(sheet.cell("A8").text, QString("ओम् ₹"));

        QCOMPARE(sheet.width(1), 30.0);
        QCOMPARE(sheet.width(3), 7.0);
        QCOMPARE(sheet.width(5), 0.0);
    }

    void oddValuesStillMakeAWorkbook()
    {
        // NaN and infinity would make a file no reader opens, and a merge of
        // one cell made the library refuse the whole save.
        QTemporaryDir dir;
        const QString path = dir.filePath("odd.xlsx");
        Workbook book;
        // Non-finite numbers are saved as 0, so all four cells of row 1 read "0". The formula in
        // D1 keeps its text while its NaN cached result also reads 0.
        QVERIFY(book.write(1, 1, std::nan("")));
        QVERIFY(book.write("B1", std::numeric_limits<double>::infinity(), SheetStyle::amount()));
        QVERIFY(book.write(1, 3, -std::numeric_limits<double>::infinity()));
        QVERIFY(book.writeFormula(1, 4, "=A1+B1", {}, std::nan("")));
        // "A3:A3" covers one cell. It is accepted but leaves no merge in the file, while its
        // header style still lands on A3.
        QVERIFY(book.merge("A3:A3", SheetStyle::header()));
        // A merge of width 2 starting at column 2 with one-cell height... here writeMerged spans
        // only B4, so no merge is listed, yet the text and bold style are written.
        QVERIFY(book.writeMerged(4, 2, 2, "one cell", SheetStyle::bold()));
        QVERIFY(book.saveAs(path));

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        QCOMPARE(sheet.row(1, 4), QStringList({"0", "0", "0", "0"}));
        QCOMPARE(sheet.cell("B1").style.numberFormat, QString("#,##0.00"));
        QCOMPARE(sheet.cell("D1").formula, QString("A1+B1"));
        QCOMPARE(sheet.merges(), QStringList());
        QVERIFY(sheet.cell("A3").isBlank);
        QCOMPARE(sheet.cell("A3").style.fill, QString("#d0d0d0"));
        QCOMPARE(sheet.cell("B4").text, QString("one cell"));
        QVERIFY(sheet.cell("B4").style.bold);
    }

    // Exports first with a typed name that lacks ".xlsx", then with a name that carries its own
    // suffix. At first the desktop recorder is told that opening fails.
    void exportNamesAndNoViewer()
    {
        QTemporaryDir dir;
        PromptRecorder prompts;
        DesktopRecorder desktop;
        desktop.opens = false; // no program for .xlsx on this computer
        // The three texts are the warning shown when there is nothing to export, the suggested
        // file name (empty here) and the prefix of the message after saving, as exportFrame's
        // checks show.
        const WorkbookExportTexts texts{"Nothing here.", QString(), "Saved to:\n"};
        const auto build = [](Workbook &book) { book.write(1, 1, "x"); };

        // A name typed without a suffix gets ".xlsx", as the Windows dialog gives it.
        prompts.answerText(dir.filePath("stock-statement"));
        // The second argument says there is data to export; with false, exportFrame shows that
        // only the warning appears.
        QVERIFY(exportWorkbook(nullptr, true, texts, build));
        const QString written = dir.filePath("stock-statement.xlsx");
        QVERIFY(QFile::exists(written));
        QVERIFY(!QFile::exists(dir.filePath("stock-statement")));
        QCOMPARE(desktop.opened, QStringList{written});
        // When no program opens the file, a third prompt titled "Saved" follows "Exported" and
        // names the path. requests.at(1) is the "Exported" message.
        QCOMPARE(prompts.titles(), (QStringList{"Save Excel", "Exported", "Saved"}));
        QCOMPARE(prompts.requests.at(1).text, "Saved to:\n" + written);
        QCOMPARE(prompts.last().text,
                 "No program on this computer opened the file. It was saved as:\n" + written);

        // A suffix of its own is kept.
        prompts.clear();
        desktop.opens = true;
        // "stock.v2" already has a suffix, so no ".xlsx" is added. With opening now succeeding,
        // only two prompts appear.
        prompts.answerText(dir.filePath("stock.v2"));
        QVERIFY(exportWorkbook(nullptr, true, texts, build));
        QVERIFY(QFile::exists(dir.filePath("stock.v2")));
        QCOMPARE(prompts.titles(), (QStringList{"Save Excel", "Exported"}));
    }

    // Walks exportWorkbook through four outcomes: nothing to export, a cancelled dialog, a save,
    // and a failed save. It counts in built how often the build callback runs.
    void exportFrame()
    {
        QTemporaryDir dir;
        PromptRecorder prompts;
        DesktopRecorder desktop;
        const WorkbookExportTexts texts{"Nothing here.", "start.xlsx", "Saved to:\n"};
        int built = 0;
        auto build = [&](Workbook &book) {
            ++built;
            book.write(1, 1, "x");
        };

        // Nothing to export: the warning only.
        QVERIFY(!exportWorkbook(nullptr, false, texts, build));
        // The dump reads as kind, title and text. With nothing to export, no save dialog is shown
        // at all.
        QCOMPARE(prompts.dump(), QString("warning Export: Nothing here."));

        // Cancelled dialog: nothing built, written or opened.
        prompts.clear();
        // With no answer queued, the dialog yields no path and the export is treated as cancelled.
        // Only the save dialog is recorded, with its title, filter and suggested name, and build
        // never runs.
        QVERIFY(!exportWorkbook(nullptr, true, texts, build));
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::SaveFile);
        QCOMPARE(prompts.last().title, QString("Save Excel"));
        QCOMPARE(prompts.last().filter, QString("Excel Files (*.xlsx)"));
        QCOMPARE(prompts.last().initialText, QString("start.xlsx"));
        QCOMPARE(built, 0);

        // Saved: the path is reported, then opened.
        const QString path = dir.filePath("out.xlsx");
        prompts.clear();
        prompts.answerText(path);
        QVERIFY(exportWorkbook(nullptr, true, texts, build));
        // The first request is the save dialog, so index 1 is the report of the written path.
        QCOMPARE(prompts.requests.at(1).title, QString("Exported"));
        QCOMPARE(prompts.requests.at(1).text, "Saved to:\n" + path);
        QCOMPARE(desktop.opened, QStringList({path}));
        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        QCOMPARE(sheet.cell("A1").text, QString("x"));

        // A folder that does not exist: the error, nothing opened.
        prompts.clear();
        desktop.opened.clear();
        prompts.answerText(dir.filePath("missing/out.xlsx"));
        // The folder "missing" is never created, so the save fails. The error is the last prompt,
        // nothing is opened, and no file is left behind.
        QVERIFY(!exportWorkbook(nullptr, true, texts, build));
        QCOMPARE(prompts.last().title, QString("Error"));
        QCOMPARE(prompts.last().text, QString("Failed to save Excel file."));
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("missing/out.xlsx")));
    }

    // SheetValue reads typed text. Surrounding blanks are trimmed and only a dot decimal without
    // grouping is accepted. A comma decimal, grouping, an empty text, "nan" and "inf" all give 0.
    void sheetValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("integer");
        QTest::newRow("decimal") << " 2.500 " << 2.5 << 0;
        QTest::newRow("whole") << "12" << 12.0 << 12;
        QTest::newRow("negative") << "-2.000" << -2.0 << 0;
        QTest::newRow("comma") << "2,5" << 0.0 << 0;
        QTest::newRow("grouping") << "1,000.00" << 0.0 << 0;
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("nan") << "nan" << 0.0 << 0;
        QTest::newRow("inf") << "inf" << 0.0 << 0;
        // 3000000000 is past the int limit of 2147483647, so integer gives 0 while number keeps
        // 3e9. integer also gives 0 for "2.500" and "-2.000", which carry decimals.
        QTest::newRow("beyond 32 bits") << "3000000000" << 3e9 << 0;
    }

    void sheetValues()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, integer);
        QCOMPARE(SheetValue::number(text), number);
        QCOMPARE(SheetValue::integer(text), integer);
    }
};

KORVANE_TEST(TestWorkbook)
#include "tst_workbook.moc"
