#pragma once
// Rows as a plant's database really holds them, for fixtures that should not
// be tidier than the data the program meets: a user without a first name,
// a mould with NULL counter and parameters, failures imported without their
// outcome, parts issued in fractions. Each helper returns INSERT statements.
#include <QString>
#include <QStringList>

namespace plantrows {

// A user as the older user tool made it: surname and password, IMIE NULL.
QString userWithoutFirstName(int id, const QString& surname, int profile, const QString& password);

// A hand-counted production mould whose counter and technical parameters
// were never filled: COUNTER and every parameter column NULL.
QString mouldWithNulls(int id, const QString& name, const QString& code);

// A failure (mode 0) of mould at time ("yyyy-MM-dd hh:mm:ss") imported from
// older data: OK and A_WAGA NULL.
QString failureWithoutOutcome(int id, int mould, const QString& time);

// Part 1 issued against history events (issue type 1) of mould in 2024, in
// fractions: 54.59 and 0.75 pieces in March, 120.88 in July (176.22 in all).
QStringList fractionalIssues(int mould);
inline constexpr double kFractionalMarch = 55.34;
inline constexpr double kFractionalYear = 176.22;

} // namespace plantrows
