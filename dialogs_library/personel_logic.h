#pragma once
// The rights form's reading and writing of a rights string (rightsstring.h)
// against the rights named and the four lists it shows.
//
// A list offers the first ten entries of its comma text, so its choice always
// fits the one digit the string keeps; a list with entries always has one
// chosen.
#include <QString>
#include <QStringList>

#include <array>

// The entries a list offers: the first ten of its comma text (an empty text: none).
QStringList personel_ListEntries(const QString& commaText);

// The rights form's state: rights 1..30 (index 0 unused) and the entry
// chosen in each list (-1: the list has no entries).
struct TPersonelRights {
    std::array<bool, 31> checked{};
    std::array<int, 4> chosen{-1, -1, -1, -1};
};

// Rights 1..max as the string grants them, those above max unchecked; each
// list on entry 0, or on entry d when its digit d is below its entry count.
TPersonelRights dekoduj(const QString& dkey, int max, const std::array<int, 4>& entryCounts);
// The string of the state: "." or "," for each of the 30 rights, "x", then
// each list's chosen entry as one digit ("0" for a list without entries).
QString koduj(const TPersonelRights& state);
