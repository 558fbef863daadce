#include "dialogs_library/inimemotext.h"

#include <QFile>
#include <QSaveFile>

namespace {

// "[name]" lines start a section; anything else keeps the current one.
bool sectionOf(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    *name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed().toLower();
    return true;
}

} // namespace

const QString& TIniMemoText::maskText()
{
    static const QString m = QStringLiteral("********");
    return m;
}

bool TIniMemoText::isKeyLine(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 && line.left(eq).trimmed().compare(QLatin1String("key"), Qt::CaseInsensitive) == 0;
}

QString TIniMemoText::withoutValue(const QString& line)
{
    return line.left(line.indexOf(QLatin1Char('=')) + 1);
}

bool TIniMemoText::load(const QString& path)
{
    shown_.clear();
    keys_.clear();
    eol_ = QStringLiteral("\n");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString raw = QString::fromUtf8(f.readAll());
    if (raw.contains(QLatin1String("\r\n"))) {
        eol_ = QStringLiteral("\r\n");
        raw.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    shown_ = mask(raw);
    return true;
}

QString TIniMemoText::mask(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    QString section;
    for (QString& line : lines) {
        if (sectionOf(line, &section))
            continue;
        if (!isKeyLine(line))
            continue;
        const QString head = withoutValue(line);
        const QString value = line.mid(head.size());
        if (value.trimmed().isEmpty())
            continue;
        keys_[section].append(value);
        line = head + maskText();
    }
    return lines.join(QLatin1Char('\n'));
}

QString TIniMemoText::unmask(const QString& memoText) const
{
    QStringList lines = memoText.split(QLatin1Char('\n'));
    QString section;
    QHash<QString, int> used;
    for (QString& line : lines) {
        if (sectionOf(line, &section))
            continue;
        if (!isKeyLine(line))
            continue;
        const QString head = withoutValue(line);
        if (line.mid(head.size()) != maskText())
            continue;
        const QStringList stored = keys_.value(section);
        int& n = used[section];
        if (n < stored.size())
            line = head + stored.at(n++);
    }
    return lines.join(QLatin1Char('\n'));
}

bool TIniMemoText::save(const QString& path, const QString& memoText, QString* error) const
{
    QString out = unmask(memoText);
    if (eol_ != QLatin1String("\n"))
        out.replace(QLatin1Char('\n'), eol_);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
