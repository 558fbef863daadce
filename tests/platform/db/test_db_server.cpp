// The layer against a Firebird server on a loopback port: two attachments on
// one row, and a server that goes away mid-session.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/fresh_databases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>
#include <unistd.h>

using namespace tdb;
using testsupport::FreshDatabases;

namespace {

ConnectParams serverParams(const QString& database, const QString& password)
{
    ConnectParams p;
    p.database = database;
    p.user = FreshDatabases::serverUser();
    p.password = password;
    return p;
}

// A server without its character-set module cannot serve WIN1250 at all; that
// is a fault of the server's set-up, told apart from the layer's.
bool connectOrSkip(Database& db, const ConnectParams& p, QString* why)
{
    try {
        db.connect(p);
        return true;
    } catch (const Error& e) {
        if (!e.hasCode(isc_charset_not_found))
            throw;
        *why = "the test server has no WIN1250 (its intl module is not loaded): " + e.message();
        return false;
    }
}

#define CONNECT_OR_SKIP(db, params)                                         \
    do {                                                                    \
        QString why;                                                        \
        if (!connectOrSkip(db, params, &why))                               \
            GTEST_SKIP() << why.toStdString();                              \
    } while (0)

int readNrv(Query& q)
{
    q.transaction().start();
    q.setSql("select nrv from qver where id = 1");
    q.exec();
    const int v = q.field(0).asInt();
    q.transaction().commit();
    return v;
}

} // namespace

TEST(ServerMode, SecondWriterWithNoWaitGetsAConflictAndNothingIsLost)
{
    if (FreshDatabases::serverPrefix().isEmpty())
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    FreshDatabases fresh;
    const QString name = fresh.copyMainToServer("conflict.fdb");
    ASSERT_FALSE(name.isEmpty());
    Database a, b;
    CONNECT_OR_SKIP(a, serverParams(name, FreshDatabases::serverPassword()));
    b.connect(serverParams(name, FreshDatabases::serverPassword()));

    Query qa(a), qb(b);
    qa.transaction().start();
    qa.setSql("update qver set nrv = 10 where id = 1");
    qa.exec();

    TransactionOptions nowait;
    nowait.lock = LockResolution::NoWait;
    qb.transaction().start(nowait);
    qb.setSql("update qver set nrv = 20 where id = 1");
    try {
        qb.exec();
        FAIL() << "the second writer was not refused";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        EXPECT_NE(e.code(), 0);
        EXPECT_FALSE(e.sqlState().isEmpty());
        EXPECT_FALSE(e.isConnectionLost());
    }
    qb.transaction().rollback();
    qa.transaction().commit();

    EXPECT_EQ(readNrv(qb), 10);
    qb.transaction().start(nowait);
    qb.setSql("update qver set nrv = nrv + 1 where id = 1");
    qb.exec();
    qb.transaction().commit();
    EXPECT_EQ(readNrv(qa), 11);
}

// A private server of this test, so that the shared one keeps running for the others.
class OwnServer {
public:
    OwnServer() : port_(20000 + int(getpid() % 9000)), password_("Pw" + QString::number(getpid()))
    {
        script_ = qEnvironmentVariable("TANDREL_TEST_SERVER_SCRIPT");
    }
    ~OwnServer() { stop(); }
    bool start() { return QProcess::execute("bash", {script_, "start", dir_.path() + "/srv", QString::number(port_), password_}) == 0; }
    void stop() { QProcess::execute("bash", {script_, "stop", dir_.path() + "/srv"}); }
    QString databaseName() const { return QStringLiteral("127.0.0.1/%1:%2/db.fdb").arg(port_).arg(dir_.path()); }
    QString dbFile() const { return dir_.path() + "/db.fdb"; }
    const QString& password() const { return password_; }

private:
    QTemporaryDir dir_;
    QString script_;
    int port_;
    QString password_;
};

TEST(ServerMode, LostConnectionIsReportedAndReconnected)
{
    if (FreshDatabases::serverPrefix().isEmpty() || qEnvironmentVariableIsEmpty("TANDREL_TEST_SERVER_SCRIPT"))
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    OwnServer server;
    ASSERT_TRUE(QFile::copy(testsupport::templateDir() + "/formy_db.fdb", server.dbFile()));
    QFile::setPermissions(server.dbFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(server.start());

    Database db;
    int lostCalls = 0;
    db.setLostHandler([&] { ++lostCalls; });
    CONNECT_OR_SKIP(db, serverParams(server.databaseName(), server.password()));
    Query q(db);
    EXPECT_EQ(readNrv(q), 2);

    server.stop();
    try {
        readNrv(q);
        FAIL() << "a stopped server answered";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
    }
    EXPECT_TRUE(db.connectionLost());
    EXPECT_EQ(lostCalls, 1);
    EXPECT_FALSE(db.ping());
    q.transaction().rollbackQuietly();

    ASSERT_TRUE(server.start());
    db.reconnect();
    EXPECT_FALSE(db.connectionLost());
    EXPECT_EQ(readNrv(q), 2);

    // With automatic reconnection the next transaction start reconnects by itself.
    server.stop();
    EXPECT_FALSE(db.ping());
    ASSERT_TRUE(server.start());
    db.setAutoReconnect(true);
    EXPECT_EQ(readNrv(q), 2);
    EXPECT_EQ(lostCalls, 2);
}
