#pragma once
// State machines of the large (LCD) and small calculators, free of widgets.
// Numbers are read and shown with "." as the decimal separator, whatever the
// process locale.
#include <QString>
#include <cstdint>
#include <optional>

namespace calclogic {

QString formatValue(double v);       // "#0.####"
QString formatStartValue(double v);  // "0.##"
// A finite number with "." as separator, or nothing.
std::optional<double> parseNumber(const QString& text);
// A display that is not a number reads as 0.
double readDisplay(const QString& text);
// Nearest whole number, held in the 32-bit range.
int32_t roundToInt(double v);

// What both calculators share: the display being typed, the value and the
// new-entry flag (the next digit replaces the display).
class CalcEntry {
public:
    CalcEntry(double start, bool integerMode);
    virtual ~CalcEntry() = default;

    const QString& display() const { return m_display; }
    double value() const { return m_value; }
    bool newEntry() const { return m_newEntry; }
    bool integerMode() const { return m_integer; }

    void digit(int d);
    void dot();
    void toggleSign();
    void plusOne();
    void minusOne();
    // "OK": takes the display as the value unless it is empty or "."; the value.
    double confirm();

protected:
    virtual bool digitsBlocked() const { return false; }
    // Runs before every key but OK.
    virtual void beforeKey() {}
    void showValue();

    QString m_display;
    double m_value;
    bool m_newEntry = true;
    bool m_integer;
};

class LcdCalc : public CalcEntry {
public:
    LcdCalc(double start, bool integerMode);

    double startValue() const { return m_start; }
    bool blokada() const { return m_blokada; }

    void clear();
    void back();
    void restoreStart();
    // Enter confirms and Esc cancels; both block further digits.
    double enterKey();
    void escKey();

protected:
    bool digitsBlocked() const override { return m_blokada; }

private:
    double m_start;
    bool m_blokada = false;
};

class MiniCalc : public CalcEntry {
public:
    enum class Op { Add, Subtract, Multiply, Divide };

    MiniCalc(double start, bool integerMode);

    Op pending() const { return m_pending; }
    // Set while the display shows the division message; cleared by the next key.
    bool divisionError() const { return m_error; }

    void op(Op o);
    void equals();
    void allClear();

    static const QString divisionMessage;

protected:
    void beforeKey() override;

private:
    Op m_pending = Op::Add;
    bool m_error = false;
};

} // namespace calclogic
