// The schedule register, its formal activity editor and the confirmation
// dialog on fresh embedded databases with the program's data module, opened
// through the navigation object and answered offscreen: the query's filters,
// the calculated columns, rights per action, copies, the confirmation, the
// alarm range, the bar-code search, the list's columns and selection.
#include "app/events/evwriter.h"
#include "app/maintenance/harmonogram.h"
#include "app/maintenance/harmonogram_edit.h"
#include "app/maintenance/harmonogram_edit_b.h"
#include "app/maintenance/historia_potwierdzenie.h"
#include "app/maintenance/maintenance.h"
#include "app/parts/czesci_rozchod.h"
#include "app/parts/mmail_edit.h"
#include "app/parts/parts.h"
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/utd_tools.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/ini/meminifile.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "support/barcode_scan.h"
#include "support/direct_open.h"
#include "support/event_register.h"
#include "support/modal_answer.h"
#include "support/register_grid.h"
#include "support/register_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace testsupport;

namespace {

// Program time value of a local date at a whole hour, with minutes and seconds zero. A date given
// alone (hour 0) compares equal to the floor of a value that has an hour, as the confirmation test
// does with kNow.
double at(int y, int m, int d, int h = 0) { return Tmytime::FromQDateTime(QDateTime(QDate(y, m, d), QTime(h, 0))); }

// The present of every test: 2026-03-11 15:00.
const double kNow = at(2026, 3, 11, 15);

// Reduces a label's HTML to trimmed plain text, so message texts can be compared without their
// markup.
QString plain(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().trimmed();
}

// The register on a fresh embedded database built from Fixture, with the data module of the
// program.
class Schedule : public RegisterTest {
protected:
    // The parts module is registered too, because the issue dialog and the message editor come
    // from it.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule, PartsModule}); }

    // The ev helper splits more at '|'. The part before it extends the column list after barcode;
    // the part after extends the value list. For example, ", p_prior|, 1" adds column p_prior with
    // value 1. Each row's barcode is Ean13Create of its id, and its name is "Zlecenie <id>".
    QList<QStringList> Fixture() const override
    {
        // Rows 10..17 of the schedule and one failure; mould 5 carries phrase 71.
        const auto ev = [](int id, int mode, int status, int subject, int mould, int idi, const char* time,
                           const char* more = "") {
            return QStringLiteral("insert into ev (id, mode, p_status, p_podmiot, id_m, p_idi, timea, name, barcode%1) "
                                  "values (%2, %3, %4, %5, %6, %7, '%8', 'Zlecenie %2', '%9'%10)")
                .arg(QString::fromLatin1(more).isEmpty() ? QString() : QString::fromLatin1(more).section(u'|', 0, 0))
                .arg(id).arg(mode).arg(status).arg(subject).arg(mould).arg(idi).arg(QLatin1String(time))
                .arg(Code_Ean->Ean13Create(id))
                .arg(QString::fromLatin1(more).isEmpty() ? QString() : QString::fromLatin1(more).section(u'|', 1, 1));
        };
        // Rows 10 to 13, 17 and 18 are mode 7 orders with statuses 0 to 3. Row 14 is mode 8, row
        // 15 mode 9 and row 16 mode 0. Subject 1 rows carry a phrase in p_idi and subject 2 rows
        // carry neither mould nor phrase. The generator restart puts every id drawn by a copy at
        // 100 or above, which the serial copy test relies on.
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, counter, countmode) values (5, 'Kubek', 'K-7', 1000, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, counter, countmode) values (6, 'Miska', 'M-1', 10, 0)"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (71, 1, 'G', 'Kubki')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (72, 1, 'H', 'Miski')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (61, 16, 'S', 'Smarowanie')"),
            QStringLiteral("insert into formy_l (idf, ids) values (5, 71)"),
            ev(10, 7, 0, 0, 5, 0, "2026-03-12 09:00:00", ", p_cm, p_count, p_prior|, 1, 900, 2"),
            ev(11, 7, 1, 1, 0, 71, "2026-03-05 00:00:00", ", p_prior|, 1"),
            ev(12, 7, 2, 2, 0, 0, "2026-03-20 00:00:00", ", txt1, txt2, godzinp|, 'plan', 'koniec', 2.5"),
            ev(13, 7, 3, 0, 6, 0, "2026-03-13 00:00:00"),
            ev(14, 8, 0, 0, 6, 0, "2026-03-11 00:00:00", ", fz, fz_name|, 1, 'Serwis'"),
            ev(15, 9, 0, 0, 5, 0, "2026-03-10 15:00:00", ", m|, 1"),
            ev(16, 0, 0, 0, 5, 0, "2026-03-11 00:00:00"),
            ev(17, 7, 0, 0, 5, 0, "2026-04-01 00:00:00"),
            ev(18, 7, 0, 1, 0, 72, "2026-03-15 00:00:00"),
            QStringLiteral("insert into ev_dp (id_ev, nazwa, id_w, uwagi, status) values (12, 'Zmierz luz', 61, 'a', 1)"),
            QStringLiteral("insert into ev_dp (id_ev, nazwa, id_w, uwagi, status) values (12, 'Asmaruj', 61, 'b', 2)"),
            QStringLiteral("alter sequence GEN_EV_ID restart with 100"),
        }};
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // Filter settings stored in section "160" by an earlier test would change the defaults.
        // The alarm test also reads this section after a clean start.
        LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("160"));
    }

    // Opens the register on id through the navigation object with the
    // present at kNow and the default filters; work runs in its loop.
    static void open(int id, const std::function<void(THARMONOGRAM&)>& work)
    {
        // An id of 0 opens the register without moving to a row.
        openAtPresent<THARMONOGRAM>(kNow, "not the schedule", [id] { TD_FO->HarmonogramView(id); }, work);
    }
    // The default filters, then set's changes as one change, then one query.
    static void requery(THARMONOGRAM& r, const std::function<void(THARMONOGRAM&)>& set)
    {
        // Filters go back to their defaults first, so a case changes only what its set lambda
        // touches.
        r.XiButton_FDClick();
        // The raised flag makes the lambda's several changes count as one change; a single
        // GetData_1 then reads the list once.
        r.DSA->flag = true;
        set(r);
        r.DSA->flag = false;
        r.GetData_1(false);
    }
    static QList<int> ids(THARMONOGRAM& r) { return sortedSlotIds(r); }
    static QString cell(THARMONOGRAM& r, int id, const char* field) { return slot1Cell(r, id, QLatin1String(field)); }
    static bool go(THARMONOGRAM& r, int id) { return goToSlot1Row(r, id); }
};

TEST_F(Schedule, QueryListsEachFilterAsOneTable)
{
    struct Case {
        const char* name;
        std::function<void(THARMONOGRAM&)> set;
        QList<int> expected;
    };
    // Defaults leave out 13 (cancelled), 16 (mode 0 is not a schedule row) and 17 (April, outside
    // the month shown). The mould case keeps only 10 and 15 among the rows of mould 5, for the
    // same two reasons.
    const Case cases[] = {
        {"defaults", [](THARMONOGRAM&) {}, {10, 11, 12, 14, 15, 18}},
        {"cancelledOnly", [](THARMONOGRAM& r) {
             r.CheckBox_anulowane->setChecked(true);
             r.CheckBox_zaplanowane->setChecked(false);
             r.CheckBox_realizacja->setChecked(false);
             r.CheckBox_zakonczone->setChecked(false);
         }, {13}},
        {"plannedOnly", [](THARMONOGRAM& r) {
             r.CheckBox_realizacja->setChecked(false);
             r.CheckBox_zakonczone->setChecked(false);
         }, {10, 14, 15, 18}},
        {"noStatus", [](THARMONOGRAM& r) {
             r.CheckBox_zaplanowane->setChecked(false);
             r.CheckBox_realizacja->setChecked(false);
             r.CheckBox_zakonczone->setChecked(false);
         }, {}},
        {"general", [](THARMONOGRAM& r) { r.CheckBox_ogolne->setChecked(true); }, {12}},
        {"outside", [](THARMONOGRAM& r) { r.CheckBox_fz->setChecked(true); }, {14}},
        {"mark", [](THARMONOGRAM& r) { r.CheckBox_Mark->setChecked(true); }, {15}},
        // Neither the group order 11 nor the general order 12 carries the mould.
        {"mould", [](THARMONOGRAM& r) { r.MultiFiltr3->set_filtr(QStringLiteral("Kubek"), 5); }, {10, 15}},
        // The group order of the phrase and the orders of moulds carrying it.
        {"index", [](THARMONOGRAM& r) { r.MultiFiltr1->set_filtr(QStringLiteral("Kubki"), 71); }, {10, 11, 15}},
        // The range's end day is inside, the next month's first day is not.
        {"range", [](THARMONOGRAM& r) { r.DTSelect1.SetZ(at(2026, 3, 12), at(2026, 3, 31)); }, {10, 12, 18}},
        {"rangeOff", [](THARMONOGRAM& r) { r.DTSelect1.SetOff(); }, {10, 11, 12, 14, 15, 17, 18}},
    };
    open(0, [&](THARMONOGRAM& r) {
        for (const Case& c : cases) {
            requery(r, c.set);
            EXPECT_EQ(ids(r), c.expected) << c.name;
        }
        // Single-record mode lists the find id alone, whatever the filters.
        r.CheckBox_fz->setChecked(true);
        r.SetFindId(13, QStringLiteral("13"));
        r.XiButton_SF2Click();
        EXPECT_EQ(ids(r), QList<int>{13});
        r.XiButton_SFoffClick();
        EXPECT_EQ(ids(r), QList<int>{14});
    });
}

// A list longer than its first read shows the count of its own conditions:
// 250 planned orders of mould 5 (which carries phrase 71), every second one
// marked, all on 2026-03-12, beside the fixture's rows.
TEST_F(Schedule, CountOfAListLongerThanItsFirstReadKeepsEachFilter)
{
    // Adds ids 1000 to 1249, all planned orders of mould 5 on 2026-03-12, with m = n mod 2, so 125
    // of them are marked. Together with the six default fixture rows this makes the 256 of the
    // defaults case.
    sql(QStringLiteral("execute block as declare n integer = 0; begin while (n < 250) do begin"
                       " insert into ev (id, mode, ok, p_status, p_podmiot, id_m, p_idi, timea, name, m)"
                       " values (1000 + :n, 7, 0, 0, 0, 5, 0, timestamp '2026-03-12 08:00:00', 'Seria ' || :n,"
                       " mod(:n, 2)); n = n + 1; end end"));
    struct Case {
        const char* name;
        std::function<void(THARMONOGRAM&)> set;
        int expected;
    };
    // Each count is 250 plus the fixture rows the filter keeps, or 125 plus them for the mark. For
    // example: mark 125 + 15; mould 250 + 10, 15; index 250 + 10, 11, 15. Every status adds
    // cancelled 13 to the six defaults, giving 257.
    const Case cases[] = {
        {"defaults", [](THARMONOGRAM&) {}, 256},
        {"mark", [](THARMONOGRAM& r) { r.CheckBox_Mark->setChecked(true); }, 126},
        {"mould", [](THARMONOGRAM& r) { r.MultiFiltr3->set_filtr(QStringLiteral("Kubek"), 5); }, 252},
        {"index", [](THARMONOGRAM& r) { r.MultiFiltr1->set_filtr(QStringLiteral("Kubki"), 71); }, 253},
        {"range", [](THARMONOGRAM& r) { r.DTSelect1.SetZ(at(2026, 3, 12), at(2026, 3, 31)); }, 253},
        {"planned alone", [](THARMONOGRAM& r) {
            r.CheckBox_realizacja->setChecked(false);
            r.CheckBox_zakonczone->setChecked(false);
        }, 254},
        {"every status", [](THARMONOGRAM& r) {
            for (QCheckBox* box : {r.CheckBox_zaplanowane, r.CheckBox_realizacja, r.CheckBox_zakonczone, r.CheckBox_anulowane})
                box->setChecked(true);
        }, 257},
    };
    open(0, [&](THARMONOGRAM& r) {
        for (const Case& c : cases) {
            requery(r, c.set);
            tdb::DataSet& ds = *r.DSA->A[1].DS;
            // The dataset has not read everything yet, so the count label must come from a count
            // that applies the same conditions, not from the rows read so far.
            EXPECT_TRUE(ds.canFetchMore()) << c.name;
            // Tags and every non-digit are stripped from the label, leaving only the number.
            const QString shown = QString(r.HTMLabel_count->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>|[^0-9]")));
            // Reading every row afterwards checks that the label's count equals the number of rows
            // the query really returns.
            ds.fetchAll();
            EXPECT_EQ(shown, QString::number(c.expected)) << c.name;
            EXPECT_EQ(ds.rowCount(), c.expected) << c.name;
        }
    });
}

TEST_F(Schedule, CalculatedColumnsOfEachKindOfRow)
{
    struct Case {
        int id;
        const char* sZa;
        const char* sstatus;
        const char* spodmiot;
        int sICO;
        const char* sPrior;
        int aCMax;
    };
    // At 15:00: tomorrow 09:00 is in 1 day, yesterday 15:00 was 1 day ago,
    // today's midnight is today; other statuses have no day text.
    const Case cases[] = {
        {10, "Za 1 dni", "Zaplanowane", "Kubek [ K-7 ]", 0, "W", 1},
        {11, "", "W realizacji", "GRUPA: Kubki", 0, "S", 0},
        {12, "", "Zakończone", "Zadanie ogólne", 0, "N", 0},
        {14, "Dzisiaj ", "Zaplanowane", "Miska [ M-1 ]", 1, "", 0},
        {15, "Minus 1 dni", "Zaplanowane", "Kubek [ K-7 ]", 6, "", 0},
        {18, "Za 4 dni", "Zaplanowane", "GRUPA: Miski", 0, "N", 0},
    };
    open(0, [&](THARMONOGRAM& r) {
        for (const Case& c : cases) {
            // At 15:00 on the 11th, row 18 on the 15th reads "Za 4 dni". Rows 14 and 15, modes 8
            // and 9, show no priority text. Row 10's aCMax is 1 because its count, 900, is below
            // mould 5's counter of 1000.
            EXPECT_EQ(cell(r, c.id, "sZa"), c.sZa) << c.id;
            EXPECT_EQ(cell(r, c.id, "sstatus"), c.sstatus) << c.id;
            EXPECT_EQ(cell(r, c.id, "spodmiot"), c.spodmiot) << c.id;
            EXPECT_EQ(cell(r, c.id, "sICO").toInt(), c.sICO) << c.id;
            EXPECT_EQ(cell(r, c.id, "sPrior"), c.sPrior) << c.id;
            EXPECT_EQ(cell(r, c.id, "aCMax").toInt(), c.aCMax) << c.id;
        }
        // aCCount shows the mould's counter for a mould order and -1 for the group order, which
        // has no mould.
        EXPECT_EQ(cell(r, 10, "aCCount").toInt(), 1000);
        EXPECT_EQ(cell(r, 11, "aCCount").toInt(), -1);
        // Finished row 12 has no confirmation, so sPTW reads "Nie"; the planned formal activity 14
        // shows nothing.
        EXPECT_EQ(cell(r, 12, "sPTW"), "Nie");
        EXPECT_EQ(cell(r, 14, "sPTW"), "");
    });
}

TEST_F(Schedule, CounterRuleMarksOnlyAPlannedMouldOrderAboveItsCount)
{
    struct Case {
        const char* name;
        const char* change;
        int aCMax;
    };
    const Case cases[] = {
        {"below", "p_count = 900", 1},
        {"equal", "p_count = 1000", 0},
        {"inRealisation", "p_count = 900, p_status = 1", 0},
        {"general", "p_count = 900, p_podmiot = 2", 0},
        {"noMould", "p_count = 900, id_m = 0", 0},
        {"ruleOff", "p_count = 900, p_cm = 0", 0},
    };
    for (const Case& c : cases) {
        // Row 10 is put back to a planned mould order with the rule on before each case's single
        // change, so each case differs from the base in one way.
        sqlElsewhere(QStringLiteral("update ev set p_cm = 1, p_status = 0, p_podmiot = 0, id_m = 5 where id = 10"));
        sqlElsewhere(QStringLiteral("update ev set %1 where id = 10").arg(QLatin1String(c.change)));
        // The register is opened again for each case, so aCMax is computed from the row just
        // written elsewhere. Only the first case, 900 below 1000, gives 1; equal counts give 0.
        open(0, [&](THARMONOGRAM& r) { EXPECT_EQ(cell(r, 10, "aCMax").toInt(), c.aCMax) << c.name; });
    }
}

TEST_F(Schedule, RightsPerActionTable)
{
    struct Case {
        const char* name;
        std::vector<int> rights;
        bool add, edit, del, tab;
    };
    const Case cases[] = {
        {"none", {}, false, false, false, false},
        {"add", {10}, true, false, false, true},
        {"edit", {11}, false, true, false, true},
        {"delete", {12}, false, false, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts without user 77 and logs in with profile 2 and only the listed rights.
        // The table shows 10 allowing add, 11 edit and 12 delete, and any one of them showing tab
        // 1.
        sqlElsewhere(QStringLiteral("delete from ln_users where id = 77"));
        loginUser(2, c.rights);
        open(0, [&](THARMONOGRAM& r) {
            EXPECT_EQ(!r.noadd, c.add) << c.name;
            EXPECT_EQ(!r.noedit, c.edit) << c.name;
            EXPECT_EQ(!r.nodelete, c.del) << c.name;
            EXPECT_EQ(r.AdvPageControl1->isTabVisible(1), c.tab) << c.name;
            ASSERT_TRUE(go(r, 14));
            // Each handler opens its window only with its own right.
            EXPECT_EQ(showsWindow([&] { r.Dodajzlecenie1Click(1); }), c.add) << c.name;
            EXPECT_EQ(showsWindow([&] { r.XiButton_CloneClick(); }), c.add) << c.name;
            EXPECT_EQ(showsWindow([&] { r.XiButton_editClick(); }), c.edit) << c.name;
            EXPECT_EQ(showsWindow([&] { r.XiButton_deleteClick(); }), c.del) << c.name;
        });
    }
}

TEST_F(Schedule, CopyRefusalsChangeNothing)
{
    struct Case {
        int id;
        bool serial;
        const char* message;
    };
    // A single copy needs a finished order and a serial copy needs a planned one. Group order 18
    // is planned but is refused for its subject.
    const Case cases[] = {
        {10, false, "Można klonować tylko zlecenia o statusie Zakończone"},
        {11, true, "Można klonować tylko zlecenia o statusie Zaplanowane"},
        {18, true, "Można klonować tylko zlecenia których podmiotem jest obiekt lub zlecenia ogólne"},
    };
    open(0, [&](THARMONOGRAM& r) {
        for (const Case& c : cases) {
            ASSERT_TRUE(go(r, c.id));
            QStringList seen;
            answerNextModal(recordTexts(&seen));
            if (c.serial)
                r.XiButton1Click();
            else
                r.XiButton_CloneClick();
            EXPECT_EQ(plain(seen.join(QString())), c.message) << c.id;
        }
        // A finished group order is refused by its subject.
        sqlElsewhere(QStringLiteral("update ev set p_status = 2 where id = 11"));
        r.GetData_1(false);
        ASSERT_TRUE(go(r, 11));
        QStringList seen;
        answerNextModal(recordTexts(&seen));
        r.XiButton_CloneClick();
        EXPECT_EQ(plain(seen.join(QString())),
                  "Można klonować tylko zlecenia których podmiotem jest obiekt lub zlecenia ogólne");

        // A copy the database refuses is told and opens no editor.
        sqlElsewhere(QStringLiteral("create exception e_zle 'Kopia odrzucona'"));
        sqlElsewhere(QStringLiteral("create trigger ev_test for ev before insert as begin exception e_zle; end"));
        ASSERT_TRUE(go(r, 12));
        seen.clear();
        answerNextModal(recordTexts(&seen));
        r.XiButton_CloneClick();
        // No answer is left queued, which means no editor was opened after the message.
        EXPECT_EQ(pendingModalAnswers(), 0);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains("Nie udało się skopiować zlecenia")) << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains("Kopia odrzucona")) << seen[0].toStdString();
        // A failed copy does not mark the register as changed.
        EXPECT_FALSE(r.DataChange);
    });
    // The nine fixture rows 10 to 18 are all that remain after every refusal.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev")), 9);
}

TEST_F(Schedule, SingleCopyIsPlannedNowWithItsOwnIdCodeAndChecklistAndOpensItsEditor)
{
    // The name carries angle brackets to check that glabel escapes them. id_po 1 gives the label a
    // person.
    sqlElsewhere(QStringLiteral("update ev set name = 'Przegląd <A>', id_po = 1 where id = 12"));
    // A row with a higher id than the generator's next value.
    sqlElsewhere(QStringLiteral("insert into ev (id, mode, p_status, name) values (900, 7, 3, 'stary')"));
    // Row 900 lies above the generator's next value of 600. A copy id between 600 and 900
    // therefore shows the id is drawn from the generator, not from the highest id plus one.
    sqlElsewhere(QStringLiteral("alter sequence GEN_EV_ID restart with 600"));
    int edited = 0;
    int copyId = 0;
    open(0, [&](THARMONOGRAM& r) {
        // The copy is planned at 15:00 of the present day: the list still shows it, after the filter hides it.
        r.CheckBox_zaplanowane->setChecked(false);
        ASSERT_TRUE(go(r, 12));
        answerNextModal([](QWidget* w) { clickButton(QStringLiteral("OK"))(w); });   // relocation message
        // The copy's editor opens on the new row, and cancelling it here still leaves the copy in
        // the database.
        answerNextModal([&edited](QWidget* w) {
            auto* e = qobject_cast<THARMONOGRAM_EDIT*>(w);
            ASSERT_TRUE(e);
            edited = e->idd;
            e->XiButton2->click();
        });
        r.XiButton_CloneClick();
        EXPECT_TRUE(r.DataChange);
        copyId = r.FindId();
    });
    EXPECT_GT(copyId, 600);
    EXPECT_LT(copyId, 900);
    EXPECT_EQ(edited, copyId);
    // The copy is a planned mode 7 order at 15:00 of the present day, with its own barcode and the
    // present user in id_pw. txt2 ("koniec" on row 12) is emptied.
    const QStringList copy = row(QStringLiteral(
        "select mode, p_status, cast(timea as date) || ' ' || extract(hour from timea), barcode, glabel, id_pw, txt2, "
        "name from ev where id = %1").arg(copyId));
    ASSERT_EQ(copy.size(), 8);
    EXPECT_EQ(copy[0], "7");
    EXPECT_EQ(copy[1], "0");
    EXPECT_EQ(copy[2], "2026-03-11 15");
    EXPECT_EQ(copy[3], Code_Ean->Ean13Create(copyId));
    EXPECT_EQ(copy[4], "<b>Przegląd &lt;A&gt;</b><br>Podmiot: <b>Zadanie ogólne</b><br>Pracownik: <b>"
                       + row(QStringLiteral("select trim(nazwisko || ' ' || coalesce(imie, '')) from ln_users where id = 1")).value(0)
                       + "</b><br>CP: <b>2026-03-11</b><br>");
    EXPECT_EQ(copy[5], QString::number(LorkanPlus->USR->CU.id));
    EXPECT_EQ(copy[6], "");
    // Both checklist items are copied, each with status reset to 0; they are listed by name.
    EXPECT_EQ(row(QStringLiteral("select list(nazwa || '/' || status, ',') from (select nazwa, status from ev_dp "
                                 "where id_ev = %1 order by nazwa)").arg(copyId)).value(0),
              "Asmaruj/0,Zmierz luz/0");
}

TEST_F(Schedule, SerialCopyMakesOneOrderPerFlaggedDateAndCountsTheFailures)
{
    // The third date is refused by the database.
    sqlElsewhere(QStringLiteral("update ev set m = 1 where id = 15"));
    box().runOnMain({QStringLiteral("create exception ev_no_copy 'nie'")});
    // Only the insert on the 25th is refused, so one of the four flagged dates fails.
    box().runOnMain({QStringLiteral("create trigger ev_no_copy_t for ev before insert as begin if (new.timea = "
                                    "'2026-03-25 00:00:00') then exception ev_no_copy; end")});
    QStringList seen;
    open(0, [&](THARMONOGRAM& r) {
        ASSERT_TRUE(go(r, 10));
        answerNextModal([](QWidget* w) {
            // Every entry of thm is cleared before filling, so that entries left from earlier use
            // cannot add dates. Only the flagged entries are copied, so the 19th is skipped.
            auto& thm = TD_Tools->thm;
            for (auto& t : thm)
                t = {};
            thm[1] = {at(2026, 3, 18), true};
            thm[2] = {at(2026, 3, 19), false};
            thm[3] = {at(2026, 3, 20), true};
            thm[4] = {at(2026, 3, 25), true};
            thm[5] = {at(2026, 3, 27), true};
            auto* f = qobject_cast<TFormBase*>(w);
            // Tag 10 is set before the dialog is accepted.
            f->Tag = 10;
            f->accept();
        });
        answerNextModal(recordTexts(&seen));
        r.XiButton1Click();
        EXPECT_TRUE(r.DataChange);
        // After the copies, the register stays on the source row 10.
        EXPECT_EQ(r.DSA->ID(1), 10);
        // The markers were cleared.
        EXPECT_EQ(count(QStringLiteral("select count(*) from ev where m = 1")), 0);
    });
    // Ids of 100 and above are the copies drawn from the generator: the 18th, 20th and 27th, since
    // the 25th was refused.
    EXPECT_EQ(row(QStringLiteral("select list(cast(timea as date), ',') from (select timea from ev where id >= 100 "
                                 "order by id)")).value(0),
              "2026-03-18,2026-03-20,2026-03-27");
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev where id >= 100 and barcode is not null and barcode <> ''")),
              3);
    ASSERT_EQ(seen.size(), 1);
    // A single message counts the failed dates and lists them.
    EXPECT_TRUE(plain(seen[0]).startsWith("Nie udało się skopiować zlecenia na 1 dni: 2026-03-25")) << seen[0].toStdString();
}

TEST_F(Schedule, ConfirmationOfOrdersOnly)
{
    open(0, [&](THARMONOGRAM& r) {
        // The formal activity 14 and the outside row 15 cannot be confirmed: the label says so and
        // the button is disabled.
        for (int id : {14, 15}) {
            ASSERT_TRUE(go(r, id));
            EXPECT_EQ(plain(r.HTMLabel3->text()), "nie dotyczy") << id;
            EXPECT_FALSE(r.XiButton5->isEnabled()) << id;
        }
        ASSERT_TRUE(go(r, 12));
        EXPECT_EQ(plain(r.HTMLabel3->text()), "obsługa zdarzenia nie została formalnie potwierdzona");
        // An empty formula is refused, the dialog stays open.
        QStringList refused;
        answerNextModal([&refused](QWidget* w) {
            auto* d = qobject_cast<THISTORIA_POTWIERDZENIE*>(w);
            ASSERT_TRUE(d);
            // Label3 is hidden while the row has no confirmation yet, and the date starts at
            // today, the floor of kNow.
            EXPECT_TRUE(d->Label3->isHidden());
            EXPECT_EQ(d->MultiEdit1->vDate(), std::floor(kNow));
            answerNextModal(recordTexts(&refused));
            d->XiButton1->click();
            EXPECT_TRUE(d->isVisible());
            // So is a formula the database cannot hold, and the typed text stays.
            d->MultiEdit2->setVString(QStringLiteral("Odbiór \U0001F600"));
            answerNextModal(recordTexts(&refused));
            d->XiButton1->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->MultiEdit2->vString(), QStringLiteral("Odbiór \U0001F600"));
            // A valid formula with no answer queued: the save goes through and closes the dialog.
            d->MultiEdit2->setVString(QStringLiteral("Odbiór <bez uwag>"));
            d->XiButton1->click();
        });
        r.XiButton5Click();
        ASSERT_EQ(refused.size(), 2);
        EXPECT_EQ(plain(refused[0]), "Formuła jest wymagana");
        EXPECT_TRUE(refused[1].contains(QStringLiteral("Tekstu „Formuła potwierdzenia” nie można zapisać w bazie danych")))
            << refused[1].toStdString();
        EXPECT_TRUE(refused[1].contains(QStringLiteral("U+1F600"))) << refused[1].toStdString();
        EXPECT_EQ(r.DSA->ID(1), 12);
        // The stored formula appears on the label as text, angle brackets included.
        EXPECT_TRUE(plain(r.HTMLabel3->text()).contains("Odbiór <bez uwag>"));
        // Re-confirming shows the mark, today and the stored formula.
        answerNextModal([](QWidget* w) {
            auto* d = qobject_cast<THISTORIA_POTWIERDZENIE*>(w);
            ASSERT_TRUE(d);
            // On re-confirming, Label3 shows the row is already confirmed and the stored formula
            // is offered; the date is changed to the 1st.
            EXPECT_FALSE(d->Label3->isHidden());
            EXPECT_EQ(d->MultiEdit2->vString(), "Odbiór <bez uwag>");
            d->MultiEdit1->setVDate(at(2026, 3, 1));
            d->XiButton1->click();
        });
        r.XiButton5Click();
    });
    // fp_time takes the date from the dialog rather than today, and fp_idp takes the present user.
    EXPECT_EQ(row(QStringLiteral("select fp, fp_idp, cast(fp_time as date), fp_name from ev where id = 12")),
              (QStringList{"1", QString::number(LorkanPlus->USR->CU.id), "2026-03-01", "Odbiór <bez uwag>"}));
}

TEST_F(Schedule, FailedConfirmationIsReported)
{
    box().runOnMain({QStringLiteral("create exception ev_no_fp 'nie'")});
    // Every update that sets fp to 1 is refused, so the confirmation cannot be written.
    box().runOnMain({QStringLiteral("create trigger ev_no_fp_t for ev before update as begin if (new.fp = 1) then "
                                    "exception ev_no_fp; end")});
    QStringList seen;
    open(0, [&](THARMONOGRAM& r) {
        ASSERT_TRUE(go(r, 12));
        answerNextModal([](QWidget* w) {
            auto* d = qobject_cast<THISTORIA_POTWIERDZENIE*>(w);
            d->MultiEdit2->setVString(QStringLiteral("OK"));
            d->XiButton1->click();
        });
        answerNextModal(recordTexts(&seen));
        r.XiButton5Click();
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(plain(seen[0]).startsWith("Nie udało się zapisać potwierdzenia"));
    // The refused update leaves fp at 0.
    EXPECT_EQ(count(QStringLiteral("select fp from ev where id = 12")), 0);
}

TEST_F(Schedule, AlarmRangeIsClearedByAFilterAndNeverSaved)
{
    // td_set is shared by every test, so the value is set back to 10 at the end.
    td_set.alarm_dni = 3;
    open(0, [&](THARMONOGRAM& r) {
        EXPECT_EQ(r.XiButton4->text(), "3dni");
        // The button marks the range (Tag 10) and lists only rows 10 and 14: 15 lies yesterday and
        // 18 four days ahead.
        r.XiButton4Click();
        EXPECT_EQ(r.XiButton4->property("Tag").toInt(), 10);
        EXPECT_EQ(ids(r), (QList<int>{10, 14}));
        // Any filter change clears the marked range.
        r.CheckBox_fz->setChecked(true);
        EXPECT_EQ(r.XiButton4->property("Tag").toInt(), 0);
        r.CheckBox_fz->setChecked(false);
        // The range is marked again before the register closes.
        r.XiButton4Click();
    });
    // A marked range is not kept; an unmarked one is.
    TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    // A closing with a marked range stores no start date in section "160".
    EXPECT_EQ(ini.readString(QStringLiteral("160"), QStringLiteral("dts_dtstart0"), QStringLiteral("none")), "none");
    // This opening closes with the default, unmarked range, so its start date is stored.
    open(0, [&](THARMONOGRAM&) {});
    EXPECT_NE(ini.readString(QStringLiteral("160"), QStringLiteral("dts_dtstart0"), QStringLiteral("none")), "none");
    td_set.alarm_dni = 10;
}

TEST_F(Schedule, BarcodeFindsListedRowsAndOffersSF1RForHiddenOnes)
{
    struct Case {
        QString code;
        const char* message;   // "" none
        int current;
        int findId;
    };
    // 14 is listed, so the register moves to it with no message. Cancelled 13 is hidden: it is
    // reported and offered through SF2. Mode 0 row 16 has a valid code but is not a schedule row,
    // so it is not found.
    const Case cases[] = {
        {Code_Ean->Ean13Create(14), "", 14, 0},
        {Code_Ean->Ean13Create(13), "Poszukiwany kod został odszukany", -1, 13},
        {QStringLiteral("5901234123457"), "Nie znaleziono kodu", -1, 0},
        {Code_Ean->Ean13Create(16), "Nie znaleziono kodu", -1, 0},   // a history event's code
    };
    for (const Case& c : cases) {
        open(0, [&](THARMONOGRAM& r) {
            ASSERT_TRUE(go(r, 12));
            answerNextModal(scanCode(c.code));
            QStringList seen;
            // A non-empty message means a message box is expected, so an answer that records its
            // text is queued for it.
            if (*c.message)
                answerNextModal(recordTexts(&seen));
            r.XiButton_barcodeClick();
            if (c.current > 0) {
                EXPECT_EQ(r.DSA->ID(1), c.current) << c.code.toStdString();
            }
            if (*c.message) {
                EXPECT_TRUE(plain(seen.join(QString())).startsWith(QString::fromUtf8(c.message))) << c.code.toStdString();
            }
            EXPECT_EQ(r.XiButton_SF2->isEnabled(), c.findId != 0) << c.code.toStdString();
            if (c.findId) {
                EXPECT_EQ(r.FindId(), c.findId);
                r.XiButton_SF2Click();
                EXPECT_EQ(ids(r), QList<int>{c.findId});
            }
        });
    }
}

TEST_F(Schedule, AFindIdOutsideTheFiltersOffersAndEnablesSF1R)
{
    QStringList seen;
    open(0, [&](THARMONOGRAM& r) {
        // The cancelled order is outside the default filters.
        r.SetFindId(13, QStringLiteral("13"));
        answerNextModal(recordTexts(&seen));
        r.XiButton_SFClick();
        // Both SF and SF2 stay enabled, so the user can change the filters and search again, or
        // pick the row from the whole set.
        EXPECT_TRUE(r.XiButton_SF->isEnabled());
        EXPECT_TRUE(r.XiButton_SF2->isEnabled());
        r.XiButton_SF2Click();
        EXPECT_EQ(ids(r), QList<int>{13});
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(plain(seen[0]).simplified(),
              "Rekord 13 nie został odnaleziony. Może to być spowodowane aktualnym ustawieniem filtrów Zmień "
              "ustawienia filtrów i ponów wyszukiwanie przyciskiem SF Możesz też użyć przycisku SF1R w celu "
              "dokonania selekcji poszukiwanego rekordu z całego zbioru danych");
}

TEST_F(Schedule, ListPrintAndExportColumns)
{
    open(0, [&](THARMONOGRAM& r) {
        QStringList printed;
        // Printed columns are given as field label and width.
        for (const TVDOPrintColumn& c : r.PrintColumns())
            printed << c.fname + u'/' + QString::number(c.width);
        EXPECT_EQ(printed, (QStringList{"Data/70", "Podmiot zlecenia/150", "Status/90", "Odpowiedzialny/100", "Nazwa/80"}));
        r.ExportColumns();
        const TLN_WF& wf = *LorkanPlus->WF;
        QStringList exported;
        // ExportColumns fills the shared DSE description of the workflow object; the check reads
        // its field names and labels.
        for (int k = 0; k < wf.DSE.c_fields; ++k)
            exported << wf.DSE.f[k].field + u'/' + wf.DSE.f[k].flabel;
        EXPECT_EQ(exported, (QStringList{"sPrior/Priorytet", "timeA/Czas", "sZa/Dni", "sstatus/Status",
                                         "spodmiot/Podmiot", "name/Zlecenie", "pracowniko/Odpowiedzialny"}));
    });
}

TEST_F(Schedule, SelectionGivesTheRowAndPlanBoardCardsOpenIt)
{
    // Opened without a test's present: the rows lie in the present month.
    sqlElsewhere(QStringLiteral("update ev set timea = current_timestamp where id in (11, 12)"));
    expectSelectionAndCard<THARMONOGRAM>([](int id) { return TD_FO->HarmonogramGet(id); }, 12,
                                         QStringLiteral("Zlecenie 12"), 7, 11);
}

TEST_F(Schedule, LowerTabsShowTheChecklistAndDescriptions)
{
    open(0, [&](THARMONOGRAM& r) {
        ASSERT_TRUE(go(r, 12));
        // The memos show txt1 and txt2, and godzinp 2.5 is shown with two decimals.
        EXPECT_EQ(r.AdvMemo1->toPlainText(), "plan");
        EXPECT_EQ(r.AdvMemo2->toPlainText(), "koniec");
        EXPECT_TRUE(plain(r.HTMLabel4->text()).contains("2.50h"));
        r.GetData_c();
        // The checklist comes from its own slot, filled by GetData_c. Status 2 reads Anulowane and
        // status 1 Zrealizowane.
        tdb::DataSet& ds = *r.DSA->A[THARMONOGRAM::kChecklistSlot].DS;
        ds.fetchAll();
        QStringList items;
        for (int k = 0; k < ds.rowCount(); ++k)
            items << ds.field(k, QStringLiteral("nazwa")).asString() + u'/' + ds.field(k, QStringLiteral("sStatus")).asString();
        EXPECT_EQ(items, (QStringList{"Asmaruj/Anulowane", "Zmierz luz/Zrealizowane"}));
        EXPECT_TRUE(r.AdvPageControl2->isTabEnabled(r.AdvPageControl2->indexOf(r.AdvTabSheet_rc)));
    });
}

// --- The formal activity editor ---------------------------------------------------------------------------

class FormalActivity : public Schedule {
protected:
    // Opens the formal activity editor with mode 0 (add), 1 (edit) or 2 (copy) and returns id_out.
    // The tests expect 0 when the editor was cancelled or refused, and the row's id when it saved.
    static int openEditor(int mode, int id, const std::function<void(THARMONOGRAM_EDIT_B*)>& work)
    {
        answerNextModal(editorAnswer(work));
        TFoPreset p;
        p.mode = mode;
        p.ids = {id};
        TFoResult r;
        TD_FO->OpenDirect(QStringLiteral("THARMONOGRAM_EDIT_B"), p, &r);
        return r.id_out;
    }
};

TEST_F(FormalActivity, ErrorLinesInTheirOrder)
{
    struct Case {
        const char* name;
        int mould;
        const char* activity;
        bool fz;
        const char* lines;
    };
    // The error lines come in a fixed order: object, activity name, outside firm. An outside firm
    // chosen with none named gives the third line.
    const Case cases[] = {
        {"all", 0, "", true,
         "imgx3 Nie wybrano obiektu<br>imgx3 Nie podano nazwy czynności<br>imgx3 Wybrano firmę zewnętrzną ale jej nie "
         "określono<br>"},
        {"noMould", 0, "Certyfikat", false, "imgx3 Nie wybrano obiektu<br>"},
        {"none", 5, "Certyfikat", false, ""},
    };
    for (const Case& c : cases)
        openEditor(0, 0, [&c](THARMONOGRAM_EDIT_B* e) {
            // MultiEdit2's Tag carries the mould id; 0 means no object was chosen.
            e->MultiEdit2->Tag = c.mould;
            e->MultiEdit1->setVString(QLatin1String(c.activity));
            e->MultiEdit12->setVBool(c.fz);
            EXPECT_EQ(e->Errors().join(QString()), c.lines) << c.name;
        });
}

TEST_F(FormalActivity, AddEditAndAnUnchangedCopyWriteTheirRows)
{
    int drawn = 0;
    const int added = openEditor(0, 0, [&drawn](THARMONOGRAM_EDIT_B* e) {
        EXPECT_EQ(e->Label22->text(), "Dodaj czynność  ");
        EXPECT_EQ(e->MultiEdit12->edit()->text(), "Nie");
        // A new editor has already drawn its id when it opens, and the saved row keeps exactly
        // that id.
        drawn = e->idd;
        e->MultiEdit2->setVString(QStringLiteral("Kubek [ K-7 ]"));
        e->MultiEdit2->Tag = 5;
        e->MultiEdit1->setVString(QStringLiteral("Certyfikat CE"));
        e->MultiEdit6->setVDate(at(2026, 5, 4));
        e->MultiEdit3->setVBool(true);
        e->AdvMemo1->setPlainText(QStringLiteral("opis"));
        e->XiButton1->click();
    });
    EXPECT_GT(added, 17);
    EXPECT_EQ(added, drawn);
    const QString cols = QStringLiteral(
        "select mode, id_m, p_status, ok, cast(timea as date), name, txt1, gorder, barcode, p_podmiot, p_cm, e_typ "
        "from ev where id = %1");
    // MultiEdit3 checked saves the activity as done: status 2, ok 1, gorder 50. The subject is 0,
    // p_cm 0 and e_typ -1.
    EXPECT_EQ(row(cols.arg(added)), (QStringList{"8", "5", "2", "1", "2026-05-04", "Certyfikat CE", "opis", "50",
                                                  Code_Ean->Ean13Create(added), "0", "0", "-1"}));
    // An edit to planned leaves subject and counter columns alone.
    sqlElsewhere(QStringLiteral("update ev set p_podmiot = 2, p_cm = 1 where id = %1").arg(added));
    EXPECT_EQ(openEditor(1, added, [](THARMONOGRAM_EDIT_B* e) {
                  EXPECT_EQ(e->Label22->text(), "Edytuj czynność ");
                  EXPECT_TRUE(e->MultiEdit3->vBool());
                  // Unchecked, the activity returns to planned: status 0, ok 0, gorder 30.
                  e->MultiEdit3->setVBool(false);
                  e->XiButton1->click();
              }),
              added);
    EXPECT_EQ(row(QStringLiteral("select p_status, ok, gorder, p_podmiot, p_cm from ev where id = %1").arg(added)),
              (QStringList{"0", "0", "30", "2", "1"}));
    // A cancelled copy draws no id; an unchanged one is a second row with its own id and code.
    const int before = count(QStringLiteral("select gen_id(GEN_EV_ID, 0) from rdb$database"));
    EXPECT_EQ(openEditor(2, added, [](THARMONOGRAM_EDIT_B* e) { EXPECT_EQ(e->Label22->text(), "Sklonuj czynność"); }), 0);
    EXPECT_EQ(count(QStringLiteral("select gen_id(GEN_EV_ID, 0) from rdb$database")), before);
    // An unchanged copy saved with OK is a second row with a new id and a barcode made from that
    // id.
    const int copy = openEditor(2, added, [](THARMONOGRAM_EDIT_B* e) { e->XiButton1->click(); });
    EXPECT_GT(copy, added);
    EXPECT_EQ(row(QStringLiteral("select name, cast(timea as date), txt1, barcode from ev where id = %1").arg(copy)),
              (QStringList{"Certyfikat CE", "2026-05-04", "opis", Code_Ean->Ean13Create(copy)}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev where mode = 8 and name = 'Certyfikat CE'")), 2);
}

TEST_F(FormalActivity, FailedSaveReadAndDrawAreTold)
{
    sqlElsewhere(QStringLiteral("insert into ev (id, mode, id_m, name, timea) values (900, 8, 5, 'Certyfikat', current_timestamp)"));
    // Fills a valid mould and activity name, so the only refusal left is the database's.
    const auto fill = [](THARMONOGRAM_EDIT_B* e) {
        e->MultiEdit2->setVString(QStringLiteral("Kubek [ K-7 ]"));
        e->MultiEdit2->Tag = 5;
        e->MultiEdit1->setVString(QStringLiteral("Certyfikat CE"));
    };
    // OK on a shown editor: one stop message, the editor stays, nothing written.
    const auto okIsRefused = [](THARMONOGRAM_EDIT_B* e, const char* message) {
        QStringList seen;
        answerNextModal(recordTexts(&seen));
        e->XiButton1->click();
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(message))) << seen[0].toStdString();
        EXPECT_TRUE(e->isVisible());
    };
    // Row count taken before the failures; it must be the same at the end.
    const int rows = count(QStringLiteral("select count(*) from ev"));

    // A refused insert.
    sqlElsewhere(QStringLiteral("create exception e_zle 'Zapis odrzucony'"));
    sqlElsewhere(QStringLiteral("create trigger ev_test for ev before insert as begin exception e_zle; end"));
    // A refused insert yields a single message box and no row, and openEditor returns 0.
    EXPECT_EQ(openEditor(0, 0, [&](THARMONOGRAM_EDIT_B* e) {
                  fill(e);
                  okIsRefused(e, "Zapis odrzucony");
              }),
              0);
    // The trigger is dropped, so only the generator's value decides the next steps.
    sqlElsewhere(QStringLiteral("drop trigger ev_test"));

    // A row that cannot be read closes the editor as cancelled.
    QStringList seen = refusedOpening(QStringLiteral("THARMONOGRAM_EDIT_B"), 1, {4242});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("4242")) << seen[0].toStdString();

    // No usable number from the generator: a new one closes, a copy's OK is refused.
    sqlElsewhere(QStringLiteral("alter sequence GEN_EV_ID restart with -10"));
    seen = refusedOpening(QStringLiteral("THARMONOGRAM_EDIT_B"), 0, {0});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains("Nie udało się pobrać numeru nowej czynności (GEN_EV_ID).")) << seen[0].toStdString();
    EXPECT_EQ(openEditor(2, 900, [&](THARMONOGRAM_EDIT_B* e) {
                  okIsRefused(e, "Nie udało się pobrać numeru nowej czynności (GEN_EV_ID).");
              }),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev")), rows);
}

TEST_F(FormalActivity, ScheduleOpensItsEditorsByKind)
{
    open(0, [&](THARMONOGRAM& r) {
        ASSERT_TRUE(go(r, 14));
        QString opened;
        // Rejecting the editor at once leaves only its class name to check.
        answerNextModal([&opened](QWidget* w) {
            opened = w->objectName();
            qobject_cast<QDialog*>(w)->reject();
        });
        // Formal activity 14 opens the B editor and order 10 the order editor: the editor is
        // chosen by the row's kind.
        r.XiButton_editClick();
        EXPECT_EQ(opened, "THARMONOGRAM_EDIT_B");
        ASSERT_TRUE(go(r, 10));
        answerNextModal([&opened](QWidget* w) {
            opened = w->objectName();
            qobject_cast<QDialog*>(w)->reject();
        });
        r.XiButton_editClick();
        EXPECT_EQ(opened, "THARMONOGRAM_EDIT");
        // Rows of outside systems are not edited.
        ASSERT_TRUE(go(r, 15));
        // No answer is queued for mode 9 row 15, and no editor is expected for it.
        r.XiButton_editClick();
        // A new formal activity is listed and current afterwards.
        answerNextModal([](QWidget* w) {
            auto* e = qobject_cast<THARMONOGRAM_EDIT_B*>(w);
            e->MultiEdit2->Tag = 6;
            e->MultiEdit2->setVString(QStringLiteral("Miska [ M-1 ]"));
            e->MultiEdit1->setVString(QStringLiteral("Przegląd UDT"));
            e->MultiEdit6->setVDate(at(2026, 3, 16));
            e->XiButton1->click();
        });
        r.Dodajzlecenie1Click(1);
        // After adding, the new row is the register's current row and DataChange is set.
        EXPECT_EQ(r.DSA->FBN(1, QStringLiteral("name")), "Przegląd UDT");
        EXPECT_TRUE(r.DataChange);
        // Delete asks by the row's name.
        QStringList asked;
        // Answering "Tak" confirms the deletion; the question text must name the row.
        answerNextModal(recordTexts(&asked, QStringLiteral("Tak")));
        r.XiButton_deleteClick();
        EXPECT_TRUE(plain(asked.join(QString())).contains("Przegląd UDT"));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev where name = 'Przegląd UDT'")), 0);
}

} // namespace

namespace {

TEST_F(Schedule, OrderSheetPrintsTheOrderItsChecklistAndCodeAlsoUnderRight2)
{
    // A 1000-character text ending in Z; the sheet must print it whole, last character included.
    const QString longText = QString(999, u'x') + u'Z';
    sqlElsewhere(QStringLiteral("update ev set txt1 = '%1' where id = 12").arg(longText));
    // An item with angle brackets, which the sheet must print as literal text.
    sqlElsewhere(QStringLiteral("insert into ev_dp (id_ev, nazwa, id_w, uwagi, status) values (12, 'Wymień <uszczelkę>', 61, '', 0)"));
    // With rights 2 and 11 only, tab 2 is hidden, yet the order sheet is still available.
    loginUser(2, {2, 11});
    open(0, [&](THARMONOGRAM& r) {
        EXPECT_FALSE(r.AdvPageControl1->isTabVisible(2));
        ASSERT_TRUE(go(r, 12));
        EXPECT_TRUE(r.XiButton6->isEnabled());
        std::unique_ptr<report::Report> sheet = r.OrderSheet();
        ASSERT_TRUE(sheet);
        const report::PreparedReport p = sheet->prepare();
        QString all;
        int bars = 0;
        for (const report::PreparedPage& page : p.pages)
            for (const report::DrawnItem& item : page.items) {
                all += item.text + u'|';
                // Exactly one item drawn as bars: the order's code.
                if (item.kind == report::DrawnItem::Kind::Bars)
                    ++bars;
            }
        for (const char* t : {"Zlecenie na wykonania zaplanowanych czyności ", "Zadanie ogólne", "Zlecenie 12",
                              "2026-03-20", "lista planowanych czynności", "Asmaruj", "Zmierz luz",
                              "Wymień <uszczelkę>", "Uwagi wykonującego zlecenie"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(all.contains(longText));
        EXPECT_EQ(bars, 1);
        ASSERT_TRUE(go(r, 15));
        EXPECT_FALSE(r.XiButton6->isEnabled());
        // The outside row 15 has no order sheet: the button is disabled and OrderSheet returns
        // null.
        EXPECT_EQ(r.OrderSheet(), nullptr);
    });
}

TEST_F(Schedule, SummaryPrintsTheFinishedOrderItsConfirmationAndEachActivitysStatus)
{
    // Confirmation, cost and downtime are set so that the summary has values to print.
    sqlElsewhere(QStringLiteral("update ev set fp = 1, fp_name = 'Odbiór', fp_time = '2026-03-21', koszt = 1234.5, "
                       "downtime = 1.25 where id = 12"));
    open(0, [&](THARMONOGRAM& r) {
        ASSERT_TRUE(go(r, 12));
        EXPECT_TRUE(r.XiButton7->isEnabled());
        std::unique_ptr<report::Report> summary = r.Summary();
        ASSERT_TRUE(summary);
        // 'N' because order 12 has no parts issued, which leaves the summary without a parts page.
        EXPECT_EQ(summary->variable(QStringLiteral("v_p2v")).toString(), "'N'");
        QString all;
        for (const report::PreparedPage& page : summary->prepare().pages)
            for (const report::DrawnItem& item : page.items)
                all += item.text + u'|';
        // Checks labels with their values, costs with thousands separators and two decimals, and
        // each checklist item with its status text.
        for (const char* t : {"Raport wykonania zaplanowanych czyności ", "Uwagi po wykonaniu zlecenia|koniec",
                              "Czas pracy|2.50h", "Czas postoju|1.25h", "1,234.50", "Potwierdzono|TAK",
                              "2026-03-21", "Formuła potwierdzenia|Odbiór", "Asmaruj", "Anulowane",
                              "Zmierz luz", "Zrealizowane"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t;
        ASSERT_TRUE(go(r, 15));
        EXPECT_FALSE(r.XiButton7->isEnabled());
    });
}

} // namespace

// --- Parts issued against orders, the person pickers and the links of the schedule -------------------------

namespace {

class ScheduleIssues : public Schedule {
protected:
    void SetUp() override
    {
        Schedule::SetUp();
        // Part 1 (stock 10, price 12.5) and part 2 (stock 5, price 4) for the issue dialogs.
        sqlElsewhere(QStringLiteral("insert into czesci (id, nazwa, symbol, ile, cena, jm) values (1, 'Łożysko', 'L-1', 10, 12.5, 'szt.')"));
        sqlElsewhere(QStringLiteral("insert into czesci (id, nazwa, symbol, ile, cena, jm) values (2, 'Olej', 'O-2', 5, 4, 'l')"));
    }

    // The issue dialog answered: part (0 keeps the one it shows) and the typed
    // quantity saved; its title, description and date go to *seen.
    static ModalAnswer issue(int part, const char* quantity, QStringList* seen = nullptr)
    {
        // Answers the issue dialog. A different window is reported as a failure and closed, so the
        // modal loop still ends.
        return [=](QWidget* w) {
            auto* d = qobject_cast<TCZESCI_RZOCHOD*>(w);
            if (!d) {
                ADD_FAILURE() << "not the issue dialog: " << w->metaObject()->className();
                w->close();
                return;
            }
            if (seen)
                *seen << d->Label1->text() + u'|' + plain(d->HTMLabel1->text()) + u'|'
                        + Tmytime::DateText(d->MultiEdit4->vDate());
            // A non-zero part is set on idc and GetCP is called before the quantity is typed.
            if (part != 0) {
                d->idc = part;
                d->GetCP();
            }
            // The quantity is typed key by key after clearing, so it passes through the edit's own
            // input.
            d->MultiEdit3->edit()->clear();
            QTest::keyClicks(d->MultiEdit3->edit(), QString::fromLatin1(quantity));
            d->XiButton1->click();
            // When OK leaves the dialog open, XiButton2 closes it, so the caller's modal loop
            // returns.
            if (d->isVisible())
                d->XiButton2->click();
        };
    }
    // kind|part|mould|date|cost|quantity of every listed issue.
    static QStringList issues(THARMONOGRAM& r)
    {
        // One line per row of the issues slot, in the order the dataset returns them.
        tdb::DataSet& ds = *r.DSA->A[THARMONOGRAM::kIssuesSlot].DS;
        QStringList out;
        for (int k = 0; k < ds.rowCount(); ++k) {
            const auto f = [&](const char* name) { return ds.field(k, QLatin1String(name)); };
            out << QStringList{f("sRCMODE").asString(), f("czesc").asString(), f("forma").asString(),
                               Tmytime::DateText(f("data").asDays()), QString::number(f("cena").asDouble()),
                               QString::number(f("ile").asDouble())}
                       .join(u'|');
        }
        return out;
    }
    static QString pageText(const report::PreparedPage& page)
    {
        QString all;
        for (const report::DrawnItem& item : page.items)
            all += item.text + u'|';
        return all;
    }
};

TEST_F(ScheduleIssues, OnlyOrdersTakeIssuesAndTheListStaysOnEachSavedOne)
{
    open(0, [&](THARMONOGRAM& r) {
        // Formal activities and outside orders: refused by both buttons, no dialog.
        for (int id : {14, 15}) {
            ASSERT_TRUE(go(r, id));
            for (TXiButton* b : {r.XiButton11, r.XiButton12}) {
                QStringList seen;
                answerNextModal(recordTexts(&seen));
                b->click();
                EXPECT_EQ(plain(seen.join(QString())), "Rozchód części tylko dla zleceń") << id;
            }
        }
        // New issues of an order are dated on the order's day and booked on its mould.
        ASSERT_TRUE(go(r, 10));
        r.GetData_rc();
        QStringList opened;
        answerNextModal(issue(1, "2", &opened));
        r.XiButton11->click();
        // RV.rID holds the id of the issue just saved, and the issues list moves onto it.
        const int first = TD_FO->RV.rID;
        EXPECT_EQ(r.DSA->ID(THARMONOGRAM::kIssuesSlot), first);
        answerNextModal(issue(2, "1.5"));
        r.XiButton11->click();
        const int second = TD_FO->RV.rID;
        EXPECT_NE(second, first);
        EXPECT_EQ(r.DSA->ID(THARMONOGRAM::kIssuesSlot), second);
        // Only the first dialog records what it showed: its title, the order's name and mould, and
        // the order's date.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].startsWith("Rozchód części dla harmonogramu|")) << opened[0].toStdString();
        EXPECT_TRUE(opened[0].contains("Zlecenie 10")) << opened[0].toStdString();
        EXPECT_TRUE(opened[0].contains("Kubek")) << opened[0].toStdString();
        EXPECT_TRUE(opened[0].endsWith("|2026-03-12")) << opened[0].toStdString();
        QStringList listed = issues(r);
        listed.sort();
        // Cost is quantity times price: 2 × 12.5 = 25 and 1.5 × 4 = 6, so the sum shown is 31.00.
        EXPECT_EQ(listed, (QStringList{"Harmonogram|Olej [ O-2 ]|Kubek [ K-7 ]|2026-03-12|6|1.5",
                                       "Harmonogram|Łożysko [ L-1 ]|Kubek [ K-7 ]|2026-03-12|25|2"}));
        EXPECT_EQ(r.Panel4->text(), "  Suma pozycji: 31.00");
        // An edit stays on its issue; another order lists none of them.
        ASSERT_TRUE(r.DSA->LocateId(THARMONOGRAM::kIssuesSlot, first));
        opened.clear();
        // Part 0 keeps the issue's own part; only the quantity changes, to 3.
        answerNextModal(issue(0, "3", &opened));
        r.XiButton12->click();
        EXPECT_EQ(r.DSA->ID(THARMONOGRAM::kIssuesSlot), first);
        EXPECT_EQ(opened.size(), 1);
        ASSERT_TRUE(go(r, 18));
        r.GetData_rc();
        // Order 18 lists none of order 10's issues, and its sum is zero.
        EXPECT_EQ(issues(r), QStringList());
        EXPECT_EQ(r.Panel4->text(), "  Suma pozycji: 0.00");
    });
    // The edited issue keeps its type, part, mould and order, with the new quantity 3.
    EXPECT_EQ(row(QStringLiteral("select typ, id_c, id_m, id_ev, cast(ile as numeric(9,1)) from czesci_r where id_c = 1")),
              (QStringList{"2", "1", "5", "10", "3.0"}));
    // The edit left the stock as the first issue made it.
    EXPECT_EQ(row(QStringLiteral("select cast(ile as numeric(9,1)) from czesci order by id")), QStringList{"8.0"});
    EXPECT_EQ(count(QStringLiteral("select count(*) from czesci_r")), 2);
}

TEST_F(ScheduleIssues, DeletingAnIssueAsksByThePartLogsItAndKeepsTheStock)
{
    // An issue written directly, with cena holding the line's cost of 25 for 2 pieces.
    sqlElsewhere(QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) "
                       "values (500, 2, 1, 5, 10, 2, 25, '2026-03-12 09:00')"));
    struct Case {
        const char* answer;
        int left;
        int logs;
    };
    // "Nie" keeps the issue and logs nothing; "Tak" removes it and writes one log row of type 6.
    const Case cases[] = {{"Nie", 1, 0}, {"Tak", 0, 1}};
    open(0, [&](THARMONOGRAM& r) {
        ASSERT_TRUE(go(r, 10));
        for (const Case& c : cases) {
            r.GetData_rc();
            ASSERT_TRUE(r.DSA->LocateId(THARMONOGRAM::kIssuesSlot, 500));
            QStringList asked;
            answerNextModal(recordTexts(&asked, QString::fromLatin1(c.answer)));
            r.XiButton13->click();
            EXPECT_TRUE(plain(asked.join(QString())).contains("Łożysko [ L-1 ]")) << c.answer;
            EXPECT_EQ(r.DSA->A[THARMONOGRAM::kIssuesSlot].DS->rowCount(), c.left) << c.answer;
            EXPECT_EQ(count(QStringLiteral("select count(*) from log1 where te = 6")), c.logs) << c.answer;
        }
    });
    // The log text names the part, the mould and the issue's date, and records the present user's
    // user2.
    EXPECT_EQ(row(QStringLiteral("select ev from log1 where te = 6")),
              QStringList{"RHr Łożysko [ L-1 ]  Kubek [ K-7 ] datowany:2026-03-12"});
    EXPECT_EQ(row(QStringLiteral("select usr from log1 where te = 6")), QStringList{LorkanPlus->USR->CU.user2});
    // Deleting the issue leaves part 1's stock at 10.
    EXPECT_EQ(row(QStringLiteral("select cast(ile as numeric(9,1)) from czesci where id = 1")), QStringList{"10.0"});
}

TEST_F(ScheduleIssues, SummaryGetsAPartsPageOnlyWithIssuesAndItsCostsOnlyForWhoMaySeeThem)
{
    // Two issues of order 12, costing 25 and 6.
    sqlElsewhere(QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) "
                       "values (500, 2, 1, 0, 12, 2, 25, '2026-03-20 10:00')"));
    sqlElsewhere(QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) "
                       "values (501, 2, 2, 0, 12, 1.5, 6, '2026-03-20 11:00')"));
    struct Case {
        const char* name;
        bool costs;
    };
    // The administrator runs first; the second case logs in with right 19 only and must not see
    // costs.
    for (const Case c : {Case{"administrator", true}, Case{"profile 3", false}}) {
        if (!c.costs)
            loginUser(2, {19});
        open(0, [&](THARMONOGRAM& r) {
            ASSERT_TRUE(go(r, 12));
            r.GetData_rc();
            // Without the right, the cost column and the sum panel are hidden, while issuing stays
            // available.
            EXPECT_EQ(r.XDBGrid_RC->isColumnVisible(QStringLiteral("cena")), c.costs) << c.name;
            EXPECT_EQ(!r.Panel4->isHidden(), c.costs) << c.name;
            EXPECT_FALSE(r.XiButton11->isHidden()) << c.name;
            std::unique_ptr<report::Report> summary = r.Summary();
            ASSERT_TRUE(summary);
            // 'Y' because the order has issues, which adds a second page for parts.
            EXPECT_EQ(summary->variable(QStringLiteral("v_p2v")).toString(), "'Y'") << c.name;
            const report::PreparedReport p = summary->prepare();
            ASSERT_EQ(p.pages.size(), 2) << c.name;
            const QString first = pageText(p.pages[0]);
            const QString second = pageText(p.pages[1]);
            EXPECT_TRUE(first.contains("Asmaruj")) << c.name;
            EXPECT_FALSE(first.contains("Rozchód części")) << c.name;
            // The parts page starts a page and repeats no checklist titles.
            EXPECT_FALSE(second.contains("lista planowanych czynności")) << c.name;
            for (const char* t : {"Rozchód części", "Harmonogram|Łożysko [ L-1 ]|", "|2026-03-20|", "Olej [ O-2 ]",
                                  "|1.5|"})
                EXPECT_TRUE(second.contains(QString::fromUtf8(t))) << c.name << ": " << t;
            // Cost headings, amounts and the sum appear on the parts page only for the user
            // allowed to see costs.
            for (const char* t : {"Koszt", "25.00", "|6.00|", "Suma pozycji|31.00"})
                EXPECT_EQ(second.contains(QString::fromUtf8(t)), c.costs) << c.name << ": " << t;
            // An order without issues: one page, "v_p2v" 'N'.
            ASSERT_TRUE(go(r, 10));
            summary = r.Summary();
            ASSERT_TRUE(summary);
            EXPECT_EQ(summary->variable(QStringLiteral("v_p2v")).toString(), "'N'") << c.name;
            EXPECT_EQ(summary->prepare().pages.size(), 1) << c.name;
        });
    }
}

TEST_F(ScheduleIssues, EachPersonPickerTakesThePickedUserAndACancelKeepsTheField)
{
    // User 78 is assigned to orders 10, 14 and 17 to test the person filter.
    sqlElsewhere(QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) values (78, 'Kowal', 'Anna', 1, 'KOWAL', 0)"));
    sqlElsewhere(QStringLiteral("update ev set id_po = 78 where id in (10, 14, 17)"));
    const QString admin = LorkanPlus->USR->CU.user2;
    const int adminId = LorkanPlus->USR->CU.id;
    // The responsible person of both editors, new rows (the present user) then picked.
    struct Editor {
        const char* className;
        std::function<TMultiEdit*(QWidget*)> person;
    };
    const Editor editors[] = {
        {"THARMONOGRAM_EDIT", [](QWidget* w) { return qobject_cast<THARMONOGRAM_EDIT*>(w)->MultiEdit5; }},
        {"THARMONOGRAM_EDIT_B", [](QWidget* w) { return qobject_cast<THARMONOGRAM_EDIT_B*>(w)->MultiEdit5; }},
    };
    for (const Editor& e : editors) {
        QStringList seen;
        // Each editor opens on a new row with the present user as the responsible person. The
        // first pick, with an empty surname, keeps that value; the second takes Kowal Anna with
        // Tag 78.
        answerNextModal([&](QWidget* w) {
            TMultiEdit* person = e.person(w);
            ASSERT_TRUE(person) << e.className;
            EXPECT_TRUE(person->button()->isEnabled()) << e.className;
            for (const QString& surname : {QStringLiteral(""), QStringLiteral("Kowal")}) {
                answerNextModal(pickRow(surname));
                person->button()->click();
                seen << person->vString() + u':' + QString::number(person->Tag);
            }
            rejectModal()(w);
        });
        TFoPreset p;
        TD_FO->OpenDirect(QString::fromLatin1(e.className), p);
        EXPECT_EQ(seen, (QStringList{admin + u':' + QString::number(adminId), QStringLiteral("Kowal Anna:78")}))
            << e.className;
    }
    // The "Pracownik" filter lists the picked person's orders; its clear button all again.
    open(0, [&](THARMONOGRAM& r) {
        EXPECT_TRUE(r.MultiFiltr8->isEnabled());
        // With an empty surname the pick leaves the filter off.
        answerNextModal(pickRow(QString()));
        r.MultiFiltr8B1Click();
        EXPECT_FALSE(r.MultiFiltr8->filtr_on());
        answerNextModal(pickRow(QStringLiteral("Kowal")));
        r.MultiFiltr8B1Click();
        EXPECT_EQ(r.MultiFiltr8->idd, 78);
        // Order 17 is outside the month shown.
        EXPECT_EQ(ids(r), (QList<int>{10, 14}));
        // XiButton_FD clears the person filter too, which returns the six default rows.
        r.XiButton_FDClick();
        EXPECT_FALSE(r.MultiFiltr8->filtr_on());
        EXPECT_EQ(ids(r).size(), 6);
    });
}

TEST_F(ScheduleIssues, CardPersonsOpenTheUserCardAndAMessageLinksAPickedOrder)
{
    sqlElsewhere(QStringLiteral("update ev set id_po = %1, id_pw = %1 where id = 10").arg(LorkanPlus->USR->CU.id));
    open(0, [&](THARMONOGRAM& r) {
        ASSERT_TRUE(go(r, 10));
        r.CardFill();
        // Both person anchors of order 10 point to the present user, and each opens a window
        // titled "Info".
        for (const char* anchor : {"PO", "PW"}) {
            QString title;
            answerNextModal([&title](QWidget* w) {
                title = w->windowTitle();
                clickButton(QStringLiteral("OK"))(w);
            });
            r.sgvgAnchorClick(QString::fromLatin1(anchor));
            EXPECT_EQ(title, "Info") << anchor;
        }
        // A row without a person opens no card.
        ASSERT_TRUE(go(r, 11));
        // Row 11 has no responsible person, so its anchor opens nothing and no answer is used.
        r.sgvgAnchorClick(QStringLiteral("PO"));
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
    // The schedule opened to pick from: the order chosen names the link.
    TMMAIL_EDIT e;
    e.show();
    EXPECT_TRUE(e.ScheduleLink->isEnabled());
    // The register, picked from the message editor, runs its own modal loop, so the answer must
    // run inside it.
    answerNextModal(inItsOwnLoop([](QWidget* w) {
        auto* reg = dynamic_cast<THARMONOGRAM*>(w);
        ASSERT_TRUE(reg);
        ASSERT_TRUE(go(*reg, 12));
        reg->XiButton_yesClick();
    }));
    e.ScheduleLink->trigger();
    // The chosen order becomes the link: its label, its id in idd and the schedule link kind in
    // Tag.
    EXPECT_EQ(e.MultiEdit2->vString(), "HARMONOGRAM: Zlecenie 12");
    EXPECT_EQ(e.MultiEdit2->idd, 12);
    EXPECT_EQ(e.MultiEdit2->Tag, TMMAIL_EDIT::kLinkSchedule);
}

TEST_F(Schedule, BarcodeNamesTheRowsIdNotItsStoredCode)
{
    // Order 14 carries no code of its own (written by another system); order
    // 18 carries the code of id 99, a row that no longer exists.
    sql(QStringLiteral("update ev set barcode = null where id = 14"));
    // Row 18 now carries the code of id 99, a row that does not exist.
    sql(QStringLiteral("update ev set barcode = '%1' where id = 18").arg(Code_Ean->Ean13Create(99)));
    QString badCheckDigit = Code_Ean->Ean13Create(14);
    // The check digit is moved by one, mod 10; for example a final 7 becomes 8 and a 9 becomes 0.
    // The code then fails its check.
    badCheckDigit.back() = QChar(u'0' + (badCheckDigit.back().digitValue() + 1) % 10);
    const struct {
        QString code;
        const char* message;   // "" none
        int current;
    } cases[] = {
        {Code_Ean->Ean13Create(14), "", 14},
        {badCheckDigit, "", 12},
        {Code_Ean->Ean13Create(99), "Nie znaleziono kodu", 12},
    };
    // Code 14 is found by the id the code names, though the row stores no barcode. A code with a
    // bad check digit and the code of the absent id 99 both leave the register on row 12.
    for (const auto& c : cases) {
        open(0, [&](THARMONOGRAM& r) {
            ASSERT_TRUE(go(r, 12));
            answerNextModal(scanCode(c.code));
            QStringList seen;
            answerNextModal(recordTexts(&seen));
            r.XiButton_barcodeClick();
            EXPECT_EQ(r.DSA->ID(1), c.current) << c.code.toStdString();
            EXPECT_EQ(plain(seen.join(QString())), QString::fromUtf8(c.message)) << c.code.toStdString();
            // The bad code raises no message box, so the recording answer stays queued (1); it is
            // cleared right after.
            EXPECT_EQ(pendingModalAnswers(), *c.message ? 0 : 1) << c.code.toStdString();
            clearModalAnswers();
            // None of these codes names a hidden row, so SF2 is never offered.
            EXPECT_FALSE(r.XiButton_SF2->isEnabled()) << c.code.toStdString();
        });
    }
}

} // namespace
