#pragma once
// Date-times as day counts and their Firebird and Qt forms. A day count is
// the number of days since 1899-12-30: its whole part is the date, the
// absolute value of its fraction the time of day, so 1899-12-29 06:00 is
// -1.25 and 1899-12-30 06:00 is 0.25. 0 means "not given".
#include <QDateTime>
#include <firebird/Interface.h>

namespace tdb {

constexpr int kDayCountEpochMjd = 15018; // 1899-12-30 as a Firebird date (days since 1858-11-17)
constexpr double kTimeUnitsPerDay = 86400.0 * 10000.0; // ISC_TIME counts 1/10000 s

// The day count of a date and a time of day (midnight for an invalid time).
double daysFromDate(const QDate& date, const QTime& time = QTime(0, 0));
// The date and time of a day count, the time rounded to milliseconds.
void dateAndTimeFromDays(double days, QDate* date, QTime* time);

inline double daysFromIsc(ISC_DATE date, ISC_TIME time)
{
    const int day = int(date) - kDayCountEpochMjd;
    const double fraction = double(time) / kTimeUnitsPerDay;
    return day < 0 ? double(day) - fraction : double(day) + fraction;
}
ISC_TIMESTAMP iscFromDays(double days);

QDateTime dateTimeFromIsc(ISC_DATE date, ISC_TIME time);
QDate dateFromIsc(ISC_DATE date);
QTime timeFromIsc(ISC_TIME time);
ISC_DATE iscFromDate(const QDate& d);
ISC_TIME iscFromTime(const QTime& t);

double daysFromDateTime(const QDateTime& dt); // invalid gives 0
QDateTime dateTimeFromDays(double days);

} // namespace tdb
