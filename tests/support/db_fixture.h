#pragma once
// A fresh embedded main database, attached, with a few statements at hand.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/fresh_databases.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// The first column of the first row of a query, as an integer, read in a transaction of its own.
inline int firstInt(tdb::Database& db, const QString& sql)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(sql);
    q.exec();
    const int n = q.field(0).asInt();
    q.transaction().commit();
    return n;
}

// The first column of every row of a query, as texts, read in a transaction of its own.
inline QStringList firstColumn(tdb::Database& db, const QString& sql)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(sql);
    q.exec();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.field(0).asString();
    q.close();
    q.transaction().commit();
    return out;
}

// Every column of the first row of a query as texts ("null" for NULL), read
// in a transaction of its own; empty when there is no row.
inline QStringList firstRow(tdb::Database& db, const QString& sql)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(sql);
    q.exec();
    QStringList out;
    for (int i = 0; !q.eof() && i < q.fieldCount(); ++i)
        out << (q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asString());
    q.close();
    q.transaction().commit();
    return out;
}

// Statements in one committed transaction.
inline void runCommitted(tdb::Database& db, const QStringList& statements)
{
    tdb::Query q(db);
    q.transaction().start();
    for (const QString& s : statements) {
        q.setSql(s);
        q.exec();
    }
    q.transaction().commit();
}

// A change committed between a program's read and its write: `statements`
// run and commit in a transaction of their own when the next read-write
// transaction on the database starts, before it reads anything (read-only
// transactions pass them by). Once armed per database by
// installCommitAtNextWrite.
inline void installCommitAtNextWrite(tdb::Database& db)
{
    runCommitted(db, {QStringLiteral("create table commit_at_next_write (stmt varchar(2000))")});
    runCommitted(db, {QStringLiteral(
                          "create trigger commit_at_next_write on transaction start as "
                          "declare s varchar(2000); declare r integer; "
                          "begin "
                          "  if (rdb$get_context('USER_SESSION', 'commit_at_next_write') is null) then begin "
                          "    r = rdb$set_context('USER_SESSION', 'commit_at_next_write', '1'); "
                          "    begin "
                          "      in autonomous transaction do begin "
                          "        for select stmt from commit_at_next_write into :s do execute statement :s; "
                          "        delete from commit_at_next_write; "
                          "      end "
                          "      when any do begin end "
                          "    end "
                          "    r = rdb$set_context('USER_SESSION', 'commit_at_next_write', null); "
                          "  end "
                          "end")});
}
inline void commitAtNextWrite(tdb::Database& db, const QStringList& statements)
{
    tdb::Query q(db);
    q.transaction().start();
    for (const QString& s : statements) {
        q.setSql(QStringLiteral("insert into commit_at_next_write values (:s)"));
        q.setParam(QStringLiteral("s"), s);
        q.exec();
    }
    q.transaction().commit();
}

// Statements committed by another workstation: an attachment of its own to database.
inline void runElsewhere(const QString& database, const QStringList& statements)
{
    tdb::Database other;
    tdb::ConnectParams p;
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    other.connect(p);
    runCommitted(other, statements);
}

} // namespace testsupport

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
