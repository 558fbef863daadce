// The report engine's layout, its eleven export filters, each file read
// back by an outside reader, and the preview's page set-up.
#include "report_fixture.h"

#include "platform/report/exportfilter.h"
#include "platform/report/previewwidget.h"
#include "platform/report/previewwindow.h"
#include "platform/report/tablewriters.h"

#include "support/forked_child.h"
#include "support/modal_answer.h"

#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace report;
using reporttest::RowsSource;

namespace {

// An 18-high cell at the band's top, at left x and width w. It shows either its text, where
// "[name]" placeholders may appear, or, when the text is empty, the value of field.
Cell cell(double x, double w, const QString& text, const QString& field = {})
{
    Cell c;
    c.rect = QRectF(x, 0, w, 18);
    c.text = text;
    c.field = field;
    return c;
}

// Distinct rounded tops of the text items that start with prefix; labels printed side by side
// share a top and count once.
std::set<int> textTops(const PreparedPage& p, const QString& prefix)
{
    std::set<int> tops;
    for (const DrawnItem& it : p.items)
        if (it.kind == DrawnItem::Kind::Text && it.text.startsWith(prefix))
            tops.insert(qRound(it.rect.top()));
    return tops;
}

// A page's texts in drawing order, frames and bars left out.
QStringList pageTexts(const PreparedPage& p)
{
    QStringList out;
    for (const DrawnItem& it : p.items)
        if (it.kind == DrawnItem::Kind::Text)
            out << it.text;
    return out;
}

} // namespace

TEST(ReportLayout, WrappedCellGrowsItsBandAndOneLineCellStaysItsHeight)
{
    RowsSource src;
    src.fields = {QStringLiteral("opis")};
    QString text;
    while (text.size() < 200)
        text += QStringLiteral("słowo ");
    // The first row is 200 characters of repeated words; the second fits on one line.
    src.rows = {{text.left(200)}, {QStringLiteral("krótki")}};
    Report r;
    r.source = &src;
    Band& b = r.addBand(BandKind::MasterData, 18);
    Cell c = cell(0, 120, {}, QStringLiteral("opis"));
    c.wrap = true;
    b.cells = {c};
    const PreparedReport p = r.prepare();
    ASSERT_EQ(p.pages.size(), 1);
    const QList<DrawnItem>& items = p.pages[0].items;
    // One text item per row, in row order.
    ASSERT_EQ(items.size(), 2);
    // More than three 18-high lines, so the band grew with the wrapped text.
    EXPECT_GT(items[0].rect.height(), 18 * 3);                        // many lines
    // The second row starts at the first row's bottom, to within half a unit.
    EXPECT_NEAR(items[1].rect.top(), items[0].rect.bottom(), 0.5);  // the next row starts below
    EXPECT_NEAR(items[1].rect.height(), 18, 0.5);
}

// A wrapped cell's height is Qt's own for its text at every width: the
// texts hold kerned pairs, ligatures, Polish letters, spaces, characters of
// other scripts and marks, each laid out from much wider than itself down
// past the width where it breaks.
TEST(ReportLayout, WrappedCellHeightIsQtsAtEveryWidthOfManyTexts)
{
    const QStringList texts = {
        QStringLiteral("AVAVAV TAVATA WAWA LTLT Tę Vą Yó"),
        QStringLiteral("ffi fl ff office waffle"),
        QStringLiteral("Zażółć gęślą jaźń ŻÓŁĆ"),
        QStringLiteral("Zlecenie przeglądu 123456"),
        QStringLiteral("Pokrywa żółta nr 1234 [ ŻÓŁ-01234 ]"),
        QStringLiteral("2026-12-18 10:15"),
        QStringLiteral("   "),
        QStringLiteral(" wiodąca i końcowa spacja "),
        QStringLiteral("WWWWWWWWWWWWWWWW"),
        QStringLiteral("Ωμέγα i 中文 obok łaciny"),
        QStringLiteral("e\u0301 z kreską, a\tz tabulatorem"),
        QStringLiteral("nieprzerwanesłowobezspacjidługie,(nawiasy)/ukośniki-łączniki"),
    };
    // Cell{}.font is the default cell font; bold and 14 point variants test other metrics.
    QFont bold = Cell{}.font;
    bold.setBold(true);
    QFont large = Cell{}.font;
    large.setPointSize(14);
    for (const QFont& font : {Cell{}.font, bold, large}) {
        RowsSource src;
        src.fields = {QStringLiteral("t")};
        for (const QString& t : texts)
            src.rows.append({t});
        // Widths from 12 to 420 in steps of 1.25, so every text is laid out from far wider than
        // itself down past its break points.
        for (double w = 12; w <= 420; w += 1.25) {
            Report r;
            r.source = &src;
            Band& b = r.addBand(BandKind::MasterData, 1);
            Cell c = cell(0, w, {}, QStringLiteral("t"));
            // A height of 1 means each drawn height comes from wrapping alone, never from the
            // cell's own height.
            c.rect.setHeight(1);
            c.font = font;
            c.wrap = true;
            b.cells = {c};
            const PreparedReport p = r.prepare();
            int seen = 0;
            for (const PreparedPage& page : p.pages)
                for (const DrawnItem& it : page.items) {
                    if (it.kind != DrawnItem::Kind::Text)
                        continue;
                    // wrappedCellHeight is the reference the prepared layout must match to 0.01
                    // for the same font, width and text.
                    EXPECT_NEAR(it.rect.height(), wrappedCellHeight(font, w, it.text), 0.01)
                        << it.text.toStdString() << " at width " << w << " in " << font.toString().toStdString();
                    ++seen;
                }
            // Every text is drawn exactly once, over however many pages the rows take.
            ASSERT_EQ(seen, texts.size());
        }
    }
}

TEST(ReportLayout, MisfitsNameEachTextItsCellCuts)
{
    const QString date = QStringLiteral("2026-12-17");
    // The width in which the date just fits; one pixel less must cut it.
    const double dateWidth = cellWidthFor(Cell{}.font, date);
    struct Case {
        const char* name;
        double width, height;
        QString text;
        bool wrap;
        QString what;   // empty: it fits
    };
    // An empty what means no misfit. Otherwise exactly one misfit is expected on page 0, naming
    // the cell's text and containing the phrase given.
    const Case cases[] = {
        {"dateInItsWidth", dateWidth, 18, date, false, {}},
        {"dateOnePixelShort", dateWidth - 1, 18, date, false, QStringLiteral("px wide in")},
        {"tooLowForItsFont", 200, 8, date, false, QStringLiteral("px high in")},
        {"wrappedOverTwoLinesGrows", 80, 18, QStringLiteral("Pracownik zmiany nocnej"), true, {}},
        {"wrappedWordWiderThanTheCell", 40, 18, QStringLiteral("Odpowiedzialny"), true, QStringLiteral("a word")},
        {"blank", 1, 18, QStringLiteral("   "), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r;
        Band& b = r.addBand(BandKind::Title, c.height);
        Cell t = cell(0, c.width, c.text);
        t.rect.setHeight(c.height);
        t.wrap = c.wrap;
        b.cells << t;
        // misfits inspects the prepared report. A wrapped text that needs two lines grows its band
        // instead of being cut, but a single word wider than the cell cannot wrap and is reported.
        const QList<TextMisfit> found = misfits(r.prepare());
        if (c.what.isEmpty()) {
            EXPECT_TRUE(found.isEmpty()) << found.value(0).what.toStdString();
        } else {
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0].page, 0);
            EXPECT_EQ(found[0].text, c.text);
            EXPECT_TRUE(found[0].what.contains(c.what)) << found[0].what.toStdString();
        }
    }
}

TEST(ReportLayout, CellWidthsMeasureEveryWordOfManyTextsAsEachAlone)
{
    // A pixel size keeps the measured widths apart from screen resolution.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    const QFontMetricsF m(f);
    // Reference: the widest whitespace-separated word plus padding on both sides. An empty or
    // blank text gives only the two paddings.
    const auto widest = [&m](const QString& text) {
        double w = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            w = std::max(w, m.horizontalAdvance(word));
        return w + 2 * kCellPadding;
    };
    // Words come back in other texts, the longest first and last, blanks of every kind around them.
    const QStringList texts{QStringLiteral("Wiersz łódź 12"), QString(), QStringLiteral("   "),
                            QStringLiteral("Odpowiedzialny"), QStringLiteral(" łódź\tWiersz  Odpowiedzialny "),
                            QStringLiteral("WWW i"), QStringLiteral("i WWW"), QStringLiteral("\nłódź\n")};
    // One CellWidths object serves every text, so a word measured before inside another text must
    // still give its width alone.
    CellWidths cells(f);
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_DOUBLE_EQ(cells.widestWord(t), widest(t));
        // oneLine measures the whole text, blanks included, plus both paddings.
        EXPECT_DOUBLE_EQ(cells.oneLine(t), m.horizontalAdvance(t) + 2 * kCellPadding);
    }
}

TEST(ReportLayout, AGrowingCellMovesTheCellsBelowItAndNotThoseBesideIt)
{
    Report r;
    Band& b = r.addBand(BandKind::Title, 40);
    Cell caption = cell(0, 60, QStringLiteral("Podmiot"));
    Cell name = cell(60, 80, QStringLiteral("Obudowa przekładni ślimakowej z gniazdem"));
    name.wrap = true;
    Cell below = cell(0, 200, QStringLiteral("Zlecenie"));
    below.rect.moveTop(20);
    // The caption and the wrapped name sit side by side at the top, and the full-width cell starts
    // at 20, below the name's original bottom.
    b.cells << caption << name << below;
    const PreparedReport p = r.prepare();
    QRectF nameRect, captionRect, belowRect;
    for (const DrawnItem& it : p.pages[0].items) {
        if (it.text == name.text)
            nameRect = it.rect;
        if (it.text == caption.text)
            captionRect = it.rect;
        if (it.text == below.text)
            belowRect = it.rect;
    }
    // The name wraps past the 40-high band.
    EXPECT_GT(nameRect.height(), 40);
    // The cell beside it keeps its top.
    EXPECT_EQ(captionRect.top(), nameRect.top());
    // The cell below is pushed under the name's new bottom.
    EXPECT_GE(belowRect.top(), nameRect.bottom() - 0.5);
    EXPECT_TRUE(misfits(p).isEmpty());
}

TEST(ReportLayout, FitWidthsTakesWhatACellLacksFromTheOthersRoom)
{
    struct Case {
        const char* name;
        std::vector<double> widths, least, fitted;
    };
    const Case cases[] = {
        {"enoughAlready", {70, 150, 80}, {60, 100, 20}, {70, 150, 80}},
        // 10 lacking, 30 + 60 of room: a ninth of each cell's room.
        {"lackFromRoomInProportion", {70, 150, 80}, {80, 120, 20}, {80, 146.6667, 73.3333}},
        {"noRoomGrows", {50, 50}, {60, 50}, {60, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> w = c.widths;
        // fitWidths raises each cell under its least width to that least, and takes the total
        // lacking from the other cells in proportion to their room above their own least. For
        // 70,150,80 with least 80,120,20, 10 is lacking and the rooms are 30 and 60: the cells
        // lose 3.333 and 6.667, giving 80, 146.667, 73.333. With no room, as in 50,50 against
        // 60,50, the total widens.
        fitWidths(w, c.least);
        ASSERT_EQ(w.size(), c.fitted.size());
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], c.fitted[i], 0.001) << i;
    }
}

TEST(ReportLayout, RichTextCellDrawsItsDocumentIntoItsWidthAndGrowsItsBand)
{
    // A summary band of a narrow and a wide copy of one document, then the footer.
    QString html = QStringLiteral("<p><b>Montaż</b> formy na maszynie</p><p>");
    // Forty copies of one sentence make a paragraph many lines high at 200 wide.
    for (int k = 0; k < 40; ++k)
        html += QStringLiteral("Dokręć śruby mocujące. ");
    html += QStringLiteral("</p>");
    // Lays the document out at the given width in a summary band, checks its text, width and ink,
    // and returns the drawn height.
    const auto summaryHeight = [&html](double width) {
        Report r;
        Band& s = r.addBand(BandKind::Summary, 20);
        Cell c = cell(0, width, {});
        c.richText = html;
        s.cells = {c};
        Band& f = r.addBand(BandKind::PageFooter, 20);
        // A page footer is added so the growing summary must still share one page with it.
        f.cells = {cell(0, 200, QStringLiteral("stopka"))};
        const PreparedReport p = r.prepare();
        EXPECT_EQ(p.pages.size(), 1);
        const DrawnItem* doc = nullptr;
        for (const DrawnItem& it : p.pages[0].items)
            if (it.kind == DrawnItem::Kind::RichText)
                doc = &it;
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return 0.0;
        // Both paragraphs are in the drawn document, in order.
        EXPECT_TRUE(doc->text.startsWith(QStringLiteral("Montaż formy na maszynie\nDokręć")));
        EXPECT_NEAR(doc->rect.width(), width, 0.5);
        // The painted page shows ink inside the cell.
        QImage img(p.pages[0].size.toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        p.paint(painter, 0, 1.0);
        painter.end();
        bool ink = false;
        // Any non-white pixel inside the document's rectangle counts as ink; the loops stop at the
        // first.
        for (int y = int(doc->rect.top()); y < int(doc->rect.bottom()) && !ink; ++y)
            for (int x = int(doc->rect.left()); x < int(doc->rect.right()) && !ink; ++x)
                ink = img.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_TRUE(ink);
        return doc->rect.height();
    };
    const double narrow = summaryHeight(200);
    const double wide = summaryHeight(600);
    // More than four times the band's 20 height.
    EXPECT_GT(narrow, 20 * 4);       // grew beyond its band
    // At 600 wide the paragraph takes fewer lines, so at 200 it must be more than twice as high.
    EXPECT_GT(narrow, wide * 2);     // laid out to its width
}

TEST(ReportLayout, LabelsAcrossFillBandsOfThreeAndCarryEveryRowIntoTheTable)
{
    RowsSource src;
    src.fields = {QStringLiteral("n")};
    for (int i = 1; i <= 7; ++i)
        src.rows.append({QStringLiteral("L%1").arg(i)});
    Report r;
    r.source = &src;
    Band& b = r.addBand(BandKind::MasterData, 60);
    b.across = 3;
    b.acrossWidth = 230;
    // Three labels share each band line, so seven rows take three lines of 3, 3 and 1.
    b.cells = {cell(0, 200, QStringLiteral("[n]"))};
    const PreparedReport p = r.prepare();
    ASSERT_EQ(p.pages.size(), 1);
    // Seven labels on three distinct tops.
    EXPECT_EQ(textTops(p.pages[0], QStringLiteral("L")).size(), 3u);
    std::set<int> lefts;
    for (const DrawnItem& it : p.pages[0].items)
        lefts.insert(qRound(it.rect.left()));
    EXPECT_EQ(lefts.size(), 3u);
    // The table rows for export hold all seven labels in order, whatever the layout across.
    ASSERT_EQ(p.rows.size(), 7);
    EXPECT_EQ(p.rows[6][0].text, QStringLiteral("L7"));
}

TEST(ReportLayout, Ean13DrawsBarsOnlyForAValidCode)
{
    struct Case {
        const char* code;
        bool bars;
    } cases[] = {{"2000000000015", true}, {"2000000000016", false}, {"200000000001", false}, {"20000000000a5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Report r;
        Band& t = r.addBand(BandKind::Title, 80);
        Cell bc = cell(0, 190, QString::fromLatin1(c.code));
        bc.rect.setHeight(80);
        bc.barcode = true;
        t.cells = {bc};
        const PreparedReport p = r.prepare();
        int bars = 0, texts = 0;
        for (const DrawnItem& it : p.pages[0].items) {
            // Bars are summed over every Bars item; the text item is the printed code.
            bars += it.kind == DrawnItem::Kind::Bars ? int(it.bars.size()) : 0;
            texts += it.kind == DrawnItem::Kind::Text;
        }
        // An EAN-13 has 30 bars: 3 guards of 2 or 3 and two per digit.
        EXPECT_EQ(bars, c.bars ? 30 : 0);
        // An invalid code draws nothing at all, not even its digits.
        EXPECT_EQ(texts, c.bars ? 1 : 0);
    }
}

TEST(ReportLayout, PageNumbersHeadersOnEveryPageAndVariablesAsTyped)
{
    RowsSource src;
    src.fields = {QStringLiteral("n")};
    for (int i = 0; i < 150; ++i)
        src.rows.append({QStringLiteral("r%1").arg(i)});
    Report r;
    r.source = &src;
    // A value with a quote and markup, which must be printed as typed.
    r.setVariable(QStringLiteral("tytul"), QStringLiteral("O'Brien <b>"));
    r.addBand(BandKind::Title, 30).cells = {cell(0, 300, QStringLiteral("[tytul]"))};
    Cell cap = cell(0, 300, QStringLiteral("Nazwa [x]"));
    // plain keeps "[x]" as literal text instead of a placeholder.
    cap.plain = true;
    r.addBand(BandKind::ColumnHeader, 20).cells = {cap};
    r.addBand(BandKind::MasterData, 18).cells = {cell(0, 300, {}, QStringLiteral("n"))};
    // [Page] is the current page and [TotalPages#] the final count, so three pages print "1 z 3"
    // to "3 z 3".
    r.addBand(BandKind::PageFooter, 20).cells = {cell(0, 300, QStringLiteral("[Page] z [TotalPages#]"))};
    const PreparedReport p = r.prepare();
    // 150 rows of 18 take three pages between the header and the footer.
    ASSERT_EQ(p.pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QStringList t = pageTexts(p.pages[i]);
        // The title prints only on the first page; the column header and the numbered footer print
        // on each page.
        EXPECT_EQ(t.count(QStringLiteral("O'Brien <b>")), i == 0 ? 1 : 0);
        EXPECT_EQ(t.count(QStringLiteral("Nazwa [x]")), 1);
        EXPECT_EQ(t.count(QStringLiteral("%1 z 3").arg(i + 1)), 1);
    }
    EXPECT_EQ(p.rows.size(), 150);
    // The column header's cells become the export table's header row.
    ASSERT_EQ(p.header.size(), 1);
    EXPECT_EQ(p.header[0].text, QStringLiteral("Nazwa [x]"));
}

TEST(ReportLayout, SummariesFollowTheRowsInOrderAndOneWithNewPageOpensAPageWithoutColumnHeader)
{
    RowsSource src;
    src.fields = {QStringLiteral("n")};
    for (int i = 0; i < 3; ++i)
        src.rows.append({QStringLiteral("r%1").arg(i)});
    struct Case {
        const char* name;
        bool secondOnNewPage;
        QList<QStringList> pages;
    };
    // Texts per page in drawing order: the column header first, then the rows, then the summaries
    // in the order added.
    const Case cases[] = {
        {"together", false, {{"Nazwa", "r0", "r1", "r2", "suma 1", "suma 2", "suma 3"}}},
        // The page break comes before the second summary, which then repeats no column header.
        {"newPage", true, {{"Nazwa", "r0", "r1", "r2", "suma 1"}, {"suma 2", "suma 3"}}},
    };
    for (const Case& c : cases) {
        Report r;
        r.source = &src;
        r.addBand(BandKind::ColumnHeader, 20).cells = {cell(0, 300, QStringLiteral("Nazwa"))};
        r.addBand(BandKind::MasterData, 18).cells = {cell(0, 300, {}, QStringLiteral("n"))};
        for (int k = 1; k <= 3; ++k) {
            Band& s = r.addBand(BandKind::Summary, 20);
            s.cells = {cell(0, 300, QStringLiteral("suma %1").arg(k))};
            // Only the second summary opens a new page, and only in the newPage case.
            s.newPage = k == 2 && c.secondOnNewPage;
        }
        const PreparedReport p = r.prepare();
        QList<QStringList> pages;
        for (const PreparedPage& page : p.pages)
            pages << pageTexts(page);
        EXPECT_EQ(pages, c.pages) << c.name;
        EXPECT_EQ(p.rows.size(), 3) << c.name;
    }
    // Without rows before it, a band with newPage stays on the first page.
    Report alone;
    Band& only = alone.addBand(BandKind::Summary, 20);
    only.cells = {cell(0, 300, QStringLiteral("sam"))};
    only.newPage = true;
    // With nothing before it, newPage does not leave an empty first page.
    EXPECT_EQ(alone.prepare().pages.size(), 1);
}

namespace {

// Every drawn item of every page, and the table rows, as text.
QStringList described(const PreparedReport& p)
{
    // One line per drawn item: page, kind, rectangle, font, colour, wrap and text. Then the table
    // cells and the header follow, so two reports compare equal only when every page and row
    // matches.
    QStringList out;
    for (int n = 0; n < p.pages.size(); ++n)
        for (const DrawnItem& it : p.pages[n].items)
            out << QStringLiteral("%1 %2 %3,%4,%5,%6 %7 %8 %9 %10")
                       .arg(n)
                       .arg(int(it.kind))
                       .arg(it.rect.x())
                       .arg(it.rect.y())
                       .arg(it.rect.width())
                       .arg(it.rect.height())
                       .arg(it.font.toString(), it.color.name())
                       .arg(it.wrap)
                       .arg(it.text);
    for (const TableRow& r : p.rows)
        for (const TableCell& c : r)
            out << c.text + QLatin1Char('|') + c.value.toString();
    for (const TableCell& c : p.header)
        out << QStringLiteral("header ") + c.text;
    return out;
}

} // namespace

TEST(ReportLayout, LazyPagesCountAtOnceAndDrawTheSamePagesWhenAskedFor)
{
    RowsSource src;
    src.fields = {QStringLiteral("n"), QStringLiteral("opis")};
    const QString longText = QStringLiteral("długi opis wiersza ").repeated(12);
    for (int i = 0; i < 120; ++i)
        src.rows.append({QStringLiteral("r%1").arg(i), i % 7 ? QStringLiteral("krótki %1").arg(i) : longText});
    Report r;
    r.source = &src;
    r.setVariable(QStringLiteral("tytul"), QStringLiteral("Zestawienie"));
    r.addBand(BandKind::Title, 30).cells = {cell(0, 300, QStringLiteral("[tytul] [Page]"))};
    r.addBand(BandKind::ColumnHeader, 20).cells = {cell(0, 100, QStringLiteral("Nr")), cell(100, 200, QStringLiteral("Opis"))};
    Band& data = r.addBand(BandKind::MasterData, 18);
    Cell opis = cell(100, 200, {}, QStringLiteral("opis"));
    opis.wrap = true;
    opis.frame = true;
    // The first cell prints its page number, so a page drawn out of turn must still know where it
    // falls.
    data.cells = {cell(0, 100, QStringLiteral("[n] / [Page]")), opis};
    // beforePrint runs for each row before it is laid out and alternates the first cell's colour;
    // the lazy pages must apply it the same way.
    data.beforePrint = [](Report&, Band& b, int row) { b.cells[0].color = row % 2 ? Qt::blue : Qt::black; };
    Band& sum = r.addBand(BandKind::Summary, 20);
    sum.cells = {cell(0, 300, QStringLiteral("koniec [Page]"))};
    sum.newPage = true;
    r.addBand(BandKind::PageFooter, 20).cells = {cell(0, 300, QStringLiteral("[Page] z [TotalPages#]"))};
    const PreparedReport eager = r.prepare();
    // At least four pages, the summary's own page included.
    ASSERT_GE(eager.pages.size(), 4);
    const QStringList expected = described(eager);

    // PagedReport gives the page count without drawing every page.
    PagedReport paged(r);
    ASSERT_EQ(paged.pageCount(), eager.pages.size());
    // One page asked for: only it is drawn, with the final page count.
    const PreparedReport& second = paged.withPage(1);
    for (int n = 0; n < second.pages.size(); ++n) {
        EXPECT_EQ(second.pages[n].size, eager.pages[n].size);
        EXPECT_EQ(second.pages[n].items.isEmpty(), n != 1) << n;
    }
    // The footer of the page drawn alone already shows the final total.
    EXPECT_TRUE(pageTexts(second.pages[1]).contains(QStringLiteral("2 z %1").arg(eager.pages.size())));
    EXPECT_TRUE(second.rows.isEmpty());
    // finished() draws the remaining pages and the table, and must equal the eager report line for
    // line.
    EXPECT_EQ(described(paged.finished()), expected);

    // The preview of such a report: the same page count at once, the same pages once every one is asked for.
    r.lazyPages = true;
    PreviewWidget w;
    w.resize(400, 300);
    w.setReport(&r);
    // With lazyPages set, the preview knows the page count at once.
    EXPECT_EQ(w.pageCount(), eager.pages.size());
    w.grab();
    // After grab renders the preview, prepared() must equal the eager report line for line.
    EXPECT_EQ(described(w.prepared()), expected);
    w.setReport(nullptr);
}

// --- Export filters ----------------------------------------------------------------------------------------

namespace {

// Holds a source, a report over it and the report prepared once in the constructor, which gives
// two pages. The first row mixes quotes, angle brackets, a semicolon and a double quote for
// escaping. The second has null numbers, then 80 plain rows follow.
struct FilterFixture {
    RowsSource src;
    Report r;
    PreparedReport prepared;

    FilterFixture()
    {
        src.fields = {QStringLiteral("nazwa"), QStringLiteral("ile"), QStringLiteral("cena")};
        // The count is a qint64 and the price a double, so exporters can tell integers from
        // decimals.
        src.rows.append({QStringLiteral("Forma 'Ząb' <1>; \"x\""), qint64(7), 12.5});
        src.rows.append({QStringLiteral("Łożysko"), QVariant(), QVariant()});
        for (int i = 0; i < 80; ++i)
            src.rows.append({QStringLiteral("Wiersz %1").arg(i), qint64(i), i * 1.25});
        r.name = QStringLiteral("Lista form");
        r.source = &src;
        r.addBand(BandKind::Title, 30).cells = {cell(0, 400, QStringLiteral("Zestawienie zażółć"))};
        Band& h = r.addBand(BandKind::ColumnHeader, 20);
        h.cells = {cell(0, 300, QStringLiteral("Nazwa formy")), cell(300, 100, QStringLiteral("Ilość")),
                   cell(400, 100, QStringLiteral("Cena"))};
        r.addBand(BandKind::MasterData, 18).cells = {cell(0, 300, {}, QStringLiteral("nazwa")),
                                                     cell(300, 100, {}, QStringLiteral("ile")),
                                                     cell(400, 100, {}, QStringLiteral("cena"))};
        prepared = r.prepare();
    }
};

} // namespace

TEST(ReportExport, EachOfTheElevenFiltersWritesAFileItsReaderOpens)
{
    FilterFixture f;
    ASSERT_EQ(f.prepared.pages.size(), 2);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        Format format;
        std::function<void(const QString& path)> check;
    };
    const Case cases[] = {
        {Format::PDF,
         [](const QString& p) {
             const QString t = reporttest::pdfText(p);
             EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie zażółć"))) << t.left(300).toStdString();
             EXPECT_TRUE(t.contains(QStringLiteral("Wiersz 79")));
             // pdftotext ends each page with a form feed: two pages, two.
             EXPECT_EQ(t.count(QLatin1Char('\f')), 2);
         }},
        {Format::XLS,
         [](const QString& p) {
             const QStringList rows = reporttest::xlsxCells(p).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
             // 83 lines: the header once, though the report has two pages, then 82 rows. The type
             // after "|" is s for text and n for numbers, and a null number reads back as None of
             // type n.
             ASSERT_EQ(rows.size(), 83);
             EXPECT_EQ(rows[0], QStringLiteral("Nazwa formy|s\tIlość|s\tCena|s"));
             EXPECT_EQ(rows[1], QStringLiteral("Forma 'Ząb' <1>; \"x\"|s\t7|n\t12.5|n"));
             EXPECT_EQ(rows[2], QStringLiteral("Łożysko|s\tNone|n\tNone|n"));
         }},
        {Format::ODS,
         [](const QString& p) {
             const QString t = reporttest::zipMember(p, QStringLiteral("content.xml"));
             // zipMember prints the member names first, so "mimetype" must be the archive's first
             // member.
             EXPECT_TRUE(t.startsWith(QStringLiteral("mimetype ")));
             EXPECT_TRUE(t.contains(QStringLiteral("office:value=\"12.5\"")));
             // Apostrophes and angle brackets are escaped inside content.xml.
             EXPECT_TRUE(t.contains(QStringLiteral("Forma &apos;Ząb&apos; &lt;1&gt;")));
         }},
        {Format::ODT,
         [](const QString& p) {
             const QString t = reporttest::zipMember(p, QStringLiteral("content.xml"));
             EXPECT_TRUE(t.contains(QStringLiteral("Zestawienie zażółć")));
             EXPECT_TRUE(t.contains(QStringLiteral("Wiersz 79")));
         }},
        {Format::CSV,
         [](const QString& p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             const QByteArray b = file.readAll();
             // The CSV starts with a UTF-8 BOM and uses semicolons and CRLF. A field with a
             // semicolon or quote is quoted with doubled quotes, a double prints with two decimals
             // as displayText gives it, and null values are empty.
             EXPECT_TRUE(b.startsWith("\xEF\xBB\xBFNazwa formy;Ilość;Cena\r\n"));
             EXPECT_TRUE(b.contains("\r\n\"Forma 'Ząb' <1>; \"\"x\"\"\";7;12.50\r\nŁożysko;;\r\n"));
         }},
        {Format::XML,
         [](const QString& p) {
             const QString t = reporttest::xmlElements(p);
             // The root element is named from the report's name and each field element from its
             // caption, run through xmlName.
             EXPECT_TRUE(t.startsWith(QStringLiteral("Lista_form \nX11 \nNazwa_formy Forma 'Ząb' <1>; \"x\"\nIlość 7\n")))
                 << t.left(200).toStdString();
         }},
        {Format::HTML,
         [](const QString& p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             const QString t = QString::fromUtf8(file.readAll());
             // In HTML cells the apostrophe, angle brackets and double quote are all escaped.
             EXPECT_TRUE(t.contains(QStringLiteral("<td>Forma &apos;Ząb&apos; &lt;1&gt;; &quot;x&quot;</td>")));
             // Rows keep their order across both pages.
             EXPECT_TRUE(t.indexOf(QStringLiteral("Wiersz 10")) < t.indexOf(QStringLiteral("Wiersz 70")));
         }},
        {Format::RTF,
         [](const QString& p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             const QByteArray b = file.readAll();
             EXPECT_TRUE(b.startsWith("{\\rtf1"));
             EXPECT_TRUE(b.contains("Nazwa formy\\tab Ilo\\u347?\\u263?\\tab Cena\\par"));
             EXPECT_TRUE(b.trimmed().endsWith('}'));
         }},
        {Format::Text,
         [](const QString& p) {
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             const QString t = QString::fromUtf8(file.readAll());
             EXPECT_TRUE(t.contains(QStringLiteral("Wiersz 3\t3\t3.75\n")));
             // The text export repeats the column captions on each page.
             EXPECT_EQ(t.count(QStringLiteral("Nazwa formy")), 2);   // captions on both pages
         }},
        {Format::JPEG,
         [](const QString& p) {
             // The JPEG filter writes one file per page: the first under the given path, the
             // second with "_2"; a third must not exist.
             for (const QString& name : {p, QString(p).replace(QStringLiteral(".jpg"), QStringLiteral("_2.jpg"))}) {
                 QImageReader reader(name);
                 EXPECT_EQ(reader.format(), QByteArray("jpeg")) << name.toStdString();
                 EXPECT_EQ(reader.size(), QSize(1240, 1754));   // A4 at 150 dpi
             }
             EXPECT_FALSE(QFile::exists(QString(p).replace(QStringLiteral(".jpg"), QStringLiteral("_3.jpg"))));
         }},
        {Format::TIFF,
         [](const QString& p) {
             // The TIFF check reads the second page's file.
             QImageReader reader(QString(p).replace(QStringLiteral(".tif"), QStringLiteral("_2.tif")));
             EXPECT_EQ(reader.format(), QByteArray("tiff"));
             EXPECT_FALSE(reader.read().isNull());
         }},
    };
    for (const Case& c : cases) {
        const auto filter = makeFilter(c.format);
        SCOPED_TRACE(filter->name().toStdString());
        const QString path = dir.filePath(QStringLiteral("out.") + filter->extension());
        // write returns an empty string on success, otherwise the reason.
        EXPECT_EQ(filter->write(f.prepared, path), QString());
        c.check(path);
    }
}

TEST(ReportExport, PageLinesGoByRoundedTopThenLeftAndKeepTheDrawingOrderOfEqualPlaces)
{
    // Builds a 50 by 18 item at the given place; the kind defaults to text.
    const auto text = [](double left, double top, const QString& t, DrawnItem::Kind kind = DrawnItem::Kind::Text) {
        DrawnItem it;
        it.kind = kind;
        it.rect = QRectF(left, top, 50, 18);
        it.text = t;
        return it;
    };
    DrawnItem frame = text(0, 0, QStringLiteral("ramka"), DrawnItem::Kind::Frame);
    PreparedReport r;
    r.title = QStringLiteral("Lista <1>");
    PreparedPage first;
    first.items = {text(100, 40.4, QStringLiteral("b2")), text(0, 20, QStringLiteral("a1")), frame,
                   text(0, 39.6, QStringLiteral("b1")), text(100, 40, QStringLiteral("b3")), text(50, 20, QString()),
                   text(100, 20, QStringLiteral("a2 & 'x'"), DrawnItem::Kind::RichText)};
    PreparedPage second;
    second.items = {text(0, 5, QStringLiteral("c1"))};
    r.pages = {first, second};
    const QList<QStringList> want{{QStringLiteral("a1"), QStringLiteral("a2 & 'x'")},
                                  {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")},
                                  {QStringLiteral("c1")}};
    EXPECT_EQ(pageLines(r), want);
    // One table row per line, one cell per text, every text and the title escaped.
    EXPECT_EQ(htmlLines(want, r.title),
              QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Lista &lt;1&gt;</title></head><body>\n"
                             "<table border=\"1\" cellspacing=\"0\">\n<tr><td>a1</td><td>a2 &amp; &apos;x&apos;</td></tr>\n"
                             "<tr><td>b1</td><td>b2</td><td>b3</td></tr>\n<tr><td>c1</td></tr>\n</table>\n</body></html>\n"));
}

TEST(ReportExport, AFailedWriteKeepsTheOldBytesAndGivesAReason)
{
    FilterFixture f;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (Format format : {Format::PDF, Format::XLS, Format::ODS, Format::CSV, Format::JPEG}) {
        const auto filter = makeFilter(format);
        SCOPED_TRACE(filter->name().toStdString());
        // A folder closed for writing.
        const QString closed = dir.filePath(QStringLiteral("closed_") + filter->extension());
        ASSERT_TRUE(QDir().mkpath(closed));
        const QString inClosed = closed + QStringLiteral("/old.") + filter->extension();
        {
            QFile old(inClosed);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old bytes");
        }
        // Mode 0500 lets the folder be read but not written; the check is skipped where writing is
        // still allowed, as for root.
        ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0500), 0);
        if (::access(QFile::encodeName(closed).constData(), W_OK) != 0) {
            // A failed write returns a reason, and the old file keeps its bytes.
            EXPECT_FALSE(filter->write(f.prepared, inClosed).isEmpty());
            QFile back(inClosed);
            ASSERT_TRUE(back.open(QIODevice::ReadOnly));
            EXPECT_EQ(back.readAll(), QByteArray("old bytes"));
        }
        ::chmod(QFile::encodeName(closed).constData(), 0700);

        // A file size limit: the write fails part way.
        const QString limited = dir.filePath(QStringLiteral("limited.") + filter->extension());
        {
            QFile old(limited);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old bytes");
        }
        // In a child, the soft file size limit drops to 1000 bytes, and SIGXFSZ is ignored so an
        // oversized write fails with an error instead of killing the process. The child returns
        // the filter's reason.
        const testsupport::ChildResult r = testsupport::runInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{};
            ::getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = 1000;
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0)
                return QByteArray("(no limit)");
            return filter->write(f.prepared, limited).toUtf8();
        });
        ASSERT_TRUE(r.exitedNormally);
        EXPECT_FALSE(r.output.isEmpty());
        QFile back(limited);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        // The write failed part way, yet the file still holds the old bytes, so the partial output
        // never replaced it.
        EXPECT_EQ(back.readAll(), QByteArray("old bytes"));
    }
}

TEST(TableWriters, XmlNamesAreMadeValid)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"Nazwa formy", "Nazwa_formy"}, {"Ilość", "Ilość"}, {"1. kolumna", "_1._kolumna"},
                 {"a<b>&c", "a_b__c"},           {"", "_"},         {"-x", "_-x"}};
    for (const Case& c : cases)
        EXPECT_EQ(xmlName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// An ODS of untidy cells opens as a valid archive and reads back the same
// cells: types, numbers to the last digit, texts escaped and unescaped.
TEST(TableWriters, OdsReadsBackTheCellsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QChar(1) is a control character; the expected output shows it written as a blank.
    const QString text = QStringLiteral("Forma 'Ząb' <1> & \"x\"; ") + QChar(1) + QStringLiteral("koniec");
    // Each cell is a value with its display text; the header row holds strings.
    const Table t = {
        {{QVariant(QStringLiteral("Nazwa")), QStringLiteral("Nazwa")}, {QVariant(QStringLiteral("Ilość")), QStringLiteral("Ilość")},
         {QVariant(QStringLiteral("Cena")), QStringLiteral("Cena")}},
        {{QVariant(text), text}, {QVariant(qint64(7)), QStringLiteral("7")}, {QVariant(0.1), QStringLiteral("0.10")}},
        {{QVariant(QStringLiteral("zażółć\ngęślą")), QStringLiteral("zażółć\ngęślą")}, {QVariant(), QString()},
         {QVariant(-0.0), QStringLiteral("-0.00")}},
        {{QVariant(QString()), QString()}, {QVariant(int(-3)), QStringLiteral("-3")},
         {QVariant(123456789.125), QStringLiteral("123456789.13")}},
        {{QVariant(QStringLiteral("12,5")), QStringLiteral("12,5")}, {QVariant(qint64(9007199254740993LL)), QStringLiteral("9007199254740993")},
         {QVariant(1e20 / 3), QStringLiteral("33333333333333331968.00")}},
    };
    const QString path = dir.filePath(QStringLiteral("k.ods"));
    QString error;
    ASSERT_TRUE(writeOds(path, t, &error)) << error.toStdString();
    // The script checks that "mimetype" comes first and is stored uncompressed, and that the
    // manifest parses. Then it prints, per cell, the value type, the value as a Python float and
    // the paragraph text.
    const QString cells = reporttest::python(
        QStringLiteral("import sys, zipfile, xml.etree.ElementTree as E\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "assert z.testzip() is None\n"
                       "assert z.namelist()[0] == 'mimetype' and z.getinfo('mimetype').compress_type == 0\n"
                       "assert z.read('mimetype') == b'application/vnd.oasis.opendocument.spreadsheet'\n"
                       "E.fromstring(z.read('META-INF/manifest.xml'))\n"
                       "O = '{urn:oasis:names:tc:opendocument:xmlns:office:1.0}'\n"
                       "T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'\n"
                       "X = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'\n"
                       "for row in E.fromstring(z.read('content.xml')).iter(T + 'table-row'):\n"
                       "    out = []\n"
                       "    for c in row.findall(T + 'table-cell'):\n"
                       "        v, p = c.get(O + 'value'), c.find(X + 'p')\n"
                       "        out.append('%s|%s|%r' % (c.get(O + 'value-type'), repr(float(v)) if v else v,"
                       " p.text if p is not None else None))\n"
                       "    print('\\t'.join(out))\n"),
        path);
    // A null value and an empty string give cells with no type or text. -0.0 reads back as 0.0.
    // 9007199254740993 reads as ...992 because Python's float rounds it to the nearest double.
    // "12,5" stays a string.
    EXPECT_EQ(cells, QStringLiteral("string|None|'Nazwa'\tstring|None|'Ilość'\tstring|None|'Cena'\n"
                                    "string|None|'Forma \\'Ząb\\' <1> & \"x\";  koniec'\tfloat|7.0|'7'\tfloat|0.1|'0.10'\n"
                                    "string|None|'zażółć\\ngęślą'\tNone|None|None\tfloat|0.0|'-0.00'\n"
                                    "None|None|None\tfloat|-3.0|'-3'\tfloat|123456789.125|'123456789.13'\n"
                                    "string|None|'12,5'\tfloat|9007199254740992.0|'9007199254740993'\t"
                                    "float|3.333333333333333e+19|'33333333333333331968.00'\n"));
}

// The page set-up dialog (of the print library, loaded when it first opens)
// starts from the report's page and gives back what was accepted.
TEST(ReportPreview, PageSetUpStartsFromTheReportsPageAndKeepsWhatTheDialogAccepted)
{
    struct Case { const char* orientation; bool accept; bool landscape; };
    // Each case gives the radio button to click (none: as shown) and whether the dialog is
    // accepted.
    const Case cases[] = {
        {nullptr, true, true},        // accepted as shown
        {"portrait", true, false},    // the orientation changed in the dialog
        {"portrait", false, true},    // a cancelled dialog changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation ? c.orientation : "as shown");
        Report r;
        r.pageSize = QPageSize(QPageSize::A5);
        r.landscape = true;
        // The report starts as A5 landscape with distinct margins, so the dialog's starting values
        // can be told apart.
        r.marginsMm = QMarginsF(7, 8, 9, 10);
        PreviewWindow w(&r, {}, nullptr);
        bool shownLandscape = false;
        // The callback runs on the dialog when it opens. It records whether the "landscape" button
        // was checked, clicks the named button if one is given, then accepts or rejects.
        testsupport::answerNextModal([&](QWidget* modal) {
            auto* landscape = modal->findChild<QRadioButton*>(QStringLiteral("landscape"));
            shownLandscape = landscape && landscape->isChecked();
            if (c.orientation)
                if (auto* b = modal->findChild<QRadioButton*>(QLatin1String(c.orientation)))
                    b->click();
            c.accept ? static_cast<QDialog*>(modal)->accept() : static_cast<QDialog*>(modal)->reject();
        });
        w.pageSetupButton->click();
        // No answer is left waiting, so the dialog did open and consumed the answer.
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        testsupport::clearModalAnswers();
        EXPECT_TRUE(shownLandscape);
        // The orientation changes only when the dialog was accepted, while page size and margins
        // stay as set in every case.
        EXPECT_EQ(r.landscape, c.landscape);
        EXPECT_EQ(r.pageSize.id(), QPageSize::A5);
        EXPECT_EQ(r.marginsMm, QMarginsF(7, 8, 9, 10));
    }
}
