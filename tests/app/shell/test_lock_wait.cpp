// Two workstations on the loopback server, one holding a row: the other's
// writers wait the deployment's lock time-out (1 s here), then fail with the
// lock-conflict message and leave nothing written.
#include "app/shell/wfdm.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/fresh_databases.h"
#include "support/program_sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using testsupport::FreshDatabases;

namespace {

tdb::ConnectParams serverParams(const QString& database)
{
    tdb::ConnectParams p;
    p.database = database;
    p.user = FreshDatabases::serverUser();
    p.password = FreshDatabases::serverPassword();
    return p;
}

int readNrv(tdb::Database& db, int id)
{
    // A read-only committed transaction sees only committed values, so the read does not wait on
    // the row that the other connection holds.
    tdb::Query q(db);
    q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
    q.setSql(QStringLiteral("select nrv from qver where id = :id"));
    q.setParam(0, id);
    q.exec();
    // A missing row gives -1.
    const int v = q.eof() ? -1 : q.field(0).asInt();
    q.transaction().commit();
    return v;
}

TEST(LockWait, WritersGiveUpAfterTheDeploymentTimeOutWithTheConflictMessage)
{
    if (FreshDatabases::serverPrefix().isEmpty())
        GTEST_SKIP() << "no test server (run scripts/test.sh)";
    // The sandbox starts without deployment settings and without databases, so the file written
    // just below is the only source of the lock time-out.
    testsupport::ProgramSandbox box({ .deploySettings = false, .databases = false });
    ASSERT_TRUE(box.ok());
    {
        // The block closes the file before the data module reads it at start-up.
        QFile deploy(box.beside(QStringLiteral("tandrel_deploy.ini")));
        ASSERT_TRUE(deploy.open(QIODevice::WriteOnly));
        deploy.write("[db]\nlock_timeout=1\n");
    }
    box.startDataModule<TWFDM>();
    // The data module took lock_timeout=1 from the deployment file as the default.
    EXPECT_EQ(tdb::defaultLockTimeout(), 1);

    FreshDatabases fresh;
    const QString name = fresh.copyMainToServer(QStringLiteral("lockwait.fdb"));
    ASSERT_FALSE(name.isEmpty());
    tdb::Database holder, other;
    holder.connect(serverParams(name));
    other.connect(serverParams(name));
    {
        // Row 2 is committed first, so the CommandSQL case has an unlocked row to change before it
        // meets row 1.
        tdb::Query setup(holder);
        setup.transaction().start();
        setup.setSql(QStringLiteral("insert into qver (id, nrv) values (2, 7)"));
        setup.exec();
        setup.transaction().commit();
    }

    // The first workstation changes row 1 and keeps its transaction open.
    tdb::Query hold(holder);
    // This transaction stays open until the rollback below, which keeps row 1 locked for every
    // case.
    hold.transaction().start();
    hold.setSql(QStringLiteral("update qver set nrv = 10 where id = 1"));
    hold.exec();

    struct Case {
        const char* writer;
        std::function<bool(tdb::Query&)> write;
    };
    const Case cases[] = {
        { "UpdateInt", [](tdb::Query& q) { return Vsys->myFib.UpdateInt(q, 1, "qver", "nrv", 20); } },
        { "DeleteRecords", [](tdb::Query& q) { return Vsys->myFib.DeleteRecords(q, 1, "qver"); } },
        { "InverseValue", [](tdb::Query& q) { return Vsys->myFib.InverseValue(q, 1, "qver", "nrv"); } },
        // Row 2 is changed before row 1 is met: the change goes back with the rest.
        { "CommandSQL", [](tdb::Query& q) {
              return Vsys->myFib.CommandSQL(q, "execute block as begin update qver set nrv = 30 where id = 2; "
                                               "update qver set nrv = 30 where id = 1; end");
          } },
    };
    // One query is reused for all cases, which relies on each failed write rolling its transaction
    // back.
    tdb::Query q(other);
    for (const Case& c : cases) {
        EXPECT_FALSE(c.write(q)) << c.writer;
        EXPECT_EQ(Vsys->myFib.lastError(), tdb::Error::lockConflictMessage()) << c.writer;
        EXPECT_EQ(q.transaction().currentOptions().timeoutSeconds, 1) << c.writer;
        EXPECT_FALSE(q.transaction().isActive()) << c.writer << ": rolled back";
    }

    hold.transaction().rollback();
    // After the holder's rollback, row 1 still holds its committed value 2, and row 2 still holds
    // 7, so the CommandSQL case's change to row 2 was undone.
    EXPECT_EQ(readNrv(other, 1), 2);
    EXPECT_EQ(readNrv(other, 2), 7);
    // Once the row is free the same writer goes through.
    EXPECT_TRUE(Vsys->myFib.UpdateInt(q, 1, "qver", "nrv", 20));
    // Reading through the other connection confirms that the update was committed.
    EXPECT_EQ(readNrv(holder, 1), 20);
}

} // namespace
