#pragma once
// Steps the standard-part and mould-equipment dialogs share.
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;
class TIUC;
class TMultiEdit;

namespace normalia_common {

// Reads row id through IU with the dialog's own statement (parameter :id);
// false with the reason in message when the row is gone or unreadable.
bool ReadRow(TIUC& IU, const QStringList& select, int id, QString& message);
// The producer picker: a company or a typed name into me; firma_id := its
// Tag, "BF" shown while it is not 0.
void PickProducer(TMultiEdit* me, int& firma_id, QLabel* bf);
// The address picker; a cancel keeps the address.
void PickAddress(TMultiEdit* me);
// "OK" before the write: false (already reported) for empty required fields
// and unreadable numbers.
bool InputValid(TIUC& IU, QWidget* dialog);

} // namespace normalia_common
