/*
 * Converts between Qt dates and times and the day-count doubles of the database layer, and builds
 * the text forms the program shows. Every double goes through tdb::daysFromDate or
 * tdb::dateAndTimeFromDays. The helpers dateOf and timeOf split a value into its parts, and the
 * formatters build text from those parts. The fixed-width forms "YYYY-MM-DD" and "HH:MM:SS" are
 * written digit by digit into preallocated strings; when a part does not fit, printf-style
 * formatting is used instead. Polish month and day names come from tables indexed from 1.
 */
#include "framework/util/mytime.h"

#include "platform/db/daycount.h"

#include <cmath>

namespace {

QString two(int v)
{
    // A zero-padded two-digit number; wider values print in full. Example: 7 gives "07".
    return QString::asprintf("%02d", v);
}

QDate dateOf(double dt)
{
    QDate d;
    QTime t;
    tdb::dateAndTimeFromDays(dt, &d, &t);
    return d;
}

QTime timeOf(double dt)
{
    QDate d;
    QTime t;
    tdb::dateAndTimeFromDays(dt, &d, &t);
    return t;
}

// printf's "%0*d" of a field that fits its width, digit by digit: grids
// print a stamp per row, and printf's parsing costs more than the digits.
QChar* putField(QChar* out, int value, int width)
{
    // Fills from the right, one digit per step, so value must be non-negative and fit in width
    // digits. Example: 2024 with width 4 writes "2024", and 7 with width 2 writes "07".
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
    return out + width;
}

// "YYYY-MM-DD" ("0000-00-00" for no date); false for a year outside 0..9999.
bool putDate(QChar*& out, const QDate& d)
{
    // An invalid QDate reports year, month and day as 0, which passes this test. Years that are
    // negative or above 9999 would not fit four digits, so they are left to the printf form.
    if (d.year() < 0 || d.year() > 9999)
        return false;
    out = putField(out, d.year(), 4);
    *out++ = u'-';
    out = putField(out, d.month(), 2);
    *out++ = u'-';
    out = putField(out, d.day(), 2);
    return true;
}

// "HH:MM:SS"; false for no time.
bool putTime(QChar*& out, const QTime& t)
{
    if (!t.isValid())
        return false;
    out = putField(out, t.hour(), 2);
    *out++ = u':';
    out = putField(out, t.minute(), 2);
    *out++ = u':';
    out = putField(out, t.second(), 2);
    return true;
}

QString dateTextOf(const QDate& d)
{
    // Sized exactly for "YYYY-MM-DD". When putDate declines, the printf form prints the wider
    // year.
    QString s(10, Qt::Uninitialized);
    QChar* out = s.data();
    return putDate(out, d) ? s : QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

QString timeTextOf(const QTime& t)
{
    QString s(8, Qt::Uninitialized);
    QChar* out = s.data();
    return putTime(out, t) ? s : QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
}

// MiesiacAsString and DzienT index these tables from 1. The day tables start at Sunday to match
// DayOfWeek, where 1 is Sunday.
const char* const kMonths[12] = {"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec",
    "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
const char* const kDays[7] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"};
const char* const kDaysShort[7] = {"Nd", "Pn", "Wt", "Śr", "Cz", "Pt", "So"};

} // namespace

double Tmytime::EncodeDateTime(const QDate& date, const QTime& time)
{
    return tdb::daysFromDate(date, time);
}

double Tmytime::EncodeDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    // QDate accepts years below 1, so those are rejected here together with invalid dates and
    // times, and all of them give 0.
    if (year < 1 || !d.isValid() || !t.isValid())
        return 0;
    return EncodeDateTime(d, t);
}

double Tmytime::FromQDateTime(const QDateTime& dt)
{
    return EncodeDateTime(dt.date(), dt.time());
}

QDateTime Tmytime::ToQDateTime(double dt)
{
    QDate d;
    QTime t;
    tdb::dateAndTimeFromDays(dt, &d, &t);
    return QDateTime(d, t);
}

double Tmytime::Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

int Tmytime::DayOfWeek(double dt)
{
    // Qt's Monday 1 to Sunday 7 becomes Sunday 1 to Saturday 7. Example: Sunday gives 7 % 7 + 1 =
    // 1, and Monday gives 2.
    return dateOf(dt).dayOfWeek() % 7 + 1; // Qt: 1 = Monday .. 7 = Sunday
}

QString Tmytime::DateText(double dt)
{
    return dateTextOf(dateOf(dt));
}

QString Tmytime::TimeText(double dt)
{
    return timeTextOf(timeOf(dt));
}

QString Tmytime::DateTimeText(double dt)
{
    QDate d;
    QTime t;
    tdb::dateAndTimeFromDays(dt, &d, &t);
    // Written in place as "YYYY-MM-DD HH:MM:SS", 19 characters. When either part cannot be
    // written, the separately formatted parts are joined instead.
    QString s(19, Qt::Uninitialized);
    QChar* out = s.data();
    if (!putDate(out, d))
        return dateTextOf(d) + QLatin1Char(' ') + timeTextOf(t);
    *out++ = u' ';
    return putTime(out, t) ? s : dateTextOf(d) + QLatin1Char(' ') + timeTextOf(t);
}

QString Tmytime::CzasToStr(double aDT, int Styl) const
{
    const QString date = DateText(aDT);
    const QString time = TimeText(aDT);
    const QString shortDay = DzienTshort(DayOfWeek(aDT));
    // The age, from aDT to now, is computed only for styles 9 and 10. Date, time and short day
    // name are built for every style.
    auto age = [&] { return SecTcDGM(SekundOdDo(aDT, Now())); };
    // Example for 2024-03-05 14:07:09, a Tuesday: style 0 gives "2024-03-05  14:07:09", style 1
    // gives "05-03/14:07", and style 4 gives "2024-03-05(Wt) 14:07:09".
    switch (Styl) {
    case 0: return date + QStringLiteral("  ") + time;
    case 1: return DateToDM(aDT) + QLatin1Char('/') + TimeToGM(aDT);
    case 2: return DateToDM(aDT) + QLatin1Char(' ') + TimeToGM(aDT);
    case 3: return DateToDM(aDT) + QLatin1Char('_') + TimeToGM(aDT);
    case 4: return date + QLatin1Char('(') + shortDay + QStringLiteral(") ") + time;
    case 5: return DateToDM(aDT) + QStringLiteral(" [") + DateToDzienT(aDT) + QStringLiteral("] ") + TimeToGM(aDT);
    case 6: return MiesiacAsString(Mies(aDT)) + QStringLiteral("  ") + QString::number(Rok(aDT));
    case 7: return date + QLatin1Char('(') + shortDay + QLatin1Char(')');
    case 8: return DateToDM(aDT) + QLatin1Char('(') + shortDay + QStringLiteral(") ") + time;
    case 9:
        return DateToDM(aDT) + QLatin1Char('(') + shortDay + QStringLiteral(") ") + time
            + QStringLiteral("  [ ") + age() + QStringLiteral(" ]");
    case 10:
        return date + QLatin1Char('(') + shortDay + QStringLiteral(") ") + time
            + QStringLiteral("  [ ") + age() + QStringLiteral(" ]");
    // A zero value gives an empty text; any other value uses style 4.
    case 11: return aDT == 0 ? QString() : CzasToStr(aDT, 4);
    default: return QString();
    }
}

QString Tmytime::date_time_code(double dt) const
{
    const QDate d = dateOf(dt);
    const QTime t = timeOf(dt);
    // Twelve digits, YYYYMMDDHHMM, without seconds; decode_date_time reads this form back.
    return QString::asprintf("%04d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute());
}

double Tmytime::decode_date_time(const QString& sx) const
{
    // Only exactly twelve ASCII digits are accepted. Anything else, or a date that EncodeDateTime
    // rejects, gives 0. Example: "202403051407" gives 5 March 2024 at 14:07:00.
    if (sx.size() != 12)
        return 0;
    for (QChar c : sx)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    auto part = [&](int from, int len) { return sx.mid(from, len).toInt(); };
    return EncodeDateTime(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), 0);
}

qint64 Tmytime::SekundOdDo(double t1, double t2) const
{
    // Converts days to seconds, rounded to the nearest; the result is negative when t2 is before
    // t1. Example: half a day gives 43200.
    return std::llround((t2 - t1) * 86400.0);
}

QString Tmytime::SecToGMS(qint64 s) const
{
    // Hours are capped at 999, while minutes and seconds still come from the real remainder.
    // Example: 3725 gives "01:02:05".
    const qint64 hours = std::min<qint64>(s / 3600, 999);
    const qint64 rest = s % 3600;
    return QString::asprintf("%02lld:%02lld:%02lld", hours, rest / 60, rest % 60);
}

QString Tmytime::SecTcDGM(qint64 s) const
{
    if (s <= 0)
        return QStringLiteral("00:00:00");
    // A day count is shown only above one full day, so exactly 86400 gives "24:00:00". Example:
    // 90061 gives "1D 01:01:01".
    if (s > 86400)
        return QString::number(s / 86400) + QStringLiteral("D ") + SecToGMS(s % 86400);
    return SecToGMS(s);
}

QString Tmytime::SecTcDGM2(qint64 s) const
{
    // Differs from SecTcDGM only in giving "0" for zero or negative values.
    return s <= 0 ? QStringLiteral("0") : SecTcDGM(s);
}

QString Tmytime::MiesiacAsString(int nr) const
{
    return nr >= 1 && nr <= 12 ? QString::fromUtf8(kMonths[nr - 1]) : QString();
}

QString Tmytime::DzienT(int d) const
{
    return d >= 1 && d <= 7 ? QString::fromUtf8(kDays[d - 1]) : QString();
}

QString Tmytime::DzienTshort(int d) const
{
    return d >= 1 && d <= 7 ? QString::fromUtf8(kDaysShort[d - 1]) : QString();
}

QString Tmytime::DateToDzienT(double d) const
{
    return DzienT(DayOfWeek(d));
}

QString Tmytime::TimeToGM(double t) const
{
    const QTime tt = timeOf(t);
    return two(tt.hour()) + QLatin1Char(':') + two(tt.minute());
}

QString Tmytime::DateToDM(double t) const
{
    const QDate d = dateOf(t);
    return two(d.day()) + QLatin1Char('-') + two(d.month());
}

int Tmytime::Rok(double t) const
{
    return dateOf(t).year();
}

int Tmytime::Mies(double t) const
{
    return dateOf(t).month();
}

int Tmytime::Dzien(double t) const
{
    return dateOf(t).day();
}

int Tmytime::Dni_w_miesiacu(int mc, int rok) const
{
    // A month outside 1..12 gives 0. February uses QDate's Gregorian leap-year rule.
    switch (mc) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return QDate::isLeapYear(rok) ? 29 : 28;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return 0;
    }
}

QString Tmytime::DateFileName(double t, bool sec) const
{
    const QDate d = dateOf(t);
    const QTime tt = timeOf(t);
    // Parts are joined by underscores, for example "2024_03_05_14_07", with "_09" added when sec
    // is set. The year is not padded.
    QString s = QString::number(d.year()) + QLatin1Char('_') + two(d.month()) + QLatin1Char('_') + two(d.day())
        + QLatin1Char('_') + two(tt.hour()) + QLatin1Char('_') + two(tt.minute());
    if (sec)
        s += QLatin1Char('_') + two(tt.second());
    return s;
}
