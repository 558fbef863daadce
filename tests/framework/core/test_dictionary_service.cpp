// The numbered dictionaries service of the root object, picking through the
// real library's forms on a fresh embedded main database.
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "lrv_api/lrv_exports.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

TLN_DICTIONARY& dic() { return *LorkanPlus->DIC; }
TLN_Usr& usr() { return *LorkanPlus->USR; }

// Records a failure when no grid has that object name, and returns null.
QTableView* grid(QWidget* w, const char* name)
{
    auto* g = w->findChild<QTableView*>(QString::fromLatin1(name));
    EXPECT_NE(g, nullptr) << name;
    return g;
}

// Matches the button text exactly and case-sensitively, which is why the snippet test looks for
// "dodaj" in lower case; isVisibleTo(w) judges visibility relative to the window.
bool buttonShown(QWidget* w, const char* text)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text() == QString::fromUtf8(text) && b->isVisibleTo(w))
            return true;
    return false;
}

// Clicks the first visible button with exactly this text; with none, the test fails.
void click(QWidget* w, const char* text)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text() == QString::fromUtf8(text) && b->isVisibleTo(w)) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text;
}

// Makes the row of grid g that shows text in some column the current one.
void selectRow(QTableView* g, const QString& text)
{
    QAbstractItemModel* m = g->model();
    // The model may load rows in batches, so every batch is fetched first; otherwise a row past
    // the first batch would not be found.
    while (m->canFetchMore({}))
        m->fetchMore({});
    // The first cell in any column whose text matches selects its row.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text) {
                g->setCurrentIndex(m->index(r, c));
                return;
            }
    ADD_FAILURE() << "no row " << text.toStdString();
}

// The form chooses the row showing text.
ModalAnswer choose(const QString& text, const char* gridName = "XDBGrid1")
{
    // The text and grid name are captured by value because the answer runs later, inside the
    // form's modal loop.
    return [=](QWidget* w) {
        selectRow(grid(w, gridName), text);
        click(w, "OK");
    };
}

// What the form showed, then cancelled.
struct Seen {
    QString title;
    bool editBar = false;
    bool editButton = false;
};

// Records the title and whether the "Dodaj" and "Edytuj" buttons are shown, then cancels, so the
// picker returns its cancelled result.
ModalAnswer look(Seen* seen)
{
    return [seen](QWidget* w) {
        seen->title = w->windowTitle();
        seen->editBar = buttonShown(w, "Dodaj");
        seen->editButton = buttonShown(w, "Edytuj");
        click(w, "Anuluj");
    };
}

class DictionaryService : public EmbeddedDb {
protected:
    // The library is started once for the whole suite.
    static void SetUpTestSuite() { DLL_Start(nullptr); }

    void SetUp() override
    {
        EmbeddedDb::SetUp();
        LorkanPlus->CFG->DB.BaseDataBase = &db;
        // The dictionary settings are saved and replaced with fresh ones holding only slots 3, 4,
        // 8 and 10; TearDown puts the saved settings back.
        saved = dic().S;
        dic().S = TNL_DICT_SET();
        dic().SetDict(3, QStringLiteral("Rodzaje awarii"), QStringLiteral("Awaria"), QString(), QStringLiteral("Kod"));
        dic().SetDict(4, QStringLiteral("Przyczyny"));
        dic().SetDict(8, QStringLiteral("Działy & sekcje"));
        dic().SetDict(10, QStringLiteral("Narzędzia"));
        logIn(true, false, true);
    }

    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        // The menu of the menu test may still be open and is hidden before the next test.
        if (dic().DpopMenu)
            dic().DpopMenu->hide();
        dic().S = saved;
        usr().CU = TLN_USR_c();
        LorkanPlus->CFG->DB.BaseDataBase = nullptr;
    }

    static void logIn(bool logged, bool emergency, bool right1)
    {
        // The user state is reset first, so only these three fields differ from a default login;
        // uprawnienia[1] is right 1.
        usr().CU = TLN_USR_c();
        usr().CU.zalogowany = logged;
        usr().CU.em_pass = emergency;
        usr().CU.uprawnienia[1] = right1;
    }

    int entry(int typ, const QString& kod, const QString& fraza, int idO = 0)
    {
        // The entry is committed at once, so the pickers, which read in their own transactions,
        // can see it; idO links a second-level entry to its owner.
        tdb::Query q(db);
        q.transaction().start();
        q.setSql(QStringLiteral("insert into ln_dict (typ, kod, fraza, id_o) values (:t, :k, :f, :o) returning id"));
        q.setParam(QStringLiteral("t"), typ);
        q.setParam(QStringLiteral("k"), kod);
        q.setParam(QStringLiteral("f"), fraza);
        q.setParam(QStringLiteral("o"), idO);
        q.exec();
        const int id = q.field(0).asInt();
        q.transaction().commit();
        return id;
    }

    TNL_DICT_SET saved;
};

TEST_F(DictionaryService, EditBarFollowsTheFlagTheLoginAndRightOne)
{
    struct Case {
        const char* what;
        bool flag, logged, emergency, right1, bar;
    };
    // The edit bar is shown only with the flag on, a normal login and right 1; an emergency login
    // refuses it even with the right.
    const Case cases[] = {
        {"flag on, right 1", true, true, false, true, true},
        {"flag on, no right 1", true, true, false, false, false},
        {"flag on, emergency login", true, true, true, true, false},
        {"flag on, nobody", true, false, false, true, false},
        {"flag off", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        dic().S.master_edit = c.flag;
        logIn(c.logged, c.emergency, c.right1);
        EXPECT_EQ(dic().EditAllowed(), c.bar) << c.what;
        // The three pickers are checked in turn, and each must show the bar exactly when
        // EditAllowed says so.
        for (int way = 0; way < 3; ++way) {
            Seen seen;
            answerNextModal(look(&seen));
            if (way == 0)
                dic().GetFraza(3);
            else if (way == 1)
                dic().old_GetFraza(3);
            else
                dic().CD_GetFraza(3, 4, 0);
            EXPECT_EQ(seen.editBar, c.bar) << c.what << " way " << way;
        }
    }
    // The slot's title is the caption; the caller's statement never offers editing.
    logIn(true, false, true);
    dic().S.master_edit = true;
    Seen seen;
    answerNextModal(look(&seen));
    dic().GetFraza(3);
    EXPECT_EQ(seen.title, QStringLiteral("Rodzaje awarii"));
    answerNextModal(look(&seen));
    // A picker built from the caller's own statement returns 0 when cancelled, takes its title
    // from the given caption and never shows the bar, even when editing is allowed.
    EXPECT_EQ(dic().GetSql(QStringLiteral("select id, fraza from ln_dict where typ = 3 #"), QStringLiteral("Lista"),
                           QStringLiteral("kod"), QStringLiteral("fraza"), QString(), QStringLiteral("Fraza"), QString()),
              0);
    EXPECT_EQ(seen.title, QStringLiteral("Lista"));
    EXPECT_FALSE(seen.editBar);
    // The older picker hides its "Edytuj" when asked to.
    dic().S.old_no_edit_button = true;
    answerNextModal(look(&seen));
    dic().old_GetFraza(3);
    EXPECT_TRUE(seen.editBar);
    EXPECT_FALSE(seen.editButton);
}

// The snippet dictionary gives the chosen snippet's text; its bar follows the login.
TEST_F(DictionaryService, MemoSnippetGivesTheChosenText)
{
    tdb::Query q(db);
    q.transaction().start();
    q.setSql(QStringLiteral("insert into sspec (typ, name, sx) values (5, 'Uwaga', :sx) returning id"));
    q.setParam(QStringLiteral("sx"), QStringLiteral("Sprawdzić chłodzenie\nformy"));
    q.exec();
    const int id = q.field(0).asInt();
    q.transaction().commit();

    dic().S.master_edit = true;
    struct Case {
        bool ed, right1, bar;
    };
    // The bar needs both the ed argument and right 1: each case turns off one of them.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        logIn(true, false, c.right1);
        QString title;
        bool bar = !c.bar;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            bar = buttonShown(w, "dodaj");
            click(w, "OK");
        });
        // The picker returns the chosen snippet's whole text, line break included, and sets
        // Return_id to its row.
        EXPECT_EQ(dic().GetMemoSlStr(5, QStringLiteral("Teksty"), c.ed, 0, 0), QStringLiteral("Sprawdzić chłodzenie\nformy"));
        EXPECT_EQ(dic().Return_id, id);
        EXPECT_EQ(title, QStringLiteral("Teksty"));
        EXPECT_EQ(bar, c.bar) << c.ed << c.right1;
    }
    answerNextModal([](QWidget* w) { click(w, "Anuluj"); });
    EXPECT_EQ(dic().GetMemoSlStr(5, QStringLiteral("Teksty"), true, 0, 0), QString());
    EXPECT_EQ(dic().Return_id, 0);
}

TEST_F(DictionaryService, ChoicesFillThePanelsAndCancelsLeaveThem)
{
    // The code and phrase carry markup characters, to show where they are escaped and where they
    // are not.
    const int id = entry(3, QStringLiteral("K<1>"), QStringLiteral("Łódź & <b>"));
    entry(3, QStringLiteral("Z"), QStringLiteral("Zwarcie"));

    TMultiEdit me;
    me.idd = 7;
    answerNextModal(choose(QStringLiteral("Łódź & <b>")));
    // The panel shows the plain phrase and takes the entry's id as its Tag, while its idd stays 7.
    EXPECT_EQ(dic().ToMultiEdit(3, &me), id);
    EXPECT_EQ(me.edit()->text(), QStringLiteral("Łódź & <b>"));
    EXPECT_EQ(me.Tag, id);
    EXPECT_EQ(me.idd, 7);   // the list index stays
    EXPECT_EQ(dic().Return_kod, QStringLiteral("K<1>"));
    // In the markup text, the code is bold and both code and phrase are escaped, for example "<"
    // becomes "&lt;" and "&" becomes "&amp;".
    EXPECT_EQ(dic().Return_Field_HTML, QStringLiteral("<b>K&lt;1&gt;</b> Łódź &amp; &lt;b&gt;"));

    // A cancel leaves the panel and the markup text; id and phrase are cleared.
    answerNextModal(clickButton(QStringLiteral("Anuluj")));
    EXPECT_EQ(dic().ToMultiEdit(3, &me), 0);
    EXPECT_EQ(me.edit()->text(), QStringLiteral("Łódź & <b>"));
    EXPECT_EQ(me.Tag, id);
    EXPECT_EQ(dic().Return_id, 0);
    EXPECT_EQ(dic().Return_Field, QString());
    EXPECT_EQ(dic().Return_Field_HTML, QStringLiteral("<b>K&lt;1&gt;</b> Łódź &amp; &lt;b&gt;"));

    TMultiEdit ke;
    answerNextModal(choose(QStringLiteral("Zwarcie")));
    const int z = dic().K_ToMultiEdit(3, &ke);
    EXPECT_NE(z, 0);
    // The code variant shows the code in brackets, then two spaces and the phrase.
    EXPECT_EQ(ke.edit()->text(), QStringLiteral("[Z]  Zwarcie"));
    EXPECT_EQ(ke.Tag, z);

    // The filter panels get escaped text and the id as their filter.
    TMultiFiltr mf;
    answerNextModal(choose(QStringLiteral("Łódź & <b>")));
    EXPECT_EQ(dic().ToMultiFiltr(3, &mf), id);
    // The filter panel gets the escaped phrase as its text and the entry's id as idd.
    EXPECT_EQ(mf.filtr_txt(), QStringLiteral("Łódź &amp; &lt;b&gt;"));
    EXPECT_EQ(mf.idd, id);
    TMultiFiltr kf;
    answerNextModal(choose(QStringLiteral("Zwarcie")));
    EXPECT_EQ(dic().K_ToMultiFiltr(3, &kf), z);
    EXPECT_EQ(kf.filtr_txt(), QStringLiteral("<b>Z</b> Zwarcie"));
    EXPECT_EQ(kf.idd, z);
    answerNextModal(clickButton(QStringLiteral("Anuluj")));
    // A cancel returns 0 and keeps the panel's previous id.
    EXPECT_EQ(dic().K_ToMultiFiltr(3, &kf), 0);
    EXPECT_EQ(kf.idd, z);

    // A plain pick gives the phrase; its cancel clears the code too.
    answerNextModal(choose(QStringLiteral("Zwarcie")));
    EXPECT_EQ(dic().GetFraza(3), QStringLiteral("Zwarcie"));
    answerNextModal(clickButton(QStringLiteral("Anuluj")));
    EXPECT_EQ(dic().GetFraza(3), QString());
    EXPECT_EQ(dic().Return_kod, QString());
}

TEST_F(DictionaryService, TwoLevelPickGivesTheSecondLevelPhrase)
{
    const int owner = entry(3, QStringLiteral("E"), QStringLiteral("Elektryka"));
    entry(3, QStringLiteral("H"), QStringLiteral("Hydraulika"));
    const int child = entry(4, QString(), QStringLiteral("Bezpiecznik"), owner);

    // The second-level entry is chosen in XDBGrid2, the grid below the owner's list.
    answerNextModal(choose(QStringLiteral("Bezpiecznik"), "XDBGrid2"));
    EXPECT_EQ(dic().CD_GetFraza(3, 4, owner), QStringLiteral("Bezpiecznik"));
    EXPECT_EQ(dic().Return_id, child);
    // Return_Field and Return_kod describe the owner entry, while Return_Field2 and Return_id
    // describe the chosen child.
    EXPECT_EQ(dic().Return_Field, QStringLiteral("Elektryka"));
    EXPECT_EQ(dic().Return_kod, QStringLiteral("E"));
    EXPECT_EQ(dic().Return_Field2, QStringLiteral("Bezpiecznik"));

    answerNextModal(clickButton(QStringLiteral("Anuluj")));
    EXPECT_EQ(dic().CD_GetFraza(3, 4, owner), QString());
    EXPECT_EQ(dic().Return_id, 0);
    EXPECT_EQ(dic().Return_Field2, QString());
    EXPECT_EQ(dic().Return_kod, QString());
}

TEST_F(DictionaryService, SlotsOutsideTheRangeReadAsCancelledWithoutAWindow)
{
    const int id = entry(3, QStringLiteral("A"), QStringLiteral("Alfa"));
    answerNextModal(choose(QStringLiteral("Alfa")));
    TMultiEdit me;
    ASSERT_EQ(dic().ToMultiEdit(3, &me), id);
    // 0, 51 and -1 lie outside the slots: no window opens (none is answered), every picker reads
    // as cancelled and SetDict refuses the slot.
    for (int nr : {0, 51, -1}) {
        EXPECT_EQ(dic().GetFraza(nr), QString()) << nr;
        EXPECT_EQ(dic().Return_id, 0) << nr;
        // Return_id is set again, so the next checks show that ToMultiEdit returns 0 and leaves
        // the panel's Tag and text as they were.
        dic().Return_id = id;
        EXPECT_EQ(dic().ToMultiEdit(nr, &me), 0) << nr;
        EXPECT_EQ(me.Tag, id) << nr;
        EXPECT_EQ(dic().CD_GetFraza(3, nr, 0), QString()) << nr;
        EXPECT_EQ(dic().old_GetFraza(nr), QString()) << nr;
        EXPECT_FALSE(dic().SetDict(nr, QStringLiteral("x"))) << nr;
    }
    EXPECT_EQ(me.edit()->text(), QStringLiteral("Alfa"));
}

TEST_F(DictionaryService, MenuListsTheDefinedSlotsInOrderAndOpensThem)
{
    dic().Dict_Menu();
    ASSERT_NE(dic().DpopMenu, nullptr);
    QStringList texts;
    QList<int> numbers;
    for (QAction* a : dic().DpopMenu->actions()) {
        QString t = a->text();   // menu form: "&&" a literal "&", "&" an accelerator
        // A menu text doubles a literal "&" and marks the hot key with a single "&"; "&&" is
        // parked as \x01, single ampersands are removed and \x01 becomes "&" again.
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
        texts << t;
        numbers << a->data().toInt();
        EXPECT_FALSE(QKeySequence::mnemonic(a->text()).isEmpty()) << t.toStdString();   // a hot key each
    }
    // The action data holds each slot's number, and the slots appear in rising order.
    EXPECT_EQ(numbers, (QList<int>{3, 4, 8, 10}));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Rodzaje awarii"), QStringLiteral("Przyczyny"),
                                  QStringLiteral("Działy & sekcje"), QStringLiteral("Narzędzia")}));

    // An entry opens its dictionary.
    Seen seen;
    answerNextModal(look(&seen));
    // The third action belongs to slot 8, so its picker shows that slot's caption as its title.
    dic().DpopMenu->actions().at(2)->trigger();
    EXPECT_EQ(seen.title, QStringLiteral("Działy & sekcje"));

    // Built again, the menu holds each slot once.
    dic().DpopMenu->hide();
    dic().Dict_Menu();
    // Building the menu again keeps one action per slot, four in all, instead of adding to the old
    // ones.
    EXPECT_EQ(dic().DpopMenu->actions().size(), 4);
}

} // namespace
