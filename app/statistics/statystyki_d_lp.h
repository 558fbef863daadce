#pragma once
// TSTATYSTYKI_D_LP: the statistics page "Pracownicy" (window 26, key 5600,
// refresh flag 4): per worker who carried out events of the window (id_po),
// the same counts, costs and hours as the per-mould page, without parts
// values; workers without a surname are left out. "Wszytskie obiekty i grup"
// drops the target (and reloads). It loads only on command 1 when flagged,
// and sets flag 5 after each load.
#include "app/statistics/statlistpage.h"

class QCheckBox;

class TSTATYSTYKI_D_LP : public TStatListPage {
    Q_OBJECT
public:
    explicit TSTATYSTYKI_D_LP(QWidget* parent);

    QCheckBox* CheckBox_all = nullptr;   // "Wszytskie obiekty i grup"

    void GetData_1();
    void CheckBox_allClick() { Recompute(); }

protected:
    void BuildPage() override;
    void raport() override { GetData_1(); }
    bool PrepareExport() override;
};
