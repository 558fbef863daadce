/*
 * Colours one text block, that is one memo line, at a time. A section header line gets only the
 * section format. Any other line gets its first "=" and every number coloured.
 */
#include "dialogs_library/inihighlighter.h"

#include <QRegularExpression>

TIniHighlighter::TIniHighlighter(QTextDocument* doc, const Look& look)
    : QSyntaxHighlighter(doc)
{
    // Sections take maroon with the Look's size and weight, "=" takes black at 11 points, and
    // numbers take the Look's colour in italics.
    section_.setForeground(QColor(0x80, 0, 0)); // maroon
    section_.setFont(memoFont(look.sectionPointSize));
    section_.setFontWeight(look.sectionBold ? QFont::Bold : QFont::Normal);
    equals_.setForeground(Qt::black);
    equals_.setFont(memoFont(11));
    number_.setForeground(look.numberColor);
    number_.setFontItalic(true);
}

QFont TIniHighlighter::memoFont(int pointSize)
{
    QFont f(QStringLiteral("Courier New"), pointSize);
    f.setStyleHint(QFont::Monospace);
    return f;
}

void TIniHighlighter::highlightBlock(const QString& text)
{
    // Static, so it is compiled once; leading blanks belong to the match, so in "  [Main] 5" the
    // span "  [Main]" is coloured.
    static const QRegularExpression sectionRe(QStringLiteral("^\\s*\\[[^\\]]*\\]"));
    // Word boundaries keep digits inside words out: "1.5" is one match, but the 2 in "v2" is not
    // matched.
    static const QRegularExpression numberRe(QStringLiteral("\\b\\d+(\\.\\d+)?\\b"));

    const auto s = sectionRe.match(text);
    if (s.hasMatch()) {
        setFormat(s.capturedStart(), s.capturedLength(), section_);
        // Returning here leaves numbers on a header line uncoloured.
        return;
    }
    // Only the first "=" is coloured, so "a=b=c" colours the one after a.
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq >= 0)
        setFormat(eq, 1, equals_);
    for (auto it = numberRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        setFormat(m.capturedStart(), m.capturedLength(), number_);
    }
}
