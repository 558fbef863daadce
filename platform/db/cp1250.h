#pragma once
// Windows-1250 (the "WIN1250" connection character set) <-> Unicode.
// Qt 6 has no codec for it, so the conversion is table-based.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tdb {

QString fromCp1250(const char* data, qsizetype size);
inline QString fromCp1250(const QByteArray& bytes) { return fromCp1250(bytes.constData(), bytes.size()); }

// Characters without a CP1250 byte become '?'.
QByteArray toCp1250(QStringView text);

// Checked form for text that is stored: false when a character has no CP1250
// byte (a character outside the code page, a lone surrogate); *out is then
// empty and *bad, when given, holds that character's code point.
bool toCp1250Checked(QStringView text, QByteArray* out, char32_t* bad = nullptr);
// The Polish sentence that names a character CP1250 cannot hold.
QString cp1250Refusal(char32_t character);

} // namespace tdb
