#pragma once
// Codes of the event table EV and their texts, and how moulds, machines
// and people are named in event labels and lists.
#include <QString>

namespace ev {

// Column mode: the kind of row.
namespace mode {
constexpr int Awaria = 0;              // failure of a mould
constexpr int Eksploatacja = 1;        // exploitation event (also mould installation and removal)
constexpr int Ostrzezenie = 2;         // warning
constexpr int ZglAwarii = 3;           // failure report of an outside system
constexpr int ZglExploat = 4;          // exploitation report of an outside system
constexpr int Przeglad = 7;            // planned maintenance order
constexpr int CzynnoscFP = 8;          // formal (organisational) activity
constexpr int ZlecenieNarzedzie = 9;   // outside order for a tool
constexpr int ZlecenieOpomiarowanie = 10;   // outside order for measuring equipment
} // namespace mode

// Column a_waga: the weight of a failure; -1 for rows that are no failure.
namespace waga {
constexpr int Brak = -1;
constexpr int Niska = 0;
constexpr int Srednia = 1;
constexpr int Powazna = 2;
constexpr int Krytyczna = 3;
} // namespace waga

// Column e_typ: the exploitation category of mode 1; -1 for other modes.
namespace etyp {
constexpr int Brak = -1;
constexpr int Instalacja = 0;
constexpr int Deinstalacja = 1;
constexpr int Proby = 2;
constexpr int Inna = 3;
} // namespace etyp

// Column p_status of orders and formal activities (these use 0 and 2 only).
namespace status {
constexpr int Zaplanowane = 0;
constexpr int WRealizacji = 1;
constexpr int Zakonczone = 2;
constexpr int Anulowane = 3;
} // namespace status

// Column p_podmiot: what an order is about.
namespace podmiot {
constexpr int Forma = 0;           // one mould (id_m)
constexpr int GrupaForm = 1;       // a mould group (p_idi)
constexpr int Ogolne = 2;          // general work
constexpr int Narzedzie = 4;       // a tool (id_t)
constexpr int Opomiarowanie = 5;   // a measuring card (id_op)
} // namespace podmiot

// Column p_prior.
namespace prior {
constexpr int Niski = 0;
constexpr int Sredni = 1;
constexpr int Wysoki = 2;
} // namespace prior

// Texts of the codes; empty for a value without one.
QString modeName(int mode);        // as the history lists and the schedule's cards name it
QString wagaName(int a_waga);
QString etypName(int e_typ);
QString statusName(int p_status);
QString priorName(int p_prior);
// The subject of an order as lists show it: the mould or group name as
// given, "Zadanie ogólne", or the tool or card name after its prefix.
QString podmiotText(int p_podmiot, const QString& name);

// A mould, a machine and a person as event lists show them.
QString mouldText(const QString& nazwa, const QString& kod1);
QString machineText(const QString& nazwa, const QString& symbol1);
QString personText(const QString& nazwisko, const QString& imie);

// Lengths of the texts the program writes.
constexpr int kNameLength = 200;       // name, uwagiw, fz_name, fp_name, ...
constexpr int kTextLength = 3200;      // txt1, txt2
constexpr int kStationLength = 100;    // compname, username
constexpr int kLabelLength = 8000;     // glabel

} // namespace ev
