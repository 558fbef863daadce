// ViveVeru on fresh embedded databases with the program's data module,
// opened for real offscreen through the navigation object: the list of each
// mode, the read flag, delete, composing and sending (replies, limits, the
// administrator's sender, a refused insert), links and rights.
#include "app/parts/mmail.h"
#include "app/parts/mmail_edit.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/plant_users.h"
#include "support/program_sandbox.h"
#include "support/register_grid.h"
#include "support/register_test.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// A register the links open: what it was positioned on.
struct Opened {
    // The Latin-1 name of the LinkTarget form that last received a preset; it stays empty when no
    // register has opened since the last reset.
    QString className;
    // The row id the preset asked the register to find. It stays -1 when nothing opened, which is
    // how the link test tells a message without a link from one with a link.
    int ex_id_find = -1;
};
// Shared by every test and every case in the file. SetUp and the link test reset it before
// checking, so a value left by an earlier step cannot make a check pass.
Opened lastOpened;

// A form registered under the history and schedule class names. The template argument is a named
// char array, so each constant gives a distinct class. FO_Preset records which form got the preset
// and the id it carried, and FO_Result hands back a default result.
template <const char* Name>
class LinkTarget : public TFormBase, public ITD_FO_Form {
public:
    using TFormBase::TFormBase;
    // The preset is where the navigation object tells the form which row to show, so recording it
    // here captures exactly what a link click asked for.
    void FO_Preset(const TFoPreset& p) override { lastOpened = {QString::fromLatin1(Name), p.ex_id_find}; }
    TFoResult FO_Result() const override { return {}; }
};
// These are named arrays rather than literals because a string literal cannot be a template
// argument. Their texts match the class names registered in SetUpTestSuite, so the recorded name
// can be compared with the name a test expects.
constexpr char kHistory[] = "THISTORIA";
constexpr char kSchedule[] = "THARMONOGRAM";

class ViveVeru : public RegisterTest {
protected:
    // Runs once, before any test in the suite. It registers the parts module and binds both class
    // names to LinkTarget forms, so a link click reaches a form whose preset the tests can read
    // back.
    static void SetUpTestSuite()
    {
        TD_FO->RegisterModules({PartsModule});
        TD_FO->RegisterFormClass(QStringLiteral("THISTORIA"), formClassOf<LinkTarget<kHistory>>());
        TD_FO->RegisterFormClass(QStringLiteral("THARMONOGRAM"), formClassOf<LinkTarget<kSchedule>>());
    }

    // Nowak (profile 2, right 25) and Kowal (profile 2, no right 25) exchange messages.
    QList<QStringList> Fixture() const override
    {
        // Messages 1, 2 and 4 go from Kowal (78) to Nowak (77); message 3 goes the other way, and
        // only message 1 is read (mode 1). The first update spaces the rows a day apart by id. The
        // second puts message 4 between 1 and 2, so newest first for Nowak is 2, 4, 1 rather than
        // id order. The sequence restart gives new rows ids above 4, which is how later tests find
        // what they inserted.
        return {{
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status, u25) "
                           "values (77, 'Nowak', 'Jan <J>', 1, 'NOWAK', 0, 1)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) "
                           "values (78, 'Kowal', 'Anna', 1, 'KOWAL', 0)"),
            QStringLiteral("insert into mmail (id, id_n, id_o, body, mode) values (1, 78, 77, 'stara', 1)"),
            QStringLiteral("insert into mmail (id, id_n, id_o, body, mode, link, link_mode, link_name) "
                           "values (2, 78, 77, 'nowa' || ascii_char(10) || 'druga', 0, 41, 1, 'HISTORIA: Awaria')"),
            QStringLiteral("insert into mmail (id, id_n, id_o, body, mode, link, link_mode, link_name) "
                           "values (3, 77, 78, 'do Anny', 0, 52, 7, 'HARMONOGRAM: Przegląd')"),
            QStringLiteral("insert into mmail (id, id_n, id_o, body, mode) values (4, 78, 77, 'środkowa', 0)"),
            QStringLiteral("update mmail set czas = dateadd(id day to timestamp '2026-01-01 10:00:00')"),
            QStringLiteral("update mmail set czas = timestamp '2026-01-02 12:00:00' where id = 4"),
            QStringLiteral("alter sequence GEN_MMAIL_ID restart with 10"),
        }};
    }
    void SetUp() override
    {
        // If the base setup failed fatally, this returns at once, so nothing runs on a fixture
        // that did not come up.
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        lastOpened = {};
    }

    static void login(const char* password)
    {
        // Logging out first means each login starts with no user, whichever user the previous step
        // left. A failed assertion only returns from this helper.
        LorkanPlus->USR->wyloguj();
        ASSERT_TRUE(LorkanPlus->USR->logowanie_s(QString::fromUtf8(password)));
    }

    static QStringList column(const QString& sql) { return firstColumn(mainDb(), sql); }

    // The window opened through the navigation object; work runs while it
    // shows. False when no window opened.
    static bool open(bool admin, const std::function<void(TMMAIL&)>& work)
    {
        // answerNextModal queues a handler for the next modal window. ViveVeru shows its window
        // modally, so the work runs inside that handler. A window of any other type is closed and
        // the test fails. The function returns whether the work ran.
        bool ran = false;
        answerNextModal([&](QWidget* w) {
            auto* m = qobject_cast<TMMAIL*>(w);
            if (!m) {
                ADD_FAILURE() << "not ViveVeru: " << w->objectName().toStdString();
                w->close();
                return;
            }
            ran = true;
            // While the window shows, the global MMAIL must point at it. After it closes, MMAIL
            // must be null again.
            EXPECT_EQ(MMAIL, m);
            work(*m);
            // The work may already have closed the window; closing it here otherwise lets the
            // ViveVeru call below return.
            if (m->isVisible())
                m->close();
        });
        TD_FO->ViveVeru(admin);
        // If no window opened, the queued handler is still waiting and would catch the next,
        // unrelated modal, so it is cleared here.
        if (!ran)
            clearModalAnswers();
        EXPECT_EQ(MMAIL, nullptr);
        return ran;
    }

    // The column of every listed row, in grid order.
    static QStringList listed(TMMAIL& m, const char* column = "body")
    {
        // Entry 1 is the one standOn and rowOf also use. fetchAll loads every row first, so
        // rowCount counts the whole list rather than only the rows fetched so far.
        tdb::DataSet& ds = *m.DSA->A[1].DS;
        ds.fetchAll();
        QStringList out;
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.field(r, QString::fromLatin1(column)).asString();
        return out;
    }
    // Fails the test when the id is not in the list, for example when the unread filter hides that
    // message.
    static void standOn(TMMAIL& m, int id) { ASSERT_TRUE(m.DSA->LocateId(1, id)); }
    static int rowOf(TMMAIL& m) { return m.DSA->A[1].DS->currentRow(); }
};

TEST_F(ViveVeru, EachModeListsItsMessagesNewestFirstAndTheBoxKeepsTheUnread)
{
    // Message 2's body as stored, with the line feed written by ascii_char(10) between its two
    // lines.
    const QString nowa = QStringLiteral("nowa\ndruga");
    login("nowak");
    ASSERT_TRUE(open(false, [&](TMMAIL& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("ViveVeru"));
        // The angle brackets in the first name come out escaped here. The administrator's grid,
        // below, shows the same name unescaped.
        EXPECT_EQ(m.Panel1->text(), QStringLiteral("Wiadomości dla Nowak Jan &lt;J&gt;"));
        EXPECT_FALSE(m.XDBGrid1->isColumnVisible(QStringLiteral("odb")));
        EXPECT_EQ(m.XDBGrid1->columnWidth(QStringLiteral("body")), 500);
        EXPECT_TRUE(m.XiButton_reply->isVisible());
        // Only messages whose recipient is 77 are listed. By time they are 2, 4, 1; message 3 goes
        // to 78.
        EXPECT_EQ(listed(m), (QStringList{nowa, QStringLiteral("środkowa"), QStringLiteral("stara")}));
        // The current row shows its text and link.
        EXPECT_EQ(m.DBAdvMemo1->toPlainText(), nowa);
        EXPECT_TRUE(m.DBAdvMemo1->isReadOnly());
        // The link's text, target id and kind come from message 2's link_name, link and link_mode
        // columns.
        EXPECT_EQ(m.MultiEdit1->vString(), QStringLiteral("HISTORIA: Awaria"));
        EXPECT_EQ(m.MultiEdit1->idd, 41);
        EXPECT_EQ(m.MultiEdit1->Tag, 1);
        // Checking the box keeps only the unread messages, so message 1, which is read, drops out.
        // Unchecking it brings back all three.
        m.CheckBox1->setChecked(true);
        EXPECT_EQ(listed(m), (QStringList{nowa, QStringLiteral("środkowa")}));
        m.CheckBox1->setChecked(false);
        EXPECT_EQ(listed(m).size(), 3);
    }));

    login("admin");
    ASSERT_TRUE(open(true, [&](TMMAIL& m) {
        EXPECT_EQ(m.Panel1->text(), QStringLiteral("Wszystkie wiadomości wszystkich użytkowników (tryb administracji)"));
        EXPECT_TRUE(m.XiButton_reply->isHidden());
        EXPECT_TRUE(m.XDBGrid1->isColumnVisible(QStringLiteral("odb")));
        // The administrator sees all four messages of every user. Message 3 is the newest.
        EXPECT_EQ(listed(m), (QStringList{QStringLiteral("do Anny"), nowa, QStringLiteral("środkowa"),
                                          QStringLiteral("stara")}));
        // The sender column shows surname then first name, unescaped.
        EXPECT_EQ(listed(m, "nad"), (QStringList{QStringLiteral("Nowak Jan <J>"), QStringLiteral("Kowal Anna"),
                                                 QStringLiteral("Kowal Anna"), QStringLiteral("Kowal Anna")}));
        EXPECT_EQ(listed(m, "odb").first(), QStringLiteral("Kowal Anna"));
        // Of the four messages only message 1 is read, so three stay.
        m.CheckBox1->setChecked(true);
        EXPECT_EQ(listed(m).size(), 3);
    }));
}

TEST_F(ViveVeru, ASenderOrRecipientWithoutFirstNameShowsTheSurname)
{
    // Adds a user with only a surname, and a message from and to that user. The message is dated
    // after every fixture message, so it is listed first.
    box().runOnMain({
        userWithoutFirstName(80, QStringLiteral("Bezimienny")),
        QStringLiteral("insert into mmail (id, id_n, id_o, body, mode, czas) values (5, 80, 80, 'sam do siebie', 0, "
                       "timestamp '2026-02-01 10:00:00')"),
    });
    ASSERT_TRUE(open(true, [&](TMMAIL& m) {
        // value(0) gives an empty string rather than failing when the list is empty.
        EXPECT_EQ(listed(m, "nad").value(0), QStringLiteral("Bezimienny"));
        EXPECT_EQ(listed(m, "odb").value(0), QStringLiteral("Bezimienny"));
    }));
}

TEST_F(ViveVeru, ADoubleClickOnTheReadFlagTogglesItKeepingTheRowAndElsewhereDoesNothing)
{
    login("nowak");
    ASSERT_TRUE(open(false, [&](TMMAIL& m) {
        standOn(m, 4);
        const int row = rowOf(m);
        // A double click on a column other than mode leaves the database unchanged.
        doubleClickCell(m.XDBGrid1, row, QStringLiteral("body"));
        EXPECT_EQ(column(QStringLiteral("select mode from mmail where id = 4")), QStringList{"0"});
        // On the mode column the double click flips 0 to 1 and writes it at once, because a
        // separate query on the main database already sees the change.
        doubleClickCell(m.XDBGrid1, row, QStringLiteral("mode"));
        EXPECT_EQ(column(QStringLiteral("select mode from mmail where id = 4")), QStringList{"1"});
        // After the write the grid stays on message 4, at the same row index, and FBNL on mode is
        // true.
        EXPECT_EQ(m.DSA->ID(1), 4);
        EXPECT_EQ(rowOf(m), row);
        EXPECT_TRUE(m.DSA->FBNL(1, QStringLiteral("mode")));
        doubleClickCell(m.XDBGrid1, row, QStringLiteral("mode"));
        EXPECT_EQ(column(QStringLiteral("select mode from mmail where id = 4")), QStringList{"0"});

        // With only the unread listed, a message read leaves the list.
        m.CheckBox1->setChecked(true);
        // With the unread filter on, marking message 2 read removes it from the list. Only message
        // 4 is left, since it was set back to unread just above.
        standOn(m, 2);
        doubleClickCell(m.XDBGrid1, rowOf(m), QStringLiteral("mode"));
        EXPECT_EQ(listed(m), QStringList{QStringLiteral("środkowa")});
    }));
    // The changes outlast the window: message 2 stays read and message 4 is unread again, while
    // messages 1 and 3 are untouched.
    EXPECT_EQ(column(QStringLiteral("select id || ':' || mode from mmail order by id")),
              (QStringList{"1:1", "2:1", "3:0", "4:0"}));
}

TEST_F(ViveVeru, DeleteAsksWithTheTextAndRemovesThatRowOnly)
{
    login("nowak");
    ASSERT_TRUE(open(false, [&](TMMAIL& m) {
        standOn(m, 4);
        QStringList seen;
        // The first question is declined, so nothing is deleted; the second is confirmed.
        // recordTexts keeps each question's text in seen.
        answerNextModal(recordTexts(&seen, QStringLiteral("Nie")));
        m.XiButton_delete->click();
        answerNextModal(recordTexts(&seen, QStringLiteral("Tak")));
        m.XiButton_delete->click();
        ASSERT_EQ(seen.size(), 2);
        // The confirmation question quotes the body of the message being deleted.
        EXPECT_TRUE(seen[1].contains(QStringLiteral("środkowa"))) << seen[1].toStdString();
        EXPECT_EQ(listed(m), (QStringList{QStringLiteral("nowa\ndruga"), QStringLiteral("stara")}));
    }));
    // Only message 4 is gone from the database.
    EXPECT_EQ(column(QStringLiteral("select id from mmail order by id")), (QStringList{"1", "2", "3"}));
}

// One composition: how the dialog is opened and filled, and what is stored.
struct ComposeCase {
    // Used by SCOPED_TRACE, and to pick the two cases whose expected rows are built at run time.
    const char* name;
    // When set, the case logs in as the administrator and opens the administrator mode.
    bool admin;
    bool reply;                 // else a new message
    // Runs on the open dialog before OK is pressed.
    std::function<void(TMMAIL_EDIT&)> fill;
    QStringList infos;          // information messages the "OK"s gave, in order
    const char* stored;         // id_n|id_o|body|link|link_mode|link_name of the new row; null: none
};

TEST_F(ViveVeru, ComposingAndSending)
{
    // Longer than the 1000-character body limit, to show that pasted text is cut.
    const QString long1500(1500, u'x');
    // With the "HISTORIA: " prefix the name is 460 characters, so the stored link_name keeps its
    // first 400.
    const QString name450(450, u'n');
    const ComposeCase cases[] = {
        {"reply", false, true, [](TMMAIL_EDIT& e) {
             // A reply is addressed to the sender of message 2, Kowal, and its recipient picker is
             // disabled.
             EXPECT_EQ(e.MultiEdit1->vString(), QStringLiteral("Kowal Anna"));
             EXPECT_FALSE(e.MultiEdit1->button()->isEnabled());
             // The answer's empty line, the two quoted lines and the last empty one.
             EXPECT_EQ(e.AdvMemo1->document()->blockCount(), 4);
             EXPECT_EQ(e.AdvMemo1->textCursor().position(), 0);
         }, {}, "77|78|\n>nowa\n>druga\n|0|0|"},
        {"emptyText", false, true, [](TMMAIL_EDIT& e) { e.AdvMemo1->clear(); },
         {QStringLiteral("Wiadomość musi mieć tresć")}, nullptr},
        {"textTheDatabaseCannotHold", false, true,
         [](TMMAIL_EDIT& e) { e.AdvMemo1->setPlainText(QStringLiteral("hej \U0001F600")); },
         {QStringLiteral("Tekstu „Wiadomość” nie można zapisać w bazie danych:<br>Znak „\U0001F600” (U+1F600)")}, nullptr},
        {"noRecipient", false, false, [](TMMAIL_EDIT& e) { e.AdvMemo1->setPlainText(QStringLiteral("hej")); },
         {QStringLiteral("Wiadomość musi mieć Adresata")}, nullptr},
        {"pasteKeeps1000", false, true, [&](TMMAIL_EDIT& e) {
             // insertPlainText goes through the memo's own input, which keeps only 1000
             // characters.
             e.AdvMemo1->clear();
             e.AdvMemo1->insertPlainText(long1500);
             EXPECT_EQ(e.AdvMemo1->toPlainText().size(), 1000);
         }, {}, nullptr},
        {"historyLink", false, true, [&](TMMAIL_EDIT& e) {
             e.AdvMemo1->setPlainText(QStringLiteral("zobacz"));
             // SetLink with kLinkHistory stores link 41, link_mode 1 and the prefixed name cut to
             // 400 characters.
             e.SetLink(TMMAIL_EDIT::kLinkHistory, 41, name450);
         }, {}, nullptr},
        {"adminSendsAsZero", true, false, [](TMMAIL_EDIT& e) {
             // As the user picker leaves its choice.
             e.MultiEdit1->Tag = 77;
             // In the administrator mode the stored sender is 0, and the schedule link is stored
             // with link_mode 7 and its prefix.
             e.AdvMemo1->setPlainText(QStringLiteral("od administratora"));
             e.SetLink(TMMAIL_EDIT::kLinkSchedule, 52, QStringLiteral("Przegląd"));
         }, {}, "0|77|od administratora|52|7|HARMONOGRAM: Przegląd"},
    };
    // The stored body is exactly 1000 x's. link and link_mode are 0, and link_name is empty
    // through coalesce.
    const QString expect1000 = QStringLiteral("77|78|") + QString(1000, u'x') + QStringLiteral("|0|0|");
    const QString expectLink = QStringLiteral("77|78|zobacz|41|1|") + (QStringLiteral("HISTORIA: ") + name450).left(400);
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows the previous case inserted have ids above 4. Deleting them gives each case only the
        // four fixture messages.
        box().runOnMain({QStringLiteral("delete from mmail where id > 4")});
        if (c.admin)
            login("admin");
        else
            login("nowak");
        QStringList infos;
        ASSERT_TRUE(open(c.admin, [&](TMMAIL& m) {
            // Replies answer message 2, whose sender is Kowal.
            standOn(m, 2);
            answerNextModal([&](QWidget* w) {
                auto* e = qobject_cast<TMMAIL_EDIT*>(w);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->windowTitle(), QStringLiteral("Wiadomość"));
                c.fill(*e);
                // When information messages are expected, OK must leave the dialog open. The
                // second button then dismisses it, and nothing is stored.
                if (!c.infos.isEmpty()) {
                    answerNextModal(recordTexts(&infos));
                    e->XiButton1->click();
                    EXPECT_TRUE(e->isVisible());
                    e->XiButton2->click();
                    return;
                }
                e->XiButton1->click();
            });
            (c.reply ? m.XiButton_reply : m.XiButton_new)->click();
            // Every queued answer was used, so the dialog and any information message did open.
            EXPECT_EQ(pendingModalAnswers(), 0);
        }));
        ASSERT_EQ(infos.size(), c.infos.size());
        for (int k = 0; k < infos.size(); ++k)
            EXPECT_TRUE(infos[k].contains(c.infos[k])) << infos[k].toStdString();
        // In SQL, || gives null when any part is null. link_name is wrapped in coalesce so a row
        // without a link still yields one line.
        const QStringList stored = column(QStringLiteral(
            "select id_n || '|' || id_o || '|' || body || '|' || link || '|' || link_mode || '|' || "
            "coalesce(link_name, '') from mmail where id > 4"));
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("pasteKeeps1000"))
            EXPECT_EQ(stored, QStringList{expect1000});
        else if (name == QLatin1String("historyLink"))
            EXPECT_EQ(stored, QStringList{expectLink});
        else if (c.stored)
            EXPECT_EQ(stored, QStringList{QString::fromUtf8(c.stored)});
        else
            EXPECT_TRUE(stored.isEmpty()) << stored.join(',').toStdString();
    }
}

TEST_F(ViveVeru, ARefusedInsertIsRolledBackAndReported)
{
    // The exception is created in its own run, so it already exists when the trigger that raises
    // it is created.
    box().runOnMain({
        QStringLiteral("create exception MMAIL_REFUSED 'nie teraz <x>'"),
    });
    box().runOnMain({
        QStringLiteral("create trigger MMAIL_REFUSE for mmail active before insert position 5 as "
                       "begin exception MMAIL_REFUSED; end"),
    });
    login("nowak");
    QStringList seen;
    ASSERT_TRUE(open(false, [&](TMMAIL& m) {
        standOn(m, 2);
        // Two answers are queued in order: OK is pressed on the edit dialog at once, then the
        // error message is recorded.
        answerNextModal([](QWidget* w) { static_cast<TMMAIL_EDIT*>(w)->XiButton1->click(); });
        answerNextModal(recordTexts(&seen));
        m.XiButton_reply->click();
        // The window still lists three rows, so the refused reply left nothing in its view.
        EXPECT_EQ(listed(m).size(), 3);
    }));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie udało się wysłać wiadomości"))) << seen[0].toStdString();
    // The exception's text appears escaped in the report.
    EXPECT_TRUE(seen[0].contains(QStringLiteral("nie teraz &lt;x&gt;"))) << seen[0].toStdString();
    // The database still has its four rows, so the insert was rolled back.
    EXPECT_EQ(column(QStringLiteral("select count(*) from mmail")), QStringList{"4"});
}

TEST_F(ViveVeru, TheLinkOpensTheHistoryOrTheScheduleOnItsRow)
{
    login("admin");
    struct Case {
        int id;
        const char* opened;
        int on;
    };
    // Message 2 links to history row 41 and message 3 to schedule row 52. Message 4 has no link,
    // so nothing opens and lastOpened keeps its reset values.
    const Case cases[] = {{2, "THISTORIA", 41}, {3, "THARMONOGRAM", 52}, {4, "", -1}};
    ASSERT_TRUE(open(true, [&](TMMAIL& m) {
        for (const Case& c : cases) {
            lastOpened = {};
            standOn(m, c.id);
            // The reject answer closes the register if it opens modally. When nothing opens, the
            // answer stays queued and is cleared below.
            answerNextModal(rejectModal());
            m.MultiEdit1->button()->click();
            if (!*c.opened)
                clearModalAnswers();
            EXPECT_EQ(lastOpened.className, QString::fromLatin1(c.opened)) << c.id;
            EXPECT_EQ(lastOpened.ex_id_find, c.on) << c.id;
        }
    }));
}

TEST_F(ViveVeru, TheLinkPopUpOffersBothKindsAndSetLinkNamesThem)
{
    // The dialog is built on its own, without the main window, so the link menu and SetLink are
    // checked in isolation.
    TMMAIL_EDIT e;
    e.show();
    e.MultiEdit2->button()->click();
    ASSERT_EQ(e.PopupMenu1->actions().size(), 2);
    // remove('&') drops the accelerator marks. The double space in the history item's text is kept
    // as shown.
    EXPECT_EQ(e.HistoryLink->text().remove(u'&'), QStringLiteral("Dodaj link do rejestru  Historii"));
    EXPECT_EQ(e.ScheduleLink->text().remove(u'&'), QStringLiteral("Dodaj link do Harmonogramu"));
    // Both pickers exist: the history and the schedule item act.
    EXPECT_TRUE(e.HistoryLink->isEnabled());
    EXPECT_TRUE(e.ScheduleLink->isEnabled());
    e.PopupMenu1->close();
    struct Case {
        int kind;
        int id;
        const char* name;
        const char* text;
    };
    const Case cases[] = {{TMMAIL_EDIT::kLinkHistory, 41, "Awaria", "HISTORIA: Awaria"},
                          {TMMAIL_EDIT::kLinkSchedule, 52, "Przegląd", "HARMONOGRAM: Przegląd"}};
    for (const Case& c : cases) {
        // SetLink sets the text with the kind's prefix, sets idd to the id and sets Tag to the
        // kind.
        e.SetLink(c.kind, c.id, QString::fromUtf8(c.name));
        EXPECT_EQ(e.MultiEdit2->vString(), QString::fromUtf8(c.text));
        EXPECT_EQ(e.MultiEdit2->idd, c.id);
        EXPECT_EQ(e.MultiEdit2->Tag, c.kind);
    }
    // A CR LF pair counts as one line break. Each line gets a leading '>', between an empty first
    // line and a closing line feed.
    EXPECT_EQ(TMMAIL_EDIT::ReplyText(QStringLiteral("a\r\nb")), QStringLiteral("\n>a\n>b\n"));
}

// A reply to a message of the whole length keeps room for the answer: the
// quote is cut at a word and marked, and the user types on the first line.
TEST_F(ViveVeru, AReplyToAFullMessageLeavesRoomForTheAnswer)
{
    // Forty repeats of the sentence cut to exactly the body length, so the end is cut mid-sentence
    // and the quote must fall back to a word boundary marked with […].
    const QString words = QStringLiteral("Forma 1234 wymaga przeglądu gniazda ").repeated(40).left(TMMAIL_EDIT::kBodyLength);
    const struct {
        QString body;
        QString lastLine;
    } cases[] = {
        {words, QStringLiteral("Forma 1234 […]")},
        {QStringLiteral("krótka linia\n").repeated(100).chopped(1), QStringLiteral(">krótka linia\n>[…]")},
    };
    for (const auto& c : cases) {
        const QString text = TMMAIL_EDIT::ReplyText(c.body);
        // The quote must fit in the body length minus the room kept for the answer.
        EXPECT_LE(text.size(), TMMAIL_EDIT::kBodyLength - TMMAIL_EDIT::kReplyRoom);
        EXPECT_TRUE(text.startsWith(QStringLiteral("\n>Forma 1234")) || text.startsWith(QStringLiteral("\n>krótka")));
        EXPECT_TRUE(text.trimmed().endsWith(c.lastLine)) << text.right(40).toStdString();
        TMMAIL_EDIT e;
        e.SetReply(77, c.body);
        e.show();
        const QString answer = QStringLiteral("Zrobione, gniazdo wymienione.").repeated(10);
        // Typing 290 characters (ten times the 29-character sentence) must still fit. The answer
        // lands before the first quoted line.
        QTest::keyClicks(e.AdvMemo1, answer);
        EXPECT_TRUE(e.AdvMemo1->toPlainText().startsWith(answer + u'\n' + u'>'));
    }
}

TEST_F(ViveVeru, TheRecipientIsPickedAmongTheUsersExceptInAReply)
{
    TMMAIL_EDIT e;
    e.show();
    EXPECT_TRUE(e.MultiEdit1->button()->isEnabled());
    // Cancelled, then Kowal picked.
    QString title;
    // The first pick returns an empty choice, which leaves the recipient unset: Tag 0 and no text.
    answerNextModal([&](QWidget* w) {
        title = w->windowTitle();
        pickRow(QString())(w);
    });
    e.MultiEdit1->button()->click();
    EXPECT_EQ(title, QStringLiteral("Adresat"));
    EXPECT_EQ(e.MultiEdit1->Tag, 0);
    EXPECT_EQ(e.MultiEdit1->vString(), QString());
    answerNextModal(pickRow(QStringLiteral("Kowal")));
    e.MultiEdit1->button()->click();
    // Picking Kowal sets Tag to that user's id, 78, and the text to surname then first name.
    EXPECT_EQ(e.MultiEdit1->Tag, 78);
    EXPECT_EQ(e.MultiEdit1->vString(), QStringLiteral("Kowal Anna"));
    // A reply's recipient stays fixed.
    e.SetReply(77, QStringLiteral("x"));
    // After SetReply the handler, called directly, opens no picker, and Tag stays at the reply's
    // sender, 77.
    e.MultiEdit1ButtonClick();
    EXPECT_EQ(pendingModalAnswers(), 0);
    EXPECT_EQ(e.MultiEdit1->Tag, 77);
}

TEST_F(ViveVeru, RightsAreCheckedWhenTheActionsRun)
{
    QStringList seen;
    // Nobody logged in, or a login without a user row: the user mode opens nothing.
    LorkanPlus->USR->wyloguj();
    EXPECT_FALSE(open(false, [](TMMAIL&) {}));
    login(LorkanPlus->CFG->S.a_pass.toUtf8().constData());
    ASSERT_EQ(LorkanPlus->USR->CU.id, 0);
    EXPECT_FALSE(open(false, [](TMMAIL&) {}));

    // Profile 2 may not open the administrator mode.
    login("kowal");
    // Kowal may not open the administrator mode. Exactly one message is shown and no window is
    // left open.
    answerNextModal(recordTexts(&seen));
    TD_FO->ViveVeru(true);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie masz uprawnień !!! "))) << seen[0].toStdString();
    EXPECT_EQ(MMAIL, nullptr);

    // Without right 25 nothing is composed, also when the handlers are called directly.
    ASSERT_TRUE(open(false, [&](TMMAIL& m) {
        // Both compose buttons are disabled for a user without the right.
        EXPECT_FALSE(m.XiButton_new->isEnabled());
        EXPECT_FALSE(m.XiButton_reply->isEnabled());
        // Message 3 was received by Kowal, so a reply from here would have a recipient.
        ASSERT_TRUE(m.DSA->LocateId(1, 3));
        // Calling the handler directly, with 0 and then 1, still composes nothing. The row count
        // after the window closes confirms that no message was stored.
        m.XiButton_newClick(0);
        m.XiButton_newClick(1);
        EXPECT_EQ(pendingModalAnswers(), 0);
    }));
    EXPECT_EQ(column(QStringLiteral("select count(*) from mmail")), QStringList{"4"});
}

} // namespace
