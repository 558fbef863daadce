#pragma once
// Field descriptions of a result row and typed access to one value of a row
// buffer in Firebird's message format. Text is converted from CP1250.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstring>

namespace Firebird { class IMessageMetadata; }

namespace tdb {

class Transaction;

enum class FieldKind { Integer, Numeric, Float, Text, Binary, DateTime, Date, Time, TextBlob, BinaryBlob, Boolean, Null };

struct FieldInfo {
    QString name;        // alias as returned, e.g. "ID"
    QString relation;
    unsigned type = 0;   // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0; // bytes
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    FieldKind kind = FieldKind::Null;
    // The value lives elsewhere in the row: at offset is the 32-bit row offset
    // of its bytes (a data set's compact row).
    bool indirect = false;
};

// Offsets, types and names of one message; name look-up ignores case.
class RowLayout {
public:
    void build(Firebird::IMessageMetadata* meta);
    void clear();
    int count() const { return int(fields_.size()); }
    const FieldInfo& field(int i) const { return fields_[i]; }
    int indexOf(const QString& name) const;   // first of equal names; -1 when absent
    unsigned bufferSize() const { return size_; }

private:
    QVector<FieldInfo> fields_;
    unsigned size_ = 0;
};

// One value of a row. Valid while the row buffer lives; blobs are read
// through the transaction that fetched the row, which must still be active.
class Field {
public:
    Field(const FieldInfo& info, const unsigned char* row, Transaction* tra)
        : info_(&info), row_(row), tra_(tra) {}

    const QString& name() const { return info_->name; }
    FieldKind kind() const { return info_->kind; }
    const FieldInfo& info() const { return *info_; }

    bool isNull() const;
    int asInt() const;             // 0 for NULL
    qint64 asInt64() const;        // 0 for NULL; numerics and floats rounded
    double asDouble() const;       // 0 for NULL
    bool asBool() const;           // non-zero
    QString asString() const;      // empty for NULL; CHAR padding removed
    QByteArray asBytes() const;    // raw bytes of text, binary or blob columns
    // The stored CP1250 bytes of a text column as asString() reads them, no copy; empty for NULL and other kinds.
    QByteArrayView textView() const;
    QDateTime asDateTime() const;  // invalid for NULL
    double asDays() const;         // day count since 1899-12-30; 0 for NULL
    QVariant asVariant() const;    // invalid QVariant for NULL

private:
    const unsigned char* data() const
    {
        if (!info_->indirect)
            return row_ + info_->offset;
        quint32 at;
        std::memcpy(&at, row_ + info_->offset, sizeof at);
        return row_ + at;
    }
    QByteArray rawText() const;
    QByteArray readBlob() const;
    [[noreturn]] void conversionError(const char* target) const;

    const FieldInfo* info_;
    const unsigned char* row_;
    Transaction* tra_;
};

// Whole blob by id, in the given (active) transaction.
QByteArray readBlob(Transaction& tra, const void* blobId);

} // namespace tdb
