#pragma once
// TSTATYSTYKI_D_LM: the statistics page "Zestawienie dla form (dla indeksu)"
// (window 24, key 5300, refresh flag 3): per mould of the criteria's target
// and window, its failures, exploitation events, warnings, failure reports
// and orders with their costs and hours, and the value of the parts issued
// against its failures and its schedule orders. Moulds without a name are
// left out. Loads at its first activation, on command 1 when flagged and
// by "Odśwież".
#include "app/statistics/statlist_data.h"
#include "app/statistics/statlistpage.h"

class TXiButton;

class TSTATYSTYKI_D_LM : public TStatListPage {
    Q_OBJECT
public:
    explicit TSTATYSTYKI_D_LM(QWidget* parent);

    TXiButton* Button_GoRefresh = nullptr;

    void GetData_1();
    void ds1_calcfields(tdb::DataSet& ds, int row);
    void Button_GoRefreshClick() { Recompute(); }

protected:
    void BuildPage() override;
    void raport() override { GetData_1(); }
    void FirstActivation() override;
    bool PrepareExport() override;

private:
    statlists::PartsValues values_;
};
