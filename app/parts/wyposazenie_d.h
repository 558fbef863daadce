#pragma once
// TWYPOSAZENIE_D: the equipment of the current mould (window 7, key 700),
// table wyposazenie, a docked pane of the mould register edited through
// TWYPOSAZENIE_EDIT; right 3 edits. A double click does nothing. The photo
// beside the grid waits for the photo store's road.
#include "framework/core/registerpane.h"

class QLabel;

class TWYPOSAZENIE_D : public TRegisterPane {
    Q_OBJECT
public:
    explicit TWYPOSAZENIE_D(QWidget* parent);

    TVarlenDataObject* DO_WP;

    void DeclareColumns(TVarlenDataObject& d) override;
    int RunEditor(int mode, int id) override;
    void XDBGrid1DblClick() override;

    QLabel* Image1;
    TXiButton* XiButton_fotoadd;   // "Dodaj / zmień"
    TXiButton* XiButton_fotodel;   // "usuń"
};
