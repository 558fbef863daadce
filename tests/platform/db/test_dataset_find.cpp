// Finding by text and the local filter of the buffered data set, on a real
// embedded database: matching rules, direction, rows not fetched yet, NULL,
// and a filter that sorting, finding and later fetches see.
#include "support/db_fixture.h"

#include "platform/db/dataset.h"

#include <QSignalSpy>

using namespace tdb;

namespace {

// Short names for the match options of textMatches and the locate calls; they are bit flags and
// are combined with "|".
constexpr unsigned CI = DataSet::CaseInsensitive;
constexpr unsigned PK = DataSet::PartialKey;
constexpr unsigned WC = DataSet::Wildcards;

// Six hand-written rows cover letter case, Polish letters, a NULL name, a NULL qty and a literal
// "%" in a name. Ids 7 to 400 then follow, so a data set opened with a small fetch size still has
// rows it has not fetched.
class DataSetFind : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        run({"create table n (id integer not null primary key, name varchar(30), qty integer, price double precision)"});
        run({
             "insert into n values (1, 'ABCD', 5, 2.5)",
             "insert into n values (2, 'abc', 3, 0.125)",
             "insert into n values (3, 'Łódź', 7, 1)",
             "insert into n values (4, null, 5, null)",
             "insert into n values (5, '50% rabatu', 0, 2.555)",
             "insert into n values (6, 'xabcx', null, 3)"});
        Query q(db);
        q.transaction().start();
        q.setSql("insert into n values (:id, :name, :qty, 9)");
        // Rows 7 to 399 are named "wiersz N". Only id 400 holds "ostatni żółw", so finding that
        // name means fetching to the very end.
        for (int i = 7; i <= 400; ++i) {
            q.setParam("id", i);
            q.setParam("name", i == 400 ? QStringLiteral("ostatni żółw") : QStringLiteral("wiersz %1").arg(i));
            // Because qty is i % 10, qty 5 falls on ids 15, 25, …, 395. Together with ids 1 and 4,
            // these are the rows the qty filter below keeps.
            q.setParam("qty", i % 10);
            q.exec();
        }
        q.transaction().commit();
    }
    // Reads the ID of the current row, so a current row must exist when it is called.
    int idAt(DataSet& ds) { return ds.field(ds.currentRow(), "ID").asInt(); }
};

TEST(TextMatch, WholeBeginningAndWildcardsWithOrWithoutCase)
{
    struct Case {
        unsigned options;
        const char* phrase;
        const char* value;
        bool match;
    };
    // Each case gives options, phrase, value and the expected result. Without PK the phrase must
    // match the whole value; with PK it need only match the beginning. CI folds case, Polish
    // letters included. With WC, "%" stands for any run of characters, even an empty one. "a%a"
    // fails on "a" because its two a's need two characters. Without WC, "%" is an ordinary
    // character.
    const Case cases[] = {
        {0, "abc", "ABCD", false},
        {CI, "abc", "ABCD", false},
        {PK, "abc", "ABCD", false},
        {PK | CI, "abc", "ABCD", true},
        {PK, "AB", "ABCD", true},
        {WC, "%abc%", "xabcx", true},
        {WC, "%abc%", "ABCD", false},
        {WC | CI, "%abc%", "ABCD", true},
        {CI, "łódź", "ŁÓDŹ", true},
        {0, "łódź", "ŁÓDŹ", false},
        {WC | CI, "%óDź%", "Łódź", true},
        {WC, "%a%u%", "50% rabatu", true},     // "%" in the phrase is any run
        {WC, "%50%%", "150 zł", true},
        {WC, "%a%x%", "50% rabatu", false},
        {WC, "ab%", "abc", true},
        {WC, "ab%", "xabc", false},
        {WC, "%bc", "abc", true},
        {WC, "%bc", "abcd", false},
        {WC, "a%a", "a", false},
        {WC | PK, "a%c", "abcd", true},
        {0, "50% rabatu", "50% rabatu", true},
        {0, "50%", "50% rabatu", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataSet::textMatches(QString::fromUtf8(c.value), QString::fromUtf8(c.phrase), c.options), c.match)
            << c.phrase << " / " << c.value << " options " << c.options;
}

TEST_F(DataSetFind, NextAndPriorStartBesideTheCurrentRowAndSkipNull)
{
    DataSet ds(db);
    ds.setSql("select * from n order by id");
    ds.setDisplayFormat("price", "0.###");
    ds.open(10);
    EXPECT_TRUE(ds.locateNext("name", "%abc%", WC | CI));
    EXPECT_EQ(idAt(ds), 2);   // the current row itself is not looked at
    EXPECT_TRUE(ds.locateNext("name", "%abc%", WC | CI));
    EXPECT_EQ(idAt(ds), 6);
    // Going back from id 6, the search passes ids 5, 4 and 3 and stops at id 2, then at id 1.
    // Before row 0 there is nothing left, so the next call fails and the cursor stays on id 1.
    EXPECT_TRUE(ds.locatePrior("name", "%abc%", WC | CI));
    EXPECT_EQ(idAt(ds), 2);
    EXPECT_TRUE(ds.locatePrior("name", "%abc%", WC | CI));
    EXPECT_EQ(idAt(ds), 1);
    EXPECT_FALSE(ds.locatePrior("name", "%abc%", WC | CI));
    EXPECT_EQ(idAt(ds), 1);

    // "%" alone matches every value but NULL.
    ds.setCurrentRow(2);
    // The search starts from id 3 (row 2) and looks at id 4 first. Id 4 has a NULL name and is
    // passed over, so id 5 is found.
    EXPECT_TRUE(ds.locateNext("name", "%", WC));
    EXPECT_EQ(idAt(ds), 5);

    // Numbers compare by their display text.
    ds.first();
    // With the display format "0.###", price 0.125 shows as "0.125" and id 1's 2.5 shows as "2.5".
    // Without PK the phrase must equal the whole display text, so only id 2 matches.
    EXPECT_TRUE(ds.locateNext("price", "0.125", 0));
    EXPECT_EQ(idAt(ds), 2);

    // An unknown field name throws instead of returning false.
    EXPECT_THROW(ds.locateNext("nosuch", "x", 0), Error);
}

TEST_F(DataSetFind, NextFetchesTheRestAndAMissLeavesTheRowWhereItWas)
{
    DataSet ds(db);
    ds.setSql("select * from n order by id");
    // Only ids 1 and 2 are fetched at first. The search fetches on until it reaches id 400, which
    // leaves nothing more to fetch.
    ds.open(2);
    ASSERT_EQ(ds.rowCount(), 2);
    EXPECT_TRUE(ds.locateNext("name", "%ŻÓŁW%", WC | CI));
    EXPECT_EQ(idAt(ds), 400);
    EXPECT_FALSE(ds.canFetchMore());
    ds.setCurrentRow(3);
    // No name equals this phrase, so the scan ends without a match and the current row is left
    // unchanged.
    EXPECT_FALSE(ds.locateNext("name", "nic takiego", CI));
    EXPECT_EQ(ds.currentRow(), 3);
}

TEST_F(DataSetFind, FindingFollowsTheSortedRowOrder)
{
    DataSet ds(db);
    ds.setSql("select * from n order by id");
    ds.open();
    // The flag true sorts descending, as the next check shows: id 1 is now the last row. From id
    // 400 going forward, id 6 "xabcx" fails the beginning match, then id 2 "abc" and id 1 "ABCD"
    // match in that order.
    ds.sortRows({{ds.fieldIndex("id"), true}});
    ASSERT_EQ(idAt(ds), 1);   // the cursor stayed on its row, now the last
    ds.first();
    EXPECT_TRUE(ds.locateNext("name", "abc", PK | CI));
    EXPECT_EQ(idAt(ds), 2);
    EXPECT_TRUE(ds.locateNext("name", "abc", PK | CI));
    EXPECT_EQ(idAt(ds), 1);
}

// Ids of the rows shown, in the row order.
std::vector<int> shownIds(DataSet& ds)
{
    std::vector<int> ids;
    // Under a filter, rowCount and row numbers cover only the rows that are shown.
    for (int r = 0; r < ds.rowCount(); ++r)
        ids.push_back(ds.field(r, "ID").asInt());
    return ids;
}

// Lets the server's WHERE give the expected ids, independently of the local filter. The where text
// is pasted into the statement text.
std::vector<int> serverIds(Database& db, const char* where)
{
    DataSet ds(db);
    ds.setSql(QStringLiteral("select id from n where %1 order by id").arg(QString::fromLatin1(where)));
    ds.open();
    ds.fetchAll();
    return shownIds(ds);
}

TEST_F(DataSetFind, TheLocalFilterIsSeenByFetchesSortingFindingAndRefresh)
{
    DataSet ds(db);
    ds.setSql("select * from n order by id");
    ds.open(3);
    ds.setCurrentRow(1);   // id 2, qty 3: not kept
    const int qty = ds.fieldIndex("qty");
    // The predicate reads stored rows by their stored index, so the column index is looked up once
    // and captured. A NULL qty, as on id 6, is not kept.
    ds.setFilter("qty = 5", [qty](const DataSet& d, int row) {
        const Field f = d.storedField(row, qty);
        return !f.isNull() && f.asInt() == 5;
    });
    EXPECT_FALSE(ds.filtered());
    QSignalSpy scrolls(&ds, &DataSet::afterScroll);
    ds.setFiltered(true);
    EXPECT_TRUE(ds.filtered());
    EXPECT_EQ(ds.filterText(), "qty = 5");
    EXPECT_EQ(idAt(ds), 1);   // the current row was hidden: the first shown
    EXPECT_EQ(scrolls.count(), 1);
    // Of the three rows fetched at open, only id 1 passes the filter. Seeing at least three shown
    // rows therefore means turning the filter on fetched further rows.
    EXPECT_GE(ds.rowCount(), 3);

    ds.setCurrentRow(1);
    EXPECT_EQ(idAt(ds), 4);
    // Shown rows after id 4 are ids 15, 25 and so on, and "wiersz 15" is the first of them to
    // match "wiersz%".
    EXPECT_TRUE(ds.locateNext("name", "wiersz%", WC));
    EXPECT_EQ(idAt(ds), 15);

    ds.fetchAll();
    const std::vector<int> expected = serverIds(db, "qty = 5");
    EXPECT_EQ(shownIds(ds), expected);
    // The stored rows still include the hidden ones.
    EXPECT_LT(ds.rowCount(), ds.storedRowCount());

    ds.sortRows({{ds.fieldIndex("id"), true}});
    std::vector<int> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(shownIds(ds), reversed);
    EXPECT_EQ(idAt(ds), 15);

    // Off: every fetched row again, still sorted, the cursor on its row.
    ds.setFiltered(false);
    // All 400 rows show again, still in descending order, so id 400 is at row 0.
    EXPECT_EQ(ds.rowCount(), 400);
    EXPECT_EQ(ds.field(0, "ID").asInt(), 400);
    EXPECT_EQ(idAt(ds), 15);

    // On again and through a refresh, which fetches afresh.
    ds.setFiltered(true);
    ds.refresh();
    EXPECT_TRUE(ds.filtered());
    ds.fetchAll();
    EXPECT_EQ(shownIds(ds), expected);
    EXPECT_EQ(idAt(ds), 15);

    // A filter that keeps nothing: no current row.
    ds.setFilter("nic", [](const DataSet&, int) { return false; });
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.currentRow(), -1);
    EXPECT_FALSE(ds.canFetchMore());
    EXPECT_FALSE(ds.locateNext("name", "%", WC));
}

// With the filter on before open, open(2) counts kept rows. It shows ids 1 and 4, although four
// stored rows are read to reach them. fetchMore(1) adds one shown row, id 15, and returns 1.
// last() ends on id 395, since id 400 has qty 0.
TEST_F(DataSetFind, AFilterOnBeforeOpenCountsTheRowsItKeepsInEachFetch)
{
    DataSet ds(db);
    ds.setSql("select * from n order by id");
    ds.setFilter("qty = 5", [](const DataSet& d, int row) {
        const Field f = d.storedField(row, d.fieldIndex("qty"));
        return !f.isNull() && f.asInt() == 5;
    });
    ds.setFiltered(true);
    ds.open(2);
    EXPECT_EQ(shownIds(ds), (std::vector<int>{1, 4}));
    EXPECT_TRUE(ds.canFetchMore());
    EXPECT_EQ(ds.fetchMore(1), 1);
    EXPECT_EQ(ds.field(2, "ID").asInt(), 15);
    EXPECT_TRUE(ds.last());
    EXPECT_EQ(idAt(ds), 395);
}

TEST_F(DataSetFind, ARowOrderUnderTheFilterKeepsOnlyTheRowsItShows)
{
    DataSet ds(db);
    ds.setSql("select * from n where id <= 6 order by id");
    ds.open();
    const int qty = ds.fieldIndex("qty");
    ds.setFilter("qty = 5", [qty](const DataSet& d, int row) {
        const Field f = d.storedField(row, qty);
        return !f.isNull() && f.asInt() == 5;
    });
    ds.setFiltered(true);
    EXPECT_EQ(shownIds(ds), (std::vector<int>{1, 4}));
    // setRowOrder takes stored row indices and must list every stored row once. {3, 0} lists two
    // of six and is refused.
    EXPECT_FALSE(ds.setRowOrder({3, 0}));   // not a permutation of the stored rows
    EXPECT_TRUE(ds.setRowOrder({5, 4, 3, 2, 1, 0}));
    // Stored row 3 (id 4) now comes before stored row 0 (id 1). An empty order brings back the
    // stored order.
    EXPECT_EQ(shownIds(ds), (std::vector<int>{4, 1}));
    EXPECT_TRUE(ds.setRowOrder({}));
    EXPECT_EQ(shownIds(ds), (std::vector<int>{1, 4}));
}

} // namespace
