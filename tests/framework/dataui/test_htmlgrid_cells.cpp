// The HTML grid's cell features, painted offscreen: rich text converted only
// for the cells that are painted, comments converted when shown, per-cell
// colours, the cell-draw hook and the fixed header row.
#include "framework/dataui/htmlgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <set>

namespace {

struct Grid : ::testing::Test {
    THtmlGrid g;
    void SetUp() override
    {
        g.resize(400, 300);
        g.verticalHeader()->hide();
        g.verticalHeader()->setDefaultSectionSize(30);
        g.horizontalHeader()->setDefaultSectionSize(100);
        g.setRowCount(500);
        g.setColumnCount(20);
    }
    void show()
    {
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
    }
    void fill()
    {
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < g.columnCount(); ++c)
                g.setHtml(r, c, QStringLiteral("<b>%1/%2</b>").arg(r).arg(c));
    }
    QImage painted()
    {
        QImage img(g.size(), QImage::Format_RGB32);
        g.render(&img);
        return img;
    }
    // A cell's markup as a text document of its rich text (data URLs, as
    // any rich-text widget shows it) draws it on the cell's background.
    QImage documentDrawn(QTextDocument& doc, const QString& markup, const QSize& size, const QColor& back) const
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(back);
        doc.setDefaultFont(g.font());
        doc.setDocumentMargin(2);
        doc.setHtml(g.toRich(markup));
        doc.setTextWidth(size.width());
        QPainter p(&img);
        p.setClipRect(QRect(QPoint(0, 0), size));
        doc.drawContents(&p);
        return img;
    }
    QRect cellRect(int row, int col) const
    {
        return g.visualRect(g.model()->index(row, col)).translated(g.viewport()->mapTo(&g, QPoint()));
    }
};

} // namespace

TEST_F(Grid, LazyCellsAreConvertedWhenPaintedAndReadTheSame)
{
    g.setLazyRichText(true);
    fill();
    EXPECT_EQ(g.conversions(), 0);
    show();
    g.viewport()->repaint();
    const int firstPage = g.conversions();
    EXPECT_GT(firstPage, 0);
    EXPECT_LE(firstPage, 5 * 11);   // the columns and rows in view
    // A cell read off screen is converted on the spot, as eagerly set cells are.
    EXPECT_EQ(g.plainText(400, 15), QStringLiteral("400/15"));
    EXPECT_EQ(g.conversions(), firstPage + 1);
    g.verticalScrollBar()->setValue(200);
    g.viewport()->repaint();
    EXPECT_GT(g.conversions(), firstPage + 1);
    EXPECT_LT(g.conversions(), 4 * firstPage);

    EXPECT_EQ(g.item(400, 15)->data(THtmlGrid::RichRole).toString(), richtext::toQt(QStringLiteral("<b>400/15</b>")));

    // Without lazy rich text every cell is converted when it is set.
    THtmlGrid eager;
    eager.setRowCount(3);
    eager.setColumnCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            eager.setHtml(r, c, QStringLiteral("<i>%1</i>").arg(r * 3 + c));
    EXPECT_EQ(eager.conversions(), 9);
    EXPECT_EQ(eager.item(2, 2)->data(THtmlGrid::RichRole).toString(), richtext::toQt(QStringLiteral("<i>8</i>")));
}

TEST_F(Grid, CommentIsConvertedWhenShownAsATip)
{
    show();
    g.setHtml(1, 1, QStringLiteral("komórka"));
    const QString comment = QStringLiteral("Forma: <b>K-7</b><br><font color=\"clRed\">Awaria</font>");
    g.setComment(1, 1, comment);
    const int before = g.conversions();
    EXPECT_EQ(g.comment(1, 1), comment);
    EXPECT_EQ(g.conversions(), before);
    const QPoint pos = g.visualRect(g.model()->index(1, 1)).center();
    QHelpEvent tip(QEvent::ToolTip, pos, g.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(g.viewport(), &tip);
    EXPECT_EQ(g.conversions(), before + 1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("<qt>") + richtext::toQt(comment) + QStringLiteral("</qt>"));
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("clRed")));
    // A cell without a comment shows no tip; removing a comment removes its tip.
    g.setComment(1, 1, QString());
    EXPECT_FALSE(g.item(1, 1)->data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(g.item(2, 2), nullptr);
    g.setComment(2, 2, QString());
    EXPECT_EQ(g.item(2, 2), nullptr);
    QToolTip::hideText();
}

TEST_F(Grid, CellColoursAndTheDrawHookPaintEachCell)
{
    std::set<std::pair<int, int>> drawn;
    bool rectsMatch = true;
    g.setCellDrawHook([&](QPainter& p, const QRect& r, int row, int col) {
        drawn.insert({row, col});
        rectsMatch = rectsMatch && r == g.visualRect(g.model()->index(row, col));
        if (row == 2 && col == 1)
            p.fillRect(r.adjusted(4, 4, -4, -4), Qt::blue);
    });
    g.setCellColor(1, 1, QColor(0x11, 0x22, 0x33));
    g.setCellColor(1, 2, QColor(0x11, 0x22, 0x33));
    g.setCellColor(1, 2, QColor());
    show();
    const QImage img = painted();
    EXPECT_TRUE(rectsMatch);
    EXPECT_TRUE(drawn.count({0, 0}));
    EXPECT_TRUE(drawn.count({5, 2}));
    EXPECT_FALSE(drawn.count({400, 2}));
    EXPECT_EQ(img.pixelColor(cellRect(1, 1).center()), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(g.cellColor(1, 1), QColor(0x11, 0x22, 0x33));
    EXPECT_FALSE(g.cellColor(1, 2).isValid());
    EXPECT_NE(img.pixelColor(cellRect(1, 2).center()), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(img.pixelColor(cellRect(2, 1).center()), QColor(Qt::blue));
    EXPECT_NE(img.pixelColor(cellRect(2, 1).topLeft() + QPoint(1, 1)), QColor(Qt::blue));
}

TEST_F(Grid, FixedRowStaysInViewAndScrollsSidewaysWithTheColumns)
{
    g.setLazyRichText(true);
    fill();
    g.setFixedRows(1);
    g.setFixedRowHeight(40);
    for (int c = 0; c < g.columnCount(); ++c)
        g.setCellColor(0, c, QColor(0xF0, 0xC0, 0x80));
    show();
    QHeaderView* header = g.horizontalHeader();
    EXPECT_TRUE(header->isVisible());
    EXPECT_EQ(header->height(), 40);
    EXPECT_TRUE(g.isRowHidden(0));
    EXPECT_EQ(g.rowAt(0), 1);
    // Rows set again keep the header out of the body.
    g.setRowCount(0);
    g.setRowCount(50);
    fill();
    for (int c = 0; c < g.columnCount(); ++c)
        g.setCellColor(0, c, QColor(0xF0, 0xC0, 0x80));
    QCoreApplication::processEvents();
    EXPECT_TRUE(g.isRowHidden(0));

    const QRect headerArea = header->geometry();
    const QImage top = g.grab(headerArea).toImage();
    EXPECT_EQ(top.pixelColor(50, 35), QColor(0xF0, 0xC0, 0x80));
    g.verticalScrollBar()->setValue(20);
    EXPECT_EQ(g.rowAt(0), 21);
    EXPECT_EQ(g.grab(headerArea).toImage(), top);
    // The header's text is row 0's: changed, it is painted anew.
    g.setHtml(0, 0, QStringLiteral("<font size=\"20\"><b>XXXXXXXX</b></font>"));
    QCoreApplication::processEvents();
    EXPECT_NE(g.grab(headerArea).toImage(), top);
    g.horizontalScrollBar()->setValue(3);
    EXPECT_EQ(header->sectionViewportPosition(3), 0);
    EXPECT_EQ(g.columnAt(0), 3);

    // Without the fixed row, row 0 is a body row again.
    g.setFixedRows(0);
    EXPECT_FALSE(header->isVisible());
    EXPECT_FALSE(g.isRowHidden(0));
}

namespace {

// Paint events a widget receives.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        n += e->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// Moving down the rows repaints the body, never the fixed row's rich text.
TEST_F(Grid, FixedRowIsNotRepaintedWhenTheCursorMovesDown)
{
    fill();
    g.setFixedRows(1);
    show();
    g.setFocus();
    g.setCurrentCell(1, 2);
    QCoreApplication::processEvents();
    PaintCount header(g.horizontalHeader()->viewport()), body(g.viewport());
    for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up}) {
        QTest::keyClick(&g, Qt::Key(key));
        QCoreApplication::processEvents();
    }
    EXPECT_GT(g.currentRow(), 3);
    EXPECT_EQ(g.currentColumn(), 2);
    EXPECT_GE(body.n, 4);
    EXPECT_EQ(header.n, 0);
}

namespace {

// Sizing columns to their contents measures the rich text of the cells.
TEST_F(Grid, ColumnsSizedToContentsFitTheirMarkup)
{
    g.setHtml(0, 0, QStringLiteral("<b>Nazwa formy wtryskowej</b>"));
    g.setHtml(1, 0, QStringLiteral("x"));
    g.setHtml(0, 1, QStringLiteral("y"));
    g.resizeColumnsToContents();
    QFont bold = g.font();
    bold.setBold(true);
    EXPECT_GE(g.columnWidth(0), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Nazwa formy wtryskowej")));
    EXPECT_LT(g.columnWidth(1), g.columnWidth(0));
}

} // namespace

namespace {

// A picture with colour and partial transparency in every pixel row.
QPixmap picture(int seed)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.setPixelColor(x, y, QColor((x * 16 + seed) % 256, y * 16, (x + y) * 8, 60 + x * 12));
    return QPixmap::fromImage(img);
}

// The cells' own drawing, pictures included, is what a text document of the
// rich text with data URLs (as any rich-text widget shows it) draws; the
// links answer where they are drawn and the cells read the same. A repaint
// lays out nothing again.
TEST_F(Grid, CellsDrawTheirPicturesAndTextsAsTheirRichTextDocument)
{
    g.setIcons({picture(0), picture(90), picture(180)});
    const QString markups[] = {
        QStringLiteral("<img src=\"idx:1\">  Wtryskarka &lt;b&gt; żółta<br><b><font size=\"10\"><A href=\"MAS\">ŚE-001</a></font></b>"),
        QStringLiteral("<img src=\"idx:2\"><A href=\"FORMAI\">Zainstaluj</a><br>"),
        QStringLiteral("Forma nie zainstalowana"),
        QStringLiteral("<img \"idx:0\" align=middle><ind x=\"30\"><font color=\"clRed\" size=\"8\">Awaria</font><img src=\"idx:7\">"),
    };
    g.verticalHeader()->setDefaultSectionSize(44);
    for (int c = 0; c < 4; ++c) {
        g.setColumnWidth(c, 85);   // all four left of the scroll bar
        g.setHtml(0, c, markups[c]);
        g.setCellColor(0, c, QColor(255, 255, 240));
    }
    show();
    const QImage shown = painted();
    for (int c = 0; c < 4; ++c) {
        const QRect rect = cellRect(0, c);
        QTextDocument doc;
        EXPECT_EQ(shown.copy(rect), documentDrawn(doc, markups[c], rect.size(), QColor(255, 255, 240))) << c;
    }
    EXPECT_EQ(g.plainText(0, 0), QStringLiteral("Wtryskarka <b> żółta ŚE-001"));
    EXPECT_EQ(g.plainText(0, 3), QStringLiteral("Awaria"));
    const QRect link = g.visualRect(g.model()->index(0, 1));
    EXPECT_EQ(g.anchorAt(QPoint(link.left() + 30, link.top() + 10)), QStringLiteral("FORMAI"));
    EXPECT_EQ(g.anchorAt(QPoint(link.left() + 30, link.bottom() - 3)), QString());

    const int laidOut = g.layouts();
    g.viewport()->repaint();
    g.viewport()->repaint();
    EXPECT_EQ(g.layouts(), laidOut);
}

// Plain words are drawn and measured as their document would be, whether
// they fit one line or wrap, with blanks that the document would fold; a
// line of plain words needs no document of its own.
TEST_F(Grid, PlainTextCellsLookAndMeasureAsTheirDocument)
{
    const QString texts[] = {
        QStringLiteral("Forma nie zainstalowana"),
        QStringLiteral("Zaślepka źródła nr 12 (ŻÓŁ-00012), 45%"),        // wraps at the width below
        QStringLiteral("Pokrywa żółta nr 7 i Obudowa łącznika nr 8"),   // wraps too
        QStringLiteral("dwie  spacje"),
        QStringLiteral("x"),
    };
    constexpr int kWidth = 240;
    g.verticalHeader()->setDefaultSectionSize(50);
    g.setColumnWidth(0, kWidth);
    for (int r = 0; r < 5; ++r) {
        g.setHtml(r, 0, texts[r]);
        g.setCellColor(r, 0, QColor(240, 255, 255));
    }
    show();
    const QImage shown = painted();
    for (int r = 0; r < 5; ++r) {
        const QRect rect = cellRect(r, 0);
        QTextDocument doc;
        EXPECT_EQ(shown.copy(rect), documentDrawn(doc, texts[r], rect.size(), QColor(240, 255, 255))) << r;
        EXPECT_EQ(g.contentHeight(r, 0), int(doc.size().height()) + 1) << r;
    }
    // Documents only for the two wrapped texts, each measured at the width
    // it was painted at, and for the one line's height; the blanks that the
    // translation keeps as a hard blank and a blank are drawn as lines.
    EXPECT_EQ(g.layouts(), 3);
    EXPECT_EQ(g.lineLayouts(), 1);
}

// The cells' forms with pictures, line breaks, bold, point sizes, colours
// and links (those of the machine occupancy among them) are drawn and
// measured as their document would be, the simple ones as lines without a
// document; a line that wraps and any other form still go to the document.
TEST_F(Grid, MarkedUpCellsLookAndMeasureAsTheirDocument)
{
    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(QColor(200, 40, 40, 160));
    QImage tall(12, 22, QImage::Format_ARGB32);
    tall.fill(QColor(40, 40, 200, 200));
    g.setIcons({picture(0), picture(90), QPixmap::fromImage(small), QPixmap::fromImage(tall)});
    struct Case {
        const char* markup;
        int width;
        bool lines;   // drawn without a document
    };
    const Case cases[] = {
        {"<img src=\"idx:0\">  Wtryskarka pionowa z obrotowym stołem 3<br><b><font size=\"10\"><A href=\"MAS\">PŁ-003</a></font></b>",
         299, true},
        {"<img src=\"idx:1\">  Korpus pompy ciepła nr 124<br><b><font size=\"10\"><A href=\"FORM\">ŻÓŁ-00124</a></font></b>"
         "   <font size=\"8\">18.12.2026 05:40:00</font>",
         379, true},
        {"<img src=\"idx:0\"><A href=\"FORMAD\">Odinstaluj</a><br>", 139, true},
        {"<img src=\"idx:0\"><A href=\"FORMAI\">Zainstaluj</a>", 139, true},
        {"<img src=\"idx:2\">  mała ikona, tekst wyższy<br>druga &amp; &quot;trzecia&quot; ", 200, true},
        {"<img src=\"idx:3\"><img src=\"idx:2\"> dwie ikony<br><br><i>kursywa</i>", 200, true},
        {"<i>kursywa</i> <u>podkreślenie</u> <font color=\"clRed\">czerwony <A href=\"X\">link</a></font> "
         "<A href=\"Y\"><font color=\"clGreen\" size=\"12\">zielony</font></A>",
         380, true},
        // Blanks at the start of a line are dropped.
        {" <img src=\"idx:1\">  <b>2026-12-13</b><br> <font color=\"clRed\" size=\"12\">Niedziela</font>", 149, true},
        // The mould's name wraps at the column's width.
        {"<img src=\"idx:1\">  Obudowa przekładni ślimakowej – gniazdo łożyska źródłowego<br><b><font size=\"10\">"
         "<A href=\"FORM\">ŻÓŁW-2026/12</a></font></b>",
         379, false},
        // Blanks the document folds, a rule, a link without a target.
        {"<b>dwie </b> spacje", 200, false},
        {"23:59:59 <A href=\"E\">szczegóły</a><font size=\"3\"><hr></font> <b>Awaria</b>", 149, false},
        {"<A href=\"\">bez celu</a>", 149, false},
    };
    g.verticalHeader()->setDefaultSectionSize(64);
    g.setCellColor(0, 0, QColor(255, 250, 240));
    show();
    for (const Case& c : cases) {
        const QString markup = QString::fromUtf8(c.markup);
        g.setColumnWidth(0, c.width + 1);
        g.setHtml(0, 0, markup);
        const int documents = g.layouts(), lines = g.lineLayouts();
        const QImage shown = painted();
        const QRect rect = cellRect(0, 0);
        QTextDocument doc;
        EXPECT_EQ(shown.copy(rect), documentDrawn(doc, markup, rect.size(), QColor(255, 250, 240))) << c.markup;
        EXPECT_EQ(g.contentHeight(0, 0), int(doc.size().height()) + 1) << c.markup;
        EXPECT_EQ(g.lineLayouts() - lines, c.lines ? 1 : 0) << c.markup;
        EXPECT_EQ(g.layouts() - documents, c.lines ? 0 : 1) << c.markup;
    }
}

} // namespace
