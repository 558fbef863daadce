/*
 * Fits a picture into a label as a thumbnail. ThumbnailRect computes the scaled, centred target
 * rectangle, and miniaturka paints the picture into it over a filled background.
 */
#include "framework/util/mygraph.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

QRect TmyGraph::ThumbnailRect(const QSize& picture, const QSize& control)
{
    double w = picture.width();
    double h = picture.height();
    // Scales down only, never up: first to the control's width, then, if still too tall, to its
    // height, keeping the ratio. Example: 400x200 into 100x100 gives a 100x50 rectangle at (0,25).
    if (w > control.width() && w > 0) {
        h = h * control.width() / w;
        w = control.width();
    }
    if (h > control.height() && h > 0) {
        w = w * control.height() / h;
        h = control.height();
    }
    const int iw = int(std::lround(w));
    const int ih = int(std::lround(h));
    return QRect((control.width() - iw) / 2, (control.height() - ih) / 2, iw, ih);
}

void TmyGraph::miniaturka(const QImage& Zjpg, QLabel* DoImage, const QColor& bg) const
{
    // A label with no area gets nothing, so no pixmap of zero size is made.
    if (!DoImage || DoImage->width() <= 0 || DoImage->height() <= 0)
        return;
    QPixmap canvas(DoImage->size());
    canvas.fill(bg);
    if (!Zjpg.isNull()) {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(ThumbnailRect(Zjpg.size(), DoImage->size()), Zjpg);
    }
    DoImage->setPixmap(canvas);
}
