/*
 * Shows mini-HTML entries in a combo box. setItems keeps the markup and gives the model each
 * entry's plain text. The delegate and paintEvent turn the markup into Qt rich text with the box's
 * icons, through richText, and draw it with a QTextDocument, so the open list and the closed box
 * look alike. While an entry is chosen, the closed box paints its edit field with the selection
 * gradient and text colour.
 */
#include "framework/dataui/htmlcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextDocument>

#include <cmath>

namespace {

// A vertical gradient from the top edge to the bottom, its two colours converted from the
// $00BBGGRR form.
void fillSelection(QPainter* p, const QRect& r, const THTMLComboBox& box)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, richtext::fromBgr(box.SelectionColor));
    g.setColorAt(1, richtext::fromBgr(box.SelectionColorTo));
    p->fillRect(r, g);
}

// Draws rich text at r's left, centred vertically, in colour text.
void drawRich(QPainter* p, const QRect& r, const QString& rich, const QFont& font, const QColor& text)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(1);
    // The colour goes in as the body's default style, so spans that have a colour of their own
    // keep it.
    doc.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(text.name()));
    doc.setHtml(QStringLiteral("<body>") + rich + QStringLiteral("</body>"));
    p->save();
    p->setClipRect(r);
    // Centred vertically; a text taller than r starts at its top and is clipped below.
    const int y = r.top() + std::max(0, (r.height() - int(doc.size().height())) / 2);
    p->translate(r.left() + 2, y);
    doc.drawContents(p);
    p->restore();
}

} // namespace

class THTMLComboBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(THTMLComboBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Selected rows get the gradient and SelectionTextColor; other rows get the palette's base
        // and text colours.
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            fillSelection(p, option.rect, *box_);
        else
            p->fillRect(option.rect, option.palette.base());
        drawRich(p, option.rect, box_->richText(index.row()), box_->font(),
                 selected ? richtext::fromBgr(box_->SelectionTextColor) : option.palette.text().color());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTextDocument doc;
        doc.setDefaultFont(box_->font());
        doc.setDocumentMargin(1);
        doc.setHtml(box_->richText(index.row()));
        const QSize s = QStyledItemDelegate::sizeHint(option, index);
        // At least the style's own size, widened to the text's ideal width plus 6 and its height
        // plus 2.
        return {std::max(s.width(), int(doc.idealWidth()) + 6), std::max(s.height(), int(doc.size().height()) + 2)};
    }

private:
    THTMLComboBox* box_;
};

THTMLComboBox::THTMLComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new Delegate(this));
    connect(this, &QComboBox::activated, this, [this](int) {
        // Connected to activated, which the user's choice emits and setCurrentIndex does not.
        const Handler h = OnChange;
        if (h)
            h(this);
    });
}

void THTMLComboBox::setItems(const QStringList& markup)
{
    const int keep = currentIndex();
    // Blocks signals until the function returns, so clearing, refilling and restoring the index
    // emit nothing and OnChange does not run.
    const QSignalBlocker quiet(this);
    items_ = markup;
    clear();
    for (const QString& m : markup) {
        QTextDocument doc;
        doc.setHtml(richtext::toQt(m));
        // The model holds each entry's plain text with its whitespace folded; that is the text
        // QComboBox itself sees, while drawing uses the markup.
        addItem(doc.toPlainText().simplified());
    }
    // E.g. index 3 with a new list of 2 entries gives -1; index 1 stays 1.
    setCurrentIndex(keep < count() ? keep : -1);
    update();
}

void THTMLComboBox::setIcons(const richtext::IconList& icons)
{
    icons_ = icons;
    update();
}

void THTMLComboBox::setSelectionColors(quint32 from, quint32 to, quint32 text)
{
    SelectionColor = from;
    SelectionColorTo = to;
    SelectionTextColor = text;
    update();
}

void THTMLComboBox::setEditHeight(int h)
{
    editHeight_ = h;
    // The frame adds 6 pixels, or 4 when flat: an edit height of 20 gives a box 26 high, or 24.
    setFixedHeight(h + (flat_ ? 4 : 6));
}

void THTMLComboBox::setFlat(bool on)
{
    flat_ = on;
    // Only an edit height already set is applied again, to take the frame's new allowance.
    if (editHeight_ > 0)
        setEditHeight(editHeight_);
    update();
}

QString THTMLComboBox::richText(int index) const
{
    return richtext::toQt(items_.value(index), icons_);
}

int THTMLComboBox::widthShowing(int index) const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.frame = !flat_;
    // The box's width less its edit field is what the frame and arrow take; to that go the text's
    // ideal width, rounded up, and the 2 pixels drawRich indents by.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(1);
    doc.setHtml(richText(index));
    // drawRich starts the text 2 px into the field.
    return width() - field.width() + int(std::ceil(doc.idealWidth())) + 2;
}

void THTMLComboBox::fitEntries()
{
    int need = 0;
    for (int i = 0; i < count(); ++i)
        need = std::max(need, widthShowing(i));
    // Never narrows a box that is already wide enough; the maximum is raised first so it is never
    // below the new minimum.
    if (need <= minimumWidth())
        return;
    setMaximumWidth(std::max(maximumWidth(), need));
    setMinimumWidth(need);
}

void THTMLComboBox::showPopup()
{
    // OnClick runs first, so it can still change the entries before the list opens.
    const Handler h = OnClick;
    if (h)
        h(this);
    QComboBox::showPopup();
    // The height is capped after the list is shown, since showPopup sizes it; 0 leaves the height
    // Qt gives.
    if (dropDownHeight_ > 0) {
        QWidget* popup = view()->window();
        if (popup->height() > dropDownHeight_)
            popup->resize(popup->width(), dropDownHeight_);
    }
}

void THTMLComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Text and icon are cleared so the style draws only the frame and arrow; the rich text is
    // drawn into the edit field over them.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    opt.frame = !flat_;
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    fillSelection(&p, field, *this);
    drawRich(&p, field, richText(currentIndex()), font(), richtext::fromBgr(SelectionTextColor));
}
