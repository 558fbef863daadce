// The application helper object on fresh embedded databases with the
// program's own data module: installing and removing moulds (machine, event
// and code written together or not at all), the mould lookups and the count
// of unread messages.
#include "app/events/evlabels.h"
#include "app/shell/utd_tools.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/util/code_ean.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"
#include "support/mould_register.h"
#include "support/register_test.h"
#include "support/qstring_print.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

// Uses the shared sandbox reset to fresh data each test: moulds 5 and 6, and machines 3 (empty), 4
// (holding mould 5) and 8 (holding mould 77, which has no row in formy). ExploatacjaEdit is
// replaced by a recorder, so each event the helper hands on for editing is logged by id instead of
// shown.
class Tools : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box().startFresh({
            QStringLiteral("insert into formy (id, nazwa, kod1, counter) values (5, 'Kubek', 'K-7', 12345)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, counter) values (6, 'Pokrywa <A>', 'P-1', 20)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Wtryskarka', 'W-3', 0)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (4, 'Prasa', 'P-4', 5)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (8, 'Stara', 'S-8', 77)"),
        }));
        opened.clear();
        TD_Tools->ExploatacjaEdit = [this](int id) { opened << id; };
    }
    void TearDown() override
    {
        // Cleared so no later code calls a lambda that captures this finished fixture.
        TD_Tools->ExploatacjaEdit = nullptr;
        EXPECT_EQ(box().finish(), 0);
    }

    static ProgramSandbox& box() { return *programEnv->box; }
    static void login() { ASSERT_TRUE(box().loginAdministrator()); }

    // Columns of one row of a table, as texts ("none" when there is no row).
    static QStringList row(const QString& table, int id, const QStringList& columns)
    {
        tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
        q.transaction().start();
        q.setSql(QStringLiteral("select %1 from %2 where id = :id").arg(columns.join(u','), table));
        q.setParam(0, id);
        q.exec();
        QStringList out;
        for (int i = 0; i < columns.size(); ++i)
            out << (q.eof() ? QStringLiteral("none") : q.field(i).asString());
        q.transaction().commit();
        return out;
    }
    static double days(const QString& table, int id, const char* column)
    {
        tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
        q.transaction().start();
        q.setSql(QStringLiteral("select %1 from %2 where id = :id").arg(QLatin1String(column), table));
        q.setParam(0, id);
        q.exec();
        // -1 marks a missing row.
        const double d = q.eof() ? -1 : q.field(0).asDays();
        q.transaction().commit();
        return d;
    }
    // Counts rows of ev through the TOOLIBQ connection.
    static int events() { return Vsys->myFib.AllRecordInTable(*LorkanPlus->CFG->DB.TOOLIBQ, QStringLiteral("ev")); }

    QList<int> opened;
};

// command 0 installs and 1 removes; shown is the mould the caller saw on the machine; acount is
// the mould's counter as text, "-1" when the mould has no row.
struct InstallCase {
    const char* name;
    int command, idf, idm, shown;
    int formazAfter;
    const char* mouldText;
    const char* eventName;
    const char* acount;
};

TEST_F(Tools, InstallAndRemoveRecordOneCodedEventWithTheMachine)
{
    login();
    const TLN_USR_c& cu = LorkanPlus->USR->CU;
    const InstallCase cases[] = {
        {"installOnAFreeMachine", 0, 6, 3, 0, 6, "Pokrywa <A> [P-1]", "Instalacja formy", "20"},
        // An occupied machine gets the new mould; no removal of the old one is recorded.
        {"installOnAnOccupiedMachine", 0, 6, 4, 5, 6, "Pokrywa <A> [P-1]", "Instalacja formy", "20"},
        {"remove", 1, 6, 4, 6, 0, "Pokrywa <A> [P-1]", "Deinstalacja formy", "20"},
        // A machine whose mould no longer exists is cleared with mould id 0.
        {"removeAMissingMould", 1, 0, 8, 77, 0, "", "Deinstalacja formy", "-1"},
    };
    // Cases run in order on shared data: the second case puts mould 6 on machine 4, so the removal
    // case shows 6. Each case must add exactly one event and hand exactly its id to
    // ExploatacjaEdit; both counts start at 0, so before + 1 fits both.
    for (const InstallCase& c : cases) {
        const int before = events();
        ASSERT_TRUE(TD_Tools->FormaNaMaszynie(c.command, c.idf, c.idm, c.shown)) << c.name;
        ASSERT_EQ(events(), before + 1) << c.name;
        ASSERT_EQ(opened.size(), before + 1) << c.name;
        const int id = opened.last();
        const double timea = days(QStringLiteral("ev"), id, "timea");
        // The machine's change time must equal the event's timea, so both are written with one
        // time value.
        EXPECT_EQ(days(QStringLiteral("maszyny"), c.idm, "formazdt"), timea) << c.name;
        EXPECT_EQ(row(QStringLiteral("maszyny"), c.idm, {"formaz"}), QStringList{QString::number(c.formazAfter)}) << c.name;
        // Columns in query order: the mould id, the current user as both id_pw and id_po, the
        // command as e_typ, the mould's counter as acount, an EAN-13 barcode of the event id and a
        // label built from the mould text, user, command and timea.
        const QStringList expected{
            "1", "0", QString::number(c.idf), QString::number(cu.id), QString::number(cu.id), QString::fromUtf8(c.eventName),
            QString::number(c.command), "-1", "0", "10", QString::fromLatin1(c.acount), Code_Ean->Ean13Create(id),
            ev::installationLabel(QString::fromUtf8(c.mouldText), cu.user2, c.command, timea).glabel,
            "1899-12-30 00:00:00",
        };
        EXPECT_EQ(row(QStringLiteral("ev"), id, {"mode", "ok", "id_m", "id_pw", "id_po", "name", "e_typ", "a_waga",
                                                 "a_typ", "gorder", "acount", "barcode", "glabel", "timeb"}),
                  expected) << c.name;
    }
    // One mould may be on two machines.
    ASSERT_TRUE(TD_Tools->FormaNaMaszynie(0, 5, 3, 6));
    // Machine 3 holds mould 6 from the first case, which is why shown is 6 here.
    EXPECT_EQ(row(QStringLiteral("maszyny"), 3, {"formaz"}), QStringList{"5"});
}

TEST_F(Tools, FailedChangeLeavesTheMachineAsItWasAndSaysSo)
{
    // The check makes the event insert fail, so a machine left at mould 0 with an empty change
    // time proves the machine and the event are written together or not at all.
    box().runOnMain({QStringLiteral("alter table ev add constraint ev_test check (name <> 'Instalacja formy')")});
    login();
    QStringList shown;
    answerNextModal([&](QWidget* w) {
        // The note's text is read from its HTMLabel1 child.
        const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
        shown << (label ? label->text() : QStringLiteral("?"));
        clickButton(QStringLiteral("OK"))(w);
    });
    EXPECT_FALSE(TD_Tools->FormaNaMaszynie(0, 5, 3, 0));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Nie zapisano zmiany obsady maszyny"))) << shown[0].toStdString();
    // The database's own error, naming the constraint in upper case, is passed into the note.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("EV_TEST"))) << shown[0].toStdString();
    EXPECT_EQ(row(QStringLiteral("maszyny"), 3, {"formaz", "formazdt"}), (QStringList{"0", ""}));
    EXPECT_EQ(events(), 0);
    EXPECT_TRUE(opened.isEmpty());
}

// The machine's mould as shown is what a change holds over: another
// workstation's installation, removal or delete meanwhile is refused and its
// state stays, with no event.
TEST_F(Tools, AMachineChangedOrDeletedMeanwhileIsRefusedAndKeepsTheOthersState)
{
    // Each case restores machine 3 empty and machine 4 holding mould 5, then applies another
    // workstation's change; shown still carries the old mould, so the helper must notice the
    // difference and refuse, leaving the other change in place.
    login();
    struct Case {
        const char* name;
        const char* meanwhile;
        int command, idf, idm, shown;
        const char* refusal;
        const char* formazAfter;
    };
    const Case cases[] = {
        {"a mould installed there on a free machine", "update maszyny set formaz = 5 where id = 3", 0, 6, 3, 0,
         "Obsada maszyny została zmieniona przez innego użytkownika.", "5"},
        {"the mould replaced there before a removal", "update maszyny set formaz = 6 where id = 4", 1, 5, 4, 5,
         "Obsada maszyny została zmieniona przez innego użytkownika.", "6"},
        {"the mould removed there before a replacement", "update maszyny set formaz = 0 where id = 4", 0, 6, 4, 5,
         "Obsada maszyny została zmieniona przez innego użytkownika.", "0"},
        {"the machine deleted", "delete from maszyny where id = 3", 0, 6, 3, 0,
         "Rekord został usunięty przez innego użytkownika", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // update or insert brings machine 3 back after the delete case.
        box().runOnMain({QStringLiteral("update or insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Wtryskarka', 'W-3', 0)"),
                         QStringLiteral("update maszyny set formaz = 5 where id = 4"), QString::fromUtf8(c.meanwhile)});
        QStringList shown;
        answerNextModal([&](QWidget* w) {
            const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            shown << (label ? label->text() : QStringLiteral("?"));
            clickButton(QStringLiteral("OK"))(w);
        });
        EXPECT_FALSE(TD_Tools->FormaNaMaszynie(c.command, c.idf, c.idm, c.shown));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("Nie zapisano zmiany obsady maszyny"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.refusal))) << shown[0].toStdString();
        EXPECT_EQ(row(QStringLiteral("maszyny"), c.idm, {"formaz"}), QStringList{QString::fromUtf8(c.formazAfter)});
        EXPECT_EQ(events(), 0);
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(Tools, MouldLookups)
{
    login();
    // The name is "nazwa [kod1]" with no escaping; a missing mould gives an empty name and counter
    // -1.
    EXPECT_EQ(TD_Tools->GetFormaName(6), QStringLiteral("Pokrywa <A> [P-1]"));
    EXPECT_EQ(TD_Tools->GetFormaName(77), QString());
    EXPECT_EQ(TD_Tools->GetFormCounter(5), 12345);
    EXPECT_EQ(TD_Tools->GetFormCounter(77), -1);
}

TEST_F(Tools, MouldPickFillsTheEditOrTheFilterOnlyWhenChosen)
{
    login();
    TMultiEdit me;
    me.Tag = 6;
    me.setVString(QStringLiteral("poprzednia"));
    TMultiFiltr mf;
    {
        // No module gave window 1: the registry says so, nothing opens, nothing changes.
        LorkanPlus->WF->L[1] = TWindowsArrayRecord{};
        QStringList shown;
        answerNextModal(recordTexts(&shown));
        EXPECT_FALSE(TD_Tools->FormaToMultiEdit(&me));
        answerNextModal(recordTexts(&shown));
        EXPECT_FALSE(TD_Tools->FormaToMultiFiltr(&mf));
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("niezarejestrowanego"))) << shown[0].toStdString();
    }
    // From here a test mould register serves row 1.
    const MouldRegisterInstalled reg(true);
    struct Case {
        const char* name;
        bool filter;
        int pick;           // 0 cancels
        int shownOn;        // the mould the register stood on
        int tag;            // edit: Tag afterwards; filter: idd
        const char* text;   // edit: text afterwards; filter: its label
    };
    // The edit's picker opens the register on the edit's current Tag, so the third case stands on
    // 5, set by the second. The edit keeps Tag and text on cancel; the filter's label escapes the
    // name as HTML, while the edit's text does not.
    const Case cases[] = {
        {"editCancelled", false, 0, 6, 6, "poprzednia"},
        {"editChosen", false, 5, 6, 5, "Kubek [K-7]"},
        {"editStandsOnItsMould", false, 6, 5, 6, "Pokrywa <A> [P-1]"},
        {"filterCancelled", true, 0, 0, 0, ""},
        {"filterChosen", true, 6, 0, 6, "Pokrywa &lt;A&gt; [P-1]"},
    };
    for (const Case& c : cases) {
        int shownOn = -1;
        answerNextModal(pickMould(c.pick, &shownOn));
        const bool chosen = c.filter ? TD_Tools->FormaToMultiFiltr(&mf) : TD_Tools->FormaToMultiEdit(&me);
        EXPECT_EQ(chosen, c.pick != 0) << c.name;
        EXPECT_EQ(shownOn, c.shownOn) << c.name;
        EXPECT_EQ(c.filter ? mf.idd : me.Tag, c.tag) << c.name;
        EXPECT_EQ(c.filter ? mf.filtr_txt() : me.vString(), QString::fromUtf8(c.text)) << c.name;
        // The filter is switched on only by a chosen pick.
        EXPECT_EQ(mf.filtr_on(), c.filter && c.pick != 0) << c.name;
        EXPECT_FALSE(LorkanPlus->WF->L[1].Mode_Select) << c.name;
    }
    // Entry 0 is the first opening (edit, standing on 6); entry 3 is the cancelled filter pick,
    // which opens on 0.
    EXPECT_EQ(TestMouldRegister::seen.value(0), QStringLiteral("find 6 select 1 Wybierz formę"));
    EXPECT_EQ(TestMouldRegister::seen.value(3), QStringLiteral("find 0 select 1 Wybierz formę"));
}

TEST_F(Tools, UnreadMessagesOfOneUser)
{
    // For user 40 the unread rows are the three with mode 0; the mode 1 row and user 41's row are
    // not counted.
    box().runOnMain({
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (1, 40, 'a', 0)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (1, 40, 'b', 0)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (2, 40, 'c', 0)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (1, 40, 'read', 1)"),
        QStringLiteral("insert into mmail (id_n, id_o, body, mode) values (1, 41, 'other', 0)"),
    });
    login();
    EXPECT_EQ(TD_Tools->MMCount(40), 3);
    EXPECT_EQ(TD_Tools->MMCount(42), 0);
    // czas is not given on insert, yet it must be filled.
    EXPECT_EQ(row(QStringLiteral("mmail"), 1, {"czas"}).value(0).isEmpty(), false);
}

QStringList warnings;
// Keeps only warning texts; other message types are dropped.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

TEST_F(Tools, FailingCountIsZeroWithAWarningAndNoWindow)
{
    // With mmail dropped, the count must be 0, come with exactly one warning naming the table and
    // open no window.
    box().runOnMain({QStringLiteral("drop table mmail")});
    login();
    // Any window the count opened would take this answer.
    answerNextModal(rejectModal());
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const int n = TD_Tools->MMCount(1);
    // The previous handler is restored right after the call so later messages are not captured.
    qInstallMessageHandler(previous);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(pendingModalAnswers(), 1);
    clearModalAnswers();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("MMCount: "))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("MMAIL"), Qt::CaseInsensitive)) << warnings[0].toStdString();
}

} // namespace
