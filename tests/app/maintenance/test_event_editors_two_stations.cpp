// Two workstations on the loopback server editing the same event: the order
// editor and the failure editor of this one write only what was changed
// here; another workstation's change of another field stays, the same field
// changed on both sides or the row deleted meanwhile refuses the save and
// the editor stays open with what was typed.
#include "app/maintenance/ev_awaria_set.h"
#include "app/maintenance/harmonogram_edit.h"
#include "app/maintenance/maintenance.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "support/fresh_databases.h"
#include "support/modal_answer.h"
#include "support/register_test.h"

#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// Id of the mode 7 row that SetUp inserts and THARMONOGRAM_EDIT opens. kFailure below is the id of
// the mode 0 row, with times, cost and a cost weight, that TEV_AWARIA_SET opens.
constexpr int kOrder = 10;
constexpr int kFailure = 11;

// Refusal texts the editors show. They are matched with contains, so the message may carry more
// around them, such as the caption of the conflicting field.
const QString kChanged = QStringLiteral("Rekord został zmieniony przez innego użytkownika.");
const QString kDeleted = QStringLiteral("Rekord został usunięty przez innego użytkownika");

// What the editor's OK did: its message box (empty when none) and whether
// the editor is still open, with the text of its name box then.
struct Saved {
    // Plain text of every QLabel in the message box, joined in the order findChildren returns
    // them.
    QString message;
    bool open = false;
    QString name;
};

// Two connections to one copy of the database on the test server. mainDb() is what the editors
// use. other_ plays the second workstation and commits each of its statements at once.
class TwoStations : public RegisterTest {
protected:
    // Registered once per suite, so that TD_FO can open the maintenance editors by class name.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    // No embedded fixture: the rows are written through other_ into the server copy in SetUp.
    QList<QStringList> Fixture() const override { return {}; }

    void SetUp() override
    {
        // Two real connections need the test server, so the test is skipped, not failed, when its
        // prefix is empty.
        if (FreshDatabases::serverPrefix().isEmpty())
            GTEST_SKIP() << "no test server (run scripts/test.sh)";
        RegisterTest::SetUp();
        // A fatal failure in the base SetUp leaves no connection to reconnect, so the rest of the
        // set-up is skipped.
        if (HasFatalFailure())
            return;
        // An empty name means the copy to the server failed; the assertion stops the set-up there.
        const QString name = fresh_.copyMainToServer(QStringLiteral("events.fdb"));
        ASSERT_FALSE(name.isEmpty());
        // Only the database and the credentials change, so both connections keep the other
        // parameters of the main one.
        tdb::ConnectParams p = mainDb().params();
        p.database = name;
        p.user = FreshDatabases::serverUser();
        p.password = FreshDatabases::serverPassword();
        // The main workstation is moved off the embedded database, so the editors and other_ see
        // the same rows.
        mainDb().disconnect();
        mainDb().connect(p);
        other_.connect(p);
        // Inserts and commits, through the other workstation, a mould, a user and rows 10 and 11.
        // Row 10 starts with priority and downtime 0, which the "after" strings of the first test
        // expect when nothing of theirs was saved.
        otherRuns({
            "insert into formy (id, nazwa, kod1, counter) values (5, 'Kubek', 'K-7', 1200)",
            "insert into ln_users (id, nazwisko, imie, profil, status) values (50, 'Nowak', 'Ewa', 2, 0)",
            "insert into ev (id, mode, id_m, id_po, name, timea, p_status, p_podmiot, p_prior, pdowntime, ok) "
            "values (10, 7, 5, 50, 'Przegląd', '2026-03-02', 0, 0, 0, 0, 0)",
            "insert into ev (id, mode, id_m, id_po, name, timea, timeb, timee, ok, koszt, a_waga, fp) "
            "values (11, 0, 5, 50, 'Pęknięty wkład', '2026-03-02 08:00', '2026-03-02 09:00', "
            "'2026-03-02 11:30', 1, 40.5, 1, 0)",
        });
    }
    void TearDown() override
    {
        other_.disconnect();
        RegisterTest::TearDown();
    }

    // Each statement committed by the other workstation.
    void otherRuns(std::initializer_list<const char*> sqls)
    {
        // Each statement gets its own transaction and commit, so a change is visible to the main
        // workstation's next read as soon as otherRuns returns. This is what makes meanwhile a
        // real concurrent change.
        for (const char* sql : sqls) {
            tdb::Query q(other_);
            q.transaction().start();
            q.setSql(QString::fromUtf8(sql));
            q.exec();
            q.transaction().commit();
        }
    }
    // Columns of an EV row as the other workstation reads them, ":"-joined.
    QString otherRow(int id, const char* columns)
    {
        tdb::Query q(other_);
        // A read-only read-committed transaction sees every commit of both workstations at the
        // moment of the read.
        q.transaction().start(tdb::TransactionOptions::readOnlyCommitted());
        q.setSql(QStringLiteral("select %1 from ev where id = %2").arg(QLatin1String(columns)).arg(id));
        q.exec();
        QStringList out;
        // On a missing row eof is already true and the loop adds nothing.
        for (int i = 0; !q.eof() && i < q.fieldCount(); ++i)
            out << (q.field(i).isNull() ? QStringLiteral("null") : q.field(i).asString());
        q.transaction().commit();
        // A null column shows as "null" and a missing row as "none". For example, row 10 after the
        // first case reads "Przegląd:2:6".
        return q.eof() && out.isEmpty() ? QStringLiteral("none") : out.join(u':');
    }

    // Opens row id in the editor `className` (as the registers do), lets
    // `type` change it, runs `meanwhile` on the other workstation, clicks OK
    // and tells what followed; `retry` then runs on the still open editor.
    template <class Editor>
    Saved edit(const QString& className, int id, const std::function<void(Editor*)>& type,
               const std::function<void()>& meanwhile, TMultiEdit* Editor::*nameBox,
               const std::function<void(Editor*)>& retry = {})
    {
        // The answer queued below runs when OpenDirect shows the editor modally. Everything the
        // test does to the editor happens inside that answer, while OpenDirect is still blocked.
        Saved s;
        answerNextModal([&](QWidget* w) {
            auto* e = qobject_cast<Editor*>(w);
            ASSERT_TRUE(e) << w->objectName().toStdString();
            // Typing comes before meanwhile, so the editor has already read the row when the other
            // workstation commits. That is the window in which the conflict arises.
            type(e);
            meanwhile();
            // Queued only now, so it catches the message box raised by OK and not the editor
            // itself. When OK raises no box, this answer stays queued and message stays empty.
            answerNextModal([&s](QWidget* box) {
                for (const QLabel* l : box->findChildren<QLabel*>()) {
                    QTextDocument doc;
                    doc.setHtml(l->text());
                    s.message += doc.toPlainText();
                }
                clickButton(QStringLiteral("OK"))(box);
            });
            // XiButton1 is OK. A refused save leaves the editor visible; an accepted one closes
            // it.
            e->XiButton1->click();
            s.open = e->isVisible();
            // Read through a member pointer, so one helper serves both editors, including a field
            // declared in the base TEV_SET_BASE.
            s.name = (e->*nameBox)->vString();
            // open and name are taken before retry, so they describe the first OK even when retry
            // saves.
            if (s.open && retry)
                retry(e);
            // XiButton2 closes an editor that is still open, so the modal loop ends and OpenDirect
            // returns.
            if (e->isVisible())
                e->XiButton2->click();
        });
        // Mode 1 with the row's id opens an existing row for editing, as the registers do.
        TFoPreset p;
        p.mode = 1;
        p.ids = {id};
        TD_FO->OpenDirect(className, p);
        // Drops the unused message-box answer left by a save that raised none, so it cannot answer
        // a window of the next case or test.
        clearModalAnswers();
        return s;
    }

    FreshDatabases fresh_;
    // The second workstation's connection. It stays open across a test and is disconnected in
    // TearDown.
    tdb::Database other_;
};

TEST_F(TwoStations, TheOrderEditorKeepsAnotherStationsFieldAndRefusesTheSameOne)
{
    // One case per kind of concurrent change: the expected row after OK, plus the refusal text,
    // which is empty when the save must go through.
    struct Case {
        const char* name;
        std::function<void(THARMONOGRAM_EDIT*)> type;
        std::initializer_list<const char*> meanwhile;
        QString refusal;   // empty: saved
        const char* after;   // name:p_prior:pdowntime
    };
    // In the first two cases the other workstation changes a field the editor left alone, so both
    // changes survive. In the third, both sides change the name, and the refused save writes
    // neither the name nor the hours 3, which gives "Obca nazwa:0:0".
    const Case cases[] = {
        {"priority there, hours here",
         [](THARMONOGRAM_EDIT* e) { e->MultiEdit8->setVFloat(6); },
         {"update ev set p_prior = 2 where id = 10"}, {}, "Przegląd:2:6"},
        {"a column the editor does not show",
         [](THARMONOGRAM_EDIT* e) { e->MultiEdit1->setVString(QStringLiteral("Przegląd roczny")); },
         {"update ev set fp = 1, fp_name = 'OK' where id = 10"}, {}, "Przegląd roczny:0:0"},
        {"the name on both sides",
         [](THARMONOGRAM_EDIT* e) {
             e->MultiEdit1->setVString(QStringLiteral("Moja nazwa"));
             e->MultiEdit8->setVFloat(3);
         },
         {"update ev set name = 'Obca nazwa' where id = 10"}, kChanged, "Obca nazwa:0:0"},
        {"the row deleted", [](THARMONOGRAM_EDIT* e) { e->MultiEdit1->setVString(QStringLiteral("Moja nazwa")); },
         {"delete from ev where id = 10"}, kDeleted, "none"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Row 10 is rebuilt before each case, so a save or delete from the previous case does not
        // carry over.
        otherRuns({"delete from ev where id = 10",
                   "insert into ev (id, mode, id_m, id_po, name, timea, p_status, p_podmiot, p_prior, pdowntime, ok) "
                   "values (10, 7, 5, 50, 'Przegląd', '2026-03-02', 0, 0, 0, 0, 0)"});
        QString typed;
        const Saved s = edit<THARMONOGRAM_EDIT>(
            QStringLiteral("THARMONOGRAM_EDIT"), kOrder,
            [&](THARMONOGRAM_EDIT* e) {
                k.type(e);
                // Taken after typing, to compare with the name box once the refusal leaves the
                // editor open.
                typed = e->MultiEdit1->vString();
            },
            [&] { otherRuns(k.meanwhile); }, &THARMONOGRAM_EDIT::MultiEdit1);
        // Read through the other connection, so this is the committed state both workstations
        // would now see.
        EXPECT_EQ(otherRow(kOrder, "name, p_prior, cast(pdowntime as integer)"), QString::fromUtf8(k.after));
        // A saved case must close the editor without any message box.
        if (k.refusal.isEmpty()) {
            EXPECT_FALSE(s.open);
            EXPECT_EQ(s.message, QString());
            continue;
        }
        // On refusal the editor stays open and keeps the typed name rather than reloading the row.
        EXPECT_TRUE(s.open);
        EXPECT_EQ(s.name, typed);
        EXPECT_TRUE(s.message.contains(k.refusal)) << s.message.toStdString();
        // Only the changed-row refusal names the field that clashed; the deleted-row refusal is
        // not checked for a caption.
        if (k.refusal == kChanged) {
            EXPECT_TRUE(s.message.contains(QStringLiteral("Nazwa zlecenia"))) << s.message.toStdString();
        }
    }
}

// The three edits run in turn on the same row 11, so each one starts from what the previous one
// left in the database.
TEST_F(TwoStations, TheFailureEditorRefusesTheSameFieldAndThenSavesWhatWasTyped)
{
    // Another field changed there: both stay.
    Saved s = edit<TEV_AWARIA_SET>(
        QStringLiteral("TEV_AWARIA_SET"), kFailure,
        [](TEV_AWARIA_SET* e) { e->MultiEdit3->setVString(QStringLiteral("Pęknięty wkład matrycy")); },
        [&] { otherRuns({"update ev set koszt = 99.25, fp = 1 where id = 11"}); }, &TEV_SET_BASE::MultiEdit3);
    // The name from this editor and the cost and flag from the other workstation are all in the
    // row afterwards.
    EXPECT_FALSE(s.open);
    EXPECT_EQ(otherRow(kFailure, "name, koszt, fp"), QStringLiteral("Pęknięty wkład matrycy:99.25:1"));

    // The cost changed on both sides: refused by name, the typing stays, and
    // the second OK writes it.
    s = edit<TEV_AWARIA_SET>(
        QStringLiteral("TEV_AWARIA_SET"), kFailure,
        [](TEV_AWARIA_SET* e) {
            e->MultiEdit16->setVFloat(12.5);
            e->MultiEdit3->setVString(QStringLiteral("Wkład wymieniony"));
        },
        [&] { otherRuns({"update ev set koszt = 80 where id = 11"}); }, &TEV_SET_BASE::MultiEdit3,
        [](TEV_AWARIA_SET* e) { e->XiButton1->click(); });
    // These describe the state right after the first, refused OK, because edit records them before
    // running retry.
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.name, QStringLiteral("Wkład wymieniony"));
    EXPECT_TRUE(s.message.contains(kChanged)) << s.message.toStdString();
    // The refusal names the cost field by its caption, so the user can tell which change clashed.
    EXPECT_TRUE(s.message.contains(QStringLiteral("Szacowany koszt obsługi zdarzenia"))) << s.message.toStdString();
    EXPECT_EQ(otherRow(kFailure, "name, koszt"), QStringLiteral("Wkład wymieniony:12.5"));

    // Deleted meanwhile: refused, nothing comes back.
    s = edit<TEV_AWARIA_SET>(
        QStringLiteral("TEV_AWARIA_SET"), kFailure,
        [](TEV_AWARIA_SET* e) { e->MultiEdit3->setVString(QStringLiteral("Po usunięciu")); },
        [&] { otherRuns({"delete from ev where id = 11"}); }, &TEV_SET_BASE::MultiEdit3);
    // No retry is given here, so after the refusal edit closes the editor with XiButton2.
    EXPECT_TRUE(s.open);
    EXPECT_EQ(s.name, QStringLiteral("Po usunięciu"));
    EXPECT_TRUE(s.message.contains(kDeleted)) << s.message.toStdString();
    EXPECT_EQ(otherRow(kFailure, "id"), QStringLiteral("none"));
}

} // namespace
