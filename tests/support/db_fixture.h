#pragma once
// A fresh embedded main database, attached, with a few statements at hand.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/fresh_databases.h"

#include <gtest/gtest.h>

class EmbeddedDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fresh.ok());
        tdb::ConnectParams p;
        p.database = fresh.mainPath();
        p.user = "SYSDBA";
        db.connect(p);
    }

    // Runs statements in one committed transaction.
    void run(std::initializer_list<const char*> statements)
    {
        tdb::Query q(db);
        q.transaction().start();
        for (const char* s : statements) {
            q.setSql(QString::fromUtf8(s));
            q.exec();
        }
        q.transaction().commit();
    }

    testsupport::FreshDatabases fresh;
    tdb::Database db;
};
