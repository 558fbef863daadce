// The library's shared routines, compiled in directly (the library itself
// exports only its extern "C" functions).
#include "dialogs_library/dll_common.h"
#include "lrv_api/dll_records.h"

#include "support/modal_answer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// A small form: a text box, confirmed by endWithTag(10), and a button whose
// handler fails.
class TTextForm : public TDllForm {
public:
    // Member initialisers run before this body, so save and edit already exist when it sets the
    // text and connects the handler.
    TTextForm()
    {
        save->setText(QStringLiteral("Zapisz"));
        // guarded() keeps the handler's exception out of Qt's signal dispatch; the test at 297
        // shows it ending the open show with dll_TagFailed and the exception rising only after
        // exec() returns.
        connect(save, &QPushButton::clicked, this, guarded([this](bool) {
            ++saveCalls;
            throw std::runtime_error("błąd zapisu");
        }));
    }
    QLineEdit* edit = new QLineEdit(this);
    QPushButton* save = new QPushButton(this);
    int saveCalls = 0;
};

// Shaped like a text export: the typed text after "OK", "" otherwise.
QPointer<TTextForm> g_lastForm;
// Gives the typed text only when the form ends with the confirmed tag; every other ending gives
// dll_EmptyText(), so the caller never gets a null pointer.
const char* textExport(const char* start)
{
    // "textExport" is the name the error box would show, and dll_EmptyText() is what the caller
    // gets back if anything inside throws.
    return dll_Guard("textExport", dll_EmptyText(), [&] {
        // The first callback prepares the form before it is shown; the second gets the form and
        // its final tag and builds the result.
        return dll_RunForm<TTextForm>(
            [&](TTextForm& f) {
                // Kept as a QPointer so a test can see the form was deleted: the pointer turns
                // null when it is.
                g_lastForm = &f;
                f.edit->setText(dll_PCharToStr(start));
            },
            [&](TTextForm& f, int tag) {
                return dll_Confirmed(tag) ? dll_StrToPChar(f.edit->text()) : dll_EmptyText();
            });
    });
}

// Closes the error box that a failed export shows.
void answerErrorBox()
{
    // Queued answers go to modal windows in the order they open, so this one must be queued just
    // before the failing call that opens the box.
    testsupport::answerNextModal([](QWidget* w) { w->close(); });
}

} // namespace

TEST(LrvStartCommon, ArgumentTextsNullAndEmptyAreEmpty)
{
    struct Case { const char* in; QString out; };
    const Case cases[] = {{nullptr, ""}, {"", ""}, {"abc", "abc"}, {"Zażółć gęślą jaźń", "Zażółć gęślą jaźń"}};
    for (const Case& c : cases) {
        EXPECT_EQ(dll_PCharToStr(c.in), c.out);
        QString s = "stale";
        dll_PCharToStr(c.in, s);
        EXPECT_EQ(s, c.out);
        // Only emptiness is compared, so this holds whether the result is a null QString or an
        // empty one.
        EXPECT_TRUE(dll_PCharToStr(c.in).isEmpty() == c.out.isEmpty());
    }
    EXPECT_EQ(dll_PWideToStr(nullptr), "");
    EXPECT_EQ(dll_PWideToStr(u""), "");
    EXPECT_EQ(dll_PWideToStr(u"Łódź"), "Łódź");

    // A TDLL_Params slot left null and one set to "" read the same.
    TDLL_Params p{};
    p.s[1] = "";
    // Slot 0 stays null from the value initialisation, while slot 1 points at an empty literal.
    EXPECT_EQ(dll_PCharToStr(p.s[0]), dll_PCharToStr(p.s[1]));
}

TEST(LrvStartCommon, ReturnedTextOutlivesItsForm)
{
    testsupport::answerNextModal([](QWidget* w) {
        auto* f = static_cast<TTextForm*>(w);
        f->edit->setText("Wtryskarka Ł-12");
        f->endWithTag(dll_TagConfirmed);
    });
    const char* t = textExport("start");
    // The form is gone but t still reads correctly, so the returned text is kept somewhere other
    // than the form.
    EXPECT_TRUE(g_lastForm.isNull()); // freed before the export returned
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "Wtryskarka Ł-12");

    // Cancelled: an empty text, never a null pointer; Escape leaves Tag 0.
    testsupport::answerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    const char* cancelled = textExport("start");
    ASSERT_NE(cancelled, nullptr);
    EXPECT_STREQ(cancelled, "");
    // Both queued answers were used, so each call really showed its form.
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
}

TEST(LrvStartCommon, TextsLiveUntilTheNextOutermostExportCall)
{
    // While this outer scope lives, every text it hands out stays valid, however many follow.
    TDllExportScope outer;
    const char* a = dll_StrToPChar("pierwszy");
    {
        // An export called from inside another keeps the outer call's texts.
        TDllExportScope inner;
        const char* b = dll_StrToPChar("drugi");
        EXPECT_STREQ(b, "drugi");
    }
    // A hundred more texts of up to 100 characters each must not overwrite or free "pierwszy".
    for (int i = 0; i < 100; ++i)
        dll_StrToPChar(QString::number(i).repeated(50));
    EXPECT_STREQ(a, "pierwszy");
    // Even an empty string comes back as a real pointer.
    EXPECT_NE(dll_StrToPChar(""), nullptr);
}

TEST(LrvStartCommon, ShowModalStartsWithTagZero)
{
    struct Case { int answerTag; bool reject; int expected; };
    // A rejected form reads as 0, the same as a form closed with Escape.
    const Case cases[] = {{10, false, 10}, {1, false, 1}, {0, true, 0}};
    for (const Case& c : cases) {
        TDllForm f(nullptr);
        // Preset to 77, so the check inside the answer proves dll_ShowModal resets Tag to 0 before
        // the form opens.
        f.Tag = 77;
        testsupport::answerNextModal([c](QWidget* w) {
            auto* form = static_cast<TDllForm*>(w);
            EXPECT_EQ(form->Tag, 0);
            if (c.reject)
                form->reject();
            else
                form->endWithTag(c.answerTag);
        });
        EXPECT_EQ(dll_ShowModal(f), c.expected);
    }
}

TEST(LrvStartCommon, ExceptionBecomesTheNeutralResult)
{
    answerErrorBox();
    // When the body throws, dll_Guard returns the fallback it was given, here -7, after showing
    // the error.
    EXPECT_EQ(dll_Guard("QDLLdialogTC", int32_t(-7), []() -> int32_t { throw std::runtime_error("zły stan"); }), -7);
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0); // the error was shown

    answerErrorBox();
    // A thrown int, not a std::exception, is caught as well.
    const char* t = dll_Guard("QDLLdialogGetText", dll_EmptyText(), []() -> const char* { throw 42; });
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "");
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
}

TEST(LrvStartCommon, ExceptionInsideAShownFormBecomesTheNeutralResult)
{
    // A failure in a handler of the open form ends the modal show with the
    // failure tag; the exception comes up only after exec() has returned, so
    // the form is read no more and freed outside its loop.
    QPointer<TTextForm> form;
    bool closedBeforeRaise = false;
    testsupport::answerNextModal([&](QWidget* w) {
        form = static_cast<TTextForm*>(w);
        testsupport::clickButton(QStringLiteral("Zapisz"))(w);
        // Checked inside the answer, straight after the click: the form is already hidden and
        // tagged as failed before the modal call returns.
        closedBeforeRaise = !w->isVisible() && form->Tag == dll_TagFailed;
    });
    QString shown;
    // This second answer goes to the error box that opens after the form's show has ended.
    testsupport::answerNextModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            shown = box->text();
        w->close();
    });
    bool read = false;
    // The finish callback never runs and the 5 is never returned; the guard returns its fallback 0
    // instead.
    const int32_t r = dll_Guard("QDLLdialogTC", int32_t(0), [&] {
        return dll_RunForm<TTextForm>([](TTextForm&) {}, [&](TTextForm&, int) {
            read = true;
            return int32_t(5);
        });
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(closedBeforeRaise);
    EXPECT_FALSE(read);
    EXPECT_TRUE(shown.contains(QStringLiteral("błąd zapisu"))) << shown.toStdString();
    EXPECT_TRUE(form.isNull()); // freed on the way out
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);

    // The first failure is the one raised; a form that failed before its show is not shown.
    TTextForm early;
    // Clicked outside any modal show, both handlers still run; the exception is stored, and
    // dll_ShowModal throws it instead of opening the form.
    early.save->click();
    early.save->click();
    EXPECT_EQ(early.saveCalls, 2);
    EXPECT_TRUE(early.failed());
    EXPECT_THROW(dll_ShowModal(early), std::runtime_error);
    EXPECT_FALSE(early.failed());
    EXPECT_EQ(early.Tag, dll_TagFailed);

    // The library keeps working afterwards.
    testsupport::answerNextModal([](QWidget* w) { static_cast<TDllForm*>(w)->endWithTag(dll_TagConfirmed); });
    // After a failure, the next export behaves normally: a confirmed form returns its start text
    // unchanged.
    EXPECT_STREQ(textExport("dalej"), "dalej");
}

TEST(LrvStartCommon, ErrorBoxNamesTheExportAndTheError)
{
    QString seen;
    testsupport::answerNextModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            seen = box->text();
        w->close();
    });
    // dll_GuardVoid guards a body with no result; only the error box shows the failure.
    dll_GuardVoid("QDLLEdytorSQL", [] { throw std::runtime_error("brak połączenia"); });
    EXPECT_TRUE(seen.contains("QDLLEdytorSQL"));
    EXPECT_TRUE(seen.contains("brak połączenia"));
}

TEST(LrvStartCommon, FormAtCursorPlacement)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect avail(0, 0, 1920, 1040); // task bar of 40 at the bottom
    // The second screen starts at x 1920 and is 1280 wide, so its right edge is at 3200.
    const QRect second(1920, 0, 1280, 1024);
    struct Case {
        const char* name;
        QPoint cursor;
        QSize form;
        QRect screen, avail;
        QPoint expected;
    };
    // Traced: 1700+300=2000 passes 1920, so x=1400; 900+200=1100 passes 1040, so y=700;
    // 840+200=1040 ends exactly on the task bar and stays; 300-900 would be -600, so y is clamped
    // to 0; 3100+300=3400 passes 3200, so x=2800.
    const Case cases[] = {
        {"fits", {100, 100}, {300, 200}, screen, avail, {100, 100}},
        {"fits exactly at the right edge", {1620, 100}, {300, 200}, screen, avail, {1620, 100}},
        {"right edge: moves left by its width", {1700, 100}, {300, 200}, screen, avail, {1400, 100}},
        {"bottom reaches the task bar: moves up", {100, 900}, {300, 200}, screen, avail, {100, 700}},
        {"bottom exactly on the task bar stays", {100, 840}, {300, 200}, screen, avail, {100, 840}},
        {"both edges", {1800, 1000}, {300, 200}, screen, avail, {1500, 800}},
        {"never above the top", {100, 300}, {300, 900}, screen, avail, {100, 0}},
        {"second screen right edge", {3100, 50}, {300, 200}, second, second, {2800, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dll_FormAtCursorPos(c.cursor, c.form, c.screen, c.avail), c.expected) << c.name;
}

TEST(LrvStartCommon, FormAtCursorAndCursorToFormOnTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect g = screen->geometry();
    QCursor::setPos(g.right() - 50, g.top() + 20);
    // Where the platform ignores setPos, the position reads back unchanged, so the test skips
    // rather than fail.
    if (QCursor::pos() != QPoint(g.right() - 50, g.top() + 20))
        GTEST_SKIP() << "this platform does not let the cursor be moved";

    TDllForm f(nullptr);
    f.resize(200, 100);
    dll_FormAtCursor(&f);
    // A 200-wide form at the cursor would cross the right edge, so it moves left by its width, and
    // y stays at the cursor.
    EXPECT_EQ(f.pos(), QPoint(g.right() - 50 - 200, g.top() + 20));

    f.move(100, 80);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The form is shown and exposed first, so mapToGlobal gives its real screen position for the
    // local point (10, 20).
    dll_CursorToForm(&f, 10, 20);
    EXPECT_EQ(QCursor::pos(), f.mapToGlobal(QPoint(10, 20)));
}

TEST(LrvStartCommon, GradientSchemes)
{
    QWidget form;
    auto* g = new TDllGradient(&form);
    struct Case { int scheme; QColor from, to; TDllGradient::Style style; };
    const Case cases[] = {
        {0, QColor(0xDD, 0xEE, 0xFF), QColor(0x6C, 0xB6, 0xFF), TDllGradient::gsTopLeft},
        {1, QColor(0xFF, 0xA6, 0xA6), QColor(0xFF, 0x33, 0x33), TDllGradient::gsHorizontal1},
        {3, QColor(0xC4, 0xFF, 0xFF), QColor(0x5F, 0x94, 0xEB), TDllGradient::gsVertical2},
        {7, QColor(0x80, 0xFF, 0x80), QColor(0x00, 0x80, 0x00), TDllGradient::gsVertical1},
        {8, QColor(0xF0, 0xEF, 0xE8), QColor(0xDF, 0xDF, 0xD2), TDllGradient::gsTopLeft},
    };
    for (const Case& c : cases) {
        dll_SetGradient(g, c.scheme);
        EXPECT_EQ(g->colorFrom(), c.from) << c.scheme;
        EXPECT_EQ(g->colorTo(), c.to) << c.scheme;
        EXPECT_EQ(g->style(), c.style) << c.scheme;
    }
    // Any other number changes nothing.
    for (int other : {-1, 9, 200}) {
        dll_SetGradient(g, other);
        EXPECT_EQ(g->colorFrom(), cases[4].from);
    }

    // Kept 2 pixels inside the form; scheme 7 runs from top to bottom.
    dll_SetGradient(g, 7);
    form.resize(300, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Scheme 7 is set again after the unknown numbers above; a 300×200 form minus 2 pixels on each
    // side gives 296×196 at (2, 2).
    EXPECT_EQ(g->geometry(), QRect(2, 2, 296, 196));
    const QImage img = g->grab().toImage();
    // The first and last rows should carry the scheme's end colours, 80FF80 at the top and 008000
    // at the bottom, with 2 levels allowed for rounding.
    const QColor top = img.pixelColor(10, 0), bottom = img.pixelColor(10, img.height() - 1);
    EXPECT_NEAR(top.red(), 0x80, 2);
    EXPECT_NEAR(top.green(), 0xFF, 2);
    EXPECT_NEAR(bottom.red(), 0x00, 2);
    EXPECT_NEAR(bottom.green(), 0x80, 2);
}
