#pragma once
// Date arithmetic of the date, month, year and duration pickers. Date-times are
// day counts (platform/db/daycount.h): days since 1899-12-30, the whole part
// the date and the fraction's absolute value the time of day, so that
// 1899-12-29 06:00 is -1.25.
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace datelogic {

// One point of a date control: calendar day and time spins.
struct DayTime {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

double encodeDateTime(const QDate& date, int hour = 0, int minute = 0, int second = 0);
double encodeDateTime(const DayTime& t);
// Whole seconds, rounded to the nearest; an invalid QDate for a value out of range.
DayTime decodeDateTime(double dt);
double currentDateTime();

// Month list click: the chosen month of `year`, keeping the day of `current`
// lowered to the month's last day when needed.
QDate monthClick(const QDate& current, int year, int month);
// Month list double click: the 1st at 00:00:00 (from side) or the last day at
// 23:59:59 (to side).
DayTime monthStart(int year, int month);
DayTime monthEnd(int year, int month);

// A day picked in the year view: 00:00:00 for a start, 23:59:59 for an end.
DayTime dayStart(const QDate& d);
DayTime dayEnd(const QDate& d);

// The shift presets of the range dialog ("Zmiany").
struct ShiftPreset {
    const char* caption;
    int fromHour, fromMinute;
    int toHour, toMinute;    // the to time ends at second 59
    bool nextDay;            // the shift crosses midnight
};
extern const std::array<ShiftPreset, 11> shiftPresets;

struct DayTimeRange {
    DayTime from;
    DayTime to;
};
// The preset applied to the from side's day: the to side takes the same day,
// or the calendar day after it for a shift that crosses midnight.
DayTimeRange applyShift(const QDate& fromDate, const ShiftPreset& preset);

// Years of the year list: current - 7 to current + 2.
QList<int> yearListYears(int currentYear);

// Duration dialog: seconds split into days, hours and minutes (leftover
// seconds dropped), and back.
struct Duration {
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
};
Duration splitDuration(int64_t seconds);
// Saturates at the 32-bit range of the export's result.
int32_t durationSeconds(const Duration& d);

} // namespace datelogic
