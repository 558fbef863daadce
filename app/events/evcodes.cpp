/*
 * Turns the integer codes of EV rows into display texts by indexing fixed lists, and builds the
 * bracketed mould and machine texts, an order's subject text and a person's display name.
 */
#include "app/events/evcodes.h"

#include "framework/core/ln_usr.h"

#include <QStringList>

namespace ev {

namespace {

// QList::value gives an empty QString for any index outside the list, so -1 (waga::Brak,
// etyp::Brak), a negative or a too-large code yields an empty text instead of failing.
QString pick(const QStringList& names, int i) { return names.value(i); }

} // namespace

QString modeName(int m)
{
    // The list position is the mode code. Positions 5 and 6 are empty so that codes 7 to 10 land
    // on their entries; for example, modeName(9) returns the tool order text. Entries 9 and 10
    // carry <b> tags, so they are markup rather than plain text.
    static const QStringList names = {
        QStringLiteral("Awaria"),
        QStringLiteral("Eksploatacja"),
        QStringLiteral("Ostrzeżenie"),
        QStringLiteral("Zgł. Awarii"),
        QStringLiteral("Zgł. Exploat."),
        QString(),
        QString(),
        QStringLiteral("Zakończony przegląd"),
        QStringLiteral("Zakończona czynność FP "),
        QStringLiteral("<b>Zlecenie dla narzędzia</b>"),
        QStringLiteral("<b>Zlecenie dla opomiarowania</b>"),
    };
    return pick(names, m);
}

QString wagaName(int a_waga)
{
    // Positions follow the waga codes 0 to 3; waga::Brak (-1) falls outside the list and gives an
    // empty text.
    static const QStringList names = {QStringLiteral("Niska"), QStringLiteral("Średnia"), QStringLiteral("POWAŻNA"),
                                      QStringLiteral("KRYTYCZNA")};
    return pick(names, a_waga);
}

QString etypName(int e_typ)
{
    static const QStringList names = {QStringLiteral("Instalacja formy"), QStringLiteral("Deinstalacja formy"),
                                      QStringLiteral("Próby formy"), QStringLiteral("Inna")};
    return pick(names, e_typ);
}

QString statusName(int p_status)
{
    static const QStringList names = {QStringLiteral("Zaplanowane"), QStringLiteral("W realizacji"),
                                      QStringLiteral("Zakończone"), QStringLiteral("Anulowane")};
    return pick(names, p_status);
}

QString priorName(int p_prior)
{
    static const QStringList names = {QStringLiteral("Niski"), QStringLiteral("Średni"), QStringLiteral("Wysoki")};
    return pick(names, p_prior);
}

QString podmiotText(int p_podmiot, const QString& name)
{
    // Forma and GrupaForm return the name unchanged, Ogolne ignores it, and code 3 or any other
    // unlisted value gives an empty text.
    switch (p_podmiot) {
    case podmiot::Forma:
    case podmiot::GrupaForm: return name;
    case podmiot::Ogolne: return QStringLiteral("Zadanie ogólne");
    case podmiot::Narzedzie: return QStringLiteral("NARZĘDZIE: ") + name;
    case podmiot::Opomiarowanie: return QStringLiteral("OPOMIAROWANIE: ") + name;
    default: return QString();
    }
}

QString mouldText(const QString& nazwa, const QString& kod1)
{
    // For example, ("Forma A", "K12") gives "Forma A [ K12 ]". An empty code still keeps the
    // brackets: "Forma A [  ]".
    return nazwa + QStringLiteral(" [ ") + kod1 + QStringLiteral(" ]");
}

QString machineText(const QString& nazwa, const QString& symbol1)
{
    return nazwa + QStringLiteral(" [ ") + symbol1 + QStringLiteral(" ]");
}

QString personText(const QString& nazwisko, const QString& imie) { return TLN_Usr::DisplayName(nazwisko, imie); }

} // namespace ev
