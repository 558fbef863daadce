#include "platform/ini/textencoding.h"

#include "platform/db/cp1250.h"

namespace textenc {

QByteArray toCp1250(const QString& text)
{
    return tdb::toCp1250(text);
}

QString fromCp1250(const QByteArray& bytes)
{
    return tdb::fromCp1250(bytes);
}

QByteArray encode(const QString& text, TextEncoding enc)
{
    return enc == TextEncoding::Cp1250 ? toCp1250(text) : text.toUtf8();
}

QString decode(const QByteArray& bytes, TextEncoding enc)
{
    return enc == TextEncoding::Cp1250 ? fromCp1250(bytes) : QString::fromUtf8(bytes);
}

} // namespace textenc
