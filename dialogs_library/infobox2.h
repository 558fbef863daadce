#pragma once
// HTML information box of QDLLd_infobox2.
#include "dialogs_library/dll_common.h"

#include "platform/richtext/richtext.h"

class QLabel;
class TXiButton;

class TLN_DLL_D_InfoBox : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_InfoBox();

    // The HTML text (markers "imgx0" … "imgx9" show icons 0-9 of ImageList1),
    // caption, kind (1 shows "Anuluj") and background colour ($00BBGGRR, 0 = none).
    void build(const QString& text, const QString& caption, int kind, int32_t color);

    richtext::IconList ImageList1;
    QLabel* HTMLabel1;
    TXiButton* XiButton1;   // "OK"
    TXiButton* XiButton2;   // "Anuluj"
};
