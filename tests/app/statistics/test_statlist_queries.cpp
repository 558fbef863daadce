// The statements of the statistics lists and of the parts-issue report
// window as one table: the target line each target adds (none for "no
// target" and for every worker), the values bound to it, nothing of the
// criteria pasted into the text; and every statement runs on a fresh
// embedded database.
#include "app/shell/wfdm.h"
#include "app/statistics/statlist_queries.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "support/register_test.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// The chosen id used by every case. Its digits showing up in a statement's text would mean it was
// pasted, not bound.
constexpr int kChosen = 4711;

// Returns the value bound under name, taking the first if it is bound twice. When no such
// parameter exists it returns an invalid QVariant, whose toInt is 0.
QVariant param(const TRegisterQuery& q, const QString& name)
{
    for (const auto& [n, v] : q.params)
        if (n == name)
            return v;
    return {};
}

// Returns parameter names in binding order, because that order is checked.
QStringList paramNames(const TRegisterQuery& q)
{
    QStringList out;
    for (const auto& p : q.params)
        out << p.first;
    return out;
}

// Every target gets the same window and select_id, so only target decides which line is added.
Ts_kryteria criteria(uint8_t target)
{
    Ts_kryteria k;
    k.time_start = 45352;         // 2024-03-01
    k.time_stop = 45382.99999;    // 2024-03-31 23:59:59
    k.target = target;
    k.select_id = kChosen;
    return k;
}

struct Case {
    const char* name;
    std::function<TRegisterQuery()> build;
    QString targetLine;   // empty: none
    QString targetParam;  // "idm", "ids" or empty
    QStringList others;   // the other parameters, in order
};

// The per-mould and worker lines filter on ev.id_m; the parts lines below use R.id_m.
const QString kMouldLine = QStringLiteral("and ev.id_m=:idm");
const QString kIndexLine =
    QStringLiteral("join (select distinct idf from formy_l where ids = :ids) LI on LI.idf = ev.id_m + 0");
const QString kPartsMould = QStringLiteral("and R.id_m=:idm");
const QString kPartsIndex =
    QStringLiteral("join (select distinct idf from formy_l where ids = :ids) LI on LI.idf = R.id_m + 0");
// The list statements bind the window and snull; the parts list and a ranged issue report bind
// only the window.
const QStringList kList = {QStringLiteral("day"), QStringLiteral("day2"), QStringLiteral("snull")};
const QStringList kWindow = {QStringLiteral("day"), QStringLiteral("day2")};

// issueReport takes a range flag, the range and a mould. Without the flag it binds no day, and
// mould 0 adds no line. Target 2 adds no line anywhere, and workerList with its every-object flag
// ignores a mould target.
QList<Case> cases()
{
    using statlists::mouldList;
    using statlists::partsList;
    using statlists::workerList;
    return {
        {"mould list, a mould", [] { return mouldList(criteria(0)); }, kMouldLine, "idm", kList},
        {"mould list, an index entry", [] { return mouldList(criteria(1)); }, kIndexLine, "ids", kList},
        {"mould list, nothing chosen", [] { return mouldList(criteria(2)); }, {}, {}, kList},
        {"worker list, a mould", [] { return workerList(criteria(0), false); }, kMouldLine, "idm", kList},
        {"worker list, an index entry", [] { return workerList(criteria(1), false); }, kIndexLine, "ids", kList},
        {"worker list, nothing chosen", [] { return workerList(criteria(2), false); }, {}, {}, kList},
        {"worker list, every object", [] { return workerList(criteria(0), true); }, {}, {}, kList},
        {"parts list, a mould", [] { return partsList(criteria(0)); }, kPartsMould, "idm", kWindow},
        {"parts list, an index entry", [] { return partsList(criteria(1)); }, kPartsIndex, "ids", kWindow},
        {"parts list, nothing chosen", [] { return partsList(criteria(2)); }, {}, {}, kWindow},
        {"issue report, range and mould", [] { return statlists::issueReport(true, 45352, 45382.99999, kChosen); },
         QStringLiteral("and R.id_m= :idm"), "idm", kWindow},
        {"issue report, range only", [] { return statlists::issueReport(true, 45352, 45382.99999, 0); }, {}, {},
         kWindow},
        {"issue report, mould only", [] { return statlists::issueReport(false, 0, 0, kChosen); },
         QStringLiteral("and R.id_m= :idm"), "idm", {}},
        {"issue report, everything", [] { return statlists::issueReport(false, 0, 0, 0); }, {}, {}, {}},
    };
}

TEST(StatListQueries, EachTargetAddsItsLineAndBindsTheChoice)
{
    // All five lines are checked in every case: its own must occur exactly once, and the others
    // not at all.
    const QStringList targetLines = {kMouldLine, kIndexLine, kPartsMould, kPartsIndex, QStringLiteral("and R.id_m= :idm")};
    for (const Case& c : cases()) {
        const TRegisterQuery q = c.build();
        for (const QString& line : targetLines)
            EXPECT_EQ(q.lines.count(line), line == c.targetLine ? 1 : 0) << c.name << ": " << line.toStdString();
        QStringList expected = c.others;
        if (!c.targetParam.isEmpty())
            // The index entry's join comes before the window, the mould's condition after it.
            expected.insert(c.targetParam == QLatin1String("ids") ? 0 : qMin(2, int(expected.size())), c.targetParam);
        EXPECT_EQ(paramNames(q), expected) << c.name;
        if (!c.targetParam.isEmpty()) {
            EXPECT_EQ(param(q, c.targetParam).toInt(), kChosen) << c.name;
        }
        // The criteria are bound, never pasted.
        EXPECT_FALSE(q.text().contains(QString::number(kChosen))) << c.name;
        EXPECT_FALSE(q.text().contains(QStringLiteral("2024"))) << c.name;
        if (expected.contains(QStringLiteral("day"))) {
            EXPECT_EQ(param(q, QStringLiteral("day")).toDateTime(), tdb::dateTimeFromDays(45352)) << c.name;
            EXPECT_EQ(param(q, QStringLiteral("day2")).toDateTime(), tdb::dateTimeFromDays(45382.99999)) << c.name;
        }
        if (expected.contains(QStringLiteral("snull"))) {
            // snull is bound to an empty string, so the having lines drop rows whose name or
            // surname is empty.
            EXPECT_EQ(param(q, QStringLiteral("snull")).toString(), QString()) << c.name;
        }
    }
}

TEST(StatListQueries, TheListsKeepTheirGroupingHavingAndOrder)
{
    struct Shape {
        const char* name;
        TRegisterQuery q;
        QString first, join, group, having, order;
    };
    const Shape shapes[] = {
        {"mould list", statlists::mouldList(criteria(0)),
         QStringLiteral("select ev.id_m as id, ev.id_m, F.nazwa, f.kod1 ,   count(ev.id),"),
         QStringLiteral("left join formy F on F.id = EV.id_m"), QStringLiteral("group by   ev.id_m ,F.nazwa ,F.kod1"),
         QStringLiteral("having F.nazwa <>:snull "), QStringLiteral("order by upper(F.nazwa)")},
        {"worker list", statlists::workerList(criteria(0), false),
         QStringLiteral("select  P.id as id, P.nazwisko as nazwisko, p.imie as imie ,"),
         QStringLiteral("left join ln_users P on P.id = ev.id_po"), QStringLiteral("group by P.id, p.nazwisko, P.imie"),
         QStringLiteral("having P.nazwisko <>:snull "), QStringLiteral("order by upper(p.nazwisko)")},
    };
    for (const Shape& s : shapes) {
        const QStringList& l = s.q.lines;
        ASSERT_GE(l.size(), 21) << s.name;
        EXPECT_EQ(l.first(), s.first) << s.name;
        EXPECT_EQ(l[1], QStringLiteral("sum(case WHEN (  ev.mode=0 and ok=0   ) THEN  1 else 0 end)  as l_aw_n,")) << s.name;
        EXPECT_EQ(l[14], QStringLiteral("sum(case WHEN (ev.mode=0 ) THEN   ev.kosztc else 0 end)  as a_co")) << s.name;
        EXPECT_EQ(l[15], QStringLiteral("from ev")) << s.name;
        EXPECT_EQ(l[16], s.join) << s.name;
        EXPECT_EQ(l[17], QStringLiteral("where ev.timea>= :day  and ev.timea <= :day2 ")) << s.name;
        EXPECT_EQ(l.mid(l.size() - 3), (QStringList{s.group, s.having, s.order})) << s.name;
    }
    // Target 2 gives the parts list with no target line, so its whole text, with lines joined by
    // newlines, is compared.
    const TRegisterQuery parts = statlists::partsList(criteria(2));
    EXPECT_EQ(parts.text(),
              QStringLiteral("select R.id_c as ID,  R.id_c as idc , C.nazwa,  c.symbol ,count(*) as ic, sum(r.ile) as "
                             "ile, sum(r.cena) as wartosc from czesci_r R\n"
                             "left join czesci  C on C.id = r.id_c\nwhere r.id >0\n"
                             "and R.data>= :day  and R.data <= :day2 \n"
                             "group by r.id_c,  c.nazwa ,c.symbol order by upper(c.nazwa )"));
}

// On a fresh database with no events or issues, each statement must apply, open and fetch without
// throwing and return no rows. This includes the parts-values statement.
TEST(StatListQueries, EveryStatementRunsOnTheDatabase)
{
    ASSERT_TRUE(programEnv->box->startFresh({}));
    ASSERT_TRUE(programEnv->box->loginAdministrator());
    QList<std::pair<const char*, TRegisterQuery>> all;
    for (const Case& c : cases())
        all.append({c.name, c.build()});
    all.append({"parts values", statlists::partsValues(45352, 45382.99999)});
    for (const auto& [name, q] : all) {
        tdb::DataSet ds(*LorkanPlus->CFG->DB.BaseDataBase);
        EXPECT_NO_THROW({
            q.applyTo(ds);
            ds.open();
            ds.fetchAll();
        }) << name;
        EXPECT_EQ(ds.rowCount(), 0) << name;
    }
    programEnv->box->finish();
}

} // namespace
