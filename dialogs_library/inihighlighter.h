#pragma once
// INI syntax colouring of the library's INI memos: section names in square
// brackets, the "=" sign and numbers, in Courier New.
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TIniHighlighter : public QSyntaxHighlighter {
public:
    struct Look {
        int sectionPointSize = 13;
        bool sectionBold = true;
        QColor numberColor = Qt::red;
    };

    TIniHighlighter(QTextDocument* doc, const Look& look);

    // Monospaced base font of the memo that goes with this colouring.
    static QFont memoFont(int pointSize);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat section_;
    QTextCharFormat equals_;
    QTextCharFormat number_;
};
