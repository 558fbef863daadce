#pragma once
// THISTORIA_D: the history pane of the mould register (window 11
// "Historia", key 1100), read-only: the mould's failures, exploitation
// events and warnings, newest first unless the saved order says otherwise.
#include "app/maintenance/ev_pane.h"

class THISTORIA_D : public TEvPane {
    Q_OBJECT
public:
    explicit THISTORIA_D(QWidget* parent);

    void DeclareColumns(TVarlenDataObject& d) override;
    void ds1_calcfields(tdb::DataSet& ds, int row) override;
};
