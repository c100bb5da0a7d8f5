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
        // Laid out a fraction of a pixel wider than their whole pixels: one
        // pixel short, the quantity is elided and the number wraps at a "/".
        QTest::newRow("day quantity, program look") << true << true << "1249.500";
        QTest::newRow("challan number, program look") << true << true << "DC/26-27/0001";
        QTest::newRow("receipt, program look") << true << true << "RCPT/26-27/20261215004849";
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

    // A column widened to its texts holds every one of them whole, whatever
    // their digits: numbers of a series, dates, amounts, each in its font.
    void textsFitWidenedColumn_data()
    {
        QTest::addColumn<QStringList>("texts");
        QStringList series;
        for (int n = 1; n <= 120; ++n)
            series << QStringLiteral("INV/26-27/%1").arg(n, 4, 10, QLatin1Char('0'));
        QTest::newRow("a series") << series;
        QTest::newRow("ones and sevens")
            << QStringList{"11/11/2026", "1111111.11", "7777777.77", "DC/11-11/1111", "1249.500"};
        QTest::newRow("widest last") << QStringList{"5.000", "12.500", "99999.999 Bundles"};
    }
    void textsFitWidenedColumn()
    {
        QFETCH(QStringList, texts);
        Fit::ProgramLook look;
        QTableWidget table(int(texts.size()) + 1, 2);
        for (int r = 0; r < texts.size(); ++r)
            table.setItem(r, 0, new QTableWidgetItem(texts.at(r)));
        auto *bold = new QTableWidgetItem(texts.last());
        QFont font = table.font();
        font.setBold(true);
        bold->setFont(font);
        table.setItem(int(texts.size()), 0, bold);
        table.setColumnWidth(0, 20);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        ReportTable::widenToTexts(&table, 0);
        QVERIFY2(Fit::cells(&table).isEmpty(), qPrintable(Fit::cells(&table).join('\n')));
    }
};

KORVANE_TEST(TestReportTable)
#include "tst_report_table.moc"
