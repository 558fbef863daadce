// The dictionary of inspection activities on fresh embedded databases with
// the program's data module, opened for real offscreen: its query and sort,
// the edit dialog's stops and writes, delete, the edit panel by the
// dictionary service's rule, picking (kept per window) through the
// navigation object, and the checklist procedures of the schema.
#include "app/maintenance/maintenance.h"
#include "app/maintenance/slownik_dcp.h"
#include "framework/dataui/winxp.h"
#include "app/maintenance/slownik_dcp_edit.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dictionary.h"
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
#include "support/register_grid.h"
#include "support/register_test.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// Drives the inspection-activity dictionary window TSLOWNIK_DCP and its edit dialog against a
// seeded database: categories 61 and 62 in ln_dict, plus three slownik_dcp rows of which only the
// first has m = 1. The Dictionary fixture turns DIC->S.master_edit on and empties the global
// WF->ID_LIST before each test. It owns every window it opens in forms, so clearing forms destroys
// them. Modal dialogs are answered by callbacks registered with answerNextModal before the click
// that raises them, in the order the dialogs appear. Windows opened through TD_FO do their work
// inside whenActivated, and the last test calls the schema's checklist procedures directly.
const QString kPickCaption = QStringLiteral("Wybierz zaznaczając w kolumnie M jedną lub więcej pozycji");

class Dictionary : public RegisterTest {
protected:
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (61, 16, 'S', 'Smarowanie')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (62, 16, 'E', 'Elektryka')"),
            QStringLiteral("insert into slownik_dcp (nazwa, id_w, uwagi, m) values ('Nasmaruj prowadnice', 61, 'co tydzień', 1)"),
            QStringLiteral("insert into slownik_dcp (nazwa, id_w, uwagi, m) values ('Sprawdź grzałki', 62, 'amperomierz', 0)"),
            QStringLiteral("insert into slownik_dcp (nazwa, id_w, uwagi, m) values ('Przegląd ŁÓDŹ', 61, 'brak', 0)"),
        }};
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // If the base setup failed fatally, the global LorkanPlus state is left alone and the test
        // body is skipped.
        if (HasFatalFailure())
            return;
        LorkanPlus->DIC->S.master_edit = true;
        // ID_LIST is global, so picks confirmed by an earlier test would otherwise still be
        // present.
        LorkanPlus->WF->ID_LIST = TIDList{};
    }
    void TearDown() override
    {
        // Windows are destroyed first, while the base fixture's state still exists; master_edit is
        // then reset because it is process-wide.
        forms.clear();
        LorkanPlus->DIC->S.master_edit = false;
        RegisterTest::TearDown();
    }

    static int idOf(const char* nazwa)
    {
        // count() here returns the single integer the query yields, which is the row's id rather
        // than a count. The name is pasted into the SQL unescaped, which works for the fixture's
        // names.
        return count(QStringLiteral("select id from slownik_dcp where nazwa = '%1'").arg(QString::fromUtf8(nazwa)));
    }

    // The register shown non-modally, as the navigation object builds it.
    TSLOWNIK_DCP& open(bool pick = false, const std::function<void(TSLOWNIK_DCP&)>& before = {})
    {
        // Keeping the window in a unique_ptr keeps it alive after open returns. The returned
        // reference stays valid as forms grows, because the vector moves pointers, not windows.
        forms.push_back(std::make_unique<TSLOWNIK_DCP>());
        TSLOWNIK_DCP& f = *forms.back();
        TFoPreset p;
        p.mode_select = pick;
        p.mode_select_caption = pick ? kPickCaption : QString();
        // The preset is applied before BuildForm. The optional before hook runs between the two,
        // so a test can change state that the build reads.
        f.FO_Preset(p);
        if (before)
            before(f);
        f.BuildForm();
        f.resize(1010, 710);
        f.show();
        return f;
    }
    static QList<int> ids(TRegisterForm& f) { return slot1Ids(f); }
    static QList<int> sorted(QList<int> l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }
    // A failed ASSERT here only returns from this helper, and the calling test continues; LocateId
    // moves the cursor of dataset slot 1.
    static void standOn(TRegisterForm& f, int id) { ASSERT_TRUE(f.DSA->LocateId(1, id)); }
    // Answers the edit dialog: checks its caption and heading, fills it, presses OK.
    static ModalAnswer fillEditor(const QString& caption, const QString& heading, const TDcpFields& f,
                                  TDcpFields* shown = nullptr)
    {
        // Everything is captured by value, so the answer outlives this call; shown must point at
        // storage that is still alive when the dialog appears. The dialog's values are copied into
        // shown before setFields overwrites them.
        return [=](QWidget* w) {
            auto* e = qobject_cast<TSLOWNIK_DCP_EDIT*>(w);
            ASSERT_TRUE(e) << w->objectName().toStdString();
            EXPECT_EQ(e->windowTitle(), caption);
            EXPECT_EQ(e->Label4->text(), heading);
            if (shown)
                *shown = e->fields();
            e->setFields(f);
            e->XiButton1->click();
        };
    }

    // Answers the edit dialog shown again: what it holds into *shown, then "Anuluj".
    static ModalAnswer keepShown(TDcpFields* shown)
    {
        // This is registered as the third answer after a refused save: the dialog reopens, and its
        // contents prove the user's text was kept.
        return [shown](QWidget* w) {
            auto* e = qobject_cast<TSLOWNIK_DCP_EDIT*>(w);
            ASSERT_TRUE(e);
            *shown = e->fields();
            e->XiButton2->click();
        };
    }

    std::vector<std::unique_ptr<TSLOWNIK_DCP>> forms;
};

// A register opened through the navigation object: work runs once its first activation ended.
ModalAnswer whenActivated(std::function<void(TSLOWNIK_DCP&)> work)
{
    // Fails unless the window has finished its first activation. If work leaves the window open,
    // it is closed so that the call that showed it can return.
    return inItsOwnLoop([work](QWidget* w) {
        auto* f = qobject_cast<TSLOWNIK_DCP*>(w);
        ASSERT_NE(f, nullptr) << w->objectName().toStdString();
        ASSERT_TRUE(f->Activated());
        work(*f);
        if (f->isVisible())
            f->close();
    });
}

TEST_F(Dictionary, TheFormHoldsItsOneThemeComponentAndRefusesASecond)
{
    TSLOWNIK_DCP& f = open();
    // Only the WinXP1 built with the form may be a direct child of this type.
    EXPECT_EQ(f.findChildren<TWinXP*>(Qt::FindDirectChildrenOnly), QList<TWinXP*>{f.WinXP1});
    try {
        new TWinXP(&f);
        ADD_FAILURE() << "a second theme component was placed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Only one instance of TWinXP allowed on form");
    }
    EXPECT_EQ(f.findChildren<TWinXP*>().size(), 1);
}

TEST_F(Dictionary, TheListFollowsCategoryMarkAndNameFilters)
{
    const int a = idOf("Nasmaruj prowadnice"), b = idOf("Sprawdź grzałki"), c = idOf("Przegląd ŁÓDŹ");
    struct Case {
        const char* name;
        int category;
        bool mark;
        const char* text;
        QList<int> ids;
    };
    const Case cases[] = {
        {"none", 0, false, "", {a, b, c}},
        {"category", 61, false, "", {a, c}},
        {"mark", 0, true, "", {a}},
        {"polishLetters", 0, false, "łó", {c}},
        {"caseBlind", 0, false, "GRZAŁ", {b}},
        {"categoryAndName", 62, false, "przegląd", {}},
        {"quoteIsBound", 0, false, "'; delete from slownik_dcp; --", {}},
    };
    TSLOWNIK_DCP& f = open();
    for (const Case& c : cases) {
        // All filter changes are made with DSA->flag set. The flag is then cleared and the list is
        // read once by the explicit GetData_1(false).
        f.DSA->flag = true;
        f.ResetFilters();
        f.CheckBox_Mark->setChecked(c.mark);
        // Category 0 stands for "no category filter", so set_filtr is not called.
        if (c.category)
            f.MultiFiltr1->set_filtr(QStringLiteral("kat"), c.category);
        f.MultiEdit1->setText(QString::fromUtf8(c.text));
        f.DSA->flag = false;
        f.GetData_1(false);
        EXPECT_EQ(sorted(ids(f)), sorted(c.ids)) << c.name;
    }
    EXPECT_EQ(count("select count(*) from slownik_dcp"), 3);
    EXPECT_EQ(f.MultiEdit1->maxLength(), 200);
    // The window title must begin with Title() followed by eight spaces.
    EXPECT_TRUE(f.windowTitle().startsWith(TSLOWNIK_DCP::Title() + QStringLiteral("        ")))
        << f.windowTitle().toStdString();
}

TEST_F(Dictionary, SortingMapsItsColumnsAndIgnoresUnknownOnes)
{
    const int a = idOf("Nasmaruj prowadnice"), b = idOf("Sprawdź grzałki"), c = idOf("Przegląd ŁÓDŹ");
    struct Case {
        const char* order1B;
        const char* clause;
        QList<int> ids;   // empty: any order
    };
    // Worked example: sorting by upper name gives NASMARUJ, PRZEGLĄD, SPRAWDŹ, that is a, c, b.
    // Uwagi descending gives "co tydzień", "brak", "amperomierz", again a, c, b. Category puts
    // Elektryka (b) first. An unknown column or text with a semicolon yields no order clause, and
    // all three rows still load.
    const Case cases[] = {
        {"kategoria", "order by upper(s1.fraza)", {b}},            // Elektryka first
        {"Uwagi DESC", "order by upper(sc.uwagi ) DESC", {a, c, b}},
        {"nazwa", "order by upper(nazwa)", {a, c, b}},
        {"nie_ma_takiej", "", {}},
        {"nazwa; delete from slownik_dcp", "", {}},
    };
    for (const Case& c : cases) {
        TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
        // The value goes into section "333" of the application ini before open, because the window
        // reads it while being built.
        ini.writeString(QStringLiteral("333"), QStringLiteral("order1B"), QString::fromUtf8(c.order1B));
        TSLOWNIK_DCP& f = open();
        EXPECT_EQ(f.OrderByClause(), QString::fromUtf8(c.clause)) << c.order1B;
        const QList<int> got = ids(f);
        EXPECT_EQ(got.size(), 3) << c.order1B;
        if (!c.ids.isEmpty()) {
            EXPECT_EQ(got.mid(0, c.ids.size()), c.ids) << c.order1B;
        }
        // Each window is destroyed before the next order value is written.
        forms.clear();
    }
    EXPECT_EQ(count("select count(*) from slownik_dcp"), 3);
}

TEST_F(Dictionary, AddEditAndCloneWriteTheirRowAndStandOnIt)
{
    TSLOWNIK_DCP& f = open();
    const int a = idOf("Nasmaruj prowadnice");
    // A row with a higher id than the generator's next: the clone still stands on its own row.
    box().runOnMain({QStringLiteral("insert into slownik_dcp (id, nazwa, id_w, uwagi) values (900, 'Obca', 62, '')")});

    answerNextModal(fillEditor("Dodaj", "Dodaj czynność dla przeglądów (czynności) okresowych",
                               {QStringLiteral("Wymień uszczelki"), 62, QStringLiteral("Elektryka"), QStringLiteral("u")}));
    f.XiButton_Add->click();
    const int added = f.DSA->ID(1);
    EXPECT_NE(added, 900);
    EXPECT_EQ(row(QStringLiteral("select nazwa, id_w, uwagi, m from slownik_dcp where id = %1").arg(added)),
              QStringList({"Wymień uszczelki", "62", "u", "0"}));

    standOn(f, a);
    TDcpFields shown;
    // The clone dialog opens pre-filled with row a's values, which are captured in shown.
    // Submitting them unchanged leaves two rows with the same name and category.
    answerNextModal(fillEditor("Klonuj", "Klonuj czynność dla przeglądów (czynności) okresowych",
                               {QStringLiteral("Nasmaruj prowadnice"), 61, QStringLiteral("Smarowanie"),
                                QStringLiteral("co tydzień")},
                               &shown));
    f.XiButton_Clone->click();
    EXPECT_EQ(shown.nazwa, "Nasmaruj prowadnice");
    EXPECT_EQ(shown.id_w, 61);
    EXPECT_EQ(shown.kategoria, "Smarowanie");
    EXPECT_EQ(shown.uwagi, "co tydzień");
    const int clone = f.DSA->ID(1);
    EXPECT_NE(clone, a);
    EXPECT_NE(clone, 900);
    EXPECT_EQ(count("select count(*) from slownik_dcp where nazwa = 'Nasmaruj prowadnice' and id_w = 61"), 2);

    standOn(f, a);
    answerNextModal(fillEditor("Edytuj", "Edytuj czynność dla przeglądów (czynności) okresowych",
                               {QStringLiteral("Nasmaruj prowadnice 2x"), 62, QStringLiteral("Elektryka"), QString()}));
    // A double click on the name cell opens the same edit dialog. After the save, the cursor stays
    // on a and DataChange is set.
    doubleClickCell(f, "nazwa");
    EXPECT_EQ(f.DSA->ID(1), a);
    EXPECT_EQ(row(QStringLiteral("select nazwa, id_w from slownik_dcp where id = %1").arg(a)),
              QStringList({"Nasmaruj prowadnice 2x", "62"}));
    EXPECT_TRUE(f.DataChange);
}

TEST_F(Dictionary, AnEditWritesWhatItChangedAndRefusesAFieldChangedMeanwhile)
{
    struct Case {
        const char* name;
        const char* meanwhile;
        bool refused;
        QStringList after;   // nazwa, id_w, uwagi
    };
    // In the first case, the other session changed uwagi while the editor sent uwagi unchanged, so
    // 'inny' survives and only the new name is written. In the second case, both changed nazwa, so
    // the save is refused and the row keeps 'Inna'.
    const Case cases[] = {
        {"another column", "update slownik_dcp set uwagi = 'inny' where id = %1", false,
         {"Nasmaruj dwa razy", "61", "inny"}},
        {"the same column", "update slownik_dcp set nazwa = 'Inna' where id = %1", true, {"Inna", "61", "co tydzień"}},
    };
    for (const Case& c : cases) {
        const int a = idOf("Nasmaruj prowadnice");
        TSLOWNIK_DCP& f = open();
        standOn(f, a);
        // The change is made through box() rather than the window, so it comes from another
        // session after the window has read the row.
        box().runOnMain({QString::fromUtf8(c.meanwhile).arg(a)});
        QStringList seen;
        TDcpFields again;
        answerNextModal(fillEditor("Edytuj", "Edytuj czynność dla przeglądów (czynności) okresowych",
                                   {QStringLiteral("Nasmaruj dwa razy"), 61, QStringLiteral("Smarowanie"),
                                    QStringLiteral("co tydzień")}));
        // A refusal raises three modals in order: the editor, the message, and the editor again,
        // which is then cancelled.
        if (c.refused) {
            answerNextModal(recordTexts(&seen));
            answerNextModal(keepShown(&again));
        }
        f.XiButton_edit->click();
        EXPECT_EQ(row(QStringLiteral("select nazwa, id_w, uwagi from slownik_dcp where id = %1").arg(a)), c.after)
            << c.name;
        EXPECT_EQ(seen.size(), c.refused ? 1 : 0) << c.name;
        if (c.refused && !seen.isEmpty()) {
            EXPECT_TRUE(seen[0].contains("Rekord został zmieniony przez innego użytkownika. Pola zmienione także "
                                         "przez niego: Nazwa czynności."))
                << seen[0].toStdString();
            EXPECT_EQ(again.nazwa, "Nasmaruj dwa razy") << c.name;
        }
        box().runOnMain({QStringLiteral("update slownik_dcp set nazwa = 'Nasmaruj prowadnice', uwagi = 'co tydzień' "
                                        "where id = %1").arg(a)});
    }
}

TEST_F(Dictionary, TheEditDialogStopsOnAMissingNameOrCategory)
{
    struct Case {
        const char* name;
        TDcpFields fields;
        const char* message;
    };
    const Case cases[] = {
        {"noName", {QStringLiteral("   "), 61, QStringLiteral("Smarowanie"), QString()}, "Nie podano <b>NAZWY</b> czynności"},
        {"noCategory", {QStringLiteral("Coś"), 0, QStringLiteral("wpisane"), QString()}, "Nie wybrano <b>Kategorii</b>"},
    };
    for (const Case& c : cases) {
        TSLOWNIK_DCP_EDIT dlg;
        dlg.setFields(c.fields);
        dlg.show();
        QStringList seen;
        answerNextModal(recordTexts(&seen));
        dlg.XiButton1->click();
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.message))) << c.name << ": " << seen[0].toStdString();
        // After a stop, the dialog stays open and Tag stays 0.
        EXPECT_TRUE(dlg.isVisible()) << c.name;
        EXPECT_EQ(dlg.Tag, 0) << c.name;
    }
    TSLOWNIK_DCP_EDIT dlg;
    EXPECT_EQ(dlg.MultiEdit1->edit()->maxLength(), 200);
    EXPECT_EQ(dlg.MultiEdit3->edit()->maxLength(), 500);
}

TEST_F(Dictionary, ARefusedWriteIsToldAndTheDialogComesBackWithTheText)
{
    box().runOnMain({
        QStringLiteral("create exception e_zla 'Nazwa odrzucona'"),
        QStringLiteral("create trigger slownik_dcp_test for slownik_dcp before insert or update as begin"
                       " if (new.nazwa starting with 'Zła') then exception e_zla; end"),
    });
    TSLOWNIK_DCP& f = open();
    const int before = count("select count(*) from slownik_dcp");
    QStringList seen;
    TDcpFields again;
    answerNextModal(fillEditor("Dodaj", "Dodaj czynność dla przeglądów (czynności) okresowych",
                               {QStringLiteral("Zła <nazwa>"), 61, QStringLiteral("Smarowanie"), QString()}));
    answerNextModal(recordTexts(&seen));
    answerNextModal(keepShown(&again));
    f.XiButton_Add->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("Nie udało się zapisać czynności")) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains("Nazwa odrzucona")) << seen[0].toStdString();
    // The reopened dialog holds the rejected text literally, angle brackets included.
    EXPECT_EQ(again.nazwa, "Zła <nazwa>");
    EXPECT_EQ(again.id_w, 61);
    EXPECT_EQ(count("select count(*) from slownik_dcp"), before);
    // A refused save leaves the row count unchanged and DataChange unset.
    EXPECT_FALSE(f.DataChange);
}

TEST_F(Dictionary, DeleteAsksByNameAndRemovesTheRow)
{
    TSLOWNIK_DCP& f = open();
    const int b = idOf("Sprawdź grzałki");
    standOn(f, b);
    QStringList seen;
    // The confirmation's labels are collected so the test can check they name the row, and "Tak"
    // is then pressed.
    answerNextModal([&seen](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
            seen << l->text();
        clickButton(QStringLiteral("Tak"))(w);
    });
    f.XiButton_delete->click();
    EXPECT_TRUE(seen.join(u' ').contains("Sprawdź grzałki")) << seen.join(u' ').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from slownik_dcp where id = %1").arg(b)), 0);
    EXPECT_EQ(ids(f).size(), 2);
    EXPECT_TRUE(f.DataChange);
}

TEST_F(Dictionary, TheEditPanelFollowsTheDictionaryRuleAndItsHandlersCheckItAgain)
{
    struct Case {
        const char* name;
        bool masterEdit;
        bool loggedIn;
        bool shown;
    };
    // The panel shows only when master_edit is on and the current user is logged in; turning off
    // either one hides it.
    const Case cases[] = {
        {"allowed", true, true, true},
        {"masterEditOff", false, true, false},
        {"loggedOut", true, false, false},
    };
    const int a = idOf("Nasmaruj prowadnice");
    for (const Case& c : cases) {
        LorkanPlus->DIC->S.master_edit = c.masterEdit;
        // The current user is copied so that it can be restored after each case.
        const TLN_USR_c user = LorkanPlus->USR->CU;
        if (!c.loggedIn)
            LorkanPlus->USR->CU.zalogowany = false;
        TSLOWNIK_DCP& f = open();
        EXPECT_EQ(f.Panel_Edit->isVisible(), c.shown) << c.name;
        EXPECT_FALSE(f.sgvg->isVisible()) << c.name;
        EXPECT_FALSE(f.Panel_down->isVisible()) << c.name;
        if (!c.shown) {
            standOn(f, a);
            // One handler serves add, edit and clone, told apart by the button passed in. With the
            // rule failing, neither it, the double click nor delete may raise a dialog or change a
            // row.
            f.XiButton_AddClick(f.XiButton_Add);
            f.XiButton_AddClick(f.XiButton_edit);
            f.XiButton_AddClick(f.XiButton_Clone);
            doubleClickCell(f, "nazwa");
            f.XiButton_deleteClick();
            EXPECT_EQ(pendingModalAnswers(), 0) << c.name;
            EXPECT_EQ(count("select count(*) from slownik_dcp"), 3) << c.name;
        }
        forms.clear();
        LorkanPlus->USR->CU = user;
    }
    // Allowed when the window opened, refused when the action runs.
    LorkanPlus->DIC->S.master_edit = true;
    TSLOWNIK_DCP& f = open();
    // Turning the rule off after the window is built shows that the handler checks it again when
    // it runs.
    LorkanPlus->DIC->S.master_edit = false;
    f.XiButton_AddClick(f.XiButton_Add);
    EXPECT_EQ(count("select count(*) from slownik_dcp"), 3);
}

TEST_F(Dictionary, PickingTakesTheMarkedRowsStillListedAndLeavesTheTableMarkers)
{
    const int a = idOf("Nasmaruj prowadnice"), b = idOf("Sprawdź grzałki"), c = idOf("Przegląd ŁÓDŹ");

    // Nothing marked: confirmed with an empty list (the table's own marker of a is not a pick).
    answerNextModal(whenActivated([](TSLOWNIK_DCP& f) {
        EXPECT_TRUE(f.Panel_YesNo->isVisible());
        EXPECT_EQ(f.Label_mode_select->text(), kPickCaption);
        f.XiButton_yes->click();
    }));
    EXPECT_TRUE(TD_FO->SL_dcp_get());
    EXPECT_EQ(LorkanPlus->WF->ID_LIST.count, 0);
    EXPECT_TRUE(LorkanPlus->WF->ID_LIST.t_id.isEmpty());

    // Marked c, b and a, a unmarked again, "MARK" lists the picks, then the
    // category filter hides b: only c is taken. A double click off "M" edits nothing.
    answerNextModal(whenActivated([&](TSLOWNIK_DCP& f) {
        // Each double click on "m" toggles a pick: a is marked and then unmarked, leaving c and b
        // in the order they were marked.
        for (int id : {c, b, a, a}) {
            standOn(f, id);
            doubleClickCell(f, "m");
        }
        EXPECT_EQ(f.PickMarks(), QList<int>({c, b}));
        standOn(f, b);
        // In pick mode, a double click outside "m" opens no editor, because no answer is queued.
        doubleClickCell(f, "nazwa");
        f.CheckBox_Mark->setChecked(true);
        EXPECT_EQ(sorted(ids(f)), sorted({b, c}));
        // Category 61 hides b (category 62), so confirming takes only c, the pick still listed.
        f.MultiFiltr1->set_filtr(QStringLiteral("S"), 61);
        f.GetData_1(false);
        EXPECT_EQ(ids(f), QList<int>({c}));
        f.XiButton_yes->click();
    }));
    EXPECT_TRUE(TD_FO->SL_dcp_get());
    EXPECT_EQ(LorkanPlus->WF->ID_LIST.t_id, QList<int>({c}));
    // Picks live in the window, not the table: the only row with m = 1 is still a.
    EXPECT_EQ(count("select count(*) from slownik_dcp where m = 1"), 1);
    EXPECT_EQ(count(QStringLiteral("select m from slownik_dcp where id = %1").arg(a)), 1);

    // "X" clears the picks; "Anuluj" gives false.
    answerNextModal(whenActivated([&](TSLOWNIK_DCP& f) {
        standOn(f, b);
        doubleClickCell(f, "m");
        // MReset empties the picks, and cancelling makes SL_dcp_get return false while the table
        // is unchanged.
        f.XiButton_MReset->click();
        EXPECT_TRUE(f.PickMarks().isEmpty());
        f.XiButton_no->click();
    }));
    EXPECT_FALSE(TD_FO->SL_dcp_get());
    EXPECT_EQ(count("select count(*) from slownik_dcp where m = 1"), 1);
}

TEST_F(Dictionary, TwoWindowsPickingAtOnceKeepTheirOwnPicks)
{
    const int a = idOf("Nasmaruj prowadnice"), b = idOf("Sprawdź grzałki");
    TSLOWNIK_DCP& one = open(true);
    TSLOWNIK_DCP& two = open(true);
    standOn(one, a);
    doubleClickCell(one, "m");
    standOn(two, b);
    doubleClickCell(two, "m");
    one.XiButton_yes->click();
    // Confirming sets Tag to 10. Each window's confirmation overwrites the global ID_LIST with
    // only that window's picks.
    EXPECT_EQ(one.Tag, 10);
    EXPECT_EQ(LorkanPlus->WF->ID_LIST.t_id, QList<int>({a}));
    two.XiButton_yes->click();
    EXPECT_EQ(LorkanPlus->WF->ID_LIST.t_id, QList<int>({b}));
}

TEST_F(Dictionary, TheNavigationObjectPresetsTheFindIdAndReadsTheResultAndChange)
{
    const int b = idOf("Sprawdź grzałki");
    struct Case {
        const char* name;
        bool confirm;
        bool save;
        bool ok, change;
        int id_out;
    };
    // In savedThenCancelled, an edit is saved and the pick is then cancelled: the result is false
    // but DataChange is true.
    const Case cases[] = {
        {"confirmed", true, false, true, false, b},
        {"cancelled", false, false, false, false, 0},
        {"savedThenCancelled", false, true, false, true, 0},
    };
    for (const Case& c : cases) {
        TFoPreset p;
        p.ex_id_find = b;
        p.mode_select = true;
        p.mode_select_caption = QStringLiteral("Wybierz");
        answerNextModal(whenActivated([&c, b](TSLOWNIK_DCP& f) {
            // ex_id_find makes the window open standing on b, and while it is open the global
            // SLOWNIK_DCP points at it.
            EXPECT_EQ(f.DSA->ID(1), b) << c.name;
            EXPECT_EQ(SLOWNIK_DCP, &f) << c.name;
            if (c.save) {
                answerNextModal(
                    [](QWidget* w) { qobject_cast<TSLOWNIK_DCP_EDIT*>(w)->XiButton1->click(); });
                f.XiButton_edit->click();
            }
            (c.confirm ? f.XiButton_yes : f.XiButton_no)->click();
        }));
        TFoResult r;
        // -5 is a value no case expects, so the check proves id_out is written even on cancel,
        // where it becomes 0.
        r.id_out = -5;
        EXPECT_EQ(TD_FO->OpenDirect(QStringLiteral("TSLOWNIK_DCP"), p, &r), c.ok) << c.name;
        EXPECT_EQ(r.id_out, c.id_out) << c.name;
        EXPECT_EQ(r.name_out, c.confirm ? "Sprawdź grzałki" : "") << c.name;
        EXPECT_EQ(r.DataChange, c.change) << c.name;
        // Once the window closes, the global pointer is cleared again.
        EXPECT_EQ(SLOWNIK_DCP, nullptr) << c.name;
    }

    // Browsing: no selection panel.
    answerNextModal(whenActivated([](TSLOWNIK_DCP& f) { EXPECT_FALSE(f.Panel_YesNo->isVisible()); }));
    // Opening for browsing, without a preset, hides the selection panel.
    TD_FO->SlownikDCP();
}

// --- Checklist procedures ---------------------------------------------------------------------------------

TEST_F(Dictionary, ChecklistsAreCopiedWithOrdersAndDeletedWithTheirEvents)
{
    const int a = idOf("Nasmaruj prowadnice");
    // Event 70 has mode 7 on mould 5, event 71 has mode 0 on the same mould, and event 72 has mode
    // 7 with no mould.
    box().runOnMain({
        QStringLiteral("insert into formy (id, nazwa, kod1) values (5, 'Kubek', 'K-7')"),
        QStringLiteral("insert into ev (id, mode, id_m, name, timea) values (70, 7, 5, 'Przegląd', '2026-03-02')"),
        QStringLiteral("insert into ev (id, mode, id_m, name, timea) values (71, 0, 5, 'Awaria', '2026-03-02')"),
        QStringLiteral("insert into ev (id, mode, id_m, name, timea) values (72, 7, 0, 'Ogólne', '2026-03-02')"),
    });
    // Copying definition a into event 70 gives one row with a's name, category and remarks and
    // status 0. Unknown definition 99999 adds nothing, so 72 keeps only its manual row.
    box().runOnMain({
        QStringLiteral("execute procedure copy_dcp_to_ev_dp(70, %1)").arg(a),
        QStringLiteral("insert into ev_dp (id_ev, nazwa, id_w, uwagi, status) values (70, 'Druga', 62, 'x', 1)"),
        QStringLiteral("insert into ev_dp (id_ev, nazwa, status) values (72, 'Ogólna', 2)"),
        QStringLiteral("execute procedure copy_dcp_to_ev_dp(72, 99999)"),   // no definition: nothing
    });
    EXPECT_EQ(row(QStringLiteral("select nazwa, id_w, uwagi, status from ev_dp where id_ev = 70 order by id")),
              QStringList({"Nasmaruj prowadnice", "61", "co tydzień", "0"}));
    EXPECT_EQ(count("select count(*) from ev_dp where id_ev = 72"), 1);

    // A copy carries the checklist, every row planned again.
    int copy = 0;
    {
        // The procedure is run through a Query so that the id it returns can be read from field 0
        // before commit.
        tdb::Query q(mainDb());
        q.transaction().start();
        q.setSql(QStringLiteral("execute procedure klonuj_s_zlecenia(70, '2026-04-01', 'x')"));
        q.exec();
        copy = q.field(0).asInt();
        q.transaction().commit();
    }
    ASSERT_GT(copy, 0);
    ASSERT_NE(copy, 70);
    // The copy carries both of event 70's rows, reset to status 0, while the source keeps 'Druga'
    // at status 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev_dp where id_ev = %1 and status = 0").arg(copy)), 2);
    EXPECT_EQ(count("select count(*) from ev_dp where id_ev = 70 and status = 1"), 1);

    // DELETE_EV takes the checklist; DELETE_FORMY reaches it through DELETE_EV.
    box().runOnMain({QStringLiteral("execute procedure delete_ev(72)")});
    EXPECT_EQ(count("select count(*) from ev_dp where id_ev = 72"), 0);
    box().runOnMain({QStringLiteral("execute procedure delete_formy(5)")});
    // With 72 already deleted, both counts reaching zero show that delete_formy(5) removed every
    // remaining event, the copy included, along with their checklists.
    EXPECT_EQ(count("select count(*) from ev_dp"), 0);
    EXPECT_EQ(count("select count(*) from ev"), 0);
}

} // namespace
