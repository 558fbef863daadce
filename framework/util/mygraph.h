#pragma once
// Picture helpers (Vsys->myGraph).
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

class QLabel;

class TmyGraph {
public:
    // Shows a thumbnail of the picture on the label: reduced, keeping its
    // width-to-height ratio, to fit the label, centred on a bg background.
    void miniaturka(const QImage& Zjpg, QLabel* DoImage, const QColor& bg) const;
    // Where the thumbnail goes inside a control of the given size.
    static QRect ThumbnailRect(const QSize& picture, const QSize& control);
};
