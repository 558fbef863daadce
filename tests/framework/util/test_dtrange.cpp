// The date-range list: entries, ranges, lengths, the range rule and the stored codes.
#include "framework/util/dtrange.h"
#include "framework/util/mytime.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds the numeric date-time value that Tmytime uses. Time fields left out mean midnight.
double at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return Tmytime::EncodeDateTime(y, m, d, h, mi, s);
}

QString text(double dt)
{
    // Formats a value as "yyyy-MM-dd HH:mm:ss", which is the form every expected text below is
    // written in.
    return Tmytime::DateTimeText(dt);
}

// Thursday 2024-02-15 10:20.
const double kNow = at(2024, 2, 15, 10, 20);

TEST(DateRange, EveryEntryGivesItsRangeForThePresent)
{
    // start is the current range start. From the cases, a start of 0 makes the month entries use
    // the year of kNow.
    struct Case {
        int index;
        double start;   // the current start (its year names the months)
        const char* from;
        const char* to;
    };
    // From the cases, entry 0 is the current year, 1 the current month and 2 the current day.
    // Entries 3 to 14 are January to December; 4 is February, 28 days in 2023 and 29 in 2024.
    // Entry 16 is the year before kNow, whatever the start.
    const Case cases[] = {
        {0, 0, "2024-01-01 00:00:00", "2024-12-31 23:59:59"},
        {1, 0, "2024-02-01 00:00:00", "2024-02-29 23:59:59"},
        {2, 0, "2024-02-15 00:00:00", "2024-02-15 23:59:59"},
        {3, 0, "2024-01-01 00:00:00", "2024-01-31 23:59:59"},
        {4, at(2024, 7, 1), "2024-02-01 00:00:00", "2024-02-29 23:59:59"},
        {4, at(2023, 7, 1), "2023-02-01 00:00:00", "2023-02-28 23:59:59"},
        {6, at(2023, 1, 1), "2023-04-01 00:00:00", "2023-04-30 23:59:59"},
        {14, at(2023, 1, 1), "2023-12-01 00:00:00", "2023-12-31 23:59:59"},
        {16, at(2020, 5, 5), "2023-01-01 00:00:00", "2023-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        dtrange::Range r;
        ASSERT_TRUE(dtrange::entryRange(c.index, kNow, c.start, &r)) << c.index;
        EXPECT_EQ(text(r.start), c.from) << c.index;
        EXPECT_EQ(text(r.stop), c.to) << c.index;
        // Every stop falls kDayEnd after its day's midnight, which prints as 23:59:59.
        EXPECT_NEAR(r.stop - std::floor(r.stop), dtrange::kDayEnd, 1e-9) << c.index;
    }
    // These entries give no range. They return false and leave the Range untouched, as the values
    // 1 and 2 show.
    for (int index : {15, 17, 18, -1}) {
        dtrange::Range r{1, 2};
        EXPECT_FALSE(dtrange::entryRange(index, kNow, 0, &r)) << index;
        EXPECT_EQ(r.start, 1);
        EXPECT_EQ(r.stop, 2);
    }
}

TEST(DateRange, AfterThePreviousYearTheMonthsNameItAndStayThere)
{
    dtrange::Range prev;
    // After entry 16 the start lies in 2023. The month entries then name 2023, and picking one
    // keeps the start in 2023, so later month picks stay in that year.
    ASSERT_TRUE(dtrange::entryRange(16, kNow, 0, &prev));
    const QStringList list = dtrange::entryTexts({}, kNow, prev.start, prev.stop);
    EXPECT_TRUE(list[5].endsWith(QStringLiteral("(2023)"))) << list[5].toStdString();
    dtrange::Range march;
    ASSERT_TRUE(dtrange::entryRange(5, kNow, prev.start, &march));
    EXPECT_EQ(text(march.start), "2023-03-01 00:00:00");
    dtrange::Range again;
    ASSERT_TRUE(dtrange::entryRange(3, kNow, march.start, &again));
    EXPECT_EQ(text(again.start), "2023-01-01 00:00:00");
}

TEST(DateRange, EntryTextsKeepTheirMarkupIconsAndTheFilterOffEntryUnlessHidden)
{
    const QString ic = QStringLiteral("<IMG src=\"idx:5\" align=\"top\">  ");
    const double start = at(2024, 2, 1);
    const double stop = at(2024, 2, 29) + dtrange::kDayEnd;
    // Judging by this call and the one at the end of the test, the first two members are icon
    // indexes: one for the entries, one for the filter-off entry. The third member adds the
    // filter-off entry, making 18 entries. The fourth shows times in the custom-range entry.
    const QStringList list = dtrange::entryTexts({5, 7, true, false}, kNow, start, stop);
    ASSERT_EQ(list.size(), 18);
    // Each entry is the icon markup, a bold label, an indent tag at 130, and the year, month or
    // day it covers in brackets.
    EXPECT_EQ(list[0], ic + QStringLiteral("Bieżący <b>rok</b><IND x=\"130\">(2024)"));
    EXPECT_EQ(list[1], ic + QStringLiteral("Bieżący <b>miesiac</b><IND x=\"130\">(Luty 2024)"));
    EXPECT_EQ(list[2], ic + QStringLiteral("Bieżąca <b>doba</b><IND x=\"130\">(2024-02-15)"));
    EXPECT_EQ(list[3], ic + QStringLiteral("<b>01</b>  <i>Styczeń</i><IND x=\"130\">(2024)"));
    // Entry 15 shows the given range with the weekday in brackets. Both 1 and 29 February 2024
    // fall on a Thursday.
    EXPECT_EQ(list[15], ic + QStringLiteral("<b>OdDo</b>  <b>od </b><font color=\"clgreen\">2024-02-01(Cz)</font>  "
                                            "<b>do</b> <font color=\"clred\">2024-02-29(Cz)</font>"));
    EXPECT_EQ(list[16], ic + QStringLiteral("<b>Miniony Rok</b><IND x=\"130\">(2023)"));
    EXPECT_EQ(list[17], QStringLiteral("<IMG src=\"idx:7\" align=\"top\">  "
                                       "<font color=\"clred\"><b>Filtr czasu wyłączony</b></font>"));

    const QStringList timed = dtrange::entryTexts({5, 7, false, true}, kNow, kNow, kNow);
    ASSERT_EQ(timed.size(), 17);
    // With times on, the custom-range entry shows 10:20:00 as well.
    EXPECT_TRUE(timed[15].contains(QStringLiteral("2024-02-15(Cz) 10:20:00"))) << timed[15].toStdString();
}

TEST(DateRange, RangeLengthCountsTheSecondsTheRangeCovers)
{
    dtrange::Range year2023, month;
    ASSERT_TRUE(dtrange::entryRange(16, kNow, 0, &year2023));
    ASSERT_TRUE(dtrange::entryRange(1, kNow, 0, &month));
    struct Case {
        const char* what;
        double start, stop;
        qint64 seconds;
    };
    // Per these cases, a range ending before now counts its stop second too. Custom 10 Jan 08:00
    // to 12 Jan 17:30 gives 2 d 9 h 30 min plus 1 s, and 2023 gives exactly 365 days. The current
    // month's stop lies past kNow, so it is cut at now: 1 Feb 00:00 to 15 Feb 10:20 is 14 d 10 h
    // 20 min, with no extra second.
    const Case cases[] = {
        {"2023", year2023.start, year2023.stop, 365LL * 86400},
        {"current month, to now", month.start, month.stop, 14LL * 86400 + 10 * 3600 + 20 * 60},
        {"past custom range", at(2024, 1, 10, 8), at(2024, 1, 12, 17, 30), 2LL * 86400 + 9 * 3600 + 30 * 60 + 1},
        {"stop today 00:00", at(2024, 2, 14), at(2024, 2, 15), 86400 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dtrange::rangeAsSec(c.start, c.stop, kNow), c.seconds) << c.what;
}

TEST(DateRange, RangeAsTextUsesTheDateOrTheDateTimeStyle)
{
    const double start = at(2024, 2, 15, 8, 5, 7);
    const double stop = at(2024, 2, 16) + dtrange::kDayEnd;
    // true gives only dates; false gives dates with times.
    EXPECT_EQ(dtrange::rangeAsStr(start, stop, true), QStringLiteral("Zakres czasu od 2024-02-15(Cz) do 2024-02-16(Pt)"));
    EXPECT_EQ(dtrange::rangeAsStr(start, stop, false),
              QStringLiteral("Zakres czasu od 2024-02-15(Cz) 08:05:07 do 2024-02-16(Pt) 23:59:59"));
}

TEST(DateRange, TheTenthOfADayAfterTheStopEndsAtTheStopsDay)
{
    struct Case {
        double stop;
        const char* end;
    };
    // day2 adds a tenth of a day, 2 h 24 min, but never passes the end of the stop's day. 10:00
    // becomes 12:24. 22:30 would cross midnight, so it ends at 23:59:59.
    const Case cases[] = {
        {at(2024, 2, 15) + dtrange::kDayEnd, "2024-02-15 23:59:59"},
        {at(2024, 2, 15, 10), "2024-02-15 12:24:00"},
        {at(2024, 2, 15, 22, 30), "2024-02-15 23:59:59"},
        {at(2024, 2, 29) + dtrange::kDayEnd, "2024-02-29 23:59:59"},
    };
    for (const Case& c : cases) {
        const double end = dtrange::day2(c.stop);
        EXPECT_EQ(text(end), c.end);
        EXPECT_GE(end, c.stop);
    }
}

TEST(DateRange, StoredCodesKeepMinutesAndAStopAt2359EndsAtTheDaysEnd)
{
    const double stop = at(2024, 2, 29) + dtrange::kDayEnd;
    // The code is yyyyMMddHHmm, so seconds are dropped. A stop coded as 23:59 decodes back to the
    // day's end, which makes the round trip exact.
    EXPECT_EQ(dtrange::code(stop), QStringLiteral("202402292359"));
    EXPECT_DOUBLE_EQ(dtrange::decodeStop(dtrange::code(stop)), stop);
    // As a start, the same code decodes to 23:59:00. Any other minute decodes to just that minute,
    // with zero seconds.
    EXPECT_EQ(text(dtrange::decodeStart(QStringLiteral("202402292359"))), "2024-02-29 23:59:00");
    EXPECT_EQ(text(dtrange::decodeStop(QStringLiteral("202402291030"))), "2024-02-29 10:30:00");
    // Eleven digits, a dash, empty text, month 13 and letters all decode to 0, both as start and
    // as stop.
    for (const char* bad : {"20240229235", "2024-0229235", "", "202413011200", "abcdefghijkl"}) {
        EXPECT_EQ(dtrange::decodeStart(QString::fromLatin1(bad)), 0) << bad;
        EXPECT_EQ(dtrange::decodeStop(QString::fromLatin1(bad)), 0) << bad;
    }
}

} // namespace
