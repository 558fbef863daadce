// Key sequences of the large and small calculators.
#include "dialogs_library/calc_logic.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <cmath>

using namespace calclogic;

namespace {

// Plays a key string on a calculator: digits, '.', '~' (- / +), 'P' (+1),
// 'M' (-1), and for the small one '+', '-', 'x', '/', '=' and 'A' (AC); for
// the large one 'C', 'B' (Back), 'S' (start value back).
void play(CalcEntry& c, const char* keys)
{
    // For a MiniCalc or an LcdCalc exactly one of these casts is non-null. A key string may only
    // use the keys of that calculator's kind.
    auto* mini = dynamic_cast<MiniCalc*>(&c);
    auto* lcd = dynamic_cast<LcdCalc*>(&c);
    for (const char* k = keys; *k; ++k) {
        switch (*k) {
        case '.': c.dot(); break;
        case '~': c.toggleSign(); break;
        case 'P': c.plusOne(); break;
        case 'M': c.minusOne(); break;
        case '+': mini->op(MiniCalc::Op::Add); break;
        case '-': mini->op(MiniCalc::Op::Subtract); break;
        case 'x': mini->op(MiniCalc::Op::Multiply); break;
        case '/': mini->op(MiniCalc::Op::Divide); break;
        case '=': mini->equals(); break;
        case 'A': mini->allClear(); break;
        case 'C': lcd->clear(); break;
        case 'B': lcd->back(); break;
        case 'S': lcd->restoreStart(); break;
        default:
            // ASSERT in a void helper returns from play, so a bad key stops the rest of the
            // sequence. A digit character becomes 0 to 9.
            ASSERT_TRUE(*k >= '0' && *k <= '9') << "key " << *k;
            c.digit(*k - '0');
        }
    }
}

} // namespace

// Switching the default locale to Polish, which uses a decimal comma, shows that the texts still
// use a point. The saved default is restored at the end.
TEST(CalcLogic, NumberTextsUsePointWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // formatValue keeps up to four decimals and formatStartValue up to two: 1.23456 gives "1.2346"
    // and "1.23". A tiny negative such as -0.00001 prints as "0", not "-0".
    struct Case { double v; const char* value; const char* start; } cases[] = {
        {7.5, "7.5", "7.5"}, {20, "20", "20"}, {1.23456, "1.2346", "1.23"}, {-0.00001, "0", "0"}, {-1.5, "-1.5", "-1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatValue(c.v), c.value);
        EXPECT_EQ(formatStartValue(c.v), c.start);
    }
    // parseNumber accepts a trailing point ("1." is 1). It rejects a comma, a lone point or minus,
    // empty text, "inf" and the division message. readDisplay maps that message to 0.
    EXPECT_EQ(parseNumber("1.5"), 1.5);
    EXPECT_EQ(parseNumber("-1.5"), -1.5);
    EXPECT_EQ(parseNumber("1."), 1.0);
    EXPECT_FALSE(parseNumber("1,5"));
    EXPECT_FALSE(parseNumber("."));
    EXPECT_FALSE(parseNumber("-"));
    EXPECT_FALSE(parseNumber(""));
    EXPECT_FALSE(parseNumber("inf"));
    EXPECT_FALSE(parseNumber(MiniCalc::divisionMessage));
    EXPECT_EQ(readDisplay(MiniCalc::divisionMessage), 0.0);
    QLocale::setDefault(saved);
}

// Halves round away from zero (7.5 to 8, -7.5 to -8). Values beyond the 32-bit range are clamped
// to its limits, and NaN gives 0.
TEST(CalcLogic, RoundToIntStaysInRange)
{
    EXPECT_EQ(roundToInt(7.5), 8);
    EXPECT_EQ(roundToInt(-7.5), -8);
    EXPECT_EQ(roundToInt(7.49), 7);
    EXPECT_EQ(roundToInt(1e12), INT32_MAX);
    EXPECT_EQ(roundToInt(-1e12), INT32_MIN);
    EXPECT_EQ(roundToInt(std::nan("")), 0);
}

TEST(CalcLogic, SmallCalculatorSequences)
{
    // Worked case "2+3=x4=": "=" shows 5, "x" continues from that 5, and "4=" gives 20. In
    // "5/0x3=" the message is replaced by the next key while the dividend 5 is kept, so the result
    // is 5*3=15.
    struct Case { double start; const char* keys; const char* display; double ok; } cases[] = {
        // Left to right, the start value being the first operand.
        {0, "2+3x4=", "20", 20},
        {7, "2+3x4=", "48", 48},
        {0, "5/0=", "Division by Zero!", 0},
        // After "=" the next operator starts from the shown result.
        {0, "2+3=x4=", "20", 20},
        {0, "10-4=", "6", 6},
        {0, "9/2=", "4.5", 4.5},
        // An operator typed twice applies the pending one only once.
        {0, "2++3=", "5", 5},
        {0, "1.5~", "-1.5", -1.5},
        {0, "2+.5=", "2.5", 2.5},
        {0, "2+3A", "0", 0},
        // The division message goes with the next key; the dividend is kept.
        {0, "5/0x3=", "15", 15},
        {0, "5/0=7", "7", 7},
    };
    for (const auto& c : cases) {
        MiniCalc m(c.start, false);
        play(m, c.keys);
        EXPECT_EQ(m.display(), c.display) << c.start << " " << c.keys;
        EXPECT_DOUBLE_EQ(m.confirm(), c.ok) << c.start << " " << c.keys;
    }
}

// After a division by zero the error flag is set and the pending operator goes back to Add. The
// next digit clears the error.
TEST(CalcLogic, SmallCalculatorDivisionErrorState)
{
    MiniCalc m(0, false);
    play(m, "5/0=");
    EXPECT_TRUE(m.divisionError());
    EXPECT_EQ(m.pending(), MiniCalc::Op::Add);
    play(m, "1");
    EXPECT_FALSE(m.divisionError());
}

// "~~" toggles the sign back, and a second "." is ignored. Typing a digit replaces the start
// value, "C" shows 0, "B" drops the last character but never the only one ("5B" stays "5"), and
// "S" brings the start value back.
TEST(CalcLogic, LargeCalculatorSequences)
{
    struct Case { double start; bool integer; const char* keys; const char* display; double ok; } cases[] = {
        {7.5, false, "P", "8.5", 8.5},
        {7.5, false, "MM", "5.5", 5.5},
        {0, false, "1.5~", "-1.5", -1.5},
        {0, false, "1.5~~", "1.5", 1.5},
        {0, false, "1..5", "1.5", 1.5},
        {7.5, false, "", "7.5", 7.5},
        {7.5, false, "3", "3", 3},
        {7.5, false, "12C", "0", 0},
        {0, false, "123B", "12", 12},
        {0, false, "5B", "5", 5},
        {7.5, false, "42S", "7.5", 7.5},
        {7, true, "P", "8", 8},
        // No separator in the integer version.
        {0, true, "1.5", "15", 15},
    };
    for (const auto& c : cases) {
        LcdCalc l(c.start, c.integer);
        play(l, c.keys);
        EXPECT_EQ(l.display(), c.display) << c.start << " " << c.keys;
        EXPECT_DOUBLE_EQ(l.confirm(), c.ok) << c.start << " " << c.keys;
    }
}

// Enter returns the value and sets blokada, after which digits are ignored. Escape blocks digits
// in the same way, so the display keeps the start value 3.
TEST(CalcLogic, LargeCalculatorEnterAndEscBlockDigits)
{
    LcdCalc l(0, false);
    play(l, "42");
    EXPECT_DOUBLE_EQ(l.enterKey(), 42);
    EXPECT_TRUE(l.blokada());
    play(l, "7");
    EXPECT_EQ(l.display(), "42");

    LcdCalc e(3, false);
    e.escKey();
    play(e, "9");
    EXPECT_EQ(e.display(), "3");
}

// Value reading falls back to 0 when the display holds only "-" or "0.". A "." typed first
// replaces the start value 4 with "0.".
TEST(CalcLogic, LonePointOrEmptyDisplayKeepsTheValue)
{
    LcdCalc l(0, false);
    play(l, "5~");   // "-5"
    play(l, "B");    // "-": reads as 0
    EXPECT_DOUBLE_EQ(l.value(), 0);
    LcdCalc p(4, false);
    play(p, ".");    // "0." reads as 0
    EXPECT_DOUBLE_EQ(p.confirm(), 0);
}
