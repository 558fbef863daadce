/*
 * Tests the conversion of the system's text markup into Qt rich text. A parameterised table
 * compares `richtext::toQt` output, as an exact string, against the expected result for each
 * markup case. Other tests load the output into a `QTextDocument` and check what it renders to:
 * image widths, indent positions and escaped text. They also check colour parsing and naming,
 * including a round trip through `colorName` and `parseColor`. The helpers `icons` and
 * `idealWidth` give each icon a known width, so a shown picture is detected as the extra width it
 * adds over a plain "x".
 */
#include "platform/richtext/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// One table entry pairs the input markup with the exact expected Qt string. Because the comparison
// is character for character, a change in attribute order, entity spelling or style order fails
// the case.
struct Case {
    const char* markup;
    const char* expected;
};

// Markup of the system's texts and what Qt rich text it becomes.
const Case kCases[] = {
    {"<b>Tak</b>", "<b>Tak</b>"},
    {"<B>a</B><I>b</I><u>c</u>", "<b>a</b><i>b</i><u>c</u>"},
    {"a<br>b<BR>c", "a<br>b<br>c"},
    {"&nbsp;&nbsp;x", "&nbsp;&nbsp;x"},
    {"<font color=\"clBlue\">x</font>", "<span style=\"color:#0000ff;\">x</span>"},
    {"<font color=\"clred\">x</font>", "<span style=\"color:#ff0000;\">x</span>"},
    {"<font color= \"clRed\">x</font>", "<span style=\"color:#ff0000;\">x</span>"},
    {"<font  color=\"clRed\" >x</font>", "<span style=\"color:#ff0000;\">x</span>"},
    {"<FONT color=\"#0000FF\">x</FONT>", "<span style=\"color:#0000ff;\">x</span>"},
    {"<font color =\"$00BBGGRR\">x</font>", "x"},
    {"<font color=\"$00FF8000\">x</font>", "<span style=\"color:#0080ff;\">x</span>"},
    {"<font color=\"clSilwer\">x</font>", "<span style=\"color:#c0c0c0;\">x</span>"},
    {"<font color=\"clfuschia\">x</font>", "<span style=\"color:#ff00ff;\">x</span>"},
    {"<font color=\"clNoSuch\">x</font>", "x"},
    {"<font size=\"8\" color=\"clblue\">x</font>", "<span style=\"color:#0000ff;font-size:8pt;\">x</span>"},
    {"<font size=10>x</font>", "<span style=\"font-size:10pt;\">x</span>"},
    {"<A href=\"MAS\">k</a>", "<a href=\"MAS\">k</a>"},
    {"<blink>Awaria w toku</blink>", "Awaria w toku"},
    {"a<hr>b", "a<hr>b"},
    {"x<font size=\"3\"><hr></font> <b>k</b>", "x<span style=\"font-size:3pt;\"></span><hr><span style=\"font-size:3pt;\"></span> <b>k</b>"},
    // Unknown tags go, their text stays; a stray "<" or "&" is text.
    {"<p>x</p><shad>y</shad>", "xy"},
    {"1 < 2 & 3 > 2", "1 &lt; 2 &amp; 3 &gt; 2"},
    {"a <5", "a &lt;5"},
    {"&amp;&lt;&#39;", "&amp;&lt;&#39;"},
    // Blanks are kept as written.
    {"a  b", "a&nbsp; b"},
    {"x   ", "x&nbsp;&nbsp; "},
    // A closing tag out of order closes only its own element.
    {"<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>"},
    {"</b>x", "x"},
    {"<b>x", "<b>x</b>"},
    // Formatting that spans a line break is carried over.
    {"<b>a<br>b</b>", "<b>a</b><br><b>b</b>"},
    // Indents: the line becomes a table row with the cell widths of the gaps.
    {"a<ind x=\"25\">b", "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"25\">a</td><td nowrap>b</td></tr></table>"},
    {"a<IND x=\"25\">b", "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"25\">a</td><td nowrap>b</td></tr></table>"},
    {"a<ind=\"180\">b", "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"180\">a</td><td nowrap>b</td></tr></table>"},
    {"a<ind =\"50\">b", "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"50\">a</td><td nowrap>b</td></tr></table>"},
    {"a<ind \"210\">b", "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"210\">a</td><td nowrap>b</td></tr></table>"},
    {"<b>a<ind=\"50\">b</b><ind=\"80\">c<br>d",
     "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"50\"><b>a</b></td>"
     "<td nowrap width=\"30\"><b>b</b></td><td nowrap>c</td></tr></table>d"},
    {"x<br><ind=\"20\">y", "x<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"20\"></td><td nowrap>y</td></tr></table>"},
    {"<ind=\"\">x", "x"},
    // The forms the info-text builders emit: a blank before "=", size before colour, a value without a name.
    {"Nazwa<ind =\"200\"><b><font color =\"clMaroon\">x</font></b>",
     "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr><td nowrap width=\"200\">Nazwa</td>"
     "<td nowrap><b><span style=\"color:#800000;\">x</span></b></td></tr></table>"},
    {"k&nbsp;&nbsp;&nbsp;<font size=\"8\" color=\"clblue\">uwaga</font>",
     "k&nbsp;&nbsp;&nbsp;<span style=\"color:#0000ff;font-size:8pt;\">uwaga</span>"},
    {"<font color =\"$00CEE0DF\">x</font>", "<span style=\"color:#dfe0ce;\">x</span>"},
    // Pictures without an icon list show nothing.
    {"<img src=\"idx:3\">a", "a"},
};

// Stateless fixture; `INSTANTIATE_TEST_SUITE_P` below turns each `kCases` entry into its own test
// instance.
class MarkupTable : public ::testing::TestWithParam<Case> {};

TEST_P(MarkupTable, TranslatesToQtRichText)
{
    const Case& c = GetParam();
    // The markup is streamed into the failure message because gtest names parameter instances only
    // by their index in `kCases`.
    EXPECT_EQ(richtext::toQt(QString::fromUtf8(c.markup)).toStdString(), c.expected) << c.markup;
}

INSTANTIATE_TEST_SUITE_P(Richtext, MarkupTable, ::testing::ValuesIn(kCases));

// Icon k is 10 + k pixels wide and 8 high, so icon 3 is 13 wide. That is where the 13.0 expected
// in the width checks comes from.
richtext::IconList icons(int count)
{
    richtext::IconList list;
    for (int k = 0; k < count; ++k) {
        QPixmap p(10 + k, 8);   // icon k is 10 + k wide
        p.fill(QColor(20 * k, 0, 0));
        list.append(p);
    }
    return list;
}

// With the document margin set to zero, the ideal width is just the content width. Subtracting the
// width of a plain "x" therefore leaves the width of whatever else was rendered.
double idealWidth(const QString& qt)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setHtml(qt);
    return doc.idealWidth();
}

// Every accepted `img` spelling must embed a PNG data URI and add about 13 pixels, the width of
// icon 3. The spellings cover a missing attribute name, `isrc`, upper case, an extra `align`
// attribute and single quotes.
TEST(Richtext, EveryImageFormShowsItsIconFromTheListGiven)
{
    const auto list = icons(5);
    const double base = idealWidth(richtext::toQt("x"));
    const char* forms[] = {
        "<img src=\"idx:3\">x", "<img \"idx:3\">x", "<IMG isrc=\"idx:3\">x",
        "<IMG src=\"idx:3\" align=\"top\">x", "<img SRC='idx:3'>x",
    };
    for (const char* f : forms) {
        const QString out = richtext::toQt(f, list);
        EXPECT_TRUE(out.contains("data:image/png;base64,")) << f;
        EXPECT_NEAR(idealWidth(out) - base, 13.0, 0.5) << f;
    }
    // An `align` value is carried into the output as a CSS `vertical-align`.
    EXPECT_TRUE(richtext::toQt("<IMG src=\"idx:3\" align=\"top\">", list).contains("vertical-align:top"));
    // Outside the list, negative, or another kind of source: no picture.
    for (const char* f : {"<img src=\"idx:5\">x", "<img src=\"idx:-1\">x", "<img src=\"file.png\">x", "<img>x"})
        EXPECT_EQ(richtext::toQt(f, list), "x") << f;
}

// Markers are "imgx" in any letter case followed by a digit. Each becomes an `img` tag with a
// quoted `idx:` source, and the text after the digit stays in place.
TEST(Richtext, IconMarkersInAnyCaseBecomeImageTags)
{
    EXPECT_EQ(richtext::iconMarkersToTags("imgx3 Nie wybrano obiektu<br>"), "<img \"idx:3\"> Nie wybrano obiektu<br>");
    EXPECT_EQ(richtext::iconMarkersToTags("IMGX0a ImGx9"), "<img \"idx:0\">a <img \"idx:9\">");
    // Without a digit after "imgx" the text is left unchanged.
    EXPECT_EQ(richtext::iconMarkersToTags("imgx imgxa"), "imgx imgxa");
    const auto list = icons(10);
    const double base = idealWidth(richtext::toQt("x"));
    // A marker converted to a tag and then to Qt with ten icons shows icon 3, about 13 pixels
    // wide.
    EXPECT_NEAR(idealWidth(richtext::toQt(richtext::iconMarkersToTags("IMGX3x"), list)) - base, 13.0, 0.5);
}

// Each line's text after `IND x="125"` must sit inside a table cell and be laid out starting 125
// pixels from the left, within one pixel. This holds even though the text before the indent
// differs in width.
TEST(Richtext, TextAfterAnIndentStartsAtItsPosition)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setHtml(richtext::toQt("<b>01</b><IND x=\"125\">Styczeń<br><b>12</b><IND x=\"125\">Grudzień"));
    int found = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Only the blocks holding the text after the indent are checked; the bold numbers are in
        // other cells.
        if (b.text() != "Styczeń" && b.text() != "Grudzień") continue;
        const QTextTable* table = QTextCursor(b).currentTable();
        ASSERT_NE(table, nullptr);
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        EXPECT_NEAR(r.left(), 125.0, 1.0) << b.text().toStdString();
        ++found;
    }
    // Both lines must be found, so neither was merged into the other or lost during conversion.
    EXPECT_EQ(found, 2);
}

// `escape` must make data containing "<", "&", quotes and an image tag come out as literal text.
// The plain text must equal the data, and no picture may be embedded even though icon 0 exists.
TEST(Richtext, DataIsEscapedSoItStaysText)
{
    const QString data = "a<b>&\"c\" <img src=\"idx:0\">";
    const QString markup = "<b>" + richtext::escape(data) + "</b>";
    QTextDocument doc;
    doc.setHtml(richtext::toQt(markup, icons(1)));
    EXPECT_EQ(doc.toPlainText(), data);
    EXPECT_FALSE(richtext::toQt(markup, icons(1)).contains("data:image"));
}

// An invalid `QColor` in this table means `parseColor` must return no value. `$` values read in
// blue-green-red byte order: `$000080FF` gives red FF, green 80, blue 00. Six-digit `$` values,
// `#RRGGBB` and plain names such as "red" are accepted too.
TEST(Richtext, ColourValues)
{
    struct C { const char* v; QColor expected; };
    const C cases[] = {
        {"clBlue", QColor(0, 0, 255)}, {"CLMAROON", QColor(128, 0, 0)}, {"$00BBGGRR", QColor()},
        {"$000080FF", QColor(255, 128, 0)}, {"$FFFFFF", QColor(255, 255, 255)}, {"#00FF00", QColor(0, 255, 0)},
        {"red", QColor(255, 0, 0)}, {"", QColor()}, {"clNope", QColor()},
    };
    for (const C& c : cases) {
        const auto got = richtext::parseColor(c.v);
        if (!c.expected.isValid()) EXPECT_FALSE(got.has_value()) << c.v;
        else { ASSERT_TRUE(got.has_value()) << c.v; EXPECT_EQ(*got, c.expected) << c.v; }
    }
    // `fromBgr` takes the low byte as red. 0xA4A4FF gives red FF, green A4, blue A4.
    EXPECT_EQ(richtext::fromBgr(0xA4A4FF), QColor(0xFF, 0xA4, 0xA4));
}

// `colorName` maps a BGR value back to a markup colour name.
TEST(Richtext, ColourNamesReadBackAsTheirValues)
{
    struct C { quint32 bgr; const char* name; };
    // Values with a second spelling give the first; values without a name their "$00BBGGRR" text.
    const C cases[] = {
        {0xFF0000, "clBlue"}, {0x000080, "clMaroon"}, {0xC0C0C0, "clSilver"}, {0x808080, "clGray"},
        {0xFF00FF, "clFuchsia"}, {0xA4A0A0, "clMedGray"}, {0x000000, "clBlack"},
        {0xCEE0DF, "$00CEE0DF"}, {0x0080FF, "$000080FF"},
    };
    for (const C& c : cases) {
        EXPECT_EQ(richtext::colorName(c.bgr), c.name);
        // Every returned name must parse back to the colour `fromBgr` gives for the same value,
        // including the `$00BBGGRR` fallback.
        ASSERT_TRUE(richtext::parseColor(richtext::colorName(c.bgr)).has_value()) << c.name;
        EXPECT_EQ(*richtext::parseColor(richtext::colorName(c.bgr)), richtext::fromBgr(c.bgr)) << c.name;
    }
}

} // namespace
