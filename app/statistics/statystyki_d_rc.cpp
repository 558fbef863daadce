/*
 * Lists parts issues for the current criteria. GetData_RC loads the parts list into the first
 * dataset and titles the report with the target and the moment it was generated. raport_ok gates
 * Print and PrepareExport, so neither acts until raport has finished a computation.
 */
#include "app/statistics/statystyki_d_rc.h"

#include "app/statistics/statlist_data.h"
#include "app/statistics/statlist_queries.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/dsarray.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"

#include <QDateTime>

TSTATYSTYKI_D_RC::TSTATYSTYKI_D_RC(QWidget* parent) : TStatListPage(25, parent)
{
    frxReport1 = statlists::PartsIssues(true);
}

void TSTATYSTYKI_D_RC::raport()
{
    // Cleared before computing, so if GetData_RC does not return normally, print and export stay
    // disabled.
    raport_ok = false;
    GetData_RC();
    raport_ok = true;
}

void TSTATYSTYKI_D_RC::Print()
{
    if (raport_ok)
        TStatListPage::Print();
}

void TSTATYSTYKI_D_RC::GetData_RC()
{
    const Ts_kryteria& k = stat_kryteria;
    Load(
        [&] {
            tdb::DataSet& ds = ds1();
            ds.close();
            statlists::partsList(k).applyTo(ds);
            ds.open();
            DSA->NumericFormat(1, QStringLiteral("ic"), QStringLiteral("# ###"));
            DSA->NumericFormat(1, QStringLiteral("ile"), QStringLiteral("# ##0.##"));
            DSA->NumericFormat(1, QStringLiteral("wartosc"), QStringLiteral("# ##0.00"));
        },
        QStringLiteral("Zestawienie rozchodu części dla ") + k.target_as_str + QStringLiteral(" ") + k.select_as_str,
        k.time_as_str + QStringLiteral("  wygenerowany ")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

bool TSTATYSTYKI_D_RC::PrepareExport()
{
    if (!raport_ok)
        return false;
    statlists::PartsExport(&ds1());
    return true;
}
