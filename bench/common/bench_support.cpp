#include "common/bench_support.h"

#include "platform/db/query.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ibase.h>
#include <stdexcept>
#include <vector>

namespace bench {

ScratchDatabase::ScratchDatabase()
{
    const QString from = QStringLiteral(TANDREL_BENCH_TEMPLATE_DIR "/formy_db.fdb");
    ok_ = dir_.isValid() && QFile::copy(from, path())
        && QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void fillMixedRows(tdb::Database& db, int rows)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql("create table bench_rows (id integer not null primary key, i integer, b bigint, d double precision,"
             " n numeric(15,2), s varchar(50), c char(10), ts timestamp, dt date, k smallint)");
    q.exec();
    q.transaction().commit();
    q.transaction().start();
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " while (n < %1) do begin"
        "  insert into bench_rows values (:n, :n * 3, :n * 100000, :n / 7.0, :n / 100.0,"
        "   'Wiersz łódź ' || :n, 'żółw', dateadd(:n second to timestamp '2024-01-01 00:00:00'),"
        "   dateadd(mod(:n, 3000) day to date '2020-01-01'), mod(:n, 100));"
        "  n = n + 1; end end").arg(rows));
    q.exec();
    q.transaction().commit();
}

Bare::Bare(const QString& path)
{
    Firebird::IUtil* util = master->getUtilInterface();
    Firebird::IXpbBuilder* dpb = util->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1250");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    check();
    Firebird::IProvider* prov = master->getDispatcher();
    const QByteArray name = path.toUtf8();
    att = prov->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    prov->release();
    dpb->dispose();
    check();
}

Bare::~Bare()
{
    if (att)
        att->detach(&st);
    st.dispose();
}

void Bare::check()
{
    if (st.getState() & Firebird::IStatus::STATE_ERRORS) {
        char buf[512];
        master->getUtilInterface()->formatStatus(buf, sizeof buf, status);
        throw std::runtime_error(buf);
    }
}

Firebird::ITransaction* Bare::startReadOnly()
{
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
                                        isc_tpb_read};
    Firebird::ITransaction* t = att->startTransaction(&st, sizeof tpb, tpb);
    check();
    return t;
}

long long Bare::fetchAll(const char* sql)
{
    Firebird::ITransaction* tra = startReadOnly();
    Firebird::IStatement* stmt = att->prepare(&st, tra, 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    check();
    Firebird::IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    check();
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    Firebird::IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    check();
    long long n = 0;
    while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK)
        ++n;
    check();
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    tra->commit(&st);
    check();
    return n;
}

namespace {
struct Spread {
    double median, min, max;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void printSpread(const char* name, const Spread& s)
{
    std::printf("%s: median %.1f ms, min..max %.1f..%.1f ms (%+.0f%%..%+.0f%%)\n", name, s.median, s.min, s.max,
                100.0 * (s.min / s.median - 1.0), 100.0 * (s.max / s.median - 1.0));
}

double timedMs(const std::function<long long()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int compare(const char* ratioName, int runs, const std::function<void(tdb::Database&)>& fill,
            const std::function<Loops(tdb::Database& db, Bare& bare)>& loops, const char* floorName,
            const char* layerName)
{
    ScratchDatabase scratch;
    if (!scratch.ok()) {
        std::fprintf(stderr, "no database template\n");
        return 1;
    }
    try {
        tdb::ConnectParams p;
        p.database = scratch.path();
        p.user = "SYSDBA";
        {
            tdb::Database filler;   // both measured attachments start fresh
            filler.connect(p);
            fill(filler);
        }
        tdb::Database db;
        db.connect(p);
        Bare bare(scratch.path());
        const Loops l = loops(db, bare);
        if (l.floor() != l.layer()) { // also warms the caches
            std::fprintf(stderr, "the two loops disagree\n");
            return 1;
        }
        // Interleaved, so both see the same cache and machine load.
        std::vector<double> floorMs, layerMs;
        for (int i = 0; i < runs; ++i) {
            floorMs.push_back(timedMs(l.floor));
            layerMs.push_back(timedMs(l.layer));
        }
        const Spread f = spread(floorMs), m = spread(layerMs);
        std::printf("runs %d\n", runs);
        printSpread(floorName, f);
        printSpread(layerName, m);
        std::printf("ratio %s = %.2f\n", ratioName, m.median / f.median);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace bench
