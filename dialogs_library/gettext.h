#pragma once
// Free text entry of QDLLdialogGetText.
#include "dialogs_library/dll_common.h"

class QLabel;
class TXiButton;
class TxiEdit;

class TLN_DLL_D_GT : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_GT();

    // styl 0 and 1 pick the gradient scheme; maxLength 0 = no limit;
    // refuseSymbols drops . , / \ @ # $ % ( ) [ ] < > ? * " ^ { } - : ; with a beep.
    void build(const QString& initial, const QString& caption, const QString& prompt, int styl, int maxLength,
               bool refuseSymbols);

    TDllGradient* gradient;
    QLabel* HTMLabel1;
    TxiEdit* Edit1;
    TXiButton* XiButton1;   // "OK"
    TXiButton* XiButton2;   // "Anuluj"

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    bool refuseSymbols_ = false;
};
