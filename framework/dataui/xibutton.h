#pragma once
// TXiButton: the push button of every form. Custom drawn with colour schemes
// for its normal, hot, pressed and disabled looks, an optional vertical
// gradient, a glyph (own bitmap or an image of an image list), an optional
// pop-up menu on the press and dialog-button behaviour (ModalResult, Default,
// Cancel).
//
// Keys: space and the caption's accelerator click. Enter on a focused Cancel
// button clicks it. Enter and Escape that no focused control takes go to the
// window's buttons: Escape clicks the first Cancel button; Enter clicks the
// first Default button (never the focused one). Escape does not click a
// Default button, so it never confirms a dialog by accident.
#include "framework/dataui/imagelist.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <cstdint>

#include <QMenu>

enum TColorScheme {
    csNeoDesert, csNeoSky, csNeoSky2, csNeoGrass, csNeoSilver, csNeoSilver2, csNeoRose, csNeoSun, csNeoRed,
    csDesert, csGrass, csSky, csSun, csRose, csSilver, csCustom
};

// Glyph position relative to the caption.
enum TXiLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

enum TXiBtnState { bsNormal, bsHot, bsDown };

class TXiButton : public QAbstractButton {
    Q_OBJECT
public:
    // The 25 colours, in field order: six per look (face, gradient, border,
    // light, dark, text) for normal, hot ("Over"), pressed ("Down") and
    // disabled, then the focus rectangle.
    enum ColorSlot {
        Face, Grad, Border, Light, Dark, Text,
        OverFace, OverGrad, OverBorder, OverLight, OverDark, OverText,
        DownFace, DownGrad, DownBorder, DownLight, DownDark, DownText,
        DisabledFace, DisabledGrad, DisabledBorder, DisabledLight, DisabledDark, DisabledText,
        FocusRect,
        ColorCount
    };

    explicit TXiButton(QWidget* parent = nullptr);
    ~TXiButton() override;

    // Colours are $00BBGGRR values. Writing one switches ColorScheme to csCustom.
    int32_t color(ColorSlot slot) const { return colors_[slot]; }
    void setColor(ColorSlot slot, int32_t bgr);

#define XI_COLOR_PROPERTY(Name, Slot) \
    int32_t Name() const { return colors_[Slot]; } \
    void set##Name(int32_t bgr) { setColor(Slot, bgr); }
    XI_COLOR_PROPERTY(ColorFace, Face)
    XI_COLOR_PROPERTY(ColorGrad, Grad)
    XI_COLOR_PROPERTY(ColorBorder, Border)
    XI_COLOR_PROPERTY(ColorLight, Light)
    XI_COLOR_PROPERTY(ColorDark, Dark)
    XI_COLOR_PROPERTY(ColorText, Text)
    XI_COLOR_PROPERTY(OverColorFace, OverFace)
    XI_COLOR_PROPERTY(OverColorGrad, OverGrad)
    XI_COLOR_PROPERTY(OverColorBorder, OverBorder)
    XI_COLOR_PROPERTY(OverColorLight, OverLight)
    XI_COLOR_PROPERTY(OverColorDark, OverDark)
    XI_COLOR_PROPERTY(OverColorText, OverText)
    XI_COLOR_PROPERTY(DownColorFace, DownFace)
    XI_COLOR_PROPERTY(DownColorGrad, DownGrad)
    XI_COLOR_PROPERTY(DownColorBorder, DownBorder)
    XI_COLOR_PROPERTY(DownColorLight, DownLight)
    XI_COLOR_PROPERTY(DownColorDark, DownDark)
    XI_COLOR_PROPERTY(DownColorText, DownText)
    XI_COLOR_PROPERTY(DisabledColorFace, DisabledFace)
    XI_COLOR_PROPERTY(DisabledColorGrad, DisabledGrad)
    XI_COLOR_PROPERTY(DisabledColorBorder, DisabledBorder)
    XI_COLOR_PROPERTY(DisabledColorLight, DisabledLight)
    XI_COLOR_PROPERTY(DisabledColorDark, DisabledDark)
    XI_COLOR_PROPERTY(DisabledColorText, DisabledText)
    XI_COLOR_PROPERTY(ColorFocusRect, FocusRect)
#undef XI_COLOR_PROPERTY

    TColorScheme ColorScheme() const { return scheme_; }
    // Sets the scheme's colours and gradient switch; csNeoSky2 and csCustom change no colour.
    void setColorScheme(TColorScheme scheme);
    // Scheme by style number: 0 csNeoSilver, 1 csNeoSilver2, 2 csNeoSky, 4 csNeoSun,
    // 6 csNeoGrass, 7 csNeoRed, any other csNeoDesert.
    void setstyl(uint8_t styl);
    // One line per colour, "ColorFace:= clBlack;" and so on.
    QStringList GetColorScheme() const;

    bool Ctl3D() const { return ctl3D_; }
    void setCtl3D(bool on);
    TXiLayout Layout() const { return layout_; }
    void setLayout(TXiLayout layout);
    const QPixmap& Glyph() const { return glyph_; }
    void setGlyph(const QPixmap& glyph);
    bool TransparentGlyph() const { return transparentGlyph_; }
    void setTransparentGlyph(bool on);
    bool Gradient() const { return gradient_; }
    void setGradient(bool on);
    int Spacing() const { return spacing_; }
    void setSpacing(int pixels);
    bool HotTrack() const { return hotTrack_; }
    void setHotTrack(bool on) { hotTrack_ = on; }
    bool drrect() const { return drrect_; }
    void setdrrect(bool on);
    bool Cancel() const { return cancel_; }
    void setCancel(bool on) { cancel_ = on; }
    bool Default() const { return default_; }
    void setDefault(bool on) { default_ = on; }
    // Given to the window's dialog (QDialog::done) on a click when not 0;
    // a click handler may take it back with QDialog::setResult(0).
    int ModalResult() const { return modalResult_; }
    void setModalResult(int result) { modalResult_ = result; }
    bool PopUpGo() const { return popUpGo_; }
    void setPopUpGo(bool on);
    // The pop-up menu (not owned): the context menu, and with PopUpGo the menu of the press.
    QMenu* PopupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    // Image list (not owned; a list freed first leaves the button with none)
    // and the index into it (-1 none). Writing the list loads nothing; a
    // change of the list reloads a glyph that was taken from it.
    TImageList* Images() const { return images_; }
    void setImages(TImageList* images);
    int ImageIndex() const { return imageIndex_; }
    void setImageIndex(int index);

    // The look the next paint uses (a disabled button always paints disabled).
    TXiBtnState btnState() const;
    bool isFocusedLook() const { return focused_; }

    // A dialog key (Enter or Escape) that no focused control took, offered by
    // the window to its buttons; true when this button clicked.
    bool dialogKey(int key, Qt::KeyboardModifiers modifiers);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void applyScheme(TColorScheme scheme);
    void applyModalResult();
    void imagesChanged();
    void watchWindowKeys();

    int32_t colors_[ColorCount] = {};
    bool focused_ = false;
    TColorScheme scheme_ = csNeoDesert;
    bool ctl3D_ = false;
    TXiLayout layout_ = blGlyphLeft;
    QPixmap glyph_;
    bool transparentGlyph_ = true;
    bool gradient_ = false;
    int spacing_ = 4;
    int modalResult_ = 0;
    bool cancel_ = false;
    bool default_ = false;
    bool hotTrack_ = true;
    bool drrect_ = false;
    QPointer<TImageList> images_;
    int imageIndex_ = -1;
    // The caption's width without its '&', measured again when the caption or the font changes.
    int captionWidth() const;
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable int measuredWidth_ = -1;
    bool glyphFromList_ = false;   // the glyph is entry imageIndex_ of images_
    bool popUpGo_ = false;
    bool hot_ = false;
    QPointer<QMenu> popupMenu_;
};
