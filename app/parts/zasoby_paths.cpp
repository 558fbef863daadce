/*
 * Path and icon helpers for the resource register, its pane and its editor. Every function first
 * turns backslashes into slashes, so stored paths with either separator resolve the same way.
 * fullPath and relativePath convert between paths stored under the base folder and full ones.
 * iconIndex and extensionIcons map file extensions to grid icons. openLocal reports a missing file
 * or a file no program can open.
 */
#include "app/parts/zasoby_paths.h"

#include "framework/core/ln_dialog.h"
#include "framework/core/xlorkanplus.h"
#include "platform/shell/shellopen.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace resources {
namespace {

QString slashed(QString s)
{
    s.replace(u'\\', u'/');
    return s;
}

} // namespace

QString fullPath(const QString& zpath, const QString& path)
{
    const QString base = slashed(zpath);
    const QString rest = slashed(path);
    if (base.isEmpty() || base.endsWith(u'/'))
        return base + rest;
    return base + u'/' + rest;
}

QString folderPart(const QString& full)
{
    const QString p = slashed(full);
    const qsizetype k = p.lastIndexOf(u'/');
    if (k < 0)
        return QString();
    // "/a" gives "/"; a name without any slash gives an empty string.
    return k == 0 ? QStringLiteral("/") : p.left(k);
}

QString fileName(const QString& path)
{
    const QString p = slashed(path);
    // With no slash, lastIndexOf returns -1, so mid starts at 0 and the whole string is returned.
    return p.mid(p.lastIndexOf(u'/') + 1);
}

int iconIndex(const QString& fileName)
{
    const QString name = resources::fileName(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return 0;
    // The extension keeps its dot and is upper-cased: "x.Jpeg" gives ".JPEG" and then 6. A name
    // with no dot, or an extension not in the table, gives 0.
    const QString ext = name.mid(dot).toUpper();
    static const struct {
        const char* ext;
        int icon;
    } table[] = {{".PDF", 2},  {".XLS", 3},  {".DOC", 4}, {".DOCX", 4}, {".ZIP", 5},  {".RAR", 5},
                 {".7ZIP", 5}, {".BMP", 6},  {".JPG", 6}, {".JPEG", 6}, {".GIF", 6}};
    for (const auto& t : table)
        if (ext == QLatin1String(t.ext))
            return t.icon;
    return 0;
}

QString relativePath(const QString& zpath, const QString& chosen)
{
    const QString file = slashed(chosen);
    if (zpath.trimmed().isEmpty())
        return QFileInfo(file).absoluteFilePath();
    return slashed(QDir(slashed(zpath)).relativeFilePath(file));
}

bool resolvable(const QString& zpath, const QString& path)
{
    // Only a relative path combined with an empty base folder is unresolvable.
    return !zpath.isEmpty() || QDir::isAbsolutePath(slashed(path));
}

QString emptyBaseText()
{
    return QStringLiteral(
        "Nie zdefiniowano ścieżki do katalogu zasobów <br>Proszę w ustawieniach programu zdefiniować ścieżkę do "
        "katalogu zasobów  ");
}

const richtext::IconList& extensionIcons()
{
    static const richtext::IconList list = [] {
        // A sheet of paper with a band in the kind's colour; 0 and 1 plain.
        const QColor bands[] = {Qt::transparent,  Qt::transparent,       QColor(0xC0, 0x10, 0x10),
                                QColor(0x10, 0x80, 0x30), QColor(0x20, 0x50, 0xC0), QColor(0xD0, 0xA0, 0x10),
                                QColor(0x80, 0x30, 0xA0)};
        richtext::IconList l;
        for (const QColor& band : bands) {
            QPixmap p(16, 16);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.setPen(Qt::darkGray);
            g.setBrush(Qt::white);
            g.drawRect(3, 1, 10, 14);
            // Entries 0 and 1 have transparent bands and draw a plain sheet. The seven entries are
            // indexed by icon kinds 0–6.
            if (band.alpha() != 0)
                g.fillRect(4, 9, 9, 5, band);
            l << p;
        }
        return l;
    }();
    return list;
}

bool openLocal(const QString& path)
{
    const QString p = slashed(path);
    // An empty or missing path is reported with the path itself and never passed on to be opened.
    if (p.isEmpty() || !QFileInfo::exists(p)) {
        LorkanPlus->D->OK_Info(QStringLiteral("Nie znaleziono pliku<br>") + richtext::escape(p));
        return false;
    }
    if (!shell::openLocalFile(p)) {
        LorkanPlus->D->OK_Info(QStringLiteral("Brak programu, który otworzy plik<br>") + richtext::escape(p));
        return false;
    }
    return true;
}

} // namespace resources
