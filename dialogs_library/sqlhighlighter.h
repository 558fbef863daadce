#pragma once
// SQL colouring of the console's statement boxes: keywords (any letter
// case), string literals in single quotes, "--" line comments and "/* */"
// block comments, which may span lines.
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TSqlHighlighter : public QSyntaxHighlighter {
public:
    explicit TSqlHighlighter(QTextDocument* doc);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat keyword_;
    QTextCharFormat string_;
    QTextCharFormat comment_;
};
