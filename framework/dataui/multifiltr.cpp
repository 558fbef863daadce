/*
 * Builds the filter bar's caption button, clear button, frame and label, hands the two button
 * clicks to the OnB1Click and OnB2Click callbacks, and switches the bar between its empty and set
 * states. setState and reset_filtr change the label text, idd, frame fill and clear button's
 * scheme together. filtr_on and filtr_txt read only the label text. layoutParts places everything
 * from the caption button's current width, so it runs after any change to the caption, the width
 * or the bar's size.
 */
#include "framework/dataui/multifiltr.h"

#include "framework/dataui/htmlabel.h"
#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QPalette>

namespace {

constexpr int kHeight = 20;

void setUpButton(TXiButton* b, const QString& caption, int left, int width)
{
    b->setGeometry(left, 0, width, kHeight);
    b->setText(caption);
    b->setColorScheme(csNeoDesert);
    b->setFocusPolicy(Qt::NoFocus);
}

} // namespace

TMultiFiltr::TMultiFiltr(QWidget* parent)
    : QFrame(parent), Fbutton1(new TXiButton(this)), Fbutton2(new TXiButton(this)), fshape(new QFrame(this)),
      flabel1(new THTMLabel(this))
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(kHeight);
    resize(200, kHeight);
    // These first positions are overridden by layoutParts at the end of the constructor, which
    // puts the clear button at the caption button's right edge (75) rather than at 76.
    setUpButton(Fbutton1, QStringLiteral("....."), 1, 75);
    setUpButton(Fbutton2, QStringLiteral("X"), 76, 17);
    Fbutton2->setToolTip(QStringLiteral("Usuń filtr"));
    fshape->setObjectName(QStringLiteral("fshape"));
    fshape->setFrameStyle(QFrame::Box | QFrame::Plain);
    fshape->setAutoFillBackground(true);
    fshape->setGeometry(93, 0, 108, kHeight);
    setFrameFill(ColorOff);
    flabel1->setObjectName(QStringLiteral("flabel1"));
    flabel1->move(95, 3);
    flabel1->raise();

    connect(Fbutton1, &QAbstractButton::clicked, this, [this] {
        if (OnB1Click)
            OnB1Click(this);
    });
    connect(Fbutton2, &QAbstractButton::clicked, this, [this] {
        // The reset runs first, so OnB2Click already sees idd 0 and filtr_on false.
        reset_filtr();
        if (OnB2Click)
            OnB2Click(this);
    });
    layoutParts();
}

void TMultiFiltr::setFCaption(const QString& caption)
{
    ffcaption = caption;
    Fbutton1->setText(caption);
    layoutParts();
}

void TMultiFiltr::setFWidth(int width)
{
    fb1width = width;
    // layoutParts reads Fbutton1->width(), so the resize must come before it; setFCaption changes
    // only the text and leaves the width as it was.
    Fbutton1->resize(width, kHeight);
    layoutParts();
}

void TMultiFiltr::set_filtr(const QString& s, int fidd)
{
    // This is the only empty test; setState itself accepts an empty text, so ustaw_filtr can set
    // an empty filter.
    if (s.isEmpty() && fidd == 0)
        return;
    setState(s, fidd);
}

void TMultiFiltr::reset_filtr()
{
    flabel1->setHTMLText(QString());
    flabel1->adjustSize();
    idd = 0;
    setFrameFill(ColorOff);
    Fbutton2->setColorScheme(csNeoDesert);
}

// A filter set with an empty text but a nonzero idd counts as off here, because only the text is
// tested.
bool TMultiFiltr::filtr_on() const { return !flabel1->HTMLText().isEmpty(); }

QString TMultiFiltr::filtr_txt() const { return flabel1->HTMLText(); }

void TMultiFiltr::ustaw_filtr(uint8_t mode, const QString& s, int sidd)
{
    if (mode != 1 && mode != 2)
        return;
    setState(s, sidd);
    if (mode == 2) {
        // In this file only SetEnable enables the buttons again.
        Fbutton1->setEnabled(false);
        Fbutton2->setEnabled(false);
    }
}

void TMultiFiltr::SetEnable()
{
    Fbutton1->setEnabled(isEnabled());
    Fbutton2->setEnabled(isEnabled());
}

void TMultiFiltr::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    layoutParts();
}

void TMultiFiltr::setState(const QString& s, int fidd)
{
    flabel1->setHTMLText(s);
    flabel1->adjustSize();
    idd = fidd;
    setFrameFill(ColorOn);
    Fbutton2->setColorScheme(csNeoRose);
}

void TMultiFiltr::setFrameFill(int32_t bgr)
{
    QPalette p = fshape->palette();
    // The fill is given in the $00BBGGRR order of ColorOff and ColorOn, and richtext::fromBgr
    // turns it into a QColor.
    p.setColor(QPalette::Window, richtext::fromBgr(quint32(bgr)));
    p.setColor(QPalette::WindowText, Qt::black);
    fshape->setPalette(p);
}

void TMultiFiltr::layoutParts()
{
    const int b1 = Fbutton1->width();
    Fbutton2->move(b1, 0);
    // For example, a 200-wide bar with a 75-wide caption button puts the clear button at 75, the
    // frame at 91 and 108 wide, and the label at 94.
    fshape->setGeometry(b1 + 16, 0, width() - b1 - 17, kHeight);
    flabel1->move(fshape->x() + 3, 3);
    update();
}
