/*
 * Reads numbers typed or pasted into number boxes. normalized removes thousands blanks, but only
 * from a text laid out as complete groups, and turns every "," or own separator into own. decimal
 * and whole check each character before Qt converts the text, decimalsOf counts the digits after
 * the separator, and unfinished accepts partial input that later typing can still complete.
 */
#include "framework/util/numbertext.h"

#include <QRegularExpression>

#include <cmath>

namespace numbertext {

namespace {

bool isSeparator(QChar c, QChar own) { return c == own || c == u','; }

const QRegularExpression& groupBlanks()
{
    static const QRegularExpression re(QStringLiteral("[ \\x{00A0}\\x{202F}]"));
    return re;
}

} // namespace

QString normalized(const QString& text, QChar own)
{
    static const QRegularExpression grouped(
        QStringLiteral("^\\s*[+-]?\\d{1,3}([ \\x{00A0}\\x{202F}]\\d{3})+([.,]\\d*)?\\s*$"));
    QString t = text;
    // Blanks are removed only when each group after the first has exactly three digits: "12 345,6"
    // becomes "12345,6", but "12 34" keeps its blank and is refused later.
    if (grouped.match(t).hasMatch())
        t.remove(groupBlanks());
    for (QChar& c : t)
        if (isSeparator(c, own)) c = own;
    return t;
}

std::optional<double> decimal(const QString& text, QChar own)
{
    QString t = normalized(text.trimmed(), own);
    int seps = 0, digits = 0;
    for (int k = 0; k < t.size(); ++k) {
        const QChar c = t[k];
        if (c.isDigit()) ++digits;
        else if (c == own) ++seps;
        else if (!(k == 0 && (c == u'-' || c == u'+'))) return std::nullopt;
    }
    // Two separators are refused: "1,234.5" becomes "1.234.5" and counts two. A lone sign has no
    // digit, so it is refused as well.
    if (seps > 1 || digits == 0) return std::nullopt;
    t.replace(own, u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<qint64> whole(const QString& text)
{
    const QString t = normalized(text.trimmed());
    for (int k = 0; k < t.size(); ++k)
        if (!t[k].isDigit() && !(k == 0 && (t[k] == u'-' || t[k] == u'+'))) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

int decimalsOf(const QString& text, QChar own)
{
    const QString t = normalized(text.trimmed(), own);
    const qsizetype at = t.indexOf(own);
    // "1 234,50" normalizes to "1234.50". The separator is at 4 and the size is 7, which gives 2.
    return at < 0 ? 0 : int(t.size() - at - 1);
}

bool unfinished(const QString& text)
{
    static const QRegularExpression partial(QStringLiteral(
        "^[+-]?([.,]?|\\d{1,3}([ \\x{00A0}\\x{202F}]\\d{3})*[ \\x{00A0}\\x{202F}]\\d{0,2})$"));
    return partial.match(text.trimmed()).hasMatch();
}

} // namespace numbertext
