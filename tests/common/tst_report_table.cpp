#include "common/report_table.h"
#include "support/fit.h"
#include "support/testregistry.h"
#include "support/widest.h"

#include <QTableWidget>
#include <QTest>
#include <memory>

// The width ReportTable gives a figure's column holds the figure whole, and
// not a pixel more than it needs, in the program's look and in the plain one.
class TestReportTable : public QObject {
    Q_OBJECT

private slots:
    void textsFitCellWidthExactly_data()
    {
        QTest::addColumn<bool>("programLook");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QString>("text");
        QTest::newRow("amount, program look") << true << true << Widest::kAmountText;
        QTest::newRow("GSTIN, program look") << true << true << Widest::kGstin;
        QTest::newRow("number, program look, no grid") << true << false << "PO/26-27/0001";
        QTest::newRow("amount, plain look") << false << true << Widest::kAmountText;
    }
    void textsFitCellWidthExactly()
    {
        QFETCH(bool, programLook);
        QFETCH(bool, grid);
        QFETCH(QString, text);
        std::unique_ptr<Fit::ProgramLook> look;
        if (programLook)
            look = std::make_unique<Fit::ProgramLook>();
        QTableWidget table(1, 2);
        table.setShowGrid(grid);
        table.setItem(0, 0, new QTableWidgetItem(text));
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        const int width = ReportTable::cellWidthFor(&table, text);
        table.setColumnWidth(0, width);
        QVERIFY2(Fit::cells(&table).isEmpty(), qPrintable(Fit::cells(&table).join('\n')));
        table.setColumnWidth(0, width - 1);
        QCOMPARE(Fit::cells(&table).size(), 1);
    }
};

KORVANE_TEST(TestReportTable)
#include "tst_report_table.moc"
