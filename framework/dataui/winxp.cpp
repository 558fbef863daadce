#include "framework/dataui/winxp.h"

#include <QWidget>

#include <stdexcept>

TWinXP::TWinXP(QWidget* owner) : QObject(checkedOwner(owner)) {}

// Checked before the component becomes the owner's child, so it never counts itself.
QObject* TWinXP::checkedOwner(QWidget* owner)
{
    if (!owner || !owner->isWindow())
        throw std::runtime_error("Control parent must be a form!");
    if (!owner->findChildren<TWinXP*>(Qt::FindDirectChildrenOnly).isEmpty())
        throw std::runtime_error("Only one instance of TWinXP allowed on form");
    return owner;
}
