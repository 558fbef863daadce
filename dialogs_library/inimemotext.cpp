/*
 * Turns INI file text into memo text with key values hidden, and back again. load reads the file
 * through TMemIniFile, turns CRLF into LF and masks the value of each non-empty "key" line. It
 * stores those values per lower-cased section in file order. unmask restores the n-th masked key
 * line of a section from the n-th stored value, and save writes the unmasked text through
 * TMemIniFile. unmask and save rely on the keys_ left by the last load.
 */
#include "dialogs_library/inimemotext.h"

#include "platform/ini/meminifile.h"

#include <QFileInfo>

namespace {

// "[name]" lines start a section; anything else keeps the current one.
bool sectionOf(const QString& line, QString* name)
{
    // Blanks are trimmed before the bracket test, and the name is lower-cased: "  [ Main ]" gives
    // "main"; an unclosed "[abc" gives "abc".
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    *name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed().toLower();
    return true;
}

// Calls f(line, head, section) for every "key" line; head is the line up to
// its "=", section the lower-cased name of the section it lies in.
template <class F>
QString forEachKeyLine(const QString& text, F&& f)
{
    // The split is on "\n" only, so the text must already use LF line ends; joining gives back
    // every line, changed or not.
    QStringList lines = text.split(QLatin1Char('\n'));
    QString section;
    for (QString& line : lines) {
        // sectionOf runs first so that a header updates the section before the key test; key lines
        // above any header fall under the empty section name.
        if (sectionOf(line, &section) || !TIniMemoText::isKeyLine(line))
            continue;
        f(line, TIniMemoText::withoutValue(line), section);
    }
    return lines.join(QLatin1Char('\n'));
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
    // " KEY = x" counts as a key line; "keys=1" and a line with no "=" do not.
    return eq >= 0 && line.left(eq).trimmed().compare(QLatin1String("key"), Qt::CaseInsensitive) == 0;
}

QString TIniMemoText::withoutValue(const QString& line)
{
    // On a line without "=" this gives an empty string, since -1 + 1 = 0; the callers only pass
    // key lines.
    return line.left(line.indexOf(QLatin1Char('=')) + 1);
}

bool TIniMemoText::load(const QString& path)
{
    // Clearing first means that a failed load leaves no text and no stored values from an earlier
    // file.
    shown_.clear();
    keys_.clear();
    if (!QFileInfo(path).isFile())
        return false;
    const TMemIniFile ini(path);
    if (ini.readFailed())
        return false;
    QString raw = ini.text();
    // After this, both the memo and forEachKeyLine see LF line ends only.
    raw.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown_ = mask(raw);
    return true;
}

QString TIniMemoText::mask(const QString& text)
{
    return forEachKeyLine(text, [this](QString& line, const QString& head, const QString& section) {
        const QString value = line.mid(head.size());
        // Empty values stay visible and are not stored, so the stored list only counts masked
        // lines.
        if (value.trimmed().isEmpty())
            return;
        keys_[section].append(value);
        line = head + maskText();
    });
}

QString TIniMemoText::unmask(const QString& memoText) const
{
    QHash<QString, int> used;
    return forEachKeyLine(memoText, [&](QString& line, const QString& head, const QString& section) {
        // Only a value exactly equal to the mask is restored; a value the user retyped, or "key=
        // ********" with a space, is written as typed.
        if (line.mid(head.size()) != maskText())
            return;
        const QStringList stored = keys_.value(section);
        // Each section has its own counter: with two stored values under [a], the first masked
        // line there gets the first value and the second gets the second, while a third masked
        // line keeps the mask.
        int& n = used[section];
        if (n < stored.size())
            line = head + stored.at(n++);
    });
}

bool TIniMemoText::save(const QString& path, const QString& memoText, QString* error) const
{
    TMemIniFile ini(path);
    // The file is opened by path again, and its text is replaced as a whole before updateFile
    // writes it.
    ini.setText(unmask(memoText));
    if (ini.updateFile())
        return true;
    // The error text is only filled in when the caller passes somewhere to put it.
    if (error)
        *error = ini.errorString();
    return false;
}
