/*
 * Converts between day-count values and DayTime, builds the month and day boundaries, applies
 * shift presets, and lists the years and duration parts the pickers use. Encoding is passed to
 * Tmytime; decoding is done here, including days before the base, whose fraction counts as a
 * positive time of day.
 */
#include "dialogs_library/date_logic.h"

#include "framework/util/vsys.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace datelogic {

namespace {
const QDate kBase(1899, 12, 30);
constexpr int kDaySeconds = 86400;
}

double encodeDateTime(const QDate& date, int hour, int minute, int second)
{
    return Tmytime::EncodeDateTime(date, QTime(hour, minute, second));
}

double encodeDateTime(const DayTime& t)
{
    return encodeDateTime(t.date, t.hour, t.minute, t.second);
}

DayTime decodeDateTime(double dt)
{
    DayTime r;
    // Non-finite values and those beyond 3e6 days return the default DayTime with an invalid date.
    if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6)
        return r;
    const double whole = std::trunc(dt);
    // The fraction's absolute value is used: -1.25 gives whole=-1, or 1899-12-29, and 0.25 × 86400
    // = 21600 s, or 06:00:00. Rounding can reach 86400 for a fraction just below 1; the next block
    // then moves to the next day at 00:00:00.
    long long secs = std::llround(std::fabs(dt - whole) * kDaySeconds);
    QDate d = kBase.addDays(qint64(whole));
    if (secs >= kDaySeconds) {
        d = d.addDays(1);
        secs -= kDaySeconds;
    }
    r.date = d;
    r.hour = int(secs / 3600);
    r.minute = int(secs / 60 % 60);
    r.second = int(secs % 60);
    return r;
}

double currentDateTime() { return Tmytime::Now(); }

QDate monthClick(const QDate& current, int year, int month)
{
    const int last = Vsys->myTime.Dni_w_miesiacu(month, year);
    // For example, current 31 January with month 2 of 2023 gives 28 February; an invalid current
    // date gives the 1st.
    const int day = current.isValid() ? std::min(current.day(), last) : 1;
    return QDate(year, month, day);
}

DayTime monthStart(int year, int month)
{
    return {QDate(year, month, 1), 0, 0, 0};
}

DayTime monthEnd(int year, int month)
{
    return {QDate(year, month, Vsys->myTime.Dni_w_miesiacu(month, year)), 23, 59, 59};
}

DayTime dayStart(const QDate& d) { return {d, 0, 0, 0}; }
DayTime dayEnd(const QDate& d) { return {d, 23, 59, 59}; }

const std::array<ShiftPreset, 11> shiftPresets = {{
    {"06 - 14", 6, 0, 13, 59, false},
    {"14 - 22", 14, 0, 21, 59, false},
    {"22 - 06", 22, 0, 5, 59, true},
    {"07 -15", 7, 0, 14, 59, false},
    {"15 - 23", 15, 0, 22, 59, false},
    {"23 - 07", 23, 0, 6, 59, true},
    {"6:30 - 14:30", 6, 30, 14, 29, false},
    {"14:30 - 22:30", 14, 30, 22, 29, false},
    {"22:30 - 6:30", 22, 30, 6, 29, true},
    {"6:00 -18:00", 6, 0, 17, 59, false},
    {"18:00 - 6:00", 18, 0, 5, 59, true},
}};

DayTimeRange applyShift(const QDate& fromDate, const ShiftPreset& p)
{
    // For example, "22 - 06" from 2024-03-10 gives 22:00:00 that day to 05:59:59 on the 11th.
    const QDate toDate = p.nextDay ? fromDate.addDays(1) : fromDate;
    return {{fromDate, p.fromHour, p.fromMinute, 0}, {toDate, p.toHour, p.toMinute, 59}};
}

QList<int> yearListYears(int currentYear)
{
    QList<int> years;
    for (int y = currentYear - 7; y <= currentYear + 2; ++y)
        years << y;
    return years;
}

Duration splitDuration(int64_t seconds)
{
    Duration d;
    // Zero or negative seconds give all-zero parts.
    if (seconds <= 0)
        return d;
    if (seconds >= kDaySeconds) {
        d.days = seconds / kDaySeconds;
        seconds %= kDaySeconds;
    }
    // For example, 90061 s gives 1 day, 1 hour and 1 minute; the last second is dropped.
    d.hours = seconds / 3600;
    d.minutes = seconds % 3600 / 60;
    return d;
}

int32_t durationSeconds(const Duration& d)
{
    // The sum is made in 64 bits, so large parts cannot overflow before the clamp.
    const int64_t s = d.minutes * 60 + d.hours * 3600 + d.days * kDaySeconds;
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    return int32_t(std::clamp(s, lo, hi));
}

} // namespace datelogic
