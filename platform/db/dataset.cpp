/*
 * Runs a statement through a Query and keeps its rows in memory for browsing, sorting, filtering
 * and display. open() opens the cursor, buildRowLayout() turns the statement's message layout into
 * a compact row layout, and fetchMore() copies each fetched message into a row in large shared
 * blocks through storeRow(). Long VARCHARs move behind the fixed part of a row, and calculated
 * fields sit after the fetched columns in the same row. order_ and sortOrder_ map visible row
 * numbers to stored rows, which is how sorting and the local filter work without moving any row.
 * Change signals are held back while controls are disabled and sent as one reset afterwards.
 */
#include "platform/db/dataset.h"

#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/textsortkeys.h"

#include <ibase.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace tdb {
namespace {

// Rows live in blocks: a small first one for the many short lists, then
// 2 MB blocks on transparent huge pages, so that a long fetch does not pay a
// page fault per 4 kB of rows.
constexpr size_t kSmallBlockBytes = 64 * 1024;
// Big blocks are also aligned to this size. Only blocks of exactly this size are kept for reuse;
// larger ones, which reserveRow() rounds to a multiple of it, are freed at once.
constexpr size_t kBigBlockBytes = 2 * 1024 * 1024;
// VARCHARs of this many bytes or more keep only their used bytes in a row.
constexpr unsigned kLongTextBytes = 16;

// Freed big blocks wait here for the next fetch, so that a register that
// queries again pays neither the page faults nor the unmapping once more.
constexpr size_t kKeptBlocks = 16;

// One list serves every data set, so each take and each give-back holds the mutex.
struct KeptBlocks {
    std::mutex lock;
    std::vector<unsigned char*> blocks;
};

// Never destroyed: a data set that outlives the statics can still give its blocks back.
KeptBlocks& keptBlocks()
{
    // Made with new and never deleted, so a block freed during static destruction still finds the
    // list.
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

// Chooses by size. Below 2 MB (the 64 kB first block, or an unusual request) it uses plain malloc.
// At exactly 2 MB it takes a kept block when there is one. Otherwise it allocates aligned to 2 MB
// and asks for huge pages. It returns null when allocation fails, and reserveRow() turns that into
// std::bad_alloc.
unsigned char* allocateBlock(size_t bytes)
{
    if (bytes < kBigBlockBytes)
        return static_cast<unsigned char*>(std::malloc(bytes));
    if (bytes == kBigBlockBytes) {
        KeptBlocks& kept = keptBlocks();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (!kept.blocks.empty()) {
            unsigned char* p = kept.blocks.back();
            kept.blocks.pop_back();
            return p;
        }
    }
    // aligned_alloc wants a size that is a multiple of the alignment. reserveRow() only asks for 2
    // MB multiples, so that holds. A kept block was advised when it was first made.
    void* p = std::aligned_alloc(kBigBlockBytes, bytes);
    if (p)
        madvise(p, bytes, MADV_HUGEPAGE);
    return static_cast<unsigned char*>(p);
}

// Used by locate() to compare a field with a caller's value. Null matches only null. Numbers go
// through QVariant conversion, so QVariant("12") matches an integer field holding 12, while text
// that does not convert never matches. Anything that is not a number, date or binary kind is
// compared as text.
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
        // A double is taken as a day count, the same scale as asDays(), and compared within a
        // tolerance, since day fractions seldom come out exactly equal.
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

// Written with memcpy so that the write is valid at any offset and under strict aliasing.
template <typename T> void store(unsigned char* p, T v) { std::memcpy(p, &v, sizeof v); }

// Rounds n up to a multiple of a: alignUp(13, 8) = 16 and alignUp(16, 8) = 16.
unsigned alignUp(unsigned n, unsigned a) { return (n + a - 1) / a * a; }

constexpr unsigned kWin1250 = 51;

Error noField(const QString& name)
{
    return Error(QStringLiteral("Pole \"%1\" nie istnieje w zbiorze danych.").arg(name));
}

// Text compared as the database's Polish collation orders it: case-blind.
const QCollator& polishCollator()
{
    // Built once, on first use, and shared by every data set that sorts text by locale.
    static const QCollator c = [] {
        QCollator x(QLocale(QLocale::Polish, QLocale::Poland));
        x.setCaseSensitivity(Qt::CaseInsensitive);
        return x;
    }();
    return c;
}

const TextSortKeys::RankTable& polishRanks()
{
    // Computed once from the collator on first use. The byte table below is then derived from it.
    static const TextSortKeys::RankTable ranks = TextSortKeys::calibrate(polishCollator());
    return ranks;
}

const TextSortKeys::ByteRanks& polishByteRanks()
{
    static const TextSortKeys::ByteRanks ranks = TextSortKeys::forCp1250(polishRanks());
    return ranks;
}

bool isNumberKind(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::Numeric || k == FieldKind::Float || k == FieldKind::Boolean;
}

bool isDateKind(FieldKind k) { return k == FieldKind::DateTime || k == FieldKind::Date || k == FieldKind::Time; }

// The stored date and time as they are, with no time zone: no local-time
// conversion to pay for, and no hour of a clock change that does not exist.
QDateTime wallClock(const FieldInfo& f, const unsigned char* row)
{
    // Each kind reads only its own bytes. A date alone keeps midnight, and a time alone gets the
    // fixed day count as its date, so times of different rows still compare by the clock alone.
    const unsigned char* p = row + f.offset;
    ISC_DATE date = kDayCountEpochMjd;
    ISC_TIME time = 0;
    if (f.type == SQL_TIMESTAMP) {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        date = ts.timestamp_date;
        time = ts.timestamp_time;
    } else if (f.type == SQL_TYPE_DATE) {
        std::memcpy(&date, p, sizeof date);
    } else {
        std::memcpy(&time, p, sizeof time);
    }
    // Marked as UTC only so that Qt applies no zone rules; the numbers shown are the ones stored.
    return QDateTime(dateFromIsc(date), timeFromIsc(time), Qt::UTC);
}

} // namespace

// With its own transaction, the set starts it in open() and rolls it back in close(). The three
// default formats use this layer's notation ("nn" for minutes), which qtDateTimeFormat() turns
// into Qt's.
DataSet::DataSet(Database& db, QObject* parent)
    : QObject(parent), query_(db), ownTransaction_(true),
      dateTimeFormat_(QStringLiteral("yyyy-mm-dd hh:nn:ss")), dateFormat_(QStringLiteral("yyyy-mm-dd")),
      timeFormat_(QStringLiteral("hh:nn:ss"))
{
    query_.transaction().setOptions(TransactionOptions::readOnlyCommitted());
}

// On a shared transaction the caller's options are left as they are, and close() never rolls it
// back.
DataSet::DataSet(Database& db, Transaction& tra, QObject* parent)
    : QObject(parent), query_(db, tra), ownTransaction_(false),
      dateTimeFormat_(QStringLiteral("yyyy-mm-dd hh:nn:ss")), dateFormat_(QStringLiteral("yyyy-mm-dd")),
      timeFormat_(QStringLiteral("hh:nn:ss"))
{
}

DataSet::~DataSet() = default;

// A 2 MB block goes back to the shared list while the list holds fewer than 16. Every other block,
// and any 2 MB block beyond those 16, is freed.
void DataSet::FreeBlock::operator()(unsigned char* p) const
{
    if (bytes == kBigBlockBytes) {
        KeptBlocks& kept = keptBlocks();
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.blocks.size() < kKeptBlocks) {
            kept.blocks.push_back(p);
            return;
        }
    }
    std::free(p);
}

// Rows never move when a block is added, because earlier blocks stay where they are; only the last
// block is ever filled. The free end of the previous block stays unused. Example: a first row of
// 100 kB exceeds the 64 kB first block, so it gets (100 kB + 2 MB - 1) / 2 MB * 2 MB = 2 MB.
unsigned char* DataSet::reserveRow(size_t bytes)
{
    bytes = alignUp(unsigned(bytes), 8);
    if (blocks_.empty() || blockUsed_ + bytes > blockSize_) {
        size_t size = blocks_.empty() ? kSmallBlockBytes : kBigBlockBytes;
        if (bytes > size)
            size = (bytes + kBigBlockBytes - 1) / kBigBlockBytes * kBigBlockBytes;
        unsigned char* p = allocateBlock(size);
        if (!p)
            throw std::bad_alloc();
        blocks_.emplace_back(p, FreeBlock{size});
        blockSize_ = size;
        blockUsed_ = 0;
    }
    unsigned char* row = blocks_.back().get() + blockUsed_;
    blockUsed_ += bytes;
    return row;
}

// Maps the statement's message onto a smaller stored row. A VARCHAR of 16 or more declared bytes
// is cut out. Its 2 + length bytes shrink to a 4-byte slot plus padding of less than 8 bytes, and
// every offset behind it moves down by the saved multiple of 8. Example: a VARCHAR(100) at offset
// 24 ends at 126, saves (102 - 4) / 8 * 8 = 96, and a field at offset 130 lands at 34. runs_ lists
// the byte ranges copied unchanged, texts_ lists where each long text is read and where its slot
// goes.
void DataSet::buildRowLayout()
{
    const RowLayout& m = query_.layout();
    message_.assign(m.bufferSize(), 0);
    runs_.clear();
    texts_.clear();
    // Each long VARCHAR leaves a 4-byte slot in the fixed part; the bytes it
    // gives up are taken off everything behind it in multiples of 8, which
    // keeps the alignment of the message.
    std::vector<int> longs;
    for (int i = 0; i < m.count(); ++i)
        if (m.field(i).type == SQL_VARYING && m.field(i).length >= kLongTextBytes)
            longs.push_back(i);
    // Cuts must go from left to right, so that each run starts where the previous cut ended.
    std::sort(longs.begin(), longs.end(), [&m](int a, int b) { return m.field(a).offset < m.field(b).offset; });
    struct Cut { unsigned from, end, saved; };
    std::vector<Cut> cuts;
    for (int i : longs) {
        const FieldInfo& f = m.field(i);
        const unsigned end = f.offset + 2 + f.length;
        cuts.push_back({f.offset, end, (end - f.offset - 4) / 8 * 8});
    }
    const auto moved = [&cuts](unsigned x) {
        unsigned saved = 0;
        for (const Cut& c : cuts)
            if (c.end <= x)
                saved += c.saved;
        return x - saved;
    };
    unsigned start = 0;
    for (size_t k = 0; k < cuts.size(); ++k) {
        if (cuts[k].from > start)
            runs_.push_back({start, moved(start), cuts[k].from - start});
        const FieldInfo& f = m.field(longs[k]);
        texts_.push_back({f.offset, f.nullOffset, moved(f.offset)});
        start = cuts[k].end;
    }
    if (m.bufferSize() > start)
        runs_.push_back({start, moved(start), m.bufferSize() - start});
    rowFields_.clear();
    for (int i = 0; i < m.count(); ++i) {
        FieldInfo f = m.field(i);
        f.indirect = std::find(longs.begin(), longs.end(), i) != longs.end();
        f.offset = moved(f.offset);
        f.nullOffset = moved(f.nullOffset);
        rowFields_.push_back(f);
    }
    // Calculated fields follow the fetched part, which has shrunk by every cut.
    buildCalcLayout(moved(m.bufferSize()));
}

// A row is the fixed part (rowSize_, calculated slots included) followed by each long text as a
// 2-byte length and its bytes; the slot holds where they start. A null text stores length 0.
// Example: with rowSize_ 200 and texts of 5 and 0 bytes, the slots hold 200 and 207, the row uses
// 209 bytes, and 216 are reserved.
unsigned char* DataSet::storeRow()
{
    const unsigned char* msg = message_.data();
    const auto textLength = [msg](const LongText& t) {
        short null;
        std::memcpy(&null, msg + t.nullFrom, sizeof null);
        unsigned short n = 0;
        if (!null)
            std::memcpy(&n, msg + t.from, sizeof n);
        return n;
    };
    size_t bytes = rowSize_;
    for (const LongText& t : texts_)
        bytes += 2 + textLength(t);
    unsigned char* row = reserveRow(bytes);
    for (const Run& r : runs_)
        std::memcpy(row + r.to, msg + r.from, r.size);
    quint32 at = rowSize_;
    for (const LongText& t : texts_) {
        const unsigned short n = textLength(t);
        store<quint32>(row + t.slot, at);
        store<unsigned short>(row + at, n);
        std::memcpy(row + at + 2, msg + t.from + 2, n);
        at += 2u + n;
    }
    rowStarts_.push_back(row);
    // The newest row is the last one in the last block. storeCalcText() may extend this row in
    // place, so its used size is remembered here.
    tailRow_ = int(rowStarts_.size()) - 1;
    tailBytes_ = at;
    return row;
}

// Each calculated field takes an 8-aligned null indicator, then its value 8 bytes further on (4
// bytes on for a text slot). Example: a 52-byte message puts a text field's indicator at 56, its
// slot at 60 and the next field at 64, and an integer there has its indicator at 64 and its value
// at 72, ending at 80. This runs only while rebuilding the layout in open(), so addCalcField()
// takes effect at the next open.
void DataSet::buildCalcLayout(unsigned messageSize)
{
    // Calculated values live behind the fetched message, in the same format,
    // but for texts: their slot holds the row offset of the bytes last
    // written, which go behind the row's used bytes (0 while none).
    calc_.clear();
    unsigned off = alignUp(messageSize, 8);
    for (const CalcDecl& d : calcDecl_) {
        FieldInfo f;
        f.name = d.name;
        f.kind = d.kind;
        f.charset = kWin1250;
        switch (d.kind) {
        case FieldKind::Text: f.type = SQL_VARYING; f.length = unsigned(qMax(1, d.size)); break;
        case FieldKind::Integer: f.type = SQL_INT64; f.length = 8; break;
        case FieldKind::Float: f.type = SQL_DOUBLE; f.length = 8; break;
        case FieldKind::Boolean: f.type = SQL_BOOLEAN; f.length = 1; break;
        // Any other declared kind is stored as a timestamp and reported as DateTime.
        default: f.kind = FieldKind::DateTime; f.type = SQL_TIMESTAMP; f.length = 8; break;
        }
        f.nullOffset = off;
        f.indirect = f.type == SQL_VARYING;
        f.offset = off + (f.indirect ? 4 : 8);
        off = alignUp(f.offset + (f.indirect ? 4 : f.length), 8);
        calc_.push_back(f);
    }
    rowSize_ = qMax(8u, alignUp(off, 8));
}

namespace {

// One hook for the whole process; setWaitHook() replaces it for every data set.
DataSet::WaitHook& waitHook()
{
    static DataSet::WaitHook hook;
    return hook;
}

} // namespace

void DataSet::setWaitHook(WaitHook hook) { waitHook() = std::move(hook); }

// The wait cursor while a statement of the data set runs.
class DataSet::WaitScope {
public:
    // Active only when a hook is set and the set's wait cursor is not the arrow. The destructor
    // reports the end even when the statement throws.
    explicit WaitScope(const DataSet& ds) : shape_(ds.sqlWaitCursor_), on_(shape_ != Qt::ArrowCursor && waitHook())
    {
        if (on_)
            waitHook()(shape_, true);
    }
    ~WaitScope()
    {
        if (on_)
            waitHook()(shape_, false);
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    Qt::CursorShape shape_;
    bool on_;
};

namespace {

// The statement's columns as last prepared hold a blob.
bool hasBlobColumn(const Query& q)
{
    // Reads the layout as the query last prepared it; before any prepare it finds no blob.
    const RowLayout& l = q.layout();
    for (int i = 0; i < l.count(); ++i)
        if (l.field(i).kind == FieldKind::TextBlob || l.field(i).kind == FieldKind::BinaryBlob)
            return true;
    return false;
}

// Only read committed becomes a snapshot; the other options, read-only among them, are kept.
TransactionOptions snapshotOf(TransactionOptions o)
{
    if (o.isolation == Isolation::ReadCommitted)
        o.isolation = Isolation::Concurrency;
    return o;
}

// Under read committed another user's save lets the engine collect the blobs
// of the rows already fetched; a data set's own transaction reads a statement
// with a blob column in a (read-only) snapshot, which keeps them readable.
void readBlobsInASnapshot(Query& q)
{
    // Runs before the cursor opens, so the rollback loses no open cursor. A transaction already in
    // snapshot or another isolation is left alone.
    Transaction& t = q.transaction();
    if (t.currentOptions().isolation != Isolation::ReadCommitted)
        return;
    q.prepare();
    if (!hasBlobColumn(q))
        return;
    const TransactionOptions snapshot = snapshotOf(t.currentOptions());
    t.rollback();
    t.start(snapshot);
}

} // namespace

// close() comes first, so reopening drops all rows and ends the set's own transaction. The wait
// cursor covers only the server work. The row layout is built after the cursor opens, from the
// statement just opened. Sorting and filtering indexes are cleared, so the first batch arrives in
// server order.
void DataSet::open(int firstRows)
{
    close();
    {
        WaitScope wait(*this);
        if (!transaction().isActive())
            transaction().start(ownTransaction_ && hasBlobColumn(query_) ? snapshotOf(transaction().options())
                                                                         : transaction().options());
        if (ownTransaction_)
            readBlobsInASnapshot(query_);
        query_.openCursor();
    }
    buildRowLayout();
    resolveFieldFormats();
    open_ = true;
    atEnd_ = false;
    rows_ = 0;
    stored_ = 0;
    order_.clear();
    sortOrder_.clear();
    fetchMore(firstRows);
    // Lands on the first row when there is one, else on no row (-1).
    current_ = rows_ > 0 ? 0 : -1;
    notifyReset();
    if (current_ >= 0 && scrollEvents_ && quietScrolls_ == 0)
        emit afterScroll(current_);
}

// The own transaction is rolled back only when the set was open, so a second close() leaves it
// alone. Clearing blocks_ returns the 2 MB blocks to the shared list.
void DataSet::close()
{
    const bool was = open_;
    query_.close();
    if (ownTransaction_ && was)
        transaction().rollbackQuietly();
    open_ = false;
    atEnd_ = true;
    rows_ = 0;
    stored_ = 0;
    current_ = -1;
    blocks_.clear();
    blockSize_ = blockUsed_ = 0;
    tailRow_ = -1;
    rowStarts_.clear();
    order_.clear();
    sortOrder_.clear();
    if (was)
        notifyReset();
}

// count is the number of rows added to the view, not the number fetched. Under the filter,
// fetching goes on until enough rows are kept or the cursor ends. Each fetched row is stored and
// numbered even when the filter hides it, so a later filter change can show it. A sorted set
// appends new rows at the end of its sort order, unsorted.
int DataSet::fetchMore(int count)
{
    if (!canFetchMore())
        return 0;
    const int first = rows_;
    {
        WaitScope wait(*this);
        // Under the filter a row counts once kept; its calculated fields are filled before the filter reads it.
        while (rows_ - first < count) {
            if (!query_.fetchInto(message_.data())) {
                atEnd_ = true;
                break;
            }
            unsigned char* slot = storeRow();
            for (const FieldInfo& f : calc_) {
                // New calculated values start null, and a text slot of 0 means no bytes are stored
                // yet.
                store<short>(slot + f.nullOffset, -1);
                if (f.indirect)
                    store<quint32>(slot + f.offset, 0);
            }
            const int stored = stored_++;
            if (!sortOrder_.empty())
                sortOrder_.push_back(stored);
            if (!order_.empty() || filterOn_)
                order_.push_back(stored);
            ++rows_;
            // The row has already been appended to the view, so view row rows_ - 1 is this stored
            // row while the handler fills its calculated fields.
            if (calcHandler_ && !calc_.empty())
                calcHandler_(*this, rows_ - 1);
            if (filterOn_ && !keptByFilter(stored)) {
                order_.pop_back();
                --rows_;
            }
        }
    }
    if (rows_ > first)
        notifyRows(first, rows_ - 1);
    return rows_ - first;
}

// Works in batches of 65536, each with its own rowsFetched notification.
void DataSet::fetchAll()
{
    while (canFetchMore())
        fetchMore(1 << 16);
}

// Keeps the user's place across a reopen. It remembers the current row's value in a column named
// ID, or else the row number. It reopens with enough rows to reach the old row, then finds that ID
// or stays on the same row number, clamped to the new row count. Signals are held back and scrolls
// silenced, so the views see one reset and one afterScroll at the end. An exception restores both
// counters before it is rethrown.
void DataSet::refresh()
{
    const int idCol = fieldIndex(QStringLiteral("ID"));
    QVariant id;
    const int oldRow = current_;
    if (open_ && current_ >= 0 && idCol >= 0)
        id = field(current_, idCol).asVariant();
    disableControls();
    ++quietScrolls_;
    try {
        open(qMax(kDefaultBatch, oldRow + 1));
        if (id.isValid())
            locate(QStringLiteral("ID"), id);
        else if (oldRow >= 0 && rows_ > 0)
            setCurrentRow(qMin(oldRow, rows_ - 1));
    } catch (...) {
        --quietScrolls_;
        enableControls();
        throw;
    }
    --quietScrolls_;
    enableControls();
    if (current_ >= 0 && scrollEvents_ && quietScrolls_ == 0)
        emit afterScroll(current_);
}

// Counts on the server with the set's SQL and parameter values, in the set's transaction (started
// if idle). Example: "select * from t -- x" becomes "select count(*) from (\nselect * from t --
// x\n)".
qint64 DataSet::serverCount()
{
    Query count(query_.database(), transaction());
    // A line break first, so that a trailing "--" comment cannot swallow the bracket.
    count.setSql(QStringLiteral("select count(*) from (\n%1\n)").arg(query_.sql()));
    for (int i = 0; i < query_.paramCount(); ++i)
        count.setParam(i, query_.param(i));
    WaitScope wait(*this);
    if (!transaction().isActive())
        transaction().start();
    count.exec();
    return count.field(0).asInt64();
}

// Fetched columns come first, then calculated ones. The shifted offsets of rowFields_ are returned
// only while rows exist; a closed set answers with the statement's own layout.
const FieldInfo& DataSet::info(int col) const
{
    const int data = dataFieldCount();
    // Rows exist only while the set is open; then they hold the stored layout.
    if (col >= 0 && col < data)
        return open_ && size_t(col) < rowFields_.size() ? rowFields_[size_t(col)] : query_.layout().field(col);
    if (col >= data && col < fieldCount())
        return calc_[size_t(col - data)];
    throw Error(QStringLiteral("Brak kolumny %1 w zbiorze danych.").arg(col));
}

// Statement columns are searched first, so a calculated field named like one of them cannot be
// reached by name. Calculated names match without regard to case.
int DataSet::fieldIndex(const QString& name) const
{
    const int i = query_.fieldIndex(name);
    if (i >= 0)
        return i;
    for (size_t c = 0; c < calc_.size(); ++c)
        if (calc_[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return dataFieldCount() + int(c);
    return -1;
}

// row is a view row, mapped through the sort and filter order. The Field points into the row's
// block, so it reads stored bytes until close() frees them.
Field DataSet::field(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= fieldCount())
        throw Error(QStringLiteral("Brak wiersza %1 lub kolumny %2 w zbiorze danych.").arg(row).arg(col));
    return Field(info(col), rowPtr(physical(row)), &query_.transaction());
}

Field DataSet::field(int row, const QString& name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw noField(name);
    return field(row, col);
}

// A null value shows as an empty text. A format set for the column wins over the set-wide one for
// its kind. Dates go through wallClock(), so no time zone shifts them. An integer uses the decimal
// formatter only when its column has a format.
QString DataSet::displayText(int row, int col) const
{
    const Field f = field(row, col);
    if (f.isNull())
        return QString();
    const QString& own = size_t(col) < columnFormats_.size() ? columnFormats_[size_t(col)] : QString();
    const unsigned char* r = rowPtr(physical(row));
    switch (f.kind()) {
    case FieldKind::DateTime: return formatDateTime(wallClock(f.info(), r), own.isEmpty() ? dateTimeFormat_ : own);
    case FieldKind::Date: return formatDateTime(wallClock(f.info(), r), own.isEmpty() ? dateFormat_ : own);
    case FieldKind::Time: return formatDateTime(wallClock(f.info(), r), own.isEmpty() ? timeFormat_ : own);
    case FieldKind::Numeric:
    case FieldKind::Float: return formatFloat(f.asDouble(), own.isEmpty() ? floatFormat_ : own);
    case FieldKind::Integer: return own.isEmpty() ? f.asString() : formatFloat(f.asDouble(), own);
    default: return f.asString();
    }
}

// Names are kept in upper case, so case does not matter. An empty format removes the entry. An
// open set applies the change at once; otherwise it takes effect at the next open.
void DataSet::setDisplayFormat(const QString& fieldName, const QString& format)
{
    if (format.isEmpty())
        fieldFormats_.remove(fieldName.toUpper());
    else
        fieldFormats_.insert(fieldName.toUpper(), format);
    if (open_)
        resolveFieldFormats();
}

QString DataSet::displayFormat(const QString& fieldName) const { return fieldFormats_.value(fieldName.toUpper()); }

// Maps each column to its format by index, so that displayText() does no name lookup per cell.
void DataSet::resolveFieldFormats()
{
    columnFormats_.assign(size_t(fieldCount()), QString());
    for (int c = 0; c < fieldCount(); ++c)
        columnFormats_[size_t(c)] = fieldFormats_.value(info(c).name.toUpper());
}

// Moving always signals the new current row; afterScroll is sent only when enabled and not
// silenced.
void DataSet::moveTo(int row)
{
    current_ = row;
    notifyCurrent();
    if (scrollEvents_ && quietScrolls_ == 0)
        emit afterScroll(row);
}

// A row beyond those fetched is fetched first. -1 means no current row. A row that is still out of
// range returns false, and the same row returns true without any signal.
bool DataSet::setCurrentRow(int row)
{
    if (row >= rows_ && canFetchMore())
        fetchMore(row + 1 - rows_);
    if (row < -1 || row >= rows_)
        return false;
    if (row != current_)
        moveTo(row);
    return true;
}

// false on an empty set or when already on the first row; first(), prior(), next() and last() all
// return false when they do not move.
bool DataSet::first()
{
    if (rows_ == 0 || current_ == 0)
        return false;
    moveTo(0);
    return true;
}

bool DataSet::prior()
{
    if (current_ <= 0)
        return false;
    moveTo(current_ - 1);
    return true;
}

// No current row means no next row. At the last fetched row the set fetches one more batch before
// it gives up.
bool DataSet::next()
{
    if (current_ < 0 || (current_ + 1 >= rows_ && fetchMore() == 0))
        return false;
    moveTo(current_ + 1);
    return true;
}

bool DataSet::last()
{
    // Fetches everything first, since the last row is unknown until the cursor ends.
    fetchAll();
    if (rows_ == 0 || current_ == rows_ - 1)
        return false;
    moveTo(rows_ - 1);
    return true;
}

// Scans from the first view row and fetches ten batches at a time as it goes, stopping at the
// first match. The whole result may be fetched when nothing matches.
bool DataSet::locate(const QString& column, const QVariant& value)
{
    if (!open_)
        return false;
    const int col = fieldIndex(column);
    if (col < 0)
        throw noField(column);
    for (int row = 0;; ++row) {
        if (row >= rows_ && fetchMore(kDefaultBatch * 10) == 0)
            return false;
        if (sameValue(field(row, col), value, localeCompare_)) {
            setCurrentRow(row);
            return true;
        }
    }
}

// A name declared again, in any case, replaces the declaration in its place, so the column order
// stays the same.
void DataSet::addCalcField(const QString& name, FieldKind kind, int size)
{
    for (CalcDecl& d : calcDecl_)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
            d = {name, kind, size};
            return;
        }
    calcDecl_.push_back({name, kind, size});
}

// The tail row's size is known. For any other row it is the furthest end among its text slots, and
// never less than the fixed part. Example: a slot holding 200 with length 5 gives 207.
size_t DataSet::usedBytes(int physicalRow) const
{
    if (physicalRow == tailRow_)
        return tailBytes_;
    const unsigned char* row = rowPtr(physicalRow);
    size_t end = rowSize_;
    const auto textEnd = [row, &end](unsigned slot) {
        quint32 at;
        std::memcpy(&at, row + slot, sizeof at);
        if (at == 0)
            return;
        unsigned short n;
        std::memcpy(&n, row + at, sizeof n);
        end = qMax(end, size_t(at) + 2 + n);
    };
    for (const FieldInfo& f : rowFields_)
        if (f.indirect)
            textEnd(f.offset);
    for (const FieldInfo& f : calc_)
        if (f.indirect)
            textEnd(f.offset);
    return end;
}

// The text is cut to the field's declared length. It overwrites its old place when it fits there.
// Otherwise it goes behind the row's used bytes: in place when the row ends the last block and the
// block has room, else the whole row is copied to a new reservation and rowStarts_ points there.
// Example: a row at block offset 0 using 209 bytes with a 10-byte text grows to alignUp(221, 8) =
// 224 and writes the text at 209.
void DataSet::storeCalcText(int physicalRow, const FieldInfo& f, QStringView text)
{
    const QByteArray b = toCp1250(text);
    const unsigned short n = static_cast<unsigned short>(qMin(b.size(), qsizetype(f.length)));
    unsigned char* row = rowPtr(physicalRow);
    quint32 at;
    std::memcpy(&at, row + f.offset, sizeof at);
    unsigned short room = 0;
    if (at != 0)
        std::memcpy(&room, row + at, sizeof room);
    if (at == 0 || n > room) {
        // Behind the row's bytes: in place when it is the block's last row
        // and the block has the room, else the row moves to the block's end.
        const size_t used = usedBytes(physicalRow);
        // The tail row always lies in the last block, since storeRow() and this method reserve
        // there.
        const size_t from = physicalRow == tailRow_ ? size_t(row - blocks_.back().get()) : 0;
        if (physicalRow == tailRow_ && alignUp(unsigned(from + used + 2 + n), 8) <= blockSize_) {
            blockUsed_ = alignUp(unsigned(from + used + 2 + n), 8);
        } else {
            unsigned char* moved = reserveRow(used + 2 + n);
            std::memcpy(moved, row, used);
            // From here on rowPtr() finds the row at its new place. The old copy stays in its
            // block, unused, until close().
            rowStarts_[size_t(physicalRow)] = moved;
            row = moved;
        }
        at = quint32(used);
        store<quint32>(row + f.offset, at);
        tailRow_ = physicalRow;
        tailBytes_ = used + 2 + n;
    }
    // The length written becomes the room for the next value at this place.
    store<unsigned short>(row + at, n);
    std::memcpy(row + at + 2, b.constData(), n);
}

// row is a view row; data columns and rows outside the view are refused with an Error.
const FieldInfo& DataSet::calcSlot(int row, int col) const
{
    if (!isCalcField(col) || row < 0 || row >= rows_)
        throw Error(QStringLiteral("Brak pola wyliczanego %1 w wierszu %2.").arg(col).arg(row));
    return calc_[size_t(col - dataFieldCount())];
}

// A text for a non-text calculated field goes through setCalcValue(), which converts it with
// QVariant.
void DataSet::setCalcText(int row, int col, QStringView text)
{
    const FieldInfo& f = calcSlot(row, col);
    if (f.type != SQL_VARYING) {
        setCalcValue(row, col, QVariant(text.toString()));
        return;
    }
    const int p = physical(row);
    store<short>(rowPtr(p) + f.nullOffset, 0);
    storeCalcText(p, f, text);
}

// A null value only sets the indicator and leaves the old bytes. A double for a date field is read
// as a day count and anything else as a QDateTime. A boolean stores 1 or 0.
void DataSet::setCalcValue(int row, int col, const QVariant& value)
{
    const FieldInfo& f = calcSlot(row, col);
    unsigned char* r = rowPtr(physical(row));
    store<short>(r + f.nullOffset, value.isNull() ? -1 : 0);
    if (value.isNull())
        return;
    unsigned char* p = r + f.offset;
    switch (f.type) {
    case SQL_VARYING: storeCalcText(physical(row), f, value.toString()); break;
    case SQL_INT64: store<qint64>(p, value.toLongLong()); break;
    case SQL_DOUBLE: store<double>(p, value.toDouble()); break;
    case SQL_BOOLEAN: *p = value.toBool() ? 1 : 0; break;
    default:
        store<ISC_TIMESTAMP>(p, value.typeId() == QMetaType::Double ? iscFromDays(value.toDouble())
                                                                     : iscFromDays(daysFromDateTime(value.toDateTime())));
        break;
    }
}

void DataSet::setCalcValue(int row, const QString& name, const QVariant& value)
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw noField(name);
    setCalcValue(row, col, value);
}

// An empty order returns to fetched order. Any other order must name each stored row exactly once,
// or it is refused with false and nothing changes. Example: with 3 stored rows, {2, 0, 0} fails on
// the repeated 0.
bool DataSet::setRowOrder(std::vector<int> order)
{
    if (!order.empty()) {
        if (int(order.size()) != stored_)
            return false;
        std::vector<char> seen(size_t(stored_), 0);
        for (int r : order) {
            if (r < 0 || r >= stored_ || seen[size_t(r)])
                return false;
            seen[size_t(r)] = 1;
        }
    }
    sortOrder_ = std::move(order);
    applyRowOrder();
    notifyReset();
    notifyCurrent();
    return true;
}

// Keeps the current row on the same stored row. Without the filter the view is the sort order
// itself, where empty means stored order. With the filter, the sort order is walked and the rows
// the filter keeps are listed. A current row the filter now hides falls back to the first view
// row, or to none when the view is empty.
void DataSet::applyRowOrder()
{
    const int currentPhysical = current_ >= 0 ? physical(current_) : -1;
    if (!filterOn_) {
        order_ = sortOrder_;
        rows_ = stored_;
    } else {
        order_.clear();
        for (int i = 0; i < stored_; ++i) {
            const int p = sortOrder_.empty() ? i : sortOrder_[size_t(i)];
            if (keptByFilter(p))
                order_.push_back(p);
        }
        rows_ = int(order_.size());
    }
    if (currentPhysical < 0) {
        current_ = -1;
        return;
    }
    if (order_.empty() && !filterOn_) {
        current_ = currentPhysical;
        return;
    }
    const auto at = std::find(order_.begin(), order_.end(), currentPhysical);
    current_ = at != order_.end() ? int(at - order_.begin()) : rows_ > 0 ? 0 : -1;
}

// Sorts all stored rows, the ones the filter hides included, after fetching everything. Keys are
// read once per row into arrays. Numbers and dates are compared as doubles, text uses Polish
// collation keys when locale comparison is on and plain code-unit order when it is off. Binary and
// blob columns compare equal.
void DataSet::sortRows(const std::vector<SortKey>& keys)
{
    fetchAll();
    // Sort keys read once per row: numbers and dates as doubles, texts as collation keys.
    struct Column {
        bool descending;
        bool text;
        std::vector<char> null;
        std::vector<double> number;
        std::vector<QString> plain;
        std::unique_ptr<TextSortKeys> collated;
    };
    std::vector<Column> cols;
    for (const SortKey& k : keys) {
        if (k.column < 0 || k.column >= fieldCount())
            throw Error(QStringLiteral("Brak kolumny %1 w zbiorze danych.").arg(k.column));
        const FieldKind kind = fieldKind(k.column);
        // Every kind that is neither a number nor a date takes the text path.
        Column c{k.descending, !isNumberKind(kind) && !isDateKind(kind), {}, {}, {}, {}};
        c.null.reserve(size_t(stored_));
        const auto fieldAt = [this, &k](int p) { return Field(info(k.column), rowPtr(p), &query_.transaction()); };
        for (int p = 0; p < stored_; ++p) {
            const Field f = fieldAt(p);
            c.null.push_back(f.isNull());
            if (!c.text)
                c.number.push_back(f.isNull() ? 0 : isDateKind(kind) ? f.asDays() : f.asDouble());
            else if (kind != FieldKind::Text || !localeCompare_)
                c.plain.push_back(kind == FieldKind::Text ? f.asString() : QString());   // binary and blob columns do not order
        }
        if (c.text && kind == FieldKind::Text && localeCompare_) {
            c.collated = std::make_unique<TextSortKeys>(polishCollator(), polishRanks());
            c.collated->build(stored_, polishByteRanks(), [&fieldAt](int p) { return fieldAt(p).textView(); },
                              [&fieldAt](int p) { return fieldAt(p).asString(); });
        }
        cols.push_back(std::move(c));
    }
    std::vector<int> order(static_cast<size_t>(stored_));
    for (int i = 0; i < stored_; ++i)
        order[size_t(i)] = i;
    // Nulls sort first ascending and last descending. stable_sort keeps fetched order among rows
    // that tie on every key.
    std::stable_sort(order.begin(), order.end(), [&cols](int a, int b) {
        for (const Column& c : cols) {
            int cmp;
            if (c.null[size_t(a)] || c.null[size_t(b)])
                cmp = int(!c.null[size_t(a)]) - int(!c.null[size_t(b)]);
            else if (!c.text)
                cmp = c.number[size_t(a)] < c.number[size_t(b)] ? -1 : c.number[size_t(a)] > c.number[size_t(b)] ? 1 : 0;
            else if (c.collated)
                cmp = c.collated->compare(a, b);
            else
                cmp = c.plain[size_t(a)].compare(c.plain[size_t(b)]);
            if (cmp != 0)
                return c.descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    setRowOrder(std::move(order));
}

// Calls are counted and nest; one without a matching disable is ignored. Everything held back
// since the first disable becomes one reset and one currentRowChanged, rowsFetched included.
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

// While controls are disabled only the fact that something changed is kept.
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

namespace {

// The format letters in Qt's notation.
QString qtDateTimeFormat(const QString& f)
{
    // "mm" right after "hh" (separators between) and "nn" are minutes; "hh" is 24-hour.
    QString qt;
    // Set by an hour field and kept across separators, so that "hh:mm" reads minutes while
    // "yyyy-mm" reads month.
    bool afterHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        qsizetype j = i;
        while (j < f.size() && f[j].toLower() == c) ++j;
        const qsizetype run = j - i;
        if (c == u'y') {
            qt += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (c == u'm') {
            // The length of the run is kept, so "mmm" right after no hour asks Qt for a month
            // name.
            qt += QString(run, afterHour ? u'm' : u'M');
            afterHour = false;
        } else if (c == u'n') {
            qt += QString(qMin<qsizetype>(run, 2), u'm');
        } else if (c == u'd') {
            qt += QString(run, u'd');
        } else if (c == u'h') {
            // Hours are always 24-hour; runs longer than two are cut to two.
            qt += QString(qMin<qsizetype>(run, 2), u'H');
            afterHour = true;
            i = j;
            continue;
        } else if (c == u's') {
            qt += QString(qMin<qsizetype>(run, 2), u's');
        } else if (c.isLetter()) {
            // Letters this notation does not know are quoted, so Qt prints them as text.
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
    return qt;
}

} // namespace

namespace {

// A Qt date-time format as numbers and literal pieces, for the formats whose
// every field is a number (years, months, days, hours, minutes, seconds).
struct NumericFormat {
    // A piece is either one numeric field or a run of literal text; adjacent literals merge into
    // one piece.
    struct Piece {
        char16_t field = 0;   // 'y', 'M', 'd', 'H', 'm', 's'; 0: the literal text
        int width = 0;        // digits at least (a two-digit year: the year modulo 100)
        QString text;
    };
    std::vector<Piece> pieces;
    bool numeric = true;      // false: some field is a name or another kind, left to Qt
};

// Splits a Qt format into pieces. Two or four y's, and one or two of d, M, H, m or s, are numbers.
// Any other letter run (a month name, "AP", three y's) marks the format as not numeric. Example:
// "yyyy-MM-dd" gives year width 4, "-", month width 2, "-", day width 2.
NumericFormat numericFormat(const QString& qt)
{
    NumericFormat nf;
    const auto literal = [&nf](const QString& t) {
        if (nf.pieces.empty() || nf.pieces.back().field != 0)
            nf.pieces.push_back({});
        nf.pieces.back().text += t;
    };
    for (qsizetype i = 0; i < qt.size();) {
        const char16_t c = qt[i].unicode();
        if (c == u'\'') {
            // '' is a quote; 'text' is text (an unclosed quote runs to the end).
            if (i + 1 < qt.size() && qt[i + 1] == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            QString text;
            while (j < qt.size()) {
                if (qt[j] == u'\'' && j + 1 < qt.size() && qt[j + 1] == u'\'') {
                    text += u'\'';
                    j += 2;
                } else if (qt[j] == u'\'') {
                    break;
                } else {
                    text += qt[j++];
                }
            }
            literal(text);
            i = j + 1;
            continue;
        }
        qsizetype j = i;
        while (j < qt.size() && qt[j] == c) ++j;
        const int run = int(j - i);
        const bool twoAtMost = c == u'd' || c == u'M' || c == u'H' || c == u'm' || c == u's';
        if ((c == u'y' && (run == 2 || run == 4)) || (twoAtMost && run <= 2))
            nf.pieces.push_back({c, run, QString()});
        else if (QChar(c).isLetter())
            nf.numeric = false;
        else
            literal(qt.mid(i, run));
        i = j;
    }
    return nf;
}

// Writes at most 8 digits, padded with leading zeros to width. Example: (7, 2) gives "07" and
// (123, 2) gives "123".
void appendNumber(QString& out, int value, int width)
{
    char16_t digits[8];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 8);
    for (int k = n; k < width; ++k)
        out += u'0';
    while (n > 0)
        out += QChar(digits[--n]);
}

} // namespace

// Formats per thread in a ring of four: each new format replaces the oldest entry and is parsed
// only once. Numeric formats are written here. A format with names, an invalid value or a year
// outside 1..9999 goes to QDateTime::toString.
QString formatDateTime(const QDateTime& dt, const QString& f)
{
    // Grids format the same few texts again and again (a row's date and its
    // date-time in turn): the last few formats are read once each, and a
    // format of numbers alone is written here, as Qt writes it.
    struct Read {
        QString format, qt;
        NumericFormat numeric;
    };
    constexpr size_t kFormats = 4;
    thread_local std::array<Read, kFormats> read;
    thread_local size_t next = 0;
    // Unused entries hold a null format and are skipped, so a null format is stored as an empty
    // one in order to be found.
    const QString key = f.isNull() ? QStringLiteral("") : f;
    const Read* found = nullptr;
    for (const Read& r : read)
        if (!r.format.isNull() && r.format == key)
            found = &r;
    if (!found) {
        Read& r = read[next];
        next = (next + 1) % kFormats;
        r.qt = qtDateTimeFormat(f);
        r.numeric = numericFormat(r.qt);
        r.format = key;
        found = &r;
    }
    const QString& qtFormat = found->qt;
    const NumericFormat& numeric = found->numeric;
    if (!numeric.numeric || !dt.isValid())
        return dt.toString(qtFormat);
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (d.year() < 1 || d.year() > 9999)
        return dt.toString(qtFormat);
    QString out;
    out.reserve(qtFormat.size() + 4);
    for (const NumericFormat::Piece& piece : numeric.pieces) {
        switch (piece.field) {
        case 0: out += piece.text; break;
        case u'y': appendNumber(out, piece.width == 2 ? d.year() % 100 : d.year(), piece.width); break;
        case u'M': appendNumber(out, d.month(), piece.width); break;
        case u'd': appendNumber(out, d.day(), piece.width); break;
        case u'H': appendNumber(out, t.hour(), piece.width); break;
        case u'm': appendNumber(out, t.minute(), piece.width); break;
        case u's': appendNumber(out, t.second(), piece.width); break;
        default: break;
        }
    }
    return out;
}

// Uses '0' for a forced digit, '#' for an optional one, ',' anywhere in the integer part for
// grouping, and '.' for decimals. An empty format gives up to 15 significant digits. Example:
// "00.00%" formats 3.14159 with "00.00" to "03.14" and appends "%".
QString formatFloat(double value, const QString& f)
{
    if (f.isEmpty())
        return QString::number(value, 'g', 15);
    // A literal after the last placeholder ("#,##0.00 h", "00.00%") prints as it stands.
    const qsizetype lastPlaceholder = std::max(f.lastIndexOf(u'0'), f.lastIndexOf(u'#'));
    if (lastPlaceholder >= 0 && lastPlaceholder + 1 < f.size() && f.mid(lastPlaceholder + 1) != QStringLiteral("."))
        return formatFloat(value, f.left(lastPlaceholder + 1)) + f.mid(lastPlaceholder + 1);
    const qsizetype dot = f.indexOf(u'.');
    const QStringView intPattern = QStringView(f).left(dot < 0 ? f.size() : dot);
    int required = 0, optional = 0;
    for (qsizetype i = dot + 1; dot >= 0 && i < f.size(); ++i) {
        if (f[i] == u'0') ++required;
        else if (f[i] == u'#') ++optional;
    }
    // Digits of the rounded value; optional decimals lose their trailing zeros.
    QString text = QString::number(std::abs(value), 'f', required + optional);
    qsizetype point = text.indexOf(u'.');
    QString decimals = point < 0 ? QString() : text.mid(point + 1);
    QString digits = point < 0 ? text : text.left(point);
    while (decimals.size() > required && decimals.endsWith(u'0'))
        decimals.chop(1);
    // The sign shows only when a nonzero digit survives rounding, so -0.001 with "0.00" prints
    // "0.00".
    const bool negative = value < 0 && (digits.count(u'0') != digits.size() || decimals.count(u'0') != decimals.size());
    while (!digits.isEmpty() && digits.front() == u'0')
        digits.remove(0, 1);

    // Placeholders from the first "0" on are forced digits.
    int placeholders = 0, forced = 0;
    // From the first '0' on every placeholder is forced. Example: "#0#" forces 2 digits.
    for (QChar c : intPattern) {
        if (c == u'0' || c == u'#') {
            ++placeholders;
            if (c == u'0' || forced > 0)
                ++forced;
        }
    }
    if (digits.size() < forced)
        digits.prepend(QString(forced - digits.size(), u'0'));

    QString out;
    if (negative)
        out += u'-';
    if (intPattern.contains(u',')) {
        // Thousands grouping with the system locale's separator (read once).
        static const QString sep = [] {
            const QString s = QLocale::system().groupSeparator();
            return s == QStringLiteral(".") || s.isEmpty() ? QString(QChar(0x00A0)) : s;
        }();
        for (qsizetype i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0)
                out += sep;
            out += digits[i];
        }
    } else {
        // Digits fill the placeholders from the right; digits beyond them go
        // before the first one; a blank shows only between printed digits.
        const qsizetype offset = digits.size() - placeholders;
        int k = 0;
        bool printed = false;
        for (QChar c : intPattern) {
            if (c == u'0' || c == u'#') {
                const qsizetype d = k + offset;
                if (k == 0 && offset > 0) {
                    out += QStringView(digits).left(offset + 1);
                    printed = true;
                } else if (d >= 0) {
                    out += digits[d];
                    printed = true;
                }
                ++k;
            } else if (c != u' ' || (printed && k < placeholders)) {
                out += c;
            }
        }
        // A pattern with no integer placeholder prints the integer digits after its literals; a
        // value below one has none.
        if (placeholders == 0)
            out += digits;
    }
    if (!decimals.isEmpty())
        out += u'.' + decimals;
    return out;
}

} // namespace tdb

// --- Finding by text and the local filter ---------------------------------------------------

namespace tdb {

// Without wildcards the match is a prefix (partial key) or the whole value. With them the pieces
// between '%' signs must appear in order, without overlapping. Example: "Ko%ski" matches
// "Kowalski"; "a%a" does not match "a", since the one 'a' cannot be both start and end.
bool DataSet::textMatches(const QString& value, const QString& text, LocateOptions options)
{
    const Qt::CaseSensitivity cs = options & CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options & PartialKey;
    if (!(options & Wildcards) || !text.contains(QLatin1Char('%')))
        return partial ? value.startsWith(text, cs) : value.compare(text, cs) == 0;
    // The pieces between the "%" signs in order: the first at the start, the
    // last at the end (anywhere after the others for a partial key).
    const QStringList pieces = text.split(QLatin1Char('%'));
    if (!value.startsWith(pieces.first(), cs))
        return false;
    qsizetype pos = pieces.first().size();
    const qsizetype last = pieces.size() - 1;
    for (qsizetype i = 1; i < last; ++i) {
        if (pieces[i].isEmpty())
            continue;
        const qsizetype at = value.indexOf(pieces[i], pos, cs);
        if (at < 0)
            return false;
        pos = at + pieces[i].size();
    }
    const QString& tail = pieces[last];
    if (partial)
        return value.indexOf(tail, pos, cs) >= 0;
    return value.size() - tail.size() >= pos && value.endsWith(tail, cs);
}

// Goes from row from in steps of step. Forward it fetches ten batches at a time, backward it stops
// before row 0. Null cells are skipped. A plain text column without a format is matched by its
// value, and any other by its displayed text, so dates match as they look in the grid.
int DataSet::searchText(int from, int step, int col, const QString& text, LocateOptions options)
{
    const bool plainText = fieldKind(col) == FieldKind::Text && (size_t(col) >= columnFormats_.size() || columnFormats_[size_t(col)].isEmpty());
    for (int row = from; row >= 0; row += step) {
        if (row >= rows_ && (step < 0 || fetchMore(kDefaultBatch * 10) == 0))
            return -1;
        const Field f = field(row, col);
        if (f.isNull())
            continue;
        if (textMatches(plainText ? f.asString() : displayText(row, col), text, options))
            return row;
    }
    return -1;
}

// With no current row (-1) the search starts at the first row.
bool DataSet::locateNext(const QString& column, const QString& text, LocateOptions options)
{
    if (!open_)
        return false;
    const int col = fieldIndex(column);
    if (col < 0)
        throw noField(column);
    const int row = searchText(current_ + 1, 1, col, text, options);
    return row >= 0 && setCurrentRow(row);
}

bool DataSet::locatePrior(const QString& column, const QString& text, LocateOptions options)
{
    if (!open_)
        return false;
    const int col = fieldIndex(column);
    if (col < 0)
        throw noField(column);
    // There is nothing before the first row, and no current row means no starting point.
    if (current_ <= 0)
        return false;
    const int row = searchText(current_ - 1, -1, col, text, options);
    return row >= 0 && setCurrentRow(row);
}

// Uses a stored row number, with no sort or filter mapping, which is what a filter predicate
// receives.
Field DataSet::storedField(int storedRow, int col) const
{
    if (storedRow < 0 || storedRow >= stored_ || col < 0 || col >= fieldCount())
        throw Error(QStringLiteral("Brak wiersza %1 lub kolumny %2 w zbiorze danych.").arg(storedRow).arg(col));
    return Field(info(col), rowPtr(storedRow), &query_.transaction());
}

// With no predicate every row is kept.
bool DataSet::keptByFilter(int storedRow) const
{
    return !filter_ || filter_(*this, storedRow);
}

// While the filter is on, switching it off and on again applies the new predicate to the view at
// once.
void DataSet::setFilter(const QString& text, RowFilter predicate)
{
    filterText_ = text;
    filter_ = std::move(predicate);
    if (filterOn_) {
        filterOn_ = false;
        setFiltered(true);
    }
}

// Keeps the current stored row when the filter still shows it. After filtering on, rows are
// fetched until the view has a full default batch or the cursor ends. afterScroll is sent only
// when the current stored row actually changed.
void DataSet::setFiltered(bool on)
{
    if (on == filterOn_)
        return;
    const int before = current_ >= 0 ? physical(current_) : -1;
    filterOn_ = on;
    applyRowOrder();
    // Rows the filter keeps beyond those fetched, so that a view has some to show.
    if (filterOn_ && rows_ < kDefaultBatch && canFetchMore())
        fetchMore(kDefaultBatch - rows_);
    if (current_ < 0 && rows_ > 0)
        current_ = 0;
    const int after = current_ >= 0 ? physical(current_) : -1;
    notifyReset();
    notifyCurrent();
    if (after != before && current_ >= 0 && scrollEvents_ && quietScrolls_ == 0)
        emit afterScroll(current_);
}

} // namespace tdb
