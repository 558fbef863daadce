#pragma once
// The system clipboard's text.
#include <QString>

namespace shell {

QString clipboardText();
void setClipboardText(const QString& text);

} // namespace shell
