// Which route a plain path takes: the in-process engine for a file it may
// open, whatever the password, unless the file's own entry in databases.conf
// lists the server first; a file a server holds open goes through that
// server on this computer, which checks the password. The client of this
// process reads the configuration of the test's own server (its loopback port),
// so this executable runs nothing else.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/own_server.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tdb;
using testsupport::OwnServer;

namespace {

ConnectParams sysdba(const QString& database, const QString& password)
{
    ConnectParams p;
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = password;
    return p;
}

// The attachment's network protocol: empty for the in-process engine.
QString protocolOf(Database& db)
{
    Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral("select coalesce(mon$remote_protocol, '') from mon$attachments"
                            " where mon$attachment_id = current_connection"));
    q.exec();
    const QString protocol = q.field(0).asString().trimmed();
    q.close();
    q.transaction().commit();
    return protocol;
}

TEST(LocalRoute, EngineForAFreeFileTheServerForAHeldOne)
{
    if (!OwnServer::available())
        GTEST_SKIP() << "TANDREL_TEST_SERVER_SCRIPT is not set";
    OwnServer server;
    ASSERT_TRUE(server.startWithMainDatabase());
    // Before the client's first call: its configuration is the server's.
    QTemporaryDir spare;
    ASSERT_TRUE(spare.isValid());
    const QString root = QFileInfo(server.dbFile()).absolutePath() + QStringLiteral("/srv/root");
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("/firebird.conf")));
    qputenv("FIREBIRD", QFile::encodeName(root));
    const QString freeFile = spare.filePath(QStringLiteral("free.fdb"));
    const QString aliasedFile = spare.filePath(QStringLiteral("aliased.fdb"));
    for (const QString& file : {freeFile, aliasedFile}) {
        ASSERT_TRUE(QFile::copy(server.dbFile(), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A free file whose own entry (found by its path) puts the server first.
    QFile aliases(root + QStringLiteral("/databases.conf"));
    ASSERT_TRUE(aliases.open(QIODevice::Append));
    aliases.write("server_first = " + QFile::encodeName(aliasedFile) + "\n{\n  Providers = Loopback, Engine12\n}\n");
    aliases.close();

    // A file no one holds: the engine opens it and checks no password.
    for (const QString& password : {server.password(), QStringLiteral("wrong"), QString()}) {
        Database db;
        db.connect(sysdba(freeFile, password));
        EXPECT_EQ(protocolOf(db), QString()) << password.toStdString();
    }
    {
        Database db;
        db.connect(sysdba(aliasedFile, server.password()));
        EXPECT_FALSE(protocolOf(db).isEmpty());
    }

    // The server's file, held open by a station on the server.
    Database station;
    station.connect(server.params());
    {
        Database db;
        db.connect(sysdba(server.dbFile(), server.password()));
        EXPECT_FALSE(protocolOf(db).isEmpty());
    }
    for (const QString& password : {QStringLiteral("wrong"), QString()}) {
        Database db;
        EXPECT_THROW(db.connect(sysdba(server.dbFile(), password)), Error) << password.toStdString();
        EXPECT_FALSE(db.isConnected());
    }
}

} // namespace
