/*
 * Exercises the ledger's Excel export and the launcher's Expenses button. init gives every test an
 * empty database and a fixed clock, and cleanup releases the clock. A PromptRecorder answers or
 * cancels the dialogs, and a DesktopRecorder captures the opened file instead of launching it. The
 * written workbook is read back with XlsxSheet to check its texts, number types, styles, merges
 * and column widths.
 */
#include "common/clock.h"
#include "ledger_window.h"
#include "support/launcher.h"
#include "support/recorders.h"
#include "support/testregistry.h"
#include "support/xlsx_reader.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

using namespace LedgerTest;

namespace {
// "bold size fill border format" of a cell, for comparing looks in one line.
QString look(const XlsxCell &cell)
{
    const XlsxStyle &s = cell.style;
    return QStringList{s.bold ? "bold" : "plain", QString::number(s.size), s.fill.isEmpty() ? "-" : s.fill,
                       s.thinBorder ? "border" : "-", s.numberFormat.isEmpty() ? "-" : s.numberFormat}
        .join(' ');
}
} // namespace

class TestLedgerWorkbook : public QObject {
    Q_OBJECT

private slots:
    // The reset runs before each test rather than once, because every test adds its own entries
    // and the launcher test adds its own year and user.
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void emptyListOrCancel()
    {
        Window l;
        PromptRecorder prompts;
        DesktopRecorder desktop;
        l.click("print_btn");
        QCOMPARE(prompts.dump(), QString("warning Export: No data to export."));

        // The entry is added after the window is built, so Show is needed to list it before Print
        // finds any data.
        addExpense(l.fyId, QDate(2026, 5, 1), "RENT", 10, 0);
        l.click("show_btn");
        prompts.clear();
        l.click("print_btn"); // the recorder cancels the dialog
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::SaveFile);
        QCOMPARE(prompts.last().title, QString("Save Excel"));
        QCOMPARE(prompts.last().filter, QString("Excel Files (*.xlsx)"));
        QCOMPARE(prompts.last().initialText, QString());
        QVERIFY(desktop.opened.isEmpty());
    }

    // Running balances come from the listed amounts: -100, then -150, then -150 + 1234.5 = 1084.5.
    void listedLedger()
    {
        Window l;
        addExpense(l.fyId, QDate(2026, 6, 1), "RENT", 100, 0, "JUNE");
        addExpense(l.fyId, QDate(2026, 6, 10), "O'BRIEN TRAVELS", 50, 0);
        addExpense(l.fyId, QDate(2026, 6, 12), "SALE", 0, 1234.5, "=SUM(A1)");
        l.date("from_date_edit")->setDate(QDate(2026, 6, 1));
        l.date("to_date_edit")->setDate(QDate(2026, 6, 30));
        l.click("show_btn");
        // Changed after the list was shown: the sheet keeps the listed period.
        l.date("from_date_edit")->setDate(QDate(2026, 4, 1));
        // A cell changed in edit mode goes out as it stands; the totals stay.
        l.table()->item(1, 4)->setText("55.00");

        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QString path = dir.filePath("ledger.xlsx");
        prompts.answerText(path);
        l.click("print_btn");
        QCOMPARE(prompts.dump(), "save Save Excel: \ninformation Exported: "
                                 "Expenses exported successfully to:\n" + path);
        QCOMPARE(desktop.opened, QStringList({path}));

        XlsxSheet sheet;
        QCOMPARE(sheet.load(path), QString());
        // The title and period rows each span all seven columns, A to G.
        QCOMPARE(sheet.merges(), QStringList({"A1:G1", "A2:G2"}));
        // The title carries the year's name, 26-27.
        QCOMPARE(sheet.cell("A1").text, QString("Expenses Ledger - 26-27"));
        QCOMPARE(look(sheet.cell("A1")), QString("bold 14 - - -"));
        // The period is the one that was listed, not the later from date of 1 April.
        QCOMPARE(sheet.cell("A2").text, QString("Period: 01-06-2026 to 30-06-2026"));
        QVERIFY(!sheet.cell("A2").style.bold);
        // Row 3 is left as seven empty cells between the heading rows and the table.
        QCOMPARE(sheet.row(3, 7), QStringList(7));
        QCOMPARE(sheet.row(4, 7), QStringList({"SL No", "Date", "Heading", "Details", "Debit", "Credit", "Balance"}));
        QCOMPARE(look(sheet.cell("D4")), QString("bold 11 #d0d0d0 border -"));
        QCOMPARE(sheet.cell("D4").style.alignment, QString("center"));
        QCOMPARE(sheet.row(5, 7), QStringList({"1", "01-06-2026", "RENT", "JUNE", "100", "0", "-100"}));
        // The debit shows the edited 55, but the balance stays -150, computed from the listed 50.
        QCOMPARE(sheet.row(6, 7), QStringList({"2", "10-06-2026", "O'BRIEN TRAVELS", "", "55", "0", "-150"}));
        QCOMPARE(sheet.row(7, 7), QStringList({"3", "12-06-2026", "SALE", "=SUM(A1)", "0", "1234.5", "1084.5"}));
        QVERIFY(sheet.cell("A5").isString);
        // The text =SUM(A1) is written as a string, not as a formula.
        QVERIFY(sheet.cell("D7").isString);
        QVERIFY(sheet.cell("F5").isNumber);
        QCOMPARE(look(sheet.cell("B6")), QString("plain 11 - border -"));
        QCOMPARE(look(sheet.cell("F5")), QString("plain 11 - border #,##0.00"));
        // The total row sums the listed debits (100 + 50 = 150), not the edited cell.
        QCOMPARE(sheet.row(8, 7), QStringList({"Total", "", "", "", "150", "1234.5", "1084.5"}));
        for (const char *ref : {"A8", "C8", "G8"})
            QCOMPARE(look(sheet.cell(ref)), QString("bold 11 #d0d0d0 border #,##0.00"));
        // Nothing is written below the total row.
        QCOMPARE(sheet.lastRow(), 8);
        QList<double> widths;
        for (int c = 1; c <= 7; ++c)
            widths << sheet.width(c);
        QCOMPARE(widths, QList<double>({8, 12, 25, 30, 12, 12, 12}));
    }

    // The path points into a subdirectory that does not exist, so the save fails.
    void unwritablePath()
    {
        Window l;
        addExpense(l.fyId, QDate(2026, 6, 1), "RENT", 100, 0);
        l.click("show_btn");
        PromptRecorder prompts;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/ledger.xlsx");
        prompts.answerText(path);
        l.click("print_btn");
        QCOMPARE(prompts.last().title, QString("Error"));
        QCOMPARE(prompts.last().text, QString("Failed to save Excel file."));
        QVERIFY(desktop.opened.isEmpty());
        // The failed save leaves no file behind.
        QVERIFY(!QFile::exists(path));
    }

    // Each click of the Expenses button after an admin login must open its own ledger.
    void launcherOpensALedgerPerClick()
    {
        TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
        TestDb::addUser("admin", "s3cret", "admin");
        TempProgramFolder folder;
        PromptRecorder prompts;
        MainWindow launcher;
        typeLogin(launcher, "admin", "s3cret");
        auto *button = launcher.findChild<QToolButton *>("expenses_btn");
        // The button is shown to the admin user.
        QVERIFY(!button->isHidden());
        button->click();
        button->click();

        // QPointer lets the check after closing see whether each window was deleted.
        QList<QPointer<expenses_ledger>> opened;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *ledger = qobject_cast<expenses_ledger *>(w))
                opened << ledger;
        QCOMPARE(opened.size(), 2);
        for (const QPointer<expenses_ledger> &ledger : opened) {
            QCOMPARE(ledger->windowTitle(), QString("Expenses Ledger"));
            QVERIFY(ledger->isVisible());
            QVERIFY(ledger->windowState().testFlag(Qt::WindowMaximized));
            // Each ledger is a parentless top-level window, so it lives on its own beside the
            // launcher.
            QVERIFY(!ledger->parent());
            // The from date starts at the first day of year 26-27.
            QCOMPARE(ledger->findChild<QDateEdit *>("from_date_edit")->date(), QDate(2026, 4, 1));
        }
        QVERIFY(launcher.isVisible());
        for (const QPointer<expenses_ledger> &ledger : opened)
            ledger->close();
        // Runs any pending deferred deletions now, so the null checks below see whether closing
        // deleted the windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<expenses_ledger> &ledger : opened)
            QVERIFY(ledger.isNull());
        // Logging in and opening both ledgers raised no prompt.
        QCOMPARE(prompts.count(), 0);
    }
};

KORVANE_TEST(TestLedgerWorkbook)
#include "tst_ledger_workbook.moc"
