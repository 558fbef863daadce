#include "framework/dataui/officestatusbar.h"

#include <QLabel>

namespace {

const char* const kMarkup = "markup";

QLabel* newLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    return l;
}

} // namespace

TOfficeStatusBar::TOfficeStatusBar(QWidget* parent) : QStatusBar(parent)
{
    simple_ = newLabel(this, QStringLiteral("simple"));
    simple_->setProperty(kMarkup, QString());
    addWidget(simple_, 1);
    simple_->hide();
}

TOfficeStatusBar::~TOfficeStatusBar() = default;

void TOfficeStatusBar::setImages(const richtext::IconList& icons)
{
    icons_ = icons;
    for (const Panel& p : panels_)
        render(p);
    setSimpleText(simpleText());
}

void TOfficeStatusBar::clearPanels()
{
    for (const Panel& p : panels_) {
        removeWidget(p.label);
        delete p.label;
    }
    panels_.clear();
}

int TOfficeStatusBar::addPanel(TStatusPanelStyle style, bool dark, int width)
{
    const int index = int(panels_.size());
    QLabel* l = newLabel(this, QStringLiteral("panel%1").arg(index));
    // Empty, every panel is plain text: no document is laid out for nothing.
    l->setTextFormat(Qt::PlainText);
    if (style == psImage)
        l->setAlignment(Qt::AlignCenter);
    else
        l->setProperty(kMarkup, QString());
    l->setProperty("dark", dark);
    if (dark)
        l->setStyleSheet(QStringLiteral("QLabel { background: #5B6B84; color: white; }"));
    if (width > 0)
        l->setFixedWidth(width);
    addWidget(l);
    panels_.append({l, style, -1});
    l->setVisible(!simpleMode_);
    return index;
}

QLabel* TOfficeStatusBar::statusPanel(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_[index].label : nullptr;
}

TStatusPanelStyle TOfficeStatusBar::panelStyle(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_[index].style : psText;
}

void TOfficeStatusBar::setPanelText(int index, const QString& text)
{
    if (index < 0 || index >= panels_.size() || panels_[index].style == psImage)
        return;
    panels_[index].label->setProperty(kMarkup, text);
    render(panels_[index]);
}

QString TOfficeStatusBar::panelText(int index) const
{
    const QLabel* l = statusPanel(index);
    return l ? l->property(kMarkup).toString() : QString();
}

void TOfficeStatusBar::setPanelImage(int index, int imageIndex)
{
    if (index < 0 || index >= panels_.size() || panels_[index].style != psImage)
        return;
    panels_[index].image = imageIndex;
    render(panels_[index]);
}

int TOfficeStatusBar::panelImage(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_[index].image : -1;
}

void TOfficeStatusBar::render(const Panel& p)
{
    switch (p.style) {
    case psImage:
        if (p.image >= 0 && p.image < icons_.size())
            p.label->setPixmap(icons_[p.image]);
        else
            p.label->clear();
        break;
    case psHTML: {
        const QString html = richtext::toQt(p.label->property(kMarkup).toString(), icons_);
        p.label->setTextFormat(html.isEmpty() ? Qt::PlainText : Qt::RichText);
        p.label->setText(html);
        break;
    }
    case psText:
        p.label->setText(p.label->property(kMarkup).toString());
        break;
    }
}

void TOfficeStatusBar::setSimplePanel(bool on)
{
    simpleMode_ = on;
    simple_->setVisible(on);
    for (const Panel& p : panels_)
        p.label->setVisible(!on);
}

void TOfficeStatusBar::setSimpleText(const QString& markup)
{
    simple_->setProperty(kMarkup, markup);
    simple_->setText(richtext::toQt(markup, icons_));
}

QString TOfficeStatusBar::simpleText() const { return simple_->property(kMarkup).toString(); }
