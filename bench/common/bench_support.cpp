/*
 * Gives the benchmarks a database to run on and the means to measure it. ScratchDatabase copies a
 * template database into a private file. fillMixedRows and fillPlant load generated rows through
 * tdb with Firebird execute blocks, and movePastIds then moves the id generators past those rows.
 * Bare is a second attachment made directly through the Firebird interfaces, and it counts its own
 * prepares, executes and fetched rows. compare() ties these together: it fills the scratch file on
 * one connection, opens a tdb database and a Bare on it, and times the two loops the caller
 * builds, checking on every run that they return the same number.
 */
#include "common/bench_support.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ibase.h>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace bench {

// ok_ is true only when the directory is valid, the template was copied and the copy was made
// readable and writable by its owner. The last step lets the server write to the copy whatever
// mode the template has. Because of short-circuiting, nothing is copied when the directory is not
// valid.
ScratchDatabase::ScratchDatabase()
{
    const QString from = QStringLiteral(TANDREL_BENCH_TEMPLATE_DIR "/formy_db.fdb");
    ok_ = dir_.isValid() && QFile::copy(from, path())
        && QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Creates bench_rows with one column of each common type and fills it with rows numbered 0 to rows
// - 1 in one execute block. The create is committed on its own before the fill starts. For n = 7
// the row holds i 21, b 700000, d 1.0, n 0.07 and k 7; k repeats every 100 rows and dt every 3000.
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

// Takes each user generator named GEN_<table>_ID whose table has an ID column, finds that table's
// highest id and moves the generator to it with one gen_id step by the difference. Example:
// GEN_FORMY_ID gives the table FORMY (substring from position 5 for 12 - 7 = 5 characters); with
// max(id) 700 and the generator at 3 the step is 697, leaving it at 700. An empty table gives 0,
// so its generator is set to 0. The underscore in the LIKE pattern is escaped because a bare one
// matches any single character.
void movePastIds(tdb::Database& db)
{
    // Every generator GEN_<table>_ID of a table with an ID column is set to
    // the table's highest id, so the next row the program inserts gets a free one.
    const QString block = QStringLiteral(
        "execute block as"
        " declare g varchar(63); declare t varchar(63); declare m bigint; declare x bigint;"
        " begin"
        " for select trim(rdb$generator_name) from rdb$generators"
        "  where coalesce(rdb$system_flag, 0) = 0 and rdb$generator_name starting with 'GEN_' into :g do begin"
        "  if (g like '%\\_ID' escape '\\') then begin"
        "   t = substring(g from 5 for char_length(g) - 7);"
        "   if (exists(select 1 from rdb$relation_fields"
        "     where rdb$relation_name = :t and rdb$field_name = 'ID')) then begin"
        "    execute statement 'select coalesce(max(id), 0) from ' || t into :m;"
        "    execute statement 'select gen_id(' || g || ', ' || m || ' - gen_id(' || g || ', 0)) from rdb$database'"
        "     into :x;"
        "   end"
        "  end"
        " end"
        " end");
    tdb::Transaction tra(db);
    tra.start();
    {
        tdb::Query run(db, tra);
        run.setSql(block);
        run.exec();
    }
    tra.commit();
}

void fillPlant(tdb::Database& db, const Plant& plant)
{
    tdb::Query q(db);
    // For mould 1 the code starts 200000000001. The weights alternate 1 and 3 from the first
    // digit, so sm = 2 × 1 + 1 × 3 = 5 and the check digit is mod(10 - 5, 10) = 5, giving
    // 2000000000015.
    q.transaction().start();
    // Mould bar codes as the program makes them: EAN-13 of "20", the id in
    // ten digits and the check digit.
    q.setSql(QStringLiteral(
        "execute block as declare n integer = 1; declare code varchar(13); declare i integer;"
        " declare sm integer; begin"
        " while (n <= %1) do begin"
        "  insert into firmy (id, nazwa) values (:n, 'Przedsiębiorstwo Łódzkie ' || :n);"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %2) do begin"
        "  insert into ln_dict (id, typ, fraza) values (:n, 1, 'Fraza źródłowa ' || :n);"
        "  n = n + 1; end"
        " n = 1;"
        " while (n <= %3) do begin"
        "  code = '20' || lpad(:n, 10, '0'); sm = 0; i = 1;"
        "  while (i <= 12) do begin"
        "   sm = sm + cast(substring(code from i for 1) as integer) * (2 * mod(i + 1, 2) + 1); i = i + 1; end"
        "  code = code || mod(10 - mod(sm, 10), 10);"
        "  insert into formy (id, nazwa, kod1, kod2, nrf, nre, kopis, status, statustch, fp, m,"
        "   firmaw_id, firmap_id, firmaprod_id, lokalizacja, counter, counttch, countmode,"
        "   k_data, k_cena, k_doc, k_uwagi, barcodean, barcod) values (:n,"
        "   decode(mod(:n, 5), 0, 'Pokrywa żółta', 1, 'Obudowa łącznika', 2, 'Zaślepka źródła',"
        "    3, 'Uchwyt gałki', 'Korpus pompy ciepła') || ' nr ' || :n,"
        "   decode(mod(:n, 3), 0, 'ŻÓŁ', 1, 'ŁĄC', 'ŹRÓ') || '-' || lpad(:n, 5, '0'),"
        "   'S' || :n, 'NF' || :n, 'NE' || :n, 'Forma wtryskowa ' || :n, mod(:n, 10),"
        "   dateadd(:n minute to timestamp '2024-01-01 00:00:00'), 1, mod(:n, 7 ) / 6,"
        "   mod(:n, %1) + 1, mod(:n + 7, %1) + 1, mod(:n + 13, %1) + 1, 'Regał ' || mod(:n, 40),"
        "   :n * 100, dateadd(:n minute to timestamp '2025-01-01 00:00:00'), mod(:n, 3),"
        "   dateadd(mod(:n, 3000) day to date '2015-01-01'), :n * 10.25, 'FV ' || :n, 'Uwagi ' || :n,"
        "   :code, 'B' || :n);"
        "  insert into formy_l (idf, ids) values (:n, mod(:n, %2) + 1);"
        "  insert into formy_l (idf, ids) values (:n, mod(:n + 11, %2) + 1);"
        "  n = n + 1; end end")
                 .arg(plant.companies)
                 .arg(plant.phrases)
                 .arg(plant.moulds));
    q.exec();
    q.transaction().commit();
    q.transaction().start();
    // Event n takes its mode from mod(n, 20): of each 20, 5 are mode 0, 6 mode 1, 3 mode 2, 1 mode
    // 3, 3 mode 7 and 2 mode 8. Modes 7 and 8 get a subject that changes every 20 events, cycling
    // through mould, phrase and neither. cm is 1 only for mould subjects in the first 60 of every
    // 600 events. Example n = 15: mode 7, ps = 3 so ok = 0, gorder 5, sub 0, id_m = mod(15,
    // moulds) + 1, cm 1 and p_count 1500. Event times are 315 seconds apart.
    q.setSql(QStringLiteral(
        "execute block as"
        " declare n integer = 0; declare m integer; declare k integer; declare ok integer; declare ps integer;"
        " declare g integer; declare sub integer; declare idm integer; declare idi integer; declare cm integer;"
        " begin"
        " while (n < %1) do begin"
        "  k = mod(n, 20);"
        "  m = case when k < 5 then 0 when k < 11 then 1 when k < 14 then 2 when k < 15 then 3"
        "      when k < 18 then 7 else 8 end;"
        "  ok = case when mod(n, 3) = 0 then 0 else 1 end;"
        "  ps = case when m = 7 then mod(n, 4) when m = 8 then 2 * ok else 0 end;"
        "  if (m = 7) then ok = case when ps = 2 then 1 else 0 end;"
        "  g = case m when 0 then 5 + 35 * ok when 1 then 10 + 35 * ok when 2 then 20"
        "      when 7 then 5 + 35 * ok when 8 then 30 + 20 * ok else 0 end;"
        "  sub = case when m > 6 then mod(n / 20, 3) else 0 end;"
        "  idm = case when sub = 0 then mod(n, %2) + 1 else 0 end;"
        "  idi = case when sub = 1 then mod(n, %3) + 1 else 0 end;"
        "  cm = case when m > 6 and sub = 0 and mod(n / 60, 10) = 0 then 1 else 0 end;"
        "  insert into ev (id, mode, ok, p_status, e_typ, gorder, timea, id_m, p_podmiot, p_idi, p_cm, p_count,"
        "   name, glabel) values (:n + 1, :m, :ok, :ps, mod(:n, 4), :g,"
        "   dateadd(:n * 315 second to timestamp '2015-01-01 00:00:00'), :idm, :sub, :idi, :cm,"
        "   case when :cm = 1 then mod(:n, 3000) * 100 else 0 end, 'Zlecenie przeglądu ' || :n,"
        "   'Forma: <b>Forma nr ' || mod(:n, 700) || ' [ F' || mod(:n, 700) || ' ]</b><br>Pracownik: <b>Jan "
        "Kowalski-Wiśniewski</b><br>Awaria: Wyciek z układu chłodzenia gniazda ' || mod(:n, 8) || ', "
        "wymiana uszczelek i przegląd węży zasilających po stronie ruchomej formy<br>Zg: 2024-03-05 (wt) "
        "08:15:00<br>Rp: 2024-03-05 (wt) 09:00:00<br>Zk: 2024-03-05 (wt) 13:40:00<br>Uwagi: sprawdzić szczelność "
        "po pierwszej zmianie.<br>');"
        "  n = n + 1; end end")
                 .arg(plant.events)
                 .arg(plant.moulds)
                 .arg(plant.phrases));
    q.exec();
    q.transaction().commit();
    movePastIds(db);
}

// Attaches as SYSDBA with the WIN1250 character set and SQL dialect 3. The provider is released
// and the parameter block disposed before the final check, so both are freed even when the attach
// itself fails and check() throws.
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

// Detaches only when the attach succeeded and att is non-null; the status object is disposed in
// every case.
Bare::~Bare()
{
    if (att)
        att->detach(&st);
    st.dispose();
}

// Throws std::runtime_error with the formatted message whenever the status holds errors; the
// message is cut to fit the 512-byte buffer.
void Bare::check()
{
    if (st.getState() & Firebird::IStatus::STATE_ERRORS) {
        char buf[512];
        master->getUtilInterface()->formatStatus(buf, sizeof buf, status);
        throw std::runtime_error(buf);
    }
}

// Starts a read-committed, record-version, waiting, read-only transaction; the caller owns it and
// must commit or roll it back.
Firebird::ITransaction* Bare::startReadOnly()
{
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
                                        isc_tpb_read};
    Firebird::ITransaction* t = att->startTransaction(&st, sizeof tpb, tpb);
    check();
    return t;
}

// Checks first, so an error that ended a fetch loop throws before anything is counted. Each
// statement counts as one prepare and one execute.
void Bare::finish(Firebird::IResultSet* rs, Firebird::IMessageMetadata* meta, Firebird::IStatement* stmt)
{
    check();
    ++counts.prepares;
    ++counts.executes;
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    check();
}

// Adds the first output column of every row into a 64-bit total, reading it as a 32-bit integer at
// its offset in the message buffer, and counts the rows. The 3 passed to prepare is the SQL
// dialect. The loop stops at the first result that is not OK, whether end of data or an error, and
// finish() tells the two apart.
long long Bare::sumFirstColumn(Firebird::ITransaction* tra, const char* sql)
{
    Firebird::IStatement* stmt = att->prepare(&st, tra, 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    check();
    Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&st);
    check();
    std::vector<unsigned char> buf(out->getMessageLength(&st));
    const unsigned offset = out->getOffset(&st, 0);
    Firebird::IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, out, 0);
    check();
    long long total = 0;
    while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK) {
        int v = 0;
        std::memcpy(&v, &buf[offset], sizeof v);
        total += v;
        ++counts.rows;
    }
    finish(rs, out, stmt);
    return total;
}

// Returns every row as doubles, one per column; if any column is not DOUBLE PRECISION it throws
// before the cursor opens. Each row starts as zeros, and a value is copied only when its 16-bit
// null indicator is 0, so a null reads as 0.0.
std::vector<std::vector<double>> Bare::doubleRows(Firebird::ITransaction* tra, const char* sql)
{
    Firebird::IStatement* stmt = att->prepare(&st, tra, 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    check();
    Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&st);
    check();
    const unsigned n = out->getCount(&st);
    std::vector<unsigned> offsets(n), nulls(n);
    for (unsigned i = 0; i < n; ++i) {
        if (out->getType(&st, i) != SQL_DOUBLE)
            throw std::runtime_error("doubleRows: a column is not DOUBLE PRECISION");
        offsets[i] = out->getOffset(&st, i);
        nulls[i] = out->getNullOffset(&st, i);
    }
    std::vector<unsigned char> buf(out->getMessageLength(&st));
    Firebird::IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, out, 0);
    check();
    std::vector<std::vector<double>> rows;
    while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK) {
        std::vector<double>& row = rows.emplace_back(n, 0.0);
        for (unsigned i = 0; i < n; ++i) {
            short isNull = 0;
            std::memcpy(&isNull, &buf[nulls[i]], sizeof isNull);
            if (!isNull)
                std::memcpy(&row[i], &buf[offsets[i]], sizeof(double));
        }
        ++counts.rows;
    }
    finish(rs, out, stmt);
    return rows;
}

// Runs sql in a read-only transaction of its own and returns the number of rows without reading
// any value. It counts the same way finish() does and commits the transaction at the end.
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
    ++counts.prepares;
    ++counts.executes;
    counts.rows += quint64(n);
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    tra->commit(&st);
    check();
    return n;
}

// Reads the size from the first program argument. With no argument it returns fallback; with one
// that is not a whole number of at least 1, such as "abc" or "0", it prints a message and returns
// 0, which callers take as failure.
int sizeArgument(int fallback)
{
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return fallback;
    bool ok = false;
    const int n = args[1].toInt(&ok);
    if (ok && n >= 1)
        return n;
    std::fprintf(stderr, "the size must be a whole number from 1 on, not \"%s\"\n", qPrintable(args[1]));
    return 0;
}

namespace detail {

// Chooses the offscreen platform only when QT_QPA_PLATFORM is unset or empty, keeping any value
// the user set. Qt reads the variable when the application object is built, so this must run
// before that.
OffscreenPlatform::OffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// size goes in as the fallback and comes out as the value to use; false means the argument was bad
// and a message has already been printed.
bool takeSize(int& size)
{
    size = sizeArgument(size);
    return size != 0;
}

} // namespace detail

// The second field of /proc/self/statm is the resident size in pages, so it is multiplied by the
// page size. Returns 0 when the file cannot be read.
long long residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

namespace {
// Peak resident memory (VmHWM) in bytes; resetPeak() brings it down to the current size.
long long peakResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// On Linux, writing 5 to clear_refs resets the process's peak resident size. Returns false when
// the file cannot be opened or written, and the caller then compares current sizes instead.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Statements of one run of f: on db when given, else on the bare attachment.
tdb::StatementCounts counted(tdb::Database* db, Bare& bare, const std::function<long long()>& f)
{
    // Counting is switched on only around f, so other statements on db are not counted. For the
    // bare attachment the counts are differences of its running totals.
    if (db) {
        db->setCountStatements(true);
        f();
        const tdb::StatementCounts c = db->statementCounts();
        db->setCountStatements(false);
        return c;
    }
    const tdb::StatementCounts before = bare.counts;
    f();
    return {bare.counts.prepares - before.prepares, bare.counts.executes - before.executes,
            bare.counts.rows - before.rows};
}

struct Spread {
    double median, min, max;
};

// Takes the vector by value so sorting leaves the caller's copy untouched; v must not be empty.
// For an even size the median is the upper middle: {3, 1, 2, 4} sorts to 1, 2, 3, 4 and gives 3.
Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void printSpread(const char* name, const Spread& s)
{
    // Percentages are relative to the median: median 10, min 9 and max 12 print -10%..+20%.
    std::printf("%s: median %.1f ms, min..max %.1f..%.1f ms (%+.0f%%..%+.0f%%)\n", name, s.median, s.min, s.max,
                100.0 * (s.min / s.median - 1.0), 100.0 * (s.max / s.median - 1.0));
}

// Processor time of the whole process (every thread, user and system) in ms.
double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Sums the seconds and microseconds of user and system time separately, then converts each sum
    // to milliseconds.
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3
        + (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

struct Timed {
    double wallMs, cpuMs;
    long long result;
};

// Wall time and processor time both bracket only the call of f. f's result is kept so compare()
// can check it.
Timed timed(const std::function<long long()>& f)
{
    const double cpu = processCpuMs();
    QElapsedTimer t;
    t.start();
    const long long result = f();
    return {double(t.nsecsElapsed()) / 1e6, processCpuMs() - cpu, result};
}
} // namespace

// Returns a process exit code: 0 after printing the figures, 1 when there is no template, the
// loops disagree or anything throws. fill runs on its own attachment, which is closed before db
// and bare connect. floor and layer each run once untimed, then both run runs times in turn. The
// printed ratio is the layer's median wall time over the floor's, so 1.5 means the layer took half
// as long again.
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
        // The first runs also warm the caches.
        const long long floorResult = l.floor();
        const long long residentBefore = residentBytes();
        // The peak is reset just before the layer's first run, so the growth is that run's highest
        // resident size above the size before it. If the reset fails, only the size after the run
        // is compared.
        const bool peak = resetPeak();
        const long long layerResult = l.layer();
        const long long growth = (peak ? peakResidentBytes() : residentBytes()) - residentBefore;
        if (floorResult != layerResult) {
            std::fprintf(stderr, "the two loops disagree\n");
            return 1;
        }
        std::printf("resident memory growth of the %s's first run: %s%.1f MB\n", layerName, peak ? "peak " : "",
                    double(growth) / (1024.0 * 1024.0));
        // Interleaved, so both see the same cache and machine load; every run
        // must give the first runs' result, or it timed other work.
        std::vector<double> floorMs, layerMs, floorCpu, layerCpu;
        for (int i = 0; i < runs; ++i) {
            const Timed a = timed(l.floor);
            const Timed b = timed(l.layer);
            if (a.result != floorResult || b.result != layerResult) {
                std::fprintf(stderr, "run %d disagrees with the first: %s %lld, %s %lld (first %lld)\n", i + 1,
                             floorName, a.result, layerName, b.result, floorResult);
                return 1;
            }
            floorMs.push_back(a.wallMs);
            floorCpu.push_back(a.cpuMs);
            layerMs.push_back(b.wallMs);
            layerCpu.push_back(b.cpuMs);
        }
        const Spread f = spread(floorMs), m = spread(layerMs);
        std::printf("runs %d\n", runs);
        // Statements are counted after the timed runs, so turning counting on cannot change the
        // times. Without layerDb no counts are printed; a null floorDb means the floor is counted
        // on the bare attachment.
        if (l.layerDb) {
            const tdb::StatementCounts lc = counted(l.layerDb, bare, l.layer);
            const tdb::StatementCounts fc = counted(l.floorDb, bare, l.floor);
            std::printf("statements %s %llu, %s %llu (prepares %llu, %llu; rows fetched %llu, %llu)\n", layerName,
                        lc.executes, floorName, fc.executes, lc.prepares, fc.prepares, lc.rows, fc.rows);
        }
        printSpread(floorName, f);
        printSpread(layerName, m);
        // Processor time does not count the waits of a busy machine.
        const double fc = spread(floorCpu).median, mc = spread(layerCpu).median;
        // The ratio is printed as 0 when the floor's median processor time is 0, instead of
        // dividing by it.
        std::printf("processor time: %s median %.1f ms, %s median %.1f ms, ratio %.2f\n", floorName, fc, layerName,
                    mc, fc > 0 ? mc / fc : 0.0);
        std::printf("ratio %s = %.2f\n", ratioName, m.median / f.median);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace bench
