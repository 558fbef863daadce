#pragma once
// THARMONOGRAM_D: the schedule pane of the mould register (window 12
// "Harmonogram", key 1200), read-only: the mould's planned work (modes above
// 6) with the schedule register's status, days, pictures and colours. The
// mould's shot counter is read once per load: an order with the counter rule
// on, subject mould and status planned is marked (aCmax) once the counter has
// passed its p_count.
#include "app/maintenance/ev_pane.h"

class THARMONOGRAM_D : public TEvPane {
    Q_OBJECT
public:
    explicit THARMONOGRAM_D(QWidget* parent);

    void DeclareColumns(TVarlenDataObject& d) override;
    void BuildForm() override;
    void AddFilters(TRegisterQuery& q) override;
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
    void GoRefresh();

private:
    int counter_ = -1;   // the mould's shot counter at the last load, -1 unknown
};
