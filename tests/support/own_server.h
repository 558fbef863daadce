#pragma once
// A private Firebird server of one test on a free loopback port, stopped and
// started by the test, so that the shared test server keeps running for the
// others. Started by the test script's server script
// (TANDREL_TEST_SERVER_SCRIPT); its database folder holds a copy of the main
// database template.
#include "platform/db/database.h"
#include "support/fresh_databases.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class OwnServer {
public:
    OwnServer() : port_(freePort()), password_(QStringLiteral("Own%1x%2").arg(getpid()).arg(port_))
    {
        script_ = qEnvironmentVariable("TANDREL_TEST_SERVER_SCRIPT");
    }
    ~OwnServer() { stop(); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // The test script ran: a server can be started.
    static bool available() { return !qEnvironmentVariableIsEmpty("TANDREL_TEST_SERVER_SCRIPT"); }

    bool start() { return run({QStringLiteral("start"), dir_.path() + "/srv", QString::number(port_), password_}); }
    void stop() { run({QStringLiteral("stop"), dir_.path() + "/srv"}); }
    // Stopped, then started again on the same folder and port.
    bool restart()
    {
        stop();
        return start();
    }
    // The main database template copied in as dbFile(), then the server started.
    bool startWithMainDatabase()
    {
        if (!QFile::copy(templateDir() + "/formy_db.fdb", dbFile()))
            return false;
        QFile::setPermissions(dbFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return start();
    }

    QString databaseName() const { return QStringLiteral("127.0.0.1/%1:%2/db.fdb").arg(port_).arg(dir_.path()); }
    QString dbFile() const { return dir_.path() + "/db.fdb"; }
    const QString& password() const { return password_; }
    int port() const { return port_; }
    // SYSDBA on databaseName().
    tdb::ConnectParams params() const
    {
        tdb::ConnectParams p;
        p.database = databaseName();
        p.user = QStringLiteral("SYSDBA");
        p.password = password_;
        return p;
    }

private:
    bool run(const QStringList& args) { return QProcess::execute(QStringLiteral("bash"), QStringList{script_} + args) == 0; }

    // A port the system hands out as free on the loopback address.
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        if (s >= 0)
            ::close(s);
        return port != 0 ? port : 20000 + int(getpid() % 9000);
    }

    QTemporaryDir dir_;
    QString script_;
    int port_;
    QString password_;
};

} // namespace testsupport
