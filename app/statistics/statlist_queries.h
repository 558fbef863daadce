#pragma once
// The statements of the statistics lists and of the parts-issue report
// window, each a pure function of its criteria: the lines of SQL (fixed text
// only) and the values bound to them. Target lines: target 0 one mould
// (:idm), target 1 the moulds of a mould index entry (:ids, joined), any
// other target none (every mould). The window's ends are bound as :day and :day2.
#include "framework/core/registerquery.h"

#include <cstdint>

struct Ts_kryteria;

namespace statlists {

// The target of a query whose table has alias `alias`: the line joining an
// index entry's moulds (after the table), the condition on one mould (in
// the WHERE); each empty where the target has none.
QString targetJoin(const QString& alias, uint8_t target);
QString targetLine(const QString& alias, uint8_t target);

// Per mould: counts, costs and hours of the window's events grouped by
// mould; moulds without a name left out; ordered by name.
TRegisterQuery mouldList(const Ts_kryteria& k);
// Per worker (the person in id_po); `all` adds no target line. Workers
// without a surname left out.
TRegisterQuery workerList(const Ts_kryteria& k, bool all);
// The parts issued in the criteria's window, grouped by part.
TRegisterQuery partsList(const Ts_kryteria& k);
// The parts-issue report window's list: the range only when `ranged`, the
// mould only when id_m is not 0.
TRegisterQuery issueReport(bool ranged, double day, double day2, int id_m);
// The value of the issues against history events (typ 1) and schedule
// orders (typ 2) of every mould in the window: one row per mould and type.
TRegisterQuery partsValues(double day, double day2);

} // namespace statlists
