/*
 * Declares the number-entry form. Build sets the caption, the HTML prompt, the limits and the
 * mode, and the export reads MultiEdit1 after confirmation.
 */
#pragma once
// Number entry with limits (export QDLLdialogGetNum).
#include "dialogs_library/dll_common.h"

class QLabel;
class TMultiEdit;

class TLN_DLL_D_GetNum : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_GetNum();

    void Build(const QString& caption, const QString& promptHtml, bool decimal, int64_t startInt, double startFloat,
               int64_t minimum, int64_t maximum);

    TDllGradient* gradient;
    QLabel* prompt;
    TMultiEdit* MultiEdit1;
};
