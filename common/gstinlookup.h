#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QWidget;

// What the GSTIN service says about one registration.
struct GstinDetails {
    QString legalName;
    QString tradeName;
    QString status;
    QString type;
    QString gstin;
    QString address; // the principal place of business, non-empty parts joined by one blank

    // The trade name, or the legal name when the firm has none.
    QString name() const { return tradeName.isEmpty() ? legalName : tradeName; }
};

// Fills a party's name, address and GSTIN from the GSTIN lookup service for
// one document window. It belongs to the window (a child of it), so a lookup
// still under way when the window goes is aborted with it and fills nothing.
//
// config.ini, read at every lookup: "GST/rapidapi_host" (the service's host,
// default defaultHost()) and "GST/rapidapi_key" (its key, default empty).
class GstinLookup : public QObject {
    Q_OBJECT

public:
    // How the windows' lookups differ.
    struct Options {
        QString party = QStringLiteral("customer"); // in "Could not fetch <party> details."
        bool requireTls12 = false;                  // refuse anything older than TLS 1.2
        bool showType = true;                       // the "Type:" line of "GST Verified"
        // The window's own network access manager, when it keeps one; none:
        // the lookup makes its own.
        QNetworkAccessManager *network = nullptr;
    };

    // `address` is a QPlainTextEdit, QTextEdit or QLineEdit.
    GstinLookup(QWidget *window, QLineEdit *gstEdit, QLineEdit *nameEdit, QWidget *address,
                QAbstractButton *fetchButton, const Options &options);
    GstinLookup(QWidget *window, QLineEdit *gstEdit, QLineEdit *nameEdit, QWidget *address,
                QAbstractButton *fetchButton);
    ~GstinLookup() override;

    // One click of the Fetch button: checks the typed GSTIN and sends the request.
    void fetch();
    bool busy() const { return m_reply != nullptr; }

    // A request that gets no answer in this time ends as a network error.
    static constexpr int DefaultTimeoutMs = 30000;
    void setTimeout(int ms) { m_timeoutMs = ms; }

    static QString defaultHost();
    // The GSTIN to send: the typed text trimmed and upper-cased, or empty when
    // that is not 15 characters of 0-9 and A-Z.
    static QString normalisedGstin(const QString &typed);
    // The reply body read; nothing when it is no JSON object or has no "data".
    static std::optional<GstinDetails> parseReply(const QByteArray &body);

private:
    void finish();
    void fill(const GstinDetails &details);

    QWidget *m_window;
    QPointer<QLineEdit> m_gstEdit;
    QPointer<QLineEdit> m_nameEdit;
    QPointer<QWidget> m_address;
    QPointer<QAbstractButton> m_button;
    Options m_options;
    QNetworkAccessManager *m_network;
    QTimer *m_timer;
    QNetworkReply *m_reply = nullptr;
    bool m_timedOut = false;
    int m_timeoutMs = DefaultTimeoutMs;
};
