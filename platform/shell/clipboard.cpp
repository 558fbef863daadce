/*
 * Thin wrappers over QGuiApplication::clipboard() for plain text, HTML with a plain-text fallback,
 * and images.
 */
#include "platform/shell/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace shell {

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void setClipboardHtml(const QString& html, const QString& text)
{
    // The clipboard takes ownership of this QMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

QImage clipboardImage()
{
    return QGuiApplication::clipboard()->image();
}

void setClipboardImage(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
}

} // namespace shell
