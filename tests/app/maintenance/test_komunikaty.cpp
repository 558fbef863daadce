// The notes board and the contact memo on fresh embedded databases with the
// program's data module, opened offscreen through the navigation object:
// the list and its writes, who may write, failed writes, and the memo's row.
#include "app/maintenance/komunikaty.h"
#include "app/maintenance/komunikaty_edit.h"
#include "app/maintenance/lpk.h"
#include "app/maintenance/maintenance.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "support/modal_answer.h"
#include "support/plant_users.h"
#include "support/register_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

class Notes : public RegisterTest {
protected:
    // Registers the maintenance module with the navigation object once for the whole suite, before
    // any test asks it to open the board or the memo.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    QList<QStringList> Fixture() const override
    {
        // Users of profiles 2, 3 and 5 (stored 0-based).
        return {{
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) "
                           "values (77, 'Nowak', 'Jan', 1, 'NOWAK', 0)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) "
                           "values (78, 'Trzeci', 'Adam', 2, 'TRZECI', 0)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) "
                           "values (79, 'Piaty', 'Ewa', 4, 'PIATY', 0)"),
        }};
    }

    // Logs out first, so each call starts from no user. An empty password leaves nobody logged in,
    // which the "nobody" case relies on.
    static void login(const QString& password)
    {
        LorkanPlus->USR->wyloguj();
        if (!password.isEmpty()) {
            // ASSERT_TRUE in a void helper ends only this helper, not the test. The caller's later
            // checks still run after a failed login.
            ASSERT_TRUE(LorkanPlus->USR->logowanie_s(password));
        }
    }
    // Adds two notes through the main database. The note named 'Starsza' is older, has p 2 and was
    // written by user 78. The note named 'Nowsza <b>' is newer, has p 1 and was written by user
    // 77. The '<b>' in its name lets the delete prompt's escaping be checked.
    static void addNotes()
    {
        box().runOnMain({
            QStringLiteral("insert into komunikaty (czas, p, nazwa, id_p, opis) "
                           "values (timestamp '2026-01-01 08:00:00', 2, 'Starsza', 78, 'tekst starszej')"),
            QStringLiteral("insert into komunikaty (czas, p, nazwa, id_p, opis) "
                           "values (timestamp '2026-01-05 08:00:00', 1, 'Nowsza <b>', 77, 'tekst nowszej')"),
        });
    }

    // The first column of every row of sql.
    static QStringList column(const QString& sql) { return firstColumn(mainDb(), sql); }

    // A window of class T opened by opening(); work runs while it shows. False when none opened.
    template <class T>
    static bool open(const std::function<void()>& opening, const std::function<void(T&)>& work)
    {
        // Stays false when no modal window appears or when the window is of another class, so the
        // caller's ASSERT_TRUE on the result fails.
        bool ran = false;
        // The answer is queued before opening() runs, so it is waiting when the window is shown.
        answerNextModal([&](QWidget* w) {
            auto* f = qobject_cast<T*>(w);
            if (!f) {
                ADD_FAILURE() << "another window: " << w->objectName().toStdString();
                // A wrong window is closed unworked, so it cannot stay open and hold up the test.
                w->close();
                return;
            }
            ran = true;
            work(*f);
            // Work may close the window itself, for example with OK; otherwise it is closed here
            // so it does not stay open after the work.
            if (f->isVisible())
                f->close();
        });
        opening();
        return ran;
    }
    static bool board(const std::function<void(TKOMUNIKATY&)>& work)
    {
        // Opens the notes board through the navigation object's Notatki entry.
        const bool ran = open<TKOMUNIKATY>([] { TD_FO->Notatki(); }, work);
        // Once the board has closed, the global KOMUNIKATY must be null again, so a later call
        // opens a fresh board.
        EXPECT_EQ(KOMUNIKATY, nullptr);
        return ran;
    }
    static bool memo(const std::function<void(TLPK&)>& work)
    {
        // Opens the contact memo through telefony; afterwards the global LPK must be cleared in
        // the same way.
        const bool ran = open<TLPK>([] { TD_FO->telefony(); }, work);
        EXPECT_EQ(LPK, nullptr);
        return ran;
    }

    // Reads the board's dataset row by row rather than the grid, so the order returned is the
    // dataset's own order. The first test relies on that order being newest first.
    static QStringList listed(TKOMUNIKATY& k, const char* column = "nazwa")
    {
        tdb::DataSet& ds = *k.pFIBDataSet1;
        QStringList out;
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.field(r, QString::fromLatin1(column)).asString();
        return out;
    }
    static QString current(TKOMUNIKATY& k, const char* column)
    {
        tdb::DataSet& ds = *k.pFIBDataSet1;
        // Gives an empty string when there is no current row, so an empty list is never read at
        // row -1.
        return ds.currentRow() < 0 ? QString() : ds.field(ds.currentRow(), QString::fromLatin1(column)).asString();
    }
    // Answers the note editor: checks what it shows, fills it, presses OK.
    static ModalAnswer editor(const QString& caption, const TNoteFields& shown, const TNoteFields& typed)
    {
        // The returned answer runs when the editor is shown. It compares all three shown fields,
        // including p, then types the new ones. ASSERT_NE here leaves only the lambda.
        return [=](QWidget* w) {
            auto* e = qobject_cast<TKOMUNIKATY_EDIT*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->windowTitle(), caption);
            const TNoteFields f = e->fields();
            EXPECT_EQ(f.nazwa, shown.nazwa);
            EXPECT_EQ(f.opis, shown.opis);
            EXPECT_EQ(f.p, shown.p);
            e->setFields(typed);
            e->XiButton1->click();
        };
    }
    // Answers the editor opened again after a refused save: it shows what was typed; "Anuluj".
    static ModalAnswer cancelEditor(const TNoteFields& typed)
    {
        // Checks that the reopened editor still holds all three typed fields. It then presses
        // XiButton2, so no further save is tried.
        return [=](QWidget* w) {
            auto* e = qobject_cast<TKOMUNIKATY_EDIT*>(w);
            ASSERT_NE(e, nullptr);
            const TNoteFields f = e->fields();
            EXPECT_EQ(f.nazwa, typed.nazwa);
            EXPECT_EQ(f.opis, typed.opis);
            EXPECT_EQ(f.p, typed.p);
            e->XiButton2->click();
        };
    }
};

TEST_F(Notes, AddEditAndDeleteKeepTheListNewestFirstOnTheRightRow)
{
    addNotes();
    // nowak holds stored profile 1, which is profile 2, one of the profiles that may write.
    login(QStringLiteral("nowak"));
    ASSERT_TRUE(board([&](TKOMUNIKATY& k) {
        EXPECT_EQ(k.windowTitle(), QStringLiteral("KOMUNIKATY"));
        EXPECT_TRUE(k.Panel1->isVisible());
        // Newest first by czas, so 'Nowsza <b>' comes before 'Starsza'.
        EXPECT_EQ(listed(k), (QStringList{QStringLiteral("Nowsza <b>"), QStringLiteral("Starsza")}));
        // The pracownik column joins the writer's surname and first name from id_p; for example,
        // user 77 gives "Nowak Jan".
        EXPECT_EQ(listed(k, "pracownik"), (QStringList{QStringLiteral("Nowak Jan"), QStringLiteral("Trzeci Adam")}));
        // The memo field shows the opis of the current row, which is the first row right after
        // opening.
        EXPECT_EQ(k.DBMemo1->toPlainText(), QStringLiteral("tekst nowszej"));

        // An empty name is refused and the editor stays.
        QStringList seen;
        // This answer queues the answer for the message that the empty name raises, then presses
        // OK. The editor must still be showing, so Anuluj then ends it. Exactly one recorded text
        // shows that one message appeared.
        answerNextModal([&](QWidget* w) {
            auto* e = static_cast<TKOMUNIKATY_EDIT*>(w);
            answerNextModal(recordTexts(&seen));
            e->XiButton1->click();
            EXPECT_TRUE(e->isVisible());
            e->XiButton2->click();
        });
        // XiButton1 on the board adds a note.
        k.XiButton1->click();
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains(QStringLiteral("Nazwa jest wymagana"))) << seen[0].toStdString();

        // The add editor opens with all fields empty, which is what {} compares against; the note
        // is typed with p 3.
        answerNextModal(editor(QStringLiteral("Dodaj notatke / komunikat"), {},
                               {QStringLiteral("Nowa"), QStringLiteral("treść"), 3}));
        k.XiButton1->click();
        // The new note is the newest one, so it lands at row 0 and becomes the current row. Its
        // text shows in the memo field.
        EXPECT_EQ(listed(k).value(0), QStringLiteral("Nowa"));
        EXPECT_EQ(k.pFIBDataSet1->currentRow(), 0);
        EXPECT_EQ(k.DBMemo1->toPlainText(), QStringLiteral("treść"));
        const QString newId = current(k, "id");

        // Edit the older note: its id and place stay.
        ASSERT_TRUE(k.pFIBDataSet1->locate(QStringLiteral("nazwa"), QStringLiteral("Starsza")));
        // locate makes 'Starsza' the current row, so XiButton2 edits that note.
        const QString olderId = current(k, "id");
        answerNextModal(editor(QStringLiteral("Edytuj notatke / komunikat"),
                               {QStringLiteral("Starsza"), QStringLiteral("tekst starszej"), 2},
                               {QStringLiteral("Starsza 2"), QStringLiteral("inny"), 7}));
        k.XiButton2->click();
        // After the save the current row is still the same id with its new name, and nothing was
        // added or lost: three rows.
        EXPECT_EQ(current(k, "id"), olderId);
        EXPECT_EQ(current(k, "nazwa"), QStringLiteral("Starsza 2"));
        EXPECT_EQ(listed(k).size(), 3);

        // Delete asks with the escaped name.
        ASSERT_TRUE(k.pFIBDataSet1->locate(QStringLiteral("nazwa"), QStringLiteral("Nowsza <b>")));
        QStringList asked;
        // Records the confirmation text and answers it with "Tak".
        answerNextModal(recordTexts(&asked, QStringLiteral("Tak")));
        k.XiButton3->click();
        // The prompt shows the name in bold with its angle brackets as entities, so the name is
        // not read as markup.
        EXPECT_TRUE(asked.join(u'|').contains(QStringLiteral("<b>Nowsza &lt;b&gt;</b>"))) << asked.join(u'|').toStdString();
        // 'Nowa' still comes before 'Starsza 2', so editing did not move the older note ahead of
        // the newer one.
        EXPECT_EQ(listed(k), (QStringList{QStringLiteral("Nowa"), QStringLiteral("Starsza 2")}));
        EXPECT_FALSE(newId.isEmpty());
    }));
    // The edit stored p 7 but kept id_p 78, the note's writer, even though user 77 was logged in.
    // The added note got id_p 77, the logged-in user.
    EXPECT_EQ(column(QStringLiteral("select nazwa || '|' || p || '|' || id_p || '|' || opis from komunikaty order by czas")),
              (QStringList{QStringLiteral("Starsza 2|7|78|inny"), QStringLiteral("Nowa|3|77|treść")}));
}

TEST_F(Notes, AWriterWithoutFirstNameShowsTheSurnameAndTextTheDatabaseCannotHoldKeepsTheEditor)
{
    // Writer 80 has no first name, and the one note is his.
    box().runOnMain({
        userWithoutFirstName(80, QStringLiteral("Bezimienny")),
        QStringLiteral("insert into komunikaty (czas, p, nazwa, id_p, opis) "
                       "values (timestamp '2026-01-03 08:00:00', 0, 'Jego', 80, 'x')"),
    });
    login(QStringLiteral("nowak"));
    // A character outside the Basic Multilingual Plane. The failure message is expected to name it
    // as U+1F600.
    const QString smile = QStringLiteral("ok \U0001F600");
    ASSERT_TRUE(board([&](TKOMUNIKATY& k) {
        // Only the surname appears, with no separator left over from the missing first name.
        EXPECT_EQ(listed(k, "pracownik"), QStringList{QStringLiteral("Bezimienny")});

        // One case per field. box is the field's caption, which the message must name.
        const struct {
            const char* name;
            TNoteFields typed;
            const char* box;
        } cases[] = {
            {"name", {smile, QStringLiteral("tekst"), 0}, "Nazwa notatki / komunikatu"},
            {"text", {QStringLiteral("Nazwa"), smile, 0}, "Notatka / komunikat"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            QStringList seen;
            // Each attempt types the case's text and presses OK. The editor must stay open with
            // exactly the typed text, and is then cancelled.
            answerNextModal([&](QWidget* w) {
                auto* e = static_cast<TKOMUNIKATY_EDIT*>(w);
                e->setFields(c.typed);
                answerNextModal(recordTexts(&seen));
                e->XiButton1->click();
                EXPECT_TRUE(e->isVisible());
                EXPECT_EQ(e->fields().nazwa, c.typed.nazwa);
                EXPECT_EQ(e->fields().opis, c.typed.opis);
                e->XiButton2->click();
            });
            k.XiButton1->click();
            ASSERT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.box))) << seen[0].toStdString();
            EXPECT_TRUE(seen[0].contains(QStringLiteral("U+1F600"))) << seen[0].toStdString();
        }
    }));
    // Neither refused save wrote a row; only the fixture's note is left.
    EXPECT_EQ(column(QStringLiteral("select count(*) from komunikaty")), QStringList{QStringLiteral("1")});
}

TEST_F(Notes, OnlyAUserOfProfileOneToFourWritesAndEmptyListsDoNothing)
{
    struct Case {
        const char* name;
        QString password;   // empty: nobody
        bool notes;         // the list has notes
        bool writes;
    };
    // Only profiles 2 and 3 write. The "emergency" login uses the configured S.a_pass, which login
    // asserts is accepted, yet it gets no write tools.
    const Case cases[] = {
        {"profile2EmptyList", QStringLiteral("nowak"), false, true},
        {"profile3", QStringLiteral("trzeci"), true, true},
        {"profile5", QStringLiteral("piaty"), true, false},
        {"nobody", QString(), true, false},
        {"emergency", LorkanPlus->CFG->S.a_pass, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for each case, so counts do not carry over from the previous case.
        box().runOnMain({QStringLiteral("delete from komunikaty")});
        if (c.notes)
            addNotes();
        login(c.password);
        ASSERT_TRUE(board([&](TKOMUNIKATY& k) {
            // Panel1 shows only for users who may write.
            EXPECT_EQ(k.Panel1->isVisible(), c.writes);
            EXPECT_EQ(listed(k).size(), c.notes ? 2 : 0);
            // Edit and delete on an empty list, and every handler without the right, open nothing.
            if (!c.notes || !c.writes) {
                // The handlers are called directly, not through clicks, so a hidden button cannot
                // hide a missing check inside the handler.
                k.XiButton2Click();
                k.XiButton3Click();
            }
            if (!c.writes)
                k.XiButton1Click();
            EXPECT_EQ(pendingModalAnswers(), 0);
        }));
        // No handler wrote or deleted anything: the count is just what the case inserted.
        EXPECT_EQ(column(QStringLiteral("select count(*) from komunikaty")), QStringList{c.notes ? "2" : "0"});
    }
}

TEST_F(Notes, AFailedWriteIsReportedAndTheListReadAgain)
{
    addNotes();
    // The exception and the trigger make every insert and update on komunikaty fail with the text
    // 'odmowa'.
    box().runOnMain({QStringLiteral("create exception NOTE_REFUSED 'odmowa'")});
    box().runOnMain({QStringLiteral("create trigger KOMUNIKATY_REFUSE for komunikaty active before insert or update "
                                    "position 5 as begin exception NOTE_REFUSED; end")});
    login(QStringLiteral("nowak"));
    QStringList seen;
    ASSERT_TRUE(board([&](TKOMUNIKATY& k) {
        // Answers are used in the order they were queued. The add queues the editor and then its
        // failure message. The edit queues the editor, its failure message, and the reopened
        // editor, which is cancelled.
        answerNextModal(editor(QStringLiteral("Dodaj notatke / komunikat"), {}, {QStringLiteral("Nowa"), {}, 0}));
        answerNextModal(recordTexts(&seen));
        k.XiButton1->click();
        answerNextModal(editor(QStringLiteral("Edytuj notatke / komunikat"),
                               {QStringLiteral("Nowsza <b>"), QStringLiteral("tekst nowszej"), 1},
                               {QStringLiteral("Zmieniona"), {}, 0}));
        answerNextModal(recordTexts(&seen));
        answerNextModal(cancelEditor({QStringLiteral("Zmieniona"), {}, 0}));
        k.XiButton2->click();
        // The list read again after the failures shows only the untouched rows.
        EXPECT_EQ(listed(k), (QStringList{QStringLiteral("Nowsza <b>"), QStringLiteral("Starsza")}));
    }));
    // Each failure gives one message with both the fixed text and the database's own exception
    // text.
    ASSERT_EQ(seen.size(), 2);
    for (const QString& s : seen) {
        EXPECT_TRUE(s.contains(QStringLiteral("Nie udało się zapisać notatki"))) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("odmowa"))) << s.toStdString();
    }
    EXPECT_EQ(column(QStringLiteral("select nazwa from komunikaty order by czas")),
              (QStringList{QStringLiteral("Starsza"), QStringLiteral("Nowsza <b>")}));
}

TEST_F(Notes, AnEditMeetsAnotherWorkstationsChangeOrDelete)
{
    struct Case {
        const char* name;
        const char* meanwhile;   // on the note 'Nowsza <b>'
        const char* refusal;     // "" when the save goes through
        QStringList stored;      // nazwa|opis of the notes afterwards
    };
    // The first case succeeds. The typed text equals the text the editor showed, so the other
    // workstation's 'cudzy' is kept beside the new name. The other cases, where the same name was
    // changed or the row was deleted, are refused and the database keeps the other workstation's
    // state.
    const Case cases[] = {
        {"its text changed", "update komunikaty set opis = 'cudzy' where nazwa = 'Nowsza <b>'", "",
         {QStringLiteral("Starsza|tekst starszej"), QStringLiteral("Zmieniona|cudzy")}},
        {"its name changed", "update komunikaty set nazwa = 'Cudza' where nazwa = 'Nowsza <b>'",
         "Rekord został zmieniony przez innego użytkownika",
         {QStringLiteral("Starsza|tekst starszej"), QStringLiteral("Cudza|tekst nowszej")}},
        {"deleted", "delete from komunikaty where nazwa = 'Nowsza <b>'", "Rekord został usunięty przez innego użytkownika",
         {QStringLiteral("Starsza|tekst starszej")}},
    };
    // One login serves all the cases.
    login(QStringLiteral("nowak"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box().runOnMain({QStringLiteral("delete from komunikaty")});
        addNotes();
        const TNoteFields typed{QStringLiteral("Zmieniona"), QStringLiteral("tekst nowszej"), 1};
        QStringList seen;
        ASSERT_TRUE(board([&](TKOMUNIKATY& k) {
            const ModalAnswer edit = editor(QStringLiteral("Edytuj notatke / komunikat"),
                                             {QStringLiteral("Nowsza <b>"), QStringLiteral("tekst nowszej"), 1}, typed);
            // The other workstation's statement runs through runElsewhere on the same database
            // file while the editor is open. That is after the board read the row and before this
            // save.
            answerNextModal([&](QWidget* w) {
                runElsewhere(box().mainPath(), {QString::fromUtf8(c.meanwhile)});
                edit(w);
            });
            // Only a refusal brings a message and a reopened editor, so only then are their
            // answers queued.
            if (*c.refusal) {
                answerNextModal(recordTexts(&seen));
                answerNextModal(cancelEditor(typed));
            }
            k.XiButton2->click();
            // Every queued answer was used. In the success case, this means no message appeared.
            EXPECT_EQ(pendingModalAnswers(), 0);
        }));
        if (*c.refusal) {
            ASSERT_EQ(seen.size(), 1);
            EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie udało się zapisać notatki"))) << seen[0].toStdString();
            EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.refusal))) << seen[0].toStdString();
        } else {
            EXPECT_TRUE(seen.isEmpty());
        }
        EXPECT_EQ(column(QStringLiteral("select nazwa || '|' || opis from komunikaty order by czas")), c.stored);
    }
}

TEST_F(Notes, TheContactMemoInsertsRowOneOnTheFirstChangeAndKeepsItsRules)
{
    // Each row of plk is shown as "id:memo", so both the key and the text are checked.
    const QString plk = QStringLiteral("select id || ':' || memo from plk");
    login(QStringLiteral("nowak"));
    // No row: empty; "OK" without a change and closing otherwise write nothing.
    ASSERT_TRUE(memo([&](TLPK& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Podręczna lista kontaktów "));
        EXPECT_TRUE(m.AdvMemo1->toPlainText().isEmpty());
        EXPECT_FALSE(m.AdvMemo1->isReadOnly());
        m.XiButton1->click();
    }));
    // Typing and then closing without OK discards the text.
    ASSERT_TRUE(memo([&](TLPK& m) { QTest::keyClicks(m.AdvMemo1, QStringLiteral("porzucone")); }));
    EXPECT_TRUE(column(plk).isEmpty());

    // The first changed "OK" inserts row 1, the next one updates it.
    for (const char* typed : {"Jan 123", " / Ewa 456"}) {
        ASSERT_TRUE(memo([&](TLPK& m) {
            // Moves to the end so the typed text goes after the loaded text.
            m.AdvMemo1->moveCursor(QTextCursor::End);
            QTest::keyClicks(m.AdvMemo1, QString::fromUtf8(typed));
            m.XiButton1->click();
            // A successful save closes the window.
            EXPECT_FALSE(m.isVisible());
        }));
    }
    EXPECT_EQ(column(plk), QStringList{QStringLiteral("1:Jan 123 / Ewa 456")});

    // Profile 3 reads and cannot type.
    login(QStringLiteral("trzeci"));
    ASSERT_TRUE(memo([&](TLPK& m) {
        EXPECT_EQ(m.AdvMemo1->toPlainText(), QStringLiteral("Jan 123 / Ewa 456"));
        EXPECT_TRUE(m.AdvMemo1->isReadOnly());
        // Typing into the read-only memo changes nothing, so m_change stays false and OK writes
        // nothing.
        QTest::keyClicks(m.AdvMemo1, QStringLiteral("x"));
        EXPECT_FALSE(m.m_change);
        m.XiButton1->click();
    }));
    EXPECT_EQ(column(plk), QStringList{QStringLiteral("1:Jan 123 / Ewa 456")});
}

TEST_F(Notes, TheContactMemoIsNotSavedOverAnotherWorkstationsText)
{
    box().runOnMain({QStringLiteral("insert into plk (id, memo) values (1, 'Jan 123')")});
    login(QStringLiteral("nowak"));
    QStringList seen;
    ASSERT_TRUE(memo([&](TLPK& m) {
        // Another workstation changes the stored text after this window loaded "Jan 123".
        runElsewhere(box().mainPath(), {QStringLiteral("update plk set memo = 'Ewa 456' where id = 1")});
        m.AdvMemo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(m.AdvMemo1, QStringLiteral(" / Piotr 789"));
        answerNextModal(recordTexts(&seen));
        // The save is refused. The window stays open with its local text, and the database keeps
        // the other workstation's text.
        m.XiButton1->click();
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(m.AdvMemo1->toPlainText(), QStringLiteral("Jan 123 / Piotr 789"));
    }));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie udało się zapisać listy kontaktów"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Rekord został zmieniony przez innego użytkownika"))) << seen[0].toStdString();
    EXPECT_EQ(column(QStringLiteral("select memo from plk")), QStringList{QStringLiteral("Ewa 456")});
}

TEST_F(Notes, AFailedMemoWriteIsReportedAndKeepsTheWindowWithTheText)
{
    box().runOnMain({QStringLiteral("create exception PLK_REFUSED 'zablokowane'")});
    // The trigger refuses inserts only. With no row yet, the first save is an insert, so it fails.
    box().runOnMain({QStringLiteral("create trigger PLK_REFUSE for plk active before insert position 5 as "
                                    "begin exception PLK_REFUSED; end")});
    login(QStringLiteral("nowak"));
    QStringList seen;
    ASSERT_TRUE(memo([&](TLPK& m) {
        QTest::keyClicks(m.AdvMemo1, QStringLiteral("Jan 123"));
        answerNextModal(recordTexts(&seen));
        m.XiButton1->click();
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(m.AdvMemo1->toPlainText(), QStringLiteral("Jan 123"));
    }));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("Nie udało się zapisać listy kontaktów"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("zablokowane"))) << seen[0].toStdString();
    // The failed insert left no row.
    EXPECT_TRUE(column(QStringLiteral("select id from plk")).isEmpty());
}

} // namespace
