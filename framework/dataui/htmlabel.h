#pragma once
// THTMLabel: a label that shows mini-HTML (platform/richtext) and keeps the
// mini-HTML it was given as its text. "idx:n" pictures come from the label's
// icon list. Text from the database or the user must be escaped by whoever
// puts it into the markup.
#include "platform/richtext/richtext.h"

#include <QLabel>

class THTMLabel : public QLabel {
    Q_OBJECT
public:
    explicit THTMLabel(QWidget* parent = nullptr);

    const QString& HTMLText() const { return html_; }
    void setHTMLText(const QString& markup);

    const richtext::IconList& icons() const { return icons_; }
    void setIcons(const richtext::IconList& icons);

private:
    QString html_;
    richtext::IconList icons_;
};
