#pragma once
// Rules shared by every list of parts issues (table czesci_r) and by the
// parts register: the name of an issue's kind, what an issue was for, who
// may see the costs of parts, the issues tab of an event register and the
// delete of an issue.
#include <QString>

#include <functional>

class QLabel;
class QWidget;
class TDSARRAY;
class TRegisterForm;
class TRegisterQuery;
class TVXDBGrid;
class TXiButton;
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
// added, every row fetched, costs shown "# ##0.00", dates "yyyy-mm-dd".
void OpenList(tdb::DataSet& ds, const TRegisterQuery& q);
// The sum of the costs (cena) of ds's rows.
double CostSum(tdb::DataSet& ds);
// The sum panel's text: "  Suma pozycji: " and CostSum, "# ##0.00".
QString SumText(tdb::DataSet& ds);
// The list's columns: "Typ", then the register's own (field, caption), then
// "Forma", "Data ", "Koszt" (hidden with costsHidden) and "Ilość".
void SetColumns(TVXDBGrid& g, const QString& field, const QString& caption, bool costsHidden);

// The "Rozchód części" lower tab of a register over an event's issues:
// "Dodaj" (Tag 0), "Edytuj" (Tag 1) and "Usuń" with the sum label Panel4 at
// the right above the grid XDBGrid_RC. A register derives from it to hold
// the controls under their design names.
struct IssuesTab {
    QWidget* AdvTabSheet_rc = nullptr;
    TXiButton* XiButton11 = nullptr;   // "Dodaj" (Tag 0)
    TXiButton* XiButton12 = nullptr;   // "Edytuj" (Tag 1)
    TXiButton* XiButton13 = nullptr;   // "Usuń"
    QLabel* Panel4 = nullptr;
    TVXDBGrid* XDBGrid_RC = nullptr;
    // The prices of the issues and their sum are hidden (CostsHidden at the build).
    bool cena_rc_hide = false;
};
// Creates t's controls on r, slot over table czesci_r and the list tab read
// by loader; "Dodaj" and "Edytuj" call addEdit with their tag, "Usuń" calls
// remove. The register sets the slot's calculated fields.
void AddIssuesTab(TRegisterForm& r, IssuesTab& t, int slot, std::function<void()> loader,
                  std::function<void(int)> addEdit, std::function<void()> remove);

// t's look at the build: cena_rc_hide from CostsHidden, the list's columns
// with the register's own (field, caption), the sum panel hidden with the
// costs, the buttons shown with right 19.
void ShowIssuesTab(IssuesTab& t, const QString& field, const QString& caption);
// The issues of slot 1's current event into slot: the register's SELECT
// line, the joins of the mould (F) and the part (C), "where R.id_ev = :idh ";
// the sum shown in t's Panel4 unless t.cena_rc_hide. Nothing while the
// array or the slot is blocked.
void LoadEventIssues(TDSARRAY& dsa, int slot, const QString& selectLine, IssuesTab& t);
// The log text of the current event issue of slot: prefix, the part, two
// blanks, the mould, " datowany:" and the issue's date.
QString EventIssueLogText(const TDSARRAY& dsa, int slot, const QString& prefix);

// Deletes the current issue of slot after the question naming its column
// questionField, with logText to the event log (kind 6) in the delete's own
// transaction; when it is gone, reload reads the list again.
void DeleteIssue(TDSARRAY& dsa, int slot, const QString& questionField, const QString& logText,
                 const std::function<void()>& reload);

// "Usuń" of an event's issues: with right 19, a current event and a current
// issue, DeleteIssue on "czesc" logged with EventIssueLogText(prefix).
void DeleteEventIssue(TDSARRAY& dsa, int slot, const QString& prefix, const std::function<void()>& reload);
} // namespace partsissues
