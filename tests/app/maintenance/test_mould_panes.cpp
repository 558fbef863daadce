// The history and schedule panes docked in the mould register, on a fresh
// embedded database, offscreen: which events each lists, the range row, the
// schedule's calculated columns and colours, the saved order, no editing,
// and the lower tabs' order and timing.
#include "app/maintenance/harmonogram_d.h"
#include "app/maintenance/historia_d.h"
#include "app/maintenance/maintenance.h"
#include "app/moulds/formy.h"
#include "app/moulds/moulds.h"
#include "app/shell/utd_fo.h"
#include "app/shell/wfdm.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_wf.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/util/dtrange.h"
#include "framework/util/mytime.h"
#include "platform/db/dataset.h"
#include "platform/db/daycount.h"
#include "platform/db/query.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"
#include "support/program_sandbox.h"
#include "support/register_test.h"

#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// Uses the current year, so rows set "this year" fall inside the panes' default range, and last
// year's rows fall outside it.
const int kYear = QDate::currentDate().year();
double at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    // Gives the program's day-number doubles, which are whole days plus a fraction of the day.
    return Tmytime::FromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min, s)));
}
// The present of the day texts: 10 February of this year, 15:00.
const double kNow = at(kYear, 2, 10, 15);

// Formats a day number as a timestamp literal for the fixture's SQL.
QString stamp(double days) { return tdb::dateTimeFromDays(days).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// Returns sorted ids, so comparisons ignore the pane's order. A dataset that never opened gives an
// empty list instead of failing. fetchAll makes rowCount include every row.
QList<int> ids(tdb::DataSet& ds)
{
    QList<int> out;
    if (!ds.isOpen())
        return out;
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.field(r, QStringLiteral("id")).asInt();
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps the dataset's own order, for the sorting checks. Unlike ids, it expects the dataset to be
// open.
QList<int> idsInOrder(tdb::DataSet& ds)
{
    QList<int> out;
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r)
        out << ds.field(r, QStringLiteral("id")).asInt();
    return out;
}

// Gives -1 when the id is absent; callers assert on that or use it for a cell position.
int rowOf(tdb::DataSet& ds, int id)
{
    ds.fetchAll();
    for (int r = 0; r < ds.rowCount(); ++r)
        if (ds.field(r, QStringLiteral("id")).asInt() == id)
            return r;
    return -1;
}

class MouldPanes : public RegisterTest {
protected:
    // The mould register comes from the moulds module and the panes from the maintenance module,
    // so both are registered.
    static void SetUpTestSuite() { TD_FO->RegisterModules({MouldsModule, MaintenanceModule}); }

    // Mould 1 (counter 1000) has events of modes 0 to 3 and 7 to 10 this
    // year, a failure and an order last year; mould 2 none; id_m 0 a
    // general order.
    QList<QStringList> Fixture() const override
    {
        // For example, ev(10, 0, 1, t) inserts id 10, mode 0, mould 1, the stamp of t and the name
        // 'E10'. more and values add further columns and their values.
        const auto ev = [](int id, int mode, int mould, double time, const QString& more = QString(),
                           const QString& values = QString()) {
            return QStringLiteral("insert into ev (id, mode, id_m, timea, name%1) values (%2, %3, %4, '%5', 'E%2'%6)")
                .arg(more).arg(id).arg(mode).arg(mould).arg(stamp(time)).arg(values);
        };
        const QString plan = QStringLiteral(", p_status, p_cm, p_podmiot, p_count");
        // Schedule rows always belong to mould 1 and also fill p_status, p_cm, p_podmiot and
        // p_count.
        const auto order = [&](int id, int mode, double time, int status, int cm, int subject, int count) {
            return ev(id, mode, 1, time, plan, QStringLiteral(", %1, %2, %3, %4").arg(status).arg(cm).arg(subject).arg(count));
        };
        return {{
            QStringLiteral("insert into formy (id, nazwa, kod1, counter, countmode, fp, status) values (1, 'Kubek', 'K-1', 1000, 0, 1, 0)"),
            QStringLiteral("insert into formy (id, nazwa, kod1, counter, countmode, fp, status) values (2, 'Miska', 'M-2', 5, 0, 1, 0)"),
            ev(10, 0, 1, at(kYear, 1, 5, 8)),
            ev(11, 1, 1, at(kYear, 1, 6, 8)),
            ev(12, 2, 1, at(kYear, 1, 7, 8)),
            ev(13, 3, 1, at(kYear, 1, 8, 8)),
            ev(14, 0, 1, at(kYear - 1, 6, 1, 8)),
            ev(15, 7, 1, at(kYear - 1, 6, 2, 8)),
            ev(16, 7, 0, at(kYear, 1, 9, 8)),
            // The schedule's rows of mould 1, this year.
            order(20, 7, kNow + 7, 0, 1, 0, 900),      // counter passed
            order(21, 7, kNow - 3, 0, 1, 0, 1000),     // counter equal, overdue
            order(22, 7, kNow + 1, 0, 1, 0, 2000),     // counter below
            order(23, 7, kNow + 2, 1, 1, 0, 500),      // in progress
            order(24, 7, kNow + 3, 0, 1, 2, 500),      // general subject
            order(25, 7, kNow - 5, 2, 1, 0, 800),      // finished
            order(26, 8, kNow + 4, 0, 0, 0, 0),        // formal activity
            order(27, 9, kNow + 5, 3, 0, 0, 0),        // tool order, cancelled
            order(28, 10, kNow + 6, 0, 0, 0, 0),       // measuring order
        }};
    }
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Stops here if the base setup already failed.
        if (HasFatalFailure())
            return;
        // Erases saved settings, including the history's order under "1100", so no test inherits
        // them from an earlier one.
        for (const char* key : {"1100", "1200"})
            LorkanPlus->CFG->A.AppLIniFile->eraseSection(QLatin1String(key));
    }

    // The mould register on mould 1 with both panes; work runs once it shows.
    static void open(const std::function<void(TFORMY&, THISTORIA_D&, THARMONOGRAM_D&)>& work)
    {
        bool ran = false;
        // The answer runs inside its own event loop around the register window.
        answerNextModal(inItsOwnLoop([&](QWidget* w) {
            auto* reg = dynamic_cast<TFORMY*>(w);
            auto* h = reg ? reg->findChild<THISTORIA_D*>() : nullptr;
            auto* s = reg ? reg->findChild<THARMONOGRAM_D*>() : nullptr;
            if (!h || !s) {
                ADD_FAILURE() << "not the mould register with both panes: " << w->metaObject()->className();
                w->close();
                return;
            }
            // Stops the register's timer, so only hand-driven ticks can reload the panes.
            reg->Timer1->stop();
            // Fixes the schedule's clock at kNow, so its day counts do not depend on the real
            // date.
            s->clock = [] { return kNow; };
            ran = true;
            work(*reg, *h, *s);
            reg->close();
        }));
        // Opens the mould register on mould 1, which shows the modal handled above.
        TD_FO->BazaForm(1);
        EXPECT_TRUE(ran);
    }

    // Gives -1 when no lower tab has that caption.
    static int tabOf(TFORMY& reg, const QString& caption)
    {
        for (int t = 0; t < reg.AdvPageControl2->count(); ++t)
            if (reg.AdvPageControl2->tabText(t) == caption)
                return t;
        return -1;
    }
};

TEST_F(MouldPanes, EachPaneListsItsModesOfTheMouldInTheCurrentYearUntilTheRangeIsOff)
{
    open([](TFORMY&, THISTORIA_D& h, THARMONOGRAM_D& s) {
        // Empty until the register names the mould.
        EXPECT_FALSE(h.DSA->A[1].DS->isOpen() && h.DSA->A[1].DS->rowCount() > 0);
        struct Case {
            TEvPane* pane;
            int mould;
            bool rangeOff;
            QList<int> rows;
        };
        // History lists modes 0 to 2 of this year; mode 3 (id 13) appears in neither pane. The
        // schedule lists modes 7 to 10 of mould 1 but not 16 (id_m 0). With the range off, each
        // pane adds last year's row: 14 for history, 15 for the schedule.
        const Case cases[] = {
            {&h, 1, false, {10, 11, 12}},
            {&s, 1, false, {20, 21, 22, 23, 24, 25, 26, 27, 28}},
            {&h, 2, false, {}},
            {&s, 2, false, {}},
            {&h, 1, true, {10, 11, 12, 14}},
            {&s, 1, true, {15, 20, 21, 22, 23, 24, 25, 26, 27, 28}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 mould %2 off %3").arg(c.pane->objectName()).arg(c.mould).arg(c.rangeOff).toStdString());
            c.pane->DTSelect1.SetBR(true);
            // Command 10 names the mould, loads its rows and returns 0.
            EXPECT_EQ(c.pane->CommandGetSet(10, c.mould), 0);
            if (c.rangeOff) {
                // The user's choice "Filtr czasu wyłączony" reloads.
                THTMLComboBox* cb = c.pane->HTMLComboBox_dt;
                cb->setCurrentIndex(dtrange::kOff);
                // setCurrentIndex does not emit activated, so the signal a user's choice sends is
                // emitted by hand.
                emit cb->activated(dtrange::kOff);
                EXPECT_FALSE(c.pane->DTSelect1.FActive());
            }
            EXPECT_EQ(ids(*c.pane->DSA->A[1].DS), c.rows);
            // Any other command changes nothing.
            EXPECT_EQ(c.pane->CommandGetSet(7, 2), 0);
            EXPECT_EQ(ids(*c.pane->DSA->A[1].DS), c.rows);
        }
    });
}

TEST_F(MouldPanes, TheRangeEndsAtItsLastDaysEnd)
{
    // The registers' rule: the stop plus 0.1 day, at most 23:59:59 of the stop's day.
    const double day = at(kYear, 1, 20);
    // With the range ending at the end of the day, 40 (noon) and 41 (23:59:30) fall inside it, and
    // 42 (the next day, 00:00:30) falls outside it. Likewise 43 falls inside and 44 outside for
    // the schedule.
    for (const auto& [id, mode, time] :
         {std::tuple{40, 0, day + 0.5}, std::tuple{41, 0, at(kYear, 1, 20, 23, 59, 30)},
          std::tuple{42, 0, at(kYear, 1, 21, 0, 0, 30)}, std::tuple{43, 7, at(kYear, 1, 20, 23, 59, 30)},
          std::tuple{44, 7, at(kYear, 1, 21, 0, 0, 30)}}) {
        tdb::Query q(*LorkanPlus->CFG->DB.BaseDataBase);
        // Each row is committed in its own transaction before the register opens and reads it.
        q.transaction().start();
        q.setSql(QStringLiteral("insert into ev (id, mode, id_m, timea) values (:id, :mode, 1, :t)"));
        q.setParam(QStringLiteral("id"), id);
        q.setParam(QStringLiteral("mode"), mode);
        q.setParam(QStringLiteral("t"), tdb::dateTimeFromDays(time));
        q.exec();
        q.transaction().commit();
    }
    open([&](TFORMY&, THISTORIA_D& h, THARMONOGRAM_D& s) {
        for (TEvPane* p : {static_cast<TEvPane*>(&h), static_cast<TEvPane*>(&s)}) {
            p->DTSelect1.SetZ(day, day + dtrange::kDayEnd);
            p->CommandGetSet(10, 1);
        }
        EXPECT_EQ(ids(*h.DSA->A[1].DS), (QList<int>{40, 41}));
        EXPECT_EQ(ids(*s.DSA->A[1].DS), (QList<int>{43}));
    });
}

TEST_F(MouldPanes, ScheduleRowsShowStatusIconCounterRuleAndDays)
{
    open([](TFORMY& reg, THISTORIA_D&, THARMONOGRAM_D& s) {
        // The schedule tab is made current so its grid is the shown one when it is painted below.
        reg.AdvPageControl2->setCurrentIndex(tabOf(reg, QStringLiteral("Harmonogram")));
        s.CommandGetSet(10, 1);
        tdb::DataSet& ds = *s.DSA->A[1].DS;
        struct Case {
            int id;
            const char* status;
            int icon;
            int over;
            QVariant counted;
            const char* days;
        };
        // Only 20 has p_count 900 below the counter of 1000, so only it gets aCmax 1. aCcount
        // holds the counter only for planned rows of subject 0. The days part follows the clock,
        // so kNow + 7 gives "Za 7 dni" and kNow - 3 gives "Minus 3 dni". It is blank when the row
        // is in progress or finished, and there is no text at all when it is cancelled. "[ lc: n
        // ]" appears only where p_cm is 1.
        const Case cases[] = {
            {20, "Zaplanowane", 0, 1, 1000, "Za 7 dni   [ lc: 900 ]"},
            {21, "Zaplanowane", 0, 0, 1000, "Minus 3 dni   [ lc: 1000 ]"},
            {22, "Zaplanowane", 0, 0, 1000, "Za 1 dni   [ lc: 2000 ]"},
            {23, "W realizacji", 0, 0, QVariant(), "   [ lc: 500 ]"},
            {24, "Zaplanowane", 0, 0, QVariant(), "Za 3 dni   [ lc: 500 ]"},
            {25, "Zakończone", 0, 0, QVariant(), "   [ lc: 800 ]"},
            {26, "Zaplanowane", 1, 0, QVariant(), "Za 4 dni"},
            {27, "Anulowane", -1, 0, QVariant(), ""},
            {28, "Zaplanowane", -1, 0, QVariant(), "Za 6 dni"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            const int row = rowOf(ds, c.id);
            ASSERT_GE(row, 0);
            EXPECT_EQ(ds.field(row, QStringLiteral("sstatus")).asString(), QString::fromUtf8(c.status));
            EXPECT_EQ(ds.field(row, QStringLiteral("sICO")).asInt(), c.icon);
            EXPECT_EQ(ds.field(row, QStringLiteral("aCmax")).asInt(), c.over);
            EXPECT_EQ(ds.field(row, QStringLiteral("aCcount")).isNull(), !c.counted.isValid());
            if (c.counted.isValid()) {
                EXPECT_EQ(ds.field(row, QStringLiteral("aCcount")).asInt(), c.counted.toInt());
            }
            EXPECT_EQ(ds.field(row, QStringLiteral("sZA")).asString(), QString::fromLatin1(c.days));
        }

        // Painted: "L" red only where the counter passed, an overdue "Dni" white on red.
        TVXDBGrid* g = s.XDBGrid1;
        // Makes every row fit in the viewport, and removes the selection and the current cell so
        // their highlight cannot cover the sampled colours.
        g->resize(900, 400);
        g->clearSelection();
        g->setCurrentIndex(QModelIndex());
        QImage img(g->viewport()->size(), QImage::Format_RGB32);
        g->viewport()->render(&img);
        const auto columnOf = [g](const char* field) {
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (g->dataModel()->column(c).field.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                    return c;
            return -1;
        };
        const auto pixel = [&](int id, const char* field) {
            const QRect r = g->visualRect(g->model()->index(rowOf(ds, id), columnOf(field)));
            // Samples two pixels inside the cell's top-left corner, clear of the grid lines.
            return QColor(img.pixel(r.left() + 2, r.top() + 2));
        };
        EXPECT_EQ(pixel(20, "p_cm"), QColor(Qt::red));
        for (int id : {21, 22, 23, 24})
            EXPECT_EQ(pixel(id, "p_cm"), QColor(Qt::white)) << id;
        EXPECT_EQ(pixel(21, "sZA"), QColor(Qt::red));
        EXPECT_EQ(pixel(20, "sZA"), QColor(Qt::white));
        EXPECT_EQ(pixel(23, "sstatus"), QColor(0xFF, 0xFA, 0x8C));
    });
}

TEST_F(MouldPanes, TheOrderIsSortedByTitleAndKeptAcrossDocking)
{
    open([](TFORMY& reg, THISTORIA_D& h, THARMONOGRAM_D&) {
        reg.AdvPageControl2->setCurrentIndex(tabOf(reg, QStringLiteral("Historia")));
        h.CommandGetSet(10, 1);
        // The default order puts the latest timea first.
        EXPECT_EQ(idsInOrder(*h.DSA->A[1].DS), (QList<int>{12, 11, 10})) << "newest first";
        QHeaderView* hv = h.XDBGrid1->horizontalHeader();
        int section = -1;
        for (int c = 0; c < h.XDBGrid1->model()->columnCount(); ++c)
            if (h.XDBGrid1->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Zgłoszono"))
                section = c;
        ASSERT_GE(section, 0);
        // Clicking the "Zgłoszono" header sorts by it ascending.
        QTest::mouseClick(hv->viewport(), Qt::LeftButton, {},
                          QPoint(hv->sectionViewportPosition(section) + hv->sectionSize(section) / 2, hv->height() / 2));
        EXPECT_EQ(idsInOrder(*h.DSA->A[1].DS), (QList<int>{10, 11, 12}));
        hv->moveSection(section, 0);
        // Dragging a column is refused; its visual place stays its logical place.
        EXPECT_EQ(hv->visualIndex(section), section) << "columns stay";
    });
    TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    // Closing the register saved the chosen order in the history's section.
    EXPECT_EQ(ini.readString(QStringLiteral("1100"), QStringLiteral("order")).toLower(), QStringLiteral("timea"));
    // Docked again: the saved order; a tampered one gives the default.
    open([](TFORMY&, THISTORIA_D& h, THARMONOGRAM_D&) {
        h.CommandGetSet(10, 1);
        EXPECT_EQ(idsInOrder(*h.DSA->A[1].DS), (QList<int>{10, 11, 12}));
    });
    // A saved order carrying extra SQL is not used. The default order comes back, and all three
    // rows are still there.
    ini.writeString(QStringLiteral("1100"), QStringLiteral("order"), QStringLiteral("timea; delete from ev"));
    open([](TFORMY&, THISTORIA_D& h, THARMONOGRAM_D&) {
        h.CommandGetSet(10, 1);
        EXPECT_EQ(idsInOrder(*h.DSA->A[1].DS), (QList<int>{12, 11, 10}));
    });
}

TEST_F(MouldPanes, NoEditRowAndADoubleClickOpensNothing)
{
    open([](TFORMY&, THISTORIA_D& h, THARMONOGRAM_D& s) {
        for (TEvPane* p : {static_cast<TEvPane*>(&h), static_cast<TEvPane*>(&s)}) {
            p->CommandGetSet(10, 1);
            EXPECT_TRUE(p->Panel_edit->isHidden());
            bool opened = false;
            answerNextModal([&](QWidget* m) {
                opened = true;
                // Any window that opens is recorded and rejected, so it cannot stay open.
                rejectModal()(m);
            });
            const QModelIndex cell = p->XDBGrid1->model()->index(0, 2);
            p->XDBGrid1->setCurrentIndex(cell);
            p->XDBGrid1CellClick(cell);
            p->XDBGrid1DblClick();
            EXPECT_FALSE(opened);
            // Drops the unused answer so it cannot catch a later window.
            clearModalAnswers();
        }
    });
}

TEST_F(MouldPanes, TheRegisterShowsTheNextMouldsHistoryOnTheNinthTickInTheTabsOrder)
{
    open([](TFORMY& reg, THISTORIA_D& h, THARMONOGRAM_D&) {
        QStringList tabs;
        for (int t = 0; t < reg.AdvPageControl2->count(); ++t)
            tabs << reg.AdvPageControl2->tabText(t);
        const int history = tabs.indexOf(QStringLiteral("Historia"));
        ASSERT_GE(history, 0);
        // The lower tabs run Defekty, Historia, Harmonogram.
        EXPECT_EQ(tabs.indexOf(QStringLiteral("Defekty")), history - 1);
        EXPECT_EQ(tabs.indexOf(QStringLiteral("Harmonogram")), history + 1);
        reg.AdvPageControl2->setCurrentIndex(history);
        // Moves to mould 2, closes the history's dataset, and moves back, so only a tick can load
        // mould 1's history again.
        ASSERT_TRUE(reg.DSA->LocateId(1, 2));
        h.DSA->A[1].DS->close();
        ASSERT_TRUE(reg.DSA->LocateId(1, 1));
        // Eight ticks leave the history closed; the ninth loads mould 1's rows and sets detail_id
        // to 1.
        for (int tick = 1; tick <= 8; ++tick)
            reg.Timer1Timer();
        EXPECT_FALSE(h.DSA->A[1].DS->isOpen());
        reg.Timer1Timer();
        ASSERT_TRUE(h.DSA->A[1].DS->isOpen());
        EXPECT_EQ(ids(*h.DSA->A[1].DS), (QList<int>{10, 11, 12}));
        EXPECT_EQ(h.detail_id, 1);
    });
}

} // namespace
