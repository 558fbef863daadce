#pragma once
// Large touch-friendly calculator (exports QDLLLCDCalc, QDLLLCDCalcInt).
#include "dialogs_library/calc_form.h"

class TLN_DLL_LCDCalc : public TCalcForm {
    Q_OBJECT
public:
    TLN_DLL_LCDCalc();

    void Build(const QString& caption, double start, bool integerMode);
    calclogic::LcdCalc& calc() { return static_cast<calclogic::LcdCalc&>(engine()); }
    // Set once Enter or Esc has been pressed; digits are ignored after it.
    bool blokada() { return calc().blokada(); }

    QLabel* Panel1;

protected:
    bool calcKey(QKeyEvent* e) override;
};
