/*
 * Builds the statistics statements line by line as TRegisterQuery objects with named parameters.
 * The per-mould and per-worker lists share one select list of sums over ev, and the parts lists
 * share a head and a tail over czesci_r. The target filter narrows both: target 0 to one mould
 * through :idm, target 1 to the moulds of an index entry through :ids. Day numbers become
 * timestamps before binding.
 */
#include "app/statistics/statlist_queries.h"

#include "app/statistics/ustatystyki_data.h"
#include "platform/db/daycount.h"

namespace statlists {

namespace {

// The sums shared by the per-mould and per-worker lists, after their first line.
const char* const kSums[] = {
    "sum(case WHEN (  ev.mode=0 and ok=0   ) THEN  1 else 0 end)  as l_aw_n,",
    "sum(case WHEN (ev.mode=0) THEN  1 else 0 end)  as l_aw,",
    "sum(case WHEN (ev.mode=1) THEN  1 else 0 end)  as l_ex,",
    "sum(case WHEN (ev.mode=2) THEN  1 else 0 end)  as l_o,",
    "sum(case WHEN (ev.mode=3) THEN  1 else 0 end)  as l_za,",
    "sum(case WHEN (ev.mode=7) THEN  1 else 0 end)  as l_pp,",
    "sum(case WHEN (ev.mode=0 ) THEN   ev.koszt else 0 end)  as k_aw  ,",
    "sum(case WHEN (ev.mode=1 ) THEN   ev.koszt else 0 end)  as k_ex  ,",
    "sum(case WHEN (ev.mode=7 ) THEN   ev.koszt else 0 end)  as k_pp  ,",
    "sum(case WHEN (ev.mode=0 ) THEN   ev.godzinp else 0 end)  as cp_aw  ,",
    "sum(case WHEN (ev.mode=1 ) THEN   ev.godzinp else 0 end)  as cp_ex  ,",
    "sum(case WHEN (ev.mode=7 ) THEN   ev.godzinp else 0 end)  as cp_pp  ,",
    "sum(case WHEN (ev.mode=0 ) THEN   ev.downtime else 0 end)  as a_dt  ,",
    "sum(case WHEN (ev.mode=0 ) THEN   ev.kosztc else 0 end)  as a_co",
};

// Both ends are inclusive, because the statements compare with >= and <=.
void bindWindow(TRegisterQuery& q, double day, double day2)
{
    q.bind(QStringLiteral("day"), tdb::dateTimeFromDays(day));
    q.bind(QStringLiteral("day2"), tdb::dateTimeFromDays(day2));
}

void addTarget(TRegisterQuery& q, const QString& alias, uint8_t target, int select_id)
{
    // An empty line leaves the parameter unbound, so :idm is bound only when its placeholder is in
    // the text.
    const QString line = targetLine(alias, target);
    if (line.isEmpty())
        return;
    q.add(line);
    q.bind(QStringLiteral("idm"), select_id);
}

void addTargetJoin(TRegisterQuery& q, const QString& alias, uint8_t target, int select_id)
{
    const QString line = targetJoin(alias, target);
    if (line.isEmpty())
        return;
    q.add(line);
    q.bind(QStringLiteral("ids"), select_id);
}

// The event lists: first line, sums, join, window, target, grouping.
TRegisterQuery eventList(const Ts_kryteria& k, bool target, const char* first, const char* join, const char* group,
                         const char* having, const char* order)
{
    // The first line ends with a comma so the sums continue its select list, and the last sum has
    // none so that from ev can follow.
    TRegisterQuery q;
    q.add(QString::fromUtf8(first));
    for (const char* line : kSums)
        q.add(QLatin1String(line));
    q.add(QStringLiteral("from ev"));
    // The join has to follow from ev directly, before the left join; the condition starts with
    // and, so it has to come after the window's where.
    if (target)
        addTargetJoin(q, QStringLiteral("ev"), k.target, k.select_id);
    q.add(QLatin1String(join));
    q.add(QStringLiteral("where ev.timea>= :day  and ev.timea <= :day2 "));
    bindWindow(q, k.time_start, k.time_stop);
    if (target)
        addTarget(q, QStringLiteral("ev"), k.target, k.select_id);
    q.add(QLatin1String(group));
    q.add(QLatin1String(having));
    q.bind(QStringLiteral("snull"), QString());
    q.add(QLatin1String(order));
    return q;
}

// The where r.id >0 line lets every later condition begin with and.
const char* const kPartsHead[] = {
    "select R.id_c as ID,  R.id_c as idc , C.nazwa,  c.symbol ,count(*) as ic, sum(r.ile) as ile, sum(r.cena) as "
    "wartosc from czesci_r R",
    "left join czesci  C on C.id = r.id_c",
    "where r.id >0",
};
const char* const kPartsTail = "group by r.id_c,  c.nazwa ,c.symbol order by upper(c.nazwa )";

} // namespace

// An index entry's moulds are read once and hashed against the rows ("+ 0"
// keeps the engine from looking the rows up mould by mould through the
// column's index; DISTINCT counts a mould linked twice once).
QString targetJoin(const QString& alias, uint8_t target)
{
    // Any target but 1 adds no join.
    if (target == 1)
        return QStringLiteral("join (select distinct idf from formy_l where ids = :ids) LI on LI.idf = %1.id_m + 0")
            .arg(alias);
    return QString();
}

QString targetLine(const QString& alias, uint8_t target)
{
    // Any target but 0 adds no condition; target 1 filters through the join instead.
    if (target == 0)
        return QStringLiteral("and %1.id_m=:idm").arg(alias);
    return QString();
}

TRegisterQuery mouldList(const Ts_kryteria& k)
{
    // The mould list always applies the target.
    return eventList(k, true, "select ev.id_m as id, ev.id_m, F.nazwa, f.kod1 ,   count(ev.id),",
                     "left join formy F on F.id = EV.id_m", "group by   ev.id_m ,F.nazwa ,F.kod1",
                     "having F.nazwa <>:snull ", "order by upper(F.nazwa)");
}

TRegisterQuery workerList(const Ts_kryteria& k, bool all)
{
    // With all set, the target is skipped, so the events of every mould count.
    return eventList(k, !all, "select  P.id as id, P.nazwisko as nazwisko, p.imie as imie ,",
                     "left join ln_users P on P.id = ev.id_po", "group by P.id, p.nazwisko, P.imie",
                     "having P.nazwisko <>:snull ", "order by upper(p.nazwisko)");
}

TRegisterQuery partsList(const Ts_kryteria& k)
{
    TRegisterQuery q;
    q.add(QLatin1String(kPartsHead[0]));
    // The target join goes right after the from line, before the left join of czesci.
    addTargetJoin(q, QStringLiteral("R"), k.target, k.select_id);
    q.add(QLatin1String(kPartsHead[1]));
    q.add(QLatin1String(kPartsHead[2]));
    q.add(QStringLiteral("and R.data>= :day  and R.data <= :day2 "));
    bindWindow(q, k.time_start, k.time_stop);
    addTarget(q, QStringLiteral("R"), k.target, k.select_id);
    q.add(QLatin1String(kPartsTail));
    return q;
}

TRegisterQuery issueReport(bool ranged, double day, double day2, int id_m)
{
    TRegisterQuery q;
    // The issue report ignores the target: ranged false drops the date bounds, and id_m 0 takes
    // every mould.
    for (const char* line : kPartsHead)
        q.add(QLatin1String(line));
    if (ranged) {
        q.add(QStringLiteral("and R.data>= :day  and R.data <= :day2 "));
        bindWindow(q, day, day2);
    }
    if (id_m != 0) {
        q.add(QStringLiteral("and R.id_m= :idm"));
        q.bind(QStringLiteral("idm"), id_m);
    }
    q.add(QLatin1String(kPartsTail));
    return q;
}

TRegisterQuery partsValues(double day, double day2)
{
    TRegisterQuery q;
    // Only types 1 and 2 are read, one row per mould and type, for PartsValues::Load.
    q.add(QStringLiteral("select id_m, typ, sum(cena) as wartosc from czesci_r where typ in (1, 2) and data>= :day  "
                         "and data <= :day2 group by id_m, typ"));
    bindWindow(q, day, day2);
    return q;
}

} // namespace statlists
