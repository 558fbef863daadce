#pragma once
// Bar-code entry of QDLLdialogGetBarCode: a reader types the code and Enter.
#include "dialogs_library/dll_common.h"

class QLabel;
class TXiButton;
class TxiEdit;

class TLN_DLL_D_BAR : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_BAR();

    TDllGradient* gradient;
    QLabel* Image1;         // bar-code picture
    TxiEdit* Edit1;
    TXiButton* XiButton1;   // "Anuluj [Esc]"

protected:
    void showEvent(QShowEvent* e) override;
};
