#pragma once
// A standard picture of the application's style at one size, the same pixels
// as QStyle::standardIcon(sp).pixmap(extent, extent), without decoding the
// icon's other sizes or loading every image-format plug-in to read it.
#include <QPixmap>
#include <QStyle>

namespace stylepixmap {

QPixmap standard(QStyle::StandardPixmap sp, int extent);

} // namespace stylepixmap
