#include "framework/dataui/memolimit.h"

#include "framework/util/charcut.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

void limitMemoLength(QPlainTextEdit* memo, int maxChars)
{
    if (!memo)
        return;
    QTextDocument* doc = memo->document();
    QObject::connect(doc, &QTextDocument::contentsChange, memo, [memo, maxChars](int pos, int, int added) {
        if (added <= 0)
            return;
        const QString text = memo->toPlainText();
        const qsizetype keep = leftChars(text, maxChars).size();
        if (keep >= text.size())
            return;
        // Document positions count the units of the plain text. The change may
        // name more than what came in, so the insertion ends at the cursor when
        // the cursor lies in it (typing, pasting), else at the change's end.
        // The excess comes off the end of the insertion, never halving a pair.
        const qsizetype cursor = memo->textCursor().position();
        const qsizetype changeEnd = std::min<qsizetype>(pos + added, text.size());
        const qsizetype end = cursor > pos && cursor <= changeEnd ? cursor : changeEnd;
        qsizetype start = std::max<qsizetype>(pos, end - (text.size() - keep));
        if (start > 0 && start < text.size() && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
        if (start >= end)
            return;
        QTextCursor c(memo->document());
        c.setPosition(int(start));
        c.setPosition(int(end), QTextCursor::KeepAnchor);
        c.removeSelectedText();
    });
}
