/*
 * Shows a tdb::DataSet through a DataSetModel as a table whose selected row follows the data set's
 * current row, and whose cells, titles, row indicator and scroll bars are drawn by the helper
 * classes here. The data set's row signals run followCursor, which selects that row; key, wheel
 * and click moves go back through the data set, and the guard counter following_ stops a selection
 * made by the grid from being written back. During paintEvent the window is first filled with the
 * base colour and TextBands is opened, so DefaultDrawColumnCell can write backgrounds and lines
 * straight into the window's pixels and draw text through CellTextCache. Column settings go into
 * the model through updateColumn and reach the header through applyColumn, with applying_ keeping
 * the grid's own header changes out of its resize and move handlers. Sort order is parsed from
 * text into order_, drawn as a title marker and turned into an SQL order clause.
 */
#include "framework/dataui/vxdbgrid.h"

#include "platform/db/dataset.h"
#include "platform/richtext/richtext.h"

#include <QAbstractItemDelegate>
#include <QGlyphRun>
#include <QRawFont>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// Rows moved by one wheel notch; SetStyl gives this to styles 1 to 3 through setWheelRows.
int TVXDBGrid::DefaultWheelRows = 3;

namespace {

// Colour values here are in BGR order: each one reaches Qt through richtext::fromBgr.
constexpr quint32 kSilver = 0xC0C0C0;
constexpr quint32 kStyle1Title = 0xCEE0DF;
constexpr quint32 kFocusedSelection = 0xFF0000;     // blue
constexpr quint32 kUnfocusedSelection = 0xFFCCCC;   // light blue
// Fixed width of the vertical header, which holds only the current-row triangle.
constexpr int kIndicatorWidth = 12;
// Shown text paired with the format in a date-time column's pick lists.
const QString kDashes = QStringLiteral("--------");

// Items of a comma text: separated by commas or blanks; an item in double
// quotes may hold both, a doubled quote stands for one.
QStringList commaTextItems(const QString& text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Every character at or below a space counts as a blank, control characters included.
    auto skipBlanks = [&] { while (i < n && text[i] <= u' ') ++i; };
    skipBlanks();
    while (i < n) {
        QString item;
        // A quoted item runs to the next single quote; a doubled quote adds one quote and goes on,
        // and an unclosed quote takes the rest of the text.
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            // An unquoted item stops at a blank, a comma or the end, so "a b" gives two items just
            // as "a,b" does.
            while (i < n && text[i] > u' ' && text[i] != u',')
                item += text[i++];
        }
        items << item;
        skipBlanks();
        // After an item, one comma is taken; a comma with nothing after it adds an empty item. For
        // a, "b,c" , the items are a, then b,c, then an empty one; ",," gives three empty items.
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
            if (i >= n)
                items << QString();
        }
    }
    return items;
}

bool isSqlName(const QString& n)
{
    // A name, optionally qualified once, as in t.col: a letter or underscore first, then letters,
    // digits, underscores or dollar signs. GetOrderString gives no clause for any other name.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return re.match(n).hasMatch();
}

void setBothGroups(QPalette& pal, QPalette::ColorRole role, const QColor& c)
{
    // Both groups get the colour, so a selected cell looks the same whichever group
    // DefaultDrawColumnCell picks by focus; the Disabled group is left as it is.
    pal.setColor(QPalette::Active, role, c);
    pal.setColor(QPalette::Inactive, role, c);
}

} // namespace

// Cell text cut at its area's edges, drawn without a clip of the painter's
// own: a painter's clip costs a table over the whole window's height. During
// a paint event each column's band (the area's columns, the paint's rows) is
// a view of the window's pixels with a painter of its own, whose edges cut
// the text where the clip would. Cell lines and backgrounds are written
// straight in the window's pixels (a painter's fill goes row by row).
class TextBands {
public:
    // plain() answers nothing until begin, so direct pixel work happens only inside the grid's
    // paintEvent.
    void begin() { active_ = true; }
    // Dropping the bands ends their painters before the window's pixels can be reused or resized.
    void end()
    {
        bands_.clear();
        active_ = false;
    }

    // The text pen of colour c, one object while the colour stays.
    const QPen& pen(const QColor& c)
    {
        // The pen is rebuilt only on a colour change, so DefaultDrawColumnCell's p->pen() != pen
        // test can skip setPen for cells of one colour.
        if (pen_.color() != c)
            pen_ = QPen(c);
        return pen_;
    }

    // False when the painter is not a plain one on the window's pixels: the
    // caller clips as usual.
    bool draw(QPainter* p, const QGlyphRun& run, const QPointF& origin, const QRect& area)
    {
        const std::optional<Plain> pl = plain(p);
        if (!pl)
            return false;
        const QImage& img = *pl->img;
        const int dx = pl->dx, dy = pl->dy;
        const QRect& bounds = pl->bounds;
        // The band is the area's columns in device pixels over the whole paintable height, cut to
        // the paintable bounds so the view never reaches outside the image.
        const QRect band = QRect(area.left() + dx, bounds.top(), area.width(), bounds.height()) & bounds;
        if (band.isEmpty())
            return true;
        // A band with the same pixels and rectangle is reused: the cells of one column in one
        // paint share a single painter.
        Band* b = nullptr;
        for (const auto& x : bands_)
            if (x->bits == img.constBits() && x->rect == band)
                b = x.get();
        if (!b) {
            auto n = std::make_unique<Band>();
            n->bits = img.constBits();
            n->rect = band;
            // The view shares the window's memory from the band's top-left pixel with the window's
            // stride; four bytes per pixel matches the 32-bit formats plain() accepts.
            uchar* at = const_cast<uchar*>(img.constBits()) + qsizetype(band.top()) * img.bytesPerLine() + band.left() * 4;
            n->view = QImage(at, band.width(), band.height(), img.bytesPerLine(), img.format());
            n->painter = std::make_unique<QPainter>(&n->view);
            b = bands_.emplace_back(std::move(n)).get();
        }
        QPainter& bp = *b->painter;
        // setRenderHints with its default only adds hints, so every hint is cleared first and then
        // the caller's are set.
        if (bp.renderHints() != p->renderHints()) {
            bp.setRenderHints(bp.renderHints(), false);
            bp.setRenderHints(p->renderHints());
        }
        if (bp.pen() != p->pen())
            bp.setPen(p->pen());
        // The origin moves from the caller's coordinates into the band: add the device offset,
        // take off the band's corner. With dx 0, a band at x 100 and an origin at x 105, the run
        // starts at x 5 of the view.
        bp.drawGlyphRun(origin + QPointF(dx - band.left(), dy - band.top()), run);
        return true;
    }

    // A painter drawing plainly on the window's pixels during a paint event:
    // no clip of its own and the paint's region one rectangle, no opacity or
    // other composition, a whole-pixel offset, 32-bit pixels of one scale.
    struct Plain {
        const QImage* img;
        int dx, dy;
        QRect bounds;   // the pixels it may paint
    };

    // r filled with the opaque colour c straight in the window's pixels, as
    // the painter fills it; false without a plain painter.
    static bool fill(const std::optional<Plain>& pl, const QRect& r, const QColor& c)
    {
        // Only an opaque colour: the pixels are replaced, not blended.
        if (!pl || c.alpha() != 255)
            return false;
        // The rectangle moves to device pixels and is cut to the paintable bounds; an empty result
        // writes no row.
        const QRect d = r.translated(pl->dx, pl->dy) & pl->bounds;
        // rgba() gives the 32-bit pixel value; with alpha 255 it is the same premultiplied or not,
        // so the three accepted formats all take it.
        const quint32 v = c.rgba();
        const qsizetype stride = pl->img->bytesPerLine();
        uchar* line = const_cast<uchar*>(pl->img->constBits()) + qsizetype(d.top()) * stride;
        for (int y = d.top(); y <= d.bottom(); ++y, line += stride)
            std::fill_n(reinterpret_cast<quint32*>(line) + d.left(), d.width(), v);
        return true;
    }

    std::optional<Plain> plain(QPainter* p) const
    {
        // Outside begin and end there is no engine to test, so no plain painter.
        QPaintEngine* e = active_ ? p->paintEngine() : nullptr;
        if (!e || e->type() != QPaintEngine::Raster || p->hasClipping() || p->opacity() != 1.0
            || p->compositionMode() != QPainter::CompositionMode_SourceOver)
            return std::nullopt;
        QPaintDevice* d = e->paintDevice();
        if (!d || d->devType() != QInternal::Image)
            return std::nullopt;
        const QImage* img = static_cast<const QImage*>(d);
        const QImage::Format f = img->format();
        // One device pixel per coordinate unit and four bytes per pixel, which the address
        // arithmetic of fill and draw relies on.
        if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
            || img->devicePixelRatio() != 1.0)
            return std::nullopt;
        const QTransform& t = p->deviceTransform();
        // Only a pure translation by whole pixels lets a logical point map to one pixel address.
        if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
            return std::nullopt;
        QRect bounds = img->rect();
        // The system clip is the paint's region: one rectangle narrows the bounds, several cannot
        // be held in bounds and give no plain painter, none leaves the whole image.
        const QRegion sys = e->systemClip();
        if (!sys.isEmpty()) {
            if (sys.rectCount() != 1)
                return std::nullopt;
            bounds &= sys.boundingRect();
        }
        return Plain{img, int(t.dx()), int(t.dy()), bounds};
    }

private:
    struct Band {
        const uchar* bits = nullptr;
        QRect rect;                         // in the window's pixels
        QImage view;
        std::unique_ptr<QPainter> painter;  // ends before its view goes
    };
    // Each band lives in its own allocation, so its view, which its painter draws on, stays in
    // place as the list grows.
    std::vector<std::unique_ptr<Band>> bands_;
    bool active_ = false;
    QPen pen_;
};

// One line of cell text drawn from glyphs looked up once per character: cells
// are short single lines in one font, so they skip shaping. A character
// without a glyph of its own sends the text the usual way (font fallback).
// Text wider than its area loses the glyphs beyond it and is cut only where
// a glyph's ink crosses the area's edge.
class CellTextCache {
public:
    // The next draw loads the font again even when it compares equal.
    void reset() { loaded_ = false; }

    bool draw(QPainter* p, const QFont& font, const QString& text, const QRect& area, Qt::Alignment align, TextBands& bands)
    {
        // A new font empties the glyph tables; a raw font that cannot be made sends the caller to
        // drawText.
        if ((!loaded_ || font != font_) && !load(font))
            return false;
        // Each glyph sits at the rounded running advance, which itself stays fractional, so
        // rounding does not add up: advances of 6.4 give positions 0, 6 and 13.
        glyphs_.resize(text.size());
        positions_.resize(text.size());
        qreal x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            const Glyph& g = glyph(c);
            // Index 0 is a glyph the font lacks; surrogate halves are not looked up alone, so text
            // with either goes the usual way.
            if (g.index == 0 || QChar::isSurrogate(c))
                return false;
            glyphs_[i] = g.index;
            positions_[i] = QPointF(std::round(x), 0);
            x += g.advance;
        }
        qreal left = area.left();
        // Right alignment ends the text at the area's last pixel and centring splits the spare
        // width: area at 0 with width 50 and text 30 wide gives left 20, or 10 centred.
        if (align & Qt::AlignRight)
            left = area.right() + 1 - x;
        else if (align & Qt::AlignHCenter)
            left = area.left() + (area.width() - x) / 2;
        // The font's line box is centred in the area, its ascent added and the baseline rounded to
        // a whole pixel.
        const qreal baseline = std::round(area.top() + (area.height() - height_) / 2 + ascent_);
        // Text that fits is drawn in one call with no cut.
        if (x <= area.width()) {
            p->drawGlyphRun(QPointF(std::round(left), baseline), run(glyphs_.size()));
            return true;
        }
        // Overlong text starts at the area's left whatever its alignment, so its beginning shows
        // and its end is cut.
        const QPointF origin(qMax<qreal>(left, area.left()), baseline);
        // Glyphs whose ink starts beyond the area show nothing; the ink of the
        // rest, a pixel of smoothing around it.
        qsizetype n = 0;
        QRectF ink;
        for (qsizetype i = 0; i < glyphs_.size(); ++i) {
            // Each glyph's ink, widened by two pixels, is placed at its position; the first glyph
            // whose widened ink starts past the right edge ends the run.
            const QRectF g = glyph(text[i].unicode()).ink.translated(origin + positions_[i]).adjusted(-2, -2, 2, 2);
            if (g.left() > area.right() + 1)
                break;
            ink |= g;
            n = i + 1;
        }
        // No glyph reaches the area: nothing shows, and true keeps the caller from drawing the
        // text again.
        if (n == 0)
            return true;
        const QGlyphRun& cut = run(n);
        // Ink wholly inside the area needs no cut at all.
        if (QRectF(area).contains(ink)) {
            p->drawGlyphRun(origin, cut);
            return true;
        }
        // Ink that leaves the area only sideways is cut by the band's own edges; ink above or
        // below would not be, since a band spans the whole paintable height.
        if (ink.top() >= area.top() && ink.bottom() <= area.bottom() + 1 && bands.draw(p, cut, origin, area))
            return true;
        p->save();
        p->setClipRect(area, Qt::IntersectClip);
        p->drawGlyphRun(origin, cut);
        p->restore();
        return true;
    }

private:
    static constexpr char16_t kFlat = 0x180;   // Latin-1 and Latin Extended-A: every Polish letter
    // known tells a character not yet looked up from one looked up without a glyph, so a missing
    // glyph is not searched again.
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
        QRectF ink;   // from the pen position on the baseline
        bool known = false;
    };

    const Glyph& glyph(char16_t c)
    {
        // Characters below kFlat go in the fixed array, others in the hash; each is looked up once
        // per loaded font.
        if (c < kFlat) {
            Glyph& g = flat_[c];
            if (!g.known)
                g = lookUp(c);
            return g;
        }
        auto it = more_.find(c);
        if (it == more_.end())
            it = more_.insert(c, lookUp(c));
        return *it;
    }

    // The first n glyphs as one run over the glyph and position lists.
    const QGlyphRun& run(qsizetype n)
    {
        // The run reads the two lists in place, so they stay untouched until the run is drawn.
        run_.setRawData(glyphs_.constData(), positions_.constData(), int(n));
        return run_;
    }

    // Glyph indexes, advances and ink belong to one font, so both tables are emptied on every
    // load. loaded_ is set even when the raw font is not valid, so the same font is not loaded
    // again for every cell.
    bool load(const QFont& font)
    {
        raw_ = QRawFont::fromFont(font);
        run_.setRawFont(raw_);
        font_ = font;
        loaded_ = true;
        flat_.fill(Glyph{});
        more_.clear();
        // Height and ascent come from the same font and serve the vertical centring in draw.
        const QFontMetricsF fm(font);
        height_ = fm.height();
        ascent_ = fm.ascent();
        return raw_.isValid();
    }

    // Advance and ink are read only for a glyph found; a missing one keeps zeros with known set.
    Glyph lookUp(char16_t c) const
    {
        const QChar ch(c);
        quint32 index = 0;
        int n = 1;
        raw_.glyphIndexesForChars(&ch, 1, &index, &n);
        QPointF adv;
        QRectF ink;
        if (index != 0) {
            raw_.advancesForGlyphIndexes(&index, &adv, 1);
            ink = raw_.boundingRect(index);
        }
        return {index, adv.x(), ink, true};
    }

    bool loaded_ = false;
    QFont font_;
    QRawFont raw_;
    qreal height_ = 0, ascent_ = 0;
    std::array<Glyph, kFlat> flat_{};
    QHash<char16_t, Glyph> more_;
    QGlyphRun run_;
    // Buffers reused by every draw, resized to the text's length each time.
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

// The application's style, less the item-view row panel that the view asks
// for before every cell: the grid's cells paint their whole area themselves.
class GridStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p, const QWidget* w) const override
    {
        // The row panel is skipped; every other primitive goes to the application's style.
        if (pe == PE_PanelItemViewRow)
            return;
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
};

// A scroll bar that repaints on a value change only when the slider or an end
// state moved: over a long result a page moves the slider by less than a pixel.
// A slider that moved along the same groove repaints only where it was and
// where it is now; the groove and the arrows look the same elsewhere.
class GridScrollBar : public QScrollBar {
public:
    explicit GridScrollBar(Qt::Orientation o) : QScrollBar(o) {}

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderValueChange) {
            QStyleOptionSlider opt;
            initStyleOption(&opt);
            const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
            // Bit 1 at the minimum, bit 2 at the maximum: an empty range, where both hold, gives
            // 3.
            const int ends = (value() == minimum() ? 1 : 0) | (value() == maximum() ? 2 : 0);
            // Same slider rectangle, same end state and no drag: the change needs no repaint.
            if (slider == painted_ && ends == ends_ && !isSliderDown())
                return;
            // A partial repaint also needs a rectangle painted before and an unchanged bar size.
            const bool alongTheGroove = painted_.isValid() && ends == ends_ && !isSliderDown() && size() == paintedSize_;
            const QRect before = painted_;
            painted_ = slider;
            ends_ = ends;
            paintedSize_ = size();
            if (alongTheGroove) {
                constexpr int kEdge = 2;   // the slider's outline and shade
                // The old and new slider places with two pixels around each, kept inside the bar.
                update(before.united(slider).adjusted(-kEdge, -kEdge, kEdge, kEdge) & rect());
                return;
            }
        } else {
            // Any other change, such as a new range, forgets the painted slider, so the next value
            // change repaints the whole bar.
            painted_ = QRect();
        }
        // Everything not handled above repaints the whole bar.
        QScrollBar::sliderChange(change);
    }

private:
    QRect painted_;
    QSize paintedSize_;
    int ends_ = -1;
};

// Cells: the grid's default drawing, or the owner's handler.
class GridDelegate : public QAbstractItemDelegate {
public:
    explicit GridDelegate(TVXDBGrid* grid) : QAbstractItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Header drawing changes only selected cells, so an unselected cell skips the handler and
        // looks the same.
        if (grid_->headerDrawing_ && !(option.state & QStyle::State_Selected)) {
            grid_->DefaultDrawColumnCell(p, option, index);   // what the header drawing leaves as it is
        } else if (grid_->drawHandler_) {
            // The handler may change the option, so it gets a copy.
            QStyleOptionViewItem o(option);
            grid_->drawHandler_(p, o, index);
        } else {
            grid_->DefaultDrawColumnCell(p, option, index);
        }
    }

    // Each row takes the grid's one row height and each column its width; the content does not
    // size cells.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return {grid_->columnWidth(index.column()), grid_->rowHeight()};
    }

private:
    TVXDBGrid* grid_;
};

// Titles and the row indicator, flat: the fixed colour (or the column's title
// colour), lines in the grid's line colour, the sort marker of the first order item.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation o, TVXDBGrid* grid) : QHeaderView(o, grid), grid_(grid) {}

protected:
    // A section looks the same selected or not: a moved selection repaints no title.
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        if (!rect.isValid())
            return;
        const DataSetModel* m = grid_->dataModel();
        QColor bg = grid_->fixedColor();
        // A column's own title colour is used only for titles of the model's columns.
        if (orientation() == Qt::Horizontal && logical < m->columnCount() && m->column(logical).titleColor.isValid())
            bg = m->column(logical).titleColor;
        p->fillRect(rect, bg);
        p->setPen(grid_->lineColor());
        // Right and bottom lines only; the neighbour's line closes the left side.
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->setPen(grid_->palette().color(QPalette::ButtonText));
        if (orientation() == Qt::Vertical) {
            const tdb::DataSet* ds = grid_->dataSet();
            // The triangle marks the data set's current row, not the view's selection.
            if (ds && ds->currentRow() == logical) {
                const QPointF c = QRectF(rect).center();
                QPainterPath tri;
                tri.moveTo(c.x() - 2, c.y() - 4);
                tri.lineTo(c.x() + 3, c.y());
                tri.lineTo(c.x() - 2, c.y() + 4);
                tri.closeSubpath();
                p->fillPath(tri, grid_->palette().color(QPalette::ButtonText));
            }
            return;
        }
        // Sections beyond the model's columns get only their background and lines.
        if (logical >= m->columnCount())
            return;
        const GridColumn& col = m->column(logical);
        const int margin = qMax(2, grid_->titleColumnMargin());
        QRect text = rect.adjusted(margin, 0, -margin, 0);
        const QList<TVXDBGrid::OrderItem> order = grid_->orderItems();
        // Only the first order item gets a marker, its field matched without regard to case.
        if (!order.isEmpty() && order.first().field.compare(col.field, Qt::CaseInsensitive) == 0) {
            // The triangle is 8 pixels wide and points down for a descending order; the title
            // loses 2*s+2, that is 10 pixels, the same 10 contentWidth adds for a sort marker.
            const int s = 4;
            const QPoint c(text.right() - s, rect.center().y());
            QPainterPath tri;
            if (order.first().descending) {
                tri.moveTo(c.x() - s, c.y() - s / 2);
                tri.lineTo(c.x() + s, c.y() - s / 2);
                tri.lineTo(c.x(), c.y() + s / 2 + 1);
            } else {
                tri.moveTo(c.x() - s, c.y() + s / 2);
                tri.lineTo(c.x() + s, c.y() + s / 2);
                tri.lineTo(c.x(), c.y() - s / 2 - 1);
            }
            tri.closeSubpath();
            p->fillPath(tri, grid_->palette().color(QPalette::ButtonText));
            text.setRight(text.right() - 2 * s - 2);
        }
        const Qt::Alignment h = col.alignment & Qt::AlignHorizontal_Mask;
        // Horizontal alignment follows the column's cells; titles are always centred vertically
        // and on one line.
        p->drawText(text, int(h) | Qt::AlignVCenter | Qt::TextSingleLine, col.title);
    }

private:
    TVXDBGrid* grid_;
};

// Two text caches: slot 0 for regular cell text, slot 1 for bold, so neither reloads its font
// between columns.
TVXDBGrid::TVXDBGrid(QWidget* parent) : QTableView(parent), textCache_(std::make_unique<CellTextCache[]>(2)), bands_(std::make_unique<TextBands>())
{
    // The style is parented to the grid, since setStyle does not take ownership.
    style_ = new GridStyle;
    style_->setParent(this);
    setStyle(style_);
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical));
    setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal));
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setItemDelegate(new GridDelegate(this));
    // Lines are drawn by the cells themselves, inside their own rectangles.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    // Rows never resize one by one; applyRowHeights sets their single height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setFixedWidth(kIndicatorWidth);
    // Cells fill themselves; paintEvent fills only the rest of the window.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Title and line colours start from the palette at construction; later palette changes leave
    // them.
    fixedColor_ = palette().color(QPalette::Button);
    lineColor_ = palette().color(QPalette::Mid);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TVXDBGrid::onTitleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TVXDBGrid::onSectionMoved);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TVXDBGrid::onSectionResized);
    // An empty model of the grid's own, so model_ is set before setOptions and applyRowHeights use
    // it.
    setDataSet(nullptr);
    setOptions(Titles | Indicator | ColumnResize | ColLines | RowLines | Tabs | Editing);
    applyRowHeights();
}

TVXDBGrid::~TVXDBGrid() = default;

// Every call makes a new model owned by the grid; a null data set gives an empty one.
void TVXDBGrid::setDataSet(tdb::DataSet* ds) { attachModel(new DataSetModel(ds, this), true); }

void TVXDBGrid::setDataModel(DataSetModel* model)
{
    // No model means an empty one of the grid's own.
    if (!model) {
        setDataSet(nullptr);
        return;
    }
    attachModel(model, false);
    // A model of the caller's that goes leaves the grid with an empty one of its own.
    modelGone_ = connect(model, &QObject::destroyed, this, [this] {
        // model_ is cleared before the grid attaches its own model in its place.
        model_ = nullptr;
        setDataSet(nullptr);
    });
}

void TVXDBGrid::attachModel(DataSetModel* model, bool owned)
{
    // Links to the old model and data set are cut first, so their signals no longer reach the
    // grid.
    disconnect(cursorLink_);
    disconnect(resetLink_);
    disconnect(modelGone_);
    disconnect(orderLink_);
    // Only a model the grid owns is deleted, and only after the view has moved to the new one.
    DataSetModel* old = ownsModel_ ? model_ : nullptr;
    // setModel makes a new selection model and leaves the old one, which is deleted here.
    QItemSelectionModel* oldSelection = selectionModel();
    model_ = model;
    ownsModel_ = owned;
    setModel(model_);
    delete oldSelection;
    delete old;
    // On a model reset the kept order text is parsed again against the new columns before they are
    // applied.
    orderLink_ = connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        order_ = ParseOrderFields(orderText_, orderExtras_);   // the columns are new
        applyColumns();
    });
    resetLink_ = connect(model_, &DataSetModel::dataSetReset, this, &TVXDBGrid::followCursor);
    disconnect(widthLink_);
    // Cursor and width links exist only while the model has a data set.
    if (tdb::DataSet* ds = model_->dataSet()) {
        cursorLink_ = connect(ds, &tdb::DataSet::currentRowChanged, this, &TVXDBGrid::followCursor);
        widthLink_ = connect(ds, &tdb::DataSet::reset, this, &TVXDBGrid::widenToContent);
    }
    // Columns are laid out and the data set's row selected at once, without waiting for a signal.
    applyColumns();
    followCursor();
}

tdb::DataSet* TVXDBGrid::dataSet() const { return model_ ? model_->dataSet() : nullptr; }

// --- Cursor ------------------------------------------------------------------

bool TVXDBGrid::inputBlocked() const
{
    const tdb::DataSet* ds = dataSet();
    // Input stops while DisablePosition holds or while the data set has its controls disabled.
    return frozen_ > 0 || (ds && ds->controlsDisabled());
}

void TVXDBGrid::followCursor()
{
    tdb::DataSet* ds = dataSet();
    // Nothing happens while frozen or disabled; EnablePosition brings the selection back
    // afterwards.
    if (frozen_ > 0 || !ds || ds->controlsDisabled())
        return;
    const int row = ds->currentRow();
    // following_ tells currentChanged that this move came from the data set and must not be
    // written back.
    ++following_;
    // A row outside the model, such as -1 for no row, leaves nothing selected.
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clear();
    } else {
        // The current column is kept when visible; otherwise visual positions are tried from the
        // left. With visual column 0 hidden and 1 shown, the loop stops at 1; with every column
        // hidden it ends on the last visual one; with no columns nothing is selected.
        int col = currentIndex().isValid() ? currentIndex().column() : -1;
        if (col < 0 || isColumnHidden(col))
            col = horizontalHeader()->logicalIndex(0);
        for (int v = 0; col >= 0 && isColumnHidden(col) && v < model_->columnCount(); ++v)
            col = horizontalHeader()->logicalIndex(v);
        if (col >= 0) {
            const QModelIndex idx = model_->index(row, col);
            // In row mode the whole row is selected, otherwise the single cell.
            const auto how = QItemSelectionModel::ClearAndSelect
                | (options_ & RowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
            selectionModel()->setCurrentIndex(idx, how);
            scrollTo(idx);
        }
    }
    --following_;
    // The row triangle moves with the data set's row, so the indicator repaints.
    verticalHeader()->viewport()->update();
}

void TVXDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    tdb::DataSet* ds = dataSet();
    // Only a user's move reaches the data set: none while following, while the model syncs, while
    // input is blocked or for no cell.
    if (following_ || !ds || model_->isSyncing() || inputBlocked() || !current.isValid())
        return;
    // A move within the same row, between columns, leaves the data set alone.
    if (current.row() != ds->currentRow())
        ds->setCurrentRow(current.row());
}

// Whole rows that fit, at least 1: a 200-pixel view of 21-pixel rows gives 9.
int TVXDBGrid::pageRows() const { return qMax(1, viewport()->height() / qMax(1, rowHeight())); }

QModelIndex TVXDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    tdb::DataSet* ds = dataSet();
    // Without rows or while blocked the view moves as a plain table.
    if (!ds || model_->rowCount() == 0 || inputBlocked())
        return QTableView::moveCursor(action, modifiers);
    // Ctrl or row mode make Home and End go to the first or last row.
    const bool wholeRows = (modifiers & Qt::ControlModifier) || (options_ & RowSelect);
    const int cur = qMax(0, ds->currentRow());
    // Each move goes through the data set; its row signal runs followCursor, and the index
    // returned is at the data set's row.
    switch (action) {
    case MoveUp: ds->prior(); break;
    case MoveDown: ds->next(); break;
    case MovePageUp: ds->setCurrentRow(qMax(0, cur - pageRows())); break;
    case MovePageDown:
        // A row the data set refuses means the last row: from row 95 with 9-row pages and 100
        // rows, 104 is refused and 99 becomes current.
        if (!ds->setCurrentRow(cur + pageRows()))
            ds->setCurrentRow(ds->rowCount() - 1);
        break;
    case MoveHome:
        // Without whole rows Home and End stay in the row and move between columns.
        if (!wholeRows)
            return QTableView::moveCursor(action, modifiers);
        ds->first();
        break;
    case MoveEnd:
        if (!wholeRows)
            return QTableView::moveCursor(action, modifiers);
        ds->last();
        break;
    default: return QTableView::moveCursor(action, modifiers);
    }
    const int col = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    return model_->index(ds->currentRow(), col);
}

void TVXDBGrid::keyPressEvent(QKeyEvent* e)
{
    if (inputBlocked()) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TVXDBGrid::mousePressEvent(QMouseEvent* e)
{
    if (inputBlocked()) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void TVXDBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (inputBlocked()) {
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void TVXDBGrid::wheelEvent(QWheelEvent* e)
{
    // The event is always taken, so a parent never scrolls instead.
    e->accept();
    tdb::DataSet* ds = dataSet();
    // With no current row the wheel does nothing.
    if (!ds || inputBlocked() || ds->currentRow() < 0)
        return;
    int rows = 0;
    // Pixel deltas gather until a whole row: with 20-pixel rows, 15 and then 15 move one row and
    // carry 10.
    if (!e->pixelDelta().isNull()) {
        wheelPixels_ += e->pixelDelta().y();
        rows = wheelPixels_ / qMax(1, rowHeight());
        wheelPixels_ -= rows * qMax(1, rowHeight());
    } else {
        // One notch of 120 is spread over wheelRows_ rows: with 3, the unit is 40, so 120 moves 3
        // rows and 60 moves 1 and carries 20; a negative 60 moves -1 and carries -20.
        wheelAngle_ += e->angleDelta().y();
        const double unit = 120.0 / wheelRows_;
        rows = int(wheelAngle_ / unit);
        wheelAngle_ -= qRound(rows * unit);
    }
    if (rows == 0)
        return;
    // A positive delta moves the cursor up by that many rows, never above row 0.
    const int target = qMax(0, ds->currentRow() - rows);   // a wheel turned away from the user goes up
    // A row the data set refuses means the last row.
    if (!ds->setCurrentRow(target))
        ds->setCurrentRow(ds->rowCount() - 1);
}

bool TVXDBGrid::viewportEvent(QEvent* e)
{
    // A hint shows only when the text is wider than the cell less its 2-pixel insets; any other
    // spot hides it.
    if (e->type() == QEvent::ToolTip && showHints_) {
        const QPoint pos = static_cast<QHelpEvent*>(e)->pos();
        const QModelIndex idx = indexAt(pos);
        const QString text = idx.isValid() ? model_->cellText(idx.row(), idx.column()) : QString();
        if (!text.isEmpty() && fontMetrics().horizontalAdvance(text) > visualRect(idx).width() - 4)
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text, viewport(), visualRect(idx));
        else
            QToolTip::hideText();
        // The tooltip event is taken whether or not a hint showed.
        return true;
    }
    return QTableView::viewportEvent(e);
}

void TVXDBGrid::paintEvent(QPaintEvent* e)
{
    // The window's colour first, in bands (a whole-window fill would be split
    // across threads and cost more); cells of that colour then fill nothing.
    {
        QPainter p(viewport());
        // prefill_ lets DefaultDrawColumnCell skip cells whose background is this same colour,
        // picked by the same focus group.
        prefill_ = palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Base);
        const QRect r = e->rect();
        for (int y = r.top(); y <= r.bottom(); y += 64)
            p.fillRect(QRect(r.left(), y, r.width(), qMin(64, r.bottom() + 1 - y)), prefill_);
    }
    // Text bands and direct fills work only for the table's own painting between begin and end.
    bands_->begin();
    QTableView::paintEvent(e);
    bands_->end();
    // Cleared so a cell painted outside this paint fills its own background.
    prefill_ = QColor();
}

void TVXDBGrid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    // A new font changes row and title heights.
    if (e->type() == QEvent::FontChange)
        applyRowHeights();
}

void TVXDBGrid::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    // Selection colours depend on focus, so the whole viewport repaints.
    viewport()->update();
}

void TVXDBGrid::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    viewport()->update();
}

void TVXDBGrid::DisablePosition()
{
    // Calls nest; only the first records the cursor's place and stops updates.
    if (frozen_++ > 0)
        return;
    const tdb::DataSet* ds = dataSet();
    const int row = ds ? ds->currentRow() : -1;
    const int top = verticalHeader()->logicalIndexAt(0);
    // frozenLine_ is the current row's distance from the top visible row: top 40 and row 45 give
    // 5, and no row or no visible row give 0.
    frozenLine_ = row >= 0 && top >= 0 ? qMax(0, row - top) : 0;
    viewport()->setUpdatesEnabled(false);
}

void TVXDBGrid::EnablePosition()
{
    // An extra call does nothing; only the call that ends the last freeze goes on.
    if (frozen_ == 0 || --frozen_ > 0)
        return;
    viewport()->setUpdatesEnabled(true);
    tdb::DataSet* ds = dataSet();
    const int row = ds ? ds->currentRow() : -1;
    // Without a usable row, followCursor sets the selection as it does for any data set move.
    if (!ds || ds->controlsDisabled() || row < 0 || row >= model_->rowCount()) {
        followCursor();
        return;
    }
    // The selection moves without scrolling to it, since the scroll position is set next.
    ++following_;
    const int col = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
    const auto how = QItemSelectionModel::ClearAndSelect
        | (options_ & RowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
    selectionModel()->setCurrentIndex(model_->index(row, col), how);
    --following_;
    // The row keeps its distance from the top: row 120 with frozenLine_ 5 puts row 115 at the top.
    const int top = qMax(0, row - frozenLine_);
    // The scroll bar counts rows when scrolling per item and pixels otherwise.
    verticalScrollBar()->setValue(verticalScrollMode() == ScrollPerItem ? top : verticalHeader()->sectionPosition(top));
    viewport()->update();
    verticalHeader()->viewport()->update();
}

// --- Look ------------------------------------------------------------------

void TVXDBGrid::setOptions(Options o)
{
    options_ = o;
    horizontalHeader()->setVisible(o & Titles);
    verticalHeader()->setVisible(o & Indicator);
    setSelectionBehavior(o & RowSelect ? SelectRows : SelectItems);
    setTabKeyNavigation(o & Tabs);
    setVerticalScrollMode(o & RowScroll ? ScrollPerItem : ScrollPerPixel);
    horizontalHeader()->setSectionsClickable(o & TitleButtons);
    // Resize rules depend on ColumnResize, so every column is applied again.
    applyColumns();
    // The current cell is selected again in the new row or cell mode, without being written to the
    // data set.
    if (currentIndex().isValid()) {
        ++following_;
        const auto how = QItemSelectionModel::ClearAndSelect
            | (o & RowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
        selectionModel()->setCurrentIndex(currentIndex(), how);
        --following_;
    }
    viewport()->update();
}

void TVXDBGrid::setRowSpacing(int dataRowSpace, int headerRowSpace, int titleColumnMargin, int titleRowSpace)
{
    dataRowSpace_ = dataRowSpace;
    headerRowSpace_ = headerRowSpace;
    titleColumnMargin_ = titleColumnMargin;
    titleRowSpace_ = titleRowSpace;
    applyRowHeights();
}

void TVXDBGrid::applyRowHeights()
{
    const int font = fontMetrics().height();
    // A minimum of 1 lets small fonts and spacing give short rows.
    verticalHeader()->setMinimumSectionSize(1);
    // Font height, spacing above and below, and one pixel for the row line: a 16-pixel font with
    // spacing 2 gives 21.
    verticalHeader()->setDefaultSectionSize(font + 2 * dataRowSpace_ + 1);
    // Title height: font height plus header and title spacing plus 2; style 1 with a 16-pixel font
    // gives 26.
    horizontalHeader()->setFixedHeight(font + headerRowSpace_ + titleRowSpace_ + 2);
}

int TVXDBGrid::rowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TVXDBGrid::setFixedColor(const QColor& c)
{
    fixedColor_ = c;
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

void TVXDBGrid::setLineColor(const QColor& c)
{
    lineColor_ = c;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void TVXDBGrid::setDrawColumnCellHandler(DrawColumnCellHandler h)
{
    drawHandler_ = std::move(h);
    // A plain handler turns header drawing off; SetDrawHeader turns it on after setting its own.
    headerDrawing_ = false;
    viewport()->update();
}

void TVXDBGrid::SetStyl(quint8 Styl, bool Draw_header)
{
    // Styles 1 to 3 share hints, line colour and wheel rows; other values change only the header
    // drawing.
    if (Styl >= 1 && Styl <= 3) {
        setShowHints(true);
        setLineColor(richtext::fromBgr(kSilver));
        setWheelRows(DefaultWheelRows);
    }
    switch (Styl) {
    case 1: {
        setOptions(Titles | ColLines | RowLines | Tabs | RowSelect | RowScroll);
        setRowSpacing(2, 2, 4, 6);
        const QColor face = palette().color(QPalette::Button);
        // A column with no title colour, or with the button face, gets the style's title colour;
        // others keep theirs.
        for (int c = 0; c < model_->columnCount(); ++c) {
            const QColor t = model_->column(c).titleColor;
            if (!t.isValid() || t == face)
                model_->updateColumn(c, [](GridColumn& g) { g.titleColor = richtext::fromBgr(kStyle1Title); });
        }
        break;
    }
    case 2:
        // Style 2 takes options away from those set and keeps the rest.
        setOptions(options_ & ~Options(Editing | Indicator | TitleButtons | AutoSortMarker));
        setRowSpacing(2, 5, 0, 6);
        setFrameShape(QFrame::NoFrame);
        verticalHeader()->setVisible(false);
        setFixedColor(Qt::white);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        break;
    case 3:
        // Style 3 replaces the options outright.
        setOptions(ColLines | RowLines | RowSelect);
        setRowSpacing(2, 2, 4, 6);
        break;
    default: break;
    }
    if (Draw_header)
        SetDrawHeader();
}

void TVXDBGrid::SetDrawHeader()
{
    setDrawColumnCellHandler([this](QPainter* p, QStyleOptionViewItem& o, const QModelIndex& i) { XdbgridDrawCellHeader(p, o, i); });
    // Set after the handler, since setDrawColumnCellHandler clears it.
    headerDrawing_ = true;
}

void TVXDBGrid::XdbgridDrawCellHeader(QPainter* p, QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Selected cells get the header selection colours, chosen by focus, in the option's copy only.
    if (option.state & QStyle::State_Selected) {
        const bool focused = hasFocus();
        setBothGroups(option.palette, QPalette::Highlight, richtext::fromBgr(focused ? kFocusedSelection : kUnfocusedSelection));
        setBothGroups(option.palette, QPalette::HighlightedText, focused ? Qt::white : Qt::black);
    }
    DefaultDrawColumnCell(p, option, index);
}

void TVXDBGrid::DefaultDrawColumnCell(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row(), c = index.column();
    if (c < 0 || c >= model_->columnCount())
        return;
    const GridColumn& col = model_->column(c);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup cg = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QRect cell = option.rect;
    // Each line takes the cell's last column or row, which the cell's own fill then leaves free.
    if (options_ & ColLines)
        cell.setRight(cell.right() - 1);
    if (options_ & RowLines)
        cell.setBottom(cell.bottom() - 1);

    const QColor bg = selected ? option.palette.color(cg, QPalette::Highlight)
                               : col.color.isValid() ? col.color : option.palette.color(cg, QPalette::Base);
    const std::optional<TextBands::Plain> plain = bands_->plain(p);
    // A background equal to the paint's prefill is already there; otherwise pixels are written
    // directly, or the painter fills when that is not possible.
    if (bg != prefill_ && !TextBands::fill(plain, cell, bg))
        p->fillRect(cell, bg);
    const QColor fg = selected ? option.palette.color(cg, QPalette::HighlightedText)
                               : col.fontColor.isValid() ? col.fontColor : option.palette.color(cg, QPalette::Text);
    switch (col.kind) {
    case GridColumn::Kind::Text: {
        const QString text = model_->cellText(row, c);
        if (!text.isEmpty()) {
            // The pen is set only when it differs from the painter's.
            if (const QPen& pen = bands_->pen(fg); p->pen() != pen)
                p->setPen(pen);
            // The cell's font as it stands unless bold: no copy per cell.
            std::optional<QFont> bold;
            if (col.bold) {
                bold.emplace(option.font);
                bold->setBold(true);
            }
            const QFont& f = bold ? *bold : option.font;
            const QRect area = cell.adjusted(2, 0, -2, 0);
            // The cache for the cell's weight draws the text; when it cannot, the text goes
            // through drawText with the cell's font.
            if (!textCache_[col.bold ? 1 : 0].draw(p, f, text, area, col.alignment, *bands_)) {
                p->setFont(f);
                p->drawText(area, int(col.alignment) | Qt::TextSingleLine, text);
            }
        }
        break;
    }
    case GridColumn::Kind::CheckBox: {
        // The box is at most 13 pixels and 2 less than the cell's height: a 20-pixel cell gets 13,
        // a 10-pixel one 8.
        const int s = qMin(13, cell.height() - 2);
        QRect box(0, 0, s, s);
        box.moveCenter(cell.center());
        p->fillRect(box, option.palette.color(cg, QPalette::Base));
        p->setPen(QColor(0x80, 0x80, 0x80));
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (model_->cellChecked(row, c)) {
            // A mark is a square inset 3 pixels; otherwise a tick of two strokes placed at
            // fractions of the box.
            if (col.checkAsMark) {
                p->fillRect(box.adjusted(3, 3, -3, -3), option.palette.color(QPalette::Active, QPalette::Text));
            } else {
                QPen pen(option.palette.color(QPalette::Active, QPalette::Text), 2);
                p->setPen(pen);
                const QPointF a(box.left() + s * 0.22, box.top() + s * 0.5), b(box.left() + s * 0.42, box.top() + s * 0.72),
                    d(box.left() + s * 0.78, box.top() + s * 0.28);
                p->drawPolyline(QList<QPointF>{a, b, d});
            }
        }
        break;
    }
    case GridColumn::Kind::Icon:
        if (const QPixmap* pm = model_->cellIcon(row, c)) {
            // The icon's size in logical pixels, scaled down with its aspect kept only when larger
            // than the cell, never up.
            QSize sz = pm->size() / pm->devicePixelRatio();
            if (sz.height() > cell.height() || sz.width() > cell.width())
                sz.scale(cell.size(), Qt::KeepAspectRatio);
            QRect r(QPoint(0, 0), sz);
            r.moveCenter(cell.center());
            p->drawPixmap(r, *pm);
        }
        break;
    }
    // A dotted outline marks the focused cell only in cell mode.
    if (!(options_ & RowSelect) && (option.state & QStyle::State_HasFocus)) {
        QPen dots(fg, 1, Qt::DotLine);
        p->setPen(dots);
        p->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    // Lines use the full item rectangle, on the pixels the cell left free.
    const QRect& r = option.rect;
    if (options_ & ColLines) {
        const QRect line(r.right(), r.top(), 1, r.height());
        if (!TextBands::fill(plain, line, lineColor_))
            p->fillRect(line, lineColor_);
    }
    if (options_ & RowLines) {
        const QRect line(r.left(), r.bottom(), r.width(), 1);
        if (!TextBands::fill(plain, line, lineColor_))
            p->fillRect(line, lineColor_);
    }
}

// --- Columns ---------------------------------------------------------------

bool TVXDBGrid::collapsedByGroup(int c) const
{
    for (int i = 0; i < c; ++i) {
        const GridColumn& g = model_->column(i);
        // A group head at i covers columns i+1 to i+expandCols: a collapsed head at 2 with 3 hides
        // 3, 4 and 5.
        if (g.expandCols > 0 && !g.expanded && c <= i + g.expandCols)
            return true;
    }
    return false;
}

void TVXDBGrid::applyColumn(int c)
{
    if (c < 0 || c >= model_->columnCount())
        return;
    const GridColumn& g = model_->column(c);
    // applying_ keeps onSectionResized from storing this width in the model.
    ++applying_;
    QHeaderView* h = horizontalHeader();
    // A column is fixed when resizing is off or its minimum and maximum are equal and positive.
    const bool fixed = !(options_ & ColumnResize) || (g.minWidth > 0 && g.minWidth == g.maxWidth);
    h->setSectionResizeMode(c, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    // Never narrower than its title or widest date text.
    h->resizeSection(c, qMax(g.width, contentWidth(c)));
    h->setSectionHidden(c, !g.visible || collapsedByGroup(c));
    --applying_;
}

int TVXDBGrid::dateTextWidth(int c) const
{
    const tdb::DataSet* ds = dataSet();
    // Only text columns of date, time or date-time fields of an open data set get a width; a
    // field's own display format wins over the data set's default.
    if (!ds || !ds->isOpen() || model_->column(c).kind != GridColumn::Kind::Text)
        return 0;
    const QString& field = model_->column(c).field;
    const int col = ds->fieldIndex(field);
    if (col < 0)
        return 0;
    QString format = ds->displayFormat(field);
    switch (ds->fieldKind(col)) {
    case tdb::FieldKind::DateTime: format = format.isEmpty() ? ds->dateTimeFormat() : format; break;
    case tdb::FieldKind::Date: format = format.isEmpty() ? ds->dateFormat() : format; break;
    case tdb::FieldKind::Time: format = format.isEmpty() ? ds->timeFormat() : format; break;
    default: return 0;
    }
    // The widest day and time of a year; the cell draws its text 2 px inside
    // each side and its column line.
    const QString widest = tdb::formatDateTime(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), format);
    QFont bold = font();
    bold.setBold(true);
    // Measured in bold, the wider of the two cell weights.
    return QFontMetrics(bold).horizontalAdvance(widest) + 6;
}

int TVXDBGrid::contentWidth(int c) const
{
    const GridColumn& g = model_->column(c);
    // An empty title asks only for the date width, possibly 0.
    if (g.title.trimmed().isEmpty())
        return dateTextWidth(c);
    // The heading as the header draws it: its margins, its column line, and
    // the sort arrow of a column a click sorts by.
    int heading = horizontalHeader()->fontMetrics().horizontalAdvance(g.title) + 2 * qMax(2, titleColumnMargin_) + 3;
    if (g.autoSortMarker)
        heading += 10;
    return qMax(heading, dateTextWidth(c));
}

void TVXDBGrid::widenToContent()
{
    QHeaderView* h = horizontalHeader();
    ++applying_;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int need = contentWidth(c);
        // Visible columns only grow here, never shrink; this runs on each reset of the data set.
        if (!h->isSectionHidden(c) && h->sectionSize(c) < need)
            h->resizeSection(c, need);
    }
    --applying_;
}

void TVXDBGrid::applyColumns()
{
    // A minimum of 1 lets stored widths below the header's default minimum stand.
    horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < model_->columnCount(); ++c)
        applyColumn(c);
    horizontalHeader()->viewport()->update();
}

void TVXDBGrid::updateColumn(const QString& field, const std::function<void(GridColumn&)>& change)
{
    // An unknown field changes nothing.
    const int c = columnIndex(field);
    if (c < 0)
        return;
    // g refers to the model's column, so after the update it reads the new values; the old group
    // values are saved first.
    const GridColumn& g = model_->column(c);
    const int spanBefore = g.expandCols;
    const bool expandedBefore = g.expanded;
    model_->updateColumn(c, change);
    // Only this column changes, unless it heads a group: then the columns the
    // group covers (before or after the change) may show or hide.
    int last = c;
    // When the group changed, every column covered before or after is applied: span 3 made 1 at
    // column 2 applies 2 to 5, so 4 and 5 show again.
    if (g.expandCols != spanBefore || g.expanded != expandedBefore)
        last = qMin(model_->columnCount() - 1, c + qMax(spanBefore, g.expandCols));
    for (int i = c; i <= last; ++i)
        applyColumn(i);
    horizontalHeader()->viewport()->update();
}

void TVXDBGrid::onSectionResized(int logical, int, int newSize)
{
    // Sizes set by the grid itself and hidden columns are not stored.
    if (applying_ || logical < 0 || logical >= model_->columnCount() || horizontalHeader()->isSectionHidden(logical))
        return;
    const GridColumn& g = model_->column(logical);
    int w = newSize;
    // Limits of 0 or less mean none; a user's size outside them is set back within them.
    if (g.minWidth > 0 && w < g.minWidth)
        w = g.minWidth;
    if (g.maxWidth > 0 && w > g.maxWidth)
        w = g.maxWidth;
    // The corrected size is set under applying_, so it does not come back here.
    if (w != newSize) {
        ++applying_;
        horizontalHeader()->resizeSection(logical, w);
        --applying_;
    }
    // The model keeps the user's width for its layout.
    model_->setLayoutWidth(logical, w);
}

void TVXDBGrid::onSectionMoved(int, int from, int to)
{
    // Without a handler, or when it agrees, the move stands; a refusal moves the section back
    // under applying_, so the handler is not asked about that.
    if (applying_ || !movingHandler_ || movingHandler_(from, to))
        return;
    ++applying_;
    horizontalHeader()->moveSection(to, from);
    --applying_;
}

void TVXDBGrid::Column_As_string(const QString& fName, const QString& caption, int cwidth, int min, int max)
{
    updateColumn(fName, [&](GridColumn& g) {
        g.title = caption;
        g.baseWidth = g.width = cwidth;
        // A limit of 0 is stored as -1, which onSectionResized treats as no limit.
        g.minWidth = min == 0 ? -1 : min;
        g.maxWidth = max == 0 ? -1 : max;
    });
}

namespace {
void fixWidth(GridColumn& g, int w)
{
    // Equal minimum and maximum make applyColumn fix the section; with a width of 0 that rule does
    // not apply.
    g.baseWidth = g.width = g.minWidth = g.maxWidth = w;
}
} // namespace

void TVXDBGrid::Column_As_CheckBox(const QString& fName, const QString& fCaption, int cwidth, bool asMark, qint32 cl)
{
    updateColumn(fName, [&](GridColumn& g) {
        g.kind = GridColumn::Kind::CheckBox;
        g.checkAsMark = asMark;
        g.color = richtext::fromBgr(quint32(cl));
        g.title = fCaption;
        fixWidth(g, cwidth);
    });
}

void TVXDBGrid::Column_as_ico(const QString& fName, const QString& caption, const richtext::IconList& il, int cwidth)
{
    updateColumn(fName, [&](GridColumn& g) {
        g.kind = GridColumn::Kind::Icon;
        g.icons = il;
        g.title = caption;
        fixWidth(g, cwidth);
    });
}

void TVXDBGrid::Column_as_DT(const QString& fName, const QString& caption, const QString& zformat, int cwidth)
{
    updateColumn(fName, [&](GridColumn& g) {
        // A single format with its dashes as shown text; what the model does with them is the
        // model's own.
        g.pickList = QStringList{zformat};
        g.pickText = QStringList{kDashes};
        g.title = caption;
        fixWidth(g, cwidth);
    });
}

void TVXDBGrid::Column_as_list(const QString& fName, const QString& caption, const QString& l1, const QString& l2, int cwidth)
{
    updateColumn(fName, [&](GridColumn& g) {
        // Values and their shown texts, read as two comma texts.
        g.pickList = commaTextItems(l1);
        g.pickText = commaTextItems(l2);
        g.title = caption;
        fixWidth(g, cwidth);
        g.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    });
}

void TVXDBGrid::Column_Visible(const QString& fName, bool v)
{
    updateColumn(fName, [v](GridColumn& g) { g.visible = v; });
}

void TVXDBGrid::setColumnExpandCols(const QString& field, int count)
{
    // A negative count is stored as 0, no group.
    updateColumn(field, [count](GridColumn& g) { g.expandCols = qMax(0, count); });
}

void TVXDBGrid::ColumnCUNCollaps()
{
    // Each group head flips on its own, so heads in mixed states stay mixed, the other way round.
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->column(c).expandCols != 0)
            model_->updateColumn(c, [](GridColumn& g) { g.expanded = !g.expanded; });
    applyColumns();
}

int TVXDBGrid::columnWidth(const QString& field) const
{
    const int c = columnIndex(field);
    // The width stored in the model, or -1 for an unknown field.
    return c < 0 ? -1 : model_->column(c).width;
}

void TVXDBGrid::setColumnWidth(const QString& field, int width)
{
    updateColumn(field, [width](GridColumn& g) { g.width = width; });
}

int TVXDBGrid::columnPosition(const QString& field) const
{
    const int c = columnIndex(field);
    // Place in the header's visual order, or -1 for an unknown field.
    return c < 0 ? -1 : horizontalHeader()->visualIndex(c);
}

void TVXDBGrid::setColumnPosition(const QString& field, int position)
{
    const int c = columnIndex(field);
    // An unknown field or a place outside the columns changes nothing; the move is made under
    // applying_, so the moving handler is not asked.
    if (c < 0 || position < 0 || position >= model_->columnCount())
        return;
    ++applying_;
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(c), position);
    --applying_;
}

bool TVXDBGrid::isColumnVisible(const QString& field) const
{
    const int c = columnIndex(field);
    return c >= 0 && model_->column(c).visible;
}

QStringList TVXDBGrid::columnFields() const
{
    QStringList out;
    // Fields in the order shown, moved columns included.
    for (int v = 0; v < model_->columnCount(); ++v)
        out << model_->column(horizontalHeader()->logicalIndex(v)).field;
    return out;
}

// --- Sort ------------------------------------------------------------------

void TVXDBGrid::UseOrders(const QStringList& fields)
{
    // Title buttons and sort markers are turned on for the grid; the listed fields decide which
    // columns use them.
    setOptions(options_ | TitleButtons | AutoSortMarker);
    for (int c = 0; c < model_->columnCount(); ++c) {
        bool on = false;
        // Fields match without regard to case; columns not listed lose both their button and
        // marker.
        for (const QString& f : fields)
            on = on || f.compare(model_->column(c).field, Qt::CaseInsensitive) == 0;
        model_->updateColumn(c, [on](GridColumn& g) { g.titleButton = g.autoSortMarker = on; });
    }
}

QList<TVXDBGrid::OrderItem> TVXDBGrid::ParseOrderFields(const QString& text, const QStringList& extraNames) const
{
    QList<OrderItem> items;
    // Blank text means no order.
    if (text.trimmed().isEmpty())
        return items;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Each comma item is a name alone, with ASC or with DESC, in any case: "a desc, b" gives a
    // descending then b ascending.
    for (const QString& raw : text.split(u',')) {
        const QStringList parts = raw.trimmed().split(blanks, Qt::SkipEmptyParts);
        OrderItem item;
        if (parts.size() == 2 && parts[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            item.descending = true;
        else if (!(parts.size() == 1 || (parts.size() == 2 && parts[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)))
            return {};
        const int c = columnIndex(parts[0]);
        if (c >= 0) {
            // A grid column gives its own spelling of the field.
            item.field = model_->column(c).field;
        } else {
            // Otherwise an extra name, the last match winning; an unknown name gives no order at
            // all.
            for (const QString& e : extraNames)
                if (e.compare(parts[0], Qt::CaseInsensitive) == 0)
                    item.field = e;
            if (item.field.isEmpty())
                return {};
        }
        items << item;
    }
    return items;
}

QString TVXDBGrid::orderFields() const
{
    QStringList parts;
    // Ascending items are written without ASC, joined by commas without spaces: "NAME DESC,ID".
    for (const OrderItem& i : order_)
        parts << (i.descending ? i.field + QStringLiteral(" DESC") : i.field);
    return parts.join(u',');
}

void TVXDBGrid::setOrderFields(const QString& text, const QStringList& extraNames)
{
    // Text and extra names are kept so a model reset can parse them again against new columns.
    orderText_ = text;
    orderExtras_ = extraNames;
    order_ = ParseOrderFields(text, extraNames);
    updateSortIndicator();
}

bool TVXDBGrid::isTextColumn(int c) const
{
    const tdb::DataSet* ds = dataSet();
    const int col = model_->dataSetColumn(c);
    // A column without a data set field counts as text.
    if (!ds || col < 0)
        return true;
    const tdb::FieldKind k = ds->fieldKind(col);
    return k == tdb::FieldKind::Text || k == tdb::FieldKind::TextBlob;
}

QString TVXDBGrid::GetOrderString() const
{
    // Only the first order item makes the clause.
    if (order_.isEmpty())
        return QString();
    const OrderItem& item = order_.first();
    const int c = columnIndex(item.field);
    const tdb::DataSet* ds = dataSet();
    bool text = true;
    QString name = item.field;
    if (c >= 0) {
        // A column's SQL name, when given, stands in for its field.
        if (!model_->column(c).sqlName.isEmpty())
            name = model_->column(c).sqlName;
        const int col = model_->dataSetColumn(c);
        // A calculated field gives no clause.
        if (ds && col >= 0 && ds->isCalcField(col))
            return QString();   // not a column of the statement
        text = isTextColumn(c);
    } else if (ds) {
        const int col = ds->fieldIndex(item.field);
        if (col >= 0) {
            if (ds->isCalcField(col))
                return QString();
            const tdb::FieldKind k = ds->fieldKind(col);
            text = k == tdb::FieldKind::Text || k == tdb::FieldKind::TextBlob;
        }
    }
    if (!isSqlName(name))
        return QString();
    // Text orders by its upper case: NAME descending gives "order by upper(NAME ) DESC", a number
    // field ID "order by ID".
    if (text)
        return item.descending ? QStringLiteral("order by upper(") + name + QStringLiteral(" ) DESC")
                               : QStringLiteral("order by upper(") + name + u')';
    return QStringLiteral("order by ") + name + (item.descending ? QStringLiteral(" DESC") : QString());
}

void TVXDBGrid::updateSortIndicator() { horizontalHeader()->viewport()->update(); }

void TVXDBGrid::onTitleClicked(int section)
{
    // Clicks count only with title buttons on and for the model's columns.
    if (!(options_ & TitleButtons) || section < 0 || section >= model_->columnCount())
        return;
    const GridColumn& g = model_->column(section);
    if (!g.titleButton)
        return;
    const QString field = g.field;
    // The signal goes out for every button column, sorting or not.
    emit titleClick(field);
    if (!(options_ & AutoSortMarker) || !g.autoSortMarker)
        return;
    bool descending = false;
    // A click on the ordered field flips its direction; on any other field the order starts
    // ascending.
    for (const OrderItem& i : order_)
        if (i.field.compare(field, Qt::CaseInsensitive) == 0)
            descending = !i.descending;
    // The click leaves a single order item.
    order_ = {OrderItem{field, descending}};
    // The order text is rewritten so a model reset keeps the clicked order.
    orderText_ = orderFields();
    updateSortIndicator();
    emit orderChanged();
}
