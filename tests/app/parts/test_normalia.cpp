// The standard-parts register TNORMALIA with its edit dialog, the mould
// equipment pane TWYPOSAZENIE_D with its dialog and the procedures behind
// them, on fresh embedded databases, opened for real offscreen.
#include "app/moulds/firmy.h"
#include "app/moulds/formy.h"
#include "app/moulds/formy_reports.h"
#include "app/moulds/moulds.h"
#include "app/parts/normalia.h"
#include "app/parts/normalia_d_www.h"
#include "app/parts/normalia_edit.h"
#include "app/parts/parts.h"
#include "app/parts/wyposazenie_d.h"
#include "app/parts/wyposazenie_edit.h"
#include "framework/dataui/ibtimer.h"
#include "app/parts/zasoby.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/panereportsource.h"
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
#include "platform/richtext/richtext.h"
#include "platform/web/browserview.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/photo_slot.h"
#include "support/program_sandbox.h"
#include "support/register_grid.h"
#include "support/register_test.h"
#include "support/web_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// Fixture for the register, selection, edit-dialog, equipment and web tests. Each test gets a
// fresh database filled from Fixture(). Its helpers open the program's real modal windows and run
// the test's work inside their event loops. The opening call blocks until the window closes, so
// the work cannot run after it.
class Normalia : public RegisterTest {
protected:
    // Runs once for the suite, before any register opens. The web engine is prepared first because
    // the register builds a web pane. Both modules are registered so TD_FO can open the
    // standard-parts register and the mould register.
    static void SetUpTestSuite()
    {
        // The register docks its web pane.
        prepareWebEngine();
        TD_FO->RegisterModules({MouldsModule, PartsModule});
    }

    // The rows every test starts from. Items 1 and 3 share index entry 401 through normalia_l.
    // Item 1 has company producer 7 and photo 31. Item 2 has a typed producer with producer_id 0,
    // and items 2 and 3 carry m = 1. Item 3 points at resource 5 through file_id. Mould 1 holds
    // one equipment row and mould 2 holds none. Both sequences are restarted so generated ids land
    // above every fixture id.
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (401, 12, 'Prowadzenie')"),
            QStringLiteral("insert into firmy (id, nazwa) values (7, 'Hasco')"),
            QStringLiteral("insert into normalia (id, m, nazwa, symbol, nrreferencyjny, nrzamowieniowy, opis, "
                           "producent, producent_id, www, foto, uwagi) values (1, 0, 'Tuleja <b>', 'T-1', 'R1', "
                           "'Z1', 'prowadząca', 'Hasco', 7, '', 31, 'uwaga 1')"),
            QStringLiteral("insert into normalia (id, m, nazwa, symbol, producent, producent_id, foto) "
                           "values (2, 1, 'Słup', 'S-2', 'Kowalski', 0, 0)"),
            QStringLiteral("insert into normalia (id, m, nazwa, symbol, file_id) values (3, 1, 'Kołek', 'K-3', 5)"),
            QStringLiteral("insert into zasoby (id, nazwa, path) values (5, 'Katalog.pdf', 'Katalog.pdf')"),
            QStringLiteral("insert into normalia_l (idn, ids) values (1, 401)"),
            QStringLiteral("insert into normalia_l (idn, ids) values (3, 401)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (1, 'Kubek', 'K-1', 1, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status) values (2, 'Pokrywa', 'P-2', 1, 0)"),
            QStringLiteral("insert into wyposazenie (id, id_f, nazwa, wf, szt, producent, producent_id, foto1) "
                           "values (1, 1, 'Wkładka', 1, 2, 'Hasco', 7, 31)"),
            QStringLiteral("alter sequence GEN_NORMALIA_ID restart with 100"),
            QStringLiteral("alter sequence GEN_WYPOSAZENIE_ID restart with 100"),
        }};
    }
    // Each test first gets the base class's fresh database. The early return stops after a fatal
    // failure there, so nothing runs on a half-built program.
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // These ini sections are erased before each test so settings written by an earlier test
        // cannot change how a register opens. For example, the auto-preview tick is stored under
        // "900".
        for (const char* s : {"800", "900", "700", "100"})
            LorkanPlus->CFG->A.AppLIniFile->eraseSection(QLatin1String(s));
        // NI is reset so the selection test sees only the values it presets itself.
        TD_FO->NI = TNormalia_Import{};
    }

    // A statement committed on an attachment of its own (the shared sql()
    // runs on the program's).
    static void runOnMain(const QString& statement) { box().runOnMain({statement}); }

    // Opens the register through BazaNormaliow(); work runs once its loop runs,
    // the debounce stopped (a test runs the lower tabs itself).
    static void open(const std::function<void(TNORMALIA&)>& work)
    {
        // ran proves the work reached the register. If BazaNormaliow returned without showing the
        // register, EXPECT_TRUE(ran) fails.
        bool ran = false;
        // The answer is queued before BazaNormaliow because the register is modal. That call does
        // not return until the window closes, so the work must run from inside the window's own
        // loop.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<TNORMALIA*>(w);
            // Any other window is recorded as a failure and closed, so the blocking call returns
            // instead of hanging.
            if (!reg) {
                ADD_FAILURE() << "not the standard-parts register: " << w->metaObject()->className();
                w->close();
                return;
            }
            ran = true;
            // With the timer stopped, no tick can refresh the lower tabs between a test's own
            // steps.
            reg->Timer1->stop();
            work(*reg);
            // Closing ends the modal loop so that BazaNormaliow returns.
            reg->close();
        }));
        TD_FO->BazaNormaliow();
        EXPECT_TRUE(ran);
    }

    // The mould register on mould 1 with its equipment pane.
    static void openMould(const std::function<void(TFORMY&, TWYPOSAZENIE_D&)>& work)
    {
        bool ran = false;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<TFORMY*>(w);
            // The pane is searched for only after a successful cast. A null pane covers both a
            // wrong window and a mould register without its equipment pane.
            auto* pane = reg ? reg->findChild<TWYPOSAZENIE_D*>() : nullptr;
            if (!pane) {
                ADD_FAILURE() << "not the mould register with its equipment: " << w->metaObject()->className();
                w->close();
                return;
            }
            reg->Timer1->stop();
            ran = true;
            work(*reg, *pane);
            reg->close();
        }));
        // BazaForm(1) opens the register on mould 1. Tests that need mould 2 switch the pane
        // themselves with CommandGetSet(10, 2).
        TD_FO->BazaForm(1);
        EXPECT_TRUE(ran);
    }

    // Finds a tab by its visible caption, scanning from the left, and returns -1 when no tab has
    // it. For example, if "Zdjęcia" is at 3, an adjacent "Wyposażenie" is at 4.
    static int tabOf(QTabWidget* tabs, const QString& caption)
    {
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->tabText(t) == caption)
                return t;
        return -1;
    }

    // The register moved to item id, its lower tabs refreshed.
    static void moveTo(TNORMALIA& r, int id)
    {
        // The ASSERT only returns from this helper; the caller goes on. zakladki() is called by
        // hand because the register's debounce timer was stopped in open().
        ASSERT_TRUE(r.DSA->LocateId(1, id));
        r.zakladki();
    }

    // Returns the ids of every row, sorted. fetchAll runs first so that rowCount covers the whole
    // result.
    static QList<int> ids(tdb::DataSet& ds)
    {
        QList<int> out;
        ds.fetchAll();
        for (int row = 0; row < ds.rowCount(); ++row)
            out << ds.field(row, QStringLiteral("id")).asInt();
        // Sorting makes the comparison ignore the register's own order: {3, 1, 2} compares equal
        // to {1, 2, 3}.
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

    // Chooses entry `entry` of the producer pop-up ("Z bazy firm", "Wpisz ręcznie").
    static void chooseInPopUp(int entry)
    {
        // Posted with a zero delay so that it runs once the button click has opened the pop-up and
        // entered its loop. It then acts on whatever pop-up is active.
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            menu->actions().value(entry)->trigger();
            menu->hide();
        });
    }
    // "Wpisz ręcznie" in the producer pop-up, then name typed.
    static void typeProducer(TMultiEdit* me, const QString& name)
    {
        // The order matters. The menu choice is scheduled first and the answer to the name prompt
        // is queued next; only then is the button clicked, which opens the menu, triggers "Wpisz
        // ręcznie", and then shows the prompt.
        chooseInPopUp(1);
        answerNextModal([name](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            ASSERT_TRUE(edit);
            edit->setText(name);
            clickButton(QStringLiteral("OK"))(w);
        });
        me->button()->click();
    }
    // "Z bazy firm" in the producer pop-up, then company id chosen.
    static void pickProducer(TMultiEdit* me, int id)
    {
        // The company register is a full register, so it is answered inside its own loop. There
        // XiButton_yesClick confirms the located company. If that company cannot be located, the
        // register is closed so the click returns.
        chooseInPopUp(0);
        answerNextModal(inItsOwnLoop([id](QWidget* w) {
            auto* firmy = dynamic_cast<TFIRMY*>(w);
            if (!firmy || !firmy->DSA->LocateId(1, id)) {
                ADD_FAILURE() << "no company register on " << id;
                w->close();
                return;
            }
            firmy->XiButton_yesClick();
        }));
        me->button()->click();
    }
};

// --- Procedures -------------------------------------------------------------------------------------

TEST_F(Normalia, ProceduresDropIndexRowsEquipmentAndUnlinkProducers)
{
    // A second equipment row, on mould 2, also names company 7. The company is then used by item
    // 1, equipment 1 and this row, which is the three that firmy_in_use reports.
    runOnMain(QStringLiteral("insert into wyposazenie (id, id_f, nazwa, producent, producent_id) "
                       "values (2, 2, 'Inna', 'Hasco', 7)"));
    EXPECT_EQ(value(QStringLiteral("select r from firmy_in_use(7)")), QStringLiteral("3"));
    // Deleting item 1 drops only its own index links. Item 3's link to the same entry 401 stays.
    runOnMain(QStringLiteral("execute procedure delete_normalia(1)"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from normalia_l where idn = 1")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from normalia_l where idn = 3")), QStringLiteral("1"));
    // Equipment copied from an item stays.
    EXPECT_EQ(value(QStringLiteral("select count(*) from wyposazenie")), QStringLiteral("2"));
    // A deleted mould also drops its resource links (the resource stays).
    runOnMain(QStringLiteral("insert into zasoby_lf (idz, idf) values (5, 1)"));
    // Deleting mould 1 takes its equipment row 1 and its resource link with it. Equipment 2 of
    // mould 2 survives.
    runOnMain(QStringLiteral("execute procedure delete_formy(1)"));
    EXPECT_EQ(value(QStringLiteral("select id from wyposazenie")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from zasoby_lf")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from zasoby")), QStringLiteral("1"));
    // A deleted resource is no item's file any more.
    runOnMain(QStringLiteral("execute procedure delete_zasoby(5)"));
    EXPECT_EQ(value(QStringLiteral("select file_id from normalia where id = 3")), QStringLiteral("0"));
    // Item 9 keeps company 7 in use by an item after item 1 is gone, so the unlinking can be seen
    // in both tables.
    runOnMain(QStringLiteral("insert into normalia (id, nazwa, producent, producent_id) values (9, 'N', 'Hasco', 7)"));
    // Deleting the company keeps the producer text but sets producer_id to 0 in normalia and in
    // wyposazenie.
    runOnMain(QStringLiteral("execute procedure delete_firma(7)"));
    EXPECT_EQ(value(QStringLiteral("select producent || ':' || producent_id from normalia where id = 9")),
              QStringLiteral("Hasco:0"));
    EXPECT_EQ(value(QStringLiteral("select producent || ':' || producent_id from wyposazenie")),
              QStringLiteral("Hasco:0"));
}

// --- Register ----------------------------------------------------------------------------------------

TEST_F(Normalia, MarkAndIndexFiltersNarrowTheListAndFDKeepsTheIndexFilter)
{
    // One case per filter state: what it sets, the sorted ids expected in the list, and whether
    // the index filter reports itself on.
    struct Case {
        const char* name;
        std::function<void(TNORMALIA&)> set;
        QList<int> listed;
        bool indexOn;
    };
    // Filters on index entry 401, shown as "Prowadzenie", then refreshes. Items 1 and 3 are linked
    // to it.
    const auto index = [](TNORMALIA& r) {
        r.MultiFiltr2->set_filtr(QStringLiteral("Prowadzenie"), 401);
        r.GoRefresh();
    };
    // The mark box alone leaves the m = 1 items, 2 and 3. Combined with the index filter, only
    // item 3 is left.
    const Case cases[] = {
        {"opened", [](TNORMALIA&) {}, {1, 2, 3}, false},
        {"mark", [](TNORMALIA& r) { r.CheckBox_Mark->setChecked(true); }, {2, 3}, false},
        {"index", index, {1, 3}, true},
        {"both",
         [&](TNORMALIA& r) {
             index(r);
             r.CheckBox_Mark->setChecked(true);
         },
         {3}, true},
        {"fd",
         [&](TNORMALIA& r) {
             index(r);
             r.CheckBox_Mark->setChecked(true);
             // FD unticks the mark box but keeps the index filter, so the list goes back to {1,
             // 3}.
             r.XiButton_FD->click();
             EXPECT_FALSE(r.CheckBox_Mark->isChecked());
         },
         {1, 3}, true},
    };
    // Each case opens the register afresh, so filters never carry over from the case before.
    for (const Case& c : cases)
        open([&](TNORMALIA& r) {
            c.set(r);
            EXPECT_EQ(ids(*r.DSA->A[1].DS), c.listed) << c.name;
            EXPECT_EQ(r.MultiFiltr2->filtr_on(), c.indexOn) << c.name;
        });
}

TEST_F(Normalia, TheCardShownOnRequestLinksACompanyProducerAndAFile)
{
    // The expected anchors are matched literally, including the space before '>'.
    const QString firma = QStringLiteral("<A href=\"FIRMA\" >Producent</a>");
    const QString zasob = QStringLiteral("<A href=\"ZASOB\" >Plik z zasobów</a>");
    open([&](TNORMALIA& r) {
        // The card grid starts hidden, and XiButton_vgClick shows it.
        EXPECT_TRUE(r.sgvg->isHidden());
        r.XiButton_vgClick();
        ASSERT_FALSE(r.sgvg->isHidden());
        struct Case {
            int id;
            QString name, producer, file;
        };
        // Item 1's name is expected HTML-escaped: "Tuleja <b>" appears as "Tuleja &lt;b&gt;", so
        // markup in the data is not rendered by the card.
        const Case cases[] = {
            {1, QStringLiteral("Nazwa = Tuleja &lt;b&gt;"), firma + QStringLiteral(" = Hasco"), QString()},
            // A typed producer is no link.
            {2, QStringLiteral("Nazwa = Słup"), QStringLiteral("Producent = Kowalski"), QString()},
            {3, QStringLiteral("Nazwa = Kołek"), QString(), zasob + QStringLiteral(" = Katalog.pdf")},
        };
        for (const Case& c : cases) {
            ASSERT_TRUE(r.DSA->LocateId(1, c.id));
            // ds1_scroll is called by hand to rebuild the card for the row just located.
            r.ds1_scroll(r.DSA->A[1].DS.get());
            EXPECT_EQ(cardLabel(r, QStringLiteral("Nazwa")), c.name) << c.id;
            if (!c.producer.isEmpty()) {
                EXPECT_EQ(cardLabel(r, QStringLiteral("Producent")), c.producer) << c.id;
            }
            // Both links are checked against every item: only item 1 has a producer link, and only
            // item 3 has a file link.
            EXPECT_EQ(cardLabel(r, firma) != QStringLiteral("<none>"), c.id == 1) << c.id;
            EXPECT_EQ(cardLabel(r, zasob) != QStringLiteral("<none>"), c.id == 3) << c.id;
            if (!c.file.isEmpty()) {
                EXPECT_EQ(cardLabel(r, zasob), c.file) << c.id;
            }
        }
    });
}

TEST_F(Normalia, CardLinksOpenTheCompanyAndTheFileTheItemNames)
{
    // The disk-resources register needs its base folder.
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // The base folder is given with a trailing slash and is cleared once the register has closed.
    td_set.zpath = base.path() + u'/';
    int companyShown = 0;
    int fileShown = 0;
    QString fileCaption;
    open([&](TNORMALIA& r) {
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        // The company register's answer records the row it opened on, which is item 1's
        // producer_id 7, and then closes.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            if (auto* firmy = dynamic_cast<TFIRMY*>(w))
                companyShown = firmy->DSA->ID(1);
            w->close();
        }));
        // The anchor handler is called with the href value directly, rather than through a click
        // on the grid.
        r.sgvgAnchorClick(QStringLiteral("FIRMA"));
        ASSERT_TRUE(r.DSA->LocateId(1, 3));
        // The resources register shows a selection caption. OK accepts the row it opened on.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            if (auto* zasoby = dynamic_cast<TZASOBY*>(w)) {
                fileShown = zasoby->DSA->ID(1);
                fileCaption = zasoby->Label_mode_select->text();
            }
            clickButton(QStringLiteral("OK"))(w);
        }));
        r.sgvgAnchorClick(QStringLiteral("ZASOB"));
    });
    EXPECT_EQ(companyShown, 7);
    EXPECT_EQ(fileShown, 5);
    EXPECT_EQ(fileCaption, QStringLiteral("Wybierz plik"));
    td_set.zpath.clear();
    // The choice made there changes nothing.
    EXPECT_EQ(value(QStringLiteral("select file_id from normalia where id = 3")), QStringLiteral("5"));
}

// Checks what user rights do to the register: editing needs right 18, and right 2 hides the
// reports tab.
TEST_F(Normalia, Right18EditsAndRight2HidesTheReports)
{
    struct Case {
        const char* name;
        std::vector<int> rights;
        bool edits;
        bool reports;
    };
    // With no rights the edit tab and the index button are unavailable. Right 18 enables both.
    // Adding right 2 hides tab 2, the reports.
    const Case cases[] = {
        {"none", {}, false, true},
        {"edit", {18}, true, true},
        {"noPrint", {2, 18}, true, false},
    };
    for (const Case& c : cases) {
        // User 2 is logged in with the case's rights before the register opens, so it opens under
        // that set.
        loginUser(2, c.rights);
        open([&](TNORMALIA& r) {
            EXPECT_EQ(r.AdvPageControl1->isTabVisible(1), c.edits) << c.name;
            EXPECT_EQ(r.XiButton_indexset->isEnabled(), c.edits) << c.name;
            EXPECT_EQ(r.AdvPageControl1->isTabVisible(2), c.reports) << c.name;
            if (c.edits)
                return;
            // Handlers called directly refuse too: no dialog, no question.
            bool asked = false;
            // This answer would reject any modal at all. asked therefore shows whether any handler
            // below reached a dialog or a question.
            answerNextModal([&](QWidget* m) {
                asked = true;
                rejectModal()(m);
            });
            // RunEditor returns 0 when it edits nothing.
            EXPECT_EQ(r.RunEditor(0, 0), 0) << c.name;
            r.XiButton_AddClick(r.XiButton_edit);
            r.XiButton_deleteClick();
            EXPECT_FALSE(asked) << c.name;
            // The unused answer is cleared so it cannot answer the next case's first modal.
            clearModalAnswers();
            EXPECT_EQ(ids(*r.DSA->A[1].DS), (QList<int>{1, 2, 3})) << c.name;
        });
    }
}

TEST_F(Normalia, AddEditAndDeleteGoThroughTheDialogAndTheProcedure)
{
    open([&](TNORMALIA& r) {
        // The dialog is modal, so its answer is queued before the click. XiButton1 saves the name
        // typed into MultiEdit1.
        answerNextModal([](QWidget* w) {
            auto* e = qobject_cast<TNORMALIA_EDIT*>(w);
            ASSERT_TRUE(e);
            e->MultiEdit1->setVString(QStringLiteral("Nowa tuleja"));
            e->XiButton1->click();
        });
        r.XiButton_Add->click();
        // After the add, the register sits on the new row. Its id comes from the restarted
        // generator, so it is above the fixture ids.
        const int added = r.DSA->ID(1);
        EXPECT_GT(added, 3);
        EXPECT_EQ(ids(*r.DSA->A[1].DS), (QList<int>{1, 2, 3, added}));
        // Editing item 2 changes its symbol, and the cursor stays on item 2 after the save.
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        answerNextModal([](QWidget* w) {
            auto* e = qobject_cast<TNORMALIA_EDIT*>(w);
            ASSERT_TRUE(e);
            e->MultiEdit2->setVString(QStringLiteral("S-22"));
            e->XiButton1->click();
        });
        r.XiButton_edit->click();
        EXPECT_EQ(r.DSA->ID(1), 2);
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("symbol")), QStringLiteral("S-22"));
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        QStringList question;
        // recordTexts keeps the question's texts and answers "Tak". The question must name the
        // item being deleted.
        answerNextModal(recordTexts(&question, QStringLiteral("Tak")));
        r.XiButton_delete->click();
        EXPECT_TRUE(question.join(u' ').contains(QStringLiteral("Tuleja"))) << question.join(u' ').toStdString();
        EXPECT_EQ(ids(*r.DSA->A[1].DS), (QList<int>{2, 3, added}));
    });
    // The index links of item 1 are gone as well, which is what delete_normalia does in the
    // procedure test.
    EXPECT_EQ(value(QStringLiteral("select count(*) from normalia_l where idn = 1")), QStringLiteral("0"));
}

// --- Selection ----------------------------------------------------------------------------------------

TEST_F(Normalia, GetNormaliaFillsNIOnlyWhenAnItemWasChosen)
{
    // NI is preset with stale values, so the cases that choose nothing can show that NI was left
    // untouched.
    TNormalia_Import before;
    before.nazwa = QStringLiteral("stare");
    before.firma_id = 99;
    struct Case {
        const char* name;
        std::function<void(TNORMALIA&)> act;
        bool chosen;
    };
    // OK and a double click both choose item 1. Cancel, and OK on an empty list, must choose
    // nothing.
    const Case cases[] = {
        {"ok",
         [](TNORMALIA& r) {
             ASSERT_TRUE(r.DSA->LocateId(1, 1));
             r.XiButton_yes->click();
         },
         true},
        {"doubleClick",
         [](TNORMALIA& r) {
             ASSERT_TRUE(r.DSA->LocateId(1, 1));
             doubleClickCell(r, QStringLiteral("nazwa"));
         },
         true},
        {"cancel", [](TNORMALIA& r) { r.XiButton_no->click(); }, false},
        {"okOnAnEmptyList",
         [](TNORMALIA& r) {
             // Index entry 999 has no linked item, so the list comes up empty.
             r.MultiFiltr2->set_filtr(QStringLiteral("Brak"), 999);
             r.GoRefresh();
             ASSERT_TRUE(r.DSA->NoRecord(1));
             r.XiButton_yes->click();
         },
         false},
    };
    for (const Case& c : cases) {
        TD_FO->NI = before;
        QString caption;
        // The answer records the selection caption, runs the case's action, and closes the window
        // if the action left it open.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            if (auto* r = dynamic_cast<TNORMALIA*>(w)) {
                caption = r->Label_mode_select->text();
                c.act(*r);
            }
            if (w->isVisible())
                w->close();
        }));
        // GetNormalia returns true only when an item was chosen.
        EXPECT_EQ(TD_FO->GetNormalia(), c.chosen) << c.name;
        EXPECT_EQ(caption, QStringLiteral("Wybierz pozycję z bazy normaliów jako wyposażenie")) << c.name;
        const TNormalia_Import& ni = TD_FO->NI;
        if (!c.chosen) {
            EXPECT_EQ(ni.nazwa, QStringLiteral("stare")) << c.name;
            EXPECT_EQ(ni.firma_id, 99) << c.name;
            continue;
        }
        // The chosen item's id is also left in WF->L[8].ID_Out.
        EXPECT_EQ(LorkanPlus->WF->L[8].ID_Out, 1) << c.name;
        // NI holds the raw text of item 1, so the name stays "Tuleja <b>" without escaping.
        EXPECT_EQ((QStringList{ni.nazwa, ni.symbol, ni.nr_ref, ni.nr_zam, ni.opis, ni.firma}),
                  (QStringList{"Tuleja <b>", "T-1", "R1", "Z1", "prowadząca", "Hasco"}))
            << c.name;
        EXPECT_EQ(ni.foto, 31) << c.name;
        EXPECT_EQ(ni.firma_id, 7) << c.name;
    }
}

// --- Edit dialog ----------------------------------------------------------------------------------------

class NormaliaEdit : public Normalia {
protected:
    // Runs the dialog in mode on item id; answer acts on it while shown.
    static void run(int mode, int id, const std::function<void(TNORMALIA_EDIT&)>& answer,
                    std::unique_ptr<TNORMALIA_EDIT>& keep)
    {
        // keep owns the dialog so the caller can read idd and Tag after exec returns.
        keep = std::make_unique<TNORMALIA_EDIT>(nullptr);
        keep->mode = uint8_t(mode);
        keep->idd = id;
        // answer is captured by reference. This holds because exec runs, and returns, inside this
        // call.
        answerNextModal([&answer](QWidget* w) {
            auto* e = qobject_cast<TNORMALIA_EDIT*>(w);
            if (!e) {
                ADD_FAILURE() << w->metaObject()->className();
                w->close();
                return;
            }
            answer(*e);
            // If the answer left the dialog open, XiButton2 closes it so exec can return.
            if (e->isVisible())
                e->XiButton2->click();
        });
        keep->exec();
    }
};

// In each mode the dialog shows its heading and loads the row it was given; mode 0 loads nothing.
// Label_BF is shown only for a company producer, which is item 1.
TEST_F(NormaliaEdit, EachModeShowsItsHeadingAndTheRowItReads)
{
    struct Case {
        int mode, id;
        QString heading, name, producer, file;
        bool bf;
    };
    const Case cases[] = {
        {0, 0, QStringLiteral("Dodaj nową pozycję normaliów"), QString(), QString(), QString(), false},
        {1, 1, QStringLiteral("Edytuj "), QStringLiteral("Tuleja <b>"), QStringLiteral("Hasco"), QString(), true},
        {2, 2, QStringLiteral("Sklonuj "), QStringLiteral("Słup"), QStringLiteral("Kowalski"), QString(), false},
        {1, 3, QStringLiteral("Edytuj "), QStringLiteral("Kołek"), QString(), QStringLiteral("Katalog.pdf"), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TNORMALIA_EDIT> d;
        run(c.mode, c.id, [&](TNORMALIA_EDIT& e) {
            EXPECT_EQ(e.Label1->text(), c.heading) << c.id;
            EXPECT_EQ(e.Label2->text(), QStringLiteral("Normalia - standardowe części do budowy form"));
            EXPECT_EQ(e.MultiEdit1->vString(), c.name) << c.id;
            EXPECT_EQ(e.MultiEdit6->vString(), c.producer) << c.id;
            EXPECT_EQ(e.MultiEdit9->vString(), c.file) << c.id;
            EXPECT_EQ(e.Label_BF->isVisibleTo(&e), c.bf) << c.id;
            EXPECT_EQ(e.AdvPageControl1->currentIndex(), 0);
            e.XiButton2->click();
        }, d);
        // After XiButton2 closes the dialog, idd reads 0 and Tag 0. After a save, Tag is 10 and
        // idd holds the saved id, as the next tests show.
        EXPECT_EQ(d->idd, 0) << c.id;
        EXPECT_EQ(d->Tag, 0) << c.id;
    }
}

TEST_F(NormaliaEdit, ANewItemNeedsANameAndKeepsATypedProducerAndACancelledAddress)
{
    std::unique_ptr<TNORMALIA_EDIT> d;
    QStringList seen;
    run(0, 0, [&](TNORMALIA_EDIT& e) {
        // The first save, with no name, brings up a message about the marked fields, and the
        // dialog stays open.
        answerNextModal(recordTexts(&seen));
        e.XiButton1->click();
        EXPECT_TRUE(e.isVisible());
        e.MultiEdit1->setVString(QStringLiteral("Nowa"));
        // A typed producer leaves the field's Tag at 0 and hides Label_BF, so producer_id is saved
        // as 0.
        typeProducer(e.MultiEdit6, QStringLiteral("Wpisany"));
        EXPECT_EQ(e.MultiEdit6->Tag, 0);
        EXPECT_FALSE(e.Label_BF->isVisibleTo(&e));
        e.MultiEdit7->setVString(QStringLiteral("www.hasco.com"));
        // The address button opens a modal. When it is rejected, the typed address stays
        // unchanged.
        answerNextModal(rejectModal());
        e.MultiEdit7ButtonClick();
        EXPECT_EQ(e.MultiEdit7->vString(), QStringLiteral("www.hasco.com"));
        e.XiButton1->click();
    }, d);
    // The message must have been shown at the first, empty save.
    EXPECT_EQ(seen.join(u' ').contains(QStringLiteral("Oznaczone pola nie mogą być puste!")), true)
        << seen.join(u' ').toStdString();
    // Tag 10 marks a saved dialog. idd holds the new row's id, which is above the fixture ids.
    EXPECT_EQ(d->Tag, 10);
    ASSERT_GT(d->idd, 3);
    EXPECT_EQ(value(QStringLiteral("select nazwa || ':' || producent || ':' || producent_id || ':' || www "
                                   "from normalia where id = %1")
                        .arg(d->idd)),
              QStringLiteral("Nowa:Wpisany:0:www.hasco.com"));
}

TEST_F(NormaliaEdit, ACompanyProducerIsLinkedAndACloneKeepsIt)
{
    std::unique_ptr<TNORMALIA_EDIT> d;
    run(1, 2, [&](TNORMALIA_EDIT& e) {
        // Picking company 7 sets firma_id to 7 and shows Label_BF.
        pickProducer(e.MultiEdit6, 7);
        EXPECT_EQ(e.firma_id, 7);
        EXPECT_TRUE(e.Label_BF->isVisibleTo(&e));
        e.XiButton1->click();
    }, d);
    EXPECT_EQ(d->idd, 2);
    EXPECT_EQ(value(QStringLiteral("select producent || ':' || producent_id from normalia where id = 2")),
              QStringLiteral("Hasco:7"));
    // Mode 2 clones item 2, which now has company producer 7. The clone is saved as a new row with
    // the same producer. value() joins the two rows with '|'.
    run(2, 2, [&](TNORMALIA_EDIT& e) { e.XiButton1->click(); }, d);
    ASSERT_GT(d->idd, 3);
    EXPECT_EQ(value(QStringLiteral("select nazwa || ':' || producent || ':' || producent_id from normalia "
                                   "where id in (2, %1) order by id")
                        .arg(d->idd)),
              QStringLiteral("Słup:Hasco:7|Słup:Hasco:7"));
}

TEST_F(NormaliaEdit, ASaveTheDatabaseRefusesIsReportedAndTheDialogStaysOpen)
{
    // The constraint is committed on its own attachment before the dialog opens, so the save of
    // 'Zła' fails in the database.
    runOnMain(QStringLiteral("alter table normalia add constraint normalia_test_name check (nazwa <> 'Zła')"));
    std::unique_ptr<TNORMALIA_EDIT> d;
    QStringList seen;
    bool stayed = false;
    // On the failed save the dialog stays visible and reports it. idd stays 0, and row 2 keeps its
    // old name.
    run(1, 2, [&](TNORMALIA_EDIT& e) {
        e.MultiEdit1->setVString(QStringLiteral("Zła"));
        answerNextModal(recordTexts(&seen));
        e.XiButton1->click();
        stayed = e.isVisible();
    }, d);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(seen.join(u' ').contains(QStringLiteral("Nie udało się zapisać rekordu"))) << seen.join(u' ').toStdString();
    EXPECT_EQ(d->idd, 0);
    EXPECT_EQ(value(QStringLiteral("select nazwa from normalia where id = 2")), QStringLiteral("Słup"));
}

// --- Equipment pane -------------------------------------------------------------------------------------

TEST_F(Normalia, TheItemsPhotoIsStoredShownAndRemoved)
{
    // The photo store connection stays open for the whole test.
    testsupport::PhotoStoreConnection photos(box().photoPath());
    open([&](TNORMALIA& r) {
        // The photo tab is chosen before moving, so that zakladki() fills the photo slot for item
        // 2.
        r.AdvPageControl2->setCurrentIndex(tabOf(r.AdvPageControl2, QStringLiteral("Zdjęcie, Opis / Uwagi")));
        moveTo(r, 2);
        // exercisePhotoSlot takes the slot, a reader for the stored photo id, a step that
        // refreshes the view, and the caption expected for item 2.
        testsupport::exercisePhotoSlot(
            *r.Photo, [] { return value(QStringLiteral("select foto from normalia where id = 2")).toInt(); },
            [&] {
                EXPECT_EQ(r.DSA->ID(1), 2);
                r.zakladki();
            },
            QStringLiteral("Słup [ S-2 ] "));
        // The other items keep their photos: item 1 stays at 31 and item 3 at 0.
        EXPECT_EQ(value(QStringLiteral("select foto from normalia where id <> 2 order by id")), QStringLiteral("31|0"));
    });
}

TEST_F(Normalia, APhotoWriteOverAChangeOrADeleteMeanwhileIsRefused)
{
    struct Case {
        const char* name;
        const char* meanwhile;
        const char* refusal;
        const char* after;   // foto of item 2, "" when gone
    };
    // Each case pairs a change committed meanwhile with the refusal message expected and with item
    // 2's photo afterwards.
    const Case cases[] = {
        {"another photo put", "update normalia set foto = 32 where id = 2",
         "Rekord został zmieniony przez innego użytkownika", "32"},
        {"the item deleted", "delete from normalia where id = 2", "Rekord został usunięty przez innego użytkownika", ""},
    };
    testsupport::PhotoStoreConnection photos(box().photoPath());
    for (const Case& c : cases) {
        // Item 2's photo is reset to 31 before each case, so that there is a photo to remove.
        runOnMain(QStringLiteral("update normalia set foto = 31 where id = 2"));
        QStringList seen;
        open([&](TNORMALIA& r) {
            r.AdvPageControl2->setCurrentIndex(tabOf(r.AdvPageControl2, QStringLiteral("Zdjęcie, Opis / Uwagi")));
            moveTo(r, 2);
            // The change is committed on another attachment after the register has read the row.
            runOnMain(QString::fromUtf8(c.meanwhile));
            // The first answer confirms the removal. The second records the refusal message.
            answerNextModal(clickButton(QStringLiteral("Tak")));
            answerNextModal(recordTexts(&seen));
            r.Photo->remove->click();
            // Both answers must have been used.
            EXPECT_EQ(pendingModalAnswers(), 0) << c.name;
        });
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.refusal))) << seen[0].toStdString();
        // When another photo was put, 32 stays in place. When the item was deleted, the query
        // finds no row and value() returns an empty string.
        EXPECT_EQ(value(QStringLiteral("select foto from normalia where id = 2")), QString::fromUtf8(c.after)) << c.name;
    }
}

TEST_F(Normalia, TheEquipmentPhotoFollowsTheItemAfterTheDebounceAndRight3)
{
    testsupport::PhotoStoreConnection photos(box().photoPath());
    // The photo is cleared and the symbol set, so the slot starts empty and its caption reads
    // "Wkładka [ W-1 ] ".
    runOnMain(QStringLiteral("update wyposazenie set foto1 = 0, symbol = 'W-1' where id = 1"));
    openMould([&](TFORMY&, TWYPOSAZENIE_D& pane) {
        // The pane's own timer is stopped so only the manual ticks below drive the refresh.
        pane.Timer1->stop();
        // CommandGetSet(10, 1) loads mould 1's equipment into the pane.
        pane.CommandGetSet(10, 1);
        ASSERT_EQ(pane.DSA->ID(1), 1);
        EXPECT_EQ(pane.Photo->image->objectName(), QStringLiteral("Image1"));
        // The debounce: five ticks of ibtimer1 leave the refresh pending, and the sixth runs it.
        // Each testing() call is one tick.
        const auto debounce = [&] {
            for (int tick = 1; tick <= 5; ++tick)
                pane.ibtimer1->testing();
            EXPECT_TRUE(pane.ibtimer1->pending());
            pane.ibtimer1->testing();
            EXPECT_FALSE(pane.ibtimer1->pending());
        };
        testsupport::exercisePhotoSlot(
            *pane.Photo, [] { return value(QStringLiteral("select foto1 from wyposazenie where id = 1")).toInt(); },
            debounce, QStringLiteral("Wkładka [ W-1 ] "));
    });
    // Without right 3, the pane's add and remove buttons are disabled.
    loginUser(2, {});
    openMould([](TFORMY&, TWYPOSAZENIE_D& pane) {
        EXPECT_FALSE(pane.Photo->add->isEnabled());
        EXPECT_FALSE(pane.Photo->remove->isEnabled());
    });
}

TEST_F(Normalia, TheEquipmentTabFollowsThePhotosAndListsTheMouldsItems)
{
    openMould([](TFORMY& reg, TWYPOSAZENIE_D& pane) {
        const int at = tabOf(reg.AdvPageControl2, QStringLiteral("Wyposażenie"));
        ASSERT_GE(at, 0);
        // The equipment tab comes right after "Zdjęcia". Where a "Maszyny" tab exists, it comes
        // before that tab.
        EXPECT_EQ(at, tabOf(reg.AdvPageControl2, QStringLiteral("Zdjęcia")) + 1);
        const int machines = tabOf(reg.AdvPageControl2, QStringLiteral("Maszyny"));
        if (machines >= 0) {
            EXPECT_LT(at, machines);
        }
        QStringList titles;
        for (int c = 0; c < pane.XDBGrid1->model()->columnCount(); ++c)
            titles << pane.XDBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        // The grid's column titles, in display order.
        EXPECT_EQ(titles, (QStringList{"EF", "Nazwa", "Symbol", "Ile", "Opis / Uwagi", "Producent", "Nr. Referencyjny",
                                       "Nr. Zamówieniowy", "Cena", "Adres WWW"}));
        pane.CommandGetSet(10, 1);
        EXPECT_EQ(ids(*pane.DSA->A[1].DS), QList<int>{1});
        // Mould 2 has no equipment, so the pane is empty.
        pane.CommandGetSet(10, 2);
        EXPECT_TRUE(pane.DSA->NoRecord(1));
        // The mould data sheet prints the mould's equipment.
        ASSERT_TRUE(reg.DSA->LocateId(1, 1));
        pane.CommandGetSet(10, 1);
        QList<QStringList> printed;
        // SpecLines builds the mould data sheet, with the equipment lines drawn from source 7
        // "WYP". Only row lines with 7 columns are kept.
        for (const formy_reports::Line& l : formy_reports::SpecLines(
                 *reg.DSA->A[1].DS, reg.DSA->A[1].DS->currentRow(), nullptr, PaneReportSource(7, QStringLiteral("WYP"))))
            if (l.kind == formy_reports::Line::Kind::Row && l.columns == 7)
                printed << l.cells;
        // Mould 1's single equipment row, with empty cells where the fixture set no value.
        EXPECT_EQ(printed, (QList<QStringList>{{"Wkładka", "", "2", "", "Hasco", "", ""}}));
        // The key "wp" yields no source.
        EXPECT_EQ(PaneReportSource(7, QStringLiteral("wp")), nullptr);
    });
}

TEST_F(Normalia, ANewEquipmentItemBelongsToTheMouldAndIsImportedWithItsProducerAndPhoto)
{
    struct Case {
        int item;
        QString row;   // id_f:wf:szt:nazwa:symbol:nrreferencyjny:producent:producent_id:foto1
        bool bf;
    };
    const Case cases[] = {
        {1, QStringLiteral("2:1:1:Tuleja <b>:T-1:R1:Hasco:7:31"), true},
        {2, QStringLiteral("2:1:1:Słup:S-2::Kowalski:0:0"), false},
    };
    for (const Case& c : cases) {
        // Mould 2 is emptied before each case, so the query afterwards finds only the new row.
        runOnMain(QStringLiteral("delete from wyposazenie where id_f = 2"));
        openMould([&](TFORMY&, TWYPOSAZENIE_D& pane) {
            pane.CommandGetSet(10, 2);
            answerNextModal([&](QWidget* w) {
                auto* e = qobject_cast<TWYPOSAZENIE_EDIT*>(w);
                if (!e) {
                    ADD_FAILURE() << w->metaObject()->className();
                    w->close();
                    return;
                }
                // A new row starts with MultiEdit3 ticked and MultiEdit4 at 1. These match wf 1
                // and szt 1 in the saved row.
                EXPECT_EQ(e->Label1->text(), QStringLiteral("Dodaj nową ...."));
                EXPECT_TRUE(e->XiButton_import->isVisibleTo(e));
                EXPECT_EQ(e->XiButton_import->text(), QStringLiteral("Importuj z rejestru norrmalia"));
                EXPECT_TRUE(e->MultiEdit3->vBool());
                EXPECT_EQ(e->MultiEdit4->vInt(), 1);
                // The import opens the standard-parts register in its own loop, where item c.item
                // is chosen with XiButton_yes.
                answerNextModal(inItsOwnLoop([&](QWidget* s) {
                    auto* r = dynamic_cast<TNORMALIA*>(s);
                    if (!r || !r->DSA->LocateId(1, c.item)) {
                        ADD_FAILURE() << "no standard-parts register on " << c.item;
                        s->close();
                        return;
                    }
                    r->XiButton_yes->click();
                }));
                e->XiButton_import->click();
                // After the import, Label_BF shows only when the imported producer is a company,
                // as it is for item 1.
                EXPECT_EQ(e->Label_BF->isVisibleTo(e), c.bf) << c.item;
                e->XiButton1->click();
            });
            pane.XiButton_Add->click();
            // The new row belongs to mould 2, the mould the pane was set to.
            EXPECT_EQ(pane.DSA->FBNI(1, QStringLiteral("id_f")), 2);
        });
        EXPECT_EQ(value(QStringLiteral("select id_f || ':' || wf || ':' || szt || ':' || nazwa || ':' || symbol || ':' "
                                       "|| coalesce(nrreferencyjny, '') || ':' || producent || ':' || producent_id "
                                       "|| ':' || foto1 from wyposazenie where id_f = 2")),
                  c.row)
            << c.item;
    }
}

TEST_F(Normalia, EquipmentCloneKeepsMouldPhotoAndProducerEditStaysOnTheRowAndDeleteAsks)
{
    openMould([&](TFORMY&, TWYPOSAZENIE_D& pane) {
        pane.CommandGetSet(10, 1);
        ASSERT_TRUE(pane.DSA->LocateId(1, 1));
        QString heading;
        answerNextModal([&](QWidget* w) {
            auto* e = qobject_cast<TWYPOSAZENIE_EDIT*>(w);
            ASSERT_TRUE(e);
            heading = e->Label1->text();
            EXPECT_FALSE(e->XiButton_import->isVisibleTo(e));
            EXPECT_TRUE(e->Label_BF->isVisibleTo(e));
            e->MultiEdit1->setVString(QStringLiteral("Wkładka 2"));
            e->XiButton1->click();
        });
        pane.XiButton_Clone->click();
        EXPECT_EQ(heading, QStringLiteral("Sklonuj ....."));
        const int clone = pane.DSA->ID(1);
        EXPECT_GT(clone, 1);
        // The clone keeps mould 1, photo 31, company producer 7 and quantity 2. Only the name
        // typed in the dialog differs.
        EXPECT_EQ(value(QStringLiteral("select id_f || ':' || foto1 || ':' || producent || ':' || producent_id || ':' "
                                       "|| szt from wyposazenie where id = %1")
                            .arg(clone)),
                  QStringLiteral("1:31:Hasco:7:2"));

        ASSERT_TRUE(pane.DSA->LocateId(1, 1));
        answerNextModal([&](QWidget* w) {
            auto* e = qobject_cast<TWYPOSAZENIE_EDIT*>(w);
            ASSERT_TRUE(e);
            heading = e->Label1->text();
            // The edit sets the quantity to 5, and the cursor stays on row 1 afterwards.
            e->MultiEdit4->setVInt(5);
            e->XiButton1->click();
        });
        pane.XiButton_edit->click();
        EXPECT_EQ(heading, QStringLiteral("Edytuj ...."));
        EXPECT_EQ(pane.DSA->ID(1), 1);
        EXPECT_EQ(pane.DSA->FBNI(1, QStringLiteral("szt")), 5);

        QStringList question;
        answerNextModal(recordTexts(&question, QStringLiteral("Tak")));
        pane.XiButton_delete->click();
        EXPECT_TRUE(question.join(u' ').contains(QStringLiteral("Wkładka"))) << question.join(u' ').toStdString();
        // Confirming the delete leaves only the clone.
        EXPECT_EQ(ids(*pane.DSA->A[1].DS), QList<int>{clone});
    });
}

TEST_F(Normalia, AnEquipmentEditKeepsTheRowOnItsLineOfTheGrid)
{
    QStringList rows;
    // Forty rows on mould 2, with the number padded to two digits: i = 7 gives 'W07'.
    for (int i = 1; i <= 40; ++i)
        rows << QStringLiteral("insert into wyposazenie (id_f, nazwa, wf, szt) values (2, 'W%1', 1, 1)")
                    .arg(i, 2, 10, QLatin1Char('0'));
    // All rows are committed in one call.
    box().runOnMain(rows);
    openMould([&](TFORMY& reg, TWYPOSAZENIE_D& pane) {
        reg.AdvPageControl2->setCurrentIndex(tabOf(reg.AdvPageControl2, QStringLiteral("Wyposażenie")));
        pane.CommandGetSet(10, 2);
        // The pane must be visible, otherwise viewport positions mean nothing.
        ASSERT_TRUE(pane.XDBGrid1->isVisible());
        tdb::DataSet& ds = *pane.DSA->A[1].DS;
        ds.fetchAll();
        ASSERT_EQ(ds.rowCount(), 40);
        // Row 20 in the middle of the window.
        pane.XDBGrid1->scrollTo(pane.XDBGrid1->model()->index(20, 1), QAbstractItemView::PositionAtCenter);
        const int row20 = ds.field(20, QStringLiteral("id")).asInt();
        ASSERT_TRUE(pane.DSA->LocateId(1, row20));
        const int line = pane.XDBGrid1->rowViewportPosition(20);
        // The row must sit below the first line. A grid that jumped back to the top after the save
        // would then be caught.
        ASSERT_GT(line, pane.XDBGrid1->rowHeight());
        answerNextModal([](QWidget* w) {
            auto* e = qobject_cast<TWYPOSAZENIE_EDIT*>(w);
            ASSERT_TRUE(e);
            e->MultiEdit7->setVString(QStringLiteral("zmienione"));
            e->XiButton1->click();
        });
        pane.XiButton_edit->click();
        EXPECT_EQ(pane.DSA->ID(1), row20);
        EXPECT_EQ(pane.DSA->FBN(1, QStringLiteral("opis")), QStringLiteral("zmienione"));
        // After the save and refresh, the edited row is at the same pixel line as before.
        EXPECT_EQ(pane.XDBGrid1->rowViewportPosition(ds.currentRow()), line);
    });
}

TEST_F(Normalia, WithoutRight3OrAMouldTheEquipmentPaneOpensNoDialogNorOnADoubleClick)
{
    struct Case {
        const char* name;
        bool right3;
        int mould;
        bool rowClick;   // a real double click on a row, else the handlers called directly
    };
    // The first two cases call the handlers directly without right 3 or without a mould (mould 0).
    // The third has both and uses a real double click on a row. In every case no dialog may open.
    const Case cases[] = {
        {"noRight", false, 1, false},
        {"noMould", true, 0, false},
        {"doubleClick", true, 1, true},
    };
    for (const Case& c : cases) {
        // User 2 is logged in with or without right 3 before the register opens.
        loginUser(2, c.right3 ? std::vector<int>{3} : std::vector<int>{});
        openMould([&](TFORMY& reg, TWYPOSAZENIE_D& pane) {
            reg.AdvPageControl2->setCurrentIndex(tabOf(reg.AdvPageControl2, QStringLiteral("Wyposażenie")));
            pane.CommandGetSet(10, c.mould);
            // The edit panel is hidden exactly when right 3 is missing.
            EXPECT_EQ(pane.Panel_edit->isHidden(), !c.right3) << c.name;
            bool opened = false;
            answerNextModal([&](QWidget* m) {
                opened = true;
                rejectModal()(m);
            });
            if (c.rowClick) {
                ASSERT_FALSE(pane.DSA->NoRecord(1));
                doubleClickCell(pane.XDBGrid1, 0, QStringLiteral("nazwa"));
            } else {
                pane.XiButton_AddClick(pane.XiButton_Add);
                pane.XDBGrid1DblClick();
            }
            EXPECT_FALSE(opened) << c.name;
            // The unused answer is cleared so it cannot answer a modal in the next case.
            clearModalAnswers();
        });
    }
}

// --- Web pane -----------------------------------------------------------------------------------------------

constexpr int kWaitMs = 30000;

// Fixture for the web-pane tests. A loopback server serves two pages, and items 1 and 2 point at
// them.
class NormaliaWww : public Normalia {
protected:
    void SetUp() override
    {
        Normalia::SetUp();
        // Without a listening server, no load in these tests could succeed.
        ASSERT_TRUE(server.listening());
        server.setPage(QStringLiteral("/a"), QStringLiteral("<html><body>Hasco</body></html>"));
        server.setPage(QStringLiteral("/b"), QStringLiteral("<html><body>Słup</body></html>"));
        // Addresses as users type them: without "http://".
        runOnMain(QStringLiteral("update normalia set www = '%1' where id = 1").arg(address("/a")));
        runOnMain(QStringLiteral("update normalia set www = '%1' where id = 2").arg(address("/b")));
    }

    QString address(const char* path) const
    {
        return QStringLiteral("127.0.0.1:%1%2").arg(server.url(QString()).port()).arg(QLatin1String(path));
    }

    static TNORMALIA_D_WWW* pane(TNORMALIA& r) { return r.findChild<TNORMALIA_D_WWW*>(); }
    // Reads the "bgr" property that the web pane sets on its panel.
    static quint32 colour(TNORMALIA_D_WWW& p) { return p.Panel_www->property("bgr").toUInt(); }

    // The register's web tab shown: its pane, or null.
    static TNORMALIA_D_WWW* showWeb(TNORMALIA& r)
    {
        r.AdvPageControl2->setCurrentIndex(tabOf(r.AdvPageControl2, QStringLiteral("Strona WWW")));
        return pane(r);
    }

    // Runs action, which starts a loading painted 255, and waits for its end: its result.
    static bool loaded(TNORMALIA_D_WWW& p, const std::function<void()>& action)
    {
        // The browser is created only once the web tab is shown, so it may still be null.
        if (!p.WebBrowser1) {
            ADD_FAILURE() << "no browser";
            return false;
        }
        // The spy is attached before the action, so a load that finishes quickly is not missed.
        QSignalSpy done(p.WebBrowser1, &web::BrowserView::finished);
        action();
        // Right after the action the panel must hold 255.
        EXPECT_EQ(colour(p), 255u);
        if (!done.wait(kWaitMs)) {
            ADD_FAILURE() << "no end of loading";
            return false;
        }
        // The first argument of finished reports success. The panel's final value depends on it.
        const bool ok = done.first().first().toBool();
        EXPECT_EQ(colour(p), ok ? 15066597u : 8487360u);
        return ok;
    }

    LoopbackHttpServer server;
};

TEST_F(NormaliaWww, TheBrowserStartsWithItsTabAndWithoutAutoPreviewARowChangeLoadsNothing)
{
    open([&](TNORMALIA& r) {
        TNORMALIA_D_WWW* p = pane(r);
        ASSERT_NE(p, nullptr);
        // The browser does not exist until the web tab is shown.
        EXPECT_EQ(p->WebBrowser1, nullptr);
        EXPECT_FALSE(p->CheckBox1->isChecked());
        ASSERT_EQ(showWeb(r), p);
        ASSERT_NE(p->WebBrowser1, nullptr);
        moveTo(r, 1);
        EXPECT_EQ(p->Edit1->text(), address("/a"));
        // Moving to a row without auto preview only fills the address box. The server sees no
        // request.
        EXPECT_TRUE(server.requested.isEmpty());
        EXPECT_TRUE(loaded(*p, [&] { p->XiButton_load->click(); }));
        EXPECT_EQ(server.requested, QStringList{QStringLiteral("/a")});
        moveTo(r, 2);
        EXPECT_EQ(p->Edit1->text(), address("/b"));
        // The browser still shows /a after moving to item 2.
        EXPECT_EQ(p->WebBrowser1->url().path(), QStringLiteral("/a"));
        // No address: the empty page, loading or not.
        QSignalSpy done(p->WebBrowser1, &web::BrowserView::finished);
        moveTo(r, 3);
        EXPECT_TRUE(p->Edit1->text().isEmpty());
        EXPECT_TRUE(done.wait(kWaitMs));
        EXPECT_EQ(p->WebBrowser1->url(), QUrl(QStringLiteral("about:blank")));
        EXPECT_EQ(server.requested, QStringList{QStringLiteral("/a")});
    });
}

TEST_F(NormaliaWww, AutoPreviewLoadsOnEveryRowIsKeptAndAFailureColoursThePanel)
{
    open([&](TNORMALIA& r) {
        TNORMALIA_D_WWW* p = showWeb(r);
        ASSERT_NE(p, nullptr);
        moveTo(r, 1);
        // Ticking CheckBox1 loads the current row at once. After that, every row change loads that
        // row's address.
        EXPECT_TRUE(loaded(*p, [&] { p->CheckBox1->click(); }));
        EXPECT_TRUE(loaded(*p, [&] { moveTo(r, 2); }));
        EXPECT_EQ(server.requested, (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
        // A closed port makes the load fail, and the panel must take the failure value.
        p->Edit1->setText(QStringLiteral("127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
        EXPECT_FALSE(loaded(*p, [&] { p->XiButton_load->click(); }));
    });
    // The tick is written under section "900". SetUp erases it for each test, but within this test
    // it carries over to the next open.
    EXPECT_TRUE(LorkanPlus->CFG->A.AppLIniFile->readBool(QStringLiteral("900"), QStringLiteral("checkauto"), false));
    // Slot 9 is free again: the register opens with its pane, the box ticked.
    open([&](TNORMALIA& r) {
        TNORMALIA_D_WWW* p = pane(r);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->CheckBox1->isChecked());
    });
}

TEST_F(NormaliaWww, APageGetsNoWindowOfItsOwn)
{
    server.setPage(QStringLiteral("/pop"),
                   QStringLiteral("<html><body><script>window.open('/popup', '_blank');"
                                  "location.href = '/after';</script></body></html>"));
    server.setPage(QStringLiteral("/after"), QStringLiteral("<html><body>po</body></html>"));
    server.setPage(QStringLiteral("/popup"), QStringLiteral("<html><body>okno</body></html>"));
    runOnMain(QStringLiteral("update normalia set www = '%1' where id = 1").arg(address("/pop")));
    open([&](TNORMALIA& r) {
        TNORMALIA_D_WWW* p = showWeb(r);
        ASSERT_NE(p, nullptr);
        moveTo(r, 1);
        // The number of top-level windows before the load, to compare with afterwards.
        const int windows = int(QApplication::topLevelWidgets().size());
        QSignalSpy done(p->WebBrowser1, &web::BrowserView::finished);
        p->XiButton_load->click();
        // Waits through each finished signal until the view is at /after, the last load succeeded,
        // and the server has served /after. Each wait is bounded by kWaitMs.
        while (p->WebBrowser1->url().path() != QLatin1String("/after") || done.isEmpty()
               || !done.last().first().toBool() || !server.requested.contains(QStringLiteral("/after")))
            ASSERT_TRUE(done.wait(kWaitMs)) << server.requested.join(u' ').toStdString();
        // The page's window.open must not reach the server or add a top-level window.
        EXPECT_FALSE(server.requested.contains(QStringLiteral("/popup")));
        EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
    });
}

} // namespace
