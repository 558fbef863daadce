#include "app/statistics/utd_hd.h"

#include "app/shell/wfdm.h"
#include "app/statistics/statlist_queries.h"
#include "app/statistics/ustatystyki_data.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <functional>

TR_HD* const R_HD = new TR_HD;

namespace {

constexpr double kOneSecond = 1.0 / 86400.0;

// The target on the mould column of the table read (alias H or R): a join
// and a condition, as the lists have them.
struct TargetSql {
    QString join;
    QString where;
};

TargetSql targetSql(uint8_t target, const QString& alias)
{
    const QString join = statlists::targetJoin(alias, target), where = statlists::targetLine(alias, target);
    return {join.isEmpty() ? join : QStringLiteral(" ") + join, where.isEmpty() ? where : QStringLiteral(" ") + where};
}

void bindTarget(tdb::Query& q, uint8_t target, int select_id)
{
    if (target == 0)
        q.setParam(QStringLiteral("idm"), select_id);
    else if (target == 1)
        q.setParam(QStringLiteral("ids"), select_id);
}

// How a window's rows are split: not at all, by month, by day of the time.
enum class Split { None, Month, Day };

QString splitKey(Split s, const QString& time)
{
    switch (s) {
    case Split::Month: return QStringLiteral("extract(month from %1)").arg(time);
    case Split::Day: return QStringLiteral("extract(day from %1)").arg(time);
    default: return QStringLiteral("0");
    }
}

// Each month's and day's window ends at 23:59:59 of its last day: a time
// within that last second belongs to none of the split windows.
QString splitEnds(Split s, const QString& time)
{
    switch (s) {
    case Split::Month:
        return QStringLiteral(" and (cast(%1 as time) <= time '23:59:59' or extract(day from dateadd(1 day to %1)) <> 1)")
            .arg(time);
    case Split::Day: return QStringLiteral(" and cast(%1 as time) <= time '23:59:59'").arg(time);
    default: return QString();
    }
}

// The event counters as the engine gives them: one row per key (the
// period, or the calendar month of a whole window), mode, outcome, weight
// and status, with its count, sums and maxima. Columns after the keys, in
// the order addGroup() reads them.
const char* const kEventGroups =
    "H.mode, H.ok, H.a_waga, H.p_status, count(*), sum(H.godzinp), sum(H.downtime), sum(H.kosztc), sum(H.koszt),"
    " max(H.godzinp), max(H.koszt)";

// A maximum as the pages show it: none below or at 0.
double positive(double v) { return v > 0 ? v : 0; }

// The maxima of the failures (kind 0) and the exploitation events (kind 1):
// each value and the earliest calendar month (year * 12 + month - 1)
// reaching it.
struct Maxima {
    struct Held {
        double value = 0;
        int month = 0;
        void take(double v, int at)
        {
            if (v > value || (v == value && v > 0 && at < month)) {
                value = v;
                month = at;
            }
        }
    };
    Held rg[2], koszt[2];
};

// One group row into h from column c on: a NULL mode is a failure and a
// NULL status a planned order, a NULL outcome or weight neither, NULL hours
// and costs nothing; month is the group's calendar month for mx.
void addGroup(tdb::Query& q, int c, TSStatystyki& h, Maxima* mx, int month)
{
    const int mode = q.field(c).asInt();   // NULL reads 0
    const auto orNone = [&q](int col) { return q.field(col).isNull() ? -1 : q.field(col).asInt(); };
    const int ok = orNone(c + 1), weight = orNone(c + 2);
    const int status = q.field(c + 3).asInt();   // NULL reads 0
    const int n = q.field(c + 4).asInt();
    const double rg = q.field(c + 5).asDouble(), down = q.field(c + 6).asDouble(),
                 wait = q.field(c + 7).asDouble(), koszt = q.field(c + 8).asDouble();
    const double maxRg = q.field(c + 9).asDouble(), maxKoszt = q.field(c + 10).asDouble();
    h.records += n;
    // The count by outcome and the maxima of a failure or exploitation group.
    const auto counted = [&](int kind, int& all, int& finished, int& unfinished, double& maxRgOf, double& maxKosztOf) {
        all += n;
        if (ok == 1)
            finished += n;
        else if (ok == 0)
            unfinished += n;
        maxRgOf = std::max(maxRgOf, positive(maxRg));
        maxKosztOf = std::max(maxKosztOf, positive(maxKoszt));
        if (mx) {
            mx->rg[kind].take(maxRg, month);
            mx->koszt[kind].take(maxKoszt, month);
        }
    };
    switch (mode) {
    case 0:
        counted(0, h.awarii, h.awarii_ok, h.awarii_nok, h.awarie_max_rg, h.awarie_max_koszt);
        switch (weight) {
        case 0: h.awarii_p0 += n; break;
        case 1: h.awarii_p1 += n; break;
        case 2: h.awarii_p2 += n; break;
        case 3: h.awarii_p3 += n; break;
        default: break;
        }
        h.awarie_rg += rg;
        h.downtime_rg += down;
        h.wait_rg += wait;
        h.awarie_koszt += koszt;
        break;
    case 1:
        counted(1, h.exploatacji, h.exploatacji_ok, h.exploatacji_nok, h.exp_max_rg, h.exp_max_koszt);
        h.exp_rg += rg;
        h.exp_koszt += koszt;
        break;
    case 2: h.ostrzezen += n; break;
    case 3: h.zgloszen += n; break;
    case 7:
        if (status == 0)
            h.zadan_p += n;
        else if (status == 1)
            h.zadan_r += n;
        else if (status == 2) {
            h.zadan_ok += n;
            h.zadania_ok_rg += rg;
            h.zadania_ok_koszt += koszt;
        }
        break;
    case 8:
    case 9:
    case 10: {
        int* planned = mode == 8 ? &h.zadan_fp_p : mode == 9 ? &h.zadan_n_p : &h.zadan_o_p;
        int* done = mode == 8 ? &h.zadan_fp_ok : mode == 9 ? &h.zadan_n_ok : &h.zadan_o_ok;
        if (status == 0)
            *planned += n;
        else if (status == 2)
            *done += n;
        break;
    }
    default: break;
    }
}

struct Sum {
    double ile = 0;
    double wartosc = 0;
};

// One sum of issues; bind sets the parameters besides the window.
Sum issuesSum(tdb::DataSet& ds, const QString& sql, const std::function<void(tdb::Query&)>& bind, double day,
              double day2)
{
    ds.setSql(sql);
    bind(ds.query());
    ds.query().setDays(QStringLiteral("day"), day);
    ds.query().setDays(QStringLiteral("day2"), day2);
    ds.open(1);
    Sum s;
    if (ds.rowCount() > 0) {
        s.ile = ds.field(0, 0).asDouble();
        s.wartosc = ds.field(0, 1).asDouble();
    }
    ds.close();
    return s;
}

void bindWindow(tdb::Query& q, double day, double day2)
{
    q.setDays(QStringLiteral("day"), day);
    q.setDays(QStringLiteral("day2"), day2);
}

// The names of the maxima: the earliest event (time, then id) holding each,
// numbered by the engine so that only those holders come back, each row
// marked with the maxima it is the first holder of. Only the calendar months
// where each maximum was first reached are read: the earliest holder lies in
// that month.
void namesOf(tdb::DataSet& ds, const TargetSql& ev, uint8_t target, int select_id, double day, double day2,
             const Maxima& mx, TSStatystyki& w)
{
    std::vector<int> months;
    for (const Maxima::Held* m : {&mx.rg[0], &mx.koszt[0], &mx.rg[1], &mx.koszt[1]})
        if (m->value > 0 && std::find(months.begin(), months.end(), m->month) == months.end())
            months.push_back(m->month);
    if (months.empty())
        return;
    tdb::Query& q = ds.query();
    QStringList ranges;
    for (size_t i = 0; i < months.size(); ++i)
        ranges << QStringLiteral("H.timea >= :f%1 and H.timea <= :t%1").arg(i);
    ds.setSql(QStringLiteral(
                 "select m, iif(hrg = 1 and nrg = 1, 1, 0), iif(hk = 1 and nk = 1, 1, 0), name"
                 " from (select m, hrg, hk, name,"
                 " row_number() over (partition by m, hrg order by timea, id) as nrg,"
                 " row_number() over (partition by m, hk order by timea, id) as nk"
                 " from (select coalesce(H.mode, 0) as m, H.name, H.timea, H.id,"
                 " iif(H.godzinp = iif(coalesce(H.mode, 0) = 0, cast(:arg as double precision),"
                 " cast(:erg as double precision)), 1, 0) as hrg,"
                 " iif(H.koszt = iif(coalesce(H.mode, 0) = 0, cast(:ak as double precision),"
                 " cast(:ek as double precision)), 1, 0) as hk from EV H")
             + ev.join + QStringLiteral(" where H.id + 0 > 0") + ev.where + QStringLiteral(" and (")
             + ranges.join(QStringLiteral(" or "))
             + QStringLiteral(") and ((coalesce(H.mode, 0) = 0 and (H.godzinp = :arg or H.koszt = :ak))"
                              " or (H.mode = 1 and (H.godzinp = :erg or H.koszt = :ek))))"
                              ") where (hrg = 1 and nrg = 1) or (hk = 1 and nk = 1)"));
    bindTarget(q, target, select_id);
    // Each month within the window; its next midnight may be read too, as no
    // earliest holder lies there.
    for (size_t i = 0; i < months.size(); ++i) {
        const QDate first(months[i] / 12, months[i] % 12 + 1, 1);
        q.setDays(QStringLiteral("f%1").arg(i), std::max(day, tdb::daysFromDate(first)));
        q.setDays(QStringLiteral("t%1").arg(i), std::min(day2, tdb::daysFromDate(first.addMonths(1))));
    }
    const auto held = [](double max) { return max > 0 ? QVariant(max) : QVariant(); };
    q.setParam(QStringLiteral("arg"), held(mx.rg[0].value));
    q.setParam(QStringLiteral("ak"), held(mx.koszt[0].value));
    q.setParam(QStringLiteral("erg"), held(mx.rg[1].value));
    q.setParam(QStringLiteral("ek"), held(mx.koszt[1].value));
    for (q.exec(); !q.eof(); q.next()) {
        const bool failure = q.field(0).asInt() == 0;
        const QString name = q.field(3).asString();
        if (q.field(1).asInt() == 1)
            (failure ? w.awarie_max_rg_name : w.exp_max_rg_name) = name;
        if (q.field(2).asInt() == 1)
            (failure ? w.awarie_max_koszt_name : w.exp_max_koszt_name) = name;
    }
    q.close();
}

} // namespace

// The window [time_start, time_stop] split into `periods` entries (1 for
// Split::None; month or day k into entry k - 1): the events' counters by one
// grouped statement, the names of the maxima by a second (Split::None only),
// the issues of the three kinds by a third. Reads on ds in its transaction.
std::vector<TSStatystyki> TR_HD::compute(int split, int periods)
{
    const Split s = Split(split);
    std::vector<TSStatystyki> out(static_cast<size_t>(periods));
    tdb::DataSet& ds = hd();
    const auto at = [&out, s](int key) -> TSStatystyki* {
        const int k = s == Split::None ? 0 : key - 1;
        return k >= 0 && k < int(out.size()) ? &out[size_t(k)] : nullptr;
    };
    try {
        if (!ds.transaction().isActive())
            ds.transaction().start();
        tdb::Query& q = ds.query();
        const TargetSql ev = targetSql(target, QStringLiteral("H"));
        // The whole window is grouped by calendar month too, for its maxima's
        // names. H.id + 0: the key's index would read every event's entry.
        const QString keys = s == Split::None
            ? QStringLiteral("extract(year from H.timea), extract(month from H.timea)")
            : splitKey(s, QStringLiteral("H.timea"));
        const int nKeys = s == Split::None ? 2 : 1;
        QStringList groups;
        for (int i = 1; i <= nKeys + 4; ++i)
            groups << QString::number(i);
        ds.setSql(QStringLiteral("select ") + keys + QStringLiteral(", ") + QLatin1String(kEventGroups)
                  + QStringLiteral(" from EV H") + ev.join + QStringLiteral(" where H.id + 0 > 0") + ev.where
                  + QStringLiteral(" and H.timea >= :day and H.timea <= :day2") + splitEnds(s, QStringLiteral("H.timea"))
                  + QStringLiteral(" group by ") + groups.join(QStringLiteral(", ")));
        bindTarget(q, target, select_id);
        bindWindow(q, time_start, time_stop);
        Maxima mx;
        for (q.exec(); !q.eof(); q.next())
            if (s == Split::None)
                addGroup(q, nKeys, out.front(), &mx, q.field(0).asInt() * 12 + q.field(1).asInt() - 1);
            else if (TSStatystyki* h = at(q.field(0).asInt()))
                addGroup(q, nKeys, *h, nullptr, 0);
        q.close();
        if (s == Split::None)
            namesOf(ds, ev, target, select_id, time_start, time_stop, mx, out.front());

        // The issues of the window, also where it has no events: of the failures
        // and the orders (kinds 1, 2) for the target, of other events (0) for all.
        const TargetSql rc = targetSql(target, QStringLiteral("R"));
        const QString key = splitKey(s, QStringLiteral("R.data"));
        const QString window = QStringLiteral(" and R.data >= :day and R.data <= :day2") + splitEnds(s, QStringLiteral("R.data"));
        ds.setSql(QStringLiteral("select k, typ, sum(ile), sum(cena) from (select ") + key
                  + QStringLiteral(" as k, R.typ, R.ile, R.cena from czesci_r R") + rc.join
                  + QStringLiteral(" where R.typ in (1, 2)") + rc.where + window + QStringLiteral(" union all select ")
                  + key + QStringLiteral(" as k, R.typ, R.ile, R.cena from czesci_r R where R.typ = 0") + window
                  + QStringLiteral(") group by k, typ"));
        bindTarget(q, target, select_id);
        bindWindow(q, time_start, time_stop);
        for (q.exec(); !q.eof(); q.next()) {
            TSStatystyki* h = at(q.field(0).asInt());
            if (!h)
                continue;
            const double ile = q.field(2).asDouble(), cena = q.field(3).asDouble();
            switch (q.field(1).asInt()) {
            case 1: h->rc_hist_pozycji = ile; h->rc_hist_koszt = cena; break;
            case 2: h->rc_har_pozycji = ile; h->rc_har_koszt = cena; break;
            default: h->rc_o_pozycji = ile; h->rc_o_koszt = cena; break;
            }
        }
        q.close();
        if (ds.transaction().isActive())
            ds.transaction().commit();
    } catch (const tdb::Error&) {
        ds.close();
        ds.transaction().rollbackQuietly();
        throw;
    }
    return out;
}

TR_HD::TR_HD() : HOut(std::make_unique<TSStatystyki>()), HOutS(std::make_unique<TSStatystyki>()) {}

TR_HD::~TR_HD() = default;

tdb::DataSet& TR_HD::hd() const
{
    if (DataSet_HD)
        return *DataSet_HD;
    if (!WFDM)
        throw tdb::Error(QStringLiteral("Baza danych nie jest podłączona."));
    return WFDM->pFIBDataSet_HD;
}

void TR_HD::rok_mc(int rok, int mc)
{
    const QDate first(rok, mc, 1);
    time_start = tdb::daysFromDate(first);
    time_stop = tdb::daysFromDate(first.addMonths(1)) - kOneSecond;
}

void TR_HD::rok_mc_dz(int rok, int mc, int dz)
{
    const QDate day(rok, mc, dz);
    time_start = tdb::daysFromDate(day);
    time_stop = tdb::daysFromDate(day.addDays(1)) - kOneSecond;
}

void TR_HD::sumuj()
{
    HOut->reset();
    const TSStatystyki h = compute(int(Split::None), 1).front();
    *HOut = h;
    addToTotals(h);
}

std::vector<TSStatystyki> TR_HD::sumujMiesiace(int rok)
{
    HOut->reset();
    rok_mc(rok, 12);
    const double stop = time_stop;
    rok_mc(rok, 1);
    time_stop = stop;
    const std::vector<TSStatystyki> months = compute(int(Split::Month), 12);
    for (const TSStatystyki& h : months)
        addToTotals(h);
    *HOut = months.back();
    return months;
}

std::vector<TSStatystyki> TR_HD::sumujDni(int rok, int mc)
{
    HOut->reset();
    const int days = QDate(rok, mc, 1).daysInMonth();
    rok_mc(rok, mc);
    const std::vector<TSStatystyki> out = compute(int(Split::Day), days);
    for (const TSStatystyki& h : out)
        addToTotals(h);
    *HOut = out.back();
    return out;
}

void TR_HD::addToTotals(const TSStatystyki& h)
{
    TSStatystyki& s = *HOutS;
    s.awarii += h.awarii;
    s.awarii_ok += h.awarii_ok;
    s.awarii_nok += h.awarii_nok;
    s.awarii_p0 += h.awarii_p0;
    s.awarii_p1 += h.awarii_p1;
    s.awarii_p2 += h.awarii_p2;
    s.awarii_p3 += h.awarii_p3;
    s.awarie_koszt += h.awarie_koszt;
    s.awarie_rg += h.awarie_rg;
    s.exploatacji += h.exploatacji;
    s.exp_rg += h.exp_rg;
    s.exp_koszt += h.exp_koszt;
    s.ostrzezen += h.ostrzezen;
    s.zadan_p += h.zadan_p;
    s.zadan_ok += h.zadan_ok;
    s.zadania_ok_rg += h.zadania_ok_rg;
    s.zadania_ok_koszt += h.zadania_ok_koszt;
    s.rc_hist_pozycji += h.rc_hist_pozycji;
    s.rc_har_pozycji += h.rc_har_pozycji;
    s.rc_o_pozycji += h.rc_o_pozycji;
    s.rc_hist_koszt += h.rc_hist_koszt;
    s.rc_har_koszt += h.rc_har_koszt;
    s.rc_o_koszt += h.rc_o_koszt;
}

double TR_HD::GetSumRC(int id, int typ, double dtStart, double dtStop)
{
    tdb::DataSet& ds = hd();
    try {
        const Sum s = issuesSum(ds,
                                QStringLiteral("select  sum(ile) as ile, sum(cena) as wartosc from czesci_r where typ=:typ  \n"
                                               "and id_m=:idm\n"
                                               "and data>= :day  and data <= :day2 "),
                                [&](tdb::Query& q) {
                                    q.setParam(QStringLiteral("typ"), typ);
                                    q.setParam(QStringLiteral("idm"), id);
                                },
                                dtStart, dtStop);
        if (ds.transaction().isActive())
            ds.transaction().commit();
        return s.wartosc;
    } catch (const tdb::Error&) {
        ds.close();
        ds.transaction().rollbackQuietly();
        throw;
    }
}

void KryteriaToHD()
{
    R_HD->time_start = stat_kryteria.time_start;
    R_HD->time_stop = stat_kryteria.time_stop;
    R_HD->target = stat_kryteria.target;
    R_HD->select_id = stat_kryteria.select_id;
}
