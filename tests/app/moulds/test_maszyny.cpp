// The machine register TMASZYNY on fresh embedded databases with the
// program's data module, opened for real through the navigation object
// offscreen: filters, calculated fields, the parameter tab, clone with its
// parameters, the moulds linked to a machine, delete, and the parameter editor.
#include "app/moulds/formy.h"
#include "app/moulds/maszyny.h"
#include "app/moulds/moulds.h"
#include "app/moulds/parametry_edit.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "framework/core/do_edit.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/photoslot.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vgridparams.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "support/modal_answer.h"
#include "support/moulds_fixture.h"
#include "support/param_grid.h"
#include "support/program_sandbox.h"
#include "support/register_open.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

// Every test opens the machine register on this fixture. The ln_dict entry 201 links only machine
// 2, and maszyny_lf links machine 1 to mould 1. Restarting the sequence at 100 lets new machines
// be told apart from the fixture's ids 1 to 3.
class Maszyny : public MouldsTest {
protected:
    QList<QStringList> Fixture() const override
    {
        // Three locations differ only in case or in a trailing digit ("Hala 1", "hala 1", "Hala
        // 12"), and only machine 3 has m = 1. Machine 1 fills its parameter columns, machine 2 has
        // sclose 0, and machine 3 has a null sclose.
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, fp) values (1, 'Kubek', 'K-1', 1)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp) values (2, 'Pokrywa', 'P-2', 1)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, lokalizacja, sclose, formaz, wymiarx, wymiary,"
                           " power, pwx, rn, opis) values (1, 'Prasa A', 'A1', 'Hala 1', 981, 1, 1.5, 2, 7.6, 400,"
                           " 'hydrauliczny <h>', 'Opis <1>')"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, lokalizacja, sclose) "
                           "values (2, 'Prasa B', 'B2', 'hala 1', 0)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, lokalizacja, m) "
                           "values (3, 'Prasa C', 'C3', 'Hala 12', 1)"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (201, 2, 'Duża')"),
            QStringLiteral("insert into maszyny_l (idm, ids) values (2, 201)"),
            QStringLiteral("insert into maszyny_lf (idm, idf) values (1, 1)"),
            QStringLiteral("alter sequence GEN_MASZYNY_ID restart with 100"),
        }};
    }

    // Opens the register through BazaMAszyn(idm); work runs inside its loop.
    static void open(int idm, const std::function<void(TMASZYNY&)>& work)
    {
        // The text is reported when a different window opens instead of TMASZYNY.
        openRegisterModal<TMASZYNY>("not the machine register", [&] { TD_FO->BazaMAszyn(idm); }, work);
    }

    // Ids of every row in the given slot, sorted so that comparisons ignore the list's order. A
    // closed dataset gives an empty list, and fetchAll makes the count cover the whole list.
    static QList<int> ids(TMASZYNY& r, int slot = 1)
    {
        QList<int> out;
        tdb::DataSet& ds = *r.DSA->A[slot].DS;
        if (!ds.isOpen())
            return out;
        ds.fetchAll();
        for (int row = 0; row < ds.rowCount(); ++row)
            out << ds.field(row, QStringLiteral("id")).asInt();
        std::sort(out.begin(), out.end());
        return out;
    }
};

// --- Filters -------------------------------------------------------------------------------------------

TEST_F(Maszyny, EachFilterNarrowsTheListAndFDClearsThemAll)
{
    // Each case opens a fresh register with idm 0, sets its filters, and compares the listed ids.
    struct Case {
        const char* name;
        std::function<void(TMASZYNY&)> set;
        QList<int> listed;
    };
    const Case cases[] = {
        {"opened", [](TMASZYNY&) {}, {1, 2, 3}},
        // The whole location text, in any case: "Hala 12" is another location.
        {"location",
         [](TMASZYNY& r) {
             // "HALA 1" lists machines 1 and 2 but not "Hala 12": the whole location text is
             // compared without regard to case. The 7 is passed as it stands, and GoRefresh
             // re-reads the list with the filter.
             r.SetLocationFilter(QStringLiteral("HALA 1"), 7);
             r.GoRefresh();
         },
         {1, 2}},
        {"mark", [](TMASZYNY& r) { r.CheckBox_Mark->setChecked(true); }, {3}},
        {"index",
         [](TMASZYNY& r) {
             // Dictionary entry 201 is linked only to machine 2.
             r.MultiFiltr2->set_filtr(QStringLiteral("Duża"), 201);
             r.GoRefresh();
         },
         {2}},
        {"locationAndIndex",
         [](TMASZYNY& r) {
             // Both filters apply together: machines 1 and 2 match the location, but only 2
             // carries the index.
             r.SetLocationFilter(QStringLiteral("hala 1"), 7);
             r.MultiFiltr2->set_filtr(QStringLiteral("Duża"), 201);
             r.GoRefresh();
         },
         {2}},
        {"fdClearsAll",
         [](TMASZYNY& r) {
             r.SetLocationFilter(QStringLiteral("Hala 12"), 7);
             r.MultiFiltr2->set_filtr(QStringLiteral("Duża"), 201);
             r.CheckBox_Mark->setChecked(true);
             // FD switches off both filters and the mark, and the list is back to all three
             // machines.
             r.XiButton_FD->click();
             EXPECT_FALSE(r.MultiFiltr1->filtr_on());
             EXPECT_FALSE(r.MultiFiltr2->filtr_on());
             EXPECT_FALSE(r.CheckBox_Mark->isChecked());
         },
         {1, 2, 3}},
    };
    // Each case gets its own opening, so the filters set in one case are not present in the next.
    for (const Case& c : cases)
        open(0, [&](TMASZYNY& r) {
            c.set(r);
            EXPECT_EQ(ids(r), c.listed) << c.name;
        });
}

// --- Calculated fields, card, parameter tab -----------------------------------------------------------

TEST_F(Maszyny, ClampingForceShowsKiloNewtonsAndTonnesAndNothingForNull)
{
    struct Case {
        int idm;
        QString cSZ;
        QString csymbol;
    };
    // 981 kN is shown with 100 T beside it, 0 gives zeros in both units, and machine 3's null
    // sclose gives an empty text. csymbol repeats symbol1 in each case.
    for (const Case& c : {Case{1, "981 kN [ 100 T ]", "A1"}, Case{2, "0 kN [ 0 T ]", "B2"}, Case{3, "", "C3"}})
        open(c.idm, [&](TMASZYNY& r) {
            // Confirms the register opened positioned on idm before its calculated fields are
            // read.
            ASSERT_EQ(r.DSA->ID(1), c.idm);
            EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("cSZ")), c.cSZ) << c.idm;
            EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("csymbol")), c.csymbol) << c.idm;
        });
}

TEST_F(Maszyny, TheParameterTabShowsTheCurrentMachineAndFollowsTheCursor)
{
    open(1, [&](TMASZYNY& r) {
        ASSERT_EQ(r.DSA->ID(1), 1);
        // Four parameter pages, with the first one current at opening.
        EXPECT_EQ(r.AdvPageControl_params->count(), 4);
        EXPECT_EQ(r.AdvPageControl_params->currentIndex(), 0);
        EXPECT_EQ(r.sg_p1->plainText(0, 0), QStringLiteral("Wymiary (m)"));
        EXPECT_EQ(r.sg_p1->plainText(0, 1), QStringLiteral("X: 1.5   Y: 2.0   Z: 0.0"));
        // power 7.6 is shown rounded to the whole number 8.
        EXPECT_EQ(r.sg_p1->plainText(4, 1), QStringLiteral("8"));   // power 7.6, a whole number
        EXPECT_EQ(r.sg_p2->plainText(1, 1), QStringLiteral("hydrauliczny <h>"));
        // sclose 981 is shown with one decimal here, unlike the kN text of the card.
        EXPECT_EQ(r.sg_p2->plainText(2, 1), QStringLiteral("981.0"));
        // pwx is 400 and pwy is null, so nothing follows "Y:".
        EXPECT_EQ(r.sg_p2->plainText(5, 1), QStringLiteral("X: 400    Y:"));
        EXPECT_EQ(r.Memo_opis->toPlainText(), QStringLiteral("Opis <1>"));
        // The card shows the installed mould.
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("jforma")), QStringLiteral("Kubek [ K-1 ]"));

        // The tab follows the cursor: machine 2's sclose 0 shows "0.0", and its null rn and opis
        // leave the cell and memo empty.
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        EXPECT_EQ(r.sg_p2->plainText(2, 1), QStringLiteral("0.0"));
        EXPECT_EQ(r.sg_p2->plainText(1, 1), QString());
        EXPECT_EQ(r.Memo_opis->toPlainText(), QString());
    });
}

// --- Parameter printout ---------------------------------------------------------------------------------

TEST_F(Maszyny, BothParameterButtonsPreviewTheCurrentMachineWithCaptionsValuesUnitsAndFooter)
{
    // Fills pwy, cuh, lsg, uwagi_jw and slspeed of machine 1, so every section of the printout has
    // a value to check.
    box().runOnMain({QStringLiteral("update maszyny set pwy = 300, cuh = 12.5, lsg = 4, uwagi_jw = 'dysza [x]', "
                                    "slspeed = 220 where id = 1")});
    // The footer is saved and put back at the end of the test, since this fixture does not manage
    // it.
    const QString savedFooter = td_set.stopka1;
    td_set.stopka1 = QStringLiteral("Stopka testu");
    // The drawn texts of the preview's pages, in page order.
    const auto preview = [](TXiButton* button) {
        QStringList texts;
        // texts is captured by reference; the handler fills it during the click, before the lambda
        // returns it.
        answerNextModal([&texts](QWidget* w) {
            auto* p = qobject_cast<report::PreviewWindow*>(w);
            if (!p) {
                ADD_FAILURE() << "not a preview: " << w->metaObject()->className();
                w->close();
                return;
            }
            for (const report::PreparedPage& page : p->preview()->prepared().pages)
                for (const report::DrawnItem& it : page.items)
                    texts << it.text;
            p->reject();
        });
        button->click();
        return texts;
    };
    open(1, [&](TMASZYNY& r) {
        const QStringList first = preview(r.XiButton_pm);
        const QStringList second = preview(r.XiButton_pm2);
        EXPECT_EQ(r.XiButton_pm->text(), QStringLiteral("Parametry"));
        EXPECT_EQ(r.XiButton_pm2->text(), QStringLiteral("Podgląd / wydruk"));
        // Both buttons must produce the same printout, item for item.
        EXPECT_EQ(first, second);
        // Each caption is followed by its value with the units.
        const QStringList expected = {
            QStringLiteral("Parametry maszyny Prasa A [A1]"), QStringLiteral("Prasa A"), QStringLiteral("A1"),
            QStringLiteral("Parametry ogólne"),
            QStringLiteral("Wymiary maszyny"), QStringLiteral("1.5 m x 2 m x  m"),
            QStringLiteral("Moc zainstalowana"), QStringLiteral("7.6 kW "),
            QStringLiteral("Ciśnienie układu hydraulicznego"), QStringLiteral("12.5 MPa"),
            QStringLiteral("Jednostaka mocująco zamykająca"),
            QStringLiteral("Rodzaj napędu"), QStringLiteral("hydrauliczny <h>"),
            QStringLiteral("Siła zamknięcia"), QStringLiteral("981 kN"),
            QStringLiteral("Rozstaw między kolumnami"), QStringLiteral("X: 400 mm   Y: 300 mm"),
            QStringLiteral("Liczba trzpieni wypychzacza"),
            QStringLiteral("Jednostka wtryskowa (plastyfikująca)"),
            QStringLiteral("ślimak max prędkość"), QStringLiteral("220 RPM"),
            QStringLiteral("ilość stref grzania"), QStringLiteral("4"),
            QStringLiteral("uwagi"), QStringLiteral("dysza [x]"),
            QStringLiteral("Stopka testu"), QStringLiteral("1 z 1"),
        };
        // An in-order search; a missing text fails but does not move the start, so the later texts
        // are still checked.
        qsizetype at = 0;
        for (const QString& e : expected) {
            const qsizetype found = first.indexOf(e, at);
            EXPECT_GE(found, 0) << e.toStdString();
            if (found >= 0)
                at = found + 1;
        }
        // The second heading is two blanks; the printout follows the cursor.
        EXPECT_TRUE(first.contains(QStringLiteral("  ")));
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        const QStringList other = preview(r.XiButton_pm2);
        EXPECT_TRUE(other.contains(QStringLiteral("Parametry maszyny Prasa B [B2]")));
        // Machine 2's sclose 0 prints as "0 kN", and no text of machine 1 remains.
        EXPECT_TRUE(other.contains(QStringLiteral("0 kN")));
        EXPECT_FALSE(other.contains(QStringLiteral("Prasa A")));
    });
    td_set.stopka1 = savedFooter;
}

// --- Clone ------------------------------------------------------------------------------------------------

TEST_F(Maszyny, ACloneGetsTheParametersAndBecomesCurrentAlsoWhenTheCopyFails)
{
    struct Case {
        const char* name;
        bool refuse;
        QString sclose;   // the clone's clamping force afterwards
    };
    // Two runs. In the refused run, a trigger raises an exception whenever sclose changes, so the
    // update that copies the parameters to the clone fails.
    for (const Case& c : {Case{"copied", false, "981 kN [ 100 T ]"}, Case{"refused", true, ""}}) {
        if (c.refuse) {
            box().runOnMain({QStringLiteral("create exception maszyny_test_refused 'kopia odrzucona'"),
                             QStringLiteral("create trigger maszyny_test_bu for maszyny before update as begin "
                               "if (new.sclose is distinct from old.sclose) then exception maszyny_test_refused; end")});
        }
        // Cleared for each run so the recorded messages belong to that run only.
        msgs.texts.clear();
        open(1, [&](TMASZYNY& r) {
            // Cloning first opens the record editor; clicking its XiButton1 lets the clone be
            // stored.
            answerNextModal([&](QWidget* w) {
                auto* e = dynamic_cast<TDO_EDIT*>(w);
                ASSERT_NE(e, nullptr) << w->metaObject()->className();
                e->XiButton1->click();
            });
            // The error message box appears only in the refused run, so its answer is queued only
            // then; record() keeps its text.
            if (c.refuse)
                answerNextModal(msgs.record());
            r.XiButton_Clone->click();
            // The clone's id is at least 100 because of the fixture's sequence restart. It becomes
            // current even when the parameter copy failed.
            const int clone = r.DSA->ID(1);
            EXPECT_GE(clone, 100) << c.name;
            EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("nazwa")), QStringLiteral("Prasa A")) << c.name;
            // On refusal the clone keeps a null sclose, so cSZ is empty.
            EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("cSZ")), c.sclose) << c.name;
        });
        if (c.refuse) {
            // Exactly one message, holding both the register's own text and the trigger's
            // exception text.
            ASSERT_EQ(msgs.texts.size(), 1);
            EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie udało się skopiować parametrów maszyny")));
            EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("kopia odrzucona")));
        } else {
            // Exactly one machine with an id from 100 up carries machine 1's parameters.
            EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny where sclose = 981 and wymiarx = 1.5 "
                                           "and power = 7.6 and pwx = 400 and id >= 100")),
                      1);
        }
    }
}

// --- Linked moulds --------------------------------------------------------------------------------------

TEST_F(Maszyny, LinkedMouldsAreAddedOnceAndRemoved)
{
    // Picks the mould idf in the mould register opened for selection, or cancels (0).
    const auto pick = [](int idf) {
        // The mould register opens for selection. For 0 it is cancelled; otherwise it moves to
        // mould idf and is confirmed with OK.
        answerNextModal(inItsOwnLoop([idf](QWidget* w) {
            auto* f = dynamic_cast<TFORMY*>(w);
            ASSERT_NE(f, nullptr) << w->metaObject()->className();
            if (idf == 0) {
                clickButton(QStringLiteral("Anuluj"))(w);
                return;
            }
            ASSERT_TRUE(f->DSA->LocateId(1, idf));
            clickButton(QStringLiteral("OK"))(w);
        }));
    };
    open(1, [&](TMASZYNY& r) {
        // Fills slot 3 with the moulds linked to machine 1, where the fixture has mould 1.
        r.GetData_IndeksF();
        EXPECT_EQ(ids(r, 3), QList<int>({1}));

        struct Case {
            const char* name;
            int idf;
            QStringList messages;
            QList<int> linked;
        };
        // A cancel changes nothing. Picking mould 1 again shows one message and adds nothing.
        // Mould 2 is added after it.
        const Case cases[] = {
            {"cancelled", 0, {}, {1}},
            {"duplicate", 1, {QStringLiteral("Maszyna jest już na liście")}, {1}},
            {"new", 2, {}, {1, 2}},
        };
        for (const Case& c : cases) {
            msgs.texts.clear();
            pick(c.idf);
            // The message's answer is queued after the pick's answer, matching the order in which
            // the windows open.
            if (!c.messages.isEmpty())
                answerNextModal(msgs.record());
            r.XiButton_AddF->click();
            EXPECT_EQ(msgs.texts, c.messages) << c.name;
            EXPECT_EQ(ids(r, 3), c.linked) << c.name;
        }
        // The database holds two links for machine 1, so the duplicate left no row.
        EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_lf where idm = 1")), 2);

        // Moves slot 3's cursor to mould 1; the delete below runs with no answer queued.
        ASSERT_TRUE(r.DSA->LocateId(3, 1));
        r.XiButton_DelF->click();
        EXPECT_EQ(ids(r, 3), QList<int>({2}));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_lf where idm = 1 and idf = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_lf where idm = 1 and idf = 2")), 1);
}

// --- Delete -----------------------------------------------------------------------------------------------

TEST_F(Maszyny, DeleteTakesTheMachineWithItsIndexAndMouldLinks)
{
    // An extra link of machine 2 to mould 1, so the test can check that deleting machine 2 also
    // removes its mould links.
    box().runOnMain({QStringLiteral("insert into maszyny_lf (idm, idf) values (2, 1)")});
    open(2, [&](TMASZYNY& r) {
        ASSERT_EQ(r.DSA->ID(1), 2);
        // Confirms the delete question with "Tak".
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton_delete->click();
        EXPECT_EQ(ids(r), QList<int>({1, 3}));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny where id = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_l where idm = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_lf where idm = 2")), 0);
    // Machine 1's link to mould 1 stays; only the deleted machine's rows go.
    EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_lf where idm = 1")), 1);
}

// --- Parameter editor -------------------------------------------------------------------------------------

TEST_F(Maszyny, EditingParametersOrTheMachineReReadsAndTheParameterTabFollows)
{
    open(1, [&](TMASZYNY& r) {
        ASSERT_TRUE(r.XiButton_params->isEnabled());
        QString title;
        answerNextModal([&](QWidget* w) {
            auto* ed = dynamic_cast<TMASZYNA_PARAMETRY_EDIT*>(w);
            ASSERT_NE(ed, nullptr) << w->metaObject()->className();
            title = ed->windowTitle();
            // Types 2.5 into row 1, column 0 of sg3, which the checks below show is wymiarx.
            ASSERT_TRUE(typeIntoParamCell(*ed->sg3, 1, 0, QStringLiteral("2.5")));
            clickButton(QStringLiteral("OK"))(w);
        });
        r.XiButton_params->click();
        // The title is the name, two spaces, then symbol1.
        EXPECT_EQ(title, QStringLiteral("Parametry Prasa A  A1"));
        // The value is saved. The register re-reads while staying on machine 1, and both the field
        // and the parameter grid show 2.5.
        EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny where id = 1 and wymiarx = 2.5")), 1);
        EXPECT_EQ(r.DSA->ID(1), 1);
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("wymiarx")), QStringLiteral("2.5"));
        EXPECT_EQ(r.sg_p1->plainText(0, 1), QStringLiteral("X: 2.5   Y: 2.0   Z: 0.0"));

        // The generated editor's memo reaches the description page too.
        answerNextModal([&](QWidget* w) {
            auto* e = dynamic_cast<TDO_EDIT*>(w);
            ASSERT_NE(e, nullptr) << w->metaObject()->className();
            e->AdvMemo1->setPlainText(QStringLiteral("Nowy opis"));
            e->XiButton1->click();
        });
        // The memo typed into the generated editor reaches Memo_opis on the parameter tab after
        // the edit.
        r.XiButton_edit->click();
        EXPECT_EQ(r.DSA->ID(1), 1);
        EXPECT_EQ(r.Memo_opis->toPlainText(), QStringLiteral("Nowy opis"));

        // With noedit set, neither button opens a window, and no answer is left queued.
        r.noedit = true;
        r.XiButton_params->click();
        r.XiButton_AddF->click();
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
}

// Selection gives the machine's id alone.
TEST_F(Maszyny, GetMaszynaGivesTheChosenIdWithoutText)
{
    // The register opens for selection, shows the selection label, and is confirmed with OK on the
    // machine it was positioned on.
    answerNextModal(inItsOwnLoop([](QWidget* w) {
        auto* r = dynamic_cast<TMASZYNY*>(w);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Label_mode_select->text(), QStringLiteral("Wybierz maszynę"));
        clickButton(QStringLiteral("OK"))(w);
    }));
    // GetMaszyna returns the chosen id 3 and leaves OutText of L[4] empty.
    EXPECT_EQ(TD_FO->GetMaszyna(3), 3);
    EXPECT_EQ(LorkanPlus->WF->L[4].OutText, QString());
}

} // namespace

// --- Photos ---------------------------------------------------------------------------------------------

TEST_F(Maszyny, ThePhotoTabSitsBetweenParametersAndMouldsAndWritesTheMachinesColumn)
{
    // The photo database is connected only for this test and disconnected once the register has
    // closed.
    tdb::Database& photos = *LorkanPlus->CFG->DB.FOTODataBase;
    photos.connect({box().photoPath(), QStringLiteral("SYSDBA"), QString(), 1});
    open(1, [](TMASZYNY& r) {
        QStringList tabs;
        for (int i = 0; i < r.AdvPageControl2->count(); ++i)
            tabs << r.AdvPageControl2->tabText(i);
        // The photo tab is third, between the parameters and the linked moulds.
        EXPECT_EQ(tabs.mid(0, 4), (QStringList{QStringLiteral("Indeksy"), QStringLiteral("Parametry"),
                                               QStringLiteral("Zdjęcia"), QStringLiteral("Formy powiązane z maszyną")}));
        ASSERT_EQ(r.PhotoSlots.size(), 4);
        auto* page = r.findChild<QWidget*>(QStringLiteral("AdvTabSheet_foto"));
        ASSERT_NE(page, nullptr);
        r.AdvPageControl2->setCurrentWidget(page);
        // A 120 by 90 image on the clipboard gives "Ładuj ze schowka" something to load.
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QApplication::clipboard()->setImage(picture);
        answerNextModal([](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("TQ_DLL_FOTO_LoadForm"));
            clickButton(QStringLiteral("Ładuj ze schowka"))(w);
            clickButton(QStringLiteral("OK"))(w);
        });
        // Slot index 2 is the third photo slot, and it writes foto3.
        r.PhotoSlots[2]->add->click();
        EXPECT_EQ(r.DSA->ID(1), 1);
    });
    photos.disconnect();
    // foto3 of machine 1 is now set above zero, while the other three photo columns together give
    // zero.
    EXPECT_GT(count(QStringLiteral("select foto3 from maszyny where id = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("select foto1 + foto2 + foto4 from maszyny where id = 1")), 0);
}
