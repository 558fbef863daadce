/*
 * Produces planned dates as whole day counts for serial order copies, stepping forward from the
 * floor of start. Weekdays use the numbering of Tmytime::DayOfWeek as the constants here read it:
 * 1 Sunday to 7 Saturday.
 */
#include "app/maintenance/dateseries.h"

#include "framework/util/mytime.h"

#include <cmath>

namespace dateseries {

namespace {
constexpr int kSunday = 1;
constexpr int kSaturday = 7;
} // namespace

QList<double> everyNDays(double start, int count, int step, bool skipWeekends)
{
    QList<double> out;
    double d = std::floor(start);
    for (int k = 0; k < count; ++k) {
        // Example: start on a Friday with step 1 lands on Saturday, which moves 2 days to Monday;
        // the next step counts from Monday and gives Tuesday.
        d += step;
        if (skipWeekends) {
            const int wd = Tmytime::DayOfWeek(d);
            if (wd == kSaturday)
                d += 2;
            else if (wd == kSunday)
                d += 1;
        }
        out << d;
    }
    return out;
}

QList<double> weekdays(double start, int count, int weekday, bool monthly)
{
    QList<double> out;
    // A weekday outside 1 to 7 gives an empty list, since no day could ever match and the loop
    // would not end.
    if (weekday < kSunday || weekday > kSaturday)
        return out;
    double d = std::floor(start);
    while (out.size() < count) {
        d += 1;
        if (Tmytime::DayOfWeek(d) != weekday)
            continue;
        out << d;
        // The loop adds 1 before testing, so the next candidate lies 30 days on, and a match comes
        // within the following 7 days.
        if (monthly)
            d += 29;
    }
    return out;
}

} // namespace dateseries
