#pragma once
// A statement on a Database, run in a Transaction: ":name" parameters (bound
// by name, case-insensitive, or by position), SELECT with a cursor, statements
// with output such as INSERT ... RETURNING and EXECUTE PROCEDURE, typed field
// access by name and index. Without a transaction of the caller's the query
// owns one (read committed, wait, read-write).
#include "platform/db/field.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace Firebird { class IStatement; class IResultSet; class IMessageMetadata; }

namespace tdb {

class Database;
class Status;

class Query {
public:
    explicit Query(Database& db);
    Query(Database& db, Transaction& tra);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Database& database() const { return db_; }
    Transaction& transaction() const { return *tra_; }
    // Later statements run in tra, a transaction on the same database; the
    // prepared statement stays (it belongs to the attachment). Closes the cursor.
    void setTransaction(Transaction& tra);

    // Statement text; a change closes the query and drops the prepared statement.
    void setSql(const QString& sql);
    void clearSql() { setSql(QString()); }
    void addSql(const QString& line);        // one more line of the text
    const QString& sql() const { return sql_; }

    // Parameters: NULL is an invalid QVariant; QByteArray goes into blobs and
    // binary columns as it is; QString is converted to CP1250.
    int paramCount() const { return int(names_.size()); }
    QString paramName(int pos) const { return names_.value(pos); }
    void setParam(int pos, const QVariant& value);
    QVariant param(int pos) const { return size_t(pos) < values_.size() ? values_[size_t(pos)] : QVariant(); }
    void setParam(const QString& name, const QVariant& value);   // every occurrence
    void setDays(int pos, double days);                          // day count as a timestamp
    void setDays(const QString& name, double days);
    void clearParams();

    void prepare();
    // Runs the statement in the (active) transaction. A SELECT opens its cursor
    // and fetches the first row; a statement with output makes that one row current.
    void exec();
    // Opens the cursor of a SELECT without fetching (for fetchInto()).
    void openCursor();
    bool fetchInto(unsigned char* buffer);   // next row into a buffer of layout().bufferSize()
    bool eof() const { return eof_; }
    void next();
    void close();
    bool isOpen() const { return rs_ != nullptr; }
    bool isSelect();
    // The prepared statement's type (isc_info_sql_stmt_*); prepares when needed.
    unsigned statementType();
    quint64 rowsAffected();

    // Frees the prepared statement, its cursor and the status object while
    // the client is there (the client's end does it); text and parameters stay.
    void releaseClientHandles();

    const RowLayout& layout() const { return out_; }
    int fieldCount() const { return out_.count(); }
    int fieldIndex(const QString& name) const { return out_.indexOf(name); }
    Field field(int index) const;
    Field field(const QString& name) const;   // unknown name throws

private:
    void releaseStatement();
    Status& status();
    void bindInput();
    [[noreturn]] void fail(Status& st);
    int requirePosition(int pos) const;

    Database& db_;
    std::unique_ptr<Transaction> ownTra_;
    Transaction* tra_;
    QString sql_;
    QStringList names_;
    QString positional_;
    std::vector<QVariant> values_;

    Firebird::IStatement* stmt_ = nullptr;
    quint64 stmtGeneration_ = 0;
    Firebird::IMessageMetadata* inMeta_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IMessageMetadata* bindMeta_ = nullptr;   // input metadata of the current execute
    bool hasCursor_ = false;
    unsigned statementType_ = 0;
    RowLayout in_;
    RowLayout out_;
    std::vector<unsigned char> inBuf_;
    std::vector<unsigned char> outBuf_;
    Firebird::IResultSet* rs_ = nullptr;
    std::unique_ptr<Status> status_;   // reused: a status object per call costs more than a fetch
    bool eof_ = true;
    bool rowValid_ = false;
};

} // namespace tdb
