#include "dialogs_library/sqlhighlighter.h"

#include <QSet>

namespace {

constexpr int kInComment = 1;   // block state: a "/*" still open at the line's end

const QSet<QString>& keywords()
{
    // Built once, on the first call, by the static initialiser.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* w :
             {"ADD",     "ALL",      "ALTER",    "AND",     "AS",       "ASC",     "AVG",     "BETWEEN", "BY",
              "CASE",    "CAST",     "COALESCE", "COUNT",   "CREATE",   "DELETE",  "DESC",    "DISTINCT", "DROP",
              "ELSE",    "END",      "EXECUTE",  "EXISTS",  "FIRST",    "FROM",    "FULL",    "GROUP",   "HAVING",
              "IN",      "INNER",    "INSERT",   "INTO",    "IS",       "JOIN",    "LEFT",    "LIKE",    "MAX",
              "MIN",     "NOT",      "NULL",     "ON",      "OR",       "ORDER",   "OUTER",   "PROCEDURE", "RETURNING",
              "RIGHT",   "ROWS",     "SELECT",   "SET",     "SKIP",     "SUM",     "TABLE",   "THEN",    "UNION",
              "UPDATE",  "UPPER",    "VALUES",   "VIEW",    "WHEN",     "WHERE",   "WITH",    "CONTAINING",
              "STARTING", "LIST",    "TRIGGER",  "GRANT",   "COMMIT",   "ROLLBACK"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

// Underscores and dollar signs join words, so RDB$NAME or ORDER_NO stay one word and match no
// keyword.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

} // namespace

TSqlHighlighter::TSqlHighlighter(QTextDocument* doc) : QSyntaxHighlighter(doc)
{
    keyword_.setForeground(Qt::darkBlue);
    keyword_.setFontWeight(QFont::Bold);
    string_.setForeground(Qt::red);
    comment_.setForeground(Qt::darkGreen);
    comment_.setFontItalic(true);
}

void TSqlHighlighter::highlightBlock(const QString& text)
{
    const int n = int(text.size());
    int i = 0;
    // Reset first, so a block hands on the open-comment state only when its own scan ends inside a
    // comment.
    setCurrentBlockState(0);
    if (previousBlockState() == kInComment) {
        const int end = int(text.indexOf(QStringLiteral("*/")));
        if (end < 0) {
            setFormat(0, n, comment_);
            setCurrentBlockState(kInComment);
            return;
        }
        setFormat(0, end + 2, comment_);
        i = end + 2;
    }
    while (i < n) {
        const QChar c = text[i];
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            setFormat(i, n - i, comment_);
            return;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const int end = int(text.indexOf(QStringLiteral("*/"), i + 2));
            if (end < 0) {
                setFormat(i, n - i, comment_);
                setCurrentBlockState(kInComment);
                return;
            }
            setFormat(i, end + 2 - i, comment_);
            i = end + 2;
            continue;
        }
        if (c == u'\'') {
            // '' inside a literal is a quote of the text.
            int j = i + 1;
            while (j < n) {
                if (text[j] == u'\'') {
                    if (j + 1 < n && text[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed literal runs to the line's end, and literals never span lines. Example:
            // 'it''s' skips the pair at 3 and 4 and ends at 6, length 7.
            const int end = qMin(j + 1, n);
            setFormat(i, end - i, string_);
            i = end;
            continue;
        }
        if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(text[j]))
                ++j;
            // Compared in upper case, so select and Select both match.
            if (keywords().contains(text.mid(i, j - i).toUpper()))
                setFormat(i, j - i, keyword_);
            i = j;
            continue;
        }
        ++i;
    }
}
