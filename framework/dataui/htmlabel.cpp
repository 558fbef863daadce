/*
 * Keeps the given mini-HTML and the icon list, and converts again whenever either changes; empty
 * markup clears the label.
 */
#include "framework/dataui/htmlabel.h"

THTMLabel::THTMLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
}

void THTMLabel::setHTMLText(const QString& markup)
{
    html_ = markup;
    setText(markup.isEmpty() ? QString() : richtext::toQt(markup, icons_));
}

void THTMLabel::setIcons(const richtext::IconList& icons)
{
    icons_ = icons;
    if (!html_.isEmpty())
        setText(richtext::toQt(html_, icons_));
}
