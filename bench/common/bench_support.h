#pragma once
// Shared by the benchmarks: a fresh copy of the main database, bare OO-API
// helpers for the floor loops, and the median of timed runs.
#include "platform/db/database.h"

#include <firebird/Interface.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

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

// The shared plant: `companies` companies, `phrases` index phrases (two on
// every mould), `moulds` production moulds and `events` events from 2015 on,
// one every 315 seconds (ten years at a million): failures, services,
// reviews, technical states, orders and formal activities with their
// statuses and gorder as the writers give them, labels of about 300
// characters; orders and activities spread over the three subjects (mould,
// index group, general), a tenth of them under the counter rule.
struct Plant {
    int moulds = 10000;
    int events = 1000000;
    int companies = 60;
    int phrases = 40;
};
// Mould bar codes are the program's (Ean13Create of the id); the generators
// are moved past the filled ids, so the plant takes the program's writes.
void fillPlant(tdb::Database& db, const Plant& plant);
// Each generator GEN_<table>_ID set to the highest id of its table.
void movePastIds(tdb::Database& db);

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
    // A SELECT in transaction tra, every row fetched; the sum of its first
    // column (an INTEGER).
    long long sumFirstColumn(Firebird::ITransaction* tra, const char* sql);
    // A SELECT of DOUBLE PRECISION columns only in transaction tra: every
    // row, NULL as 0.
    std::vector<std::vector<double>> doubleRows(Firebird::ITransaction* tra, const char* sql);
    // After a cursor's last row: counts the statement, closes and frees it.
    void finish(Firebird::IResultSet* rs, Firebird::IMessageMetadata* meta, Firebird::IStatement* stmt);
    // What this attachment ran; a floor loop of its own adds its statements here.
    tdb::StatementCounts counts;
};

// The size a benchmark was asked for: its first argument, else `fallback`;
// 0 (after a message) when the argument is not a whole number from 1 on.
int sizeArgument(int fallback);

namespace detail {
// Sets QT_QPA_PLATFORM to offscreen unless it names a platform already.
struct OffscreenPlatform {
    OffscreenPlatform();
};
// sizeArgument(size) written to size; false when it is 0.
bool takeSize(int& size);
} // namespace detail

// The opening of every benchmark's main: the offscreen platform unless
// QT_QPA_PLATFORM names one, then the application App (QApplication or
// QCoreApplication); where `size` is given, the size the first argument asks
// for, *size without one, is written to it. ok() is false after a message
// when the argument is no whole number from 1 on.
template <class App>
class Start {
public:
    Start(int& argc, char** argv, int* size = nullptr) : app_(argc, argv), ok_(!size || detail::takeSize(*size)) {}
    bool ok() const { return ok_; }

private:
    detail::OffscreenPlatform platform_;
    App app_;
    bool ok_;
};

// Resident memory of the process in bytes.
long long residentBytes();

// The whole comparison: a fresh database filled through an attachment of its
// own, then `runs` interleaved timings of the floor and the layer loop on fresh
// attachments; prints both medians with their min..max, the medians of the
// process's processor time (which a busy machine's waits do not inflate) and
// "ratio NAME = X" last. Before the timings it prints the peak resident-memory
// growth of the layer's first run; after them the statements of one more run
// of each side, counted on floorDb and layerDb (the bare attachment where
// floorDb is null). Returns the exit code.
struct Loops {
    std::function<long long()> floor;   // results of both loops must agree, in every run
    std::function<long long()> layer;
    tdb::Database* layerDb = nullptr;   // no counts without it
    tdb::Database* floorDb = nullptr;
};
int compare(const char* ratioName, int runs, const std::function<void(tdb::Database&)>& fill,
            const std::function<Loops(tdb::Database& db, Bare& bare)>& loops, const char* floorName = "bare OO API",
            const char* layerName = "layer");

} // namespace bench
