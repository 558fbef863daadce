/*
 * Loads a per-worker table into the page's first dataset through the shared Load helper and
 * exports it in the worker list format. The constructor picks the report layout, and BuildPage
 * puts the check box at the front of the top bar. GetData_1 is the single loading path, reached
 * from raport and, through Recompute, from clicking the box.
 */
#include "app/statistics/statystyki_d_lp.h"

#include "app/statistics/statlist_data.h"
#include "app/statistics/statlist_queries.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_tools.h"
#include "framework/core/xlorkanplus.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>

TSTATYSTYKI_D_LP::TSTATYSTYKI_D_LP(QWidget* parent) : TStatListPage(26, parent)
{
    frxReport1 = statlists::EventList(statlists::ListKind::Worker);
}

void TSTATYSTYKI_D_LP::BuildPage()
{
    CheckBox_all = new QCheckBox(QStringLiteral("Wszytskie obiekty i grup"), this);
    CheckBox_all->setObjectName(QStringLiteral("CheckBox_all"));
    TopBar->insertWidget(0, CheckBox_all);
    connect(CheckBox_all, &QAbstractButton::clicked, this, [this] { CheckBox_allClick(); });
}

void TSTATYSTYKI_D_LP::GetData_1()
{
    QApplication::beep();
    LorkanPlus->Tools->pomiar_start();
    const Ts_kryteria& k = stat_kryteria;
    // Read once before Load, so the query inside the lambda and the heading passed alongside it
    // use the same choice; when checked, the heading names no target.
    const bool all = CheckBox_all->isChecked();
    Load(
        [&] {
            tdb::DataSet& ds = ds1();
            // The dataset is closed before its query is replaced and its calculated fields
            // cleared, then reopened, so the number formats below are applied to the newly opened
            // fields.
            ds.close();
            statlists::workerList(k, all).applyTo(ds);
            ds.clearCalcFields();
            ds.open();
            for (const char* f : {"k_aw", "k_ex", "k_pp"})
                DSA->NumericFormat(1, QLatin1String(f), QStringLiteral("# ##0.00"));
            for (const char* f : {"cp_aw", "cp_ex", "cp_pp", "a_dt", "a_co"})
                DSA->NumericFormat(1, QLatin1String(f), QStringLiteral("# ##0.00h"));
        },
        all ? QStringLiteral("Raport dla wszystkich obiektów i grup")
            : QStringLiteral("Raport dla ") + k.target_as_str + QStringLiteral(" ") + k.select_as_str,
        QStringLiteral("Okres czasu raportu ") + k.time_as_str);
    // Raises refresh flag 5 after every load, whether it came from raport or from the check box.
    stat_odswiez[5] = true;
}

bool TSTATYSTYKI_D_LP::PrepareExport()
{
    statlists::ListExport(statlists::ListKind::Worker, &ds1(), inikey.toInt());
    return true;
}
