// The standard-parts register TNORMALIA with its edit dialog, the mould
// equipment pane TWYPOSAZENIE_D with its dialog and the procedures behind
// them, on fresh embedded databases, opened for real offscreen.
#include "app/moulds/firmy.h"
#include "app/parts/normalia.h"
#include "app/parts/normalia_edit.h"
#include "app/parts/parts.h"
#include "app/parts/wyposazenie_d.h"
#include "app/parts/wyposazenie_edit.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"
#include "support/program_environment.h"
#include "support/program_sandbox.h"
#include "support/web_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace testsupport;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

ProgramEnvironment<TWFDM>* env = nullptr;
const auto registered = ::testing::AddGlobalTestEnvironment(env = new ProgramEnvironment<TWFDM>);

class Normalia : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The register docks its web pane.
        prepareWebEngine();
        TD_FO->RegisterModules({PartsModule});
        TD_FO->RegisterFormClass(QStringLiteral("TFIRMY"), formClassOf<TFIRMY>());
    }

    void SetUp() override
    {
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        LorkanPlus->USR->wyloguj();
        ASSERT_TRUE(box().renewDatabases());
        box().runOnMain({
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (401, 12, 'Prowadzenie')"),
            QStringLiteral("insert into firmy (id, nazwa) values (7, 'Hasco')"),
            QStringLiteral("insert into normalia (id, m, nazwa, symbol, nrreferencyjny, nrzamowieniowy, opis, "
                           "producent, producent_id, www, foto, uwagi) values (1, 0, 'Tuleja <b>', 'T-1', 'R1', "
                           "'Z1', 'prowadząca', 'Hasco', 7, '', 31, 'uwaga 1')"),
            QStringLiteral("insert into normalia (id, m, nazwa, symbol, producent, producent_id, foto) "
                           "values (2, 1, 'Słup', 'S-2', 'Kowalski', 0, 0)"),
            QStringLiteral("insert into normalia (id, m, nazwa, symbol) values (3, 1, 'Kołek', 'K-3')"),
            QStringLiteral("insert into normalia_l (idn, ids) values (1, 401)"),
            QStringLiteral("insert into normalia_l (idn, ids) values (3, 401)"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'Kubek', 'K-1')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (2, 'Pokrywa', 'P-2')"),
            QStringLiteral("insert into wyposazenie (id, id_f, nazwa, wf, szt, producent, producent_id, foto1) "
                           "values (1, 1, 'Wkładka', 1, 2, 'Hasco', 7, 31)"),
        });
        ASSERT_TRUE(box().loginAdministrator());
        TD_FO->WindowRegister();
        for (const char* s : {"800", "900", "700"})
            LorkanPlus->CFG->A.AppLIniFile->eraseSection(QLatin1String(s));
        TD_FO->NI = TNormalia_Import{};
        clearModalAnswers();
    }
    void TearDown() override
    {
        LorkanPlus->USR->wyloguj();
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    static ProgramSandbox& box() { return *env->box; }

    static void loginWithRights(const std::vector<int>& rights)
    {
        QString cols = QStringLiteral("id, nazwisko, imie, profil, pass, status");
        QString vals = QStringLiteral("77, 'Nowak', 'Jan', 2, 'TAJNE', 0");
        for (int r : rights) {
            cols += QStringLiteral(", u%1").arg(r);
            vals += QStringLiteral(", 1");
        }
        box().runOnMain({QStringLiteral("insert into ln_users (%1) values (%2)").arg(cols, vals)});
        LorkanPlus->USR->wyloguj();
        ASSERT_TRUE(LorkanPlus->USR->logowanie_s(QStringLiteral("tajne")));
    }

    static QString value(const QString& select)
    {
        tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
        q.transaction().start();
        q.setSql(select);
        q.exec();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asString();
        q.close();
        q.transaction().commit();
        return out.join(u'|');
    }
    static void sql(const QString& statement) { box().runOnMain({statement}); }

    // Opens the register through BazaNormaliow(); work runs once its loop runs.
    static void open(const std::function<void(TNORMALIA&)>& work)
    {
        bool ran = false;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<TNORMALIA*>(w);
            ASSERT_NE(reg, nullptr) << w->metaObject()->className();
            ran = true;
            work(*reg);
            reg->close();
        }));
        TD_FO->BazaNormaliow();
        EXPECT_TRUE(ran);
    }

    static QList<int> ids(tdb::DataSet& ds)
    {
        QList<int> out;
        ds.fetchAll();
        for (int row = 0; row < ds.rowCount(); ++row)
            out << ds.field(row, QStringLiteral("id")).asInt();
        std::sort(out.begin(), out.end());
        return out;
    }

    static QString cardLabel(TNORMALIA& r, const QString& startsWithOrLink)
    {
        for (int row = 0; row < r.sgvg->rowCount(); ++row)
            if (r.sgvg->html(row, 0).contains(startsWithOrLink))
                return r.sgvg->html(row, 0) + QStringLiteral(" = ") + r.sgvg->html(row, 1).trimmed();
        return QStringLiteral("<none>");
    }

    // Chooses "Wpisz ręcznie" in the producer pop-up and types name.
    static void typeProducer(TMultiEdit* me, const QString& name)
    {
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            menu->actions().value(1)->trigger();
            menu->hide();
        });
        answerNextModal([name](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            ASSERT_TRUE(edit);
            edit->setText(name);
            clickButton(QStringLiteral("OK"))(w);
        });
        me->button()->click();
    }
};

// --- Procedures -------------------------------------------------------------------------------------

TEST_F(Normalia, ProceduresDropIndexRowsEquipmentAndUnlinkProducers)
{
    sql(QStringLiteral("insert into wyposazenie (id, id_f, nazwa, producent, producent_id) "
                       "values (2, 2, 'Inna', 'Hasco', 7)"));
    EXPECT_EQ(value(QStringLiteral("select r from firmy_in_use(7)")), QStringLiteral("3"));
    sql(QStringLiteral("execute procedure delete_normalia(1)"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from normalia_l where idn = 1")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from normalia_l where idn = 3")), QStringLiteral("1"));
    // Equipment copied from an item stays.
    EXPECT_EQ(value(QStringLiteral("select count(*) from wyposazenie")), QStringLiteral("2"));
    sql(QStringLiteral("execute procedure delete_formy(1)"));
    EXPECT_EQ(value(QStringLiteral("select id from wyposazenie")), QStringLiteral("2"));
    sql(QStringLiteral("insert into normalia (id, nazwa, producent, producent_id) values (9, 'N', 'Hasco', 7)"));
    sql(QStringLiteral("execute procedure delete_firma(7)"));
    EXPECT_EQ(value(QStringLiteral("select producent || ':' || producent_id from normalia where id = 9")),
              QStringLiteral("Hasco:0"));
    EXPECT_EQ(value(QStringLiteral("select producent || ':' || producent_id from wyposazenie")),
              QStringLiteral("Hasco:0"));
}

// --- Register ----------------------------------------------------------------------------------------

// --- Selection ----------------------------------------------------------------------------------------

} // namespace
