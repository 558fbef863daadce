/*
 * Converts between QString and bytes in UTF-8 or Windows-1250, handing the Windows-1250 work to
 * the tdb conversions; encodeChecked refuses text instead of substituting characters.
 */
#include "platform/ini/textencoding.h"

#include "platform/db/cp1250.h"

#include <QStringDecoder>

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

// out must not be null, but error may be. Only the Windows-1250 path can return false, with a
// reason built from the first refused character.
bool encodeChecked(const QString& text, TextEncoding enc, QByteArray* out, QString* error)
{
    if (enc == TextEncoding::Utf8) {
        *out = text.toUtf8();
        return true;
    }
    char32_t bad = 0;
    if (tdb::toCp1250Checked(text, out, &bad))
        return true;
    if (error)
        *error = tdb::cp1250Refusal(bad);
    return false;
}

bool isUtf8(const QByteArray& bytes)
{
    // Stateless decodes the whole buffer in one call, so a sequence cut off at the end also counts
    // as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace textenc
