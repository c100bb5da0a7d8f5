/*
 * Drives the GSTIN lookup against a local fake service reached over TLS; each test gets a fresh
 * service and a temporary program folder holding config.ini. A Form stands in for a document
 * window's header: the lookup receives its GSTIN, name and address fields and the Fetch button.
 * Each form starts with a typed name and address, so a test can tell whether a reply overwrote
 * them. A PromptRecorder captures the lookup's prompts, whose kind, title, text, format and parent
 * the tests check. The tests cover input refused before sending, the request's path and headers,
 * each failure, filling the form, reading partial replies, and a reply arriving after the window
 * is gone.
 */
#include "common/gstinlookup.h"
#include "support/fake_gst_service.h"
#include "support/recorders.h"
#include "support/testregistry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {
// A document window's header fields as the lookup sees them.
struct Form {
    // The widgets below are children of this window, so deleting it in the destructor deletes them
    // too.
    QWidget *window = new QWidget;
    QLineEdit *gst = new QLineEdit(window);
    QLineEdit *name = new QLineEdit(window);
    QPlainTextEdit *address = new QPlainTextEdit(window);
    QPushButton *fetch = new QPushButton(QStringLiteral("Fetch GST"), window);
    GstinLookup *lookup;

    explicit Form(const GstinLookup::Options &options = {})
        : lookup(new GstinLookup(window, gst, name, address, fetch, options))
    {
        name->setText("TYPED NAME");
        address->setPlainText("TYPED ADDRESS");
        // Long enough for a normal reply; the silent-service row shortens it to 300.
        lookup->setTimeout(5000);
    }
    ~Form() { delete window; }
};

// A full reply: the trade name carries markup, the door number has blanks around it and the
// building name is empty, so the tests can see that markup is kept as plain text and that empty
// address parts are dropped.
const QByteArray kFullReply = R"({"data": {
    "legal_name": "RAVI KUMAR SHARMA", "trade_name": "SHARMA <b>TRADERS</b>",
    "status": "Active", "type": "Regular", "gstin": "27AAPFU0939F1ZV",
    "place_of_business_principal": {"address": {
        "door_num": " 12 ", "building_name": "", "street": "MG Road", "location": "Andheri",
        "district": "Mumbai", "state": "Maharashtra", "pin_code": "400053"}}}})";
} // namespace

class TestGstinLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeGstService> m_service;
    std::unique_ptr<TempProgramFolder> m_folder;

    // Clears the file first, so a call without a key leaves no key from an earlier call behind.
    void writeConfig(const QVariant &key, const QString &host = QString())
    {
        QSettings ini(m_folder->file("config.ini"), QSettings::IniFormat);
        ini.clear();
        // Without a host argument, the fake service's own host is written.
        ini.setValue("GST/rapidapi_host", host.isEmpty() ? m_service->host() : host);
        // An invalid QVariant writes no key entry at all.
        if (key.isValid())
            ini.setValue("GST/rapidapi_key", key);
        // Writes the file to disk before the lookup reads it on its next click.
        ini.sync();
    }

    // Clicks Fetch and waits until the reply has been handled.
    static void fetchAndWait(Form &form)
    {
        form.lookup->fetch();
        // Polls until the lookup reports it is no longer busy, for up to 10000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!form.lookup->busy(), 10000);
    }

    static void verifyUntouched(const Form &form, const QString &gst)
    {
        QCOMPARE(form.name->text(), QString("TYPED NAME"));
        QCOMPARE(form.address->toPlainText(), QString("TYPED ADDRESS"));
        QCOMPARE(form.gst->text(), gst);
    }

private slots:
    void init()
    {
        // A new service per test, so the recorded requests and the configured status, body and
        // silence start fresh.
        m_service = std::make_unique<FakeGstService>();
        QVERIFY(m_service->start());
        m_folder = std::make_unique<TempProgramFolder>();
        // Every test starts with "key-1"; tests that need another key rewrite the file.
        writeConfig("key-1");
    }
    void cleanup()
    {
        // The folder goes before the service.
        m_folder.reset();
        m_service.reset();
    }

    void malformedGstinWarnsAndSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        // Lengths one under and one over 15 are refused.
        QTest::newRow("14 characters") << "27AAPFU0939F1Z";
        QTest::newRow("16 characters") << "27AAPFU0939F1ZVX";
        // Blanks only count as an empty GSTIN once trimmed.
        QTest::newRow("empty") << "   ";
        // The typed GSTIN goes into the request path, so these 15-character rows check that a
        // slash, a blank or a question mark is refused.
        QTest::newRow("15 with a slash") << "27AAPFU0939/1ZV";
        QTest::newRow("15 with a blank") << "27AAPFU 939F1ZV";
        QTest::newRow("15 with a query") << "27AAPFU0939F1?V";
    }
    void malformedGstinWarnsAndSendsNothing()
    {
        QFETCH(QString, typed);
        PromptRecorder prompts;
        Form form;
        form.gst->setText(typed);
        form.lookup->fetch();
        // The refusal comes at once: the lookup never becomes busy.
        QVERIFY(!form.lookup->busy());
        QCOMPARE(prompts.dump(), QString("warning GST Fetch: Please enter a valid 15-digit GSTIN."));
        // Gives a wrongly sent request time to reach the service before the service's request list
        // is checked.
        QTest::qWait(100);
        QVERIFY(m_service->requests.isEmpty());
        QVERIFY(form.fetch->isEnabled());
        // The button keeps the label it was built with; only a finished fetch changes it to
        // "Fetch".
        QCOMPARE(form.fetch->text(), QString("Fetch GST"));
        verifyUntouched(form, typed);
    }

    void requestCarriesGstinAndCurrentSettings()
    {
        PromptRecorder prompts;
        m_service->body = kFullReply;
        Form form;
        // Lower case with blanks around: the request path below carries it trimmed and
        // upper-cased.
        form.gst->setText("  27aapfu0939f1zv ");

        form.lookup->fetch();
        // While a fetch is pending the button is disabled and says "Fetching...".
        QVERIFY(!form.fetch->isEnabled());
        QCOMPARE(form.fetch->text(), QString("Fetching..."));
        QTRY_VERIFY_WITH_TIMEOUT(!form.lookup->busy(), 10000);
        QVERIFY(form.fetch->isEnabled());
        QCOMPARE(form.fetch->text(), QString("Fetch"));

        // config.ini is read afresh at each click: a new key, then none at all.
        writeConfig("key-2");
        fetchAndWait(form);
        writeConfig(QVariant());
        fetchAndWait(form);

        // One request per click: the first, then one after each rewrite of the file.
        QCOMPARE(m_service->requests.size(), 3);
        const QByteArray host = "localhost:" + QByteArray::number(m_service->port());
        for (const auto &r : std::as_const(m_service->requests)) {
            QCOMPARE(r.method, QByteArray("GET"));
            QCOMPARE(r.path, QByteArray("/v1/gstin/27AAPFU0939F1ZV/details"));
            // The host header carries the service's host, "localhost" plus its port.
            QCOMPARE(r.headers.value("x-rapidapi-host"), host);
        }
        QCOMPARE(m_service->requests[0].headers.value("x-rapidapi-key"), QByteArray("key-1"));
        QCOMPARE(m_service->requests[1].headers.value("x-rapidapi-key"), QByteArray("key-2"));
        // With no key in the file, the key header is still sent, with an empty value.
        QVERIFY(m_service->requests[2].headers.contains("x-rapidapi-key"));
        QCOMPARE(m_service->requests[2].headers.value("x-rapidapi-key"), QByteArray());
        QCOMPARE(prompts.countOf("GST Verified"), 3);
        // The key is never shown.
        QVERIFY(!prompts.dump().contains("key-"));
    }

    void failuresWarnAndLeaveFieldsAlone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("wrongHostName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // exact, or the start when it ends in "…"
        // An HTTP error status is reported as a network error followed by further text.
        QTest::newRow("http error") << 403 << QByteArray("{}") << false << false
                                    << "GST Fetch Error" << "Network error: …";
        QTest::newRow("certificate not for this host")
            << 200 << kFullReply << false << true << "GST Fetch Error" << "Network error: …";
        // A silent service runs into the lookup's own timeout message.
        QTest::newRow("no answer")
            << 200 << kFullReply << true << false << "GST Fetch Error"
            << "Network error: The GST service did not answer in time.";
        // Replies that are not JSON, not an object or lack data share one message under a title
        // without "Error".
        QTest::newRow("not json") << 200 << QByteArray("<html>busy</html>") << false << false
                                  << "GST Fetch" << "Invalid response from GST API.";
        QTest::newRow("json array") << 200 << QByteArray("[1,2]") << false << false << "GST Fetch"
                                    << "Invalid response from GST API.";
        QTest::newRow("no data") << 200 << QByteArray(R"({"message":"quota exceeded"})") << false
                                 << false << "GST Fetch" << "Invalid response from GST API.";
        // With both names empty the reply counts as failed; the default party word is "customer".
        QTest::newRow("no names")
            << 200 << QByteArray(R"({"data":{"legal_name":"","trade_name":"","gstin":"X"}})")
            << false << false << "GST Fetch" << "Could not fetch customer details.";
    }
    void failuresWarnAndLeaveFieldsAlone()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(bool, wrongHostName);
        QFETCH(QString, title);
        QFETCH(QString, text);
        m_service->status = status;
        m_service->body = body;
        m_service->silent = silent;
        if (wrongHostName) // the certificate names localhost only
            writeConfig("key-1", QStringLiteral("127.0.0.1:%1").arg(m_service->port()));

        PromptRecorder prompts;
        Form form;
        if (silent)
            form.lookup->setTimeout(300);
        form.gst->setText("27AAPFU0939F1ZV");
        fetchAndWait(form);

        // Exactly one prompt, a warning, for each failure.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Warning);
        QCOMPARE(prompts.last().title, title);
        // A trailing "…" means a prefix: "Network error: …" is 16 characters, so the prompt must
        // match the first 15 and be at least 17 long.
        if (text.endsWith(QStringLiteral("…"))) {
            QVERIFY2(prompts.last().text.startsWith(text.chopped(1)), qPrintable(prompts.dump()));
            QVERIFY(prompts.last().text.size() > text.size());
        } else {
            QCOMPARE(prompts.last().text, text);
        }
        QCOMPARE(prompts.last().format, Qt::PlainText);
        verifyUntouched(form, "27AAPFU0939F1ZV");
        QVERIFY(form.fetch->isEnabled());
        QCOMPARE(form.fetch->text(), QString("Fetch"));
        // The handshake fails before any request is recorded, and the message names SSL.
        if (wrongHostName) { // refused at the handshake: nothing was sent
            QVERIFY2(prompts.last().text.contains("SSL"), qPrintable(prompts.dump()));
            QVERIFY(m_service->requests.isEmpty());
        }
    }

    void successFillsTheFormAndConfirms_data()
    {
        QTest::addColumn<bool>("challan");
        QTest::newRow("sales invoice") << false;
        QTest::newRow("delivery challan") << true;
    }
    void successFillsTheFormAndConfirms()
    {
        QFETCH(bool, challan);
        m_service->body = kFullReply;
        GstinLookup::Options options;
        if (challan) {
            // A challan asks about a supplier, requires TLS 1.2 and leaves the Type line out of
            // the confirmation.
            options.party = "supplier";
            options.requireTls12 = true;
            options.showType = false;
        }
        PromptRecorder prompts;
        Form form(options);
        form.gst->setText("27aapfu0939f1zv");
        fetchAndWait(form);

        // The trade name wins over the legal name and is put in the field as written, markup and
        // all.
        QCOMPARE(form.name->text(), QString("SHARMA <b>TRADERS</b>"));
        QCOMPARE(form.address->toPlainText(),
                 QString("12 MG Road Andheri Mumbai Maharashtra 400053"));
        // The GSTIN field is replaced with the upper-cased form.
        QCOMPARE(form.gst->text(), QString("27AAPFU0939F1ZV"));
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, PromptRequest::Information);
        QCOMPARE(prompts.last().title, QString("GST Verified"));
        QCOMPARE(prompts.last().format, Qt::PlainText);
        // The confirmation is parented to the form's window.
        QCOMPARE(prompts.last().parent, form.window);
        QString expected = "Name: SHARMA <b>TRADERS</b>\nLegal Name: RAVI KUMAR SHARMA\nStatus: Active";
        if (!challan)
            expected += "\nType: Regular";
        QCOMPARE(prompts.last().text, expected);

        // The supplier word on an empty answer.
        m_service->body = R"({"data":{}})";
        fetchAndWait(form);
        // An empty data object fails with the party word taken from the options.
        QCOMPARE(prompts.last().text, challan ? QString("Could not fetch supplier details.")
                                              : QString("Could not fetch customer details."));
    }

    // The service holds its answer until answerHeld, so the form is deleted while the request is
    // pending; the late answer must produce no prompt.
    void replyAfterTheWindowClosedIsDropped()
    {
        m_service->silent = true;
        m_service->body = kFullReply;
        PromptRecorder prompts;
        auto *form = new Form;
        form->gst->setText("27AAPFU0939F1ZV");
        form->lookup->fetch();
        // Deleting only after the request arrived makes sure a reply is really pending.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requests.size(), 1, 10000);
        delete form;
        m_service->answerHeld();
        // Gives the late answer time to arrive and be handled before prompts are counted.
        QTest::qWait(300);
        QCOMPARE(prompts.count(), 0);
    }

    void replyReading_data()
    {
        // parseReply is checked directly, without a service or a form.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("gstin");
        // name() falls back to the legal name when the trade name is empty.
        QTest::newRow("legal name when no trade name")
            << QByteArray(R"({"data":{"legal_name":"LEGAL CO","trade_name":"","gstin":"G"}})")
            << "LEGAL CO" << "" << "G";
        // Address parts are trimmed and joined with single spaces.
        QTest::newRow("street and pin only") << QByteArray(
            R"({"data":{"trade_name":"T","place_of_business_principal":{"address":{"street":" Ring Rd ","pin_code":"560001"}}}})")
                                             << "T" << "Ring Rd 560001" << "";
        // A pin code given as a number rather than a string is dropped from the address.
        QTest::newRow("pin as a number is left out") << QByteArray(
            R"({"data":{"trade_name":"T","place_of_business_principal":{"address":{"street":"S","pin_code":560001}}}})")
                                                     << "T" << "S" << "";
        QTest::newRow("members of other types count as empty") << QByteArray(
            R"({"data":{"trade_name":7,"legal_name":"L","gstin":["x"],"place_of_business_principal":"here"}})")
                                                               << "L" << "" << "";
        // Data that is no object still parses, with every field empty.
        QTest::newRow("data that is no object") << QByteArray(R"({"data":"none"})") << ""
                                                << "" << "";
    }
    void replyReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, gstin);
        const std::optional<GstinDetails> d = GstinLookup::parseReply(body);
        QVERIFY(d.has_value());
        QCOMPARE(d->name(), name);
        QCOMPARE(d->address, address);
        QCOMPARE(d->gstin, gstin);
    }

    // A reply without an address leaves the typed address in place, while the name is replaced.
    void addressLeftOutKeepsTheTypedOne()
    {
        m_service->body = R"({"data":{"legal_name":"ONLY LEGAL","gstin":"29ABCDE1234F1Z5"}})";
        PromptRecorder prompts;
        Form form;
        form.gst->setText("29ABCDE1234F1Z5");
        fetchAndWait(form);
        QCOMPARE(form.name->text(), QString("ONLY LEGAL"));
        QCOMPARE(form.address->toPlainText(), QString("TYPED ADDRESS"));
        QCOMPARE(form.gst->text(), QString("29ABCDE1234F1Z5"));
        // Missing status and type still get their lines, with nothing after the colon.
        QCOMPARE(prompts.last().text,
                 QString("Name: ONLY LEGAL\nLegal Name: ONLY LEGAL\nStatus: \nType: "));
    }
};

KORVANE_TEST(TestGstinLookup)
#include "tst_gstin_lookup.moc"
