// Date arithmetic under the date, month, year and duration pickers.
#include "dialogs_library/date_logic.h"

#include <gtest/gtest.h>

using namespace datelogic;

namespace {

// Checks the pure date arithmetic behind the pickers without opening any widgets. It covers the
// day-count encoding (day 0 is 1899-12-30, and the fraction is the time of day) in both
// directions. It also covers month clicks and double-clicks, the shift preset table with
// applyShift, the duration split and its saturating sum, and the year list. sameDayTime and show
// compare and print a DayTime field by field for the expectations and their failure messages.
bool sameDayTime(const DayTime& a, const DayTime& b)
{
    // All four fields must match, so a result that is off only by its seconds still fails.
    return a.date == b.date && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

std::string show(const DayTime& t)
{
    // Only feeds failure messages; arg(int) does not pad, so 18:00:00 prints as "2024-02-29
    // 18:0:0".
    return QStringLiteral("%1 %2:%3:%4").arg(t.date.toString(Qt::ISODate)).arg(t.hour).arg(t.minute).arg(t.second).toStdString();
}

} // namespace

TEST(DateLogic, DayCountRoundTripsAroundTheBaseDate)
{
    // Each value must decode to its DayTime and encode back. Example: 45351.75 is 45351 days after
    // 1899-12-30, which is 2024-02-29, and 0.75 of a day is 18:00. For -1.25 the whole part -1
    // gives 1899-12-29 and the 0.25 gives 06:00, rather than flooring to day -2 at 18:00.
    struct Case { double dt; DayTime t; } cases[] = {
        {0.0, {QDate(1899, 12, 30)}},
        {2.0, {QDate(1900, 1, 1)}},
        {45351.75, {QDate(2024, 2, 29), 18, 0, 0}},
        {36526.0 + 86399.0 / 86400, {QDate(2000, 1, 1), 23, 59, 59}},
        // Before the base date the fraction is the time of the whole day.
        {-1.25, {QDate(1899, 12, 29), 6, 0, 0}},
    };
    for (const auto& c : cases) {
        // The message shows what the value actually decoded to, not only that it differed.
        EXPECT_TRUE(sameDayTime(decodeDateTime(c.dt), c.t)) << c.dt << " -> " << show(decodeDateTime(c.dt));
        // EXPECT_DOUBLE_EQ allows a few ulps, so a fraction such as 86399/86400 need not come back
        // bit for bit.
        EXPECT_DOUBLE_EQ(encodeDateTime(c.t), c.dt) << show(c.t);
    }
    // A value a hair short of midnight rounds to the next day, not to 24:00:00,
    // on either side of the base date.
    EXPECT_TRUE(sameDayTime(decodeDateTime(1.9999999), {QDate(1900, 1, 1)}));
    // -1.9999999 is day -1 (1899-12-29) with almost a whole day of time; the time rounds up to a
    // full day, and that carries into 1899-12-30.
    EXPECT_TRUE(sameDayTime(decodeDateTime(-1.9999999), {QDate(1899, 12, 30)}));
    // A day count far beyond any calendar gives an invalid date; only the validity is checked.
    EXPECT_FALSE(decodeDateTime(1e300).date.isValid());
}

TEST(DateLogic, MonthClickKeepsTheDayLoweredToTheMonthEnd)
{
    // Each case gives the current date, the clicked year and month, and the expected date. 1900 is
    // a century year and not a leap year, while 2000 is one, so their Februaries end on the 28th
    // and the 29th.
    struct Case { QDate current; int year, month; QDate expected; } cases[] = {
        {QDate(2024, 3, 31), 2024, 2, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), 2023, 2, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), 1900, 2, QDate(1900, 2, 28)},
        {QDate(2024, 3, 31), 2000, 2, QDate(2000, 2, 29)},
        {QDate(2024, 1, 31), 2024, 4, QDate(2024, 4, 30)},
        {QDate(2024, 1, 15), 2025, 12, QDate(2025, 12, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(monthClick(c.current, c.year, c.month), c.expected) << c.year << "-" << c.month;
}

TEST(DateLogic, MonthDoubleClickGivesFirstMidnightOrLastSecond)
{
    // A double-click yields a full DayTime: midnight of the 1st, or 23:59:59 of the last day.
    EXPECT_TRUE(sameDayTime(monthStart(2024, 2), {QDate(2024, 2, 1), 0, 0, 0}));
    EXPECT_TRUE(sameDayTime(monthEnd(2024, 2), {QDate(2024, 2, 29), 23, 59, 59}));
    EXPECT_TRUE(sameDayTime(monthEnd(2023, 2), {QDate(2023, 2, 28), 23, 59, 59}));
    // December checks that the month end stays in the same year.
    EXPECT_TRUE(sameDayTime(monthEnd(2023, 12), {QDate(2023, 12, 31), 23, 59, 59}));
}

TEST(DateLogic, ShiftPresets)
{
    // The size is pinned so that the indexes used below still name the intended presets.
    ASSERT_EQ(shiftPresets.size(), 11u);
    // Captions are compared verbatim, uneven spacing such as "07 -15" included. The end is one
    // second before the shift's last hour, and a crossing shift ends on the next day. For example,
    // 22 - 06 from 2024-12-31 ends at 2025-01-01 05:59:59, across a year.
    struct Case { int index; const char* caption; QDate from; DayTime expFrom, expTo; } cases[] = {
        {0, "06 - 14", QDate(2024, 5, 10), {QDate(2024, 5, 10), 6, 0, 0}, {QDate(2024, 5, 10), 13, 59, 59}},
        {2, "22 - 06", QDate(2024, 12, 31), {QDate(2024, 12, 31), 22, 0, 0}, {QDate(2025, 1, 1), 5, 59, 59}},
        {3, "07 -15", QDate(2024, 5, 10), {QDate(2024, 5, 10), 7, 0, 0}, {QDate(2024, 5, 10), 14, 59, 59}},
        {5, "23 - 07", QDate(2024, 2, 28), {QDate(2024, 2, 28), 23, 0, 0}, {QDate(2024, 2, 29), 6, 59, 59}},
        {8, "22:30 - 6:30", QDate(2023, 2, 28), {QDate(2023, 2, 28), 22, 30, 0}, {QDate(2023, 3, 1), 6, 29, 59}},
        {9, "6:00 -18:00", QDate(2024, 5, 10), {QDate(2024, 5, 10), 6, 0, 0}, {QDate(2024, 5, 10), 17, 59, 59}},
        {10, "18:00 - 6:00", QDate(2024, 4, 30), {QDate(2024, 4, 30), 18, 0, 0}, {QDate(2024, 5, 1), 5, 59, 59}},
    };
    for (const auto& c : cases) {
        const ShiftPreset& p = shiftPresets[c.index];
        EXPECT_STREQ(p.caption, c.caption);
        // applyShift builds both ends from the single start date; the preset's nextDay moves the
        // end onto the following day.
        const DayTimeRange r = applyShift(c.from, p);
        EXPECT_TRUE(sameDayTime(r.from, c.expFrom)) << c.caption << " " << show(r.from);
        EXPECT_TRUE(sameDayTime(r.to, c.expTo)) << c.caption << " " << show(r.to);
    }
    // Every shift ends a second before a whole hour or half hour; four cross midnight.
    int crossing = 0;
    // Counts the presets flagged nextDay, whether or not a case above tested them.
    for (const auto& p : shiftPresets)
        crossing += p.nextDay ? 1 : 0;
    EXPECT_EQ(crossing, 4);
}

TEST(DateLogic, DurationSplitAndSum)
{
    // Each case gives the seconds, the expected split and the expected sum of that split. The
    // split keeps whole minutes only: 90061 is 1 day, 1 hour, 1 minute and 1 second, giving
    // {1,1,1}, which sums back to 90060. Zero and negative inputs give all zeros.
    struct Case { int64_t seconds; Duration d; int32_t back; } cases[] = {
        {90061, {1, 1, 1}, 90060},
        {86399, {0, 23, 59}, 86340},
        {86400, {1, 0, 0}, 86400},
        {59, {0, 0, 0}, 0},
        {0, {0, 0, 0}, 0},
        {-5, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const Duration d = splitDuration(c.seconds);
        EXPECT_EQ(d.days, c.d.days) << c.seconds;
        EXPECT_EQ(d.hours, c.d.hours) << c.seconds;
        EXPECT_EQ(d.minutes, c.d.minutes) << c.seconds;
        // The sum is taken from the split rather than the input, so dropped seconds show up as the
        // difference.
        EXPECT_EQ(durationSeconds(d), c.back) << c.seconds;
    }
    // Spins at their maximum would overflow the 32-bit result: it saturates.
    EXPECT_EQ(durationSeconds({99999, 9999, 9999}), INT32_MAX);
}

TEST(DateLogic, YearListIsTenYearsAroundTheCurrent)
{
    // Around 2026 the list runs from 2019 to 2028: seven years before and two after. Only the size
    // and the two ends are checked.
    const QList<int> y = yearListYears(2026);
    ASSERT_EQ(y.size(), 10);
    EXPECT_EQ(y.front(), 2019);
    EXPECT_EQ(y.back(), 2028);
}
