/*
 * Holds an INI file as preamble lines plus sections of lines, each line keeping its raw text
 * alongside a parsed key and value. reload reads the file, detects its encoding, BOM and line
 * ends, and hands the decoded text to parse. Lookups match names case-blind, and writes set a
 * line's value and mark it changed. text() rebuilds the file from raw lines and changed entries,
 * and updateFile encodes the result. A failed read sets m_readError, which blocks updateFile until
 * a later reload succeeds.
 */
#include "platform/ini/meminifile.h"

#include "platform/shell/wholefile.h"

#include <cerrno>

#include <limits>
#include <utility>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// "\r\n" is replaced first, so a CRLF break becomes one blank and not two.
QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ASCII is valid in both encodings, so such a file keeps the encoding given for new files.
bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

TMemIniFile::TMemIniFile(const QString& fileName, TextEncoding newFileEncoding)
    : m_fileName(fileName)
    , m_newFileEncoding(newFileEncoding)
    , m_encoding(newFileEncoding)
    , m_crlf(newFileEncoding == TextEncoding::Cp1250)
{
    // The result of reload is dropped here; readFailed() tells whether the file could be read.
    reload();
}

bool TMemIniFile::reload()
{
    clear();
    m_error.clear();
    m_readError.clear();
    // Encoding and line ends start from the new-file defaults, so a file that has disappeared is
    // written as a new one.
    m_encoding = m_newFileEncoding;
    m_crlf = m_newFileEncoding == TextEncoding::Cp1250;
    m_bom = false;
    if (m_fileName.isEmpty())
        return true;
    QByteArray bytes;
    QString reason;
    int errnum = 0;
    // A missing file counts as success with an empty INI; any other read error is recorded and
    // blocks updateFile.
    if (!shell::readWholeFile(m_fileName, &bytes, &reason, &errnum)) {
        if (errnum == ENOENT)
            return true;
        m_readError = reason;
        m_error = QStringLiteral("Nie można odczytać pliku: %1").arg(reason);
        return false;
    }
    // The BOM is remembered and stripped so it does not join the first line's text; updateFile
    // puts it back.
    m_bom = bytes.startsWith(kUtf8Bom);
    if (m_bom)
        bytes.remove(0, kUtf8Bom.size());
    if (!isAscii(bytes))
        m_encoding = textenc::isUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp1250;
    // The line-end style comes from the file only when it has a line break; a single "\r\n"
    // anywhere makes every line end in CRLF.
    if (bytes.contains('\n'))
        m_crlf = bytes.contains("\r\n");
    parse(textenc::decode(bytes, m_encoding));
    return true;
}

void TMemIniFile::clear()
{
    m_preamble.clear();
    m_sections.clear();
}

void TMemIniFile::setText(const QString& text)
{
    clear();
    parse(text);
}

void TMemIniFile::parse(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // For example, "a=1\n" splits into "a=1" and "", and the empty piece is dropped, so writing
    // adds no blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break ends the last line
    for (QString raw : lines) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString t = raw.trimmed();
        // The raw header is kept for writing back; the name is trimmed inside the brackets, so "[
        // Main ]" gives "Main".
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            m_sections.append(Section{t.mid(1, t.size() - 2).trimmed(), raw, {}});
            continue;
        }
        Line line{raw, {}, {}, false};
        const int eq = t.indexOf(QLatin1Char('='));
        // Comment lines and lines without "=" after the first character, such as "=x", keep an
        // empty key, so no lookup ever finds them.
        if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')) && eq > 0) {
            line.key = t.left(eq).trimmed();
            line.value = t.mid(eq + 1).trimmed();
        }
        // Lines before the first header go to the preamble, which no section lookup searches.
        if (m_sections.isEmpty())
            m_preamble.append(line);
        else
            m_sections.last().lines.append(line);
    }
}

QString TMemIniFile::text() const
{
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    auto put = [&](const Line& l) {
        // Unchanged lines are written from their raw text, spacing and comments included; a
        // changed entry is rebuilt as "key=value". Every line, the last one too, ends with eol.
        out += (l.changed ? l.key + QLatin1Char('=') + l.value : l.raw) + eol;
    };
    for (const Line& l : m_preamble)
        put(l);
    for (const Section& s : m_sections) {
        out += s.header + eol;
        for (const Line& l : s.lines)
            put(l);
    }
    return out;
}

const TMemIniFile::Section* TMemIniFile::findSection(const QString& name) const
{
    // The first matching section wins, so later sections with the same name are never read or
    // written; eraseSection removes them all.
    for (const Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

TMemIniFile::Section* TMemIniFile::findSection(const QString& name)
{
    // The object itself is not const here, so casting away const from the shared search is valid.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const TMemIniFile::Line* TMemIniFile::findEntry(const Section& s, const QString& key)
{
    for (const Line& l : s.lines)
        if (!l.key.isEmpty() && sameName(l.key, key))
            return &l;
    return nullptr;
}

TMemIniFile::Line* TMemIniFile::findEntry(Section& s, const QString& key)
{
    return const_cast<Line*>(findEntry(std::as_const(s), key));
}

QString TMemIniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = findSection(section);
    const Line* l = s ? findEntry(*s, key) : nullptr;
    return l ? l->value : defaultValue;
}

bool TMemIniFile::parseInteger(const QString& text, int& value)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // A second sign after the prefix, as in "-+5" or "$-1", is rejected here, before toLongLong
    // could accept it.
    if (t.isEmpty() || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong signedValue = negative ? -v : v;
    // For example, "-$80000000" gives -2147483648 and is accepted, while "$80000000" is out of
    // range and rejected.
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = int(signedValue);
    return true;
}

int TMemIniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    int v = 0;
    return parseInteger(readString(section, key), v) ? v : defaultValue;
}

bool TMemIniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Text that is not an integer, such as "true", gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TMemIniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    bool ok = false;
    const double v = readString(section, key).toDouble(&ok);
    return ok ? v : defaultValue;
}

void TMemIniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        const QString name = section.trimmed();
        m_sections.append(Section{name, QLatin1Char('[') + name + QLatin1Char(']'), {}});
        s = &m_sections.last();
    }
    // The value is trimmed the way parse trims values, so reading it back after a save gives the
    // same value.
    const QString v = oneLine(value).trimmed();
    if (Line* l = findEntry(*s, key)) {
        // Writing an equal value leaves the line unmarked, so its raw text is written back
        // untouched.
        if (l->value != v) {
            l->value = v;
            l->changed = true;
        }
        return;
    }
    // A new entry goes after the last non-blank line of its section.
    qsizetype at = s->lines.size();
    // For example, a section holding "a=1", "" and "" gets the new entry right after "a=1", and
    // the blank lines stay before the next header.
    while (at > 0 && s->lines.at(at - 1).key.isEmpty() && s->lines.at(at - 1).raw.trimmed().isEmpty())
        --at;
    s->lines.insert(at, Line{QString(), key.trimmed(), v, true});
}

void TMemIniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void TMemIniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::writeFloat(const QString& section, const QString& key, double value)
{
    // Fifteen significant digits, in the C-locale form that readFloat parses.
    writeString(section, key, QString::number(value, 'g', 15));
}

bool TMemIniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool TMemIniFile::valueExists(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findEntry(*s, key);
}

QStringList TMemIniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        out.append(s.name);
    return out;
}

QStringList TMemIniFile::entryTexts(const QString& section, bool withValues) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                out.append(withValues ? l.key + QLatin1Char('=') + l.value : l.key);
    return out;
}

QStringList TMemIniFile::keys(const QString& section) const
{
    return entryTexts(section, false);
}

QStringList TMemIniFile::sectionValues(const QString& section) const
{
    return entryTexts(section, true);
}

void TMemIniFile::eraseSection(const QString& section)
{
    // The loop runs backwards so that removeAt does not shift sections not yet visited.
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i)
        if (sameName(m_sections.at(i).name, section))
            m_sections.removeAt(i);
}

void TMemIniFile::deleteKey(const QString& section, const QString& key)
{
    if (Section* s = findSection(section))
        s->lines.removeIf([&](const Line& l) { return !l.key.isEmpty() && sameName(l.key, key); });
}

bool TMemIniFile::updateFile()
{
    m_error.clear();
    if (m_fileName.isEmpty()) {
        m_error = QStringLiteral("Brak nazwy pliku INI");
        return false;
    }
    // The file on disk may hold lines this object never saw, so writing would lose them.
    if (!m_readError.isEmpty()) {
        m_error = QStringLiteral("Plik nie został zapisany, bo nie udało się go odczytać (%1).").arg(m_readError);
        return false;
    }
    QByteArray bytes;
    QString reason;
    // This fails when the text holds characters the file's encoding cannot represent, such as a
    // character outside CP1250 in a CP1250 file.
    if (!textenc::encodeChecked(text(), m_encoding, &bytes, &reason)) {
        m_error = reason;
        return false;
    }
    if (m_bom)
        bytes.prepend(kUtf8Bom);
    // A file that holds these bytes already is not written again: no new file, no sync to the disk.
    QByteArray onDisk;
    // The bytes are compared in full, BOM included; a read failure here simply leads to a write.
    if (shell::readWholeFile(m_fileName, &onDisk) && onDisk == bytes)
        return true;
    if (!shell::writeWholeFile(m_fileName, bytes, &reason)) {
        m_error = reason;
        return false;
    }
    return true;
}
