#pragma once
// The plan board's card label (glabel) and sort key (gorder) of each kind of
// writer, and the hours derived from an event's three times.
//
// Labels are mini-HTML lines, each ending "<br>". The texts passed in are
// data and are escaped here; the label is cut to the column's length.
// Times (day counts, 0 = not given) are written in time style 11 (empty for
// 0), the dates of orders and formal activities as "yyyy-mm-dd" (empty for 0).
// On each day the board shows open failures and orders first (5), then open
// exploitation events and installations (10), warnings (20), planned formal
// activities (30), finished failures and orders (40), finished exploitation
// events (45) and finished formal activities (50).
#include <QString>

#include <optional>

namespace ev {

struct TEvLabel {
    QString glabel;
    int gorder = 0;
};

// Failure (mode 0).
TEvLabel failureLabel(const QString& mould, const QString& person, const QString& name, double timea,
                      double timeb, double timee, bool finished);
// Exploitation event written by its editor (mode 1).
TEvLabel exploitationLabel(const QString& mould, const QString& person, const QString& name, double timea,
                           double timeb, double timee, bool finished);
// Installation (e_typ 0) or removal (e_typ 1) of a mould, by the current user at `time`.
TEvLabel installationLabel(const QString& mould, const QString& user, int e_typ, double time);
// Warning (mode 2).
TEvLabel warningLabel(const QString& mould, const QString& person, const QString& name, double timea);
// Maintenance order (mode 7). `subject` is the mould or group text for
// subjects 0 and 1; the end date shows once the order is finished.
TEvLabel orderLabel(const QString& name, int p_podmiot, const QString& subject, const QString& person,
                    double plannedDate, double endDate, int p_status);
// The copy of an order on a new planned date (its order comes from the copying procedure).
TEvLabel orderCopyLabel(const QString& name, const QString& subject, const QString& person, double newDate);
// Formal activity (mode 8).
TEvLabel formalActivityLabel(const QString& mould, const QString& name, const QString& person, double plannedDate,
                             int p_status);

// The days to the planned date of a planned order or activity, by calendar
// dates: "Za " n " dni" when timea lies after today's midnight (n the days
// between the dates, at least 1), "Dzisiaj " at today's midnight exactly,
// "Minus " n " dni" before it (n the days from timea's date to today).
QString sZaText(double timea, double now);

// Column ok of an order or formal activity: finished exactly in status 2.
inline int orderOk(int p_status) { return p_status == 2 ? 1 : 0; }

// Hours from one time to another (whole seconds / 3600), when both are given.
std::optional<double> hoursBetween(double from, double to);

struct TEvHours {
    std::optional<double> godzinp;    // work: timeb to timee
    std::optional<double> downtime;   // downtime: timea to timee
    std::optional<double> kosztc;     // waiting: timea to timeb
};
TEvHours eventHours(double timea, double timeb, double timee);

} // namespace ev
