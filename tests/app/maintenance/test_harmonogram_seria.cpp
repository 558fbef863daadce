// The date series of serial order copies as pure functions over day
// counts, and the dialog that stores them in TD_Tools->thm.
#include "app/maintenance/dateseries.h"
#include "app/maintenance/harmonogram_seria.h"
#include "app/shell/utd_tools.h"
#include "app/shell/wfdm.h"
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "support/register_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testsupport;

namespace {

// Converts a calendar date to the day count the series functions take; dateOf turns a count back
// into a date for comparison.
double day(int y, int m, int d) { return Tmytime::EncodeDateTime(QDate(y, m, d)); }
QDate dateOf(double d) { return Tmytime::ToQDateTime(d).date(); }

// EveryN selects everyNDays; Weekly and Monthly both call weekdays, differing only in its last
// flag.
enum class Kind { EveryN, Weekly, Monthly };

TEST(DateSeries, EachWayGivesItsDates)
{
    struct Case {
        const char* name;
        Kind kind;
        QDate start;
        int count;
        int stepOrWeekday;   // days, or the weekday 1 = Sunday
        bool skip;
        std::vector<QDate> dates;
    };
    // Traced: from Friday 1 March, 30 days lands on Sunday 31 March, moved to Monday 1 April; the
    // next step counts from that moved date, giving 1 May, not 30 April. The weekday series leaves
    // out the start day itself: Monday 4 March yields 11 and 18 March.
    const Case cases[] = {
        {"30DaysSkippingWeekendsFromFriday", Kind::EveryN, QDate(2024, 3, 1), 2, 30, true,
         {QDate(2024, 4, 1), QDate(2024, 5, 1)}},
        {"everyDayFromFridaySkipping", Kind::EveryN, QDate(2024, 3, 1), 2, 1, true,
         {QDate(2024, 3, 4), QDate(2024, 3, 5)}},
        {"everyDayKeepingWeekends", Kind::EveryN, QDate(2024, 3, 1), 2, 1, false,
         {QDate(2024, 3, 2), QDate(2024, 3, 3)}},
        {"mondayFromAMonday", Kind::Weekly, QDate(2024, 3, 4), 2, 2, false, {QDate(2024, 3, 11), QDate(2024, 3, 18)}},
        {"sundayFromAFriday", Kind::Weekly, QDate(2024, 3, 1), 1, 1, false, {QDate(2024, 3, 3)}},
        {"monthlyMonday", Kind::Monthly, QDate(2024, 3, 4), 3, 2, false,
         {QDate(2024, 3, 11), QDate(2024, 4, 15), QDate(2024, 5, 20)}},
    };
    for (const Case& c : cases) {
        const double start = day(c.start.year(), c.start.month(), c.start.day()) + 0.4;   // a time of day is dropped
        const QList<double> got = c.kind == Kind::EveryN
            ? dateseries::everyNDays(start, c.count, c.stepOrWeekday, c.skip)
            : dateseries::weekdays(start, c.count, c.stepOrWeekday, c.kind == Kind::Monthly);
        ASSERT_EQ(got.size(), qsizetype(c.dates.size())) << c.name;
        for (size_t k = 0; k < c.dates.size(); ++k) {
            EXPECT_EQ(dateOf(got[qsizetype(k)]), c.dates[k]) << c.name << " " << k;
            // Every returned date is a whole day count, with the start's time of day gone.
            EXPECT_EQ(got[qsizetype(k)], std::floor(got[qsizetype(k)])) << c.name;
        }
    }
}

// For each of the seven weekdays, twenty monthly dates all fall on that weekday and lie 30 to 36
// days apart.
TEST(DateSeries, MonthlyDatesLie30To36DaysApartOnTheirWeekday)
{
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QList<double> got = dateseries::weekdays(day(2024, 1, 1), 20, weekday, true);
        ASSERT_EQ(got.size(), 20);
        for (int k = 0; k < got.size(); ++k) {
            EXPECT_EQ(Tmytime::DayOfWeek(got[k]), weekday);
            if (k > 0) {
                EXPECT_GE(got[k] - got[k - 1], 30) << weekday << " " << k;
                EXPECT_LE(got[k] - got[k - 1], 36) << weekday << " " << k;
            }
        }
    }
}

TEST(SeriesDialog, ActivationClearsTheEntriesAndTwentyDatesFillEntriesOneToTwenty)
{
    // Every entry is marked in use first, so the check after FormActivate shows that activation
    // clears them.
    for (auto& e : TD_Tools->thm)
        e = {day(2020, 1, 1), true};
    THARMONOGRAM_SERIA dlg;
    dlg.FormActivate();
    for (const auto& e : TD_Tools->thm)
        EXPECT_FALSE(e.inUse);
    EXPECT_EQ(dlg.SpinEdit1->value(), 2);
    EXPECT_EQ(dlg.SpinEdit2->value(), 30);
    EXPECT_EQ(dlg.ComboBox3->currentText(), "Poniedziałek");
    EXPECT_EQ(dateOf(dlg.MultiEdit1->vDate()), QDate::currentDate());
    EXPECT_EQ(dlg.Panel1->text(), " zlecenie: ");

    // "OK" with no list stays open.
    dlg.show();
    // With no date list built, OK leaves the dialog open and its Tag at 0.
    dlg.XiButton2->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Tag, 0);

    dlg.MultiEdit1->setVDate(day(2024, 3, 1));
    dlg.SpinEdit1->setValue(20);
    dlg.SpinEdit2->setValue(1);
    dlg.CheckBox1->setChecked(false);
    // Twenty daily dates from 1 March, weekends kept, fill entries 1 to 20 with 2 to 21 March;
    // entry 0 is left unused.
    dlg.XiButton1->click();
    EXPECT_FALSE(TD_Tools->thm[0].inUse);
    for (int k = 1; k <= 20; ++k) {
        EXPECT_TRUE(TD_Tools->thm[size_t(k)].inUse) << k;
        EXPECT_EQ(dateOf(TD_Tools->thm[size_t(k)].date), QDate(2024, 3, 1).addDays(k)) << k;
    }
    const QStringList lines = dlg.Memo1->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "2024-03-02  Sobota");

    // The other page replaces the list.
    dlg.PageControl1->setCurrentIndex(1);
    // One date on the weekday page, Monday, replaces the whole list: only entry 1 stays in use,
    // and it holds 4 March, the first Monday after Friday 1 March.
    dlg.SpinEdit3->setValue(1);
    dlg.XiButton1->click();
    EXPECT_EQ(dlg.Memo1->toPlainText(), "2024-03-04  Poniedziałek");
    EXPECT_TRUE(TD_Tools->thm[1].inUse);
    EXPECT_FALSE(TD_Tools->thm[2].inUse);
    dlg.XiButton2->click();
    // With a list present, OK closes the dialog and sets Tag to 10.
    EXPECT_EQ(dlg.Tag, 10);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
