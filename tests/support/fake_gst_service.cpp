/*
 * Serves scripted HTTPS answers on localhost for tests. A certificate made once per run with
 * openssl is added to the default TLS authorities and is also the server's identity. After start()
 * listens, each accepted socket buffers bytes until the blank line that ends the headers, then
 * parses the method, path and lower-cased headers into requests. It then either answers at once
 * with status and body or, while silent is set, holds the socket until answerHeld().
 */
#include "support/fake_gst_service.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {
struct TestCertificate {
    QSslCertificate cert;
    QSslKey key;
    bool ok = false;
};

// Made once per test run with openssl, for localhost only, and trusted by
// the default TLS configuration from then on.
const TestCertificate &testCertificate()
{
    // A static initialised by a lambda runs once per process; a failure is kept too, so every
    // later start() returns false without trying again.
    static const TestCertificate made = [] {
        TestCertificate c;
        if (!QSslSocket::supportsSsl()) {
            qWarning("FakeGstService: no TLS support");
            return c;
        }
        QTemporaryDir dir;
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                  "key.pem", "-out", "cert.pem", "-days", "2", "-subj",
                                  "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"});
        // openssl gets up to a minute; a timeout or a nonzero exit leaves ok false, with its error
        // output in the log.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            qWarning() << "FakeGstService: openssl failed" << openssl.readAllStandardError();
            return c;
        }
        const QList<QSslCertificate> certs = QSslCertificate::fromPath(dir.filePath("cert.pem"));
        QFile keyFile(dir.filePath("key.pem"));
        if (certs.size() != 1 || !keyFile.open(QIODevice::ReadOnly))
            return c;
        c.cert = certs.first();
        c.key = QSslKey(&keyFile, QSsl::Rsa);
        c.ok = !c.key.isNull();
        if (c.ok) {
            // Changing the default configuration makes every later client socket in the process
            // trust this certificate.
            QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
            trusted.addCaCertificate(c.cert);
            QSslConfiguration::setDefaultConfiguration(trusted);
        }
        return c;
    }();
    return made;
}
} // namespace

bool FakeGstService::start()
{
    const TestCertificate &c = testCertificate();
    if (!c.ok)
        return false;
    // Built from the default configuration after the trust was added, then given the certificate
    // and key as its own identity.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(c.cert);
    tls.setPrivateKey(c.key);
    m_server.setSslConfiguration(tls);
    // One signal may stand for several ready sockets, so the loop drains them all; QSslServer
    // hands out QSslSocket objects.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (m_server.hasPendingConnections())
            accept(static_cast<QSslSocket *>(m_server.nextPendingConnection()));
    });
    return m_server.listen(QHostAddress::LocalHost);
}

QString FakeGstService::host() const { return QStringLiteral("localhost:%1").arg(port()); }

void FakeGstService::answerHeld()
{
    // A held socket that was deleted reads as null through its QPointer and is skipped.
    for (QSslSocket *s : std::as_const(m_held))
        if (s)
            respond(s);
    m_held.clear();
}

void FakeGstService::accept(QSslSocket *socket)
{
    // Parenting to the service makes it own the socket and delete it with itself.
    socket->setParent(this);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // For example, headers that arrive in two reads: the first read lacks "\r\n\r\n", so it
        // returns and the bytes wait in the buffer.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at '\n' leaves a '\r' on each line; trimmed() removes it.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        Request r;
        // value() gives an empty array when the request line has fewer parts.
        r.method = first.value(0);
        r.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // colon > 0 skips lines with no colon and lines that start with one.
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                 lines[i].mid(colon + 1).trimmed());
        }
        requests << r;
        // Any body bytes after the headers are dropped with the buffer.
        buffer.clear();
        if (silent)
            m_held << socket;
        else
            respond(socket);
    });
}

void FakeGstService::respond(QSslSocket *socket)
{
    // Content-Length is the scripted body's size; "Connection: close" and disconnectFromHost end
    // the exchange once the write is flushed.
    socket->write("HTTP/1.1 " + QByteArray::number(status) +
                  " Scripted\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}
