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

// A writer meets a row that another transaction holds: by default it waits
// at most the layer's lock time-out, then fails with the lock-conflict error
// (Error::isLockConflict); Wait waits for ever, NoWait fails at once.
struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommitted;
    LockResolution lock = LockResolution::Timeout;
    int timeoutSeconds = 0;  // for LockResolution::Timeout; 0 = defaultLockTimeout()
    Access access = Access::ReadWrite;

    static TransactionOptions readOnlyCommitted()
    {
        TransactionOptions o;
        o.access = Access::ReadOnly;
        return o;
    }
};

// The lock time-out of the options that name none, in seconds (at least 1;
// 10 unless set). The program sets it once from its deployment settings.
void setDefaultLockTimeout(int seconds);
int defaultLockTimeout();
constexpr int kDefaultLockTimeout = 10;

class Transaction {
public:
    explicit Transaction(Database& db, const TransactionOptions& options = {});
    ~Transaction();   // rolls back an active transaction
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return db_; }
    const TransactionOptions& options() const { return options_; }
    void setOptions(const TransactionOptions& o) { options_ = o; }
    // Options of the running (or last) start, the lock time-out in force filled in.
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
