// INI text kept in a blob column: the stored bytes, rows made and kept, and
// what a load or save that cannot work says. Real embedded database.
#include "framework/core/lninifile.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"

#include <QBuffer>
#include <QListWidget>
#include <optional>

using namespace testsupport;

namespace {

// Each load and save goes through one shared query. The helpers read and write ln_system through
// their own queries and transactions, so their results show only committed data.
class LNIniFile : public EmbeddedDb {
protected:
    void SetUp() override
    {
        EmbeddedDb::SetUp();
        // Built after the base SetUp, which provides the connected db.
        query = std::make_unique<tdb::Query>(db);
    }

    // Row id's blob as stored; nothing when the row is missing.
    std::optional<QByteArray> stored(int id)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select ini from ln_system where id = :id"));
        q.setParam(0, id);
        q.exec();
        std::optional<QByteArray> out;
        if (!q.eof())
            out = q.field(0).asBytes();
        q.transaction().commit();
        return out;
    }
    // Number of rows with the id, to show a save neither duplicates a row nor makes one when it is
    // refused.
    int rows(int id)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("select count(*) from ln_system where id = :id"));
        q.setParam(0, id);
        q.exec();
        const int n = q.field(0).asInt();
        q.transaction().commit();
        return n;
    }
    // Writes raw bytes, or SQL NULL for an empty QVariant. The "update or insert ... matching
    // (id)" replaces an existing row.
    void put(int id, const QVariant& bytes)
    {
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("update or insert into ln_system (id, ini) values (:id, :ini) matching (id)"));
        q.setParam(0, id);
        q.setParam(1, bytes);
        q.exec();
        q.transaction().commit();
    }

    std::unique_ptr<tdb::Query> query;
};

TEST_F(LNIniFile, SaveMakesTheMissingRowOnceAndThenUpdatesIt)
{
    TLNIniFile ini;
    ini.writeString(QStringLiteral("names"), QStringLiteral("fn1"), QStringLiteral("Pierwsza"));
    ASSERT_TRUE(ini.SaveToBlob(*query, 7, QStringLiteral("ln_system"), QStringLiteral("ini"))) << ini.lastError().toStdString();
    // Saved text uses CR LF line ends, section header first.
    EXPECT_EQ(stored(7), QByteArray("[names]\r\nfn1=Pierwsza\r\n"));
    ini.writeString(QStringLiteral("names"), QStringLiteral("fn1"), QStringLiteral("Druga"));
    ASSERT_TRUE(ini.SaveToBlob(*query, 7, QStringLiteral("ln_system"), QStringLiteral("ini")));
    // The second save updated the same row rather than inserting another.
    EXPECT_EQ(rows(7), 1);
    EXPECT_EQ(stored(7), QByteArray("[names]\r\nfn1=Druga\r\n"));

    // Read back by another object: the same keys.
    TLNIniFile back;
    ASSERT_TRUE(back.LoadFromBlob(*query, 7, QStringLiteral("ln_system"), QStringLiteral("ini")));
    EXPECT_EQ(back.readString(QStringLiteral("names"), QStringLiteral("fn1")), QStringLiteral("Druga"));
}

// Comments, blank lines, odd spacing, Polish letters in CP1250 and a key of
// another program: a change of one key leaves every other byte as it was.
TEST_F(LNIniFile, ChangingOneKeyKeepsEveryOtherByte)
{
    // The literal is split before "d" so \xF3 is not read together with d as a single hex escape.
    // The text holds a comment, spaces around '=', a blank line and a section of another program.
    const QByteArray before = "; wsp\xF3lne\r\n[names]\r\nfn1 = Firma \xA3\xF3" "d\x9F\r\n\r\nstopka1=Stopka\r\n"
                              "[inny]\r\nklucz=1\r\n[czesci]\r\nprzelicznik=2.5\r\n";
    put(3, before);
    TLNIniFile ini;
    ASSERT_TRUE(ini.LoadFromBlob(*query, 3, QStringLiteral("ln_system"), QStringLiteral("ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("names"), QStringLiteral("fn1")), QStringLiteral("Firma Łódź"));
    ini.writeString(QStringLiteral("names"), QStringLiteral("stopka1"), QStringLiteral("Nowa ąę"));
    ASSERT_TRUE(ini.SaveToBlob(*query, 3, QStringLiteral("ln_system"), QStringLiteral("ini")));
    QByteArray expected = before;
    // Only the changed value's bytes differ. The spacing of fn1, the comment, the blank line and
    // the other sections stay verbatim.
    expected.replace("stopka1=Stopka", "stopka1=Nowa \xB9\xEA");
    EXPECT_EQ(stored(3), expected);
}

TEST_F(LNIniFile, StoredAsCp1250WithCrLfWithoutBomAndNeverWithAQuestionMark)
{
    // Written by another tool with LF only: read all the same, stored back with CR LF.
    put(4, QByteArray("[names]\nfn1=Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\n"));
    TLNIniFile ini;
    ASSERT_TRUE(ini.LoadFromBlob(*query, 4, QStringLiteral("ln_system"), QStringLiteral("ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("names"), QStringLiteral("fn1")), QStringLiteral("Zażółć gęślą jaźń"));
    ini.writeString(QStringLiteral("names"), QStringLiteral("fsn1"), QStringLiteral("ŻÓŁW"));
    ASSERT_TRUE(ini.SaveToBlob(*query, 4, QStringLiteral("ln_system"), QStringLiteral("ini")));
    // The new key is appended at the end of its section, and the LF-only text comes back with CR
    // LF.
    EXPECT_EQ(stored(4), QByteArray("[names]\r\nfn1=Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\r\nfsn1=\xAF\xD3\xA3W\r\n"));

    // A character CP1250 cannot hold: refused, naming it, the row unchanged.
    const std::optional<QByteArray> kept = stored(4);
    ini.writeString(QStringLiteral("names"), QStringLiteral("fsn2"), QStringLiteral("Firma 😀"));
    EXPECT_FALSE(ini.SaveToBlob(*query, 4, QStringLiteral("ln_system"), QStringLiteral("ini")));
    // The error names the refused character as its U+ code point.
    EXPECT_TRUE(ini.lastError().contains(QStringLiteral("U+1F600"))) << ini.lastError().toStdString();
    EXPECT_EQ(stored(4), kept);
    // Row 5 does not exist, and the refused save does not make it.
    EXPECT_FALSE(ini.SaveToBlob(*query, 5, QStringLiteral("ln_system"), QStringLiteral("ini")));
    EXPECT_EQ(rows(5), 0);
}

TEST_F(LNIniFile, LoadsAndSavesThatCannotWorkSaySo)
{
    put(1, QByteArray());
    put(2, QVariant());   // NULL
    // Any insert into ln_refused fails through its before-insert trigger raising no_rows.
    run({"create table ln_refused (id integer not null primary key, ini blob sub_type text)",
         "create exception no_rows 'wiersze zablokowane'"});
    run({"create trigger ln_refused_bi for ln_refused before insert as begin exception no_rows; end"});
    struct Case {
        const char* name;
        int id;
        const char* table;
        bool loads;
    };
    // A missing row, an empty blob and a null blob all load as success with no sections. Only a
    // read from a missing table fails and sets lastError.
    const Case loads[] = {
        {"missing row", 99, "ln_system", true},
        {"empty blob", 1, "ln_system", true},
        {"null blob", 2, "ln_system", true},
        {"failing read", 1, "ln_brak", false},
    };
    for (const Case& c : loads) {
        TLNIniFile ini;
        // The key written beforehand is gone after every load, failing or not: a load replaces the
        // content rather than merging into it.
        ini.writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        EXPECT_EQ(ini.LoadFromBlob(*query, c.id, QLatin1String(c.table), QStringLiteral("ini")), c.loads) << c.name;
        EXPECT_TRUE(ini.sections().isEmpty()) << c.name;
        EXPECT_EQ(ini.lastError().isEmpty(), c.loads) << c.name;
    }

    // The row cannot be made: the update matches nothing, which is no save.
    TLNIniFile ini;
    ini.writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    // The database exception's message is carried in lastError.
    EXPECT_FALSE(ini.SaveToBlob(*query, 3, QStringLiteral("ln_refused"), QStringLiteral("ini")));
    EXPECT_TRUE(ini.lastError().contains(QStringLiteral("wiersze zablokowane"))) << ini.lastError().toStdString();
    // A missing table fails the save as well.
    EXPECT_FALSE(ini.SaveToBlob(*query, 3, QStringLiteral("ln_brak"), QStringLiteral("ini")));
    EXPECT_FALSE(ini.lastError().isEmpty());
}

TEST_F(LNIniFile, StreamRoundTripAndView)
{
    TLNIniFile ini;
    ini.setText(QStringLiteral("[names]\nfn1=Łódź\n[ha]\nha_out=1\n"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Stale bytes sit at the start; the saved text must overwrite them from position 0.
    buffer.write("stare dane, nadpisane");
    buffer.seek(0);
    ASSERT_TRUE(ini.SaveToStream(buffer));
    // LF in the text becomes CR LF on the stream, with Polish letters in CP1250.
    EXPECT_EQ(buffer.data(), QByteArray("[names]\r\nfn1=\xA3\xF3" "d\x9F\r\n[ha]\r\nha_out=1\r\n"));

    QBuffer copy;
    copy.setData("[names]\r\nfn1=\xA3\xF3" "d\x9F\r\n[ha]\r\nha_out=1\r\n");
    copy.open(QIODevice::ReadOnly);
    copy.seek(10);   // read from the start, wherever the stream stands
    TLNIniFile back;
    ASSERT_TRUE(back.LoadFromStream(copy));
    EXPECT_EQ(back.text(), ini.text());

    QStringList shown;
    answerNextModal([&](QWidget* w) {
        if (auto* list = w->findChild<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
        w->close();
    });
    back.view();
    // The viewer shows one list entry per line, without line ends.
    EXPECT_EQ(shown, (QStringList{"[names]", "fn1=Łódź", "[ha]", "ha_out=1"}));
}

} // namespace
