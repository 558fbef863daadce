#include "framework/dataui/captionedcell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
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
    h->addWidget(w, 1);
    h->addWidget(beside);
    g->addLayout(h, row * 2 + 1, col);
}
