/*
 * Makes a named label, or gives any widget, the heading font: bold and four points above its
 * current font.
 */
#include "framework/dataui/headinglabel.h"

#include <QFont>
#include <QLabel>
#include <QString>

QLabel* HeadingLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    SetHeadingFont(label);
    return label;
}

void SetHeadingFont(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    w->setFont(f);
}
