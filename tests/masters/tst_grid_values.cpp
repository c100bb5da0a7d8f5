/*
 * Table-driven checks of the value helpers used by the master grids: the supplier rating text,
 * parsing of typed numbers, the shown GST rate, and when an edited cell keeps NULL. No window or
 * database is involved. Each _data function lists input and expected output pairs, which the
 * matching test reads through QFETCH and compares with the helper's result.
 */
#include "masters/grid_store.h"
#include "masters/item_store.h"
#include "masters/supplier_store.h"
#include "support/testregistry.h"

#include <QTest>

class TestGridValues : public QObject {
    Q_OBJECT

private slots:
    void ratingText_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("text");
        // Stars count the whole part of the average: 3.7 gives three, 0.5 and 0.0 give none; in
        // every row the number shows one decimal and a trailing space.
        QTest::newRow("unrated") << 0.0 << QString("0.0 ");
        QTest::newRow("below one") << 0.5 << QString("0.5 ");
        QTest::newRow("four and a half") << 4.5 << QString("4.5 ⭐⭐⭐⭐");
        QTest::newRow("three point seven") << 3.7 << QString("3.7 ⭐⭐⭐");
        QTest::newRow("five") << 5.0 << QString("5.0 ⭐⭐⭐⭐⭐");
    }
    void ratingText()
    {
        QFETCH(double, average);
        QFETCH(QString, text);
        QCOMPARE(SupplierStore::ratingText(average), text);
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");
        // Text is trimmed and kept only when it reads as a finite number with a dot; a comma,
        // words, an empty cell or inf all become 0.
        QTest::newRow("decimal") << "12.5" << "12.5";
        QTest::newRow("blanks around") << " 7 " << "7";
        QTest::newRow("many digits") << "12.3456" << "12.3456";
        QTest::newRow("comma is no number") << "2,5" << "0";
        QTest::newRow("words") << "abc" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("infinity") << "inf" << "0";
        QTest::newRow("negative") << "-3.25" << "-3.25";
    }
    void typedNumbers()
    {
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        QCOMPARE(typedNumber(cell), stored);
    }

    void shownGstRate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "18" << "18";
        // Trailing zeros and a bare decimal point are dropped, so 12.50 shows 12.5 and 18.0 shows
        // 18; a null rate stays null.
        QTest::newRow("trailing zero") << "18.0" << "18";
        QTest::newRow("zero") << "0.00" << "0";
        QTest::newRow("half") << "12.50" << "12.5";
        QTest::newRow("ten") << "10" << "10";
        QTest::newRow("null") << QString() << QString();
    }
    void shownGstRate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(ItemStore::shownGstRate(stored), shown);
    }

    void keptAndFilledTexts()
    {
        // NULL survives only an empty cell of a loaded row whose value was NULL.
        QVERIFY(keptText(QString(), "  ", false).isNull());
        // With the third argument true, even an empty cell over NULL gives a non-null text, and an
        // emptied cell whose value was not NULL also gives non-null.
        QVERIFY(!keptText(QString(), "", true).isNull());
        QVERIFY(!keptText("123", "", false).isNull());
        QCOMPARE(keptText(QString(), " x ", false), QString("x"));
        // filledText turns NULL into a non-null empty text and trims others; textValue maps only a
        // null QString to null, so that distinction survives.
        QVERIFY(!filledText(QString()).isNull());
        QCOMPARE(filledText("  O'Brien  "), QString("O'Brien"));
        QVERIFY(textValue(QString()).isNull());
        QVERIFY(!textValue(filledText(QString())).isNull());
        // A null QString QVariant reads back as null while an empty one stays non-null.
        QVERIFY(storedText(QVariant(QMetaType::fromType<QString>())).isNull());
        QVERIFY(!storedText(QVariant(QString(""))).isNull());
    }
};

KORVANE_TEST(TestGridValues)
#include "tst_grid_values.moc"
