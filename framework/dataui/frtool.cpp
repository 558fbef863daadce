/*
 * Configures reports and builds the column-list report. TFR_Tool holds one export filter per
 * format and keeps no report of its own; it writes the standard variables, export file names,
 * preview buttons, zoom and keys onto the report or preview it is handed. TFRXCC clears a report's
 * variables and writes a column list into them. The report made by CreateColumnListReport reads
 * those variables back while it prints. The title band's before-print step fits the column widths
 * into an array it shares with the caption and row bands, whose own before-print steps then place
 * their sixteen cells from it. The title prints before those bands, so the widths are ready when
 * they are laid out.
 */
#include "framework/dataui/frtool.h"

#include "framework/util/mytime.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Band heights and the list's width, in the report's units; the two footer cells split kListWidth
// at 460.
constexpr double kTitleHeight = 50;
constexpr double kCaptionHeight = 20;
constexpr double kRowHeight = 18;
constexpr double kFooterHeight = 22;
constexpr double kListWidth = 692;

// The printed widths of the columns, fitted to their texts once per preparing.
using ColumnWidths = std::array<double, TFRXCC::kColumns + 1>;

// A value that keeps to one line: a date, a time or a number.
bool oneLine(const QVariant& v)
{
    // Only these types count as one line; any other value, a string or a bool included, is
    // measured by its widest word and so may wrap.
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// Each column at least as wide as its caption's longest word and its rows'
// longest word (a date, time or number whole); what a column lacks is taken
// from the others' room above their own least width, in proportion, so the
// table keeps its width while it can.
void fitColumns(report::Report& r, const report::Cell& caption, const report::Cell& data, ColumnWidths& widths)
{
    // Clamped to 0..16, so a missing or wrong c_count lays out no columns, or sixteen at most.
    const int count = qBound(0, r.variable(QStringLiteral("c_count")).toInt(), TFRXCC::kColumns);
    ColumnWidths least{};
    widths.fill(0);
    // Without a data source only the captions set the least widths.
    const int rows = r.source ? r.source->rowCount() : 0;
    report::CellWidths cells(data.font);   // one for all columns: their words repeat
    for (int n = 1; n <= count; ++n) {
        const QString k = QStringLiteral("k%1").arg(n);
        // A column whose width variable is missing or not positive keeps that value and a least
        // width of 0; it is left out of the fitting below, and layoutColumns hides it.
        widths[n] = r.variable(k + QStringLiteral("_W")).toInt();
        if (widths[n] <= 0)
            continue;
        least[n] = report::widestWordWidth(caption.font, r.variable(k + QStringLiteral("_L")).toString());
        const QString field = r.variable(k + QStringLiteral("_F")).toString();
        for (int row = 0; row < rows; ++row) {
            const QString text = r.source->displayText(row, field);
            // A date, time or number is measured whole, so its column gets room for all of it;
            // other text only needs room for its longest word.
            least[n] = qMax(least[n], oneLine(r.source->value(row, field)) ? cells.oneLine(text) : cells.widestWord(text));
        }
        // Rounded up to a whole unit, e.g. 41.3 becomes 42.
        least[n] = std::ceil(least[n]);
    }
    // Only the printed columns go to fitWidths, in order, as parallel lists of wanted and least
    // widths. E.g. wanted 100 and 200 with least 150 and 50: the first lacks 50 and the second has
    // 150 to spare, so both end at 150 and the total stays 300.
    std::vector<double> w, l;
    for (int n = 1; n <= count; ++n)
        if (widths[n] > 0) {
            w.push_back(widths[n]);
            l.push_back(least[n]);
        }
    report::fitWidths(w, l);
    // The fitted widths go back to the same columns in the same order; hidden columns keep their
    // value.
    size_t i = 0;
    for (int n = 1; n <= count; ++n)
        if (widths[n] > 0)
            widths[n] = w[i++];
}

// Runs before each print of a caption or row band. All sixteen cells are visited, so that cells
// past c_count or of width 0 or less are hidden; the visible ones sit side by side from x 0, each
// as high as the band.
void layoutColumns(report::Report& r, report::Band& b, bool captions, const ColumnWidths& widths)
{
    const int count = qBound(0, r.variable(QStringLiteral("c_count")).toInt(), TFRXCC::kColumns);
    double x = 0;
    for (int n = 1; n <= TFRXCC::kColumns; ++n) {
        report::Cell& c = b.cells[n - 1];
        const QString k = QStringLiteral("k%1").arg(n);
        const double w = widths[n];
        c.visible = n <= count && w > 0;
        if (!c.visible)
            continue;
        c.rect = QRectF(x, 0, w, b.height);
        x += w;
        // Only style 1 aligns right; any other value, or a missing variable, aligns left.
        const bool right = r.variable(k + QStringLiteral("_S")).toInt() == 1;
        c.align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Captions print the label text; row cells bind to the field, which the report fills row
        // by row.
        if (captions)
            c.text = r.variable(k + QStringLiteral("_L")).toString();
        else
            c.field = r.variable(k + QStringLiteral("_F")).toString();
    }
}

} // namespace

// Each filter is made once here and owned by the tool; the pointers that Filters hands out stay
// valid as long as the tool does.
TFR_Tool::TFR_Tool()
{
    using report::Format;
    frxPDFExport1 = report::makeFilter(Format::PDF);
    frxHTMLExport1 = report::makeFilter(Format::HTML);
    frxXLSExport1 = report::makeFilter(Format::XLS);
    frxXMLExport1 = report::makeFilter(Format::XML);
    frxRTFExport1 = report::makeFilter(Format::RTF);
    frxJPEGExport1 = report::makeFilter(Format::JPEG);
    frxTIFFExport1 = report::makeFilter(Format::TIFF);
    frxSimpleTextExport1 = report::makeFilter(Format::Text);
    frxCSVExport1 = report::makeFilter(Format::CSV);
    frxODSExport1 = report::makeFilter(Format::ODS);
    frxODTExport1 = report::makeFilter(Format::ODT);
}

TFR_Tool* FR_Tool()
{
    // A function-local static: it is made on the first call, once even if several threads call at
    // the same time, and never deleted.
    static TFR_Tool* tool = new TFR_Tool;   // kept for the whole run
    return tool;
}

QList<report::ExportFilter*> TFR_Tool::Filters() const
{
    // This order is the order of the preview's export menu.
    return {frxPDFExport1.get(), frxHTMLExport1.get(),  frxXLSExport1.get(),        frxXMLExport1.get(),
            frxRTFExport1.get(), frxJPEGExport1.get(), frxTIFFExport1.get(),       frxSimpleTextExport1.get(),
            frxCSVExport1.get(), frxODSExport1.get(),  frxODTExport1.get()};
}

void TFR_Tool::SetStdVariable(report::Report* fx, const QString& header, const QString& header2, const QString& stopka)
{
    if (!fx)
        return;
    fx->setVariable(QStringLiteral("v_header"), header);
    fx->setVariable(QStringLiteral("v_header2"), header2);
    fx->setVariable(QStringLiteral("v_stopka"), stopka);
}

void TFR_Tool::VAdd(report::Report* fx, const QString& Vname, const QString& Vdata)
{
    if (fx)
        fx->setVariable(Vname, Vdata);
}

// Only the PDF filter gets the name, and unlike ExportFileNameEx no character is replaced.
void TFR_Tool::ExportFileName(const QString& fn) { frxPDFExport1->defaultFileName = fn; }

void TFR_Tool::ExportFileNameEx(const QString& aFileName, bool add_time)
{
    ExportFileNameEx(aFileName, add_time, Tmytime::Now());
}

void TFR_Tool::ExportFileNameEx(const QString& aFileName, bool add_time, double now)
{
    // E.g. "Orders.2-b" becomes "Orders_2_b"; the date prefix is built from now, in the time value
    // Tmytime uses.
    static const QString replaced = QStringLiteral(".?/\\{}-*%#@!+=");
    QString name = aFileName;
    for (QChar& c : name)
        if (replaced.contains(c))
            c = QLatin1Char('_');
    if (add_time)
        name = Tmytime().DateFileName(now, false) + QLatin1Char('_') + name;
    for (report::ExportFilter* f : {frxPDFExport1.get(), frxHTMLExport1.get(), frxXLSExport1.get(),
                                    frxXMLExport1.get(), frxSimpleTextExport1.get(), frxJPEGExport1.get(),
                                    frxODSExport1.get(), frxODTExport1.get()})
        f->defaultFileName = name;
}

bool TFR_Tool::SaveAsPDF(report::Report* fx, const QString& fn, QString* error)
{
    if (!fx)
        return false;
    // Each call prepares the report anew, so the PDF shows the data as it is at the moment of the
    // call.
    const report::PreparedReport prepared = fx->prepare();
    const QString err = frxPDFExport1->write(prepared, fn);
    if (error)
        *error = err;
    // An empty message from the filter means the file was written.
    return err.isEmpty();
}

void TFR_Tool::Sets(report::Report* fx, uint8_t styl)
{
    // Styles above 1 return before the buttons are touched; 0 and 1 first reset every button to
    // its default, then 1 turns print off.
    if (!fx || styl > 1)
        return;
    fx->buttons = report::PreviewButtons{};
    fx->buttons.print = styl == 0;
}

void TFR_Tool::Zoom(bool stat, report::PreviewWidget* Prv)
{
    if (!Prv)
        return;
    if (stat)
        Prv->zoomToPageWidth();
    else
        Prv->setZoom(1.0);
    Prv->viewport()->update();
}

void TFR_Tool::PreviewKeyHandler(report::PreviewWidget* Preview, int& Key, Qt::KeyboardModifiers Shift)
{
    if (!Preview)
        return;
    const bool ctrl = Shift & Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Ctrl with Page Up or Page Down is left unhandled: the key keeps its value, so the
        // preview's own handling takes it.
        if (ctrl)
            return;
        Preview->scrollBy(0, Key == Qt::Key_PageUp ? -300 : 300);
        break;
    case Qt::Key_Home:
        if (ctrl)
            Preview->setPage(0);
        else
            Preview->toLeftEdge();
        break;
    case Qt::Key_End:
        if (ctrl)
            Preview->setPage(Preview->pageCount() - 1);
        else
            Preview->toRightEdge();
        break;
    case Qt::Key_Up: Preview->scrollBy(0, -8); break;
    case Qt::Key_Down: Preview->scrollBy(0, 8); break;
    case Qt::Key_Left: Preview->scrollBy(-8, 0); break;
    case Qt::Key_Right: Preview->scrollBy(8, 0); break;
    // Any other key is left as it was and so reported unhandled.
    default: return;
    }
    // Zero tells the caller, ShowPreview's key handler among them, that the key was used.
    Key = 0;
}

void TFR_Tool::ShowPreview(report::Report* fx, QWidget* parent)
{
    // The window lives on the stack and exec blocks until it closes, so fx and the filters only
    // need to outlive this call.
    report::PreviewWindow w(fx, Filters(), frxPDFExport1.get(), parent);
    // The handler works on a copy of the key and returns true when PreviewKeyHandler has zeroed
    // it; the window, and with it the handler, ends before this call returns.
    w.keyHandler = [this](report::PreviewWidget* p, int key, Qt::KeyboardModifiers m) {
        PreviewKeyHandler(p, key, m);
        return key == 0;
    };
    w.exec();
}

// ccount is clamped to 0..16, so a bad count never indexes past cc.
int TFRXCC::columns() const { return qBound(0, ccount, kColumns); }

// E.g. widths 100 and 200 before the third and last column, with w 600: the last gets 300. When
// the earlier columns already take w or more, the last gets 0 or less, and the column-list report
// then prints nothing for it.
void TFRXCC::TableWidth(int w)
{
    const int n = columns();
    if (n == 0)
        return;
    int sum = 0;
    for (int i = 1; i < n; ++i)
        sum += cc[i].width;
    cc[n].width = w - sum;
}

void TFRXCC::GenerateVariable()
{
    if (!frx)
        return;
    // Every variable goes first, any set earlier through VAdd or SetStdVariable included, so those
    // calls must come after this one; the clear also drops the k variables of columns past the new
    // count.
    frx->clearVariables();
    const int n = columns();
    frx->setVariable(QStringLiteral("c_count"), n);
    for (int i = 1; i <= n; ++i) {
        const QString k = QStringLiteral("k%1").arg(i);
        frx->setVariable(k + QStringLiteral("_F"), cc[i].field);
        frx->setVariable(k + QStringLiteral("_L"), cc[i].fname);
        frx->setVariable(k + QStringLiteral("_W"), cc[i].width);
        // The style is stored as a number, which layoutColumns compares with 1.
        frx->setVariable(k + QStringLiteral("_S"), int(cc[i].styl));
    }
    frx->setVariable(QStringLiteral("v_header"), header);
    frx->setVariable(QStringLiteral("v_header2"), header2);
    frx->setVariable(QStringLiteral("v_stopka"), stopka);
}

std::unique_ptr<report::Report> CreateColumnListReport()
{
    // The bands are added in order and later reached by index: 0 the title, 1 the captions, 2 the
    // rows, then the page footer.
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("frxReport1");
    r->marginsMm = QMarginsF(10, 10, 10, 10);

    report::Band& title = r->addBand(report::BandKind::Title, kTitleHeight);
    report::Cell h1;
    h1.rect = QRectF(0, 0, kListWidth, 26);
    h1.text = QStringLiteral("[v_header]");
    h1.font = QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold);
    report::Cell h2;
    h2.rect = QRectF(0, 28, kListWidth, 18);
    h2.text = QStringLiteral("[v_header2]");
    title.cells = {h1, h2};

    // Every cell wraps and its band grows; the title, printed first, fits the columns to their texts.
    auto widths = std::make_shared<ColumnWidths>();
    // Adds sixteen framed, wrapping cells to a band and sets its before-print step; the cells get
    // their place, and their text or field, only when printed, from the variables and the shared
    // widths.
    auto columns = [widths](report::Band& b, bool captions) {
        for (int n = 0; n < TFRXCC::kColumns; ++n) {
            report::Cell c;
            c.frame = true;
            c.plain = captions;
            c.wrap = true;
            if (captions)
                c.font.setBold(true);
            b.cells.append(c);
        }
        // The step captures the shared widths, so each printed caption or row band uses the widths
        // the title last fitted.
        b.beforePrint = [captions, widths](report::Report& rep, report::Band& band, int) {
            layoutColumns(rep, band, captions, *widths);
        };
    };
    columns(r->addBand(report::BandKind::ColumnHeader, kCaptionHeight), true);
    columns(r->addBand(report::BandKind::MasterData, kRowHeight), false);
    // The first caption cell and the first row cell are copied now for their fonts, which
    // fitColumns measures with; the title's step fits the widths again each time the title prints.
    r->bands[0].beforePrint = [widths, caption = r->bands[1].cells.first(), cell = r->bands[2].cells.first()](
                                  report::Report& rep, report::Band&, int) {
        fitColumns(rep, caption, cell, *widths);
    };

    report::Band& footer = r->addBand(report::BandKind::PageFooter, kFooterHeight);
    report::Cell f1;
    f1.rect = QRectF(0, 4, 460, 16);
    f1.text = QStringLiteral("[v_stopka]");
    f1.font.setPointSize(8);
    report::Cell f2;
    f2.rect = QRectF(460, 4, kListWidth - 460, 16);
    f2.text = QStringLiteral("[Page] z [TotalPages#]");
    f2.align = Qt::AlignRight | Qt::AlignVCenter;
    f2.font.setPointSize(8);
    footer.cells = {f1, f2};
    return r;
}
