#pragma once
// Seams of the web tests: the embedded browser's set-up and a loopback HTTP
// server that serves fixed pages.
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace testsupport {

// Chromium refuses to start as root with its sandbox: a web test's own
// set-up turns the sandbox off for its process when it runs as root.
void prepareWebEngine();

// Answers GET requests on 127.0.0.1 with the page stored for the path
// (text/html, UTF-8), 404 for any other path.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    LoopbackHttpServer();
    bool listening() const { return server_.isListening(); }
    void setPage(const QString& path, const QString& html) { pages_[path] = html; }
    QUrl url(const QString& path) const;
    // The request paths in the order they came (query included), but the
    // browser's own requests of "/favicon.ico".
    QStringList requested;
    // A port nothing listens on.
    static quint16 closedPort();

signals:
    void served(const QString& path);

private:
    void answer(class QTcpSocket* socket);
    QTcpServer server_;
    QHash<QString, QString> pages_;
};

} // namespace testsupport
