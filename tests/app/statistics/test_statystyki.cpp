// The statistics host and its summary pages on a fresh embedded database with
// the program's data module: the host opened through the navigation object,
// its criteria, flags and page table; the pages' variables, rows, charts,
// print, export and a failing computation.
#include "app/shell/utd_fo.h"
#include "app/shell/utd_set.h"
#include "app/shell/wfdm.h"
#include "app/statistics/statisticscharts.h"
#include "app/statistics/statistics.h"
#include "app/statistics/statystyki_d_zmc.h"
#include "app/statistics/statystyki_d_zo.h"
#include "app/statistics/statystyki_d_zr.h"
#include "app/statistics/statystyki_host.h"
#include "app/statistics/ustatystyki_data.h"
#include "app/statistics/utd_hd.h"
#include "framework/core/ds_export_form.h"
#include "framework/core/ln_usr.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "framework/util/vsys.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "support/modal_answer.h"
#include "support/plant_rows.h"
#include "statistics_fixture.h"
#include "support/register_test.h"

#include <QBarSeries>
#include <QBarSet>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QLegend>
#include <QLegendMarker>
#include <QSpinBox>
#include <QTabWidget>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Builds one insert into ev with ok fixed at 1 and p_status at 0. godzinp and koszt go into the
// SQL unquoted, so their default "null" stores SQL NULL, while time is quoted. For example, ev(1,
// 1, 0, "2024-02-05 10:00:00", 3, "2", "40") gives values (1, 1, 0, 1, 3, 0, 2, 40, '2024-02-05
// 10:00:00', 'N1').
QString ev(int id, int mould, int mode, const char* time, int waga = 0, const char* godzinp = "null",
           const char* koszt = "null")
{
    // QString::arg fills every occurrence of the lowest marker, so the single .arg(id) sets both
    // the id and the name 'N%1'. The last three markers are filled in one multi-argument call.
    return QStringLiteral("insert into ev (id, id_m, mode, ok, a_waga, p_status, godzinp, koszt, timea, name) "
                          "values (%1, %2, %3, 1, %4, 0, %5, %6, '%7', 'N%1')")
        .arg(id)
        .arg(mould)
        .arg(mode)
        .arg(waga)
        .arg(QLatin1String(godzinp), QLatin1String(koszt), QLatin1String(time));
}

using statfixture::issue;

// Pixels of chart drawn at 1200 x 300 within its plot area (the legend left
// out) within columns [from, to) of that area (fractions), close to colour bgr.
int pixelsOf(QChart* chart, uint32_t bgr, double from = 0, double to = 1)
{
    // Rendering at scale 1 keeps image pixels and plotArea coordinates in the same units, so the
    // plot area's rectangle can index the image directly.
    const double scale = 1;
    const QImage img = statcharts::renderChart(chart, QSizeF(1200, 300), scale);
    const QRectF area = chart->plotArea();
    const QColor want = richtext::fromBgr(bgr);
    int n = 0;
    // The column bounds come from fractions of the plot width. With a width of 1000, from 0.25 and
    // to 0.5 scan the 250 columns after a quarter of the width, covering every row of the plot
    // area.
    for (int x = int(area.left() + area.width() * from); x < int(area.left() + area.width() * to); ++x)
        for (int y = int(area.top()); y < int(area.bottom()); ++y) {
            const QColor c = img.pixelColor(x, y);
            // A pixel counts when each channel is within 7 of the wanted colour. This lets
            // antialiased edges of a filled area still count without mixing in clearly different
            // colours.
            if (std::abs(c.red() - want.red()) < 8 && std::abs(c.green() - want.green()) < 8
                && std::abs(c.blue() - want.blue()) < 8)
                ++n;
        }
    return n;
}

// A slice or bar of colour bgr there: more pixels than a text's or a line's
// antialiasing gives.
bool drawn(QChart* chart, uint32_t bgr, double from = 0, double to = 1)
{
    // 400 pixels is a 20 x 20 solid block; a thin outline or a text glyph in that colour stays
    // below it.
    return pixelsOf(chart, bgr, from, to) > 400;
}

// Every test of this fixture runs on the rows returned by Fixture, with the shared statistics
// globals reset before and after each test.
class Statistics : public RegisterTest {
protected:
    // The statistics module is registered once for the whole suite on the shared TD_FO object, not
    // once per test.
    static void SetUpTestSuite() { StatisticsModule(*TD_FO); }
    // The events are appended to the three-mould index rows. The issue row gives mould 1 two
    // pieces costing 12.5 on 2024-02-05, which the month page later shows as rc_h_i 2 and rc_h_k
    // 12.5 on day 5.
    QList<QStringList> Fixture() const override
    {
        // Mould 1 (in index entry 301 with mould 3): failures on 2024-02-05
        // (weights 3 and 1, 2 + 3 hours, 40 + 60 cost), an exploitation event
        // on 2024-02-07, a warning on 2024-02-07, a failure in May; mould 2
        // a failure the same February day.
        return {statfixture::threeMouldsInIndex301() + QStringList{
            ev(1, 1, 0, "2024-02-05 10:00:00", 3, "2", "40"),
            ev(2, 1, 0, "2024-02-05 12:00:00", 1, "3", "60"),
            ev(3, 1, 1, "2024-02-07 09:00:00", 0, "4", "25"),
            ev(4, 1, 2, "2024-02-07 11:00:00"),
            ev(5, 3, 0, "2024-05-10 08:00:00", 0, "1", "5"),
            ev(6, 2, 0, "2024-02-05 10:00:00", 2, "7", "70"),
            issue(1, 1, 2, 12.5, "2024-02-05 13:00:00"),
        }};
    }
    // stat_kryteria, stat_odswiez and R_HD->DataSet_HD are globals shared by every page. Leaving
    // them from an earlier test would change what a page computes, so each is reset. Nothing is
    // reset when the base setup already failed fatally.
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        // Null makes the computation use its normal data set. The failing-computation test points
        // it at a broken one.
        R_HD->DataSet_HD = nullptr;
        stat_kryteria = Ts_kryteria{};
        // With every flag cleared, no page recomputes until a test raises its flag itself.
        stat_odswiez.fill(false);
    }
    void TearDown() override
    {
        // A test that stops at an ASSERT before restoring the pointer would leave it aimed at a
        // data set on its own stack, so it is cleared here as well.
        R_HD->DataSet_HD = nullptr;
        RegisterTest::TearDown();
    }

    // Sets the criteria the way a mould pick does: target 0 with "Formy:", and the mould's id and
    // text as the choice. The year test sets target 1 with "Indeksu Form:" by hand instead.
    static void chooseMould(int id, const QString& text)
    {
        stat_kryteria.target = 0;
        stat_kryteria.target_as_str = QStringLiteral("Formy:");
        stat_kryteria.select_id = id;
        stat_kryteria.select_as_str = text;
    }
    // Times are days as doubles, so one second is 1/86400. The range runs from midnight to one
    // second before the next midnight, and its length is 86399 seconds.
    static void rangeOfDay(int y, int m, int d)
    {
        stat_kryteria.time_start = tdb::daysFromDate(QDate(y, m, d));
        stat_kryteria.time_stop = stat_kryteria.time_start + 1 - 1.0 / 86400;
        stat_kryteria.time_as_sec = 86400 - 1;
        stat_kryteria.time_as_str = QStringLiteral("dzień");
    }
};

// --- Host --------------------------------------------------------------------------------

// Opens the host through the navigation object and runs body on it; any
// other modal shown before it fails the test.
void withHost(const std::function<void(TSTATYSTYKI_HOST&)>& body)
{
    // ran proves the host really opened. If Statystyki returned without showing it, the answer
    // would never run and the EXPECT_TRUE below fails.
    bool ran = false;
    answerNextModal([&](QWidget* m) {
        auto* host = qobject_cast<TSTATYSTYKI_HOST*>(m);
        if (!host) {
            // The wrong window is still closed, so its modal loop ends and the test goes on to
            // report the failure.
            ADD_FAILURE() << "an unexpected window: " << m->windowTitle().toStdString();
            m->close();
            return;
        }
        ran = true;
        body(*host);
        // Closing the host ends the modal loop of Statystyki, so the call below returns after body
        // has run.
        host->close();
    });
    EXPECT_FALSE(TD_FO->Statystyki());
    EXPECT_TRUE(ran);
    // No queued answer outlives this call and fires on a modal of a later test.
    clearModalAnswers();
}

// Each opening the main window offers under a right checks that right
// itself: without it the refusal shows and no window opens; with it the
// window opens.
TEST_F(Statistics, AnOpeningUnderARightRefusesAUserWithoutItAndOpensForOneWithIt)
{
    // Each case names an opening, the right it needs and the call that performs it. At present the
    // table holds only the statistics host under right 24.
    struct Case {
        const char* name;
        int right;
        std::function<void()> open;
    };
    const QList<Case> cases{
        {"Statystyki", 24, [] { TD_FO->Statystyki(); }},
    };
    // What was shown modally: a message by its text, a window by its class.
    QStringList shown;
    // A refusal message is recognised by its HTMLabel1 child's text. Any other widget is recorded
    // by its class name, and every one is closed so the opening call returns.
    const ModalAnswer record = [&](QWidget* w) {
        const auto* label = w->findChild<QLabel*>(QStringLiteral("HTMLabel1"));
        shown << (label ? label->text() : QString::fromLatin1(w->metaObject()->className()));
        w->close();
    };
    // Each case runs without the right first, then with it. Logging in again before each run makes
    // the rights of one run independent of the last.
    for (const bool holds : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (holds ? " with the right" : " without it"));
            ASSERT_NO_FATAL_FAILURE(loginUser(2, holds ? std::vector<int>{c.right} : std::vector<int>{}));
            shown.clear();
            answerNextModal(record);
            c.open();
            clearModalAnswers();
            // With the right, exactly one window of the expected class is shown. Without it,
            // exactly one message starting with the refusal text is shown.
            if (holds)
                EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.right == 24 ? "TSTATYSTYKI_HOST" : "TFormBase")});
            else
                EXPECT_TRUE(shown.size() == 1 && shown[0].startsWith(QStringLiteral("Nie masz uprawnień !!!")))
                    << shown.join(u'|').toStdString();
        }
}

TEST_F(Statistics, TheHostDocksThePagesAndFreesTheirSlotsAtEveryClose)
{
    // Slots 21 to 26 of WF.L hold the host's pages. Slot 1 is filled first so the test can check
    // that the host leaves other slots untouched.
    TLN_WF& wf = *LorkanPlus->WF;
    wf.SimpleRegister(1, 100, [](QWidget* p) { return new TFormBase(p); }, QStringLiteral("Formy"), 1010, 710);
    // The second opening checks that the slots freed at the first close can be taken again. It
    // also checks the Escape path, which the first opening does not use.
    for (int opening = 0; opening < 2; ++opening) {
        withHost([&](TSTATYSTYKI_HOST& host) {
            EXPECT_EQ(host.windowTitle(), "STATYSTYKI");
            ASSERT_EQ(host.PC1->count(), 6);
            const char* captions[] = {"Zestawienie ogólne", "Zestawienie miesięczne", "Zestawienie roczne",
                                      "Zestawienie dla form (dla indeksu)", "Rozchód części", "Pracownicy"};
            // The page keys go 5000 to 5400 and then 5600; FindDockIniID(i) must return the same
            // key for dock index i that slot 21 + i stores.
            const int keys[] = {5000, 5100, 5200, 5300, 5400, 5600};
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(host.PC1->tabText(i), QString::fromUtf8(captions[i]));
                EXPECT_TRUE(wf.L[21 + i].use);
                EXPECT_EQ(wf.L[21 + i].window_ini_id, keys[i]);
                EXPECT_EQ(wf.FindDockIniID(i), keys[i]);
            }
            if (opening == 1) {
                // Escape in a page closes the host.
                auto* zo = qobject_cast<TSTATYSTYKI_D_ZO*>(wf.L[21].aF.data());
                ASSERT_TRUE(zo);
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // The key goes to the docked page's preview widget, not to the host, so closing
                // comes from inside the page.
                QApplication::sendEvent(zo->frxPreview1, &esc);
                EXPECT_FALSE(host.isVisible());
            }
        });
        // After every close, each page slot is unused, has key 0 and is not docked, whichever way
        // the host was closed.
        for (int nr = 21; nr <= 26; ++nr) {
            EXPECT_FALSE(wf.L[nr].use) << nr;
            EXPECT_EQ(wf.L[nr].window_ini_id, 0) << nr;
            EXPECT_FALSE(wf.L[nr].is_docked) << nr;
        }
        // Slot 1 keeps the form registered before the host opened, with its key 100.
        EXPECT_TRUE(wf.L[1].use);
        EXPECT_EQ(wf.L[1].window_ini_id, 100);
    }
}

TEST_F(Statistics, AHostFreedUnshownHoldsNoSlot)
{
    TLN_WF& wf = *LorkanPlus->WF;
    {
        // Mode 1 docks the pages at once. The host is destroyed at the end of this block without
        // ever being shown, and its slots must still be freed.
        TSTATYSTYKI_HOST host(nullptr);
        TFoPreset p;
        p.mode = 1;
        host.FO_Preset(p);
        EXPECT_TRUE(wf.L[21].use && wf.L[21].is_docked);
    }
    for (int nr = 21; nr <= 23; ++nr) {
        EXPECT_FALSE(wf.L[nr].use) << nr;
        EXPECT_FALSE(wf.L[nr].is_docked) << nr;
    }
    // Any other preset mode docks nothing.
    TSTATYSTYKI_HOST other(nullptr);
    // A default TFoPreset docks no page and takes no slot.
    other.FO_Preset(TFoPreset{});
    EXPECT_EQ(other.PC1->count(), 0);
    EXPECT_FALSE(wf.L[21].use);
}

TEST_F(Statistics, TheTargetListTheCriteriaAndTheActivePage)
{
    withHost([&](TSTATYSTYKI_HOST& host) {
        // "Indeksu Form" clears the choice and disables "Zest. A/P".
        host.MultiEdit1->Tag = 1;
        host.MultiEdit1->setVString(QStringLiteral("F1 [F-1]"));
        host.ComboBox1->setCurrentIndex(1);
        EXPECT_EQ(host.MultiEdit1->Tag, 0);
        EXPECT_EQ(host.MultiEdit1->vString(), "");
        EXPECT_FALSE(host.XiButton1->isEnabled());
        host.ComboBox1->setCurrentIndex(0);
        EXPECT_TRUE(host.XiButton1->isEnabled());

        // What the choice edit's pick leaves, then SetKryteria.
        host.MultiEdit1->Tag = 1;
        host.MultiEdit1->setVString(QStringLiteral("F1 [F-1]"));
        const double start = tdb::daysFromDate(QDate(2024, 2, 5));
        host.DTSelect1.SetZ(start, start + 1 - 1.0 / 86400);
        // SetKryteria raises every page's flag; only the active page 0 computes at once and clears
        // its own flag.
        host.SetKryteria();
        EXPECT_EQ(stat_kryteria.target, 0);
        EXPECT_EQ(stat_kryteria.target_as_str, "Formy:");
        EXPECT_EQ(stat_kryteria.select_id, 1);
        EXPECT_EQ(stat_kryteria.select_as_str, "F1 [F-1]");
        EXPECT_EQ(stat_kryteria.time_start, start);
        EXPECT_EQ(stat_kryteria.time_stop, start + 1 - 1.0 / 86400);
        EXPECT_EQ(stat_kryteria.time_as_str, host.DTSelect1.RangeAsStr());
        EXPECT_EQ(stat_kryteria.time_as_sec, host.DTSelect1.RangeAsSec());
        // Only the active page (0) recomputed.
        EXPECT_FALSE(stat_odswiez[0]);
        EXPECT_TRUE(stat_odswiez[1]);
        EXPECT_TRUE(stat_odswiez[2]);
        EXPECT_TRUE(stat_odswiez[3] && stat_odswiez[4] && stat_odswiez[6]);
        auto* zo = qobject_cast<TSTATYSTYKI_D_ZO*>(LorkanPlus->WF->L[21].aF.data());
        ASSERT_TRUE(zo);
        // Two failures of mould 1 fall on 2024-02-05, the events with weights 3 and 1. Mould 2's
        // failure that day is not counted.
        EXPECT_EQ(zo->frxReport1->variable("count_a").toString(), "2");

        // The list, "Drukuj" and "Export" by the page's key; a flagged
        // hidden page computes once it is shown.
        struct Case {
            int tab;
            bool list, print, exp;
        } cases[] = {{1, false, true, true}, {2, false, true, true}, {3, true, true, true},
                     {4, true, true, true},  {5, true, true, true},  {0, true, true, false}};
        for (const Case& c : cases) {
            host.PC1->setCurrentIndex(c.tab);
            EXPECT_EQ(host.HTMLComboBox_dt->isEnabled(), c.list) << c.tab;
            EXPECT_EQ(host.XiButton_print->isEnabled(), c.print) << c.tab;
            EXPECT_EQ(host.XiButton_export->isEnabled(), c.exp) << c.tab;
        }
        // Showing the flagged pages 1 and 2 computed them and cleared their flags.
        EXPECT_FALSE(stat_odswiez[1]);
        EXPECT_FALSE(stat_odswiez[2]);
        auto* zr = qobject_cast<TSTATYSTYKI_D_ZR*>(LorkanPlus->WF->L[23].aF.data());
        ASSERT_TRUE(zr);
        // The year page has 14 rows: twelve months, an empty row and the SUMA row.
        EXPECT_EQ(zr->vds.rowCount(), 14);
    });
    // The range is kept under "4999" for the next opening.
    const double start = tdb::daysFromDate(QDate(2024, 2, 5));
    withHost([&](TSTATYSTYKI_HOST& host) { EXPECT_EQ(host.DTSelect1.DTStart, start); });
}

// --- Zestawienie ogólne --------------------------------------------------------------------

// The time pie of a plant whose failures and waiting are a small share: no
// slice carries a text that could meet another, the legend lists all three
// with their hours.
TEST(StatisticsCharts, SmallSlicesLeaveTheirTextsToTheLegend)
{
    // newPieChart hands back the series through its second argument; the chart owns it and the
    // unique_ptr owns the chart.
    QPieSeries* pie = nullptr;
    std::unique_ptr<QChart> chart(statcharts::newPieChart(QStringLiteral("Czas"), &pie));
    // Of 744 hours in all, the failure slice is about 0.37% and the waiting slice about 0.17%.
    // Even the 740-hour slice must carry no visible label.
    statcharts::addSlice(pie, QStringLiteral("Dostępny: 740.00 h"), 0x00FF00, 740 * 3600.0);
    statcharts::addSlice(pie, QStringLiteral("Awarii: 2.75 h"), 0x0000FF, 2.75 * 3600);
    statcharts::addSlice(pie, QStringLiteral("Oczekiwania: 1.25 h"), 0xFF0000, 1.25 * 3600);
    QStringList labelled;
    for (QPieSlice* s : pie->slices())
        if (s->isLabelVisible())
            labelled << s->label();
    EXPECT_TRUE(labelled.isEmpty()) << labelled.join(u',').toStdString();
    // Drawn, the legend lists every slice and stands beside the pie, not over it.
    statcharts::renderChart(chart.get(), QSizeF(350, 200), 1);
    QStringList legend;
    for (QLegendMarker* m : chart->legend()->markers(pie))
        if (m->isVisible())
            legend << m->label();
    EXPECT_TRUE(chart->legend()->isVisible());
    EXPECT_EQ(legend, (QStringList{QStringLiteral("Dostępny: 740.00 h"), QStringLiteral("Awarii: 2.75 h"),
                                   QStringLiteral("Oczekiwania: 1.25 h")}));
    EXPECT_FALSE(chart->legend()->geometry().intersects(chart->plotArea()));
}

// Entry 0 keeps the seconds, entry 1 takes a third and entry 2 two thirds, rounded to the nearest
// second. For example, 100 gives 33 and 67, 86400 gives 28800 and 57600, and 0 stays 0.
TEST(StatisticsZO, TheTimeBaseByCorrection)
{
    struct Case {
        int sec, entry, base;
    } cases[] = {{86400, 0, 86400}, {86400, 1, 28800}, {86400, 2, 57600}, {100, 1, 33}, {100, 2, 67}, {0, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TSTATYSTYKI_D_ZO::TimeBase(c.sec, c.entry), c.base) << c.sec << " " << c.entry;
}

TEST(StatisticsZO, TheReportsVariables)
{
    // The expected values follow from these numbers. sca is 13.2 + 1.8 = 15 h, which is 62.5% of a
    // 24 h base. srka is 251 / 4 = 62.75 and mttr is 13.2 / 4 = 3.3 h. mtbf is 86400 / 4 = 21600
    // s, and srkex is 6 / 2 = 3 h.
    TSStatystyki busy;
    busy.awarii = 4;
    busy.awarii_nok = 1;
    busy.awarie_rg = 13.2;
    busy.wait_rg = 1.8;
    busy.awarie_koszt = 251;
    busy.awarie_max_koszt = 100;
    busy.awarie_max_koszt_name = QStringLiteral("N1");
    busy.awarie_max_rg = 5;
    busy.awarie_max_rg_name = QStringLiteral("N3");
    busy.rc_hist_koszt = 10;
    busy.ostrzezen = 3;
    busy.exploatacji = 2;
    busy.exp_rg = 6;
    busy.exp_koszt = 50;
    busy.exp_max_koszt = 30;
    busy.exp_max_koszt_name = QStringLiteral("N5");
    busy.exp_max_rg = 3;
    busy.exp_max_rg_name = QStringLiteral("N4");
    busy.zadania_ok_rg = 4;
    busy.zadania_ok_koszt = 40;
    busy.rc_har_koszt = 30;
    // A zero-initialised set has no failures or exploitation events, so every average would divide
    // by zero.
    const TSStatystyki none{};
    const QString entry1 = QStringLiteral("1/3 podstawy czasu (1 zmiana robocza)");
    const auto& t = Vsys->myTime;

    struct Case {
        const TSStatystyki* h;
        int base, entry;
        std::map<QString, QString> expected;
    } cases[] = {
        {&busy, 86400, 0,
         {{"zc", "Czas będący podstawą raportu:<b> " + t.SecTcDGM2(86400) + "</b>   "},
          {"count_a", "4"}, {"count_an", "1"}, {"sca", "15.00 h"}, {"scap", "62.50%"}, {"ska", "251.00"},
          {"srka", "62.75"}, {"nka", "100.00, N1"}, {"noa", "5.00 h, N3"}, {"wrc", "10.00"},
          {"mttr", "03.3h"}, {"mtbf", t.SecTcDGM2(21600)}, {"count_o", "3"}, {"count_ex", "2"},
          {"scex", "6.00 h"}, {"skex", "50.00"}, {"nkex", "30.00, N5"}, {"noex", "3.00 h, N4"},
          {"srkex", "3.00 h"}, {"scpo", "4.00 h"}, {"ckpo", "40.00"}, {"srcpo", "30.00"}}},
        // No failures or exploitation: the averages are dashes.
        {&none, 86400, 0, {{"srka", "--"}, {"mttr", "--"}, {"mtbf", "--"}, {"srkex", "--"}, {"scap", "00.00%"}}},
        // A base of 0.
        {&busy, 0, 0, {{"scap", "00.00%"}, {"mtbf", t.SecTcDGM2(0)}}},
        // A corrected base names its formula.
        {&busy, 28800, 1,
         {{"zc", "Czas będący podstawą raportu:<b> " + t.SecTcDGM2(28800) + "</b>   czas skorygowany wg formuły "
                     + entry1},
          {"mtbf", t.SecTcDGM2(7200)}}},
        // MTBF rounds halves to even: 10 / 4 = 2.5 s and 14 / 4 = 3.5 s.
        {&busy, 10, 0, {{"mtbf", t.SecTcDGM2(2)}}},
        {&busy, 14, 0, {{"mtbf", t.SecTcDGM2(4)}}},
    };
    // The pairs are gathered into a map, so a repeated key would shrink its size below 22. Every
    // case, the empty one and a zero base included, must yield all 22 keys once.
    for (const Case& c : cases) {
        std::map<QString, QString> got;
        for (const auto& [k, v] : TSTATYSTYKI_D_ZO::Variables(*c.h, c.base, c.entry, entry1))
            got[k] = v;
        EXPECT_EQ(got.size(), 22u);
        for (const auto& [k, v] : c.expected)
            EXPECT_EQ(got[k], v) << k.toStdString() << " base " << c.base;
    }
}

TEST_F(Statistics, TheSummaryPageComputesOnlyForAChoiceAndDrawsItsPies)
{
    TSTATYSTYKI_D_ZO page(nullptr);
    // BuildForm must run before any command, since the commands use the report, charts and widgets
    // it creates.
    page.BuildForm();
    // The flag is raised while SetUp has left no choice in the criteria, so the command must
    // compute nothing and set no variable.
    rangeOfDay(2024, 2, 5);
    stat_odswiez[0] = true;
    page.CommandGetSet(1, 0);
    EXPECT_FALSE(page.frxReport1->hasVariable("count_a"));   // nothing chosen

    chooseMould(1, QStringLiteral("F1 [F-1]"));
    stat_odswiez[0] = true;
    // The zoom box is checked only so the test can see that a computation unchecks it.
    page.CheckBox_zoom->setChecked(true);
    EXPECT_EQ(page.CommandGetSet(1, 0), 0);
    EXPECT_FALSE(stat_odswiez[0]);
    EXPECT_FALSE(page.CheckBox_zoom->isChecked());
    EXPECT_EQ(page.frxReport1->variable("count_a").toString(), "2");
    // 5.00 h is the failures' hours, 2 + 3, since the day has no waiting.
    EXPECT_EQ(page.frxReport1->variable("sca").toString(), "5.00 h");
    EXPECT_EQ(page.frxReport1->variable("v_header").toString(), "Raport zbiorczy dla Formy: F1 [F-1]");
    EXPECT_EQ(page.frxReport1->variable("v_header2").toString(), "Okres czasu raportu dzień");
    // A second command 1 without the flag does nothing; n1 = 0 answers n2.
    page.frxReport1->setVariable("count_a", "x");
    page.CommandGetSet(1, 0);
    EXPECT_EQ(page.frxReport1->variable("count_a").toString(), "x");
    // Command 0 returns its second argument, and an unknown command returns 0.
    EXPECT_EQ(page.CommandGetSet(0, 77), 77);
    EXPECT_EQ(page.CommandGetSet(9, 77), 0);

    // Weights 1 and 3: yellow and red slices, no grey or orange; the time pie
    // has no waiting slice.
    EXPECT_TRUE(drawn(page.Chart1, 0x0000FF));
    EXPECT_TRUE(drawn(page.Chart1, 0x00FFFF));
    EXPECT_FALSE(drawn(page.Chart1, 0xC0C0C0));
    EXPECT_FALSE(drawn(page.Chart1, 0x4080FF));
    EXPECT_TRUE(drawn(page.Chart2, 0x00FF00));
    EXPECT_FALSE(drawn(page.Chart2, 0xFF0000));
    // The report's pictures are the charts.
    const report::PreparedReport& prepared = page.frxPreview1->prepared();
    ASSERT_FALSE(prepared.pages.isEmpty());
    int pictures = 0;
    for (const report::DrawnItem& it : prepared.pages[0].items)
        pictures += it.kind == report::DrawnItem::Kind::Picture;
    EXPECT_EQ(pictures, 3);
}

TEST_F(Statistics, AZeroBaseDrawsNoAvailableSlice)
{
    TSTATYSTYKI_D_ZO page(nullptr);
    page.BuildForm();
    chooseMould(1, QStringLiteral("F1"));
    rangeOfDay(2024, 2, 5);
    // With a zero base, the available time is 0 s less the day's 5 failure hours. The slice's
    // value is held at 0 while its label shows -5.00 h, so no green area is drawn.
    stat_kryteria.time_as_sec = 0;
    stat_odswiez[0] = true;
    page.CommandGetSet(1, 0);
    EXPECT_EQ(page.frxReport1->variable("scap").toString(), "00.00%");
    auto* pie = qobject_cast<QPieSeries*>(page.Chart2->series().value(0));
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->slices().value(0)->value(), 0);
    EXPECT_EQ(pie->slices().value(0)->label(), "Dostępny: -5.00 h");
    EXPECT_FALSE(drawn(page.Chart2, 0x00FF00));
}

TEST_F(Statistics, PrintShowsTheSeparatePreviewAndComesBack)
{
    TSTATYSTYKI_D_ZO page(nullptr);
    page.BuildForm();
    chooseMould(1, QStringLiteral("F1"));
    rangeOfDay(2024, 2, 5);
    stat_odswiez[0] = true;
    page.CommandGetSet(1, 0);
    bool previewed = false;
    // The one queued answer must meet a separate PreviewWindow opened by the print command, not a
    // message.
    answerNextModal([&](QWidget* m) {
        previewed = qobject_cast<report::PreviewWindow*>(m) != nullptr;
        m->close();
    });
    page.CommandGetSet(2, 0);
    EXPECT_TRUE(previewed);
    // After printing, the docked preview still shows the page's own report with its prepared
    // pages.
    EXPECT_EQ(page.frxPreview1->report(), page.frxReport1.get());
    EXPECT_GT(page.frxPreview1->pageCount(), 0);
    // Export of this page does nothing.
    EXPECT_EQ(page.CommandGetSet(3, 0), 0);
    // Zero pending answers shows that the print's preview took the one queued answer.
    EXPECT_EQ(pendingModalAnswers(), 0);
}

TEST_F(Statistics, AFailingComputationIsReportedOnceAndRetried)
{
    TSTATYSTYKI_D_ZMC page(nullptr);
    page.BuildForm();
    chooseMould(1, QStringLiteral("F1"));
    // A database never connected makes the data set unusable. Set as R_HD->DataSet_HD, it makes
    // the month computation fail.
    tdb::Database detached;
    tdb::DataSet broken(detached);
    R_HD->DataSet_HD = &broken;
    QStringList seen;
    answerNextModal(recordTexts(&seen));
    stat_odswiez[1] = true;
    page.CommandGetSet(1, 0);
    // The failure shows exactly one message, and the page's flag stays raised so the next command
    // tries again.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith("Nie udało się obliczyć statystyk")) << seen[0].toStdString();
    EXPECT_TRUE(stat_odswiez[1]);
    // The progress panel is hidden and the override cursor is released even though the computation
    // failed part way.
    EXPECT_TRUE(page.Panel_progress->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    R_HD->DataSet_HD = nullptr;
    page.CommandGetSet(1, 0);
    EXPECT_FALSE(stat_odswiez[1]);
    // The month page has one row per day, and every month has at least 28 days, so more than 27
    // rows shows the retry produced a full month.
    EXPECT_GT(page.vds.rowCount(), 27);
}

// --- Zestawienie miesięczne ----------------------------------------------------------------

TEST_F(Statistics, TheMonthPageHasADayPerRowItsBarsAndItsExport)
{
    TSTATYSTYKI_D_ZMC page(nullptr);
    page.BuildForm();
    // A new page starts its spins at the current year and month.
    EXPECT_EQ(page.SpinEdit_rok->value(), QDate::currentDate().year());
    EXPECT_EQ(page.SpinEdit_mc->value(), QDate::currentDate().month());
    chooseMould(1, QStringLiteral("F1"));
    stat_kryteria.time_start = tdb::daysFromDate(QDate(2024, 2, 20));
    // Button_selektorClick takes its year and month from stat_kryteria.time_start, here February
    // 2024, and computes that month.
    page.Button_selektorClick();
    EXPECT_EQ(page.SpinEdit_rok->value(), 2024);
    EXPECT_EQ(page.SpinEdit_mc->value(), 2);

    // 2024 is a leap year, so February has 29 rows, and row r is day r + 1.
    ASSERT_EQ(page.vds.rowCount(), 29);
    struct Case {
        int row;
        const char* field;
        QVariant value;
    } cases[] = {
        {4, "dzien", "5"},   {4, "a", 2},         {4, "a1", 1},       {4, "a3", 1},         {4, "a0", 0},
        {4, "a_scp", 5.0},   {4, "a_sk", 100.0},  {4, "rc_h_i", 2},   {4, "rc_h_k", 12.5},  {6, "ex", 1},
        {6, "ex_scp", 4.0},  {6, "ex_sk", 25.0},  {6, "ost", 1},      {5, "a", 0},          {28, "dzien", "29"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page.vds.value(c.row, c.field), c.value) << c.row << " " << c.field;
    // The month is written without a leading zero between two double spaces, and the choice's text
    // follows the target.
    EXPECT_EQ(page.frxReport1->variable("ng").toString(), "Raport miesięczny za  2-2024  dla Formy: F1");
    EXPECT_EQ(page.frxReport1->variable("sum_a").toString(), "2");

    // Day 5's slot has a red failure bar, day 6's none; the axis covers the largest count.
    const double slot = 1.0 / 29;
    EXPECT_TRUE(drawn(page.Chart1, 0x0000FF, 4 * slot, 5 * slot));
    EXPECT_FALSE(drawn(page.Chart1, 0x0000FF, 5 * slot, 6 * slot));
    // Day 7's slot, which holds the exploitation event and the warning, has a 0xFF0000 bar.
    EXPECT_TRUE(drawn(page.Chart1, 0xFF0000, 6 * slot, 7 * slot));
    auto* y = qobject_cast<QValueAxis*>(page.Chart1->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(y);
    EXPECT_EQ(y->min(), 0);
    EXPECT_GE(y->max(), 2);

    // The export's entries.
    TDS_Export_set seen;
    // DSE is read while the export dialog is open, because it no longer points at the page's rows
    // after the dialog closes.
    answerNextModal([&](QWidget* m) {
        seen = LorkanPlus->WF->DSE;
        m->close();
    });
    page.CommandGetSet(3, 0);
    // The month's export name ends in a space; the year's does not.
    EXPECT_EQ(seen.w_name, "Zestawienie miesięczne ");
    EXPECT_EQ(seen.w_nr, 5100);
    EXPECT_EQ(seen.Source, &page.vds);
    EXPECT_EQ(seen.DS, nullptr);
    const char* fields[] = {"dzien", "a", "a0", "a1", "a2", "a3", "a_scp", "a_sk",
                            "ex", "ex_scp", "ex_sk", "ost", "rc_h_i", "rc_h_k"};
    const char* labels[] = {"Dzień", "Awarii", "AW0", "AW1", "AW2", "AW3", "AGodzin", "AKoszt",
                            "Ekspl.", "EGodzin", "EKoszt", "OST", "RC ", "RC Koszt"};
    // The day is mode 0, the counts share mode 1, and the hours and costs share mode 2.
    const int modes[] = {0, 1, 1, 1, 1, 1, 2, 2, 1, 2, 2, 1, 2, 2};
    ASSERT_EQ(seen.c_fields, 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(seen.f[i].field, fields[i]);
        EXPECT_EQ(seen.f[i].flabel, QString::fromUtf8(labels[i]));
        EXPECT_EQ(seen.f[i].mode, modes[i]) << i;
    }
    EXPECT_EQ(LorkanPlus->WF->DSE.Source, nullptr);
}

TEST_F(Statistics, TheMonthAndYearSheetsPrintThePlantsFooter)
{
    // stopka1 is a plant-wide setting, so it is cleared at the end to keep it out of later
    // reports.
    td_set.stopka1 = QStringLiteral("Stopka zakładu");
    chooseMould(1, QStringLiteral("F1"));
    TSTATYSTYKI_D_ZMC month(nullptr);
    month.BuildForm();
    month.SpinEdit_rok->setValue(2024);
    month.SpinEdit_mc->setValue(2);
    TSTATYSTYKI_D_ZR year(nullptr);
    year.BuildForm();
    year.SpinEdit_rok->setValue(2024);
    // Both pages are reached through their shared base, and Recompute is called directly without
    // raising a flag.
    for (StatisticsPage* page : {static_cast<StatisticsPage*>(&month), static_cast<StatisticsPage*>(&year)}) {
        page->Recompute();
        const report::PreparedReport& prepared = page->frxPreview1->prepared();
        ASSERT_FALSE(prepared.pages.isEmpty());
        bool footer = false;
        for (const report::DrawnItem& it : prepared.pages[0].items)
            footer = footer || it.text == QStringLiteral("Stopka zakładu");
        EXPECT_TRUE(footer) << page->objectName().toStdString();
    }
    td_set.stopka1.clear();
}

TEST_F(Statistics, TheMonthSpinsRecomputeOnlyForAFinishedValue)
{
    TSTATYSTYKI_D_ZMC page(nullptr);
    page.BuildForm();
    EXPECT_EQ(page.vds.rowCount(), 0);   // setting the spins at build computes nothing
    chooseMould(1, QStringLiteral("F1"));
    // Once a mould is chosen, each change of a spin recomputes. February 2024 gives 29 rows and
    // April 30.
    page.SpinEdit_rok->setValue(2024);
    page.SpinEdit_mc->setValue(2);
    EXPECT_EQ(page.vds.rowCount(), 29);
    page.SpinEdit_mc->setValue(4);
    EXPECT_EQ(page.vds.rowCount(), 30);
}

// Pieces issued in fractions: the month's SUMA, the year's row of that month
// and the database's own sum are one number, and the year keeps its fractions.
TEST_F(Statistics, FractionalIssuesShowTheSameSumOnTheMonthAndTheYearPage)
{
    // The fractional issues for mould 3 are planted on the main thread before any query or page
    // reads them.
    box().runOnMain(plantrows::fractionalIssues(3));
    chooseMould(3, QStringLiteral("F3"));
    // The database's own sum of mould 3's type-1 issues in March is the reference number both
    // pages must agree with.
    tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
    q.transaction().start();
    q.setSql(QStringLiteral("select sum(ile) from czesci_r where typ = 1 and id_m = 3 "
                            "and data >= '2024-03-01' and data < '2024-04-01'"));
    q.exec();
    const double stored = q.field(0).asDouble();
    q.close();
    q.transaction().commit();
    EXPECT_NEAR(stored, plantrows::kFractionalMarch, 1e-9);

    TSTATYSTYKI_D_ZMC month(nullptr);
    month.BuildForm();
    month.SpinEdit_rok->setValue(2024);
    month.SpinEdit_mc->setValue(3);
    ASSERT_EQ(month.vds.rowCount(), 31);
    // Day 5 alone holds 54.59 pieces, and the month's SUMA text, 55.34, is the total the year's
    // March row must show.
    EXPECT_DOUBLE_EQ(month.vds.value(4, "rc_h_i").toDouble(), 54.59);
    EXPECT_EQ(month.frxReport1->variable("sum_rc_h_i").toString(), "55.34");

    TSTATYSTYKI_D_ZR year(nullptr);
    year.BuildForm();
    year.SpinEdit_rok->setValue(2024);
    // If 2024 is the current year, setting the spin changes nothing and triggers no computation,
    // so the page is computed by hand.
    if (year.vds.rowCount() == 0)   // the current year
        year.Recompute();
    ASSERT_EQ(year.vds.rowCount(), 14);
    // Row 2 is March. Its number matches the stored sum, and its display text matches the month's
    // SUMA text digit for digit.
    EXPECT_NEAR(year.vds.value(2, "rc_h_i").toDouble(), stored, 1e-9);
    EXPECT_EQ(year.vds.displayText(2, "rc_h_i"), month.frxReport1->variable("sum_rc_h_i").toString());
    EXPECT_NEAR(year.vds.value(13, "rc_h_i").toDouble(), plantrows::kFractionalYear, 1e-9);
}

// --- Zestawienie roczne ------------------------------------------------------------------------

TEST_F(Statistics, TheYearPageSumsItsTwelveMonths)
{
    TSTATYSTYKI_D_ZR page(nullptr);
    page.BuildForm();
    // Index 301 holds moulds 1 and 3, so mould 2's February failure is left out.
    stat_kryteria.target = 1;
    stat_kryteria.select_id = 301;
    stat_kryteria.target_as_str = QStringLiteral("Indeksu Form:");
    stat_kryteria.select_as_str = QStringLiteral("Kubki");
    page.SpinEdit_rok->setValue(2024);
    // The spin already holds 2024 in that year, so no change fires and Recompute is called
    // directly.
    if (page.vds.rowCount() == 0)   // the current year
        page.Recompute();
    ASSERT_EQ(page.vds.rowCount(), 14);
    EXPECT_EQ(page.vds.value(0, "miesiac").toString(), Vsys->myTime.MiesiacAsString(1));
    // February has mould 1's two failures and May has mould 3's one, giving a SUMA of 3.
    EXPECT_EQ(page.vds.value(1, "a").toInt(), 2);
    EXPECT_EQ(page.vds.value(4, "a").toInt(), 1);
    // Row 12 is an empty spacer whose fields hold no value.
    EXPECT_FALSE(page.vds.value(12, "miesiac").isValid());
    EXPECT_FALSE(page.vds.value(12, "a").isValid());
    EXPECT_EQ(page.vds.value(13, "miesiac").toString(), "SUMA");
    EXPECT_EQ(page.frxReport1->variable("ng").toString(), "Raport za rok 2024 dla Indeksu Form: Kubki");

    // Reads the SUMA row for every non-text column, so the totals can be compared before and after
    // a recomputation.
    const auto sums = [&] {
        std::map<QString, double> s;
        for (const StatRows::Column& c : page.vds.columns())
            if (c.kind != StatRows::Kind::Text)
                s[c.field] = page.vds.value(13, c.field).toDouble();
        return s;
    };
    const std::map<QString, double> first = sums();
    // Every numeric column's SUMA must equal the plain sum of rows 0 to 11.
    for (const StatRows::Column& c : page.vds.columns()) {
        if (c.kind == StatRows::Kind::Text)
            continue;
        double total = 0;
        for (int r = 0; r < 12; ++r)
            total += page.vds.value(r, c.field).toDouble();
        EXPECT_DOUBLE_EQ(first.at(c.field), total) << c.field.toStdString();
    }
    EXPECT_EQ(first.at("a"), 3);
    EXPECT_EQ(first.at("rc_h_k"), 12.5);
    // Recomputing with the flag raised must give the same totals, so a second computation does not
    // add onto the first.
    stat_odswiez[2] = true;
    page.CommandGetSet(1, 0);
    EXPECT_EQ(sums(), first);

    // Chart 2: planned and finished orders, in their colours.
    auto* bars = qobject_cast<QBarSeries*>(page.Chart2->series().value(0));
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets()[0]->color(), richtext::fromBgr(0x008000));
    EXPECT_EQ(bars->barSets()[1]->color(), richtext::fromBgr(0x00FF00));
    EXPECT_EQ(bars->barSets()[0]->count(), 12);

    // The export: its name and its first column.
    TDS_Export_set seen;
    // As on the month page, DSE is captured while the export dialog is open.
    answerNextModal([&](QWidget* m) {
        seen = LorkanPlus->WF->DSE;
        m->close();
    });
    page.CommandGetSet(3, 0);
    EXPECT_EQ(seen.w_name, "Zestawienie roczne");
    EXPECT_EQ(seen.w_nr, 5200);
    EXPECT_EQ(seen.f[0].field, "miesiac");
    EXPECT_EQ(seen.f[0].flabel, "Miesiąc");
    EXPECT_EQ(seen.c_fields, 14);
}

} // namespace
