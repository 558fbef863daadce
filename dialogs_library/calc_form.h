#pragma once
// What the large and the small calculator forms share: the display, the
// digit, ".", "- / +", "+1", "-1", "OK" and "Anuluj" keys, the keyboard and
// the export's result rules.
#include "dialogs_library/calc_logic.h"
#include "dialogs_library/dll_common.h"
#include "lrv_api/dll_records.h"

#include <functional>
#include <memory>
#include <type_traits>

class QGridLayout;
class QLabel;
class TXiButton;

class TCalcForm : public TDllForm {
    Q_OBJECT
public:
    explicit TCalcForm(const char* formName);

    // Takes the machine of this run and shows it.
    void start(std::unique_ptr<calclogic::CalcEntry> engine);
    calclogic::CalcEntry& engine() { return *m_engine; }
    // Shows the state of the machine.
    void refresh();
    // A key button of style 2; the display is refreshed after its action.
    TXiButton* key(const QString& caption, std::function<void()> action);

    TDllGradient* gradient;
    QLabel* Entry;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Keys beyond digits and "."; true when taken.
    virtual bool calcKey(QKeyEvent* e) { return false; }
    // Places the digit, "." and "- / +" keys in the grid, from row `row`.
    void addCommonKeys(QGridLayout* grid, int row);
    TXiButton* plusOneKey();
    TXiButton* minusOneKey();
    // "OK" and "Anuluj" side by side in row `row` of a four-column grid.
    void addCloseKeys(QGridLayout* grid, int row);

    std::unique_ptr<calclogic::CalcEntry> m_engine;
    TXiButton* m_dot = nullptr;
};

// The calculators' error box.
void calc_ReportError(const char* what);

// Export body of a calculator: any failure shows the calculators' error box
// and gives 0; otherwise run() decides.
template <class R, class Run>
R calc_Run(const char* exportName, Run&& run)
{
    return dll_Guard(exportName, R(0), [&]() -> R {
        try {
            return run();
        } catch (const std::exception& e) {
            calc_ReportError(e.what());
        } catch (...) {
            calc_ReportError(nullptr);
        }
        return R(0);
    });
}
// Runs a calculator form (Build(caption, start, integerMode), engine()):
// its value when confirmed (rounded for an integer result), else `cancelled`.
template <class Form, class Value>
Value calc_RunForm(const TDLL_Params& p, double start, bool integerMode, Value cancelled)
{
    return dll_RunForm<Form>(
        [&](Form& f) {
            dll_SetGradient(f.gradient, 2);
            f.Build(dll_PCharToStr(p.s[0]), start, integerMode);
            dll_FormAtCursor(&f);
        },
        [&](Form& f, int tag) -> Value {
            if (!dll_Confirmed(tag))
                return cancelled;
            if constexpr (std::is_same_v<Value, double>)
                return f.engine().value();
            else
                return calclogic::roundToInt(f.engine().value());
        });
}
// Start value of an integer calculator (a 64-bit slot) in the 32-bit range.
int32_t calc_IntStart(int64_t v);
