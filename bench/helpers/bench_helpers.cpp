// 10,000 GetInteger calls against the same statement run by a bare OO-API
// loop (start, prepare, execute, commit each time) on an embedded database.
#include "common/bench_support.h"

#include "framework/util/vsys.h"
#include "platform/db/database.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCalls = 10000;
constexpr int kRuns = 5;
constexpr int kIds = 1000;

void fill(tdb::Database& db)
{
    tdb::Query q(db);
    Vsys->myFib.CommandSQL(q, "create table bench_t (id integer not null primary key, i integer)");
    Vsys->myFib.CommandSQL(q, QStringLiteral("execute block as declare n integer = 1; begin while (n <= %1) do begin"
                                             " insert into bench_t values (:n, :n * 2); n = n + 1; end end").arg(kIds));
}

long long bareLoop(bench::Bare& bare)
{
    const char* sql = "select id, i from bench_t where id = ? ";
    long long sum = 0;
    for (int c = 0; c < kCalls; ++c) {
        Firebird::ITransaction* tra = bare.startReadOnly();
        Firebird::IStatement* stmt = bare.att->prepare(&bare.st, tra, 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        bare.check();
        Firebird::IMessageMetadata* in = stmt->getInputMetadata(&bare.st);
        Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&bare.st);
        bare.check();
        std::vector<unsigned char> inBuf(in->getMessageLength(&bare.st)), outBuf(out->getMessageLength(&bare.st));
        const int id = 1 + c % kIds;
        std::memcpy(inBuf.data() + in->getOffset(&bare.st, 0), &id, sizeof id);
        std::memset(inBuf.data() + in->getNullOffset(&bare.st, 0), 0, sizeof(short));
        stmt->execute(&bare.st, tra, in, inBuf.data(), out, outBuf.data());
        bare.check();
        int v = 0;
        std::memcpy(&v, outBuf.data() + out->getOffset(&bare.st, 1), sizeof v);
        sum += v;
        in->release();
        out->release();
        stmt->free(&bare.st);
        tra->commit(&bare.st);
        bare.check();
    }
    return sum;
}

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
    QApplication app(argc, argv);
    std::printf("GetInteger calls %d\n", kCalls);
    return bench::compare("helpers", kRuns, fill, [](tdb::Database& db, bench::Bare& bare) {
        auto q = std::make_shared<tdb::Query>(db);
        return bench::Loops{[&bare] { return bareLoop(bare); }, [q] { return helperLoop(*q); }};
    });
}
