/*
 * Creates one button in the silver scheme; an empty hint leaves the tooltip unset rather than
 * clearing it.
 */
#include "framework/dataui/silverbutton.h"

TXiButton* NewSilverButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new TXiButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    b->setColorScheme(csNeoSilver);
    return b;
}
