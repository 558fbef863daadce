#include "app/statistics/utd_hd.h"

#include "app/shell/wfdm.h"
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

// The holder of a maximum: a larger value takes it; an equal one only when
// its event is earlier (timea, then id), so the result does not depend on
// the order the rows come in.
struct MaxHolder {
    bool held = false;
    double timea = 0;
    int id = 0;

    bool takes(double value, double current, double evTimea, int evId) const
    {
        if (value > current)
            return true;
        return held && value == current && (evTimea < timea || (evTimea == timea && evId < id));
    }
    void take(double evTimea, int evId)
    {
        held = true;
        timea = evTimea;
        id = evId;
    }
};

void maximum(double value, double& max, QString& name, MaxHolder& holder, double timea, int id, const QString& evName)
{
    if (!holder.takes(value, max, timea, id))
        return;
    max = value;
    name = evName;
    holder.take(timea, id);
}

// The target's condition on the mould column `column` ("H.id_m", "id_m").
QString targetLine(uint8_t target, const QString& column, const QString& indexTable)
{
    if (target == 0)
        return QStringLiteral("and %1=:idm").arg(column);
    if (target == 1)
        return QStringLiteral("and %1  in ( select idF from %2 LI  where LI.ids = :ids) ").arg(column, indexTable);
    return QString();
}

void bindTarget(tdb::Query& q, uint8_t target, int select_id)
{
    if (target == 0)
        q.setParam(QStringLiteral("idm"), select_id);
    else if (target == 1)
        q.setParam(QStringLiteral("ids"), select_id);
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

} // namespace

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
    tdb::DataSet& ds = hd();
    TSStatystyki h;
    try {
        // Events: one forward pass over the columns counted, nothing buffered.
        ds.setSql(QStringLiteral("select H.id, H.timea, H.mode, H.ok, H.a_waga, H.p_status, H.godzinp, H.downtime, "
                                 "H.kosztc, H.koszt, H.name from EV H  where H.id>0 \n")
                  + targetLine(target, QStringLiteral("H.id_m"), QStringLiteral("formy_l")) + QStringLiteral("\n")
                  + QStringLiteral("and H.timea>= :day  and H.timea <= :day2 "));
        tdb::Query& q = ds.query();
        bindTarget(q, target, select_id);
        q.setDays(QStringLiteral("day"), time_start);
        q.setDays(QStringLiteral("day2"), time_stop);
        if (!ds.transaction().isActive())
            ds.transaction().start();
        MaxHolder aRg, aKoszt, eRg, eKoszt;
        for (q.exec(); !q.eof(); q.next()) {
            const int id = q.field(0).asInt();
            const double timea = q.field(1).asDays();
            const int mode = q.field(2).asInt();
            // A NULL `ok` is neither finished nor unfinished and a NULL weight no
            // weight, as the list pages count them.
            const int ok = q.field(3).isNull() ? -1 : q.field(3).asInt();
            const int waga = q.field(4).isNull() ? -1 : q.field(4).asInt();
            const int status = q.field(5).asInt();
            const double godzinp = q.field(6).asDouble();
            const double koszt = q.field(9).asDouble();
            ++h.records;
            switch (mode) {
            case 0: {
                ++h.awarii;
                h.awarii_ok += ok == 1;
                h.awarii_nok += ok == 0;
                h.awarie_rg += godzinp;
                h.downtime_rg += q.field(7).asDouble();
                h.wait_rg += q.field(8).asDouble();
                h.awarie_koszt += koszt;
                const QString name = q.field(10).asString();
                maximum(godzinp, h.awarie_max_rg, h.awarie_max_rg_name, aRg, timea, id, name);
                maximum(koszt, h.awarie_max_koszt, h.awarie_max_koszt_name, aKoszt, timea, id, name);
                h.awarii_p0 += waga == 0;
                h.awarii_p1 += waga == 1;
                h.awarii_p2 += waga == 2;
                h.awarii_p3 += waga == 3;
                break;
            }
            case 1: {
                ++h.exploatacji;
                h.exploatacji_ok += ok == 1;
                h.exploatacji_nok += ok == 0;
                h.exp_rg += godzinp;
                h.exp_koszt += koszt;
                const QString name = q.field(10).asString();
                maximum(godzinp, h.exp_max_rg, h.exp_max_rg_name, eRg, timea, id, name);
                maximum(koszt, h.exp_max_koszt, h.exp_max_koszt_name, eKoszt, timea, id, name);
                break;
            }
            case 2:
                ++h.ostrzezen;
                break;
            case 3:
                ++h.zgloszen;
                break;
            case 7:
                h.zadan_p += status == 0;
                h.zadan_r += status == 1;
                if (status == 2) {
                    ++h.zadan_ok;
                    h.zadania_ok_rg += godzinp;
                    h.zadania_ok_koszt += koszt;
                }
                break;
            case 8:
                h.zadan_fp_p += status == 0;
                h.zadan_fp_ok += status == 2;
                break;
            case 9:
                h.zadan_n_p += status == 0;
                h.zadan_n_ok += status == 2;
                break;
            case 10:
                h.zadan_o_p += status == 0;
                h.zadan_o_ok += status == 2;
                break;
            default:
                break;
            }
        }
        q.close();

        // The issues of the window, also when it has no events: the month and
        // year pages sum days and months.
        const QString sumHead = QStringLiteral("select  sum(ile) as ile, sum(cena) as wartosc from czesci_r where typ=%1 ");
        const QString window = QStringLiteral("and data>= :day  and data <= :day2 ");
        const auto byTarget = [this](tdb::Query& sq) { bindTarget(sq, target, select_id); };
        const Sum hist = issuesSum(ds, sumHead.arg(1) + targetLine(target, QStringLiteral("id_m"), QStringLiteral("Formy_L"))
                                           + QStringLiteral("\n") + window,
                                   byTarget, time_start, time_stop);
        const Sum har = issuesSum(ds, sumHead.arg(2) + targetLine(target, QStringLiteral("id_m"), QStringLiteral("formy_L"))
                                          + QStringLiteral("\n") + window,
                                  byTarget, time_start, time_stop);
        const Sum other = issuesSum(ds, sumHead.arg(0) + QStringLiteral("\n") + window, [](tdb::Query&) {}, time_start,
                                    time_stop);
        h.rc_hist_pozycji = hist.ile;
        h.rc_hist_koszt = hist.wartosc;
        h.rc_har_pozycji = har.ile;
        h.rc_har_koszt = har.wartosc;
        h.rc_o_pozycji = other.ile;
        h.rc_o_koszt = other.wartosc;
        if (ds.transaction().isActive())
            ds.transaction().commit();
    } catch (const tdb::Error&) {
        ds.close();
        ds.transaction().rollbackQuietly();
        throw;
    }

    *HOut = h;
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
