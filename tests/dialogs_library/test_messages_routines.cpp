// The library's shared message routines and month list (compiled in: the
// library exports only its extern "C" functions); their dialogs are the real
// library's.
#include "dialogs_library/dll_messages.h"
#include "support/modal_answer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Clicks the first visible button with that text. When there is none, it records a failure and
// closes w so the modal call still returns.
void click(QWidget* w, const QString& text)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisibleTo(w)) { b->click(); return; }
    ADD_FAILURE() << "no button " << text.toStdString();
    w->close();
}

TEST(MessageRoutines, YesNoAndMessageUseTheMessageDialog)
{
    struct Case { const char* answer; bool expected; };
    // dll_YesNo gives true for "Tak" and false for "Nie", and the title is "?" in both cases.
    for (const Case& c : {Case{"Tak", true}, Case{"Nie", false}}) {
        QString title;
        testsupport::answerNextModal([&](QWidget* w) { title = w->windowTitle(); click(w, c.answer); });
        EXPECT_EQ(dll_YesNo("Usunąć?"), c.expected);
        EXPECT_EQ(title, "?");
    }
    bool okOnly = false;
    // OK-only means every visible button reads "OK".
    testsupport::answerNextModal([&](QWidget* w) {
        okOnly = true;
        for (auto* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w) && b->text() != "OK") okOnly = false;
        click(w, "OK");
    });
    // Kind 4 through dll_Message must show no button but OK.
    dll_Message(4, "Stop");
    EXPECT_TRUE(okOnly);
    EXPECT_EQ(testsupport::pendingModalAnswers(), 0);
}

TEST(MessageRoutines, FillMonths)
{
    QListWidget list;
    // The stale item proves filling clears the list first, because exactly 12 items remain.
    list.addItem("stary");
    dll_FillMonths(&list);
    ASSERT_EQ(list.count(), 12);
    // Each item's UserRole holds markup: the two-digit number in bold, an IND indent of 25, the
    // month name and a line break.
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toString(), "<b>01</b><IND x=\"25\">Styczeń<br>");
    EXPECT_EQ(list.item(11)->data(Qt::UserRole).toString(), "<b>12</b><IND x=\"25\">Grudzień<br>");
    // Each row is displayed by a QLabel item widget carrying that markup, checked here on the
    // fifth row.
    auto* shown = qobject_cast<QLabel*>(list.itemWidget(list.item(4)));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains("Maj"));
    EXPECT_TRUE(shown->text().contains("<b>05</b>"));
}

} // namespace

#include "dialogs_library/xiedit.h"

namespace {

TEST(MessageRoutines, XiEditStyles)
{
    // Per style: base colour, entry colour, font colour and entry font colour. The base colour
    // also lands in the palette's Base role.
    struct Case { int styl; QColor color, enter, font, fontEnter; };
    const Case cases[] = {
        {0, Qt::white, QColor(0xFF, 0xFF, 0xCA), Qt::black, Qt::black},
        {1, QColor(0xEB, 0xEB, 0xEB), QColor(0xFF, 0xFF, 0xCA), Qt::black, Qt::blue},
        {3, QColor(0xDF, 0xFF, 0xFF), QColor(0xDF, 0xFF, 0xFF), Qt::blue, Qt::red},
        {7, QColor(0x40, 0, 0), QColor(0x40, 0, 0), QColor(0, 0xFF, 0), QColor(0, 0xFF, 0xFF)},
    };
    for (const Case& c : cases) {
        TxiEdit e;
        e.setstyl(uint8_t(c.styl));
        EXPECT_EQ(e.color(), c.color) << c.styl;
        EXPECT_EQ(e.colorEnter(), c.enter) << c.styl;
        EXPECT_EQ(e.fontColor(), c.font) << c.styl;
        EXPECT_EQ(e.fontColorEnter(), c.fontEnter) << c.styl;
        EXPECT_EQ(e.palette().color(QPalette::Base), c.color) << c.styl;
        // Any other style keeps the colours.
        e.setstyl(8);
        EXPECT_EQ(e.color(), c.color) << c.styl;
        EXPECT_EQ(e.fontColorEnter(), c.fontEnter) << c.styl;
    }
    // Focus swaps in the entry colours and back.
    QWidget host;
    auto* e = new TxiEdit(&host);
    auto* other = new TxiEdit(&host);
    // Style 6 is checked only through the palette: focus gives 79FF79 and losing focus gives
    // A6FFA6.
    e->setstyl(6);
    host.show();
    // The host is shown and made active so that setFocus delivers real focus changes.
    QApplication::setActiveWindow(&host);
    e->setFocus();
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0x79, 0xFF, 0x79));
    other->setFocus();
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0xA6, 0xFF, 0xA6));
}

} // namespace
