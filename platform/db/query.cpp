/*
 * Runs one SQL statement through the Firebird client API. setSql turns ":name" text into
 * positional text, prepare compiles it once per database generation and builds the input and
 * output row layouts, and openCursor or exec bind the parameter values and then either open a
 * cursor or execute straight into the output buffer. Each parameter is written into the
 * statement's own input message when it fits the declared type. Otherwise a second message
 * describes each misfit by its own type, and the engine converts it. Failures are reported to the
 * Database and thrown as Error, through one Status object the query reuses.
 */
#include "platform/db/query.h"

#include "platform/db/client.h"
#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/sqlparams.h"

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tdb {
namespace {

// Character set ids for the natural type of byte and text parameters; kMaxVarchar is the longest
// encoded text sent as VARYING, and longer text goes as a blob.
constexpr unsigned kOctets = 1;
constexpr unsigned kWin1250 = 51;
constexpr unsigned kMaxVarchar = 32765;

// Category of a parameter value; it decides both whether the value fits a declared slot and which
// natural type describes it otherwise.
enum class Cat { Null, Bool, Integer, Double, String, Bytes, DateTime, Date, Time };

Cat category(const QVariant& v)
{
    // Checked before the type, so an invalid QVariant and a null value of a known type, such as a
    // null QString, both become SQL NULL.
    if (v.isNull())
        return Cat::Null;
    switch (v.typeId()) {
    case QMetaType::Bool: return Cat::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return Cat::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return Cat::Double;
    case QMetaType::QByteArray: return Cat::Bytes;
    case QMetaType::QDateTime: return Cat::DateTime;
    case QMetaType::QDate: return Cat::Date;
    case QMetaType::QTime: return Cat::Time;
    // Every other type, QString included, is treated as text and later read with toString().
    default: return Cat::String;
    }
}

// Byte copy, so values land at any message offset without alignment requirements.
template <typename T> void store(unsigned char* p, T v) { std::memcpy(p, &v, sizeof v); }

bool isIntegerType(unsigned t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }
bool isFloatType(unsigned t) { return t == SQL_FLOAT || t == SQL_DOUBLE || t == SQL_D_FLOAT; }
bool isTextType(unsigned t) { return t == SQL_TEXT || t == SQL_VARYING; }

// The integer stored for x in an integer column of the given type and scale, if it fits.
bool scaledInteger(double x, const FieldInfo& f, qint64* out)
{
    // A column of scale s stores x·10^-s: with scale -2, 1.234 gives round(123.4) = 123.
    const double scaled = std::round(x * std::pow(10.0, -f.scale));
    double lo, hi;
    switch (f.type) {
    case SQL_SHORT: lo = -32768; hi = 32767; break;
    case SQL_LONG: lo = -2147483648.0; hi = 2147483647.0; break;
    // SQL_INT64: bounds a little inside the qint64 range, so the cast below cannot overflow.
    default: lo = -9.2e18; hi = 9.2e18; break;
    }
    // Written as a negated range test so that a NaN, which fails every comparison, is refused as
    // well.
    if (!(scaled >= lo && scaled <= hi))
        return false;
    *out = qint64(scaled);
    return true;
}

bool integerFits(qint64 v, const FieldInfo& f, qint64* out)
{
    // With scale 0 only the range of the column type is checked; out is set even when the value
    // does not fit. A nonzero scale goes through scaledInteger, e.g. 5 into scale -2 is stored as
    // 500.
    if (f.scale == 0) {
        const bool ok = f.type == SQL_INT64 || (f.type == SQL_LONG && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            || (f.type == SQL_SHORT && v >= -32768 && v <= 32767);
        *out = v;
        return ok;
    }
    return scaledInteger(double(v), f, out);
}

QByteArray textBytes(const QVariant& v, Cat c)
{
    // Used for both the length check and the write, so the byte count compared in fits is exactly
    // what writeValue copies.
    return c == Cat::Bytes ? v.toByteArray() : toCp1250(v.toString());
}

// Whether v can be written into f's own slot unchanged. A single false makes bindInput describe a
// new input message.
bool fits(const QVariant& v, Cat c, const FieldInfo& f)
{
    qint64 dummy;
    switch (c) {
    case Cat::Null: return true;
    // A bool goes into an integer column only at scale 0, where it is stored as 0 or 1.
    case Cat::Bool: return f.type == SQL_BOOLEAN || (isIntegerType(f.type) && f.scale == 0);
    case Cat::Integer:
        if (isIntegerType(f.type)) return integerFits(v.toLongLong(), f, &dummy);
        return isFloatType(f.type) || f.type == SQL_BOOLEAN;
    case Cat::Double:
        if (isIntegerType(f.type)) return scaledInteger(v.toDouble(), f, &dummy);
        return isFloatType(f.type);
    case Cat::String:
    case Cat::Bytes:
        if (f.type == SQL_BLOB) return true;
        // Compares encoded bytes, not characters, with the column length in bytes.
        if (isTextType(f.type)) return unsigned(textBytes(v, c).size()) <= f.length;
        return false;
    // A QDateTime going into a DATE or TIME column keeps only that part; see writeValue.
    case Cat::DateTime: return f.type == SQL_TIMESTAMP || f.type == SQL_TYPE_DATE || f.type == SQL_TYPE_TIME;
    case Cat::Date: return f.type == SQL_TIMESTAMP || f.type == SQL_TYPE_DATE;
    case Cat::Time: return f.type == SQL_TYPE_TIME;
    }
    return false;
}

// Describes parameter i in the builder by the value's own type, so the engine converts it to the
// declared one.
void setNatural(Firebird::IMetadataBuilder* b, Status& st, unsigned i, const QVariant& v, Cat c, int dialect)
{
    switch (c) {
    case Cat::Null: return;
    case Cat::Bool: b->setType(&st, i, SQL_BOOLEAN); b->setLength(&st, i, 1); break;
    case Cat::Integer: b->setType(&st, i, SQL_INT64); b->setScale(&st, i, 0); b->setLength(&st, i, 8); break;
    case Cat::Double: b->setType(&st, i, SQL_DOUBLE); b->setScale(&st, i, 0); b->setLength(&st, i, 8); break;
    case Cat::String:
    case Cat::Bytes: {
        const unsigned n = unsigned(textBytes(v, c).size());
        const unsigned cs = c == Cat::Bytes ? kOctets : kWin1250;
        // Text longer than kMaxVarchar encoded bytes is sent as a blob: subtype 1 for text, 0 for
        // a QByteArray.
        if (n > kMaxVarchar) {
            b->setType(&st, i, SQL_BLOB);
            b->setSubType(&st, i, c == Cat::Bytes ? 0 : 1);
            b->setLength(&st, i, sizeof(ISC_QUAD));
        } else {
            b->setType(&st, i, SQL_VARYING);
            // The length is at least 1 even for an empty value.
            b->setLength(&st, i, qMax(1u, n));
        }
        b->setCharSet(&st, i, cs);
        break;
    }
    case Cat::DateTime: b->setType(&st, i, SQL_TIMESTAMP); b->setLength(&st, i, 8); break;
    case Cat::Date:
        // In dialect 1 a QDate is sent as an 8-byte TIMESTAMP; writeValue then stores it with time
        // 0.
        b->setType(&st, i, dialect == 1 ? SQL_TIMESTAMP : SQL_TYPE_DATE);
        b->setLength(&st, i, dialect == 1 ? 8 : 4);
        break;
    case Cat::Time: b->setType(&st, i, SQL_TYPE_TIME); b->setLength(&st, i, 4); break;
    }
}

// Creates a blob in tra, writes data in segments of at most 32768 bytes and closes it. For
// example, 70000 bytes go as 32768, 32768 and 4464. Empty data gives an empty closed blob. The
// returned id is what the message carries.
ISC_QUAD writeBlob(Transaction& tra, const QByteArray& data)
{
    ISC_QUAD id{};
    Status st;
    Firebird::IBlob* blob = tra.database().attachment()->createBlob(&st, tra.handle(), &id, 0, nullptr);
    if (st.failed()) {
        const Error e = Error::fromStatus(st.get());
        tra.database().reportError(e);
        throw e;
    }
    constexpr qsizetype chunk = 32768;
    for (qsizetype pos = 0; pos < data.size() && !st.failed(); pos += chunk)
        blob->putSegment(&st, unsigned(qMin(chunk, data.size() - pos)), data.constData() + pos);
    if (!st.failed())
        blob->close(&st);
    // A write or close error releases the blob handle locally before the error is reported and
    // thrown.
    if (st.failed()) {
        const Error e = Error::fromStatus(st.get());
        blob->release();
        tra.database().reportError(e);
        throw e;
    }
    return id;
}

void writeValue(Transaction& tra, const FieldInfo& f, const QVariant& v, Cat c, unsigned char* buf)
{
    // The null indicator is -1 for NULL and 0 otherwise; a NULL writes nothing else.
    store<short>(buf + f.nullOffset, c == Cat::Null ? -1 : 0);
    if (c == Cat::Null)
        return;
    unsigned char* p = buf + f.offset;
    switch (f.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The results of scaledInteger and integerFits are not checked here. bindInput calls this
        // only after fits accepted the value for f, or after setNatural retyped f.
        qint64 x = 0;
        if (c == Cat::Bool) x = v.toBool() ? 1 : 0;
        else if (c == Cat::Double) scaledInteger(v.toDouble(), f, &x);
        else integerFits(v.toLongLong(), f, &x);
        if (f.type == SQL_SHORT) store<qint16>(p, qint16(x));
        else if (f.type == SQL_LONG) store<qint32>(p, qint32(x));
        else store<qint64>(p, x);
        break;
    }
    case SQL_FLOAT: store<float>(p, float(v.toDouble())); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: store<double>(p, v.toDouble()); break;
    case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
    case SQL_VARYING: {
        const QByteArray b = textBytes(v, c);
        // VARYING layout: a 2-byte length followed by the bytes.
        store<unsigned short>(p, static_cast<unsigned short>(b.size()));
        std::memcpy(p + 2, b.constData(), size_t(b.size()));
        break;
    }
    case SQL_TEXT: {
        const QByteArray b = textBytes(v, c);
        std::memcpy(p, b.constData(), size_t(b.size()));
        // CHAR is padded with spaces up to the column's byte length; fits has already limited the
        // value to that length.
        std::memset(p + b.size(), ' ', f.length - unsigned(b.size()));
        break;
    }
    // The blob is created in the query's transaction before the statement runs.
    case SQL_BLOB: store<ISC_QUAD>(p, writeBlob(tra, textBytes(v, c))); break;
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        // A QDate written into a timestamp gets midnight.
        if (c == Cat::Date) {
            ts.timestamp_date = iscFromDate(v.toDate());
            ts.timestamp_time = 0;
        } else {
            const QDateTime dt = v.toDateTime();
            ts.timestamp_date = iscFromDate(dt.date());
            ts.timestamp_time = iscFromTime(dt.time());
        }
        store<ISC_TIMESTAMP>(p, ts);
        break;
    }
    case SQL_TYPE_DATE: store<ISC_DATE>(p, iscFromDate(c == Cat::Date ? v.toDate() : v.toDateTime().date())); break;
    case SQL_TYPE_TIME: store<ISC_TIME>(p, iscFromTime(c == Cat::Time ? v.toTime() : v.toDateTime().time())); break;
    default: break;
    }
}

// Marks every output field NULL, so the buffer reads as all NULL wherever the following call
// writes no values.
void setNullFlags(const RowLayout& l, std::vector<unsigned char>& buf)
{
    for (int i = 0; i < l.count(); ++i)
        store<short>(buf.data() + l.field(i).nullOffset, -1);
}

} // namespace

// Owns a transaction of its own; client_detail::add is paired with remove in the destructor.
Query::Query(Database& db) : db_(db), ownTra_(std::make_unique<Transaction>(db)), tra_(ownTra_.get())
{
    client_detail::add(this);
}

Query::Query(Database& db, Transaction& tra) : db_(db), tra_(&tra) { client_detail::add(this); }

Query::~Query()
{
    // The statement is freed before the query leaves client_detail.
    releaseStatement();
    client_detail::remove(this);
}

Status& Query::status()
{
    // Created lazily; releaseClientHandles resets it, and the next call creates a new one.
    if (!status_)
        status_ = std::make_unique<Status>();
    return *status_;
}

void Query::releaseClientHandles()
{
    releaseStatement();
    status_.reset();
}

void Query::setTransaction(Transaction& tra)
{
    // The prepared statement is kept, so only a transaction of the same Database is accepted. The
    // open cursor is closed because it belongs to the previous transaction.
    if (&tra.database() != &db_)
        throw Error(QStringLiteral("Transakcja należy do innej bazy danych."));
    close();
    tra_ = &tra;
}

void Query::setSql(const QString& sql)
{
    releaseStatement();
    sql_ = sql;
    const PositionalSql p = toPositional(sql);
    positional_ = p.sql;
    names_ = p.names;
    // Every parameter value goes back to NULL, even when the new text has the same names.
    values_.assign(size_t(names_.size()), QVariant());
}

void Query::addSql(const QString& line)
{
    // Goes through setSql, so it also drops the statement and clears the parameters.
    setSql(sql_.isEmpty() ? line : sql_ + u'\n' + line);
}

int Query::requirePosition(int pos) const
{
    // Positions are zero-based; the message shows them one-based.
    if (pos < 0 || pos >= int(values_.size()))
        throw Error(QStringLiteral("Parametr nr %1 nie istnieje w zapytaniu.").arg(pos + 1));
    return pos;
}

void Query::setParam(int pos, const QVariant& value) { values_[size_t(requirePosition(pos))] = value; }

void Query::setParam(const QString& name, const QVariant& value)
{
    bool found = false;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            values_[size_t(i)] = value;
            found = true;
        }
    if (!found)
        throw Error(QStringLiteral("Parametr \"%1\" nie istnieje w zapytaniu.").arg(name));
}

void Query::setDays(int pos, double days) { setParam(pos, dateTimeFromDays(days)); }
void Query::setDays(const QString& name, double days) { setParam(name, dateTimeFromDays(days)); }

void Query::clearParams() { values_.assign(values_.size(), QVariant()); }

void Query::fail(Status& st)
{
    const Error e = Error::fromStatus(st.get());
    // Cleared so that the reused status starts clean on the next call.
    st.clear();
    db_.reportError(e);
    throw e;
}

void Query::releaseStatement()
{
    close();
    // Handles from an earlier generation are not touched; only the pointers are dropped. free()
    // ends the statement on the server, and when the connection is lost or free() fails the handle
    // is released locally.
    if (stmt_ && stmtGeneration_ == db_.generation()) {
        if (inMeta_) inMeta_->release();
        if (outMeta_) outMeta_->release();
        Status st;
        if (!db_.connectionLost())
            stmt_->free(&st);
        if (db_.connectionLost() || st.failed())
            stmt_->release();
    }
    inMeta_ = outMeta_ = nullptr;
    stmt_ = nullptr;
    in_.clear();
    out_.clear();
    eof_ = true;
}

void Query::prepare()
{
    // Prepares at most once per generation; a stale statement is dropped first.
    if (stmt_ && stmtGeneration_ == db_.generation())
        return;
    if (stmt_)
        releaseStatement();
    if (!tra_->isActive())
        throw Error(QStringLiteral("Transakcja nie jest aktywna."));
    if (positional_.trimmed().isEmpty())
        throw Error(QStringLiteral("Puste zapytanie SQL."));
    QByteArray text;
    char32_t bad = 0;
    // The statement text must be encodable in CP1250 as a whole; the first character that cannot
    // be encoded is named in the error.
    if (!toCp1250Checked(positional_, &text, &bad))
        throw Error(QStringLiteral("Tekst zapytania SQL: ") + cp1250Refusal(bad));
    Status& st = status();
    Firebird::IStatement* s = db_.attachment()->prepare(&st, tra_->handle(), unsigned(text.size()), text.constData(),
                                                        unsigned(db_.dialect()), Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed())
        fail(st);
    db_.countPrepare();
    stmt_ = s;
    stmtGeneration_ = db_.generation();
    inMeta_ = stmt_->getInputMetadata(&st);
    if (!st.failed())
        outMeta_ = stmt_->getOutputMetadata(&st);
    if (!st.failed()) {
        hasCursor_ = (stmt_->getFlags(&st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        statementType_ = stmt_->getType(&st);
    }
    // stmt_ is already set here, so releaseStatement frees the statement and any metadata obtained
    // before the error.
    if (st.failed()) {
        Error e = Error::fromStatus(st.get());
        st.clear();
        releaseStatement();
        db_.reportError(e);
        throw e;
    }
    in_.build(inMeta_);
    out_.build(outMeta_);
    // Sized from the output layout; Field objects read their values from this buffer.
    outBuf_.assign(out_.bufferSize(), 0);
}

bool Query::isSelect()
{
    prepare();
    return statementType_ == isc_info_sql_stmt_select || statementType_ == isc_info_sql_stmt_select_for_upd;
}

unsigned Query::statementType()
{
    prepare();
    return statementType_;
}

void Query::bindInput()
{
    const int n = in_.count();
    // A statement with more markers than known names gets extra NULL values.
    if (size_t(n) > values_.size())
        values_.resize(size_t(n));
    // A text is stored as it is or not at all: one CP1250 cannot hold stops the statement.
    for (int i = 0; i < n; ++i) {
        const QVariant& v = values_[size_t(i)];
        QByteArray bytes;
        char32_t bad = 0;
        // Every text parameter is checked before anything is written, so a refused text stops the
        // call before writeValue creates any blob.
        if (category(v) == Cat::String && !toCp1250Checked(v.toString(), &bytes, &bad)) {
            const QString name = names_.value(i);
            throw Error((name.isEmpty() ? QStringLiteral("Parametr nr %1: ").arg(i + 1) : QStringLiteral("Parametr „%1”: ").arg(name))
                        + cp1250Refusal(bad));
        }
    }
    bool direct = true;
    std::vector<Cat> cats(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        cats[size_t(i)] = category(values_[size_t(i)]);
        if (!fits(values_[size_t(i)], cats[size_t(i)], in_.field(i)))
            direct = false;
    }
    const RowLayout* layout = &in_;
    RowLayout natural;
    bindMeta_ = inMeta_;
    // Only the parameters that do not fit are retyped; the others keep their declared description
    // in the new metadata.
    if (!direct) {
        // Values of another type: the engine converts them from their own type.
        Status st;
        Firebird::IMetadataBuilder* b = inMeta_->getBuilder(&st);
        if (st.failed())
            fail(st);
        for (int i = 0; i < n && !st.failed(); ++i)
            if (!fits(values_[size_t(i)], cats[size_t(i)], in_.field(i)))
                setNatural(b, st, unsigned(i), values_[size_t(i)], cats[size_t(i)], db_.dialect());
        Firebird::IMessageMetadata* m = st.failed() ? nullptr : b->getMetadata(&st);
        b->release();
        if (st.failed())
            fail(st);
        bindMeta_ = m;
        // If the layout cannot be built, the new metadata is released and bindMeta_ is left null.
        try {
            natural.build(m);
        } catch (...) {
            bindMeta_->release();
            bindMeta_ = nullptr;
            throw;
        }
        layout = &natural;
    }
    try {
        inBuf_.assign(layout->bufferSize(), 0);
        for (int i = 0; i < n; ++i)
            writeValue(*tra_, layout->field(i), values_[size_t(i)], cats[size_t(i)], inBuf_.data());
    } catch (...) {
        // Metadata built here is released on failure; inMeta_ stays owned by the query.
        if (bindMeta_ != inMeta_)
            bindMeta_->release();
        bindMeta_ = nullptr;
        throw;
    }
}

void Query::openCursor()
{
    if (!tra_->isActive())
        throw Error(QStringLiteral("Transakcja nie jest aktywna."));
    // Any cursor still open is closed before the statement is prepared and bound again.
    close();
    prepare();
    bindInput();
    Status& st = status();
    Firebird::IMessageMetadata* meta = bindMeta_;
    const bool ownMeta = meta != inMeta_;
    db_.countExecute();
    // A statement with a cursor only opens it. Any other statement runs once and writes its single
    // output row into outBuf_, and eof_ is false only when such a row exists.
    if (hasCursor_) {
        rs_ = stmt_->openCursor(&st, tra_->handle(), meta, inBuf_.data(), outMeta_, 0);
        eof_ = false;
    } else {
        setNullFlags(out_, outBuf_);
        stmt_->execute(&st, tra_->handle(), meta, inBuf_.data(), out_.count() ? outMeta_ : nullptr,
                       out_.count() ? outBuf_.data() : nullptr);
        eof_ = out_.count() == 0;
    }
    // The input metadata is needed only for this call, so built metadata is released right after
    // it, even on failure.
    if (ownMeta)
        meta->release();
    bindMeta_ = nullptr;
    if (st.failed()) {
        rs_ = nullptr;
        eof_ = true;
        fail(st);
    }
}

// Returns false when no cursor is open. Each fetched row is counted in the database; the end of
// data or an error sets eof_.
bool Query::fetchInto(unsigned char* buffer)
{
    if (!rs_)
        return false;
    Status& st = status();
    const int r = rs_->fetchNext(st.get(), buffer);
    if (st.failed()) {
        eof_ = true;
        fail(st);
    }
    if (r == Firebird::IStatus::RESULT_OK) {
        db_.countRow();
        return true;
    }
    eof_ = true;
    return false;
}

void Query::exec()
{
    openCursor();
    if (hasCursor_) {
        // The buffer is reset to NULL before the first fetch, and eof() is true when the result is
        // empty.
        setNullFlags(out_, outBuf_);
        fetchInto(outBuf_.data());
    }
}

void Query::next()
{
    // A statement without a cursor has at most its one output row, so next() only sets eof_.
    if (!eof_ && rs_)
        fetchInto(outBuf_.data());
    else
        eof_ = true;
}

void Query::close()
{
    if (rs_ && stmtGeneration_ == db_.generation()) {
        // A cursor of an ended transaction is gone on the server already.
        bool closed = false;
        // The cursor is closed on the server only while the connection and the transaction last.
        // Otherwise, or when closing fails, the handle is released locally.
        if (!db_.connectionLost() && tra_->isActive()) {
            Status st;
            rs_->close(&st);
            closed = !st.failed();
        }
        if (!closed)
            rs_->release();
    }
    rs_ = nullptr;
    eof_ = true;
}

quint64 Query::rowsAffected()
{
    // Returns 0 when there is no statement or the count cannot be read.
    if (!stmt_)
        return 0;
    Status st;
    const quint64 n = stmt_->getAffectedRecords(&st);
    return st.failed() ? 0 : n;
}

Field Query::field(int index) const
{
    if (index < 0 || index >= out_.count())
        throw Error(QStringLiteral("Pole nr %1 nie istnieje w wyniku zapytania.").arg(index + 1));
    // The Field points into outBuf_: its value changes with the next fetch, and prepare may
    // reallocate the buffer.
    return Field(out_.field(index), outBuf_.data(), tra_);
}

Field Query::field(const QString& name) const
{
    // With equal names, indexOf gives the first one.
    const int i = out_.indexOf(name);
    if (i < 0)
        throw Error(QStringLiteral("Pole \"%1\" nie istnieje w wyniku zapytania.").arg(name));
    return Field(out_.field(i), outBuf_.data(), tra_);
}

} // namespace tdb
