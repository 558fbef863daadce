/*
 * Serves fixed HTML pages from a loopback TCP server and prepares the embedded browser for runs as
 * root. Each accepted socket sends every readyRead to answer, which gathers the request head,
 * records its path, writes one whole reply and disconnects; the socket deletes itself once
 * disconnected, and served fires after each reply.
 */
#include "support/web_support.h"

#include <QTcpSocket>

#include <unistd.h>

namespace testsupport {

void prepareWebEngine()
{
    // An effective user id of 0 is root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

LoopbackHttpServer::LoopbackHttpServer()
{
    // No port is given, so the system picks a free one, which url reads back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

quint16 LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The port was free a moment ago and is released here, so this process no longer listens on
    // it.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::answer(QTcpSocket* s)
{
    // The request head may come in pieces: it is kept on the socket until complete.
    QByteArray head = s->property("head").toByteArray() + s->readAll();
    if (!head.contains("\r\n\r\n")) {
        s->setProperty("head", head);
        return;
    }
    s->setProperty("head", QByteArray());
    // For "GET /a?x=1 HTTP/1.1" the second word "/a?x=1" is recorded, and "/a", cut at "?", picks
    // the page.
    const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = line.size() > 1 ? QString::fromUtf8(line[1]) : QString();
    if (path != QLatin1String("/favicon.ico"))
        requested << path;
    const QString plain = path.section(QLatin1Char('?'), 0, 0);
    const bool known = pages_.contains(plain);
    const QByteArray body = known ? pages_.value(plain).toUtf8() : QByteArrayLiteral("not found");
    QByteArray reply = known ? QByteArrayLiteral("HTTP/1.1 200 OK\r\n") : QByteArrayLiteral("HTTP/1.1 404 Not Found\r\n");
    reply += "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    s->write(reply);
    s->disconnectFromHost();
    emit served(path);
}

} // namespace testsupport
