#pragma once
// A banded report: a page layout, named variables, one data source and its
// bands. prepare() lays the bands out into pages of drawn items (report
// pixels, 1/96 inch) and keeps the printed rows for table exports.
//
// Bands: the title (first page, once), the page header (every page), the
// column header (every page that holds master rows), the master data band
// (once per source row, or `across` rows side by side for labels), the
// summary bands (after the last row, in the order added; one with newPage
// set opens a page of its own) and the page footer (bottom of every page).
// A band's beforePrint callback runs before each print of it and may change
// its cells, its height and newPage; a summary left with no height and no
// visible cell prints nothing.
//
// A cell with wrap set breaks its text at spaces and grows to it; the band
// grows with it, and every cell lying wholly below a growing cell moves
// down by that growth (cells beside it stay). A growing cell with nothing
// below reaches the band's bottom, so a row's frames line up.
//
// A cell's text may hold "[name]": "[Page]" and "[Page#]" (the page number),
// "[TotalPages#]", else a variable, else a field of the source's current row;
// an unknown name prints nothing. A cell with `field` set shows that field
// itself (its display text, its value in the table exports), with no
// brackets read.
//
// A cell with richText set draws that HTML document (a QTextDocument) laid
// out to the cell's width; its band grows to the document's height.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace report {

// Rows of a report. Rows are numbered from 0 in the source's own order.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() = 0;
    // The value of a field (invalid for NULL or an unknown field) and its text as shown.
    virtual QVariant value(int row, const QString& field) = 0;
    virtual QString displayText(int row, const QString& field) = 0;
};

struct Cell {
    QRectF rect;                 // within the band
    QString text;
    QString field;               // set: the cell shows this field
    bool plain = false;          // the text is printed as it is, no brackets read
    QFont font{QStringLiteral("DejaVu Sans"), 9};
    QColor color{Qt::black};     // of the text
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool frame = false;
    QColor back;                 // valid: the cell is filled with it under its text
    bool wrap = false;           // wraps and grows its band; else one line, clipped
    bool visible = true;
    QImage picture;              // set: drawn scaled into rect
    bool barcode = false;        // text is an EAN-13 of 13 digits
    bool barcodeDigits = true;   // digits under the bars
    QString richText;            // set: an HTML document drawn into the cell's width
};

enum class BandKind { Title, PageHeader, ColumnHeader, MasterData, Summary, PageFooter };

class Report;
struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 20;
    QList<Cell> cells;
    int across = 1;              // master data: rows side by side
    double acrossWidth = 0;      // distance between them
    bool newPage = false;        // summary: printed from the top of a new page
    std::function<void(Report& r, Band& b, int row)> beforePrint;
};

// One thing drawn on a page, in page pixels.
struct DrawnItem {
    enum class Kind { Text, Frame, Picture, Bars, RichText, Fill };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;                // RichText: the document's plain text
    QString html;                // RichText: the document
    QFont font;
    QColor color{Qt::black};     // Fill: the colour filled
    Qt::Alignment align;
    bool wrap = false;
    QImage picture;
    std::vector<QRectF> bars;
};

struct PreparedPage {
    QSizeF size;                 // pixels
    QList<DrawnItem> items;
};

// A printed cell for the table exports: its value (QString, qint64, double or
// invalid for NULL) and its text as printed.
struct TableCell {
    QVariant value;
    QString text;
};
using TableRow = QList<TableCell>;

struct PreparedReport {
    QString title;               // the report's name
    QList<PreparedPage> pages;
    TableRow header;             // the column header's cells, once
    QList<TableRow> rows;        // every printed master row, in order
    // Paints page n (0-based) into the painter, scale = device pixels per report pixel.
    void paint(QPainter& p, int page, double scale) const;
};

// Which preview buttons a report shows.
struct PreviewButtons {
    bool print = true, exportFile = true, zoom = true, find = true, pageSetup = true, tools = true,
         navigator = true, quickExport = true;
};

class Report {
public:
    static constexpr double kPixelsPerMm = 96.0 / 25.4;

    QPageSize pageSize{QPageSize::A4};
    bool landscape = false;
    QMarginsF marginsMm{10, 10, 10, 10};
    QString name;                // the default name of exported files
    PreviewButtons buttons;
    DataSource* source = nullptr;   // not owned
    QList<Band> bands;
    // A preview paginates at once but draws a page's items when it first
    // shows it (every page before printing, exporting or finding): for a
    // report whose bands and source stay unchanged while it is shown.
    bool lazyPages = false;

    Band& addBand(BandKind kind, double height);
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;
    bool hasVariable(const QString& name) const;
    void clearVariables() { variables_.clear(); }
    QStringList variableNames() const;

    QSizeF pagePixels() const;
    PreparedReport prepare();

private:
    QMap<QString, QVariant> variables_;   // keys upper-cased
};

// A report paginated (its page count known), each page's items drawn when
// first asked for; the same pages and rows as Report::prepare(). The report
// and its source must stay unchanged while it lives.
class PagedReport {
public:
    explicit PagedReport(Report& r);
    ~PagedReport();
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    int pageCount() const;
    // The report as drawn so far: every page with its size, the pages asked for with their items.
    const PreparedReport& current() const;
    // The report with page n drawn; pages not asked for yet hold no items.
    const PreparedReport& withPage(int n);
    // Every page drawn and the printed rows read.
    const PreparedReport& finished();

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

// A drawn cell's text stands 2 report pixels inside either side of its cell.
constexpr double kCellPadding = 2;

// The width of a one-line cell that shows text whole in font f (a cell's
// font, in points): the text's advance and both paddings.
double cellWidthFor(const QFont& f, const QString& text);
// The width of a wrapping cell that breaks text only at spaces: its widest word, padded.
double widestWordWidth(const QFont& f, const QString& text);

// The same widths for many texts in one font: its metrics are made once and
// each word is measured once.
class CellWidths {
public:
    explicit CellWidths(const QFont& f);
    double oneLine(const QString& text) const;    // as cellWidthFor
    double widestWord(const QString& text);       // as widestWordWidth

private:
    QFontMetricsF metrics_;
    QHash<QString, double> words_;
};

// The height of a wrapping cell of width w that shows text whole in font f.
double wrappedCellHeight(const QFont& f, double w, const QString& text);
// Widths of side-by-side cells made at least least[i] each (sizes equal):
// what a cell lacks is taken from the others' room above their own least,
// in proportion, so the sum keeps while there is room (else it grows).
void fitWidths(std::vector<double>& widths, const std::vector<double>& least);

// A text the page cuts: page (0-based), the text and what is wrong.
struct TextMisfit {
    int page;
    QString text;
    QString what;
};
// Every text item of p that its rectangle cuts: a one-line text wider or
// taller than its rectangle, a wrapped text taller than its rectangle or
// holding a word wider than it, and a text past the page's right edge.
QList<TextMisfit> misfits(const PreparedReport& p);

// The 95 modules of an EAN-13 code as bar rectangles in a w x h box at 0,0;
// empty when text is not 13 digits with a right check digit.
std::vector<QRectF> ean13Bars(const QString& text, double w, double h);

} // namespace report
