#pragma once
// What the statistics list pages share besides their statements and
// printouts: the parts values of the per-mould list, read by one statement
// per computation and put into each row's calculated fields, and the export
// sets of the lists.
#include "app/statistics/statlist_reports.h"

#include <QHash>

namespace tdb {
class Database;
class DataSet;
}

namespace statlists {

// The value of the issues against history events (typ 1) and schedule
// orders (typ 2) of each mould in one window.
class PartsValues {
public:
    // Reads them; database errors reach the caller (tdb::Error).
    void Load(tdb::Database& db, double day, double day2);
    // 0 for a mould and type without issues.
    double Get(int id_m, int typ) const;
    void Clear() { v_.clear(); }

private:
    QHash<qint64, double> v_;
};

// The calculated fields of the per-mould list, declared before the open.
void DeclareMouldCalcFields(tdb::DataSet& ds);
// SKC, SumaKA = k_aw + SKC, SKCPP, SumaKPP = k_pp + SKCPP of one row.
void MouldCalcFields(tdb::DataSet& ds, int row, const PartsValues& values);

// The export set of a list over ds: per mould "Lista form", per worker
// "Lista maszyn ", under the window key w_nr.
void ListExport(ListKind kind, tdb::DataSet* ds, int w_nr);
// The export set of the parts list over ds: "Zestawienie rozchodu części", 5478.
void PartsExport(tdb::DataSet* ds);

} // namespace statlists
