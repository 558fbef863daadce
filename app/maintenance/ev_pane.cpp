/*
 * Sets up the shared event pane. The constructor fixes the EV select, joining the author's name
 * from ln_users, and applies the mould parameter and the caller's mode condition. It also places a
 * date-range box above the grid. BuildForm attaches the selector to that box, AddFilters adds the
 * selected range to each query, and a change of range reloads the grid only after the register has
 * sent command 10.
 */
#include "app/maintenance/ev_pane.h"

#include "framework/dataui/htmlcombobox.h"
#include "framework/dataui/vxdbgrid.h"
#include "framework/util/mytime.h"
#include "platform/db/daycount.h"

#include <QBoxLayout>

TEvPane::TEvPane(QWidget* parent, const QString& modes, const QString& order)
    : TRegisterPane(parent), clock([] { return Tmytime::Now(); })
{
    Table = QStringLiteral("ev");
    DefaultOrder = order;
    // The name Po is the surname, a blank and the first name, with coalesce and trim so that a
    // NULL first name leaves only the surname.
    SelectLines = {QStringLiteral("select ") + EvColumns() + QStringLiteral(",  trim(u1.nazwisko ||' '|| coalesce(u1.imie, '')) as Po from  EV H"),
                   QStringLiteral("left join ln_users U1 on u1.id = h.id_po"),
                   QStringLiteral("where H.id_m = :idx  and ") + modes + QStringLiteral(" ")};
    MasterParam = QStringLiteral("idx");
    ReadOnly = true;

    // The range has a row of its own above the grid.
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("Panel_dt"));
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(2, 2, 2, 2);
    HTMLComboBox_dt = TDTSelector::NewBox(row, 240);
    rl->addWidget(HTMLComboBox_dt);
    rl->addStretch();
    // The range row is inserted just before the grid, but only when the pane's layout is a box
    // layout.
    if (auto* main = qobject_cast<QBoxLayout*>(layout()))
        main->insertWidget(main->indexOf(XDBGrid1), row);
    DTSelect1.DateOnly = true;
    // The lambda calls clock at each use, so a clock replaced later still takes effect.
    DTSelect1.Clock = [this] { return clock(); };
}

QString TEvPane::EvColumns()
{
    static const char* const columns[] = {
        "ID",       "MODE",     "ID_M",      "ID_P",     "M",       "STATE",    "OK",      "ID_PW",    "ID_PO",
        "TIMEA",    "TIMEB",    "TIMEE",     "NAME",     "UWAGIW",  "KATEGORIA", "A_TYP",  "A_KOD",    "A_WAGA",
        "E_TYP",    "GODZINP",  "DOWNTIME",  "KOSZTC",   "KOSZT",   "BW",       "FZ",      "FZ_ID",    "FZ_NAME",
        "ACOUNT",   "BARCODE",  "COMPNAME",  "USERNAME", "GORDER",  "EX",       "EX_NAME", "EX_IDP",   "EX_PP",
        "FP",       "FP_IDP",   "FP_TIME",   "FP_NAME",  "PP",      "P_STATUS", "P_PODMIOT", "P_IDI",  "P_IDW",
        "P_PRIOR",  "P_CM",     "P_COUNT",   "P_WZ",     "PDOWNTIME", "ID_T",   "ID_OP",   "DZ",       "MC",
        "ROK"};
    QStringList out;
    for (const char* c : columns)
        out << QStringLiteral("H.") + QLatin1String(c);
    return out.join(QStringLiteral(", "));
}

void TEvPane::BuildForm()
{
    TRegisterPane::BuildForm();
    DTSelect1.Attach(HTMLComboBox_dt, [this] { HTMLComboBox_dtChange(); });
    DTSelect1.SetBR(true);
}

void TEvPane::AddFilters(TRegisterQuery& q)
{
    // The range condition uses the parameters :day and :day2 on H.timea.
    DTSelect1.AddCondition(q, QStringLiteral("and H.timea>= :day  and H.timea <= :day2 "));
}

void TEvPane::HTMLComboBox_dtChange()
{
    // Empty until the register names the mould.
    if (commanded_)
        GetData_1(false);
}

int TEvPane::CommandGetSet(int n1, int n2)
{
    if (n1 == 10)
        commanded_ = true;
    return TRegisterPane::CommandGetSet(n1, n2);
}
