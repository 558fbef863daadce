// The month calendar offscreen: the six-week grid from the Monday on or
// before the first, week numbers, navigation, clicks and today's text.
#include "framework/dataui/plannercalendar.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Clicks the centre of the cell's visual rect in viewport coordinates, since the table takes its
// mouse events on the viewport.
void clickCell(TPlannerCalendar& pc, int row, int column)
{
    QTest::mouseClick(pc.grid()->viewport(), Qt::LeftButton, {}, pc.grid()->visualItemRect(pc.grid()->item(row, column)).center());
}

TEST(PlannerCalendar, GridStartsOnTheMondayOnOrBeforeTheFirstWithIsoWeekNumbers)
{
    TPlannerCalendar pc;
    struct Case {
        int year, month;
        QDate firstCell, lastCell;
        const char* firstWeek;
    };
    // Dates start at row 1, column 1; row 0 holds the day names and column 0 the week numbers. The
    // last cell is the first plus 41 days, so 1 January 2024 gives 11 February.
    const Case cases[] = {
        {2024, 1, {2024, 1, 1}, {2024, 2, 11}, "1"},      // starts on a Monday
        {2024, 2, {2024, 1, 29}, {2024, 3, 10}, "5"},     // leap February
        {2021, 1, {2020, 12, 28}, {2021, 2, 7}, "53"},    // week 53 of the year before
        {2023, 10, {2023, 9, 25}, {2023, 11, 5}, "39"},   // starts on a Sunday
    };
    for (const Case& c : cases) {
        pc.showMonth(c.year, c.month);
        EXPECT_EQ(pc.dateAt(1, 1), c.firstCell) << c.year << "-" << c.month;
        EXPECT_EQ(pc.dateAt(6, 7), c.lastCell) << c.year << "-" << c.month;
        EXPECT_EQ(pc.grid()->item(1, 0)->text(), c.firstWeek) << c.year << "-" << c.month;
        EXPECT_EQ(pc.grid()->item(1, 1)->text(), QString::number(c.firstCell.day()));
    }
    EXPECT_FALSE(pc.dateAt(0, 1).isValid());
    EXPECT_FALSE(pc.dateAt(1, 0).isValid());
    EXPECT_FALSE(pc.dateAt(7, 1).isValid());
    EXPECT_FALSE(pc.dateAt(1, 8).isValid());
    // Month 13 is refused, so the month of the last case, October, stays shown.
    pc.showMonth(2024, 13);   // no such month: stays
    EXPECT_EQ(pc.shownMonth(), 10);
}

TEST(PlannerCalendar, NavigationClicksAndTodaysText)
{
    TPlannerCalendar pc;
    pc.setToday(QDate(2024, 12, 31));
    pc.setSelectedDate(QDate(2024, 12, 15));
    pc.show();
    struct Step {
        QToolButton* button;
        int year, month;
    };
    // The steps are cumulative from December 2024, the month both dates set above fall in. Next
    // month gives January, next year keeps January, and then the steps go back.
    const Step steps[] = {{pc.nextMonthButton(), 2025, 1}, {pc.nextYearButton(), 2026, 1},
                          {pc.prevMonthButton(), 2025, 12}, {pc.prevYearButton(), 2024, 12}};
    for (const Step& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(pc.shownYear(), s.year);
        EXPECT_EQ(pc.shownMonth(), s.month);
    }

    QSignalSpy clicked(&pc, &TPlannerCalendar::dateClicked);
    pc.showMonth(2024, 3);
    // 1 March 2024 is a Friday, so the grid starts on Monday 26 February. Clicking that cell also
    // moves the view to February.
    clickCell(pc, 1, 1);   // 26 February, shown in March
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2024, 2, 26));
    EXPECT_EQ(pc.selectedDate(), QDate(2024, 2, 26));
    EXPECT_EQ(pc.shownMonth(), 2);
    clickCell(pc, 0, 3);   // the day names: nothing
    EXPECT_EQ(clicked.size(), 1);

    pc.setMonthNames({"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec", "Sierpień", "Wrzesień",
                      "Październik", "Listopad", "Grudzień"});
    pc.setDayNames({"Pn", "Wt", "Śr", "Cz", "Pt", "So", "Nd"},
                   {"poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"});
    struct Format {
        const char* format;
        const char* text;
    };
    // Traced from the expected texts: double-quoted and single-quoted runs are copied as they
    // stand. DDD gives the short day name and dddd the full one, mmmm the full month name, mm and
    // dd two digits, YYYY a four-digit year and yy a two-digit one.
    const Format formats[] = {
        {"\"dzisiaj\"  DDD/mm, YYYY", "dzisiaj  Wt/12, 2024"},
        {"dddd d mmmm yy", "wtorek 31 Grudzień 24"},
        {"'m' m/dd", "m 12/31"},
    };
    for (const Format& f : formats) {
        pc.setTodayFormat(QString::fromUtf8(f.format));
        EXPECT_EQ(pc.todayText(), QString::fromUtf8(f.text)) << f.format;
    }
    // The today button shows the text of the last format set.
    EXPECT_EQ(pc.todayButton()->text(), "m 12/31");
    QTest::mouseClick(pc.todayButton(), Qt::LeftButton);
    EXPECT_EQ(pc.selectedDate(), QDate(2024, 12, 31));
    EXPECT_EQ(pc.shownMonth(), 12);
}

} // namespace
