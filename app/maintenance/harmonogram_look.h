#pragma once
// The look of schedule rows, shared by the schedule register and the
// schedule pane of the mould register: the kind pictures, the counter-rule
// mark and the colours of the "L", "Status" and "Dni" cells.
#include "platform/richtext/richtext.h"

#include <QColor>
#include <QString>

class QStyleOptionViewItem;
namespace tdb { class DataSet; }

namespace harmonogram_look {

// A colour value $00BBGGRR.
QColor bgr(int v);

// One picture per kind of row (index 0 order, 1 formal activity, 6 tool,
// 7 measuring equipment).
const richtext::IconList& kindIcons();
// The counter-rule mark (index 1).
const richtext::IconList& counterIcons();

// Colours cell `field` (upper-cased) of row `row` into o: "P_CM" red while
// aCMax is set, else white; "SSTATUS" by p_status; "SZA" white on red for an
// overdue text ("Min"), else black on white. False for any other field.
bool paintCell(const QString& field, const tdb::DataSet& ds, int row, QStyleOptionViewItem& o);

} // namespace harmonogram_look
