// 10,000 GetInteger calls against the same reads on a statement prepared once
// by a bare OO-API loop (each call: start a read-only transaction, open the
// cursor with the id, fetch the row, close, end the transaction), on an
// embedded database.
#include "common/bench_support.h"

#include "framework/util/vsys.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// With kIds ids, each id is read kCalls / kIds = 10 times per run.
constexpr int kCalls = 10000;
constexpr int kRuns = 15;
constexpr int kIds = 1000;

// Row n gets i = 2n, so one run of either loop sums 10 * 2 * (1 + ... + 1000) = 10 * 1,001,000 =
// 10,010,000.
void fill(tdb::Database& db)
{
    tdb::Query q(db);
    Vsys->myFib.CommandSQL(q, "create table bench_t (id integer not null primary key, i integer)");
    Vsys->myFib.CommandSQL(q, QStringLiteral("execute block as declare n integer = 1; begin while (n <= %1) do begin"
                                             " insert into bench_t values (:n, :n * 2); n = n + 1; end end").arg(kIds));
}

// The statement the helper builds, prepared once.
class BareReader {
public:
    // The statement is prepared once in its own read-only transaction, dialect 3 and a zero length
    // for a zero-terminated string, and the transaction is committed before the metadata is read.
    explicit BareReader(bench::Bare& bare) : bare_(bare)
    {
        Firebird::ITransaction* tra = bare.startReadOnly();
        stmt_ = bare.att->prepare(&bare.st, tra, 0, "select id, i from bench_t where id = ? ", 3,
                                  Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        bare.check();
        tra->commit(&bare.st);
        bare.check();
        in_ = stmt_->getInputMetadata(&bare.st);
        out_ = stmt_->getOutputMetadata(&bare.st);
        bare.check();
        // The buffers and offsets are fixed by the prepared statement, so loop only copies the id
        // in and the value out: parameter 0 and its null indicator, output column 1, the i column.
        inBuf_.resize(in_->getMessageLength(&bare.st));
        outBuf_.resize(out_->getMessageLength(&bare.st));
        idOffset_ = in_->getOffset(&bare.st, 0);
        idNull_ = in_->getNullOffset(&bare.st, 0);
        valueOffset_ = out_->getOffset(&bare.st, 1);
        bare.check();
    }
    ~BareReader()
    {
        in_->release();
        out_->release();
        stmt_->free(&bare_.st);
    }

    // Each call repeats the helper's per-call work: its own read-only transaction, bind, open, at
    // most one fetch, close and rollback.
    long long loop()
    {
        long long sum = 0;
        for (int c = 0; c < kCalls; ++c) {
            Firebird::ITransaction* tra = bare_.startReadOnly();
            const int id = 1 + c % kIds;
            std::memcpy(inBuf_.data() + idOffset_, &id, sizeof id);
            // A zero null indicator marks the id as not null; it is cleared on every call.
            std::memset(inBuf_.data() + idNull_, 0, sizeof(short));
            Firebird::IResultSet* rs = stmt_->openCursor(&bare_.st, tra, in_, inBuf_.data(), out_, 0);
            bare_.check();
            // A missing id adds nothing to the sum.
            if (rs->fetchNext(&bare_.st, outBuf_.data()) == Firebird::IStatus::RESULT_OK) {
                int v = 0;
                std::memcpy(&v, outBuf_.data() + valueOffset_, sizeof v);
                sum += v;
            }
            rs->close(&bare_.st);
            tra->rollback(&bare_.st);
            bare_.check();
        }
        return sum;
    }

private:
    bench::Bare& bare_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    std::vector<unsigned char> inBuf_, outBuf_;
    unsigned idOffset_ = 0, idNull_ = 0, valueOffset_ = 0;
};

// Each call passes the id, the table and the column; the transaction the query holds is rolled
// back once, after all calls.
long long helperLoop(tdb::Query& q)
{
    long long sum = 0;
    for (int c = 0; c < kCalls; ++c)
        sum += Vsys->myFib.GetInteger(q, 1 + c % kIds, "bench_t", "i");
    q.transaction().rollbackQuietly();
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    // No count pointer is passed, so kCalls and kIds stay fixed.
    const bench::Start<QCoreApplication> start(argc, argv);   // no windows: no display needed
    std::printf("GetInteger calls %d\n", kCalls);
    return bench::compare("helpers", kRuns, fill, [](tdb::Database& db, bench::Bare& bare) {
        // Held by shared pointers so the copied lambdas keep the query and the prepared statement
        // alive as long as the loops.
        auto q = std::make_shared<tdb::Query>(db);
        auto reader = std::make_shared<BareReader>(bare);
        return bench::Loops{[reader] { return reader->loop(); }, [q] { return helperLoop(*q); }};
    }, "prepared once", "helpers");
}
