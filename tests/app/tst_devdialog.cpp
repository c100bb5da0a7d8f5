/*
 * Drives the developer settings dialog through its named child widgets against a freshly reset
 * test database, and checks what it shows, stores, prompts and emits. Each slot seeds rows, makes
 * a temporary program folder for logo files and installs a prompt recorder that captures message
 * boxes and file choosers instead of showing them, then builds one DevDialog. Buttons are pressed
 * by object name, and the resulting database rows, recorded prompts, emitted signals and files on
 * disk are compared with fixed expectations. Data-driven slots share one body across rows for the
 * two logo buttons and for the refused financial-year entries.
 */
#include "app/devdialog.h"
#include "support/recorders.h"
#include "support/testdb.h"
#include "support/testregistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {
// Looks a widget up by object name and aborts the whole run with qFatal when it is absent, so a
// renamed widget stops the tests with its name instead of dereferencing a null pointer further
// down.
template <typename T> T *child(DevDialog &d, const char *name)
{
    T *w = d.findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// QAbstractButton::click emits clicked synchronously, so the dialog's handler, its prompts and its
// database writes have all happened when this returns.
void click(DevDialog &d, const char *button) { child<QPushButton>(d, button)->click(); }

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as an empty array, so a comparison against expected bytes
    // fails rather than throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString makeImage(const QString &path, const char *format, Qt::GlobalColor colour)
{
    // The tests expect a 300x100 source to be previewed at 150x50, half of each side, so every
    // logo made here has that size.
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The signals of one dialog in the order they came.
QStringList *recordSignals(DevDialog &d)
{
    // The list lives on the heap and is deleted from the dialog's destroyed signal, so the
    // returned pointer is valid only while the dialog exists; each slot uses it before its dialog
    // goes out of scope.
    auto *names = new QStringList;
    QObject::connect(&d, &DevDialog::modulesSaved, [names] { *names << "modulesSaved"; });
    QObject::connect(&d, &DevDialog::companySaved, [names] { *names << "companySaved"; });
    QObject::connect(&d, &QObject::destroyed, [names] { delete names; });
    return names;
}

QVariant moduleFlag(const QString &name)
{
    // Reads one module's stored flag, matching the name exactly through a bound parameter.
    return TestDb::scalar("SELECT is_enabled FROM modules WHERE module_name = :n", {{"n", name}});
}
} // namespace

class TestDevDialog : public QObject {
    Q_OBJECT

private slots:
    // Each slot starts from the reset database, so years, renamed modules or deleted rows seeded
    // by one test never reach the next.
    void init() { TestDb::instance().reset(); }

    void opensWithWhatIsStored()
    {
        // website is NULL here and the dialog is expected to show it as empty text.
        TEST_EXEC("UPDATE company_settings SET company_name = 'Vasant Metals', address = 'Plot 4', "
                  "gst = '27ABCDE1234F1Z5', phone = '98200', email = 'a@b.in', website = NULL");
        TEST_EXEC("UPDATE modules SET is_enabled = FALSE WHERE module_name = 'Sales'");
        // Renaming the row to lower case leaves no row called exactly Salary, so the Salary box
        // must open unchecked: module names are matched with case.
        TEST_EXEC("UPDATE modules SET module_name = 'salary' WHERE module_name = 'Salary'");
        const int older = TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        // Years are inserted oldest first so the list order seen later comes from the dialog, not
        // from insertion order.
        const int newer = TestDb::addYear("27-28", QDate(2027, 4, 1), QDate(2028, 3, 31));
        TempProgramFolder folder;
        // Only the left logo file exists, so the right preview must fall back to its placeholder
        // text.
        makeImage(folder.file("left_logo.png"), "PNG", Qt::blue);

        DevDialog d;
        QCOMPARE(d.windowTitle(), QString("Developer Settings"));
        auto *tabs = child<QTabWidget>(d, "tabWidget");
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Page"));
        QCOMPARE(child<QLineEdit>(d, "txtCompanyName")->text(), QString("Vasant Metals"));
        QCOMPARE(child<QLineEdit>(d, "txtAddress")->text(), QString("Plot 4"));
        QCOMPARE(child<QLineEdit>(d, "txtGST")->text(), QString("27ABCDE1234F1Z5"));
        QCOMPARE(child<QLineEdit>(d, "txtPhone")->text(), QString("98200"));
        QCOMPARE(child<QLineEdit>(d, "txtEmail")->text(), QString("a@b.in"));
        QCOMPARE(child<QLineEdit>(d, "txtWebsite")->text(), QString());

        QVERIFY(child<QCheckBox>(d, "chkPurchase")->isChecked());
        QVERIFY(!child<QCheckBox>(d, "chkSales")->isChecked());
        QVERIFY(child<QCheckBox>(d, "chkOutsource")->isChecked());
        QVERIFY(child<QCheckBox>(d, "chkExpenses")->isChecked());
        QVERIFY2(!child<QCheckBox>(d, "chkSalary")->isChecked(), "names compare case included");

        auto *list = child<QListWidget>(d, "listFY");
        QCOMPARE(list->count(), 2);
        // Items read as label, two blanks, then both dates as dd-MM-yyyy in parentheses, newest
        // year first; UserRole holds the row id.
        QCOMPARE(list->item(0)->text(), QString("27-28  (01-04-2027 to 31-03-2028)"));
        QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), newer);
        QCOMPARE(list->item(1)->data(Qt::UserRole).toInt(), older);

        auto *left = child<QLabel>(d, "left_logo_lbl");
        // The 300x100 blue logo on disk appears at 150x50 in the preview.
        QCOMPARE(left->pixmap().size(), QSize(150, 50));
        QCOMPARE(child<QLabel>(d, "right_logo_lbl")->text(), QString("No Logo"));
        // The start date editor is not filled from any stored year; it keeps QDateEdit's default
        // of 1 January 2000.
        QCOMPARE(child<QDateEdit>(d, "dateFYStart")->date(), QDate(2000, 1, 1));
    }

    // Saving trims surrounding blanks but keeps letter case, keeps the quote in the e-mail intact,
    // and leaves the edit boxes showing exactly what was typed.
    void companySaveStoresTrimmedTexts()
    {
        TempProgramFolder folder;
        PromptRecorder prompts;
        DevDialog d;
        QStringList *emitted = recordSignals(d);
        child<QLineEdit>(d, "txtCompanyName")->setText("  Vasant Metals ");
        child<QLineEdit>(d, "txtGST")->setText("27abcde1234f1z5 ");
        child<QLineEdit>(d, "txtEmail")->setText("o'neil@vasant.in");
        click(d, "btnSaveCompany");
        QCOMPARE(prompts.dump(), QString("information Saved: Company profile saved."));
        QCOMPARE(*emitted, QStringList{"companySaved"});
        // Joining four columns with '|' checks them in one query; since concatenating a NULL
        // yields NULL in SQL, the empty last part shows the blank address was stored as an empty
        // string.
        QCOMPARE(TestDb::scalar("SELECT company_name || '|' || gst || '|' || email || '|' || address "
                                "FROM company_settings WHERE id = 1").toString(),
                 QString("Vasant Metals|27abcde1234f1z5|o'neil@vasant.in|"));
        QCOMPARE(child<QLineEdit>(d, "txtCompanyName")->text(), QString("  Vasant Metals "));
    }

    // Only a row with id 1 is written by the save; with just id 2 present the dialog still
    // displays that row, but saving must warn with an Error title mentioning the missing row, emit
    // nothing and leave the stored name as it was.
    void companySaveWithoutRowOneIsAnError()
    {
        TEST_EXEC("DELETE FROM company_settings");
        TEST_EXEC("INSERT INTO company_settings (id, company_name) VALUES (2, 'Other Firm')");
        TempProgramFolder folder;
        PromptRecorder prompts;
        DevDialog d;
        QStringList *emitted = recordSignals(d);
        QCOMPARE(child<QLineEdit>(d, "txtCompanyName")->text(), QString("Other Firm"));
        child<QLineEdit>(d, "txtCompanyName")->setText("Changed");
        click(d, "btnSaveCompany");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QVERIFY2(prompts.last().text.contains("missing"), qPrintable(prompts.dump()));
        QVERIFY(emitted->isEmpty());
        QCOMPARE(TestDb::scalar("SELECT company_name FROM company_settings").toString(),
                 QString("Other Firm"));
    }

    void logoUpload_data()
    {
        // Each row names the upload button, the expected file-chooser caption, the fixed file name
        // written in the program folder, the preview label and the success text.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("saved");
        QTest::newRow("left") << "upload_left_btn" << "Select Left Logo" << "left_logo.png"
                              << "left_logo_lbl" << "Left logo saved successfully.";
        QTest::newRow("right") << "upload_right_btn" << "Select Right Logo" << "right_logo.png"
                               << "right_logo_lbl" << "Right logo saved successfully.";
    }

    void logoUpload()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, file);
        QFETCH(QString, preview);
        QFETCH(QString, saved);
        TempProgramFolder folder;
        // Sources sit in their own temporary directory so choosing them never touches the program
        // folder being checked.
        QTemporaryDir source;
        const QString jpeg = makeImage(source.filePath("logo.jpg"), "JPG", Qt::red);
        const QString bmp = makeImage(source.filePath("logo.bmp"), "BMP", Qt::green);
        // A file with a .png name but plain-text contents, used to make image loading fail.
        const QString broken = source.filePath("broken.png");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
        f.close();

        PromptRecorder prompts;
        DevDialog d;
        auto *label = d.findChild<QLabel *>(preview);
        auto *upload = d.findChild<QPushButton *>(button);
        QCOMPARE(label->text(), QString("No Logo"));

        // Cancelled: nothing at all.
        upload->click();
        // With no answer queued the recorder treats the chooser as cancelled: exactly one prompt,
        // no message afterwards and no logo file.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::OpenFile);
        QCOMPARE(prompts.last().title, caption);
        QCOMPARE(prompts.last().filter, QString("Images (*.png *.jpg *.jpeg *.bmp)"));
        QVERIFY(!QFile::exists(folder.file(file)));

        // A JPEG is stored as PNG under the fixed name, then a BMP replaces it.
        for (const QString &chosen : {jpeg, bmp}) {
            // Each pass clears the record and queues the path the chooser will return, so titles
            // are checked per upload.
            prompts.clear();
            prompts.answerText(chosen);
            upload->click();
            QCOMPARE(prompts.titles(), (QStringList{caption, "Saved"}));
            QCOMPARE(prompts.last().text, saved);
            // Whatever the source format, the stored file begins with the PNG file signature.
            QVERIFY(readFile(folder.file(file)).startsWith("\x89PNG"));
            QCOMPARE(label->pixmap().size(), QSize(150, 50));
        }
        const QImage stored(folder.file(file));
        // The green pixel shows the BMP, the second choice, overwrote the JPEG under the same
        // name.
        QCOMPARE(stored.pixelColor(5, 5), QColor(Qt::green));
        const QByteArray before = readFile(folder.file(file));

        prompts.clear();
        prompts.answerText(broken);
        upload->click();
        // An unloadable image yields an Error prompt and leaves the stored logo byte for byte as
        // before.
        QCOMPARE(prompts.titles(), (QStringList{caption, "Error"}));
        QCOMPARE(prompts.last().text, QString("Could not load image."));
        QCOMPARE(readFile(folder.file(file)), before);

        // A logo that cannot be written is an error, not a success.
        QVERIFY(QFile::remove(folder.file(file)));
        // A directory at the logo's path makes writing the file fail; the dialog must answer with
        // a warning and leave the directory in place.
        QVERIFY(QDir().mkdir(folder.file(file)));
        prompts.clear();
        prompts.answerText(jpeg);
        upload->click();
        QCOMPARE(prompts.titles(), (QStringList{caption, "Error"}));
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QVERIFY(QFileInfo(folder.file(file)).isDir());
    }

    // A module save writes each checkbox to its row and emits modulesSaved followed by
    // companySaved, in that order.
    void moduleSave()
    {
        TempProgramFolder folder;
        PromptRecorder prompts;
        DevDialog d;
        QStringList *emitted = recordSignals(d);
        child<QCheckBox>(d, "chkPurchase")->setChecked(false);
        child<QCheckBox>(d, "chkSalary")->setChecked(false);
        click(d, "btnSaveModules");
        QCOMPARE(prompts.dump(), QString("information Saved: Module settings saved."));
        QCOMPARE(*emitted, (QStringList{"modulesSaved", "companySaved"}));
        // string_agg with ORDER BY gives one deterministic line; each boolean concatenated to text
        // reads true or false.
        QCOMPARE(TestDb::scalar("SELECT string_agg(module_name || '=' || is_enabled, ',' "
                                "ORDER BY module_name) FROM modules").toString(),
                 QString("Expenses=true,Outsource=true,Purchase=false,Salary=false,Sales=true"));

        for (const char *box : {"chkSales", "chkOutsource", "chkExpenses"})
            child<QCheckBox>(d, box)->setChecked(false);
        click(d, "btnSaveModules");
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM modules WHERE is_enabled").toInt(), 0);
        // Each of the two saves emits both signals, so four in all.
        QCOMPARE(emitted->size(), 4);
    }

    // With no row named exactly Salary the save is refused as a whole: the error quotes "Salary",
    // no signal is emitted, and the boxes unchecked before saving are not written either.
    void moduleSaveWithAMissingRowChangesNothing()
    {
        TEST_EXEC("UPDATE modules SET module_name = 'salary' WHERE module_name = 'Salary'");
        TempProgramFolder folder;
        PromptRecorder prompts;
        DevDialog d;
        QStringList *emitted = recordSignals(d);
        child<QCheckBox>(d, "chkPurchase")->setChecked(false);
        child<QCheckBox>(d, "chkExpenses")->setChecked(false);
        click(d, "btnSaveModules");
        QCOMPARE(prompts.titles(), QStringList{"Error"});
        QVERIFY2(prompts.last().text.contains("\"Salary\""), qPrintable(prompts.dump()));
        QVERIFY(emitted->isEmpty());
        QCOMPARE(moduleFlag("Expenses").toBool(), true);
        QCOMPARE(moduleFlag("Purchase").toBool(), true);
    }

    void addYearRefusals_data()
    {
        // Rows give the typed label, the dates to set and the warning expected after Error.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("text");
        const QString noLabel = "Please enter FY label.", order = "End date must be after start date.";
        // A label of blanks only counts as empty, and that check comes before any date check.
        QTest::newRow("blanks only") << "   " << QDate(2026, 4, 1) << QDate(2027, 3, 31) << noLabel;
        // Invalid dates mean the editors are left as opened, both showing the same day, so the end
        // is not after the start.
        QTest::newRow("dates as opened") << "26-27" << QDate() << QDate() << order;
        QTest::newRow("same day") << "26-27" << QDate(2026, 4, 1) << QDate(2026, 4, 1) << order;
        QTest::newRow("start after end") << "26-27" << QDate(2027, 3, 31) << QDate(2026, 4, 1) << order;
    }

    void addYearRefusals()
    {
        QFETCH(QString, label);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, text);
        TempProgramFolder folder;
        PromptRecorder prompts;
        DevDialog d;
        child<QLineEdit>(d, "txtFYLabel")->setText(label);
        if (start.isValid()) {
            child<QDateEdit>(d, "dateFYStart")->setDate(start);
            child<QDateEdit>(d, "dateFYEnd")->setDate(end);
        }
        click(d, "btnAddFY");
        // The recorder's dump reads kind, title and text, here a warning titled Error.
        QCOMPARE(prompts.dump(), "warning Error: " + text);
        QCOMPARE(TestDb::scalar("SELECT count(*) FROM financial_years").toInt(), 0);
        // A refused entry keeps the typed label so it can be corrected.
        QCOMPARE(child<QLineEdit>(d, "txtFYLabel")->text(), label);
    }

    // Adding a year trims the label, prompts Added, clears the label but keeps the dates, and
    // relists years newest first; years do not emit either dialog signal.
    void addYearListsItNewestFirst()
    {
        TestDb::addYear("25-26", QDate(2025, 4, 1), QDate(2026, 3, 31));
        TempProgramFolder folder;
        PromptRecorder prompts;
        DevDialog d;
        QStringList *emitted = recordSignals(d);
        // Sets label and both dates, then presses Add, the order a user would follow.
        auto add = [&](const QString &label, QDate start, QDate end) {
            child<QLineEdit>(d, "txtFYLabel")->setText(label);
            child<QDateEdit>(d, "dateFYStart")->setDate(start);
            child<QDateEdit>(d, "dateFYEnd")->setDate(end);
            click(d, "btnAddFY");
        };
        add(" 26-27 ", QDate(2026, 4, 1), QDate(2027, 3, 31));
        QCOMPARE(prompts.dump(), QString("information Added: Financial year added."));
        QCOMPARE(child<QLineEdit>(d, "txtFYLabel")->text(), QString());
        QCOMPARE(child<QDateEdit>(d, "dateFYStart")->date(), QDate(2026, 4, 1));
        auto *list = child<QListWidget>(d, "listFY");
        QCOMPARE(list->item(0)->text(), QString("26-27  (01-04-2026 to 31-03-2027)"));
        // The item's UserRole must be the id of the row just inserted, found by its trimmed label.
        QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(),
                 TestDb::scalar("SELECT id FROM financial_years WHERE fy_label = '26-27'").toInt());

        // An overlapping year is accepted as it stands.
        add("26-27b", QDate(2026, 10, 1), QDate(2027, 9, 30));
        // Two Added prompts mean the overlapping year was stored, giving three rows with it listed
        // first by its later start.
        QCOMPARE(prompts.countOf("Added"), 2);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QString("26-27b  (01-10-2026 to 30-09-2027)"));
        QVERIFY(emitted->isEmpty());
    }
};

KORVANE_TEST(TestDevDialog)
#include "tst_devdialog.moc"
