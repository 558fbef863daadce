/*
 * Declares the calculator form. calc() casts engine() to MiniCalc, which holds because the
 * constructor and Build install only MiniCalc engines.
 */
#pragma once
// Small accumulator calculator (exports QDLLMiniCalc, QDLLMiniCalcInt).
#include "dialogs_library/calc_form.h"

class TLN_DLL_mCalc : public TCalcForm {
    Q_OBJECT
public:
    TLN_DLL_mCalc();

    void Build(const QString& caption, double start, bool integerMode);
    calclogic::MiniCalc& calc() { return static_cast<calclogic::MiniCalc&>(engine()); }
};
