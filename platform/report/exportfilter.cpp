/*
 * Writes a prepared report to a file in one of eleven formats through ExportFilter subclasses
 * chosen by makeFilter. PdfFilter and ImageFilter paint the pages themselves. LinesFilter rebuilds
 * text lines from the drawn items with pageLines, and TableFilter writes the report's header and
 * rows. Most filters build the file's bytes in memory first and hand them to
 * shell::writeWholeFile. The spreadsheet writers for Excel and ODS are given the path directly.
 * ExportFilter::run ties the flow together: chooseFile picks the path, then write produces the
 * file and returns a failure reason or an empty string.
 */
#include "platform/report/exportfilter.h"

#include "platform/report/tablewriters.h"
#include "platform/shell/filedialogfolder.h"
#include "platform/shell/wholefile.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace report {

namespace {

// The header becomes the first table row only when it has cells.
Table tableOf(const PreparedReport& r)
{
    Table t;
    if (!r.header.isEmpty())
        t.append(r.header);
    t.append(r.rows);
    return t;
}

// Turns the write result into the filters' convention: empty on success, otherwise the writer's
// reason.
QString fileResult(const QString& path, const QByteArray& bytes)
{
    QString error;
    return shell::writeWholeFile(path, bytes, &error) ? QString() : error;
}

class PdfFilter : public ExportFilter {
public:
    QString name() const override { return QStringLiteral("PDF"); }
    QString extension() const override { return QStringLiteral("pdf"); }
    QString write(const PreparedReport& r, const QString& path) const override
    {
        QByteArray bytes;
        {
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buf);
            pdf.setResolution(600);
            pdf.setTitle(r.title);
            pdf.setCreator(QStringLiteral("Tandrel"));
            // Page sizes are in 96-dpi units. For example, 793.7 × 25.4/96 gives 210 mm and 1122.5
            // gives 297 mm. Every page of the PDF takes the first page's size, and the fallback
            // applies when there are no pages.
            const QSizeF px = r.pages.isEmpty() ? QSizeF(793.7, 1122.5) : r.pages.first().size;
            pdf.setPageSize(QPageSize(px * (25.4 / 96.0), QPageSize::Millimeter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&pdf);
            if (!p.isActive())
                return QStringLiteral("Nie można utworzyć dokumentu PDF.");
            for (int i = 0; i < r.pages.size(); ++i) {
                if (i)
                    pdf.newPage();
                // At 600 dpi each unit is 6.25 device pixels.
                r.paint(p, i, 600.0 / 96.0);
            }
            p.end();
        }
        return fileResult(path, bytes);
    }
};

class ImageFilter : public ExportFilter {
public:
    explicit ImageFilter(bool tiff) : tiff_(tiff) {}
    QString name() const override { return tiff_ ? QStringLiteral("TIFF") : QStringLiteral("JPEG"); }
    QString extension() const override { return tiff_ ? QStringLiteral("tif") : QStringLiteral("jpg"); }
    QString write(const PreparedReport& r, const QString& path) const override
    {
        // Page 1 goes to the chosen path, and later pages go to numbered siblings. For example,
        // "a.b.jpg" gives "a.b.jpg", "a.b_2.jpg", "a.b_3.jpg". completeBaseName keeps the inner
        // dots.
        const QFileInfo fi(path);
        const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName();
        const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
        const double scale = double(kImageDpi) / 96.0;
        for (int i = 0; i < r.pages.size(); ++i) {
            // At 150 dpi the scale is 1.5625, so a 793.7-unit-wide page becomes 1240 pixels wide.
            QImage img((r.pages[i].size * scale).toSize(), QImage::Format_RGB32);
            // 150 / 0.0254 is about 5905.5, stored as 5906 dots per metre.
            img.setDotsPerMeterX(qRound(kImageDpi / 0.0254));
            img.setDotsPerMeterY(qRound(kImageDpi / 0.0254));
            img.fill(Qt::white);
            {
                // The painter must end before the image is encoded, hence the inner scope.
                QPainter p(&img);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::TextAntialiasing);
                r.paint(p, i, scale);
            }
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            QImageWriter w(&buf, tiff_ ? "tiff" : "jpeg");
            // Qt's TIFF writer takes compression 1 as LZW: about a twentieth of the raw page.
            if (tiff_)
                w.setCompression(1);
            // The loop stops at the first failure; files for earlier pages stay written.
            if (!w.write(img))
                return w.errorString();
            const QString target = i == 0 ? path : base + QLatin1Char('_') + QString::number(i + 1) + ext;
            const QString err = fileResult(target, bytes);
            if (!err.isEmpty())
                return err;
        }
        return {};
    }

private:
    bool tiff_;
};

class LinesFilter : public ExportFilter {
public:
    enum Kind { Html, Rtf, Text, Odt };
    explicit LinesFilter(Kind k) : k_(k) {}
    QString name() const override
    {
        switch (k_) {
        case Html: return QStringLiteral("HTML");
        case Rtf: return QStringLiteral("RTF");
        case Text: return QStringLiteral("Tekst");
        case Odt: return QStringLiteral("ODT");
        }
        return {};
    }
    QString extension() const override
    {
        switch (k_) {
        case Html: return QStringLiteral("html");
        case Rtf: return QStringLiteral("rtf");
        case Text: return QStringLiteral("txt");
        case Odt: return QStringLiteral("odt");
        }
        return {};
    }
    QString write(const PreparedReport& r, const QString& path) const override
    {
        // All four kinds use the same line list from pageLines, in which a line's cells are joined
        // by tabs for Text and ODT.
        const QList<QStringList> lines = pageLines(r);
        switch (k_) {
        case Html: return fileResult(path, htmlLines(lines, r.title).toUtf8());
        case Rtf: return fileResult(path, rtfBytes(lines));
        case Text: {
            QString out;
            for (const QStringList& l : lines)
                out += l.join(QLatin1Char('\t')) + QLatin1Char('\n');
            return fileResult(path, out.toUtf8());
        }
        case Odt: {
            // Each line becomes its own paragraph block, which is then written as OpenDocument
            // text into memory.
            QTextDocument doc;
            QTextCursor cur(&doc);
            for (const QStringList& l : lines) {
                cur.insertText(l.join(QLatin1Char('\t')));
                cur.insertBlock();
            }
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            QTextDocumentWriter w(&buf, "odf");
            if (!w.write(&doc))
                return QStringLiteral("Nie można utworzyć dokumentu ODT.");
            return fileResult(path, bytes);
        }
        }
        return {};
    }

private:
    Kind k_;
};

class TableFilter : public ExportFilter {
public:
    enum Kind { Xlsx, Ods, Csv, Xml };
    explicit TableFilter(Kind k) : k_(k) {}
    QString name() const override
    {
        switch (k_) {
        case Xlsx: return QStringLiteral("Excel");
        case Ods: return QStringLiteral("ODS");
        case Csv: return QStringLiteral("CSV");
        case Xml: return QStringLiteral("XML");
        }
        return {};
    }
    QString extension() const override
    {
        switch (k_) {
        case Xlsx: return QStringLiteral("xlsx");
        case Ods: return QStringLiteral("ods");
        case Csv: return QStringLiteral("csv");
        case Xml: return QStringLiteral("xml");
        }
        return {};
    }
    QString write(const PreparedReport& r, const QString& path) const override
    {
        QString error;
        switch (k_) {
        // The Excel and ODS writers write to the path themselves and report their own reason.
        case Xlsx: return writeXlsx(path, tableOf(r), &error) ? QString() : error;
        case Ods: return writeOds(path, tableOf(r), &error) ? QString() : error;
        case Csv: return fileResult(path, csvBytes(tableOf(r)));
        case Xml: {
            QStringList names;
            // There is one name per column of the widest row or of the header. For example, header
            // "Nazwa","" with a three-cell row gives Nazwa, k2, k3.
            int columns = r.header.size();
            for (const TableRow& row : r.rows)
                columns = qMax(columns, int(row.size()));
            for (int i = 0; i < columns; ++i)
                names << (i < r.header.size() && !r.header[i].text.isEmpty() ? r.header[i].text
                                                                              : QStringLiteral("k%1").arg(i + 1));
            return fileResult(path, xmlBytes(r.rows, r.title.isEmpty() ? QStringLiteral("raport") : r.title,
                                             QStringLiteral("X11"), names));
        }
        }
        return {};
    }

private:
    Kind k_;
};

} // namespace

QString ExportFilter::chooseFile(QWidget* parent) const
{
    // A default name whose suffix differs from the extension, ignoring case, gets the extension
    // appended. For example, "zestaw.PDF" is kept and "zestaw" becomes "zestaw.pdf".
    QString name = defaultFileName.isEmpty() ? QStringLiteral("raport") : defaultFileName;
    if (QFileInfo(name).suffix().compare(extension(), Qt::CaseInsensitive) != 0)
        name += QLatin1Char('.') + extension();
    // A relative default name lies in the dialogs' folder, never the working folder.
    name = shell::inFileDialogFolder(name);
    if (!showDialog)
        return name;
    const QString chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Eksport: %1").arg(this->name()), name,
                                                        QStringLiteral("%1 (*.%2)").arg(this->name(), extension()));
    // The chosen file's folder becomes the starting folder for later file dialogs.
    shell::rememberFileDialogFolder(chosen);
    return chosen;
}

QString ExportFilter::run(QWidget* parent, const PreparedReport& r, bool* written) const
{
    // Reset first so that a cancel leaves written false.
    if (written)
        *written = false;
    const QString file = chooseFile(parent);
    // An empty path means the dialog was cancelled; nothing is written and no error is reported.
    if (file.isEmpty())
        return {};
    const QString err = write(r, file);
    if (written)
        *written = err.isEmpty();
    return err;
}

// XLS is served by the xlsx writer. nullptr comes back only for a value outside the enumeration.
std::unique_ptr<ExportFilter> makeFilter(Format f)
{
    switch (f) {
    case Format::PDF: return std::make_unique<PdfFilter>();
    case Format::HTML: return std::make_unique<LinesFilter>(LinesFilter::Html);
    case Format::XLS: return std::make_unique<TableFilter>(TableFilter::Xlsx);
    case Format::XML: return std::make_unique<TableFilter>(TableFilter::Xml);
    case Format::RTF: return std::make_unique<LinesFilter>(LinesFilter::Rtf);
    case Format::JPEG: return std::make_unique<ImageFilter>(false);
    case Format::TIFF: return std::make_unique<ImageFilter>(true);
    case Format::Text: return std::make_unique<LinesFilter>(LinesFilter::Text);
    case Format::CSV: return std::make_unique<TableFilter>(TableFilter::Csv);
    case Format::ODS: return std::make_unique<TableFilter>(TableFilter::Ods);
    case Format::ODT: return std::make_unique<LinesFilter>(LinesFilter::Odt);
    }
    return nullptr;
}

QList<QStringList> pageLines(const PreparedReport& r)
{
    QList<QStringList> lines;
    struct Placed {
        int top;
        double left;
        // The pointer refers into the report's items and is used only while r is alive.
        const QString* text;
    };
    std::vector<Placed> placed;
    for (const PreparedPage& p : r.pages) {
        placed.clear();
        for (const DrawnItem& it : p.items)
            if ((it.kind == DrawnItem::Kind::Text || it.kind == DrawnItem::Kind::RichText) && !it.text.isEmpty())
                placed.push_back({qRound(it.rect.top()), it.rect.left(), &it.text});
        // Items of one line and one left keep the order they were drawn in.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.top != b.top ? a.top < b.top : a.left < b.left;
        });
        // Each run of equal tops forms one line. Lines of all pages go into one list, with no
        // break between pages.
        for (size_t i = 0; i < placed.size();) {
            QStringList line;
            for (const int top = placed[i].top; i < placed.size() && placed[i].top == top; ++i)
                line << *placed[i].text;
            lines.append(std::move(line));
        }
    }
    return lines;
}

} // namespace report
