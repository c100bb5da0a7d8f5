/*
 * Fills a party's fields from a GSTIN web service for one window. fetch checks the typed GSTIN,
 * builds the request from the config host and key, sends it and arms a single-shot timer. finish
 * runs on the reply's finished signal: it stops the timer, gives the button back, and either warns
 * or hands the parsed details to fill. m_reply is non-null exactly while a request runs and blocks
 * a second fetch. m_timedOut tells finish that the abort came from the timer.
 */
#include "common/gstinlookup.h"

#include "common/config.h"
#include "common/line_text.h"
#include "common/prompt.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace {
const QString kFetchTitle = QStringLiteral("GST Fetch");

// Every box shows outside text as it stands, never as rich text.
void warn(QWidget *parent, const QString &title, const QString &text)
{
    Prompt::warning(parent, title, text, Qt::PlainText);
}

// Writes into whichever of the three editor kinds the address field is; any other widget is left
// as it is.
void setAddressText(QWidget *field, const QString &text)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(field))
        rich->setPlainText(text);
    else if (auto *line = qobject_cast<QLineEdit *>(field))
        LineText::set(line, text);
}
} // namespace

// Without an injected manager the lookup makes its own as a child, and the timer is a child too,
// so both go when the lookup goes.
GstinLookup::GstinLookup(QWidget *window, QLineEdit *gstEdit, QLineEdit *nameEdit,
                         QWidget *address, QAbstractButton *fetchButton, const Options &options)
    : QObject(window), m_window(window), m_gstEdit(gstEdit), m_nameEdit(nameEdit),
      m_address(address), m_button(fetchButton), m_options(options),
      m_network(options.network ? options.network : new QNetworkAccessManager(this)),
      m_timer(new QTimer(this))
{
    // Started once per fetch and stopped by finish, so it fires only for a request still open.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A timeout arriving after finish has cleared the reply does nothing.
        if (!m_reply)
            return;
        // Set before the abort, so finish reports the timeout rather than the cancelled-operation
        // error that abort leaves on the reply.
        m_timedOut = true;
        m_reply->abort(); // finished follows, and with it the usual error path
    });
}

GstinLookup::GstinLookup(QWidget *window, QLineEdit *gstEdit, QLineEdit *nameEdit,
                         QWidget *address, QAbstractButton *fetchButton)
    : GstinLookup(window, gstEdit, nameEdit, address, fetchButton, Options())
{
}

GstinLookup::~GstinLookup()
{
    // The window is going: a late answer must not reach its half-destroyed fields.
    if (m_reply) {
        // Disconnected before the abort, so the finished signal that abort emits cannot run finish
        // on a lookup being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }
}

QString GstinLookup::defaultHost() { return QStringLiteral("gstin-lookup.example"); }

QString GstinLookup::normalisedGstin(const QString &typed)
{
    // Compiled once for all calls. Example: " 29abcde1234f1z5 " becomes "29ABCDE1234F1Z5", 15
    // characters, and is kept; "29ABC" gives empty text.
    static const QRegularExpression valid(QStringLiteral("^[0-9A-Z]{15}$"));
    const QString gstin = typed.trimmed().toUpper();
    return valid.match(gstin).hasMatch() ? gstin : QString();
}

std::optional<GstinDetails> GstinLookup::parseReply(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // Text that is not JSON parses to a null document, which is not an object, so it is refused
    // here too.
    if (!doc.isObject() || !doc.object().contains(QStringLiteral("data")))
        return std::nullopt;
    // A "data" that is not an object reads as an empty one: every field below comes out empty, and
    // finish then reports that the party could not be fetched.
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();

    GstinDetails d;
    d.legalName = data.value(QStringLiteral("legal_name")).toString();
    d.tradeName = data.value(QStringLiteral("trade_name")).toString();
    d.status = data.value(QStringLiteral("status")).toString();
    d.type = data.value(QStringLiteral("type")).toString();
    d.gstin = data.value(QStringLiteral("gstin")).toString();

    // Missing levels read as empty objects, so an absent address ends as empty text.
    const QJsonObject address = data.value(QStringLiteral("place_of_business_principal"))
                                    .toObject()
                                    .value(QStringLiteral("address"))
                                    .toObject();
    QStringList parts;
    // Parts are taken in this fixed order and blank ones are dropped: door "12", street "  " and
    // district "Pune" give "12 Pune".
    for (const char *member :
         {"door_num", "building_name", "street", "location", "district", "state", "pin_code"}) {
        const QString part = address.value(QLatin1String(member)).toString().trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    d.address = parts.join(QLatin1Char(' '));
    return d;
}

void GstinLookup::fetch()
{
    // A click while a lookup runs, or after the GSTIN field was destroyed, is ignored.
    if (m_reply || !m_gstEdit)
        return;
    // Only a well-formed GSTIN goes into the URL, so typed text cannot change the request.
    const QString gstin = normalisedGstin(m_gstEdit->text());
    if (gstin.isEmpty()) {
        warn(m_window, kFetchTitle, QStringLiteral("Please enter a valid 15-digit GSTIN."));
        return;
    }

    // The button stays disabled until finish restores it, whatever the outcome.
    if (m_button) {
        m_button->setEnabled(false);
        m_button->setText(QStringLiteral("Fetching..."));
    }

    const QString key = Config::value(QStringLiteral("GST/rapidapi_key")).toString();
    const QString host =
        Config::value(QStringLiteral("GST/rapidapi_host"), defaultHost()).toString();

    QNetworkRequest request(QUrl(QStringLiteral("https://") + host + QStringLiteral("/v1/gstin/") +
                                     gstin + QStringLiteral("/details"),
                                 QUrl::TolerantMode));
    request.setRawHeader("x-rapidapi-host", host.toUtf8());
    // Sent even when empty (a null value would drop the header).
    QByteArray keyHeader = key.toUtf8();
    if (keyHeader.isNull())
        keyHeader = QByteArray("");
    request.setRawHeader("x-rapidapi-key", keyHeader);
    // Only windows that ask for it restrict the protocol; the others keep the request's default
    // TLS settings.
    if (m_options.requireTls12) {
        QSslConfiguration tls = request.sslConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        request.setSslConfiguration(tls);
    }

    // Reset for each request, so an earlier timeout cannot mark this one.
    m_timedOut = false;
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &GstinLookup::finish);
    // The timer spans the whole request, from sending to the finished signal.
    m_timer->start(m_timeoutMs);
}

void GstinLookup::finish()
{
    // Stopped first, so the timeout cannot fire for a reply handled here.
    m_timer->stop();
    QNetworkReply *reply = m_reply;
    // Cleared before any box is shown, so busy() is false and the next fetch is accepted from here
    // on.
    m_reply = nullptr;
    if (!reply)
        return;
    // Deleted later because this runs inside the reply's own signal.
    reply->deleteLater();

    if (m_button) {
        m_button->setEnabled(true);
        m_button->setText(QStringLiteral("Fetch"));
    }

    // The timeout is tested first, since an aborted reply also carries an error.
    if (m_timedOut || reply->error() != QNetworkReply::NoError) {
        const QString why = m_timedOut ? QStringLiteral("The GST service did not answer in time.")
                                       : reply->errorString();
        warn(m_window, QStringLiteral("GST Fetch Error"), QStringLiteral("Network error: ") + why);
        return;
    }

    const std::optional<GstinDetails> details = parseReply(reply->readAll());
    if (!details) {
        warn(m_window, kFetchTitle, QStringLiteral("Invalid response from GST API."));
        return;
    }
    // A reply with neither trade nor legal name counts as not found; with party "supplier" the box
    // says "Could not fetch supplier details."
    if (details->name().isEmpty()) {
        warn(m_window, kFetchTitle,
             QStringLiteral("Could not fetch %1 details.").arg(m_options.party));
        return;
    }
    fill(*details);
}

void GstinLookup::fill(const GstinDetails &d)
{
    // Each field is written only while it still exists. An empty service address leaves the typed
    // one, and the GSTIN field takes the service's form of the number.
    if (m_nameEdit)
        LineText::set(m_nameEdit, d.name());
    if (m_address && !d.address.isEmpty())
        setAddressText(m_address, d.address);
    if (m_gstEdit)
        LineText::set(m_gstEdit, d.gstin);

    // Name falls back to the legal name, so the first two lines can repeat it.
    QString text = QStringLiteral("Name: %1\nLegal Name: %2\nStatus: %3")
                       .arg(d.name(), d.legalName, d.status);
    if (m_options.showType)
        text += QStringLiteral("\nType: ") + d.type;
    Prompt::information(m_window, QStringLiteral("GST Verified"), text, Qt::PlainText);
}
