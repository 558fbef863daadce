#pragma once
// Date-times as day counts (days since 1899-12-30, the fraction is the time
// of day; 0 means "not given") and their Firebird and Qt forms.
#include <QDateTime>
#include <firebird/Interface.h>

namespace tdb {

constexpr int kDayCountEpochMjd = 15018; // 1899-12-30 as a Firebird date (days since 1858-11-17)
constexpr double kTimeUnitsPerDay = 86400.0 * 10000.0; // ISC_TIME counts 1/10000 s

inline double daysFromIsc(ISC_DATE date, ISC_TIME time)
{
    return double(date - kDayCountEpochMjd) + double(time) / kTimeUnitsPerDay;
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
