// The filter bar: its layout, its two states and the order of the clear
// button's reset and the form's handler.
#include "framework/dataui/htmlabel.h"
#include "framework/dataui/multifiltr.h"
#include "framework/dataui/xibutton.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads the Window colour of the frame's palette. The tests tell the bar's states apart by it:
// white after construction and after a reset, and yellow after any set_filtr or ustaw_filtr call
// shown here, even one that leaves filtr_on false.
QColor frameFill(const TMultiFiltr& f) { return f.fshape->palette().color(QPalette::Window); }

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0xAA);

} // namespace

TEST(MultiFiltr, CreatedEmptyAndLaidOutByTheCaptionButtonsWidth)
{
    TMultiFiltr f;
    f.show();
    EXPECT_EQ(f.size(), QSize(200, 20));
    EXPECT_EQ(f.Fbutton1->text(), ".....");
    EXPECT_EQ(f.Fbutton1->geometry(), QRect(1, 0, 75, 20));
    EXPECT_EQ(f.Fbutton2->text(), "X");
    EXPECT_EQ(f.Fbutton2->toolTip(), "Usuń filtr");
    for (TXiButton* b : {f.Fbutton1, f.Fbutton2}) {
        EXPECT_EQ(b->ColorScheme(), csNeoDesert);
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(frameFill(f), kWhite);
    EXPECT_FALSE(f.filtr_on());
    EXPECT_EQ(f.idd, 0);

    // Each row is traced from the bar width and the caption width. The clear button sits at the
    // caption width, and the frame starts 16 further on and spans the rest less 17. A 300-wide bar
    // with a 100-wide caption puts the frame at 116, 183 wide (300 - 100 - 17).
    struct Case {
        int barWidth, captionWidth;
        int clearLeft, frameLeft, frameWidth;
    } cases[] = {
        {300, 100, 100, 116, 183},
        {200, 75, 75, 91, 108},
        {120, 40, 40, 56, 63},
    };
    for (const Case& c : cases) {
        // The height asked for here is 50, yet the bar stays 20 high, as the next check shows.
        f.resize(c.barWidth, 50);
        f.setFWidth(c.captionWidth);
        EXPECT_EQ(f.height(), 20);
        EXPECT_EQ(f.FWidth(), c.captionWidth);
        EXPECT_EQ(f.Fbutton1->width(), c.captionWidth);
        EXPECT_EQ(f.Fbutton2->x(), c.clearLeft);
        EXPECT_EQ(f.fshape->geometry(), QRect(c.frameLeft, 0, c.frameWidth, 20)) << c.barWidth;
        EXPECT_EQ(f.flabel1->pos(), QPoint(c.frameLeft + 3, 3));
    }
    // A resize alone lays the bar out again.
    f.setFWidth(100);
    f.resize(400, 20);
    EXPECT_EQ(f.fshape->width(), 400 - 100 - 17);
    f.setFCaption("FORMA");
    EXPECT_EQ(f.FCaption(), "FORMA");
    EXPECT_EQ(f.Fbutton1->text(), "FORMA");
}

TEST(MultiFiltr, StatesFollowTheValueTheFormPutsIn)
{
    TMultiFiltr f;
    // The steps run in order on one bar, so each row's expectations follow from the rows before
    // it. The second step only shows that an empty text with id 0 leaves the first step's filter
    // in place.
    struct Step {
        const char* name;
        std::function<void(TMultiFiltr&)> act;
        QString text;
        int idd;
        bool on;
        QColor fill;
        TColorScheme clear;
    } steps[] = {
        {"set", [](TMultiFiltr& m) { m.set_filtr("Forma &lt;A&gt;", 7); }, "Forma &lt;A&gt;", 7, true, kYellow, csNeoRose},
        {"empty text and id 0 keep a set filter", [](TMultiFiltr& m) { m.set_filtr("", 0); }, "Forma &lt;A&gt;", 7, true,
         kYellow, csNeoRose},
        {"reset", [](TMultiFiltr& m) { m.reset_filtr(); }, "", 0, false, kWhite, csNeoDesert},
        {"empty text with an id", [](TMultiFiltr& m) { m.set_filtr("", 5); }, "", 5, false, kYellow, csNeoRose},
        {"mode 1 takes an empty value", [](TMultiFiltr& m) { m.ustaw_filtr(1, "", 0); }, "", 0, false, kYellow, csNeoRose},
        {"mode 3 does nothing", [](TMultiFiltr& m) { m.ustaw_filtr(3, "Inna", 9); }, "", 0, false, kYellow, csNeoRose},
        {"mode 2", [](TMultiFiltr& m) { m.ustaw_filtr(2, "<b>Stała</b>", 4); }, "<b>Stała</b>", 4, true, kYellow, csNeoRose},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(f);
        EXPECT_EQ(f.filtr_txt(), s.text);
        EXPECT_EQ(f.idd, s.idd);
        EXPECT_EQ(f.filtr_on(), s.on);
        EXPECT_EQ(frameFill(f), s.fill);
        EXPECT_EQ(f.Fbutton2->ColorScheme(), s.clear);
    }
    // Mode 2 leaves a filter the user cannot change; SetEnable follows the panel.
    EXPECT_FALSE(f.Fbutton1->isEnabled());
    EXPECT_FALSE(f.Fbutton2->isEnabled());
    f.SetEnable();
    EXPECT_TRUE(f.Fbutton1->isEnabled());
    EXPECT_TRUE(f.Fbutton2->isEnabled());
    // The mini-HTML is shown as rich text.
    EXPECT_EQ(f.flabel1->textFormat(), Qt::RichText);
    EXPECT_TRUE(f.flabel1->text().contains("Stała"));
}

TEST(MultiFiltr, ClearButtonResetsBeforeTheFormsHandler)
{
    TMultiFiltr f;
    f.show();
    QObject* picked = nullptr;
    int seenIdd = -1;
    bool seenOn = true;
    QObject* cleared = nullptr;
    // The caption button's handler gets the bar itself as sender, not the button, and the click
    // does not touch idd.
    f.OnB1Click = [&picked](QObject* sender) { picked = sender; };
    // Records the bar's state while the handler runs. seenIdd starts at -1 and seenOn at true, so
    // the checks below fail both when the handler never runs and when it runs before the reset.
    f.OnB2Click = [&](QObject* sender) {
        cleared = sender;
        seenIdd = f.idd;
        seenOn = f.filtr_on();
    };
    QTest::mouseClick(f.Fbutton1, Qt::LeftButton);
    EXPECT_EQ(picked, &f);
    EXPECT_EQ(f.idd, 0);
    f.set_filtr("Wtryskarka", 12);
    QTest::mouseClick(f.Fbutton2, Qt::LeftButton);
    EXPECT_EQ(cleared, &f);
    // Seeing id 0 and filtr_on false inside the handler shows the reset came first.
    EXPECT_EQ(seenIdd, 0);
    EXPECT_FALSE(seenOn);
    EXPECT_EQ(frameFill(f), kWhite);
    EXPECT_EQ(f.Fbutton2->ColorScheme(), csNeoDesert);
}
