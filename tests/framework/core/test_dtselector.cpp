// The date-range selector on a real HTML combo box: choices, the Set…
// operations, the custom range through the real range picker, and the range
// kept in a re-read local INI file.
#include "framework/core/dtselector.h"
#include "framework/core/lnconfig.h"
#include "framework/core/xlorkanplus.h"
#include "framework/util/dtrange.h"
#include "framework/util/mytime.h"
#include "platform/ini/meminifile.h"
#include "support/modal_answer.h"

#include <QAbstractItemView>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace testsupport;

namespace {

// Builds a date-time through Tmytime with seconds set to zero.
double at(int y, int m, int d, int h = 0, int mi = 0)
{
    return Tmytime::EncodeDateTime(y, m, d, h, mi, 0);
}

QString text(double dt)
{
    return Tmytime::DateTimeText(dt);
}

// A fixed "now" of 2024-02-15 10:20; 2024 is a leap year, so February ends on the 29th.
const double kNow = at(2024, 2, 15, 10, 20);

class Selector : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test reads and writes its own local INI file in the temporary folder.
        LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(iniPath());
        cb = std::make_unique<THTMLComboBox>();
        cb->resize(300, 22);
        // Counts OnChange calls and keeps the sender; tests check that Set… calls never raise it.
        cb->OnChange = [this](THTMLComboBox* s) {
            ++told;
            sender = s;
        };
        cb->show();
        make(sel);
    }
    void TearDown() override
    {
        EXPECT_EQ(pendingModalAnswers(), 0);
        clearModalAnswers();
        cb.reset();
        LorkanPlus->CFG->A.AppLIniFile.reset();
    }
    void make(TDTSelector& s, double now = kNow)
    {
        // The clock is set before Setup, so every range is computed from the given "now" instead
        // of the real date.
        s.Clock = [now] { return now; };
        s.Setup(cb.get(), 3, 4);
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("local.ini")); }
    void reloadIni() { LorkanPlus->CFG->A.AppLIniFile = std::make_unique<TMemIniFile>(iniPath()); }

    // The user opens the list and takes entry index.
    void choose(int index, bool stays = true)
    {
        // Drives the popup as a user would: pick the entry, press Return, then process events so
        // the change handler runs. Pass stays as false when the selection is expected to revert.
        cb->showPopup();
        QAbstractItemView* view = cb->view();
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (stays) {
            ASSERT_EQ(cb->currentIndex(), index);
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<THTMLComboBox> cb;
    TDTSelector sel;
    int told = 0;
    THTMLComboBox* sender = nullptr;
};

TEST_F(Selector, SetupTakesTheBoxOverWithItsLookAndIcons)
{
    EXPECT_TRUE(cb->Flat());
    EXPECT_EQ(cb->EditHeight(), 14);
    EXPECT_EQ(cb->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(cb->font().pointSize(), 9);
    EXPECT_EQ(cb->DropDownHeight(), 400);
    EXPECT_EQ(cb->SelectionColor, 0x00FFFFu);
    EXPECT_EQ(cb->SelectionColorTo, 0x0080FFu);
    EXPECT_EQ(cb->SelectionTextColor, 0u);
    EXPECT_EQ(sel.iconid, 3);
    EXPECT_EQ(sel.iconc, 4);
    EXPECT_TRUE(bool(sel.txe));
    // The entries' pictures ("idx:3", "idx:4") are the box's icons: two
    // different drawn sheets.
    const auto drawn = [](const QPixmap& pm) {
        const QImage im = pm.toImage();
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixelColor(x, y).alpha() > 0)
                    return true;
        return false;
    };
    ASSERT_GE(cb->icons().size(), 5);
    EXPECT_TRUE(drawn(cb->icons()[3]));
    EXPECT_TRUE(drawn(cb->icons()[4]));
    EXPECT_FALSE(drawn(cb->icons()[0]));
    EXPECT_NE(cb->icons()[3].toImage(), cb->icons()[4].toImage());

    TDTSelector same;
    // With 0 as the second number, iconc is expected to take 6, the first.
    same.Setup(cb.get(), 6, 0);
    EXPECT_EQ(same.iconc, 6);
    ASSERT_GE(cb->icons().size(), 7);
    EXPECT_TRUE(drawn(cb->icons()[6]));
}

TEST_F(Selector, SetOperationsSelectAndComputeWithoutTellingTheWindow)
{
    // At the fixed clock SetBM(true) selects entry 1, from 2024-02-01 00:00:00 to 2024-02-29
    // 23:59:59, in a list of 18 entries.
    sel.SetBM(true);
    EXPECT_EQ(cb->currentIndex(), 1);
    EXPECT_EQ(text(sel.DTStart), "2024-02-01 00:00:00");
    EXPECT_EQ(text(sel.DTStop), "2024-02-29 23:59:59");
    EXPECT_EQ(cb->count(), 18);

    sel.SetBR(false);
    EXPECT_EQ(cb->currentIndex(), 0);
    EXPECT_EQ(text(sel.DTStop), "2024-12-31 23:59:59");

    const double a = at(2024, 1, 10, 8, 0), b = at(2024, 1, 12, 17, 30);
    // SetZ selects the custom entry 15, keeps the given range exactly, and writes the stop into
    // that entry's markup.
    sel.SetZ(a, b);
    EXPECT_EQ(cb->currentIndex(), 15);
    EXPECT_EQ(sel.DTStart, a);
    EXPECT_EQ(sel.DTStop, b);
    EXPECT_TRUE(cb->itemMarkup(15).contains(QStringLiteral("2024-01-12(Pt) 17:30:00")));
    EXPECT_TRUE(sel.FActive());

    // SetNone selects entry 17, turns the filter off, and keeps the last range.
    sel.SetNone();
    EXPECT_EQ(cb->currentIndex(), 17);
    EXPECT_FALSE(sel.FActive());
    EXPECT_EQ(sel.DTStart, a);
    EXPECT_EQ(sel.DTStop, b);
    sel.SetBM(true);
    sel.SetOff();
    EXPECT_FALSE(sel.FActive());
    EXPECT_EQ(told, 0);
}

TEST_F(Selector, AUsersChoiceTellsTheWindowOnceAndFirstSetSuppressesOne)
{
    sel.SetBM(true);
    // first_set swallows the notification of the next user choice and is cleared by it; entry 16
    // moves the range to 2023.
    sel.first_set = true;
    choose(16);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(sel.first_set);
    EXPECT_EQ(text(sel.DTStart), "2023-01-01 00:00:00");

    // The months follow the previous year now.
    choose(4);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(sender, cb.get());
    EXPECT_EQ(text(sel.DTStart), "2023-02-01 00:00:00");
    EXPECT_EQ(text(sel.DTStop), "2023-02-28 23:59:59");
    EXPECT_EQ(cb->SelectionColor, 0xFFFFFFu);   // the closed box shows its entry plainly

    choose(17);
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(sel.FActive());
    EXPECT_EQ(text(sel.DTStart), "2023-02-01 00:00:00");
    choose(2);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(text(sel.DTStart), "2024-02-15 00:00:00");
    EXPECT_EQ(cb->SelectionColor, 0xFFFFFFu);
    // Opening the list rebuilds it with the highlight.
    cb->showPopup();
    EXPECT_EQ(cb->SelectionColor, 0x00FFFFu);
    cb->hidePopup();
}

// With hideRes the off entry is missing, leaving 17 entries, and SetNone falls back to entry 15
// with the filter still active.
TEST_F(Selector, WithoutTheFilterOffEntryTheListHas17AndStaysActive)
{
    TDTSelector hidden;
    hidden.hideRes = true;
    make(hidden);
    hidden.SetBR(true);
    EXPECT_EQ(cb->count(), 17);
    hidden.SetNone();
    EXPECT_TRUE(hidden.FActive());
    EXPECT_EQ(cb->currentIndex(), 15);
}

TEST_F(Selector, ACustomRangeComesFromThePickerAndACancelChangesNothing)
{
    // With the range zeroed and DateOnly set, the picker's OK gives the clock's whole day,
    // 2024-02-15 from 00:00 to day end.
    sel.DateOnly = true;
    sel.SetBM(true);
    sel.DTStart = 0;
    sel.DTStop = 0;
    answerNextModal(clickButton(QStringLiteral("OK")));
    choose(15);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(text(sel.DTStart), "2024-02-15 00:00:00");
    // The day end is a fraction of a day, so the comparison allows a small error.
    EXPECT_NEAR(sel.DTStop, at(2024, 2, 15) + dtrange::kDayEnd, 1e-9);
    EXPECT_EQ(cb->currentIndex(), 15);

    sel.SetBM(true);
    // "Anuluj" returns the box to entry 1 with the month range and raises no notification.
    answerNextModal(clickButton(QStringLiteral("Anuluj")));
    choose(15, false);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(cb->currentIndex(), 1);
    EXPECT_EQ(text(sel.DTStart), "2024-02-01 00:00:00");
    EXPECT_EQ(text(sel.DTStop), "2024-02-29 23:59:59");
}

TEST_F(Selector, TheKeptRangeComesBackFromTheFileAsStoredAMonthLater)
{
    sel.SetBM(true);
    const double stop = sel.DTStop;
    // DTSave writes under the section "4999", with suffix 0: start and stop as yyyymmddhhmm plus
    // the entry index.
    sel.DTSave(QStringLiteral("4999"), 0);
    reloadIni();
    TMemIniFile& ini = *LorkanPlus->CFG->A.AppLIniFile;
    EXPECT_EQ(ini.readString(QStringLiteral("4999"), QStringLiteral("dts_dtstart0")), QStringLiteral("202402010000"));
    EXPECT_EQ(ini.readString(QStringLiteral("4999"), QStringLiteral("dts_dtstop0")), QStringLiteral("202402292359"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("4999"), QStringLiteral("dt_index0"), -1), 1);

    TDTSelector later;
    // Loading with a clock a month later keeps the stored range, while entry 1's label shows the
    // new clock's month.
    make(later, at(2024, 3, 20, 9, 0));
    ASSERT_TRUE(later.DTLoad(QStringLiteral("4999"), 0));
    EXPECT_EQ(cb->currentIndex(), 1);
    EXPECT_EQ(text(later.DTStart), "2024-02-01 00:00:00");
    EXPECT_DOUBLE_EQ(later.DTStop, stop);
    EXPECT_TRUE(cb->itemMarkup(1).contains(QStringLiteral("Marzec 2024")));
    EXPECT_EQ(told, 0);

    // A damaged or missing key: false, range and selection as they were.
    struct Case {
        const char* key;
        const char* value;
    };
    // A too-short start, a malformed stop or a missing start each make DTLoad return false,
    // leaving the range and entry 15 as SetZ set them.
    const Case cases[] = {{"dts_dtstart0", "2024020100"}, {"dts_dtstop0", "2024-02-2923"}, {"dts_dtstart0", nullptr}};
    for (const Case& c : cases) {
        reloadIni();
        TMemIniFile& f = *LorkanPlus->CFG->A.AppLIniFile;
        if (c.value)
            f.writeString(QStringLiteral("4999"), QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        else
            f.deleteKey(QStringLiteral("4999"), QString::fromLatin1(c.key));
        later.SetZ(at(2020, 1, 1), at(2020, 1, 2));
        EXPECT_FALSE(later.DTLoad(QStringLiteral("4999"), 0)) << c.key;
        EXPECT_EQ(later.DTStart, at(2020, 1, 1));
        EXPECT_EQ(later.DTStop, at(2020, 1, 2));
        EXPECT_EQ(cb->currentIndex(), 15);
    }

    // A stored index outside the list selects entry 0, the range as stored.
    reloadIni();
    // Index 40 lies past the list's end, so entry 0 is selected while the stored range is still
    // loaded.
    LorkanPlus->CFG->A.AppLIniFile->writeInteger(QStringLiteral("4999"), QStringLiteral("dt_index0"), 40);
    ASSERT_TRUE(later.DTLoad(QStringLiteral("4999"), 0));
    EXPECT_EQ(cb->currentIndex(), 0);
    EXPECT_EQ(text(later.DTStart), "2024-02-01 00:00:00");
}

} // namespace
