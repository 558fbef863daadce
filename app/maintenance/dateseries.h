#pragma once
// The date series of serial order copies, over day counts (whole days).
//   everyNDays: count dates, each step days after the one before; with
//     skipWeekends a Saturday moves on 2 days and a Sunday 1, and the next
//     step counts from the moved date.
//   weekdays: from the day after start, every day that is weekday (1 =
//     Sunday .. 7 = Saturday); monthly jumps 29 days on after each date
//     found before stepping again (dates 30 to 36 days apart).
#include <QList>

namespace dateseries {

QList<double> everyNDays(double start, int count, int step, bool skipWeekends);
QList<double> weekdays(double start, int count, int weekday, bool monthly);

} // namespace dateseries
