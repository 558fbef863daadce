/*
 * Tests for the multi-mode entry panel that drive it through key clicks, clipboard pastes,
 * setters, side-button clicks and INI save and load. They check the line edit's text, the kept
 * value, the error flag, the frame colour and the beep count. The hooks and the decimal separator
 * are process-wide state, so the fixture resets them around every test. Most tests are tables of
 * cases, and each case builds a fresh panel so no text, selection or mode carries over. The last
 * test opens the library's number dialog to show that filling the program's hook does not reach
 * the library's panel.
 */
#include "framework/dataui/multiedit.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/mytime.h"
#include "platform/ini/meminifile.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Each test starts with the hooks empty and "." as the separator.
class MultiEdit : public ::testing::Test {
protected:
    // Both SetUp and TearDown reset, so a test that sets a hook and then fails part-way still
    // leaves nothing behind for later tests or other suites.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        MultiEditIntCalcHook = nullptr;
        MultiEditFloatCalcHook = nullptr;
        MultiEditDateHook = nullptr;
        MultiEditDateTimeHook = nullptr;
        // The separator is static, and TypedNumbersBecomeValues switches it to a comma, so every
        // test starts again from a period.
        TMultiEdit::setDecimalSeparator(u'.');
    }
};

// One key press on a panel in a given mode: the text before it, the key and its modifiers, the
// text expected after it, and whether exactly one beep is counted.
struct KeyCase {
    TMultiEditTyp mode;
    const char* before;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* after;
    bool beep;
};

TEST_F(MultiEdit, KeyTablePerMode)
{
    // In meFloat both the period and the comma insert the current separator, and a second
    // separator is dropped without a beep. In meInteger, letters, the separator, the minus sign
    // and Ctrl+V each beep once.
    const KeyCase cases[] = {
        {meInteger, "1", Qt::Key_5, Qt::NoModifier, "15", false},
        {meInteger, "1", Qt::Key_A, Qt::NoModifier, "1", true},
        {meInteger, "1", Qt::Key_Period, Qt::NoModifier, "1", true},
        {meInteger, "1", Qt::Key_Minus, Qt::NoModifier, "1", true},
        {meInteger, "12", Qt::Key_Backspace, Qt::NoModifier, "1", false},
        {meInteger, "1", Qt::Key_V, Qt::ControlModifier, "1", true},
        {meInteger, "12", Qt::Key_Delete, Qt::NoModifier, "12", false},
        {meFloat, "1", Qt::Key_Period, Qt::NoModifier, "1.", false},
        {meFloat, "1.5", Qt::Key_Period, Qt::NoModifier, "1.5", false},   // second separator: no beep
        {meFloat, "1", Qt::Key_Comma, Qt::NoModifier, "1.", false},      // a comma is the separator
        {meFloat, "1.5", Qt::Key_Comma, Qt::NoModifier, "1.5", false},
        {meInteger, "1", Qt::Key_Comma, Qt::NoModifier, "1", true},
        {meFloat, "1", Qt::Key_X, Qt::NoModifier, "1", true},
        {meFloat, "1", Qt::Key_C, Qt::ControlModifier, "1", false},
        {meFloat, "1", Qt::Key_7, Qt::NoModifier, "17", false},
        {meString, "a", Qt::Key_Minus, Qt::NoModifier, "a-", false},
        {meString, "a", Qt::Key_B, Qt::NoModifier, "ab", false},
    };
    for (const KeyCase& c : cases) {
        TMultiEdit me;
        me.setMeMode(c.mode);
        me.edit()->setText(c.before);
        // The cursor goes after the text so a key appends to it, which is why Delete at the end
        // changes nothing and does not beep.
        me.edit()->end(false);
        // beepCount is a running static total, so only the difference across the one key press is
        // compared.
        const int beeps = TMultiEdit::beepCount();
        QTest::keyClick(me.edit(), c.key, c.mods);
        EXPECT_EQ(me.edit()->text().toStdString(), c.after) << c.mode << " " << c.before << " key " << c.key;
        EXPECT_EQ(TMultiEdit::beepCount() - beeps, c.beep ? 1 : 0) << c.mode << " " << c.before << " key " << c.key;
    }
}

TEST_F(MultiEdit, TypedNumbersBecomeValues)
{
    TMultiEdit me;
    me.setMeMode(meInteger);
    // Leading zeros are dropped as the digits are typed, so the text reads "7".
    QTest::keyClicks(me.edit(), "007");
    EXPECT_EQ(me.edit()->text(), "7");
    EXPECT_EQ(me.vInt(), 7);

    TMultiEdit f;
    f.setMeMode(meFloat);
    f.setVFloat(1.5);
    // The setter shows two decimals, with the current separator as the case below with a comma
    // shows.
    EXPECT_EQ(f.edit()->text(), "1.50");
    f.edit()->clear();
    QTest::keyClicks(f.edit(), "1234567.89");
    EXPECT_EQ(f.edit()->text(), "1234567.89");   // kept as typed
    // The exact comparison holds only if the value keeps double precision, because a
    // single-precision float cannot hold 1234567.89.
    EXPECT_EQ(f.vFloat(), 1234567.89);           // no single-precision loss

    // The comma stays in force for the rest of this test, and TearDown puts the period back.
    TMultiEdit::setDecimalSeparator(u',');
    TMultiEdit c;
    c.setMeMode(meFloat);
    QTest::keyClicks(c.edit(), "1,5");
    EXPECT_EQ(c.edit()->text(), "1,5");
    EXPECT_EQ(c.vFloat(), 1.5);
    c.setVFloat(1.5);
    EXPECT_EQ(c.edit()->text(), "1,50");
}

// The box shows two decimals but keeps the number given; only typing replaces it.
TEST_F(MultiEdit, PolishTypedAndPastedFloatsAreStoredAsMeant)
{
    // Each text is typed or pasted over the selected "5.00", then the shown text, the error flag
    // and the kept value are checked.
    struct Case {
        const char* text;
        bool pasted;
        const char* shown;
        bool error;
        double value;   // after starting from 5
    };
    // Typed commas become the separator, and the second one is refused, so typing "1,2,3" gives
    // "1.23". A paste whose digits are grouped by spaces or no-break spaces is compacted, as "1
    // 234,50" becomes "1234.50". A paste that fits no number stays as it was pasted, is flagged,
    // and leaves the value at 5.
    const Case cases[] = {
        {"1234567,89", false, "1234567.89", false, 1234567.89},
        {"1,2,3", false, "1.23", false, 1.23},   // the second comma refused
        {"1 234,50", true, "1234.50", false, 1234.5},
        {"1\u00a0234\u00a0567,5", true, "1234567.5", false, 1234567.5},
        {"12,5", true, "12.5", false, 12.5},
        {"-0,25", true, "-0.25", false, -0.25},
        {"1,2,3", true, "1,2,3", true, 5},
        {"1.234,5", true, "1.234,5", true, 5},
        {"1 2", true, "1 2", true, 5},
        {"12 34,5", true, "12 34,5", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMultiEdit me;
        me.setMeMode(meFloat);
        me.setVFloat(5);
        // Selecting everything makes the typed or pasted text replace "5.00" instead of joining
        // it.
        me.edit()->selectAll();   // replaced by what comes
        if (c.pasted) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.text));
            QTest::keyClick(me.edit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(me.edit(), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(me.edit()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(me.num_error, c.error);
        EXPECT_EQ(me.vFloat(), c.value);
    }
}

TEST_F(MultiEdit, DecimalSetterKeepsTheGivenValue)
{
    struct Case {
        double value;
        double max;
        bool error;
    };
    // Every value is shown rounded to two decimals but kept exactly. A limit of 0 sets no bound.
    // For 10.004 with a limit of 10, the text "10.00" is within range, yet the kept value is not,
    // so the error is set.
    const Case cases[] = {
        {0.125, 0, false}, {2.345, 0, false}, {1.005, 0, false}, {-7.0049, 0, false},
        {10.004, 10, true},   // shown as 10.00, but the value kept lies above the limit
    };
    for (const Case& c : cases) {
        TMultiEdit me;
        me.setMeMode(meFloat);
        me.MeMax = c.max;
        // The spy counts OnChangeV, which each setter call here emits exactly once.
        QSignalSpy changed(&me, &TMultiEdit::OnChangeV);
        me.setVFloat(c.value);
        EXPECT_EQ(me.vFloat(), c.value) << c.value;
        EXPECT_EQ(me.edit()->text(), QString::number(c.value, 'f', 2)) << c.value;
        EXPECT_EQ(me.num_error, c.error) << c.value;
        EXPECT_EQ(changed.count(), 1) << c.value;
        // Setting the same value again leaves the text unchanged, and the value must not be
        // re-read from the rounded text.
        me.setVFloat(c.value);           // the same text again: still the value given
        EXPECT_EQ(me.vFloat(), c.value) << c.value;
    }
    TMultiEdit me;
    me.setMeMode(meFloat);
    me.setVFloat(0.125);
    // Backspace at the end of the shown text leaves "0.1", and that edit replaces the kept 0.125
    // with what the text now reads.
    QTest::keyClick(me.edit(), Qt::Key_Backspace);
    EXPECT_EQ(me.vFloat(), 0.1);
}

// SetSave / SetLoad keep the kept modes under the name and a mode suffix.
TEST_F(MultiEdit, SaveAndLoadThroughAnIniFile)
{
    // The temporary directory and the files in it are removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("panel.ini");
    // The date-time is a day number with the time as a fraction, and std::floor of it is the
    // midnight value the meDate case stores.
    const double when = Tmytime::EncodeDateTime(2024, 2, 29, 23, 59, 58);
    struct Case {
        TMultiEditTyp mode;
        // A null key means the mode writes nothing, so the "okno" section is not created at all.
        const char* key;   // null: not kept
        std::function<void(TMultiEdit&)> set;
        std::function<bool(const TMultiEdit&)> same;
    };
    // Each key is the object name followed by a mode suffix. meFloat and meStringList save
    // nothing, so a loaded meFloat panel reads 0 instead of 1.5.
    const Case cases[] = {
        {meString, "MultiEdit1mes", [](TMultiEdit& m) { m.setVString("Zażółć = [x]"); },
         [](const TMultiEdit& m) { return m.vString() == "Zażółć = [x]"; }},
        {meInteger, "MultiEdit1mei", [](TMultiEdit& m) { m.setVInt(-42); }, [](const TMultiEdit& m) { return m.vInt() == -42; }},
        {meBool, "MultiEdit1meb", [](TMultiEdit& m) { m.setVBool(true); }, [](const TMultiEdit& m) { return m.vBool(); }},
        {meDateTime, "MultiEdit1medt", [&](TMultiEdit& m) { m.setVDateTime(when); },
         [&](const TMultiEdit& m) { return m.vDateTime() == when && m.edit()->text() == "2024-02-29 23:59:58"; }},
        {meDate, "MultiEdit1med", [&](TMultiEdit& m) { m.setVDate(std::floor(when)); },
         [&](const TMultiEdit& m) { return m.vDate() == std::floor(when); }},
        {meFloat, nullptr, [](TMultiEdit& m) { m.setVFloat(1.5); }, [](const TMultiEdit& m) { return m.vFloat() == 0; }},
        {meStringList, nullptr, [](TMultiEdit&) {}, [](const TMultiEdit&) { return true; }},
    };
    for (const Case& c : cases) {
        // The file is removed before each case so a key saved in one mode cannot satisfy the
        // checks of the next.
        QFile::remove(file);
        TMultiEdit saved;
        saved.setObjectName("MultiEdit1");
        saved.setMeMode(c.mode);
        c.set(saved);
        EXPECT_TRUE(saved.SetSave(file, "okno")) << c.mode;
        TMemIniFile ini(file);
        EXPECT_EQ(ini.sectionExists("okno"), c.key != nullptr) << c.mode;
        if (c.key) {
            EXPECT_TRUE(ini.valueExists("okno", c.key)) << c.key;
        }
        TMultiEdit loaded;
        loaded.setObjectName("MultiEdit1");
        loaded.setMeMode(c.mode);
        loaded.SetLoad(file, "okno");
        EXPECT_TRUE(c.same(loaded)) << c.mode;
    }

    // Nothing kept: the defaults, the date ones being now and today.
    QFile::remove(file);
    TMultiEdit n;
    n.setObjectName("MultiEdit2");
    n.setMeMode(meInteger);
    n.setVInt(5);
    // With no file, loading sets the defaults: 0 here, then the current date-time and today for
    // the two date modes.
    n.SetLoad(file, "okno");
    EXPECT_EQ(n.vInt(), 0);
    n.setMeMode(meDateTime);
    const double before = Tmytime::Now();
    n.SetLoad(file, "okno");
    // The small tolerance absorbs rounding in the fractional day returned by Now.
    EXPECT_GE(n.vDateTime(), before - 1e-9);
    n.setMeMode(meDate);
    n.SetLoad(file, "okno");
    EXPECT_EQ(n.vDate(), std::floor(Tmytime::Now()));
    // A file that cannot be written is reported.
    n.setMeMode(meString);
    // The subdirectory does not exist and nothing creates it, so the write fails and SetSave
    // returns false.
    EXPECT_FALSE(n.SetSave(dir.filePath("brak/panel.ini"), "okno"));
}

TEST_F(MultiEdit, LimitsAndTextThatIsNoNumber)
{
    struct Case {
        TMultiEditTyp mode;
        double min, max;
        const char* text;
        bool error;
        double value;   // after starting from 5
    };
    // A limit of 0 sets no bound on that side. An out-of-range number is kept but flagged. Text
    // that is not a number, or that overflows the type, is flagged and leaves the earlier 5. Empty
    // text reads as 0 with no error.
    const Case cases[] = {
        {meInteger, 0, 0, "99999", false, 99999},
        {meInteger, 0, 10, "11", true, 11},        // kept, but marked
        {meInteger, 0, 10, "10", false, 10},
        {meInteger, 3, 0, "2", true, 2},
        {meInteger, 0, 0, "abc", true, 5},         // no number: previous value stays
        {meInteger, 0, 0, "99999999999", true, 5}, // overflow
        {meInteger, 0, 0, "", false, 0},
        {meFloat, 0, 10, "10.5", true, 10.5},
        {meFloat, 0, 10, "9.5", false, 9.5},
        {meFloat, 0, 0, ".", true, 5},
        {meFloat, 0, 0, "1e400", true, 5},
        {meFloat, 0, 0, "1.2.3", true, 5},
    };
    for (const Case& c : cases) {
        TMultiEdit me;
        me.setMeMode(c.mode);
        me.MeMin = c.min;
        me.MeMax = c.max;
        if (c.mode == meInteger) me.setVInt(5); else me.setVFloat(5);
        me.edit()->setText(c.text);
        const double v = c.mode == meInteger ? me.vInt() : me.vFloat();
        EXPECT_EQ(me.num_error, c.error) << c.text;
        // The frame turns red while the error is set and is black otherwise.
        EXPECT_EQ(me.frameColor(), c.error ? QColor(Qt::red) : QColor(Qt::black)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A good number clears the mark again; a required field keeps its maroon frame.
    TMultiEdit me;
    me.setMeMode(meInteger);
    // A required field gets a maroon frame. An error turns it red, and a valid number brings the
    // maroon back, not black.
    me.setDbi_notnull(true);
    EXPECT_EQ(me.frameColor(), QColor(0x80, 0, 0));
    me.MeMax = 10;
    me.edit()->setText("11");
    EXPECT_EQ(me.frameColor(), QColor(Qt::red));
    me.edit()->setText("1");
    EXPECT_FALSE(me.num_error);
    EXPECT_EQ(me.frameColor(), QColor(0x80, 0, 0));
}

TEST_F(MultiEdit, SettersShowValuesOnlyInTheirMode)
{
    TMultiEdit me;
    // Setters for another mode change neither the value nor the text, so vInt still reads 0 in
    // meString.
    me.setVInt(4);                       // still meString
    EXPECT_EQ(me.vInt(), 0);
    EXPECT_EQ(me.edit()->text(), "");
    me.setVString("abc");
    EXPECT_EQ(me.vString(), "abc");

    me.setMeMode(meDate);
    // Date modes make the field read-only, so values come only from setters and the button.
    EXPECT_TRUE(me.ROnly());
    me.setVDate(0);
    // A zero date or date-time is shown as a row of dashes instead of a date.
    EXPECT_EQ(me.edit()->text(), "----------");
    me.setVDate(Tmytime::EncodeDateTime(2024, 3, 5, 7, 9, 59));
    EXPECT_EQ(me.edit()->text(), "2024-03-05");

    me.setMeMode(meDateTime);
    me.setVDateTime(0);
    EXPECT_EQ(me.edit()->text(), "----------------");
    me.setVDateTime(Tmytime::EncodeDateTime(2024, 3, 5, 7, 9, 59));
    EXPECT_EQ(me.edit()->text(), "2024-03-05 07:09:59");

    me.setMeMode(meBool);
    QSignalSpy changed(&me, &TMultiEdit::OnChangeV);
    // In meBool each button click toggles the value, updates the text and emits OnChangeV, which
    // gives two signals for two clicks.
    me.button()->click();
    EXPECT_TRUE(me.vBool());
    EXPECT_EQ(me.edit()->text(), "Tak");
    me.button()->click();
    EXPECT_EQ(me.edit()->text(), "Nie");
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(MultiEdit, SideButtonsWithoutHooks)
{
    TMultiEdit i;
    i.setMeMode(meInteger);
    i.setVInt(5);
    // Without a calculator hook, the side button of a number mode resets the value to 0.
    i.button()->click();
    EXPECT_EQ(i.vInt(), 0);

    TMultiEdit f;
    f.setMeMode(meFloat);
    f.setVFloat(5);
    f.button()->click();
    EXPECT_EQ(f.vFloat(), 0);
    EXPECT_EQ(f.edit()->text(), "0.00");

    for (TMultiEditTyp mode : {meDate, meDateTime}) {
        TMultiEdit d;
        d.setMeMode(mode);
        const double before = Tmytime::Now();
        d.button()->click();
        const double v = mode == meDate ? d.vDate() : d.vDateTime();
        EXPECT_GE(v, before - 1e-9);
        // The value lies between the two Now readings, which shows the button sets the current
        // time and not the start of the day.
        EXPECT_LE(v, Tmytime::Now() + 1e-9);   // the current date and time, not midnight
    }
}

TEST_F(MultiEdit, SideButtonsCallTheHooks)
{
    QString caption;
    int args[3] = {};
    // The hook gets a caption, the bounds and the current value, and its return value becomes the
    // new value. With no limits set, the bounds it receives are 0 and 90000.
    MultiEditIntCalcHook = [&](const QString& c, int mn, int mx, int v) {
        caption = c; args[0] = mn; args[1] = mx; args[2] = v;
        return 42;
    };
    TMultiEdit i;
    i.setMeMode(meInteger);
    i.setVInt(7);
    i.button()->click();
    EXPECT_EQ(caption, "Kalkulator");
    EXPECT_EQ(args[0], 0);
    EXPECT_EQ(args[1], 90000);
    EXPECT_EQ(args[2], 7);
    EXPECT_EQ(i.vInt(), 42);

    double start = -1;
    MultiEditDateHook = [&](const QString& c, double s) { caption = c; start = s; return 45000.0; };
    TMultiEdit d;
    d.setMeMode(meDate);
    d.button()->click();
    EXPECT_EQ(caption, "Podaj datę");
    // The date hook starts from today when the box holds no date, and the date it returns becomes
    // the value.
    EXPECT_EQ(start, std::floor(Tmytime::Now()));   // today when the box holds no date
    EXPECT_EQ(d.vDate(), 45000.0);

    // With MeButtonD off the date button opens nothing but still tells the form.
    start = -1;
    TMultiEdit n;
    n.setMeMode(meDate);
    // With MeButtonD off, no hook runs and the value stays 0, yet OnButtonClick is still emitted
    // once.
    n.MeButtonD = false;
    QSignalSpy clicked(&n, &TMultiEdit::OnButtonClick);
    n.button()->click();
    EXPECT_EQ(start, -1);
    EXPECT_EQ(n.vDate(), 0);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(MultiEdit, ListChoiceSetsIdd)
{
    TMultiEdit me;
    me.show();
    // The list is given before the mode is switched to meStringList, which makes the edit
    // read-only.
    me.setVList({"pierwszy", "drugi", "trzeci"});
    me.setMeMode(meStringList);
    EXPECT_TRUE(me.edit()->isReadOnly());
    me.button()->click();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    // Automatic hot keys: the first letter no earlier entry took.
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"&pierwszy", "&drugi", "&trzeci"}));
    QTest::keyClick(menu, Qt::Key_T);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(me.idd, 2);
    EXPECT_EQ(me.edit()->text(), "trzeci");

    // SetIDSList selects an entry by its index and shows that entry's text.
    me.SetIDSList(0);
    EXPECT_EQ(me.idd, 0);
    EXPECT_EQ(me.edit()->text(), "pierwszy");
}

TEST_F(MultiEdit, LayoutFollowsWidthAndButton)
{
    TMultiEdit me;
    me.show();
    // The height stays at 20 whatever the resize asks for, and the 20-pixel button sits at the
    // right edge. Hiding the button lets the edit take most of the full width.
    EXPECT_EQ(me.height(), 20);
    me.resize(300, 40);
    EXPECT_EQ(me.height(), 20);
    EXPECT_EQ(me.button()->geometry(), QRect(280, 0, 20, 20));
    EXPECT_EQ(me.edit()->geometry(), QRect(4, 3, 276, 15));   // frame 280 wide
    me.setMeButton(false);
    EXPECT_EQ(me.edit()->width(), 295);                       // frame 299 wide
}

} // namespace

#include "lrv_api/lrv_exports.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <cstring>

namespace {

// The program and the library each carry their own panel hooks: filling the
// program's leaves the library's number entry without a calculator.
TEST_F(MultiEdit, LibraryCopyKeepsItsHooksEmpty)
{
    int calls = 0;
    // The counter shows which panel's button reached the program's hook.
    MultiEditIntCalcHook = [&](const QString&, int, int, int) { ++calls; return 42; };

    TMultiEdit own;
    own.setMeMode(meInteger);
    own.button()->click();
    EXPECT_EQ(own.vInt(), 42);
    EXPECT_EQ(calls, 1);

    QString shownAfterClick;
    // The answer runs when the next modal dialog opens. It finds the library's panel by name,
    // clicks its side button, records the text and closes the dialog so QDLLdialogGetNum can
    // return.
    testsupport::answerNextModal([&](QWidget* w) {
        auto* panel = w->findChild<QFrame*>("MultiEdit1");
        ASSERT_NE(panel, nullptr);
        auto* edit = panel->findChild<QLineEdit*>();
        auto* side = panel->findChild<QAbstractButton*>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(side, nullptr);
        side->click();
        shownAfterClick = edit->text();
        w->close();
    });
    TDLL_Params p;
    // Zeroing the structure first leaves every field the test does not set at zero or null.
    std::memset(&p, 0, sizeof p);
    p.s[0] = "Liczba";
    p.s[1] = "Podaj";
    p.i[0] = 7;
    p.i[2] = 100;
    TDLL_NumResult r{};
    QDLLdialogGetNum(&r, p);
    // No answer left waiting shows the dialog did open and the callback ran.
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
    // The library's button took the path with no hook and reset the value to 0, while the
    // program's hook count stayed at 1.
    EXPECT_EQ(shownAfterClick, "0");
    EXPECT_EQ(calls, 1);
}

} // namespace
