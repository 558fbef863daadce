/*
 * Reads the columns of a Firebird result row. RowLayout::build copies each column's type, scale,
 * character set and buffer offsets from the message metadata and gives it a FieldKind; a Field
 * then reads its value from a row buffer at those offsets and converts it on request. Blob columns
 * hold only an id, so reading them opens the blob through the field's transaction. The layout must
 * be built for the same metadata as the row buffer it is used with.
 */
#include "platform/db/field.h"

#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/transaction.h"

#include <ibase.h>

#include <cmath>
#include <cstring>

namespace tdb {
namespace {

// Firebird's OCTETS character set id: text columns in it are treated as binary, and their trailing
// spaces are data.
constexpr unsigned kOctets = 1;

FieldKind kindOf(unsigned type, int subType, int scale, unsigned charset)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    // A negative scale marks a scaled NUMERIC or DECIMAL: with scale -2 the stored 1234 means
    // 12.34.
    case SQL_INT64: return scale < 0 ? FieldKind::Numeric : FieldKind::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldKind::Float;
    case SQL_TEXT:
    case SQL_VARYING: return charset == kOctets ? FieldKind::Binary : FieldKind::Text;
    case SQL_TIMESTAMP: return FieldKind::DateTime;
    case SQL_TYPE_DATE: return FieldKind::Date;
    case SQL_TYPE_TIME: return FieldKind::Time;
    // Unknown types map to Null, which most readers reject with a conversion error.
    case SQL_BLOB: return subType == 1 ? FieldKind::TextBlob : FieldKind::BinaryBlob;
    case SQL_BOOLEAN: return FieldKind::Boolean;
    default: return FieldKind::Null;
    }
}

template <typename T> T load(const unsigned char* p)
{
    T v;
    // memcpy lets p point anywhere in the buffer, with no alignment needed for T.
    std::memcpy(&v, p, sizeof v);
    return v;
}

double power10(int n)
{
    static const double table[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // Exact table for 10^0 to 10^18, the scales an INT64 can carry; other exponents go through
    // pow.
    return n >= 0 && n <= 18 ? table[n] : std::pow(10.0, n);
}

qint64 rawInteger(const FieldInfo& f, const unsigned char* p)
{
    switch (f.type) {
    case SQL_SHORT: return load<qint16>(p);
    case SQL_LONG: return load<qint32>(p);
    // Only called for Integer and Numeric kinds, so the remaining type here is SQL_INT64.
    default: return load<qint64>(p);
    }
}

// Exact decimal text of a scaled integer.
QString numericText(qint64 v, int scale)
{
    if (scale >= 0)
        return QString::number(v);
    const bool negative = v < 0;
    // Negating in unsigned arithmetic also handles the lowest qint64, whose magnitude has no
    // signed form.
    QString digits = QString::number(negative ? quint64(0) - quint64(v) : quint64(v));
    const int decimals = -scale;
    // Pads so at least one digit precedes the point: v -5, scale -2 gives "5", then "005", then
    // "0.05", returned as "-0.05".
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, u'0') + digits;
    digits.insert(digits.size() - decimals, u'.');
    return negative ? u'-' + digits : digits;
}

} // namespace

void RowLayout::clear()
{
    fields_.clear();
    size_ = 0;
}

void RowLayout::build(Firebird::IMessageMetadata* meta)
{
    clear();
    Status st;
    // All getters of a column share st, checked once per column, so a failure throws before kindOf
    // runs on that column.
    const unsigned n = meta->getCount(&st);
    st.check();
    fields_.resize(int(n));
    for (unsigned i = 0; i < n; ++i) {
        FieldInfo& f = fields_[int(i)];
        f.name = QString::fromUtf8(meta->getAlias(&st, i));
        f.relation = QString::fromUtf8(meta->getRelation(&st, i));
        f.type = meta->getType(&st, i);
        f.subType = meta->getSubType(&st, i);
        f.scale = meta->getScale(&st, i);
        f.length = meta->getLength(&st, i);
        f.charset = meta->getCharSet(&st, i);
        f.offset = meta->getOffset(&st, i);
        f.nullOffset = meta->getNullOffset(&st, i);
        st.check();
        f.kind = kindOf(f.type, f.subType, f.scale, f.charset);
    }
    // The byte size of one row buffer for this metadata.
    size_ = meta->getMessageLength(&st);
    st.check();
}

int RowLayout::indexOf(const QString& name) const
{
    // Case-insensitive; with duplicate aliases the first wins, and -1 means no such column.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The null indicator is a short at nullOffset; nonzero means NULL.
bool Field::isNull() const { return load<short>(row_ + info_->nullOffset) != 0; }

void Field::conversionError(const char* target) const
{
    // The thrown Error has no gdscodes, so its code() is 0.
    throw Error(QStringLiteral("Pole \"%1\" nie da się odczytać jako %2.").arg(info_->name, QLatin1String(target)));
}

QByteArray Field::rawText() const
{
    const unsigned char* p = data();
    // VARYING data starts with a 2-byte length, followed by the bytes.
    if (info_->type == SQL_VARYING)
        return QByteArray(reinterpret_cast<const char*>(p + 2), load<unsigned short>(p));
    qsizetype n = info_->length;
    // CHAR is padded with spaces to its full length; the padding is removed except for OCTETS.
    if (info_->charset != kOctets)
        while (n > 0 && p[n - 1] == ' ')
            --n;
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

QByteArray readBlob(Transaction& tra, const void* blobId)
{
    Firebird::ITransaction* t = tra.handle();
    if (!t)
        throw Error(QStringLiteral("Transakcja nie jest aktywna."));
    ISC_QUAD id;
    // blobId points into the row buffer and is copied into an ISC_QUAD.
    std::memcpy(&id, blobId, sizeof id);
    Status st;
    Firebird::IBlob* blob = tra.database().attachment()->openBlob(&st, t, &id, 0, nullptr);
    if (st.failed()) {
        const Error e = Error::fromStatus(st.get());
        // The database is told of the failure before it is thrown to the caller.
        tra.database().reportError(e);
        throw e;
    }
    QByteArray out;
    char buffer[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof buffer, buffer, &got);
        // RESULT_SEGMENT is a partly read segment and still carries data; any other result ends
        // the loop, and st below tells an error from the end of the blob.
        if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT) {
            out.append(buffer, got);
            continue;
        }
        break;
    }
    if (st.failed()) {
        const Error e = Error::fromStatus(st.get());
        blob->release();
        tra.database().reportError(e);
        throw e;
    }
    blob->close(&st);
    // After a failed close the interface is released; the data read so far is still returned.
    if (st.failed())
        blob->release();
    return out;
}

QByteArray Field::readBlob() const
{
    // The column holds only the blob id; its content needs the transaction.
    if (!tra_)
        throw Error(QStringLiteral("Brak transakcji do odczytu pola \"%1\".").arg(info_->name));
    return tdb::readBlob(*tra_, data());
}

qint64 Field::asInt64() const
{
    if (isNull())
        return 0;
    const unsigned char* p = data();
    switch (info_->kind) {
    case FieldKind::Integer: return rawInteger(*info_, p);
    // Rounds half away from zero via double: 1250 at scale -2 is 12.5 and gives 13.
    case FieldKind::Numeric: return std::llround(double(rawInteger(*info_, p)) / power10(-info_->scale));
    case FieldKind::Float: return std::llround(asDouble());
    case FieldKind::Boolean: return *p ? 1 : 0;
    case FieldKind::Text:
    case FieldKind::TextBlob: {
        bool ok = false;
        // Text is parsed after trimming, so " 42 " gives 42 while "4.2" fails.
        const qint64 v = asString().trimmed().toLongLong(&ok);
        if (!ok)
            conversionError("liczba całkowita");
        return v;
    }
    default: conversionError("liczba całkowita");
    }
}

int Field::asInt() const { return static_cast<int>(asInt64()); }

double Field::asDouble() const
{
    if (isNull())
        return 0;
    const unsigned char* p = data();
    switch (info_->kind) {
    case FieldKind::Integer: return double(rawInteger(*info_, p));
    case FieldKind::Numeric: return double(rawInteger(*info_, p)) / power10(-info_->scale);
    case FieldKind::Float: return info_->type == SQL_FLOAT ? double(load<float>(p)) : load<double>(p);
    case FieldKind::Boolean: return *p ? 1 : 0;
    case FieldKind::DateTime:
    case FieldKind::Date:
    // Date and time kinds give day counts.
    case FieldKind::Time: return asDays();
    case FieldKind::Text:
    case FieldKind::TextBlob: {
        bool ok = false;
        const double v = asString().trimmed().toDouble(&ok);
        if (!ok)
            conversionError("liczba");
        return v;
    }
    default: conversionError("liczba");
    }
}

// Goes through asInt64, so a Float 0.4 rounds to 0 and is false, and the text "1" is true.
bool Field::asBool() const { return asInt64() != 0; }

QString Field::asString() const
{
    if (isNull())
        return QString();
    const unsigned char* p = data();
    switch (info_->kind) {
    case FieldKind::Text: {
        const QByteArrayView text = textView();
        // Text columns are decoded as cp1250.
        return fromCp1250(text.data(), text.size());
    }
    // Latin-1 maps each byte to one character, so no byte is lost.
    case FieldKind::Binary: return QString::fromLatin1(rawText());
    case FieldKind::TextBlob: return fromCp1250(readBlob());
    case FieldKind::BinaryBlob: return QString::fromLatin1(readBlob());
    case FieldKind::Integer: return QString::number(rawInteger(*info_, p));
    case FieldKind::Numeric: return numericText(rawInteger(*info_, p), info_->scale);
    // 15 significant digits, the most a double holds without noise.
    case FieldKind::Float: return QString::number(asDouble(), 'g', 15);
    case FieldKind::Boolean: return *p ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::DateTime: return asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldKind::Date: return asDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldKind::Time: return asDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case FieldKind::Null: return QString();
    }
    return QString();
}

QByteArrayView Field::textView() const
{
    // Text kind is never OCTETS, so the padding below is always trimmed. The view points into the
    // row buffer and is valid only while that buffer is.
    if (info_->kind != FieldKind::Text || isNull())
        return {};
    const unsigned char* p = data();
    if (info_->type == SQL_VARYING)
        return QByteArrayView(reinterpret_cast<const char*>(p + 2), load<unsigned short>(p));
    qsizetype n = info_->length;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return QByteArrayView(reinterpret_cast<const char*>(p), n);
}

QByteArray Field::asBytes() const
{
    if (isNull())
        return QByteArray();
    switch (info_->kind) {
    case FieldKind::Text:
    case FieldKind::Binary: return rawText();
    case FieldKind::TextBlob:
    case FieldKind::BinaryBlob: return readBlob();
    // Non-text kinds are formatted as by asString and encoded as cp1250.
    default: return toCp1250(asString());
    }
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return QDateTime();
    const unsigned char* p = data();
    switch (info_->kind) {
    case FieldKind::DateTime: {
        const ISC_TIMESTAMP ts = load<ISC_TIMESTAMP>(p);
        return dateTimeFromIsc(ts.timestamp_date, ts.timestamp_time);
    }
    // A DATE gives midnight of that day.
    case FieldKind::Date: return dateTimeFromIsc(load<ISC_DATE>(p), 0);
    // A TIME is placed on 1899-12-30, day 0 of the day count, so its day-count value is the time
    // alone.
    case FieldKind::Time: return dateTimeFromIsc(kDayCountEpochMjd, load<ISC_TIME>(p));
    case FieldKind::Integer:
    case FieldKind::Numeric:
    // Numbers are read as day counts: 1.25 is 1899-12-31 06:00.
    case FieldKind::Float: return dateTimeFromDays(asDouble());
    default: conversionError("data i czas");
    }
}

double Field::asDays() const
{
    if (isNull())
        return 0;
    const unsigned char* p = data();
    switch (info_->kind) {
    case FieldKind::DateTime: {
        const ISC_TIMESTAMP ts = load<ISC_TIMESTAMP>(p);
        return daysFromIsc(ts.timestamp_date, ts.timestamp_time);
    }
    case FieldKind::Date: return daysFromIsc(load<ISC_DATE>(p), 0);
    // 06:00 gives 0.25.
    case FieldKind::Time: return daysFromIsc(kDayCountEpochMjd, load<ISC_TIME>(p));
    case FieldKind::Integer:
    case FieldKind::Numeric:
    case FieldKind::Float: return asDouble();
    default: conversionError("data i czas");
    }
}

QVariant Field::asVariant() const
{
    if (isNull())
        return QVariant();
    switch (info_->kind) {
    case FieldKind::Integer:
        // Only INT64 columns become qlonglong; SMALLINT and INTEGER fit an int.
        return info_->type == SQL_INT64 ? QVariant(asInt64()) : QVariant(asInt());
    case FieldKind::Numeric:
    // Scaled values become double and can lose exactness, unlike asString.
    case FieldKind::Float: return asDouble();
    case FieldKind::Text:
    case FieldKind::TextBlob: return asString();
    case FieldKind::Binary:
    case FieldKind::BinaryBlob: return asBytes();
    case FieldKind::DateTime: return asDateTime();
    case FieldKind::Date: return asDateTime().date();
    case FieldKind::Time: return asDateTime().time();
    case FieldKind::Boolean: return asBool();
    case FieldKind::Null: return QVariant();
    }
    return QVariant();
}

} // namespace tdb
