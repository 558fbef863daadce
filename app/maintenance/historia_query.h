#pragma once
// The history register's statement and texts, apart from its window: the
// SELECT of EV rows with its filters as text and bound values, the one
// aggregate that counts and sums the same rows, the calculated texts of a
// row and the times of the description tab.
#include "framework/core/registerquery.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace historia {

// The state of the register's filters. Ids are 0 when a filter is off; the
// two list indexes are those of their boxes (0 "Wszystkie" / "każda waga").
struct Filters {
    bool awarie = true;
    bool eksploatacja = true;
    bool ostrzezenia = true;
    bool przeglady = false;        // "Zakończone przeglądy"
    bool niezakonczone = false;    // "NIE ZAKOŃCZONE"
    bool fz = false;               // "firmy zewnętrzne"
    bool bw = false;               // "Baza Wiedzy"
    bool mark = false;             // "MARK"
    bool range = false;            // the date range is on
    double day = 0;                // its start and end (day counts)
    double dayStop = 0;
    int indeks = 0;                // phrase of dictionary 1
    int forma = 0;                 // mould
    int kategoria = 0;             // dictionary 16
    int przyczyna = 0;             // dictionary 18
    int pracownik = 0;             // user
    int typEksploatacji = 0;       // list index
    int waga = 0;                  // list index
    QString nazwa;                 // "w nazwie"
    QString opis;                  // "w opisie"
    // Single-record mode: the find id alone, every other filter off.
    bool oneRecord = false;
    int findId = 0;
};

// The fixed lines of the SELECT up to and including the base clause. EV's
// wide texts (glabel, txt1, txt2) are not among the columns: they are read
// by id where they are shown.
QStringList SelectLines();
// "where H.id >0 ".
QString BaseClause();
// The conditions after the base clause, in their order, values bound.
void AddConditions(const Filters& f, TRegisterQuery& q);
// The whole statement without its order clause.
TRegisterQuery Select(const Filters& f);

// The counts over the rows a filter state lists.
struct Summary {
    qint64 rows = 0;
    int awarii = 0;
    int awarii_ok = 0;
    int w1 = 0, w2 = 0, w3 = 0, w4 = 0;
    int eksploatacji = 0;
    int eksploatacji_ok = 0;
};
// One aggregate over the rows of Select(f): count(*) and the summary's sums.
TRegisterQuery SummarySelect(const Filters& f);

// The ids and descriptions (txt1) of the rows of Select(f), for the detailed list.
TRegisterQuery DescriptionSelect(const Filters& f);

// Calculated texts of a row.
QString sMode(int mode);
QString sWaga(int mode, int a_waga);       // every mode
QString sWagaHtml(int mode, int a_waga);   // failures only
QString sWagaT(int mode, int a_waga);      // failures only
QString sOk(int mode, int ok);             // modes 0 and 1 only
QString sPtw(int mode, int fp);            // modes 0 and 1 only
// The exploitation type named by its e_typ code ("Inna" outside 0..3, empty for other modes).
QString typEksploatacji(int mode, int e_typ);
// The weight list's entries: "każda waga" and the four weights in mini-HTML.
QStringList WeightItems();
// The exploitation-type list's entries.
QStringList TypeItems();

// The times block of the description tab (day counts, 0 not given).
QString TimesText(int mode, double timea, double timeb, double timee);
// The summary block of the description tab.
QString SummaryText(const Summary& s);
// The closing summary of a finished row (this register's and the schedule's):
// work and downtime hours, the waiting hours when given, the cost without parts.
QString WorkText(double hours, double downtime, std::optional<double> waiting, double cost);

} // namespace historia
