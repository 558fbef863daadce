/*
 * Wraps the QDLLdialog1 export for the library's own questions and messages, and fills the month
 * list with one mini-HTML label per month.
 */
#include "dialogs_library/dll_messages.h"

#include "lrv_api/lrv_exports.h"
#include "dialogs_library/msg_kit.h"
#include "framework/util/mytime.h"

#include <QLabel>
#include <QListWidget>
#include <QTextDocument>

#include <cstring>

namespace {

int32_t askDialog1(int kind, const QString& text)
{
    // The byte array must outlive the call because p.s[0] points into it.
    const QByteArray message = text.toUtf8();
    TDLL_Params p;
    // Zeroing first leaves every unused parameter null or 0.
    std::memset(&p, 0, sizeof p);
    p.s[0] = message.constData();
    p.s[1] = "?";
    p.i[0] = kind;
    return QDLLdialog1(p);
}

} // namespace

// Only a result of 1 counts as yes.
bool dll_YesNo(const QString& text) { return askDialog1(0, text) == 1; }

void dll_Message(int kind, const QString& text) { askDialog1(kind, text); }

void dll_WriteFailed(const QString& file, const QString& reason)
{
    // Escaped so that < or & in a file name or reason shows literally in the HTML message; kind 4.
    dll_Message(4, QStringLiteral("Nie można zapisać pliku ") + file.toHtmlEscaped() + QStringLiteral("<br>")
                       + reason.toHtmlEscaped());
}

void dll_FillMonths(QListWidget* list)
{
    list->clear();
    const Tmytime time;
    for (int m = 1; m <= 12; ++m) {
        // For m = 3 this gives "<b>03</b><IND x="25">" plus the month's name and "<br>".
        const QString markup = QStringLiteral("<b>%1</b><IND x=\"25\">").arg(m, 2, 10, QLatin1Char('0'))
                               + time.MiesiacAsString(m) + QStringLiteral("<br>");
        auto* item = new QListWidgetItem(list);
        item->setData(Qt::UserRole, markup);
        QTextDocument plain;
        plain.setHtml(richtext::toQt(markup));
        // The plain text of the markup, trimmed, serves as the row's accessible text.
        item->setData(Qt::AccessibleTextRole, plain.toPlainText().trimmed());
        auto* label = msg_HtmlLabel(list);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        msg_SetHtml(label, markup);
        // The row takes the label's size plus 2 pixels of height.
        item->setSizeHint(QSize(label->width(), label->height() + 2));
        list->setItemWidget(item, label);
    }
}
