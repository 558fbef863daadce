#pragma once
// Steps the standard-part and mould-equipment dialogs share.
class QLabel;
class TMultiEdit;

namespace normalia_common {

// The producer picker: a company or a typed name into me; firma_id := its
// Tag, "BF" shown while it is not 0.
void PickProducer(TMultiEdit* me, int& firma_id, QLabel* bf);
// The address picker; a cancel keeps the address.
void PickAddress(TMultiEdit* me);

} // namespace normalia_common
