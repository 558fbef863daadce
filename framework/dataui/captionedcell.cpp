/*
 * Places a control under its caption in a grid that gives each cell two rows, and finds a
 * control's caption again by searching its window for the label whose buddy it is, then for a tab
 * that holds it.
 */
#include "framework/dataui/captionedcell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QWidget>

void AddCaptionedCell(QGridLayout* g, int row, int col, const QString& caption, QWidget* w, QWidget* beside)
{
    auto* l = new QLabel(caption, w->parentWidget());
    l->setObjectName(w->objectName() + QStringLiteral("_caption"));
    l->setBuddy(w);
    g->addWidget(l, row * 2, col);
    if (!beside) {
        g->addWidget(w, row * 2 + 1, col);
        return;
    }
    auto* h = new QHBoxLayout;
    h->setSpacing(1);
    // Stretch 1 gives the control the width left over, while the side button keeps its own size.
    h->addWidget(w, 1);
    h->addWidget(beside);
    g->addLayout(h, row * 2 + 1, col);
}

QString CaptionOf(const QWidget* w)
{
    if (!w)
        return {};
    for (const QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) {
            // Rich-text captions are turned into plain text first, so the "&" removal acts on the
            // shown text and not on markup.
            QString text = QTextDocumentFragment::fromHtml(l->text()).toPlainText().simplified();
            return text.remove(u'&');
        }
    // A tab page is named by its tab.
    for (const QTabWidget* t : w->window()->findChildren<QTabWidget*>())
        if (const int i = t->indexOf(const_cast<QWidget*>(w)); i >= 0)
            return t->tabText(i).remove(u'&');
    return {};
}
