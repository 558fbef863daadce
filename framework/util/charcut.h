#pragma once
// Cutting texts to a number of characters (code points): a limit such as the
// 50 or 200 characters of a column never splits a character in two.
#include <QString>

inline QString leftChars(const QString& text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype n = 0; i < text.size() && n < count; ++n)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(i);
}
