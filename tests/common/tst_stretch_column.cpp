#include "common/stretch_column.h"
#include "support/testregistry.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

// A column kept at a least width fills what the others leave while that is
// enough, and otherwise holds its width while the table scrolls sideways;
// it follows the other columns both ways.
class TestStretchColumn : public QObject {
    Q_OBJECT

private slots:
    void keepsItsWidthOrFillsTheRest_data()
    {
        QTest::addColumn<int>("others"); // the width of each of the two other columns
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("scrolls");
        // The viewport is 400 px wide; the column keeps at least 150.
        QTest::newRow("room to spare: fills the rest") << 100 << 200 << false;
        QTest::newRow("just enough room") << 125 << 150 << false;
        QTest::newRow("others too wide: keeps its width") << 200 << 150 << true;
    }
    void keepsItsWidthOrFillsTheRest()
    {
        QFETCH(int, others);
        QFETCH(int, expected);
        QFETCH(bool, scrolls);
        QTableWidget table(1, 3);
        table.verticalHeader()->hide();
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setFrameShape(QFrame::NoFrame);
        table.resize(400, 200);
        QHeaderView *header = table.horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Fixed);
        // Starts from too wide, to show that it also comes back to filling.
        table.setColumnWidth(0, 300);
        table.setColumnWidth(2, 300);
        StretchColumn::keepAtLeast(&table, 1, 150);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(table.viewport()->width(), 400);

        table.setColumnWidth(0, others);
        table.setColumnWidth(2, others);
        QCoreApplication::processEvents();
        QCOMPARE(table.columnWidth(1), expected);
        QCOMPARE(table.horizontalScrollBar()->maximum() > 0, scrolls);
    }
};

KORVANE_TEST(TestStretchColumn)
#include "tst_stretch_column.moc"
