// The statistics list pages on a fresh embedded database with the program's
// data module, docked through the window registry into a tab control shown
// offscreen: the per-mould rows with their parts values, the per-worker rows,
// the parts issued, the printed headers, sums and legend, the exports, when
// each page loads, and a failing read.
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "app/statistics/statystyki_d_lm.h"
#include "app/statistics/statystyki_d_lp.h"
#include "app/statistics/statystyki_d_rc.h"
#include "app/statistics/statistics.h"
#include "app/statistics/statystyki_host.h"
#include "app/statistics/ustatystyki_data.h"
#include "app/statistics/utd_hd.h"
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "support/modal_answer.h"
#include "support/prepared_report.h"
#include "support/register_test.h"

#include <QCheckBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>

using namespace testsupport;

namespace {

using Rows = QList<QStringList>;

// Builds one insert into ev with the numeric columns pasted in as SQL literals. The default "null"
// strings become SQL NULLs, while the time and the name ('N' followed by the id) are quoted. For
// example, ev(4, 1, 2, "2024-03-11 08:00:00", 10) gives an event of mode 2 on mould 1 by worker
// 10, with ok and p_status 0 and every cost and hour column NULL.
QString ev(int id, int mould, int mode, const char* time, int po, int ok = 0, int status = 0, const char* godzinp = "null",
           const char* koszt = "null", const char* downtime = "null", const char* kosztc = "null")
{
    // Each arg call fills the lowest placeholder left. So id fills both %1 markers, then mould,
    // mode, ok and status take %2 to %5. The five strings take %6 to %10 in the order godzinp,
    // koszt, downtime, kosztc, time, and po takes %11.
    return QStringLiteral("insert into ev (id, id_m, mode, ok, p_status, godzinp, koszt, downtime, kosztc, timea, id_po, "
                          "name) values (%1, %2, %3, %4, %5, %6, %7, %8, %9, '%10', %11, 'N%1')")
        .arg(id)
        .arg(mould)
        .arg(mode)
        .arg(ok)
        .arg(status)
        .arg(QLatin1String(godzinp), QLatin1String(koszt), QLatin1String(downtime), QLatin1String(kosztc),
             QLatin1String(time))
        .arg(po);
}

// Builds one insert into czesci_r. ile and cena go through QString::arg(double), so 2 and 10 are
// pasted as 2 and 10; only the date is quoted.
QString issue(int typ, int part, int mould, double ile, double cena, const char* date)
{
    return QStringLiteral("insert into czesci_r (typ, id_c, id_m, ile, cena, data) values (%1, %2, %3, %4, %5, '%6')")
        .arg(typ)
        .arg(part)
        .arg(mould)
        .arg(ile)
        .arg(cena)
        .arg(QLatin1String(date));
}

// The pages docked as the host docks them: registered in their slots and
// docked into a tab control shown offscreen.
class Docked {
public:
    // Resets slot nr and registers Page's form class there under key, with the caption and a 1010
    // by 710 size. It then docks the form as a tab of tabs and records the slot for teardown. The
    // returned pointer is null when the form in the slot is not a Page, which is why every test
    // asserts on it before use.
    template <class Page>
    Page* dock(int nr, int key, const QString& caption)
    {
        TLN_WF& wf = *LorkanPlus->WF;
        // Clearing the record first stops a registration left in this slot by an earlier test from
        // carrying over.
        wf.L[nr] = TWindowsArrayRecord{};
        wf.SimpleRegister(nr, key, formClassOf<Page>(), caption, 1010, 710);
        wf.DWDock(nr, 0, &tabs, caption);
        slots_ << nr;
        return dynamic_cast<Page*>(wf.L[nr].aF.data());
    }
    // Resizes to the registered size before showing. Showing gives the current tab its first show,
    // which the per-mould and worker tests rely on.
    void show()
    {
        tabs.resize(1010, 710);
        tabs.show();
    }
    // Undocks and clears every slot this host docked, so each test starts with empty slots. This
    // runs before tabs is destroyed, because member destruction follows the destructor body.
    ~Docked()
    {
        for (int nr : slots_) {
            LorkanPlus->WF->DWUnDock(nr);
            LorkanPlus->WF->L[nr] = TWindowsArrayRecord{};
        }
    }
    QTabWidget tabs;

private:
    QList<int> slots_;
};

// The window is March 2024.
void setCriteria(uint8_t target, int id, const QString& targetText, const QString& selectText,
                 double start = 45352, double stop = 45382 + 0.99999)
{
    // Times are day counts: 45352 is 1 March 2024 and 45382 + 0.99999 is the last second of 31
    // March, so the default window covers the whole month.
    stat_kryteria.time_start = start;
    stat_kryteria.time_stop = stop;
    stat_kryteria.time_as_str = QStringLiteral("Zakres marzec 2024");
    stat_kryteria.target = target;
    stat_kryteria.target_as_str = targetText;
    stat_kryteria.select_id = id;
    stat_kryteria.select_as_str = selectText;
    // Raising every refresh flag makes each list due for recomputation. Flag 5 starts cleared
    // because the worker page sets it only after it has loaded, as the worker test checks.
    stat_odswiez.fill(true);
    stat_odswiez[5] = false;
}

// Builds the statistics module once for the suite, then gives each test the rows of Fixture and,
// in SetUp, a footer text and criteria with nothing chosen.
class StatListPages : public RegisterTest {
protected:
    static void SetUpTestSuite() { StatisticsModule(*TD_FO); }

    // The fixture has boundary rows. Event 2 at 23:59:59 on 31 March falls inside the window;
    // event 7 on 29 February, event 10 on 1 April and the February issue of 999 fall outside. The
    // doubled quote in mould 4's name is SQL escaping, so rows expect Miska 'A' <b>.
    QList<QStringList> Fixture() const override
    {
        // Moulds 1 and 4 are in index entry 301, mould 3 has no name; events
        // of every mode in and out of March 2024, a group order on mould 0;
        // workers 10 and 11, 12 without a surname, 13 idle.
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'Łopatka', 'L-1')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (2, 'Lejek', 'J-2')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (3, '', 'X-3')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (4, 'Miska ''A'' <b>', 'M-4')"),
            QStringLiteral("insert into ln_dict (id, typ, fraza) values (301, 1, 'Kuchnia')"),
            QStringLiteral("insert into formy_l (idf, ids) values (1, 301)"),
            QStringLiteral("insert into formy_l (idf, ids) values (4, 301)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (10, 'Nowak', 'Jan', 2, 0)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (11, 'Adamski', 'Piotr', 2, 0)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (12, '', 'Ewa', 2, 0)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (13, 'Zając', 'Ola', 2, 0)"),
            QStringLiteral("insert into czesci (id, nazwa, symbol) values (1, 'Łożysko', 'L-1')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol) values (2, 'Klin', 'K-2')"),
            QStringLiteral("insert into czesci (id, nazwa, symbol) values (3, 'Lina', 'LN-3')"),
            ev(1, 1, 0, "2024-03-05 08:00:00", 10, 0, 0, "2", "100", "1", "0.5"),
            ev(2, 1, 0, "2024-03-31 23:59:59", 11, 1, 0, "3", "50", "0", "1"),
            ev(3, 1, 1, "2024-03-10 08:00:00", 10, 1, 0, "1.5", "20"),
            ev(4, 1, 2, "2024-03-11 08:00:00", 10),
            ev(5, 1, 3, "2024-03-12 08:00:00", 0),
            ev(6, 1, 7, "2024-03-13 08:00:00", 11, 1, 2, "4", "40"),
            ev(7, 1, 0, "2024-02-29 23:59:59", 10, 0, 0, "50", "500", "5", "5"),
            ev(8, 1, 8, "2024-03-14 08:00:00", 12),
            ev(9, 2, 0, "2024-03-15 08:00:00", 12, 1, 0, "1234.5", "1234.5", "2", "3"),
            ev(10, 2, 1, "2024-04-01 00:00:00", 12, 1, 0, "1", "10"),
            ev(11, 3, 0, "2024-03-16 08:00:00", 10, 1, 0, "1", "1", "0", "0"),
            ev(12, 0, 7, "2024-03-17 08:00:00", 11, 1, 2, "7", "70"),
            ev(13, 4, 1, "2024-03-18 08:00:00", 10, 1, 0, "2", "0"),
            issue(1, 1, 1, 2, 10, "2024-03-05 08:00:00"),
            issue(1, 1, 1, 1, 5, "2024-03-20 08:00:00"),
            issue(2, 2, 1, 3, 30, "2024-03-13 08:00:00"),
            issue(1, 1, 1, 9, 999, "2024-02-10 08:00:00"),
            issue(0, 3, 0, 4, 8, "2024-03-05 08:00:00"),
            issue(2, 2, 2, 1, 7, "2024-03-15 08:00:00"),
            issue(1, 3, 0, 1, 3, "2024-03-17 08:00:00"),
        }};
    }
    // Stops if the base setup failed fatally. Otherwise it sets the footer that the printed
    // per-mould report is checked for, and target 2, which chooses no mould or index entry.
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        td_set.stopka1 = QStringLiteral("Stopka zakładu");
        setCriteria(2, 0, QString(), QString());
    }
};

// Expected per-mould rows in report column order: name, symbol, then LA through CzasP as in the
// legend line, with a space as thousands separator. Lejek counts only event 9, since event 10 is
// in April. Its 7.00 is the single typ 2 issue for mould 2.
const QStringList kLejek = {"Lejek", "J-2", "1", "0", "1 234.50", "0.00", "1 234.50h", "3.00h", "2.00h",
                            "0", "0.00", "0.00h", "0", "0.00", "7.00", "0.00h"};
// Łopatka comes from events 1 and 2: LA 2, LAN 1 (event 1 has ok 0), KosztN 150 = 100 + 50, CzasN
// 5 = 2 + 3, CzasO 1.5 = 0.5 + 1, CzasDT 1. KosztCN 15 = 10 + 5 from its two March typ 1 issues.
// LE comes from event 3 and LP from event 6 of mode 7; events 4, 5 and 8 add to no column.
const QStringList kLopatka = {"Łopatka", "L-1", "2", "1", "150.00", "15.00", "5.00h", "1.50h", "1.00h",
                              "1", "20.00", "1.50h", "1", "40.00", "30.00", "4.00h"};
// Miska has only event 13, of mode 1, with koszt 0 and godzinp 2. Mould 3 gets no row because its
// name is empty, and neither does mould 0, which has no formy row.
const QStringList kMiska = {"Miska 'A' <b>", "M-4", "0", "0", "0.00", "0.00", "0.00h", "0.00h", "0.00h",
                            "1", "0.00", "2.00h", "0", "0.00", "0.00", "0.00h"};

// Runs the same page through three targets in turn. Target 2 lists every named mould, target 0 the
// chosen mould 2, and target 1 the moulds in index entry 301. With nothing chosen both texts are
// empty, so the header keeps two trailing spaces.
TEST_F(StatListPages, ThePerMouldListHasOneRowPerNamedMouldWithItsPartsValues)
{
    struct Case {
        const char* name;
        uint8_t target;
        int id;
        QString targetText, selectText;
        Rows expected;
        QString header;
    };
    const Case cases[] = {
        {"every mould", 2, 0, QString(), QString(), {kLejek, kLopatka, kMiska}, QStringLiteral("Raport dla  ")},
        {"one mould", 0, 2, QStringLiteral("Formy:"), QStringLiteral("Lejek [J-2]"), {kLejek},
         QStringLiteral("Raport dla Formy: Lejek [J-2]")},
        {"an index entry", 1, 301, QStringLiteral("Indeksu Form:"), QStringLiteral("Kuchnia"), {kLopatka, kMiska},
         QStringLiteral("Raport dla Indeksu Form: Kuchnia")},
    };
    Docked host;
    auto* page = host.dock<TSTATYSTYKI_D_LM>(24, 5300, QStringLiteral("Zestawienie dla form (dla indeksu)"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->inikey, QStringLiteral("5300"));
    for (const Case& c : cases) {
        setCriteria(c.target, c.id, c.targetText, c.selectText);
        // Command 1 recomputes because setCriteria raised flag 3, and the computation clears it
        // again.
        page->CommandGetSet(1, 0);
        EXPECT_FALSE(stat_odswiez[3]) << c.name;
        const report::PreparedReport& p = page->frxPreview1->prepared();
        EXPECT_EQ(reportRows(p), c.expected) << c.name;
        EXPECT_TRUE(reportTexts(p).contains(c.header)) << c.name;
        EXPECT_TRUE(reportTexts(p).contains(QStringLiteral("Okres czasu raportu Zakres marzec 2024"))) << c.name;
        // The parts values are those of the calculator, row by row.
        tdb::DataSet& ds = page->ds1();
        for (int row = 0; row < ds.rowCount(); ++row) {
            // Each dataset row is checked against R_HD's typ 1 and typ 2 sums for its own mould
            // over the current window, and its two totals against the event cost plus that parts
            // cost.
            const int mould = ds.field(row, QStringLiteral("id_m")).asInt();
            EXPECT_DOUBLE_EQ(ds.field(row, QStringLiteral("SKC")).asDouble(),
                             R_HD->GetSumRC(mould, 1, stat_kryteria.time_start, stat_kryteria.time_stop))
                << c.name << " " << mould;
            EXPECT_DOUBLE_EQ(ds.field(row, QStringLiteral("SKCPP")).asDouble(),
                             R_HD->GetSumRC(mould, 2, stat_kryteria.time_start, stat_kryteria.time_stop))
                << c.name << " " << mould;
            EXPECT_DOUBLE_EQ(ds.field(row, QStringLiteral("SumaKA")).asDouble(),
                             ds.field(row, QStringLiteral("k_aw")).asDouble() + ds.field(row, QStringLiteral("SKC")).asDouble());
            EXPECT_DOUBLE_EQ(ds.field(row, QStringLiteral("SumaKPP")).asDouble(),
                             ds.field(row, QStringLiteral("k_pp")).asDouble()
                                 + ds.field(row, QStringLiteral("SKCPP")).asDouble());
        }
    }
}

// In the sum line each column adds the three rows. For example, KosztN 1 384.50 = 1 234.50 + 150,
// CzasN 1 239.50h = 1 234.5 + 5, and KosztCP 37 = 7 + 30. It has one cell fewer than a row because
// it has no symbol. The LA line is the header row of abbreviations under the group headings.
TEST_F(StatListPages, ThePerMouldReportSumsItsColumnsUnderTheirGroupsWithTheLegend)
{
    Docked host;
    auto* page = host.dock<TSTATYSTYKI_D_LM>(24, 5300, QStringLiteral("Zestawienie dla form (dla indeksu)"));
    ASSERT_NE(page, nullptr);
    page->CommandGetSet(1, 0);
    const report::PreparedReport& p = page->frxPreview1->prepared();
    EXPECT_EQ(reportLine(p, QStringLiteral("Podsumowanie")),
              (QStringList{"Podsumowanie", "3", "1", "1 384.50", "15.00", "1 239.50h", "4.50h", "3.00h", "2", "20.00",
                           "3.50h", "1", "40.00", "37.00", "4.00h"}));
    EXPECT_EQ(reportLine(p, QStringLiteral("LA")),
              (QStringList{"LA", "LAN", "KosztN", "KosztCN", "CzasN", "CzasO", "CzasDT", "LE", "KosztEX", "CzasEX", "LP",
                           "KosztP", "KosztCP", "CzasP"}));
    const QStringList t = reportTexts(p);
    for (const char* s : {"Forma", "Symbol", "Awarie", "Eksploatacja", "Przeglądy", "Stopka zakładu"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // value(0) yields an empty string when no text holds the phrase, so the checks below fail
    // instead of reading past the end.
    const QString legend = t.filter(QStringLiteral("Ilość awarii niezakończonych")).value(0);
    for (const char* s : {"LA Ilość awarii", "KosztCN Koszt części dla awarii (rozchód)",
                          "KosztCP Koszt części dla przeglądów (rozchód)", "CzasP Czas obsługi przeglądów"})
        EXPECT_TRUE(legend.contains(QString::fromUtf8(s))) << s;

    // An empty range: no rows, the sums all zero.
    setCriteria(2, 0, QString(), QString(), 40000, 40000.99999);
    // Clicking refresh recomputes with the new criteria without a command call.
    page->Button_GoRefresh->click();
    EXPECT_TRUE(page->frxPreview1->prepared().rows.isEmpty());
    EXPECT_EQ(reportLine(page->frxPreview1->prepared(), QStringLiteral("Podsumowanie")),
              (QStringList{"Podsumowanie", "0", "0", "0.00", "0.00", "0.00h", "0.00h", "0.00h", "0", "0.00", "0.00h",
                           "0", "0.00", "0.00", "0.00h"}));
}

// Docking alone reads nothing, and the first show loads the three rows. With flag 3 cleared,
// command 1 keeps the old list even though the criteria now choose Lejek; the checked box plus
// refresh yields one row. Command 0 returns its second argument, and command 9 returns 0.
TEST_F(StatListPages, ThePerMouldPageLoadsAtItsFirstShowAndThenOnlyWhenFlagged)
{
    Docked host;
    auto* page = host.dock<TSTATYSTYKI_D_LM>(24, 5300, QStringLiteral("Zestawienie dla form (dla indeksu)"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->ds1().isOpen());
    host.show();
    EXPECT_EQ(reportRows(page->frxPreview1->prepared()).size(), 3);
    // Without the flag command 1 keeps the list; "ZOOM" is cleared by a recompute.
    setCriteria(0, 2, QStringLiteral("Formy:"), QStringLiteral("Lejek [J-2]"));
    stat_odswiez[3] = false;
    page->CommandGetSet(1, 0);
    EXPECT_EQ(reportRows(page->frxPreview1->prepared()).size(), 3);
    page->CheckBox_zoom->click();
    page->Button_GoRefresh->click();
    EXPECT_EQ(reportRows(page->frxPreview1->prepared()).size(), 1);
    EXPECT_FALSE(page->CheckBox_zoom->isChecked());
    EXPECT_EQ(page->CommandGetSet(0, 77), 77);
    EXPECT_EQ(page->CommandGetSet(9, 77), 0);
}

// Adamski is worker 11. Event 2 gives his one breakdown with koszt 50, and events 6 and 12 of mode
// 7 give LP 2, 110 = 40 + 70 and 11h = 4 + 7; event 12 counts even though mould 0 has no row in
// the mould list. Nowak is worker 10: events 1 and 11 give 2 and 101 = 100 + 1, and events 3 and
// 13 give 2, 20 and 3.5h.
TEST_F(StatListPages, TheWorkerListNamesWhoCarriedOutEventsWithASurname)
{
    const QStringList adamski = {"Adamski Piotr", "1", "0", "50.00", "3.00h", "1.00h", "0.00h", "0", "0.00", "0.00h",
                                 "2", "110.00", "11.00h"};
    const QStringList nowak = {"Nowak Jan", "2", "1", "101.00", "3.00h", "0.50h", "1.00h", "2", "20.00", "3.50h",
                               "0", "0.00", "0.00h"};
    Docked host;
    auto* page = host.dock<TSTATYSTYKI_D_LP>(26, 5600, QStringLiteral("Pracownicy"));
    ASSERT_NE(page, nullptr);
    host.show();
    // The first show loads nothing; command 1 loads only with flag 4.
    EXPECT_FALSE(page->ds1().isOpen());
    // A skipped call leaves flag 5 false; a load sets flag 5 and clears flag 4. Ewa has no surname
    // and Zając no events, so neither ever gets a row.
    stat_odswiez[4] = false;
    page->CommandGetSet(1, 0);
    EXPECT_FALSE(page->ds1().isOpen());
    EXPECT_FALSE(stat_odswiez[5]);
    stat_odswiez[4] = true;
    page->CommandGetSet(1, 0);
    EXPECT_TRUE(stat_odswiez[5]);
    EXPECT_FALSE(stat_odswiez[4]);
    EXPECT_EQ(reportRows(page->frxPreview1->prepared()), (Rows{adamski, nowak}));

    // Mould 2's only worker has no surname; "Wszytskie obiekty i grup" drops the target.
    setCriteria(0, 2, QStringLiteral("Formy:"), QStringLiteral("Lejek [J-2]"));
    // setCriteria raised flag 4 again, so command 1 recomputes. Only worker 12 worked on mould 2
    // in March, and that worker is dropped for the empty surname. The list is therefore empty, but
    // its header still names the choice.
    page->CommandGetSet(1, 0);
    EXPECT_TRUE(reportRows(page->frxPreview1->prepared()).isEmpty());
    EXPECT_TRUE(reportTexts(page->frxPreview1->prepared()).contains(QStringLiteral("Raport dla Formy: Lejek [J-2]")));
    // The click recomputes by itself, without a command call.
    page->CheckBox_all->click();
    EXPECT_EQ(reportRows(page->frxPreview1->prepared()), (Rows{adamski, nowak}));
    EXPECT_TRUE(reportTexts(page->frxPreview1->prepared()).contains(QStringLiteral("Raport dla wszystkich obiektów i grup")));
    EXPECT_EQ(reportLine(page->frxPreview1->prepared(), QStringLiteral("Pracownik")).value(0), QStringLiteral("Pracownik"));
}

TEST_F(StatListPages, ThePartsPageCountsEveryIssueKindAndPrintsAndExportsOnlyOnceComputed)
{
    Docked host;
    auto* page = host.dock<TSTATYSTYKI_D_RC>(25, 5400, QStringLiteral("Rozchód części"));
    ASSERT_NE(page, nullptr);
    host.show();
    EXPECT_FALSE(page->ds1().isOpen());
    // Before the first computation print and export open nothing.
    for (int command : {2, 3}) {
        // A queued answer still pending after the call shows that neither print nor export opened
        // a modal. It is then cleared so it cannot answer a later one.
        answerNextModal(rejectModal());
        page->CommandGetSet(command, 0);
        EXPECT_EQ(pendingModalAnswers(), 1) << command;
        clearModalAnswers();
    }
    page->CommandGetSet(1, 0);
    EXPECT_TRUE(page->raport_ok);
    const report::PreparedReport& p = page->frxPreview1->prepared();
    // Every issue kind counts: Lina's two issues are typ 0 and typ 1 on mould 0. Wartość sums cena
    // without multiplying by ile, so Łożysko's 2 @ 10 and 1 @ 5 give 15, with the February issue
    // outside the window. Klin is 30 + 7 over two moulds, and the sum line adds 6 issues, 12
    // pieces and 63.00.
    EXPECT_EQ(reportRows(p), (Rows{{"K-2", "Klin", "2", "4", "37.00"}, {"LN-3", "Lina", "2", "5", "11.00"},
                             {"L-1", "Łożysko", "2", "3", "15.00"}}));
    EXPECT_EQ(reportLine(p, QStringLiteral("Suma")), (QStringList{"Suma", "6", "12", "63.00"}));
    EXPECT_TRUE(reportTexts(p).contains(
        QStringLiteral("Raport uwzględnia tylko części rozpisane na obsługę awarii i czynności z harmonogramu ")));

    QStringList titles;
    int exported = 0;
    // Captures the export form's titles and visible row count, then rejects the form so the call
    // returns.
    answerNextModal([&](QWidget* m) {
        auto* f = dynamic_cast<TDS_Export_form*>(m);
        ASSERT_NE(f, nullptr);
        titles = f->VisibleTitles();
        exported = int(f->VisibleTable(false).size());
        f->reject();
    });
    page->CommandGetSet(3, 0);
    // The export runs under w_nr 5478, not the page key 5400.
    EXPECT_EQ(LorkanPlus->WF->DSE.w_nr, 5478);
    EXPECT_EQ(titles, (QStringList{"Nazwa", "Symbol", "Ilość pobrań", "Ilość pobranych", "Wartość"}));
    EXPECT_EQ(exported, 3);

    // Print: the preview window, then the embedded preview again.
    int printed = 0;
    // Print opens a modal preview window holding the same three rows. After it is rejected, the
    // embedded preview must show frxReport1 again.
    answerNextModal([&](QWidget* m) {
        auto* w = qobject_cast<report::PreviewWindow*>(m);
        ASSERT_NE(w, nullptr);
        printed = int(w->preview()->prepared().rows.size());
        w->reject();
    });
    page->CommandGetSet(2, 0);
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(page->frxPreview1->report(), page->frxReport1.get());
}

TEST_F(StatListPages, ThePerMouldExportListsTheColumnsUnderTheirNames)
{
    Docked host;
    auto* page = host.dock<TSTATYSTYKI_D_LM>(24, 5300, QStringLiteral("Zestawienie dla form (dla indeksu)"));
    ASSERT_NE(page, nullptr);
    page->CommandGetSet(1, 0);
    QStringList titles;
    report::Table table;
    answerNextModal([&](QWidget* m) {
        auto* f = dynamic_cast<TDS_Export_form*>(m);
        ASSERT_NE(f, nullptr);
        titles = f->VisibleTitles();
        table = f->VisibleTable(false);
        f->reject();
    });
    page->CommandGetSet(3, 0);
    EXPECT_EQ(LorkanPlus->WF->DSE.w_name, QStringLiteral("Lista form"));
    EXPECT_EQ(LorkanPlus->WF->DSE.w_nr, 5300);
    // The export titles differ from the printed legend: KosztC and LEX stand where the report
    // prints KosztCN and LE.
    EXPECT_EQ(titles, (QStringList{"Nazwa", "Symbol", "LA", "LAN", "KosztN", "KosztC", "CzasN", "CzasO", "CzasDT", "LEX",
                                   "KosztEX", "CzasEX", "LP", "KosztP", "KosztCP", "CzasP"}));
    ASSERT_EQ(table.size(), 3);
    // The column is found by title, so the check holds wherever KosztC sits. Row 1 is Łopatka, and
    // 15.00 is its typ 1 parts cost.
    const int skc = int(titles.indexOf(QStringLiteral("KosztC")));
    EXPECT_EQ(table[1].value(0).text, QStringLiteral("Łopatka"));
    EXPECT_EQ(table[1].value(skc).text, QStringLiteral("15.00"));
}

TEST_F(StatListPages, AFailingReadIsShownOnceAndLeavesTheListsEmpty)
{
    // The photo database has no events and no parts issues.
    const PhotoAsMain photo;
    {
        // The inner block undocks both pages before photo goes out of scope.
        Docked host;
        auto* lm = host.dock<TSTATYSTYKI_D_LM>(24, 5300, QStringLiteral("Zestawienie dla form (dla indeksu)"));
        auto* rc = host.dock<TSTATYSTYKI_D_RC>(25, 5400, QStringLiteral("Rozchód części"));
        ASSERT_NE(lm, nullptr);
        ASSERT_NE(rc, nullptr);
        QStringList seen;
        // Both pages go through the shared TStatListPage type. The recorder appends each modal's
        // texts to seen, and each failing command 1 must neither throw nor leave rows.
        for (TStatListPage* page : {static_cast<TStatListPage*>(lm), static_cast<TStatListPage*>(rc)}) {
            answerNextModal(recordTexts(&seen));
            EXPECT_NO_THROW(page->CommandGetSet(1, 0));
            EXPECT_TRUE(page->frxPreview1->prepared().rows.isEmpty());
        }
        // Two texts mean exactly one message per page.
        ASSERT_EQ(seen.size(), 2);
        for (const QString& s : seen)
            EXPECT_TRUE(s.startsWith(QStringLiteral("Nie udało się obliczyć statystyk"))) << s.toStdString();
        // The flags stay set for a retry; the parts page prints and exports nothing.
        EXPECT_TRUE(stat_odswiez[3]);
        EXPECT_TRUE(stat_odswiez[6]);
        EXPECT_FALSE(rc->raport_ok);
        for (int command : {2, 3}) {
            answerNextModal(rejectModal());
            rc->CommandGetSet(command, 0);
            EXPECT_EQ(pendingModalAnswers(), 1) << command;
            clearModalAnswers();
        }
    }
}

// Statystyki runs the host as a modal. The handler drives it from inside and closes it, after
// which Statystyki returns false. The host has docked the three pages in slots 24, 25 and 26, and
// flag 5 is still false because the worker list is not loaded.
TEST_F(StatListPages, TheHostDocksTheListPagesAndEachComputesWhenItsTabIsChosen)
{
    bool ran = false;
    answerNextModal([&](QWidget* m) {
        auto* host = qobject_cast<TSTATYSTYKI_HOST*>(m);
        ASSERT_NE(host, nullptr);
        ran = true;
        TLN_WF& wf = *LorkanPlus->WF;
        auto* lm = dynamic_cast<TSTATYSTYKI_D_LM*>(wf.L[24].aF.data());
        auto* rc = dynamic_cast<TSTATYSTYKI_D_RC*>(wf.L[25].aF.data());
        auto* lp = dynamic_cast<TSTATYSTYKI_D_LP*>(wf.L[26].aF.data());
        ASSERT_TRUE(lm && rc && lp);
        EXPECT_EQ(lm->inikey, QStringLiteral("5300"));
        EXPECT_FALSE(stat_odswiez[5]);
        // "Indeksu Form" entry 301 in March 2024.
        host->ComboBox1->setCurrentIndex(1);
        host->MultiEdit1->Tag = 301;
        host->MultiEdit1->setVString(QStringLiteral("Kuchnia"));
        host->DTSelect1.SetZ(45352, 45382 + 0.99999);
        host->SetKryteria();
        // Choosing tab 3 computes the per-mould list, while the parts page stays uncomputed until
        // tab 4. For entry 301 (moulds 1 and 4), Klin keeps only mould 1's 3 @ 30 issue, and Lina,
        // issued on mould 0, drops out.
        host->PC1->setCurrentIndex(3);
        EXPECT_EQ(reportRows(lm->frxPreview1->prepared()), (Rows{kLopatka, kMiska}));
        EXPECT_TRUE(reportTexts(lm->frxPreview1->prepared()).contains(QStringLiteral("Raport dla Indeksu Form: Kuchnia")));
        EXPECT_FALSE(rc->raport_ok);
        host->PC1->setCurrentIndex(4);
        EXPECT_TRUE(rc->raport_ok);
        EXPECT_EQ(reportRows(rc->frxPreview1->prepared()),
                  (Rows{{"K-2", "Klin", "1", "3", "30.00"}, {"L-1", "Łożysko", "2", "3", "15.00"}}));
        // The worker page reads only when tab 5 is chosen, which also raises flag 5.
        EXPECT_FALSE(lp->ds1().isOpen());
        host->PC1->setCurrentIndex(5);
        EXPECT_TRUE(lp->ds1().isOpen());
        EXPECT_TRUE(stat_odswiez[5]);
        host->close();
    });
    EXPECT_FALSE(TD_FO->Statystyki());
    EXPECT_TRUE(ran);
}

// Closing undocks the pages one by one, and each undocking makes the next tab
// current: the per-mould page, never shown, must not read for the closing
// window, from whichever tab before it the user closes.
TEST_F(StatListPages, ClosingTheHostReadsNoListTheUserDidNotShow)
{
    // The main database, whose statement counters are read after each run.
    tdb::Database& db = *LorkanPlus->CFG->DB.BaseDataBase;
    // Tabs 0 to 2 all come before the per-mould tab 3, so closing from each passes over that tab
    // while undocking.
    for (const int tab : {0, 1, 2}) {
        bool ran = false;
        answerNextModal([&](QWidget* m) {
            auto* host = qobject_cast<TSTATYSTYKI_HOST*>(m);
            ASSERT_NE(host, nullptr);
            ran = true;
            auto* lm = dynamic_cast<TSTATYSTYKI_D_LM*>(LorkanPlus->WF->L[24].aF.data());
            ASSERT_NE(lm, nullptr);
            host->ComboBox1->setCurrentIndex(1);
            host->MultiEdit1->Tag = 301;
            host->MultiEdit1->setVString(QStringLiteral("Kuchnia"));
            host->DTSelect1.SetZ(45352, 45382 + 0.99999);
            host->SetKryteria();
            host->PC1->setCurrentIndex(tab);
            EXPECT_FALSE(lm->ds1().isOpen()) << tab;
            // Counting starts just before close, so only statements run while closing are counted.
            // It is switched off after Statystyki returns.
            db.setCountStatements(true);
            host->close();
        });
        TD_FO->Statystyki();
        db.setCountStatements(false);
        EXPECT_TRUE(ran) << tab;
        EXPECT_EQ(db.statementCounts().executes, 0u) << tab;
        EXPECT_EQ(db.statementCounts().rows, 0u) << tab;
    }
}

} // namespace
