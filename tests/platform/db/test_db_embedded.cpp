// The layer on a real embedded database: types, Polish order, RETURNING,
// parameters, errors, transactions and the statement counter.
#include "support/db_fixture.h"

#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/transaction.h"

#include <ibase.h>
#include <iberror.h>

#include <functional>

using namespace tdb;

TEST_F(EmbeddedDb, PolishWordsSortInDictionaryOrder)
{
    // The rows are inserted and selected in one transaction, so the select sees them without a
    // commit.
    run({"create table w (x varchar(30))"});
    const QStringList words = {"Żuraw", "Mama", "Zebra", "Łódź", "ćma", "Źrebię", "Lwów", "Cebula"};
    Query q(db);
    q.transaction().start();
    q.setSql("insert into w (x) values (:x)");
    for (const QString& w : words) {
        q.setParam("x", w);
        q.exec();
    }
    q.setSql("select x from w order by upper(x)");
    QStringList got;
    for (q.exec(); !q.eof(); q.next())
        got << q.field("X").asString();
    // Under upper(x), each Polish letter sorts right after its base letter: C before Ć, L before
    // Ł, and Z before Ź before Ż.
    EXPECT_EQ(got, QStringList({"Cebula", "ćma", "Lwów", "Łódź", "Mama", "Zebra", "Źrebię", "Żuraw"}));
    q.setSql("select upper(x) from w where x = 'ćma'");   // a Polish literal in the statement text
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString(), "ĆMA");
}

TEST_F(EmbeddedDb, ValuesRoundTripWithTheirTypes)
{
    // One column for each kind of value the layer converts, so that each can be read back and
    // compared.
    run({"create table v (id integer, i integer, b bigint, d double precision, n numeric(15,2), s varchar(50),"
         " c char(5), tb blob sub_type 1, bb blob sub_type 0, ts timestamp, dt date, tm time, bo boolean)"});
    const QString polish = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)   // more than one blob segment
        binary.append(char(i * 7));
    // February 29 and half a second check that the leap day and the milliseconds both survive the
    // round trip.
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 500));

    Query q(db);
    q.transaction().start();
    q.setSql("insert into v values (:id, :i, :b, :d, :n, :s, :c, :tb, :bb, :ts, :dt, :tm, :bo)");
    // Parameters are set by position, 0 to 12, in this order. "ab" goes into CHAR(5) and must come
    // back without its trailing spaces.
    const QVariantList row1 = {1, -2147483647, Q_INT64_C(9000000000123), 3.25e-7, 12345.67, polish, "ab",
                               polish.repeated(3000), binary, when, QDate(2001, 1, 1), QTime(7, 8, 9), true};
    for (int i = 0; i < row1.size(); ++i)
        q.setParam(i, row1[i]);
    q.exec();
    q.setSql("insert into v (id, ts) values (2, :ts)");
    // Day 0 of the day count is stored as a real timestamp, not as NULL. It reads back as
    // 1899-12-30 00:00, as the checks on row 2 show.
    q.setDays("ts", 0);                     // "not given"
    q.exec();
    q.setSql("insert into v (id) values (3)");  // all NULL
    q.exec();
    q.transaction().commit();

    q.transaction().start();
    q.setSql("select * from v order by id");
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("I").asInt(), -2147483647);
    EXPECT_EQ(q.field("b").asInt64(), Q_INT64_C(9000000000123));
    EXPECT_DOUBLE_EQ(q.field("D").asDouble(), 3.25e-7);
    EXPECT_DOUBLE_EQ(q.field("N").asDouble(), 12345.67);
    EXPECT_EQ(q.field("N").asString(), "12345.67");
    EXPECT_EQ(q.field("S").asString(), polish);
    EXPECT_EQ(q.field("C").asString(), "ab");             // CHAR padding removed
    EXPECT_EQ(q.field("TB").asString(), polish.repeated(3000));
    EXPECT_EQ(q.field("BB").asBytes(), binary);
    EXPECT_EQ(q.field("TS").asDateTime(), when);
    EXPECT_EQ(q.field("DT").asDateTime().date(), QDate(2001, 1, 1));
    EXPECT_EQ(q.field("TM").asVariant().toTime(), QTime(7, 8, 9));
    EXPECT_TRUE(q.field("BO").asBool());
    // The day count read from the column agrees with daysFromDateTime to within 1e-9.
    EXPECT_NEAR(q.field("TS").asDays(), daysFromDateTime(when), 1e-9);
    q.next();
    EXPECT_FALSE(q.field("TS").isNull());
    EXPECT_EQ(q.field("TS").asDays(), 0.0);
    EXPECT_EQ(q.field("TS").asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    q.next();
    // Row 3 has only its id set. A NULL reads as an invalid variant, an empty string and 0 days,
    // so asDays cannot tell NULL from day 0; only isNull can.
    for (int c = 1; c < q.fieldCount(); ++c) {
        EXPECT_TRUE(q.field(c).isNull()) << c;
        EXPECT_FALSE(q.field(c).asVariant().isValid()) << c;
    }
    EXPECT_EQ(q.field("S").asString(), QString());
    EXPECT_EQ(q.field("TS").asDays(), 0.0);
    q.next();
    EXPECT_TRUE(q.eof());
}

// The usr column holds 50 characters. 50 copies of "Ż" fit, and 51 fail with string truncation and
// SQLSTATE 22001.
TEST_F(EmbeddedDb, CharacterLimitsCountCharacters)
{
    Query q(db);
    q.transaction().start();
    q.setSql("insert into log1 (te, usr, ev) values (1, :usr, 'x')");
    q.setParam("usr", QString(50, QChar(u'Ż')));
    EXPECT_NO_THROW(q.exec());
    q.setParam("usr", QString(51, QChar(u'Ż')));
    try {
        q.exec();
        FAIL() << "51 characters into VARCHAR(50)";
    } catch (const Error& e) {
        EXPECT_TRUE(e.hasCode(isc_string_truncation)) << e.message().toStdString();
        EXPECT_EQ(e.sqlState(), "22001");
    }
}

TEST_F(EmbeddedDb, TextTheCodePageCannotHoldIsRefusedNamingTheCharacter)
{
    struct Case {
        const char* name;
        QString sql;
        QVariant value;
        QString message; // empty: stored as it is
    };
    // Polish letters, the euro sign and typographic quotes are stored as given. An emoji, CJK
    // characters, a lone surrogate and Cyrillic in the statement text are refused. The message
    // names the parameter or the statement text, the character and its code point.
    const QString insert = QStringLiteral("insert into log1 (te, usr, ev) values (1, :usr, 'x')");
    const Case cases[] = {
        {"Polish and the euro sign", insert, QStringLiteral("Żółw € „x”"), QString()},
        {"emoji", insert, QStringLiteral("Żuk 😀 日本"), QStringLiteral("Parametr „USR”: Znak „😀” (U+1F600)")},
        {"CJK", insert, QStringLiteral("日本"), QStringLiteral("Parametr „USR”: Znak „日” (U+65E5)")},
        {"lone surrogate", insert, QString(QChar(0xD83D)) + QStringLiteral("x"), QStringLiteral("Znak U+D83D ")},
        {"literal in the statement", QStringLiteral("insert into log1 (te, usr, ev) values (1, 'Ж', 'x')"), QVariant(),
         QStringLiteral("Tekst zapytania SQL: Znak „Ж” (U+0416)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied first, so the read-back sees only this case's row.
        run({"delete from log1"});
        Query q(db);
        q.transaction().start();
        q.setSql(c.sql);
        if (c.value.isValid())
            q.setParam("usr", c.value);
        try {
            q.exec();
            q.transaction().commit();
            EXPECT_TRUE(c.message.isEmpty()) << "stored";
        } catch (const Error& e) {
            EXPECT_TRUE(!c.message.isEmpty() && e.message().contains(c.message)) << e.message().toStdString();
            // The failed transaction is rolled back, which is why a refused case must find the
            // table empty.
            q.transaction().rollbackQuietly();
        }
        // The read-back uses a separate query in its own transaction, so it sees only what was
        // committed.
        Query r(db);
        r.transaction().start();
        r.setSql("select usr from log1");
        r.exec();
        if (c.message.isEmpty())
            EXPECT_EQ(r.field(0).asString(), c.value.toString());
        else
            EXPECT_TRUE(r.eof());
    }
}

TEST_F(EmbeddedDb, InsertReturningGivesTheNewRowsIdAndStamp)
{
    Query q(db);
    q.transaction().start();
    // With RETURNING, exec already yields a row holding the new id and timestamp.
    q.setSql("insert into log1 (te, usr, ev) values (:te, :usr, :ev) returning id, czas");
    q.setParam("te", 3);
    q.setParam("usr", "Kowalski");
    q.setParam("ev", "zdarzenie");
    q.exec();
    ASSERT_FALSE(q.eof());
    const int first = q.field("ID").asInt();
    EXPECT_GT(first, 0);
    EXPECT_TRUE(q.field("czas").asDateTime().isValid());
    // The same parameters run again and the id grows by one. gen_id with step 0 reads the
    // generator without moving it, and it equals the last id handed out.
    q.exec();
    EXPECT_EQ(q.field(0).asInt(), first + 1);
    q.setSql("select gen_id(gen_log1_id, 0) from rdb$database");
    q.exec();
    EXPECT_EQ(q.field(0).asInt64(), first + 1);
    q.transaction().commit();
}

TEST_F(EmbeddedDb, RepeatedNamesAndConvertedParameters)
{
    Query q(db);
    q.transaction().start();
    // Three placeholders are counted: :a, :A and :t, while ":y" inside the quoted literal is not
    // one. Setting "a" fills both :a and :A, because :A + 1 = 8 also holds.
    q.setSql("select count(*) from rdb$database where :a = 7 and :A + 1 = 8 and :t = 'x:y'");
    EXPECT_EQ(q.paramCount(), 3);
    q.setParam("a", 7);
    q.setParam("t", "x:y");
    q.exec();
    EXPECT_EQ(q.field(0).asInt(), 1);
    // A text for an integer column and a double for a numeric one are converted.
    q.setSql("insert into log1 (id, te, usr) values (:id, :te, :usr) returning te");
    // Text "900" becomes the integer id, 41.6 becomes te and reads back as 42, and 17 becomes the
    // usr text.
    q.setParam("id", "900");
    q.setParam("te", 41.6);
    q.setParam("usr", 17);
    q.exec();
    EXPECT_EQ(q.field(0).asInt(), 42);
    // Unknown parameter and field names throw.
    EXPECT_THROW(q.setParam("nosuch", 1), Error);
    EXPECT_THROW(q.field("NOSUCH"), Error);
}

TEST_F(EmbeddedDb, ErrorsCarryCodeStateAndMessage)
{
    Query q(db);
    q.transaction().start();
    // Each statement must fail with its engine code and SQLSTATE. None of these errors counts as a
    // lost connection.
    struct Case { const char* sql; long code; const char* state; };
    const Case cases[] = {
        {"select * from no_such_table", isc_dsql_relation_err, "42S02"},
        {"insert into qver (id, nrv) values (1, 5)", isc_unique_key_violation, "23000"},
        {"select 1 / 0 from rdb$database", isc_exception_integer_divide_by_zero, "22012"},
    };
    for (const Case& c : cases) {
        q.setSql(c.sql);
        try {
            q.exec();
            ADD_FAILURE() << c.sql;
        } catch (const Error& e) {
            EXPECT_TRUE(e.hasCode(c.code)) << c.sql << ": " << e.message().toStdString();
            EXPECT_EQ(e.sqlState(), c.state) << c.sql;
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_FALSE(e.isConnectionLost());
        }
    }
}

TEST_F(EmbeddedDb, IsolationLockResolutionAndAccessPerStart)
{
    Transaction reader(db);
    Transaction writer(db);
    Query r(db, reader), w(db, writer);

    // The concurrency (snapshot) start keeps the view it began with, so the writer's committed 5
    // stays unseen until the reader commits.
    TransactionOptions snapshot;
    snapshot.isolation = Isolation::Concurrency;
    reader.start(snapshot);
    r.setSql("select nrv from qver where id = 1");
    r.exec();
    EXPECT_EQ(r.field(0).asInt(), 2);

    writer.start();
    w.setSql("update qver set nrv = 5 where id = 1");
    w.exec();
    writer.commit();

    r.exec();
    EXPECT_EQ(r.field(0).asInt(), 2);   // the snapshot keeps its view
    reader.commit();
    reader.start();                     // its own options again: read committed
    r.exec();
    EXPECT_EQ(r.field(0).asInt(), 5);
    reader.commit();

    // Two writers of one row: no-wait fails at once, with a lock-conflict error.
    writer.start();
    // w still holds the update. Running it again locks row 1 in the writer's open transaction.
    w.exec();
    TransactionOptions nowait;
    nowait.lock = LockResolution::NoWait;
    // No-wait options apply only to this start, and the second update fails at once.
    reader.start(nowait);
    r.setSql("update qver set nrv = 6 where id = 1");
    try {
        r.exec();
        ADD_FAILURE() << "second writer";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
    reader.rollback();
    // A time-out ends the wait with the lock-conflict error and its message.
    TransactionOptions timeout;
    // After a one-second wait the same conflict comes back. message() carries the layer's own
    // text, while engineMessage() keeps the engine's.
    timeout.timeoutSeconds = 1;
    reader.start(timeout);
    EXPECT_EQ(reader.currentOptions().timeoutSeconds, 1);
    try {
        r.exec();
        ADD_FAILURE() << "waiting writer";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.engineMessage().toStdString();
        EXPECT_EQ(e.message(), Error::lockConflictMessage());
        EXPECT_NE(e.engineMessage(), e.message());
    }
    reader.rollback();
    writer.commit();
    // Options that name no time-out take the layer's: 10 s unless the program sets one.
    reader.start();
    EXPECT_EQ(reader.currentOptions().lock, LockResolution::Timeout);
    EXPECT_EQ(reader.currentOptions().timeoutSeconds, kDefaultLockTimeout);
    reader.rollback();

    // Read-only refuses writes; the next plain start writes again.
    reader.start(TransactionOptions::readOnlyCommitted());
    EXPECT_THROW(r.exec(), Error);
    reader.rollback();
    reader.start();
    EXPECT_NO_THROW(r.exec());
    reader.commit();
}

// The photo database is connected with dialect 1. There a DATE value comes back as a DateTime with
// its time part, and a QDate parameter compares with a date.
TEST_F(EmbeddedDb, PhotoDatabaseIsDialectOne)
{
    Database photo;
    ConnectParams p;
    p.database = fresh.photoPath();
    p.dialect = 1;
    photo.connect(p);
    Query q(photo);
    q.transaction().start();
    q.setSql("select cast('2024-05-06 07:08:09' as date) from rdb$database");
    q.exec();
    EXPECT_EQ(q.field(0).kind(), FieldKind::DateTime);   // dialect 1 DATE holds the time
    EXPECT_EQ(q.field(0).asDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    q.setSql("select count(*) from rdb$database where :d >= cast('2000-01-01' as date)");
    q.setParam("d", QDate(2024, 1, 1));
    q.exec();
    EXPECT_EQ(q.field(0).asInt(), 1);
}

TEST_F(EmbeddedDb, AdoptedAttachmentIsUsedButNeverDetached)
{
    {
        Database library;   // as the dialogs library works on the host's connection
        // The library Database uses db's existing attachment with dialect 3. It can run queries
        // but refuses to reconnect. Once it leaves scope, db's attachment still works.
        library.adopt(db.attachment(), 3);
        Query q(library);
        q.transaction().start();
        q.setSql("select nrv from qver where id = 1");
        q.exec();
        EXPECT_EQ(q.field(0).asInt(), 2);
        q.transaction().commit();
        EXPECT_THROW(library.reconnect(), Error);
    }
    Query q(db);
    q.transaction().start();
    q.setSql("select count(*) from qver");
    EXPECT_NO_THROW(q.exec());
    EXPECT_EQ(q.field(0).asInt(), 1);
}

TEST_F(EmbeddedDb, StatementCounterCountsPreparesExecutesAndRowsOnlyWhileOn)
{
    run({"create table sc (x integer)"});
    Query q(db);
    q.transaction().start();
    q.setSql("insert into sc (x) values (:x)");
    q.setParam("x", 0);
    q.exec();   // not counted: the counter is off
    EXPECT_FALSE(db.countStatements());

    // From here on each step's numbers are running totals, and a failed prepare adds nothing.
    db.setCountStatements(true);
    struct Step {
        const char* what;
        std::function<void()> run;
        quint64 prepares, executes, rows;   // totals after the step
    };
    const Step steps[] = {
        {"an insert prepared before, run four times", [&] {
             for (int i = 1; i < 5; ++i) {
                 q.setParam("x", i);
                 q.exec();
             }
             q.transaction().commit();   // for the data set's own transaction
             q.transaction().start();
         }, 0, 4, 0},
        {"a new text prepares once; every row fetched", [&] {
             // The new text is prepared once and executed once, and its five rows, x = 0 to 4, are
             // counted as fetched.
             q.setSql("select x from sc order by x");
             for (q.exec(); !q.eof(); q.next()) {}
         }, 1, 5, 5},
        {"the same select again keeps its prepare", [&] { q.exec(); q.close(); }, 1, 6, 6},
        {"a data set fetched completely", [&] {
             // The data set prepares its own statement and executes it once, and its five rows
             // bring the row total to 11.
             DataSet ds(db);
             ds.setSql("select x from sc");
             ds.open();
             ds.fetchAll();
         }, 2, 7, 11},
        {"a failed prepare counts nothing", [&] { q.setSql("select nothing from sc"); EXPECT_THROW(q.exec(), Error); }, 2, 7, 11},
    };
    for (const Step& s : steps) {
        s.run();
        const StatementCounts& c = db.statementCounts();
        EXPECT_EQ(c.prepares, s.prepares) << s.what;
        EXPECT_EQ(c.executes, s.executes) << s.what;
        EXPECT_EQ(c.rows, s.rows) << s.what;
    }

    // Turning counting off keeps the totals but counts nothing more. Turning it on again starts
    // from zero.
    db.setCountStatements(false);
    q.setSql("select x from sc");
    q.exec();
    EXPECT_EQ(db.statementCounts().executes, 7u) << "off again: the counts stay, nothing more is counted";
    db.setCountStatements(true);
    EXPECT_EQ(db.statementCounts().executes, 0u) << "switched on, it starts from zero";
    q.transaction().commit();
}
