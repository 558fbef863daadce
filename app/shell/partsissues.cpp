/*
 * Helpers for parts-issue lists over table czesci_r. AddIssuesTab builds the tab and its data-set
 * slot, ShowIssuesTab applies rights and the cost rule, LoadEventIssues opens the list for slot
 * 1's current event through OpenList, and DeleteEventIssue deletes with a log line. OpenList
 * registers the calculated fields sRCMODE and spz before opening, and CalcFields fills them row by
 * row. The cost rule is taken once in ShowIssuesTab and kept in IssuesTab::cena_rc_hide, which
 * LoadEventIssues reads to decide whether to update the sum.
 */
#include "app/shell/partsissues.h"

#include "framework/core/dsarray.h"
#include "framework/core/ln_log.h"
#include "framework/core/ln_usr.h"
#include "framework/core/registerform.h"
#include "framework/core/registerquery.h"
#include "framework/core/rights.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/dataui/xibutton.h"
#include "framework/util/myfibdatabase.h"
#include "framework/util/vsys.h"
#include "platform/db/dataset.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

namespace partsissues {

QString KindName(int typ)
{
    // Indexed by typ, so the range check guards the array; typ 3 or -1 gives an empty name.
    static const QString kinds[] = {QStringLiteral("Inne"), QStringLiteral("Historia"), QStringLiteral("Harmonogram")};
    return typ >= 0 && typ <= 2 ? kinds[typ] : QString();
}

void CalcFields(tdb::DataSet& ds, int row, tdb::Query& q)
{
    const int typ = ds.field(row, QStringLiteral("typ")).asInt();
    ds.setCalcValue(row, QStringLiteral("sRCMODE"), KindName(typ));
    QString spz;
    // Only typ 0 carries its own text; kinds 1 and 2 look up their event's name by id_ev, any
    // other kind leaves spz empty.
    if (typ == 0)
        spz = ds.field(row, QStringLiteral("rpodmiot")).asString();
    else if (typ == 1 || typ == 2)
        spz = Vsys->myFib.GetString(q, ds.field(row, QStringLiteral("id_ev")).asInt(), QStringLiteral("ev"),
                                    QStringLiteral("name"));
    ds.setCalcValue(row, QStringLiteral("spz"), spz);
}

bool CostsHidden()
{
    const TLN_Usr& u = *LorkanPlus->USR;
    // Costs show only to a logged-in user of profile 1 or 2 without the HidePartPrices
    // restriction; profile 3 hides them whatever the rights.
    return !u.CU.zalogowany || (u.CU.profil != 1 && u.CU.profil != 2) || u.TUNR(rights::HidePartPrices);
}

void OpenList(tdb::DataSet& ds, const TRegisterQuery& q)
{
    q.applyTo(ds);
    // Calculated fields are cleared and added again on each call, so reopening the same data set
    // leaves one sRCMODE and one spz.
    ds.clearCalcFields();
    ds.addCalcField(QStringLiteral("sRCMODE"), tdb::FieldKind::Text, 100);
    ds.addCalcField(QStringLiteral("spz"), tdb::FieldKind::Text, 100);
    ds.open();
    ds.setDisplayFormat(QStringLiteral("cena"), QStringLiteral("# ##0.00"));
    ds.setDisplayFormat(QStringLiteral("data"), QStringLiteral("yyyy-mm-dd"));
    // Every row is fetched so that CostSum, which walks rowCount, totals the whole list.
    ds.fetchAll();
}

double CostSum(tdb::DataSet& ds)
{
    double sum = 0;
    for (int r = 0; r < ds.rowCount(); ++r)
        sum += ds.field(r, QStringLiteral("cena")).asDouble();
    return sum;
}

QString SumText(tdb::DataSet& ds)
{
    // E.g. costs 10.5 and 2 give "  Suma pozycji: " followed by 12.50 in the "# ##0.00" format.
    return QStringLiteral("  Suma pozycji: ") + tdb::formatFloat(CostSum(ds), QStringLiteral("# ##0.00"));
}

void SetColumns(TVXDBGrid& g, const QString& field, const QString& caption, bool costsHidden)
{
    g.SetStyl(1, true);
    g.setColumns({QStringLiteral("sRCMODE"), field, QStringLiteral("forma"), QStringLiteral("data"),
                  QStringLiteral("cena"), QStringLiteral("Ile")});
    g.Column_As_string(QStringLiteral("sRCMODE"), QStringLiteral("Typ"), 90, 0, 0);
    g.Column_As_string(field, caption, 220, 0, 0);
    g.Column_As_string(QStringLiteral("forma"), QStringLiteral("Forma"), 200, 0, 0);
    g.Column_as_DT(QStringLiteral("data"), QStringLiteral("Data "), QStringLiteral("yyyy-mm-dd"), 90);
    g.Column_As_string(QStringLiteral("cena"), QStringLiteral("Koszt"), 80, 0, 0);
    g.Column_As_string(QStringLiteral("Ile"), QStringLiteral("Ilość"), 60, 0, 0);
    // The cost column is only hidden, not left out, so every user gets the same column set.
    g.Column_Visible(QStringLiteral("cena"), !costsHidden);
}

void AddIssuesTab(TRegisterForm& r, IssuesTab& t, int slot, std::function<void()> loader,
                  std::function<void(int)> addEdit, std::function<void()> remove)
{
    t.AdvTabSheet_rc = new QWidget(&r);
    t.AdvTabSheet_rc->setObjectName(QStringLiteral("AdvTabSheet_rc"));
    t.AdvTabSheet_rc->hide();
    auto* rl = new QVBoxLayout(t.AdvTabSheet_rc);
    auto* rtop = new QHBoxLayout;
    // Tags 0 and 1 match the values the click handlers below pass to addEdit.
    t.XiButton11 = r.NewButton(t.AdvTabSheet_rc, "XiButton11", QStringLiteral("Dodaj"), 0);
    t.XiButton12 = r.NewButton(t.AdvTabSheet_rc, "XiButton12", QStringLiteral("Edytuj"), 1);
    t.XiButton13 = r.NewButton(t.AdvTabSheet_rc, "XiButton13", QStringLiteral("Usuń"));
    t.Panel4 = new QLabel(t.AdvTabSheet_rc);
    t.Panel4->setObjectName(QStringLiteral("Panel4"));
    for (TXiButton* b : {t.XiButton11, t.XiButton12, t.XiButton13})
        rtop->addWidget(b);
    rtop->addStretch();
    rtop->addWidget(t.Panel4);
    rl->addLayout(rtop);
    t.XDBGrid_RC = new TVXDBGrid(t.AdvTabSheet_rc);
    t.XDBGrid_RC->setObjectName(QStringLiteral("XDBGrid_RC"));
    rl->addWidget(t.XDBGrid_RC, 1);
    r.DSA->CreateDS(slot, nullptr, t.XDBGrid_RC, QStringLiteral("czesci_r"));
    r.AddListTab(t.AdvTabSheet_rc, QStringLiteral("Rozchód części"), std::move(loader));
    QObject::connect(t.XiButton11, &QAbstractButton::clicked, &r, [addEdit] { addEdit(0); });
    QObject::connect(t.XiButton12, &QAbstractButton::clicked, &r, [addEdit] { addEdit(1); });
    QObject::connect(t.XiButton13, &QAbstractButton::clicked, &r, std::move(remove));
}

void LoadEventIssues(TDSARRAY& dsa, int slot, const QString& selectLine, IssuesTab& t)
{
    TDSARRAYI& s = dsa.A[slot];
    if (dsa.flag || !s.use || s.SelectDisable)
        return;
    TRegisterQuery q;
    q.add(selectLine);
    q.add(QStringLiteral(" left join formy F on F.id = R.id_m"));
    q.add(QStringLiteral(" left join czesci C on C.id = R.id_c"));
    q.add(QStringLiteral("where R.id_ev = :idh "));
    // With no current event, 0 is bound instead of reading a missing row's id.
    q.bind(QStringLiteral("idh"), dsa.NoRecord(1) ? 0 : dsa.ID(1));
    OpenList(*s.DS, q);
    // With costs hidden the label keeps its old text; ShowIssuesTab has hidden it.
    if (!t.cena_rc_hide)
        t.Panel4->setText(SumText(*s.DS));
}

QString EventIssueLogText(const TDSARRAY& dsa, int slot, const QString& prefix)
{
    return prefix + dsa.FBN(slot, QStringLiteral("czesc")) + QStringLiteral("  ")
        + dsa.FBN(slot, QStringLiteral("forma")) + QStringLiteral(" datowany:")
        + dsa.FBNDate(slot, QStringLiteral("data"));
}

void DeleteIssue(TDSARRAY& dsa, int slot, const QString& questionField, const QString& logText,
                 const std::function<void()>& reload)
{
    // The log line commits with the delete.
    if (!dsa.RecordDelete(slot, questionField, [&logText](tdb::Transaction& tra) {
            LorkanPlus->LOG->DoLogu1(tra, 6, LorkanPlus->USR->CU.user2, logText);
        }))
        return;
    // A refused or failed delete returns above, so the list is re-read only after RecordDelete
    // succeeds; the guard wraps the reload's database work.
    RegisterHandlerGuard(reload);
}

void ShowIssuesTab(IssuesTab& t, const QString& field, const QString& caption)
{
    t.cena_rc_hide = CostsHidden();
    SetColumns(*t.XDBGrid_RC, field, caption, t.cena_rc_hide);
    t.Panel4->setVisible(!t.cena_rc_hide);
    const bool edits = LorkanPlus->USR->TUNR(rights::EditPartsIssues);
    for (TXiButton* b : {t.XiButton11, t.XiButton12, t.XiButton13})
        b->setVisible(edits);
}

void DeleteEventIssue(TDSARRAY& dsa, int slot, const QString& prefix, const std::function<void()>& reload)
{
    // The editing right is checked here too, not only through the buttons' visibility set in
    // ShowIssuesTab.
    if (!LorkanPlus->USR->TUNR(rights::EditPartsIssues) || dsa.NoRecord(1) || dsa.NoRecord(slot))
        return;
    DeleteIssue(dsa, slot, QStringLiteral("czesc"), EventIssueLogText(dsa, slot, prefix), reload);
}

} // namespace partsissues
