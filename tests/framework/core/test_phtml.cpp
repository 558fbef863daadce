// The mini-HTML builders as exact texts, each also rendered by the rich-text
// layer, and the rows of an info grid.
#include "framework/core/ln_phtml.h"
#include "framework/dataui/htmlgrid.h"
#include "platform/richtext/richtext.h"

#include <QHeaderView>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the TLN_PHTML builders, which write the program's mini-HTML dialect (ind indents, named
// or $-hex font colours, IMG by index), and the THtmlGrid info rows filled through the DBF_VG
// calls. Each Case pairs one builder call with the exact text it must return and with the plain
// text shown once richtext::toQt has converted it for a QTextDocument, which proves no tag is left
// over as literal text. Two further tests check that colour and weight really render and that
// clear() brings the indents and colours back. The last test checks how the grid rows are placed
// by a running index.
struct Case {
    const char* name;
    std::function<QString(const TLN_PHTML&)> build;
    const char* expected;
    const char* shown;   // the rendered text without blanks, a picture as "#"
};

// The name list for CaseName: indexes 0 and 1 are inside it, while 2 and -1 are not.
const QStringList kNames = {QStringLiteral("zero"), QStringLiteral("jeden")};

// I(n) gives 200 for 0, 400 for 1, and 0 for 4, 5 and -1. Params uses the first indent, ParamsI
// the level it is given, and Unt the second. FontC writes a colour's name when it has one,
// otherwise $00 plus six hex digits. The double pattern "### ##0.00" turns 1234567.89 into "1234
// 567.89". Img(1) names the second icon, which shows as "#". CaseName returns an empty text
// outside the list.
const Case kCases[] = {
    {"I0", [](const TLN_PHTML& p) { return "a" + p.I(0) + "b"; }, "a<ind =\"200\">b", "ab"},
    {"I1", [](const TLN_PHTML& p) { return "a" + p.I(1) + "b"; }, "a<ind =\"400\">b", "ab"},
    {"I4", [](const TLN_PHTML& p) { return p.I(4); }, "<ind =\"0\">", ""},
    {"I5", [](const TLN_PHTML& p) { return p.I(5); }, "<ind =\"0\">", ""},
    {"Iminus", [](const TLN_PHTML& p) { return p.I(-1); }, "<ind =\"0\">", ""},
    {"Ix", [](const TLN_PHTML& p) { return "a" + p.Ix(35) + "b"; }, "a<ind =\"35\">b", "ab"},
    {"FontCNamed", [](const TLN_PHTML& p) { return p.FontC(0xFF0000) + "x</font>"; }, "<font color =\"clBlue\">x</font>", "x"},
    {"FontCUnnamed", [](const TLN_PHTML& p) { return p.FontC(0xCEE0DF) + "x</font>"; },
     "<font color =\"$00CEE0DF\">x</font>", "x"},
    {"ParamsText", [](const TLN_PHTML& p) { return p.Params("Nazwa", "Forma A", false); },
     "Nazwa<ind =\"200\"><font color =\"clMaroon\">Forma A</font>", "NazwaFormaA"},
    {"ParamsTextBold", [](const TLN_PHTML& p) { return p.Params("Nazwa", "Forma A", true); },
     "Nazwa<ind =\"200\"><b><font color =\"clMaroon\">Forma A</font></b>", "NazwaFormaA"},
    {"ParamsInt", [](const TLN_PHTML& p) { return p.Params("Ilość", -12, true); },
     "Ilość<ind =\"200\"><b><font color =\"clGreen\">-12</font></b>", "Ilość-12"},
    {"ParamsDouble", [](const TLN_PHTML& p) { return p.Params("Suma", 1234567.89, false, "### ##0.00"); },
     "Suma<ind =\"200\"><font color =\"clGreen\">1234 567.89</font>", "Suma1234567.89"},
    {"ParamsIText", [](const TLN_PHTML& p) { return p.ParamsI(1, "Opis", "x", true); },
     "Opis<ind =\"400\"><b><font color =\"clMaroon\">x</font></b>", "Opisx"},
    {"ParamsIInt", [](const TLN_PHTML& p) { return p.ParamsI(1, "Nr", 7, false); },
     "Nr<ind =\"400\"><font color =\"clGreen\">7</font>", "Nr7"},
    {"ParamsIDouble", [](const TLN_PHTML& p) { return p.ParamsI(1, "Cena", 2.5, true, "0.00"); },
     "Cena<ind =\"400\"><b><font color =\"clGreen\">2.50</font></b>", "Cena2.50"},
    {"Unt", [](const TLN_PHTML& p) { return "5" + p.Unt("szt."); }, "5<ind =\"400\">szt.", "5szt."},
    {"YNTrue", [](const TLN_PHTML& p) { return p.YN(true); }, "<b><font color =\"clBlue\">TAK</font></b>", "TAK"},
    {"YNFalse", [](const TLN_PHTML& p) { return p.YN(false); }, "<font color =\"clRed\">NIE</font>", "NIE"},
    {"YNTextsTrue", [](const TLN_PHTML& p) { return p.YN(true, "brak", "jest"); },
     "<b><font color =\"clBlue\">jest</font></b>", "jest"},
    {"YNTextsFalse", [](const TLN_PHTML& p) { return p.YN(false, "brak", "jest"); },
     "<font color =\"clRed\">brak</font>", "brak"},
    {"Img", [](const TLN_PHTML& p) { return p.Img(1) + "x"; }, "<IMG src=\"idx:1\" align=\"top\">x", "#x"},
    {"M_comment", [](const TLN_PHTML& p) { return "k" + p.M_comment("uwaga"); },
     "k&nbsp;&nbsp;&nbsp;<font size=\"8\" color=\"clblue\">uwaga</font>", "kuwaga"},
    {"CaseNameIn", [](const TLN_PHTML& p) { return p.CaseName(1, kNames); }, "jeden", "jeden"},
    {"CaseNamePast", [](const TLN_PHTML& p) { return p.CaseName(2, kNames); }, "", ""},
    {"CaseNameMinus", [](const TLN_PHTML& p) { return p.CaseName(-1, kNames); }, "", ""},
};

// Reduces rendered text to what the cases compare. Non-breaking spaces and paragraph separators
// are removed, the object-replacement character of an image becomes '#', and all remaining
// whitespace is dropped, so "Forma A" compares as "FormaA".
QString withoutBlanks(QString s)
{
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x2029));
    s.replace(QChar::ObjectReplacementCharacter, QLatin1Char('#'));
    return s.simplified().remove(QLatin1Char(' '));
}

// Parameterised over kCases. The name lambda at instantiation turns each Case's name into the
// test's name.
class Builders : public ::testing::TestWithParam<Case> {};

TEST_P(Builders, ExactTextThatRendersWithNoTagLeft)
{
    const Case& c = GetParam();
    const TLN_PHTML ph;
    const QString out = c.build(ph);
    EXPECT_EQ(out.toStdString(), c.expected);

    // Two icons are passed so that index 1, used by the Img case, has a picture. Their colour and
    // size do not affect the text.
    QPixmap icon(8, 8);
    icon.fill(Qt::red);
    QTextDocument doc;
    // toQt turns the dialect into HTML Qt reads. Any tag it left alone would show up in
    // toPlainText and break the shown comparison.
    doc.setHtml(richtext::toQt(out, {icon, icon}));
    EXPECT_EQ(withoutBlanks(doc.toPlainText()).toStdString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(PH, Builders, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PH, ValuesRenderInTheirColourAndWeightAndClearRestoresTheDefaults)
{
    TLN_PHTML ph;
    // The outputs of a freshly made builder, taken before any field changes, are the reference for
    // after clear().
    const QString fresh = ph.Params("n", "w", true) + ph.Params("n", 1, false) + ph.YN(true) + ph.YN(false) + ph.I(0) + ph.Unt("u");

    QTextDocument doc;
    doc.setHtml(richtext::toQt(ph.Params("Nazwa", "Forma", true)));
    // find() locates the value inside the rendered document so that its character format can be
    // checked.
    const QTextCursor found = doc.find(QStringLiteral("Forma"));
    ASSERT_FALSE(found.isNull());
    // A text value renders in clMaroon, which Qt shows as (0x80, 0, 0), and in bold because the
    // third argument was true.
    EXPECT_EQ(found.charFormat().foreground().color(), QColor(0x80, 0, 0));
    EXPECT_EQ(found.charFormat().fontWeight(), QFont::Bold);

    // The indents and all four colours are public fields. Params picks up ident[0] and the named
    // colour, so 10 and clYellow appear in its output.
    ph.ident[0] = 10;
    ph.ident[1] = 20;
    ph.color_yes = ph.color_no = ph.color_params = ph.color_num = 0x00FFFF;
    EXPECT_EQ(ph.Params("n", "w", true), "n<ind =\"10\"><b><font color =\"clYellow\">w</font></b>");
    // clear() must bring back every changed value, so the same six builders give the same text as
    // the fresh builder did.
    ph.clear();
    EXPECT_EQ(ph.Params("n", "w", true) + ph.Params("n", 1, false) + ph.YN(true) + ph.YN(false) + ph.I(0) + ph.Unt("u"),
              fresh);
}

TEST(PH, InfoGridRowsTitleSeparatorAndValueWithTrailingBlank)
{
    const TLN_PHTML ph;
    THtmlGrid g;
    // The separator row is 4 pixels high. A header does not let a section shrink below its minimum
    // size, so the minimum is lowered first.
    g.verticalHeader()->setMinimumSectionSize(1);
    // Each DBF_VG call writes the row at idx and then advances idx, and the grid grows to fit.
    // Four calls therefore leave idx at 4 with four rows.
    int idx = 0;
    ph.DBF_VG_title(&g, "<b>Forma</b>", idx);
    ph.DBF_VG(&g, "Nazwa", ph.YN(true), idx);
    ph.DBF_VG_separator(&g, idx);
    ph.DBF_VG(&g, "Kod", "F-12", idx);
    EXPECT_EQ(idx, 4);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.columnCount(), 2);

    // The title row spans both columns and has its own background.
    EXPECT_EQ(g.columnSpan(0, 0), 2);
    EXPECT_EQ(g.html(0, 0), "<b>Forma</b>");
    EXPECT_EQ(g.item(0, 0)->background().color(), QColor(0xDF, 0xE0, 0xCE));
    EXPECT_EQ(g.html(1, 0), "Nazwa");
    // A value is stored with one trailing blank, whatever the builder produced.
    EXPECT_EQ(g.html(1, 1), ph.YN(true) + " ");
    EXPECT_EQ(g.rowHeight(2), 4);
    EXPECT_EQ(g.html(3, 1), "F-12 ");

    // Filled again from the top: the title and separator rows become ordinary rows.
    idx = 0;
    ph.DBF_VG(&g, "A", "1", idx);
    ph.DBF_VG(&g, "B", "2", idx);
    ph.DBF_VG(&g, "C", "3", idx);
    EXPECT_EQ(g.columnSpan(0, 0), 1);
    EXPECT_EQ(g.item(0, 0)->data(Qt::BackgroundRole), QVariant());
    // Row 2 was the separator, and it is back at the header's default height.
    EXPECT_EQ(g.rowHeight(2), g.verticalHeader()->defaultSectionSize());
    EXPECT_EQ(g.html(0, 1), "1 ");

    // No grid, or a row before the first: nothing, and idx stays.
    idx = -1;
    ph.DBF_VG(&g, "x", "y", idx);
    ph.DBF_VG_title(nullptr, "x", idx);
    EXPECT_EQ(idx, -1);
    EXPECT_EQ(g.rowCount(), 4);
}

} // namespace
