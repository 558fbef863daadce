#include "platform/db/cp1250.h"

#include <array>

namespace tdb {
namespace {

// Unicode of bytes 0x80..0xFF. The five bytes the code page leaves unassigned
// map to the C1 controls of the same value, so they survive a round trip.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Reverse table for the first 0x2200 code points (every mapped character lies below).
struct Encoder {
    std::array<unsigned char, 0x2200> table{};
    Encoder()
    {
        for (int i = 0; i < 0x80; ++i)
            table[i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 128; ++i)
            table[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    }
};

const Encoder& encoder()
{
    static const Encoder e;
    return e;
}

} // namespace

QString fromCp1250(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar* d = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size; ++i)
        d[i] = s[i] < 0x80 ? QChar(s[i]) : QChar(kHigh[s[i] - 0x80]);
    return out;
}

namespace {

// Encodes into out (text.size() bytes at least); returns the byte count, or -1
// at the first character without a byte when bad is given ('?' otherwise).
qsizetype encode(QStringView text, char* out, char32_t* bad)
{
    const Encoder& e = encoder();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[n++] = static_cast<char>(c);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i].unicode()); // one character outside the code page
        const unsigned char b = code < e.table.size() ? e.table[code] : 0;
        if (b) {
            out[n++] = static_cast<char>(b);
            continue;
        }
        if (bad) {
            *bad = code;
            return -1;
        }
        out[n++] = '?';
    }
    return n;
}

} // namespace

QByteArray toCp1250(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(encode(text, out.data(), nullptr));
    return out;
}

bool toCp1250Checked(QStringView text, QByteArray* out, char32_t* bad)
{
    out->resize(text.size());
    char32_t refused = 0;
    const qsizetype n = encode(text, out->data(), &refused);
    if (n < 0) {
        out->clear();
        if (bad)
            *bad = refused;
        return false;
    }
    out->truncate(n);
    return true;
}

QString cp1250Refusal(char32_t character)
{
    const QString code = QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    const bool shown = QChar::isPrint(character) && !QChar::isSurrogate(character);
    const QString who = shown ? QStringLiteral("Znak „%1” (%2)").arg(QString::fromUcs4(&character, 1), code)
                              : QStringLiteral("Znak %1").arg(code);
    return who + QStringLiteral(" nie ma odpowiednika w stronie kodowej Windows-1250.");
}

} // namespace tdb
