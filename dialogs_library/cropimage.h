#pragma once
// TCropImage: a picture shown whole (shrunk to fit, never enlarged, centred)
// with four lines, two vertical and two horizontal, that the user drags to
// mark the part of the picture to keep; GetRegion gives that part at the
// picture's own resolution. The geometry lives in the functions of namespace
// crop, which the widget calls.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <stdexcept>

class QPicture;

namespace crop {

// Distances of the four lines from the left, top, right and bottom edges of the thumbnail.
struct Lines {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Lines&) const = default;
};

// Bits of the lines under the pointer.
enum : int { LeftLine = 1, RightLine = 2, TopLine = 4, BottomLine = 8 };

// Where the picture lies in a control of size control: whole, shrunk to fit
// (proportions kept, never enlarged), centred; with border the area shrinks
// by borderWidth on each side. Empty without a picture.
QRect thumbRect(const QSize& picture, const QSize& control, bool border, int borderWidth);
// The mean of the width and height ratios of thumbnail to picture; 0 without a picture.
double scale(const QSize& picture, const QSize& thumb);
// A new picture: each line 2 x toolWidth inside its edge.
Lines newPictureLines(int toolWidth);
// No picture: each distance 0.4 of the control's width or height.
Lines emptyLines(const QSize& control);
// A resize: the distances scaled by newScale / oldScale.
Lines rescaled(const Lines& l, double oldScale, double newScale);
// The lines' places in the control: x of the left and right lines, y of the top and bottom ones.
int leftX(const QRect& thumb, const Lines& l);
int rightX(const QRect& thumb, const Lines& l);
int topY(const QRect& thumb, const Lines& l);
int bottomY(const QRect& thumb, const Lines& l);
// The lines less than 4 pixels from the point.
int hitTest(const QPoint& p, const QRect& thumb, const Lines& l);
Qt::CursorShape cursorFor(int bits);
// The marked lines moved to the point.
Lines dragTo(const Lines& l, int bits, const QPoint& p, const QRect& thumb);
// A release: crossed pairs swapped, negative distances 0.
Lines released(const Lines& l, const QRect& thumb);
// The part of the picture between the lines, in picture pixels, kept inside the picture.
QRect sourceRect(const Lines& l, const QRect& thumb, double scale, const QSize& picture);

} // namespace crop

class TCropImage : public QWidget {
    Q_OBJECT
public:
    explicit TCropImage(QWidget* parent = nullptr);

    // --- Published ---------------------------------------------------------------
    const QImage& Picture() const { return FPicture; }
    void setPicture(const QImage& picture);
    // A vector picture is refused.
    [[noreturn]] void setPicture(const QPicture& picture);
    bool Border() const { return FBorder; }
    void setBorder(bool on);
    int BorderWidth() const { return FBorderWidth; }
    void setBorderWidth(int w);   // 3..10
    QColor ToolColor() const { return FToolColor; }
    void setToolColor(const QColor& c);
    int ToolWidth() const { return FToolWidth; }
    void setToolWidth(int w);     // 1, 3 or 5
    bool NoFlicker() const { return FNoFlicker; }
    void setNoFlicker(bool on) { FNoFlicker = on; }
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    // The part between the lines; a null image without a picture or for a cut of width or height 0.
    QImage GetRegion() const;
    crop::Lines ToolRect() const { return FToolRect; }
    void setToolRect(const crop::Lines& l);
    QRect ThumbRect() const { return FThumbRect; }
    double Scale() const { return FScale; }

    QImage FPicture;
    QImage FThumbBmp;
    QRect FThumbRect;
    crop::Lines FToolRect;
    double FScale = 0;
    bool FBorder = false;
    int FBorderWidth = 3;
    QColor FToolColor = Qt::red;
    int FToolWidth = 1;
    bool FNoFlicker = false;
    int MouseIsOver = 0;
    bool MouseIsDown = false;
    int MouseIsDraging = 0;
    int MarkX = 0;
    int MarkY = 0;

signals:
    // A click on the control (press and release).
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void relayout(bool newPicture);
    bool autoSize_ = false;
};
