// The mould register TFORMY on fresh embedded databases with the program's
// data module, opened for real through the navigation object offscreen: its
// filters, the bar-code search with SF1R, the guarded delete, the
// bookkeeping right, the wheel, selection and the card.
#include "app/moulds/formy.h"
#include "app/moulds/formy_edit.h"
#include "app/moulds/maszyny.h"
#include "app/moulds/moulds.h"
#include "app/moulds/parametry_edit.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_filtry_findbox1.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/photoslot.h"
#include "platform/ini/meminifile.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/report/previewwindow.h"
#include "platform/richtext/richtext.h"
#include "support/barcode_scan.h"
#include "support/db_fixture.h"
#include "support/modal_answer.h"
#include "support/moulds_fixture.h"
#include "support/param_grid.h"
#include "support/photo_slot.h"
#include "support/program_sandbox.h"
#include "support/register_grid.h"
#include "support/register_open.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace testsupport;

namespace {

// Message markup as the delete check builds it, with the mould name escaped; kRefused and kWarned
// both start with it, and tests compare them only after shown() turns them into the window's text.
const QString kInUse = QStringLiteral("informacja o <b>Kubek &lt;1&gt;</b> jest powiązana z innymi informacjami w "
                                      "bazie danych.<br>");
const QString kRefused = kInUse + QStringLiteral(
    "Twoje uprawnienia są za niskie aby usunąć obiekt z bazy danych<br>Operację tę może wykonać tylko urzytkownik "
    "z profilem <b>ADMINISTRATOR</b>");
const QString kWarned = kInUse + QStringLiteral(
    "Usuniecie objektu spowoduje usunięcie tych danych. Alternatywą jest <b>zmiana statusu</b> formy<br>Za chwilę "
    "zostaniesz poproszony o potwierdzenie");
// The message after a bar-code search finds a mould the current filters hide, such as mould 3 with
// fp 0.
const QString kCodeHidden = QStringLiteral(
    "Poszukiwany kod został odszukany w bazie danych ale nie można go wskazać w tabeli<br>prawdopodobnie z powodu "
    "ustawienia filtrów<br><br>Możesz użyć przycisku SF1R w celu dokonania selekcji poszukiwanego rekordu z "
    "całego zbioru danych ");
// Shown when add or clone is pressed while the single-record (SF1R) mode is on.
const QString kSF1RRefused = QStringLiteral(
    "Nie można dodawać i klonować rekordów w trybie pojedyńczego, wyselekcjonowanego rekordu (SF1R)");

// The text a message window shows for markup.
QString shown(const QString& markup) { return richtext::toQt(markup); }

// Each test gets fresh databases filled by Fixture, with the mould register opened through open().
class Formy : public MouldsTest {
protected:
    QList<QStringList> Fixture() const override
    {
        // The same EAN-13 code built from 1 is stored in mould 1's barcodean and searched for in
        // the bar-code test.
        const QString ean1 = Code_Ean->Ean13Create(1);
        // fp 1 marks moulds 1, 2, 4 and 5, the ones listed while the production box is ticked;
        // company 5 links moulds 1, 2 and 3 through three different columns; phrase 101 indexes
        // moulds 1, 3 and 5; only mould 4 has m = 1; mould 1 has a phrase, a counter row and
        // machine 1 pointing at it, which makes it in use for the delete tests.
        return {{
            QStringLiteral("insert into firmy (id, nazwa) values (5, 'Firma <Pięć>')"),
            QStringLiteral("insert into firmy (id, nazwa) values (6, 'Inna')"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, firmaw_id, counter, countmode, k_cena,"
                           " k_doc, barcodean) values (1, 'Kubek <1>', 'K-1', 1, 0, 5, 100, 1, 1234.5, 'FV/1', '%1')")
                .arg(ean1),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, firmap_id, barcod) "
                           "values (2, 'Kubek duży', 'X-2', 1, 2, 5, '5901234123457')"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, firmaprod_id, barcod) "
                           "values (3, 'Pokrywa', 'K-3', 0, 0, 5, 'UKRYTY-3')"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, m, barcod) "
                           "values (4, 'Pokrywa kubka', 'P-4', 1, 3, 1, 'ABC-4')"),
            QStringLiteral("insert into formy (id, nazwa, kod1, fp, status, firmaw_id) "
                           "values (5, 'Obudowa', 'KUB-5', 1, 12, 6)"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (101, 1, 'Zimny kanał')"),
            QStringLiteral("insert into formy_l (idf, ids) values (1, 101)"),
            QStringLiteral("insert into formy_l (idf, ids) values (3, 101)"),
            QStringLiteral("insert into formy_l (idf, ids) values (5, 101)"),
            QStringLiteral("insert into formy_liczniki (id_f, stan, ostan) values (1, 100, 0)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (1, 'Prasa', 'A1', 1)"),
            // New moulds take ids after the fixture's.
            QStringLiteral("alter sequence GEN_FORMY_ID restart with 100"),
        }};
    }

    // Opens the register through BazaForm(idf); work runs once its loop
    // runs, then the register closes.
    static void open(int idf, const std::function<void(TFORMY&)>& work)
    {
        // openRegisterModal fails with the given text when the window opened is not a TFORMY;
        // tests pass 0 when no particular mould is wanted.
        openRegisterModal<TFORMY>("not the mould register", [&] { TD_FO->BazaForm(idf); }, work);
    }

    // The ids of the rows listed, in id order.
    static QList<int> ids(TFORMY& r) { return sortedSlotIds(r); }
};

// --- Filters -------------------------------------------------------------------------------------------

struct FilterCase {
    // Names the case in failure output.
    const char* name;
    // Applies the case's filters to a freshly opened register, the production box ticked.
    std::function<void(TFORMY&)> set;
    // The ids expected afterwards, sorted ascending.
    QList<int> listed;
};

TEST_F(Formy, EachFilterAndTheirCombinationsNarrowTheList)
{
    // Traced on the fixture: "name" kub matches "Kubek <1>", "Kubek duży" and "Pokrywa kubka", not
    // "Obudowa"; "code" k- matches K-1 and K-3, but mould 3 is hidden by fp, and KUB-5 holds no
    // "k-", leaving {1}; "nameAndCode" adds x to give only X-2.
    const FilterCase cases[] = {
        {"opened", [](TFORMY&) {}, {1, 2, 4, 5}},
        {"statusPowierzonaOD",
         [](TFORMY& r) {
             r.MultiEdit1->SetIDSList(3);
             // The cases that set the status, company or index filter call GoRefresh; those
             // changing a check box or a text box do not, and their lists still change.
             r.GoRefresh();
         },
         {2}},
        {"allMoulds", [](TFORMY& r) { r.CheckBox_FP->setChecked(false); }, {1, 2, 3, 4, 5}},
        {"companyInAnyColumn",
         [](TFORMY& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Firma"), 5);
             r.GoRefresh();
         },
         {1, 2}},
        {"companyAllMoulds",
         [](TFORMY& r) {
             r.MultiFiltr1->set_filtr(QStringLiteral("Firma"), 5);
             r.CheckBox_FP->setChecked(false);
         },
         {1, 2, 3}},
        {"mark", [](TFORMY& r) { r.CheckBox_Mark->setChecked(true); }, {4}},
        {"index",
         [](TFORMY& r) {
             r.MultiFiltr2->set_filtr(QStringLiteral("Zimny kanał"), 101);
             r.GoRefresh();
         },
         {1, 5}},
        {"name", [](TFORMY& r) { r.Edit1->setText(QStringLiteral("kub")); }, {1, 2, 4}},
        {"code", [](TFORMY& r) { r.Edit2->setText(QStringLiteral("k-")); }, {1}},
        // A text the code page cannot hold is refused; the box shows the query listed.
        {"refusedTextKeepsTheListedQuery",
         [this](TFORMY& r) {
             r.Edit1->setText(QStringLiteral("kub"));
             // The box first holds a valid text, so the refused one with an emoji must leave
             // exactly that text and one message.
             msgs.texts.clear();
             answerNextModal(msgs.record());
             r.Edit1->setText(QStringLiteral("kub😀"));
             EXPECT_EQ(msgs.texts.size(), 1);
             EXPECT_EQ(r.Edit1->text(), QStringLiteral("kub"));
         },
         {1, 2, 4}},
        {"nameAndCode",
         [](TFORMY& r) {
             r.Edit1->setText(QStringLiteral("kub"));
             r.Edit2->setText(QStringLiteral("x"));
         },
         {2}},
        {"xClearsBothBoxes",
         [](TFORMY& r) {
             r.Edit1->setText(QStringLiteral("kub"));
             r.Edit2->setText(QStringLiteral("x"));
             r.XiButton_TxtReset->click();
             EXPECT_TRUE(r.Edit1->text().isEmpty());
             EXPECT_TRUE(r.Edit2->text().isEmpty());
         },
         {1, 2, 4, 5}},
        // FD resets status, company, MARK and the boxes; the production box and the index stay.
        {"fdKeepsProductionAndIndex",
         [](TFORMY& r) {
             // After FD only the unticked production box and the phrase-101 index remain, so all
             // moulds with that phrase, 1, 3 and 5, are listed regardless of fp.
             r.CheckBox_FP->setChecked(false);
             r.MultiFiltr2->set_filtr(QStringLiteral("Zimny kanał"), 101);
             r.MultiEdit1->SetIDSList(1);
             r.MultiFiltr1->set_filtr(QStringLiteral("Firma"), 6);
             r.CheckBox_Mark->setChecked(true);
             r.Edit1->setText(QStringLiteral("o"));
             r.XiButton_FD->click();
             EXPECT_EQ(r.MultiEdit1->idd, 0);
             EXPECT_FALSE(r.MultiFiltr1->filtr_on());
             EXPECT_FALSE(r.CheckBox_Mark->isChecked());
             EXPECT_TRUE(r.Edit1->text().isEmpty());
             EXPECT_FALSE(r.CheckBox_FP->isChecked());
             EXPECT_TRUE(r.MultiFiltr2->filtr_on());
         },
         {1, 3, 5}},
    };
    for (const FilterCase& c : cases) {
        // Each case opens its own register, so no filter carries over from the case before.
        open(0, [&c](TFORMY& r) {
            EXPECT_TRUE(r.CheckBox_FP->isChecked()) << c.name;
            c.set(r);
            EXPECT_EQ(ids(r), c.listed) << c.name;
        });
    }
}

// --- Bar-code search and SF1R ---------------------------------------------------------------------------

TEST_F(Formy, BarCodeSearchPositionsOnTheMouldOrTellsWhyNot)
{
    struct Case {
        const char* name;
        QString code;
        // Existing comment applies; in the cases without a find id the register ends on its first
        // row.
        int on;               // the mould the register stands on afterwards, 0: the first row
        QString message;      // "" none
        int find = 0;         // the find id afterwards
    };
    // "filteredOut" finds mould 3, which fp hides, so the register stays on the first row and the
    // find id becomes 3; unknown codes leave the find id at 0.
    const Case cases[] = {
        {"eanInBarcodean", Code_Ean->Ean13Create(1), 1, QString()},
        {"eanInBarcod", QStringLiteral("5901234123457"), 2, QString()},
        {"plainTextInBarcod", QStringLiteral("ABC-4"), 4, QString()},
        {"filteredOut", QStringLiteral("UKRYTY-3"), 0, kCodeHidden, 3},
        {"unknown", QStringLiteral("NIEMA-9"), 0, QStringLiteral("Nie znaleziono kodu")},
        // Only an id above 0 is a mould to find.
        {"rowBelowOne", QStringLiteral("SYSTEM-0"), 0, QStringLiteral("Nie znaleziono kodu")},
    };
    // Mould -1 carries the searched code in both code columns, so the "rowBelowOne" case must
    // report not found although a row matches.
    sql(QStringLiteral("insert into formy (id, nazwa, kod1, fp, barcod, barcodean) "
                       "values (-1, 'Systemowa', 'S-0', 1, 'SYSTEM-0', 'SYSTEM-0')"));
    for (const Case& c : cases) {
        open(0, [&](TFORMY& r) {
            tdb::DataSet& ds = *r.DSA->A[1].DS;
            // The first row's id is read and the dataset then moved to its last row, so a case
            // expecting the first row shows that the search itself moved back there.
            const int first = ds.field(0, QStringLiteral("id")).asInt();
            ds.last();
            msgs.texts.clear();
            // Answers are used in order: the scan dialog first, then the message window when the
            // case expects one.
            answerNextModal(scanCode(c.code));
            if (!c.message.isEmpty())
                answerNextModal(msgs.record());
            r.XiButton3->click();
            EXPECT_EQ(r.DSA->ID(1), c.on ? c.on : first) << c.name;
            // The card follows the row the search left current.
            ASSERT_GT(r.sgvg->rowCount(), 0);
            // Cell (0, 1) of the card holds the current row's name, escaped, so the card matches
            // the row the search left current.
            EXPECT_EQ(r.sgvg->html(0, 1), richtext::escape(r.DSA->FBN(1, QStringLiteral("nazwa")))) << c.name;
            EXPECT_EQ(msgs.texts, c.message.isEmpty() ? QStringList() : QStringList{shown(c.message)}) << c.name;
            // The single-record button SF2 and the SF button are enabled only while a find id is
            // set.
            EXPECT_EQ(r.XiButton_SF2->isEnabled(), c.find != 0) << c.name;
            EXPECT_EQ(r.FindId(), c.find) << c.name;
            // SF follows the find id, its hint naming the code.
            EXPECT_EQ(r.XiButton_SF->isEnabled(), c.find != 0) << c.name;
            EXPECT_EQ(r.XiButton_SF->toolTip(), c.find ? QStringLiteral("Szukaj: ") + c.code : QString()) << c.name;
        });
    }
}

// Answers the edit dialog: the name set to name, then "OK".
ModalAnswer editAndSave(const QString& name)
{
    // The dialog must be a TFORMY_EDIT; XiButton1 is its confirming button.
    return [=](QWidget* w) {
        auto* e = qobject_cast<TFORMY_EDIT*>(w);
        ASSERT_NE(e, nullptr) << w->metaObject()->className();
        e->MultiEdit1->setVString(name);
        e->XiButton1->click();
    };
}

TEST_F(Formy, AddEditAndCloneGoThroughTheEditDialogAndStandOnTheSavedMould)
{
    struct Case {
        const char* name;
        // Pointer to the TFORMY member holding the button pressed for the case.
        TXiButton* TFORMY::*button;
        int mode;
        QString nazwa;    // typed into the dialog, "" none
        QString listed;   // the name of the row the register stands on afterwards
        bool newRow;
    };
    // In order: the clone copies the edited mould.
    const Case cases[] = {
        {"add", &TFORMY::XiButton_Add, 0, QStringLiteral("Nowa forma"), QStringLiteral("Nowa forma"), true},
        {"edit", &TFORMY::XiButton_edit, 1, QStringLiteral("Kubek zmieniony"), QStringLiteral("Kubek zmieniony"), false},
        {"clone", &TFORMY::XiButton_Clone, 2, QString(), QStringLiteral("Kubek zmieniony"), true},
    };
    // Add and clone each add one row to the fixture's five, giving seven at the end; edit renames
    // mould 2 in place.
    for (const Case& c : cases) {
        open(2, [&](TFORMY& r) {
            ASSERT_EQ(r.DSA->ID(1), 2) << c.name;
            int mode = -1, idd = -1;
            answerNextModal([&](QWidget* w) {
                auto* e = qobject_cast<TFORMY_EDIT*>(w);
                ASSERT_NE(e, nullptr) << w->metaObject()->className();
                mode = e->mode;
                idd = e->idd;
                // A new mould needs a code as well as a name.
                if (c.mode == 0) {
                    e->MultiEdit2->setVString(QStringLiteral("N-1"));
                    e->MultiEdit8->setVBool(true);
                }
                if (!c.nazwa.isEmpty())
                    e->MultiEdit1->setVString(c.nazwa);
                e->XiButton1->click();
            });
            (r.*c.button)->click();
            EXPECT_EQ(mode, c.mode) << c.name;
            // Edit and clone open the dialog on mould 2, so its idd is 2; for add idd is not
            // compared.
            if (c.mode != 0) {
                EXPECT_EQ(idd, 2) << c.name;
            }
            const int now = r.DSA->ID(1);
            // Add and clone leave the register on a new row with a new id; edit stays on mould 2.
            EXPECT_EQ(now != 2, c.newRow) << c.name;
            EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("nazwa")), c.listed) << c.name;
        });
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from formy")), 7);
}

// "Edytuj parametry": the current mould's parameters with its name and code
// in the caption; after "OK" the register re-reads and stays on the mould;
// "Anuluj" leaves it; without the edit right the button opens nothing.
TEST_F(Formy, EditParametersOpensTheEditorOnTheCurrentMouldAndReReadsAfterASave)
{
    struct Case {
        const char* button;
        QString gniazd;   // the register's value afterwards
    };
    // OK saves the 9 typed into the grid, so gniazd reads "9"; Anuluj leaves the 0 set just
    // before.
    for (const Case& c : {Case{"OK", "9"}, Case{"Anuluj", "0"}}) {
        // gniazd is reset before each opening, since the OK case stored 9.
        box().runOnMain({QStringLiteral("update formy set gniazd = 0 where id = 2")});
        open(2, [&](TFORMY& r) {
            ASSERT_TRUE(r.XiButton_params->isEnabled()) << c.button;
            QString title;
            answerNextModal([&](QWidget* w) {
                auto* ed = qobject_cast<TFORMA_PARAMETRY_EDIT*>(w);
                ASSERT_NE(ed, nullptr) << w->metaObject()->className();
                title = ed->windowTitle();
                // Types 9 into the parameter grid's cell at row 1, column 0.
                ASSERT_TRUE(typeIntoParamCell(*ed->sg3, 1, 0, QStringLiteral("9")));
                clickButton(QString::fromUtf8(c.button))(w);
            });
            r.XiButton_params->click();
            // The caption is "Parametry ", the name, two spaces and the code.
            EXPECT_EQ(title, QStringLiteral("Parametry ") + r.DSA->FBN(1, QStringLiteral("nazwa")) + QStringLiteral("  ")
                                 + r.DSA->FBN(1, QStringLiteral("kod1")))
                << c.button;
            EXPECT_EQ(r.DSA->ID(1), 2) << c.button;
            EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("gniazd")), c.gniazd) << c.button;

            // Refused when it runs without the right, whatever the button shows.
            r.noedit = true;
            r.XiButton_params->click();
            EXPECT_EQ(pendingModalAnswers(), 0) << c.button;
        });
    }
}

// A mould another user deleted meanwhile: the dialog says so once and does
// not open, and the register drops the row without pretending a save.
TEST_F(Formy, EditingAMouldDeletedMeanwhileCountsAsCancelledAndDropsTheRow)
{
    open(0, [&](TFORMY& r) {
        // The mould is deleted in the database while the register still lists it, as another
        // user's delete would be.
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        box().runOnMain({QStringLiteral("delete from formy where id = 2")});
        answerNextModal(msgs.record());
        r.XiButton_edit->click();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie znaleziono formy nr 2"))) << msgs.texts[0].toStdString();
        // Mould 2 is gone from the list and the register stands on some remaining row with a
        // positive id.
        EXPECT_EQ(ids(r), QList<int>({1, 4, 5}));
        EXPECT_GT(r.DSA->ID(1), 0);
        EXPECT_FALSE(r.XiButton_SF->isEnabled());
        EXPECT_EQ(r.FindId(), 0);
    });
}

// An edited mould the filters no longer show becomes the find id, and SF's hint names it.
TEST_F(Formy, AnEditedMouldOutsideTheFiltersBecomesTheFindIdWithItsHint)
{
    open(0, [&](TFORMY& r) {
        // With the name filter kub, mould 2 renamed "Obudowa nowa" no longer matches, so after the
        // save it cannot be shown.
        r.Edit1->setText(QStringLiteral("kub"));
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        answerNextModal(editAndSave(QStringLiteral("Obudowa nowa")));
        answerNextModal(msgs.record());
        r.XiButton_edit->click();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("nie został odnaleziony"))) << msgs.texts[0].toStdString();
        EXPECT_EQ(r.FindId(), 2);
        EXPECT_TRUE(r.XiButton_SF->isEnabled());
        // No code was searched, so the hint names the find id itself.
        EXPECT_EQ(r.XiButton_SF->toolTip(), QStringLiteral("Szukaj: 2"));
    });
}

// The text boxes hold at most their column's length, typed or pasted, and the
// query runs without a message.
TEST_F(Formy, FilterBoxesTakeAtMostTheirColumnsLength)
{
    struct Case {
        QLineEdit* TFORMY::*box;
        int length;
    };
    // The pasted text is one character longer than the box takes, so it must come back cut to
    // length, e.g. 201 characters to 200.
    for (const Case& c : {Case{&TFORMY::Edit1, 200}, Case{&TFORMY::Edit2, 100}}) {
        open(0, [&](TFORMY& r) {
            QLineEdit* box = r.*c.box;
            QApplication::clipboard()->setText(QString(c.length + 1, u'a'));
            box->paste();
            EXPECT_EQ(box->text().size(), c.length);
            // No mould's name or code is a run of a's, so the list is empty and no message
            // appeared.
            EXPECT_EQ(ids(r), QList<int>());
        });
    }
}

// SF1R's panel takes the room the filter row has: the window keeps its
// width and "wyłącz" stays inside it.
TEST_F(Formy, SingleRecordModeKeepsTheWindowsWidth)
{
    open(0, [&](TFORMY& r) {
        // The window size is fixed first so any widening by the SF1R panel shows in width().
        r.resize(1010, 710);
        QApplication::processEvents();
        ASSERT_EQ(r.width(), 1010);
        // Mould 3 is hidden by fp, so the search sets the find id and enables SF2.
        answerNextModal(scanCode(QStringLiteral("UKRYTY-3")));
        answerNextModal(msgs.record());
        r.XiButton3->click();
        r.XiButton_SF2->click();
        QApplication::processEvents();
        EXPECT_EQ(r.width(), 1010);
        ASSERT_TRUE(r.XiButton_SFoff->isVisible());
        // The off button's rectangle in the window's coordinates, compared with the window's own.
        const QRect off(r.XiButton_SFoff->mapTo(&r, QPoint(0, 0)), r.XiButton_SFoff->size());
        EXPECT_TRUE(r.rect().contains(off)) << off.x() << "+" << off.width();
        EXPECT_EQ(r.Label_SF->toolTip(), QStringLiteral(" Dostępny jest tylko jeden rekord - inne filtry są nieaktywne!"));
        r.XiButton_SFoff->click();
        QApplication::processEvents();
        EXPECT_EQ(r.width(), 1010);
    });
}

TEST_F(Formy, SingleRecordModeShowsTheFoundMouldAloneUntilSwitchedOff)
{
    open(0, [&](TFORMY& r) {
        // Name filter "u" is set so its box can be checked as disabled in SF1R mode and as
        // restored afterwards.
        r.Edit1->setText(QStringLiteral("u"));
        answerNextModal(scanCode(QStringLiteral("UKRYTY-3")));
        answerNextModal(msgs.record());
        r.XiButton3->click();
        ASSERT_TRUE(r.XiButton_SF2->isEnabled());

        r.XiButton_SF2->click();
        EXPECT_EQ(ids(r), QList<int>{3});
        EXPECT_TRUE(r.Panel_SF->isVisible());
        EXPECT_EQ(r.Label_SF->toolTip(), QStringLiteral(" Dostępny jest tylko jeden rekord - inne filtry są nieaktywne!"));
        // The label text may be elided and end in '…'; it must then be a prefix of the full hint
        // once the ellipsis is dropped.
        EXPECT_TRUE(QStringLiteral(" Dostępny jest tylko jeden rekord - inne filtry są nieaktywne!")
                        .startsWith(r.Label_SF->text().chopped(r.Label_SF->text().endsWith(u'…') ? 1 : 0)))
            << r.Label_SF->text().toStdString();
        // In SF1R mode every other filter control is disabled.
        for (QWidget* f : {static_cast<QWidget*>(r.MultiEdit1), static_cast<QWidget*>(r.CheckBox_FP),
                           static_cast<QWidget*>(r.CheckBox_Mark), static_cast<QWidget*>(r.Edit1),
                           static_cast<QWidget*>(r.Edit2), static_cast<QWidget*>(r.MultiFiltr1)})
            EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();

        // Add and clone are refused there.
        for (TXiButton* b : {r.XiButton_Add, r.XiButton_Clone}) {
            answerNextModal(msgs.record());
            b->click();
        }
        // The first text is the hidden-code message from the search; the two refusals follow and
        // no mould was added.
        EXPECT_EQ(msgs.texts.mid(1), QStringList({shown(kSF1RRefused), shown(kSF1RRefused)}));
        EXPECT_EQ(count(QStringLiteral("select count(*) from formy")), 5);
        // Edit works, and the edited mould stays the one shown.
        answerNextModal(editAndSave(QStringLiteral("Pokrywa nowa")));
        r.XiButton_edit->click();
        EXPECT_EQ(ids(r), QList<int>{3});
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("nazwa")), QStringLiteral("Pokrywa nowa"));

        r.XiButton_SFoff->click();
        EXPECT_FALSE(r.Panel_SF->isVisible());
        EXPECT_TRUE(r.Edit1->isEnabled());
        // Switching off restores the "u" filter, which all four production moulds match.
        EXPECT_EQ(ids(r), QList<int>({1, 2, 4, 5}));
    });
}

// --- Delete -------------------------------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    // -1 keeps the administrator the test starts with; otherwise loginUser sets this profile.
    int storedProfil;       // -1: the administrator
    int mould;
    // Queued in this order before the delete button is pressed.
    QStringList answers;    // buttons of the windows shown, in order
    QStringList texts;      // their texts ("?" not compared)
    bool deleted;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class FormyDelete : public Formy, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(FormyDelete, AMouldInUseIsForTheAdministratorAfterAWarning)
{
    const DeleteCase& c = GetParam();
    if (c.storedProfil >= 0)
        loginUser(c.storedProfil, {3});
    open(c.mould, [&](TFORMY& r) {
        ASSERT_EQ(r.DSA->ID(1), c.mould);
        for (const QString& b : c.answers)
            answerNextModal(msgs.record(b));
        r.XiButton_delete->click();
        ASSERT_EQ(msgs.texts.size(), c.texts.size());
        for (int i = 0; i < c.texts.size(); ++i)
            if (c.texts[i] != QLatin1String("?")) {
                EXPECT_EQ(msgs.texts[i], c.texts[i]);
            }
        // The row must leave the list exactly when it was deleted.
        EXPECT_EQ(ids(r).contains(c.mould), !c.deleted);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from formy where id = %1").arg(c.mould)), c.deleted ? 0 : 1);
    if (c.mould == 1) {
        // DELETE_FORMY takes the dependants and frees the machine.
        const int left = c.deleted ? 0 : 1;
        EXPECT_EQ(count(QStringLiteral("select count(*) from formy_l where idf = 1")), left);
        EXPECT_EQ(count(QStringLiteral("select count(*) from formy_liczniki where id_f = 1")), left);
        // count() returns the first column of the first row, here formaz: 1 while the machine
        // holds the mould, 0 once freed.
        EXPECT_EQ(count(QStringLiteral("select formaz from maszyny where id = 1")), left);
    }
}

// An ordinary user on the in-use mould 1 gets the refusal only; the administrator gets the warning
// and then the confirmation; the free mould 2 asks only for confirmation.
const DeleteCase kDeleteCases[] = {
    {"inUseOrdinaryUser", 2, 1, {"OK"}, {shown(kRefused)}, false},
    {"inUseAdministratorNo", -1, 1, {"OK", "Nie"}, {shown(kWarned), "?"}, false},
    {"inUseAdministratorYes", -1, 1, {"OK", "Tak"}, {shown(kWarned), "?"}, true},
    {"freeOrdinaryUser", 2, 2, {"Tak"}, {"?"}, true},
};
// Names each instance after its case, so failures show "inUseAdministratorYes" and the like.
INSTANTIATE_TEST_SUITE_P(Cases, FormyDelete, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& i) { return std::string(i.param.name); });

TEST_F(Formy, AFailingInUseCheckIsReportedAndDeletesNothing)
{
    sql(QStringLiteral("create exception formy_test_check 'kontrola nie działa'"));
    // The in-use check is replaced by a procedure that raises the exception, so the delete must
    // report its text and stop.
    sql(QStringLiteral("alter procedure ID_FORMY_IN_USE (ID INTEGER) returns (R INTEGER) as "
                       "begin exception formy_test_check; suspend; end"));
    loginUser(2, {3});
    open(2, [&](TFORMY& r) {
        answerNextModal(msgs.record());
        r.XiButton_delete->click();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("kontrola nie działa")));
        EXPECT_TRUE(ids(r).contains(2));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from formy where id = 2")), 1);
}

// --- Rights, card, wheel, selection ----------------------------------------------------------------------

TEST_F(Formy, TheBookkeepingRightLeavesTheBookkeepingOutOfGridCardExportFindAndPrint)
{
    // cKsiega appears only in the grid and the card: it is expected absent from find, print and
    // export outputs even when visible.
    const QStringList books = {QStringLiteral("cKsiega"), QStringLiteral("k_data"), QStringLiteral("k_cena"),
                               QStringLiteral("k_doc"), QStringLiteral("k_uwagi")};
    for (const bool hidden : {false, true}) {
        // The first pass runs as the starting user, the second after logging in with rights {3,
        // 4}.
        if (hidden)
            loginUser(2, {3, 4});
        open(1, [&](TFORMY& r) {
            for (const QString& f : books)
                EXPECT_EQ(r.XDBGrid1->columnIndex(f) >= 0, !hidden) << f.toStdString();
            QString card;
            for (int row = 0; row < r.sgvg->rowCount(); ++row)
                card += r.sgvg->html(row, 0) + u'=' + r.sgvg->html(row, 1) + u'\n';
            EXPECT_EQ(card.contains(QStringLiteral("Cena=")), !hidden);
            EXPECT_EQ(card.contains(QStringLiteral("Dokument=FV/1")), !hidden);
            QStringList outputs;
            for (const TVDOFindColumn& f : r.DO_FORMY->FindColumns())
                outputs << f.field;
            for (const TVDOPrintColumn& p : r.DO_FORMY->PreparePrint())
                outputs << p.field;
            // PrepareExport fills LorkanPlus->WF->DSE rather than returning its fields.
            r.DO_FORMY->PrepareExport();
            for (int i = 0; i < LorkanPlus->WF->DSE.c_fields; ++i)
                outputs << LorkanPlus->WF->DSE.f[i].field;
            for (const QString& f : books)
                EXPECT_EQ(outputs.contains(f), !hidden && f != QLatin1String("cKsiega")) << f.toStdString();
        });
    }
}

TEST_F(Formy, TheListPrintsAndTheGridExportsUnderTheRegistersName)
{
    open(1, [](TFORMY& r) {
        QStringList texts;
        int rows = -1;
        answerNextModal([&](QWidget* w) {
            auto* p = qobject_cast<report::PreviewWindow*>(w);
            ASSERT_NE(p, nullptr);
            // The prepared report has one row per dataset row; its first page holds the register's
            // title and the name unescaped.
            rows = int(p->preview()->prepared().rows.size());
            for (const report::DrawnItem& it : p->preview()->prepared().pages.first().items)
                texts << it.text;
            p->reject();
        });
        r.XiButton_printClick();
        EXPECT_EQ(rows, r.DSA->A[1].DS->rowCount());
        EXPECT_TRUE(texts.contains(QStringLiteral("Tandrel")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Kubek <1>")));
        QString caption;
        int gridRows = -1;
        answerNextModal([&](QWidget* w) {
            auto* d = qobject_cast<TDS_Export_form*>(w);
            ASSERT_NE(d, nullptr);
            caption = d->windowTitle();
            gridRows = d->sg1->model()->rowCount();
            d->reject();
        });
        r.XiButton_exportClick();
        EXPECT_EQ(caption, QStringLiteral("Tandrel"));
        // The export grid holds a header row plus one per dataset row.
        EXPECT_EQ(gridRows, 1 + r.DSA->A[1].DS->rowCount());
    });
}

TEST_F(Formy, TheCardShowsTheMouldWithItsCompaniesAndCodedTexts)
{
    open(1, [](TFORMY& r) {
        QStringList card;
        // Rows with an empty label cell are left out of the card compared.
        for (int row = 0; row < r.sgvg->rowCount(); ++row)
            if (!r.sgvg->html(row, 0).isEmpty())
                card << r.sgvg->html(row, 0) + u'=' + r.sgvg->html(row, 1);
        // Names are escaped, the owner and counter labels are links, and the counter is shown bold
        // in blue.
        const QStringList expected = {
            QStringLiteral("Nazwa formy=Kubek &lt;1&gt;"),
            QStringLiteral("Status=W Eksploatacji"),
            QStringLiteral("<A href=\"FW\" >Właściciel formy</a>=Firma &lt;Pięć&gt;"),
            QStringLiteral("<A href=\"COUNT\" >Licznik cykli</a>=<b><font color=\"clblue\">100</font></b>"),
            QStringLiteral("Tryb licznika=aktualizowany przez system Zorvan OEE"),
            QStringLiteral("ID rekordu=1"),
            QStringLiteral("Kod kreskowy EAN=") + Code_Ean->Ean13Create(1),
        };
        for (const QString& line : expected)
            EXPECT_TRUE(card.contains(line)) << line.toStdString() << "\n" << card.join(u'\n').toStdString();
        // A status code outside the list has no text; the code column heads its group.
        ASSERT_TRUE(r.DSA->LocateId(1, 5));
        // Mould 5's status 12 is outside the list, so cStatus is empty, while cNumery gives its
        // code KUB-5.
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("cStatus")), QString());
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("cNumery")), QStringLiteral("KUB-5"));
    });
}

TEST_F(Formy, LowerTabsStandInTheirOrderAndALayoutSavedInTheFormerOrderOpensItsTab)
{
    const QStringList order = {"Indeks",  "Parametry", "Wypraski",    "Zdjęcia", "Wyposażenie", "Maszyny",
                               "Defekty", "Historia",  "Harmonogram", "Części",  "Dokumenty",   "Pliki"};
    TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    QString key;
    open(1, [&](TFORMY& r) {
        key = r.inikey;
        QStringList shown;
        for (int t = 0; t < r.AdvPageControl2->count(); ++t)
            shown << r.AdvPageControl2->tabText(t);
        QStringList expected = order;
        // Tabs this user is not shown are dropped from the expected order before the comparison.
        expected.removeIf([&](const QString& c) { return !shown.contains(c); });
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(shown.contains(QStringLiteral("Maszyny")) && shown.contains(QStringLiteral("Zdjęcia")));
    });
    // Indexes a layout saved before the move: 7 was "Zdjęcia", 9 "Maszyny".
    for (const auto& [former, caption] : {std::pair{7, "Zdjęcia"}, std::pair{9, "Maszyny"}}) {
        ini.writeInteger(key, QStringLiteral("pc2"), former);
        ini.deleteKey(key, QStringLiteral("pc2v"));
        for (int pass = 0; pass < 2; ++pass)
            open(1, [&](TFORMY& r) {
                EXPECT_EQ(r.AdvPageControl2->tabText(r.AdvPageControl2->currentIndex()), QString::fromUtf8(caption))
                    << former << " pass " << pass;
            });
        EXPECT_EQ(ini.readInteger(key, QStringLiteral("pc2v"), 0), 1);
    }
}

TEST_F(Formy, TheIndexTabShowsTheMouldsPhrasesOnTheNinthTickAfterAMove)
{
    open(1, [](TFORMY& r) {
        // Timer1 is stopped and its handler called directly, so the test counts the ticks itself.
        r.Timer1->stop();
        ASSERT_EQ(r.AdvPageControl2->tabText(0), QStringLiteral("Indeks"));
        r.AdvPageControl2->setCurrentIndex(0);
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        // Two moves, ending on mould 5, whose only phrase is "Zimny kanał".
        ASSERT_TRUE(r.DSA->LocateId(1, 5));
        tdb::DataSet& phrases = *r.DSA->A[2].DS;
        // The phrase dataset is closed first, so only the timer reload can open it again.
        phrases.close();
        for (int tick = 1; tick <= 8; ++tick)
            r.Timer1Timer();
        // Eight ticks after a move load nothing; the ninth loads.
        EXPECT_FALSE(phrases.isOpen());
        r.Timer1Timer();
        ASSERT_TRUE(phrases.isOpen());
        ASSERT_EQ(phrases.rowCount(), 1);
        EXPECT_EQ(phrases.field(0, QStringLiteral("fraza")).asString(), QStringLiteral("Zimny kanał"));
    });
}

TEST_F(Formy, MachinesTabAddsAMachineOnceRemovesItAndTheMachineRegisterShowsThePairs)
{
    sql(QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (2, 'Kolumna', 'B2')"));
    // The database refuses every link of machine 3.
    sql(QStringLiteral("insert into maszyny (id, nazwa, symbol1) values (3, 'Stara', 'C3')"));
    sql(QStringLiteral("create exception E_LF_REFUSED 'odmowa'"));
    sql(QStringLiteral("create trigger T_LF_REFUSED for maszyny_lf before insert as begin "
                       "if (new.idm = 3) then exception E_LF_REFUSED; end"));
    // The sorted ids of an open dataset, empty when it is closed; fetchAll runs before rowCount is
    // read.
    const auto linked = [](tdb::DataSet& ds) {
        QList<int> out;
        if (!ds.isOpen())
            return out;
        ds.fetchAll();
        for (int row = 0; row < ds.rowCount(); ++row)
            out << ds.field(row, QStringLiteral("id")).asInt();
        std::sort(out.begin(), out.end());
        return out;
    };
    // Picks the machine idm in the machine register opened for selection, or cancels (0).
    const auto pick = [](int idm) {
        // The machine register is answered inside its own event loop; idm 0 cancels, any other id
        // is located and confirmed.
        answerNextModal(inItsOwnLoop([idm](QWidget* w) {
            auto* m = dynamic_cast<TMASZYNY*>(w);
            ASSERT_NE(m, nullptr) << w->metaObject()->className();
            if (idm == 0) {
                clickButton(QStringLiteral("Anuluj"))(w);
                return;
            }
            ASSERT_TRUE(m->DSA->LocateId(1, idm));
            clickButton(QStringLiteral("OK"))(w);
        }));
    };
    open(1, [&](TFORMY& r) {
        r.Timer1->stop();
        auto* page = r.findChild<QWidget*>(QStringLiteral("AdvTabSheet_maszyny"));
        ASSERT_NE(page, nullptr);
        const int at = r.AdvPageControl2->indexOf(page);
        EXPECT_EQ(r.AdvPageControl2->tabText(at), QStringLiteral("Maszyny"));
        EXPECT_EQ(r.AdvPageControl2->tabText(at - 1), QStringLiteral("Zdjęcia"));
        EXPECT_TRUE(r.XiButton_SmedEdit->isEnabled());
        EXPECT_TRUE(r.XiButton_SmedPrint->isEnabled());
        r.AdvPageControl2->setCurrentWidget(page);
        ASSERT_TRUE(r.DSA->LocateId(1, 2));
        ASSERT_TRUE(r.DSA->LocateId(1, 1));
        tdb::DataSet& machines = *r.DSA->A[3].DS;
        machines.close();
        // Text put in the editor before the reload must be cleared by it.
        r.RichEdit1->setPlainText(QStringLiteral("inna forma"));
        for (int tick = 1; tick <= 9; ++tick)
            r.Timer1Timer();
        ASSERT_TRUE(machines.isOpen());
        EXPECT_EQ(linked(machines), QList<int>());
        EXPECT_TRUE(r.RichEdit1->toPlainText().isEmpty());

        struct Case {
            const char* name;
            int idm;
            QStringList messages;
            QList<int> linked;
        };
        // In order: a cancel adds nothing, machine 1 is linked, linking it again is refused with a
        // message, then machine 2 is linked.
        const Case cases[] = {
            {"cancelled", 0, {}, {}},
            {"new", 1, {}, {1}},
            {"duplicate", 1, {QStringLiteral("Maszyna jest już na liście")}, {1}},
            {"second", 2, {}, {1, 2}},
        };
        for (const Case& c : cases) {
            msgs.texts.clear();
            pick(c.idm);
            if (!c.messages.isEmpty())
                answerNextModal(msgs.record());
            r.XiButton_AddM->click();
            EXPECT_EQ(msgs.texts, c.messages) << c.name;
            EXPECT_EQ(linked(machines), c.linked) << c.name;
        }
        EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_lf where idf = 1")), 2);

        msgs.texts.clear();
        // The trigger refuses machine 3, so a message appears and the list keeps 1 and 2.
        pick(3);
        answerNextModal(msgs.record());
        r.XiButton_AddM->click();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Nie udało się zapisać powiązania maszyny z formą")))
            << msgs.texts[0].toStdString();
        EXPECT_EQ(linked(machines), QList<int>({1, 2}));

        // Positions the machines dataset on machine 1 before removing that link.
        ASSERT_TRUE(r.DSA->LocateId(3, 1));
        r.XiButton_DelM->click();
        EXPECT_EQ(linked(machines), QList<int>({2}));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from maszyny_lf where idf = 1 and idm = 1")), 0);

    // The machine register lists the same pairs from the other side.
    for (const auto& [idm, moulds] : {std::pair{1, QList<int>()}, std::pair{2, QList<int>({1})}}) {
        bool ran = false;
        answerNextModal(inItsOwnLoop([&, idm = idm, moulds = moulds](QWidget* w) {
            auto* m = dynamic_cast<TMASZYNY*>(w);
            if (!m) {
                ADD_FAILURE() << "not the machine register: " << w->metaObject()->className();
                w->close();
                return;
            }
            ran = true;
            // The linked moulds dataset is loaded before it is read.
            m->GetData_IndeksF();
            EXPECT_EQ(m->DSA->ID(1), idm);
            EXPECT_EQ(linked(*m->DSA->A[3].DS), moulds) << idm;
            m->close();
        }));
        TD_FO->BazaMAszyn(idm);
        EXPECT_TRUE(ran) << idm;
    }
}

TEST_F(Formy, TwoWheelNotchesMoveSixRows)
{
    // Thirty more production moulds give the grid enough rows to scroll.
    for (int i = 10; i < 40; ++i)
        sql(QStringLiteral("insert into formy (id, nazwa, kod1, fp) values (%1, 'Forma %1', 'F%1', 1)").arg(i));
    open(0, [](TFORMY& r) {
        r.resize(1010, 710);
        static_cast<void>(QTest::qWaitForWindowExposed(&r));
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        ds.setCurrentRow(0);
        const auto wheel = [&r] {
            const QPointF at(40, 40);
            // An angle delta of -120 is one notch downward; two notches move six rows, from row 0
            // to row 6.
            QWheelEvent ev(at, r.XDBGrid1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(r.XDBGrid1->viewport(), &ev);
        };
        wheel();
        wheel();
        EXPECT_EQ(ds.currentRow(), 6);
    });
}

TEST_F(Formy, GetFormStandsOnTheMouldAndGivesTheChosenOneOrZero)
{
    struct Case {
        int fid;
        const char* button;
        int standsOn;   // 0: not positioned
        int result;
    };
    // fid 0 with Anuluj gives 0; fid 4 with OK stands on 4 and gives it; fid 2 with Anuluj stands
    // on 2 but still gives 0.
    for (const Case& c : {Case{0, "Anuluj", 0, 0}, Case{4, "OK", 4, 4}, Case{2, "Anuluj", 2, 0}}) {
        int stoodOn = -1;
        QString caption;
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* r = dynamic_cast<TFORMY*>(w);
            ASSERT_NE(r, nullptr);
            stoodOn = r->DSA->ID(1);
            caption = r->Label_mode_select->text();
            clickButton(QString::fromLatin1(c.button))(w);
        }));
        EXPECT_EQ(TD_FO->GetForm(c.fid), c.result) << c.fid;
        if (c.standsOn) {
            EXPECT_EQ(stoodOn, c.standsOn) << c.fid;
        }
        EXPECT_EQ(caption, QStringLiteral("Wybierz formę"));
        if (c.result) {
            // A chosen mould also leaves its name and code in OutText, as "name [code]".
            EXPECT_EQ(LorkanPlus->WF->L[1].OutText, QStringLiteral("Pokrywa kubka [P-4]"));
        }
    }
}

TEST_F(Formy, SearchFindsAMouldByNameThroughTheFindBoxWithTheWindowKey)
{
    open(1, [](TFORMY& r) {
        ASSERT_TRUE(r.XiButton_find->isEnabled());
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        ds.last();
        // The last row's name and id are taken and the dataset moved back to the first row, so the
        // find itself must move the register.
        const QString name = ds.field(ds.currentRow(), QStringLiteral("nazwa")).asString();
        const int id = ds.field(ds.currentRow(), QStringLiteral("id")).asInt();
        ds.first();
        QStringList columns;
        for (const TVDOFindColumn& c : r.DO_FORMY->FindColumns())
            columns << c.field.toLower();
        bool shown = false;
        answerNextModal([&](QWidget* w) {
            auto* b = qobject_cast<TLN_Filtry_Findbox1*>(w);
            ASSERT_NE(b, nullptr) << w->metaObject()->className();
            shown = true;
            // The find box is keyed to the register's window key.
            EXPECT_EQ(b->idx, r.WindowKey());
            EXPECT_EQ(b->ComboBox_kolumna->count(), columns.size());
            const int column = columns.indexOf(QStringLiteral("nazwa"));
            ASSERT_GE(column, 0) << columns.join(u',').toStdString();
            b->ComboBox_kolumna->setCurrentIndex(column);
            // The first search option is chosen and the case box ticked, with the phrase typed in
            // lower case.
            b->RadioButton_ow[0]->setChecked(true);
            b->CheckBox_case->setChecked(true);
            b->Edit_fraza->setText(name.toLower());
            b->XiButton_next->click();
            EXPECT_EQ(b->look(), TLN_Filtry_Findbox1::Found);
            b->XiButton_close->click();
        });
        r.XiButton_find->click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(r.DSA->ID(1), id);
    });
}

// The photo tab of the mould register on the program's photo database.
class FormyPhotos : public Formy {
protected:
    void SetUp() override
    {
        Formy::SetUp();
        // The photo store opens after the base set-up and closes before the base tear-down, in
        // reverse order.
        photos_.emplace(box().photoPath());
    }
    void TearDown() override
    {
        photos_.reset();
        Formy::TearDown();
    }
    static void showPhotoTab(TFORMY& r)
    {
        r.Timer1->stop();
        auto* page = r.findChild<QWidget*>(QStringLiteral("AdvTabSheet_foto"));
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(r.AdvPageControl2->tabText(r.AdvPageControl2->indexOf(page)), QStringLiteral("Zdjęcia"));
        r.AdvPageControl2->setCurrentWidget(page);
    }
    // Nine direct ticks: the count after which the register reloads following a move or change.
    static void debounce(TFORMY& r)
    {
        for (int tick = 1; tick <= 9; ++tick)
            r.Timer1Timer();
    }

    // Optional, so it can be opened in SetUp and dropped before Formy::TearDown.
    std::optional<PhotoStoreConnection> photos_;
};

TEST_F(FormyPhotos, AddedPhotoIsWrittenShownAfterTheDebounceViewedAndRemovedKeepingItsRow)
{
    open(1, [](TFORMY& r) {
        showPhotoTab(r);
        // Four slots, the second tied to column foto2.
        ASSERT_EQ(r.PhotoSlots.size(), 4);
        TPhotoSlot& slot = *r.PhotoSlots[1];
        EXPECT_TRUE(slot.add->isEnabled());
        addPhotoFromClipboard(slot);
        // count() returns the first column, here the stored photo's id.
        const int photo = count(QStringLiteral("select foto2 from formy where id = 1"));
        ASSERT_GT(photo, 0);
        // Only the column of the slot used is set.
        EXPECT_EQ(count(QStringLiteral("select foto1 + foto3 + foto4 from formy where id = 1")), 0);
        EXPECT_EQ(r.DSA->ID(1), 1);
        EXPECT_EQ(r.DSA->FBNI(1, QStringLiteral("foto2")), photo);

        // The image is cleared so the reload on the ninth tick shows again.
        slot.image->clear();
        for (int tick = 1; tick <= 8; ++tick)
            r.Timer1Timer();
        EXPECT_TRUE(slot.image->pixmap().isNull());
        r.Timer1Timer();
        EXPECT_FALSE(slot.image->pixmap().isNull());
        EXPECT_EQ(slot.image->property("Tag").toInt(), photo);
        EXPECT_EQ(slot.image->toolTip(), QStringLiteral("Kubek <1> [ K-1 ] "));
        EXPECT_TRUE(r.PhotoSlots[0]->image->pixmap().isNull());

        QString caption;
        QSize shown;
        answerNextModal([&](QWidget* w) {
            caption = w->windowTitle();
            if (auto* image = w->findChild<QLabel*>(QStringLiteral("Image1")))
                shown = image->pixmap().size();
            w->close();
        });
        QTest::mouseDClick(slot.image, Qt::LeftButton);
        EXPECT_EQ(caption, QStringLiteral("Kubek <1> [ K-1 ] "));
        // The form's crop lines start 6 pixels inside each edge.
        EXPECT_EQ(shown, QSize(148, 108));

        // "usuń": a "no" keeps the photo, a "yes" clears the column only.
        removeAnsweredNoThenYes(slot, [] { return count(QStringLiteral("select foto2 from formy where id = 1")); },
                                photo);
        // The photo store keeps its row; only the mould's column is cleared.
        EXPECT_EQ(photoStoreRows(), 1);
        debounce(r);
        EXPECT_TRUE(slot.image->pixmap().isNull());
        EXPECT_EQ(slot.image->property("Tag").toInt(), 0);
    });
}

TEST_F(FormyPhotos, CancelledLoadChangesNothing)
{
    open(1, [](TFORMY& r) {
        showPhotoTab(r);
        answerNextModal(clickButton(QStringLiteral("Anuluj")));
        r.PhotoSlots[0]->add->click();
        EXPECT_EQ(count(QStringLiteral("select foto1 from formy where id = 1")), 0);
        EXPECT_EQ(photoStoreRows(), 0);
    });
}

TEST_F(FormyPhotos, WithoutTheEditRightThePhotoButtonsAreOffAndRefuse)
{
    // A login with an empty right list sets noedit.
    loginUser(2, {});
    sql(QStringLiteral("update formy set foto1 = 5 where id = 1"));
    open(1, [](TFORMY& r) {
        showPhotoTab(r);
        ASSERT_TRUE(r.noedit);
        for (const TPhotoSlot* slot : r.PhotoSlots) {
            EXPECT_FALSE(slot->add->isEnabled());
            EXPECT_FALSE(slot->remove->isEnabled());
        }
        // The handlers refuse on their own: no form, no question.
        r.XiButton_fotoAddClick(r.PhotoSlots[0]->add);
        r.XiButton_fotoDeleteClick(r.PhotoSlots[0]->remove);
        // foto1 keeps the 5 set before the opening.
        EXPECT_EQ(count(QStringLiteral("select foto1 from formy where id = 1")), 5);
    });
}

} // namespace
