#include "platform/report/tablewriters.h"

#include "platform/shell/specialfolders.h"
#include "platform/shell/wholefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUuid>

#include <xlsxwriter.h>
#include <zip.h>

namespace report {

namespace {

// The longest text an Excel cell holds.
constexpr int kMaxCellText = 32767;

bool isNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double;
}

QString xmlEscape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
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

// A file of the private temporary folder, removed when the scope ends.
class ScratchFile {
public:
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

QByteArray csvBytes(const Table& t)
{
    QString out;
    for (const TableRow& row : t) {
        for (int i = 0; i < row.size(); ++i) {
            if (i)
                out += QLatin1Char(';');
            const QString& s = row[i].text;
            if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))
                || s.contains(QLatin1Char('\r'))) {
                QString q = s;
                q.replace(QLatin1String("\""), QLatin1String("\"\""));
                out += QLatin1Char('"') + q + QLatin1Char('"');
            } else {
                out += s;
            }
        }
        out += QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QString tabText(const Table& t)
{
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

QString htmlText(const Table& t, const QString& title)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + xmlEscape(title)
                  + QStringLiteral("</title></head><body>\n<table border=\"1\" cellspacing=\"0\">\n");
    for (const TableRow& row : t) {
        out += QLatin1String("<tr>");
        for (const TableCell& c : row) {
            out += isNumber(c.value) ? QLatin1String("<td align=\"right\">") : QLatin1String("<td>");
            out += xmlEscape(c.text) + QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n</body></html>\n");
    return out;
}

QString xmlName(const QString& name)
{
    QString out;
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
    ScratchFile scratch(QStringLiteral(".xlsx"));
    if (scratch.path().isEmpty()) {
        setError(error, QStringLiteral("Brak prywatnego folderu plików tymczasowych."));
        return false;
    }
    QByteArray tmpdir = QFile::encodeName(shell::privateTempFolder());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    const QByteArray file = QFile::encodeName(scratch.path());
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        setError(error, QStringLiteral("Nie można utworzyć skoroszytu."));
        return false;
    }
    lxw_error err = LXW_NO_ERROR;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* two = workbook_add_format(wb);
    if (!ws || !two)
        err = LXW_ERROR_MEMORY_MALLOC_FAILED;
    else
        format_set_num_format(two, "0.00");
    for (int r = 0; r < t.size() && err == LXW_NO_ERROR; ++r) {
        const TableRow& row = t[r];
        for (int c = 0; c < row.size() && err == LXW_NO_ERROR; ++c) {
            const QVariant& v = row[c].value;
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                err = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), double(v.toLongLong()), nullptr);
            else if (v.typeId() == QMetaType::Double)
                err = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), two);
            else if (v.isValid() && !row[c].text.isEmpty())
                err = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                             row[c].text.left(kMaxCellText).toUtf8().constData(), nullptr);
        }
    }
    const lxw_error closed = workbook_close(wb);
    if (err == LXW_NO_ERROR)
        err = closed;
    if (err != LXW_NO_ERROR) {
        setError(error, QString::fromUtf8(lxw_strerror(err)));
        return false;
    }
    return moveInto(scratch.path(), path, error);
}

bool writeOds(const QString& path, const Table& t, QString* error)
{
    QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Arkusz1\">\n");
    for (const TableRow& row : t) {
        content += QLatin1String("<table:table-row>");
        for (const TableCell& c : row) {
            if (!c.value.isValid() || (!isNumber(c.value) && c.text.isEmpty())) {
                content += QLatin1String("<table:table-cell/>");
            } else if (isNumber(c.value)) {
                const QString v = c.value.typeId() == QMetaType::Double ? QString::number(c.value.toDouble(), 'g', 17)
                                                                        : QString::number(c.value.toLongLong());
                content += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"><text:p>%2</text:p></table:table-cell>")
                               .arg(v, xmlEscape(c.text));
            } else {
                content += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                               .arg(xmlEscape(c.text));
            }
        }
        content += QLatin1String("</table:table-row>\n");
    }
    content += QLatin1String("</table:table></office:spreadsheet></office:body></office:document-content>\n");
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    const QByteArray body = content.toUtf8();

    ScratchFile scratch(QStringLiteral(".ods"));
    if (scratch.path().isEmpty()) {
        setError(error, QStringLiteral("Brak prywatnego folderu plików tymczasowych."));
        return false;
    }
    int zerr = 0;
    zip_t* z = zip_open(QFile::encodeName(scratch.path()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!z) {
        setError(error, QStringLiteral("Nie można utworzyć archiwum ZIP."));
        return false;
    }
    bool ok = true;
    auto add = [&](const char* name, const QByteArray& bytes, bool store) {
        if (!ok)
            return;
        zip_source_t* s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!s) {
            ok = false;
            return;
        }
        const zip_int64_t idx = zip_file_add(z, name, s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(s);
            ok = false;
            return;
        }
        if (store && zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_STORE, 0) != 0)
            ok = false;
    };
    add("mimetype", mimetype, true);
    add("META-INF/manifest.xml", manifest, false);
    add("content.xml", body, false);
    if (!ok) {
        setError(error, QString::fromUtf8(zip_strerror(z)));
        zip_discard(z);
        return false;
    }
    if (zip_close(z) != 0) {
        setError(error, QString::fromUtf8(zip_strerror(z)));
        zip_discard(z);
        return false;
    }
    return moveInto(scratch.path(), path, error);
}

} // namespace report
