// The guarded write of one row, with two workstations on one database: on
// the loopback test server when the test script runs one, else two
// attachments of an embedded file.
#include "framework/util/rowguard.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "support/fresh_databases.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Opens two connections, here and there, to one database. It uses the server copy when
// copyMainToServer gives a path, else the embedded main file as SYSDBA. A committed row id 2 in
// formy is the row each test writes.
class RowGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fresh.ok());
        tdb::ConnectParams p;
        p.database = fresh.copyMainToServer("rowguard.fdb");
        if (p.database.isEmpty()) {
            p.database = fresh.mainPath();
            p.user = QStringLiteral("SYSDBA");
        } else {
            p.user = FreshDatabases::serverUser();
            p.password = FreshDatabases::serverPassword();
        }
        here.connect(p);
        there.connect(p);
        runCommitted(here, {QStringLiteral("insert into formy (id, nazwa, kod1, gniazd, tworzywo1, masa) "
                                           "values (2, 'Kubek', 'K-2', 4, 'PP', null)")});
    }

    // The guard on here, in a transaction of its own committed when written.
    rowguard::Result save(const std::vector<rowguard::Change>& changes, tdb::TransactionOptions o = {})
    {
        tdb::Query q(here);
        q.transaction().start(o);
        // A Written result is committed; any other outcome is rolled back, so a refused write
        // leaves nothing behind.
        const rowguard::Result r = rowguard::writeChanged(q, QStringLiteral("formy"), 2, changes);
        if (r.outcome == rowguard::Outcome::Written)
            q.transaction().commit();
        else
            q.transaction().rollback();
        return r;
    }
    // Reads the three columns as text, with NULL shown as "null", as the expected rows show.
    QStringList row() { return firstRow(here, QStringLiteral("select gniazd, tworzywo1, masa from formy where id = 2")); }

    FreshDatabases fresh;
    tdb::Database here, there;
};

} // namespace

TEST_F(RowGuard, WritesTheChangedColumnsAndRefusesWhatChangedMeanwhile)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // committed by the other workstation
        // Each change names a column, the value read earlier and the new value.
        std::vector<rowguard::Change> changes;
        rowguard::Outcome outcome;
        QStringList collided;
        QStringList stored;      // gniazd, tworzywo1, masa afterwards
    };
    // A change by the other workstation to another column is kept beside ours. A NULL read that is
    // still NULL counts as unchanged. When read columns changed meanwhile, the result is Collided
    // and lists them: here gniazd and masa. Nothing is then written, not even tworzywo1. A deleted
    // row gives Missing and no row.
    const Case cases[] = {
        {"another column", "update formy set tworzywo1 = 'PC' where id = 2", {{"gniazd", 4, 8}},
         rowguard::Outcome::Written, {}, {"8", "PC", "null"}},
        {"a NULL read and still NULL", "", {{"masa", QVariant(), 1.5}}, rowguard::Outcome::Written, {}, {"4", "PP", "1.5"}},
        {"the same column", "update formy set gniazd = 6, masa = 2 where id = 2",
         {{"gniazd", 4, 8}, {"tworzywo1", QStringLiteral("PP"), QStringLiteral("ABS")}, {"masa", QVariant(), 1.5}},
         rowguard::Outcome::Collided, {"gniazd", "masa"}, {"6", "PP", "2"}},
        {"the row deleted", "delete from formy where id = 2", {{"gniazd", 4, 8}}, rowguard::Outcome::Missing, {}, {}},
        {"nothing changed", "update formy set gniazd = 5 where id = 2", {}, rowguard::Outcome::Written, {},
         {"5", "PP", "null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case first puts the row back to its starting values, since an earlier case may
        // have changed or deleted it.
        runCommitted(here, {QStringLiteral("update or insert into formy (id, nazwa, kod1, gniazd, tworzywo1, masa) "
                                           "values (2, 'Kubek', 'K-2', 4, 'PP', null) matching (id)")});
        // An empty meanwhile text means no concurrent change.
        if (*c.meanwhile)
            runCommitted(there, {QString::fromUtf8(c.meanwhile)});
        const rowguard::Result r = save(c.changes);
        EXPECT_EQ(int(r.outcome), int(c.outcome));
        EXPECT_EQ(r.collided, c.collided);
        EXPECT_EQ(row(), c.stored);
    }
}

TEST_F(RowGuard, ARowAnotherWorkstationHoldsIsNotWrittenOver)
{
    tdb::Query other(there);
    // This transaction stays open after its update, so it holds the row while here tries to write.
    other.transaction().start();
    other.setSql(QStringLiteral("update formy set tworzywo1 = 'PC' where id = 2"));
    other.exec();
    tdb::TransactionOptions nowait;
    // NoWait makes here fail at once with a lock conflict rather than wait for there.
    nowait.lock = tdb::LockResolution::NoWait;
    try {
        save({{"gniazd", 4, 8}}, nowait);
        ADD_FAILURE() << "the held row was written";
    } catch (const tdb::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
    other.transaction().commit();
    // Once there commits, the write goes through and keeps there's tworzywo1 value.
    EXPECT_EQ(int(save({{"gniazd", 4, 8}}).outcome), int(rowguard::Outcome::Written));
    EXPECT_EQ(row(), (QStringList{"8", "PC", "null"}));
}
