#pragma once
// The rights string of a person (UPRAWNIENIA.DKEY): characters 1..30 are
// rights 1..30 ("." granted, anything else not), character 31 is "x", and
// characters 32..35 are the levels of lists 1..4 as one digit each (any other
// character reads 0). A string shorter than 31 characters reads as if "x0000"
// followed it; a missing character reads as not granted or 0.
#include <QString>

#include <array>
#include <cstdint>

namespace rightsstring {

inline constexpr int RightCount = 30;
inline constexpr int ListCount = 4;

// Rights 1..30 (index 0 unused).
std::array<bool, RightCount + 1> rights(const QString& dkey);
// Levels of lists 1..4 (index 0 is list 1), each 0..9.
std::array<uint8_t, ListCount> levels(const QString& dkey);
// The string of rights 1..30 (index 0 unused) and levels 0..9 of lists 1..4.
QString encode(const std::array<bool, RightCount + 1>& granted, const std::array<uint8_t, ListCount>& lists);

} // namespace rightsstring
