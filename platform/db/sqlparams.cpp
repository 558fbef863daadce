/*
 * Rewrites ":name" parameters as "?" in one left-to-right scan. leadingWords and bodyKind first
 * classify the statement by its opening keywords. toPositional then copies the text and records
 * one name for each "?" it writes or finds. Replacement is skipped for the whole text of CREATE,
 * ALTER and RECREATE, and stops after the top-level AS of EXECUTE BLOCK.
 */
#include "platform/db/sqlparams.h"

namespace tdb {
namespace {

// Both parameter names and keywords follow these rules: a name starts with a letter or underscore
// and goes on with letters, digits, "_" or "$".
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The first words of the text, upper case, skipping blanks and comments.
QStringList leadingWords(const QString& s, int count)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // The scan stops at the first character that is not a blank, a comment or a name start, so for
    // "(SELECT ..." the list is empty and bodyKind gives None.
    while (i < n && words.size() < count) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(u"*/", i + 2);
            i = e < 0 ? n : e + 2;
        } else if (isNameStart(c)) {
            const qsizetype b = i;
            while (i < n && isNamePart(s[i])) ++i;
            words << s.mid(b, i - b).toUpper();
        } else {
            break;
        }
    }
    return words;
}

enum class Body { None, Whole, AfterAs };

Body bodyKind(const QString& s)
{
    const QStringList w = leadingWords(s, 4);
    if (w.isEmpty())
        return Body::None;
    if (w[0] == u"CREATE" || w[0] == u"ALTER" || w[0] == u"RECREATE")
        return Body::Whole; // DDL takes no parameters; PSQL bodies use ":var"
    // For example, "execute block (x int = :a) as begin ... end" keeps ":a" as a parameter before
    // AS and copies the body unchanged.
    if (w[0] == u"EXECUTE" && w.size() > 1 && w[1] == u"BLOCK")
        return Body::AfterAs;
    return Body::None;
}

} // namespace

PositionalSql toPositional(const QString& sql)
{
    PositionalSql out;
    const Body body = bodyKind(sql);
    if (body == Body::Whole) {
        out.sql = sql;
        return out;
    }
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Parentheses are counted so that an AS inside the block's parameter list, as in "CAST(:a AS
    // INT)", does not end replacement.
    int depth = 0; // parentheses, for the top-level AS of EXECUTE BLOCK
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') { // literal or quoted identifier, doubled quote inside
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote, as in 'it''s', stays inside the literal; a literal with no
                    // closing quote runs to the end and is copied whole.
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    ++j;
                    break;
                }
                ++j;
            }
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype e = sql.indexOf(u"*/", i + 2);
            const qsizetype j = e < 0 ? n : e + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out.sql += u"::";
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql[j])) ++j;
            // For example, "a = :x or b = :X" gives "a = ? or b = ?" with the names X and X: one
            // position for each use.
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else if (c == u'?') {
            // A "?" already in the text gets an empty name, so names stays aligned one to one with
            // the "?" marks.
            out.names << QString();
            out.sql += c;
            ++i;
        } else if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && isNamePart(sql[j])) ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            out.sql += word;
            i = j;
            // After the top-level AS, the rest is copied unchanged; inside that body ":var" refers
            // to local variables.
            if (body == Body::AfterAs && depth == 0 && word.compare(u"AS", Qt::CaseInsensitive) == 0) {
                out.sql += QStringView(sql).mid(i);
                break;
            }
        } else {
            if (c == u'(') ++depth;
            if (c == u')') --depth;
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace tdb
