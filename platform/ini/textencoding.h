#pragma once
// Byte encodings of text files: UTF-8 (the default here) and Windows-1250,
// the code page of files shared with the original platform.
#include <QByteArray>
#include <QString>

enum class TextEncoding { Utf8, Cp1250 };

namespace textenc {

// CP1250: characters the code page cannot hold become '?'.
QByteArray encode(const QString& text, TextEncoding enc);
QString decode(const QByteArray& bytes, TextEncoding enc);

QByteArray toCp1250(const QString& text);
QString fromCp1250(const QByteArray& bytes);

} // namespace textenc
