#pragma once
// Numbers as a user types or pastes them into any number box of the program.
// The decimal separator is the box's own or ","; blanks (also no-break ones)
// pass only as thousands groups ("1 234,5"); no exponent, no "nan" or "inf".
// A text that is no number gives nothing.
#include <QString>

#include <optional>

namespace numbertext {

// The text with its thousands blanks removed and its decimal separator made
// `own`; any other text is returned as it came, for the parser to refuse.
QString normalized(const QString& text, QChar own = u'.');
// The decimal number of the text; nothing for empty text or text that is none.
std::optional<double> decimal(const QString& text, QChar own = u'.');
// The whole number of the text (no separator at all); nothing otherwise.
std::optional<qint64> whole(const QString& text);
// Digits after the decimal separator of a text `decimal` reads.
int decimalsOf(const QString& text, QChar own = u'.');
// True for a text that typing on can still make a number: empty, a lone sign
// or separator, a thousands group not yet typed out ("1 23").
bool unfinished(const QString& text);

} // namespace numbertext
