/*
 * Reads and writes the rights string. Rights come from the text as given, levels from the text
 * extended by "x0000", and encode always writes all 35 characters.
 */
#include "framework/util/rightsstring.h"

namespace rightsstring {

namespace {

QString extended(const QString& dkey)
{
    // A 20-character string gets "x0000" appended at position 20, so positions 31 to 34 do not
    // exist and every level reads 0.
    return dkey.size() < RightCount + 1 ? dkey + QStringLiteral("x0000") : dkey;
}

} // namespace

std::array<bool, RightCount + 1> rights(const QString& dkey)
{
    std::array<bool, RightCount + 1> out{};
    // Right n is character n-1 of the unextended text, so a short string leaves the rest not
    // granted.
    for (int n = 1; n <= RightCount && n <= dkey.size(); ++n)
        out[size_t(n)] = dkey[n - 1] == QLatin1Char('.');
    return out;
}

std::array<uint8_t, ListCount> levels(const QString& dkey)
{
    const QString s = extended(dkey);
    std::array<uint8_t, ListCount> out{};
    for (int k = 0; k < ListCount; ++k) {
        const int pos = RightCount + 1 + k;   // 0-based position of character 32 + k
        if (pos < s.size() && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9'))
            out[size_t(k)] = uint8_t(s[pos].unicode() - '0');
    }
    return out;
}

QString encode(const std::array<bool, RightCount + 1>& granted, const std::array<uint8_t, ListCount>& lists)
{
    QString s;
    s.reserve(RightCount + 1 + ListCount);
    for (int n = 1; n <= RightCount; ++n)
        s += granted[size_t(n)] ? QLatin1Char('.') : QLatin1Char(',');
    s += QLatin1Char('x');
    for (uint8_t d : lists)
        s += QLatin1Char(char('0' + (d > 9 ? 0 : d)));
    return s;
}

} // namespace rightsstring
