#pragma once
// Byte encodings of text files: UTF-8 (the default here) and Windows-1250,
// the code page of files carried over from other workstations.
#include <QByteArray>
#include <QString>

enum class TextEncoding { Utf8, Cp1250 };

namespace textenc {

// CP1250: characters the code page cannot hold become '?'.
QByteArray encode(const QString& text, TextEncoding enc);
QString decode(const QByteArray& bytes, TextEncoding enc);

// Checked form for files that are written: false, with the Polish reason
// naming the first character the encoding cannot hold, instead of a '?'.
bool encodeChecked(const QString& text, TextEncoding enc, QByteArray* out, QString* error);

// The bytes are well-formed UTF-8 (no stray, overlong or surrogate sequences).
bool isUtf8(const QByteArray& bytes);

QByteArray toCp1250(const QString& text);
QString fromCp1250(const QByteArray& bytes);

} // namespace textenc
