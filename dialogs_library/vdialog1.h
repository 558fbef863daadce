#pragma once
// Message and yes/no question dialog of QDLLdialog1.
#include "dialogs_library/dll_common.h"

class QLabel;
class TXiButton;

class TLN_DLL_D_D1 : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_D1();

    // Kind 0-4 (question, red question, note, information, stop), the HTML
    // message and the caption; sizes and places the form.
    void build(int kind, const QString& message, const QString& caption);

    TDllGradient* gradient;
    QLabel* Image1;
    QLabel* HTMLabel1;
    TXiButton* XiButton1;   // "Tak" / "OK"
    TXiButton* XiButton2;   // "Nie"
};
