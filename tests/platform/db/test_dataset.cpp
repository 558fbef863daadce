// The buffered data set on a real embedded database: incremental fetch,
// cursor and navigation, scroll events, formats, calculated columns, row
// order, the server's count and rows with long texts.
#include "support/db_fixture.h"

#include "platform/db/dataset.h"

#include <QLocale>
#include <QSignalSpy>
#include <map>

using namespace tdb;

// Each test starts with table r of 250 rows: id is i*10 for i = 1..250, name is "wiersz i" and
// amount is i*1000.5. Ordered by id, row i-1 holds id i*10, so id 2450 is row 244.
class DataSetTest : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        run({"create table r (id integer not null primary key, name varchar(20), amount double precision,"
             " ts timestamp, d date, t time)"});
        Query q(db);
        q.transaction().start();
        q.setSql("insert into r values (:id, :name, :amount, :ts, :d, :t)");
        // One statement is reused with new parameters for every row and committed once at the end.
        for (int i = 1; i <= 250; ++i) {
            q.setParam("id", i * 10);
            q.setParam("name", QStringLiteral("wiersz %1").arg(i));
            q.setParam("amount", i * 1000.5);
            // Row 1 gets 2024-01-02 08:30:15, which the format tests expect.
            q.setParam("ts", QDateTime(QDate(2024, 1, 1), QTime(8, 30, 15)).addDays(i));
            q.setParam("d", QDate(2024, 1, 1));
            q.setParam("t", QTime(14, 5, 6));
            q.exec();
        }
        q.transaction().commit();
    }
};

TEST_F(DataSetTest, FetchesIncrementallyAndLocates)
{
    DataSet ds(db);
    ds.setSql("select * from r order by id");
    QSignalSpy fetched(&ds, &DataSet::rowsFetched);
    ds.open();
    // open fills one batch. The second rowsFetched signal reports rows 100 to 219, so
    // fetchMore(120) appended after a first batch of 100 rows.
    EXPECT_EQ(ds.rowCount(), DataSet::kDefaultBatch);
    EXPECT_TRUE(ds.canFetchMore());
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(ds.fetchMore(120), 120);
    EXPECT_EQ(fetched.count(), 2);
    EXPECT_EQ(fetched.last().at(0).toInt(), 100);
    EXPECT_EQ(fetched.last().at(1).toInt(), 219);
    EXPECT_EQ(ds.value(219, ds.fieldIndex("id")).toInt(), 2200);

    // locate fetches further until it finds the row. Field names match regardless of case.
    EXPECT_TRUE(ds.locate("ID", 2450));     // beyond the rows fetched so far
    EXPECT_EQ(ds.currentRow(), 244);
    EXPECT_EQ(ds.field(ds.currentRow(), "NAME").asString(), "wiersz 245");
    EXPECT_TRUE(ds.locate("name", "wiersz 3"));
    EXPECT_EQ(ds.currentRow(), 2);
    // A failed search leaves the cursor where it was. Having scanned every row, it also leaves the
    // whole result fetched.
    EXPECT_FALSE(ds.locate("ID", 5));
    EXPECT_EQ(ds.currentRow(), 2);
    EXPECT_FALSE(ds.canFetchMore());
    EXPECT_EQ(ds.rowCount(), 250);
    EXPECT_THROW(ds.locate("NOSUCH", 1), Error);
}

TEST_F(DataSetTest, DisplayFormatsPerFieldType)
{
    DataSet ds(db);
    ds.setSql("select * from r where id = 10");
    // In "hh:mm:ss", mm after hh is read as minutes, while the time format uses nn for minutes.
    ds.setDateTimeFormat("yyyy-mm-dd  hh:mm:ss");
    ds.setDateFormat("yyyy-mm-dd");
    ds.setTimeFormat("hh:nn:ss");
    ds.setFloatFormat("#,##0.00");
    ds.open();
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("TS")), "2024-01-02  08:30:15");
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("D")), "2024-01-01");
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("T")), "14:05:06");
    const QString amount = ds.displayText(0, ds.fieldIndex("AMOUNT"));
    // 1000.5 gives "1", one separator character and "000.50", which is 8 characters whatever the
    // locale's group sign.
    EXPECT_EQ(amount.size(), 8) << amount.toStdString();   // "1 000.50" with the group separator
    EXPECT_TRUE(amount.startsWith("1") && amount.endsWith("000.50"));
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("NAME")), "wiersz 1");
}

TEST_F(DataSetTest, RefreshKeepsTheRowAndDisabledControlsHearNothing)
{
    DataSet ds(db);
    ds.setSql("select id, name from r order by id");
    ds.open();
    // id 500 is row 49. The insert of id 5 puts a row before it, so after refresh the same record
    // is at row 50.
    ASSERT_TRUE(ds.locate("ID", 500));
    EXPECT_EQ(ds.currentRow(), 49);
    run({"insert into r (id, name) values (5, 'nowy')", "update r set name = 'zmieniony' where id = 500"});

    QSignalSpy current(&ds, &DataSet::currentRowChanged);
    QSignalSpy reset(&ds, &DataSet::reset);
    // While controls are disabled, refresh and both locates emit no view signals. enableControls
    // then sends a single reset and a single currentRowChanged.
    ds.disableControls();
    ds.refresh();
    ds.locate("ID", 10);
    ds.locate("ID", 500);
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    ds.enableControls();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(ds.currentRow(), 50);      // the new row came before it
    EXPECT_EQ(ds.field(50, "NAME").asString(), "zmieniony");
}

// afterScroll fires once on open only when scroll events are on and the result has rows. The empty
// result gives 0, and so does switching events off.
TEST_F(DataSetTest, OpenCountsAsOneScrollOnlyWhenThereAreRows)
{
    struct Case {
        const char* sql;
        bool scrollEvents;
        int hooks;
    } cases[] = {
        {"select id from r order by id", true, 1},
        {"select id from r where id < 0", true, 0},
        {"select id from r order by id", false, 0},
    };
    for (const Case& c : cases) {
        DataSet ds(db);
        ds.setSql(c.sql);
        ds.setScrollEvents(c.scrollEvents);
        QSignalSpy scrolls(&ds, &DataSet::afterScroll);
        ds.open();
        EXPECT_EQ(scrolls.count(), c.hooks) << c.sql;
        ds.refresh();   // a refresh is one more scroll, whatever it moves inside
        EXPECT_EQ(scrolls.count(), c.hooks * 2) << c.sql;
    }
}

TEST_F(DataSetTest, ScrollEventsAreASwitchApartFromControls)
{
    DataSet ds(db);
    ds.setSql("select id from r order by id");
    ds.open();
    QSignalSpy scrolls(&ds, &DataSet::afterScroll);
    QSignalSpy current(&ds, &DataSet::currentRowChanged);

    // Switching scroll events off silences afterScroll only. currentRowChanged still reports the
    // move to row 29.
    ds.setScrollEvents(false);
    ASSERT_TRUE(ds.locate("ID", 300));
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(current.count(), 1);   // views still follow the cursor
    ds.setScrollEvents(true);
    EXPECT_EQ(scrolls.count(), 0);   // nothing replayed
    ds.locate("ID", 300);            // no move, no scroll
    EXPECT_EQ(scrolls.count(), 0);

    // Row 29 plus two calls to next gives row 31. afterScroll fires for each step, and views get
    // one currentRowChanged at enableControls.
    ds.disableControls();            // scrolls still run, views wait
    ds.next();
    ds.next();
    EXPECT_EQ(scrolls.count(), 2);
    EXPECT_EQ(scrolls.last().at(0).toInt(), 31);
    EXPECT_EQ(current.count(), 1);
    ds.enableControls();
    EXPECT_EQ(current.count(), 2);
    EXPECT_EQ(current.last().at(0).toInt(), 31);
    EXPECT_EQ(scrolls.count(), 2);
}

TEST_F(DataSetTest, NavigationFetchesUpToTheRowItNeeds)
{
    DataSet ds(db);
    ds.setSql("select id from r order by id");
    ds.open();
    ASSERT_EQ(ds.rowCount(), DataSet::kDefaultBatch);

    // The fetch stops at row 180, which holds id 1810, so more rows remain. Asking for row 999
    // reads the whole result and then fails.
    EXPECT_TRUE(ds.setCurrentRow(180));          // not fetched yet
    EXPECT_EQ(ds.currentRow(), 180);
    EXPECT_EQ(ds.field(180, "ID").asInt(), 1810);
    EXPECT_TRUE(ds.canFetchMore());
    EXPECT_FALSE(ds.setCurrentRow(999));         // no such row: the cursor stays
    EXPECT_EQ(ds.currentRow(), 180);
    EXPECT_EQ(ds.rowCount(), 250);

    // Reopening drops the fetched rows back to one batch.
    ds.open();
    struct Step {
        // Each step names a navigation member, whether it should report a move, and the row
        // expected after it.
        bool (DataSet::*op)();
        bool moved;
        int row;
    } steps[] = {
        {&DataSet::prior, false, 0}, {&DataSet::last, true, 249}, {&DataSet::next, false, 249},
        {&DataSet::last, false, 249}, {&DataSet::prior, true, 248}, {&DataSet::first, true, 0},
        {&DataSet::next, true, 1},
    };
    EXPECT_EQ(ds.rowCount(), DataSet::kDefaultBatch);
    for (const Step& s : steps) {
        EXPECT_EQ((ds.*s.op)(), s.moved) << "row " << s.row;
        EXPECT_EQ(ds.currentRow(), s.row);
    }
    EXPECT_FALSE(ds.canFetchMore());   // last() read the whole result

    // Row 99 is the last row of the first batch, so next fetches row 100, which holds id 1010.
    ds.open();
    ASSERT_TRUE(ds.setCurrentRow(99));
    EXPECT_TRUE(ds.next());            // past the fetched rows
    EXPECT_EQ(ds.field(ds.currentRow(), "ID").asInt(), 1010);
}

// A field's own format overrides the type-wide float format. Names match regardless of case.
TEST_F(DataSetTest, FieldFormatsOverTypeFormats)
{
    DataSet ds(db);
    ds.setSql("select id, amount, ts, d from r where id in (10, 20) order by id");
    ds.setFloatFormat("#,##0.00");
    ds.setDisplayFormat("Amount", "0.#");
    ds.setDisplayFormat("ID", "000");
    ds.open();
    ASSERT_EQ(ds.rowCount(), 2);
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("AMOUNT")), "1000.5");
    // Row 2 has amount 2 * 1000.5 = 2001, and with "0.#" the optional decimal is dropped.
    EXPECT_EQ(ds.displayText(1, ds.fieldIndex("AMOUNT")), "2001");
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("ID")), "010");
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("TS")), "2024-01-02 08:30:15");   // the type's format
    ds.setDisplayFormat("ts", "dd.mm.yyyy hh:nn");                               // applies at once
    EXPECT_EQ(ds.displayText(0, ds.fieldIndex("TS")), "02.01.2024 08:30");
    EXPECT_EQ(ds.displayFormat("TS"), "dd.mm.yyyy hh:nn");
    // An empty format removes the field's own one, and the text falls back to the type's
    // "#,##0.00".
    ds.setDisplayFormat("AMOUNT", QString());
    EXPECT_TRUE(ds.displayText(0, ds.fieldIndex("AMOUNT")).endsWith("000.50"));
}

// 0 is a required digit and # an optional one. Values round half up, and a value that rounds to
// zero loses its minus sign, as -0.001 gives "0.00".
TEST(NumberFormat, RequiredAndOptionalDecimals)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1.5, "0.##", "1.5"}, {2, "0.##", "2"}, {2.346, "0.##", "2.35"}, {2.5, "0.00", "2.50"},
        {-0.001, "0.00", "0.00"}, {7, "0", "7"}, {12.5, "#,##0.00", "12.50"}, {0.25, "0.0#", "0.25"},
        {0.2, "0.0#", "0.2"}, {5, "000", "005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(NumberFormat, BlankSeparatedAndGroupedForms)
{
    // A blank prints only between printed digits; digits beyond the
    // placeholders go before the first one; "," groups with the locale's sign.
    const QString g = QLocale::system().groupSeparator() == "." || QLocale::system().groupSeparator().isEmpty()
        ? QString(QChar(0x00A0)) : QLocale::system().groupSeparator();
    struct Case {
        double value;
        const char* format;
        QString text;
    } cases[] = {
        {0, "### ##0", "0"}, {12, "### ##0", "12"}, {1234, "### ##0", "1 234"}, {1234567, "### ##0", "1234 567"},
        {-1234, "### ##0", "-1 234"}, {1234.5, "### ##0", "1 235"}, {-0.4, "### ##0", "0"},
        {0, "# ###", ""}, {12, "# ###", "12"}, {1234, "# ###", "1 234"}, {1234567, "# ###", "1234 567"},
        {-1234, "# ###", "-1 234"},
        {0, "### ##0.00", "0.00"}, {12, "### ##0.00", "12.00"}, {1234.5, "### ##0.00", "1 234.50"},
        {1234567, "### ##0.00", "1234 567.00"}, {-1234.5, "### ##0.00", "-1 234.50"},
        {2, "0.##", "2"}, {1234.5, "0.##", "1234.5"}, {-2.004, "0.##", "-2"},
        {0, "#,##0.00", "0.00"}, {1234567, "#,##0.00", "1" + g + "234" + g + "567.00"},
        {-1234.5, "#,##0.00", "-1" + g + "234.50"},
        // A literal after the last placeholder stays as it stands.
        {1234.5, "#,##0.00 h", "1" + g + "234.50 h"}, {0, "#,##0.00h", "0.00h"}, {0, "00.00%", "00.00%"},
        {7.26, "00.0h", "07.3h"}, {12.4, "0 szt.", "12 szt."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.value, c.format), c.text) << c.value << " \"" << c.format << "\"";
}

TEST_F(DataSetTest, CalculatedColumnsAreFilledOncePerRowAndFoundByName)
{
    DataSet ds(db);
    ds.setSql("select id, name from r order by id");
    // Calculated columns come after the data columns in the order added. Opis holds at most 11
    // characters, and the other two have no size given.
    ds.addCalcField("Opis", FieldKind::Text, 11);
    ds.addCalcField("podwojone", FieldKind::Integer);
    ds.addCalcField("pusty", FieldKind::Float);
    int calls = 0;
    ds.setCalcHandler([&](DataSet& d, int row) {
        ++calls;
        d.setCalcValue(row, "OPIS", QStringLiteral("łódź ") + d.field(row, "NAME").asString());
        d.setCalcValue(row, "Podwojone", d.field(row, "ID").asInt() * 2);
    });
    ds.open();
    // The handler runs once for each fetched row, here one batch.
    EXPECT_EQ(calls, DataSet::kDefaultBatch);
    ASSERT_EQ(ds.fieldCount(), ds.dataFieldCount() + 3);
    const int opis = ds.fieldIndex("opis");
    EXPECT_EQ(opis, ds.dataFieldCount());
    EXPECT_TRUE(ds.isCalcField(opis));
    EXPECT_FALSE(ds.isCalcField(ds.fieldIndex("NAME")));
    EXPECT_EQ(ds.fieldName(opis), "Opis");
    EXPECT_EQ(ds.fieldKind(opis), FieldKind::Text);
    // Row 4 is id 50. "łódź wiersz 5" is cut to its first 11 characters, and PODWOJONE holds 50 *
    // 2.
    EXPECT_EQ(ds.field(4, "OPIS").asString(), "łódź wiersz");   // cut to 11 characters
    EXPECT_EQ(ds.displayText(4, ds.fieldIndex("PODWOJONE")), "100");
    // A calculated column the handler never sets reads as NULL.
    EXPECT_TRUE(ds.field(4, "pusty").isNull());

    // Searching a calculated column fetches further batches, and the handler fills each new row
    // before the comparison, so 4000 is found at id 2000.
    ASSERT_TRUE(ds.locate("podwojone", 4000));   // beyond the first batch
    EXPECT_EQ(ds.field(ds.currentRow(), "ID").asInt(), 2000);
    ds.fetchAll();
    EXPECT_EQ(calls, 250);                        // once per row, not per read
    ds.field(7, "OPIS").asString();
    EXPECT_EQ(calls, 250);
    EXPECT_THROW(ds.setCalcValue(0, "NAME", 1), Error);   // a data column is not written

    // The text path stores as the QVariant one: cut to the size, converted elsewhere.
    ds.setCalcText(4, opis, u"żółw i łódź");
    EXPECT_EQ(ds.field(4, "OPIS").asString(), "żółw i łódź");
    ds.setCalcText(4, opis, u"łódź wiersz długi");
    EXPECT_EQ(ds.field(4, "OPIS").asString(), "łódź wiersz");
    // Text written to an integer column is converted, so "7" reads back as 7.
    ds.setCalcText(4, ds.fieldIndex("PODWOJONE"), u"7");
    EXPECT_EQ(ds.field(4, "PODWOJONE").asInt(), 7);
    EXPECT_THROW(ds.setCalcText(0, ds.fieldIndex("NAME"), u"x"), Error);
    // The row index must be below rowCount, and a data column is refused.
    EXPECT_THROW(ds.setCalcText(ds.rowCount(), opis, u"x"), Error);
}

TEST_F(DataSetTest, RowOrderKeepsFieldLocateAndCursorInStep)
{
    DataSet ds(db);
    ds.setSql("select id, name, amount, d from r order by id");
    ds.open();
    ASSERT_TRUE(ds.locate("ID", 500));
    QSignalSpy reset(&ds, &DataSet::reset);
    QSignalSpy scrolls(&ds, &DataSet::afterScroll);
    // true sorts descending, so the record with id 500 moves from row 49 to row 200 (250 - 50).
    // The cursor follows it, giving one reset and no scroll.
    ds.sortRows({{ds.fieldIndex("AMOUNT"), true}});
    EXPECT_EQ(ds.rowCount(), 250);
    EXPECT_TRUE(ds.isReordered());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(scrolls.count(), 0);                 // the cursor stays on its row
    EXPECT_EQ(ds.currentRow(), 200);
    EXPECT_EQ(ds.field(ds.currentRow(), "ID").asInt(), 500);
    EXPECT_EQ(ds.field(0, "ID").asInt(), 2500);
    EXPECT_EQ(ds.displayText(1, ds.fieldIndex("NAME")), "wiersz 249");
    ASSERT_TRUE(ds.locate("ID", 2490));
    EXPECT_EQ(ds.currentRow(), 1);

    // Several keys: equal dates, then ids ascending.
    ds.sortRows({{ds.fieldIndex("D"), false}, {ds.fieldIndex("ID"), false}});
    EXPECT_EQ(ds.field(0, "ID").asInt(), 10);
    EXPECT_EQ(ds.field(249, "ID").asInt(), 2500);
    EXPECT_EQ(ds.field(ds.currentRow(), "ID").asInt(), 2490);

    // An order listing a row twice is refused. An empty order restores fetch order, and the cursor
    // keeps its record, id 2490, now at row 248.
    EXPECT_FALSE(ds.setRowOrder({0, 0}));
    EXPECT_TRUE(ds.setRowOrder({}));
    EXPECT_FALSE(ds.isReordered());
    EXPECT_EQ(ds.currentRow(), 248);

    // A partial result: rows fetched later come after the ordered ones.
    ds.open();
    std::vector<int> reversed;
    for (int i = ds.rowCount() - 1; i >= 0; --i)
        reversed.push_back(i);
    // The reversed order covers only the 100 fetched rows, so row 0 holds id 1000. The row fetched
    // next is appended at 100 in fetch order, and reopening drops the order.
    ASSERT_TRUE(ds.setRowOrder(reversed));
    EXPECT_EQ(ds.field(0, "ID").asInt(), 1000);
    ds.fetchMore(1);
    EXPECT_EQ(ds.field(100, "ID").asInt(), 1010);
    ds.open();
    EXPECT_FALSE(ds.isReordered());
}

TEST_F(DataSetTest, TextsSortInPolishOrderCaseBlind)
{
    run({"insert into r (id, name) values (-1, 'Łódź')", "insert into r (id, name) values (-2, 'lwów')",
         "insert into r (id, name) values (-3, 'Zebra')", "insert into r (id, name) values (-4, 'ćma')",
         "insert into r (id, name) values (-5, 'Cebula')", "insert into r (id, name) values (-6, null)"});
    DataSet ds(db);
    // Texts compare case-blind in Polish order, c before ć and l before ł. Ascending order puts
    // NULL first, and it reads as an empty string.
    ds.setLocaleCompare(true);
    ds.setSql("select id, name from r where id < 0");
    ds.open();
    ds.sortRows({{ds.fieldIndex("NAME"), false}});
    QStringList got;
    for (int i = 0; i < ds.rowCount(); ++i)
        got << ds.field(i, "NAME").asString();
    EXPECT_EQ(got, QStringList({"", "Cebula", "ćma", "lwów", "Łódź", "Zebra"}));
}

TEST_F(DataSetTest, ServerCountsTheStatementWithItsParameters)
{
    DataSet ds(db);
    // The count binds the same parameters and copes with the trailing line comment. Ids above 2000
    // are 2010..2500, 50 rows, and leaving out "wiersz 201" (id 2010) makes 49.
    ds.setSql("select id, name from r where id > :lo and name <> :n order by id -- the last line is a comment");
    ds.query().setParam("lo", 2000);
    ds.query().setParam("n", QStringLiteral("wiersz 201"));
    EXPECT_EQ(ds.serverCount(), 49);   // before open
    ds.open();
    EXPECT_EQ(ds.rowCount(), 49);
    // The new row is seen by the server's count but not by the buffer, whose first row is still id
    // 2020.
    run({"insert into r (id, name) values (3000, 'nowy')"});
    EXPECT_EQ(ds.serverCount(), 50);   // read committed: the server's count, not the buffer
    EXPECT_EQ(ds.rowCount(), 49);
    EXPECT_EQ(ds.field(ds.currentRow(), "ID").asInt(), 2020);
}

TEST_F(DataSetTest, DateTimesShowAsStoredWhateverTheLocalClock)
{
    // 02:30 on the spring clock change does not exist in Warsaw's local time.
    const QByteArray savedTz = qgetenv("TZ");
    // At 02:30 on this date Warsaw clocks jump forward, so a shift to local time would show
    // another hour. TZ is restored afterwards even when an EXPECT fails, since EXPECT does not
    // return.
    qputenv("TZ", "Europe/Warsaw");
    run({"insert into r (id, ts, d, t) values (1, timestamp '2024-03-31 02:30:00', date '2024-03-31', time '02:30:00')"});
    DataSet ds(db);
    ds.setSql("select ts, d, t from r where id = 1");
    ds.open();
    EXPECT_EQ(ds.displayText(0, 0), "2024-03-31 02:30:00");
    EXPECT_EQ(ds.displayText(0, 1), "2024-03-31");
    EXPECT_EQ(ds.displayText(0, 2), "02:30:00");
    if (savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
}

TEST_F(DataSetTest, LongTextsKeepTheirValuesBesideTheColumnsAroundThem)
{
    // Long VARCHARs, full, empty, NULL and Polish, between short text, numbers,
    // a date and a blob; enough rows to fill more than the first row block.
    run({"create table w (id integer not null primary key, a varchar(200), k varchar(10), n double precision,"
         " b varchar(4000), c char(3), ts timestamp, m blob sub_type text, z varchar(16))"});
    const int kRows = 3000;
    // a(i) is NULL when i is a multiple of 7. When i % 40 == 0 and i is not a multiple of 7, as
    // with 40, it is an empty but non-NULL text. b is 4000 'ż' for i = 1, 501, 1001 and so on.
    const auto a = [](int i) { return i % 7 == 0 ? QString() : QStringLiteral("Łódź ").repeated(i % 40); };
    const auto b = [](int i) { return i % 500 == 1 ? QStringLiteral("ż").repeated(4000) : QString::number(i); };
    Query q(db);
    q.transaction().start();
    q.setSql("insert into w values (:id, :a, :k, :n, :b, :c, :ts, :m, :z)");
    for (int i = 1; i <= kRows; ++i) {
        q.setParam("id", i);
        q.setParam("a", i % 7 == 0 ? QVariant() : QVariant(a(i)));
        q.setParam("k", QStringLiteral("k%1").arg(i % 1000));
        q.setParam("n", i / 4.0);
        q.setParam("b", b(i));
        q.setParam("c", "żół");
        // The timestamps cross from 29 February into March as seconds are added, and the check
        // below compares only the time of day.
        q.setParam("ts", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)).addSecs(i));
        q.setParam("m", i % 3 ? QVariant() : QVariant(QStringLiteral("notatka %1").arg(i)));
        q.setParam("z", QStringLiteral("0123456789abcdef"));
        q.exec();
    }
    q.transaction().commit();

    DataSet ds(db);
    ds.addCalcField("cA", FieldKind::Text);
    // The calculated text is derived from long column A, so every row also tests that the handler
    // reads A correctly.
    ds.setCalcHandler([](DataSet& d, int row) { d.setCalcValue(row, "cA", d.field(row, "A").asString().left(5)); });
    ds.setSql("select * from w order by id");
    ds.open();
    ds.fetchAll();
    ASSERT_EQ(ds.rowCount(), kRows);
    for (int r = 0; r < kRows; ++r) {
        const int i = r + 1;
        ASSERT_EQ(ds.field(r, "ID").asInt(), i);
        EXPECT_EQ(ds.field(r, "A").isNull(), i % 7 == 0) << i;
        EXPECT_EQ(ds.field(r, "A").asString(), a(i)) << i;
        EXPECT_EQ(ds.field(r, "K").asString(), QStringLiteral("k%1").arg(i % 1000)) << i;
        EXPECT_EQ(ds.field(r, "N").asDouble(), i / 4.0) << i;
        EXPECT_EQ(ds.field(r, "B").asString(), b(i)) << i;
        EXPECT_EQ(ds.field(r, "C").asString(), "żół") << i;
        EXPECT_EQ(ds.field(r, "TS").asDateTime().time(), QTime(23, 59, 58).addSecs(i)) << i;
        EXPECT_EQ(ds.field(r, "M").asString(), i % 3 ? QString() : QStringLiteral("notatka %1").arg(i)) << i;
        EXPECT_EQ(ds.field(r, "Z").asString(), "0123456789abcdef") << i;
        EXPECT_EQ(ds.field(r, "cA").asString(), a(i).left(5)) << i;
    }
    // A local sort on the long text keeps every row's values together.
    ds.sortRows({{ds.fieldIndex("A"), true}, {ds.fieldIndex("ID"), false}});
    EXPECT_EQ(ds.field(0, "A").asString(), a(39));
    EXPECT_EQ(ds.field(0, "ID").asInt(), 39);
    EXPECT_EQ(ds.field(0, "B").asString(), b(39));
    EXPECT_TRUE(ds.field(kRows - 1, "A").isNull());
}

TEST_F(DataSetTest, CalculatedTextsWrittenAnyTimeKeepEveryRowWhole)
{
    // Texts of every length from empty on, written as rows are fetched (past
    // the first row block) and again later: longer, shorter, NULL and back,
    // on an early row and on the last one.
    DataSet ds(db);
    ds.setSql("select id, name, amount, ts from r order by id");
    // dlugi holds up to 2000 characters and longFor gives up to 1499. krotki is cut to 5, so
    // "abcdefgh" gives "abcde".
    ds.addCalcField("dlugi", FieldKind::Text, 2000);
    ds.addCalcField("krotki", FieldKind::Text, 5);
    ds.addCalcField("liczba", FieldKind::Integer);
    // Expected values are kept by id, so the checks hold even after rows are sorted.
    std::map<int, QString> longText, shortText;
    const auto longFor = [](int id, int round) { return QStringLiteral("ł").repeated((id * 37 + round * 11) % 1500); };
    ds.setCalcHandler([&](DataSet& d, int row) {
        const int id = d.field(row, "ID").asInt();
        longText[id] = longFor(id, 0);
        shortText[id] = QString::number(id);
        d.setCalcText(row, d.fieldIndex("dlugi"), longText[id]);
        d.setCalcText(row, d.fieldIndex("krotki"), shortText[id]);
        d.setCalcValue(row, "liczba", id + 1);
    });
    ds.open();
    ds.fetchAll();
    ASSERT_EQ(ds.rowCount(), 250);
    const auto checkAll = [&](const char* step) {
        for (int r = 0; r < ds.rowCount(); ++r) {
            const int id = ds.field(r, "ID").asInt();
            ASSERT_EQ(longText.count(id), 1u) << step;
            EXPECT_EQ(ds.field(r, "NAME").asString(), QStringLiteral("wiersz %1").arg(id / 10)) << step;
            // id / 10 is integer division and gives back i, so the expected amount is i * 1000.5.
            EXPECT_EQ(ds.field(r, "AMOUNT").asDouble(), id / 10 * 1000.5) << step;
            EXPECT_EQ(ds.field(r, "dlugi").asString(), longText[id]) << step << " " << id;
            // NULL is written with an empty QVariant. An empty "" goes through setCalcText and
            // reads back as non-NULL.
            EXPECT_EQ(ds.field(r, "krotki").isNull(), shortText[id].isNull()) << step << " " << id;
            EXPECT_EQ(ds.field(r, "krotki").asString(), shortText[id].left(5)) << step << " " << id;
            EXPECT_EQ(ds.field(r, "liczba").asInt(), id + 1) << step;
        }
    };
    checkAll("fetched");
    const int dlugi = ds.fieldIndex("dlugi"), krotki = ds.fieldIndex("krotki");
    struct Write {
        int row;
        int round;       // the long text's round, -1 to leave it
        QString text;    // the short text; null sets NULL
    } writes[] = {
        {3, 1, "abcdefgh"}, {3, 2, QString()}, {3, -1, "x"}, {249, 3, "ż"}, {249, 4, "żółwie"},
        {0, 5, ""}, {120, -1, "1234567"}, {3, 6, "yy"},
    };
    for (const Write& w : writes) {
        const int id = ds.field(w.row, "ID").asInt();
        if (w.round >= 0) {
            longText[id] = longFor(id, w.round);
            ds.setCalcValue(w.row, dlugi, longText[id]);
        }
        shortText[id] = w.text;
        if (w.text.isNull())
            ds.setCalcValue(w.row, krotki, QVariant());
        else
            ds.setCalcText(w.row, krotki, w.text);
    }
    checkAll("written again");
    // Ordered by the long text, the longest first, each row with its own values.
    ds.sortRows({{dlugi, true}, {0, false}});
    int longest = longText.begin()->first;
    for (const auto& [id, text] : longText)
        if (text.size() > longText[longest].size())
            longest = id;
    EXPECT_EQ(ds.field(0, "ID").asInt(), longest);
    checkAll("sorted");
}

TEST_F(DataSetTest, AColumnWithAnAccentTheRankKeysLackStillSortsInPolishOrder)
{
    run({"insert into r (id, name) values (-1, 'Ezop')", "insert into r (id, name) values (-2, 'ęsy')",
         "insert into r (id, name) values (-3, 'ecru')", "insert into r (id, name) values (-4, 'Éclair')",
         "insert into r (id, name) values (-5, 'Ewa')", "insert into r (id, name) values (-6, null)"});
    DataSet ds(db);
    ds.setLocaleCompare(true);
    ds.setSql("select id, name from r where id < 0");
    ds.open();
    // Sorted descending, ę ranks after every plain e. É compares like e, so "ecru" comes before
    // "Éclair" because r > l, and NULL comes last.
    ds.sortRows({{ds.fieldIndex("NAME"), true}});
    QStringList got;
    for (int i = 0; i < ds.rowCount(); ++i)
        got << ds.field(i, "NAME").asString();
    EXPECT_EQ(got, QStringList({"ęsy", "Ezop", "Ewa", "ecru", "Éclair", ""}));
}
