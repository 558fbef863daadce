#include "platform/db/dataset.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace tdb {
namespace {

// Rows live in blocks: a small first one for the many short lists, then
// 2 MB blocks on transparent huge pages, so that a long fetch does not pay a
// page fault per 4 kB of rows.
constexpr size_t kSmallBlockBytes = 64 * 1024;
constexpr size_t kBigBlockBytes = 2 * 1024 * 1024;

unsigned char* allocateBlock(size_t bytes)
{
    if (bytes < kBigBlockBytes)
        return static_cast<unsigned char*>(std::malloc(bytes));
    void* p = std::aligned_alloc(kBigBlockBytes, bytes);
    if (p)
        madvise(p, bytes, MADV_HUGEPAGE);
    return static_cast<unsigned char*>(p);
}

bool sameValue(const Field& f, const QVariant& v, bool localeCompare)
{
    if (f.isNull() || v.isNull())
        return f.isNull() && v.isNull();
    switch (f.kind()) {
    case FieldKind::Integer:
    case FieldKind::Boolean: {
        bool ok = false;
        const qint64 x = v.toLongLong(&ok);
        return ok && x == f.asInt64();
    }
    case FieldKind::Numeric:
    case FieldKind::Float: {
        bool ok = false;
        const double x = v.toDouble(&ok);
        return ok && x == f.asDouble();
    }
    case FieldKind::DateTime:
    case FieldKind::Date:
    case FieldKind::Time:
        if (v.typeId() == QMetaType::Double)
            return std::abs(v.toDouble() - f.asDays()) < 1e-9;
        return v.toDateTime() == f.asDateTime();
    case FieldKind::Binary:
    case FieldKind::BinaryBlob: return v.toByteArray() == f.asBytes();
    default:
        return localeCompare ? QString::localeAwareCompare(f.asString(), v.toString()) == 0
                             : f.asString() == v.toString();
    }
}

} // namespace

DataSet::DataSet(Database& db, QObject* parent)
    : QObject(parent), query_(db), ownTransaction_(true),
      dateTimeFormat_(QStringLiteral("yyyy-mm-dd hh:nn:ss")), dateFormat_(QStringLiteral("yyyy-mm-dd")),
      timeFormat_(QStringLiteral("hh:nn:ss"))
{
    query_.transaction().setOptions(TransactionOptions::readOnlyCommitted());
}

DataSet::DataSet(Database& db, Transaction& tra, QObject* parent)
    : QObject(parent), query_(db, tra), ownTransaction_(false),
      dateTimeFormat_(QStringLiteral("yyyy-mm-dd hh:nn:ss")), dateFormat_(QStringLiteral("yyyy-mm-dd")),
      timeFormat_(QStringLiteral("hh:nn:ss"))
{
}

DataSet::~DataSet() = default;

void DataSet::FreeBlock::operator()(unsigned char* p) const { std::free(p); }

unsigned char* DataSet::rowPtr(int row) const
{
    if (row < smallRows_)
        return blocks_[0].get() + size_t(row) * rowSize_;
    const int r = row - smallRows_;
    return blocks_[size_t(1 + r / bigRows_)].get() + size_t(r % bigRows_) * rowSize_;
}

unsigned char* DataSet::appendSlot()
{
    const size_t needed = rows_ < smallRows_ ? 1 : size_t(2 + (rows_ - smallRows_) / bigRows_);
    if (blocks_.size() < needed) {
        const size_t bytes = blocks_.empty() ? size_t(smallRows_) * rowSize_ : kBigBlockBytes;
        unsigned char* p = allocateBlock(bytes);
        if (!p)
            throw std::bad_alloc();
        blocks_.emplace_back(p);
    }
    return rowPtr(rows_);
}

void DataSet::open(int firstRows)
{
    close();
    if (!transaction().isActive())
        transaction().start();
    query_.openCursor();
    rowSize_ = qMax(8u, (query_.layout().bufferSize() + 7u) & ~7u);
    smallRows_ = int(qMax<size_t>(1, kSmallBlockBytes / rowSize_));
    bigRows_ = int(qMax<size_t>(1, kBigBlockBytes / rowSize_));
    open_ = true;
    atEnd_ = false;
    rows_ = 0;
    fetchMore(firstRows);
    current_ = rows_ > 0 ? 0 : -1;
    notifyReset();
}

void DataSet::close()
{
    const bool was = open_;
    query_.close();
    if (ownTransaction_ && was)
        transaction().rollbackQuietly();
    open_ = false;
    atEnd_ = true;
    rows_ = 0;
    current_ = -1;
    blocks_.clear();
    if (was)
        notifyReset();
}

int DataSet::fetchMore(int count)
{
    if (!canFetchMore())
        return 0;
    const int first = rows_;
    for (int i = 0; i < count; ++i) {
        if (!query_.fetchInto(appendSlot())) {
            atEnd_ = true;
            break;
        }
        ++rows_;
    }
    if (rows_ > first)
        notifyRows(first, rows_ - 1);
    return rows_ - first;
}

void DataSet::fetchAll()
{
    while (canFetchMore())
        fetchMore(1 << 16);
}

void DataSet::refresh()
{
    const int idCol = fieldIndex(QStringLiteral("ID"));
    QVariant id;
    const int oldRow = current_;
    if (open_ && current_ >= 0 && idCol >= 0)
        id = field(current_, idCol).asVariant();
    disableControls();
    try {
        open(qMax(kDefaultBatch, oldRow + 1));
        if (id.isValid())
            locate(QStringLiteral("ID"), id);
        else if (oldRow >= 0 && rows_ > 0)
            setCurrentRow(qMin(oldRow, rows_ - 1));
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

Field DataSet::field(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= fieldCount())
        throw Error(QStringLiteral("Brak wiersza %1 lub kolumny %2 w zbiorze danych.").arg(row).arg(col));
    return Field(query_.layout().field(col), rowPtr(row), &query_.transaction());
}

Field DataSet::field(int row, const QString& name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw Error(QStringLiteral("Pole \"%1\" nie istnieje w zbiorze danych.").arg(name));
    return field(row, col);
}

QString DataSet::displayText(int row, int col) const
{
    const Field f = field(row, col);
    if (f.isNull())
        return QString();
    switch (f.kind()) {
    case FieldKind::DateTime: return formatDateTime(f.asDateTime(), dateTimeFormat_);
    case FieldKind::Date: return formatDateTime(f.asDateTime(), dateFormat_);
    case FieldKind::Time: return formatDateTime(f.asDateTime(), timeFormat_);
    case FieldKind::Numeric:
    case FieldKind::Float: return formatFloat(f.asDouble(), floatFormat_);
    default: return f.asString();
    }
}

void DataSet::setCurrentRow(int row)
{
    if (row < -1 || row >= rows_)
        return;
    if (row == current_)
        return;
    current_ = row;
    notifyCurrent();
}

bool DataSet::locate(const QString& column, const QVariant& value)
{
    if (!open_)
        return false;
    const int col = fieldIndex(column);
    if (col < 0)
        throw Error(QStringLiteral("Pole \"%1\" nie istnieje w zbiorze danych.").arg(column));
    for (int row = 0;; ++row) {
        if (row >= rows_ && fetchMore(kDefaultBatch * 10) == 0)
            return false;
        if (sameValue(field(row, col), value, localeCompare_)) {
            setCurrentRow(row);
            return true;
        }
    }
}

void DataSet::enableControls()
{
    if (disabled_ == 0 || --disabled_ > 0)
        return;
    if (pending_) {
        pending_ = false;
        emit reset();
        emit currentRowChanged(current_);
    }
}

void DataSet::notifyRows(int first, int last)
{
    if (disabled_) pending_ = true;
    else emit rowsFetched(first, last);
}

void DataSet::notifyCurrent()
{
    if (disabled_) pending_ = true;
    else emit currentRowChanged(current_);
}

void DataSet::notifyReset()
{
    if (disabled_) pending_ = true;
    else emit reset();
}

QString formatDateTime(const QDateTime& dt, const QString& f)
{
    // Delphi notation: "m" right after "h" is minutes, "n" is minutes, "hh" is 24-hour.
    QString qt;
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        qsizetype j = i;
        while (j < f.size() && f[j].toLower() == c) ++j;
        const qsizetype run = j - i;
        if (c == u'y') {
            qt += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (c == u'm') {
            qt += QString(run, afterHour ? u'm' : u'M');
            afterHour = false;
        } else if (c == u'n') {
            qt += QString(qMin<qsizetype>(run, 2), u'm');
        } else if (c == u'd') {
            qt += QString(run, u'd');
        } else if (c == u'h') {
            qt += QString(qMin<qsizetype>(run, 2), u'H');
            afterHour = true;
            i = j;
            continue;
        } else if (c == u's') {
            qt += QString(qMin<qsizetype>(run, 2), u's');
        } else if (c.isLetter()) {
            qt += u'\'' + f.mid(i, run) + u'\'';
        } else {
            qt += f.mid(i, run);
            i = j;
            continue; // separators keep a pending hour for "hh:mm"
        }
        if (c != u'm')
            afterHour = false;
        i = j;
    }
    return dt.toString(qt);
}

QString formatFloat(double value, const QString& f)
{
    const qsizetype dot = f.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : int(f.size() - dot - 1);
    const bool group = f.contains(u',');
    if (f.isEmpty())
        return QString::number(value, 'g', 15);
    QString text = QString::number(value, 'f', decimals);
    if (!group)
        return text;
    QString sep = QLocale::system().groupSeparator();
    if (sep == QStringLiteral(".") || sep.isEmpty())
        sep = QString(QChar(0x00A0));
    const qsizetype intEnd = text.indexOf(u'.') < 0 ? text.size() : text.indexOf(u'.');
    const qsizetype intStart = text.startsWith(u'-') ? 1 : 0;
    for (qsizetype p = intEnd - 3; p > intStart; p -= 3)
        text.insert(p, sep);
    return text;
}

} // namespace tdb
