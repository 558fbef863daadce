#pragma once
// Number boxes in error: the integer and decimal edit panels of a dialog whose
// text is no number or lies outside their limits (num_error, red frame). A
// dialog's "OK" refuses while any exists, so a value nobody sees is never
// saved in place of the one typed.
#include <QList>
#include <QString>

class QWidget;
class TMultiEdit;

// The number boxes under `form` in error, in the order they were made.
QList<TMultiEdit*> numberBoxesInError(const QWidget* form);
// The box's name for a message: its "caption" property, else the text of the
// label whose buddy it is, else its object name; trimmed and escaped for mini-HTML.
QString numberBoxCaption(const TMultiEdit* box);
// One sentence naming the box: "W polu <b>…</b> nie ma poprawnej liczby…".
QString numberErrorLine(const TMultiEdit* box);
// Brings the box's tab pages to the front and gives it the focus.
void showNumberBox(TMultiEdit* box);
// The refusal naming every box in error, or empty when there is none. The
// first box is brought to view (its tab page) and given the focus.
QString numberErrorsMessage(const QWidget* form);
