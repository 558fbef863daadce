/*
 * Builds each event kind's board-card label as escaped mini-HTML lines through shared line
 * helpers, then cuts it to the label column so no entity or tag is split, and pairs it with its
 * gorder sort key. Failures and exploitation events share one layout, and the finished flag or the
 * order status picks their key. Also gives the day distance to a planned date as text, and derives
 * work, downtime and waiting hours from an event's three times, treating 0 as not given.
 */
#include "app/events/evlabels.h"

#include "app/events/evcodes.h"
#include "framework/util/charcut.h"
#include "framework/util/vsys.h"
#include "platform/richtext/richtext.h"

#include <algorithm>
#include <cmath>

namespace ev {

namespace {

QString esc(const QString& s) { return richtext::escape(s); }

QString timeText(double t) { return Vsys->myTime.CzasToStr(t, 11); }

// A day count of 0 means the date is not given and gives an empty text, so the "CP: " line then
// stays empty.
QString dateText(double d) { return d == 0 ? QString() : Tmytime::DateText(d); }

// prefix + bold escaped value + "</b><br>"
QString boldLine(const char* prefix, const QString& value)
{
    // Only the value is escaped. The prefix is a literal from this file and goes in as written.
    return QString::fromUtf8(prefix) + QStringLiteral("<b>") + esc(value) + QStringLiteral("</b><br>");
}

// prefix + plain text + "<br>"
QString line(const char* prefix, const QString& text) { return QString::fromUtf8(prefix) + text + QStringLiteral("<br>"); }

// The label cut to the column, at a boundary of what it shows: never inside
// an entity ("&lt;") or a tag, which would show as stray text.
QString cutLabel(const QString& text)
{
    // When nothing was cut off, the label is returned as it is and the boundary checks are
    // skipped.
    QString cut = leftChars(text, kLabelLength);
    if (cut.size() == text.size())
        return cut;
    // An '&' with no ';' after it is a split entity. For example, a cut ending "a &am" loses
    // "&am". The tag check below runs on the already shortened text, so a '<' before that '&' is
    // still found.
    const qsizetype amp = cut.lastIndexOf(u'&');
    if (amp >= 0 && cut.indexOf(u';', amp) < 0)
        cut.truncate(amp);
    const qsizetype open = cut.lastIndexOf(u'<');
    // Likewise, a '<' with no later '>' is a split tag. For example, "x</b" is cut back to "x".
    if (open >= 0 && cut.indexOf(u'>', open) < 0)
        cut.truncate(open);
    return cut;
}

TEvLabel label(const QString& text, int gorder) { return {cutLabel(text), gorder}; }

// Failures and exploitation events differ only in the word before the name.
TEvLabel workLabel(const char* what, const QString& mould, const QString& person, const QString& name,
                   double timea, double timeb, double timee)
{
    // Zg, Rp and Zk show timea, timeb and timee in that order. The 0 passed as gorder is a
    // placeholder that both callers overwrite.
    return label(boldLine("Forma: ", mould) + boldLine("Pracownik: ", person) + line(what, esc(name))
                     + line("Zg: ", timeText(timea)) + line("Rp: ", timeText(timeb)) + line("Zk: ", timeText(timee)),
                 0);
}

} // namespace

TEvLabel failureLabel(const QString& mould, const QString& person, const QString& name, double timea,
                      double timeb, double timee, bool finished)
{
    TEvLabel l = workLabel("Awaria: ", mould, person, name, timea, timeb, timee);
    // Finished failures sort at 40, open ones at 5, together with orders.
    l.gorder = finished ? 40 : 5;
    return l;
}

TEvLabel exploitationLabel(const QString& mould, const QString& person, const QString& name, double timea,
                           double timeb, double timee, bool finished)
{
    TEvLabel l = workLabel("Czynność: ", mould, person, name, timea, timeb, timee);
    // Finished exploitation events sort at 45, open ones at 10.
    l.gorder = finished ? 45 : 10;
    return l;
}

TEvLabel installationLabel(const QString& mould, const QString& user, int e_typ, double time)
{
    // The activity line is etypName(e_typ): 0 gives "Instalacja formy", 1 gives "Deinstalacja
    // formy", and a code outside 0 to 3 leaves the bold value empty.
    return label(boldLine("Forma: ", mould) + boldLine("Pracownik: ", user)
                     + boldLine("Czynność: ", etypName(e_typ)) + line("Zg: ", timeText(time)),
                 10);
}

TEvLabel warningLabel(const QString& mould, const QString& person, const QString& name, double timea)
{
    return label(boldLine("Forma: ", mould) + boldLine("Pracownik: ", person) + line("Treść: ", esc(name))
                     + line("CZ: ", timeText(timea)),
                 20);
}

TEvLabel orderLabel(const QString& name, int p_podmiot, const QString& subject, const QString& person,
                    double plannedDate, double endDate, int p_status)
{
    QString subjectLine;
    // Groups get "Grupa " in the prefix, general work ignores the subject text, and every other
    // subject shows the subject as given.
    if (p_podmiot == podmiot::GrupaForm)
        subjectLine = boldLine("Podmiot: Grupa ", subject);
    else if (p_podmiot == podmiot::Ogolne)
        subjectLine = QStringLiteral("Podmiot: <b>Ogólne</b><br>");
    else
        subjectLine = boldLine("Podmiot: ", subject);
    // Only status 2 counts as finished. A cancelled order (3) therefore stays at key 5 and shows
    // no end date line.
    const bool finished = orderOk(p_status) != 0;
    QString text = QStringLiteral("<b>") + esc(name) + QStringLiteral("</b><br>") + subjectLine
        + boldLine("Pracownik: ", person) + line("CP: ", dateText(plannedDate));
    if (finished)
        text += line("CZ: ", dateText(endDate));
    return label(text, finished ? 40 : 5);
}

TEvLabel orderCopyLabel(const QString& name, const QString& subject, const QString& person, double newDate)
{
    // A copy is always open, so its key is 5. Unlike orderLabel, the planned date line is bold and
    // there is no "Grupa" or "Ogólne" handling.
    return label(QStringLiteral("<b>") + esc(name) + QStringLiteral("</b><br>") + boldLine("Podmiot: ", subject)
                     + boldLine("Pracownik: ", person) + boldLine("CP: ", dateText(newDate)),
                 5);
}

TEvLabel formalActivityLabel(const QString& mould, const QString& name, const QString& person, double plannedDate,
                             int p_status)
{
    // Status 2 sorts at 50 and every other status at 30. No end date is shown.
    return label(boldLine("Forma: ", mould) + boldLine("Czynność: ", name) + boldLine("Pracownik: ", person)
                     + line("CP: ", dateText(plannedDate)),
                 orderOk(p_status) ? 50 : 30);
}

QString sZaText(double timea, double now)
{
    // Calendar dates are compared. With now 45000.6: timea 45002.0 gives days 2 and "Za 2 dni";
    // timea 45000.3 is after midnight 45000 with days 0, raised to "Za 1 dni"; timea 45000.0 gives
    // "Dzisiaj "; timea 44998.5 gives days -2 and "Minus 2 dni".
    const double today = std::floor(now);
    const qint64 days = qint64(std::floor(timea)) - qint64(today);
    if (timea > today)
        return QStringLiteral("Za %1 dni").arg(std::max<qint64>(days, 1));
    if (timea == today)
        return QStringLiteral("Dzisiaj ");
    return QStringLiteral("Minus %1 dni").arg(-days);
}

std::optional<double> hoursBetween(double from, double to)
{
    // Zero means not given, so a missing end returns no value instead of a span measured from day
    // 0.
    if (from == 0 || to == 0)
        return std::nullopt;
    // The seconds from SekundOdDo are divided by 3600; for example, 5400 seconds give 1.5 hours.
    return double(Vsys->myTime.SekundOdDo(from, to)) / 3600.0;
}

TEvHours eventHours(double timea, double timeb, double timee)
{
    // Example: reported at 8:00, work started at 9:00, ended at 11:00 gives work 2, downtime 3 and
    // waiting 1. With timee 0, only the waiting hours have a value.
    return {hoursBetween(timeb, timee), hoursBetween(timea, timee), hoursBetween(timea, timeb)};
}

} // namespace ev
