/*
 * Runs a large calculator for a double or an integer on top of TCalcForm. The constructor lays out
 * the entry, a panel for the start value and the keys in a grid, and starts a default engine.
 * Build replaces that engine with one holding the caller's start value and mode. calcKey handles
 * +, -, Enter and Esc from the keyboard, and Enter and Esc also close the form. Both exports run
 * the form through calc_RunForm.
 */
#include "dialogs_library/lcdcalc.h"

#include "lrv_api/lrv_exports.h"
#include "framework/dataui/xibutton.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

using calclogic::LcdCalc;

TLN_DLL_LCDCalc::TLN_DLL_LCDCalc() : TCalcForm("TLN_DLL_LCDCalc")
{
    resize(289, 419);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Entry, 0, 0, 1, 4);
    grid->addWidget(Panel1, 1, 0, 1, 3);
    // "<" asks the engine to go back to its start value.
    grid->addWidget(key(QStringLiteral("<"), [this] { calc().restoreStart(); }), 1, 3);
    addCommonKeys(grid, 2);
    grid->addWidget(plusOneKey(), 2, 3);
    grid->addWidget(minusOneKey(), 3, 3);
    grid->addWidget(key(QStringLiteral("C"), [this] { calc().clear(); }), 4, 3);
    grid->addWidget(key(QStringLiteral("Back"), [this] { calc().back(); }), 5, 3);
    addCloseKeys(grid, 6);
    // A default engine (0, not integer) exists from construction on, so the keys work before Build
    // replaces it.
    start(std::make_unique<LcdCalc>(0, false));
}

void TLN_DLL_LCDCalc::Build(const QString& caption, double startValue, bool integerMode)
{
    setWindowTitle(caption);
    start(std::make_unique<LcdCalc>(startValue, integerMode));
    // The panel keeps showing the start value while the entry changes.
    Panel1->setText(calclogic::formatStartValue(startValue));
}

bool TLN_DLL_LCDCalc::calcKey(QKeyEvent* e)
{
    switch (e->key()) {
    // Keyboard + and - go to plusOne and minusOne and count as handled.
    case Qt::Key_Plus: calc().plusOne(); return true;
    case Qt::Key_Minus: calc().minusOne(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The engine sees enterKey before the form ends with the confirmed tag.
        setWindowTitle(QStringLiteral("enter"));
        calc().enterKey();
        endWithTag(dll_TagConfirmed);
        return true;
    case Qt::Key_Escape:
        setWindowTitle(QStringLiteral("esc"));
        calc().escKey();
        // Esc calls escKey and then ends with tag 0.
        endWithTag(0);
        return true;
    // Any other key returns false, meaning this handler did not take it.
    default: return false;
    }
}

LRV_EXPORT double QDLLLCDCalc(TDLL_Params p)
{
    // p.d[0] is passed for both value arguments, with integer mode off.
    return calc_Run<double>("QDLLLCDCalc", [&] { return calc_RunForm<TLN_DLL_LCDCalc, double>(p, p.d[0], false, p.d[0]); });
}

LRV_EXPORT int32_t QDLLLCDCalcInt(TDLL_Params p)
{
    return calc_Run<int32_t>("QDLLLCDCalcInt", [&] {
        // The integer start comes from calc_IntStart(p.i[0]) and is used for both value arguments,
        // with integer mode on.
        const int32_t start = calc_IntStart(p.i[0]);
        return calc_RunForm<TLN_DLL_LCDCalc, int32_t>(p, start, true, start);
    });
}
