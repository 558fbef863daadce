/*
 * Runs a status bar of indexed panels plus one stretching "simple" label that takes their place in
 * simple mode. The unrendered text of each text or HTML panel, and of the simple label, is kept in
 * the label's "markup" property. render turns that text into the label's contents using the shared
 * icon list, so setImages renders everything again. Image panels keep an icon index instead of
 * text. PanelLabel draws HTML from one cached QTextDocument that it rebuilds only when the text,
 * font, style or contents rect changes.
 */
#include "framework/dataui/officestatusbar.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextFrame>

#include <cmath>
#include <memory>

namespace {

// The raw markup is kept apart from the shown text so that it can be rendered again when the icons
// change.
const char* const kMarkup = "markup";

// A panel's label. Its HTML is drawn as a rich-text QLabel draws it, with
// the same document settings, size and place, but the document is laid out
// once per text, font and width: a QLabel lays its document out again for
// each size it is asked. The QLabel itself holds the HTML as plain text and
// builds no document. Under a style sheet, or wrapping, the label is a
// rich-text QLabel as it stands.
class PanelLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setHtml(const QString& html)
    {
        html_ = true;
        doc_.reset();
        // The own drawing path is used only for non-empty HTML without wrapping or a style sheet;
        // every other case stays a QLabel.
        own_ = !html.isEmpty() && !wordWrap() && !style()->inherits("QStyleSheetStyle");
        // On the own path the HTML is stored as plain text, so QLabel builds no document, yet
        // text() still returns the HTML that document() parses.
        setTextFormat(own_ || html.isEmpty() ? Qt::PlainText : Qt::RichText);
        setText(html);
    }

    QSize sizeHint() const override
    {
        if (!own_)
            return QLabel::sizeHint();
        // document() fills natural_ as a side effect, so it must run before natural_ is read.
        if (!doc_)
            document();
        return natural_.expandedTo(minimumSize());
    }
    // Without wrapping a label's least size is its size.
    QSize minimumSizeHint() const override { return own_ ? sizeHint() : QLabel::minimumSizeHint(); }

protected:
    bool event(QEvent* e) override
    {
        const bool restyled = e->type() == QEvent::StyleChange;
        // Dropping the cache makes the next sizeHint or paint rebuild it with the new font and
        // measure again.
        if (restyled || e->type() == QEvent::FontChange || e->type() == QEvent::ContentsRectChange)
            doc_.reset();
        const bool done = QLabel::event(e);
        // A style sheet that comes later leaves the drawing to the label.
        if (restyled && html_)
            setHtml(text());
        return done;
    }

    void paintEvent(QPaintEvent* e) override
    {
        if (!own_) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        const QRectF cr = documentRect();
        QTextDocument& doc = document();
        // The document is built and measured at width -1 (no wrap), and the paint width is applied
        // only when it differs.
        if (doc.textWidth() != cr.width())
            doc.setTextWidth(cr.width());
        // Placed as the label places its document: vertically by the alignment.
        const qreal rh = doc.documentLayout()->documentSize().height();
        qreal yo = 0;
        // For example, a contents height of 20 and a document height of 14 give yo = 3. A document
        // taller than the label is clamped to 0 and starts at the top.
        if (alignment() & Qt::AlignVCenter)
            yo = std::max((cr.height() - rh) / 2, qreal(0));
        else if (alignment() & Qt::AlignBottom)
            yo = std::max(cr.height() - rh, qreal(0));
        const QRectF lr = QRectF(cr.x(), yo + cr.y(), cr.width(), cr.height()).toAlignedRect();
        QStyleOption opt;
        opt.initFrom(this);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = opt.palette;
        // When enabled, the label's own foreground colour is used for the text, as in a QLabel.
        if (foregroundRole() != QPalette::Text && isEnabled())
            context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
        painter.translate(lr.topLeft());
        // After the translate the clip is in document coordinates, so it starts at the origin.
        painter.setClipRect(lr.translated(-lr.x(), -lr.y()));
        doc.documentLayout()->draw(&painter, context);
    }

private:
    // The label's contents less its margin and indent.
    QRectF documentRect() const
    {
        QRectF cr = contentsRect();
        cr.adjust(margin(), margin(), -margin(), -margin());
        int m = indent();
        // With a frame, a negative indent becomes half the width of an "x" less the margin,
        // applied on the aligned side only.
        if (m < 0 && frameWidth())
            m = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
        if (m > 0) {
            const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
            if (a & Qt::AlignLeft)
                cr.setLeft(cr.left() + m);
            if (a & Qt::AlignRight)
                cr.setRight(cr.right() - m);
            if (a & Qt::AlignTop)
                cr.setTop(cr.top() + m);
            if (a & Qt::AlignBottom)
                cr.setBottom(cr.bottom() - m);
        }
        return cr;
    }

    QTextDocument& document() const
    {
        if (!doc_) {
            ensurePolished();
            doc_ = std::make_unique<QTextDocument>();
            doc_->setUndoRedoEnabled(false);
            doc_->setDefaultFont(font());
            doc_->setHtml(text());
            QTextOption opt = doc_->defaultTextOption();
            opt.setAlignment(alignment());
            opt.setWrapMode(QTextOption::ManualWrap);
            doc_->setDefaultTextOption(opt);
            QTextFrameFormat fmt = doc_->rootFrame()->frameFormat();
            fmt.setMargin(0);
            doc_->rootFrame()->setFrameFormat(fmt);
            doc_->setTextWidth(-1);
            natural_ = measure(*doc_);
        }
        return *doc_;
    }

    // The document's natural size with the margins and indent.
    QSize measure(const QTextDocument& doc) const
    {
        const QSizeF size = doc.size();
        const QMargins cm = contentsMargins();
        int hextra = 2 * margin();
        int vextra = hextra;
        int m = indent();
        // Here the automatic indent is the full width of an "x" less both margins, and it is added
        // once to the width and once to the height.
        if (m < 0 && frameWidth())
            m = fontMetrics().horizontalAdvance(u'x') - margin() * 2;
        if (m > 0) {
            const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
            if (a & (Qt::AlignLeft | Qt::AlignRight))
                hextra += m;
            if (a & (Qt::AlignTop | Qt::AlignBottom))
                vextra += m;
        }
        // For example, a 100.4 by 15.2 document with no margin, indent or contents margins gives
        // 101 by 16.
        return QSize(int(std::ceil(size.width())) + hextra + cm.left() + cm.right(),
                     int(std::ceil(size.height())) + vextra + cm.top() + cm.bottom());
    }

    bool html_ = false;   // the text is HTML
    bool own_ = false;    // ... and drawn by this label's own document
    mutable std::unique_ptr<QTextDocument> doc_;
    mutable QSize natural_;
};

PanelLabel* newLabel(QWidget* parent, const QString& name)
{
    auto* l = new PanelLabel(parent);
    l->setObjectName(name);
    // Plain text by default, so panel and simple text is never parsed as rich text unless setHtml
    // chooses RichText.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

TOfficeStatusBar::TOfficeStatusBar(QWidget* parent) : QStatusBar(parent)
{
    simple_ = newLabel(this, QStringLiteral("simple"));
    simple_->setProperty(kMarkup, QString());
    // Stretch 1 lets the simple label fill the bar while the panels are hidden.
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
        // The removal and deletion let the next addPanel start again at index 0; single panels are
        // never removed, so an index stays valid until this call.
        removeWidget(p.label);
        delete p.label;
    }
    panels_.clear();
}

int TOfficeStatusBar::addPanel(TStatusPanelStyle style, bool dark, int width)
{
    const int index = int(panels_.size());
    QLabel* l = newLabel(this, QStringLiteral("panel%1").arg(index));
    // Image panels get no markup property, so panelText returns an empty string for them.
    if (style == psImage)
        l->setAlignment(Qt::AlignCenter);
    else
        l->setProperty(kMarkup, QString());
    l->setProperty("dark", dark);
    // The style sheet puts this label under QStyleSheetStyle, so a dark HTML panel is drawn by the
    // rich-text QLabel path.
    if (dark)
        l->setStyleSheet(QStringLiteral("QLabel { background: #5B6B84; color: white; }"));
    if (width > 0)
        l->setFixedWidth(width);
    addWidget(l);
    // An image index of -1 means no icon.
    panels_.append({l, style, -1});
    // A panel added while simple mode is on stays hidden until the mode is turned off.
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
    // Out-of-range indices and image panels are ignored.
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
        // An index outside the icon list, including -1, clears the label.
        if (p.image >= 0 && p.image < icons_.size())
            p.label->setPixmap(icons_[p.image]);
        else
            p.label->clear();
        break;
    case psHTML:
        // The cast holds because every label here comes from newLabel, which makes a PanelLabel.
        static_cast<PanelLabel*>(p.label)->setHtml(richtext::toQt(p.label->property(kMarkup).toString(), icons_));
        break;
    case psText:
        // A text panel shows its markup literally, because the label is plain text.
        p.label->setText(p.label->property(kMarkup).toString());
        break;
    }
}

void TOfficeStatusBar::setSimplePanel(bool on)
{
    simpleMode_ = on;
    simple_->setVisible(on);
    // Each panel is hidden while the simple label shows, and the reverse.
    for (const Panel& p : panels_)
        p.label->setVisible(!on);
}

void TOfficeStatusBar::setSimpleText(const QString& markup)
{
    // The markup is stored first so that setImages can render it again with new icons.
    simple_->setProperty(kMarkup, markup);
    static_cast<PanelLabel*>(simple_)->setHtml(richtext::toQt(markup, icons_));
}

QString TOfficeStatusBar::simpleText() const { return simple_->property(kMarkup).toString(); }
