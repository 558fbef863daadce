// Number entry and calculators through the library's exports.
#include "lrv_api/dll_slots.h"
#include "lrv_api/lrv_exports.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::answerNextModal;

namespace {

// Clicks the first visible button whose caption equals text. When no button matches, it records a
// failure instead of aborting, so the rest of the test still runs.
void click(QWidget* w, const QString& text)
{
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->text() == text) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Space-separated button captions.
void keys(QWidget* w, const char* captions)
{
    // Captions are split on spaces, and "±" is mapped to the real caption "- / +". For example, "1
    // . 5 ±" clicks 1, ., 5 and then "- / +".
    for (const QString& c : QString::fromUtf8(captions).split(' ', Qt::SkipEmptyParts))
        click(w, c == "±" ? QStringLiteral("- / +") : c);
}

// The library's edit panel is reached through its line edit.
QLineEdit* numberBox(QWidget* w) { return w->findChild<QWidget*>("MultiEdit1")->findChild<QLineEdit*>(); }

// Presses the keys, then the closing button.
testsupport::ModalAnswer press(const char* captions, const char* last = "OK")
{
    // The lambda copies the two pointers, so callers pass string literals that outlive the queued
    // answer.
    return [=](QWidget* w) {
        keys(w, captions);
        click(w, QString::fromUtf8(last));
    };
}

// The label named "Entry" is the calculator's display.
QString entry(QWidget* w) { return w->findChild<QLabel*>("Entry")->text(); }

// TearDown fails the test if a queued answer was never consumed, meaning an expected dialog did
// not open.
struct Calc : ::testing::Test {
    void TearDown() override
    {
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        testsupport::clearModalAnswers();
    }
};

} // namespace

TEST_F(Calc, SmallCalculatorSequences)
{
    // The start value is the first operand with a pending addition. With start 7, "2 + 3 x 4 ="
    // gives 7+2=9, then 9+3=12, then 12*4=48; with start 0 the same keys give 20. Division by zero
    // shows the message and returns 0.
    struct Case { double start; const char* keys; const char* shown; double result; } cases[] = {
        {0, "2 + 3 x 4 =", "20", 20},
        {7, "2 + 3 x 4 =", "48", 48},
        {0, "5 / 0 =", "Division by Zero!", 0},
        {0, "1 . 5 ±", "-1.5", -1.5},
    };
    for (const auto& c : cases) {
        TDLL_Params p{};
        p.s[0] = "Kalkulator";
        p.d[0] = c.start;
        QString shown;
        answerNextModal([&](QWidget* w) {
            keys(w, c.keys);
            shown = entry(w);
            click(w, "OK");
        });
        // The display text is captured inside the answer, before "OK" closes the dialog.
        EXPECT_DOUBLE_EQ(QDLLMiniCalc(p), c.result) << c.keys;
        EXPECT_EQ(shown, c.shown) << c.keys;
    }
}

// In the integer version the "." button must be disabled.
TEST_F(Calc, SmallIntegerCalculatorHasNoSeparatorAndCancelGivesTheStart)
{
    TDLL_Params p{};
    p.i[0] = 6;
    answerNextModal([](QWidget* w) {
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->text() == ".") { EXPECT_FALSE(b->isEnabled()); }
        keys(w, "3 / 4 =");   // (6 + 3) / 4
        click(w, "OK");
    });
    EXPECT_EQ(QDLLMiniCalcInt(p), 2);  // 2.25 rounded
    // Digits typed before "Anuluj" are discarded, and the start value 6 is returned.
    answerNextModal(press("9 9", "Anuluj"));
    EXPECT_EQ(QDLLMiniCalcInt(p), 6);
}

// p is never changed by the export, so each call below starts again from 7.5.
TEST_F(Calc, LargeCalculator)
{
    TDLL_Params p{};
    p.d[0] = 7.5;
    QString panel;
    answerNextModal([&](QWidget* w) {
        // Panel1 shows the start value as text.
        panel = w->findChild<QLabel*>("Panel1")->text();
        click(w, "+1");
        EXPECT_EQ(entry(w), "8.5");
        click(w, "OK");
    });
    EXPECT_DOUBLE_EQ(QDLLLCDCalc(p), 8.5);
    EXPECT_EQ(panel, "7.5");

    answerNextModal([](QWidget* w) {
        keys(w, "1 . 5 ±");
        EXPECT_EQ(entry(w), "-1.5");
        click(w, "OK");
    });
    EXPECT_DOUBLE_EQ(QDLLLCDCalc(p), -1.5);

    // Cancelling returns the start value even after digits were typed.
    answerNextModal(press("4 2", "Anuluj"));
    EXPECT_DOUBLE_EQ(QDLLLCDCalc(p), 7.5);

    // The integer version of the large calculator: start 7 plus one gives 8.
    TDLL_Params pi{};
    pi.i[0] = 7;
    answerNextModal(press("+1"));
    EXPECT_EQ(QDLLLCDCalcInt(pi), 8);
}

TEST_F(Calc, LargeCalculatorKeyboardEnterConfirmsEscCancels)
{
    TDLL_Params p{};
    p.d[0] = 0;
    QString title;
    answerNextModal([&](QWidget* w) {
        QTest::keyClicks(w, "12");
        QTest::keyClick(w, Qt::Key_Plus);  // +1 on the value, shown
        EXPECT_EQ(entry(w), "1");
        QTest::keyClicks(w, "3.25");
        QTest::keyClick(w, Qt::Key_Return);
        // The title is read before the dialog closes, right after Return.
        title = w->windowTitle();
    });
    EXPECT_DOUBLE_EQ(QDLLLCDCalc(p), 3.25);
    EXPECT_EQ(title, "enter");

    // A typed decimal comma is the separator as well.
    answerNextModal([](QWidget* w) {
        QTest::keyClicks(w, "12,5");
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_DOUBLE_EQ(QDLLLCDCalc(p), 12.5);

    // Escape cancels and returns the start value 0.
    answerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_DOUBLE_EQ(QDLLLCDCalc(p), 0);
}

// With p.i[1] and p.i[2] set to 1 and 10, "12" is refused and the dialog stays open, while "5" is
// accepted.
TEST_F(Calc, NumberEntryRefusesAValueOutsideItsLimits)
{
    TDLL_Params p{};
    p.s[0] = "Liczba";
    p.s[1] = "Podaj liczbę";
    p.i[0] = 3;
    p.i[1] = 1;
    p.i[2] = 10;
    answerNextModal([](QWidget* w) {
        numberBox(w)->setText("12");
        click(w, "OK");
        EXPECT_TRUE(w->isVisible());
        numberBox(w)->setText("5");
        click(w, "OK");
    });
    TDLL_NumResult r{};
    QDLLdialogGetNum(&r, p);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(DLLValue(r.value), 5);

    // Setting p.b[0] switches to a fractional number. The box starts with p.d[0] at two decimals,
    // and the result comes back in fvalue.
    p.b[0] = true;
    p.d[0] = 2.5;
    answerNextModal([](QWidget* w) {
        EXPECT_EQ(numberBox(w)->text(), "2.50");
        numberBox(w)->setText("7.125");
        click(w, "OK");
    });
    TDLL_NumResult f{};
    QDLLdialogGetNum(&f, p);
    EXPECT_TRUE(f.ok);
    EXPECT_DOUBLE_EQ(f.fvalue, 7.125);

    answerNextModal([](QWidget* w) { click(w, "Anuluj"); });
    TDLL_NumResult c{};
    // value and ok are preset so that a cancel is seen to clear ok while leaving value at 99.
    c.value = 99;
    c.ok = true;
    QDLLdialogGetNum(&c, p);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(DLLValue(c.value), 99);
}
