/*
 * Builds the small calculator form and its two exports. The constructor lays out the keys and
 * installs a MiniCalc engine at 0 in non-integer mode, so the form already works before Build is
 * called. Build sets the caption and replaces that engine with one at the caller's start value.
 * Each operator key forwards to calc().
 */
#include "dialogs_library/minicalc.h"

#include "lrv_api/lrv_exports.h"
#include "framework/dataui/xibutton.h"

#include <QGridLayout>
#include <QLabel>

using calclogic::MiniCalc;

TLN_DLL_mCalc::TLN_DLL_mCalc() : TCalcForm("TLN_DLL_mCalc")
{
    resize(154, 210);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->addWidget(Entry, 0, 0, 1, 4);
    addCommonKeys(grid, 1);
    const std::pair<const char*, MiniCalc::Op> ops[] = {
        {"/", MiniCalc::Op::Divide}, {"x", MiniCalc::Op::Multiply},
        {"-", MiniCalc::Op::Subtract}, {"+", MiniCalc::Op::Add}};
    // Each lambda keeps its own copy of op, so every key sends its own operation rather than the
    // operation from the loop's last pass.
    for (int i = 0; i < 4; ++i) {
        const MiniCalc::Op op = ops[i].second;
        grid->addWidget(key(QLatin1String(ops[i].first), [this, op] { calc().op(op); }), 1 + i, 3);
    }
    grid->addWidget(plusOneKey(), 5, 0);
    grid->addWidget(minusOneKey(), 5, 1);
    grid->addWidget(key(QStringLiteral("AC"), [this] { calc().allClear(); }), 5, 2);
    grid->addWidget(key(QStringLiteral("="), [this] { calc().equals(); }), 5, 3);
    addCloseKeys(grid, 6);
    start(std::make_unique<MiniCalc>(0, false));
}

void TLN_DLL_mCalc::Build(const QString& caption, double startValue, bool integerMode)
{
    setWindowTitle(caption);
    start(std::make_unique<MiniCalc>(startValue, integerMode));
}

LRV_EXPORT double QDLLMiniCalc(TDLL_Params p)
{
    return calc_Run<double>("QDLLMiniCalc", [&] { return calc_RunForm<TLN_DLL_mCalc, double>(p, p.d[0], false, p.d[0]); });
}

LRV_EXPORT int32_t QDLLMiniCalcInt(TDLL_Params p)
{
    return calc_Run<int32_t>("QDLLMiniCalcInt", [&] {
        // calc_IntStart turns p.i[0] into the start value. That value is passed both as the form's
        // start and as the last argument.
        const int32_t start = calc_IntStart(p.i[0]);
        return calc_RunForm<TLN_DLL_mCalc, int32_t>(p, start, true, start);
    });
}
