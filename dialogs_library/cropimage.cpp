/*
 * Shows a picture in a control with four draggable lines and cuts out the part between them. The
 * namespace crop holds the geometry as functions of the thumbnail's place (thumbRect) and the four
 * line distances (Lines). TCropImage keeps the picture, its thumbnail, the thumbnail's place, the
 * scale and the lines. relayout recomputes all of these whenever the picture, border or size
 * changes. A move without a drag hit-tests the lines and sets the cursor; a left press over lines
 * starts a drag; release straightens crossed lines and emits clicked. GetRegion maps the lines
 * back to picture pixels through the scale.
 */
#include "dialogs_library/cropimage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <qdrawutil.h>

#include <cmath>
#include <utility>

namespace crop {

// Example: a 400x200 picture in a 210x110 control with a border of 5 gives the area (5,5,200,100).
// The picture is too big, so it is scaled to 200x100 and placed at (5,5). A 100x50 picture stays
// 100x50 and is centred at (55,30).
QRect thumbRect(const QSize& picture, const QSize& control, bool border, int borderWidth)
{
    if (picture.isEmpty())
        return QRect();
    const int b = border ? borderWidth : 0;
    // qMax keeps the area from going negative when the border is wider than half the control.
    const QRect area(b, b, qMax(0, control.width() - 2 * b), qMax(0, control.height() - 2 * b));
    QSize size = picture;
    if (size.width() > area.width() || size.height() > area.height())
        size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

// Both ratios are nearly equal because thumbRect keeps proportions, but their rounding differs;
// averaging them smooths that. For example, 400x200 shown as 200x100 gives 0.5, and a picture that
// fits unscaled gives 1.
double scale(const QSize& picture, const QSize& thumb)
{
    if (picture.isEmpty())
        return 0;
    return (double(thumb.width()) / picture.width() + double(thumb.height()) / picture.height()) / 2;
}

// For example, a tool width of 3 sets every distance to 6, so the thicker pen still sits inside
// the thumbnail.
Lines newPictureLines(int toolWidth)
{
    const int d = 2 * toolWidth;
    return {d, d, d, d};
}

// For example, a 200x100 control gives x=80 and y=40, so the vertical lines sit at 80 and 120 and
// the horizontal ones at 40 and 60.
Lines emptyLines(const QSize& control)
{
    const int x = int(std::lround(control.width() * 0.4));
    const int y = int(std::lround(control.height() * 0.4));
    return {x, y, x, y};
}

// A scale of 0 means there was or is no picture; the distances then stay as they are, which also
// avoids dividing by 0. For example, going from 0.5 to 0.25 turns a left distance of 40 into 20.
Lines rescaled(const Lines& l, double oldScale, double newScale)
{
    if (oldScale <= 0 || newScale <= 0)
        return l;
    const double k = newScale / oldScale;
    const auto s = [k](int v) { return int(std::lround(v * k)); };
    return {s(l.left), s(l.top), s(l.right), s(l.bottom)};
}

// The right and bottom distances are measured inward from the far edges. With a thumbnail at x=10,
// 200 wide and right=30, the right line is at x=180.
int leftX(const QRect& thumb, const Lines& l) { return thumb.x() + l.left; }
int rightX(const QRect& thumb, const Lines& l) { return thumb.x() + thumb.width() - l.right; }
int topY(const QRect& thumb, const Lines& l) { return thumb.y() + l.top; }
int bottomY(const QRect& thumb, const Lines& l) { return thumb.y() + thumb.height() - l.bottom; }

// Several bits can be set at once: near a corner this gives LeftLine|TopLine = 5. When two
// parallel lines are less than 8 pixels apart, both of them can be hit.
int hitTest(const QPoint& p, const QRect& thumb, const Lines& l)
{
    int bits = 0;
    if (std::abs(p.x() - leftX(thumb, l)) < 4)
        bits |= LeftLine;
    if (std::abs(p.x() - rightX(thumb, l)) < 4)
        bits |= RightLine;
    if (std::abs(p.y() - topY(thumb, l)) < 4)
        bits |= TopLine;
    if (std::abs(p.y() - bottomY(thumb, l)) < 4)
        bits |= BottomLine;
    return bits;
}

// The left+top and right+bottom corners take the "\" diagonal cursor; every other mix of a
// vertical and a horizontal line takes "/".
Qt::CursorShape cursorFor(int bits)
{
    const bool vertical = bits & (LeftLine | RightLine);
    const bool horizontal = bits & (TopLine | BottomLine);
    if (vertical && horizontal) {
        const bool mainDiagonal = ((bits & LeftLine) && (bits & TopLine)) || ((bits & RightLine) && (bits & BottomLine));
        return mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (vertical)
        return Qt::SizeHorCursor;
    if (horizontal)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

// Only the lines marked in bits follow the point. The result may be negative or leave the lines
// crossed while the drag lasts; released puts that right.
Lines dragTo(const Lines& l, int bits, const QPoint& p, const QRect& thumb)
{
    Lines out = l;
    if (bits & LeftLine)
        out.left = p.x() - thumb.x();
    if (bits & RightLine)
        out.right = thumb.x() + thumb.width() - p.x();
    if (bits & TopLine)
        out.top = p.y() - thumb.y();
    if (bits & BottomLine)
        out.bottom = thumb.y() + thumb.height() - p.y();
    return out;
}

// Example: a thumbnail 200 wide with left=150 and right=100 puts the left line at 150 and the
// right one at 100. After the swap, left=100 and right=50, so the lines sit at 100 and 150.
Lines released(const Lines& l, const QRect& thumb)
{
    Lines out = l;
    // Crossed lines trade places, so the cut is never negative.
    if (leftX(thumb, l) > rightX(thumb, l)) {
        out.left = thumb.width() - l.right;
        out.right = thumb.width() - l.left;
    }
    if (topY(thumb, l) > bottomY(thumb, l)) {
        out.top = thumb.height() - l.bottom;
        out.bottom = thumb.height() - l.top;
    }
    for (int* v : {&out.left, &out.top, &out.right, &out.bottom})
        *v = qMax(0, *v);
    return out;
}

// The thumbnail distances are divided by the scale. x2-1 and y2-1 are used because QRect's corner
// form includes its bottom-right pixel. Example: scale 0.5, thumbnail 200 wide, left=10 and
// right=20 give x from 20 to 359, a width of 340. The intersection keeps the result inside the
// picture.
QRect sourceRect(const Lines& l, const QRect& thumb, double scale, const QSize& picture)
{
    if (scale <= 0 || picture.isEmpty())
        return QRect();
    const auto r = [scale](double v) { return int(std::lround(v / scale)); };
    const int x1 = r(l.left);
    const int y1 = r(l.top);
    const int x2 = r(thumb.width() - l.right);
    const int y2 = r(thumb.height() - l.bottom);
    const QRect rect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    return rect.intersected(QRect(QPoint(0, 0), picture));
}

} // namespace crop

// Mouse tracking makes mouseMoveEvent fire without a button held, which the hover cursor needs.
TCropImage::TCropImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CropImage1"));
    setMinimumSize(50, 50);
    setMouseTracking(true);
    FToolRect = crop::emptyLines(size());
}

// The size includes the border on both sides and is at least 50 in each direction, matching the
// minimum size. relayout(true) comes last so the new picture always starts with newPictureLines.
void TCropImage::setPicture(const QImage& picture)
{
    FPicture = picture;
    if (autoSize_ && !picture.isNull()) {
        const int b = FBorder ? 2 * FBorderWidth : 0;
        resize(qMax(50, picture.width() + b), qMax(50, picture.height() + b));
    }
    relayout(true);
}

// Always throws, which matches the [[noreturn]] declaration.
void TCropImage::setPicture(const QPicture&)
{
    throw std::invalid_argument("This component does not support vector graphic.");
}

void TCropImage::setBorder(bool on)
{
    FBorder = on;
    relayout(false);
}

void TCropImage::setBorderWidth(int w)
{
    // On a value outside 3..10 the exception leaves the current width and layout unchanged.
    if (w < 3 || w > 10)
        throw std::invalid_argument("Border width should have value between three and ten.");
    FBorderWidth = w;
    relayout(false);
}

void TCropImage::setToolColor(const QColor& c)
{
    FToolColor = c;
    update();
}

void TCropImage::setToolWidth(int w)
{
    // Only the widths 1, 3 and 5 are accepted.
    if (w != 1 && w != 3 && w != 5)
        throw std::invalid_argument("Crop tool width must have odd value between one and five.");
    FToolWidth = w;
    update();
}

// Turning the option on runs setPicture again, which resizes the control and also resets the lines
// to their new-picture places.
void TCropImage::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on && !FPicture.isNull())
        setPicture(FPicture);
}

void TCropImage::setToolRect(const crop::Lines& l)
{
    FToolRect = l;
    update();
}

// The old scale is read first so rescaled can keep the lines on the same picture pixels after a
// resize. The thumbnail is scaled with IgnoreAspectRatio because thumbRect has already kept the
// proportions. Without a picture the lines take emptyLines; with a new one, newPictureLines;
// otherwise the current lines are rescaled.
void TCropImage::relayout(bool newPicture)
{
    const double old = FScale;
    FThumbRect = crop::thumbRect(FPicture.size(), size(), FBorder, FBorderWidth);
    FScale = crop::scale(FPicture.size(), FThumbRect.size());
    FThumbBmp = FPicture.isNull() ? QImage()
                                  : FPicture.scaled(FThumbRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (FPicture.isNull())
        FToolRect = crop::emptyLines(size());
    else if (newPicture)
        FToolRect = crop::newPictureLines(FToolWidth);
    else
        FToolRect = crop::rescaled(FToolRect, old, FScale);
    update();
}

// Gives a null image without a picture (scale 0) or when the lines enclose no pixels.
QImage TCropImage::GetRegion() const
{
    const QRect r = crop::sourceRect(FToolRect, FThumbRect, FScale, FPicture.size());
    if (r.width() <= 0 || r.height() <= 0)
        return QImage();
    return FPicture.copy(r);
}

// The border is drawn as a sunken panel with a raised one 2 pixels inside it. The lines run across
// the whole control, not only the thumbnail.
void TCropImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    if (FBorder) {
        qDrawShadePanel(&p, rect(), palette(), true, 1);
        qDrawShadePanel(&p, rect().adjusted(2, 2, -2, -2), palette(), false, 1);
    }
    if (!FThumbBmp.isNull())
        p.drawImage(FThumbRect.topLeft(), FThumbBmp);
    QPen pen(FToolColor, FToolWidth);
    p.setPen(pen);
    // Without a picture, the lines are measured from the whole control, the same frame emptyLines
    // uses.
    const QRect t = FThumbRect.isNull() ? QRect(QPoint(0, 0), size()) : FThumbRect;
    for (int x : {crop::leftX(t, FToolRect), crop::rightX(t, FToolRect)})
        p.drawLine(x, 0, x, height());
    for (int y : {crop::topY(t, FToolRect), crop::bottomY(t, FToolRect)})
        p.drawLine(0, y, width(), y);
}

void TCropImage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    relayout(false);
}

// A drag starts only while a picture is shown (FScale > 0) and only on the lines the last move
// hit-tested.
void TCropImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    MouseIsDown = true;
    MarkX = e->position().toPoint().x();
    MarkY = e->position().toPoint().y();
    if (FScale > 0)
        MouseIsDraging = MouseIsOver;
}

// During a drag there is no hit-test, so the cursor keeps the shape it had at the press. NoFlicker
// chooses repaint, which paints at once, over update, which is queued.
void TCropImage::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (MouseIsDraging != 0) {
        FToolRect = crop::dragTo(FToolRect, MouseIsDraging, pos, FThumbRect);
        if (FNoFlicker)
            repaint();
        else
            update();
        return;
    }
    MouseIsOver = FThumbRect.isNull() ? 0 : crop::hitTest(pos, FThumbRect, FToolRect);
    setCursor(crop::cursorFor(MouseIsOver));
}

// clicked is emitted after every left press and release, whether or not it was a drag.
void TCropImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const bool wasDown = MouseIsDown;
    MouseIsDown = false;
    if (MouseIsDraging != 0) {
        FToolRect = crop::released(FToolRect, FThumbRect);
        MouseIsDraging = 0;
        update();
    }
    if (wasDown)
        emit clicked();
}
