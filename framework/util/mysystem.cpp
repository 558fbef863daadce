/*
 * Implements helpers for the user and host names, screen geometry, menu hot keys, form placement,
 * and opening files or web addresses through the shell service. Geometry, menu and address work is
 * split into static functions that take plain values: TaskBarHeight, PlaceAtCursor, WebAddressUrl
 * and AutoHotKeys. The instance methods feed these from the current screen, cursor or menu.
 * AutoHotKeys recurses into submenus, each with its own set of used letters.
 */
#include "framework/util/mysystem.h"

#include "platform/shell/shellopen.h"
#include "platform/shell/specialfolders.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSysInfo>
#include <QWidget>

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString Tmysystem::GetNetUser() const
{
    QString name;
    // getpwuid_r writes the name strings into buf. If the call fails, for example because the
    // buffer is too small, the name falls back to the USER environment variable.
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_name)
        name = QString::fromLocal8Bit(result->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name.left(260);
}

QString Tmysystem::GetNetworkName() const
{
    QString name = QSysInfo::machineHostName().toLower();
    // Example: "MYHOST" becomes "Myhost".
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

int Tmysystem::TaskBarHeight(const QRect& screen, const QRect& workArea)
{
    // A work area that starts below the screen top means a panel at the top, and its height is the
    // gap. Example: screen top 0 and work area top 40 give 40.
    if (workArea.top() > screen.top())
        return workArea.top() - screen.top();
    // Only a top or bottom panel is measured; a panel at the side gives 0.
    if (workArea.bottom() < screen.bottom())
        return screen.bottom() - workArea.bottom();
    return 0;
}

int Tmysystem::GetTaskBarHeight() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? TaskBarHeight(s->geometry(), s->availableGeometry()) : 0;
}

double Tmysystem::procentf(double calosc, double czesc) const
{
    // Example: calosc 200 and czesc 50 give 25.
    return calosc == 0 ? 0.0 : czesc * 100.0 / calosc;
}

void Tmysystem::GoPopup(QMenu* pp) const
{
    if (!pp)
        return;
    // Hot keys are assigned before the menu is shown, so it opens with them in place.
    AutoHotKeys(pp);
    pp->popup(QCursor::pos());
}

namespace {

// Position of the character after the caption's accelerator "&", or -1.
int acceleratorAt(const QString& caption)
{
    // Scans pairs of characters. "&&" is skipped as a literal ampersand, and a lone "&" at the end
    // has no character after it, so it does not count. Example: "Save && &Quit" gives 9.
    for (int k = 0; k + 1 < caption.size(); ++k) {
        if (caption[k] != u'&')
            continue;
        if (caption[k + 1] == u'&') {
            ++k;
            continue;
        }
        return k + 1;
    }
    return -1;
}

} // namespace

void Tmysystem::AutoHotKeys(QMenu* pp)
{
    if (!pp)
        return;
    // The first pass gathers the letters already taken by explicit accelerators, so automatic ones
    // never clash with them.
    const QList<QAction*> actions = pp->actions();
    QString used;
    for (const QAction* a : actions) {
        const int at = acceleratorAt(a->text());
        if (at >= 0)
            used += a->text()[at].toUpper();
    }
    for (QAction* a : actions) {
        // Submenus are handled first, each with its own used letters, independent of this menu's.
        if (a->menu())
            AutoHotKeys(a->menu());
        QString caption = a->text();
        if (a->isSeparator() || caption.isEmpty() || acceleratorAt(caption) >= 0)
            continue;
        // Looks for the first letter or digit not yet used and inserts "&" before it. Example:
        // with "F" used, "File list" becomes "F&ile list".
        for (int k = 0; k < caption.size(); ++k) {
            if (caption[k] == u'&') {
                ++k;   // "&&": a literal "&"
                continue;
            }
            const QChar c = caption[k].toUpper();
            // Letters are compared in upper case, so "f" and "F" count as the same key.
            if (!c.isLetterOrNumber() || used.contains(c))
                continue;
            used += c;
            caption.insert(k, u'&');
            a->setText(caption);
            break;
        }
    }
}

QString Tmysystem::MenuText(const QString& plain)
{
    QString s = plain;
    // Doubling every "&" keeps AutoHotKeys and the menu from reading a plain "&" as an
    // accelerator.
    return s.replace(u'&', QStringLiteral("&&"));
}

QPoint Tmysystem::PlaceAtCursor(const QPoint& cursor, const QSize& form, const QRect& workArea)
{
    QPoint p = cursor;
    // Each axis is decided on its own: the form flips to the left of the cursor by its width only
    // when its right edge would pass the work area. Example: cursor x 1800, form width 300 and
    // work-area right edge 1920 give x 1500.
    if (p.x() + form.width() > workArea.x() + workArea.width())
        p.rx() = cursor.x() - form.width();
    if (p.y() + form.height() > workArea.y() + workArea.height())
        p.ry() = cursor.y() - form.height();
    return p;
}

void Tmysystem::PozycjaXY(QWidget* f) const
{
    if (!f)
        return;
    const QPoint cursor = QCursor::pos();
    // Uses the screen under the cursor when there are several monitors, and falls back to the
    // primary screen.
    const QScreen* s = QGuiApplication::screenAt(cursor);
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    f->move(PlaceAtCursor(cursor, f->frameGeometry().size(), s->availableGeometry()));
}

QString Tmysystem::MojKatalog() const
{
    return shell::programFolder() + QLatin1Char('/');
}

void Tmysystem::odpal(const QString& filename) const
{
    QString target = filename.trimmed();
    if (target.isEmpty())
        return;
    QString local = target;
    // Backslashes become "/" so that stored Windows-style paths are found.
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(local)) {
        shell::openLocalFile(local);
        return;
    }
    // Not a file here: a link such as "mailto:" opens by its scheme.
    const QUrl url(target, QUrl::StrictMode);
    // The scheme must be longer than one character, so a drive letter such as "C:" in a path that
    // does not exist is not opened as a URL.
    if (url.scheme().size() > 1)
        shell::openUrl(url);
}

QUrl Tmysystem::WebAddressUrl(const QString& adress)
{
    const QString a = adress.trimmed();
    if (a.isEmpty())
        return QUrl();
    const bool hasScheme = a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const QUrl url(hasScheme ? a : QStringLiteral("http://") + a, QUrl::StrictMode);
    // Text that parses but has no host is rejected. The empty URL returned here is what odpalwww
    // skips.
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    return url;
}

void Tmysystem::odpalwww(const QString& adress) const
{
    const QUrl url = WebAddressUrl(adress);
    if (url.isValid())
        shell::openUrl(url);
}
