/*
 * Implements a hand-painted QAbstractButton whose colours sit in a flat colors_ array: four sets
 * of six slots (normal, hot, down, disabled) plus a focus-rectangle colour. The array is filled
 * from the kSchemes table by scheme, or one slot at a time through setColor, which marks the
 * scheme custom. paintEvent picks a set from the enabled, down and hot states, then draws a cached
 * face image, the glyph (set directly or taken from an image list), the caption and the border.
 * Return, Enter and Escape are caught by one WindowKeys filter per window, which offers them to
 * that window's buttons through dialogKey. A click with a nonzero modal result sets the QDialog's
 * result and closes it once the click handlers have run.
 */
#include "framework/dataui/xibutton.h"

#include "framework/dataui/imagelist.h"
#include "framework/util/mysystem.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One look as the scheme table lists it; -1 keeps the colour as it was.
struct Look {
    // Each value is a BGR colour, as setColor and richtext::fromBgr take it. In the flat schemes
    // only grad is -1, so those schemes leave the gradient colour untouched.
    int32_t face, grad, dark, light, border, text;
};

// One scheme's row: the four looks in slot-set order, the focus-rectangle colour, and whether the
// face is drawn as a gradient.
struct SchemeDef {
    TColorScheme scheme;
    Look normal, hot, down, disabled;
    int32_t focus;
    bool gradient;
};

constexpr Look kNeoDisabled{0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080};
constexpr Look kFlatDisabled{0xE2E2E2, -1, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080};

// applyScheme scans this table linearly; a scheme without a row changes no colours.
constexpr SchemeDef kSchemes[] = {
    {csNeoDesert,
     {0xC6ECFF, 0x37BEFF, 0x009CE8, 0xB9E7FF, 0x005680, 0x000000},
     {0xB3E7FF, 0x00A3F0, 0x008ED2, 0x95DAFF, 0x005680, 0x000000},
     {0x2BBAFF, 0x77D2FF, 0x8AD9FF, 0x0077B7, 0x0070A6, 0x000000},
     kNeoDisabled, 0x4080FF, true},
    {csNeoSky,
     {0xFFEEDD, 0xFFB66C, 0xFFA851, 0xFFECD9, 0xB35900, 0x000000},
     {0xFFEBD7, 0xFFA346, 0xFF9E3E, 0xFFE4CA, 0xB35900, 0x000000},
     {0xFFB366, 0xFFCE9D, 0xFFD3A8, 0xFF9E3E, 0xB35900, 0x000000},
     kNeoDisabled, 0xFFA953, true},
    {csNeoGrass,
     {0xDDF9E8, 0x5EDF8E, 0x24B95C, 0xCBF5DB, 0x156F37, 0x000000},
     {0xBFF2D2, 0x3DD877, 0x23B459, 0xB5F0CB, 0x17793D, 0x000000},
     {0x4EDC83, 0x80E6A6, 0x89E7AC, 0x177D3E, 0x167439, 0x000000},
     kNeoDisabled, 0x24B95C, true},
    {csNeoSilver,
     {0xF3F3F3, 0xBCBCBC, 0xA7A7A7, 0xF7F7F7, 0x626262, 0x000000},
     {0xF0F0F0, 0xA6A6A6, 0xA2A2A2, 0xEEEEEE, 0x757575, 0x000000},
     {0xCACACA, 0xDADADA, 0xE9E9E9, 0x7C7C7C, 0x4E4E4E, 0x000000},
     kNeoDisabled, 0xADADAD, true},
    {csNeoSilver2,
     {0x808080, 0xBCBCBC, 0xA7A7A7, 0xF7F7F7, 0xFF0000, 0x000000},
     {0x7D7D7D, 0xA6A6A6, 0xA2A2A2, 0xEEEEEE, 0xFF0000, 0x000000},
     {0x595959, 0xDADADA, 0xE9E9E9, 0x7C7C7C, 0xFF0000, 0xE0E0E0},
     {0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0xFF0000, 0x808080}, 0xADADAD, true},
    {csNeoRose,
     {0xE8E8FF, 0x9595FF, 0x8282FF, 0xDDDDFF, 0x00009D, 0x000000},
     {0xDFDFFF, 0x7777FF, 0x6A6AFF, 0xD7D7FF, 0x00009D, 0x000000},
     {0xA6A6FF, 0xB9B9FF, 0xCECEFF, 0x5E5EFF, 0x00009D, 0x000000},
     kNeoDisabled, 0x5E5EFF, true},
    {csNeoSun,
     {0xF0FFFF, 0x20D8F9, 0x00BBBB, 0xF2FFFF, 0x006464, 0x000000},
     {0xD5FCFF, 0x05BCDC, 0x00A6A6, 0xCCFFFF, 0x006464, 0x000000},
     {0x05D1F5, 0x66F0FB, 0x66F3FF, 0x008484, 0x006464, 0x000000},
     kNeoDisabled, 0x00BBBB, true},
    {csNeoRed,
     {0x82FF82, 0x00FF00, 0x8282FF, 0xDDDDFF, 0x0000FF, 0x000000},
     {0x00D900, 0xFFFFFF, 0x6A6AFF, 0xD7D7FF, 0x0000FF, 0x000000},
     {0x82FF82, 0x009300, 0x8888FF, 0x5E5EFF, 0x0000FF, 0x000000},
     {0xE2E2E2, 0xFFFFFF, 0xD8D8D8, 0xEAEAEA, 0xC4C4C4, 0x808080}, 0x5E5EFF, true},
    {csDesert,
     {0x95DDFF, -1, 0x009CE8, 0xB9E7FF, 0x005680, 0x000000},
     {0x6FD0FF, -1, 0x008ED2, 0x95DAFF, 0x005680, 0x000000},
     {0x6FD0FF, -1, 0x8AD9FF, 0x0077B7, 0x0070A6, 0x000000},
     kFlatDisabled, 0x4080FF, false},
    {csGrass,
     {0x98EBB7, -1, 0x24B95C, 0xCBF5DB, 0x156F37, 0x000000},
     {0x68E196, -1, 0x23B459, 0xB5F0CB, 0x17793D, 0x000000},
     {0x4EDC83, -1, 0x89E7AC, 0x177D3E, 0x167439, 0x000000},
     kFlatDisabled, 0x00A421, false},
    {csSky,
     {0xFFE0C1, -1, 0xFFA953, 0xFFECD9, 0xB35900, 0x000000},
     {0xFFCD9B, -1, 0xFFB164, 0xFFE4CA, 0xB35900, 0x000000},
     {0xFFC082, -1, 0xFFD3A8, 0xFF9122, 0xB35900, 0x000000},
     kFlatDisabled, 0xDC9B14, false},
    {csSun,
     {0xA8FFFF, -1, 0x00BBBB, 0xF2FFFF, 0x006464, 0x000000},
     {0x66F3FF, -1, 0x00A6A6, 0xCCFFFF, 0x006464, 0x000000},
     {0x22EEFF, -1, 0x66F3FF, 0x008484, 0x006464, 0x000000},
     kFlatDisabled, 0x008CF4, false},
    {csRose,
     {0xC6C6FF, -1, 0x8282FF, 0xDDDDFF, 0x00009D, 0x000000},
     {0xB0B0FF, -1, 0x6A6AFF, 0xD7D7FF, 0x00009D, 0x000000},
     {0x9F9FFF, -1, 0x8888FF, 0x5E5EFF, 0x00009D, 0x000000},
     kFlatDisabled, 0x5E5EFF, false},
    {csSilver,
     {0xE0E0E0, -1, 0xAEAEAE, 0xF7F7F7, 0x626262, 0x000000},
     {0xCFCFCF, -1, 0x797979, 0xEEEEEE, 0x757575, 0x000000},
     {0xD3D3D3, -1, 0xE9E9E9, 0x7C7C7C, 0x4E4E4E, 0x000000},
     kFlatDisabled, 0x8A8A8A, false},
};

// The platform's colour names, as its colour-to-text conversion gives them.
QString colorName(int32_t c)
{
    static const std::pair<int32_t, const char*> names[] = {
        {0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"}, {0x008080, "clOlive"},
        {0x800000, "clNavy"}, {0x800080, "clPurple"}, {0x808000, "clTeal"}, {0x808080, "clGray"},
        {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"}, {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"}, {0xFFFFFF, "clWhite"},
        {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"}, {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
    };
    // Linear search, and the first exact match wins.
    for (const auto& [value, name] : names)
        if (value == c)
            return QString::fromLatin1(name);
    // With no name, the result is "$" followed by eight upper-case hex digits: 0x123456 gives
    // "$00123456", and -1 gives "$FFFFFFFF".
    return QStringLiteral("$%1").arg(quint32(c), 8, 16, QLatin1Char('0')).toUpper();
}

// Dialog keys of one window, offered to its buttons in creation order.
class WindowKeys : public QObject {
public:
    // Parented to the window, so it is deleted with the window. The object name is what
    // watchWindowKeys looks for, which keeps the filter to one per window.
    explicit WindowKeys(QWidget* window) : QObject(window)
    {
        setObjectName(QStringLiteral("xiButtonWindowKeys"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        const int key = ke->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
            return false;
        auto* window = static_cast<QWidget*>(parent());
        // findChildren also returns buttons inside child windows, so the window() test skips
        // those. The first button that accepts the key wins.
        for (TXiButton* b : window->findChildren<TXiButton*>()) {
            if (b->window() != window)
                continue;
            if (b->dialogKey(key, ke->modifiers())) {
                ke->accept();
                // Returning true stops the key from reaching the focused widget as well.
                return true;
            }
        }
        return false;
    }
};

// A glyph with its corner colour masked out, made once per glyph (the
// buttons' glyphs are copies of their own, each with its own cache key).
QPixmap maskedGlyph(const QPixmap& glyph)
{
    // The cache is shared by all buttons and keyed by the pixmap's cacheKey. It is emptied
    // wholesale once it passes 512 entries, which bounds its size.
    static QHash<qint64, QPixmap> made;
    auto it = made.constFind(glyph.cacheKey());
    if (it == made.constEnd()) {
        if (made.size() > 512)
            made.clear();
        QPixmap masked = glyph;
        // The colour of pixel (0, 0) is taken as transparent, and every pixel of exactly that
        // colour is masked out.
        masked.setMask(glyph.createMaskFromColor(glyph.toImage().pixelColor(0, 0), Qt::MaskInColor));
        it = made.insert(glyph.cacheKey(), masked);
    }
    return *it;
}

// The button's face: a vertical gradient from face (top) to grad (bottom),
// one row at a time, each channel stepped linearly; else the face alone.
// Made once per size and colours.
QImage faceImage(int w, int h, bool gradient, const QColor& face, const QColor& grad)
{
    static QHash<QPair<quint64, quint64>, QImage> made;
    // The first word packs the width from bit 33, the height from bit 1 and the gradient flag in
    // bit 0. The second holds the face colour over the gradient colour, e.g. width 75, height 25,
    // gradient on gives (75 << 33) | (25 << 1) | 1.
    const QPair<quint64, quint64> key((quint64(quint32(w)) << 33) | (quint64(quint32(h)) << 1) | quint64(gradient),
                                      (quint64(face.rgb()) << 32) | grad.rgb());
    auto it = made.constFind(key);
    if (it == made.constEnd()) {
        if (made.size() > 256)
            made.clear();
        QImage image(w, h, QImage::Format_RGB32);
        // The h > 1 test keeps t from dividing by zero; a one-row face is filled flat.
        if (gradient && h > 1) {
            for (int y = 0; y < h; ++y) {
                // t runs from 0 on the top row to 1 on the bottom: with h = 25, row 12 gives t =
                // 0.5, so red going from 200 to 100 becomes 150.
                const double t = double(y) / (h - 1);
                auto ch = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
                const QRgb row = qRgb(ch(face.red(), grad.red()), ch(face.green(), grad.green()), ch(face.blue(), grad.blue()));
                std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), w, row);
            }
        } else {
            image.fill(face);
        }
        it = made.insert(key, image);
    }
    return *it;
}

} // namespace

TXiButton::TXiButton(QWidget* parent) : QAbstractButton(parent)
{
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setColorScheme(csNeoDesert);
    // These overwrite the hot, down and disabled gradient colours the scheme just set, while
    // scheme_ stays csNeoDesert.
    colors_[OverGrad] = 0xFFFFFF;
    colors_[DownGrad] = 0xFFFFFF;
    colors_[DisabledGrad] = 0xFFFFFF;
    // Connected first, so the window's result is set before the user's handlers run.
    connect(this, &QAbstractButton::clicked, this, &TXiButton::applyModalResult);
    // A parent given here already fixes the window; event() repeats the call on a parent change
    // and on show.
    watchWindowKeys();
}

TXiButton::~TXiButton() = default;

void TXiButton::setColor(ColorSlot slot, int32_t bgr)
{
    // Editing any one slot marks the scheme custom and leaves every other slot as it was.
    colors_[slot] = bgr;
    scheme_ = csCustom;
    update();
}

void TXiButton::applyScheme(TColorScheme scheme)
{
    for (const SchemeDef& d : kSchemes) {
        if (d.scheme != scheme)
            continue;
        // Set k starts at k * 6, the base paintEvent reads from. The values are reordered so that
        // border lands at offset 2, light at 3 and dark at 4.
        const Look* looks[] = {&d.normal, &d.hot, &d.down, &d.disabled};
        for (int k = 0; k < 4; ++k) {
            const Look& l = *looks[k];
            const int base = k * 6;
            const int32_t values[6] = {l.face, l.grad, l.border, l.light, l.dark, l.text};
            for (int j = 0; j < 6; ++j)
                if (values[j] >= 0)
                    colors_[base + j] = values[j];
        }
        // Every scheme replaces the focus colour and the gradient flag.
        colors_[FocusRect] = d.focus;
        gradient_ = d.gradient;
        return;
    }
}

void TXiButton::setColorScheme(TColorScheme scheme)
{
    scheme_ = scheme;
    applyScheme(scheme);
    update();
}

void TXiButton::setstyl(uint8_t styl)
{
    // Style numbers without a case (3, 5, or above 7) fall through to csNeoDesert.
    switch (styl) {
    case 0: setColorScheme(csNeoSilver); break;
    case 1: setColorScheme(csNeoSilver2); break;
    case 2: setColorScheme(csNeoSky); break;
    case 4: setColorScheme(csNeoSun); break;
    case 6: setColorScheme(csNeoGrass); break;
    case 7: setColorScheme(csNeoRed); break;
    default: setColorScheme(csNeoDesert); break;
    }
}

QStringList TXiButton::GetColorScheme() const
{
    // Yields 25 lines such as "OverColorFace:= clWhite;". Each ColorSlot name's value serves as
    // the offset within a set, so the slots are listed in this names order.
    static const char* const names[] = {"Face", "Grad", "Light", "Dark", "Border", "Text"};
    static const ColorSlot order[] = {Face, Grad, Light, Dark, Border, Text};
    static const char* const prefixes[] = {"", "Over", "Down", "Disabled"};
    QStringList out;
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 6; ++j)
            out << QStringLiteral("%1Color%2:= %3;")
                       .arg(QLatin1String(prefixes[k]), QLatin1String(names[j]),
                            colorName(colors_[k * 6 + order[j]]));
    out << QStringLiteral("ColorFocusRect:= %1;").arg(colorName(colors_[FocusRect]));
    return out;
}

void TXiButton::setCtl3D(bool on) { ctl3D_ = on; update(); }
void TXiButton::setLayout(TXiLayout layout) { layout_ = layout; update(); }
void TXiButton::setGlyph(const QPixmap& glyph)
{
    // The copy gives the button its own pixmap with its own cacheKey for maskedGlyph. Clearing
    // glyphFromList_ stops image-list changes from replacing this glyph.
    glyph_ = glyph.copy();
    glyphFromList_ = false;
    update();
    updateGeometry();
}
void TXiButton::setTransparentGlyph(bool on) { transparentGlyph_ = on; update(); }
void TXiButton::setGradient(bool on) { gradient_ = on; update(); }
void TXiButton::setSpacing(int pixels) { spacing_ = pixels; update(); }
void TXiButton::setdrrect(bool on) { drrect_ = on; update(); }
void TXiButton::setPopUpGo(bool on) { popUpGo_ = on; update(); }

void TXiButton::setImages(TImageList* images)
{
    // Re-setting the same list returns early, so its signals are never connected twice.
    if (images_ == images)
        return;
    // Removes every connection from the old list to this button.
    if (images_)
        disconnect(images_, nullptr, this, nullptr);
    images_ = images;
    glyphFromList_ = false;
    if (images) {
        connect(images, &TImageList::changed, this, &TXiButton::imagesChanged);
        connect(images, &QObject::destroyed, this, [this] { update(); });
    }
    update();
}

void TXiButton::setImageIndex(int index)
{
    imageIndex_ = index;
    // The index is stored even when it is out of range or no list is set; the glyph is replaced
    // only for a valid index. updateGeometry is needed because sizeHint depends on the glyph's
    // size.
    if (images_ && index >= 0 && index < images_->count()) {
        glyph_ = images_->image(index).copy();
        glyphFromList_ = true;
        updateGeometry();
    }
    update();
}

void TXiButton::imagesChanged()
{
    // Refreshes only a glyph that came from the list, so a glyph set through setGlyph survives
    // list changes.
    if (glyphFromList_ && images_ && imageIndex_ >= 0 && imageIndex_ < images_->count()) {
        glyph_ = images_->image(imageIndex_).copy();
        updateGeometry();
    }
    update();
}

TXiBtnState TXiButton::btnState() const
{
    // Down takes precedence over hot; the disabled state is handled by paintEvent.
    if (isDown())
        return bsDown;
    return hot_ ? bsHot : bsNormal;
}

bool TXiButton::dialogKey(int key, Qt::KeyboardModifiers modifiers)
{
    // A disabled or hidden button declines, so WindowKeys moves on to the next button.
    if (!isEnabled() || !isVisible())
        return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool plain = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // A cancel button takes Escape, and takes Enter only while focused, in both cases without
    // Shift, Ctrl or Alt. A default button takes Enter with any modifiers.
    if (plain && ((enter && cancel_ && hasFocus()) || (key == Qt::Key_Escape && cancel_))) {
        click();
        return true;
    }
    if (enter && default_) {
        click();
        return true;
    }
    return false;
}

void TXiButton::applyModalResult()
{
    // A click clears the hot look even when no modal result follows.
    hot_ = false;
    update();
    if (modalResult_ == 0)
        return;
    auto* dialog = qobject_cast<QDialog*>(window());
    if (!dialog)
        return;
    // The result is set now so that the click handlers can read it or change it.
    dialog->setResult(modalResult_);
    // Closed once the click handlers have run, unless one of them took the result back.
    QPointer<QDialog> d(dialog);
    const int wanted = modalResult_;
    // The call is queued, so it runs after the clicked handlers. The dialog closes only if it
    // still exists, is still visible and still holds this result; a handler that resets the result
    // to 0 keeps it open.
    QMetaObject::invokeMethod(
        dialog, [d, wanted] {
            if (d && d->isVisible() && d->result() == wanted)
                d->done(wanted);
        },
        Qt::QueuedConnection);
}

void TXiButton::watchWindowKeys()
{
    QWidget* w = window();
    // A parentless button is its own window and gets no filter. The name lookup among the window's
    // direct children prevents a second filter.
    if (w && w != this && !w->findChild<QObject*>(QStringLiteral("xiButtonWindowKeys"), Qt::FindDirectChildrenOnly))
        new WindowKeys(w);
}

int TXiButton::captionWidth() const
{
    const QString shown = text();
    // The measured width is cached per text and font. Every '&' is removed before measuring, so
    // "&Save" measures "Save".
    if (measuredWidth_ < 0 || shown != measuredText_ || font() != measuredFont_) {
        measuredText_ = shown;
        measuredFont_ = font();
        measuredWidth_ = QFontMetrics(measuredFont_).horizontalAdvance(QString(shown).remove(QLatin1Char('&')));
    }
    return measuredWidth_;
}

QSize TXiButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const bool noCaption = QString(text()).remove(QLatin1Char('&')).isEmpty();
    // The caption's width plus 16 and the font height plus 8. For example, caption 40, a 16-pixel
    // glyph on the left and spacing 4 give 40 + 16 + 16 + 4 = 76 wide.
    int w = captionWidth() + 16;
    int h = fm.height() + 8;
    if (!glyph_.isNull()) {
        const bool side = layout_ == blGlyphLeft || layout_ == blGlyphRight;
        const int gap = noCaption ? 0 : spacing_;
        if (side) {
            w += glyph_.width() + gap;
            h = std::max(h, glyph_.height() + 8);
        } else {
            h += glyph_.height() + gap;
            w = std::max(w, glyph_.width() + 16);
        }
    }
    // Whatever the content, the hint is never smaller than 75 by 25.
    return {std::max(w, 75), std::max(h, 25)};
}

void TXiButton::paintEvent(QPaintEvent*)
{
    const int W = width();
    const int H = height();
    int set = 0;
    // The disabled state is tested first, so a disabled button never shows the down or hot
    // colours. The normal set uses base 0.
    if (!isEnabled())
        set = DisabledFace;
    else if (btnState() == bsDown)
        set = DownFace;
    else if (btnState() == bsHot)
        set = OverFace;
    const QColor face = richtext::fromBgr(colors_[set + 0]);
    const QColor grad = richtext::fromBgr(colors_[set + 1]);
    const QColor border = richtext::fromBgr(colors_[set + 2]);
    const QColor light = richtext::fromBgr(colors_[set + 3]);
    const QColor dark = richtext::fromBgr(colors_[set + 4]);
    const QColor textColor = richtext::fromBgr(colors_[set + 5]);
    // Glyph and caption shift by one pixel only while the button is enabled and down.
    const bool pressed = isEnabled() && btnState() == bsDown;

    QPainter p(this);
    if (W > 0 && H > 0)
        p.drawImage(0, 0, faceImage(W, H, gradient_, face, grad));

    p.setFont(font());
    const QFontMetrics fm(font());
    QString shown = text();
    const int tw = captionWidth();
    const int th = shown.isEmpty() ? 0 : fm.height();
    const int shift = pressed ? 1 : 0;

    QRect textRect(0, 0, W, H);
    if (!glyph_.isNull()) {
        const int gw = glyph_.width();
        const int gh = glyph_.height();
        // With no caption, the spacing is dropped.
        const int gap = shown.isEmpty() ? 0 : spacing_;
        QPoint gpos;
        switch (layout_) {
        case blGlyphLeft:
        case blGlyphRight: {
            // Centres the glyph, gap and caption block: W 75, gw 16, gap 4 and tw 40 give x0 = 7,
            // the glyph at 7 and the text at 27.
            const int x0 = (W - (gw + gap + tw)) / 2;
            const int gx = layout_ == blGlyphLeft ? x0 : x0 + tw + gap;
            const int tx = layout_ == blGlyphLeft ? x0 + gw + gap : x0;
            gpos = QPoint(gx, (H - gh) / 2);
            textRect = QRect(tx, 0, tw, H);
            break;
        }
        case blGlyphTop:
        case blGlyphBottom: {
            // Centres the block vertically; th is 0 without a caption, so a glyph alone sits in
            // the middle.
            const int y0 = (H - (gh + gap + th)) / 2;
            const int gy = layout_ == blGlyphTop ? y0 : y0 + th + gap;
            const int ty = layout_ == blGlyphTop ? y0 + gh + gap : y0;
            gpos = QPoint((W - gw) / 2, gy);
            textRect = QRect(0, ty, W, th);
            break;
        }
        }
        p.drawPixmap(gpos + QPoint(shift, shift), transparentGlyph_ ? maskedGlyph(glyph_) : glyph_);
    }

    if (!shown.isEmpty()) {
        p.setPen(textColor);
        // TextShowMnemonic draws a caption's '&' as an underline under the next letter.
        p.drawText(textRect.translated(shift, shift), Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                   shown);
    }

    // The one-pixel border, edge by edge.
    p.fillRect(0, 0, W, 1, border);
    p.fillRect(0, H - 1, W, 1, border);
    p.fillRect(0, 0, 1, H, border);
    p.fillRect(W - 1, 0, 1, H, border);
    // Inside the border, the light colour goes on the top and left edges, and the dark colour on
    // the right and bottom.
    if (ctl3D_) {
        p.setPen(light);
        p.drawLine(1, 1, W - 2, 1);
        p.drawLine(1, 1, 1, H - 2);
        p.setPen(dark);
        p.drawLine(W - 2, 1, W - 2, H - 2);
        p.drawLine(1, H - 2, W - 2, H - 2);
    }
    if (focused_ && drrect_) {
        p.setPen(richtext::fromBgr(colors_[FocusRect]));
        // The focus rectangle is inset 3 pixels; with a one-pixel pen it spans pixels 3 through W
        // - 4.
        p.drawRect(3, 3, W - 7, H - 7);
    }
}

bool TXiButton::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Shortcut:
        // The caption's accelerator clicks at once.
        if (isEnabled())
            click();
        e->accept();
        return true;
    // Either event may mean a new window, so the key filter is checked again for it.
    case QEvent::ParentChange:
    case QEvent::Show:
        watchWindowKeys();
        break;
    default:
        break;
    }
    return QAbstractButton::event(e);
}

void TXiButton::enterEvent(QEnterEvent* e)
{
    // The hot look appears only with hot tracking on, but leaveEvent always clears it.
    if (hotTrack_) {
        hot_ = true;
        update();
    }
    QAbstractButton::enterEvent(e);
}

void TXiButton::leaveEvent(QEvent* e)
{
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void TXiButton::mousePressEvent(QMouseEvent* e)
{
    // The popup menu blocks inside exec. Because the press never reaches the base class, the
    // button is never pressed down and no clicked signal follows.
    if (e->button() == Qt::LeftButton && popUpGo_ && popupMenu_) {
        Tmysystem::AutoHotKeys(popupMenu_);
        popupMenu_->exec(QCursor::pos());
        // The menu took the press: no pressed look is left behind and no click follows.
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        // Hot is recomputed from where the cursor is now, because the menu held the mouse while it
        // was open.
        hot_ = hotTrack_ && underMouse();
        update();
        e->accept();
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void TXiButton::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class goes first, so a click (and applyModalResult clearing hot) happens before hot
    // is set from the release position.
    QAbstractButton::mouseReleaseEvent(e);
    hot_ = hotTrack_ && rect().contains(e->position().toPoint());
    update();
}

void TXiButton::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // A cancel button clicks on Enter itself; auto-repeat is ignored, so holding Enter gives one
    // click.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cancel_ && !e->isAutoRepeat()) {
        click();
        e->accept();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void TXiButton::focusInEvent(QFocusEvent* e)
{
    focused_ = true;
    update();
    QAbstractButton::focusInEvent(e);
}

void TXiButton::focusOutEvent(QFocusEvent* e)
{
    focused_ = false;
    // Losing focus also drops the hot look.
    hot_ = false;
    update();
    QAbstractButton::focusOutEvent(e);
}

void TXiButton::contextMenuEvent(QContextMenuEvent* e)
{
    // Right-click shows the menu at the event's position, whether or not popUpGo_ is set.
    if (popupMenu_) {
        Tmysystem::AutoHotKeys(popupMenu_);
        popupMenu_->exec(e->globalPos());
        e->accept();
        return;
    }
    QAbstractButton::contextMenuEvent(e);
}

void TXiButton::changeEvent(QEvent* e)
{
    // A font change also makes captionWidth measure again, since measuredFont_ no longer matches.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
    QAbstractButton::changeEvent(e);
}
