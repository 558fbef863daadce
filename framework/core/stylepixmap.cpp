#include "framework/core/stylepixmap.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>

namespace stylepixmap {

namespace {

// The style's own files of a picture: the name before "-<size>.png" and the
// largest of the sizes its icon is built from (16, 32, 128 up to it).
struct Files {
    QStyle::StandardPixmap sp;
    const char* stem;
    int largest;
};
constexpr Files kFiles[] = {
    {QStyle::SP_DialogCancelButton, "standardbutton-cancel", 128},
    {QStyle::SP_DialogApplyButton, "standardbutton-apply", 128},
    {QStyle::SP_ComputerIcon, "computer", 16},
    {QStyle::SP_DriveHDIcon, "harddrive", 16},
};

const Files* filesOf(QStyle::StandardPixmap sp)
{
    for (const Files& f : kFiles)
        if (f.sp == sp)
            return &f;
    return nullptr;
}

// The icon's choice: the smallest size that covers extent, else the largest.
int sizeFor(const Files& f, int extent)
{
    for (int s : {16, 32, 128})
        if (s >= extent || s == f.largest)
            return s;
    return f.largest;
}

} // namespace

QPixmap standard(QStyle::StandardPixmap sp, int extent)
{
    QStyle* style = QApplication::style();
    const Files* files = filesOf(sp);
    // An icon theme, another style or a scaled screen may give other pixels: the style decides.
    if (!files || !style || style->name() != QLatin1String("fusion") || !QIcon::themeName().isEmpty()
        || qApp->devicePixelRatio() != 1.0)
        return style ? style->standardIcon(sp).pixmap(extent, extent) : QPixmap();
    const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                             .arg(QLatin1String(files->stem))
                             .arg(sizeFor(*files, extent));
    // Named as PNG and not guessed: the built-in decoder reads it, no plug-in is asked.
    QImageReader reader(file, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return style->standardIcon(sp).pixmap(extent, extent);
    QPixmap pm = QPixmap::fromImage(image);
    QSize shown = pm.size();
    if (shown.width() > extent || shown.height() > extent)
        shown.scale(extent, extent, Qt::KeepAspectRatio);
    if (pm.size() != shown)
        pm = pm.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pm;
}

} // namespace stylepixmap
