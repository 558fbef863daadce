#pragma once
// Syntax styling and links of plain-text memos.
//
// TMemoStyler marks whole words that open or close a block (any letter case),
// line comments from their opening text to the line's end, and links
// ("http://", "https://", "ftp://", "mailto:" and "www." texts). A "//"
// inside a link starts no comment.
//
// A link-aware memo opens the link under the mouse on Ctrl+click through the
// desktop (shell::openUrl) and shows a pointing hand over it while Ctrl is held.
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QUrl>

class QPlainTextEdit;

struct TMemoStyleRules {
    QStringList blockStart;
    QStringList blockEnd;
    QString lineComment;
};

class TMemoStyler : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // Styles doc (the styler becomes its child).
    TMemoStyler(const TMemoStyleRules& rules, QTextDocument* doc);

    const TMemoStyleRules& rules() const { return rules_; }
    QTextCharFormat blockWordFormat() const { return word_; }
    QTextCharFormat commentFormat() const { return comment_; }
    QTextCharFormat linkFormat() const { return link_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    TMemoStyleRules rules_;
    QRegularExpression words_;
    QTextCharFormat word_, comment_, link_;
};

namespace memolinks {

// The link that covers column of line, as the URL to open; empty when none.
QUrl linkAt(const QString& line, int column);
// Start and length of each link of line.
QList<QPair<int, int>> linkSpans(const QString& line);
// Makes memo link-aware (once; a second call does nothing).
void makeLinkAware(QPlainTextEdit* memo);
bool isLinkAware(const QPlainTextEdit* memo);

} // namespace memolinks
