/*
 * Holds the pictures by index and emits changed() after each edit that alters them; replace()
 * ignores indexes outside the list, and clear() stays silent when the list is already empty.
 */
#include "framework/dataui/imagelist.h"

#include <utility>

TImageList::TImageList(QObject* parent) : QObject(parent) {}

TImageList::TImageList(richtext::IconList icons, QObject* parent) : QObject(parent), icons_(std::move(icons)) {}

QPixmap TImageList::image(int index) const
{
    // Any index outside the list, negative ones included, gives a null QPixmap.
    return index >= 0 && index < count() ? icons_.at(index) : QPixmap();
}

void TImageList::setIcons(const richtext::IconList& icons)
{
    icons_ = icons;
    emit changed();
}

void TImageList::add(const QPixmap& image)
{
    icons_.append(image);
    emit changed();
}

void TImageList::replace(int index, const QPixmap& image)
{
    if (index < 0 || index >= count())
        return;
    icons_[index] = image;
    emit changed();
}

void TImageList::clear()
{
    if (icons_.isEmpty())
        return;
    icons_.clear();
    emit changed();
}
