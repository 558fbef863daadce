// Every number the statistics pages show, over a plant of untidy rows, held
// against a stored listing (statistics_numbers.txt beside this file): the
// summary page's variables, the year page's rows, the month page's rows and
// sums, and the rows of the per-mould, per-worker and parts lists, for one
// mould, an index entry and every mould. The rows: two years of generated
// events of every kind with NULL outcomes, weights, hours and costs,
// fractional hours and quantities, times on the last second of months and
// years and within it, equal maxima, unnamed events, a worker without a
// first name, an index entry linking one mould twice.
// TANDREL_WRITE_NUMBERS=1 writes the listing instead of comparing.
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "app/statistics/statistics.h"
#include "app/statistics/statlistpage.h"
#include "app/statistics/statystyki_d_lm.h"
#include "app/statistics/statystyki_d_lp.h"
#include "app/statistics/statystyki_d_rc.h"
#include "app/statistics/statystyki_d_zmc.h"
#include "app/statistics/statystyki_d_zo.h"
#include "app/statistics/statystyki_d_zr.h"
#include "app/statistics/ustatystyki_data.h"
#include "app/statistics/utd_hd.h"
#include "framework/core/ln_wf.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/report/report.h"
#include "support/register_test.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Builds the listing's path from the TANDREL_SOURCE_DIR environment variable, so the test reads
// and writes the same file wherever it runs from.
QString listingPath()
{
    return qEnvironmentVariable("TANDREL_SOURCE_DIR") + QStringLiteral("/tests/app/statistics/statistics_numbers.txt");
}

// 2,400 events from 2023-11-01, one every 6 h 0 min 17.5 s (times within
// seconds and across month and year ends), on moulds 0..5, every mode, NULL
// and odd outcomes, weights, hours and costs; workers 10..14 and none.
const char* const kEvents =
    "execute block as declare n integer = 0; begin"
    " while (n < 2400) do begin"
    "  insert into ev (id, id_m, mode, ok, a_waga, p_status, godzinp, downtime, kosztc, koszt, timea, id_po, name)"
    "  values (:n + 1, mod(:n, 6),"
    "   case mod(:n, 11) when 0 then 0 when 1 then 0 when 2 then 1 when 3 then 1 when 4 then 2 when 5 then 3"
    "    when 6 then 7 when 7 then 8 when 8 then 9 when 9 then 10 else 5 end,"
    "   case mod(:n, 5) when 0 then null when 4 then 2 else mod(:n, 2) end,"
    "   case mod(:n, 7) when 0 then null when 6 then -1 else mod(:n, 4) end,"
    "   mod(:n, 4),"
    "   case mod(:n, 9) when 0 then null else mod(:n, 37) / 8.0 end,"
    "   case mod(:n, 4) when 0 then null else mod(:n, 13) / 4.0 end,"
    "   case mod(:n, 6) when 0 then null else mod(:n, 7) / 3.0 end,"
    "   case mod(:n, 8) when 0 then null else mod(:n, 53) * 1.25 end,"
    "   dateadd(cast(:n * 21617500 as bigint) millisecond to timestamp '2023-11-01 00:00:00'),"
    "   case mod(:n, 6) when 5 then 0 else 10 + mod(:n, 5) end,"
    "   case mod(:n, 13) when 0 then null else 'Zdarzenie ' || :n end);"
    "  n = n + 1; end"
    " n = 0;"
    " while (n < 600) do begin"
    "  insert into czesci_r (typ, id_c, id_m, id_ev, ile, cena, data) values (mod(:n, 3), mod(:n, 4) + 1,"
    "   mod(:n, 6), 0, case mod(:n, 10) when 0 then null else mod(:n, 9) / 4.0 end,"
    "   case mod(:n, 7) when 0 then null else mod(:n, 31) * 2.35 end,"
    "   dateadd(cast(:n * 105983 as bigint) second to timestamp '2023-11-01 00:00:00'));"
    "  n = n + 1; end"
    " end";

QStringList plant()
{
    return {
        QStringLiteral("insert into formy (id, nazwa, kod1) values (1, 'Łopatka', 'L-1')"),
        QStringLiteral("insert into formy (id, nazwa, kod1) values (2, 'Lejek', 'J-2')"),
        QStringLiteral("insert into formy (id, nazwa, kod1) values (3, 'Miska', 'M-3')"),
        QStringLiteral("insert into formy (id, nazwa, kod1) values (4, 'Kubek', 'K-4')"),
        QStringLiteral("insert into formy (id, nazwa, kod1) values (5, 'Wieczko', '')"),
        QStringLiteral("insert into ln_dict (id, typ, fraza) values (301, 1, 'Kuchnia')"),
        QStringLiteral("insert into formy_l (idf, ids) values (1, 301)"),
        QStringLiteral("insert into formy_l (idf, ids) values (1, 301)"),
        QStringLiteral("insert into formy_l (idf, ids) values (4, 301)"),
        QStringLiteral("insert into formy_l (idf, ids) values (2, 302)"),
        QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (10, 'Nowak', 'Jan', 2, 0)"),
        QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (11, 'Adamski', 'Piotr', 2, 0)"),
        QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (12, 'Żak', null, 2, 0)"),
        QStringLiteral("insert into ln_users (id, nazwisko, imie, profil, status) values (13, '', 'Ewa', 2, 0)"),
        QStringLiteral("insert into czesci (id, nazwa, symbol) values (1, 'Łożysko', 'L-1')"),
        QStringLiteral("insert into czesci (id, nazwa, symbol) values (2, 'Klin', 'K-2')"),
        QStringLiteral("insert into czesci (id, nazwa, symbol) values (3, 'Lina', null)"),
        QString::fromLatin1(kEvents),
        // The edges: the last second of a year, a month and a day, a time within
        // that second, the first moment after; equal maxima, latest inserted first.
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5001, 1, 0, 0, 3, 400.5, 900.25, '2023-12-31 23:59:59', 12, 'Koniec roku')"),
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5002, 1, 0, 1, 2, 400.5, 900.25, '2024-01-01 00:00:00', 12, 'Nowy rok')"),
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5003, 1, 0, 1, 1, 400.5, 900.25, '2024-02-29 23:59:59', 11, 'Luty')"),
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5004, 4, 0, 1, 1, 400.5, 900.25, '2024-02-29 23:59:59.500', 11, 'W sekundzie')"),
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5005, 4, 1, 1, 0, 300.25, 800.75, '2024-03-31 23:59:59', 10, null)"),
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5006, 4, 1, 0, 0, 300.25, 800.75, '2024-03-31 23:59:58', 10, 'Przed')"),
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5007, 1, 1, null, null, null, null, '2024-12-31 23:59:59.900', 10, 'Sylwester')"),
        QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, godzinp, koszt, timea, id_po, name) values "
                       "(5008, 2, 0, 0, 0, -5, -7, '2024-06-15 12:00:00', 14, 'Ujemna')"),
        QStringLiteral("insert into czesci_r (typ, id_c, id_m, ile, cena, data) values "
                       "(1, 1, 1, 0.35, 12.5, '2024-01-31 23:59:59')"),
        QStringLiteral("insert into czesci_r (typ, id_c, id_m, ile, cena, data) values "
                       "(2, 2, 4, 1.5, 7.25, '2024-12-31 23:59:59.500')"),
    };
}

// One statistics target as the criteria hold it: kind, selected id, and the two captions choose
// copies in. The third entry, kind 2, carries empty captions.
struct Target {
    uint8_t target;
    int id;
    const char* text;
    const char* select;
};
const Target kTargets[] = {{0, 1, "Formy:", "Łopatka [L-1]"}, {1, 301, "Indeksu Form:", "Kuchnia"}, {2, 1, "", ""}};

// Writes every criterion the pages read into the shared stat_kryteria, then sets all stat_odswiez
// flags. Every recomputation after a call therefore sees the new target and window.
void choose(const Target& t, double start, double stop)
{
    stat_kryteria.target = t.target;
    stat_kryteria.select_id = t.id;
    stat_kryteria.target_as_str = QString::fromUtf8(t.text);
    stat_kryteria.select_as_str = QString::fromUtf8(t.select);
    stat_kryteria.time_start = start;
    stat_kryteria.time_stop = stop;
    // The window length in whole seconds, rounded to absorb float error: for the "2024" window,
    // 366 days less one second gives 31,622,399.
    stat_kryteria.time_as_sec = int((stop - start) * 86400 + 0.5);
    stat_kryteria.time_as_str = QStringLiteral("zakres");
    stat_odswiez.fill(true);
}

// Day count of a calendar date in the same scale as choose's start and stop, where one second is
// 1/86400 of a day.
double dayOf(int y, int m, int d) { return tdb::daysFromDate(QDate(y, m, d)); }

// One line per row: every column's shown text.
QStringList rowsOf(StatRows& rows)
{
    // Each row becomes the display text of every column in the page's own column order, joined by
    // '|', so the listing matches what the grid shows.
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (const StatRows::Column& c : rows.columns())
            cells << rows.displayText(r, c.field);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList rowsOf(tdb::DataSet& ds)
{
    QStringList out;
    // Fetches everything first so rowCount covers the whole result before the loop reads it.
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ds.fieldCount(); ++c)
            cells << ds.fieldName(c) + QLatin1Char('=') + ds.displayText(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The report's variables but its standard heads and footers.
QStringList variablesOf(const report::Report& r, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << n + QLatin1Char('=') + r.variable(n).toString();
    return out;
}

class StatisticsNumbers : public RegisterTest {
protected:
    // Registers the statistics module once for the whole suite, before any page is built.
    static void SetUpTestSuite() { StatisticsModule(*TD_FO); }
    // The whole plant is one batch of statements, loaded by RegisterTest for each test.
    QList<QStringList> Fixture() const override { return {plant()}; }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Stops if the base setup failed, so no shared state is touched against a missing
        // database.
        if (HasFatalFailure())
            return;
        // Clears the shared dataset pointer and resets the criteria to defaults, so nothing from
        // an earlier test carries into this one.
        R_HD->DataSet_HD = nullptr;
        stat_kryteria = Ts_kryteria{};
    }
};

// The pages as a user docks them: registered, docked into a tab control.
template <class Page>
Page* docked(QTabWidget& tabs, int nr, int key, const QString& caption)
{
    // Empties slot nr and registers the page class there under key with its caption and a 1010x710
    // size. It then docks it into tabs and returns the created form cast to Page, which is null if
    // it is not one.
    TLN_WF& wf = *LorkanPlus->WF;
    wf.L[nr] = TWindowsArrayRecord{};
    wf.SimpleRegister(nr, key, formClassOf<Page>(), caption, 1010, 710);
    wf.DWDock(nr, 0, &tabs, caption);
    return dynamic_cast<Page*>(wf.L[nr].aF.data());
}

TEST_F(StatisticsNumbers, EveryPageShowsTheStoredNumbers)
{
    QStringList out;
    // The summary report's variables, read in this fixed order for every target and window.
    const QStringList zoNames = {"count_a", "count_an", "sca", "scap", "ska", "srka", "nka", "noa", "wrc",
                                 "mttr", "mtbf", "count_o", "count_ex", "scex", "skex", "nkex", "noex",
                                 "srkex", "scpo", "ckpo", "srcpo"};
    struct Window {
        const char* name;
        double start, stop;
    };
    // One second as a fraction of a day. Each window stops one second before its next boundary, so
    // rows at 23:59:59 sit exactly on the stop. Rows a fraction later, such as 5007 at
    // 23:59:59.900 or the part issue at 23:59:59.500, lie numerically past it.
    const double second = 1.0 / 86400;
    const Window windows[] = {
        {"2024", dayOf(2024, 1, 1), dayOf(2025, 1, 1) - second},
        {"2024-02", dayOf(2024, 2, 1), dayOf(2024, 3, 1) - second},
        {"2023-12-31", dayOf(2023, 12, 31), dayOf(2024, 1, 1) - second},
        {"2023-11-05 .. 2024-11-04 12:00", dayOf(2023, 11, 5), dayOf(2024, 11, 4) + 0.5},
    };
    {
        // One summary page is built once and recomputed for all 12 pairs of target and window.
        TSTATYSTYKI_D_ZO zo(nullptr);
        zo.BuildForm();
        for (const Target& t : kTargets)
            for (const Window& w : windows) {
                choose(t, w.start, w.stop);
                // Recomputes the page for the criteria choose has just set. The report then holds
                // the variables read below.
                zo.CommandGetSet(1, 0);
                out << QStringLiteral("[Zestawienie ogólne %1 %2 %3]").arg(t.target).arg(t.id).arg(QLatin1String(w.name));
                out << variablesOf(*zo.frxReport1, zoNames);
            }
    }
    {
        TSTATYSTYKI_D_ZR zr(nullptr);
        zr.BuildForm();
        for (const Target& t : kTargets)
            for (int year : {2023, 2024}) {
                // The year page takes its year from the spin box, so the window passed here only
                // fixes the target.
                choose(t, dayOf(2024, 1, 1), dayOf(2024, 1, 2));
                // Signals are blocked so setValue triggers no recomputation of its own, and
                // Recompute below runs exactly once per year.
                zr.SpinEdit_rok->blockSignals(true);
                zr.SpinEdit_rok->setValue(year);
                zr.SpinEdit_rok->blockSignals(false);
                zr.Recompute();
                out << QStringLiteral("[Zestawienie roczne %1 %2 %3]").arg(t.target).arg(t.id).arg(year);
                out << rowsOf(zr.vds);
            }
    }
    {
        TSTATYSTYKI_D_ZMC zmc(nullptr);
        zmc.BuildForm();
        const QStringList sums = {"sum_a", "sum_a0", "sum_a1", "sum_a2", "sum_a3", "sum_a_scp", "sum_a_sk",
                                  "sum_ex", "sum_ex_scp", "sum_ex_sk", "sum_ost", "sum_rc_h_i", "sum_rc_h_k"};
        for (const Target& t : kTargets)
            for (const auto& [year, month] : {std::pair{2023, 12}, std::pair{2024, 2}, std::pair{2024, 12}}) {
                // The month page is given a window inside the chosen month: December 2023, leap
                // February 2024 and December 2024, which holds row 5007.
                choose(t, dayOf(year, month, 1), dayOf(year, month, 2));
                // The selector click recomputes the month rows, and the report's sums are then
                // read from the same run.
                zmc.Button_selektorClick();
                out << QStringLiteral("[Zestawienie miesięczne %1 %2 %3-%4]").arg(t.target).arg(t.id).arg(year).arg(month);
                out << rowsOf(zmc.vds);
                out << variablesOf(*zmc.frxReport1, sums);
            }
    }
    {
        // The three list pages are docked into one tab control, sized and shown as a user would
        // see them, before any of them is recomputed.
        QTabWidget tabs;
        auto* lm = docked<TSTATYSTYKI_D_LM>(tabs, 24, 5300, QStringLiteral("Zestawienie dla form (dla indeksu)"));
        auto* rc = docked<TSTATYSTYKI_D_RC>(tabs, 25, 5400, QStringLiteral("Rozchód części"));
        auto* lp = docked<TSTATYSTYKI_D_LP>(tabs, 26, 5600, QStringLiteral("Pracownicy"));
        // Stops if any page failed to register or dock, since the loop below would dereference it.
        ASSERT_TRUE(lm && rc && lp);
        tabs.resize(1010, 710);
        tabs.show();
        for (const Target& t : kTargets) {
            // Only the calendar year 2024 and the mid-day window are used for the list pages.
            for (const Window& w : {windows[0], windows[3]}) {
                const QString head = QStringLiteral(" %1 %2 %3]").arg(t.target).arg(t.id).arg(QLatin1String(w.name));
                choose(t, w.start, w.stop);
                lm->CommandGetSet(1, 0);
                out << QStringLiteral("[Zestawienie dla form") + head << rowsOf(lm->ds1());
                rc->CommandGetSet(1, 0);
                out << QStringLiteral("[Rozchód części") + head << rowsOf(rc->ds1());
                // Runs the worker list twice, with and without the all-workers box, blocking
                // signals so checking it starts no recomputation. Flag 4 is set again before each
                // run, because choose sets it only once per window.
                for (const bool all : {false, true}) {
                    lp->CheckBox_all->blockSignals(true);
                    lp->CheckBox_all->setChecked(all);
                    lp->CheckBox_all->blockSignals(false);
                    stat_odswiez[4] = true;
                    lp->CommandGetSet(1, 0);
                    out << QStringLiteral("[Pracownicy%1").arg(all ? QStringLiteral(" wszyscy") : QString()) + head
                        << rowsOf(lp->ds1());
                }
            }
        }
        // Undocks and empties slots 24..26, so later tests find them as they were.
        for (int nr : {24, 25, 26}) {
            LorkanPlus->WF->DWUnDock(nr);
            LorkanPlus->WF->L[nr] = TWindowsArrayRecord{};
        }
    }

    QFile f(listingPath());
    // With TANDREL_WRITE_NUMBERS=1, writes the listing with a final newline and returns without
    // comparing.
    if (qEnvironmentVariableIntValue("TANDREL_WRITE_NUMBERS") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << listingPath().toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so stored and computed line
    // counts agree.
    const QStringList stored = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fails early on an empty or truncated listing, instead of reporting hundreds of extra lines.
    ASSERT_GT(stored.size(), 100);
    // Line by line, so a difference names its page and row.
    QString page;
    // Runs to the longer of the two lists, and value returns an empty string past the end, so a
    // missing or extra line also fails. page keeps the last bracketed head, so each failure names
    // its page and table.
    for (int i = 0; i < std::max(stored.size(), out.size()); ++i) {
        const QString want = stored.value(i), got = out.value(i);
        if (want.startsWith(QLatin1Char('[')))
            page = want;
        EXPECT_EQ(got.toStdString(), want.toStdString()) << page.toStdString() << " line " << i + 1;
    }
}

} // namespace
