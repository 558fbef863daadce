/*
 * Implements the alert window's message list and its view. messages_ holds the notices and
 * current_ indexes the one shown, or -1 when the list is empty. Every change to the list, the
 * index or the image list ends in refresh(), which redraws the text, picture, position text and
 * button states from those fields alone. The four bar buttons are built from one table in the
 * order previous, next, delete, close. buttons_ keeps that order for the connections and the
 * accessors.
 */
#include "framework/dataui/alertwindow.h"

#include "framework/dataui/htmlabel.h"
#include "framework/dataui/silverbutton.h"
#include "framework/dataui/xibutton.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TAlertWindow::TAlertWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AdvAlertWindow2"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xE6));
    setPalette(pal);
    resize(320, 110);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* body = new QHBoxLayout;
    picture_ = new QLabel(frame);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture_->setFixedWidth(36);
    text_ = new THTMLabel(frame);
    text_->setObjectName(QStringLiteral("text"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->addWidget(picture_);
    body->addWidget(text_, 1);

    auto* bar = new QHBoxLayout;
    position_ = new QLabel(frame);
    position_->setObjectName(QStringLiteral("position"));
    bar->addWidget(position_, 1);
    struct ButtonDef {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
    };
    // The index of each entry here is the index used in buttons_ by the connections, refresh() and
    // the accessors, so reordering must change them all.
    const ButtonDef defs[4] = {
        {"previous", "Poprzedni", QStyle::SP_ArrowLeft},
        {"next", "Następny", QStyle::SP_ArrowRight},
        {"delete", "usuń", QStyle::SP_TrashIcon},
        {"close", "zamknij", QStyle::SP_TitleBarCloseButton},
    };
    for (int i = 0; i < 4; ++i) {
        auto* b = NewSilverButton(frame, QLatin1String(defs[i].name), QString(), QString::fromUtf8(defs[i].hint));
        b->setGlyph(style()->standardIcon(defs[i].icon).pixmap(12, 12));
        b->setFixedSize(22, 20);
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        buttons_[i] = b;
    }
    connect(buttons_[0], &QAbstractButton::clicked, this, &TAlertWindow::previous);
    connect(buttons_[1], &QAbstractButton::clicked, this, &TAlertWindow::next);
    connect(buttons_[2], &QAbstractButton::clicked, this, &TAlertWindow::deleteCurrent);
    connect(buttons_[3], &QAbstractButton::clicked, this, &QWidget::hide);

    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(body, 1);
    inner->addLayout(bar);
    // Run once with no messages, so the labels start empty and previous, next and delete start
    // disabled.
    refresh();
}

void TAlertWindow::setImages(const richtext::IconList& images)
{
    images_ = images;
    // The label gets the same list so markers in message HTML resolve to these pictures. refresh()
    // then updates the side picture of the current message.
    text_->setIcons(images);
    refresh();
}

void TAlertWindow::addMessage(const QString& html, int image)
{
    messages_.append({html, image});
    // The newest message becomes current, e.g. adding a third makes current_ 2 and the position "
    // 3 of 3".
    current_ = int(messages_.size()) - 1;
    refresh();
}

void TAlertWindow::showMessage(int index)
{
    // Out-of-range indexes are ignored, so next() on the last message and previous() on the first
    // change nothing.
    if (index < 0 || index >= messages_.size())
        return;
    current_ = index;
    refresh();
}

void TAlertWindow::next() { showMessage(current_ + 1); }

void TAlertWindow::previous() { showMessage(current_ - 1); }

void TAlertWindow::deleteCurrent()
{
    // With an empty list there is nothing to delete.
    if (current_ < 0)
        return;
    messages_.removeAt(current_);
    // Deleting the last entry steps back one, e.g. deleting index 2 of 3 leaves 2 messages with
    // current_ 1. Deleting the only message leaves current_ at -1.
    if (current_ >= messages_.size())
        current_ = int(messages_.size()) - 1;
    refresh();
    // The window is hidden after refresh(), so the view is already cleared when it is shown again.
    if (messages_.isEmpty())
        hide();
}

void TAlertWindow::showAlert()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Keeps an 8-pixel margin from the right and bottom of the area not taken by task bars.
        // Without a primary screen the position is left unchanged.
        move(area.right() - width() - 8, area.bottom() - height() - 8);
    }
    show();
    raise();
}

QString TAlertWindow::positionText() const
{
    // Gives a 1-based position, e.g. current_ 0 with 4 messages gives " 1 of 4".
    return QString::asprintf(" %d of %d", current_ + 1, int(messages_.size()));
}

void TAlertWindow::refresh()
{
    const bool any = current_ >= 0;
    // With no current message an empty Message is used; its image of -1 shows no picture.
    const Message m = any ? messages_.at(current_) : Message{};
    text_->setHTMLText(m.html);
    // An image index outside the list clears the picture instead of reading past the end.
    const bool hasPicture = m.image >= 0 && m.image < images_.size();
    picture_->setPixmap(hasPicture ? images_.at(m.image) : QPixmap());
    position_->setText(any ? positionText() : QString());
    // Previous needs an earlier message, next a later one and delete any message; refresh() never
    // disables close.
    buttons_[0]->setEnabled(current_ > 0);
    buttons_[1]->setEnabled(any && current_ + 1 < messages_.size());
    buttons_[2]->setEnabled(any);
}
