#pragma once
// A labelled cell of an edit dialog's grid: the caption in row * 2, the
// control below it in row * 2 + 1, with an optional side button beside the
// control. The caption is the control's buddy and is named after it
// (object name + "_caption").
class QGridLayout;
class QString;
class QWidget;

void AddCaptionedCell(QGridLayout* g, int row, int col, const QString& caption, QWidget* w, QWidget* beside = nullptr);

// The text of the label whose buddy is w (markup and "&" left out), else
// the tab's of a tab page w; empty when nothing in w's window names it.
QString CaptionOf(const QWidget* w);
