/*
 * A web-address label: the constructor styles it as a link and takes its caption and address from
 * the deployment settings. A left click released over it opens that address and emits clicked.
 */
#include "app/shell/vlabelwebs.h"

#include "framework/core/lnconfig.h"
#include "framework/util/vsys.h"

#include <QMouseEvent>

TVLabelWeb::TVLabelWeb(QWidget* parent) : QLabel(parent)
{
    QFont f(QStringLiteral("Arial"), 10);
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    flink = MakerWebAddress();
    setText(flink);
}

QString TVLabelWeb::MakerWebAddress()
{
    return TLNConfig::DeploySetting(QStringLiteral("about"), QStringLiteral("www"));
}

void TVLabelWeb::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing outside the label, for example after dragging off it, opens nothing. The base
    // handler runs either way.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        Vsys->mySystem.odpalwww(flink);
        emit clicked();
    }
    QLabel::mouseReleaseEvent(e);
}
