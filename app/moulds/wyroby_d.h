#pragma once
// TWYROBY_D: the products (mouldings) of the current mould, table wyroby,
// a docked pane of the mould register (window 2, key 200) edited through
// the generated editor; right 3 edits. New rows get the mould's id in id_F.
#include "framework/core/registerpane.h"

class TWYROBY_D : public TRegisterPane {
    Q_OBJECT
public:
    explicit TWYROBY_D(QWidget* parent);
    void DeclareColumns(TVarlenDataObject& d) override;
};
