// Statement helpers on a real embedded database: each family's success, its
// default on error with a rollback, the identifier check, a reader followed
// by a writer on one query, new-row ids, and the cache of prepared statements.
#include "framework/util/vsys.h"
#include "platform/db/cp1250.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "support/db_fixture.h"

#include <QLineEdit>
#include <functional>
#include <QCursor>
#include <QGuiApplication>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Each test starts with table t holding two rows that share k = 7. Row 1 has i = 10, s 'Łódź' and
// x = 2.5. Row 2 has i = -1, the same value GetInteger returns on failure, so for that row only
// the row's existence tells the two apart.
class Helpers : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // The columns cover every kind the helpers read or write: integer, text, double, timestamp
        // and binary blob, plus k for lookups by a column other than id. An ASSERT failure here
        // ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(f.CommandSQL(q, "create table t (id integer not null primary key, i integer, s varchar(50),"
                                    " x double precision, ts timestamp, b blob sub_type 0, k integer)"));
        // resetRows asserts on its own, so a failure inside it returns only from resetRows;
        // callers that go on afterwards check HasFatalFailure.
        resetRows();
    }

    void resetRows()
    {
        // Deleting first lets the same keys be inserted again after a case that added, changed or
        // removed rows.
        ASSERT_TRUE(f.CommandSQL(q, "delete from t"));
        ASSERT_TRUE(f.CommandSQL(q, "insert into t (id, i, s, x, k) values (1, 10, 'Łódź', 2.5, 7)"));
        ASSERT_TRUE(f.CommandSQL(q, "insert into t (id, i, s, x, k) values (2, -1, 'Żuraw', 0, 7)"));
    }

    // Used to check that a failed write left row 1's text unchanged.
    QString text(int id) { return f.GetString(q, id, "t", "s"); }

    // A second attachment to the same database.
    void attach(tdb::Database& other)
    {
        // The second connection uses the same database path and is a separate attachment. Prepared
        // statements are counted and dropped per attachment, so the cache tests use it to force
        // extra preparations.
        tdb::ConnectParams p;
        p.database = fresh.mainPath();
        p.user = "SYSDBA";
        other.connect(p);
    }

    // The one query most helper calls share; its transaction is what the tests inspect after each
    // call.
    tdb::Query q{db};
    // A reference, so the last error, the prepared-statement count and the statement cache belong
    // to the framework object, not to the fixture.
    TmyFibDataBase& f = Vsys->myFib;
};

// The broken write differs from the valid one only by an unknown column, so its failure comes from
// the database and not from the helper's arguments.
struct WriterCase {
    const char* name;
    std::function<bool(TmyFibDataBase&, tdb::Query&)> write;   // a valid write
    std::function<bool(TmyFibDataBase&, tdb::Query&)> broken;  // the same with a misspelt column
    std::function<void(TmyFibDataBase&, tdb::Query&)> check;   // the valid write's effect
};

TEST_F(Helpers, WritersCommitOrRollBackAndSayWhich)
{
    using F = TmyFibDataBase;
    using Q = tdb::Query;
    // UpdateStringOnId writes every row whose k equals 7, which is why row 2 is checked. The exact
    // compare of 1234.1 only holds if the value is stored and read as a double. DeleteRecordsEx
    // fails on its misspelt key column. CommandSQL_ID binds the id to the statement's only
    // parameter whatever its name. UpdateBlobRTF ends each line with CRLF and refuses text that
    // CP1250 cannot encode.
    const WriterCase cases[] = {
        {"UpdateInt", [](F& f, Q& q) { return f.UpdateInt(q, 1, "t", "i", 42); },
         [](F& f, Q& q) { return f.UpdateInt(q, 1, "t", "nosuch", 42); },
         [](F& f, Q& q) { EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 42); }},
        {"UpdateString", [](F& f, Q& q) { return f.UpdateString(q, 1, "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ", "t", "s"); },
         [](F& f, Q& q) { return f.UpdateString(q, 1, "x", "t", "nosuch"); },
         [](F& f, Q& q) { EXPECT_EQ(f.GetString(q, 1, "t", "s"), "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"); }},
        {"UpdateStringOnId", [](F& f, Q& q) { return f.UpdateStringOnId(q, 7, "wspólny", "t", "s", "k"); },
         [](F& f, Q& q) { return f.UpdateStringOnId(q, 7, "x", "t", "s", "nosuch"); },
         [](F& f, Q& q) { EXPECT_EQ(f.GetString(q, 2, "t", "s"), "wspólny"); }},
        {"UpdateTime", [](F& f, Q& q) { return f.UpdateTime(q, 1, "t", "ts", 45000.75); },
         [](F& f, Q& q) { return f.UpdateTime(q, 1, "t", "nosuch", 1); },
         [](F& f, Q& q) { EXPECT_DOUBLE_EQ(f.GetDateTime(q, 1, "t", "ts"), 45000.75); }},
        {"UpdateFloat", [](F& f, Q& q) { return f.UpdateFloat(q, 1, 1234.1, "t", "x"); },
         [](F& f, Q& q) { return f.UpdateFloat(q, 1, 1, "t", "nosuch"); },
         [](F& f, Q& q) { EXPECT_EQ(f.GetFloat(q, 1, "t", "x"), 1234.1); }},   // double, not single
        {"InsertStringAndInteger", [](F& f, Q& q) { return f.InsertStringAndInteger(q, 5, "nowy", "t", "s", "id"); },
         [](F& f, Q& q) { return f.InsertStringAndInteger(q, 6, "x", "t", "nosuch", "id"); },
         [](F& f, Q& q) { EXPECT_EQ(f.FindID(q, "nowy", "t", "s"), 5); }},
        {"InsertIntegerAndInteger", [](F& f, Q& q) { return f.InsertIntegerAndInteger(q, 8, 80, "t", "id", "i"); },
         [](F& f, Q& q) { return f.InsertIntegerAndInteger(q, 9, 1, "t", "id", "nosuch"); },
         [](F& f, Q& q) { EXPECT_EQ(f.GetInteger(q, 8, "t", "i"), 80); }},
        {"DeleteRecords", [](F& f, Q& q) { return f.DeleteRecords(q, 2, "t"); },
         [](F& f, Q& q) { return f.DeleteRecordsEx(q, 1, "t", "nosuch"); },
         [](F& f, Q& q) { EXPECT_FALSE(f.IsIDinTable(q, 2, "t")); }},
        {"UpdateNumWithData", [](F& f, Q& q) { return f.UpdateNumWithData(q, 1, 3, "t", "i", "ts"); },
         [](F& f, Q& q) { return f.UpdateNumWithData(q, 1, 3, "t", "i", "nosuch"); },
         [](F& f, Q& q) {
             EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 3);
             // The number goes to the first column, and today's date at midnight goes to the
             // second as a day count.
             EXPECT_EQ(f.GetDateTime(q, 1, "t", "ts"), tdb::daysFromDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))));
         }},
        {"InverseValue", [](F& f, Q& q) { return f.InverseValue(q, 1, "t", "k"); },
         [](F& f, Q& q) { return f.InverseValue(q, 1, "t", "nosuch"); },
         [](F& f, Q& q) { EXPECT_EQ(f.GetInteger(q, 1, "t", "k"), 0); }},
        {"CommandSQL", [](F& f, Q& q) { return f.CommandSQL(q, "update t set i = i + 1"); },
         [](F& f, Q& q) { return f.CommandSQL(q, "update t set nosuch = 1"); },
         [](F& f, Q& q) { EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 11); }},
        {"CommandSQL_ID", [](F& f, Q& q) { return f.CommandSQL_ID(q, "delete from t where id = :whatever", 1); },
         [](F& f, Q& q) { return f.CommandSQL_ID(q, "delete from t where nosuch = :p", 1); },
         [](F& f, Q& q) { EXPECT_FALSE(f.IsIDinTable(q, 1, "t")); }},
        {"UpdateBlob", [](F& f, Q& q) { return f.UpdateBlob(q, 1, "t", "b", QByteArray("\0\1\2\xff", 4)); },
         [](F& f, Q& q) { return f.UpdateBlob(q, 1, "t", "nosuch", "x"); },
         [](F& f, Q& q) {
             // s starts non-empty, so the check shows that GetBlob replaces the buffer instead of
             // appending to it.
             QByteArray s("stale");
             EXPECT_TRUE(f.GetBlob(q, 1, "t", "b", s));
             EXPECT_EQ(s, QByteArray("\0\1\2\xff", 4));
         }},
        // Text CP1250 cannot hold is refused, not stored as question marks.
        {"UpdateBlobRTF", [](F& f, Q& q) { return f.UpdateBlobRTF(q, 1, "t", "b", {"Łódź", "dwa"}); },
         [](F& f, Q& q) { return f.UpdateBlobRTF(q, 1, "t", "b", {"Żuk 😀"}); },
         [](F& f, Q& q) {
             QByteArray s;
             EXPECT_TRUE(f.GetBlob(q, 1, "t", "b", s));
             // Both lines end with CRLF, including the last, and are compared as CP1250 bytes.
             EXPECT_EQ(s, tdb::toCp1250(u"Łódź\r\ndwa\r\n"));
         }},
    };
    // The broken write runs first, on the untouched rows, so the unchanged text and i prove it
    // wrote nothing. Then the valid write runs, its effect is checked, and the rows are reset for
    // the next case.
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed write leaves nothing: the rows stay as they were and no transaction is left open.
        EXPECT_FALSE(c.broken(f, q));
        EXPECT_FALSE(f.lastError().isEmpty());
        EXPECT_FALSE(q.transaction().isActive());
        EXPECT_EQ(text(1), "Łódź");
        EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
        EXPECT_TRUE(c.write(f, q));
        EXPECT_TRUE(f.lastError().isEmpty());
        EXPECT_FALSE(q.transaction().isActive());
        c.check(f, q);
        resetRows();
        // Stops the loop when resetRows failed, since its ASSERT could only return from resetRows
        // itself.
        if (HasFatalFailure()) return;
    }
}

// Every call in the table runs during initialisation, in declaration order, before any comparison.
// Order matters for GetGenerator: step 5 returns 5, then step 0 returns the current value, still
// 5. FindID returns 0 when no row matches and -1 on an error. IsTxtInTable returns 0 both for a
// bad table and for no match.
TEST_F(Helpers, ReadersGiveValuesOrTheirDefaults)
{
    QByteArray blob("untouched");
    struct Case { const char* name; qint64 got; qint64 expected; };
    const Case cases[] = {
        {"GetInteger", f.GetInteger(q, 1, "t", "i"), 10},
        {"GetInteger holding -1", f.GetInteger(q, 2, "t", "i"), -1},
        {"GetInteger no row", f.GetInteger(q, 99, "t", "i"), -1},
        {"GetInteger bad column", f.GetInteger(q, 1, "t", "nosuch"), -1},
        {"FindID", f.FindID(q, "Żuraw", "t", "s"), 2},
        {"FindID no row", f.FindID(q, "nikt", "t", "s"), 0},
        {"FindID bad column", f.FindID(q, "Żuraw", "t", "nosuch"), -1},
        {"GetGenerator", f.GetGenerator(q, "GEN_LOG1_ID", 5), 5},
        {"GetGenerator current", f.GetGenerator(q, "GEN_LOG1_ID", 0), 5},
        {"GetGenerator bad name", f.GetGenerator(q, "NO_SUCH_GEN", 1), -1},
        {"IsIDinTable", f.IsIDinTable(q, 2, "t"), 1},
        {"IsIDinTable no row", f.IsIDinTable(q, 3, "t"), 0},
        {"IsIntInTable", f.IsIntInTable(q, 7, "t", "k"), 1},
        {"IsIdAndIdInTable", f.IsIdAndIdInTable(q, 2, 7, "t", "id", "k"), 1},
        {"IsIdAndIdInTable no row", f.IsIdAndIdInTable(q, 2, 8, "t", "id", "k"), 0},
        {"IsTxtInTable", f.IsTxtInTable(q, "t", "Łódź", "s"), 1},
        {"IsTxtInTable bad table", f.IsTxtInTable(q, "no_such_table", "Łódź", "s"), 0},
        {"AllRecordInTable", f.AllRecordInTable(q, "t"), 2},
        {"GetBlob bad column", f.GetBlob(q, 1, "t", "nosuch", blob), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_EQ(blob, "untouched");
    EXPECT_EQ(f.GetString(q, 1, "t", "s"), "Łódź");
    EXPECT_EQ(f.GetString(q, 99, "t", "s"), "");
    EXPECT_EQ(f.GetString(q, 1, "t", "nosuch"), "");
    EXPECT_FALSE(f.lastError().isEmpty());
    EXPECT_EQ(f.GetFloat(q, 1, "t", "x"), 2.5);
    // A NULL timestamp reads as 0.0, which is also the day count of the epoch itself.
    EXPECT_EQ(f.GetDateTime(q, 1, "t", "ts"), 0.0);   // NULL reads as "not given"
}

// GetMaxId and GetStrOnIDEx throw tdb::Error instead of returning a default; GetMaxId gives 0 on
// an empty table.
TEST_F(Helpers, RaisingReadersPassTheErrorOn)
{
    EXPECT_EQ(f.GetMaxId(q, "t"), 2);
    ASSERT_TRUE(f.CommandSQL(q, "delete from t"));
    EXPECT_EQ(f.GetMaxId(q, "t"), 0);
    EXPECT_THROW(f.GetMaxId(q, "no_such_table"), tdb::Error);
    // Nothing rolls back the reader's transaction after the throw; it stays active.
    EXPECT_TRUE(q.transaction().isActive());
    // A writer still succeeds after a thrown reader, because writers replace whatever transaction
    // the query holds.
    ASSERT_TRUE(f.InsertStringAndInteger(q, 3, "trzy", "t", "s", "id"));
    // GetStrOnID takes the column before the table, the reverse of GetStrOnIDEx.
    EXPECT_EQ(f.GetStrOnID(q, 3, "s", "t"), "trzy");
    EXPECT_EQ(f.GetStrOnIDEx(q, 3, "t", "s", "id"), "trzy");
    EXPECT_THROW(f.GetStrOnIDEx(q, 3, "t", "s", "nosuch"), tdb::Error);
}

TEST_F(Helpers, NamesPastedIntoSqlMustBeIdentifiers)
{
    // Each name would change the statement if pasted in: an extra condition, a second statement, a
    // comment, nothing at all, broken quoting, a leading digit, or a stray bracket.
    const char* bad[] = {"t where 1=1", "t; delete from t", "t--", "", "\"a\"b\"", "1t", "t)"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        EXPECT_EQ(f.GetInteger(q, 1, name, "i"), -1);
        // The message containing this phrase shows that the name was refused by the helper's own
        // check.
        EXPECT_TRUE(f.lastError().contains("Niepoprawna nazwa"));
        EXPECT_FALSE(f.UpdateInt(q, 1, "t", name, 5));
        EXPECT_FALSE(f.DeleteRecords(q, 1, name));
        EXPECT_THROW(f.GetMaxId(q, name), tdb::Error);
    }
    // Both rows and row 1's value survive, so none of the pasted deletes or updates reached the
    // database.
    EXPECT_EQ(f.AllRecordInTable(q, "t"), 2);
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
    // Quoted identifiers with spaces and non-ASCII letters are accepted, both as table names and
    // as column names.
    ASSERT_TRUE(f.CommandSQL(q, "create table \"Mała Tabela\" (id integer, \"Wartość\" integer)"));
    EXPECT_TRUE(f.InsertIntegerAndInteger(q, 1, 9, "\"Mała Tabela\"", "id", "\"Wartość\""));
    EXPECT_EQ(f.GetInteger(q, 1, "\"Mała Tabela\"", "\"Wartość\""), 9);
}

// The reader leaves a read-only transaction active, while the options configured for that
// transaction stay read-write. The next writer rolls the reader's transaction back, writes, and
// commits.
TEST_F(Helpers, ReaderLeavesReadOnlyTransactionThatAWriterOrTheCallerReplaces)
{
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
    ASSERT_TRUE(q.transaction().isActive());
    EXPECT_EQ(q.transaction().currentOptions().access, tdb::Access::ReadOnly);
    EXPECT_EQ(q.transaction().options().access, tdb::Access::ReadWrite);

    EXPECT_TRUE(f.UpdateInt(q, 1, "t", "i", 11));   // rolls the reader back, writes, commits
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 11);

    // A caller that starts the query's transaction itself (as the event log does) may write.
    q.transaction().rollback();
    // Starting afresh uses the configured read-write options, so the insert with returning can
    // run.
    q.transaction().start();
    q.setSql("insert into log1 (te, usr, ev) values (1, 'a', 'b') returning id");
    ASSERT_NO_THROW(q.exec());
    q.transaction().commit();

    // Uncommitted work of another user of the transaction is dropped by the next helper.
    q.transaction().start();
    // This update is left uncommitted. The next helper call drops it, which is why row 1 still
    // reads 11.
    q.setSql("update t set i = 500 where id = 1");
    q.exec();
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 11);
}

// GetGenerator with step 1 draws the next value, and the insert uses it as the id. The later
// insert that gives no id is expected to return id + 1, which ties the table's own ids to the same
// generator sequence.
TEST_F(Helpers, NewRowIdsComeFromTheRowItself)
{
    // A generator value drawn first and used by the insert ...
    const qint64 id = f.GetGenerator(q, "GEN_LOG1_ID", 1);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(f.InsertIntegerAndInteger(q, int(id), 4, "log1", "id", "te"));
    EXPECT_EQ(f.GetInteger(q, int(id), "log1", "te"), 4);
    // ... or the id that the insert returns.
    ASSERT_TRUE(f.CommandSQL(q, "insert into log1 (te, usr, ev) values (5, 'u', 'e') returning id"));
    // The returned column is still on q after CommandSQL, so it is read straight from the query.
    EXPECT_EQ(q.field("ID").asInt(), id + 1);
    EXPECT_EQ(f.GetInteger(q, int(id + 1), "log1", "te"), 5);
    // The user delete procedure, called the way the user list calls it.
    ASSERT_TRUE(f.CommandSQL(q, "insert into ln_users (nazwisko, pass) values ('Nowak', 'h')"));
    const int uid = f.FindID(q, "Nowak", "ln_users", "nazwisko");
    ASSERT_GT(uid, 0);
    // The :p parameter in the procedure call is bound to uid by CommandSQL_ID.
    EXPECT_TRUE(f.CommandSQL_ID(q, "Execute Procedure LN_USERS_DELETE  (:p)", uid));
    EXPECT_FALSE(f.IsIDinTable(q, uid, "ln_users"));
}

TEST_F(Helpers, DataSetHelpersAndSmallOnes)
{
    tdb::DataSet ds(db);
    // DefaultsDataSet sets the display formats and turns on the wait cursor for this data set.
    f.DefaultsDataSet(ds);
    EXPECT_EQ(ds.dateTimeFormat(), "yyyy-mm-dd  hh:mm:ss");
    EXPECT_EQ(ds.floatFormat(), "#,##0.00");
    // The wait cursor shows while the statement runs and its rows come, and
    // goes when it is done or has failed.
    {
        tdb::DataSet w(db);
        f.DefaultsDataSet(w);
        w.setSql("select id from t");
        w.addCalcField("c", tdb::FieldKind::Integer);
        QList<int> shapes;
        // The calc handler runs once per fetched row, so it records the override cursor while
        // fetching. The two rows give two entries.
        w.setCalcHandler([&](tdb::DataSet&, int) {
            const QCursor* c = QGuiApplication::overrideCursor();
            shapes << (c ? int(c->shape()) : -1);
        });
        w.open();
        EXPECT_EQ(shapes, QList<int>({int(Qt::WaitCursor), int(Qt::WaitCursor)}));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        w.setSql("select nosuch from t");
        EXPECT_THROW(w.open(), tdb::Error);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // A data set without the framework defaults shows none.
        tdb::DataSet plain(db);
        plain.setSql("select id from t");
        plain.addCalcField("c", tdb::FieldKind::Integer);
        shapes.clear();
        plain.setCalcHandler([&](tdb::DataSet&, int) { shapes << (QGuiApplication::overrideCursor() ? 1 : 0); });
        plain.open();
        EXPECT_EQ(shapes, QList<int>({0, 0}));
    }
    ds.setSql("select id, s from t order by id");
    ds.open();
    int moves = 0;
    // Connected after open, so only moves made by LocateTable are counted.
    QObject::connect(&ds, &tdb::DataSet::currentRowChanged, [&] { ++moves; });
    // Id 2 is the second row by id, index 1. Exactly one change is signalled, after controls are
    // enabled again.
    EXPECT_TRUE(f.LocateTable(ds, 2));
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(moves, 1);             // once, after the controls came back
    // A missing id returns false and still re-enables the controls.
    EXPECT_FALSE(f.LocateTable(ds, 3));
    EXPECT_FALSE(ds.controlsDisabled());

    // Any non-zero value is true, and true converts to 1.
    EXPECT_TRUE(TmyFibDataBase::SQLBool(5));
    EXPECT_FALSE(TmyFibDataBase::SQLBool(0));
    EXPECT_EQ(TmyFibDataBase::SQLBool(true), 1);
    // The parameter name is matched regardless of case, and every occurrence is replaced by the
    // value.
    EXPECT_EQ(TmyFibDataBase::SQL_SR("a=:ID or b=:id", 7, ":Id"), "a=7 or b=7");

    QLineEdit ed;
    struct Case { QString text; int count; QColor colour; };
    // Empty text stays white whatever the count. Text with a non-zero count gets one colour, and
    // text with a zero count another.
    const Case colours[] = {{"", 0, Qt::white}, {"", 5, Qt::white}, {"x", 3, QColor(0xA4, 0xFF, 0xA4)},
                            {"x", 0, QColor(0xFF, 0xA4, 0xA4)}};
    for (const Case& c : colours) {
        ed.setText(c.text);
        TmyFibDataBase::FiltrEditColor(c.count, &ed);
        EXPECT_EQ(ed.palette().color(QPalette::Base), c.colour) << c.text.toStdString() << c.count;
    }
}

// Kept at namespace level, so the lambda installed as the hook can append to it without capturing
// anything.
QStringList shownErrors;

TEST_F(Helpers, SelectSqlShowsAndKeepsTheFailedStatement)
{
    // The error goes to the hook the dialog service installs.
    shownErrors.clear();
    SelectSQLErrorHook = [](const QString& message, bool) { shownErrors << message; };
    LastSQLText.clear();
    // With Hide_error set, a failure neither keeps the statement text nor calls the hook.
    f.Hide_error = true;
    EXPECT_FALSE(f.SelectSQL(q, "select nosuch from t"));
    EXPECT_TRUE(LastSQLText.isEmpty());
    EXPECT_TRUE(shownErrors.isEmpty());
    f.Hide_error = false;
    // With Hide_error cleared, the failed text and its error are kept, and the hook receives
    // exactly that error.
    EXPECT_FALSE(f.SelectSQL(q, "select nosuch from t"));
    EXPECT_EQ(LastSQLText, "select nosuch from t");
    EXPECT_FALSE(LastSQLError.isEmpty());
    EXPECT_EQ(shownErrors, QStringList{LastSQLError});
    tdb::DataSet ds(db);
    // The DataSet overload keeps the text and calls the hook in the same way.
    EXPECT_FALSE(f.SelectSQL(ds, "select s from nosuch"));
    EXPECT_EQ(LastSQLText, "select s from nosuch");
    EXPECT_EQ(shownErrors.size(), 2);
    // Without a hook nothing is shown; the statement is kept all the same.
    SelectSQLErrorHook = nullptr;
    EXPECT_FALSE(f.SelectSQL(q, "select nosuch2 from t"));
    EXPECT_EQ(LastSQLText, "select nosuch2 from t");
    EXPECT_EQ(shownErrors.size(), 2);
    // A success leaves q on the first row of the result.
    EXPECT_TRUE(f.SelectSQL(q, "select s from t where id = 1"));
    EXPECT_EQ(q.field(0).asString(), "Łódź");
}

// --- Kept statements ---------------------------------------------------------

TEST_F(Helpers, StatementsArePreparedOncePerAttachmentAndTextTheOldestGoingFirst)
{
    // The four reads on one attachment share one SQL text and prepare once. That holds across
    // queries, transactions and even GetFloat, so the cache key is the text plus the attachment,
    // not the helper or the query.
    const quint64 before = f.statementsPrepared();
    tdb::Query other(db);
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
    EXPECT_EQ(f.GetInteger(q, 2, "t", "i"), -1);
    EXPECT_EQ(f.GetInteger(other, 1, "t", "i"), 10);   // another query and transaction
    EXPECT_EQ(f.GetFloat(q, 1, "t", "i"), 10.0);       // another helper, the same text
    EXPECT_EQ(f.statementsPrepared(), before + 1);
    tdb::Database db2;
    attach(db2);
    tdb::Query q2(db2);
    // The same text on a second attachment is prepared again.
    EXPECT_EQ(f.GetInteger(q2, 1, "t", "i"), 10);
    EXPECT_EQ(f.statementsPrepared(), before + 2);

    // One text more than the cache holds: the first texts are prepared again, the last are kept.
    for (int k = 0; k <= TmyFibDataBase::StatementCacheSize; ++k)
        ASSERT_GE(f.GetGenerator(q, "GEN_LOG1_ID", k), 0);
    EXPECT_EQ(f.cachedStatements(), TmyFibDataBase::StatementCacheSize);
    const quint64 filled = f.statementsPrepared();
    // The last text is still kept, so no new preparation happens.
    EXPECT_GE(f.GetGenerator(q, "GEN_LOG1_ID", TmyFibDataBase::StatementCacheSize), 0);
    EXPECT_EQ(f.statementsPrepared(), filled);
    // k = 0 was pushed out, so it is prepared again, and so is the GetInteger text after it.
    EXPECT_GE(f.GetGenerator(q, "GEN_LOG1_ID", 0), 0);
    EXPECT_EQ(f.statementsPrepared(), filled + 1);
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
    EXPECT_EQ(f.statementsPrepared(), filled + 2);
}

// A reconnect empties the cache, and the helpers still work on the new connection.
TEST_F(Helpers, AReconnectOrTheEndOfAnAttachmentTakesItsStatementsAlong)
{
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
    const int kept = f.cachedStatements();
    ASSERT_GT(kept, 0);
    db.reconnect();
    EXPECT_EQ(f.cachedStatements(), 0);
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
    EXPECT_TRUE(f.UpdateInt(q, 1, "t", "i", 12));
    EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 12);
    // In each round the extra attachment adds one statement to the two kept for q. Ending the
    // attachment removes only that one.
    for (int round = 0; round < 2; ++round) {
        // Attachments made and ended one after another, likely at one address.
        auto other = std::make_unique<tdb::Database>();
        attach(*other);
        {
            tdb::Query oq(*other);
            EXPECT_EQ(f.GetInteger(oq, 1, "t", "i"), 12);
            EXPECT_EQ(f.cachedStatements(), 3);
            // Ends the read transaction before the query and attachment are destroyed.
            oq.transaction().rollbackQuietly();
        }
        other.reset();
        EXPECT_EQ(f.cachedStatements(), 2);
    }
    // Disconnecting the fixture's attachment drops its remaining statements.
    db.disconnect();
    EXPECT_EQ(f.cachedStatements(), 0);
}

TEST_F(Helpers, DdlThroughTheHelpersDropsEveryKeptStatement)
{
    // Leading blanks and comments are skipped before the command is classified. Schema changes and
    // execute block drop every kept statement, on every attachment. Plain data changes and
    // procedure calls keep them.
    struct Case { const char* command; bool drops; };
    const Case cases[] = {
        {"update t set i = i", false},
        {"  insert into t (id, i) values (3, 30)", false},
        {"/* a comment */ delete from t where id = 3", false},
        {"Execute Procedure LN_USERS_DELETE (0)", false},
        {"alter table t add later integer", true},
        {"-- a comment\ncreate index t_i on t (i)", true},
        {"drop index t_i", true},
        {"execute block as begin end", true},
    };
    tdb::Database db2;
    attach(db2);
    tdb::Query q2(db2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The cache is refilled from both attachments each round, so a drop must also clear the
        // second one's statement.
        EXPECT_EQ(f.GetInteger(q, 1, "t", "i"), 10);
        EXPECT_EQ(f.GetInteger(q2, 1, "t", "i"), 10);
        const int kept = f.cachedStatements();
        EXPECT_TRUE(f.CommandSQL(q, c.command)) << f.lastError().toStdString();
        EXPECT_EQ(f.cachedStatements(), c.drops ? 0 : kept);
    }
    // The table the kept statements read is dropped and made again with other columns.
    EXPECT_EQ(f.GetString(q, 1, "t", "i"), "10");
    EXPECT_TRUE(f.UpdateString(q, 2, "x", "t", "s"));
    // Ends q2's transaction, which read t, before the table is dropped.
    q2.transaction().rollbackQuietly();
    ASSERT_TRUE(f.CommandSQL(q, "drop table t")) << f.lastError().toStdString();
    ASSERT_TRUE(f.CommandSQL(q, "create table t (id integer not null primary key, i varchar(10), s integer)"));
    ASSERT_TRUE(f.CommandSQL(q, "insert into t (id, i) values (2, 'dwa')"));
    // The same texts now run against the new columns. The integer column s takes "77", and i reads
    // back as text.
    EXPECT_TRUE(f.UpdateString(q, 2, "77", "t", "s"));
    EXPECT_EQ(f.GetString(q, 2, "t", "i"), "dwa");
    EXPECT_EQ(f.GetInteger(q, 2, "t", "s"), 77);
}

// The missing column makes preparation fail, so that text is not kept.
TEST_F(Helpers, AFailedStatementIsNotKept)
{
    // One that cannot be prepared is prepared afresh at the next call ...
    EXPECT_EQ(f.GetInteger(q, 1, "t", "later"), -1);
    const int kept = f.cachedStatements();
    tdb::Database other;
    attach(other);
    {
        tdb::Query oq(other);
        // The column is added through a plain query, not a helper, so the kept statements are not
        // dropped. The text that failed before can now be prepared.
        for (const char* s : {"alter table t add later integer", "update t set later = 5 where id = 1"}) {
            oq.transaction().start();
            oq.setSql(s);
            oq.exec();
            oq.transaction().commit();
        }
    }
    EXPECT_EQ(f.GetInteger(q, 1, "t", "later"), 5);
    // Only the newly prepared text is added.
    EXPECT_EQ(f.cachedStatements(), kept + 1);
    // ... and one that failed while running serves the next call.
    EXPECT_FALSE(f.InsertIntegerAndInteger(q, 1, 5, "t", "id", "i"));   // the key is taken
    EXPECT_TRUE(f.InsertIntegerAndInteger(q, 3, 5, "t", "id", "i")) << f.lastError().toStdString();
    EXPECT_EQ(f.GetInteger(q, 3, "t", "i"), 5);
    // A thrown reader likewise does not stop the valid text from working on the next call.
    EXPECT_THROW(f.GetStrOnIDEx(q, 1, "t", "s", "nosuch"), tdb::Error);
    EXPECT_EQ(f.GetStrOnIDEx(q, 1, "t", "s", "id"), "Łódź");
}

} // namespace
