/*
 * Implements the text helpers as thin wrappers over QString; each returns a new string and leaves
 * its input unchanged.
 */
#include "framework/util/mystr.h"

QString TmyStr::MyStringReplace(const QString& str, const QString& oldText, const QString& newText) const
{
    // An empty oldText would match at every position, so the text is returned unchanged.
    if (oldText.isEmpty())
        return str;
    QString s = str;
    return s.replace(oldText, newText, Qt::CaseInsensitive);
}

QString TmyStr::BezSpacji(const QString& InputString) const
{
    QString s = InputString;
    return s.remove(QLatin1Char(' '));
}

QString TmyStr::BezSpacjiZLewej(const QString& InputString) const
{
    qsizetype i = 0;
    while (i < InputString.size() && InputString.at(i) == QLatin1Char(' '))
        ++i;
    return InputString.mid(i);
}

QString TmyStr::BezSpacjiZPrawej(const QString& InputString) const
{
    qsizetype n = InputString.size();
    while (n > 0 && InputString.at(n - 1) == QLatin1Char(' '))
        --n;
    return InputString.left(n);
}

QString TmyStr::StrBefore(const QString& SubStr, const QString& S) const
{
    // An empty SubStr counts as not found, so StrBefore gives all of S and StrAfter gives an empty
    // string.
    const qsizetype at = SubStr.isEmpty() ? -1 : S.indexOf(SubStr);
    return at < 0 ? S : S.left(at);
}

QString TmyStr::StrAfter(const QString& SubStr, const QString& S) const
{
    const qsizetype at = SubStr.isEmpty() ? -1 : S.indexOf(SubStr);
    return at < 0 ? QString() : S.mid(at + SubStr.size());
}

QString TmyStr::StrLeft(const QString& S, int Count) const
{
    return Count <= 0 ? QString() : S.left(Count);
}

QString TmyStr::StrRestOf(const QString& S, int N) const
{
    // N is a 1-based position; an N of 1 or below gives all of S. Example: "abcdef" with 3 gives
    // "cdef".
    return S.mid(std::max(N, 1) - 1);
}

bool TmyStr::IsCharInString(QChar c, const QString& S) const
{
    return S.contains(c);
}

int TmyStr::CountCharInStr(QChar c, const QString& S) const
{
    return int(S.count(c));
}
