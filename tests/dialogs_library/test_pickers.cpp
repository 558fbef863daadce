// Date, month, year and duration pickers through the library's exports.
#include "lrv_api/lrv_exports.h"
#include "framework/dataui/yearplanner.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using testsupport::answerNextModal;

namespace {

// Day 0 of the day-count scale that the exports read and write.
const QDate kBase(1899, 12, 30);

// Whole days since kBase plus the time as a fraction of a day. For example, 1899-12-31 at 12:00
// gives 1 + 43200/86400 = 1.5.
double dayCount(const QDate& d, int h = 0, int m = 0, int s = 0)
{
    return double(kBase.daysTo(d)) + (h * 3600 + m * 60 + s) / 86400.0;
}

void click(QWidget* w, const char* text)
{
    // Only visible buttons whose text matches exactly count. When none matches, the test records a
    // failure instead of stopping.
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text() == QString::fromUtf8(text)) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text;
}

template <class T>
T* child(QWidget* w, const char* name)
{
    // Looks the widget up by object name. When it is absent, this records a failure and returns
    // null.
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(c) << name;
    return c;
}

// The planner inside the library is another build of the class than the
// test's: it is reached by name and its cells are found by a planner of the
// same size here.
QWidget* planner(QWidget* w) { return child<QWidget>(w, "yp1"); }

QPoint dayPoint(QWidget* yp, const QDate& d)
{
    // A planner of the same size and year lays out its days the same way. The centre of the day's
    // rectangle here therefore hits that day in the dialog's planner.
    TYearPlanner twin;
    twin.resize(yp->size());
    twin.setYear(d.year());
    return twin.dayRect(d).center();
}

QDate calendarDate(QWidget* w, const char* name) { return child<QCalendarWidget>(w, name)->selectedDate(); }

// Marker values that no export is expected to produce, so a test can tell which fields an export
// overwrote. For example, a cancelled year picker leaves -7 and -8 in place.
TDLL_DTR sentinelResult()
{
    TDLL_DTR r{};
    r.startdt = -7;
    r.stopdt = -8;
    r.abort = false;
    r.d_zero = true;
    return r;
}

using DtExport = void (*)(TDLL_DTR*, TDLL_Params);

// Runs a date export with b0, d4 and d5 set, the dialog answered by `answer`,
// into a buffer that starts with marker values.
TDLL_DTR runPicker(DtExport fn, bool withTime, double from, double to, testsupport::ModalAnswer answer)
{
    TDLL_Params p{};
    p.b[0] = withTime;
    p.d[4] = from;
    p.d[5] = to;
    // The answer is queued before the export runs, because the export shows its dialog modally and
    // returns only after it closes.
    answerNextModal(std::move(answer));
    TDLL_DTR r = sentinelResult();
    fn(&r, p);
    return r;
}

void clickMonth(QWidget* w, const char* list, int row, bool twice = false)
{
    auto* l = child<QListWidget>(w, list);
    const QPoint at = l->visualItemRect(l->item(row)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    // The double click follows a single click at the same point, as a real double click would.
    if (twice)
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

struct Pickers : ::testing::Test {
    void TearDown() override
    {
        // Every queued answer must have been used by a dialog. Leftovers are then cleared so they
        // cannot answer a dialog in the next test.
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        testsupport::clearModalAnswers();
    }
};

} // namespace

TEST_F(Pickers, MonthPickerGivesTheClickedMonthOrTheArgumentPlusOne)
{
    // Row 4 is the fifth month, so the result is 5. Closing the window without a click instead
    // returns the argument plus one, so 7 gives 8.
    answerNextModal([](QWidget* w) { clickMonth(w, "HTMListBox1", 4); });
    EXPECT_EQ(QDLLdialog_get_mc(0), 5);
    answerNextModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(QDLLdialog_get_mc(7), 8);
}

TEST_F(Pickers, DatePickerStartsAtNowWhenGivenZeroAndKeepsItWhenCancelled)
{
    // d[4] stays 0 here, which makes the picker start at the current date and time.
    TDLL_Params p{};
    p.s[0] = "Podaj datę";
    p.b[0] = true;
    const QDateTime now = QDateTime::currentDateTime();
    // Taken just before the call. The 2-second tolerance below allows for the time the dialog
    // takes.
    const double before = dayCount(now.date(), now.time().hour(), now.time().minute(), now.time().second());
    QDate shown;
    answerNextModal([&](QWidget* w) {
        shown = calendarDate(w, "Calendar1");
        click(w, "Anuluj");
    });
    TDLL_DTR r = sentinelResult();
    QDLLdialog_get_dt(&r, p);
    EXPECT_EQ(shown, QDate::currentDate());
    // When cancelled, startdt keeps the starting "now", while stopdt keeps its marker and d_zero
    // keeps true.
    EXPECT_TRUE(r.abort);
    EXPECT_NEAR(r.startdt, before, 2.0 / 86400);
    EXPECT_DOUBLE_EQ(r.stopdt, -8);
    EXPECT_TRUE(r.d_zero);
}

TEST_F(Pickers, DatePickerWithoutTimeReturnsMidnight)
{
    const TDLL_DTR r = runPicker(QDLLdialog_get_dt, false, dayCount(QDate(2024, 5, 17), 15, 30), 0, [](QWidget* w) {
        // With b[0] false the hour field is hidden, and the time of day is dropped: 15:30 on 17
        // May comes back as midnight.
        EXPECT_FALSE(child<QSpinBox>(w, "SpinEdit1")->isVisible());
        click(w, "OK");
    });
    EXPECT_FALSE(r.abort);
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2024, 5, 17)));
}

TEST_F(Pickers, MonthListClicksClampTheDayAndDoubleClickGivesTheFirst)
{
    const TDLL_DTR r = runPicker(QDLLdialog_get_dt, true, dayCount(QDate(2024, 3, 31), 10, 20, 30), 0, [](QWidget* w) {
        // Going from 31 March to February lowers the day to the last day of the month: 29 in 2024
        // and 28 after switching to 2023. A double click on April moves to the 1st and sets the
        // hour to "00".
        clickMonth(w, "HTMListBox1", 1);  // February
        EXPECT_EQ(calendarDate(w, "Calendar1"), QDate(2024, 2, 29));
        child<QSpinBox>(w, "SpinEdit_y")->setValue(2023);
        EXPECT_EQ(calendarDate(w, "Calendar1"), QDate(2023, 2, 28));
        clickMonth(w, "HTMListBox1", 3, true);  // April, double click
        EXPECT_EQ(calendarDate(w, "Calendar1"), QDate(2023, 4, 1));
        EXPECT_EQ(child<QSpinBox>(w, "SpinEdit1")->text(), "00");
        click(w, "OK");
    });
    EXPECT_FALSE(r.abort);
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2023, 4, 1)));
}

TEST_F(Pickers, DatePickerTakesADayFromTheYearView)
{
    const TDLL_DTR r = runPicker(QDLLdialog_get_dt, true, dayCount(QDate(2024, 1, 10), 8, 0), 0, [](QWidget* w) {
        // The "Rok " button opens a second modal dialog, so its answer is queued from inside the
        // outer answer before the click.
        answerNextModal([](QWidget* y) {
            QWidget* yp = planner(y);
            EXPECT_EQ(yp->property("year").toInt(), 2024);
            QTest::mouseClick(yp, Qt::LeftButton, {}, dayPoint(yp, QDate(2024, 7, 4)));
            click(y, "OK");
        });
        click(w, "Rok ");
        EXPECT_EQ(calendarDate(w, "Calendar1"), QDate(2024, 7, 4));
        click(w, "OK");
    });
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2024, 7, 4)));
}

TEST_F(Pickers, RangePickerCancelledReturnsTheDatesPassedIn)
{
    // d[4] is 0 here, but this range picker shows the base date rather than today. Cancelling
    // returns both dates exactly as passed in.
    const TDLL_DTR r = runPicker(QDLLdialog_get_dtz, true, 0, dayCount(QDate(2024, 6, 1), 12), [](QWidget* w) {
        // No current-date default: 0 shows the base date.
        EXPECT_EQ(calendarDate(w, "Calendar1"), QDate(1899, 12, 30));
        EXPECT_EQ(calendarDate(w, "Calendar2"), QDate(2024, 6, 1));
        click(w, "Anuluj");
    });
    EXPECT_TRUE(r.abort);
    EXPECT_DOUBLE_EQ(r.startdt, 0);
    EXPECT_DOUBLE_EQ(r.stopdt, dayCount(QDate(2024, 6, 1), 12));
    EXPECT_TRUE(r.d_zero);
}

TEST_F(Pickers, NightShiftOnNewYearsEveEndsNextYear)
{
    const TDLL_DTR r = runPicker(QDLLdialog_get_dtz, true, dayCount(QDate(2024, 12, 31), 9), dayCount(QDate(2024, 12, 31), 17), [](QWidget* w) {
        auto* menu = child<QMenu>(w, "shiftMenu");
        // The shift menu holds 11 actions, and the third is the night shift.
        ASSERT_EQ(menu->actions().size(), 11);
        QAction* night = menu->actions().at(2);
        EXPECT_EQ(night->text(), "22 - 06");
        night->trigger();
        click(w, "OK");
    });
    EXPECT_FALSE(r.abort);
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2024, 12, 31), 22));
    // On 31 December the night shift ends on 1 January of the next year at 05:59:59. The end is a
    // fraction of a day, so the comparison uses a small tolerance.
    EXPECT_NEAR(r.stopdt, dayCount(QDate(2025, 1, 1), 5, 59, 59), 1e-9);
}

TEST_F(Pickers, RangePickerToSideMonthDoubleClickGivesTheLastSecond)
{
    const TDLL_DTR r = runPicker(QDLLdialog_get_dtz, true, dayCount(QDate(2024, 1, 5)), dayCount(QDate(2024, 1, 5)), [](QWidget* w) {
        // A double click on February in the "to" list ends the range at the month's last second.
        // In 2024 that is 29 February at 23:59:59, and the start stays unchanged.
        clickMonth(w, "HTMListBox2", 1, true);
        click(w, "OK");
    });
    EXPECT_NEAR(r.stopdt, dayCount(QDate(2024, 2, 29), 23, 59, 59), 1e-9);
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2024, 1, 5)));
}

TEST_F(Pickers, RangePickerWithoutTimeHidesTheShifts)
{
    // Without time, both ends come back at midnight and no visible "Zmiany" button is offered.
    const TDLL_DTR r = runPicker(QDLLdialog_get_dtz, false, dayCount(QDate(2024, 1, 5), 6), dayCount(QDate(2024, 1, 9), 6), [](QWidget* w) {
        for (auto* b : w->findChildren<QAbstractButton*>())
            EXPECT_FALSE(b->isVisible() && b->text() == "Zmiany");
        click(w, "OK");
    });
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2024, 1, 5)));
    EXPECT_DOUBLE_EQ(r.stopdt, dayCount(QDate(2024, 1, 9)));
}

TEST_F(Pickers, YearPickerRangeAndCancel)
{
    TDLL_Params p{};
    // i[0] sets the year the planner opens on.
    p.i[0] = 2023;
    p.b[0] = true;
    answerNextModal([](QWidget* w) {
        QWidget* yp = planner(w);
        EXPECT_EQ(yp->property("year").toInt(), 2023);
        // The drag runs backwards from 20 November to 3 October, yet the result is ordered, with
        // both ends at midnight.
        QTest::mousePress(yp, Qt::LeftButton, {}, dayPoint(yp, QDate(2023, 11, 20)));
        QTest::mouseRelease(yp, Qt::LeftButton, {}, dayPoint(yp, QDate(2023, 10, 3)));
        click(w, "OK");
    });
    TDLL_DTR r = sentinelResult();
    QDLLdialog_get_year(&r, p);
    EXPECT_FALSE(r.abort);
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2023, 10, 3)));
    EXPECT_DOUBLE_EQ(r.stopdt, dayCount(QDate(2023, 11, 20)));

    p.b[0] = false;
    // A cancelled year picker writes no dates and leaves both markers.
    answerNextModal([](QWidget* w) { click(w, "Anuluj"); });
    TDLL_DTR c = sentinelResult();
    QDLLdialog_get_year(&c, p);
    EXPECT_TRUE(c.abort);
    EXPECT_DOUBLE_EQ(c.startdt, -7);
    EXPECT_DOUBLE_EQ(c.stopdt, -8);
}

TEST_F(Pickers, DurationShowsDaysHoursMinutesAndReturnsHoweverItCloses)
{
    TDLL_Params p{};
    p.s[0] = "Czas";
    p.s[1] = "<b>Podaj czas</b>";
    // 90061 seconds is 86400 + 3600 + 60 + 1, which is 1 day, 1 hour, 1 minute and 1 second. The
    // fields show 1, 1 and 1, and the result 90060 drops the lone second.
    p.i[0] = 90061;
    int shown[3] = {};
    answerNextModal([&](QWidget* w) {
        shown[0] = child<QSpinBox>(w, "SpinEdit1")->value();
        shown[1] = child<QSpinBox>(w, "SpinEdit2")->value();
        shown[2] = child<QSpinBox>(w, "SpinEdit3")->value();
        // Closing the window still returns the shown value rather than an abort value.
        w->close();
    });
    EXPECT_EQ(QDLLdialogTC(p), 90060);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[2], 1);

    // After "x" and then "OK" the result is 0.
    answerNextModal([](QWidget* w) {
        click(w, "x");
        click(w, "OK");
    });
    EXPECT_EQ(QDLLdialogTC(p), 0);
}

TEST_F(Pickers, RangePickerTakesARangeFromTheYearView)
{
    const TDLL_DTR r = runPicker(QDLLdialog_get_dtz, true, dayCount(QDate(2022, 3, 3), 10), dayCount(QDate(2022, 3, 4), 10),
        [](QWidget* w) {
            answerNextModal([](QWidget* y) {
                QWidget* yp = planner(y);
                EXPECT_EQ(yp->property("year").toInt(), 2022);
                // In range mode the planner dialog shows Label1. Its press and release on two days
                // become the range, and the end is moved to 23:59:59.
                EXPECT_TRUE(child<QWidget>(y, "Label1")->isVisible());
                QTest::mousePress(yp, Qt::LeftButton, {}, dayPoint(yp, QDate(2022, 2, 27)));
                QTest::mouseRelease(yp, Qt::LeftButton, {}, dayPoint(yp, QDate(2022, 3, 2)));
                click(y, "OK");
            });
            click(w, "Rok ");
            click(w, "OK");
        });
    EXPECT_FALSE(r.abort);
    EXPECT_DOUBLE_EQ(r.startdt, dayCount(QDate(2022, 2, 27)));
    EXPECT_NEAR(r.stopdt, dayCount(QDate(2022, 3, 2), 23, 59, 59), 1e-9);
}

// Retyping the year keeps the chosen day: the calendar moves only when the
// year is committed (Enter or "OK"), not through the years typed on the way,
// and 29 February is lowered only for a year that has none.
TEST_F(Pickers, TypedYearKeepsTheChosenDayAndMovesOnlyWhenCommitted)
{
    enum Commit { Enter, Ok };
    struct Step {
        const char* year;
        Commit commit;
        QDate shown;   // the calendar after an Enter
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QDate result;
    };
    const Case cases[] = {
        {"same year retyped", {{"2024", Enter, {2024, 2, 29}}}, {2024, 2, 29}},
        {"a common year and back", {{"2023", Enter, {2023, 2, 28}}, {"2028", Enter, {2028, 2, 29}}}, {2028, 2, 29}},
        {"typed, then OK", {{"2025", Ok, {}}}, {2025, 2, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDLL_DTR r = runPicker(QDLLdialog_get_dt, false, dayCount(QDate(2024, 2, 29)), 0, [&](QWidget* w) {
            auto* spin = child<QSpinBox>(w, "SpinEdit_y");
            // Each character is typed on its own, so the calendar is checked after every
            // intermediate year.
            for (const Step& s : c.steps) {
                const QDate before = calendarDate(w, "Calendar1");
                // Selecting all first makes the typed digits replace the year rather than add to
                // it.
                spin->selectAll();
                for (const char* k = s.year; *k; ++k) {
                    QTest::keyClicks(spin, QString(QChar(*k)));
                    EXPECT_EQ(calendarDate(w, "Calendar1"), before) << "after " << *k;
                }
                // An Ok step stops here, so "OK" itself commits the typed year. For example, 2025
                // gives 28 February.
                if (s.commit == Ok)
                    break;
                QTest::keyClick(spin, Qt::Key_Return);
                EXPECT_EQ(calendarDate(w, "Calendar1"), s.shown) << s.year;
            }
            click(w, "OK");
        });
        EXPECT_FALSE(r.abort);
        EXPECT_DOUBLE_EQ(r.startdt, dayCount(c.result));
    }
}
