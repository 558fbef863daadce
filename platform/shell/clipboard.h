#pragma once
// The system clipboard's text, HTML and picture.
#include <QImage>
#include <QString>

namespace shell {

QString clipboardText();
void setClipboardText(const QString& text);
// HTML (text/html) with its plain-text form beside it.
void setClipboardHtml(const QString& html, const QString& text);
// The picture the clipboard holds; a null image when it holds none.
QImage clipboardImage();
void setClipboardImage(const QImage& image);

} // namespace shell
