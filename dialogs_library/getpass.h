#pragma once
// Password entry of QDLLdialogGetPass.
#include "dialogs_library/dll_common.h"

class QLabel;
class TXiButton;
class TxiEdit;

class TLN_DLL_D_GPASS : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_GPASS();

    void build(const QString& initial, const QString& caption, const QString& prompt);

    QLabel* HTMLabel1;
    TxiEdit* Edit1;         // one "#" per character, upper case, at most 50
    TXiButton* XiButton1;   // "OK"
    TXiButton* XiButton2;   // "Anuluj"

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool activated_ = false;
};
