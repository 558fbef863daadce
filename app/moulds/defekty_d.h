#pragma once
// TDEFEKTY_D: the known defects of the current mould, table defekty, a
// docked pane of the mould register (window 3, key 300) edited through the
// generated editor; right 3 edits. New rows get the mould's id in id_f.
#include "framework/core/registerpane.h"

class TDEFEKTY_D : public TRegisterPane {
    Q_OBJECT
public:
    explicit TDEFEKTY_D(QWidget* parent);
    void DeclareColumns(TVarlenDataObject& d) override;
};
