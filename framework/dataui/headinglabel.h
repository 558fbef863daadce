#pragma once
// The heading of a dialog: its text bold, 4 points above the dialog's font.
class QLabel;
class QString;
class QWidget;

// A heading label of parent, named name, showing text.
QLabel* HeadingLabel(QWidget* parent, const QString& text, const QString& name);
// Gives w the heading's font: bold, 4 points above its own.
void SetHeadingFont(QWidget* w);
