#include "app/statistics/utd_hd.h"

#include "app/shell/wfdm.h"
#include "app/statistics/statlist_queries.h"
#include "app/statistics/ustatystyki_data.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QDate>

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

// The event counters of a window as the engine sums them; a NULL mode is a
// failure and a NULL status a planned order, a NULL outcome or weight
// neither, NULL hours and costs nothing. Columns after the split key, in
// the order eventsOf() reads them.
const char* const kEventSums =
    "count(*),"
    " sum(iif(coalesce(H.mode, 0) = 0, 1, 0)), sum(iif(coalesce(H.mode, 0) = 0 and H.ok = 1, 1, 0)),"
    " sum(iif(coalesce(H.mode, 0) = 0 and H.ok = 0, 1, 0)),"
    " sum(iif(coalesce(H.mode, 0) = 0 and H.a_waga = 0, 1, 0)), sum(iif(coalesce(H.mode, 0) = 0 and H.a_waga = 1, 1, 0)),"
    " sum(iif(coalesce(H.mode, 0) = 0 and H.a_waga = 2, 1, 0)), sum(iif(coalesce(H.mode, 0) = 0 and H.a_waga = 3, 1, 0)),"
    " sum(iif(coalesce(H.mode, 0) = 0, H.godzinp, null)), sum(iif(coalesce(H.mode, 0) = 0, H.downtime, null)),"
    " sum(iif(coalesce(H.mode, 0) = 0, H.kosztc, null)), sum(iif(coalesce(H.mode, 0) = 0, H.koszt, null)),"
    " max(iif(coalesce(H.mode, 0) = 0, H.godzinp, null)), max(iif(coalesce(H.mode, 0) = 0, H.koszt, null)),"
    " sum(iif(H.mode = 1, 1, 0)), sum(iif(H.mode = 1 and H.ok = 1, 1, 0)), sum(iif(H.mode = 1 and H.ok = 0, 1, 0)),"
    " sum(iif(H.mode = 1, H.godzinp, null)), sum(iif(H.mode = 1, H.koszt, null)),"
    " max(iif(H.mode = 1, H.godzinp, null)), max(iif(H.mode = 1, H.koszt, null)),"
    " sum(iif(H.mode = 2, 1, 0)), sum(iif(H.mode = 3, 1, 0)),"
    " sum(iif(H.mode = 7 and coalesce(H.p_status, 0) = 0, 1, 0)), sum(iif(H.mode = 7 and H.p_status = 1, 1, 0)),"
    " sum(iif(H.mode = 7 and H.p_status = 2, 1, 0)), sum(iif(H.mode = 7 and H.p_status = 2, H.godzinp, null)),"
    " sum(iif(H.mode = 7 and H.p_status = 2, H.koszt, null)),"
    " sum(iif(H.mode = 8 and coalesce(H.p_status, 0) = 0, 1, 0)), sum(iif(H.mode = 8 and H.p_status = 2, 1, 0)),"
    " sum(iif(H.mode = 9 and coalesce(H.p_status, 0) = 0, 1, 0)), sum(iif(H.mode = 9 and H.p_status = 2, 1, 0)),"
    " sum(iif(H.mode = 10 and coalesce(H.p_status, 0) = 0, 1, 0)), sum(iif(H.mode = 10 and H.p_status = 2, 1, 0))";

// A maximum as the pages show it: none below or at 0.
double positive(double v) { return v > 0 ? v : 0; }

void eventsOf(tdb::Query& q, TSStatystyki& h)
{
    int c = 1;
    const auto i = [&q, &c] { return q.field(c++).asInt(); };
    const auto d = [&q, &c] { return q.field(c++).asDouble(); };
    h.records = i();
    h.awarii = i();
    h.awarii_ok = i();
    h.awarii_nok = i();
    h.awarii_p0 = i();
    h.awarii_p1 = i();
    h.awarii_p2 = i();
    h.awarii_p3 = i();
    h.awarie_rg = d();
    h.downtime_rg = d();
    h.wait_rg = d();
    h.awarie_koszt = d();
    h.awarie_max_rg = positive(d());
    h.awarie_max_koszt = positive(d());
    h.exploatacji = i();
    h.exploatacji_ok = i();
    h.exploatacji_nok = i();
    h.exp_rg = d();
    h.exp_koszt = d();
    h.exp_max_rg = positive(d());
    h.exp_max_koszt = positive(d());
    h.ostrzezen = i();
    h.zgloszen = i();
    h.zadan_p = i();
    h.zadan_r = i();
    h.zadan_ok = i();
    h.zadania_ok_rg = d();
    h.zadania_ok_koszt = d();
    h.zadan_fp_p = i();
    h.zadan_fp_ok = i();
    h.zadan_n_p = i();
    h.zadan_n_ok = i();
    h.zadan_o_p = i();
    h.zadan_o_ok = i();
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

} // namespace

// The window [time_start, time_stop] split into `periods` entries (1 for
// Split::None; month or day k into entry k - 1): the events' counters by one
// statement, the names of the maxima by a second (Split::None only), the
// issues of the three kinds by a third. Reads on ds in its transaction.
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
        const QString evWindow = QStringLiteral(" where H.id>0") + ev.where
            + QStringLiteral(" and H.timea >= :day and H.timea <= :day2") + splitEnds(s, QStringLiteral("H.timea"));
        ds.setSql(QStringLiteral("select ") + splitKey(s, QStringLiteral("H.timea")) + QStringLiteral(" as k, ")
                  + QLatin1String(kEventSums) + QStringLiteral(" from EV H") + ev.join + evWindow
                  + (s == Split::None ? QString() : QStringLiteral(" group by 1")));
        bindTarget(q, target, select_id);
        bindWindow(q, time_start, time_stop);
        for (q.exec(); !q.eof(); q.next())
            if (TSStatystyki* h = at(q.field(0).asInt()))
                eventsOf(q, *h);
        q.close();

        // The names of the maxima: the earliest event (time, then id) holding
        // each, numbered by the engine so that only those holders come back,
        // each row marked with the maxima it is the first holder of.
        TSStatystyki& w = out.front();
        if (s == Split::None
            && (w.awarie_max_rg > 0 || w.awarie_max_koszt > 0 || w.exp_max_rg > 0 || w.exp_max_koszt > 0)) {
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
                      + ev.join + evWindow
                      + QStringLiteral(" and ((coalesce(H.mode, 0) = 0 and (H.godzinp = :arg or H.koszt = :ak))"
                                       " or (H.mode = 1 and (H.godzinp = :erg or H.koszt = :ek))))"
                                       ") where (hrg = 1 and nrg = 1) or (hk = 1 and nk = 1)"));
            bindTarget(q, target, select_id);
            bindWindow(q, time_start, time_stop);
            const auto held = [](double max) { return max > 0 ? QVariant(max) : QVariant(); };
            q.setParam(QStringLiteral("arg"), held(w.awarie_max_rg));
            q.setParam(QStringLiteral("ak"), held(w.awarie_max_koszt));
            q.setParam(QStringLiteral("erg"), held(w.exp_max_rg));
            q.setParam(QStringLiteral("ek"), held(w.exp_max_koszt));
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
