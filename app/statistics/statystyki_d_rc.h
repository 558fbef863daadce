#pragma once
// TSTATYSTYKI_D_RC: the statistics page "Rozchód części" (window 25, key
// 5400, refresh flag 6): the parts issued in the criteria's window for its
// target, one row per part, issues of every kind. It computes only on
// command 1 when flagged; print and export do nothing before a computation
// succeeded.
#include "app/statistics/statlistpage.h"

class TSTATYSTYKI_D_RC : public TStatListPage {
    Q_OBJECT
public:
    explicit TSTATYSTYKI_D_RC(QWidget* parent);

    bool raport_ok = false;

    void GetData_RC();

protected:
    void raport() override;
    void Print() override;
    bool PrepareExport() override;
};
