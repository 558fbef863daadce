// Message, information, password and text-entry dialogs, driven through the
// real library's exports.
#include "lrv_api/lrv_exports.h"
#include "platform/richtext/richtext.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using testsupport::answerNextModal;

// A parameter record whose texts live as long as it does.
struct Params {
    // The record handed to each export. The constructor zeroes it, so every string slot starts
    // null and every number and flag starts at zero.
    TDLL_Params p;
    // Owns the UTF-8 bytes behind p.s. Slot k points into texts[k], so a string stays valid only
    // while this Params lives.
    QByteArray texts[8];
    Params() { std::memset(&p, 0, sizeof p); }
    // Stores v as slot k and returns *this so calls chain, as in p.s(0, ...).s(1, ...). k must lie
    // in 0..7 because texts has eight entries. Setting a slot again replaces its buffer and
    // repoints the slot.
    Params& s(int k, const QString& v)
    {
        texts[k] = v.toUtf8();
        p.s[k] = texts[k].constData();
        return *this;
    }
};

// Returns the first descendant button whose text matches exactly, whether shown or hidden, or
// nullptr when there is none.
QAbstractButton* button(QWidget* w, const QString& text)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// True only for a matching button that would be shown along with w. A hidden button carrying the
// same label does not count.
bool visibleButton(QWidget* w, const QString& text)
{
    auto* b = button(w, text);
    return b && b->isVisibleTo(w);
}

// Makes w the active window, then sends the key to the focused widget when that widget belongs to
// w, and to w itself otherwise. This lets Return and Escape reach whatever the dialog binds to
// them.
void press(QWidget* w, Qt::Key key)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == w ? QApplication::focusWidget() : w;
    QTest::keyClick(target, key);
}

// Finds a line edit by object name and records a non-fatal failure naming it when it is missing.
// The result is then nullptr.
QLineEdit* edit(QWidget* w, const char* name)
{
    auto* e = w->findChild<QLineEdit*>(name);
    EXPECT_NE(e, nullptr) << name;
    return e;
}

// How a dialog is answered.
enum class Answer { Yes, No, Ok, Cancel, Enter, Escape, Close };

// Builds the callback that answers a modal. The OK and cancel labels default to "OK" and "Anuluj"
// and can be replaced for dialogs labelled otherwise, such as "Zrezygnuj" or "Anuluj [Esc]".
std::function<void(QWidget*)> answer(Answer a, const QString& okText = "OK", const QString& cancelText = "Anuluj")
{
    return [=](QWidget* w) {
        switch (a) {
        // Yes and No always look for the labels "Tak" and "Nie", whatever labels were passed in.
        case Answer::Yes: button(w, "Tak")->click(); break;
        case Answer::No: button(w, "Nie")->click(); break;
        case Answer::Ok: button(w, okText)->click(); break;
        case Answer::Cancel: button(w, cancelText)->click(); break;
        case Answer::Enter: press(w, Qt::Key_Return); break;
        case Answer::Escape: press(w, Qt::Key_Escape); break;
        // Close shuts the window itself without pressing any button.
        case Answer::Close: w->close(); break;
        }
        // If the dialog is still visible, the answer did not end it. The failure is recorded and
        // the window is closed so the modal call returns and the next case can run.
        if (w->isVisible()) {
            ADD_FAILURE() << "dialog stayed open";
            w->close();
        }
    };
}

// --- QDLLdialog1 ---------------------------------------------------------------

TEST(Messages, Dialog1KindsButtonsAndResults)
{
    struct Case {
        int kind;
        Answer how;
        int expected;
    };
    // Kinds 0 and 1 expect the Tak/Nie pair and kinds 2 to 4 expect OK alone. Escape and Close
    // give 0 and Enter gives 1 in both shapes.
    const Case cases[] = {
        {0, Answer::Yes, 1}, {0, Answer::No, 0}, {0, Answer::Enter, 1}, {0, Answer::Escape, 0},
        {1, Answer::Yes, 1}, {1, Answer::No, 0}, {1, Answer::Close, 0},
        {2, Answer::Ok, 1},  {2, Answer::Escape, 0}, {3, Answer::Ok, 1}, {3, Answer::Enter, 1},
        {4, Answer::Ok, 1},  {4, Answer::Escape, 0},
    };
    for (const Case& c : cases) {
        bool question = false, okOnly = false;
        int okWidth = 0;
        QString title;
        // The callback runs while the dialog is modal. It copies the title, the button set and the
        // OK width into locals before answering, and the checks read them after QDLLdialog1
        // returns.
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            question = visibleButton(w, "Tak") && visibleButton(w, "Nie");
            okOnly = visibleButton(w, "OK") && !visibleButton(w, "Nie");
            if (auto* ok = button(w, "OK")) okWidth = ok->width();
            answer(c.how)(w);
        });
        Params p;
        // Slot 1 is "?" for the question kinds and "!" for the rest, so the final title check ties
        // slot 1 to the window title.
        p.s(0, "Czy <b>na pewno</b>?").s(1, c.kind < 2 ? "?" : "!");
        p.p.i[0] = c.kind;
        EXPECT_EQ(QDLLdialog1(p.p), c.expected) << "kind " << c.kind << " answer " << int(c.how);
        // The one queued answer must have been used by exactly this call.
        EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
        EXPECT_EQ(question, c.kind < 2) << c.kind;
        EXPECT_EQ(okOnly, c.kind >= 2) << c.kind;
        // The OK width of 220 is asserted for kind 2 only.
        if (c.kind == 2) { EXPECT_EQ(okWidth, 220); }
        EXPECT_EQ(title, c.kind < 2 ? "?" : "!");
    }
    // No caption: "?".
    QString title;
    // Slot 1 is left null by the zeroing constructor, and the title then reads "?".
    answerNextModal([&](QWidget* w) { title = w->windowTitle(); w->close(); });
    Params p;
    p.s(0, "x");
    p.p.i[0] = 3;
    QDLLdialog1(p.p);
    EXPECT_EQ(title, "?");
}

// Sizes measured on a shown dialog. buttonsTop stays -1 when no button carries the given text.
struct Geometry {
    QSize client;
    QSize label;
    int buttonsTop = -1;
};

// Queues a callback that measures the dialog and closes it, then runs call, which must open
// exactly one modal. g is captured by reference, which holds because call() finishes before the
// return.
Geometry geometryOf(std::function<void()> call, const QString& buttonText)
{
    Geometry g;
    answerNextModal([&](QWidget* w) {
        g.client = w->size();
        auto* l = w->findChild<QLabel*>("HTMLabel1");
        if (l) g.label = l->size();
        if (auto* b = button(w, buttonText)) g.buttonsTop = b->y();
        w->close();
    });
    call();
    return g;
}

TEST(Messages, DialogsGrowWithTheirText)
{
    // A long sentence doubled, so the text cannot fit the label's width on one line.
    const QString wide = QString("Bardzo długi komunikat, który nie zmieści się w szerokości okna. ").repeated(2);
    // Eight stacked line breaks, making the text tall but narrow.
    const QString tall = QString("linia<br>").repeated(8);
    struct Case {
        bool infobox;
        QString text;
        bool wider, higher;
    };
    // Short text keeps the base size. Wide text grows only the width, and tall text grows only the
    // height, for both dialogs.
    const Case cases[] = {
        {false, "krótko", false, false}, {false, wide, true, false}, {false, tall, false, true},
        {true, "krótko", false, false},  {true, wide, true, false},  {true, tall, false, true},
    };
    for (const Case& c : cases) {
        Params p;
        p.s(0, c.text).s(1, "!");
        // Both 2 and 3 are OK-only kinds in the earlier tests, so each dialog is measured by its
        // "OK" button.
        p.p.i[0] = c.infobox ? 2 : 3;
        const Geometry g = c.infobox ? geometryOf([&] { QDLLd_infobox2(p.p); }, "OK")
                                     : geometryOf([&] { QDLLdialog1(p.p); }, "OK");
        // Once the label is wider than 210, the client width is the label width plus 30 for the
        // info box or 90 for dialog1. Otherwise it is the fixed 240 or 300. For example, a dialog1
        // label 250 wide gives a client 340 wide.
        const int extraW = c.infobox ? 30 : 90;
        const int base = c.infobox ? 240 : 300;
        EXPECT_EQ(g.label.width() > 210, c.wider) << c.text.toStdString();
        // A label taller than 41 makes the client its height plus 60, and otherwise the client is
        // 101 high. For example, a label 120 high gives 180.
        EXPECT_EQ(g.label.height() > 41, c.higher) << c.text.toStdString();
        EXPECT_EQ(g.client.width(), c.wider ? g.label.width() + extraW : base) << c.text.toStdString();
        EXPECT_EQ(g.client.height(), c.higher ? g.label.height() + 60 : 101) << c.text.toStdString();
        // Buttons sit a fixed distance above the bottom edge. With the base height of 101, the OK
        // is at y 67 in dialog1 (101 − 34) and y 57 in the info box (101 − 44).
        EXPECT_EQ(g.buttonsTop, g.client.height() - (c.infobox ? 44 : 34)) << c.text.toStdString();
    }
}

// --- QDLLd_infobox2 ------------------------------------------------------------

TEST(Messages, InfoBoxButtonsAndResults)
{
    struct Case {
        int kind;
        Answer how;
        int expected;
        bool cancelShown;
    };
    // For kind 2 only Enter returns 1, while OK and Escape return 0. For kind 1, "Anuluj" returns
    // 1 and OK or Close return 0, and only kind 1 shows "Anuluj".
    const Case cases[] = {
        {2, Answer::Ok, 0, false}, {2, Answer::Escape, 0, false}, {2, Answer::Enter, 1, false},
        {1, Answer::Cancel, 1, true}, {1, Answer::Ok, 0, true}, {1, Answer::Close, 0, true},
    };
    for (const Case& c : cases) {
        bool cancelShown = false;
        QString title;
        answerNextModal([&](QWidget* w) {
            cancelShown = visibleButton(w, "Anuluj");
            title = w->windowTitle();
            answer(c.how)(w);
        });
        Params p;
        // The text starts with the imgx3 marker and slot 1 becomes the window title.
        p.s(0, "imgx3 Nie wybrano obiektu<br>").s(1, "Niepoprawne dane");
        p.p.i[0] = c.kind;
        EXPECT_EQ(QDLLd_infobox2(p.p), c.expected) << c.kind << " " << int(c.how);
        EXPECT_EQ(cancelShown, c.cancelShown);
        EXPECT_EQ(title, "Niepoprawne dane");
    }
}

TEST(Messages, InfoBoxMarkerShowsItsIconInAnyCase)
{
    // Opens a kind-2 info box with the given text and c[0] colour and returns the label's text.
    // When asked, it also fills background with the window's palette colour.
    auto labelText = [](const QString& text, QColor* background = nullptr, int32_t color = 0) {
        QString shown;
        answerNextModal([&](QWidget* w) {
            shown = w->findChild<QLabel*>("HTMLabel1")->text();
            if (background) *background = w->palette().color(QPalette::Window);
            w->close();
        });
        Params p;
        p.s(0, text).s(1, "x");
        p.p.i[0] = 2;
        p.p.c[0] = color;
        QDLLd_infobox2(p.p);
        return shown;
    };
    // Icon 3 of the box's list is the error picture.
    const QPixmap error = qApp->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16);
    // The expected picture markup is built by converting an img reference to index 0 over a
    // one-pixmap list. The label text must contain it.
    const QString errorImg = richtext::toQt("<img \"idx:0\">", {error});
    const QString lower = labelText("imgx3 Błąd");
    const QString upper = labelText("IMGX3 Błąd");
    EXPECT_TRUE(lower.contains(errorImg)) << lower.left(200).toStdString();
    // The marker is matched in either letter case, while a different index (imgx0) changes the
    // output.
    EXPECT_EQ(lower, upper);
    EXPECT_NE(labelText("imgx0 Błąd"), lower);

    QColor bg;
    // The colour reads with its low byte as red: 0xB7FFFF gives red FF, green FF, blue B7, which
    // is the expected background.
    labelText("x", &bg, 0xB7FFFF);
    EXPECT_EQ(bg, QColor(0xFF, 0xFF, 0xB7));
}

// --- QDLLdialogGetPass -----------------------------------------------------------

TEST(Messages, PasswordIsMaskedUpperCaseAndAtMost50)
{
    struct Case {
        const char* typed;
        Answer how;
        std::string expected;
    };
    // Typing sixty x's is expected to return fifty upper-case X's: cut to 50, then upper-cased.
    const std::string fifty(50, 'X');
    const Case cases[] = {
        {"tajne1", Answer::Ok, "TAJNE1"},
        {"tajne1", Answer::Enter, "TAJNE1"},
        {"tajne1", Answer::Cancel, ""},
        {"tajne1", Answer::Escape, ""},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", Answer::Ok, fifty},
    };
    for (const Case& c : cases) {
        QString shown, title;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            QLineEdit* e = edit(w, "Edit1");
            // The edit must already hold focus when the dialog appears, before anything is typed.
            EXPECT_EQ(w->focusWidget(), e);
            QTest::keyClicks(e, c.typed);
            shown = e->displayText();
            answer(c.how)(w);
        });
        Params p;
        // Slot 1 gives the title and slot 5 the prompt.
        p.s(1, "Hasło").s(5, "Podaj <b>hasło</b>");
        // OK and Enter return the typed text upper-cased, and Cancel and Escape return "". The
        // returned pointer is copied into a std::string at once.
        EXPECT_EQ(std::string(QDLLdialogGetPass(p.p)), c.expected) << c.typed << " " << int(c.how);
        EXPECT_EQ(title, "Hasło");
        // The mask is one '#' per character kept: 6 for "tajne1", and 50 for the sixty-character
        // entry, which shows the edit keeps at most 50.
        EXPECT_EQ(shown, QString(int(std::min<size_t>(50, std::strlen(c.typed))), '#'));
    }
}

TEST(Messages, EntryDialogsWithoutPromptAreCompact)
{
    // Runs both entry dialogs with an all-null record, so no prompt. Both must be 84 high with OK
    // at y 44.
    for (bool text : {false, true}) {
        Geometry g = geometryOf([&] {
            Params p;
            if (text) QDLLdialogGetText(p.p); else QDLLdialogGetPass(p.p);
        }, "OK");
        EXPECT_EQ(g.client.height(), 84) << text;
        EXPECT_EQ(g.buttonsTop, 44) << text;
    }
}

// --- DLLpassset ------------------------------------------------------------------

TEST(Messages, NewPasswordMustBeTypedTwiceTheSame)
{
    // Mismatch: the note, both fields cleared, the form stays; then a match
    // typed in different letter case is accepted in upper case.
    QString note;
    // Set inside the form's callback once the mismatch note has been dismissed.
    bool clearedAfterNote = false;
    answerNextModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Nowe Hasło");
        QLineEdit* e1 = edit(w, "xiEdit1");
        QLineEdit* e2 = edit(w, "xiEdit2");
        EXPECT_EQ(w->focusWidget(), e1);
        button(w, "OK")->click();                    // first field empty: nothing
        EXPECT_TRUE(w->isVisible());
        QTest::keyClicks(e1, "abc");
        QTest::keyClicks(e2, "abd");
        // The mismatch note is a modal of its own, raised by the next OK. Its answer is queued
        // first, and it reads the label and dismisses the note.
        answerNextModal([&](QWidget* m) {
            note = m->findChild<QLabel*>("HTMLabel1")->text();
            button(m, "OK")->click();
        });
        button(w, "OK")->click();
        // After the note, both fields must be empty and the form still open.
        clearedAfterNote = e1->text().isEmpty() && e2->text().isEmpty() && w->isVisible();
        QTest::keyClicks(e1, "nowe");
        // The same letters in a different case count as a match, and the result comes back in
        // upper case.
        QTest::keyClicks(e2, "NOWE");
        EXPECT_EQ(e1->displayText(), "####");
        button(w, "OK")->click();
    });
    EXPECT_EQ(std::string(DLLpassset()), "NOWE");
    EXPECT_EQ(note, "Hasła nie są takie same&nbsp; ");
    EXPECT_TRUE(clearedAfterNote);

    answerNextModal([&](QWidget* w) {
        // Sixty characters in each field give a 50-character upper-case result.
        QTest::keyClicks(edit(w, "xiEdit1"), QString(60, 'a'));
        QTest::keyClicks(edit(w, "xiEdit2"), QString(60, 'a'));
        button(w, "OK")->click();
    });
    EXPECT_EQ(std::string(DLLpassset()), std::string(50, 'A'));

    for (Answer how : {Answer::Cancel, Answer::Close}) {
        answerNextModal([&](QWidget* w) {
            QTest::keyClicks(edit(w, "xiEdit1"), "abc");
            QTest::keyClicks(edit(w, "xiEdit2"), "abc");
            // This form's cancel button reads "Zrezygnuj". Cancelling and closing both return "".
            answer(how, "OK", "Zrezygnuj")(w);
        });
        EXPECT_EQ(std::string(DLLpassset()), "");
    }
}

// --- QDLLdialogGetText -----------------------------------------------------------

TEST(Messages, TextDialogRefusesSymbolsWhenAsked)
{
    struct Case {
        bool refuse;
        const char* typed;
        std::string expected;
    };
    // With refusal on, '-' and ';' and every listed symbol are dropped, while '_' and '!' are
    // kept. With refusal off, the text passes unchanged.
    const Case cases[] = {
        {true, "a-b;c", "abc"},
        {true, "a_b!c", "a_b!c"},
        {true, ".,/\\@#$%()[]<>?*\"^{}-:;x", "x"},
        {false, "a-b;c", "a-b;c"},
    };
    for (const Case& c : cases) {
        answerNextModal([&](QWidget* w) {
            QTest::keyClicks(edit(w, "Edit1"), c.typed);
            answer(Answer::Ok)(w);
        });
        Params p;
        p.s(1, "Nazwa").s(5, "Podaj nazwę");
        // b[0] turns symbol refusal on.
        p.p.b[0] = c.refuse;
        EXPECT_EQ(std::string(QDLLdialogGetText(p.p)), c.expected) << c.typed;
    }
}

TEST(Messages, TextDialogWidthFollowsMaximumLength)
{
    struct Case {
        int maxLength;
        int editWidth;
    };
    // The edit width follows i[1]: 217 for 0 up to 30, 300 for 31 to 50, and 553 for 51. The form
    // is always 22 wider, so 40 gives an edit 300 wide and a form 322 wide.
    for (const Case& c : {Case{0, 217}, Case{30, 217}, Case{31, 300}, Case{40, 300}, Case{50, 300}, Case{51, 553}}) {
        int width = 0, formWidth = 0, maxLen = 0;
        answerNextModal([&](QWidget* w) {
            QLineEdit* e = edit(w, "Edit1");
            width = e->width();
            maxLen = e->maxLength();
            formWidth = w->width();
            w->close();
        });
        Params p;
        p.s(5, "x");
        p.p.i[1] = c.maxLength;
        QDLLdialogGetText(p.p);
        EXPECT_EQ(width, c.editWidth) << c.maxLength;
        EXPECT_EQ(formWidth, c.editWidth + 22) << c.maxLength;
        // The edit's maximum is asserted only when i[1] is positive.
        if (c.maxLength > 0) { EXPECT_EQ(maxLen, c.maxLength); }
    }
}

TEST(Messages, TextDialogConfirmAndCancel)
{
    struct Case {
        Answer how;
        std::string expected;
    };
    for (const Case& c : {Case{Answer::Ok, "start+x"}, Case{Answer::Enter, "start+x"}, Case{Answer::Cancel, ""},
                          Case{Answer::Escape, ""}, Case{Answer::Close, ""}}) {
        QString title;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            QLineEdit* e = edit(w, "Edit1");
            // Moves the cursor past the initial text from slot 0, so the typed "+x" is appended to
            // give "start+x".
            e->end(false);
            QTest::keyClicks(e, "+x");
            answer(c.how)(w);
        });
        Params p;
        p.s(0, "start");
        EXPECT_EQ(std::string(QDLLdialogGetText(p.p)), c.expected) << int(c.how);
        // Slot 1 is left null here, and the title is "?".
        EXPECT_EQ(title, "?");
    }
}

// --- QDLLdialogGetBarCode --------------------------------------------------------

TEST(Messages, BarCodeDialog)
{
    struct Case {
        const char* caption;
        Answer how;
        std::string expected;
        const char* title;
    };
    // An empty caption and a null caption both give the title "Kod", while a real caption becomes
    // the title. Enter returns the typed code, and Escape or cancel return "".
    const Case cases[] = {
        {"", Answer::Enter, "2000000000127", "Kod"},
        {"Kod części", Answer::Escape, "", "Kod części"},
        {nullptr, Answer::Cancel, "", "Kod"},
    };
    for (const Case& c : cases) {
        QString title;
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            QLineEdit* e = edit(w, "Edit1");
            EXPECT_EQ(w->focusWidget(), e);
            QTest::keyClicks(e, "2000000000127");
            answer(c.how, "OK", "Anuluj [Esc]")(w);
        });
        Params p;
        // The null-caption case leaves slot 0 null, unlike the empty string of the first case.
        if (c.caption) p.s(0, c.caption);
        EXPECT_EQ(std::string(QDLLdialogGetBarCode(p.p)), c.expected);
        EXPECT_EQ(title, c.title);
    }
}

// --- QDLLtouchkey ----------------------------------------------------------------

TEST(Messages, TouchKeyboard)
{
    // Finds a key by the object name "key_" plus its name, recording a non-fatal failure when
    // missing.
    auto key = [](QWidget* w, const char* name) {
        auto* b = w->findChild<QAbstractButton*>(QString("key_") + name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    // Keys, Shift, a sub-key and backspace; "OK" returns the text.
    answerNextModal([&](QWidget* w) {
        EXPECT_EQ(w->size(), QSize(711, 384));
        QLineEdit* e = edit(w, "Edit1");
        key(w, "a")->click();
        // Shift acts on the next letter only: "b" becomes "B" and the following "c" stays lower
        // case.
        button(w, "Shift")->click();
        key(w, "b")->click();
        key(w, "c")->click();
        auto* sub = w->findChild<QMenu*>("subkeys_e");
        ASSERT_NE(sub, nullptr);
        // Triggering the first action of the "e" key's sub-key menu inserts "ę".
        sub->actions().front()->trigger();
        key(w, "1")->click();
        // Backspace removes the "1" typed just before.
        key(w, "back")->click();
        key(w, "space")->click();
        // Clicking keys must leave the focus on the edit.
        EXPECT_EQ(w->focusWidget(), e);
        EXPECT_EQ(e->text(), "aBcę ");
        button(w, "OK")->click();
    });
    Params p;
    p.s(0, "Wpisz");
    EXPECT_EQ(QString::fromUtf8(QDLLtouchkey(p.p)), "aBcę ");

    // Every letter that carries a sub-key has one.
    answerNextModal([&](QWidget* w) {
        QStringList subs;
        for (const char* k : {"a", "c", "e", "i", "n", "o", "u", "y"}) {
            auto* m = w->findChild<QMenu*>(QString("subkeys_") + k);
            subs << (m ? m->actions().front()->text() : QString("?"));
        }
        // The joined first sub-keys of a, c, e, i, n, o, u and y, in that order.
        EXPECT_EQ(subs.join(""), "ąćęíńóúý");
        w->close();
    });
    QDLLtouchkey(p.p);

    // The window's close returns the text; "Anuluj" and Escape clear it, in
    // both modes (at login Escape must not submit the typed password).
    struct Way {
        Answer how;
        bool password;
        const char* result;
    };
    for (const Way& c : {Way{Answer::Close, false, "x"}, Way{Answer::Cancel, false, ""}, Way{Answer::Escape, false, ""},
                         Way{Answer::Close, true, "x"}, Way{Answer::Cancel, true, ""}, Way{Answer::Escape, true, ""}}) {
        answerNextModal([&](QWidget* w) {
            key(w, "x")->click();
            answer(c.how)(w);
        });
        // b[0] selects password mode. The same record is reused for every case.
        p.p.b[0] = c.password;
        EXPECT_EQ(std::string(QDLLtouchkey(p.p)), c.result) << int(c.how) << " password " << c.password;
    }
    // Restores normal mode. The last block sets password mode again itself.
    p.p.b[0] = false;

    // Password mode shows "#".
    QString shown;
    answerNextModal([&](QWidget* w) {
        key(w, "q")->click();
        key(w, "w")->click();
        shown = edit(w, "Edit1")->displayText();
        button(w, "OK")->click();
    });
    p.p.b[0] = true;
    // Password mode returns the keys as typed, not upper-cased, while the edit shows one '#' per
    // key.
    EXPECT_EQ(std::string(QDLLtouchkey(p.p)), "qw");
    EXPECT_EQ(shown, "##");
}

} // namespace
