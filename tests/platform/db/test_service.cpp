// The engine's backup service, page info and statement types on real
// databases: embedded files and, when the test script runs one, the loopback
// server.
#include "platform/db/client.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/service.h"
#include "support/db_fixture.h"
#include "support/forked_child.h"
#include "support/fresh_databases.h"
#include "support/qstring_print.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ibase.h>

using namespace tdb;
using testsupport::FreshDatabases;

namespace {

ConnectParams embedded(const QString& path)
{
    ConnectParams p;
    p.database = path;
    p.user = "SYSDBA";
    return p;
}

void run(Database& db, const QStringList& statements) { testsupport::runCommitted(db, statements); }
int count(Database& db, const QString& sql) { return testsupport::firstInt(db, sql); }

} // namespace

// Each case splits a connection name into server and path at its first colon. A single letter
// before the colon, followed by a slash or backslash path, is a drive and gives "localhost". Any
// other prefix, with or without "/port", is the server, so "srv:C:\d\f.fdb" gives "srv" and
// "x:f.fdb" gives "x".
TEST(ServerPath, SplitsEmbeddedDrivePathsAndServerPrefixes)
{
    struct Case {
        const char* name;
        const char* server;
        const char* path;
    } cases[] = {
        {"/d/f.fdb", "", "/d/f.fdb"},
        {"f.fdb", "", "f.fdb"},
        {"C:\\d\\f.fdb", "localhost", "C:\\d\\f.fdb"},
        {"c:/d/f.fdb", "localhost", "c:/d/f.fdb"},
        {"srv:/d/f.fdb", "srv", "/d/f.fdb"},
        {"srv/3050:/d/f.fdb", "srv/3050", "/d/f.fdb"},
        {"localhost:/d/f.fdb", "localhost", "/d/f.fdb"},
        {"srv:C:\\d\\f.fdb", "srv", "C:\\d\\f.fdb"},
        {"x:f.fdb", "x", "f.fdb"},
    };
    for (const Case& c : cases) {
        const ServerPath got = splitServerPath(QString::fromUtf8(c.name));
        // The streamed name tells which of the cases failed.
        EXPECT_EQ(got.server, QString::fromUtf8(c.server)) << c.name;
        EXPECT_EQ(got.path, QString::fromUtf8(c.path)) << c.name;
    }
}

// In a child (the client's end runs once per process): a service nobody
// detaches, then the end. Runs before the engine is loaded in this process.
QByteArray serviceEndInChild()
{
    QByteArray out;
    // Kept on the heap so that its destructor runs only after shutdownClient, at the delete below,
    // rather than at the end of a scope.
    auto* svc = new Service;   // never freed, like the program's service objects
    svc->attach({QString(), "SYSDBA", QString()});
    // shutdownClient returns whether this call ended the client; the expected output needs
    // "first=yes".
    out += shutdownClient() ? "first=yes" : "first=no";
    // A service still alive across the end must report itself detached.
    out += svc->isAttached() ? " attached" : " detached";
    try {
        // An attach made after the end must throw Error, which the expected output records as
        // "attach=refused".
        Service late;
        late.attach({QString(), "SYSDBA", QString()});
        out += " attach=yes";
    } catch (const Error&) {
        out += " attach=refused";
    }
    delete svc;   // makes no client call after the end
    return out;
}

TEST(Service, TheClientsEndDetachesItAndRefusesANewOne)
{
    // The function runs in a separate process and its returned bytes come back as output, so
    // ending the client leaves the engine of this test process untouched.
    const auto r = testsupport::runInChild(serviceEndInChild);
    EXPECT_TRUE(r.exitedNormally);
    EXPECT_EQ(r.output.toStdString(), "first=yes detached attach=refused");
}

TEST(PageInfo, IsTheEnginesPageCountTimesPageSize)
{
    FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Database db;
    db.connect(embedded(fresh.mainPath()));
    run(db, {"create table grow (id integer, t varchar(2000))"});
    // Grow the file so that the count is not a template's constant.
    run(db, {"execute block as declare i integer = 0; begin while (i < 500) do begin "
             "insert into grow values (:i, lpad('', 2000, 'x')); i = i + 1; end end"});
    const Database::PageInfo info = db.pageInfo();
    // Both numbers come from the engine's own monitoring table, so pageInfo must agree with the
    // engine and not only with itself.
    EXPECT_EQ(info.pageSize, quint64(count(db, "select mon$page_size from mon$database")));
    EXPECT_EQ(info.allocated, quint64(count(db, "select mon$pages from mon$database")));
    EXPECT_EQ(info.bytes(), info.allocated * info.pageSize);
    // The file's size on disk equals allocated pages times page size, so allocated counts every
    // page of the file.
    EXPECT_EQ(info.bytes(), quint64(QFileInfo(fresh.mainPath()).size()));

    Database none;
    // A Database that was never connected throws Error instead of returning zeros.
    EXPECT_THROW(none.pageInfo(), Error);
}

TEST(StatementType, TellsDdlFromDml)
{
    FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Database db;
    db.connect(embedded(fresh.mainPath()));
    struct Case {
        const char* sql;
        unsigned type;
    } cases[] = {
        {"select 1 from rdb$database", isc_info_sql_stmt_select},
        {"update qver set nrv = nrv where id = 1", isc_info_sql_stmt_update},
        {"create table t1 (id integer)", isc_info_sql_stmt_ddl},
        {"alter table qver add x integer", isc_info_sql_stmt_ddl},
    };
    // The same query object is reused: each setSql replaces its statement, and statementType
    // returns the engine's type code, compared with the ibase.h constants. Every statement is left
    // uncommitted.
    Query q(db);
    q.transaction().start();
    for (const Case& c : cases) {
        q.setSql(c.sql);
        EXPECT_EQ(q.statementType(), c.type) << c.sql;
    }
    q.transaction().rollback();
}

// A backup taken while another transaction holds uncommitted rows restores
// to a database with exactly the committed ones.
TEST(Service, EmbeddedBackupAndRestoreKeepTheCommittedRows)
{
    FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Database db;
    db.connect(embedded(fresh.mainPath()));
    run(db, {"create table rows1 (id integer)"});
    run(db, {"insert into rows1 values (1)", "insert into rows1 values (2)"});
    Query pending(db);
    // This transaction stays open with row 3 inserted through the backup and the restore, and is
    // rolled back only afterwards.
    pending.transaction().start();
    pending.setSql("insert into rows1 values (3)");
    pending.exec();

    const QString gbk = fresh.folder() + "/kopia.gbk";
    QStringList lines;
    Service svc;
    svc.attach({QString(), "SYSDBA", QString()});
    // Progress lines reach the callback; more than ten lines are expected, and one of them must
    // name the table ROWS1.
    svc.backup(fresh.mainPath(), gbk, [&lines](const QString& l) { lines << l; });
    EXPECT_TRUE(QFileInfo(gbk).size() > 0);
    EXPECT_GT(lines.size(), 10);
    EXPECT_TRUE(lines.filter("ROWS1", Qt::CaseInsensitive).size() > 0) << lines.join('\n').toStdString();

    const QString copy = fresh.folder() + "/odtworzona.fdb";
    // false means no replacing; the copy does not exist yet, so the restore goes ahead.
    svc.restore(gbk, copy, false);
    pending.transaction().rollback();
    Database restored;
    restored.connect(embedded(copy));
    // Only ids 1 and 2 survive: a count of 2 and a sum of 3, where the uncommitted row would give
    // 3 and 6.
    EXPECT_EQ(count(restored, "select count(*) from rows1"), 2);
    EXPECT_EQ(count(restored, "select sum(id) from rows1"), 3);

    // Without replace an existing file is refused and stays as it was.
    const qint64 size = QFileInfo(copy).size();
    // The restored copy is closed before the second restore, so only the file's existence stands
    // in its way.
    restored.disconnect();
    EXPECT_THROW(svc.restore(gbk, copy, false), Error);
    EXPECT_EQ(QFileInfo(copy).size(), size);
}

TEST(Service, BackupOfAMissingDatabaseFails)
{
    FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    Service svc;
    svc.attach({QString(), "SYSDBA", QString()});
    QStringList lines;
    // The named file does not exist, so the backup throws Error.
    EXPECT_THROW(svc.backup(fresh.folder() + "/nie_ma.fdb", fresh.folder() + "/x.gbk",
                            [&lines](const QString& l) { lines << l; }),
                 Error);
    // The service stays usable for the next database.
    EXPECT_NO_THROW(svc.backup(fresh.mainPath(), fresh.folder() + "/y.gbk"));
    // The same attached service, without a progress callback, backs up the real file after the
    // failure.
    EXPECT_TRUE(QFile::exists(fresh.folder() + "/y.gbk"));
}

TEST(Service, ServerBackupWritesOnTheServersDisk)
{
    // The server prefix is set only when the test script started the loopback server.
    if (FreshDatabases::serverPrefix().isEmpty())
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    FreshDatabases fresh;
    // copyMainToServer returns a server-qualified name, which is split into the attach prefix and
    // the path on the server's side.
    const QString name = fresh.copyMainToServer("service.fdb");
    ASSERT_FALSE(name.isEmpty());
    const ServerPath where = splitServerPath(name);
    ASSERT_EQ(where.server, FreshDatabases::serverPrefix());
    Service svc;
    svc.attach({where.server, FreshDatabases::serverUser(), FreshDatabases::serverPassword()});
    // The backup path is the server's path; QFileInfo below reads it only because the loopback
    // server shares this machine's disk.
    const QString gbk = where.path + ".gbk";
    QStringList lines;
    svc.backup(where.path, gbk, [&lines](const QString& l) { lines << l; });
    EXPECT_GT(lines.size(), 10);
    EXPECT_TRUE(QFileInfo(gbk).size() > 0);
    svc.restore(gbk, where.path + ".restored", false);
    Database restored;
    ConnectParams p;
    // The restored copy is opened through the server again, as "server:path".
    p.database = where.server + ":" + where.path + ".restored";
    p.user = FreshDatabases::serverUser();
    p.password = FreshDatabases::serverPassword();
    restored.connect(p);
    EXPECT_EQ(count(restored, "select nrv from qver where id = 1") > 0, true);
    QFile::remove(gbk);

    Service wrong;
    // A wrong password is refused at attach time, before any backup call.
    EXPECT_THROW(wrong.attach({where.server, FreshDatabases::serverUser(), "zle-haslo"}), Error);
}
