/*
 * Shows an information dialog built from mini-HTML text. The constructor wires OK, Anuluj and the
 * label's links so each sets result and closes the dialog. Build must be called before each
 * showing: it sets the text, sizes the window to fit the label, places the buttons, centres the
 * window on the primary screen and clears result.
 */
#include "framework/dataui/ainfoform.h"

#include "framework/dataui/xibutton.h"
#include "platform/richtext/richtext.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace {

// Pictures 0..9 of the window's image list.
richtext::IconList infoIcons()
{
    // The order fixes which picture a marker index selects, e.g. index 0 is the information icon
    // and index 3 the critical one.
    static const QStyle::StandardPixmap kinds[10] = {
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxCritical,    QStyle::SP_DialogApplyButton,  QStyle::SP_DialogCancelButton,
        QStyle::SP_ArrowRight,            QStyle::SP_FileIcon,           QStyle::SP_DirIcon,
        QStyle::SP_DialogHelpButton,
    };
    richtext::IconList icons;
    for (QStyle::StandardPixmap k : kinds)
        icons << QApplication::style()->standardIcon(k).pixmap(16, 16);
    return icons;
}

} // namespace

TLN_D_AINFO::TLN_D_AINFO(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TLN_D_AINFO"));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("HTMLabel1"));
    label_->setTextFormat(Qt::RichText);
    label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label_->move(10, 10);
    auto* ok = new TXiButton(this);
    ok->setText(QStringLiteral("OK"));
    auto* cancel = new TXiButton(this);
    cancel->setText(QStringLiteral("Anuluj"));
    ok_ = ok;
    cancel_ = cancel;
    connect(ok, &QAbstractButton::clicked, this, [this] {
        result = QStringLiteral("OK");
        accept();
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        result = QStringLiteral("ANULUJ");
        reject();
    });
    connect(label_, &QLabel::linkActivated, this, [this](const QString& anchor) {
        // A link's anchor, upper-cased, becomes the result and closes the dialog as accepted, e.g.
        // anchor "yes" gives "YES".
        result = anchor.toUpper();
        accept();
    });
}

void TLN_D_AINFO::Build(const QString& info, const QString& caption, bool useAnuluj)
{
    setWindowTitle(caption);
    label_->setText(richtext::toQt(richtext::iconMarkersToTags(info), infoIcons()));
    label_->adjustSize();

    // The window is at least 240×101. A label wider than 210 sets the width to label width + 30,
    // e.g. a 300-pixel label gives 330. A label taller than 41 sets the height to label height +
    // 60.
    int w = 240, h = 101;
    if (label_->width() > 210)
        w = label_->width() + 30;
    if (label_->height() > 41)
        h = label_->height() + 60;
    resize(w, h);

    // The buttons sit 44 pixels above the bottom edge.
    const int top = h - 44;
    // With Anuluj, OK ends 4 pixels left of centre and Anuluj starts 4 pixels right of it; without
    // Anuluj, OK alone is centred.
    ok_->move(w / 2 - (useAnuluj ? ok_->width() + 4 : ok_->width() / 2), top);
    cancel_->move(w / 2 + 4, top);
    cancel_->setVisible(useAnuluj);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->geometry().center());
        move(r.topLeft());
    }
    // Cleared last so a reused dialog does not carry over an earlier answer.
    result.clear();
}
