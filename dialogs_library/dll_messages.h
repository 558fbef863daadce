#pragma once
// Messages and questions of the library's own dialogs, and the month list.
#include <QString>

class QListWidget;

// Asks text (caption "?", kind 0); true for yes.
bool dll_YesNo(const QString& text);
// Shows text with caption "?" and kind 0-4 (see QDLLdialog1).
void dll_Message(int kind, const QString& text);
// The failed-write message of the library's forms: file name and reason, escaped.
void dll_WriteFailed(const QString& file, const QString& reason);
// Twelve rows "<b>01</b><IND x="25">Styczeń<br>" … "<b>12</b>…Grudzień<br>",
// row index = month - 1. The list shows each row's mini-HTML; the row's
// markup is kept in Qt::UserRole.
void dll_FillMonths(QListWidget* list);
