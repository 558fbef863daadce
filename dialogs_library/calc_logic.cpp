/*
 * Holds the widget-free logic behind the calculators. CalcEntry keeps a display text and a stored
 * value: the digit, dot and sign keys edit the text, the ±1 keys and confirm() move between text
 * and value, and m_newEntry makes the next digit replace a shown result. LcdCalc adds clear,
 * backspace, restore and Enter/Esc. MiniCalc chains four operations through a pending operator.
 */
#include "dialogs_library/calc_logic.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace calclogic {

namespace {

QString formatDecimals(double v, int decimals)
{
    QString s = QString::number(v, 'f', decimals);
    // Zeros are trimmed only after a '.', so 3.0 at 4 decimals goes from "3.0000" to "3." to "3",
    // while 120 keeps its zero; -0.00001 ends as "-0" and is shown as "0".
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

const QLocale& numberLocale()
{
    static const QLocale loc = [] {
        QLocale c = QLocale::c();
        // Because group separators are rejected, text such as "1,000" or "1,5" fails to parse.
        c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
        return c;
    }();
    return loc;
}

} // namespace

QString formatValue(double v) { return formatDecimals(v, 4); }
QString formatStartValue(double v) { return formatDecimals(v, 2); }

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double v = numberLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double readDisplay(const QString& text) { return parseNumber(text).value_or(0.0); }

int32_t roundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double hi = std::numeric_limits<int32_t>::max();
    constexpr double lo = std::numeric_limits<int32_t>::min();
    // NaN gives 0, and llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return int32_t(std::llround(std::clamp(v, lo, hi)));
}

// ---- shared keys

CalcEntry::CalcEntry(double start, bool integerMode)
    : m_display(formatValue(start)), m_value(start), m_integer(integerMode)
{
}

void CalcEntry::showValue()
{
    m_display = formatValue(m_value);
    m_newEntry = true;
}

void CalcEntry::digit(int d)
{
    if (digitsBlocked() || d < 0 || d > 9)
        return;
    beforeKey();
    if (m_newEntry) {
        m_display.clear();
        m_newEntry = false;
    }
    m_display += QChar('0' + d);
}

void CalcEntry::dot()
{
    if (m_integer)
        return;
    beforeKey();
    // A separator typed where a new number begins starts that number, so that
    // it is not appended to the shown result and then thrown away.
    if (m_newEntry) {
        m_display = QStringLiteral("0.");
        m_newEntry = false;
        return;
    }
    if (!m_display.contains('.'))
        m_display += '.';
}

void CalcEntry::toggleSign()
{
    beforeKey();
    if (m_display.contains('-'))
        m_display.remove('-');
    else
        m_display.prepend('-');
}

void CalcEntry::plusOne()
{
    beforeKey();
    // The step works on the stored value, not on digits being typed, and the display is then
    // rewritten from the result.
    m_value += 1;
    showValue();
}

void CalcEntry::minusOne()
{
    beforeKey();
    m_value -= 1;
    showValue();
}

double CalcEntry::confirm()
{
    // An empty display or a lone "." keeps the stored value; other text that does not parse, such
    // as "-", gives 0.
    if (!m_display.isEmpty() && m_display != QLatin1String("."))
        m_value = readDisplay(m_display);
    return m_value;
}

// ---- large calculator

LcdCalc::LcdCalc(double start, bool integerMode) : CalcEntry(start, integerMode), m_start(start) {}

void LcdCalc::clear()
{
    m_display = QStringLiteral("0");
    m_newEntry = true;
    m_value = 0;
}

void LcdCalc::back()
{
    // The last remaining character is never removed, so "-5" becomes "-", which reads as 0.
    if (m_display.size() > 1) {
        m_display.chop(1);
        m_value = readDisplay(m_display);
    }
}

void LcdCalc::restoreStart()
{
    m_value = m_start;
    showValue();
}

double LcdCalc::enterKey()
{
    m_blokada = true;
    return confirm();
}

void LcdCalc::escKey() { m_blokada = true; }

// ---- small calculator

const QString MiniCalc::divisionMessage = QStringLiteral("Division by Zero!");

MiniCalc::MiniCalc(double start, bool integerMode) : CalcEntry(start, integerMode) {}

void MiniCalc::beforeKey()
{
    if (m_error) {
        m_error = false;
        m_display = QStringLiteral("0");
    }
}

void MiniCalc::op(Op o)
{
    beforeKey();
    const std::optional<double> n = parseNumber(m_display);
    if (!n)
        return;
    // From a clear state, 12 + 3 = gives 15; equals leaves the value 0, so a following + takes the
    // shown 15 through this branch. While the value is nonzero, two operators in a row only
    // replace the pending one.
    if (!m_newEntry || m_value == 0) {
        switch (m_pending) {
        case Op::Add: m_value += *n; break;
        case Op::Subtract: m_value -= *n; break;
        case Op::Multiply: m_value *= *n; break;
        case Op::Divide:
            if (*n == 0) {
                m_error = true;
                // The value is kept, and the message stays up until beforeKey clears it on the
                // next key.
                m_display = divisionMessage;
            } else {
                m_value /= *n;
            }
            break;
        }
    }
    m_pending = o;
    m_newEntry = true;
    if (!m_error)
        m_display = formatValue(m_value);
}

void MiniCalc::equals()
{
    op(Op::Add);
    m_newEntry = true;
    m_value = 0;
}

void MiniCalc::allClear()
{
    m_error = false;
    m_display = QStringLiteral("0");
    m_newEntry = true;
    m_value = 0;
    m_pending = Op::Add;
}

} // namespace calclogic
