#pragma once
// The mini-HTML of the system's labels, grid cells and messages, translated to
// Qt rich text. The parser is lenient: tag and attribute names in any letter
// case, values quoted or bare, unknown tags dropped (their text kept), a "<"
// or "&" that starts no tag or entity shown as itself.
//
// Understood: <b> <i> <u> <br> <hr> <a href> <font color size> <img> <ind>
// and the entities. <blink> is shown as plain text.
// - Colours: names clBlack … clWhite (any case), $00BBGGRR, #RRGGBB.
// - <font size="n">: n points.
// - <img src="idx:n">, <img "idx:n">, <IMG isrc="idx:n">, with align:
//   entry n of the icon list that the caller passes; other sources show nothing.
// - <ind x="n">, <ind="n">, <ind ="n">, <ind "n">: the text goes on at n pixels
//   from the start of the line.
// The result is meant for Qt::RichText (set the label's text format).
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <optional>

namespace richtext {

// The pictures an "idx:n" source refers to: the image list of the window or
// grid that shows the text.
using IconList = QList<QPixmap>;

// Mini-HTML to Qt rich text.
QString toQt(const QString& markup, const IconList& icons = {});

// Data from the database or the user, made safe to put into mini-HTML.
QString escape(const QString& text);

// "imgx0" … "imgx9" (any letter case) to <img "idx:0"> … <img "idx:9">.
QString iconMarkersToTags(const QString& text);

// A colour value of the mini-HTML (clXxx, $00BBGGRR, #RRGGBB); nothing when unknown.
std::optional<QColor> parseColor(const QString& value);

// A colour value $00BBGGRR as a QColor.
QColor fromBgr(quint32 bgr);

// The name of a colour value ("clBlue"), or its "$00BBGGRR" text when it has none.
QString colorName(quint32 bgr);

} // namespace richtext
