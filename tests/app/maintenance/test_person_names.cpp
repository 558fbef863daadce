// Every maintenance list that names a person, read on a fresh embedded
// database where the person's IMIE is NULL: the surname shows, no trailing
// blank.
#include "app/maintenance/ev_pane.h"
#include "app/maintenance/ev_set_base.h"
#include "app/maintenance/harmonogram.h"
#include "app/maintenance/harmonogram_edit.h"
#include "app/maintenance/harmonogram_edit_b.h"
#include "app/maintenance/historia_query.h"
#include "app/maintenance/maintenance.h"
#include "app/maintenance/zpilne.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/plant_users.h"
#include "support/register_test.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// Checks that each maintenance statement that joins a person shows user 80, who is created without
// a first name, as exactly the surname "Bezimienny". The fixture adds one mould (id 5) and three
// ev rows that differ only in id and mode (7, 8, 3), and each row points id_po, id_pw and fp_idp
// at user 80. Each case loads one module's SQL into a DataSet and narrows it to a single row,
// either by a bound parameter or by an appended H.id condition. It then compares every listed
// person column with the surname.
class PersonNames : public RegisterTest {
protected:
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    QList<QStringList> Fixture() const override
    {
        // Each row names user 80 as responsible, writer and confirmer.
        const QString ev = QStringLiteral(
            "insert into ev (id, m, mode, state, ok, id_m, id_po, id_pw, fp_idp, timea, name) "
            "values (%1, 0, %2, 0, 0, 5, 80, 80, 80, current_timestamp, 'r%1')");
        // The outer list holds one batch of statements. For example, ev.arg(7001).arg(7) fills
        // both %1 markers, giving id 7001 and name 'r7001', and fills %2 with mode 7.
        return {{
            userWithoutFirstName(80, QStringLiteral("Bezimienny")),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (5, 'Kubek', 'K-7')"),
            ev.arg(7001).arg(7),
            ev.arg(7002).arg(8),
            ev.arg(7003).arg(3),
        }};
    }
};

// Appends "and H.id = N", so it only fits a statement that already ends inside a where clause; the
// table must be aliased H.
QString withRow(const QStringList& lines, int id) { return lines.join(u'\n') + QStringLiteral(" and H.id = %1").arg(id); }
// For a statement with no where clause: whereRow({"select ...", "from ev H"}, 7003) yields "select
// ...\nfrom ev H where H.id = 7003".
QString whereRow(const QStringList& lines, int id) { return lines.join(u'\n') + QStringLiteral(" where H.id = %1").arg(id); }

TEST_F(PersonNames, EveryListShowsTheSurnameOfAUserWithoutFirstName)
{
    // The name feeds SCOPED_TRACE, the function puts SQL and parameters on the DataSet, and
    // columns lists the fields that must read the surname.
    const struct {
        const char* name;
        std::function<void(tdb::DataSet&)> statement;
        QStringList columns;
    } cases[] = {
        {"order editor", [](tdb::DataSet& ds) {
             ds.setSql(THARMONOGRAM_EDIT::ReadLines().join(u'\n'));
             ds.query().setParam(QStringLiteral("id"), 7001);
         }, {"po", "pw"}},
        {"formal activity editor", [](tdb::DataSet& ds) {
             ds.setSql(THARMONOGRAM_EDIT_B::ReadLines().join(u'\n'));
             ds.query().setParam(QStringLiteral("id"), 7002);
         }, {"po", "pw"}},
        {"event editors", [](tdb::DataSet& ds) {
             ds.setSql(TEV_SET_BASE::ReadLines(true).join(u'\n'));
             ds.query().setParam(QStringLiteral("idd"), 7003);
         }, {"po", "pw"}},
        {"history", [](tdb::DataSet& ds) { ds.setSql(whereRow(historia::SelectLines(), 7003)); }, {"po", "pw", "fpo"}},
        {"schedule", [](tdb::DataSet& ds) {
             // The schedule is built with a null parent only to read its SelectLines.
             THARMONOGRAM r(nullptr);
             ds.setSql(whereRow(r.SelectLines, 7001));
         }, {"pracowniko", "pw", "fpo"}},
        {"mould card pane", [](tdb::DataSet& ds) {
             // The "H.mode = 3" filter matches only row 7003. withRow is used because these lines
             // already carry a where clause. idx is bound to 5, the id_m the fixture gives every
             // ev row.
             TEvPane p(nullptr, QStringLiteral("H.mode = 3"));
             ds.setSql(withRow(p.SelectLines, 7003));
             ds.query().setParam(QStringLiteral("idx"), 5);
         }, {"po"}},
        {"urgent list", [](tdb::DataSet& ds) { TZPILNE::SetStatement(ds, TZPILNE::ZA, Tmytime::Now(), 7); }, {"po"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own read-only transaction, so cases cannot affect one another.
        tdb::Transaction tr(mainDb(), tdb::TransactionOptions::readOnlyCommitted());
        tdb::DataSet ds(mainDb(), tr);
        c.statement(ds);
        ds.open();
        ds.fetchAll();
        // ASSERT ends the whole test at the first case that does not return exactly one row, and
        // later cases do not run.
        ASSERT_EQ(ds.rowCount(), 1);
        for (const QString& column : c.columns)
            EXPECT_EQ(ds.field(0, column).asString().toStdString(), "Bezimienny") << column.toStdString();
        ds.close();
    }
}

} // namespace
