// RTF reading and writing over QTextDocument: what the set-up editor's
// toolbar sets survives a round trip, texts written by other programs read
// with their formatting, and blobs that are no RTF read as plain text.
#include "platform/richtext/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// One paragraph as "align|bullet|text" and its fragments as "text:b i u pt #rrggbb family".
struct Para {
    // Alignment letter (C for centred, R for right, L for anything else), a bullet when the block
    // belongs to any list, then the block's text, all joined by bars; e.g. a centred paragraph
    // outside a list with text "Hi" gives "C||Hi".
    QString head;
    // One entry per fragment in block order, each being the fragment's text, a colon, then only
    // the attributes that apply or are explicitly set.
    QStringList runs;
};

// Reduces each block, first to last, to a Para, so two documents compare only by alignment, list
// membership, text and the character formats the toolbar sets; indents, spacing and other
// properties are ignored.
QList<Para> describe(const QTextDocument& doc)
{
    QList<Para> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Only the horizontal bits count, and centre is tested before right, so left, justified or
        // unset alignment all read as L.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        const char* align = (a & Qt::AlignHCenter) ? "C" : (a & Qt::AlignRight) ? "R" : "L";
        Para p{QStringLiteral("%1|%2|%3").arg(QLatin1String(align), b.textList() ? QStringLiteral("•") : QString(),
                                             b.text()),
               {}};
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString run = it.fragment().text() + u':';
            // Bold means any weight above Normal, so DemiBold and heavier print b.
            if (f.fontWeight() > QFont::Normal)
                run += QStringLiteral("b");
            if (f.fontItalic())
                run += QStringLiteral("i");
            if (f.fontUnderline())
                run += QStringLiteral("u");
            // Size, colour and family print only when explicitly set, so inherited defaults print
            // nothing; a size of 14 prints as " 14pt".
            if (f.hasProperty(QTextFormat::FontPointSize))
                run += QStringLiteral(" %1pt").arg(f.fontPointSize());
            // QColor::name gives #rrggbb, e.g. pure red prints as #ff0000.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                run += u' ' + f.foreground().color().name();
            // Only the first family is compared.
            if (f.hasProperty(QTextFormat::FontFamilies))
                run += u' ' + f.fontFamilies().toStringList().value(0);
            p.runs << run;
        }
        out << p;
    }
    return out;
}

// Sizes are checked first with ASSERT, so the indexed loop never reads past either list; runs are
// joined with '/' so a mismatch shows the whole paragraph, tagged with its index.
void expectSame(const QList<Para>& got, const QList<Para>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].head.toStdString(), want[i].head.toStdString()) << "paragraph " << i;
        EXPECT_EQ(got[i].runs.join(u'/').toStdString(), want[i].runs.join(u'/').toStdString()) << "paragraph " << i;
    }
}

// Builds a format the way the toolbar would: weight, italic and underline are always set, even
// when off, while a size of 0, an invalid QColor and an empty family mean "leave unset".
QTextCharFormat fmt(bool b, bool i, bool u, double pt = 0, QColor c = {}, const QString& family = {})
{
    QTextCharFormat f;
    f.setFontWeight(b ? QFont::Bold : QFont::Normal);
    f.setFontItalic(i);
    f.setFontUnderline(u);
    if (pt > 0)
        f.setFontPointSize(pt);
    if (c.isValid())
        f.setForeground(c);
    if (!family.isEmpty())
        f.setFontFamilies({family});
    return f;
}

} // namespace

TEST(Rtf, WhatTheToolbarSetsSurvivesARoundTrip)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // The new cursor sits in the document's one and only block, so this centres paragraph 0.
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("Zażółć gęślą "), fmt(true, false, false, 0, QColor(255, 0, 0), QStringLiteral("Arial")));
    // Braces and a backslash are RTF syntax, so the round trip only succeeds if the writer escapes
    // them.
    c.insertText(QStringLiteral("jaźń {1}\\"), fmt(false, false, false));
    // A fresh block format, so the centring does not carry into the list paragraph.
    c.insertBlock(QTextBlockFormat());
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("Odkręcić śruby"), fmt(false, true, true, 14));
    // With no format given, the new block copies the current block's format, which keeps it in the
    // list, as the assert below checks.
    c.insertBlock();
    c.insertText(QStringLiteral("Zdjąć formę"), fmt(false, false, false));
    // A fresh block format again, so this block is outside the list.
    c.insertBlock(QTextBlockFormat());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.setBlockFormat(right);
    // A tab, a line break inside the paragraph, and characters that code page 1250 lacks.
    c.insertText(QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + QStringLiteral("→ €"), fmt(false, false, false));
    // Leaves an empty last paragraph, which must also survive the round trip.
    c.insertBlock(QTextBlockFormat());
    const QList<Para> before = describe(doc);
    // The second list paragraph stays in the first one's list.
    ASSERT_EQ(doc.findBlockByNumber(1).textList(), doc.findBlockByNumber(2).textList());

    const QByteArray rtf = richtext::writeRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    for (const char ch : rtf)
        ASSERT_LT(uchar(ch), 0x80) << "7-bit text";
    EXPECT_TRUE(rtf.contains("\\'bf")) << "ż as its code page byte";
    EXPECT_TRUE(rtf.contains("\\u8594?")) << "an arrow outside the code page";

    QTextDocument back;
    richtext::readRtf(rtf, back);
    // The reader must restore every paragraph's alignment, list membership, text and run formats
    // as they were before writing.
    expectSame(describe(back), before);
    EXPECT_EQ(back.findBlockByNumber(1).textList(), back.findBlockByNumber(2).textList());
    EXPECT_NE(back.findBlockByNumber(1).textList(), nullptr);
    // Written again, the same bytes.
    EXPECT_EQ(richtext::writeRtf(back), rtf);
}

TEST(Rtf, AnEmptyDocumentIsAValidRtfThatReadsBackEmpty)
{
    QTextDocument doc;
    const QByteArray rtf = richtext::writeRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}"));
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    QTextDocument back;
    back.setPlainText(QStringLiteral("poprzedni"));
    // readRtf replaces the document rather than appending, so the earlier text is gone and only
    // the single block every QTextDocument has remains.
    richtext::readRtf(rtf, back);
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(back.blockCount(), 1);
}

TEST(Rtf, TextsOfOtherProgramsReadWithTheirFormattingAndUnknownGroupsSkipped)
{
    // The font, colour, style and info tables, the generator group, unknown \* groups and the
    // picture must add no text; \pntext and \pn only describe the bullet, so their characters must
    // not appear either.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\nouicompat\\deflang1045"
        "{\\fonttbl{\\f0\\fnil\\fcharset238 Calibri;}{\\f1\\fswiss\\fcharset0 Times New Roman;}"
        "{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "{\\stylesheet{\\s0 Normal;}}{\\info{\\author Jan}}"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs28\\lang21 Procedura {\\b monta\\'bfu} formy\\par\r\n"
        "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720"
        "\\cf1\\fs22 Ci\\u347?nienie \\cf2\\i 120\\~bar\\i0\\cf0\\par\r\n"
        "{\\pntext\\f2\\'B7\\tab}\\ul Uwaga\\ulnone  {\\*\\unknowngroup ukryte}koniec{\\pict\\pngblip 89504e47}\\par\r\n"
        "\\pard\\qr\\plain\\f1 Kowalski\\line\\'a3\\'f3d\\'9f\\par\r\n"
        "}\r\n";
    QTextDocument doc;
    richtext::readRtf(rtf, doc);
    const QString nbsp(QChar::Nbsp);
    expectSame(describe(doc),
               {{QStringLiteral("C||Procedura montażu formy"),
                 {QStringLiteral("Procedura : 14pt Calibri"), QStringLiteral("montażu:b 14pt Calibri"),
                  QStringLiteral(" formy: 14pt Calibri")}},
                {QStringLiteral("L|•|Ciśnienie 120") + nbsp + QStringLiteral("bar"),
                 {QStringLiteral("Ciśnienie : 11pt #ff0000 Calibri"),
                  QStringLiteral("120") + nbsp + QStringLiteral("bar:i 11pt #0000ff Calibri")}},
                {QStringLiteral("L|•|Uwaga koniec"),
                 {QStringLiteral("Uwaga:u 11pt Calibri"), QStringLiteral(" koniec: 11pt Calibri")}},
                {QStringLiteral("R||Kowalski") + QChar(QChar::LineSeparator) + QStringLiteral("Łódź"),
                 {QStringLiteral("Kowalski") + QChar(QChar::LineSeparator) + QStringLiteral("Łódź: Times New Roman")}}});
}

TEST(Rtf, ABlobThatIsNoRtfReadsAsPlainText)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Text that does not begin exactly with {\rtf, even when only a leading space precedes it, is
    // read as plain text; its non-ASCII bytes read as single-byte code page letters, not UTF-8,
    // CRLF becomes one line break, and empty input gives an empty document.
    const Case cases[] = {
        {QByteArray("Wymieni\xe6 uszczelk\xea\r\n{nie RTF}"), QStringLiteral("Wymienić uszczelkę\n{nie RTF}")},
        {QByteArray(), QString()},
        {QByteArray(" {\\rtf1 spacja na pocz\xb9tku}"), QStringLiteral(" {\\rtf1 spacja na początku}")},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("poprzedni"));
        richtext::readRtf(c.bytes, doc);
        // Every case also replaces the earlier text instead of appending to it.
        EXPECT_EQ(doc.toPlainText(), c.text);
    }
}
