#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QString>

class QSslSocket;

// A stand-in for the GSTIN service: HTTPS on localhost with a certificate
// made for the test run, recording each request and giving one scripted
// answer. The program keeps its full certificate checks: start() only adds
// the test's certificate to the default TLS configuration's authorities.
class FakeGstService : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // lower-case names
    };

    QList<Request> requests;
    int status = 200;
    QByteArray body;
    bool silent = false; // keep the connection open and answer nothing

    // Listens on localhost; false when no certificate could be made or no
    // port opened (the reason goes to the test log).
    bool start();
    quint16 port() const { return m_server.serverPort(); }
    // "localhost:<port>", the value of GST/rapidapi_host that reaches it.
    QString host() const;

    // Answers the requests held back while silent.
    void answerHeld();

private:
    void accept(QSslSocket *socket);
    void respond(QSslSocket *socket);

    QSslServer m_server;
    QHash<QSslSocket *, QByteArray> m_buffers;
    QList<QPointer<QSslSocket>> m_held;
};
