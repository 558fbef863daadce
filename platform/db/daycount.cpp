#include "platform/db/daycount.h"

#include <cmath>

namespace tdb {
namespace {

// QDate's Julian day of 1858-11-17 (Firebird's day 0).
constexpr qint64 kMjdJulianDay = 2400001;
constexpr qint64 kMsPerDay = 86400000;

// A function, not a global: other globals convert day counts at load.
QDate epoch()
{
    return QDate(1899, 12, 30);
}

// The date (days from the epoch) and the time of day (in units per day,
// rounded) of a day count; a time that rounds up to a whole day is midnight
// of the next calendar day, before the epoch as after it.
void split(double days, qint64 unitsPerDay, qint64* date, qint64* units)
{
    double whole = 0;
    const double fraction = std::modf(days, &whole);
    *date = qint64(whole);
    *units = std::llround(std::fabs(fraction) * double(unitsPerDay));
    if (*units >= unitsPerDay) {
        *units -= unitsPerDay;
        *date += 1;
    }
}

double join(qint64 date, double fraction)
{
    return date < 0 ? double(date) - fraction : double(date) + fraction;
}

} // namespace

double daysFromDate(const QDate& date, const QTime& time)
{
    return join(epoch().daysTo(date), double(time.msecsSinceStartOfDay()) / double(kMsPerDay));
}

void dateAndTimeFromDays(double days, QDate* date, QTime* time)
{
    qint64 day = 0, ms = 0;
    split(days, kMsPerDay, &day, &ms);
    *date = epoch().addDays(day);
    *time = QTime::fromMSecsSinceStartOfDay(int(ms));
}

ISC_TIMESTAMP iscFromDays(double days)
{
    qint64 day = 0, units = 0;
    split(days, qint64(kTimeUnitsPerDay), &day, &units);
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(day + kDayCountEpochMjd);
    ts.timestamp_time = static_cast<ISC_TIME>(units);
    return ts;
}

QDate dateFromIsc(ISC_DATE date) { return QDate::fromJulianDay(qint64(date) + kMjdJulianDay); }

QTime timeFromIsc(ISC_TIME time) { return QTime::fromMSecsSinceStartOfDay(int(time / 10)); }

QDateTime dateTimeFromIsc(ISC_DATE date, ISC_TIME time) { return QDateTime(dateFromIsc(date), timeFromIsc(time)); }

ISC_DATE iscFromDate(const QDate& d) { return static_cast<ISC_DATE>(d.toJulianDay() - kMjdJulianDay); }

ISC_TIME iscFromTime(const QTime& t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10; }

double daysFromDateTime(const QDateTime& dt)
{
    return dt.isValid() ? daysFromDate(dt.date(), dt.time()) : 0;
}

QDateTime dateTimeFromDays(double days)
{
    QDate date;
    QTime time;
    dateAndTimeFromDays(days, &date, &time);
    return QDateTime(date, time);
}

} // namespace tdb
