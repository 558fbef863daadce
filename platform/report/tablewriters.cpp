/*
 * Turns a report's printed table rows into export files: CSV, tab-separated text, HTML tables,
 * XML, RTF lines and the XLSX and ODS spreadsheets. The text formats are built in memory and
 * returned. The two spreadsheets are first written to a uniquely named file in the private
 * temporary folder and then copied to the target, and the scratch file is removed when the writer
 * returns. Each cell carries a value and its printed text: most writers use only the text, while
 * HTML and ODS also look at the value's type.
 */
#include "platform/report/tablewriters.h"

#include "platform/archive/fileslibrary.h"
#include "platform/shell/specialfolders.h"
#include "platform/shell/wholefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUuid>

#include <charconv>

namespace report {

namespace {

// The value types treated as numbers: they become right-aligned HTML cells and float cells in ODS,
// and any other valid value is written as text.
bool isNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
}

// Replaces the five XML special characters by entities, and control characters other than tab, CR
// and LF by a space. The scan finds the first character that needs work, so "a<b" copies "a" and
// then writes "&lt;b". A tab alone also ends the scan, but it is copied as it is.
QString xmlEscape(const QString& s)
{
    // Most texts need nothing: they are returned shared.
    qsizetype plain = 0;
    for (; plain < s.size(); ++plain) {
        const char16_t u = s[plain].unicode();
        if (u < 0x20 || u == '<' || u == '>' || u == '&' || u == '"' || u == '\'')
            break;
    }
    if (plain == s.size())
        return s;
    QString out;
    out.reserve(s.size() + 16);
    out += QStringView(s).left(plain);
    for (QChar c : QStringView(s).mid(plain)) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        default:
            // Control characters other than tab and line ends have no place in XML 1.0.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                out += QLatin1Char(' ');
            else
                out += c;
        }
    }
    return out;
}

// s in UTF-8 onto out, escaped as xmlEscape does.
void appendXmlEscaped(QByteArray& out, const QString& s)
{
    const QByteArray u = s.toUtf8();
    const char* p = u.constData();
    const char* const end = p + u.size();
    const char* plain = p;   // start of the bytes not yet appended
    for (; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Only bytes up to '>' can need escaping: every special character lies below it, and every
        // byte of a multibyte UTF-8 sequence is at least 0x80, so those bytes are passed over.
        if (c > '>')
            continue;
        const char* with = nullptr;
        switch (c) {
        case '<': with = "&lt;"; break;
        case '>': with = "&gt;"; break;
        case '&': with = "&amp;"; break;
        case '"': with = "&quot;"; break;
        case '\'': with = "&apos;"; break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                with = " ";
        }
        if (!with)
            continue;
        // Each unchanged run is appended in one piece before its replacement: "x&y" appends "x",
        // then "&amp;", and the final "y" after the loop.
        out.append(plain, p - plain);
        out.append(with);
        plain = p + 1;
    }
    out.append(plain, end - plain);
}

// The spreadsheet's content.xml: one row element per row, cells typed as
// writeXlsx types them, doubles written to 17 significant digits.
QByteArray odsContent(const Table& t)
{
    QByteArray out;
    // The reserve guesses 64 bytes per cell from the first row's width, plus room for the fixed
    // head and tail; a wrong guess costs only reallocation.
    out.reserve(qsizetype(t.size()) * 64 * (t.isEmpty() ? 1 : qMax<qsizetype>(1, t.first().size())) + 512);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
           "<office:body><office:spreadsheet><table:table table:name=\"Arkusz1\">\n";
    // Room for any 64-bit integer in decimal. std::to_chars writes no terminator, so the length is
    // taken from the end pointer it returns.
    char number[32];
    for (const TableRow& row : t) {
        out += "<table:table-row>";
        for (const TableCell& c : row) {
            // An invalid (NULL) value gives an empty cell even when its text is not empty, and so
            // does a non-number with empty text.
            if (!c.value.isValid() || (!isNumber(c.value) && c.text.isEmpty())) {
                out += "<table:table-cell/>";
            } else if (isNumber(c.value)) {
                out += "<table:table-cell office:value-type=\"float\" office:value=\"";
                // With 17 significant digits, the double is read back exactly.
                if (c.value.typeId() == QMetaType::Double)
                    out += QByteArray::number(c.value.toDouble(), 'g', 17);
                else
                    out.append(number, std::to_chars(number, number + sizeof number, c.value.toLongLong()).ptr - number);
                out += "\"><text:p>";
                appendXmlEscaped(out, c.text);
                out += "</text:p></table:table-cell>";
            } else {
                out += "<table:table-cell office:value-type=\"string\"><text:p>";
                appendXmlEscaped(out, c.text);
                out += "</text:p></table:table-cell>";
            }
        }
        out += "</table:table-row>\n";
    }
    out += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
    return out;
}

// A file of the private temporary folder, removed when the scope ends.
class ScratchFile {
public:
    // The path stays empty when there is no private temporary folder, and callers report that as
    // an error; the UUID name keeps scratch files from colliding.
    ScratchFile(const QString& suffix)
    {
        const QString dir = shell::privateTempFolder();
        if (!dir.isEmpty())
            path_ = dir + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
    }
    ~ScratchFile()
    {
        if (!path_.isEmpty())
            QFile::remove(path_);
    }
    const QString& path() const { return path_; }

private:
    QString path_;
};

bool moveInto(const QString& scratch, const QString& target, QString* error)
{
    // The scratch file is copied, not renamed, so the target may lie on any volume; the scratch
    // copy is removed later by its ScratchFile.
    QByteArray bytes;
    if (!shell::readWholeFile(scratch, &bytes, error))
        return false;
    return shell::writeWholeFile(target, bytes, error);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

void CsvWriter::cell(const QString& s)
{
    // Cells are separated by semicolons. rowStarted_ records that the row already holds a cell, so
    // the first cell gets no separator.
    if (rowStarted_)
        out_ += QLatin1Char(';');
    rowStarted_ = true;
    bool quote = false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == ';' || u == '"' || u == '\n' || u == '\r') {
            quote = true;
            break;
        }
    }
    // A text holding a semicolon, a quote or a line end is quoted, with its inner quotes doubled:
    // a"b becomes "a""b".
    if (quote) {
        QString q = s;
        q.replace(QLatin1String("\""), QLatin1String("\"\""));
        out_ += QLatin1Char('"') + q + QLatin1Char('"');
    } else {
        out_ += s;
    }
}

void CsvWriter::endRow()
{
    // Rows end with CR LF, and the next cell starts a fresh row.
    out_ += QLatin1String("\r\n");
    rowStarted_ = false;
}

// The text is encoded to UTF-8 only here, after a fixed prefix, so each call encodes the whole
// buffer again.
QByteArray CsvWriter::bytes() const { return QByteArray("\xEF\xBB\xBF") + out_.toUtf8(); }

QByteArray csvBytes(const Table& t)
{
    CsvWriter w;
    for (const TableRow& row : t) {
        // Only the printed text is written; the cell's value is not used.
        for (const TableCell& c : row)
            w.cell(c.text);
        w.endRow();
    }
    return w.bytes();
}

QString tabText(const Table& t)
{
    // Cells are joined by tabs and each row ends with a newline; the texts are not quoted.
    QString out;
    for (const TableRow& row : t) {
        for (int i = 0; i < row.size(); ++i) {
            if (i)
                out += QLatin1Char('\t');
            out += row[i].text;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

namespace {

QString htmlHead(const QString& title)
{
    // The title is escaped as text. The table is opened here and closed by kHtmlTail, so both HTML
    // writers share one frame.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + xmlEscape(title)
        + QStringLiteral("</title></head><body>\n<table border=\"1\" cellspacing=\"0\">\n");
}

constexpr QLatin1String kHtmlTail("</table>\n</body></html>\n");

} // namespace

QString htmlText(const Table& t, const QString& title)
{
    QString out = htmlHead(title);
    for (const TableRow& row : t) {
        out += QLatin1String("<tr>");
        for (const TableCell& c : row) {
            // Right alignment follows the value's type, not the look of the text.
            out += isNumber(c.value) ? QLatin1String("<td align=\"right\">") : QLatin1String("<td>");
            out += xmlEscape(c.text);
            out += QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\n");
    }
    out += kHtmlTail;
    return out;
}

QString htmlLines(const QList<QStringList>& lines, const QString& title)
{
    QString out = htmlHead(title);
    for (const QStringList& line : lines) {
        out += QLatin1String("<tr>");
        // Lines hold bare strings with no value type, so no cell is right-aligned.
        for (const QString& text : line) {
            out += QLatin1String("<td>");
            out += xmlEscape(text);
            out += QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\n");
    }
    out += kHtmlTail;
    return out;
}

QString xmlName(const QString& name)
{
    QString out;
    // Each character that is not a letter, digit, underscore, hyphen or dot becomes an underscore.
    // A name that is empty, or that starts with anything but a letter or underscore, gets a
    // leading underscore: "2 kol" gives "_2_kol", and an empty name gives "_".
    for (QChar c : name)
        out += (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'))
                   ? c
                   : QLatin1Char('_');
    if (out.isEmpty() || !(out[0].isLetter() || out[0] == QLatin1Char('_')))
        out.prepend(QLatin1Char('_'));
    return out;
}

QByteArray xmlBytes(const Table& t, const QString& root, const QString& rowTag, const QStringList& names)
{
    QStringList tags;
    for (const QString& n : names)
        tags << xmlName(n);
    const QString r = xmlName(root), rt = xmlName(rowTag);
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + r + QStringLiteral(">\n");
    for (const TableRow& row : t) {
        out += QLatin1String("  <") + rt + QLatin1String(">\n");
        // Each cell becomes an element named by the matching entry of names. Cells past the end of
        // names are dropped, and a short row yields fewer elements.
        for (int i = 0; i < row.size() && i < tags.size(); ++i)
            out += QLatin1String("    <") + tags[i] + QLatin1Char('>') + xmlEscape(row[i].text) + QLatin1String("</")
                   + tags[i] + QLatin1String(">\n");
        out += QLatin1String("  </") + rt + QLatin1String(">\n");
    }
    out += QLatin1String("</") + r + QLatin1String(">\n");
    return out.toUtf8();
}

QByteArray rtfBytes(const QList<QStringList>& lines)
{
    // Font sizes are in half points, so fs18 is 9 points. uc1 tells readers that each Unicode
    // escape is followed by one fallback character, the '?' written below.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0 Arial;}}\\f0\\fs18\n";
    for (const QStringList& line : lines) {
        for (int i = 0; i < line.size(); ++i) {
            if (i)
                out += "\\tab ";
            for (QChar c : line[i]) {
                const ushort u = c.unicode();
                if (u == '\\' || u == '{' || u == '}') {
                    out += '\\';
                    out += char(u);
                } else if (u == '\n') {
                    out += "\\line ";
                } else if (u < 0x80) {
                    out += char(u);
                } else {
                    out += "\\u" + QByteArray::number(qint16(u)) + '?';
                }
            }
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return shell::writeWholeFile(path, bytes, error);
}

bool writeXlsx(const QString& path, const Table& t, QString* error)
{
    // The workbook is built in the scratch file, with the private temporary folder also passed to
    // the library, and it is copied to path only when that succeeds.
    ScratchFile scratch(QStringLiteral(".xlsx"));
    if (scratch.path().isEmpty()) {
        setError(error, QStringLiteral("Brak prywatnego folderu plików tymczasowych."));
        return false;
    }
    QString failure;
    // A missing files library and a failed write both report the library's failure text.
    const archive::FilesLibrary* files = archive::filesLibrary(&failure);
    if (!files || !files->writeXlsx(QFile::encodeName(scratch.path()), QFile::encodeName(shell::privateTempFolder()), t,
                                    &failure)) {
        setError(error, failure);
        return false;
    }
    return moveInto(scratch.path(), path, error);
}

bool writeOds(const QString& path, const Table& t, QString* error)
{
    const QByteArray body = odsContent(t);
    // The manifest lists only the package root and content.xml, the one part that is written.
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";

    ScratchFile scratch(QStringLiteral(".ods"));
    if (scratch.path().isEmpty()) {
        setError(error, QStringLiteral("Brak prywatnego folderu plików tymczasowych."));
        return false;
    }
    // The mimetype stored as the format asks; the rest deflated at the fastest
    // level (the archive's default level costs several times the writing).
    QString failure;
    const archive::FilesLibrary* files = archive::filesLibrary(&failure);
    // The mimetype entry is listed first, as the OpenDocument package format requires of it.
    if (!files || !files->writeZip(QFile::encodeName(scratch.path()),
                                   {{"mimetype", mimetype, true},
                                    {"META-INF/manifest.xml", manifest, false},
                                    {"content.xml", body, false}},
                                   &failure)) {
        setError(error, failure);
        return false;
    }
    return moveInto(scratch.path(), path, error);
}

} // namespace report
