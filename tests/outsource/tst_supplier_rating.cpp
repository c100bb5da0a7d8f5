/*
 * Tests the supplier rating report window and the `RatingReport` helpers. It covers defaults on
 * opening and which goods-received notes a Show lists by period, year, supplier and deletion. It
 * also covers colours, the closing average row, averaging, Reset, printing through a fake
 * converter, deletion on close, and a real PDF when wkhtmltopdf is installed. `Fixture` writes
 * years, suppliers, challans and notes straight to the test database after `init` has reset it.
 * `Report` opens the window as the outsourcing window does and finds its widgets by object name.
 * The clock is fixed at 14 December 2026 for every test.
 */
#include "common/clock.h"
#include "outsource/outsource_supplier_rating.h"
#include "outsource/rating_report.h"
#include "support/fake_converter.h"
#include "support/pdf_text.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

namespace {
// Fixed "today" for each test. It becomes the default To date, and it falls inside the 26-27 year.
const QDate kToday(2026, 12, 14);

// The members initialise in declaration order, so constructing a Fixture adds both years before
// any challan or note refers to them. It must therefore be built after `init` has reset the
// database.
struct Fixture {
    int year = TestDb::addYear("26-27", QDate(2026, 4, 1), QDate(2027, 3, 31));
    int otherYear = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));

    static int supplier(const QString &name)
    {
        // Inserts a supplier with only its company name and returns its id.
        return TestDb::insertId("INSERT INTO suppliers (company_name) VALUES (:n) RETURNING id",
                                {{"n", name}});
    }
    // Running number for challans: the first call gives "DC/26-27/0001", because the
    // pre-incremented 1 is padded with zeros to four digits.
    int challans = 0;

    // Each challan is dated 1 May 2026, is Open and belongs to `year`; `deleted` sets
    // `is_deleted`.
    int challan(int supplierId, bool deleted = false)
    {
        return TestDb::insertId(
            "INSERT INTO outsource_dc (dc_no, date, supplier_id, fy_id, status, is_deleted) "
            "VALUES (:no, '2026-05-01', :s, :fy, 'Open', :d) RETURNING id",
            {{"no", QString("DC/26-27/%1").arg(++challans, 4, 10, QChar('0'))},
             {"s", supplierId}, {"fy", year}, {"d", deleted}});
    }
    // A note as the goods-received window saves it; a null rating is stored NULL.
    int note(const QString &no, const QDate &date, int dcId, int supplierId, const QVariant &rating,
             const QString &status = "Full", const QString &remarks = "OK", int fy = 0,
             bool deleted = false) const
    {
        // An `fy` of 0 means this fixture's year. A null rating is bound as a typed null int, so
        // the column holds NULL rather than a value.
        return TestDb::insertId(
            "INSERT INTO outsource_grn (grn_no, date, dc_id, supplier_id, fy_id, quality_remarks, "
            "supplier_rating, status, is_deleted) VALUES (:no, :d, :dc, :s, :fy, :q, :r, :st, :x) "
            "RETURNING id",
            {{"no", no}, {"d", date}, {"dc", dcId}, {"s", supplierId}, {"fy", fy ? fy : year},
             {"q", remarks}, {"r", rating.isNull() ? QVariant(QMetaType(QMetaType::Int)) : rating},
             {"st", status}, {"x", deleted}});
    }
};

// The report as the outsourcing window opens it: no parent, deleted on close.
struct Report {
    // The QPointer clears once the window deletes itself on close, so the destructor and
    // `closeDeletesTheWindow` can tell whether it still exists.
    QPointer<outsource_supplier_rating> w;

    explicit Report(int fyId)
    {
        w = new outsource_supplier_rating(fyId, "26-27");
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowTitle("Supplier Rating Report");
        w->showMaximized();
    }
    // After the window has deleted itself, `w.data()` is null and this delete does nothing.
    ~Report() { delete w.data(); }

    // Looks up a child widget by object name and stops the run with qFatal when it is absent.
    template <typename T> T *get(const char *name) const
    {
        T *child = w->findChild<T *>(name);
        if (!child)
            qFatal("no widget %s", name);
        return child;
    }
    QTableWidget *table() const { return get<QTableWidget>("rating_table"); }
    QComboBox *suppliers() const { return get<QComboBox>("supplier_combo"); }
    QDateEdit *from() const { return get<QDateEdit>("from_date_edit"); }
    QDateEdit *to() const { return get<QDateEdit>("to_date_edit"); }
    void click(const char *button) const { get<QPushButton>(button)->click(); }
    // Sets the period and picks the supplier by its shown text, then presses Show. "All Suppliers"
    // is the default choice.
    void show(const QDate &f, const QDate &t, const QString &supplier = "All Suppliers") const
    {
        from()->setDate(f);
        to()->setDate(t);
        suppliers()->setCurrentIndex(suppliers()->findText(supplier));
        click("show_btn");
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < table()->rowCount(); ++r)
            texts << (table()->item(r, c) ? table()->item(r, c)->text() : "<none>");
        return texts;
    }
    // "text colour" of a cell, the colour named by its use or "default".
    QString shown(int row, int c) const
    {
        const QTableWidgetItem *item = table()->item(row, c);
        const QBrush brush = item->foreground();
        QString colour = "default";
        // A cell with no foreground brush reads "default". The three colours the report uses are
        // named, and any other colour falls back to its hex name.
        if (brush.style() != Qt::NoBrush)
            colour = brush.color() == QColor(0, 150, 0)    ? "green"
                     : brush.color() == QColor(200, 130, 0) ? "amber"
                     : brush.color() == QColor(200, 0, 0)   ? "red"
                                                            : brush.color().name();
        // For example, "Full green" for a status cell painted in the green the report uses.
        return item->text() + ' ' + colour;
    }
};
} // namespace

class TestSupplierRating : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestDb::instance().reset();
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void opensEmptyWithDefaults()
    {
        Fixture f;
        Fixture::supplier("ZENITH COATERS");
        Fixture::supplier("ALPHA PLATING");
        Report r(f.year);

        QCOMPARE(r.get<QLabel>("label")->text(), QString("Outsource Supplier Rating"));
        QStringList buttons;
        for (const char *name : {"show_btn", "reset_btn", "print_btn", "close_btn"})
            buttons << r.get<QPushButton>(name)->text();
        QCOMPARE(buttons, QStringList({"Show", "Reset", "Print PDF", "Close"}));
        // The Print PDF button must carry its red background in the style sheet.
        QVERIFY(r.get<QPushButton>("print_btn")->styleSheet().contains("background-color: #E52521;"));

        // The period defaults to the working year's start, 1 April 2026, through today.
        QCOMPARE(r.from()->date(), QDate(2026, 4, 1));
        QCOMPARE(r.to()->date(), kToday);
        QVERIFY(r.from()->calendarPopup() && r.to()->calendarPopup());
        QStringList choices;
        for (int i = 0; i < r.suppliers()->count(); ++i)
            choices << r.suppliers()->itemText(i) + '=' + r.suppliers()->itemData(i).toString();
        // There are three choices: "All Suppliers" with data -1, then the suppliers sorted by
        // name. ALPHA comes before ZENITH although ZENITH was inserted first.
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices.first(), QString("All Suppliers=-1"));
        QVERIFY(choices.at(1).startsWith("ALPHA PLATING=") && choices.at(2).startsWith("ZENITH"));
        QCOMPARE(r.suppliers()->currentIndex(), 0);

        QTableWidget *t = r.table();
        QCOMPARE(t->rowCount(), 0); // nothing until Show
        QStringList heads;
        QList<int> widths;
        for (int c = 0; c < t->columnCount(); ++c) {
            heads << t->horizontalHeaderItem(c)->text();
            widths << t->columnWidth(c);
        }
        QCOMPARE(heads, QStringList({"GRN No", "Date", "DC No", "Supplier", "Quality Remarks",
                                     "Rating", "Status"}));
        // Only the first six widths are fixed, since the last section stretches.
        QCOMPARE(widths.mid(0, 6), QList<int>({90, 90, 90, 150, 200, 80}));
        QVERIFY(t->horizontalHeader()->stretchLastSection());
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);

        // Without its year the period starts today.
        Report orphan(999);
        // Year 999 is not in the database, so the period falls back to starting today.
        QCOMPARE(orphan.from()->date(), kToday);
    }

    void listsTheYearsNotesOfThePeriod()
    {
        Fixture f;
        const int acme = Fixture::supplier("ACME PLATING");
        const int bharat = Fixture::supplier("BHARAT HEAT TREAT");
        const int dc = f.challan(acme);
        const int goneDc = f.challan(acme, true);
        const int bharatDc = f.challan(bharat);
        // Both period bounds are inclusive. A note whose challan is deleted still lists, while a
        // deleted note and a note of the other year do not.
        f.note("GRN/26-27/0001", QDate(2026, 5, 31), dc, acme, 4);              // before From
        f.note("GRN/26-27/0002", QDate(2026, 6, 1), dc, acme, 4);               // From itself
        f.note("GRN/26-27/0003", QDate(2026, 6, 10), goneDc, acme, 4);          // challan deleted
        f.note("GRN/26-27/0004", QDate(2026, 6, 20), bharatDc, bharat, 2);
        f.note("GRN/26-27/0005", QDate(2026, 6, 30), dc, acme, 5);              // To itself
        f.note("GRN/26-27/0006", QDate(2026, 7, 1), dc, acme, 5);               // after To
        f.note("GRN/26-27/0007", QDate(2026, 6, 15), dc, acme, 1, "Full", "", 0, true); // deleted
        f.note("GRN/25-26/0001", QDate(2026, 6, 15), dc, acme, 1, "Full", "", f.otherYear);
        Report r(f.year);

        r.show(QDate(2026, 6, 1), QDate(2026, 6, 30));
        // Notes come newest first, followed by one closing "Average Rating" row.
        QCOMPARE(r.column(0), QStringList({"GRN/26-27/0005", "GRN/26-27/0004", "GRN/26-27/0003",
                                           "GRN/26-27/0002", "Average Rating"}));
        QCOMPARE(r.column(1).mid(0, 4),
                 QStringList({"30-06-2026", "20-06-2026", "10-06-2026", "01-06-2026"}));
        // Row 2 is the note on the deleted challan, the fixture's second challan.
        QCOMPARE(r.column(2).at(2), QString("DC/26-27/0002"));
        QCOMPARE(r.column(3).mid(0, 2), QStringList({"ACME PLATING", "BHARAT HEAT TREAT"}));
        QCOMPARE(r.column(3).last(), QString("4 GRN(s)"));

        r.show(QDate(2026, 6, 1), QDate(2026, 6, 30), "BHARAT HEAT TREAT");
        QCOMPARE(r.column(0), QStringList({"GRN/26-27/0004", "Average Rating"}));
        // With one supplier chosen, only that supplier's note remains, and its single rating of 2
        // gives an average of "2.0 / 5".
        QCOMPARE(r.column(5).last(), QString("2.0 / 5"));

        // From after To: nothing, not even the closing row.
        r.show(QDate(2026, 7, 1), QDate(2026, 6, 1));
        QCOMPARE(r.table()->rowCount(), 0);
    }

    void ratingsAndStatusesInColour()
    {
        Fixture f;
        const int acme = Fixture::supplier("ACME PLATING");
        const int dc = f.challan(acme);
        f.note("GRN/26-27/0001", QDate(2026, 6, 1), dc, acme, 5, "Full");
        f.note("GRN/26-27/0002", QDate(2026, 6, 2), dc, acme, 3, "Partial");
        f.note("GRN/26-27/0003", QDate(2026, 6, 3), dc, acme, 1, "Rejected");
        f.note("GRN/26-27/0004", QDate(2026, 6, 4), dc, acme, QVariant(), "full");
        Report r(f.year);
        r.show(QDate(2026, 6, 1), QDate(2026, 6, 30));

        QStringList shown;
        for (int row = 0; row < 4; ++row)
            shown << r.shown(row, 5) + " | " + r.shown(row, 6);
        // Rows run newest first, so the unrated note leads: it shows " (0)" in red, and its
        // lowercase "full" stays uncoloured while "Full" is green. The stars repeat once per
        // rating point.
        QCOMPARE(shown, QStringList({" (0) red | full default",
                                     "⭐ (1) red | Rejected red",
                                     "⭐⭐⭐ (3) amber | Partial amber",
                                     "⭐⭐⭐⭐⭐ (5) green | Full green"}));

        // The closing row: bold on grey, texts in columns 1, 4 and 6 only; NULL counts 0.
        QCOMPARE(r.table()->rowCount(), 5);
        QStringList summary;
        for (int c = 0; c < 7; ++c) {
            const QTableWidgetItem *item = r.table()->item(4, c);
            QVERIFY(item->font().bold());
            QCOMPARE(item->background().color(), QColor("#e8e8e8"));
            summary << item->text();
        }
        // The average is (5+3+1+0)/4 = 2.25, shown as "2.3 / 5", and the unrated note still counts
        // among the 4.
        QCOMPARE(summary, QStringList({"Average Rating", "", "", "4 GRN(s)", "", "2.3 / 5", ""}));
    }

    void average_data()
    {
        // "4 and none" gives (4+0)/2 = 2.0, so an unrated note lowers the average and still
        // counts. "quarter up" gives 9/4 = 2.25, shown as 2.3; "thirds" gives 7/3 = 2.33, shown as
        // 2.3.
        QTest::addColumn<QList<int>>("ratings"); // 0 stands for a note saved without one
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("average");
        QTest::newRow("3 and 4") << QList<int>{3, 4} << "2 GRN(s)" << "3.5 / 5";
        QTest::newRow("4 and none") << QList<int>{4, 0} << "2 GRN(s)" << "2.0 / 5";
        QTest::newRow("one") << QList<int>{5} << "1 GRN(s)" << "5.0 / 5";
        QTest::newRow("thirds") << QList<int>{1, 2, 4} << "3 GRN(s)" << "2.3 / 5";
        QTest::newRow("quarter up") << QList<int>{2, 2, 2, 3} << "4 GRN(s)" << "2.3 / 5";
    }
    void average()
    {
        QFETCH(QList<int>, ratings);
        QFETCH(QString, count);
        QFETCH(QString, average);
        // The helpers are called directly, without the database or the window; only the rating
        // differs between notes.
        QList<RatingReport::Note> notes;
        for (int rating : ratings)
            notes.append({"GRN", QDate(2026, 6, 1), "DC", "S", "", rating, "Full"});
        const RatingReport::Summary s = RatingReport::summarise(notes);
        QCOMPARE(RatingReport::countText(s), count);
        QCOMPARE(RatingReport::averageText(s), average);
    }

    void resetRestoresTheDefaultsAndLists()
    {
        Fixture f;
        const int acme = Fixture::supplier("ACME PLATING");
        const int bharat = Fixture::supplier("BHARAT HEAT TREAT");
        f.note("GRN/26-27/0001", QDate(2026, 4, 1), f.challan(acme), acme, 4);
        f.note("GRN/26-27/0002", QDate(2026, 12, 14), f.challan(bharat), bharat, 3);
        Report r(f.year);
        // An August period for one supplier lists nothing at all.
        r.show(QDate(2026, 8, 1), QDate(2026, 8, 31), "BHARAT HEAT TREAT");
        QCOMPARE(r.table()->rowCount(), 0);

        r.click("reset_btn");
        QCOMPARE(r.from()->date(), QDate(2026, 4, 1));
        QCOMPARE(r.to()->date(), kToday);
        QCOMPARE(r.suppliers()->currentText(), QString("All Suppliers"));
        // Reset brings back the year-start to today period with all suppliers and shows again.
        // Both notes list, including one dated exactly today and one dated exactly the year's
        // start.
        QCOMPARE(r.column(0), QStringList({"GRN/26-27/0002", "GRN/26-27/0001", "Average Rating"}));
    }

    void printsTheListOfTheLastShow()
    {
        // The company name and address contain "&", and the supplier name contains "&" and "<", to
        // check that the page escapes them.
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS & SONS', address = "
                  "'Plot 4, MIDC', gst = '27AAACN1234F1Z5', phone = '020-555' WHERE id = 1");
        Fixture f;
        const int odd = Fixture::supplier("R&D <COATERS>");
        Fixture::supplier("ZENITH");
        const int dc = f.challan(odd);
        f.note("GRN/26-27/0001", QDate(2026, 6, 1), dc, odd, 3, "Partial", "pits < 2mm & rust");
        f.note("GRN/26-27/0002", QDate(2026, 6, 5), dc, odd, 4, "Full", "good");
        TempProgramFolder folder;
        QVERIFY(FakeConverter::install(folder));
        PromptRecorder prompts;
        DesktopRecorder desktop;
        Report r(f.year);

        r.click("print_btn");
        // Printing before any Show only warns, and the converter is never run.
        QCOMPARE(prompts.dump(), QString("warning Print: No data to print. Please click Show first."));
        QVERIFY(FakeConverter::arguments(folder).isEmpty());
        prompts.clear();

        r.show(QDate(2026, 6, 1), QDate(2026, 6, 30), "R&D <COATERS>");
        // Choosers moved after Show: the page still states what was shown.
        r.from()->setDate(QDate(2026, 1, 1));
        r.to()->setDate(QDate(2026, 2, 1));
        r.suppliers()->setCurrentIndex(r.suppliers()->findText("ZENITH"));
        r.click("print_btn");

        QCOMPARE(prompts.count(), 0);
        // The converter gets A4 landscape with 10mm margins, local file access, then the temporary
        // page and the PDF path, both in the program folder.
        QCOMPARE(FakeConverter::arguments(folder),
                 QStringList({"--page-size", "A4", "--orientation", "Landscape", "--margin-top",
                              "10mm", "--margin-bottom", "10mm", "--margin-left", "10mm",
                              "--margin-right", "10mm", "--enable-local-file-access",
                              folder.file("temp_rating.html"), folder.file("supplier_rating.pdf")}));
        QCOMPARE(desktop.opened, QStringList{folder.file("supplier_rating.pdf")});
        // After a successful print the PDF is opened on the desktop and the temporary page is
        // removed.
        QVERIFY(!QFile::exists(folder.file("temp_rating.html")));

        // The fake converter keeps a copy of the page it was given as seen.html.
        const QString page = QString::fromUtf8(FakeConverter::read(folder, "seen.html"));
        QVERIFY(page.startsWith("<html><head><meta charset='UTF-8'>"));
        for (const QString &piece :
             {QString(">Supplier Rating Report</div>"), QString(">Period: 01-06-2026 to 30-06-2026</div>"),
              QString("<td style='padding:5px;'><b>NIMBUS &amp; SONS</b><br/>Plot 4, MIDC</td>"),
              QString("<b>Supplier:</b> R&amp;D &lt;COATERS&gt;</td>"),
              QString("<th class='col-header' width='70'>Status</th></tr>"),
              QString("<tr style=''><td style='border:1px solid #000;'>GRN/26-27/0002</td>"),
              QString("<td style='border:1px solid #000;'>pits &lt; 2mm &amp; rust</td>"),
              QString("<td align='center' style='border:1px solid #000;'>⭐⭐⭐ (3)</td>"),
              QString("<tr style='background:#e8e8e8; font-weight:bold;'><td style='border:1px "
                      "solid #000;'>Average Rating</td>"),
              QString("<td align='center' style='border:1px solid #000;'>3.5 / 5</td>"),
              QString("<div class='footer-text'>This is a computer generated supplier rating "
                      "report</div>")})
            QVERIFY2(page.contains(piece), qPrintable(piece));
        // Three styled rows: the two notes and the closing row, which is the only bold one.
        QCOMPARE(page.count("<tr style='"), 3);
        QCOMPARE(page.count("font-weight:bold;'>"), 1);
        // The page leaves out GSTIN, the phone, the supplier not shown, any unescaped supplier
        // name and a signatory line.
        for (const char *absent : {"GSTIN:", "Ph:", "020-555", "ZENITH", "R&D <", "Signatory"})
            QVERIFY2(!page.contains(QString(absent)), absent);

        // A failing converter: its error is shown and the page kept.
        QVERIFY(FakeConverter::install(folder, "echo 'no room on device' >&2; exit 1"));
        desktop.opened.clear();
        r.click("print_btn");
        // The converter's error output appears in a "Print Error" warning, nothing is opened, and
        // the temporary page is kept.
        QCOMPARE(prompts.dump(), QString("warning Print Error: no room on device\n"));
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(QString::fromUtf8(FakeConverter::read(folder, "temp_rating.html"))
                    .contains("Average Rating"));
    }

    void closeDeletesTheWindow()
    {
        Fixture f;
        Report r(f.year);
        // The window has no parent. After Close, QTRY_VERIFY keeps processing events until the
        // QPointer clears, so a deferred deletion is caught.
        QVERIFY(!r.w->parent());
        r.click("close_btn");
        QTRY_VERIFY(r.w.isNull());
    }

    void printsRealPdf()
    {
        const QString converter = QStandardPaths::findExecutable("wkhtmltopdf");
        // This test runs only where wkhtmltopdf is on the path. The recording wrapper passes the
        // page to it, and the PDF's extracted text is searched.
        if (converter.isEmpty())
            QSKIP("wkhtmltopdf is not installed");
        TEST_EXEC("UPDATE company_settings SET company_name = 'NIMBUS TOOLS' WHERE id = 1");
        Fixture f;
        const int acme = Fixture::supplier("ACME PLATING");
        const int dc = f.challan(acme);
        f.note("GRN/26-27/0001", QDate(2026, 6, 1), dc, acme, 3);
        f.note("GRN/26-27/0002", QDate(2026, 6, 2), dc, acme, 4);
        TempProgramFolder folder;
        QVERIFY(FakeConverter::installRecording(folder, converter));
        PromptRecorder prompts;
        DesktopRecorder desktop;
        Report r(f.year);
        r.show(QDate(2026, 6, 1), QDate(2026, 6, 30));
        r.click("print_btn");
        QVERIFY2(prompts.count() == 0, qPrintable(prompts.dump()));
        QCOMPARE(desktop.opened, QStringList{folder.file("supplier_rating.pdf")});

        const QString text = pdfText(folder.file("supplier_rating.pdf"));
        for (const QString &expected :
             {QString("Supplier Rating Report"), QString("NIMBUS TOOLS"), QString("GRN/26-27/0002"),
              QString("Average Rating"), QString("3.5 / 5")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

KORVANE_TEST(TestSupplierRating)
#include "tst_supplier_rating.moc"
