#pragma once
// The parts register's own printouts, built on the report engine over the
// rows of the register's list (fields of table czesci):
//   Labels(format)   one label per row: frame, name, symbol and the EAN-13
//                    bars of barkod (no bars for an invalid code); formats
//                    1..5 by their menu item (page, labels across, what is
//                    printed besides, the page title);
//   Demand()         "Zapotrzebowanie na części": name, symbol, the
//                    quantities under "Ilość", empty "ZAMÓWIĆ" and
//                    "gdzie, uwagi" columns;
//   Inventory()      "Spis części (inwentaryzacja)": the title boxes
//                    "Sporządzono dnia", "Wykonał", "uwagi", then name,
//                    symbol, place, an empty "ILOŚĆ", unit and "uwagi".
// Header, second header and footer are the variables v_header, v_header2,
// v_stopka (TFR_Tool::SetStdVariable); the A4 lists and label sheets print
// "[Page#]" in their footer.
#include "platform/report/report.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace czesci_reports {

// The five label formats' menu texts, by Tag 1..5.
QStringList LabelMenu();
// Format 1..5; nullptr for another number.
std::unique_ptr<report::Report> Labels(int format);
std::unique_ptr<report::Report> Demand();
std::unique_ptr<report::Report> Inventory();

} // namespace czesci_reports
