/*
 * These tests cover the TXiButton push button: its defaults, its colour schemes and the styl
 * numbers that pick them, and the scheme listing. They also cover the painted looks per state,
 * glyphs from an own pixmap or an image list, dialog keys, modal results and the pop-up menu.
 * Helpers read all colour slots, render a button over black, and turn a pixel back into an integer
 * with red in the low byte, to compare with the colour properties. Each test builds its own
 * buttons; the dialog tests use a small fixture and a support helper that answers the next modal
 * dialog.
 */
#include "framework/dataui/xibutton.h"

#include "platform/richtext/richtext.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>

namespace {

// It reads every colour slot by index so two whole colour sets can be compared.
std::array<int32_t, TXiButton::ColorCount> colorsOf(const TXiButton& b)
{
    std::array<int32_t, TXiButton::ColorCount> out{};
    for (int i = 0; i < TXiButton::ColorCount; ++i)
        out[i] = b.color(TXiButton::ColorSlot(i));
    return out;
}

// Black is filled first so any pixel the button leaves unpainted stands out.
QImage paint(TXiButton& b)
{
    QImage img(b.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    b.render(&img);
    return img;
}

// Red goes in the low byte, then green, then blue, the layout the colour properties use; pure blue
// gives 0xFF0000.
int32_t bgrAt(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

TEST(XiButton, CreationDefaults)
{
    TXiButton b;
    EXPECT_EQ(b.size(), QSize(75, 25));
    EXPECT_EQ(b.ColorScheme(), csNeoDesert);
    EXPECT_TRUE(b.Gradient());
    EXPECT_EQ(b.ColorFace(), 0xC6ECFF);
    EXPECT_EQ(b.ColorGrad(), 0x37BEFF);
    // The hot, pressed and disabled gradients start white, the scheme stays.
    EXPECT_EQ(b.OverColorGrad(), 0xFFFFFF);
    EXPECT_EQ(b.DownColorGrad(), 0xFFFFFF);
    EXPECT_EQ(b.DisabledColorGrad(), 0xFFFFFF);
    EXPECT_TRUE(b.TransparentGlyph());
    EXPECT_TRUE(b.HotTrack());
    EXPECT_FALSE(b.Ctl3D());
    EXPECT_EQ(b.Spacing(), 4);
    EXPECT_EQ(b.ImageIndex(), -1);
    // Tab focus is checked as a bit because the policy may hold more.
    EXPECT_EQ(b.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST(XiButton, SchemeTableRows)
{
    // Table order per look: face, gradient, dark, light, border, text.
    struct Case {
        TColorScheme scheme;
        int32_t face, grad, dark, light, border, text;
        int32_t downText, disabledFace, focus;
        bool gradient;
    };
    const Case cases[] = {
        {csNeoSky, 0xFFEEDD, 0xFFB66C, 0xFFA851, 0xFFECD9, 0xB35900, 0x000000, 0x000000, 0xEEEEEE, 0xFFA953, true},
        {csNeoSilver2, 0x808080, 0xBCBCBC, 0xA7A7A7, 0xF7F7F7, 0xFF0000, 0x000000, 0xE0E0E0, 0xEEEEEE, 0xADADAD, true},
        {csNeoRed, 0x82FF82, 0x00FF00, 0x8282FF, 0xDDDDFF, 0x0000FF, 0x000000, 0x000000, 0xE2E2E2, 0x5E5EFF, true},
        {csSilver, 0xE0E0E0, -1, 0xAEAEAE, 0xF7F7F7, 0x626262, 0x000000, 0x000000, 0xE2E2E2, 0x8A8A8A, false},
        {csGrass, 0x98EBB7, -1, 0x24B95C, 0xCBF5DB, 0x156F37, 0x000000, 0x000000, 0xE2E2E2, 0x00A421, false},
    };
    for (const Case& c : cases) {
        TXiButton b;
        // A gradient colour set beforehand shows which schemes keep it.
        b.setColorGrad(0x123456);
        b.setColorScheme(c.scheme);
        SCOPED_TRACE(int(c.scheme));
        EXPECT_EQ(b.ColorScheme(), c.scheme);
        EXPECT_EQ(b.ColorFace(), c.face);
        EXPECT_EQ(b.ColorGrad(), c.grad < 0 ? 0x123456 : c.grad); // "-" keeps the colour
        EXPECT_EQ(b.ColorDark(), c.dark);
        EXPECT_EQ(b.ColorLight(), c.light);
        EXPECT_EQ(b.ColorBorder(), c.border);
        EXPECT_EQ(b.ColorText(), c.text);
        EXPECT_EQ(b.DownColorText(), c.downText);
        EXPECT_EQ(b.DisabledColorFace(), c.disabledFace);
        EXPECT_EQ(b.ColorFocusRect(), c.focus);
        EXPECT_EQ(b.Gradient(), c.gradient);
    }
}

TEST(XiButton, SchemeSwitching)
{
    TXiButton b;
    b.setColorScheme(csNeoSky);
    const auto sky = colorsOf(b);

    // Setting any single colour switches the scheme to csCustom.
    b.setColorFace(0x0000FF);
    EXPECT_EQ(b.ColorScheme(), csCustom);
    EXPECT_EQ(b.ColorFace(), 0x0000FF);

    // Choosing csNeoSky again restores every slot.
    b.setColorScheme(csNeoSky);
    EXPECT_EQ(b.ColorScheme(), csNeoSky);
    EXPECT_EQ(colorsOf(b), sky);

    // csNeoSky2 and csCustom keep whatever colours the button had.
    b.setDisabledColorText(0x010203);
    const auto before = colorsOf(b);
    b.setColorScheme(csNeoSky2);
    EXPECT_EQ(b.ColorScheme(), csNeoSky2);
    EXPECT_EQ(colorsOf(b), before);
    b.setColorScheme(csCustom);
    EXPECT_EQ(colorsOf(b), before);

    struct Styl { uint8_t styl; TColorScheme scheme; };
    // setstyl maps numbers to schemes; 99, which is not in the list, falls back to csNeoDesert.
    for (const Styl s : {Styl{0, csNeoSilver}, Styl{1, csNeoSilver2}, Styl{2, csNeoSky}, Styl{3, csNeoDesert},
                         Styl{4, csNeoSun}, Styl{6, csNeoGrass}, Styl{7, csNeoRed}, Styl{99, csNeoDesert}}) {
        b.setstyl(s.styl);
        EXPECT_EQ(b.ColorScheme(), s.scheme) << int(s.styl);
    }
}

TEST(XiButton, GetColorSchemeLines)
{
    TXiButton b;
    b.setColorScheme(csNeoSky);
    // Each line assigns one property. A colour is written as $00 followed by the six hex digits of
    // its integer, or by a name such as clBlack where ColorText is 0x000000.
    const QStringList lines = b.GetColorScheme();
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], "ColorFace:= $00FFEEDD;");
    EXPECT_EQ(lines[2], "ColorLight:= $00FFECD9;");
    EXPECT_EQ(lines[5], "ColorText:= clBlack;");
    EXPECT_EQ(lines[6], "OverColorFace:= $00FFEBD7;");
    EXPECT_EQ(lines[19], "DisabledColorGrad:= clWhite;");
    EXPECT_EQ(lines[24], "ColorFocusRect:= $00FFA953;");
}

TEST(XiButton, PaintedLooks)
{
    TXiButton b;
    b.setColorScheme(csSilver); // no gradient: the face is one colour
    b.resize(80, 30);
    // Ctl3D adds the edges checked below: light one pixel in from the left, and dark at x = 78,
    // two pixels in from the right of 80.
    b.setCtl3D(true);

    QImage img = paint(b);
    EXPECT_EQ(bgrAt(img, 5, 5), b.ColorFace());
    EXPECT_EQ(bgrAt(img, 0, 0), b.ColorBorder());
    EXPECT_EQ(bgrAt(img, 1, 5), b.ColorLight());
    EXPECT_EQ(bgrAt(img, 78, 5), b.ColorDark());

    b.setDown(true);
    EXPECT_EQ(bgrAt(paint(b), 5, 5), b.DownColorFace());
    b.setDown(false);

    // A disabled button ignores its state (hot here) and paints disabled.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // With HotTrack on by default, the mouse entering makes the button hot.
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.btnState(), bsHot);
    EXPECT_EQ(bgrAt(paint(b), 5, 5), b.OverColorFace());
    b.setEnabled(false);
    img = paint(b);
    EXPECT_EQ(bgrAt(img, 5, 5), b.DisabledColorFace());
    EXPECT_EQ(bgrAt(img, 0, 0), b.DisabledColorBorder());
    EXPECT_EQ(bgrAt(img, 1, 5), b.DisabledColorLight());

    // Without HotTrack the mouse entering leaves the normal look.
    TXiButton plain;
    // With HotTrack off, the same enter event has no effect.
    plain.setHotTrack(false);
    QApplication::sendEvent(&plain, &enter);
    EXPECT_EQ(plain.btnState(), bsNormal);
}

TEST(XiButton, GradientRunsFromFaceToGradient)
{
    TXiButton b;
    b.setColorScheme(csNeoSky);
    // With height 41 the frame takes rows 0 and 40, so row 20 is the middle of gradient rows 1 to
    // 39.
    b.resize(75, 41);
    const QImage img = paint(b);
    const QColor face = richtext::fromBgr(b.ColorFace());
    const QColor grad = richtext::fromBgr(b.ColorGrad());
    // Row 20 of 41 lies half-way (the frame covers rows 0 and 40).
    const QColor mid = img.pixelColor(4, 20);
    // Each channel must be within one of the mean of face and gradient.
    EXPECT_NEAR(mid.red(), (face.red() + grad.red()) / 2.0, 1.0);
    EXPECT_NEAR(mid.green(), (face.green() + grad.green()) / 2.0, 1.0);
    EXPECT_NEAR(mid.blue(), (face.blue() + grad.blue()) / 2.0, 1.0);
    EXPECT_GT(img.pixelColor(4, 1).green(), img.pixelColor(4, 39).green()); // $FFEEDD to $FFB66C
}

TEST(XiButton, PressedGlyphAndCaptionMoveOnePixel)
{
    TXiButton b;
    b.setColorScheme(csSilver);
    b.resize(90, 30);
    b.setText("Zapisz");
    QPixmap glyph(8, 8);
    glyph.fill(Qt::red);
    // The glyph is opaque so all its red pixels are drawn, and the first one found marks its
    // place.
    b.setTransparentGlyph(false);
    b.setGlyph(glyph);

    auto firstRed = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(Qt::red))
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    // It bounds the dark pixels of the caption, skipping two pixels at each edge to leave the
    // frame out.
    auto textBox = [&](const QImage& img) {
        QRect r;
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() - 2; ++x)
                if (img.pixelColor(x, y).value() < 60)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    const QImage normal = paint(b);
    b.setDown(true);
    const QImage pressed = paint(b);
    const QPoint g0 = firstRed(normal);
    ASSERT_NE(g0, QPoint(-1, -1));
    // When pressed, both the glyph and the caption move one pixel right and down.
    EXPECT_EQ(firstRed(pressed), g0 + QPoint(1, 1));
    const QRect t0 = textBox(normal);
    ASSERT_FALSE(t0.isEmpty());
    EXPECT_EQ(textBox(pressed), t0.translated(1, 1));
    // The glyph sits left of the caption.
    EXPECT_LT(g0.x() + 8, t0.left());
}

TEST(XiButton, TransparentGlyphUsesTopLeftPixel)
{
    TXiButton b;
    b.setColorScheme(csSilver);
    b.resize(40, 40);
    QPixmap glyph(10, 10);
    glyph.fill(Qt::green);
    {
        QPainter p(&glyph);
        p.fillRect(3, 3, 4, 4, Qt::blue);
    }
    // The glyph is centred, covering 15 to 24 on each axis. Its top-left colour, green, is left
    // out, so the face shows at (15,15), while the blue square at 18 to 21 is drawn, as at
    // (19,19).
    b.setGlyph(glyph);
    const QImage img = paint(b);
    EXPECT_EQ(bgrAt(img, 15, 15), b.ColorFace()); // green corner of the glyph left out
    EXPECT_EQ(img.pixelColor(19, 19), QColor(Qt::blue));
}

TEST(XiButton, ImageIndexLoadsOnlyWhenWritten)
{
    richtext::IconList pictures;
    for (int i = 0; i < 5; ++i) {
        QPixmap p(4 + i, 4);
        p.fill(Qt::red);
        pictures << p;
    }
    TImageList images(pictures);
    TXiButton b;
    // With no list, the index is stored but no glyph is loaded.
    b.setImageIndex(3);
    EXPECT_EQ(b.ImageIndex(), 3);
    EXPECT_TRUE(b.Glyph().isNull());
    // Attaching the list alone loads nothing.
    b.setImages(&images);
    EXPECT_TRUE(b.Glyph().isNull());
    images.replace(3, QPixmap(10, 4));   // a glyph not taken from the list stays as it is
    EXPECT_TRUE(b.Glyph().isNull());
    // Writing the index with a list attached loads entry 3, now 10 wide.
    b.setImageIndex(3);
    EXPECT_EQ(b.Glyph().width(), 10);
    b.setImageIndex(-1);
    EXPECT_EQ(b.Glyph().width(), 10); // -1 leaves the glyph as it was
}

// The button holds its list without owning it: a changed entry reaches the
// glyph taken from it, and a list freed first leaves the button with none.
TEST(XiButton, ImageListChangesAndFreeReachTheButton)
{
    auto pixmap = [](int w) {
        QPixmap p(w, 4);
        p.fill(Qt::blue);
        return p;
    };
    TXiButton b;
    {
        TImageList images({pixmap(4), pixmap(5)});
        b.setImages(&images);
        b.setImageIndex(1);
        EXPECT_EQ(b.Glyph().width(), 5);
        images.replace(1, pixmap(9));
        EXPECT_EQ(b.Glyph().width(), 9);
        images.replace(0, pixmap(7));   // another entry
        EXPECT_EQ(b.Glyph().width(), 9);
        b.setGlyph(pixmap(3));            // an own glyph is not the list's
        images.replace(1, pixmap(11));
        EXPECT_EQ(b.Glyph().width(), 3);
        b.setImageIndex(1);
        images.clear();                   // the index now lies outside: the glyph stays
        EXPECT_EQ(b.Glyph().width(), 11);
    }
    // Destroying the list at the end of the block cleared the button's pointer to it.
    EXPECT_EQ(b.Images(), nullptr);
    // With no list, writing an index leaves the glyph as it is.
    b.setImageIndex(0);
    EXPECT_EQ(b.Glyph().width(), 11);
    b.show();
    b.grab();   // paints without the list
}

namespace {

// A dialog with a text box and three buttons; records which buttons clicked.
struct KeyDialog {
    // Members are built in declaration order, so dlg exists before the widgets parented to it.
    QDialog dlg;
    QLineEdit* edit = new QLineEdit(&dlg);
    TXiButton* ok = new TXiButton(&dlg);
    TXiButton* cancel = new TXiButton(&dlg);
    TXiButton* other = new TXiButton(&dlg);
    QStringList clicked;

    explicit KeyDialog(bool withCancel)
    {
        ok->setText("OK");
        ok->setDefault(true);
        cancel->setText("Anuluj");
        // withCancel decides whether this button answers Escape.
        cancel->setCancel(withCancel);
        other->setText("&Inny");
        edit->setGeometry(5, 5, 100, 22);
        ok->move(5, 40);
        cancel->move(85, 40);
        other->move(165, 40);
        dlg.resize(250, 80);
        for (TXiButton* b : {ok, cancel, other})
            QObject::connect(b, &QAbstractButton::clicked, &dlg, [this, b] { clicked << b->text(); });
        dlg.show();
        // The dialog must be the active window for keys and accelerators to reach it.
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
};

} // namespace

TEST(XiButton, DialogKeyTable)
{
    struct Case {
        const char* name;
        const char* focus; // "edit", "ok", "cancel", "other"
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool withCancel;
        bool disableOk;
        const char* expected; // the one button clicked, "" for none
    };
    const Case cases[] = {
        {"Enter in a text box clicks Default", "edit", Qt::Key_Return, Qt::NoModifier, true, false, "OK"},
        {"keypad Enter too", "edit", Qt::Key_Enter, Qt::KeypadModifier, true, false, "OK"},
        {"Enter on another button clicks Default, not the focused one", "other", Qt::Key_Return, Qt::NoModifier, true,
         false, "OK"},
        {"Enter on the focused Cancel button clicks it", "cancel", Qt::Key_Return, Qt::NoModifier, true, false,
         "Anuluj"},
        {"Escape clicks Cancel", "edit", Qt::Key_Escape, Qt::NoModifier, true, false, "Anuluj"},
        {"Escape on the Default button clicks Cancel", "ok", Qt::Key_Escape, Qt::NoModifier, true, false, "Anuluj"},
        {"Escape never clicks Default", "edit", Qt::Key_Escape, Qt::NoModifier, false, false, ""},
        {"Ctrl+Escape is not a dialog key for Cancel", "edit", Qt::Key_Escape, Qt::ControlModifier, true, false, ""},
        {"a disabled Default button does not click", "edit", Qt::Key_Return, Qt::NoModifier, true, true, ""},
        {"space clicks the focused button", "other", Qt::Key_Space, Qt::NoModifier, true, false, "&Inny"},
        {"the accelerator clicks", "edit", Qt::Key_I, Qt::AltModifier, true, false, "&Inny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case keeps focus and state from carrying over.
        KeyDialog d(c.withCancel);
        d.ok->setEnabled(!c.disableOk);
        QWidget* focus = QString(c.focus) == "ok"       ? static_cast<QWidget*>(d.ok)
                         : QString(c.focus) == "cancel" ? static_cast<QWidget*>(d.cancel)
                         : QString(c.focus) == "other"  ? static_cast<QWidget*>(d.other)
                                                        : static_cast<QWidget*>(d.edit);
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
        QTest::keyClick(focus, c.key, c.mods);
        // An empty expected text means no button may click.
        const QStringList expected = *c.expected ? QStringList{c.expected} : QStringList{};
        EXPECT_EQ(d.clicked, expected);
    }
}

TEST(XiButton, ModalResultEndsTheDialog)
{
    QDialog dlg;
    auto* yes = new TXiButton(&dlg);
    yes->setText("Tak");
    // A modal result of 6 ends exec with 6 after the click, and the click handler still runs.
    yes->setModalResult(6);
    bool handlerRan = false;
    QObject::connect(yes, &QAbstractButton::clicked, &dlg, [&] { handlerRan = true; });
    // The support helper is set to click the Tak button in the next modal dialog that opens.
    testsupport::answerNextModal(testsupport::clickButton("Tak"));
    EXPECT_EQ(dlg.exec(), 6);
    EXPECT_TRUE(handlerRan);

    // A handler may take the result back; the dialog then stays open.
    QDialog dlg2;
    auto* check = new TXiButton(&dlg2);
    check->setText("Sprawdź");
    check->setModalResult(1);
    // The handler sets the result back to 0, taking the modal result back.
    QObject::connect(check, &QAbstractButton::clicked, &dlg2, [&] { dlg2.setResult(0); });
    bool stillOpen = false;
    testsupport::answerNextModal([&](QWidget* w) {
        check->click();
        // This is queued after the click so it can see whether the dialog stayed open, and then it
        // ends the dialog with 3.
        QTimer::singleShot(0, w, [&, w] {
            stillOpen = w->isVisible();
            static_cast<QDialog*>(w)->done(3);
        });
    });
    EXPECT_EQ(dlg2.exec(), 3);
    EXPECT_TRUE(stillOpen);
}

TEST(XiButton, PopUpGoOpensTheMenuOnPressWithoutClicking)
{
    QWidget host;
    auto* b = new TXiButton(&host);
    QMenu menu;
    menu.addAction("Pozycja");
    b->setPopupMenu(&menu);
    b->setPopUpGo(true);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy shown(&menu, &QMenu::aboutToShow);
    QSignalSpy clicks(b, &QAbstractButton::clicked);
    // Once about to show, the menu closes itself from the event loop, so the press does not stay
    // inside the menu.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] { QTimer::singleShot(0, &menu, [&] { menu.close(); }); });
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(shown.count(), 1);
    // With PopUpGo the press opens the menu instead of clicking, and the button is not left down.
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(b->isDown());
}
