#pragma once
// A transaction on a Database; several may run on one attachment. Isolation,
// lock resolution and access mode are the transaction's defaults and can be
// overridden for a single start without changing them.
#include <QtGlobal>

namespace Firebird { class ITransaction; }

namespace tdb {

class Database;

enum class Isolation { Consistency, Concurrency, ReadCommitted };
enum class LockResolution { Wait, NoWait, Timeout };
enum class Access { ReadWrite, ReadOnly };

struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommitted;
    LockResolution lock = LockResolution::Wait;
    int timeoutSeconds = 0;  // for LockResolution::Timeout
    Access access = Access::ReadWrite;

    static TransactionOptions readOnlyCommitted()
    {
        TransactionOptions o;
        o.access = Access::ReadOnly;
        return o;
    }
};

class Transaction {
public:
    explicit Transaction(Database& db, const TransactionOptions& options = {});
    ~Transaction();   // rolls back an active transaction
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return db_; }
    const TransactionOptions& options() const { return options_; }
    void setOptions(const TransactionOptions& o) { options_ = o; }
    // Options of the running (or last) start.
    const TransactionOptions& currentOptions() const { return current_; }

    void start();                                   // with options()
    void start(const TransactionOptions& once);     // this start only
    void commit();
    void commitRetaining();
    void rollback();            // throws on failure; the handle is dropped in any case
    void rollbackQuietly();     // never throws
    bool isActive();

    // The running Firebird transaction, or null.
    Firebird::ITransaction* handle();

private:
    void drop();
    bool stale() const;

    Database& db_;
    TransactionOptions options_;
    TransactionOptions current_;
    Firebird::ITransaction* tra_ = nullptr;
    quint64 generation_ = 0;
};

} // namespace tdb
