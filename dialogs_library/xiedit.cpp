/*
 * A line edit drawn flat with a grey one-pixel border, whose colours come from a style number.
 * setstyl takes a background and a text colour for the normal look and for the focused look from a
 * table of BGR values. The focus events switch the palette between the two pairs.
 */
#include "dialogs_library/xiedit.h"

#include "platform/richtext/richtext.h"

#include <QPainter>

using richtext::fromBgr;

TxiEdit::TxiEdit(QWidget* parent) : QLineEdit(parent)
{
    setAutoFillBackground(true);
    setstyl(0);
}

void TxiEdit::setstyl(uint8_t styl)
{
    struct Style {
        uint32_t color, colorEnter, font, fontEnter;
    };
    // $00BBGGRR: white, black, blue $FF0000, maroon $000080, red $0000FF,
    // navy $800000, lime $00FF00, aqua $FFFF00.
    static constexpr Style styles[] = {
        {0xFFFFFF, 0xCAFFFF, 0x000000, 0x000000},
        {0xEBEBEB, 0xCAFFFF, 0x000000, 0xFF0000},
        {0xFFFFDF, 0xFFFFDF, 0x000000, 0x000080},
        {0xFFFFDF, 0xFFFFDF, 0xFF0000, 0x0000FF},
        {0xBFFFFF, 0x9EFEEB, 0x000000, 0x000000},
        {0xBFFFFF, 0x9EFEEB, 0x000000, 0x800000},
        {0xA6FFA6, 0x79FF79, 0x000000, 0x000000},
        {0x000040, 0x000040, 0x00FF00, 0xFFFF00},
    };
    // The number is stored even when it is out of range; the colours are then left as they were.
    fstyl = styl;
    setFrame(false);
    if (styl < std::size(styles)) {
        const Style& s = styles[styl];
        fcolor = fromBgr(s.color);
        fcolorenter = fromBgr(s.colorEnter);
        ffontcolor = fromBgr(s.font);
        ffontcolorenter = fromBgr(s.fontEnter);
    }
    // Repaints at once, so a style change is visible without a focus change.
    paintColors(fcolor, hasFocus() ? ffontcolorenter : ffontcolor);
}

void TxiEdit::focusInEvent(QFocusEvent* e)
{
    // The palette is set before the base handler runs, so the focused look is in place for its
    // repaint.
    paintColors(fcolorenter, ffontcolorenter);
    QLineEdit::focusInEvent(e);
}

void TxiEdit::focusOutEvent(QFocusEvent* e)
{
    paintColors(fcolor, ffontcolor);
    QLineEdit::focusOutEvent(e);
}

void TxiEdit::paintColors(const QColor& back, const QColor& font)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Text, font);
    setPalette(pal);
}

// Flat: a one-pixel line instead of the sunken frame.
void TxiEdit::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        // The background is filled by hand because the frame is off.
        p.fillRect(rect(), palette().color(QPalette::Base));
    }
    QLineEdit::paintEvent(e);
    // The border is drawn after the base paint so it lies on top; the -1 adjustment keeps its
    // right and bottom edges inside the widget.
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
