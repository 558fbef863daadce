// The user check of scripts/run.sh (scripts/has_users.sh): a new main
// database holds no user, one with a user does, and a file that is no
// database is an error, not an empty database.
#include "script_run.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/fresh_databases.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

ScriptRun hasUsers(const QString& database)
{
    return runScript(QStringLiteral("has_users.sh"), {database});
}

void run(const QString& database, const QString& sql)
{
    tdb::Database db;
    db.connect({database, QStringLiteral("SYSDBA"), QString(), 3});
    tdb::Transaction tra(db);
    tra.start();
    tdb::Query q(db, tra);
    q.setSql(sql);
    q.exec();
    tra.commit();
}

} // namespace

TEST(HasUsers, FreshDatabaseHasNoneAndOneUserIsEnough)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    const ScriptRun none = hasUsers(fresh.mainPath());
    EXPECT_EQ(none.code, 1) << none.output.toStdString();
    EXPECT_TRUE(none.output.isEmpty()) << none.output.toStdString();

    // The first administrator as tandrel_adduser makes him: no first name.
    run(fresh.mainPath(), QStringLiteral("insert into ln_users (nazwisko, imie, profil, pass, status) "
                                         "values ('Admin', '', 0, 'x', 0)"));
    const ScriptRun one = hasUsers(fresh.mainPath());
    EXPECT_EQ(one.code, 0) << one.output.toStdString();
    EXPECT_TRUE(one.output.isEmpty()) << one.output.toStdString();
}

TEST(HasUsers, WhatCannotBeReadIsAnErrorNamingTheFile)
{
    testsupport::FreshDatabases fresh;
    ASSERT_TRUE(fresh.ok());
    const QString notADatabase = fresh.folder() + QStringLiteral("/notes.fdb");
    QFile f(notADatabase);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database\n");
    f.close();
    for (const QString& path : {notADatabase, fresh.folder() + QStringLiteral("/missing.fdb"), fresh.photoPath()}) {
        SCOPED_TRACE(path.toStdString());
        const ScriptRun r = hasUsers(path);
        EXPECT_EQ(r.code, 2) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(path)) << r.output.toStdString();
    }
}
