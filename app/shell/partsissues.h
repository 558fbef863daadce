#pragma once
// Rules shared by every list of parts issues (table czesci_r) and by the
// parts register: the name of an issue's kind, what an issue was for, and
// who may see the costs of parts.
#include <QString>

class TRegisterQuery;
class TVXDBGrid;
namespace tdb {
class DataSet;
class Query;
} // namespace tdb

namespace partsissues {

// "Inne", "Historia", "Harmonogram" for typ 0, 1, 2; empty for any other.
QString KindName(int typ);
// The calculated columns of issue row: sRCMODE (KindName of typ) and spz,
// the issue's own text (rpodmiot) for a general issue, the name of its event
// (id_ev, read with q) for a history or schedule issue; empty when that
// event is gone.
void CalcFields(tdb::DataSet& ds, int row, tdb::Query& q);
// Costs are hidden when nobody is logged in, from profiles other than 1 and
// 2, and from users holding restriction right 16.
bool CostsHidden();

// A register's list of issues: ds opened with q, the columns of CalcFields
// added, every row fetched, costs shown "# ##0.00".
void OpenList(tdb::DataSet& ds, const TRegisterQuery& q);
// The sum of the costs (cena) of ds's rows.
double CostSum(tdb::DataSet& ds);
// The sum panel's text: "  Suma pozycji: " and CostSum, "# ##0.00".
QString SumText(tdb::DataSet& ds);
// The list's columns: "Typ", then the register's own (field, caption), then
// "Forma", "Data ", "Koszt" (hidden with costsHidden) and "Ilość".
void SetColumns(TVXDBGrid& g, const QString& field, const QString& caption, bool costsHidden);

} // namespace partsissues
