/*
 * Checks links and local paths, then hands them as absolute URLs to QDesktopServices.
 */
#include "platform/shell/shellopen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace shell {

bool openUrl(const QUrl& url)
{
    // A relative or scheme-less URL, such as "page.html", is refused instead of being resolved
    // against anything.
    if (!url.isValid() || url.scheme().isEmpty() || url.isRelative())
        return false;
    return QDesktopServices::openUrl(url);
}

bool openLocalFile(const QString& path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty())
        return false;
    const QFileInfo fi(p);
    if (!fi.exists())
        return false;
    return openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

} // namespace shell
