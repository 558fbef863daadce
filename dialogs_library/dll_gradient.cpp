/*
 * A child widget paints a two-colour linear gradient behind its parent's other children. An event
 * filter on the parent follows its resize and show events to keep the widget 2 pixels inside and
 * lowered.
 */
#include "dialogs_library/dll_gradient.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

TDllGradient::TDllGradient(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent) {
        parent->installEventFilter(this);
        follow();
    }
}

void TDllGradient::setColors(const QColor& from, const QColor& to, Style style)
{
    from_ = from;
    to_ = to;
    style_ = style;
    update();
}

void TDllGradient::follow()
{
    if (auto* p = parentWidget()) {
        setGeometry(p->rect().adjusted(2, 2, -2, -2));
        // Lowered on each follow so it stays at the bottom of the stacking order.
        lower();
    }
}

bool TDllGradient::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == parentWidget() && (ev->type() == QEvent::Resize || ev->type() == QEvent::Show))
        follow();
    // Returning false lets the parent still handle every event.
    return false;
}

void TDllGradient::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = rect();
    QLinearGradient g;
    switch (style_) {
    case gsTopLeft:
        g = QLinearGradient(r.topLeft(), r.bottomRight());
        break;
    case gsHorizontal1:
        g = QLinearGradient(r.topLeft(), r.topRight());
        break;
    case gsVertical1:
        g = QLinearGradient(r.topLeft(), r.bottomLeft());
        break;
    case gsVertical2:
        g = QLinearGradient(r.topLeft(), r.bottomLeft());
        // Colour from at both ends (0 and 1) and colour to at the middle (0.5).
        g.setColorAt(0.5, to_);
        g.setColorAt(1.0, from_);
        break;
    }
    g.setColorAt(0.0, from_);
    if (style_ != gsVertical2)
        g.setColorAt(1.0, to_);
    p.fillRect(r, g);
}
