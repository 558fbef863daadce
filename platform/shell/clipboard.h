#pragma once
// The system clipboard's text and HTML.
#include <QString>

namespace shell {

QString clipboardText();
void setClipboardText(const QString& text);
// HTML (text/html) with its plain-text form beside it.
void setClipboardHtml(const QString& html, const QString& text);

} // namespace shell
