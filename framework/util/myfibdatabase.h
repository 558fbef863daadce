#pragma once
// Database statement helpers: each runs one statement on the query it is
// given (the query's own transaction), commits writes, leaves a reader's
// read-only transaction open until the next call on that query, and on an
// error rolls back and returns its default. Table, column, generator and
// procedure names pass an identifier check; values are always bound.
//
// The statements the helpers build from names are prepared once per
// attachment and text and kept in a small cache (the least recently used
// goes first); they run in the given query's transaction. A statement that
// fails is dropped from the cache; a reconnect or the end of an attachment
// drops its statements, and a command that is not plain DML drops them all
// before it runs, so no kept statement holds a table that DDL changes.
// Commands and SelectSQL run the caller's text on the caller's query, whose
// rows the caller reads (an INSERT's RETURNING values, a select's rows).
#include "framework/util/reportedtext.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;

// The SQL text and message of the last error that SelectSQL showed, and a free
// comment on what the program was doing. The crash log learns of every change
// of the first and the last at once.
extern TReportedText LastSQLText;
extern QString LastSQLError;
extern TReportedText LastComment;

// Shows the message of a statement that SelectSQL could not run. The dialog
// service of the program installs it; while it is unset nothing is shown
// (LastSQLText and LastSQLError are filled all the same).
using TSQLErrorHook = void (*)(const QString& message, bool connectionLost);
extern TSQLErrorHook SelectSQLErrorHook;

class TmyFibDataBase {
public:
    TmyFibDataBase();
    ~TmyFibDataBase();

    bool Hide_error = false;

    // The most statements kept prepared at once.
    static constexpr int StatementCacheSize = 64;
    // Statements kept now, and prepared by the cache since the start.
    int cachedStatements() const;
    quint64 statementsPrepared() const;

    // The message of the last helper call's error; empty after a call that succeeded.
    const QString& lastError() const { return lastError_; }

    // Writers: true when the statement ran and was committed.
    bool UpdateInt(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr, int x);
    bool UpdateString(tdb::Query& ibq, int idd, const QString& txt, const QString& tabela, const QString& pole);
    bool UpdateStringOnId(tdb::Query& ibq, int idd, const QString& txt, const QString& tabela, const QString& pole,
                          const QString& poleid);
    bool UpdateTime(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr, double x);
    bool UpdateFloat(tdb::Query& IBQ, int idd, double x, const QString& tabela, const QString& fieldnum);
    bool InsertStringAndInteger(tdb::Query& IBQ, int idd, const QString& txt, const QString& tabela,
                                const QString& fieldstr, const QString& fieldid);
    bool InsertIntegerAndInteger(tdb::Query& IBQ, int id1, int id2, const QString& tabela, const QString& fieldid1,
                                 const QString& fieldid2);
    bool DeleteRecords(tdb::Query& IBQ, int idd, const QString& tabela);
    bool DeleteRecordsEx(tdb::Query& IBQ, int idd, const QString& tabela, const QString& id_field);
    bool DeleteRecordsIdId(tdb::Query& IBQ, int id1, int id2, const QString& tabela, const QString& id_field1,
                           const QString& id_field2);
    bool UpdateNumWithData(tdb::Query& IBQ, int idd, int x, const QString& tabela, const QString& fieldnum,
                           const QString& fielddata);
    bool InverseValue(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr);

    // Commands: true when the statement ran (and, but for GetBlob, was committed).
    bool CommandSQL(tdb::Query& IBQ, const QString& txt);
    bool CommandSQL_ID(tdb::Query& IBQ, const QString& txt, int idd);
    bool UpdateBlob(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob, const QByteArray& s);
    bool UpdateBlobRTF(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob,
                       const QStringList& aLines);
    bool GetBlob(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldblob, QByteArray& s);

    // Existence tests: false for no row and on error.
    bool IsIDinTable(tdb::Query& IBQ, int id, const QString& tabela);
    bool IsIntInTable(tdb::Query& IBQ, int id, const QString& tabela, const QString& idfield);
    bool IsIdAndIdInTable(tdb::Query& IBQ, int id1, int id2, const QString& tabela, const QString& fieldid1,
                          const QString& fieldid2);
    bool IsTxtInTable(tdb::Query& IBQ, const QString& tabela, const QString& sx, const QString& fieldsx);

    // Single-value reads.
    int GetInteger(tdb::Query& IBQ, int idd, const QString& tabela, const QString& fieldstr);   // -1
    QString GetString(tdb::Query& IBQ, int id, const QString& tabela, const QString& fieldstr); // empty
    // andCondition: the caller's own fixed SQL ("and mode > 6"), appended as it is.
    int FindID(tdb::Query& IBQ, const QString& find_str, const QString& tabela, const QString& fieldstr,
               const QString& andCondition = QString()); // 0 / -1
    qint64 GetGenerator(tdb::Query& IBQ, const QString& generator, int ic);                     // -1
    double GetFloat(tdb::Query& IBQ, int id, const QString& tabela, const QString& field);      // 0
    double GetDateTime(tdb::Query& IBQ, int id, const QString& tabela, const QString& field);   // day count, 0
    int AllRecordInTable(tdb::Query& IBQ, const QString& tabela);                                // 0
    // These three throw tdb::Error and leave the transaction active on error.
    // GetMaxId is no source of new-row ids: take a generator value or the id an insert returns.
    int GetMaxId(tdb::Query& IBQ, const QString& tabela);
    QString GetStrOnID(tdb::Query& IBQ, int id, const QString& field, const QString& tabela);
    QString GetStrOnIDEx(tdb::Query& IBQ, int id, const QString& tabela, const QString& field, const QString& fieldid);

    // Data-set helpers.
    bool LocateTable(tdb::DataSet& IBds, int idd);   // throws tdb::Error
    void DefaultsDataSet(tdb::DataSet& IBds);
    bool SelectSQL(tdb::Query& IBQ, const QString& txt);
    bool SelectSQL(tdb::DataSet& IBds, const QString& txt);

    static bool SQLBool(int v) { return v != 0; }
    static int SQLBool(bool v) { return v ? 1 : 0; }
    static void FiltrEditColor(int rcount, QLineEdit* ed);
    static QString SQL_SR(const QString& s, int v, const QString& pr);

    // A plain identifier, or one in double quotes; anything else throws tdb::Error.
    static const QString& checkedName(const QString& name);

private:
    class StatementCache;
    enum class Kind { Writer, Reader };
    using Read = std::function<void(tdb::Query& result)>;
    // One statement on q's transaction: end an active transaction, start, build
    // the text (a bad name throws), bind by position, execute, read, and commit
    // a writer. Any error is rolled back and gives false. The statement is the
    // cached one for the text, or with own = true q itself.
    bool run(tdb::Query& q, Kind kind, const std::function<QString()>& sql, const QVariantList& params,
             const Read& read = {}, bool own = false);
    bool exists(tdb::Query& q, const std::function<QString()>& sql, const QVariantList& params);
    template <typename T, typename Value>
    T readFirst(tdb::Query& q, const std::function<QString()>& sql, const QVariantList& params, T noRow, T onError,
                Value&& value);
    // The three readers that let errors through: the opening steps, execute,
    // value(statement); an error leaves the transaction active.
    template <typename Value>
    auto readOrThrow(tdb::Query& q, const QString& sql, const QVariantList& params, Value&& value);
    // The opening steps: the query's cursor closed, an active transaction
    // rolled back. Returns the mark that endRun takes.
    size_t begin(tdb::Query& q);
    // The cached statement for sql on q's attachment, set to q's transaction
    // and kept in use until endRun.
    tdb::Query& cached(tdb::Query& q, const QString& sql);
    // Closes the statements taken since mark; after a failure the cache forgets them.
    void endRun(size_t mark, bool failed);

    QString lastError_;
    bool lastErrorLost_ = false;   // lastError_ is a lost connection
    std::shared_ptr<StatementCache> cache_;
    std::vector<std::shared_ptr<tdb::Query>> inUse_;   // statements of the running helper
};
