#pragma once
// The date-range list of the time filters: entry texts, the range each entry
// stands for, the range as text and in seconds, the stop a list ending
// "the stop + 0.1 day" uses, and the stored codes. Pure: the present is an
// argument, nothing is read from a clock or a file.
//
// Entries: 0 current year, 1 current month, 2 today, 3..14 the months of the
// year of the current start, 15 the custom range, 16 the previous year,
// 17 the filter off. A range ends at its last day + kDayEnd (23:59:59).
#include <QString>
#include <QStringList>

namespace dtrange {

constexpr int kYear = 0;
constexpr int kMonth = 1;
constexpr int kDay = 2;
constexpr int kJanuary = 3;
constexpr int kDecember = 14;
constexpr int kCustom = 15;
constexpr int kPreviousYear = 16;
constexpr int kOff = 17;
constexpr int kEntries = 18;
constexpr double kDayEnd = 0.99999;

struct Range {
    double start = 0;
    double stop = 0;
};

struct ListLook {
    int iconid = 0;
    int iconc = 0;          // the icon of entry 17
    bool dateOnly = false;  // entry 15 in date style 7, else 4
    bool hideRes = false;   // entry 17 left out
};

// The mini-HTML entries; the months name the year of start (the present's
// year while start is 0, not given); entry 15 shows start and stop.
QStringList entryTexts(const ListLook& look, double now, double start, double stop);

// The range of entry index for the present now and the current start; false
// for 15 and 17 (chosen by the user or no range) and indexes outside the list.
bool entryRange(int index, double now, double start, Range* out);

// "Zakres czasu od " + start + " do " + stop, style 7 under dateOnly, else 4.
QString rangeAsStr(double start, double stop, bool dateOnly);

// Seconds the range covers: (stop + 1 s) - start while the stop is at or
// before today 00:00, else now - start.
qint64 rangeAsSec(double start, double stop, double now);

// A list that ends at the stop + 0.1 day ends there, at most at 23:59:59 of
// the stop's day (a stop already later stays).
double day2(double stop);

// The stored form: twelve digits yyyymmddhhnn; decoded, 0 for a damaged text
// and a stop at 23:59 back at 23:59:59 (the code has no seconds).
QString code(double dt);
double decodeStart(const QString& text);
double decodeStop(const QString& text);

} // namespace dtrange
