// The layer against a Firebird server on a loopback port: two attachments on
// one row, and a server that goes away mid-session.
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/fresh_databases.h"
#include "support/own_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace tdb;
using testsupport::FreshDatabases;
using testsupport::OwnServer;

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

TEST(ServerMode, LostConnectionIsReportedAndReconnected)
{
    if (FreshDatabases::serverPrefix().isEmpty() || qEnvironmentVariableIsEmpty("TANDREL_TEST_SERVER_SCRIPT"))
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    OwnServer server;
    ASSERT_TRUE(server.startWithMainDatabase());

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

// A server restart with cursors, statements and transactions open on the old
// attachment, and a reconnect tried while the server is still down: the old
// handles are forgotten, the same objects work on the new attachment, and
// closing them does not touch what the client freed.
TEST(ServerMode, HandlesOfAGivenUpAttachmentAreForgotten)
{
    if (FreshDatabases::serverPrefix().isEmpty() || qEnvironmentVariableIsEmpty("TANDREL_TEST_SERVER_SCRIPT"))
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    OwnServer server;
    ASSERT_TRUE(server.startWithMainDatabase());

    Database db;
    CONNECT_OR_SKIP(db, serverParams(server.databaseName(), server.password()));
    db.setAutoReconnect(true);
    const QString many = "select rdb$relation_name from rdb$relations";
    Query cursor(db);
    Transaction shared(db);
    DataSet ds(db), dsShared(db, shared);
    auto openAll = [&] {
        cursor.transaction().rollbackQuietly();
        shared.rollbackQuietly();
        cursor.transaction().start();
        cursor.setSql(many);
        cursor.exec();
        ds.setSql(many);
        ds.open(1);
        shared.start();
        dsShared.setSql(many);
        dsShared.open(1);
        ASSERT_TRUE(cursor.isOpen() && ds.canFetchMore() && dsShared.canFetchMore());
    };
    openAll();

    server.stop();
    Query probe(db);
    EXPECT_THROW(readNrv(probe), Error);
    EXPECT_TRUE(db.connectionLost());
    probe.transaction().rollbackQuietly();
    // The automatic reconnect meets the server still down: the old attachment is given up all the same.
    EXPECT_THROW(probe.transaction().start(), Error);
    EXPECT_FALSE(db.isConnected());

    ASSERT_TRUE(server.start());
    EXPECT_EQ(readNrv(probe), 2);
    // New cursors take the client's memory the old ones had.
    std::vector<std::unique_ptr<Query>> churn;
    for (int i = 0; i < 200; ++i) {
        churn.push_back(std::make_unique<Query>(db));
        churn.back()->transaction().start();
        churn.back()->setSql(many);
        churn.back()->exec();
    }
    EXPECT_FALSE(shared.isActive());
    cursor.close();
    ds.close();
    dsShared.close();
    openAll();
    cursor.next();
    EXPECT_FALSE(cursor.field(0).asString().isEmpty());
    EXPECT_GT(ds.fetchMore(5), 0);
    ds.close();
    shared.commit();

    // Left open across a second restart, they are closed by their destructors.
    openAll();
    ASSERT_TRUE(server.restart());
    EXPECT_EQ(readNrv(probe), 2);
}

// A data set's memo read after another attachment saved the row and the
// engine had the chance to collect the old version: the row's own blob.
TEST(ServerMode, AMemoFetchedBeforeAnotherSaveStaysReadable)
{
    if (FreshDatabases::serverPrefix().isEmpty())
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    FreshDatabases fresh;
    const QString name = fresh.copyMainToServer("memo.fdb");
    ASSERT_FALSE(name.isEmpty());
    Database a, b;
    CONNECT_OR_SKIP(a, serverParams(name, FreshDatabases::serverPassword()));
    b.connect(serverParams(name, FreshDatabases::serverPassword()));
    auto run = [](Database& db, const QString& sql) {
        Query q(db);
        q.transaction().start();
        q.setSql(sql);
        q.exec();
        q.transaction().commit();
    };
    run(a, "create table notes (id integer not null primary key, memo blob sub_type text, pic blob)");
    run(a, "insert into notes values (1, 'stara uwaga', x'0102')");

    DataSet ds(a);
    ds.setSql("select id, memo, pic from notes where id = :id");
    ds.query().setParam("id", 1);
    ds.open(1);
    ASSERT_EQ(ds.rowCount(), 1);

    run(b, "update notes set memo = 'nowa uwaga', pic = x'0304' where id = 1");
    // Reads of the row that let the engine collect the old version.
    for (int i = 0; i < 3; ++i) {
        Query q(b);
        q.transaction().start();
        q.setSql("select memo from notes where id = 1");
        q.exec();
        EXPECT_EQ(q.field(0).asString(), "nowa uwaga");
        q.transaction().commit();
    }
    EXPECT_EQ(ds.field(0, "memo").asString(), "stara uwaga");
    EXPECT_EQ(ds.field(0, "pic").asBytes(), QByteArray("\x01\x02", 2));
    ds.refresh();
    EXPECT_EQ(ds.field(0, "memo").asString(), "nowa uwaga");
    EXPECT_EQ(ds.transaction().currentOptions().access, Access::ReadOnly);
}
