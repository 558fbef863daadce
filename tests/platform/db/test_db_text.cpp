// Parameter translation, CP1250 conversion and display formats: no database.
#include "platform/db/cp1250.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/sqlparams.h"

#include <gtest/gtest.h>

using namespace tdb;

struct ParamCase {
    const char* sql;
    const char* positional;
    QStringList names;
};

class ParamTranslation : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamTranslation, GivesPositionalTextAndNames)
{
    const ParamCase& c = GetParam();
    const PositionalSql p = toPositional(QString::fromUtf8(c.sql));
    EXPECT_EQ(p.sql.toStdString(), c.positional);
    EXPECT_EQ(p.names, c.names);
}

// Each case is a statement, its expected positional text and the names in placeholder order. Names
// are upper-cased, and a name used twice is listed twice. A bare '?' gets an empty name. Colons
// inside quoted strings, quoted identifiers, comments and '::' casts are left alone. A
// create-procedure body is left whole, while an execute block has only its header parameters
// replaced.
INSTANTIATE_TEST_SUITE_P(
    Table, ParamTranslation,
    ::testing::Values(
        ParamCase{"select * from t", "select * from t", {}},
        ParamCase{"select id from t where id = :id", "select id from t where id = ?", {"ID"}},
        ParamCase{"where a = :X or b = :x and c=:y", "where a = ? or b = ? and c=?", {"X", "X", "Y"}},
        ParamCase{"where s = ':nie' and t = :tak", "where s = ':nie' and t = ?", {"TAK"}},
        ParamCase{"where s = 'it''s :nie' || :a", "where s = 'it''s :nie' || ?", {"A"}},
        ParamCase{"select \"Col:x\" from t where id=:id", "select \"Col:x\" from t where id=?", {"ID"}},
        ParamCase{"select 1 -- :komentarz\nfrom t where a=:a", "select 1 -- :komentarz\nfrom t where a=?", {"A"}},
        ParamCase{"select /* :blok */ 1 from t where a=:a", "select /* :blok */ 1 from t where a=?", {"A"}},
        ParamCase{"select x::integer from t where a=:a", "select x::integer from t where a=?", {"A"}},
        ParamCase{"select cast(:v as integer) from t", "select cast(? as integer) from t", {"V"}},
        ParamCase{"insert into t (a, b) values (:a_1, :b$2)", "insert into t (a, b) values (?, ?)", {"A_1", "B$2"}},
        ParamCase{"Execute Procedure LN_USERS_DELETE  (:p)", "Execute Procedure LN_USERS_DELETE  (?)", {"P"}},
        ParamCase{"select a from t where b = ? and c = :c", "select a from t where b = ? and c = ?", {"", "C"}},
        ParamCase{"create procedure p (a int) as begin delete from t where id = :a; end",
                  "create procedure p (a int) as begin delete from t where id = :a; end", {}},
        ParamCase{"execute block (x int = :x) as declare y int; begin y = :x; end",
                  "execute block (x int = ?) as declare y int; begin y = :x; end", {"X"}},
        ParamCase{"select 'ąę' from t where a = :ż", "select 'ąę' from t where a = ?", {"Ż"}}));

// Each Polish letter must take exactly one byte, so the byte count equals the character count.
TEST(Cp1250, PolishLettersRoundTripAsSingleBytes)
{
    const QString polish = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    const QByteArray bytes = toCp1250(polish);
    EXPECT_EQ(bytes.size(), polish.size());
    EXPECT_EQ(bytes, QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"));
    EXPECT_EQ(fromCp1250(bytes), polish);
    // Every byte maps to a character and back.
    QByteArray all;
    // Byte 0 is left out of this sweep; the checked form's second case shows a NUL passing
    // through.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    // Decoding then encoding every byte must give back the same bytes, so no byte decodes to a
    // character the encoder refuses.
    EXPECT_EQ(toCp1250(fromCp1250(all)), all);
    // Outside the code page: one '?' per character, surrogate pairs included.
    EXPECT_EQ(toCp1250(QStringLiteral("a€Ж😀b")), QByteArray("a\x80??b"));
}

// Conversion stops at the first character with no byte in the code page. That is Ж in "ok Ж 😀",
// not the emoji after it.
TEST(Cp1250, CheckedFormNamesTheFirstCharacterOutsideTheCodePage)
{
    struct Case {
        QString text;
        QByteArray bytes;  // when it converts
        char32_t bad;      // 0 when it converts
        QString refusal;
    };
    const Case cases[] = {
        {QStringLiteral("Zażółć € „x” –"), QByteArray("Za\xBF\xF3\xB3\xE6 \x80 \x84x\x94 \x96"), 0, {}},
        {QString(QChar(0)) + QStringLiteral("\t"), QByteArray("\0\t", 2), 0, {}},
        {QStringLiteral("ok Ж 😀"), {}, 0x0416, QStringLiteral("Znak „Ж” (U+0416) nie ma odpowiednika w stronie kodowej Windows-1250.")},
        {QStringLiteral("a😀"), {}, 0x1F600, QStringLiteral("Znak „😀” (U+1F600) nie ma odpowiednika w stronie kodowej Windows-1250.")},
        {QString(QChar(0xDC00)), {}, 0xDC00, QStringLiteral("Znak U+DC00 nie ma odpowiednika w stronie kodowej Windows-1250.")},
    };
    for (const Case& c : cases) {
        // Pre-filled so that a refusal is shown to empty the output: refused cases expect an empty
        // array, not the leftover text.
        QByteArray out = "junk";
        char32_t bad = 0;
        const bool ok = toCp1250Checked(c.text, &out, &bad);
        EXPECT_EQ(ok, c.bad == 0) << c.text.toStdString();
        EXPECT_EQ(out, c.bytes) << c.text.toStdString();
        if (!ok) {
            EXPECT_EQ(bad, c.bad);
            // The message quotes the character itself, except for a lone surrogate such as U+DC00,
            // which is named only by its code point.
            EXPECT_EQ(cp1250Refusal(bad), c.refusal);
        }
    }
}

// Day 0 is 1899-12-30 at midnight. For 1899-12-29 06:00, the whole part -1 is the date and 0.25 of
// a day is the time, giving -1.25.
TEST(DayCount, EpochAndFractions)
{
    // The whole part is the date, the fraction's absolute value the time of day.
    struct Case {
        QDateTime dt;
        double days;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(2023, 3, 15), QTime(6, 0)), 45000.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(1899, 12, 28), QTime(18, 0)), -2.75},
    };
    for (const Case& c : cases) {
        // Each value is checked both ways, from date-time to days and back.
        EXPECT_DOUBLE_EQ(daysFromDateTime(c.dt), c.days) << c.days;
        EXPECT_EQ(dateTimeFromDays(c.days), c.dt) << c.days;
        // The Firebird form: date and time apart, and back.
        const ISC_TIMESTAMP ts = iscFromDays(c.days);
        EXPECT_EQ(dateTimeFromIsc(ts.timestamp_date, ts.timestamp_time), c.dt) << c.days;
        EXPECT_DOUBLE_EQ(daysFromIsc(ts.timestamp_date, ts.timestamp_time), c.days) << c.days;
    }
    // An invalid QDateTime counts as day 0.
    EXPECT_EQ(daysFromDateTime(QDateTime()), 0.0);
    // A time that rounds to a whole day is midnight of the next calendar day, not 24:00.
    struct Rounded {
        double days;
        QDate date;
    };
    // Take -1.9999999999: the whole part -1 is 1899-12-29, and the fraction rounds up to a full
    // day. The result is midnight of 1899-12-30, with a time part of 0.
    const Rounded rounded[] = {{0.9999999999, QDate(1899, 12, 31)}, {-1.9999999999, QDate(1899, 12, 30)}};
    for (const Rounded& r : rounded) {
        const ISC_TIMESTAMP ts = iscFromDays(r.days);
        EXPECT_EQ(ts.timestamp_time, 0u) << r.days;
        EXPECT_EQ(dateFromIsc(ts.timestamp_date), r.date) << r.days;
        EXPECT_EQ(dateTimeFromDays(r.days), QDateTime(r.date, QTime(0, 0))) << r.days;
    }
}

// Numbers-only formats are written without Qt's formatter; every field, width,
// literal and the names Qt still writes read as Qt writes them.
TEST(DisplayFormats, DateTimeTextsReadAsQtWritesThem)
{
    // In the display format, 'm' after 'h' means minutes and 'n' means minutes anywhere; otherwise
    // 'm' means the month, which Qt writes as 'M'.
    struct Case {
        const char* format;   // the display format
        const char* qt;       // the same in Qt's letters
    };
    // A letter with no date meaning, such as the 'r' here, is written as is, and Qt needs it
    // quoted; a lone trailing quote is kept by both.
    const Case cases[] = {
        {"yyyy-mm-dd  hh:mm:ss", "yyyy-MM-dd  HH:mm:ss"},
        {"yy.m.d h:n:s", "yy.M.d H:m:s"},
        {"dd/mm/yyyy", "dd/MM/yyyy"},
        {"hh:nn", "HH:mm"},
        {"dd mmm yyyy", "dd MMM yyyy"},
        {"dddd, d mmmm", "dddd, d MMMM"},
        {"yyyy r. hh", "yyyy 'r'. HH"},
        {"yyyy'", "yyyy'"},
        {"", ""},
    };
    // These dates cover years below 1000, a year before year 1 and an invalid date-time, so width
    // and sign handling must match Qt too.
    const QDateTime dates[] = {
        QDateTime(QDate(2024, 3, 7), QTime(9, 5, 4)),    QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(5, 1, 2), QTime(10, 0, 30)),
        QDateTime(QDate(1, 1, 1), QTime(0, 0)),           QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
        QDateTime(),
    };
    for (const Case& c : cases)
        for (const QDateTime& dt : dates)
            EXPECT_EQ(formatDateTime(dt, c.format), dt.toString(QString::fromLatin1(c.qt)))
                << c.format << " " << dt.toString(Qt::ISODate).toStdString();
}

TEST(DisplayFormats, FormatLetters)
{
    const QDateTime dt(QDate(2024, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(formatDateTime(dt, "yyyy-mm-dd  hh:mm:ss"), "2024-03-07  09:05:04");
    EXPECT_EQ(formatDateTime(dt, "yyyy-mm-dd"), "2024-03-07");
    EXPECT_EQ(formatDateTime(dt, "hh:nn:ss"), "09:05:04");
    // The separator character is not fixed here. Every copy of the character at index 1 is removed
    // and plain digits must remain, so all groups use one kind of separator.
    const QString g = formatFloat(1234567.891, "#,##0.00");
    EXPECT_EQ(g.left(1), "1");
    EXPECT_EQ(g.right(3), ".89");
    EXPECT_EQ(QString(g).remove(g.at(1)), "1234567.89");  // one group separator kind
    const QString n = formatFloat(-1234.5, "#,##0.00");
    // "-1", a separator and "234.50" add up to 9 characters.
    EXPECT_EQ(n.size(), 9);
    EXPECT_TRUE(n.startsWith("-1") && n.endsWith("234.50")) << n.toStdString();
    // "123", a separator and "456.00" add up to 10 characters.
    EXPECT_EQ(formatFloat(123456.0, "#,##0.00").size(), 10);
    // Below a thousand no separator is written.
    EXPECT_EQ(formatFloat(12.5, "#,##0.00"), "12.50");
    EXPECT_EQ(formatFloat(0, "#,##0.00"), "0.00");
}
