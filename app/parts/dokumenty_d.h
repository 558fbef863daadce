#pragma once
// TDOKUMENTY_D: the documents of the current mould, a docked pane of the
// mould register (window 10, key 1000), read-only: no edit row, and a double
// click opens nothing. A title click sorts the list; columns do not move.
#include "framework/core/registerpane.h"

class TDOKUMENTY_D : public TRegisterPane {
    Q_OBJECT
public:
    explicit TDOKUMENTY_D(QWidget* parent);
    void DeclareColumns(TVarlenDataObject& d) override;
};
