// The maintenance order editor on fresh embedded databases with the
// program's data module, opened through the navigation object and answered
// offscreen: subjects and the counter rule, the error lines, the rows it
// writes in both modes, a refused save, the checklist and its cancel, and the
// nearby orders.
#include "app/events/evwriter.h"
#include "app/maintenance/harmonogram_edit.h"
#include "app/maintenance/maintenance.h"
#include "app/maintenance/slownik_dcp.h"
#include "app/maintenance/slownik_dcp_edit.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_dictionary.h"
#include "framework/core/ln_usr.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "support/direct_open.h"
#include "support/event_register.h"
#include "support/modal_answer.h"
#include "support/register_grid.h"
#include "support/register_test.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QHeaderView>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace testsupport;

namespace {

// Renders the label's HTML through a QTextDocument so tags vanish and entities become characters
// again, so a message line such as "Odrzucone &lt;x&gt;" would compare as "Odrzucone <x>"; the
// error lines of one box come out separated by newlines, and trimming drops the blank edges.
QString plain(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    // The error icon of each line is an object character.
    return doc.toPlainText().remove(QStringLiteral("\uFFFC ")).trimmed();
}

// Tmytime::Now is a day count with the time of day as its fraction, so flooring keeps only the
// date: 45352.7 becomes 45352, which is what a date field set without a time holds.
double today() { return std::floor(Tmytime::Now()); }

// Each test gets the Fixture rows and drives the editor only through its public widgets and
// datasets, answering every modal box in advance.
class OrderEditor : public RegisterTest {
protected:
    // Registers the maintenance module with TD_FO once for the suite, before any test opens
    // THARMONOGRAM_EDIT by name through OpenDirect.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    // Mould 5, with countmode 0, is the one whose counter (120000) the editor accepts; mould 6,
    // with countmode 2, is refused for the counter rule. Machine 3 carries mould 5 in formaz,
    // which gives the machine column of the nearby orders. Dictionary row 71 is the mould group,
    // and checklist entries 1 and 2 both belong to dictionary row 61.
    QList<QStringList> Fixture() const override
    {
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, counter, countmode) values (5, 'Kubek', 'K-7', 120000, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, counter, countmode) values (6, 'Miska', 'M-1', 800, 2)"),
            QStringLiteral("insert into maszyny (id, nazwa, symbol1, formaz) values (3, 'Wtryskarka', 'W-3', 5)"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (71, 1, 'G', 'Kubki')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (61, 16, 'S', 'Smarowanie')"),
            QStringLiteral("insert into slownik_dcp (id, nazwa, id_w, uwagi) values (1, 'Zmierz luz', 61, 'a')"),
            QStringLiteral("insert into slownik_dcp (id, nazwa, id_w, uwagi) values (2, 'Asmaruj', 61, 'b')"),
        }};
    }

    // Opens the editor in mode 0 (id 0) or 1; work runs on the shown editor,
    // which is then cancelled if still open. The editor's idd_out.
    static int open(int id, const std::function<void(THARMONOGRAM_EDIT*)>& work)
    {
        // The answer is queued before OpenDirect because the editor is shown modally and the call
        // only returns once it has closed, so the work must run inside that answer.
        answerNextModal(editorAnswer(work));
        TFoPreset p;
        // Any nonzero id selects mode 1, the edit of that order; for a new order ids still carries
        // the single 0.
        p.mode = id ? 1 : 0;
        p.ids = {id};
        TFoResult r;
        TD_FO->OpenDirect(QStringLiteral("THARMONOGRAM_EDIT"), p, &r);
        // The tests read 0 here after a cancel, a refused save or a refused opening, and the
        // order's id after a save.
        return r.id_out;
    }
    static void setMould(THARMONOGRAM_EDIT* e, int id)
    {
        // Only ids 5 and 6 have their own text, matching the "name [ code ]" form; any other id
        // gets mould 6's text but keeps its own Tag, which is what the editor reads. CountTest
        // then re-evaluates the counter rule for that Tag.
        e->MultiEdit2->setVString(id == 5 ? QStringLiteral("Kubek [ K-7 ]") : QStringLiteral("Miska [ M-1 ]"));
        e->MultiEdit2->Tag = id;
        e->CountTest();
    }
    // Button 0 is the mould subject, 1 the mould group and 2 a general order, as the case table of
    // the first test shows by which fields each one enables.
    static void setSubject(THARMONOGRAM_EDIT* e, int k) { e->rg2Buttons->button(k)->click(); }
    static void setStatus(THARMONOGRAM_EDIT* e, int k) { e->rg1Buttons->button(k)->click(); }
    // Returns "no box" when no modal appears at all and "?" when the box has no HTMLabel1;
    // otherwise the box's lines in plain text, after which OK dismisses the box.
    static QString okShowsBox(THARMONOGRAM_EDIT* e)
    {
        QString shown = QStringLiteral("no box");
        answerNextModal([&shown](QWidget* w) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
            shown = label ? plain(label->text()) : QStringLiteral("?");
            clickButton(QStringLiteral("OK"))(w);
        });
        e->XiButton1->click();
        return shown;
    }
    // Dataset 1 of the editor's DSA holds the checklist rows; fetchAll loads every row before
    // rowCount is read. Each entry is "name/status text", in the dataset's own order, which the
    // tests expect to be alphabetical by name.
    static QStringList checklist(THARMONOGRAM_EDIT* e)
    {
        QStringList out;
        tdb::DataSet& ds = *e->DSA->A[1].DS;
        ds.fetchAll();
        for (int r = 0; r < ds.rowCount(); ++r)
            out << ds.field(r, QStringLiteral("nazwa")).asString() + u'/' + ds.displayText(r, ds.fieldIndex("sStatus"));
        return out;
    }
};

TEST_F(OrderEditor, SubjectsEnableTheirFieldsAndTheCounterRuleOnlyForAUsableMould)
{
    // One new order per case: the subject chosen, then an optional mould Tag, then the expected
    // enabled fields and counter panel.
    struct Case {
        const char* name;
        int subject;
        int mould;   // 0 none
        bool mouldOn, groupOn, counterOn;
        const char* panel;
        int panelTag;
    };
    const Case cases[] = {
        {"mouldCounting", 0, 5, true, false, true, " Licznik: 120000", 1},
        {"mouldNotCounting", 0, 6, true, false, true, " Licznik nie może być użyty", 0},
        {"noMould", 0, 0, true, false, true, " Licznik nie może być użyty", 0},
        {"unknownMould", 0, 99, true, false, true, " Licznik nie może być użyty", 0},
        {"group", 1, 0, false, true, false, " Licznik nie może być użyty", 0},
        {"general", 2, 0, false, false, false, " Licznik nie może być użyty", 0},
    };
    for (const Case& c : cases) {
        // The group is filled first in every case so that the check on MultiEdit3->Tag shows it is
        // kept only by subject 1 and reset to 0 by the others.
        open(0, [&c](THARMONOGRAM_EDIT* e) {
            EXPECT_EQ(e->pg1->tabText(e->pg1->currentIndex()), "Lista czynności") << c.name;
            e->MultiEdit3->setVString(QStringLiteral("Kubki"));
            e->MultiEdit3->Tag = 71;
            setSubject(e, c.subject);
            // A mould of 0 leaves the new editor's Tag untouched; 99 matches no row in formy, so
            // it counts as no usable mould just like mould 6.
            if (c.mould)
                e->MultiEdit2->Tag = c.mould;
            e->CountTest();
            EXPECT_EQ(e->MultiEdit2->isEnabled(), c.mouldOn) << c.name;
            EXPECT_EQ(e->MultiEdit3->isEnabled(), c.groupOn) << c.name;
            EXPECT_EQ(e->MultiEdit4->isEnabled(), c.counterOn) << c.name;
            EXPECT_EQ(e->XiButton13->isEnabled(), c.counterOn) << c.name;
            EXPECT_EQ(e->Panel6->text(), c.panel) << c.name;
            EXPECT_EQ(e->Panel6->property("Tag").toInt(), c.panelTag) << c.name;
            EXPECT_EQ(e->MultiEdit3->Tag, c.subject == 1 ? 71 : 0) << c.name;
            // Only a usable mould loads the counter: Tag 1 on the panel goes with e->counter =
            // 120000, every other case with 0.
            EXPECT_EQ(e->counter, c.panelTag ? 120000 : 0) << c.name;
        });
    }
}

// The answer is added to the mould's counter rather than to the field: after OK with 5000 the
// field reads 125000 = 120000 + 5000, not 7 + 5000, while "Anuluj" leaves the 7 unchanged.
TEST_F(OrderEditor, PlusAddsTheAnswerToTheMouldsCounterAndACancelKeepsTheField)
{
    open(0, [](THARMONOGRAM_EDIT* e) {
        setMould(e, 5);
        e->MultiEdit4->setVInt(7);
        answerNextModal(clickButton(QStringLiteral("Anuluj")));
        e->XiButton13->click();
        EXPECT_EQ(e->MultiEdit4->vInt(), 7);
        answerNextModal([](QWidget* w) {
            // The first visible, editable line edit of the input box takes the number; selectAll
            // makes the typed text replace any preset value instead of being appended to it.
            for (auto* l : w->findChildren<QLineEdit*>())
                if (l->isVisible() && !l->isReadOnly()) {
                    l->selectAll();
                    QTest::keyClicks(l, QStringLiteral("5000"));
                    break;
                }
            clickButton(QStringLiteral("OK"))(w);
        });
        e->XiButton13->click();
        EXPECT_EQ(e->MultiEdit4->vInt(), 125000);
    });
}

TEST_F(OrderEditor, ErrorLinesComeAloneOrTogetherAndNothingIsSaved)
{
    struct Case {
        const char* name;
        std::function<void(THARMONOGRAM_EDIT*)> input;
        const char* lines;
    };
    const auto named = [](THARMONOGRAM_EDIT* e) { e->MultiEdit1->setVString(QStringLiteral("Przegląd")); };
    // Each single case fills in everything except the one thing it names, so exactly one line
    // appears; "named" gives the order a name for the cases that need one.
    const Case cases[] = {
        {"noMould", [&](THARMONOGRAM_EDIT* e) { named(e); }, "Nie wybrano obiektu"},
        {"noGroup", [&](THARMONOGRAM_EDIT* e) { named(e); setSubject(e, 1); }, "Nie wybrano grupy (indeksu) form"},
        {"noName", [](THARMONOGRAM_EDIT* e) { setMould(e, 5); }, "Nie podano nazwy zlecenia"},
        {"counterRuleUnusable", [&](THARMONOGRAM_EDIT* e) { named(e); setMould(e, 6); e->MultiEdit10->setVBool(true); },
         "Wybrano niepoprawnie obsługę licznika w/g licznika"},
        {"companyWithoutName", [&](THARMONOGRAM_EDIT* e) { named(e); setMould(e, 5); e->MultiEdit12->setVBool(true); },
         "Wybrano firmę zewnętrzną ale jej nie określono"},
        {"allInOrder",
         [](THARMONOGRAM_EDIT* e) {
             // With nothing else set, the subject stays the mould, so the group line is absent and
             // four lines come in the fixed order listed below.
             e->MultiEdit10->setVBool(true);
             e->MultiEdit12->setVBool(true);
         },
         "Nie wybrano obiektu\nNie podano nazwy zlecenia\nWybrano niepoprawnie obsługę licznika w/g licznika\n"
         "Wybrano firmę zewnętrzną ale jej nie określono"},
    };
    for (const Case& c : cases) {
        const int out = open(0, [&c](THARMONOGRAM_EDIT* e) {
            c.input(e);
            // OK only dismisses the box; the editor must still be open, so a failed check never
            // closes it.
            EXPECT_EQ(okShowsBox(e), QString::fromUtf8(c.lines)) << c.name;
            EXPECT_TRUE(e->isVisible()) << c.name;
        });
        // The helper then cancels the still open editor, so id_out stays 0.
        EXPECT_EQ(out, 0) << c.name;
    }
    // None of the six cases wrote a row: the checks run before anything reaches ev.
    EXPECT_EQ(count("select count(*) from ev"), 0);
    // A general order needs no object.
    const int id = open(0, [](THARMONOGRAM_EDIT* e) {
        setSubject(e, 2);
        e->MultiEdit1->setVString(QStringLiteral("Sprzątanie"));
        e->XiButton1->click();
    });
    // With a name and subject 2 the save succeeds without a mould, closes the editor and reports
    // the order's id.
    EXPECT_GT(id, 0);
}

TEST_F(OrderEditor, TheWrittenRowFollowsModeSubjectAndStatus)
{
    // A new order keeps the id drawn at the activation.
    int drawn = 0;
    const int id = open(0, [&drawn](THARMONOGRAM_EDIT* e) {
        // The id is read while the editor is open and must equal the id the save reports.
        drawn = e->idd;
        EXPECT_EQ(e->Label22->text(), "Dodaj zlecenie");
        EXPECT_EQ(e->MultiEdit6->vDate(), today());
        // The order is credited to the logged in user, whose id appears again in id_pw of the
        // written row.
        EXPECT_EQ(e->MultiEdit5->Tag, LorkanPlus->USR->CU.id);
        // Yes/no boxes start at "Nie", numbers at 0.
        for (TMultiEdit* m : {e->MultiEdit10, e->MultiEdit12, e->MultiEdit7})
            EXPECT_EQ(m->edit()->text(), "Nie") << m->objectName().toStdString();
        EXPECT_EQ(e->MultiEdit4->edit()->text(), "0");
        // The float fields show two decimals, with either a point or a comma as separator.
        for (TMultiEdit* m : {e->MultiEdit8, e->MultiEdit14, e->MultiEdit15, e->MultiEdit16})
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^0[.,]00$")).match(m->edit()->text()).hasMatch())
                << m->objectName().toStdString() << " " << m->edit()->text().toStdString();
        setMould(e, 5);
        e->MultiEdit1->setVString(QStringLiteral("Przegląd <roczny>"));
        // Item index 2 is written as p_prior 2.
        e->HTMLComboBox1->setItemIndex(2);
        e->MultiEdit10->setVBool(true);
        e->MultiEdit4->setVInt(130000);
        e->MultiEdit7->setVBool(true);
        e->MultiEdit8->setVFloat(1.5);
        e->AdvMemo1->setPlainText(QStringLiteral("opis"));
        e->XiButton1->click();
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(id, drawn);
    // The counter value 130000, the downtime 1.5, the memo text and the two yes boxes (1 each)
    // reach the row as entered, id_m holds the mould and p_idi 0 since no group is chosen; the
    // name keeps its angle brackets unescaped.
    EXPECT_EQ(row(QStringLiteral("select mode, id_m, p_podmiot, p_idi, p_status, ok, gorder, p_prior, p_cm, p_count,"
                                 " p_wz, pdowntime, e_typ, a_kod, a_waga, id_pw, txt1, name from ev where id = %1")
                      .arg(id)),
              QStringList({"7", "5", "0", "0", "0", "0", "5", "2", "1", "130000", "1", "1.5", "-1", "NULL", "NULL",
                           QString::number(LorkanPlus->USR->CU.id), "opis", "Przegląd <roczny>"}));
    // A barcode is generated for the new row; only its presence is checked.
    EXPECT_NE(row(QStringLiteral("select barcode from ev where id = %1").arg(id)).value(0), "");

    // Edited: finished with an end date on a group.
    const double end = today() - 1;
    // Reopening with the saved id loads the name, the mould and the counter back into the fields.
    const int again = open(id, [end](THARMONOGRAM_EDIT* e) {
        EXPECT_EQ(e->Label22->text(), "Edytuj zlecenie");
        EXPECT_EQ(e->MultiEdit1->vString(), "Przegląd <roczny>");
        EXPECT_EQ(e->MultiEdit2->Tag, 5);
        EXPECT_EQ(e->MultiEdit4->vInt(), 130000);
        setSubject(e, 1);
        e->MultiEdit3->setVString(QStringLiteral("Kubki"));
        e->MultiEdit3->Tag = 71;
        // Leaving it on for a group would raise the counter rule error line and block the save.
        e->MultiEdit10->setVBool(false);   // the counter rule is for moulds only
        setStatus(e, 2);
        e->MultiEdit9->setVDate(end);
        e->XiButton1->click();
    });
    EXPECT_EQ(again, id);
    // After the switch to the group the row holds id_m 0, p_podmiot 1, p_idi 71 and, with status
    // 2, ok 1.
    const QStringList r = row(QStringLiteral("select id_m, p_podmiot, p_idi, p_status, ok, gorder, glabel from ev where id = %1").arg(id));
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r.mid(0, 6), QStringList({"0", "1", "71", "2", "1", "40"}));
    // The label written for a finished order carries "CZ: " and the end date in Tmytime::DateText
    // form.
    EXPECT_TRUE(r[6].contains("CZ: ")) << r[6].toStdString();
    EXPECT_TRUE(r[6].contains(Tmytime::DateText(end))) << r[6].toStdString();
    // Still one row, so an edit updates the order in place rather than inserting a copy.
    EXPECT_EQ(count("select count(*) from ev"), 1);
}

TEST_F(OrderEditor, ARefusedSaveIsToldAndTheEditorStaysOpen)
{
    // The trigger refuses every insert into ev, so whatever the editor sends, the save fails in
    // the database.
    box().runOnMain({
        QStringLiteral("create exception e_zle 'Zapis odrzucony'"),
        QStringLiteral("create trigger ev_test for ev before insert as begin exception e_zle; end"),
    });
    const int out = open(0, [](THARMONOGRAM_EDIT* e) {
        setSubject(e, 2);
        e->MultiEdit1->setVString(QStringLiteral("Ogólne"));
        QStringList seen;
        // The single box shows both the editor's own text and the database's exception message,
        // and the editor stays open for another try.
        answerNextModal(recordTexts(&seen));
        e->XiButton1->click();
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains("Nie udało się zapisać rekordu")) << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains("Zapis odrzucony")) << seen[0].toStdString();
        EXPECT_TRUE(e->isVisible());
    });
    EXPECT_EQ(out, 0);
    EXPECT_EQ(count("select count(*) from ev"), 0);
}

TEST_F(OrderEditor, AnOrderThatCannotBeReadClosesAsCancelled)
{
    // No order 4242 exists, so opening it in mode 1 shows one message and the editor closes as if
    // cancelled.
    const QStringList seen = refusedOpening(QStringLiteral("THARMONOGRAM_EDIT"), 1, {4242});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("Nie znaleziono zlecenia nr 4242")) << seen[0].toStdString();
}

TEST_F(OrderEditor, TheChecklistIsEditedAtOnceAndGoesWithACancelledNewOrder)
{
    // Set for this test only and reset at its end.
    LorkanPlus->DIC->S.master_edit = true;
    int idd = 0;
    open(0, [&idd](THARMONOGRAM_EDIT* e) {
        idd = e->idd;
        // From the dictionary, both picked; the list shows them by name.
        answerNextModal(inItsOwnLoop([](QWidget* w) {
            auto* f = qobject_cast<TSLOWNIK_DCP*>(w);
            ASSERT_TRUE(f);
            for (int id : {1, 2}) {
                ASSERT_TRUE(f->DSA->LocateId(1, id));
                doubleClickCell(*f, "m");
            }
            f->XiButton_yes->click();
        }));
        e->XiButton3->click();
        // new_dp reports that checklist rows were written for an order not yet saved; they are
        // stored under e->idd at once, as the count further down shows.
        EXPECT_TRUE(e->new_dp);
        EXPECT_EQ(checklist(e), QStringList({"Asmaruj/Zaplanowane", "Zmierz luz/Zaplanowane"}));

        // One by one: the new row is current, though another order's row,
        // added meanwhile, has a higher id.
        box().runOnMain({QStringLiteral(
            "create trigger ev_dp_meanwhile for ev_dp after insert as begin "
            "if (new.nazwa = 'Bzyk') then insert into ev_dp (id_ev, nazwa, status) values (-1, 'Cudza', 0); end")});
        answerNextModal([](QWidget* w) {
            auto* d = qobject_cast<TSLOWNIK_DCP_EDIT*>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->Label4->text(), "Dodaj czynność dla przeglądów (czynności) okresowych");
            d->setFields({QStringLiteral("Bzyk"), 61, QStringLiteral("Smarowanie"), QString()});
            d->XiButton1->click();
        });
        e->XiButton5->click();
        EXPECT_EQ(e->DSA->FBN(1, QStringLiteral("nazwa")), "Bzyk");
        // count returns the query's single value, here the foreign row's id, which must exceed the
        // current row's id.
        EXPECT_GT(count(QStringLiteral("select id from ev_dp where id_ev = -1")), e->DSA->ID(1));
        // Removed so that the final count of all checklist rows is not upset by the foreign row.
        box().runOnMain({QStringLiteral("delete from ev_dp where id_ev = -1")});
        e->XiButton7->click();   // "Zrealizowane"
        EXPECT_EQ(e->DSA->FBN(1, QStringLiteral("nazwa")), "Bzyk");
        EXPECT_EQ(checklist(e), QStringList({"Asmaruj/Zaplanowane", "Bzyk/Zrealizowane", "Zmierz luz/Zaplanowane"}));
        // The editor fits a 1366 x 768 screen and its status column its longest status.
        EXPECT_LE(e->width(), 1366);
        EXPECT_LE(e->height(), 768);
        // The status column is wider than each of the three status texts plus five pixels, so none
        // of them is cut off.
        const int status = e->XDBGrid_c->horizontalHeader()->sectionSize(e->XDBGrid_c->columnIndex("sstatus"));
        for (const char* t : {"Zrealizowane", "Zaplanowane", "Anulowane"})
            EXPECT_GT(status, e->XDBGrid_c->fontMetrics().horizontalAdvance(QString::fromUtf8(t)) + 5) << t;
        answerNextModal([](QWidget* w) {
            auto* d = qobject_cast<TSLOWNIK_DCP_EDIT*>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->fields().nazwa, "Bzyk");
            d->setFields({QStringLiteral("Bzyk 2"), 61, QStringLiteral("Smarowanie"), QString()});
            d->XiButton1->click();
        });
        // XiButton11 edits the current row, the dialog showing its stored name first.
        e->XiButton11->click();
        EXPECT_EQ(e->DSA->FBN(1, QStringLiteral("nazwa")), "Bzyk 2");
        answerNextModal(clickButton(QStringLiteral("Tak")));
        // XiButton4, confirmed with "Tak", deletes only the current row; XiButton9 then marks
        // every remaining row done.
        e->XiButton4->click();
        EXPECT_EQ(checklist(e), QStringList({"Asmaruj/Zaplanowane", "Zmierz luz/Zaplanowane"}));
        e->XiButton9->click();
        EXPECT_EQ(checklist(e), QStringList({"Asmaruj/Zrealizowane", "Zmierz luz/Zrealizowane"}));
        EXPECT_EQ(count(QStringLiteral("select count(*) from ev_dp where id_ev = %1").arg(e->idd)), 2);
    });
    ASSERT_GT(idd, 0);
    // Cancelling the new order took its checklist rows with it, leaving none anywhere in ev_dp.
    EXPECT_EQ(count("select count(*) from ev_dp"), 0);

    // An edited order keeps its checklist on "Anuluj"; "wszystkie" empties it.
    const int id = open(0, [](THARMONOGRAM_EDIT* e) {
        setSubject(e, 2);
        e->MultiEdit1->setVString(QStringLiteral("Ogólne"));
        e->XiButton1->click();
    });
    // A row written directly, as if added in an earlier session of this order.
    box().runOnMain({QStringLiteral("insert into ev_dp (id_ev, nazwa, status) values (%1, 'Stara', 0)").arg(id)});
    open(id, [](THARMONOGRAM_EDIT* e) {
        EXPECT_EQ(checklist(e), QStringList({"Stara/Zaplanowane"}));
        answerNextModal([](QWidget* w) {
            qobject_cast<TSLOWNIK_DCP_EDIT*>(w)->setFields({QStringLiteral("Nowa"), 61, QStringLiteral("S"), QString()});
            qobject_cast<TSLOWNIK_DCP_EDIT*>(w)->XiButton1->click();
        });
        e->XiButton5->click();
    });
    // The row added before "Anuluj" stays, so an existing order's checklist changes are not rolled
    // back by a cancel.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev_dp where id_ev = %1").arg(id)), 2);
    open(id, [](THARMONOGRAM_EDIT* e) {
        answerNextModal(clickButton(QStringLiteral("Tak")));
        // XiButton12, confirmed with "Tak", deletes every row of the checklist, and the deletion
        // too outlasts the cancel that follows.
        e->XiButton12->click();
        EXPECT_TRUE(checklist(e).isEmpty());
    });
    EXPECT_EQ(count("select count(*) from ev_dp"), 0);
    LorkanPlus->DIC->S.master_edit = false;
}

TEST_F(OrderEditor, AFailedChecklistWriteIsToldAndTheOtherRowsStay)
{
    // Inserts of "Zmierz luz" and updates to status 2 are refused, so one of the two picked
    // entries fails and the "Anulowane" change fails.
    box().runOnMain({
        QStringLiteral("create exception e_zle 'Odrzucone <x>'"),
        QStringLiteral("create trigger ev_dp_test_i for ev_dp before insert as begin "
                       "if (new.nazwa = 'Zmierz luz') then exception e_zle; end"),
        QStringLiteral("create trigger ev_dp_test_u for ev_dp before update as begin "
                       "if (new.status = 2) then exception e_zle; end"),
    });
    LorkanPlus->DIC->S.master_edit = true;
    open(0, [](THARMONOGRAM_EDIT* e) {
        // Both picked, one copy refused: the other is added, one message.
        QStringList seen;
        answerNextModal(inItsOwnLoop([](QWidget* w) {
            auto* f = qobject_cast<TSLOWNIK_DCP*>(w);
            ASSERT_TRUE(f);
            for (int id : {1, 2}) {
                ASSERT_TRUE(f->DSA->LocateId(1, id));
                doubleClickCell(*f, "m");
            }
            f->XiButton_yes->click();
        }));
        answerNextModal(recordTexts(&seen));
        e->XiButton3->click();
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains("Nie udało się dodać wszystkich czynności")) << seen[0].toStdString();
        // The database message arrives escaped inside the HTML box, so the collected text holds
        // the entities, not the brackets.
        EXPECT_TRUE(seen[0].contains("Odrzucone &lt;x&gt;")) << seen[0].toStdString();
        EXPECT_EQ(checklist(e), QStringList({"Asmaruj/Zaplanowane"}));

        // A refused status change: told, the row keeps its status.
        seen.clear();
        answerNextModal(recordTexts(&seen));
        e->XiButton8->click();   // "Anulowane"
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains("Nie udało się zapisać listy czynności")) << seen[0].toStdString();
        EXPECT_EQ(checklist(e), QStringList({"Asmaruj/Zaplanowane"}));
        // Every queued answer was used, so exactly the expected boxes appeared and no extra one
        // waits.
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
    LorkanPlus->DIC->S.master_edit = false;
}

// Another workstation changes or deletes a checklist row while the order is
// open: an edit writes only what it changed, and a row changed on the same
// column or gone is told, never overwritten nor counted as saved.
TEST_F(OrderEditor, AChecklistRowMeetsAnotherWorkstationsChangeOrDelete)
{
    LorkanPlus->DIC->S.master_edit = true;
    // A general order is saved first so the cases have an existing order whose checklist row they
    // can reset.
    const int id = open(0, [](THARMONOGRAM_EDIT* e) {
        setSubject(e, 2);
        e->MultiEdit1->setVString(QStringLiteral("Ogólne"));
        e->XiButton1->click();
    });
    struct Case {
        const char* name;
        const char* meanwhile;   // %1 the row
        bool status;             // "Zrealizowane" instead of an edit of the name
        const char* refusal;     // nullptr: written
        const char* after;       // nazwa/uwagi/status, or "none"
    };
    const Case cases[] = {
        {"the remark there, the name here", "update ev_dp set uwagi = 'obca' where id = %1", false, nullptr,
         "Nowa/obca/0"},
        {"the name on both sides", "update ev_dp set nazwa = 'Obca' where id = %1", false,
         "Rekord został zmieniony przez innego użytkownika.", "Obca//0"},
        {"the row deleted before an edit", "delete from ev_dp where id = %1", false,
         "Rekord został usunięty przez innego użytkownika", "none"},
        {"the status there", "update ev_dp set status = 2 where id = %1", true,
         "Rekord został zmieniony przez innego użytkownika.", "Stara//2"},
        {"the row deleted before a status", "delete from ev_dp where id = %1", true,
         "Rekord został usunięty przez innego użytkownika", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from one fresh row with an empty remark and status 0.
        box().runOnMain({QStringLiteral("delete from ev_dp"),
                         QStringLiteral("insert into ev_dp (id_ev, nazwa, id_w, uwagi, status) values (%1, 'Stara', 61, '', 0)")
                             .arg(id)});
        // With one row for the order, count returns that row's id.
        const int dp = count(QStringLiteral("select id from ev_dp where id_ev = %1").arg(id));
        QStringList seen;
        QString retyped;
        open(id, [&](THARMONOGRAM_EDIT* e) {
            // The row must be current, since XiButton7 and XiButton11 act on the current row.
            ASSERT_TRUE(e->DSA->LocateId(1, dp));
            const QString meanwhile = QString::fromUtf8(c.meanwhile).arg(dp);
            if (c.status) {
                // For a status change the other workstation acts before the click; for an edit it
                // acts inside the dialog, after the editor has read the row but before OK.
                box().runOnMain({meanwhile});
                if (c.refusal)
                    answerNextModal(recordTexts(&seen));
                e->XiButton7->click();
                return;
            }
            answerNextModal([&](QWidget* w) {
                auto* d = qobject_cast<TSLOWNIK_DCP_EDIT*>(w);
                ASSERT_TRUE(d);
                box().runOnMain({meanwhile});
                // Only the name changes here, so a remark changed elsewhere merges in
                // ("Nowa/obca/0") while a name changed on both sides is refused.
                TDcpFields f = d->fields();
                f.nazwa = QStringLiteral("Nowa");
                d->setFields(f);
                d->XiButton1->click();
            });
            if (c.refusal) {
                answerNextModal(recordTexts(&seen));
                // The dialog opens again with what was typed.
                answerNextModal([&retyped](QWidget* w) {
                    auto* d = qobject_cast<TSLOWNIK_DCP_EDIT*>(w);
                    ASSERT_TRUE(d);
                    retyped = d->fields().nazwa;
                    d->XiButton2->click();
                });
            }
            e->XiButton11->click();
            EXPECT_EQ(pendingModalAnswers(), 0);
        });
        // No box at all when the write goes through.
        ASSERT_EQ(seen.size(), c.refusal ? 1 : 0);
        if (c.refusal) {
            EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.refusal))) << seen[0].toStdString();
            if (!c.status) {
                EXPECT_EQ(retyped, QStringLiteral("Nowa"));
            }
        }
        // coalesce lets a NULL remark compare as empty; an empty result means the row is gone and
        // reads as "none".
        const QStringList stored = row(
            QStringLiteral("select nazwa, coalesce(uwagi, ''), status from ev_dp where id = %1").arg(dp));
        EXPECT_EQ(stored.isEmpty() ? QStringLiteral("none") : stored.join(u'/'), QString::fromUtf8(c.after));
    }
    LorkanPlus->DIC->S.master_edit = false;
}

TEST_F(OrderEditor, ANewOrderWhoseNumberCannotBeDrawnClosesAsCancelled)
{
    // The generator gives no usable number.
    box().runOnMain({QStringLiteral("alter sequence GEN_EV_ID restart with -10")});
    // Opening a new order with no ids fails on the number, shows one message, and writes nothing
    // to ev.
    const QStringList seen = refusedOpening(QStringLiteral("THARMONOGRAM_EDIT"), 0, {});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("Nie udało się pobrać numeru nowego zlecenia (GEN_EV_ID).")) << seen[0].toStdString();
    EXPECT_EQ(count("select count(*) from ev"), 0);
}

TEST_F(OrderEditor, NearbyOrdersArePlannedOrdersWithinFiveDaysOtherThanItself)
{
    const QDate t = QDate::fromJulianDay(qint64(today()) + 2415019);   // day count to date
    // Gives the ISO date a number of days away from today, in the form timea accepts.
    const auto at = [&t](int days) { return t.addDays(days).toString(QStringLiteral("yyyy-MM-dd")); };
    // Only 90 and 91 fit: planned, mode 7, within five days either side. 92 lies six days off, 93
    // has status 1, 94 has mode 8, and 95 is the opened order itself.
    box().runOnMain({
        QStringLiteral("insert into ev (id, mode, p_status, p_podmiot, id_m, name, timea) values (90, 7, 0, 0, 5, 'Blisko', '%1')").arg(at(5)),
        QStringLiteral("insert into ev (id, mode, p_status, p_podmiot, id_m, name, timea) values (91, 7, 0, 2, 0, 'Ogólne', '%1')").arg(at(-5)),
        QStringLiteral("insert into ev (id, mode, p_status, id_m, name, timea) values (92, 7, 0, 5, 'Daleko', '%1')").arg(at(6)),
        QStringLiteral("insert into ev (id, mode, p_status, id_m, name, timea) values (93, 7, 1, 5, 'Zrobione', '%1')").arg(at(1)),
        QStringLiteral("insert into ev (id, mode, p_status, id_m, name, timea) values (94, 8, 0, 5, 'Formalne', '%1')").arg(at(1)),
        QStringLiteral("insert into ev (id, mode, p_status, p_podmiot, id_m, name, timea) values (95, 7, 0, 2, 0, 'Ja', '%1')").arg(at(0)),
    });
    // Guards the conversion: if today's text and at(0) differed, the window checks would test the
    // wrong dates.
    ASSERT_EQ(Tmytime::DateText(today()), at(0));
    open(95, [](THARMONOGRAM_EDIT* e) {
        // Dataset 2 holds the nearby orders; "maszyna" names the machine carrying the order's
        // mould, empty for a general order.
        tdb::DataSet& ds = *e->DSA->A[2].DS;
        ds.fetchAll();
        QStringList got;
        for (int r = 0; r < ds.rowCount(); ++r)
            got << ds.field(r, QStringLiteral("name")).asString() + u'|' + ds.field(r, QStringLiteral("maszyna")).asString();
        got.sort();
        EXPECT_EQ(got, QStringList({"Blisko|Wtryskarka [ W-3 ]", "Ogólne|"}));
        EXPECT_TRUE(e->Panel4->text().startsWith(" Zaplanowane zlecenia +/- 5 dni od ustalonej daty: "));
        // A new planned date reads them again.
        e->MultiEdit6->setVDate(e->MultiEdit6->vDate() + 6);
        ds.fetchAll();
        QStringList later;
        for (int r = 0; r < ds.rowCount(); ++r)
            later << ds.field(r, QStringLiteral("name")).asString();
        later.sort();
        EXPECT_EQ(later, QStringList({"Blisko", "Daleko"}));
    });
}

} // namespace
