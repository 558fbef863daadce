#pragma once
// Duration in days, hours and minutes (export QDLLdialogTC).
#include "dialogs_library/dll_common.h"
#include "dialogs_library/date_logic.h"

class QLabel;
class QSpinBox;

class TLN_DLL_D_TIMEC1 : public TDllForm {
    Q_OBJECT
public:
    TLN_DLL_D_TIMEC1();

    void Build(const QString& caption, const QString& promptHtml, int64_t seconds);
    datelogic::Duration duration() const;

    TDllGradient* gradient;
    QLabel* prompt;
    QSpinBox* SpinEdit1;  // days
    QSpinBox* SpinEdit2;  // hours
    QSpinBox* SpinEdit3;  // minutes
};
