#pragma once
// New password entered twice, of DLLpassset.
#include "dialogs_library/dll_common.h"

class QLabel;
class TXiButton;
class TxiEdit;

class TLN_DLL_D_PASS_SET : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_PASS_SET();

    TDllGradient* gradient;
    QLabel* Label1;         // "Nowe Hasło"
    QLabel* Label2;         // "Jeszcze raz nowe Hasło"
    TxiEdit* xiEdit1;
    TxiEdit* xiEdit2;
    TXiButton* XiButton1;   // "OK"
    TXiButton* XiButton2;   // "Zrezygnuj"

    // The new password once confirmed, empty otherwise.
    QString pass;

private:
    void okClick();

protected:
    void showEvent(QShowEvent* e) override;
};
