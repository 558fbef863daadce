#pragma once
// Shared by the benchmarks: a fresh copy of the main database, bare OO-API
// helpers for the floor loops, and the median of timed runs.
#include "platform/db/database.h"

#include <firebird/Interface.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace bench {

// Copies the main database template into a temporary folder.
class ScratchDatabase {
public:
    ScratchDatabase();
    bool ok() const { return ok_; }
    QString path() const { return dir_.filePath("formy_db.fdb"); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// Table bench_rows: rows of 10 mixed columns (integers, double, numeric,
// Polish varchar, char, timestamp, date, smallint), id 0 .. rows-1.
void fillMixedRows(tdb::Database& db, int rows);

// The bare OO API: throws std::runtime_error on any failure.
struct Bare {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IStatus* status = master->getStatus();
    Firebird::CheckStatusWrapper st{status};
    Firebird::IAttachment* att = nullptr;

    explicit Bare(const QString& path);
    ~Bare();
    void check();
    // Read committed, read-only, wait: the transaction the layer's readers use.
    Firebird::ITransaction* startReadOnly();
    // A SELECT without parameters, every row fetched into one reused buffer
    // in a read-only transaction of its own; the number of rows.
    long long fetchAll(const char* sql);
};

// The whole comparison: a fresh database filled through an attachment of its
// own, then `runs` interleaved timings of the floor and the layer loop on fresh
// attachments; prints both medians with their min..max and "ratio NAME = X"
// last. Returns the exit code.
struct Loops {
    std::function<long long()> floor;   // results of both loops must agree
    std::function<long long()> layer;
};
int compare(const char* ratioName, int runs, const std::function<void(tdb::Database&)>& fill,
            const std::function<Loops(tdb::Database& db, Bare& bare)>& loops, const char* floorName = "bare OO API",
            const char* layerName = "layer");

} // namespace bench
