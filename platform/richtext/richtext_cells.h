#pragma once
// Mini-HTML to Qt rich text for a text document that draws the pictures
// itself: an "idx:n" source stays the source "idx:n" (n checked against the
// icon list, as toQt() does), and the document resolves it from the list.
// No picture is encoded, and none decoded, on the way.
#include "platform/richtext/richtext.h"

namespace richtext {

QString toQtIconIndexes(const QString& markup, const IconList& icons);

} // namespace richtext
