#pragma once
// One attachment to a Firebird database: embedded by a plain file path
// (in-process engine, no server), or over TCP by "host:path" or
// "host/port:path". A plain path the engine may not open (a file a server
// on this computer holds, or one on a network mount) goes on to the client's
// remote providers, which check the password. The connection character set
// is WIN1250; the SQL dialect is chosen per attachment. A Database outlives
// the transactions, queries and data sets made on it.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace Firebird { class IAttachment; }

namespace tdb {

class Error;

// Statements run on one attachment: prepares, executes (a cursor opened or a
// statement run) and rows fetched from cursors.
struct StatementCounts {
    quint64 prepares = 0;
    quint64 executes = 0;
    quint64 rows = 0;
};

struct ConnectParams {
    QString database;            // path, "host:path" or "host/port:path"
    QString user{};              // optional; the embedded engine checks no password
    QString password{};          // optional
    int dialect = 3;
    QString charset = QStringLiteral("WIN1250");
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Throws tdb::Error, also once the client has shut down (client.h).
    void connect(const ConnectParams& params);
    void disconnect();                           // never throws
    bool isConnected() const { return att_ != nullptr; }

    // Works on an attachment that another part of the process owns (the host's
    // connection handed to the library); disconnect() then only forgets it.
    void adopt(Firebird::IAttachment* attachment, int dialect);

    Firebird::IAttachment* attachment() const { return att_; }
    int dialect() const { return params_.dialect; }
    // The dialect of the next connect made with params() (an attachment in use keeps its own).
    void setDialect(int dialect) { params_.dialect = dialect; }
    const ConnectParams& params() const { return params_; }

    // Lost connection: set by reportError() when an error says the link is
    // gone; cleared by a successful reconnect().
    bool connectionLost() const { return lost_; }
    // Drops the old attachment (without talking to the server) and attaches again.
    void reconnect();
    // When set, a transaction start that finds the connection lost reconnects once and retries.
    void setAutoReconnect(bool on) { autoReconnect_ = on; }
    bool autoReconnect() const { return autoReconnect_; }

    // Called with every error the layer raises on this attachment.
    void reportError(const Error& e);
    // Notified once when the connection is found lost.
    void setLostHandler(std::function<void()> handler) { lostHandler_ = std::move(handler); }

    // Increases when an attachment is made or given up: the handles of an older
    // one are gone with it (the client freed them), so they are forgotten.
    quint64 generation() const { return generation_; }

    // True when the server still answers.
    bool ping();

    // Pages the database file has allocated and its page size, from the
    // attachment's info. Throws tdb::Error, also when not connected.
    struct PageInfo {
        quint64 allocated = 0;
        quint64 pageSize = 0;
        quint64 bytes() const { return allocated * pageSize; }
    };
    PageInfo pageInfo();

    // Runs once before this attachment is given up (disconnect, reconnect,
    // connect or adopt of another, destruction), while its handles still work:
    // a cache of prepared statements lets them go here.
    void atRelease(std::function<void()> once) { releaseHooks_.push_back(std::move(once)); }

    // The statement counter, off until switched on; switching it on starts
    // from zero, switching it off keeps the counts for reading.
    void setCountStatements(bool on)
    {
        if (on)
            counts_ = StatementCounts();
        counting_ = on;
    }
    bool countStatements() const { return counting_; }
    const StatementCounts& statementCounts() const { return counts_; }
    // Called by the statements of this attachment.
    void countPrepare() { if (counting_) ++counts_.prepares; }
    void countExecute() { if (counting_) ++counts_.executes; }
    void countRow() { if (counting_) ++counts_.rows; }

private:
    void release();
    void runReleaseHooks();

    Firebird::IAttachment* att_ = nullptr;
    bool owned_ = false;
    bool lost_ = false;
    bool autoReconnect_ = false;
    quint64 generation_ = 0;
    ConnectParams params_;
    std::function<void()> lostHandler_;
    std::vector<std::function<void()>> releaseHooks_;
    bool counting_ = false;
    StatementCounts counts_;
};

} // namespace tdb
