/*
 * Finds the integer and decimal edit panels under a form that are flagged num_error, names each
 * one for a mini-HTML refusal, and brings a box into view. numberErrorsMessage drives this: it
 * gathers the boxes, builds one line per box through numberErrorLine and numberBoxCaption, and
 * focuses the first box as a side effect.
 */
#include "framework/dataui/numberboxes.h"

#include "framework/dataui/multiedit.h"
#include "platform/richtext/richtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStringList>

QList<TMultiEdit*> numberBoxesInError(const QWidget* form)
{
    QList<TMultiEdit*> out;
    if (!form)
        return out;
    // findChildren searches all descendants, and a box in another mode is skipped even when
    // num_error is set.
    for (TMultiEdit* e : form->findChildren<TMultiEdit*>())
        if ((e->MeMode() == meInteger || e->MeMode() == meFloat) && e->num_error)
            out << e;
    return out;
}

QString numberBoxCaption(const TMultiEdit* box)
{
    QString caption = box->property("caption").toString().trimmed();
    // The label search runs only when the property is empty; the first label with non-empty text
    // wins.
    if (const QWidget* w = box->window(); caption.isEmpty() && w)
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == box && !l->text().trimmed().isEmpty()) {
                caption = l->text().trimmed();
                break;
            }
    if (caption.isEmpty())
        caption = box->objectName();
    return richtext::escape(caption);
}

namespace {

// Brings the box's tab pages to the front and puts the cursor in it.
void showBox(TMultiEdit* box)
{
    // Each QStackedWidget ancestor is switched to the child that holds the box, so nested tab
    // pages all come forward.
    for (QWidget* w = box; w && w->parentWidget(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
    box->edit()->setFocus();
}

} // namespace

QString numberErrorLine(const TMultiEdit* box)
{
    return QStringLiteral("W polu <b>%1</b> nie ma poprawnej liczby z dozwolonego zakresu.").arg(numberBoxCaption(box));
}

void showNumberBox(TMultiEdit* box) { showBox(box); }

QString numberErrorsMessage(const QWidget* form)
{
    const QList<TMultiEdit*> boxes = numberBoxesInError(form);
    if (boxes.isEmpty())
        return QString();
    QStringList lines;
    for (const TMultiEdit* b : boxes)
        lines << numberErrorLine(b);
    // The focus moves even for a caller that only wants the text.
    showBox(boxes.front());
    return lines.join(QStringLiteral("<br>")) + QStringLiteral("<br>Popraw pola w czerwonej ramce.");
}
