/*
 * Styles memo text block by block through QSyntaxHighlighter and finds the links in it.
 * highlightBlock() first gets the link spans from linkSpans(), then picks the first line-comment
 * opening that lies in no link, marks block words and links only before that point, and marks the
 * comment last. linkAt() turns a column into a URL from the same spans. LinkWatcher, put on the
 * memo's viewport by makeLinkAware(), maps mouse positions to columns for the Ctrl+hover cursor
 * and Ctrl+click opening.
 */
#include "framework/dataui/memostyler.h"

#include "platform/shell/shellopen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

const QRegularExpression& linkPattern()
{
    static const QRegularExpression re(QStringLiteral("\\b(?:(?:https?|ftp)://|mailto:|www\\.)[^\\s<>\"']+"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString wordAlternatives(const QStringList& words)
{
    // Blank words are skipped and the rest are trimmed and regex-escaped, so an all-blank list
    // gives "" and no word pattern is built.
    QStringList parts;
    for (const QString& w : words)
        if (!w.trimmed().isEmpty())
            parts << QRegularExpression::escape(w.trimmed());
    return parts.join(QLatin1Char('|'));
}

} // namespace

TMemoStyler::TMemoStyler(const TMemoStyleRules& rules, QTextDocument* doc)
    : QSyntaxHighlighter(doc), rules_(rules)
{
    setObjectName(QStringLiteral("memoStyler"));
    // Opening and closing words share one case-insensitive pattern, so both get the same bold
    // format.
    const QString alternatives = wordAlternatives(rules.blockStart + rules.blockEnd);
    if (!alternatives.isEmpty())
        words_ = QRegularExpression(QStringLiteral("\\b(?:") + alternatives + QStringLiteral(")\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    word_.setFontWeight(QFont::Bold);
    word_.setForeground(QColor(0x00, 0x00, 0x80));
    comment_.setFontItalic(true);
    comment_.setForeground(QColor(0x00, 0x80, 0x00));
    link_.setForeground(QColor(0x00, 0x00, 0xFF));
    link_.setFontUnderline(true);
}

void TMemoStyler::highlightBlock(const QString& text)
{
    const QList<QPair<int, int>> links = memolinks::linkSpans(text);
    const auto inLink = [&links](int pos) {
        for (const auto& [start, length] : links)
            if (pos >= start && pos < start + length)
                return true;
        return false;
    };

    // The comment runs from the first opening that is not part of a link.
    int commentAt = -1;
    if (!rules_.lineComment.isEmpty()) {
        for (qsizetype at = text.indexOf(rules_.lineComment); at >= 0;
             at = text.indexOf(rules_.lineComment, at + 1)) {
            if (!inLink(int(at))) {
                commentAt = int(at);
                break;
            }
        }
    }
    // Without a comment the code part is the whole line.
    const int codeEnd = commentAt < 0 ? int(text.size()) : commentAt;

    if (words_.isValid() && !words_.pattern().isEmpty()) {
        // Words are matched only before the comment, so a block word inside a comment keeps the
        // comment style.
        for (auto it = words_.globalMatch(QStringView(text).left(codeEnd)); it.hasNext();) {
            const auto m = it.next();
            // A block word that starts inside a link is left in link style.
            if (!inLink(int(m.capturedStart())))
                setFormat(int(m.capturedStart()), int(m.capturedLength()), word_);
        }
    }
    // Only links that start before the comment are marked; the rest fall under the comment format.
    for (const auto& [start, length] : links)
        if (start < codeEnd)
            setFormat(start, qMin(length, codeEnd - start), link_);
    // The comment format is set last, over whatever was set from commentAt onwards.
    if (commentAt >= 0)
        setFormat(commentAt, int(text.size()) - commentAt, comment_);
}

namespace memolinks {

QList<QPair<int, int>> linkSpans(const QString& line)
{
    QList<QPair<int, int>> out;
    for (auto it = linkPattern().globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured();
        // Closing punctuation belongs to the sentence, not to the link.
        int length = int(t.size());
        // Trailing characters from the set are dropped one by one, so a match ending in ")." loses
        // both.
        while (length > 0 && QStringLiteral(".,;:!?)]}").contains(t.at(length - 1)))
            --length;
        if (length > 0)
            out.append({int(m.capturedStart()), length});
    }
    return out;
}

QUrl linkAt(const QString& line, int column)
{
    for (const auto& [start, length] : linkSpans(line)) {
        if (column < start || column >= start + length)
            continue;
        QString text = line.mid(start, length);
        if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            text.prepend(QStringLiteral("http://"));
        // A text that strict parsing rejects gives an empty URL, the same answer as no link at the
        // column.
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() ? url : QUrl();
    }
    return QUrl();
}

namespace {

class LinkWatcher : public QObject {
public:
    explicit LinkWatcher(QPlainTextEdit* memo) : QObject(memo), memo_(memo)
    {
        setObjectName(QStringLiteral("memoLinks"));
        memo->viewport()->installEventFilter(this);
        memo->viewport()->setMouseTracking(true);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            // The pointing hand shows only while Ctrl is held over a link; every other move sets
            // the I-beam back.
            const bool overLink = (me->modifiers() & Qt::ControlModifier) && !urlAt(me->position().toPoint()).isEmpty();
            memo_->viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::LeftButton || !(me->modifiers() & Qt::ControlModifier))
                break;
            const QUrl url = urlAt(me->position().toPoint());
            if (!url.isEmpty()) {
                shell::openUrl(url);
                // Returning true swallows the release, so the memo does not act on the click;
                // other releases pass on.
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QUrl urlAt(const QPoint& viewportPos) const
    {
        const QTextCursor c = memo_->cursorForPosition(viewportPos);
        // cursorForPosition gives the nearest gap: the link must lie under the point itself.
        const QRect r = memo_->cursorRect(c);
        // A point above or below the found cursor's line is not on any text, so no link is
        // reported.
        if (viewportPos.y() < r.top() || viewportPos.y() > r.bottom())
            return QUrl();
        int column = c.positionInBlock();
        const QString line = c.block().text();
        const QUrl after = linkAt(line, column);
        // A point on a link's last character can map to the gap after it, so column - 1 is tried
        // when the gap itself lies in no link.
        return after.isEmpty() && column > 0 ? linkAt(line, column - 1) : after;
    }

    QPlainTextEdit* memo_;
};

} // namespace

void makeLinkAware(QPlainTextEdit* memo)
{
    // The watcher becomes a child of the memo named "memoLinks"; finding that child keeps a second
    // call from adding another filter.
    if (memo && !isLinkAware(memo))
        new LinkWatcher(memo);
}

bool isLinkAware(const QPlainTextEdit* memo)
{
    return memo && memo->findChild<QObject*>(QStringLiteral("memoLinks"), Qt::FindDirectChildrenOnly);
}

} // namespace memolinks
