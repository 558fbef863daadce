// The history register on fresh embedded databases with the program's data
// module, opened through the navigation object and answered offscreen: the
// statement of each filter state, the count and summary of the listed rows,
// the calculated columns and the times, the mode switch, the confirmation,
// the parts issues, delete, the bar code and the find id, rights per action,
// the printouts, the export and the selection.
#include "app/maintenance/ev_ekspl_set.h"
#include "app/maintenance/historia.h"
#include "app/maintenance/historia_potwierdzenie.h"
#include "app/maintenance/historia_query.h"
#include "app/maintenance/historia_reports.h"
#include "app/maintenance/maintenance.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/code_ean.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "platform/report/report.h"
#include "support/barcode_scan.h"
#include "support/event_register.h"
#include "support/modal_answer.h"
#include "support/register_grid.h"
#include "support/register_test.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace testsupport;

namespace {

// Builds a Tmytime value from a local date and time. Hour and minute default to 0, so at(2026, 3,
// 1) is midnight at the start of that day. The range bounds, the present and the expected report
// time are all built this way.
double at(int y, int m, int d, int h = 0, int min = 0)
{
    return Tmytime::FromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

// The present of every test: 2026-03-11 15:00.
const double kNow = at(2026, 3, 11, 15);

// Renders the HTML through a QTextDocument and trims it, so tags drop out and entities become
// characters. This is why a stored "tuleja <pęknięta>" compares equal to the rendered label text.
QString plain(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().trimmed();
}

// --- The statement as a function of the filter state ------------------------------------------------

QString conditions(const historia::Filters& f, QStringList* params = nullptr)
{
    // A fresh TRegisterQuery receives only what AddConditions appends. Its lines are joined with
    // '|' so each case can expect one string. When params is given, each bound parameter is added
    // as "name=value" in binding order.
    TRegisterQuery q;
    historia::AddConditions(f, q);
    // With a null params pointer only the statement text is returned.
    if (params)
        for (const auto& [name, value] : q.params)
            *params << name + u'=' + value.toString();
    return q.lines.join(u'|');
}

// Each case starts from default Filters, changes some fields and expects both the joined fragments
// and the bound parameters. Values never appear inside the statement text, only behind their
// :name.
TEST(HistoryQuery, EachFilterAddsItsFragmentInOrderWithBoundValues)
{
    // The defaults open a parenthesized group that begins with a mode 100 term, so every later
    // term can start with "or". The group then has one term per kind box for modes 0, 1 and 2,
    // plus finished mode 8 activities. The noKinds case shows that only the first and last terms
    // remain when every box is off.
    const QString kinds = QStringLiteral("and( H.mode =100|or H.mode = 0|or H.mode = 1|or H.mode = 2|"
                                         "or ( H.mode = 8 and p_status=2) |)");
    struct Case {
        const char* name;
        std::function<void(historia::Filters&)> set;
        QString lines;
        QStringList params;
    };
    // The ids case shows that the index filter goes through formy_l, while mould, category, cause
    // and person compare a column directly. Each of these binds its own parameter: ids, idm, idka,
    // idta and pod.
    const Case cases[] = {
        {"defaults", [](historia::Filters&) {}, kinds, {}},
        // Finished formal activities stay listed with every kind box off.
        {"noKinds", [](historia::Filters& f) { f.awarie = f.eksploatacja = f.ostrzezenia = false; },
         QStringLiteral("and( H.mode =100|or ( H.mode = 8 and p_status=2) |)"), {}},
        {"reviews", [](historia::Filters& f) { f.awarie = f.eksploatacja = f.ostrzezenia = false; f.przeglady = true; },
         QStringLiteral("and( H.mode =100|or ( H.mode = 7 and p_status=2) |or ( H.mode = 8 and p_status=2) |)"), {}},
        {"states", [](historia::Filters& f) { f.niezakonczone = f.fz = f.bw = f.mark = true; },
         kinds + QStringLiteral("|and H.OK = 0|and H.FZ = 1|and H.BW = 1|and H.M=1"), {}},
        {"ids", [](historia::Filters& f) { f.indeks = 71; f.forma = 5; f.kategoria = 61; f.przyczyna = 81; f.pracownik = 40; },
         kinds + QStringLiteral("|and H.id_m  in ( select idF from formy_l LI  where LI.ids + 0 = :ids) |and H.id_m= :idm"
                                "|and H.kategoria =:idka |and H.a_typ =:idta |and h.id_po =:pod "),
         {"ids=71", "idm=5", "idka=61", "idta=81", "pod=40"}},
        // Both lists bind their index minus one ("Instalacja formy" is 0, "Niska" is 0).
        {"lists", [](historia::Filters& f) { f.typEksploatacji = 1; f.waga = 1; },
         kinds + QStringLiteral("|and H.e_typ =:idte |and H.a_waga = :waga"), {"idte=0", "waga=0"}},
        {"lastEntries", [](historia::Filters& f) { f.typEksploatacji = 4; f.waga = 4; },
         kinds + QStringLiteral("|and H.e_typ =:idte |and H.a_waga = :waga"), {"idte=3", "waga=3"}},
        // Texts are bound, a quote among them.
        {"texts", [](historia::Filters& f) { f.nazwa = QStringLiteral("O'Brien"); f.opis = QStringLiteral("tuleja"); },
         kinds + QStringLiteral("|and upper(H.name) containing upper(:fnazwa)|and upper(H.txt1) containing upper(:fopis)"),
         {"fnazwa=O'Brien", "fopis=tuleja"}},
        // Single-record mode keeps the find id alone.
        {"oneRecord", [](historia::Filters& f) { f.oneRecord = true; f.findId = 22; f.fz = true; f.forma = 5; },
         QStringLiteral("and H.id=:fid"), {"fid=22"}},
    };
    // A new Filters per case keeps one case's changes from reaching the next.
    for (const Case& c : cases) {
        historia::Filters f;
        c.set(f);
        QStringList params;
        EXPECT_EQ(conditions(f, &params), c.lines) << c.name;
        EXPECT_EQ(params, c.params) << c.name;
    }
    // The range's end, 0.1 day later, stays in the stop's day.
    historia::Filters f;
    f.range = true;
    f.day = at(2026, 3, 1);
    f.dayStop = at(2026, 3, 31, 23, 59);
    QStringList params;
    // With range on, both bounds are bound as :day and :day2 around H.timea, after the kind group.
    EXPECT_EQ(conditions(f, &params), kinds + QStringLiteral("|and H.timea>= :day  and H.timea <= :day2 "));
    TRegisterQuery q;
    historia::AddConditions(f, q);
    // Exactly two parameters are bound, and the second is the end bound.
    ASSERT_EQ(q.params.size(), 2);
    // The stop was set at 23:59, yet the bound comes out as 23:59:59, the last second of March 31.
    EXPECT_EQ(q.params[1].second.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), "2026-03-31 23:59:59");
    // No wide text among the listed columns.
    const QString select = historia::SelectLines().join(u' ');
    // The check is case-insensitive. "H.*" would pull every column of the row, so its absence
    // matters as much as the three named ones.
    for (const char* wide : {"H.*", "glabel", "txt1", "txt2"})
        EXPECT_FALSE(select.contains(QLatin1String(wide), Qt::CaseInsensitive)) << wide;
}

TEST(HistoryQuery, TimesOfTheDescriptionTab)
{
    const double rep = at(2026, 3, 2, 8);
    struct Case {
        const char* name;
        int mode;
        double b, e;
        QString expected;
    };
    // Each caption is followed by its value (the indent draws no text).
    const Case cases[] = {
        {"startBeforeReport", 0, at(2026, 3, 2, 7), at(2026, 3, 2, 10),
         QStringLiteral("Czas od zgłoszenia do rozpoczęciaBłąd !!\nCzas od rozpoczęcia do zakończenia03:00:00\n"
                        "Czas od zgłoszenia do zakończenia02:00:00")},
        {"noStart", 1, 0, at(2026, 3, 3, 9, 30),
         QStringLiteral("Czas od zgłoszenia do rozpoczęcianie podano czasu\nCzas od rozpoczęcia do zakończenianie "
                        "podano czasu\nCzas od zgłoszenia do zakończenia1D 01:30:00")},
        {"noEnd", 0, at(2026, 3, 2, 9), 0,
         QStringLiteral("Czas od zgłoszenia do rozpoczęcia01:00:00\nCzas od rozpoczęcia do zakończenianie podano "
                        "czasu\nCzas od zgłoszenia do zakończenianie podano czasu")},
        {"warning", 2, 0, 0, QStringLiteral("Czas zgłoszenia") + Tmytime::DateTimeText(rep)},
        {"order", 7, 0, 0, QString()},
    };
    // The report time is 03-02 08:00. In startBeforeReport, the start at 07:00 precedes the
    // report, so the first line reads "Błąd !!". Start to end, 07:00 to 10:00, gives 03:00:00, and
    // report to end gives 02:00:00. In noStart, the end is 03-03 09:30, one day and 1:30 after the
    // report, which gives "1D 01:30:00". Mode 2 shows only the report time, and mode 7 shows
    // nothing.
    for (const Case& c : cases)
        EXPECT_EQ(plain(historia::TimesText(c.mode, rep, c.b, c.e)), c.expected) << c.name;
    // Three failures with one finished, weights spread as w1 = 1 and w4 = 2, and two finished
    // exploitation events.
    historia::Summary s;
    s.awarii = 3;
    s.awarii_ok = 1;
    s.w1 = 1;
    s.w4 = 2;
    s.eksploatacji = 2;
    s.eksploatacji_ok = 2;
    // simplified() collapses the line breaks and runs of spaces that the rendered HTML leaves
    // between captions and numbers.
    const QString sum = plain(historia::SummaryText(s)).simplified();
    // Unfinished failures are derived as awarii - awarii_ok: 3 - 1 = 2.
    EXPECT_TRUE(sum.contains("Awarii 3 w tym niezakończonych 2")) << sum.toStdString();
    // w1 prints as "niska" and w4 as "KRYTYCZNA". w2 and w3 were never set, so they print 0.
    EXPECT_TRUE(sum.contains("wg wagi niska:1 średnia:0 POWAŻNA:0 KRYTYCZNA:2")) << sum.toStdString();
    // 2 - 2 = 0 unfinished exploitation events.
    EXPECT_TRUE(sum.contains("Eksploatacji 2 w tym niezakończonych 0")) << sum.toStdString();
    // With zero failures the weight breakdown line is left out.
    s.awarii = 0;
    EXPECT_FALSE(plain(historia::SummaryText(s)).contains("wg wagi"));
}

// --- The register -----------------------------------------------------------------------------------------

class History : public RegisterTest {
protected:
    // Runs once per suite, before any test opens the register through the navigation object, so
    // HistoriaView and HistoriaGet have the maintenance module to use.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MaintenanceModule}); }

    // These rows seed each test's fresh database, and every expected id list below is derived from
    // them.
    QList<QStringList> Fixture() const override
    {
        // cols and vals each start with a comma, so the extra columns follow the fixed ones. The
        // bar code is Ean13Create(id), which lets a scanned code be traced back to its event id.
        const auto ev = [](int id, int mode, const char* time, const char* cols, const char* vals) {
            return QStringLiteral("insert into ev (id, mode, timea, barcode%1) values (%2, %3, '%4', '%5'%6)")
                .arg(QLatin1String(cols)).arg(id).arg(mode).arg(QLatin1String(time)).arg(Code_Ean->Ean13Create(id))
                .arg(QString::fromUtf8(vals));
        };
        // The fixture holds two moulds, 5 and 6. Dictionary entry 71 is tied to mould 5 through
        // formy_l, 61 is a category, 81 a cause, plus user 40 and part 3. Events: 20 is an
        // unfinished failure, 21 a finished exploitation job with an outside company, and 22 a
        // marked warning with a quote in its name. 23 is a review, 24 and 25 are mode 8 activities
        // with p_status 2 and 0, 26 is an April failure, and 27 a finished failure flagged bw. One
        // issue of four pieces is tied to 20, and new ev ids restart at 100.
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1) values (5, 'Kubek', 'K-7')"),
            QStringLiteral("insert into formy (id, nazwa, kod1) values (6, 'Antena', 'A-1')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (71, 1, 'G', 'Kubki')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (61, 16, 'M', 'Mechaniczna')"),
            QStringLiteral("insert into ln_dict (id, typ, kod, fraza) values (81, 18, 'Z', 'Zużycie')"),
            QStringLiteral("insert into formy_l (idf, ids) values (5, 71)"),
            QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, pass, status) values (40, 'Kowalski', 'Jan', 1, 'X1', 0)"),
            QStringLiteral("insert into czesci (id, nazwa, symbol) values (3, 'Tuleja', 'T-3')"),
            ev(20, 0, "2026-03-02 08:00:00", ", id_m, id_po, ok, a_waga, e_typ, kategoria, a_typ, timeb, timee, name, txt1, koszt",
               ", 5, 40, 0, 3, -1, 61, 81, '2026-03-02 07:00:00', '2026-03-02 10:00:00', 'Pęknięta tuleja', "
               "'tuleja <pęknięta>', 120.5"),
            ev(21, 1, "2026-03-05 09:00:00", ", id_m, id_po, ok, e_typ, timee, name, txt2, godzinp, fz, fz_name",
               ", 6, 40, 1, 7, '2026-03-05 12:00:00', 'Czyszczenie', 'po pracy', 2.5, 1, 'Serwis'"),
            ev(22, 2, "2026-03-10 11:00:00", ", id_m, name, m", ", 5, 'O''Brien: luz', 1"),
            ev(23, 7, "2026-03-06 00:00:00", ", id_m, p_status, name", ", 5, 2, 'Przegląd'"),
            ev(24, 8, "2026-03-07 00:00:00", ", p_status, name", ", 2, 'UDT'"),
            ev(25, 8, "2026-03-08 00:00:00", ", p_status, name", ", 0, 'UDT planowane'"),
            ev(26, 0, "2026-04-01 00:30:00", ", id_m, a_waga, name", ", 6, 0, 'Kwietniowa'"),
            ev(27, 0, "2026-03-09 10:00:00", ", id_m, ok, a_waga, name, bw", ", 6, 1, 1, 'Zatarcie', 1"),
            QStringLiteral("insert into czesci_r (id, typ, id_c, id_m, id_ev, ile, cena, data) values "
                           "(90, 1, 3, 5, 20, 4, 100, '2026-03-03 00:00:00')"),
            QStringLiteral("alter sequence GEN_EV_ID restart with 100"),
        }};
    }
    void SetUp() override
    {
        // A fatal failure in the base setup leaves nothing to clear, so the method returns at
        // once.
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // Erasing this section of the in-memory application ini gives every test the same starting
        // state, whatever an earlier test stored there.
        LorkanPlus->CFG->A.AppLIniFile->eraseSection(QStringLiteral("140"));
    }

    // Opens the register on id through the navigation object with the
    // present at kNow and the default filters; work runs in its loop.
    static void open(int id, const std::function<void(THISTORIA&)>& work)
    {
        // Opening with id 0 presets no find id. Compare DeleteBarcodeAndFindId, where
        // HistoriaView(26) presets one.
        openAtPresent<THISTORIA>(kNow, "not the history", [id] { TD_FO->HistoriaView(id); }, work);
    }
    static QList<int> ids(THISTORIA& r, bool sorted = true)
    {
        // These are the ids of slot 1's rows. They are sorted by default so filter cases compare
        // sets; sorted = false keeps the grid's order for the ordering checks.
        QList<int> out = slot1Ids(r);
        if (sorted)
            std::sort(out.begin(), out.end());
        return out;
    }
    static QString cell(THISTORIA& r, int id, const char* field) { return slot1Cell(r, id, QLatin1String(field)); }
    static bool go(THISTORIA& r, int id) { return goToSlot1Row(r, id); }
    // The lower tab page shown and loaded for the current row.
    static void show(THISTORIA& r, QWidget* page)
    {
        // The page is made current first and then zakladki runs, so the page's content belongs to
        // the current row when the test reads it.
        r.AdvPageControl2->setCurrentWidget(page);
        r.zakladki();
    }
};

TEST_F(History, FilterStatesListTheirRows)
{
    struct Case {
        const char* name;
        std::function<void(THISTORIA&)> set;
        QList<int> expected;
    };
    // By default March events of modes 0, 1 and 2 are listed, plus finished mode 8 activities: 20,
    // 21, 22, 24 and 27. 23 is a review, 25 has p_status 0 and 26 is in April. Index 71 reaches
    // mould 5, giving 20 and 22. Mould 6 gives 21 and 27, since 26 is outside the month. Type list
    // index 4 binds e_typ 3, which no row stores. Weight index 4 binds a_waga 3, giving 20. The
    // description search is case-insensitive.
    const Case cases[] = {
        // The April event at 00:30 is not in March.
        {"defaults", [](THISTORIA&) {}, {20, 21, 22, 24, 27}},
        {"noKinds", [](THISTORIA& r) {
             // Only 24 remains, through the finished mode 8 term that no kind box controls.
             r.CheckBox_awarie->setChecked(false);
             r.CheckBox_eksploatacja->setChecked(false);
             r.CheckBox_ostrzezenia->setChecked(false);
         }, {24}},
        {"reviews", [](THISTORIA& r) { r.CheckBox_przeglady->setChecked(true); }, {20, 21, 22, 23, 24, 27}},
        {"unfinished", [](THISTORIA& r) { r.CheckBox_niezakonczone->setChecked(true); }, {20, 22, 24}},
        {"outside", [](THISTORIA& r) { r.CheckBox_fz->setChecked(true); }, {21}},
        {"knowledge", [](THISTORIA& r) { r.CheckBox_bw->setChecked(true); }, {27}},
        {"mark", [](THISTORIA& r) { r.CheckBox_Mark->setChecked(true); }, {22}},
        {"index", [](THISTORIA& r) { r.MultiFiltr1->set_filtr(QStringLiteral("Kubki"), 71); }, {20, 22}},
        {"mould", [](THISTORIA& r) { r.MultiFiltr3->set_filtr(QStringLiteral("Antena"), 6); }, {21, 27}},
        {"category", [](THISTORIA& r) { r.MultiFiltr5->set_filtr(QStringLiteral("Mechaniczna"), 61); }, {20}},
        {"cause", [](THISTORIA& r) { r.MultiFiltr6->set_filtr(QStringLiteral("Zużycie"), 81); }, {20}},
        {"person", [](THISTORIA& r) { r.MultiFiltr10->set_filtr(QStringLiteral("Kowalski Jan"), 40); }, {20, 21}},
        {"type", [](THISTORIA& r) { r.MultiEdit1->SetIDSList(4); }, {}},
        {"weight", [](THISTORIA& r) { r.HTMLComboBox1->setItemIndex(4); }, {20}},
        {"quoteInName", [](THISTORIA& r) { r.Edit1->setText(QStringLiteral("o'brien")); }, {22}},
        {"description", [](THISTORIA& r) { r.Edit2->setText(QStringLiteral("PĘKNIĘTA")); }, {20}},
        {"rangeOff", [](THISTORIA& r) { r.DTSelect1.SetOff(); }, {20, 21, 22, 24, 26, 27}},
    };
    // Each case resets the filters with FD, then holds DSA->flag true while it changes its
    // controls. The flag is cleared before the explicit GetData_1(false) reload, whose listing is
    // then checked.
    open(0, [&](THISTORIA& r) {
        for (const Case& c : cases) {
            r.XiButton_FDClick();
            r.DSA->flag = true;
            // "FD" leaves "Baza Wiedzy" as it is.
            r.CheckBox_bw->setChecked(false);
            c.set(r);
            r.DSA->flag = false;
            r.GetData_1(false);
            EXPECT_EQ(ids(r), c.expected) << c.name;
        }
        // After the reset, outside-company alone lists only 21.
        r.XiButton_FDClick();
        r.CheckBox_fz->setChecked(true);
        r.SetFindId(26, QStringLiteral("26"));
        // SF2 lists the find id's row alone. This includes 26, even though it lies outside the
        // month and the outside filter is on.
        r.XiButton_SF2Click();
        EXPECT_EQ(ids(r), QList<int>{26});
        // Turning the find id off restores the filtered listing.
        r.XiButton_SFoffClick();
        EXPECT_EQ(ids(r), QList<int>{21});
    });
}

TEST_F(History, CountAndSummaryComeFromOneAggregateOfTheListedRows)
{
    struct Case {
        const char* name;
        std::function<void(THISTORIA&)> set;
    };
    const Case cases[] = {
        {"defaults", [](THISTORIA&) {}},
        {"rangeOff", [](THISTORIA& r) { r.DTSelect1.SetOff(); }},
        {"mould", [](THISTORIA& r) { r.MultiFiltr3->set_filtr(QStringLiteral("Antena"), 6); }},
    };
    open(0, [&](THISTORIA& r) {
        // The listed rows' count must match the summary row count, QueryCount and the label. The
        // failure figures are recounted from the listed cells. With the defaults, 20 and 27 are
        // failures and only 20 has ok = 0, so awarii = 2 and 1 is unfinished.
        for (const Case& c : cases) {
            r.XiButton_FDClick();
            r.DSA->flag = true;
            c.set(r);
            r.DSA->flag = false;
            r.GetData_1(false);
            const QList<int> listed = ids(r);
            EXPECT_EQ(r.Podsumowanie.rows, listed.size()) << c.name;
            EXPECT_EQ(r.QueryCount, listed.size()) << c.name;
            EXPECT_TRUE(plain(r.HTMLabel_count->text()).contains(QString::number(listed.size()))) << c.name;
            int failures = 0, open = 0;
            for (int id : listed)
                if (cell(r, id, "mode") == "0") {
                    ++failures;
                    open += cell(r, id, "ok") == "0";
                }
            EXPECT_EQ(r.Podsumowanie.awarii, failures) << c.name;
            EXPECT_EQ(r.Podsumowanie.awarii - r.Podsumowanie.awarii_ok, open) << c.name;
        }
        r.XiButton_FDClick();
        r.GetData_1(false);
        // Weights are zero-based, as in the lists case: 27 stores a_waga 1 and counts in w2, while
        // 20 stores 3 and counts in w4. 21 is the only listed exploitation event, and it is
        // finished.
        EXPECT_EQ(r.Podsumowanie.w2, 1);   // 27
        EXPECT_EQ(r.Podsumowanie.w4, 1);   // 20
        EXPECT_EQ(r.Podsumowanie.eksploatacji, 1);
        EXPECT_EQ(r.Podsumowanie.eksploatacji_ok, 1);
        // "Forma" orders by the mould's name, "Typ" by the mode.
        r.XDBGrid1->setOrderFields(QStringLiteral("forma"));
        // The "forma" column is ordered by the upper-cased mould name, not by the text displayed
        // in the cell.
        EXPECT_EQ(r.OrderByClause(), "order by upper(F.nazwa)");
        // The changed order takes effect on the listed rows only after XDBGrid1OrderChanged.
        r.XDBGrid1OrderChanged();
        EXPECT_EQ(cell(r, 21, "forma"), "Antena [ A-1 ]");
        EXPECT_EQ(ids(r, false).first(), 24);   // no mould: an empty name sorts first
        // Positions 1 and 2 hold the two Antena rows, whose order between themselves is not fixed,
        // so they are sorted before comparing.
        QList<int> antena = ids(r, false).mid(1, 2);
        std::sort(antena.begin(), antena.end());
        EXPECT_EQ(antena, (QList<int>{21, 27}));
        r.XDBGrid1->setOrderFields(QStringLiteral("sMode DESC"));
        EXPECT_EQ(r.OrderByClause(), "order by H.mode DESC");
        r.XDBGrid1OrderChanged();
        QList<int> modes;
        for (int id : ids(r, false))
            modes << cell(r, id, "mode").toInt();
        // Descending mode gives 24, 22, 21 and then 20 and 27. Only the modes are compared,
        // because the order of the two failures is not fixed.
        EXPECT_EQ(modes, (QList<int>{8, 2, 1, 0, 0}));
    });
}

TEST_F(History, CalculatedColumnsAndTabsOfEachKind)
{
    struct Case {
        int id;
        const char* sMode;
        const char* sWagaT;
        const char* sOK;
        const char* sPTW;
        const char* confirmTab;
        const char* outsideTab;
    };
    const Case cases[] = {
        {20, "Awaria", "KR", "Nie zakończone", "Nie", "obsługa zdarzenia nie została formalnie potwierdzona",
         "nie zgłoszono przez personel zewnętrzny"},
        {21, "Eksploatacja", "", "Zakończone", "Nie", "obsługa zdarzenia nie została formalnie potwierdzona",
         "nie zgłoszono przez personel zewnętrzny"},
        {22, "Ostrzeżenie", "", "", "", "nie dotyczy", "nie dotyczy"},
        {24, "Zakończona czynność FP ", "", "", "", "nie dotyczy", "nie dotyczy"},
    };
    // For each kind, the calculated columns and the texts of the confirmation and outside-company
    // tabs are checked. 24's kind text ends with a space, and the exact comparison keeps it.
    // Confirmation through XiButton1 is enabled only on the failure and exploitation rows.
    open(0, [&](THISTORIA& r) {
        for (const Case& c : cases) {
            ASSERT_TRUE(go(r, c.id));
            EXPECT_EQ(cell(r, c.id, "sMode"), c.sMode) << c.id;
            EXPECT_EQ(cell(r, c.id, "sWagaT"), c.sWagaT) << c.id;
            EXPECT_EQ(cell(r, c.id, "sOK"), c.sOK) << c.id;
            EXPECT_EQ(cell(r, c.id, "sPTW"), c.sPTW) << c.id;
            show(r, r.AdvTabSheet_fp);
            EXPECT_EQ(plain(r.HTMLabel3->text()), c.confirmTab) << c.id;
            show(r, r.AdvTabSheet_ex);
            EXPECT_EQ(plain(r.HTMLabel2->text()), c.outsideTab) << c.id;
            EXPECT_EQ(r.XiButton1->isEnabled(), c.id == 20 || c.id == 21) << c.id;
        }
        // a_waga 3 renders as bold red "KRYTYCZNA".
        EXPECT_EQ(cell(r, 20, "sWagaHTML"), "<b><font color=\"clRed\">KRYTYCZNA</font></b>");
        // a_waga 1 is "Średnia", matching the w2 count above.
        EXPECT_EQ(cell(r, 27, "sWaga"), "Średnia");
        // 21 stores e_typ 7, which is none of the listed codes, so it shows "Inna".
        EXPECT_EQ(cell(r, 21, "sTeksploatacji"), "Inna");
        // The description tab reads the text by id and shows the times and the listed rows' summary.
        ASSERT_TRUE(go(r, 20));
        show(r, r.AdvTabSheet_opis1);
        EXPECT_EQ(r.AdvMemo1->toPlainText(), "tuleja <pęknięta>");
        const QString times = plain(r.HTMLabel1->text());
        // 20 was started at 07:00, before its 08:00 report, hence "Błąd !!".
        EXPECT_TRUE(times.contains("Błąd !!")) << times.toStdString();
        // The same label carries the summary of the listed rows: failures 20 and 27.
        EXPECT_TRUE(times.contains("Awarii 2")) << times.toStdString();
        ASSERT_TRUE(go(r, 21));
        show(r, r.AdvTabSheet_opis2);
        EXPECT_EQ(r.AdvMemo2->toPlainText(), "po pracy");
        EXPECT_TRUE(plain(r.HTMLabel4->text()).contains("Szacowany czas pracy"));
        // godzinp 2.5 is printed with two decimals. The decimal separator follows the locale, so
        // either separator is accepted.
        EXPECT_TRUE(plain(r.HTMLabel4->text()).contains("2,50h") || plain(r.HTMLabel4->text()).contains("2.50h"));
        // The card names the kind, the mould, the type and the outside company.
        r.CardFill();
        // CardFill fills sgvg with caption and value pairs, collected here as "caption=value"
        // strings.
        QStringList card;
        for (int k = 0; k < r.sgvg->rowCount(); ++k)
            card << plain(r.sgvg->html(k, 0)) + u'=' + plain(r.sgvg->html(k, 1));
        EXPECT_TRUE(card.contains("Rodzaj zdarzenia=Eksploatacja")) << card.join(u'|').toStdString();
        EXPECT_TRUE(card.contains("Forma=Antena [ A-1 ]")) << card.join(u'|').toStdString();
        EXPECT_TRUE(card.contains("K. eksploatacji=Inna")) << card.join(u'|').toStdString();
        EXPECT_TRUE(card.contains("Firma zewnętrzna=Serwis")) << card.join(u'|').toStdString();
    });
}

TEST_F(History, ModeSwitchAsksOpensTheOtherEditorAndKeepsTheRowOnCancel)
{
    QStringList asked;
    bool exploitationEditor = false;
    int shownCategory = -1;
    open(0, [&](THISTORIA& r) {
        ASSERT_TRUE(go(r, 20));
        ASSERT_TRUE(r.XiButton4->isEnabled());
        // Answers are queued in order. The first modal is the question, recorded and answered
        // "Tak". The second is the editor: if it is the exploitation editor, its category index is
        // noted and XiButton2 is clicked, and any other window is closed.
        answerNextModal(recordTexts(&asked, QStringLiteral("Tak")));
        answerNextModal([&](QWidget* w) {
            auto* e = qobject_cast<TEV_EKSPL_SET*>(w);
            exploitationEditor = e != nullptr;
            if (e) {
                shownCategory = e->rg1Index();
                e->XiButton2->click();
            } else {
                w->close();
            }
        });
        // After the switch, the register keeps row 20 current and shows it as Eksploatacja.
        // DataChange records that a change was made.
        r.XiButton4Click();
        EXPECT_EQ(r.flaga_korekty, 0);
        EXPECT_TRUE(r.DataChange);
        EXPECT_EQ(r.DSA->ID(1), 20);
        EXPECT_EQ(cell(r, 20, "sMode"), "Eksploatacja");
        // Back: the question names the other way.
        answerNextModal(recordTexts(&asked, QStringLiteral("Nie")));
        ASSERT_TRUE(go(r, 20));
        // The second question is answered "Nie", so no editor is queued.
        r.XiButton4Click();
    });
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(plain(asked[0]).simplified(),
              "Zamienić Awarię na Eksploatację i przejść do edycji ? uwaga - opcja dla korekty błędnie przyjętej "
              "klasyfikacji zdarzenia");
    EXPECT_TRUE(plain(asked[1]).startsWith("Zamienić Eksploatację na Awarię"));
    EXPECT_TRUE(exploitationEditor);
    // The failure's category code is none of the four: "Inna" is shown.
    EXPECT_EQ(shownCategory, 3);
    // After the refused second question, the row keeps mode 1. Its name and weight survive both
    // steps.
    EXPECT_EQ(row(QStringLiteral("select mode, name, a_waga from ev where id = 20")),
              (QStringList{"1", "Pęknięta tuleja", "3"}));
}

TEST_F(History, InnaIsSavedAsThreeAndARefusedSwitchOpensNoEditor)
{
    open(0, [&](THISTORIA& r) {
        // Editing 21 opens the exploitation editor directly. 21 stores e_typ 7, which the editor
        // shows as index 3.
        ASSERT_TRUE(go(r, 21));
        int shown = -1;
        answerNextModal([&shown](QWidget* w) {
            auto* e = qobject_cast<TEV_EKSPL_SET*>(w);
            ASSERT_TRUE(e);
            shown = e->rg1Index();
            e->XiButton1->click();
        });
        r.XiButton_editClick();
        EXPECT_EQ(shown, 3);
    });
    // Clicking XiButton1 in the editor writes the shown index, so the stored 7 becomes 3.
    EXPECT_EQ(count(QStringLiteral("select e_typ from ev where id = 21")), 3);

    // A write the database refuses is reported and opens no editor.
    sqlElsewhere(QStringLiteral("create exception ev_no_mode 'zablokowane'"));
    sqlElsewhere(QStringLiteral("create trigger ev_no_mode_t for ev before update as begin if (new.mode <> old.mode) then "
                       "exception ev_no_mode; end"));
    QStringList seen;
    open(0, [&](THISTORIA& r) {
        ASSERT_TRUE(go(r, 20));
        answerNextModal(clickButton(QStringLiteral("Tak")));
        answerNextModal(recordTexts(&seen));
        r.XiButton4Click();
        // No queued answer is left over, so the error message consumed the last one and no editor
        // opened after the refusal.
        EXPECT_EQ(pendingModalAnswers(), 0);
        EXPECT_FALSE(r.DataChange);
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(plain(seen[0]).startsWith("Nie udało się zapisać rekordu")) << seen[0].toStdString();
    // Profile 3 (stored 2) holding right 8 has no switch.
    loginUser(2, {8});
    open(0, [&](THISTORIA& r) {
        ASSERT_TRUE(go(r, 20));
        // The button is disabled, and calling its handler directly still shows nothing.
        EXPECT_FALSE(r.XiButton4->isEnabled());
        r.XiButton4Click();
        EXPECT_EQ(pendingModalAnswers(), 0);
    });
    // Neither attempt changed the stored mode.
    EXPECT_EQ(count(QStringLiteral("select mode from ev where id = 20")), 0);
}

TEST_F(History, TheModeSwitchOverARowChangedOrDeletedMeanwhileIsRefused)
{
    struct Case {
        const char* name;
        const char* meanwhile;
        const char* refusal;
        int modeAfter;   // -1: the row is gone
    };
    const Case cases[] = {
        {"switched elsewhere", "update ev set mode = 5 where id = 20", "Rekord został zmieniony przez innego użytkownika",
         5},
        {"deleted elsewhere", "delete from ev where id = 20", "Rekord został usunięty przez innego użytkownika", -1},
    };
    for (const Case& c : cases) {
        // 20 is reset to mode 0 before each case. A failure left at mode 5 by the previous case
        // would not be listed by the default kinds, and go() would fail.
        sqlElsewhere(QStringLiteral("update ev set mode = 0 where id = 20"));
        QStringList seen;
        open(0, [&](THISTORIA& r) {
            ASSERT_TRUE(go(r, 20));
            // The change is made after the register loaded the row, so its copy is stale when the
            // switch runs.
            sqlElsewhere(QString::fromUtf8(c.meanwhile));
            answerNextModal(clickButton(QStringLiteral("Tak")));
            answerNextModal(recordTexts(&seen));
            r.XiButton4Click();
            EXPECT_EQ(pendingModalAnswers(), 0) << c.name;
            EXPECT_FALSE(r.DataChange) << c.name;
        });
        ASSERT_EQ(seen.size(), 1) << c.name;
        EXPECT_TRUE(plain(seen[0]).startsWith("Nie udało się zapisać rekordu")) << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.refusal))) << seen[0].toStdString();
        // coalesce(max(mode), -1) yields -1 when the row is gone and the stored mode otherwise.
        EXPECT_EQ(count(QStringLiteral("select coalesce(max(mode), -1) from ev where id = 20")), c.modeAfter) << c.name;
    }
}

TEST_F(History, ConfirmationNeedsRight13ReconfirmsAndReportsAFailure)
{
    // 21 is already confirmed, by user 40 on 03-04, with a name holding "<f>". The tab must show
    // this as text.
    sqlElsewhere(QStringLiteral("update ev set fp = 1, fp_idp = 40, fp_time = '2026-03-04 00:00:00', fp_name = 'Stara <f>' "
                       "where id = 21"));
    open(0, [&](THISTORIA& r) {
        ASSERT_TRUE(go(r, 21));
        show(r, r.AdvTabSheet_fp);
        EXPECT_TRUE(plain(r.HTMLabel3->text()).contains("Stara <f>"));
        // For a confirmed row the dialog shows Label3. The date is preset to midnight of the
        // present's day, floor(kNow), and the name is preset to the stored one.
        answerNextModal([](QWidget* w) {
            auto* d = qobject_cast<THISTORIA_POTWIERDZENIE*>(w);
            ASSERT_TRUE(d);
            EXPECT_FALSE(d->Label3->isHidden());
            EXPECT_EQ(d->MultiEdit1->vDate(), std::floor(kNow));
            EXPECT_EQ(d->MultiEdit2->vString(), "Stara <f>");
            d->MultiEdit2->setVString(QStringLiteral("Nowa"));
            d->XiButton1->click();
        });
        r.XiButton1Click();
        EXPECT_EQ(r.DSA->ID(1), 21);
        EXPECT_EQ(cell(r, 21, "fp_name"), "Nowa");
    });
    // Reconfirming replaces the confirmer with the logged-in user and sets the date to the
    // present's day, 2026-03-11.
    EXPECT_EQ(row(QStringLiteral("select fp, fp_idp, cast(fp_time as date), fp_name from ev where id = 21")),
              (QStringList{"1", QString::number(LorkanPlus->USR->CU.id), "2026-03-11", "Nowa"}));

    sqlElsewhere(QStringLiteral("create exception ev_no_fp 'nie'"));
    // This trigger refuses any update that sets fp to 1, so the confirmation of 20 fails after the
    // dialog is accepted.
    sqlElsewhere(QStringLiteral("create trigger ev_no_fp_t for ev before update as begin if (new.fp = 1) then "
                       "exception ev_no_fp; end"));
    QStringList seen;
    open(0, [&](THISTORIA& r) {
        ASSERT_TRUE(go(r, 20));
        answerNextModal([](QWidget* w) {
            auto* d = qobject_cast<THISTORIA_POTWIERDZENIE*>(w);
            d->MultiEdit2->setVString(QStringLiteral("OK"));
            d->XiButton1->click();
        });
        answerNextModal(recordTexts(&seen));
        r.XiButton1Click();
        EXPECT_EQ(r.DSA->ID(1), 20);
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(plain(seen[0]).startsWith("Nie udało się zapisać rekordu"));
    // The failed write leaves 20 unconfirmed.
    EXPECT_EQ(count(QStringLiteral("select fp from ev where id = 20")), 0);

    // Without right 13 the dialog does not open.
    loginUser(1, {7, 8, 9});
    open(0, [&](THISTORIA& r) {
        ASSERT_TRUE(go(r, 20));
        QStringList refused;
        answerNextModal(recordTexts(&refused));
        // Without right 13, a single message is shown in place of the confirmation dialog.
        r.XiButton1Click();
        EXPECT_EQ(refused.size(), 1);
    });
}

TEST_F(History, PartsIssuesOfTheEvent)
{
    open(0, [&](THISTORIA& r) {
        ASSERT_TRUE(go(r, 20));
        show(r, r.AdvTabSheet_rc);
        // The issues slot holds 20's single issue. Its part is shown with its symbol in brackets.
        ASSERT_EQ(r.DSA->A[THISTORIA::kIssuesSlot].DS->rowCount(), 1);
        EXPECT_EQ(r.DSA->FBN(THISTORIA::kIssuesSlot, QStringLiteral("czesc")), "Tuleja [ T-3 ]");
        EXPECT_EQ(r.DSA->FBN(THISTORIA::kIssuesSlot, QStringLiteral("sRCMODE")), "Historia");
        // The sum shows the issue's stored cena, 100, with two decimals.
        EXPECT_EQ(r.Panel4->text(), "  Suma pozycji: 100.00");
        EXPECT_TRUE(r.XDBGrid_RC->columnIndex(QStringLiteral("cena")) >= 0);
        // A warning takes no issue.
        ASSERT_TRUE(go(r, 22));
        QStringList refused;
        answerNextModal(recordTexts(&refused));
        // On a warning row the issue action refuses with one message.
        r.XiButton11Click(0);
        EXPECT_EQ(plain(refused.join(QString())).simplified(),
                  "Nie można dodać rozchodu części dla zdarzeń innych niż awaria lub eksploatacja");
        // Deleting the issue writes its log line.
        ASSERT_TRUE(go(r, 20));
        show(r, r.AdvTabSheet_rc);
        // The delete question is answered "Tak", and the issue disappears from the slot.
        answerNextModal(clickButton(QStringLiteral("Tak")));
        r.XiButton13Click();
        EXPECT_EQ(r.DSA->A[THISTORIA::kIssuesSlot].DS->rowCount(), 0);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from czesci_r")), 0);
    // The log line has te 6, the user's user2, and the part, the mould and the issue's date.
    EXPECT_EQ(row(QStringLiteral("select te, usr, ev from log1 where ev starting with 'RHi'")),
              (QStringList{"6", LorkanPlus->USR->CU.user2, "RHi Tuleja [ T-3 ]  Kubek [ K-7 ] datowany:2026-03-03"}));
    // Profile 3 sees neither the cost nor the sum.
    loginUser(2, {19});
    open(0, [&](THISTORIA& r) {
        // Profile 3 holding right 19 gets the cost column hidden and the sum panel hidden.
        EXPECT_TRUE(r.cena_rc_hide);
        EXPECT_TRUE(r.Panel4->isHidden());
    });
}

TEST_F(History, DeleteBarcodeAndFindId)
{
    open(0, [&](THISTORIA& r) {
        // A finished formal activity is not deleted here: no question.
        ASSERT_TRUE(go(r, 24));
        // On a finished mode 8 activity, delete asks nothing and changes nothing.
        r.XiButton_deleteClick();
        EXPECT_EQ(pendingModalAnswers(), 0);
        EXPECT_FALSE(r.DataChange);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from ev where id = 24")), 1);

    struct Case {
        QString code;
        const char* message;   // "" none
        int current;
        int findId;
    };
    // Each case gives the scanned code, the message expected ("" for none), the row current
    // afterwards (-1 keeps 20) and the find id left for SF2. 22 is listed, so the register moves
    // to it. 26 exists outside the month, so its id becomes the find id. 55 has no event.
    const Case cases[] = {
        {Code_Ean->Ean13Create(22), "", 22, 0},
        {Code_Ean->Ean13Create(26), "Poszukiwany kod został odszukany", -1, 26},
        {Code_Ean->Ean13Create(55), "Nie znaleziono kodu", -1, 0},
        {QStringLiteral("5901234123458"), "", -1, 0},   // invalid: nothing happens
    };
    for (const Case& c : cases) {
        open(0, [&](THISTORIA& r) {
            ASSERT_TRUE(go(r, 20));
            // The scanner dialog is answered with the case's code, and the message, when expected,
            // is recorded next.
            answerNextModal(scanCode(c.code));
            QStringList seen;
            if (*c.message)
                answerNextModal(recordTexts(&seen));
            r.XiButton_barcodeClick();
            EXPECT_EQ(r.DSA->ID(1), c.current > 0 ? c.current : 20) << c.code.toStdString();
            if (*c.message) {
                EXPECT_TRUE(plain(seen.join(QString())).startsWith(QString::fromUtf8(c.message))) << c.code.toStdString();
            }
            // All queued answers were used, so no unexpected window remained unanswered.
            EXPECT_EQ(pendingModalAnswers(), 0);
            // SF2 is enabled exactly when the scan left a find id.
            EXPECT_EQ(r.XiButton_SF2->isEnabled(), c.findId != 0) << c.code.toStdString();
            if (c.findId) {
                r.XiButton_SF2Click();
                EXPECT_EQ(ids(r), QList<int>{c.findId});
            }
        });
    }

    // A find id outside the month: the message, SF and SF1R.
    QStringList seen;
    open(0, [&](THISTORIA& r) {
        // With the find id preset, SF searches the current listing. 26 is outside March, so the
        // message explains the filters, and both SF and SF2 stay enabled.
        r.SetFindId(26, QStringLiteral("26"));
        answerNextModal(recordTexts(&seen));
        r.XiButton_SFClick();
        EXPECT_TRUE(r.XiButton_SF->isEnabled());
        EXPECT_TRUE(r.XiButton_SF2->isEnabled());
        r.XiButton_SF2Click();
        EXPECT_EQ(ids(r), QList<int>{26});
    });
    const QString notFound26 =
        "Rekord 26 nie został odnaleziony. Może to być spowodowane aktualnym ustawieniem filtrów Zmień "
        "ustawienia filtrów i ponów wyszukiwanie przyciskiem SF Możesz też użyć przycisku SF1R w celu "
        "dokonania selekcji poszukiwanego rekordu z całego zbioru danych";
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(plain(seen[0]).simplified(), notFound26);

    // The same id preset by the navigation object. The register shows first;
    // its first activation, still inside the show, finds no row 26 and shows
    // the message, in whose loop the register's own answer would run: it
    // waits until the message is answered and the register's loop runs.
    seen.clear();
    bool sf2 = false;
    // The register's answer runs when the register is shown, which is before its message appears.
    // The answer re-queues itself through a zero timer on the register until the message has been
    // recorded and the register is the active modal again. Only then does it read SF2 and close.
    // The QPointer ends the chain if the window is already gone.
    std::function<void(QPointer<QWidget>)> whenAnswered = [&](QPointer<QWidget> w) {
        if (!w)
            return;
        if (seen.isEmpty() || QApplication::activeModalWidget() != w) {
            QTimer::singleShot(0, w, [&, w] { whenAnswered(w); });
            return;
        }
        auto* r = dynamic_cast<THISTORIA*>(w.data());
        ASSERT_NE(r, nullptr) << w->metaObject()->className();
        sf2 = r->XiButton_SF2->isEnabled();
        r->close();
    };
    // The first queued answer is for the register, shown first. The second is for the message that
    // its first activation shows.
    answerNextModal([&](QWidget* w) { whenAnswered(w); });
    answerNextModal(recordTexts(&seen));
    // This opens the register with 26 preset as the find id, without the test's open helper.
    TD_FO->HistoriaView(26);
    EXPECT_EQ(pendingModalAnswers(), 0);
    // The preset id stays available to SF2 after the message.
    EXPECT_TRUE(sf2);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(plain(seen[0]).simplified(), notFound26);
}

TEST_F(History, RightsPerActionTable)
{
    struct Case {
        const char* name;
        std::vector<int> rights;
        bool add, edit, del;
    };
    const Case cases[] = {
        {"none", {}, false, false, false},
        {"add", {7}, true, false, false},
        {"edit", {8}, false, true, false},
        {"delete", {9}, false, false, true},
        {"addEdit", {7, 8}, true, true, false},
    };
    for (const Case& c : cases) {
        // Profile 1 gets exactly the case's rights. Right 7 governs adding, 8 editing and 9
        // deleting.
        loginUser(1, c.rights);
        open(0, [&](THISTORIA& r) {
            // Tab 1 of the upper page control is visible as soon as any of the rights is held.
            EXPECT_EQ(r.AdvPageControl1->isTabVisible(1), !c.rights.empty()) << c.name;
            ASSERT_TRUE(go(r, 22));
            // Each action is tried on warning row 22. showsWindow reports whether the action
            // opened a window.
            EXPECT_EQ(showsWindow([&] { r.Daodajinformacjoawarii1Click(2); }), c.add) << c.name;
            EXPECT_EQ(showsWindow([&] { r.XiButton_editClick(); }), c.edit) << c.name;
            EXPECT_EQ(showsWindow([&] { r.XiButton_deleteClick(); }), c.del) << c.name;
            // The double click edits only with both rights.
            r.click_field = QStringLiteral("Name");
            EXPECT_EQ(showsWindow([&] { r.XDBGrid1DblClick(); }), c.add && c.edit) << c.name;
            // The switch needs the edit right.
            ASSERT_TRUE(go(r, 20));
            EXPECT_EQ(showsWindow([&] { r.XiButton4Click(); }), c.edit) << c.name;
        });
    }
}

TEST_F(History, PrintoutsAndExport)
{
    open(0, [&](THISTORIA& r) {
        // The sheet of a failure has the issues' page only when it has issues.
        ASSERT_TRUE(go(r, 20));
        // 20 has an issue, so its sheet sets v_p2v to the quoted 'Y' and prepares two pages. The
        // header joins the kind and the event's name.
        std::unique_ptr<report::Report> sheet = r.PositionSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->variable(QStringLiteral("v_p2v")).toString(), "'Y'");
        EXPECT_EQ(sheet->variable(QStringLiteral("v_header")).toString(), "Zdarzenie: Pęknięta tuleja");
        report::PreparedReport prepared = sheet->prepare();
        EXPECT_EQ(prepared.pages.size(), 2);
        QString page2;
        for (const report::DrawnItem& it : prepared.pages.value(1).items)
            page2 += it.text + u'|';
        // Value is the issue's cost, price the cost per piece.
        EXPECT_TRUE(page2.contains("100.00")) << page2.toStdString();
        // 25.00 is the per-piece figure, 100 spread over the issue's 4 pieces.
        EXPECT_TRUE(page2.contains("25.00")) << page2.toStdString();
        ASSERT_TRUE(go(r, 27));
        sheet = r.PositionSheet();
        ASSERT_TRUE(sheet);
        // 27 has no issues, so the flag is 'N' and the sheet has a single page.
        EXPECT_EQ(sheet->variable(QStringLiteral("v_p2v")).toString(), "'N'");
        EXPECT_EQ(sheet->prepare().pages.size(), 1);
        ASSERT_TRUE(go(r, 22));
        EXPECT_EQ(r.PositionSheet()->variable(QStringLiteral("v_header")).toString(), "Ostrzeżenie: O'Brien: luz");
        ASSERT_TRUE(go(r, 24));
        // A finished mode 8 activity gets no position sheet.
        EXPECT_FALSE(r.PositionSheet());

        // "Prosty": the five columns, the title box and the range.
        r.Edit3->setText(QStringLiteral("Awarie marca"));
        // The print's modal is rejected, but frxReport1 stays built for inspection.
        answerNextModal(rejectModal());
        r.XiButton_printClick();
        ASSERT_TRUE(r.frxReport1);
        const report::Report& list = *r.frxReport1;
        EXPECT_EQ(list.variable(QStringLiteral("v_header")).toString(), "Awarie marca");
        // The second header line starts with the range text, followed by the generation time.
        EXPECT_TRUE(list.variable(QStringLiteral("v_header2")).toString().startsWith(r.DTSelect1.RangeAsStr() + "  wygenerowany "));
        // The simple list has five columns. The fifth, "Zdarzenie", is 277 wide.
        EXPECT_EQ(list.variable(QStringLiteral("c_count")).toInt(), 5);
        EXPECT_EQ(list.variable(QStringLiteral("k5_L")).toString(), "Zdarzenie");
        EXPECT_EQ(list.variable(QStringLiteral("k5_W")).toInt(), 277);

        // ExportColumns fills the shared DSE field list, read here as "field/label" in order.
        r.ExportColumns();
        const TLN_WF& wf = *LorkanPlus->WF;
        QStringList exported;
        for (int k = 0; k < wf.DSE.c_fields; ++k)
            exported << wf.DSE.f[k].field + u'/' + wf.DSE.f[k].flabel;
        EXPECT_EQ(exported, (QStringList{"sWaga/Waga", "sMode/Typ", "timea/Czas zgłoszenia", "timeb/Czas rozpoczęcia",
                                         "timee/Czas zakończenia", "forma/Forma", "name/Zlecenie", "po/Odpowiedzialny",
                                         "kategoria_n/Kategoria", "sTeksploatacji/Typ eksploatacji",
                                         "godzinp/Sz. czas pracy", "downtime/Sz. czas postoju", "koszt/Sz. koszt"}));
    });
}

// The texts of one printed row of the detailed list, in print order.
QString printed(const report::TableRow& row)
{
    // Empty cells are skipped, so the joined text holds only what is printed, left to right.
    QStringList texts;
    for (const report::TableCell& c : row)
        if (!c.text.isEmpty())
            texts << c.text;
    return texts.join(u'|');
}

TEST_F(History, DetailedListPrintsTheListedRowsWithTheirDescriptionsAsTyped)
{
    open(0, [&](THISTORIA& r) {
        r.Edit3->setText(QStringLiteral("Marzec"));
        historia_reports::DetailSource source;
        // DetailedList fills source with the rows it prints, and the checks below read those rows
        // back.
        std::unique_ptr<report::Report> list = r.DetailedList(source);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->variable(QStringLiteral("v_header")).toString(), "Marzec");
        EXPECT_TRUE(list->variable(QStringLiteral("v_header2")).toString().startsWith(r.DTSelect1.RangeAsStr() + "  wygenerowany "));
        EXPECT_TRUE(list->hasVariable(QStringLiteral("v_stopka")));
        // Every listed row in the grid's order; the description read by the list's conditions.
        tdb::DataSet& ds = *r.DSA->A[1].DS;
        QStringList ids;
        for (int row = 0; row < ds.rowCount(); ++row)
            ids << ds.field(row, QStringLiteral("id")).asString();
        // The grid's slot 1 holds the listed rows in this order, and the list must print them in
        // the same order.
        EXPECT_EQ(ids, (QStringList{"20", "21", "22", "24", "27"}));
        report::PreparedReport prepared = list->prepare();
        // One printed row per listed row.
        ASSERT_EQ(prepared.rows.size(), 5);
        // Cells left to right: kind, times' captions, the row's texts as typed.
        EXPECT_EQ(printed(prepared.rows[0]),
                  "Awaria|Zgłoszono|Status|tuleja <pęknięta>|2026-03-02 08:00:00|Nie zakończone|Kubek [ K-7 ]|"
                  "Rozpoczęto|Waga|2026-03-02 07:00:00|KRYTYCZNA|Pęknięta tuleja|Zakończono|Pracownik|"
                  "2026-03-02 10:00:00|Kowalski Jan");
        // The quote in 22's name is printed unchanged.
        EXPECT_TRUE(printed(prepared.rows[2]).contains("|O'Brien: luz|")) << printed(prepared.rows[2]).toStdString();
        // A warning has no weight.
        EXPECT_FALSE(printed(prepared.rows[2]).contains("Niska")) << printed(prepared.rows[2]).toStdString();
        QString drawn;
        for (const report::DrawnItem& it : prepared.pages.value(0).items)
            drawn += it.text + u'|';
        // The description also appears among the drawn items of page one, brackets included.
        EXPECT_TRUE(drawn.contains("|tuleja <pęknięta>|")) << drawn.toStdString();

        // A filter on the description: the list and its descriptions follow it.
        r.Edit2->setText(QStringLiteral("TULEJA"));
        // The description filter must be reloaded before DetailedList runs for the list to follow
        // it.
        r.GetData_1(false);
        std::unique_ptr<report::Report> one = r.DetailedList(source);
        // Only 20 matches "TULEJA", and its description is the one read for the single source row.
        ASSERT_EQ(source.rows.size(), 1);
        EXPECT_EQ(source.rows[0].description, "tuleja <pęknięta>");
        EXPECT_EQ(one->prepare().rows.size(), 1);

        answerNextModal(rejectModal());
        // The modal this button opens is rejected, and the button stays shown afterwards.
        r.XiButton7Click();
        EXPECT_FALSE(r.XiButton7->isHidden());
    });
}

TEST_F(History, SelectionGivesTheRowAndPlanBoardCardsOpenIt)
{
    // 21 and 22 are moved to the database's current timestamp before the shared check runs.
    sqlElsewhere(QStringLiteral("update ev set timea = current_timestamp where id in (21, 22)"));
    // HistoriaGet is the entry point handed to the shared selection and card check. The arguments
    // include 22 and its stored name, "O'Brien: luz".
    expectSelectionAndCard<THISTORIA>([](int id) { return TD_FO->HistoriaGet(id); }, 22, QStringLiteral("O'Brien: luz"),
                                      0, 21);
}

} // namespace
