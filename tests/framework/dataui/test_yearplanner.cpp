// Year planner: layout of the days, selection by mouse, year browsing.
#include "framework/dataui/yearplanner.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Planner : ::testing::Test {
    TYearPlanner yp;
    void SetUp() override
    {
        // Each test gets a planner 834 by 400 pixels showing 2024. The window is shown so that the
        // day cells have their real geometry before any test reads them.
        yp.resize(834, 400);
        yp.setYear(2024);
        yp.show();
        // If the window never becomes exposed, this ASSERT stops the test. Mouse events and
        // dayRect positions need a mapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&yp));
    }
    // Mouse events aim at the centre of a day's cell, so a click lands inside the cell whatever
    // size the layout gives it.
    QPoint at(const QDate& d) const { return yp.dayRect(d).center(); }
};

} // namespace

TEST_F(Planner, EveryDayOfTheYearHasItsOwnCell)
{
    int days = 0;
    // Walks every date of 2024 and counts it. The loop ends when addDays crosses into 2025.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1), ++days) {
        const QRect r = yp.dayRect(d);
        ASSERT_FALSE(r.isEmpty()) << d.toString().toStdString();
        // Mapping the cell's centre back gives the same date, so no two days share a cell.
        ASSERT_EQ(yp.dateAt(r.center()), d);
    }
    // 2024 is a leap year, so 366 cells.
    EXPECT_EQ(days, 366);
    // Cells past a month's end and cells of another year are no days.
    const QRect feb29 = yp.dayRect(QDate(2024, 2, 29));
    // One cell width to the right of 29 February is past the month's end, and dateAt gives an
    // invalid date there.
    EXPECT_FALSE(yp.dateAt(feb29.center() + QPoint(feb29.width(), 0)).isValid());
    EXPECT_TRUE(yp.dayRect(QDate(2023, 5, 5)).isEmpty());
}

TEST_F(Planner, ClickSelectsOneDayAndDragSelectsARangeInDateOrder)
{
    // The spy records each dayClicked emission, with the date as its first argument.
    QSignalSpy clicked(&yp, &TYearPlanner::dayClicked);
    QTest::mouseClick(&yp, Qt::LeftButton, {}, at(QDate(2024, 3, 31)));
    EXPECT_EQ(yp.selectionStart(), QDate(2024, 3, 31));
    EXPECT_EQ(yp.selectionEnd(), QDate(2024, 3, 31));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2024, 3, 31));

    // Without range mode a drag keeps one day.
    QTest::mousePress(&yp, Qt::LeftButton, {}, at(QDate(2024, 5, 10)));
    // Press and release fall on different days. With range mode off, only the press day stays
    // selected.
    QTest::mouseRelease(&yp, Qt::LeftButton, {}, at(QDate(2024, 6, 2)));
    EXPECT_EQ(yp.selectionStart(), QDate(2024, 5, 10));
    EXPECT_EQ(yp.selectionEnd(), QDate(2024, 5, 10));

    yp.setRangeSelection(true);
    QTest::mousePress(&yp, Qt::LeftButton, {}, at(QDate(2024, 6, 2)));
    // The press is on the later date and the release on the earlier one. The selection still comes
    // out in date order: start 10 May, end 2 June.
    QTest::mouseRelease(&yp, Qt::LeftButton, {}, at(QDate(2024, 5, 10)));
    EXPECT_EQ(yp.selectionStart(), QDate(2024, 5, 10));
    EXPECT_EQ(yp.selectionEnd(), QDate(2024, 6, 2));

    // A press outside the days leaves the selection alone.
    QTest::mouseClick(&yp, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(yp.selectionStart(), QDate(2024, 5, 10));
}

TEST_F(Planner, BrowsingTheYearResetsSelectionAndTells)
{
    // yearChanged carries the new year as an int.
    QSignalSpy changed(&yp, &TYearPlanner::yearChanged);
    yp.setDateColor(QDate(2024, 1, 5), QColor(0xFF, 0xC4, 0xA4));
    EXPECT_EQ(yp.dateColor(QDate(2024, 1, 5)), QColor(0xFF, 0xC4, 0xA4));
    // The browse buttons are found by object name. Clicking one moves the shown year.
    yp.findChild<QToolButton*>("yearNext")->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2025);
    EXPECT_EQ(yp.year(), 2025);
    // After browsing, the selection starts today when today falls in the new year, else on 1
    // January. The test works out the same value, so it holds on any date.
    const QDate expected = QDate::currentDate().year() == 2025 ? QDate::currentDate() : QDate(2025, 1, 1);
    EXPECT_EQ(yp.selectionStart(), expected);
    yp.findChild<QToolButton*>("yearPrev")->click();
    EXPECT_EQ(yp.year(), 2024);
    yp.setYear(2024); // no change, no signal
    // Two emissions, one from next and one from prev. Setting the shown year again emits nothing.
    EXPECT_EQ(changed.count(), 2);
    yp.clearDateColors();
    EXPECT_FALSE(yp.dateColor(QDate(2024, 1, 5)).isValid());
}
