/*
 * The per-mould statistics page (window 24). The constructor points slot 1 at table ev, routes its
 * calculated fields to MouldCalcFields with the loaded parts values, and builds the mould list
 * report. GetData_1 runs inside Load: it closes the list, loads the parts values for the
 * criteria's window, applies the mould query and calculated fields, opens the list and sets the
 * display formats.
 */
#include "app/statistics/statystyki_d_lm.h"

#include "app/statistics/statlist_queries.h"
#include "app/statistics/ustatystyki_data.h"
#include "framework/core/dsarray.h"
#include "framework/core/ln_tools.h"
#include "framework/core/xlorkanplus.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QHBoxLayout>

TSTATYSTYKI_D_LM::TSTATYSTYKI_D_LM(QWidget* parent) : TStatListPage(24, parent)
{
    DSA->A[1].table = QStringLiteral("ev");
    // The handler reads values_, so values_ must be loaded before ds1 is opened, which is the
    // order GetData_1 keeps.
    ds1().setCalcHandler([this](tdb::DataSet& ds, int row) { ds1_calcfields(ds, row); });
    frxReport1 = statlists::EventList(statlists::ListKind::Mould);
}

void TSTATYSTYKI_D_LM::BuildPage()
{
    Button_GoRefresh = NewSilverButton(this, QStringLiteral("Button_GoRefresh"), QStringLiteral("Odśwież"));
    TopBar->insertWidget(0, Button_GoRefresh);
    connect(Button_GoRefresh, &QAbstractButton::clicked, this, [this] { Button_GoRefreshClick(); });
}

void TSTATYSTYKI_D_LM::FirstActivation()
{
    // Pending events other than user input are handled before the first load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Recompute();
}

void TSTATYSTYKI_D_LM::GetData_1()
{
    QApplication::beep();
    LorkanPlus->Tools->pomiar_start();
    const Ts_kryteria& k = stat_kryteria;
    Load(
        [&] {
            tdb::DataSet& ds = ds1();
            ds.close();
            // The parts values of every mould first: one statement, not two per row.
            values_.Load(*DSA->DB, k.time_start, k.time_stop);
            // The query and the calculated-field declarations must both be in place before open.
            statlists::mouldList(k).applyTo(ds);
            statlists::DeclareMouldCalcFields(ds);
            ds.open();
            // Costs show two decimals; hours show two decimals with an "h" suffix.
            for (const char* f : {"k_aw", "k_ex", "k_pp", "SKC", "SKCPP"})
                DSA->NumericFormat(1, QLatin1String(f), QStringLiteral("# ##0.00"));
            for (const char* f : {"cp_aw", "cp_ex", "cp_pp", "a_dt", "a_co"})
                DSA->NumericFormat(1, QLatin1String(f), QStringLiteral("# ##0.00h"));
        },
        QStringLiteral("Raport dla ") + k.target_as_str + QStringLiteral(" ") + k.select_as_str,
        QStringLiteral("Okres czasu raportu ") + k.time_as_str);
}

void TSTATYSTYKI_D_LM::ds1_calcfields(tdb::DataSet& ds, int row) { statlists::MouldCalcFields(ds, row, values_); }

bool TSTATYSTYKI_D_LM::PrepareExport()
{
    // The list is always handed to the export, so this always returns true.
    statlists::ListExport(statlists::ListKind::Mould, &ds1(), inikey.toInt());
    return true;
}
