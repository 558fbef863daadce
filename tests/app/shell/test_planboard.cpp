// The plan board on fresh embedded databases with the program's data module:
// month layout, card texts, what each view leaves out and in which order the
// cards come, days with many cards, frames, planner colours and the scroll to
// today. The grids and the planner are real widgets, painted offscreen.
#include "app/shell/utd_planboard.h"
#include "app/shell/wfdm.h"
#include "framework/core/ln_dbtools.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/htmlgrid.h"
#include "framework/dataui/yearplanner.h"
#include "framework/util/mytime.h"
#include "platform/db/database.h"
#include "platform/richtext/richtext.h"
#include "support/modal_answer.h"
#include "support/register_test.h"
#include "support/qstring_print.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

using namespace testsupport;

namespace {

// Wraps Tmytime::EncodeDateTime so test data reads as calendar dates; hour, minute and second
// default to zero, so at(2024, 3, 10) is midnight of 10 March.
double at(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return Tmytime::EncodeDateTime(y, m, d, h, n, s); }

// Each test gets renewed databases and a 1000×700 host holding the month grid sg on top, the
// two-row strip grid sg2 below it and the year planner at the bottom, all wired into one
// TTD_PlanBoard.
class Board : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The base database is the shared one in the global LorkanPlus configuration, so it is
        // disconnected before the renew and linked again by file name afterwards.
        tdb::Database& db = *LorkanPlus->CFG->DB.BaseDataBase;
        db.disconnect();
        ASSERT_TRUE(box().renewDatabases());
        ASSERT_TRUE(LorkanPlus->DBTools->DB_Link(db, QStringLiteral("formy_db.fdb")));
        // Starts every test with an empty modal answer queue; TearDown then checks that every
        // answer a test queued was taken.
        clearModalAnswers();

        // The pixel checks, the scroll-to-today visibility checks and the count of painted cells
        // all depend on these fixed sizes.
        host.resize(1000, 700);
        sg = new THtmlGrid(&host);
        sg->setGeometry(0, 0, 1000, 420);
        sg2 = new THtmlGrid(&host);
        sg2->setGeometry(0, 430, 1000, 110);
        yp = new TYearPlanner(&host);
        yp->setGeometry(0, 540, 1000, 160);
        board.sg = sg;
        board.sg2 = sg2;
        board.Images = &icons;
        // SetPlan2 runs here with both grids and the icon list already assigned; strip() calls it
        // again before each strip is filled.
        board.SetPlan2();
        board.yp = yp;
        // The board asks this clock for the current time, so a test picks "today" by setting now
        // before reading.
        board.clock = [this] { return now; };
        // Routes cell painting through the board's own draw methods, so rendered images show the
        // board's frames and colours, not only the grid's default drawing.
        sg->setCellDrawHook([this](QPainter& p, const QRect& r, int row, int col) { board.MonthCellDraw(p, r, row, col); });
        sg2->setCellDrawHook([this](QPainter& p, const QRect& r, int row, int col) { board.StripCellDraw(p, r, row, col); });
        // The window must be exposed before render, grab and visualRect give real geometry.
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override
    {
        LorkanPlus->CFG->DB.BaseDataBase->disconnect();
        // A queued answer left over means an expected dialog never opened.
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
    }

    // The sandbox comes from the global program environment and outlives each fixture.
    static ProgramSandbox& box() { return *programEnv->box; }

    // One row of table ev; the fields follow the column order of the insert below.
    struct Ev {
        int id, mode, ok, p_status, e_typ;
        const char* timea;   // null: no time
        int gorder;
    };
    // Builds one insert per row and runs them all in a single runOnMain call. For {11, 0, 0, 0,
    // -1, nullptr, 5} the values become (11, 0, 0, 0, -1, null, 5, 'Etykieta <b>11</b>').
    static void insert(std::initializer_list<Ev> rows)
    {
        QStringList sql;
        for (const Ev& e : rows)
            sql << QStringLiteral("insert into ev (id, mode, ok, p_status, e_typ, timea, gorder, glabel) "
                                  "values (%1, %2, %3, %4, %5, %6, %7, 'Etykieta <b>%1</b>')")
                       .arg(e.id).arg(e.mode).arg(e.ok).arg(e.p_status).arg(e.e_typ)
                       .arg(e.timea ? QStringLiteral("'%1'").arg(QLatin1String(e.timea)) : QStringLiteral("null"))
                       .arg(e.gorder);
        box().runOnMain(sql);
    }

    // Sets the month on the board and the year on the planner, then lays out the month, handles
    // today, fills the month grid and colours the planner, in that order.
    void read(int year, int month)
    {
        board.rok = quint16(year);
        board.mc = quint16(month);
        yp->setYear(year);
        board.SetPlan();
        board.Dzisiaj();
        board.GetData();
        board.GetDataY();
    }
    // Resets the strip layout before Karty2 fills it with the cards of the given day, taken at
    // midnight.
    void strip(int year, int month, int day)
    {
        board.SetPlan2();
        board.Karty2(at(year, month, day));
    }

    // Ids of the month cards of day d, in their rows.
    std::vector<int> monthIds(int d) const
    {
        // pb_rows is indexed by day number, while pd is indexed by day minus one because column 0
        // holds day 1; card rows start at 1 because row 0 is the header. Day 10 reads pd[9][1] up
        // to pd[9][pb_rows[10]].
        std::vector<int> ids;
        for (int n = 1; n <= board.pb_rows[size_t(d)]; ++n)
            ids.push_back(board.pd[size_t(d - 1)][size_t(n)].id);
        return ids;
    }
    // Ids of the strip, column by column.
    std::vector<int> stripIds() const
    {
        // Columns outer and rows inner give the strip's reading order, top card then bottom card;
        // unused cells are skipped, so an odd count leaves the last bottom cell out.
        std::vector<int> ids;
        for (size_t c = 0; c < board.pd2[0].size(); ++c)
            for (int r = 0; r < 2; ++r)
                if (board.pd2[size_t(r)][c].use)
                    ids.push_back(board.pd2[size_t(r)][c].id);
        return ids;
    }
    // The grid as painted, and whether a cell shows the black frame one pixel inside its edge.
    static bool framed(THtmlGrid& g, int row, int col)
    {
        // Lets pending layout and update events run first, so the scroll and the rendered image
        // match the current grid state.
        QCoreApplication::processEvents();
        g.scrollTo(g.model()->index(row, col));
        QImage img(g.size(), QImage::Format_RGB32);
        g.render(&img);
        // visualRect is in viewport coordinates, while render draws the whole widget, so the
        // rectangle is shifted by the viewport's offset inside the grid.
        const QRect cell = g.visualRect(g.model()->index(row, col)).translated(g.viewport()->mapTo(&g, QPoint()));
        // One pixel in from the left edge at half height is where a frame line would be and where
        // cell text is unlikely.
        const QPoint inner = cell.topLeft() + QPoint(1, cell.height() / 2);
        EXPECT_TRUE(img.rect().contains(inner)) << row << "," << col;
        return img.pixelColor(inner) == QColor(Qt::black);
    }

    QWidget host;
    THtmlGrid* sg = nullptr;
    THtmlGrid* sg2 = nullptr;
    TYearPlanner* yp = nullptr;
    // Thirty red 16×16 pixmaps cover every idx:N reference the card texts use, the highest being
    // idx:23.
    richtext::IconList icons = [] {
        richtext::IconList l;
        for (int i = 0; i < 30; ++i) {
            QPixmap p(16, 16);
            p.fill(Qt::red);
            l << p;
        }
        return l;
    }();
    // Default today is noon on 15 June 2024; tests move it before reading.
    double now = at(2024, 6, 15, 12);
    TTD_PlanBoard board;
};

TEST_F(Board, MonthLayoutHasADayPerColumnAndExactHeaders)
{
    struct Case { int year, month, columns; };
    // Leap and non-leap February, a 30-day and a 31-day month; with no cards the body still has
    // 100 rows.
    const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2024, 4, 30}, {2024, 1, 31}};
    for (const Case& c : cases) {
        read(c.year, c.month);
        EXPECT_EQ(sg->columnCount(), c.columns) << c.year << "-" << c.month;
        EXPECT_EQ(sg->rowCount(), 100);
    }
    read(2024, 2);
    EXPECT_TRUE(board.sg_ok);
    // Saturday 3rd, Sunday 4th, Monday 5th.
    EXPECT_EQ(sg->html(0, 2), QStringLiteral("<img src=\"idx:1\">  <b>2024-2-3</b><br> <font color=\"clRed\" size=\"12\">"
                                             "Sobota</font>"));
    EXPECT_EQ(sg->html(0, 3), QStringLiteral("<img src=\"idx:1\">  <b>2024-2-4</b><br> <font color=\"clRed\" size=\"12\">"
                                             "Niedziela</font>"));
    EXPECT_EQ(sg->html(0, 4), QStringLiteral("<img src=\"idx:1\">  <b>2024-2-5</b><br> <font color=\"clBlack\" size=\"12\">"
                                             "Poniedziałek</font>"));
    // Geometry: the header row is fixed above the body.
    EXPECT_EQ(sg->fixedRows(), 1);
    EXPECT_EQ(sg->horizontalHeader()->height(), 40);
    EXPECT_EQ(sg->rowHeight(1), 43);
    EXPECT_EQ(sg->columnWidth(0), 150);
    EXPECT_EQ(sg->rowAt(0), 1);
    EXPECT_EQ(sg2->rowCount(), 2);
    EXPECT_EQ(sg2->columnCount(), 100);
    EXPECT_EQ(sg2->fixedRows(), 0);

    // The header stays in view while the rows scroll; the body's lines are white on $DDFFFF.
    const QRect header(sg->horizontalHeader()->geometry());
    // Scrolling by 60 moves the first visible body row from 1 to 61 while the header image must
    // stay the same.
    const QImage before = sg->grab(header).toImage();
    sg->verticalScrollBar()->setValue(60);
    EXPECT_EQ(sg->rowAt(0), 61);
    EXPECT_EQ(sg->grab(header).toImage(), before);
    QImage body(sg->size(), QImage::Format_RGB32);
    sg->render(&body);
    const QPoint origin = sg->viewport()->mapTo(sg, QPoint());
    const QRect cell = sg->visualRect(sg->model()->index(61, 0)).translated(origin);
    EXPECT_EQ(body.pixelColor(cell.center()), richtext::fromBgr(0xDDFFFF));
    // One pixel past the cell's right edge lies the grid line, which must be white.
    EXPECT_EQ(body.pixelColor(cell.right() + 1, cell.center().y()), QColor(Qt::white));
}

TEST_F(Board, CardTextsAndColoursFollowTheEvent)
{
    struct Case {
        int mode, ok, e_typ, p_status;
        const char* ico;   // idx number, or null for no icon
        const char* kind;
        quint32 bgr;
    };
    // Cases run in order into consecutive rows of one day, so the repeated failure case and the
    // final unknown mode also check that a card leaves nothing behind in the next row.
    const Case cases[] = {
        {0, 1, -1, 0, "1", "Awaria zakończona", 0x80FFFF},
        {0, 0, -1, 0, "0", "<blink>Awaria w toku</blink>", 0x80FFFF},
        {1, 1, 0, 0, "3", "Instalacja zakończona", 0xAAFFAA},
        {1, 0, 0, 0, "3", "Instalacja w toku", 0xAAFFAA},
        {1, 1, 1, 0, "2", "Deinstalacja zakończona", 0xAAAAFF},
        {1, 0, 1, 0, "2", "Deinstalacja w toku", 0xAAAAFF},
        {1, 1, 2, 0, "23", "Próby zakończone", 0xFACEFF},
        {1, 0, 2, 0, "23", "Próby w toku", 0xFACEFF},
        {1, 1, 3, 0, "9", "Eksploatacja zakończona", 0x8CE2FF},
        {1, 0, 3, 0, "9", "Eksploatacja w toku", 0x8CE2FF},
        {1, 0, 7, 0, "9", "Eksploatacja w toku", 0x8CE2FF},
        {1, 1, -1, 0, "9", "Eksploatacja zakończona", 0x8CE2FF},
        {2, 1, -1, 0, "4", "Ostrzeżenie", 0x00FFFF},
        {3, 0, -1, 0, "5", "Zgł. AWARII", 0x9F9FFF},
        {7, 0, -1, 0, "6", "Zadanie-zaplanowane", 0xFFE4BF},
        {7, 0, -1, 1, "6", "Zadanie-realizowane", 0xFFE4BF},
        {7, 1, -1, 2, "6", "Zadanie-zakończone", 0xFFE4BF},
        {7, 0, -1, 3, "6", "Zadanie", 0xFFE4BF},
        {8, 0, -1, 0, "7", "Zadanie OR-zaplanowane", 0xFFE4BF},
        {9, 0, -1, 1, "9", "Zadanie N-realizowane", 0xFFE4BF},
        {10, 1, -1, 2, "8", "Zadanie O-zakończone", 0xFFE4BF},
        {4, 0, -1, 0, nullptr, "Zgł. Exploat.", 0xFFFFFF},
        {5, 0, -1, 0, nullptr, "", 0xFFFFFF},
        {6, 1, -1, 2, nullptr, "", 0xFFFFFF},
        {42, 0, -1, 0, nullptr, "", 0xFFFFFF},
        {0, 0, -1, 0, "0", "<blink>Awaria w toku</blink>", 0x80FFFF},
        {77, 1, 2, 1, nullptr, "", 0xFFFFFF},   // after a failure card: nothing of it stays
    };
    read(2024, 3);
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // The seconds count with n, so card n shows 08:05:n and every card has its own time;
        // InsertCard's day 9 maps to column 8.
        const double t = at(2024, 3, 9, 8, 5, n);
        board.InsertCard(9, 1000 + n, c.e_typ, QStringLiteral("<b>L%1</b>").arg(n), t, c.p_status, c.ok != 0, c.mode);
        const QString ico = c.ico ? QStringLiteral("<img src=\"idx:%1\"> ").arg(QLatin1String(c.ico)) : QString();
        // Expected cell text: optional icon, time with zero-padded seconds (card 2 shows
        // 08:05:02), the details link, a rule, then the bold kind text.
        const QString expected = ico + QStringLiteral("08:05:%1").arg(n, 2, 10, QLatin1Char('0'))
            + QStringLiteral("  <A href=\"S\">szczegóły</A><font size=\"3\"><hr></font> <b>") + QString::fromUtf8(c.kind)
            + QStringLiteral("</b>");
        const std::string what = "mode " + std::to_string(c.mode) + " card " + std::to_string(n);
        EXPECT_EQ(sg->html(n, 8), expected) << what;
        EXPECT_EQ(sg->cellColor(n, 8), richtext::fromBgr(c.bgr)) << what;
        // The cell comment carries the label as given, unconverted.
        EXPECT_EQ(sg->comment(n, 8), QStringLiteral("<b>L%1</b>").arg(n)) << what;
        const TPBCell cell = board.pd[8][size_t(n)];
        EXPECT_TRUE(cell.use);
        EXPECT_EQ(cell.mode, c.mode);
        EXPECT_EQ(cell.id, 1000 + n);
        EXPECT_EQ(cell.ok, c.ok != 0);
        EXPECT_EQ(cell.timeA, t);
    }
    // Checked again after all cases so later cards are known not to have overwritten row 2.
    EXPECT_EQ(sg->html(2, 8), QStringLiteral("<img src=\"idx:0\"> 08:05:02  <A href=\"S\">szczegóły</A>"
                                             "<font size=\"3\"><hr></font> <b><blink>Awaria w toku</blink></b>"));
}

TEST_F(Board, EachViewLeavesOutItsRowsAndOrdersADayByGorderThenTime)
{
    insert({
        // 10 March, inserted out of order.
        {1, 2, 1, 0, -1, "2024-03-10 09:00:00", 20},
        {2, 0, 0, 0, -1, "2024-03-10 11:00:00", 5},
        {3, 7, 0, 0, -1, "2024-03-10 07:00:00", 5},
        {4, 1, 1, 0, 3, "2024-03-10 06:00:00", 45},
        {5, 3, 1, 0, -1, "2024-03-10 05:00:00", 10},   // finished failure report: only the strip
        {6, 7, 0, 3, -1, "2024-03-10 04:00:00", 5},    // cancelled order: nowhere
        {7, 1, 0, 0, 0, "2024-03-10 08:00:00", 10},
        {8, 3, 0, 0, -1, "2024-03-10 12:00:00", 10},   // open failure report: everywhere
        // Days holding only what the month and planner leave out.
        {9, 7, 0, 3, -1, "2024-03-12 10:00:00", 5},
        {10, 3, 1, 0, -1, "2024-03-13 10:00:00", 10},
        // No time: no day of the month.
        {11, 0, 0, 0, -1, nullptr, 5},
    });
    // With today in June every March event lies in the past, which sets the planner colour checked
    // below.
    now = at(2024, 6, 1);
    read(2024, 3);
    // Sorted by gorder, then time: gorder 5 gives 3 (07:00) before 2 (11:00); gorder 10 gives 7
    // (08:00) before 8 (12:00); then 1 (gorder 20) and 4 (gorder 45). Ids 5 and 6 are left out of
    // the month.
    EXPECT_EQ(monthIds(10), (std::vector<int>{3, 2, 7, 8, 1, 4}));
    EXPECT_EQ(board.pb_rows[12], 0);
    EXPECT_EQ(board.pb_rows[13], 0);
    // Column 11 is 12 March, which holds only the cancelled order.
    EXPECT_TRUE(sg->html(1, 11).isEmpty());
    EXPECT_EQ(yp->dateColor(QDate(2024, 3, 10)), richtext::fromBgr(0xA4C4FF));
    EXPECT_FALSE(yp->dateColor(QDate(2024, 3, 12)).isValid());
    EXPECT_FALSE(yp->dateColor(QDate(2024, 3, 13)).isValid());

    strip(2024, 3, 10);
    // The strip also takes the finished failure report 5, which sorts in gorder 10 before 7
    // because 05:00 comes before 08:00.
    EXPECT_EQ(stripIds(), (std::vector<int>{3, 2, 5, 7, 8, 1, 4}));
    // Two cards per column, top row first.
    EXPECT_EQ(board.pd2[1][0].id, 2);
    EXPECT_EQ(board.pd2[0][1].id, 5);
    // Seven cards fill four columns; the seventh, id 4, sits on top of column 3 and the bottom
    // cell stays empty.
    EXPECT_TRUE(sg2->html(0, 3).contains(QStringLiteral("Eksploatacja zakończona")));
    EXPECT_TRUE(sg2->html(1, 3).isEmpty());
    strip(2024, 3, 12);
    EXPECT_TRUE(stripIds().empty());
    strip(2024, 3, 13);
    EXPECT_EQ(stripIds(), std::vector<int>{10});
}

TEST_F(Board, BusyDaysShowEveryCardWithItsFrame)
{
    // Four hundred cards one second apart from 08:00 on 5 May, with modes cycling 0, 1, 2.
    box().runOnMain({QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " while (n < 400) do begin"
        "  insert into ev (mode, ok, e_typ, gorder, glabel, timea) values (mod(:n, 3), 0, 3, 10, 'k' || :n,"
        "   dateadd(:n second to timestamp '%1'));"
        "  n = n + 1; end end").arg(QStringLiteral("2024-05-05 08:00:00"))});
    // The first 150 on the 5th, the other 250 moved to the 6th.
    box().runOnMain({QStringLiteral("update ev set timea = dateadd(1 day to timea) where id > 150")});
    read(2024, 5);
    ASSERT_EQ(board.pb_rows[5], 150);
    ASSERT_EQ(board.pb_rows[6], 250);
    // 250 card rows on the busiest day plus the header row.
    EXPECT_EQ(sg->rowCount(), 251);
    std::set<int> month;
    for (int d : {5, 6})
        for (int id : monthIds(d))
            month.insert(id);
    EXPECT_EQ(month.size(), 400u);
    EXPECT_EQ(*month.begin(), 1);
    EXPECT_EQ(*month.rbegin(), 400);
    // pd[5] is 6 May, and its last row, 250, holds the last card inserted.
    EXPECT_EQ(board.pd[5][250].id, 400);
    // The last card of each day is framed, and the row just below it is not.
    EXPECT_TRUE(framed(*sg, 150, 4));
    EXPECT_TRUE(framed(*sg, 250, 5));
    EXPECT_FALSE(framed(*sg, 151, 4));

    strip(2024, 5, 6);
    const std::vector<int> ids = stripIds();
    ASSERT_EQ(ids.size(), 250u);
    // The strip keeps insertion time order, so the 6th shows ids 151 to 400 one after another.
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(ids[size_t(i)], 151 + i);
    // 250 cards at two per column make 125 columns, the last card being the bottom cell of column
    // 124.
    EXPECT_EQ(sg2->columnCount(), 125);
    EXPECT_TRUE(framed(*sg2, 1, 124));
    strip(2024, 5, 5);
    // The 5th has 150 cards, so its last card is the bottom of column 74 and nothing is framed in
    // column 75.
    EXPECT_TRUE(framed(*sg2, 1, 74));
    EXPECT_FALSE(framed(*sg2, 0, 75));
}

TEST_F(Board, AMonthWithoutCardsLeavesNoFrames)
{
    // A card on 1 July fills row 1 of column 0; reading August, which has none, must clear both
    // its text and its frame.
    insert({{1, 0, 0, 0, -1, "2024-07-01 10:00:00", 5}});
    read(2024, 7);
    ASSERT_TRUE(board.pd[0][1].use);
    EXPECT_TRUE(framed(*sg, 1, 0));
    read(2024, 8);
    EXPECT_FALSE(board.pd[0][1].use);
    EXPECT_TRUE(sg->html(1, 0).isEmpty());
    EXPECT_FALSE(framed(*sg, 1, 0));
}

TEST_F(Board, PlannerColoursADayByItsLastEventRead)
{
    insert({
        {1, 0, 0, 0, -1, "2024-06-20 10:00:00", 5},    // only future
        {2, 2, 1, 0, -1, "2024-06-21 08:00:00", 20},
        {3, 0, 1, 0, -1, "2024-06-10 08:00:00", 40},   // 10 June: past read last
        {4, 0, 0, 0, -1, "2024-06-10 09:00:00", 5},
        {5, 0, 1, 0, -1, "2024-06-11 08:00:00", 5},    // 11 June: future read last
        {6, 2, 1, 0, -1, "2024-06-11 09:00:00", 20},
        {7, 0, 0, 0, -1, "2024-06-15 12:00:00", 5},    // exactly now
        {8, 0, 0, 0, -1, "2023-06-10 12:00:00", 5},    // another year
    });
    // At 08:30 on 10 June: id 3 (08:00) is past and id 4 (09:00) future; read by gorder, id 3
    // (gorder 40) comes last, so the day takes the past colour. On 11 June id 6 (gorder 20) is
    // read last and is future.
    now = at(2024, 6, 10, 8, 30);
    board.rok = 2024;
    board.mc = 6;
    yp->setYear(2024);
    board.GetDataY();
    EXPECT_EQ(yp->dateColor(QDate(2024, 6, 20)), richtext::fromBgr(0xF5A4FF));
    EXPECT_EQ(yp->dateColor(QDate(2024, 6, 21)), richtext::fromBgr(0xF5A4FF));
    EXPECT_EQ(yp->dateColor(QDate(2024, 6, 10)), richtext::fromBgr(0xA4C4FF));
    EXPECT_EQ(yp->dateColor(QDate(2024, 6, 11)), richtext::fromBgr(0xF5A4FF));
    // At noon on 15 June, id 7 at exactly now counts as past, 11 June has become past, and 12 June
    // has no event and no colour.
    now = at(2024, 6, 15, 12);
    board.GetDataY();
    EXPECT_EQ(yp->dateColor(QDate(2024, 6, 15)), richtext::fromBgr(0xA4C4FF));
    EXPECT_EQ(yp->dateColor(QDate(2024, 6, 11)), richtext::fromBgr(0xA4C4FF));
    EXPECT_FALSE(yp->dateColor(QDate(2024, 6, 12)).isValid());
    // The planner shows the colours.
    QImage img(yp->size(), QImage::Format_RGB32);
    yp->render(&img);
    // Two pixels inside the day's rectangle shows the fill colour rather than its border.
    EXPECT_EQ(img.pixelColor(yp->dayRect(QDate(2024, 6, 20)).topLeft() + QPoint(2, 2)), richtext::fromBgr(0xF5A4FF));
}

TEST_F(Board, TodayScrollsToTheColumnAfterTodaysOrTheLast)
{
    struct Case {
        const char* name;
        double today;
        int column;
        int todayColumn;   // -1: not this month
    };
    // Column is the expected current column and todayColumn is today's own column (day minus one);
    // on the 31st there is no later column, and another month leaves the grid at column 1 without
    // scrolling.
    const Case cases[] = {
        {"tenth", at(2024, 3, 10, 9), 10, 9},
        {"twentySeventh", at(2024, 3, 27, 9), 27, 26},
        {"twentyEighth", at(2024, 3, 28, 9), 30, 27},
        {"last", at(2024, 3, 31, 23), 30, 30},
        {"anotherMonth", at(2024, 4, 10, 9), 1, -1},
    };
    for (const Case& c : cases) {
        now = c.today;
        read(2024, 3);
        EXPECT_EQ(sg->currentColumn(), c.column) << c.name;
        const QRect view = sg->viewport()->rect();
        // Both the current column and today's column must lie fully inside the viewport.
        EXPECT_TRUE(view.contains(sg->visualRect(sg->model()->index(1, c.column)))) << c.name;
        if (c.todayColumn >= 0) {
            EXPECT_TRUE(view.contains(sg->visualRect(sg->model()->index(1, c.todayColumn)))) << c.name;
        } else {
            EXPECT_EQ(sg->horizontalScrollBar()->value(), 0) << c.name;
        }
    }
}

TEST_F(Board, GridsConvertOnlyWhatIsPainted)
{
    // Three thousand cards every 15 minutes from 1 September give 96 per day; 30 days take 2,880
    // and the rest fall into October.
    box().runOnMain({QStringLiteral(
        "execute block as declare n integer = 0; begin"
        " while (n < 3000) do begin"
        "  insert into ev (mode, ok, e_typ, gorder, glabel, timea) values (0, 0, -1, 5, 'etykieta ' || :n,"
        "   dateadd(:n * 15 minute to timestamp '2024-09-01 00:00:00'));"
        "  n = n + 1; end end")});
    read(2024, 9);
    ASSERT_EQ(board.pb_rows[1], 96);
    const int beforePaint = sg->conversions();
    sg->viewport()->repaint();
    sg->horizontalHeader()->viewport()->repaint();
    // Repainting the body and the header must convert some cells, but the running total stays far
    // below the number of cards, so only visible cells are converted.
    const int painted = sg->conversions() - beforePaint;
    EXPECT_GT(painted, 0);
    EXPECT_LT(sg->conversions(), 400);   // of 2,880 cards and 30 headers
}

TEST(PlanBoardRegister, ModesOpenTheHistoryTheScheduleOrNothing)
{
    // Modes -1, 3, 6 and 11 open nothing, 0 and 2 the history, 7 and 10 the schedule.
    const std::pair<int, TPBRegister> cases[] = {
        {-1, TPBRegister::None},      {0, TPBRegister::Historia},     {2, TPBRegister::Historia},
        {3, TPBRegister::None},       {6, TPBRegister::None},         {7, TPBRegister::Harmonogram},
        {10, TPBRegister::Harmonogram}, {11, TPBRegister::None},
    };
    for (const auto& [mode, expected] : cases)
        EXPECT_EQ(PlanBoardRegister(mode), expected) << mode;
    EXPECT_FALSE(PlanBoardWindow(0, 1));
}

} // namespace
