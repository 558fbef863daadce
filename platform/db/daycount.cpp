#include "platform/db/daycount.h"

#include <cmath>

namespace tdb {
namespace {
// QDate's Julian day of 1858-11-17 (Firebird's day 0).
constexpr qint64 kMjdJulianDay = 2400001;
}

ISC_TIMESTAMP iscFromDays(double days)
{
    double whole = std::floor(days);
    qint64 units = std::llround((days - whole) * kTimeUnitsPerDay);
    if (units >= qint64(kTimeUnitsPerDay)) { // rounding into the next day
        whole += 1;
        units = 0;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(qint64(whole) + kDayCountEpochMjd);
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
    if (!dt.isValid())
        return 0;
    return daysFromIsc(iscFromDate(dt.date()), iscFromTime(dt.time()));
}

QDateTime dateTimeFromDays(double days)
{
    const ISC_TIMESTAMP ts = iscFromDays(days);
    return dateTimeFromIsc(ts.timestamp_date, ts.timestamp_time);
}

} // namespace tdb
