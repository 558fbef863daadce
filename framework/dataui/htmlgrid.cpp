/*
 * Shows cells of mini-HTML in a table widget and draws, measures, copies and prints them. Each
 * cell keeps its markup under MarkupRole. THtmlGridCell turns that markup into Qt rich text when
 * RichRole is first read, through the grid's conversion caches, and converts again after setIcons
 * raises the icon generation. drawRich and contentHeight try three paths in the same order: plain
 * words on one line drawn with drawText, the simple forms laid out by Lines, and otherwise a full
 * CellDocument. The last two are cached in Layouts by width, font and text. A fixed first row can
 * be hidden in the body and drawn as the horizontal header.
 */
#include "framework/dataui/htmlgrid.h"

#include <cmath>

#include "platform/richtext/richtext_cells.h"
#include "platform/shell/clipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The document margin; the drawText and Lines paths offset by it too, so all three ways of drawing
// a cell put its text in the same place.
constexpr int kPadding = 2;
// The item type of THtmlGridCell, which setHtml and setComment use to tell it from plain items.
constexpr int kCellType = QTableWidgetItem::UserType + 1;

// A cell's text document: its pictures are the grid's icons ("idx:n", each
// drawn from the list as it is) or data URLs (each decoded once for all cells).
class CellDocument : public QTextDocument {
public:
    // The icon list is read, not owned; the grid passes a pointer to its own member list.
    explicit CellDocument(const richtext::IconList* icons = nullptr) : icons_(icons) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QTextDocument::loadResource(type, name);
        // "idx:n" gives icon n as it is; a bad number, or one out of range, gives no picture.
        if (name.scheme() == QLatin1String("idx")) {
            bool ok = false;
            const int n = name.path().toInt(&ok);
            return icons_ && ok && n >= 0 && n < icons_->size() ? QVariant(icons_->at(n)) : QVariant();
        }
        if (name.scheme() != QLatin1String("data"))
            return QTextDocument::loadResource(type, name);
        // Shared by every cell document and never emptied, so each distinct data URL is decoded
        // once for the life of the process.
        static QHash<QString, QVariant> images;
        const QString key = name.toString();
        auto it = images.constFind(key);
        if (it == images.constEnd())
            it = images.insert(key, QTextDocument::loadResource(type, name));
        return *it;
    }

private:
    const richtext::IconList* icons_;
};

// Rich text that is plain words of Latin letters (no markup, entity,
// repeated or edge blank, control, soft hyphen, combining or right-to-left
// character), every one in the font itself: its document would hold one
// left-to-right run in the font's own line height.
bool plainWords(const QString& rich, const QFontMetricsF& fm)
{
    // Empty text, or a blank at either end, goes to the document, which would drop the edge
    // blanks.
    if (rich.isEmpty() || rich.front() == u' ' || rich.back() == u' ')
        return false;
    QChar before;
    for (QChar c : rich) {
        const char16_t u = c.unicode();
        // Rejects controls, everything from U+0300 up (combining marks, right-to-left scripts and
        // the rest), DEL and the C1 range through the no-break space, the soft hyphen, markup
        // characters, doubled blanks and any character the font lacks; all of these go to the
        // document.
        if (u < 0x20 || u >= 0x300 || (u >= 0x7F && u <= 0xA0) || u == 0xAD || u == u'<' || u == u'>' || u == u'&'
            || (u == u' ' && before == u' ') || !fm.inFont(c))
            return false;
        before = c;
    }
    return true;
}

// A width of -1 leaves the text unwrapped; sizeHint and lineHeight use it that way.
void layoutDocument(QTextDocument& doc, const QString& rich, const QFont& font, int width)
{
    doc.setDefaultFont(font);
    doc.setDocumentMargin(kPadding);
    doc.setHtml(rich);
    doc.setTextWidth(width);
}

// What the open elements give a run of text.
struct RunStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString href;   // in a link
    QColor color;   // none: the text colour
    int points = 0; // 0: the cell's size
    bool operator==(const RunStyle&) const = default;

    // The character format the document gives the run.
    QTextCharFormat format() const
    {
        QTextCharFormat f;
        if (bold)
            f.setFontWeight(QFont::Bold);
        if (italic)
            f.setFontItalic(true);
        if (underline)
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (!href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(href);
        }
        if (color.isValid())
            f.setForeground(color);
        if (points > 0)
            f.setFontPointSize(points);
        return f;
    }
};

// A cell's rich text as its document holds it: the text with a line
// separator for each line break and without the pictures, the runs' formats,
// and where each line starts with the pictures it begins with.
struct CellText {
    struct Line {
        int start = 0;
        std::vector<QPixmap> pictures;
    };
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<RunStyle> styles;   // of the formats
    std::vector<Line> lines{Line{}};

    // Characters in the plain style get no range. A character extends the last range only when it
    // has that range's style and the range ends right here. E.g. "<b>ab</b>c<b>d</b>" gives ranges
    // at 0 of length 2 and at 3 of length 1.
    void append(QChar c, const RunStyle& style)
    {
        if (style != RunStyle()) {
            if (!formats.isEmpty() && styles.back() == style && formats.back().start + formats.back().length == text.size())
                ++formats.back().length;
            else {
                formats.append({int(text.size()), 1, style.format()});
                styles.push_back(style);
            }
        }
        text += c;
    }
};

// The element a tag opens on top of the style it is in; false for a tag
// outside the forms the cells are drawn in.
bool openElement(const QString& tag, RunStyle& style)
{
    // The new style starts from the enclosing one, so e.g. <b><i> gives bold italic.
    if (tag == u"b")
        style.bold = true;
    else if (tag == u"i")
        style.italic = true;
    else if (tag == u"u")
        style.underline = true;
    else if (tag.startsWith(QLatin1String("a href=\"")) && tag.endsWith(u'"') && tag.size() > 9) {
        // A link: underlined in the palette's link colour.
        style.href = tag.mid(8, tag.size() - 9);
        style.underline = true;
        style.color = QGuiApplication::palette().link().color();
    } else if (tag.startsWith(QLatin1String("span style=\"")) && tag.endsWith(u'"')) {
        // The declarations between the quotes must be written without blanks, e.g.
        // "color:#ff0000;font-size:12pt"; any other form sends the cell to the document.
        const QStringView css = QStringView(tag).mid(12, tag.size() - 13);
        for (QStringView decl : css.split(u';', Qt::SkipEmptyParts)) {
            if (decl.startsWith(QLatin1String("color:#"))) {
                // mid(6) keeps the "#", so the colour is parsed from a form such as "#rrggbb"; an
                // invalid colour rejects the tag.
                style.color = QColor::fromString(decl.mid(6));
                if (!style.color.isValid())
                    return false;
            } else if (decl.startsWith(QLatin1String("font-size:")) && decl.endsWith(QLatin1String("pt"))) {
                bool ok = false;
                // The number between "font-size:" and "pt", e.g. 12 from "font-size:12pt"; it must
                // be a whole number above 0.
                style.points = decl.mid(10, decl.size() - 12).toInt(&ok);
                if (!ok || style.points <= 0)
                    return false;
            } else {
                return false;
            }
        }
    } else {
        return false;
    }
    return true;
}

// Reads the rich text of the cells' simple forms: text in bold, italic,
// underline, colours, point sizes and links, line breaks, and pictures of
// the icon list at the start of a line outside any element. Blanks that
// start a line are dropped, as the document drops them. False for anything
// else, or blanks that the document would fold.
bool readCellText(const QString& rich, const richtext::IconList& icons, CellText& out)
{
    struct Open {
        QString name;
        RunStyle style;
    };
    // The bottom entry is the plain style with no name; it is never closed, since a closing tag
    // needs at least two entries.
    std::vector<Open> open{Open{}};
    QChar before;   // the last character of the line, or none
    const auto addChar = [&](QChar c) {
        // A line counts as starting until it has text or a picture; a blank there is dropped,
        // while a blank after a picture is kept.
        const bool lineStart = out.text.size() == out.lines.back().start && out.lines.back().pictures.empty();
        if (c == u' ' && lineStart)
            return true;
        // The document would fold two blanks in a row, so the cell goes there instead.
        if (c == u' ' && before == u' ')
            return false;
        // Other controls, tabs and newlines, the object replacement character and a bare ">" are
        // rejected.
        if (c < u' ' || (c.isSpace() && c != u' ' && c != QChar::Nbsp) || c == QChar::ObjectReplacementCharacter
            || c == u'>')
            return false;
        out.append(c, open.back().style);
        before = c;
        return true;
    };
    const int n = int(rich.size());
    for (int i = 0; i < n;) {
        const QChar c = rich[i];
        // Only the five named entities are read. Their characters skip addChar's checks, so e.g.
        // an &nbsp; at a line start stays, as it does in a document.
        if (c == u'&') {
            const int end = int(rich.indexOf(u';', i));
            if (end < 0)
                return false;
            const QStringView name = QStringView(rich).mid(i + 1, end - i - 1);
            QChar ch;
            if (name == u"nbsp")
                ch = QChar::Nbsp;
            else if (name == u"lt")
                ch = u'<';
            else if (name == u"gt")
                ch = u'>';
            else if (name == u"amp")
                ch = u'&';
            else if (name == u"quot")
                ch = u'"';
            else
                return false;
            out.append(ch, open.back().style);
            before = ch;
            i = end + 1;
            continue;
        }
        if (c != u'<') {
            if (!addChar(c))
                return false;
            ++i;
            continue;
        }
        const int end = int(rich.indexOf(u'>', i));
        if (end < 0)
            return false;
        const QString tag = rich.mid(i + 1, end - i - 1);
        i = end + 1;
        // A break ends the line with a line separator in the current style, and the next line
        // starts after it; before is reset so that a blank after the break counts as a line start.
        if (tag == u"br") {
            out.append(QChar::LineSeparator, open.back().style);
            out.lines.push_back({int(out.text.size()), {}});
            before = QChar();
        } else if (tag.startsWith(u'/')) {
            // A closing tag must match the innermost open element by name; e.g. "<b><i>x</b></i>"
            // is rejected.
            if (open.size() < 2 || open.back().name != QStringView(tag).mid(1))
                return false;
            open.pop_back();
        } else if (tag.startsWith(QLatin1String("img src=\"idx:")) && tag.endsWith(u'"')) {
            bool ok = false;
            // The number after "idx:" up to the closing quote, e.g. 3 from img src="idx:3".
            const int index = QStringView(tag).mid(13, tag.size() - 14).toInt(&ok);
            // A picture is taken only if its icon exists at device pixel ratio 1, outside any
            // element, and before any text of its line.
            if (!ok || index < 0 || index >= icons.size() || icons.at(index).isNull()
                || icons.at(index).devicePixelRatio() != 1 || open.size() > 1
                || out.text.size() != out.lines.back().start)
                return false;
            out.lines.back().pictures.push_back(icons.at(index));
        } else {
            // The element's name is the tag's first word, e.g. "a" for an a href tag, so "</a>"
            // closes it.
            Open element{tag.section(u' ', 0, 0), open.back().style};
            if (!openElement(tag, element.style))
                return false;
            open.push_back(element);
        }
    }
    // A line of pictures only has no text to stand on.
    if (!out.lines.back().pictures.empty() && out.text.size() == out.lines.back().start)
        return false;
    // Text that QString reports as right to left goes to the document.
    return !out.text.isRightToLeft();
}

} // namespace

// A cell's rich text in one of the simple forms (readCellText) whose lines
// fit the width, laid out by one text layout: placed, measured and drawn as
// its document would. The document's pictures stand at the start of their
// line, so the text layout leaves them out and starts that line after them.
class THtmlGrid::Lines {
public:
    // nullptr for another form, or a line that does not fit the width.
    static std::unique_ptr<Lines> make(const QString& rich, const QFont& font, int width, const richtext::IconList& icons)
    {
        CellText cell;
        // Markup outside the simple forms gives no Lines, so the caller draws a document.
        if (!readCellText(rich, icons, cell))
            return nullptr;
        auto lines = std::unique_ptr<Lines>(new Lines);
        QTextLayout& layout = lines->layout_;
        layout.setText(cell.text);
        layout.setFont(font);
        // Left aligned and left to right. Each logical line must stay one QTextLine; the wrap mode
        // only lets a line that is too long show up in the check below.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.setFormats(cell.formats);
        layout.setCacheEnabled(true);
        // The room inside the padding, e.g. 100 - 4 = 96 for a cell 100 wide.
        const qreal available = width - 2 * kPadding;
        qreal y = 0;        // where the next line starts
        qreal bottom = 0;   // where the last line ends
        bool fits = true;
        layout.beginLayout();
        for (size_t i = 0; fits && i < cell.lines.size(); ++i) {
            const CellText::Line& l = cell.lines[i];
            // A logical line runs, its line separator included, to where the next one starts or to
            // the end of the text.
            const int end = i + 1 < cell.lines.size() ? cell.lines[i + 1].start : int(cell.text.size());
            qreal indent = 0, tallest = 0;
            // Pictures stand side by side before the text: their widths add up to the indent, and
            // the tallest sets the line's height.
            for (const QPixmap& pm : l.pictures) {
                indent += pm.width();
                tallest = std::max<qreal>(tallest, pm.height());
            }
            QTextLine line = layout.createLine();
            // No line left means the text ended early, so this layout is not used.
            if (!line.isValid()) {
                fits = false;
                break;
            }
            line.setLeadingIncluded(true);
            line.setLineWidth(available - indent);
            // A line that would only just fit goes to the document, which decides the wrap.
            fits = line.textStart() == l.start && line.textStart() + line.textLength() == end
                && indent + line.naturalTextWidth() + 1 < available;
            // Pictures first on the line: each is as high as it is, with no
            // descent and a leading of -1, and the text's items follow.
            qreal ascent = line.ascent(), leading = line.leading();
            // Worked through with a text ascent of 12, leading 0, descent 3 and one picture 16
            // high. textBase is 12. top is max(15, 12) = 15, ascent becomes 16 and leading -1, so
            // base is 16 and the text moves down 4 to share the picture's bottom. The picture's
            // top is at the line's top. bottom grows by 19, and the next line starts 18 lower.
            const qreal textBase = ascent + std::max<qreal>(0, leading);
            if (!l.pictures.empty()) {
                const qreal top = std::max(tallest - 1, ascent + leading);
                ascent = std::max(tallest, ascent);
                leading = top - ascent;
            }
            const qreal base = ascent + std::max<qreal>(0, leading);
            // Positions include the padding, so draw paints at the painter's origin with no
            // offset.
            line.setPosition(QPointF(kPadding + indent, kPadding + y + base - textBase));
            qreal x = kPadding;
            for (const QPixmap& pm : l.pictures) {
                // Each picture is kept with its line's number, in order, for draw to walk once.
                lines->pictures_.push_back({i, pm, QRectF(x, kPadding + y + base - pm.height(), pm.width(), pm.height())});
                x += pm.width();
            }
            // The height counts only a positive leading, while the next line's start also takes a
            // negative one, so the last line is never cut.
            bottom = y + std::ceil(ascent + line.descent() + std::max<qreal>(0, leading));
            y += std::ceil(ascent + line.descent() + leading);
        }
        // Text left over after the last logical line also sends the cell to the document.
        if (fits)
            fits = !layout.createLine().isValid();
        layout.endLayout();
        if (!fits)
            return nullptr;
        // E.g. lines ending at 35 with a padding of 2 give 39.
        lines->height_ = int(2 * kPadding + std::max(y, bottom));
        return lines;
    }

    // The document's height.
    int height() const { return height_; }

    // At the painter's origin, line by line, each line's pictures before its text.
    void draw(QPainter* p) const
    {
        // Text without a colour of its own takes the palette's text colour; a coloured run's
        // format overrides it.
        p->setPen(QPalette().color(QPalette::Text));
        auto picture = pictures_.begin();
        for (int i = 0; i < layout_.lineCount(); ++i) {
            // Pictures are stored line by line, so one pass over them keeps pace with the lines.
            for (; picture != pictures_.end() && picture->line == size_t(i); ++picture)
                p->drawPixmap(picture->rect, picture->pixmap, QRectF(picture->pixmap.rect()));
            layout_.lineAt(i).draw(p, QPointF());
        }
    }

private:
    // Only make creates a Lines.
    Lines() = default;
    struct Picture {
        size_t line;
        QPixmap pixmap;
        QRectF rect;
    };
    QTextLayout layout_;
    std::vector<Picture> pictures_;
    int height_ = 0;
};

// The cells' documents and lines laid out at a width and font, kept for the
// cells painted, measured and pointed at again; repeated texts share one.
struct THtmlGrid::Layouts {
    // Each cache keeps at most 1000 entries and deletes what it evicts, so a pointer from laidOut
    // or laidLines must be used before the next insert into the same cache; each caller here does
    // so.
    static constexpr int kKept = 1000;
    QCache<QString, CellDocument> documents{kKept};
    // A text whose lines are not laid out here holds none.
    struct Laid {
        std::unique_ptr<Lines> lines;
    };
    // A text that failed make is kept too, with null lines, so it is not read again.
    QCache<QString, Laid> lines{kKept};
    QFont font;   // the last font keyed and its key
    QString fontKey;
};

QString THtmlGrid::layoutKey(const QString& rich, const QFont& font, int width) const
{
    // font.key() is built only when the font differs from the last one; e.g. width 120 gives the
    // key "120|", then that font key, then "|" and the text.
    if (layouts_->fontKey.isEmpty() || font != layouts_->font) {
        layouts_->font = font;
        layouts_->fontKey = font.key();
    }
    return QString::number(width) + u'|' + layouts_->fontKey + u'|' + rich;
}

QTextDocument* THtmlGrid::laidOut(const QString& rich, const QFont& font, int width) const
{
    const QString key = layoutKey(rich, font, width);
    if (CellDocument* doc = layouts_->documents.object(key))
        return doc;
    auto* doc = new CellDocument(&icons_);
    layoutDocument(*doc, rich, font, width);
    // layoutCount_ and lineLayoutCount_ count the layouts made; cache hits are not counted.
    ++layoutCount_;
    layouts_->documents.insert(key, doc);
    return doc;
}

const THtmlGrid::Lines* THtmlGrid::laidLines(const QString& rich, const QFont& font, int width) const
{
    const QString key = layoutKey(rich, font, width);
    if (const Layouts::Laid* laid = layouts_->lines.object(key))
        return laid->lines.get();
    auto* laid = new Layouts::Laid{Lines::make(rich, font, width, icons_)};
    // Only a text that got lines is counted.
    lineLayoutCount_ += laid->lines ? 1 : 0;
    layouts_->lines.insert(key, laid);
    return laid->lines.get();
}

bool THtmlGrid::onOneLine(const QString& rich, const QFont& font, int width) const
{
    const QFontMetricsF fm(font);
    // A line that would only just fit goes to the document, which decides the wrap.
    return plainWords(rich, fm) && fm.horizontalAdvance(rich) + 1 < width - 2 * kPadding;
}

int THtmlGrid::lineHeight(const QFont& font) const
{
    // One line's height, margins included, cached like any cell under width -1.
    return int(laidOut(QStringLiteral("x"), font, -1)->size().height());
}

void THtmlGrid::drawRich(QPainter* p, const QString& rich, const QFont& font, const QRect& rect) const
{
    if (onOneLine(rich, font, rect.width())) {
        // Where and in the colour its document draws it.
        p->save();
        p->setClipRect(rect);
        p->setFont(font);
        p->setPen(QPalette().color(QPalette::Text));
        p->drawText(QPointF(rect.left() + kPadding, rect.top() + kPadding + QFontMetricsF(font).ascent()), rich);
        p->restore();
        return;
    }
    // Lines when the text is in a simple form that fits; otherwise the document laid out at the
    // rect's width, from the cache.
    const Lines* lines = laidLines(rich, font, rect.width());
    p->save();
    p->translate(rect.topLeft());
    p->setClipRect(QRect(QPoint(0, 0), rect.size()));
    if (lines)
        lines->draw(p);
    else
        laidOut(rich, font, rect.width())->drawContents(p);
    p->restore();
}

// The cells' painter.
class HtmlDelegate : public QStyledItemDelegate {
public:
    explicit HtmlDelegate(THtmlGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A cell's own colour wins over the band; the hover colour, when valid, wins over both on
        // the hovered row.
        QColor back = index.data(Qt::BackgroundRole).value<QColor>();
        if (!back.isValid())
            back = grid_->bandColor(index.row());
        if (index.row() == grid_->hoverRow() && grid_->hoverRow() >= 0 && grid_->hoverColor().isValid())
            back = grid_->hoverColor();
        if (back.isValid())
            p->fillRect(option.rect, back);
        const QString rich = index.data(THtmlGrid::RichRole).toString();
        if (!rich.isEmpty())
            grid_->drawRich(p, rich, option.font, option.rect);
        // The hook paints after the text, with the painter saved around it, so its pen, brush or
        // transform do not carry over to the next cell.
        if (hook_) {
            p->save();
            hook_(*p, option.rect, index.row(), index.column());
            p->restore();
        }
    }

    // The width of the cell's rich text on one line, so that sizing a column
    // to its contents fits the markup rather than the empty display text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString rich = index.data(THtmlGrid::RichRole).toString();
        if (rich.isEmpty())
            return QStyledItemDelegate::sizeHint(option, index);
        // Laid out at width -1, so the hint is the text's unwrapped width and height.
        const QTextDocument* doc = grid_->laidOut(rich, option.font, -1);
        return QSize(int(std::ceil(doc->idealWidth())), int(std::ceil(doc->size().height())));
    }

    THtmlGrid::CellDrawHook hook_;

private:
    THtmlGrid* grid_;
};

// A cell whose rich text is made from its mini-HTML when first read, and
// whose tool tip is its comment, converted when first shown.
class THtmlGridCell : public QTableWidgetItem {
public:
    THtmlGridCell() : QTableWidgetItem(kCellType) {}

    QVariant data(int role) const override
    {
        if (role == THtmlGrid::RichRole) {
            const QVariant markup = QTableWidgetItem::data(THtmlGrid::MarkupRole);
            // An item with no markup answers with whatever RichRole holds directly.
            if (!markup.isValid())
                return QTableWidgetItem::data(role);
            const THtmlGrid* g = grid();
            const quint64 generation = g ? g->iconGeneration_ : 0;
            // The rich text is made when first read and again after setIcons raises the grid's
            // icon generation; a cell outside a grid uses generation 0 and converts without the
            // grid's icons.
            if (!richValid_ || richGeneration_ != generation) {
                rich_ = g ? g->cellRich(markup.toString()) : richtext::toQt(markup.toString());
                richGeneration_ = generation;
                richValid_ = true;
            }
            return rich_;
        }
        if (role == Qt::ToolTipRole) {
            const QString markup = QTableWidgetItem::data(THtmlGrid::CommentRole).toString();
            if (markup.isEmpty())
                return QTableWidgetItem::data(role);
            if (!tipValid_) {
                const THtmlGrid* g = grid();
                // Wrapped in <qt> so the tool tip shows as rich text.
                tip_ = QStringLiteral("<qt>") + (g ? g->toRich(markup) : richtext::toQt(markup))
                    + QStringLiteral("</qt>");
                tipValid_ = true;
            }
            return tip_;
        }
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& value) override
    {
        // Storing markup or a comment drops the matching cached conversion, so the next read
        // converts again.
        if (role == THtmlGrid::MarkupRole) {
            richValid_ = false;
            rich_.clear();
        } else if (role == THtmlGrid::CommentRole) {
            tipValid_ = false;
            tip_.clear();
        }
        QTableWidgetItem::setData(role, value);
    }

    // The table makes new cells by cloning the prototype set in the constructor, so the cells it
    // creates that way are THtmlGridCells.
    QTableWidgetItem* clone() const override { return new THtmlGridCell(*this); }

private:
    // Null when the item is in no table, or in one that is not a THtmlGrid.
    const THtmlGrid* grid() const { return qobject_cast<const THtmlGrid*>(tableWidget()); }

    mutable QString rich_;
    mutable bool richValid_ = false;
    mutable quint64 richGeneration_ = 0;
    mutable QString tip_;
    mutable bool tipValid_ = false;
};

// The header of a grid with a fixed row: row 0's cells, drawn like body cells.
class THtmlGridHeader : public QHeaderView {
public:
    explicit THtmlGridHeader(THtmlGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid)
    {
        // Row 0 is content, so its sections take no clicks and never show as highlighted.
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override
    {
        return QSize(QHeaderView::sizeHint().width(), grid_->fixedRowHeight());
    }

protected:
    // Row 0's cells look the same whatever is selected: a moved selection repaints none.
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }

    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        // The header draws the body's hidden row 0, its colour and rich text, in the header's
        // font.
        const QModelIndex index = model()->index(0, logicalIndex);
        QColor back = index.data(Qt::BackgroundRole).value<QColor>();
        // Without a colour of its own, a section takes the palette's button colour.
        if (!back.isValid())
            back = palette().color(QPalette::Button);
        p->fillRect(rect, back);
        const QString rich = index.data(THtmlGrid::RichRole).toString();
        if (!rich.isEmpty())
            grid_->drawRich(p, rich, font(), rect);
        // A line on the right and at the bottom of each section stands in for the grid lines.
        p->setPen(palette().color(QPalette::Mid));
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    }

private:
    THtmlGrid* grid_;
};

THtmlGrid::THtmlGrid(QWidget* parent) : QTableWidget(parent), layouts_(std::make_unique<Layouts>())
{
    // The delegate is kept so that setCellDrawHook can reach its hook.
    cellDelegate_ = new HtmlDelegate(this);
    setItemDelegate(cellDelegate_);
    // Cells the table makes come from this prototype, so they convert their markup lazily.
    setItemPrototype(new THtmlGridCell);
    // Mouse tracking gives move events with no button pressed, for the hover row and the link
    // cursor.
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // While a fixed row is on, row 0 is hidden again whenever rows come in or the model resets.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &THtmlGrid::keepHeaderRowHidden);
    connect(model(), &QAbstractItemModel::modelReset, this, &THtmlGrid::keepHeaderRowHidden);
    // Row 0 is hidden in the body, so a change to it repaints the header, which draws it; only the
    // top row of the changed range is checked.
    connect(model(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        if (fixedRows_ > 0 && topLeft.row() == 0)
            horizontalHeader()->viewport()->update();
    });
}

THtmlGrid::~THtmlGrid()
{
    // The model outlives the headers while the widget goes.
    disconnect(model(), nullptr, this, nullptr);
}

QTableWidgetItem* THtmlGrid::cell(int row, int col)
{
    // Creates a THtmlGridCell where the place is empty; the table takes ownership of it.
    auto* it = item(row, col);
    if (!it) {
        it = new THtmlGridCell;
        setItem(row, col, it);
    }
    return it;
}

QString THtmlGrid::convert(const QString& markup, bool iconIndexes) const
{
    // Empty markup converts to empty text without touching the cache.
    if (markup.isEmpty())
        return QString();
    // Many cells repeat the same text (the action links): converted once.
    QHash<QString, QString>& cache = richCache_[iconIndexes ? 1 : 0];
    auto cached = cache.constFind(markup);
    if (cached != cache.constEnd())
        return *cached;
    // The cache is emptied, not trimmed, once it passes four times the larger of the row count and
    // 1000; e.g. 5000 rows allow 20000 texts, and 200 rows allow 4000.
    if (cache.size() > 4 * std::max(rowCount(), 1000))
        cache.clear();
    ++conversions_;
    // Cells use the icon-index conversion and tool tips the plain one, each with its own cache.
    return *cache.insert(markup, iconIndexes ? richtext::toQtIconIndexes(markup, icons_) : richtext::toQt(markup, icons_));
}

QString THtmlGrid::toRich(const QString& markup) const { return convert(markup, false); }

QString THtmlGrid::cellRich(const QString& markup) const { return convert(markup, true); }

void THtmlGrid::setIcons(const richtext::IconList& icons)
{
    icons_ = icons;
    // Every conversion and layout depends on the icons, so all the caches go, and cells convert
    // again on their next read.
    richCache_[0].clear();
    richCache_[1].clear();
    layouts_->documents.clear();
    layouts_->lines.clear();
    ++iconGeneration_;
}

void THtmlGrid::setHtml(int row, int col, const QString& markup)
{
    QTableWidgetItem* it = cell(row, col);
    it->setData(MarkupRole, markup);
    // A plain item cannot convert itself, so its rich text is stored now; a THtmlGridCell converts
    // now, or on its first read when lazy_ is set.
    if (it->type() != kCellType)
        it->setData(RichRole, cellRich(markup));
    else if (!lazy_)
        it->data(RichRole);
}

QTableWidgetItem* THtmlGrid::htmlItem(const QString& markup) const
{
    // The caller owns the item until it is put into a table.
    auto* it = new THtmlGridCell;
    it->setData(MarkupRole, markup);
    return it;
}

void THtmlGrid::setCellColor(int row, int col, const QColor& color)
{
    // An invalid colour clears the cell's background, but only on a cell that exists; none is
    // created for it.
    if (color.isValid())
        cell(row, col)->setBackground(color);
    else if (auto* it = item(row, col))
        it->setData(Qt::BackgroundRole, QVariant());
}

QColor THtmlGrid::cellColor(int row, int col) const
{
    const auto* it = item(row, col);
    return it ? it->data(Qt::BackgroundRole).value<QColor>() : QColor();
}

void THtmlGrid::setComment(int row, int col, const QString& markup)
{
    auto* existing = item(row, col);
    // Clearing a comment where there is no cell creates none.
    if (markup.isEmpty() && !existing)
        return;
    QTableWidgetItem* it = existing ? existing : cell(row, col);
    it->setData(CommentRole, markup.isEmpty() ? QVariant() : QVariant(markup));
    // A plain item gets its tool tip built now; a THtmlGridCell builds its tool tip when it is
    // first shown.
    if (it->type() != kCellType)
        it->setData(Qt::ToolTipRole,
                    markup.isEmpty() ? QVariant() : QVariant(QStringLiteral("<qt>") + toRich(markup) + QStringLiteral("</qt>")));
}

QString THtmlGrid::comment(int row, int col) const
{
    const auto* it = item(row, col);
    return it ? it->data(CommentRole).toString() : QString();
}

void THtmlGrid::setCellDrawHook(CellDrawHook hook)
{
    // cellDelegate_ is set only in the constructor, to an HtmlDelegate, which the cast relies on.
    static_cast<HtmlDelegate*>(cellDelegate_)->hook_ = std::move(hook);
    viewport()->update();
}

void THtmlGrid::setFixedRows(int n)
{
    // Only 0 or 1 fixed rows; e.g. 3 becomes 1.
    n = std::clamp(n, 0, 1);
    // The header is replaced once and kept when the fixed row is later turned off.
    if (n > 0 && !dynamic_cast<THtmlGridHeader*>(horizontalHeader()))
        setHorizontalHeader(new THtmlGridHeader(this));
    // Turning the fixed row off shows row 0 in the body again.
    if (fixedRows_ > 0 && n == 0 && rowCount() > 0)
        setRowHidden(0, false);
    fixedRows_ = n;
    horizontalHeader()->setVisible(n > 0);
    keepHeaderRowHidden();
}

void THtmlGrid::setFixedRowHeight(int h)
{
    fixedRowHeight_ = std::max(0, h);
    // The header reads its size hint again, which is this height, and the view lays out its
    // margins again.
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void THtmlGrid::keepHeaderRowHidden()
{
    // Hides row 0 only while a fixed row is on and row 0 exists.
    if (fixedRows_ > 0 && rowCount() > 0 && !isRowHidden(0))
        setRowHidden(0, true);
}

QString THtmlGrid::html(int row, int col) const
{
    const auto* it = item(row, col);
    return it ? it->data(MarkupRole).toString() : QString();
}

void THtmlGrid::setRowColor(int row, const QColor& color)
{
    for (int c = 0; c < columnCount(); ++c)
        cell(row, c)->setBackground(color);
}

int THtmlGrid::contentHeight(int row, int col) const
{
    // The height a cell's content needs, plus 1 for the grid line, found by the same paths as
    // drawRich so that painting reuses the layout; 0 for a cell without rich text.
    const auto* it = item(row, col);
    const QString rich = it ? it->data(RichRole).toString() : QString();
    if (rich.isEmpty())
        return 0;
    // At the width the cell is painted at (the grid line takes one pixel), so
    // that painting reuses the layout.
    const int width = columnWidth(col) - (showGrid() ? 1 : 0);
    if (onOneLine(rich, font(), width))
        return lineHeight(font()) + 1;
    if (const Lines* lines = laidLines(rich, font(), width))
        return lines->height() + 1;
    return int(laidOut(rich, font(), width)->size().height()) + 1;
}

void THtmlGrid::fitRowHeights()
{
    // Each row gets at least the default section size; e.g. a row whose contents need 14, in a
    // grid whose default is 20, stays 20.
    const int base = verticalHeader()->defaultSectionSize();
    QHash<QPair<int, QString>, int> known;   // (column, rich text) -> height
    for (int r = 0; r < rowCount(); ++r) {
        int h = base;
        for (int c = 0; c < columnCount(); ++c) {
            // Hidden columns and columns of width 0 or less do not count.
            if (isColumnHidden(c) || columnWidth(c) <= 0)
                continue;
            const auto* it = item(r, c);
            // All cells of a column share one width, so the same text in a column always needs the
            // same height and is measured only once.
            const QPair<int, QString> key(c, it ? it->data(RichRole).toString() : QString());
            auto k = known.constFind(key);
            if (k == known.constEnd())
                k = known.insert(key, contentHeight(r, c));
            h = std::max(h, *k);
        }
        setRowHeight(r, h);
    }
}

QString THtmlGrid::anchorAt(const QPoint& viewportPos) const
{
    // The link is looked up in the cell's document at the cell's visual width, whichever path
    // painted it, with the point made relative to the cell; the result is empty when there is no
    // cell, no rich text or no link there.
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return QString();
    const QString rich = index.data(RichRole).toString();
    if (rich.isEmpty())
        return QString();
    const QRect cell = visualRect(index);
    return laidOut(rich, font(), cell.width())->documentLayout()->anchorAt(QPointF(viewportPos - cell.topLeft()));
}

void THtmlGrid::mouseMoveEvent(QMouseEvent* e)
{
    const int row = rowAt(e->position().toPoint().y());
    // The viewport repaints only when the hover row changes; -1 means no row under the mouse.
    if (row != hoverRow_) {
        hoverRow_ = row;
        viewport()->update();
    }
    // On every move the cursor becomes a pointing hand over a link and an arrow anywhere else.
    viewport()->setCursor(anchorAt(e->position().toPoint()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QTableWidget::mouseMoveEvent(e);
}

void THtmlGrid::leaveEvent(QEvent* e)
{
    hoverRow_ = -1;
    viewport()->update();
    QTableWidget::leaveEvent(e);
}

void THtmlGrid::wheelEvent(QWheelEvent* e)
{
    // One notch is 120. In per-item mode each notch scrolls one row, upward for a positive delta,
    // so 240 moves two rows up. Less than a notch, or per-pixel scrolling, goes to the base class.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0 || verticalScrollMode() != QAbstractItemView::ScrollPerItem) {
        QTableWidget::wheelEvent(e);
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
    e->accept();
}

void THtmlGrid::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class runs first, so the click's selection is made before the signal; only the left
    // button sends anchorClicked.
    QTableWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const QString anchor = anchorAt(pos);
    if (!anchor.isEmpty()) {
        const QModelIndex index = indexAt(pos);
        emit anchorClicked(index.row(), index.column(), anchor);
    }
}

void THtmlGrid::setBands(bool on, const QColor& primary, const QColor& secondary)
{
    bands_ = on;
    bandPrimary_ = primary;
    bandSecondary_ = secondary;
    viewport()->update();
}

QColor THtmlGrid::bandColor(int row) const
{
    if (!bands_)
        return QColor();
    // Even rows take the primary colour and odd rows the secondary, counted in the model's rows,
    // with a hidden row 0 included.
    return row % 2 == 0 ? bandPrimary_ : bandSecondary_;
}

QString THtmlGrid::plainText(int row, int col) const
{
    const auto* it = item(row, col);
    if (!it)
        return QString();
    const QVariant rich = it->data(RichRole);
    // A cell without rich text gives its display text.
    if (!rich.isValid())
        return it->text();
    CellDocument doc(&icons_);
    doc.setHtml(rich.toString());
    QString text = doc.toPlainText();
    // Pictures leave object replacement characters, which are removed; no-break spaces, separators
    // and newlines become blanks, and the ends are trimmed.
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

int THtmlGrid::lastRowWithContent() const
{
    // Searches from the bottom up; a row counts when any of its cells has markup or text, and -1
    // means there is no such row.
    for (int r = rowCount() - 1; r >= 0; --r) {
        for (int c = 0; c < columnCount(); ++c) {
            const auto* it = item(r, c);
            if (it && (!it->data(MarkupRole).toString().isEmpty() || !it->text().isEmpty()))
                return r;
        }
    }
    return -1;
}

QString THtmlGrid::plainTextAll() const
{
    QStringList lines;
    const int last = lastRowWithContent();
    // Rows up to the last one with content, a tab between cells and a newline between rows; hidden
    // rows and columns are included.
    for (int r = 0; r <= last; ++r) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << plainText(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QString THtmlGrid::selectedPlainText() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // Only the first selected range is copied; with no range, the current cell's text is used, or
    // empty text when there is no current cell.
    if (ranges.isEmpty())
        return currentRow() >= 0 && currentColumn() >= 0 ? plainText(currentRow(), currentColumn()) : QString();
    const QTableWidgetSelectionRange& range = ranges.first();
    QStringList lines;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        QStringList cells;
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            cells << plainText(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void THtmlGrid::keyPressEvent(QKeyEvent* e)
{
    // The platform's copy key, or Ctrl+Insert.
    const bool copy = e->matches(QKeySequence::Copy)
        || (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ControlModifier);
    if (copy) {
        if (clipboardShortcuts_)
            shell::setClipboardText(selectedPlainText());
        // Accepted even when the clipboard shortcuts are off, so the base table does not copy
        // either.
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void THtmlGrid::print(QPagedPaintDevice* device) const
{
    QPainter p(device);
    if (!p.isActive())
        return;
    // Screen pixels to device pixels.
    const double scale = double(device->logicalDpiX()) / std::max(1, logicalDpiX());
    // E.g. a 300 dpi device and a 96 dpi screen give 3.125; the page sizes are divided back into
    // screen pixels so the cells keep their screen widths.
    p.scale(scale, scale);
    const double pageWidth = device->width() / scale;
    const double pageHeight = device->height() / scale;

    QList<int> columns;
    int tableWidth = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c) || columnWidth(c) <= 0)
            continue;
        columns << c;
        tableWidth += columnWidth(c);
    }
    // A centred table starts at half the spare width, never left of 0; otherwise the table starts
    // at the set margin.
    const double left = print_.centered ? std::max(0.0, (pageWidth - tableWidth) / 2) : print_.leftMargin;

    // Texts go through text documents, which lay out in screen pixels as the cells do.
    const auto drawDocument = [&p](QTextDocument& doc, const QRectF& box) {
        p.save();
        p.translate(box.topLeft());
        p.setClipRect(QRectF(QPointF(0, 0), box.size()));
        doc.drawContents(&p);
        p.restore();
    };
    // Draws the title, bold at 1.3 times the font and centred over the page, and returns the room
    // it takes, one and a half times its height; 0 when there is no title.
    const auto pageTop = [&]() -> double {
        if (print_.title.isEmpty())
            return 0;
        QFont titleFont = font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
        QTextDocument doc;
        doc.setDefaultFont(titleFont);
        doc.setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        doc.setPlainText(print_.title);
        doc.setTextWidth(pageWidth);
        const QRectF box(0, 0, pageWidth, doc.size().height() * 1.5);
        drawDocument(doc, box);
        return box.height();
    };

    double y = pageTop();
    const int last = lastRowWithContent();
    // Every row up to the last one with content is printed, hidden rows included.
    for (int r = 0; r <= last; ++r) {
        // A row is as high as its set height or its tallest content, whichever is more.
        int h = rowHeight(r);
        for (int c : columns)
            h = std::max(h, contentHeight(r, c));
        // A row that would pass the page's bottom goes to a new page, which starts with the title
        // again; at y 0 a row is printed in place whatever its height.
        if (y + h > pageHeight && y > 0) {
            device->newPage();
            y = pageTop();
        }
        double x = left;
        for (int c : columns) {
            const QRectF cell(x, y, columnWidth(c), h);
            const auto* it = item(r, c);
            // Backgrounds follow the screen: the cell's own colour, else the band's; the hover
            // colour is not used.
            QColor back = it ? it->data(Qt::BackgroundRole).value<QColor>() : QColor();
            if (!back.isValid())
                back = bandColor(r);
            if (back.isValid())
                p.fillRect(cell, back);
            const QString rich = it ? it->data(RichRole).toString() : QString();
            if (!rich.isEmpty() || (it && !it->text().isEmpty())) {
                CellDocument doc(&icons_);
                // Plain text is escaped into HTML so that it goes through the same document
                // layout.
                layoutDocument(doc, !rich.isEmpty() ? rich : it->text().toHtmlEscaped(), font(), columnWidth(c));
                drawDocument(doc, cell);
            }
            if (print_.borders) {
                // Borders are drawn gray, and the pen is set back to black after each one.
                p.setPen(Qt::gray);
                p.drawRect(cell);
                p.setPen(Qt::black);
            }
            x += columnWidth(c);
        }
        y += h;
    }
}
