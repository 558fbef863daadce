#pragma once
// Typing into a cell of a parameter grid as a user does: the cell's editor
// opened through the view, its text selected, the keys typed, then Enter.
// False when no editor opened.
#include "framework/dataui/vgridparams.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

inline bool typeIntoParamCell(TVGridParams& g, int c, int r, const QString& text)
{
    g.setCurrentCell(r, c);
    g.edit(g.model()->index(r, c));
    QCoreApplication::processEvents();
    QWidget* editor = nullptr;
    for (QWidget* w : g.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w)
                               || qobject_cast<QComboBox*>(w)))
            editor = w;
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

} // namespace testsupport
