/*
 * Wraps a Firebird transaction on a Database's attachment. start turns the options into a
 * parameter buffer and keeps the handle in tra_, along with the Database's generation at that
 * moment. Once the generation moves on, the handle is stale and is forgotten without a call to the
 * server. Each Transaction registers with the client when built, and unregisters in its destructor
 * after a quiet rollback.
 */
#include "platform/db/transaction.h"

#include "platform/db/client.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"

#include <ibase.h>

#include <vector>

namespace tdb {
namespace {

// One default for the whole process, read at each start that has no time-out of its own.
int g_lockTimeout = kDefaultLockTimeout;

// The options as they are started: a time-out of 0 is the default one.
TransactionOptions resolved(TransactionOptions o)
{
    // For example, with a timeoutSeconds of 0 and a default of 10, the transaction starts with 10;
    // other lock modes keep their value untouched.
    if (o.lock == LockResolution::Timeout && o.timeoutSeconds <= 0)
        o.timeoutSeconds = g_lockTimeout;
    return o;
}

std::vector<unsigned char> buildTpb(const TransactionOptions& o)
{
    std::vector<unsigned char> tpb{isc_tpb_version3};
    switch (o.isolation) {
    case Isolation::Consistency: tpb.push_back(isc_tpb_consistency); break;
    case Isolation::Concurrency: tpb.push_back(isc_tpb_concurrency); break;
    case Isolation::ReadCommitted:
        // With rec_version, a read-committed read takes the latest committed version of a row
        // instead of conflicting with an uncommitted one.
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
        break;
    }
    switch (o.lock) {
    case LockResolution::Wait: tpb.push_back(isc_tpb_wait); break;
    case LockResolution::NoWait: tpb.push_back(isc_tpb_nowait); break;
    case LockResolution::Timeout: {
        tpb.push_back(isc_tpb_wait);
        tpb.push_back(isc_tpb_lock_timeout);
        // The value is written as a length byte of 4 followed by four little-endian bytes; for
        // example, 10 gives 4, 10, 0, 0, 0.
        const quint32 t = quint32(qMax(1, o.timeoutSeconds));
        tpb.push_back(4);
        for (int i = 0; i < 4; ++i)
            tpb.push_back(static_cast<unsigned char>(t >> (8 * i)));
        break;
    }
    }
    tpb.push_back(o.access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
    return tpb;
}

} // namespace

void setDefaultLockTimeout(int seconds) { g_lockTimeout = qMax(1, seconds); }

int defaultLockTimeout() { return g_lockTimeout; }

Transaction::Transaction(Database& db, const TransactionOptions& options)
    : db_(db), options_(options), current_(options)
{
    client_detail::add(this);
}

Transaction::~Transaction()
{
    rollbackQuietly();
    client_detail::remove(this);
}

// A handle is stale only if one exists and the Database's generation has changed since the start,
// as it does after a reconnect.
bool Transaction::stale() const { return tra_ && generation_ != db_.generation(); }

void Transaction::drop()
{
    // A handle of a given-up attachment is forgotten; one of the current attachment is released without a call to the server.
    if (tra_ && !stale())
        tra_->release();
    tra_ = nullptr;
}

bool Transaction::isActive()
{
    if (stale())
        drop();
    return tra_ != nullptr;
}

Firebird::ITransaction* Transaction::handle() { return isActive() ? tra_ : nullptr; }

void Transaction::start() { start(options_); }

void Transaction::start(const TransactionOptions& once)
{
    if (isActive())
        throw Error(QStringLiteral("Transakcja jest już aktywna."));
    // A connection already known to be lost is replaced before the first attempt.
    if (db_.connectionLost() && db_.autoReconnect())
        db_.reconnect();
    if (!db_.isConnected())
        throw Error(QStringLiteral("Brak połączenia z bazą danych."));
    const TransactionOptions options = resolved(once);
    const std::vector<unsigned char> tpb = buildTpb(options);
    // There are at most two attempts. The retry comes only after a connection-lost failure on the
    // first attempt with auto-reconnect on; every other failure is reported and thrown.
    for (int attempt = 0;; ++attempt) {
        Status st;
        Firebird::ITransaction* t = db_.attachment()->startTransaction(&st, unsigned(tpb.size()), tpb.data());
        if (!st.failed()) {
            tra_ = t;
            generation_ = db_.generation();
            // current_ changes only on success, so after a failed start it still describes the
            // previous start.
            current_ = options;
            return;
        }
        const Error e = Error::fromStatus(st.get());
        db_.reportError(e);
        if (attempt == 0 && e.isConnectionLost() && db_.autoReconnect()) {
            db_.reconnect();
            continue;
        }
        throw e;
    }
}

void Transaction::commit()
{
    if (!isActive())
        throw Error(QStringLiteral("Transakcja nie jest aktywna."));
    Status st;
    tra_->commit(&st);
    if (!st.failed()) {
        tra_ = nullptr;
        return;
    }
    const Error e = Error::fromStatus(st.get());
    db_.reportError(e);
    // Only a lost connection drops the handle; after any other failure the transaction stays
    // active, so the caller can still roll back.
    if (e.isConnectionLost())
        drop();
    throw e;
}

void Transaction::commitRetaining()
{
    if (!isActive())
        throw Error(QStringLiteral("Transakcja nie jest aktywna."));
    Status st;
    tra_->commitRetaining(&st);
    if (st.failed()) {
        const Error e = Error::fromStatus(st.get());
        db_.reportError(e);
        throw e;
    }
}

void Transaction::rollback()
{
    if (!isActive())
        return;
    Status st;
    tra_->rollback(&st);
    if (!st.failed()) {
        tra_ = nullptr;
        return;
    }
    const Error e = Error::fromStatus(st.get());
    db_.reportError(e);
    // The handle is dropped before the throw, so the object is inactive whatever the server
    // answered.
    drop();
    throw e;
}

void Transaction::rollbackQuietly()
{
    // The destructor relies on this; only Error is caught.
    try {
        rollback();
    } catch (const Error&) {
    }
}

} // namespace tdb
