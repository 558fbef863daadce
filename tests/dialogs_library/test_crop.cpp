// The crop control's geometry and its region, without a mouse: the pure
// functions the widget calls, and the widget over a known picture.
#include "dialogs_library/cropimage.h"

#include <QApplication>
#include <QPainter>
#include <QPicture>
#include <QTest>
#include <gtest/gtest.h>

using crop::Lines;

namespace {

// The picture is scaled to fit inside the control minus any border, centred, and never enlarged.
// For example, 400x200 in 200x200 gives scale min(200/400, 200/200)=0.5, so 200x100 placed at
// y=(200-100)/2=50. With a border of 10 on 100x100 the inner 80x80 gives 0.8. No picture gives a
// null rectangle and scale 0.
TEST(CropGeometry, PictureFitsWholeCentredNeverEnlarged)
{
    struct Case {
        const char* name;
        QSize picture, control;
        bool border;
        int borderWidth;
        QRect thumb;
        double scale;
    };
    const Case cases[] = {
        {"wide, shrunk", {400, 200}, {200, 200}, false, 3, {0, 50, 200, 100}, 0.5},
        {"tall, shrunk", {100, 400}, {200, 200}, false, 3, {75, 0, 50, 200}, 0.5},
        {"small, kept", {50, 40}, {200, 100}, false, 3, {75, 30, 50, 40}, 1.0},
        {"border", {400, 200}, {206, 206}, true, 3, {3, 53, 200, 100}, 0.5},
        {"border 10", {100, 100}, {100, 100}, true, 10, {10, 10, 80, 80}, 0.8},
        {"no picture", {0, 0}, {200, 200}, false, 3, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect t = crop::thumbRect(c.picture, c.control, c.border, c.borderWidth);
        EXPECT_EQ(t, c.thumb);
        // The scale is taken from the picture size and the thumbnail size, not from the control.
        EXPECT_DOUBLE_EQ(crop::scale(c.picture, t.size()), c.scale);
    }
}

TEST(CropGeometry, LinesHitTestAndCursors)
{
    const QRect thumb(0, 50, 200, 100);
    // The lines are insets from the thumbnail's edges: left and top are measured from its left and
    // top, right and bottom from its right and bottom.
    const Lines l{10, 10, 20, 20};   // x 10 and 180, y 60 and 130
    struct Case {
        QPoint p;
        int bits;
        Qt::CursorShape cursor;
    };
    // A point close enough to two lines sets both bits. Top-left and bottom-right corners get
    // SizeFDiagCursor, the other two corners SizeBDiagCursor.
    const Case cases[] = {
        {{12, 100}, crop::LeftLine, Qt::SizeHorCursor},
        {{177, 100}, crop::RightLine, Qt::SizeHorCursor},
        {{100, 63}, crop::TopLine, Qt::SizeVerCursor},
        {{100, 130}, crop::BottomLine, Qt::SizeVerCursor},
        {{10, 60}, crop::LeftLine | crop::TopLine, Qt::SizeFDiagCursor},
        {{180, 130}, crop::RightLine | crop::BottomLine, Qt::SizeFDiagCursor},
        {{180, 60}, crop::RightLine | crop::TopLine, Qt::SizeBDiagCursor},
        {{10, 130}, crop::LeftLine | crop::BottomLine, Qt::SizeBDiagCursor},
        {{14, 100}, 0, Qt::ArrowCursor},   // 4 pixels away is outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(crop::hitTest(c.p, thumb, l), c.bits);
        EXPECT_EQ(crop::cursorFor(c.bits), c.cursor);
    }
}

TEST(CropGeometry, ReleaseSwapsCrossedLinesAndDropsNegatives)
{
    const QRect thumb(0, 50, 200, 100);
    const Lines start{6, 6, 6, 6};
    struct Case {
        const char* name;
        int bits;
        QPoint to;
        Lines dragged, released;
    };
    // dragTo turns the pointer position into an inset. Dragging left to x 197 gives 197, which
    // crosses the right line at 194, so release swaps them: left 194 and right 200-197=3. Dragging
    // bottom to y 52 gives 150-52=98; release makes top 52-50=2 and bottom the old top line's
    // inset, 150-56=94. Negative insets become 0.
    const Case cases[] = {
        {"left inside", crop::LeftLine, {50, 0}, {50, 6, 6, 6}, {50, 6, 6, 6}},
        {"left past right", crop::LeftLine, {197, 0}, {197, 6, 6, 6}, {194, 6, 3, 6}},
        {"bottom past top", crop::BottomLine, {0, 52}, {6, 6, 6, 98}, {6, 2, 6, 94}},
        {"left out of the picture", crop::LeftLine, {-10, 0}, {-10, 6, 6, 6}, {0, 6, 6, 6}},
        {"corner", crop::RightLine | crop::TopLine, {150, 70}, {6, 20, 50, 6}, {6, 20, 50, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines d = crop::dragTo(start, c.bits, c.to, thumb);
        EXPECT_EQ(d, c.dragged);
        EXPECT_EQ(crop::released(d, thumb), c.released);
    }
}

TEST(CropGeometry, NewPictureEmptyControlAndResize)
{
    // New-picture insets are twice the tool width. An empty control uses 0.4 of each dimension
    // (200 gives 80, 100 gives 40). rescaled multiplies by new/old scale (1.0/0.5 doubles), and an
    // old scale of 0 leaves the lines as they are.
    EXPECT_EQ(crop::newPictureLines(3), (Lines{6, 6, 6, 6}));
    EXPECT_EQ(crop::newPictureLines(1), (Lines{2, 2, 2, 2}));
    EXPECT_EQ(crop::emptyLines({200, 100}), (Lines{80, 40, 80, 40}));
    EXPECT_EQ(crop::rescaled({10, 20, 30, 40}, 0.5, 1.0), (Lines{20, 40, 60, 80}));
    EXPECT_EQ(crop::rescaled({10, 20, 30, 40}, 0, 1.0), (Lines{10, 20, 30, 40}));
}

// Left half red, right half blue, a green bottom-right quarter.
QImage knownPicture()
{
    // The distinct colours let each corner of a cut region identify which part of the picture it
    // came from.
    QImage img(400, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 200, 200, Qt::red);
    p.fillRect(200, 0, 200, 200, Qt::blue);
    p.fillRect(200, 100, 200, 100, Qt::green);
    return img;
}

TEST(CropImage, RegionIsThePictureBetweenTheLines)
{
    TCropImage c;
    c.resize(200, 200);
    // A 400x200 picture in a 200x200 control gives scale 0.5. The default insets of 2 are
    // newPictureLines for the default tool width 1.
    c.setPicture(knownPicture());
    EXPECT_DOUBLE_EQ(c.Scale(), 0.5);
    EXPECT_EQ(c.ThumbRect(), QRect(0, 50, 200, 100));
    EXPECT_EQ(c.ToolRect(), (Lines{2, 2, 2, 2}));

    // At scale 0.5, insets 50 and 25 map to picture x 100..300 and y 50..150: a 200x100 region
    // whose corners fall in red, blue and green.
    c.setToolRect({50, 25, 50, 25});
    const QImage r = c.GetRegion();
    ASSERT_EQ(r.size(), QSize(200, 100));
    EXPECT_EQ(r.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(r.pixelColor(195, 5), QColor(Qt::blue));
    EXPECT_EQ(r.pixelColor(195, 95), QColor(Qt::green));

    // Lines outside the picture cut no more than the picture.
    c.setToolRect({-20, -20, -20, -20});
    EXPECT_EQ(c.GetRegion().size(), QSize(400, 200));

    // A cut of width 0 is none.
    c.setToolRect({100, 10, 100, 10});
    EXPECT_TRUE(c.GetRegion().isNull());

    // Removing the picture resets the lines to emptyLines of the 200x200 control, which is 80 on
    // each side.
    c.setPicture(QImage());
    EXPECT_DOUBLE_EQ(c.Scale(), 0);
    EXPECT_TRUE(c.GetRegion().isNull());
    EXPECT_EQ(c.ToolRect(), (Lines{80, 80, 80, 80}));
}

TEST(CropImage, ResizeScalesTheLinesAndKeepsTheMinimum)
{
    TCropImage c;
    c.resize(200, 200);
    c.show();
    c.setPicture(knownPicture());
    c.setToolRect({20, 10, 30, 40});
    // Growing the control to 400x400 lets the picture show at scale 1.0, so the insets double
    // (1.0/0.5).
    c.resize(400, 400);
    EXPECT_DOUBLE_EQ(c.Scale(), 1.0);
    EXPECT_EQ(c.ToolRect(), (Lines{40, 20, 60, 80}));
    EXPECT_EQ(c.minimumSize(), QSize(50, 50));
}

TEST(CropImage, DefaultsAndRefusedSettings)
{
    TCropImage c;
    EXPECT_FALSE(c.Border());
    EXPECT_EQ(c.BorderWidth(), 3);
    EXPECT_EQ(c.ToolColor(), QColor(Qt::red));
    EXPECT_EQ(c.ToolWidth(), 1);
    EXPECT_FALSE(c.NoFlicker());

    // Returns the invalid_argument text, or "none" when nothing was thrown.
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("none");
    };
    EXPECT_EQ(message([&] { c.setBorderWidth(2); }), "Border width should have value between three and ten.");
    EXPECT_EQ(message([&] { c.setBorderWidth(11); }), "Border width should have value between three and ten.");
    EXPECT_EQ(message([&] { c.setBorderWidth(10); }), "none");
    for (int w : {0, 2, 4, 7})
        EXPECT_EQ(message([&] { c.setToolWidth(w); }), "Crop tool width must have odd value between one and five.");
    EXPECT_EQ(message([&] { c.setToolWidth(5); }), "none");
    QPicture vector;
    EXPECT_EQ(message([&] { c.setPicture(vector); }), "This component does not support vector graphic.");
    // The refused settings left the last accepted values, 10 and 5, in place.
    EXPECT_EQ(c.BorderWidth(), 10);
    EXPECT_EQ(c.ToolWidth(), 5);
}

TEST(CropImage, MouseDragsTheMarkedLineAndReleaseSwapsIt)
{
    TCropImage c;
    c.resize(200, 200);
    c.show();
    c.setPicture(knownPicture());   // thumbnail (0, 50, 200, 100), lines 2 inside
    int clicks = 0;
    QObject::connect(&c, &TCropImage::clicked, [&] { ++clicks; });

    // At x 3 the pointer is close to the left line at x 2, so the left line is marked and the
    // horizontal resize cursor shown.
    QTest::mouseMove(&c, QPoint(3, 100));
    EXPECT_EQ(c.MouseIsOver, crop::LeftLine);
    EXPECT_EQ(c.cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(3, 100));
    EXPECT_EQ(c.MouseIsDraging, crop::LeftLine);
    QTest::mouseMove(&c, QPoint(199, 100));
    EXPECT_EQ(c.ToolRect().left, 199);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(199, 100));
    // The left inset 199 crossed the right line at x 198, so release swaps them: left 198 and
    // right 200-199=1. The drag state is cleared, and clicked is emitted once.
    EXPECT_EQ(c.ToolRect(), (Lines{198, 2, 1, 2}));
    EXPECT_EQ(c.MouseIsDraging, 0);
    EXPECT_EQ(clicks, 1);
}

} // namespace
