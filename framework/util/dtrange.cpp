/*
 * Produces the time-filter list's entry texts and the ranges they stand for, using Tmytime for
 * every calendar step. entryTexts and entryRange share one index order, given by the constants
 * kYear to kOff. Entry i of the text list therefore matches the range entryRange(i) returns.
 * Ranges start at a day's 00:00 and end at a day plus kDayEnd. decodeStop restores that end after
 * a round trip through the minute-level code.
 */
#include "framework/util/dtrange.h"

#include "framework/util/mytime.h"

#include <cmath>

namespace dtrange {

namespace {

const char* const kMonthEntries[12] = {"<b>01</b>  <i>Styczeń</i>", "<b>02</b>  <i>Luty</i>",
    "<b>03</b>  <i>Marzec</i>", "<b>04</b>  <i>Kwiecień</i>", "<b>05</b>  <i>Maj</i>",
    "<b>06</b>  <i>Czerwiec</i>", "<b>07</b>  <i>Lipiec</i>", "<b>08</b>  <i>Sierpień</i>",
    "<b>09</b>  <i>Wrzesień</i>", "<b>10</b>  <i>Październik</i>", "<b>11</b>  <i>Listopad</i>",
    "<b>12</b>  <i>Grudzień</i>"};

const QString kInd = QStringLiteral("<IND x=\"130\">");

QString icon(int n)
{
    return QStringLiteral("<IMG src=\"idx:%1\" align=\"top\">  ").arg(n);
}

QString bracket(const QString& s)
{
    return kInd + QLatin1Char('(') + s + QLatin1Char(')');
}

double today(double now)
{
    return std::floor(now);
}

Range monthOf(int year, int month)
{
    const Tmytime t;
    const double first = Tmytime::EncodeDateTime(year, month, 1);
    // The last day is first + Dni_w_miesiacu(month, year) - 1, and kDayEnd moves the stop to the
    // end of that day.
    return {first, first + t.Dni_w_miesiacu(month, year) - 1 + kDayEnd};
}

Range yearOf(int year)
{
    return {Tmytime::EncodeDateTime(year, 1, 1), Tmytime::EncodeDateTime(year, 12, 31) + kDayEnd};
}

int yearOfStart(double now, double start)
{
    const Tmytime t;
    // A zero start means none is given, so the months fall back to the year of now.
    return t.Rok(start != 0 ? start : now);
}

} // namespace

QStringList entryTexts(const ListLook& look, double now, double start, double stop)
{
    const Tmytime t;
    const int year = t.Rok(now);
    const QString ic = icon(look.iconid);
    const int style = look.dateOnly ? 7 : 4;
    QStringList list;
    list << ic + QStringLiteral("Bieżący <b>rok</b>") + bracket(QString::number(year));
    list << ic + QStringLiteral("Bieżący <b>miesiac</b>")
            + bracket(t.MiesiacAsString(t.Mies(now)) + QLatin1Char(' ') + QString::number(year));
    list << ic + QStringLiteral("Bieżąca <b>doba</b>") + bracket(Tmytime::DateText(now));
    const QString startYear = QString::number(yearOfStart(now, start));
    for (const char* m : kMonthEntries)
        list << ic + QString::fromUtf8(m) + bracket(startYear);
    list << ic + QStringLiteral("<b>OdDo</b> ") + QStringLiteral(" <b>od </b>") + QStringLiteral("<font color=\"clgreen\">")
            + t.CzasToStr(start, style) + QStringLiteral("</font>  <b>do</b> ") + QStringLiteral("<font color=\"clred\">")
            + t.CzasToStr(stop, style) + QStringLiteral("</font>");
    list << ic + QStringLiteral("<b>Miniony Rok</b>") + bracket(QString::number(year - 1));
    if (!look.hideRes)
        list << icon(look.iconc) + QStringLiteral("<font color=\"clred\"><b>Filtr czasu wyłączony</b></font>");
    return list;
}

bool entryRange(int index, double now, double start, Range* out)
{
    const Tmytime t;
    Range r;
    if (index == kYear)
        r = yearOf(t.Rok(now));
    else if (index == kMonth)
        r = monthOf(t.Rok(now), t.Mies(now));
    else if (index == kDay)
        r = {today(now), today(now) + kDayEnd};
    else if (index >= kJanuary && index <= kDecember)
        r = monthOf(yearOfStart(now, start), index - 2);
    else if (index == kPreviousYear)
        r = yearOf(t.Rok(now) - 1);
    else
        return false;
    *out = r;
    return true;
}

QString rangeAsStr(double start, double stop, bool dateOnly)
{
    const Tmytime t;
    const int style = dateOnly ? 7 : 4;
    return QStringLiteral("Zakres czasu od ") + t.CzasToStr(start, style) + QStringLiteral(" do ")
        + t.CzasToStr(stop, style);
}

qint64 rangeAsSec(double start, double stop, double now)
{
    const Tmytime t;
    // Trace with now = 45000.5, so today is 45000. A stop of 44999.99999 lies before today, so the
    // range ends one second after the stop. A stop of 45000.99999 is still running, so the count
    // ends at now.
    const double end = today(now) >= stop ? stop + 1.0 / 86400.0 : now;
    return t.SekundOdDo(start, end);
}

double day2(double stop)
{
    const double dayEnd = std::floor(stop) + kDayEnd;
    // With stop 100.5 the result is 100.6. With 100.95 the day's end, 100.99999, caps it. With
    // 100.999995 the stop is already later than the day's end and stays as it is.
    return std::min(stop + 0.1, std::max(stop, dayEnd));
}

QString code(double dt)
{
    return Tmytime().date_time_code(dt);
}

double decodeStart(const QString& text)
{
    return Tmytime().decode_date_time(text);
}

double decodeStop(const QString& text)
{
    const double dt = decodeStart(text);
    // A damaged text decodes to 0 and stays 0, without the 23:59 adjustment.
    if (dt != 0 && text.endsWith(QLatin1String("2359")))
        return std::floor(dt) + kDayEnd;
    return dt;
}

} // namespace dtrange
