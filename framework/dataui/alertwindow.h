#pragma once
// TAlertWindow: a small notice window that collects messages (mini-HTML with
// a picture of its image list) and shows one at a time at the bottom right of
// the screen, without taking the focus, with the buttons "Poprzedni",
// "Następny", "usuń" (drops the message shown) and "zamknij" (hides the window)
// and the position text " %d of %d". A message added becomes the one shown;
// the window hides when its last message is dropped.
#include "platform/richtext/richtext.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class THTMLabel;
class TXiButton;

class TAlertWindow : public QWidget {
    Q_OBJECT
public:
    struct Message {
        QString html;
        int image = -1;
    };

    explicit TAlertWindow(QWidget* parent = nullptr);

    void setImages(const richtext::IconList& images);
    const richtext::IconList& images() const { return images_; }

    void addMessage(const QString& html, int image);
    const QList<Message>& messages() const { return messages_; }
    int current() const { return current_; }   // -1 when there is none
    void showMessage(int index);
    void next();
    void previous();
    void deleteCurrent();
    // Shown at the bottom right of the available screen area.
    void showAlert();

    QString positionText() const;

    TXiButton* previousButton() const { return buttons_[0]; }
    TXiButton* nextButton() const { return buttons_[1]; }
    TXiButton* deleteButton() const { return buttons_[2]; }
    TXiButton* closeButton() const { return buttons_[3]; }
    THTMLabel* textLabel() const { return text_; }
    QLabel* pictureLabel() const { return picture_; }
    QLabel* positionLabel() const { return position_; }

private:
    void refresh();

    richtext::IconList images_;
    QList<Message> messages_;
    int current_ = -1;
    QLabel* picture_ = nullptr;
    THTMLabel* text_ = nullptr;
    QLabel* position_ = nullptr;
    TXiButton* buttons_[4] = {};
};
