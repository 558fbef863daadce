#pragma once
// TZASOBY_D: the disk resources linked to the current mould, a docked pane
// of the mould register (window 14, key 1400), read-only. Label1 shows the
// current row's stored path ("--" on an empty list); "Otwórz plik" opens the
// file for users holding right 22, as the register's "otwórz plik" does.
#include "framework/core/registerpane.h"

class QLabel;
class TXiButton;

class TZASOBY_D : public TRegisterPane {
    Q_OBJECT
public:
    explicit TZASOBY_D(QWidget* parent);
    void DeclareColumns(TVarlenDataObject& d) override;
    void ds1_scroll(tdb::DataSet* ds) override;
    void XiButton1Click();

    QLabel* Label1;
    TXiButton* XiButton1;   // "Otwórz plik"
};
