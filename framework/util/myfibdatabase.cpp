/*
 * Wraps queries on the tdb layer in one-shot helpers that build SQL from checked names and run
 * each in its own transaction. Failure comes back as false or a fallback value. Most helpers go
 * through run(): begin() resets the error state and ends any earlier transaction, the statement
 * comes from the caller's query or from StatementCache, and parameters bind by position. A writer
 * commits; a reader leaves its read-only transaction for the next begin(). StatementCache keeps
 * prepared statements per attachment, most recently used first, and drops them when their
 * attachment is released.
 */
#include "framework/util/myfibdatabase.h"

#include "platform/db/cp1250.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/daycount.h"

#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QDate>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>

#include <list>

// showSelectError sets these when a failed select is not hidden. SelectSQLErrorHook is skipped
// while it is null.
TReportedText LastSQLText;
QString LastSQLError;
TReportedText LastComment;
TSQLErrorHook SelectSQLErrorHook = nullptr;

namespace {

// "UPDATE tabela set field<param>" / "WHERE <where>"
QString inUpdate(const QString& tabela, const QString& field, const char* param, const QString& where)
{
    return "UPDATE " + TmyFibDataBase::checkedName(tabela) + " set " + TmyFibDataBase::checkedName(field) + param
        + "\nWHERE " + where;
}

QString selectByKey(const QString& columns, const QString& tabela, const QString& key, const char* tail)
{
    // selectByKey("id", "T", "K", " = :sx") gives "select id from T where K = :sx".
    return "select " + columns + " from " + TmyFibDataBase::checkedName(tabela) + " where "
        + TmyFibDataBase::checkedName(key) + tail;
}

QString byId(const QString& field, const QString& tabela)
{
    return "select id, " + TmyFibDataBase::checkedName(field) + " from " + TmyFibDataBase::checkedName(tabela)
        + " where id = :id ";
}

// SELECT, INSERT, UPDATE, DELETE, MERGE, WITH or EXECUTE PROCEDURE, past
// leading blanks and comments: a statement that changes no table's definition.
bool isPlainDml(const QString& sql)
{
    qsizetype i = 0;
    for (;;) {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        if (QStringView(sql).mid(i, 2) == u"--") {
            i = sql.indexOf(u'\n', i);
            if (i < 0)
                return false;
        } else if (QStringView(sql).mid(i, 2) == u"/*") {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                return false;
            i += 2;
        } else {
            break;
        }
    }
    // The match is anchored at i and needs a word boundary, so a leading word such as selected
    // does not count.
    static const QRegularExpression dml(QStringLiteral("(select|insert|update|delete|merge|with|execute\\s+procedure)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch();
}

} // namespace

// Plain names start with an ASCII letter followed by letters, digits, _ or $, up to 63 characters.
// Quoted names take 3 to 65 characters with no inner quote. For example MY_TAB$1 and "a b" pass,
// while 1A and an empty name throw tdb::Error. The argument is returned by reference, so a call
// can sit inside a string concatenation.
const QString& TmyFibDataBase::checkedName(const QString& name)
{
    const auto plainChar = [](QChar c, bool first) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        return first ? letter : letter || (u >= '0' && u <= '9') || u == '_' || u == '$';
    };
    bool ok = !name.isEmpty();
    if (name.size() >= 3 && name.front() == u'"' && name.back() == u'"') {
        ok = name.size() <= 65 && !QStringView(name).mid(1, name.size() - 2).contains(u'"');
    } else {
        ok = ok && name.size() <= 63;
        for (qsizetype i = 0; ok && i < name.size(); ++i)
            ok = plainChar(name[i], i == 0);
    }
    if (!ok)
        throw tdb::Error(QStringLiteral("Niepoprawna nazwa w poleceniu SQL: \"%1\"").arg(name));
    return name;
}

// --- Statement cache -----------------------------------------------------

class TmyFibDataBase::StatementCache : public std::enable_shared_from_this<StatementCache> {
public:
    std::shared_ptr<tdb::Query> get(tdb::Query& q, const QString& sql)
    {
        tdb::Database& db = q.database();
        // Statements are keyed by attachment address and exact SQL text, so texts that differ only
        // in spacing or letter case are prepared separately.
        const Key key(&db, sql);
        if (const auto found = index_.constFind(key); found != index_.constEnd()) {
            const auto entry = *found;
            // A hit from an older db.generation() is erased and prepared again below. A current
            // hit moves to the front and is rebound to the caller's transaction.
            if (entry->generation == db.generation()) {
                lru_.splice(lru_.begin(), lru_, entry);
                entry->query->setTransaction(q.transaction());
                return entry->query;
            }
            erase(entry);
        }
        watch(db);
        auto s = std::make_shared<tdb::Query>(db, q.transaction());
        s->setSql(sql);
        lru_.push_front({key, db.generation(), s});
        index_.insert(key, lru_.begin());
        ++prepared_;
        // Trimming removes entries from the back, the least recently used. A statement still
        // listed in a caller's inUse_ stays alive through its shared_ptr.
        while (int(lru_.size()) > StatementCacheSize)
            erase(std::prev(lru_.end()));
        return s;
    }

    void forget(const std::shared_ptr<tdb::Query>& s)
    {
        const auto found = index_.constFind(Key(&s->database(), s->sql()));
        // Only the query given is dropped, so a newer statement prepared under the same key is
        // kept.
        if (found != index_.constEnd() && (*found)->query == s)
            erase(*found);
    }

    void clear()
    {
        // watched_ is kept, so each attachment's release callback stays registered and is never
        // added twice.
        index_.clear();
        lru_.clear();
    }

    int size() const { return int(lru_.size()); }
    // Counts each preparation made by get(), not cache hits. clear() and drop() do not reset it.
    quint64 prepared() const { return prepared_; }

private:
    using Key = std::pair<const tdb::Database*, QString>;
    struct Entry {
        Key key;
        quint64 generation;
        std::shared_ptr<tdb::Query> query;
    };
    using Iterator = std::list<Entry>::iterator;

    void erase(Iterator entry)
    {
        index_.remove(entry->key);
        lru_.erase(entry);
    }

    // The statements of an attachment go before it does.
    void watch(tdb::Database& db)
    {
        if (watched_.contains(&db))
            return;
        watched_.insert(&db);
        // The callback holds only a weak pointer, so it does nothing once the cache is gone.
        // weak_from_this works here because the constructor creates the cache with make_shared.
        db.atRelease([self = weak_from_this(), d = &db] {
            if (const auto cache = self.lock())
                cache->drop(d);
        });
    }

    void drop(const tdb::Database* db)
    {
        // Removing db from watched_ lets a later attachment at the same address be watched again.
        // next is taken before erase invalidates it.
        watched_.remove(db);
        for (auto it = lru_.begin(); it != lru_.end();) {
            const auto next = std::next(it);
            if (it->key.first == db)
                erase(it);
            it = next;
        }
    }

    // std::list iterators stay valid through splice and through insertion or erasure of other
    // entries, so index_ can store them.
    std::list<Entry> lru_;   // the most recently used first
    QHash<Key, Iterator> index_;
    QSet<const tdb::Database*> watched_;
    quint64 prepared_ = 0;
};

TmyFibDataBase::TmyFibDataBase() : cache_(std::make_shared<StatementCache>()) {}

TmyFibDataBase::~TmyFibDataBase() = default;

int TmyFibDataBase::cachedStatements() const { return cache_->size(); }

quint64 TmyFibDataBase::statementsPrepared() const { return cache_->prepared(); }

// The returned mark is the inUse_ size on entry, so endRun releases only the statements taken
// after this call. Any transaction still active, such as a reader's from an earlier call, is
// rolled back here.
size_t TmyFibDataBase::begin(tdb::Query& q)
{
    lastError_.clear();
    lastErrorLost_ = false;
    q.close();   // the cursor a reader left open ends before its transaction
    if (q.transaction().isActive())
        q.transaction().rollbackQuietly();
    return inUse_.size();
}

tdb::Query& TmyFibDataBase::cached(tdb::Query& q, const QString& sql)
{
    // The statement is held in inUse_ until endRun, so eviction from the cache during the run
    // cannot destroy it.
    inUse_.push_back(cache_->get(q, sql));
    return *inUse_.back();
}

void TmyFibDataBase::endRun(size_t mark, bool failed)
{
    // On failure each statement used is also forgotten, so the next call prepares it afresh
    // instead of reusing one that failed.
    for (size_t i = mark; i < inUse_.size(); ++i) {
        inUse_[i]->close();
        if (failed)
            cache_->forget(inUse_[i]);
    }
    inUse_.resize(mark);
}

bool TmyFibDataBase::run(tdb::Query& q, Kind kind, const std::function<QString()>& sql, const QVariantList& params,
                         const Read& read, bool own)
{
    const size_t mark = begin(q);
    tdb::Transaction& t = q.transaction();
    try {
        // A reader's transaction is read-only for this start only; the query's
        // own options stay as they are for callers that start it and write.
        if (kind == Kind::Reader)
            t.start(tdb::TransactionOptions::readOnlyCommitted());
        else
            t.start();
        // The SQL is built inside the try block. A name rejected by checkedName therefore becomes
        // a false result, with lastError_ set and the transaction rolled back.
        const QString text = sql();
        tdb::Query* s = &q;
        // Without own, the statement comes from the cache and the caller's query only lends its
        // transaction. Its rows must then be read in read, because endRun closes it.
        if (!own) {
            s = &cached(q, text);
        } else if (!isPlainDml(text)) {
            cache_->clear();   // a kept statement would hold the tables the command may change
            q.setSql(text);
        } else if (q.sql() != text) {
            q.setSql(text);
        } else {
            q.clearParams();   // the same text runs on its prepared statement
        }
        // Parameters bind by position: params[0] goes to the first placeholder, whatever its name.
        for (int i = 0; i < params.size(); ++i)
            s->setParam(i, params[i]);
        s->exec();
        if (read)
            read(*s);
        endRun(mark, false);
        // A writer commits after its statements are closed. A reader's transaction stays active,
        // which keeps an own query's cursor readable until the next begin() ends it.
        if (kind == Kind::Writer)
            t.commit();
        return true;
    } catch (const std::exception& e) {
        // Only std::exception is caught. lastErrorLost_ is set only for a tdb::Error that reports
        // a lost connection.
        lastError_ = QString::fromUtf8(e.what());
        const auto* dbError = dynamic_cast<const tdb::Error*>(&e);
        lastErrorLost_ = dbError && dbError->isConnectionLost();
        endRun(mark, true);
        if (own)
            q.setSql(q.sql());   // prepared afresh next time
        q.close();
        t.rollbackQuietly();
        return false;
    }
}

template <typename Value>
auto TmyFibDataBase::readOrThrow(tdb::Query& q, const QString& sql, const QVariantList& params, Value&& value)
{
    const size_t mark = begin(q);
    // The transaction starts outside the try block, so a failure there propagates before anything
    // is taken from the cache. On success the read-only transaction stays active, as in run.
    q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
    try {
        tdb::Query& s = cached(q, sql);
        for (int i = 0; i < params.size(); ++i)
            s.setParam(i, params[i]);
        s.exec();
        auto v = value(s);
        endRun(mark, false);
        return v;
    } catch (...) {
        // Statements are forgotten and the error is rethrown. lastError_ stays as begin() cleared
        // it.
        endRun(mark, true);
        throw;
    }
}

// --- Writers -------------------------------------------------------------

bool TmyFibDataBase::UpdateInt(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr, int x)
{
    // The parameter list follows the placeholders' order, x for :ss and idd for :id. The other
    // writers follow the same rule.
    return run(IBQ, Kind::Writer, [&] { return inUpdate(tabela, fieldstr, "= :ss ", "id = :id"); }, {x, idd});
}

bool TmyFibDataBase::UpdateString(tdb::Query& ibq, int idd, const QString& txt, const QString& tabela,
                                  const QString& pole)
{
    return run(ibq, Kind::Writer, [&] { return inUpdate(tabela, pole, "= :ss ", "id = :id"); }, {txt, idd});
}

bool TmyFibDataBase::UpdateStringOnId(tdb::Query& ibq, int idd, const QString& txt, const QString& tabela,
                                      const QString& pole, const QString& poleid)
{
    return run(ibq, Kind::Writer, [&] { return inUpdate(tabela, pole, "= :ss ", checkedName(poleid) + " = :id"); },
               {txt, idd});
}

bool TmyFibDataBase::UpdateTime(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr, double x)
{
    // The time arrives as a day count and is bound through tdb::dateTimeFromDays.
    return run(IBQ, Kind::Writer, [&] { return inUpdate(tabela, fieldstr, "= :ss ", "id = :id"); },
               {tdb::dateTimeFromDays(x), idd});
}

bool TmyFibDataBase::UpdateFloat(tdb::Query& IBQ, int idd, double x, const QString& tabela, const QString& fieldnum)
{
    return run(IBQ, Kind::Writer, [&] { return inUpdate(tabela, fieldnum, "= :prz", "id = :id"); }, {x, idd});
}

bool TmyFibDataBase::InsertStringAndInteger(tdb::Query& IBQ, int idd, const QString& txt, const QString& tabela,
                                            const QString& fieldstr, const QString& fieldid)
{
    return run(IBQ, Kind::Writer, [&] {
        return "Insert into " + checkedName(tabela) + " (" + checkedName(fieldstr) + ", " + checkedName(fieldid)
            + ") Values ( :str, :num)";
    }, {txt, idd});
}

bool TmyFibDataBase::InsertIntegerAndInteger(tdb::Query& IBQ, int id1, int id2, const QString& tabela,
                                             const QString& fieldid1, const QString& fieldid2)
{
    return run(IBQ, Kind::Writer, [&] {
        return "Insert into " + checkedName(tabela) + " (" + checkedName(fieldid1) + ", " + checkedName(fieldid2)
            + ") Values ( :id1, :id2)";
    }, {id1, id2});
}

bool TmyFibDataBase::DeleteRecords(tdb::Query& IBQ, int idd, const QString& tabela)
{
    return DeleteRecordsEx(IBQ, idd, tabela, QStringLiteral("id"));
}

bool TmyFibDataBase::DeleteRecordsEx(tdb::Query& IBQ, int idd, const QString& tabela, const QString& id_field)
{
    return run(IBQ, Kind::Writer, [&] {
        return "delete from " + checkedName(tabela) + " where " + checkedName(id_field) + " = :id";
    }, {idd});
}

bool TmyFibDataBase::DeleteRecordsIdId(tdb::Query& IBQ, int id1, int id2, const QString& tabela,
                                       const QString& id_field1, const QString& id_field2)
{
    return run(IBQ, Kind::Writer, [&] {
        return "delete from " + checkedName(tabela) + " where " + checkedName(id_field1) + " = :id1 and "
            + checkedName(id_field2) + " = :id2";
    }, {id1, id2});
}

bool TmyFibDataBase::UpdateNumWithData(tdb::Query& IBQ, int idd, int x, const QString& tabela,
                                       const QString& fieldnum, const QString& fielddata)
{
    // fielddata gets today's date at 00:00 from the local clock, not the moment of the call.
    return run(IBQ, Kind::Writer, [&] {
        return "UPDATE " + checkedName(tabela) + " set " + checkedName(fieldnum) + "= :prz, " + checkedName(fielddata)
            + "= :pr\nWHERE id = :id";
    }, {x, QDateTime(QDate::currentDate(), QTime(0, 0)), idd});
}

bool TmyFibDataBase::InverseValue(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr)
{
    // Read and write in one transaction, so the value flipped is the value read.
    bool found = false;
    // The update is taken through cached on IBQ, which rebinds it to the same transaction. It sits
    // above run's mark, so run's endRun closes it too. A value of 0 becomes 1, and any other
    // value, such as 5, becomes 0.
    const bool ok = run(IBQ, Kind::Writer, [&] { return selectByKey("id, " + checkedName(fieldstr), tabela, "id", " = :id "); },
                        {idd}, [&](tdb::Query& r) {
        if (r.eof())
            return;
        found = true;
        const int v = r.field(1).asInt();
        tdb::Query& u = cached(IBQ, inUpdate(tabela, fieldstr, "= :ss ", "id = :id"));
        u.setParam(0, v == 0 ? 1 : 0);
        u.setParam(1, idd);
        u.exec();
    });
    // A missing row gives false, even though the transaction ran and committed.
    return ok && found;
}

// --- Commands ------------------------------------------------------------

bool TmyFibDataBase::CommandSQL(tdb::Query& IBQ, const QString& txt)
{
    // own is true, so the text runs on IBQ itself, and a non-DML command empties the statement
    // cache.
    return run(IBQ, Kind::Writer, [&] { return txt; }, {}, {}, true);
}

bool TmyFibDataBase::CommandSQL_ID(tdb::Query& IBQ, const QString& txt, int idd)
{
    return run(IBQ, Kind::Writer, [&] { return txt; }, {idd}, {}, true);   // the first parameter, whatever its name
}

namespace {
QString blobUpdateSql(const QString& tabela, const QString& fieldblob)
{
    return "UPDATE " + TmyFibDataBase::checkedName(tabela) + " set " + TmyFibDataBase::checkedName(fieldblob)
        + "= :blo\nWhere id= :id";
}
} // namespace

bool TmyFibDataBase::UpdateBlob(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob,
                                const QByteArray& s)
{
    return run(IBQ, Kind::Writer, [&] { return blobUpdateSql(tabela, fieldblob); }, {s, id});
}

bool TmyFibDataBase::UpdateBlobRTF(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob,
                                   const QStringList& aLines)
{
    // The lines' text as a text list gives it: CP1250, each line ended by CR LF.
    // Bound as text, so a character CP1250 cannot hold stops the write.
    QString text;
    // For the lines a and b the bound text is a, CR LF, b, CR LF. An empty list binds an empty
    // string.
    for (const QString& line : aLines)
        text += line + QStringLiteral("\r\n");
    return run(IBQ, Kind::Writer, [&] { return blobUpdateSql(tabela, fieldblob); }, {text, id});
}

bool TmyFibDataBase::GetBlob(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob, QByteArray& s)
{
    return run(IBQ, Kind::Reader, [&] {
        return "select id," + checkedName(fieldblob) + " from " + checkedName(tabela) + "\nWhere id= :id";
    }, {id}, [&](tdb::Query& r) {
        // s is cleared only once the select has run, so after a failure it keeps its earlier
        // content.
        s.clear();
        if (!r.eof())
            s = r.field(1).asBytes();
    });
}

// --- Existence tests -----------------------------------------------------

bool TmyFibDataBase::exists(tdb::Query& q, const std::function<QString()>& sql, const QVariantList& params)
{
    bool found = false;
    // A failed run also gives false, so only lastError_ tells an error apart from a missing row.
    run(q, Kind::Reader, sql, params, [&](tdb::Query& r) { found = !r.eof(); });
    return found;
}

bool TmyFibDataBase::IsIDinTable(tdb::Query& IBQ, int id, const QString& tabela)
{
    return exists(IBQ, [&] { return "select id from " + checkedName(tabela) + " where id = :id "; }, {id});
}

bool TmyFibDataBase::IsIntInTable(tdb::Query& IBQ, int id, const QString& tabela, const QString& idfield)
{
    return exists(IBQ, [&] { return selectByKey(checkedName(idfield), tabela, idfield, " = :id "); }, {id});
}

bool TmyFibDataBase::IsIdAndIdInTable(tdb::Query& IBQ, int id1, int id2, const QString& tabela,
                                      const QString& fieldid1, const QString& fieldid2)
{
    return exists(IBQ, [&] {
        // For fields A and B this gives "select id from T where A = :id and B = :id2".
        return selectByKey("id", tabela, fieldid1, " = :id and ") + checkedName(fieldid2) + " = :id2";
    }, {id1, id2});
}

bool TmyFibDataBase::IsTxtInTable(tdb::Query& IBQ, const QString& tabela, const QString& sx, const QString& fieldsx)
{
    return exists(IBQ, [&] { return selectByKey("id", tabela, fieldsx, " = :sx"); }, {sx});
}

// --- Single-value reads --------------------------------------------------

template <typename T, typename Value>
T TmyFibDataBase::readFirst(tdb::Query& q, const std::function<QString()>& sql, const QVariantList& params,
                            T noRow, T onError, Value&& value)
{
    // noRow answers an empty result and onError a failed run. For GetInteger both are -1, while
    // FindID uses 0 and -1 to tell them apart.
    T result = noRow;
    const bool ok = run(q, Kind::Reader, sql, params, [&](tdb::Query& r) {
        if (!r.eof())
            result = value(r);
    });
    return ok ? result : onError;
}

int TmyFibDataBase::GetInteger(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr)
{
    return readFirst(IBQ, [&] { return byId(fieldstr, tabela); }, {idd}, -1, -1, [](tdb::Query& r) { return r.field(1).asInt(); });
}

QString TmyFibDataBase::GetString(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldstr)
{
    return readFirst(IBQ, [&] { return byId(fieldstr, tabela); }, {id}, QString(), QString(),
                     [](tdb::Query& r) { return r.field(1).asString(); });
}

int TmyFibDataBase::FindID(tdb::Query& IBQ, const QString& find_str, const QString& tabela, const QString& fieldstr,
                           const QString& andCondition)
{
    return readFirst(IBQ, [&] {
        return "select id  from " + checkedName(tabela) + " where " + checkedName(fieldstr) + " =  :st " + andCondition;
    },
                     {find_str}, 0, -1, [](tdb::Query& r) { return r.field(0).asInt(); });
}

qint64 TmyFibDataBase::GetGenerator(tdb::Query& IBQ, const QString& generator, int ic)
{
    // The explicit qint64 is needed because the literal -1 arguments would otherwise deduce T as
    // int. ic is written into the text, so each increment gets its own cached statement.
    return readFirst<qint64>(IBQ, [&] {
        return "select gen_id( " + checkedName(generator) + "," + QString::number(ic) + " ) from rdb$database";
    }, {}, -1, -1, [](tdb::Query& r) { return r.field(0).asInt64(); });
}

double TmyFibDataBase::GetFloat(tdb::Query& IBQ, int id, const QString& tabela, const QString& field)
{
    return readFirst(IBQ, [&] { return byId(field, tabela); }, {id}, 0.0, 0.0, [](tdb::Query& r) { return r.field(1).asDouble(); });
}

double TmyFibDataBase::GetDateTime(tdb::Query& IBQ, int id, const QString& tabela, const QString& field)
{
    return readFirst(IBQ, [&] { return byId(field, tabela); }, {id}, 0.0, 0.0, [](tdb::Query& r) { return r.field(1).asDays(); });
}

int TmyFibDataBase::AllRecordInTable(tdb::Query& IBQ, const QString& tabela)
{
    return readFirst(IBQ, [&] { return "select  count(*) from " + checkedName(tabela); }, {}, 0, 0,
                     [](tdb::Query& r) { return r.field(0).asInt(); });
}

int TmyFibDataBase::GetMaxId(tdb::Query& IBQ, const QString& tabela)
{
    // Unlike the readFirst helpers, these reads throw on failure. A bad table name throws from
    // checkedName before begin() runs.
    return readOrThrow(IBQ, "select max(id) from " + checkedName(tabela), {},
                       [](tdb::Query& r) { return r.eof() ? 0 : r.field(0).asInt(); });
}

QString TmyFibDataBase::GetStrOnID(tdb::Query& IBQ, int id, const QString& field, const QString& tabela)
{
    return readOrThrow(IBQ, "select " + checkedName(field) + " from " + checkedName(tabela) + " where id=:id", {id},
                       [](tdb::Query& r) { return r.field(0).asString(); });
}

QString TmyFibDataBase::GetStrOnIDEx(tdb::Query& IBQ, int id, const QString& tabela, const QString& field,
                                     const QString& fieldid)
{
    return readOrThrow(IBQ, "select " + checkedName(field) + " from " + checkedName(tabela) + " where " + checkedName(fieldid)
                           + "=:id", {id}, [](tdb::Query& r) { return r.field(0).asString(); });
}

// --- Data sets and controls ----------------------------------------------

bool TmyFibDataBase::LocateTable(tdb::DataSet& IBds, int idd)
{
    // Controls are enabled again on both paths, and a locate error still reaches the caller.
    IBds.disableControls();
    bool found = false;
    try {
        found = IBds.locate(QStringLiteral("ID"), idd);
    } catch (...) {
        IBds.enableControls();
        throw;
    }
    IBds.enableControls();
    return found;
}

namespace {

// The data sets' wait cursor as the application's override cursor (main thread only).
void installWaitCursor()
{
    // The static initialiser installs the hook once per process. The hook does nothing without a
    // QGuiApplication or off the main thread. Each running call pushes an override cursor, and the
    // matching stop pops it.
    static const bool installed = [] {
        tdb::DataSet::setWaitHook([](Qt::CursorShape shape, bool running) {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                || QThread::currentThread() != QCoreApplication::instance()->thread())
                return;
            if (running)
                QGuiApplication::setOverrideCursor(QCursor(shape));
            else
                QGuiApplication::restoreOverrideCursor();
        });
        return true;
    }();
    (void)installed;
}

} // namespace

void TmyFibDataBase::DefaultsDataSet(tdb::DataSet& IBds)
{
    installWaitCursor();
    IBds.setSqlWaitCursor(Qt::WaitCursor);
    IBds.setDateTimeFormat(QStringLiteral("yyyy-mm-dd  hh:mm:ss"));
    IBds.setDateFormat(QStringLiteral("yyyy-mm-dd"));
    IBds.setTimeFormat(QStringLiteral("hh:mm:ss"));
    IBds.setFloatFormat(QStringLiteral("#,##0.00"));
    IBds.setLocaleCompare(true);
}

static void showSelectError(bool hide, const QString& sql, const QString& message, bool connectionLost)
{
    // With hide set, nothing is recorded and the hook is not called.
    if (hide)
        return;
    LastSQLText = sql;
    LastSQLError = message;
    if (SelectSQLErrorHook)
        SelectSQLErrorHook(message, connectionLost);
}

bool TmyFibDataBase::SelectSQL(tdb::Query& IBQ, const QString& txt)
{
    // own is true, so on success IBQ itself holds the open cursor inside the still-active
    // read-only transaction.
    const bool ok = run(IBQ, Kind::Reader, [&] { return txt; }, {}, {}, true);
    if (!ok)
        showSelectError(Hide_error, txt, lastError_, lastErrorLost_);
    return ok;
}

bool TmyFibDataBase::SelectSQL(tdb::DataSet& IBds, const QString& txt)
{
    lastError_.clear();
    lastErrorLost_ = false;
    try {
        // Only tdb::Error is caught. The transaction is restarted read-only before open, and a
        // failure rolls it back before the error is shown.
        IBds.setSql(txt);
        if (IBds.transaction().isActive())
            IBds.transaction().rollbackQuietly();
        IBds.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        IBds.open();
        return true;
    } catch (const tdb::Error& e) {
        lastError_ = e.message();
        lastErrorLost_ = e.isConnectionLost();
        IBds.transaction().rollbackQuietly();
        showSelectError(Hide_error, txt, lastError_, lastErrorLost_);
        return false;
    }
}

void TmyFibDataBase::FiltrEditColor(int rcount, QLineEdit* ed)
{
    // $00BBGGRR: white, light green ($A4FFA4), light red ($A4A4FF).
    QColor c(Qt::white);
    // Empty text stays white. Otherwise a nonzero rcount gives light green and 0 gives light red.
    if (!ed->text().isEmpty())
        c = rcount != 0 ? QColor(0xA4, 0xFF, 0xA4) : QColor(0xFF, 0xA4, 0xA4);
    QPalette p = ed->palette();
    p.setColor(QPalette::Base, c);
    ed->setPalette(p);
}

QString TmyFibDataBase::SQL_SR(const QString& s, int v, const QString& pr)
{
    QString out = s;
    // Every occurrence of pr is replaced, ignoring case: SQL_SR("where id=:X", 5, ":x") gives
    // "where id=5". An empty pr returns s unchanged.
    return pr.isEmpty() ? out : out.replace(pr, QString::number(v), Qt::CaseInsensitive);
}
