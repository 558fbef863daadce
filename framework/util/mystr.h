#pragma once
// Text helpers (Vsys->myStr). Positions count from 1, as the callers do.
#include <QString>

class TmyStr {
public:
    // Every occurrence of old, matched without regard to letter case.
    QString MyStringReplace(const QString& str, const QString& oldText, const QString& newText) const;
    QString BezSpacji(const QString& InputString) const;
    // Blanks only; other white space stays.
    QString BezSpacjiZLewej(const QString& InputString) const;
    QString BezSpacjiZPrawej(const QString& InputString) const;
    // The part before the first SubStr; all of S when it does not occur.
    QString StrBefore(const QString& SubStr, const QString& S) const;
    // The part after the first SubStr; empty when it does not occur.
    QString StrAfter(const QString& SubStr, const QString& S) const;
    QString StrLeft(const QString& S, int Count) const;
    QString StrRestOf(const QString& S, int N) const;
    bool IsCharInString(QChar c, const QString& S) const;
    int CountCharInStr(QChar c, const QString& S) const;
};
