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

} // namespace tdb
