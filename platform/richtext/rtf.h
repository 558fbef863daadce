#pragma once
// Rich Text Format over QTextDocument, for what a simple rich-text editor
// sets: font names, sizes, colours, bold, italic, underline, paragraph
// alignment, bullets, paragraphs and line breaks.
//
// Reading: bytes that do not start with "{\rtf" are plain text in the
// Windows-1250 code page. Characters come as themselves, as \'xx in the code
// page of \ansicpg (1250 unless 1252 is given) or as \uN with its \ucN
// fallback skipped. Groups that hold no text (font and colour tables,
// "{\*\...}" groups, style sheets, pictures, document information, …) are
// skipped; other unknown control words are ignored.
//
// Writing gives 7-bit RTF with \ansicpg1250: every paragraph ends with \par,
// a character of code page 1250 goes as \'xx, any other as \uN?.
#include <QByteArray>

class QTextDocument;

namespace richtext {

// Replaces the document's content with the text the bytes hold.
void readRtf(const QByteArray& bytes, QTextDocument& doc);
// The document as RTF.
QByteArray writeRtf(const QTextDocument& doc);

} // namespace richtext
