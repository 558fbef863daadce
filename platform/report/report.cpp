/*
 * Lays out a Report's bands into pages of drawn items (a PreparedReport), paints those pages and
 * offers text-measuring helpers and EAN-13 bar geometry. Layout walks the bands in print order:
 * the title on the first page, then page and column headers, master rows several across,
 * summaries, and a footer pinned to each page's bottom, opening a page whenever a band would pass
 * the footer. Report::prepare runs it eagerly, drawing each band as it is placed. PagedReport runs
 * it lazily, keeping each page's placements and drawing a page only when asked; finished draws the
 * rest and reads the table rows. Text holding the total-page mark is recorded while drawing and
 * rewritten once the page count is final.
 */
#include "platform/report/report.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <deque>
#include <utility>

namespace report {

namespace {

// Written by expand for [TotalPages#]; fillTotals replaces each recorded occurrence with the final
// page count.
const QString kTotalMark = QStringLiteral("\x01TP\x01");

// Fonts are sized in report pixels, so a scaled painter draws them at their size on any device.
QFont pixelFont(QFont f)
{
    // For example, 12 pt becomes 12 × 96 / 72 = 16 px. A font already sized in pixels reports a
    // point size of -1 and is returned unchanged.
    if (f.pointSizeF() > 0)
        f.setPixelSize(qMax(1, qRound(f.pointSizeF() * 96.0 / 72.0)));
    return f;
}

// Gives table-row values a small set of types: listed integers become qlonglong, float and double
// become double, an invalid value stays invalid, and any other type becomes its string form.
QVariant plainValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return QVariant(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return QVariant(v.toDouble());
    case QMetaType::UnknownType: return QVariant();
    default: return QVariant(v.toString());
    }
}

// A rich-text cell's document laid out to width w (report pixels).
void layoutDocument(QTextDocument& doc, const QString& html, const QFont& font, double w)
{
    doc.setDefaultFont(pixelFont(font));
    doc.setDocumentMargin(2);
    doc.setHtml(html);
    // The width is set after the HTML and clamped to 1, so a zero or negative cell width still
    // gives a layout.
    doc.setTextWidth(qMax(1.0, w));
}

QString variableText(const QVariant& v)
{
    // Doubles use up to 15 significant digits, so 2.5 gives "2.5" and 1e20 gives "1e+20".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Paginates and draws one report into out_. A Layout is used once: run first, then, in lazy mode
// only, drawPage and finish.
class Layout {
public:
    // lazy: run() only paginates; drawPage() draws a page's items, finish() all of them.
    Layout(Report& r, PreparedReport& out, bool lazy) : r_(r), out_(out), lazy_(lazy)
    {
        // The body runs from top_ down to bottom_, less the footer's height (see limit); all
        // values are in report pixels.
        page_ = r.pagePixels();
        const QMarginsF m = r.marginsMm * Report::kPixelsPerMm;
        left_ = m.left();
        top_ = m.top();
        bottom_ = page_.height() - m.bottom();
        // A kind other than Summary keeps only its last band; summaries are kept in band order.
        for (Band& b : r.bands) {
            switch (b.kind) {
            case BandKind::Title: title_ = &b; break;
            case BandKind::PageHeader: pageHeader_ = &b; break;
            case BandKind::ColumnHeader: columnHeader_ = &b; break;
            case BandKind::MasterData: master_ = &b; break;
            case BandKind::Summary: summaries_.append(&b); break;
            case BandKind::PageFooter: footer_ = &b; break;
            }
        }
    }

    void run()
    {
        // With no source or no master band there are no rows, and the master loop is skipped.
        const int rows = (r_.source && master_) ? r_.source->rowCount() : 0;
        newPage();
        if (master_) {
            // Rows go in groups of across, side by side; with across 3 and 7 rows, the groups
            // start at rows 0, 3 and 6 and hold 3, 3 and 1 bands.
            const int across = qMax(1, master_->across);
            for (int first = 0; first < rows; first += across) {
                // The band's height is its tallest row of the group.
                std::vector<Band> printed;
                double h = 0;
                for (int i = 0; i < across && first + i < rows; ++i) {
                    // Each print works on a copy, so beforePrint changes only this row's band and
                    // never the prototype.
                    Band b = *master_;
                    if (b.beforePrint)
                        b.beforePrint(r_, b, first + i);
                    h = qMax(h, bandHeight(b, first + i));
                    printed.push_back(std::move(b));
                }
                // A page breaks only if it already holds body content, so a group taller than the
                // room is still printed on a fresh page instead of opening empty pages forever.
                if (y_ + h > limit() && y_ > bodyTop_ + 0.01) {
                    endPage();
                    newPage();
                }
                for (size_t i = 0; i < printed.size(); ++i)
                    put(std::move(printed[i]), first + int(i), left_ + double(i) * master_->acrossWidth, h, true);
                y_ += h;
            }
        }
        // Pages opened by the summaries hold no master rows: no column header.
        masterDone_ = true;
        // Summaries are given the last row (-1 when there are no rows), so their fields read the
        // final row.
        for (Band* s : summaries_)
            place(*s, rows - 1, left_);
        endPage();
        // Eager mode knows the page count now. Lazy mode starts with no page drawn.
        if (!lazy_)
            fillTotals();
        else
            drawn_.assign(pending_.size(), false);
    }

    void drawPage(int n)
    {
        // Does nothing in eager mode, for a page out of range, or for a page already drawn.
        if (!lazy_ || n < 0 || n >= int(pending_.size()) || drawn_[size_t(n)])
            return;
        drawn_[size_t(n)] = true;
        // drawPage_ decides the page the items go to and the number [Page] expands to.
        drawPage_ = n;
        for (const Placement& p : pending_[size_t(n)])
            draw(p.band, p.row, p.x, p.y, p.h);
        // The page count is final after run, so this page's marks can be filled at once.
        fillTotals();
    }

    // Every page drawn and the printed rows read, in the order of printing.
    void finish()
    {
        if (!lazy_ || finished_)
            return;
        // The rows are read in a second pass with drawPage_ set per page, so a [Page] in an
        // unbound cell reads its own page.
        for (int n = 0; n < int(pending_.size()); ++n)
            drawPage(n);
        for (drawPage_ = 0; drawPage_ < int(pending_.size()); ++drawPage_)
            for (const Placement& p : pending_[size_t(drawPage_)])
                if (p.master)
                    out_.rows.append(tableRow(p.band, p.row));
        // drawn_ stays all true, so any later drawPage call returns at once.
        pending_.clear();
        finished_ = true;
    }

private:
    // A band printed at x, y with height h, drawn when its page is.
    struct Placement {
        Band band;
        int row;
        double x, y, h;
        bool master;
    };

    void fillTotals()
    {
        // Each recorded item is rewritten once and its record dropped, so a later call touches
        // only new marks.
        const QString total = QString::number(out_.pages.size());
        for (const auto& [page, item] : totalMarks_)
            out_.pages[page].items[item].text.replace(kTotalMark, total);
        totalMarks_.clear();
    }

    // Prints band b at the current height: drawn now, or kept for its page.
    void put(Band&& b, int row, double x, double h, bool master)
    {
        // Eager mode draws at once and reads a master band's table row at the same time.
        if (!lazy_) {
            draw(b, row, x, y_, h);
            if (master)
                out_.rows.append(tableRow(b, row));
            return;
        }
        // The callback has already run on this copy, so it is not kept with the placement.
        b.beforePrint = nullptr;
        // newPage adds a page's list before anything is put, so back() is always the page being
        // laid out.
        pending_.back().push_back(Placement{std::move(b), row, x, y_, h, master});
    }

    double limit() const { return bottom_ - (footer_ ? footer_->height : 0); }

    void newPage()
    {
        // drawPage_ moves to the new page, so eager draws and [Page] follow it.
        out_.pages.append(PreparedPage{page_, {}});
        drawPage_ = int(out_.pages.size()) - 1;
        if (lazy_)
            pending_.emplace_back();
        y_ = top_;
        // The title opens the first page, above the headers.
        if (out_.pages.size() == 1 && title_) {
            Band b = *title_;
            if (b.beforePrint)
                b.beforePrint(r_, b, -1);
            const double h = bandHeight(b, -1);
            put(std::move(b), -1, left_, h, false);
            y_ += h;
        }
        if (pageHeader_)
            place(*pageHeader_, -1, left_);
        if (columnHeader_ && !masterDone_) {
            Band b = *columnHeader_;
            if (b.beforePrint)
                b.beforePrint(r_, b, -1);
            // The table's header is read from the first page's column header only, each cell
            // giving its text as both value and display text.
            if (out_.pages.size() == 1)
                for (const Cell* c : sortedCells(b))
                    out_.header.append({QVariant(cellText(*c, -1)), cellText(*c, -1)});
            const double h = bandHeight(b, -1);
            put(std::move(b), -1, left_, h, false);
            y_ += h;
        }
        // bodyTop_ marks where rows start on this page; a y_ still at it means the page holds no
        // body yet.
        bodyTop_ = y_;
    }

    // Puts the footer at the page's bottom (bottom_ minus its fixed height, not grown) and
    // restores y_, so the body continues unaffected.
    void endPage()
    {
        if (!footer_)
            return;
        Band b = *footer_;
        if (b.beforePrint)
            b.beforePrint(r_, b, -1);
        const double saved = y_;
        y_ = bottom_ - b.height;
        const double h = b.height;
        put(std::move(b), -1, left_, h, false);
        y_ = saved;
    }

    // Prints a copy of proto at y_, first opening a page when newPage is set or when the band
    // would pass the footer, unless the page holds no body yet.
    void place(Band& proto, int row, double x)
    {
        Band b = proto;
        if (b.beforePrint)
            b.beforePrint(r_, b, row);
        const double h = bandHeight(b, row);
        // A band emptied by its beforePrint takes no room and opens no page.
        if (h <= 0 && std::none_of(b.cells.begin(), b.cells.end(), [](const Cell& c) { return c.visible; }))
            return;
        if ((b.newPage || y_ + h > limit()) && y_ > bodyTop_ + 0.01) {
            endPage();
            newPage();
        }
        put(std::move(b), row, x, h, false);
        y_ += h;
    }

    // The band's text cells from left to right.
    static std::vector<const Cell*> sortedCells(const Band& b)
    {
        std::vector<const Cell*> cells;
        cells.reserve(size_t(b.cells.size()));
        for (const Cell& c : b.cells)
            if (c.visible && c.rect.width() > 0 && c.picture.isNull() && !c.barcode)
                cells.push_back(&c);
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell* a, const Cell* b) { return a->rect.left() < b->rect.left(); });
        return cells;
    }

    // Master rows exist only when a source does, so a field cell reads the source's value and
    // display text; other cells give their expanded text for both.
    TableRow tableRow(const Band& b, int row) const
    {
        TableRow out;
        for (const Cell* c : sortedCells(b)) {
            if (!c->field.isEmpty())
                out.append({plainValue(r_.source->value(row, c->field)), r_.source->displayText(row, c->field)});
            else {
                const QString t = cellText(*c, row);
                out.append({QVariant(t), t});
            }
        }
        return out;
    }

    // A field cell is empty without a source or for row -1 (title, headers, footer); a plain cell
    // keeps its text unexpanded.
    QString cellText(const Cell& c, int row) const
    {
        if (!c.field.isEmpty())
            return (r_.source && row >= 0) ? r_.source->displayText(row, c.field) : QString();
        return c.plain ? c.text : expand(c.text, row);
    }

    // Replaces each innermost [name], case-insensitively: "Page [Page] of [TotalPages#]" on the
    // third page gives "Page 3 of " and the mark. Variables take precedence over fields, and an
    // unknown name with no row is dropped. A nested "[[x]]" expands only the inner "[x]".
    QString expand(const QString& text, int row) const
    {
        if (!text.contains(QLatin1Char('[')))
            return text;
        static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]]+)\\]"));
        QString out;
        qsizetype last = 0;
        auto it = re.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            last = m.capturedEnd();
            const QString name = m.captured(1);
            if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
                out += QString::number(drawPage_ + 1);
            else if (name.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0)
                out += kTotalMark;
            else if (r_.hasVariable(name))
                out += variableText(r_.variable(name));
            else if (r_.source && row >= 0)
                out += r_.source->displayText(row, name);
        }
        out += text.mid(last);
        return out;
    }

    // How a band's cells move and grow for one print: a wrapped or rich-text
    // cell grows to its text (need); every cell lying below a growing one
    // moves down by that growth (shift), so nothing is drawn over.
    struct Growth {
        double need = 0, shift = 0;
        bool below = false;   // another cell lies below this one
    };
    // Returns one Growth per cell, in b.cells order; hidden and zero-width cells keep zeros. Any
    // cell wholly above counts, whatever its horizontal position. With A at top 0, height 20,
    // needing 30, A.need is 10; B at top 20 gets shift 10; C at top 40 gets max(A 0+10, B 10+0) =
    // 10.
    std::vector<Growth> growths(const Band& b, int row) const
    {
        const qsizetype n = b.cells.size();
        std::vector<Growth> g(static_cast<size_t>(n));
        std::vector<qsizetype> order;
        for (qsizetype i = 0; i < n; ++i) {
            const Cell& c = b.cells[i];
            if (!c.visible || c.rect.width() <= 0)
                continue;
            order.push_back(i);
            double content = 0;
            if (!c.richText.isEmpty()) {
                QTextDocument doc;
                layoutDocument(doc, c.richText, c.font, c.rect.width());
                content = doc.size().height();
            } else if (c.wrap) {
                const QString text = cellText(c, row);
                if (!text.isEmpty())
                    content = wrappedHeight(c.font, c.rect.width() - 2 * kCellPadding, int(c.align), text) + 4;
            }
            // need is zero for a cell whose content already fits its rect.
            g[size_t(i)].need = qMax(0.0, content - c.rect.height());
        }
        // Cells are visited top-down so every cell above has its shift before the cells below use
        // it.
        std::stable_sort(order.begin(), order.end(),
                         [&b](qsizetype x, qsizetype y) { return b.cells[x].rect.top() < b.cells[y].rect.top(); });
        for (size_t k = 0; k < order.size(); ++k) {
            const Cell& c = b.cells[order[k]];
            for (size_t j = 0; j < k; ++j) {
                const Cell& above = b.cells[order[j]];
                // A cell whose bottom reaches more than half a pixel past c's top overlaps it
                // rather than lying above, and pushes nothing.
                if (above.rect.bottom() > c.rect.top() + 0.5)
                    continue;
                Growth& a = g[size_t(order[j])];
                a.below = true;
                g[size_t(order[k])].shift = qMax(g[size_t(order[k])].shift, a.shift + a.need);
            }
        }
        return g;
    }

    // The band's height for one print: its own height or the lowest grown cell bottom, whichever
    // is more. With height 40, a cell with bottom 20 and need 10 gives 30; a cell with bottom 40
    // and shift 10 gives 50, so 50.
    double bandHeight(const Band& b, int row) const
    {
        double h = b.height;
        const std::vector<Growth> g = growths(b, row);
        for (qsizetype i = 0; i < b.cells.size(); ++i) {
            const Cell& c = b.cells[i];
            if (!c.visible || c.rect.width() <= 0)
                continue;
            h = qMax(h, b.height + g[size_t(i)].shift);
            h = qMax(h, c.rect.bottom() + g[size_t(i)].shift + g[size_t(i)].need);
        }
        return h;
    }

    // Appends the band's items to page drawPage_ at x, y; h may exceed the band's height when the
    // row or group grew.
    void draw(const Band& b, int row, double x, double y, double h)
    {
        PreparedPage& page = out_.pages[drawPage_];
        const double grow = h - b.height;
        const std::vector<Growth> g = growths(b, row);
        for (qsizetype i = 0; i < b.cells.size(); ++i) {
            const Cell& c = b.cells[i];
            if (!c.visible || c.rect.width() <= 0)
                continue;
            const Growth& cg = g[size_t(i)];
            // Cells below a growing cell move down by their shift.
            QRectF r = c.rect.translated(x, y + cg.shift);
            // A growing cell with nothing below it reaches the band's bottom, so a row's frames line up.
            if (c.wrap || !c.richText.isEmpty())
                r.setHeight(r.height() + (cg.below ? cg.need : qMax(cg.need, grow - cg.shift)));
            // Fill and frame are appended before the content, so the content paints over them.
            if (c.back.isValid()) {
                DrawnItem f;
                f.kind = DrawnItem::Kind::Fill;
                f.rect = r;
                f.color = c.back;
                page.items.append(std::move(f));
            }
            if (c.frame) {
                DrawnItem f;
                f.kind = DrawnItem::Kind::Frame;
                f.rect = r;
                page.items.append(std::move(f));
            }
            if (!c.picture.isNull()) {
                DrawnItem p;
                p.kind = DrawnItem::Kind::Picture;
                p.rect = r;
                p.picture = c.picture;
                page.items.append(std::move(p));
                continue;
            }
            if (!c.richText.isEmpty()) {
                QTextDocument doc;
                layoutDocument(doc, c.richText, c.font, r.width());
                DrawnItem d;
                d.kind = DrawnItem::Kind::RichText;
                d.rect = r;
                d.html = c.richText;
                d.text = doc.toPlainText();
                d.font = c.font;
                page.items.append(std::move(d));
                continue;
            }
            const QString text = cellText(c, row);
            if (c.barcode) {
                // The digits get a quarter of the cell's height, at most 14 px, and the bars the
                // rest.
                const double textH = c.barcodeDigits ? qMin(r.height() / 4, 14.0) : 0;
                DrawnItem bars;
                bars.kind = DrawnItem::Kind::Bars;
                bars.rect = r;
                bars.bars = ean13Bars(text, r.width(), r.height() - textH);
                // An invalid code gives no bars and no digits; a fill or frame already added
                // stays.
                if (bars.bars.empty())
                    continue;
                // ean13Bars places the bars from the origin; they are moved into the cell here.
                for (QRectF& br : bars.bars)
                    br.translate(r.topLeft());
                page.items.append(std::move(bars));
                if (c.barcodeDigits) {
                    DrawnItem t;
                    t.rect = QRectF(r.left(), r.bottom() - textH, r.width(), textH);
                    t.text = text;
                    t.font = pixelFont(c.font);
                    t.font.setPixelSize(qMax(1, int(textH - 2)));
                    t.align = Qt::AlignCenter;
                    page.items.append(std::move(t));
                }
                continue;
            }
            DrawnItem t;
            t.rect = r.adjusted(kCellPadding, 0, -kCellPadding, 0);
            t.text = text;
            // fontOf keeps one pixel-sized form per font, so cells that share a font share its
            // metrics.
            t.font = fontOf(c.font).pixel;
            t.color = c.color;
            t.align = c.align;
            t.wrap = c.wrap;
            // Only an expanded text holds the page count's mark.
            if (!c.plain && c.field.isEmpty() && t.text.contains(kTotalMark))
                totalMarks_.emplace_back(drawPage_, page.items.size());
            page.items.append(std::move(t));
        }
    }

    // A cell font with its pixel-sized form and metrics, and the heights of
    // the texts already measured in it, wrapped to a width.
    struct Wrapped {
        double width;
        int align;
        QHash<QString, double> heights;
        double oneLine = -1;   // the height of one line, once measured
    };
    struct FontEntry {
        QFont font, pixel;
        QFontMetricsF metrics;
        std::vector<Wrapped> wrapped;
        // The advance of a character followed by another (key: both codes), the
        // last one's own advance under key (code << 16 | 0xFFFF); negative: not
        // a character a line is summed from.
        QHash<quint32, double> advances;
        double overhang = -1;   // how far a glyph may reach past its advance
    };

    // A match needs both equality and the same resolve mask. fonts_ is a deque, so references
    // already returned stay valid as entries are added.
    FontEntry& fontOf(const QFont& f) const
    {
        for (FontEntry& e : fonts_)
            if (e.font == f && e.font.resolveMask() == f.resolveMask())
                return e;
        const QFont pixel = pixelFont(f);
        fonts_.push_back(FontEntry{f, pixel, QFontMetricsF(pixel), {}, {}, -1});
        return fonts_.back();
    }

    // The height of text word-wrapped to width w in font f.
    double wrappedHeight(const QFont& f, double w, int align, const QString& text) const
    {
        // Heights are cached per font, width and alignment, and then per text.
        FontEntry& e = fontOf(f);
        Wrapped* cache = nullptr;
        for (Wrapped& x : e.wrapped)
            if (x.width == w && x.align == align)
                cache = &x;
        if (!cache) {
            e.wrapped.push_back(Wrapped{w, align, {}});
            cache = &e.wrapped.back();
        }
        const auto it = cache->heights.constFind(text);
        if (it != cache->heights.constEnd())
            return *it;
        // Every text that surely fits on one line shares the height of one line, measured once
        // with "x".
        if (fitsOneLine(e, w, text)) {
            if (cache->oneLine < 0)
                cache->oneLine =
                    e.metrics.boundingRect(QRectF(0, 0, w, 1e6), align | Qt::TextWordWrap, QStringLiteral("x")).height();
            return cache->oneLine;
        }
        const double h = e.metrics.boundingRect(QRectF(0, 0, w, 1e6), align | Qt::TextWordWrap, text).height();
        cache->heights.insert(text, h);
        return h;
    }

    // Whether text surely lies on one line of width w without wrapping: every
    // character a plain one the font holds, and the width summed from the
    // advances of its character pairs (kerning and ligatures of two included)
    // clear of w by the font's widest overhang and a pixel. Else unknown.
    static bool fitsOneLine(FontEntry& e, double w, const QString& text)
    {
        // The overhang is measured once per font from the most negative left and right bearings.
        if (e.overhang < 0)
            e.overhang = qMax(0.0, -e.metrics.minRightBearing()) + qMax(0.0, -e.metrics.minLeftBearing());
        const double room = w - e.overhang - 1;
        const qsizetype n = text.size();
        if (n == 0 || room <= 0)
            return false;
        double width = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            const bool last = i + 1 == n;
            const quint32 key = quint32(c.unicode()) << 16 | (last ? 0xFFFFu : text[i + 1].unicode());
            auto found = e.advances.constFind(key);
            if (found == e.advances.constEnd())
                found = e.advances.insert(key, advanceOf(e, c, last ? QChar() : text[i + 1]));
            if (*found < 0)
                return false;
            width += *found;
            // Summing stops as soon as the room is passed; false then sends the text to the full
            // measurement.
            if (width > room)
                return false;
        }
        return true;
    }

    // A character one line's width may be summed from: of the Latin or the
    // common script, no mark, control or format character, the only space the
    // plain one, and held by the font itself.
    static bool plainChar(const QFontMetricsF& m, QChar c)
    {
        // Surrogates are refused, so any character outside the basic plane sends its text to the
        // full measurement.
        if (c.isSurrogate() || c.unicode() < 0x20 || (c.isSpace() && c.unicode() != 0x20))
            return false;
        if (c.script() != QChar::Script_Latin && c.script() != QChar::Script_Common)
            return false;
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return false;
        default: return m.inFont(c);
        }
    }

    // The advance of c when next follows it (null: c ends the text), as the shaped pair gives it; -1 when c or next is not plain.
    static double advanceOf(const FontEntry& e, QChar c, QChar next)
    {
        if (!plainChar(e.metrics, c) || (!next.isNull() && !plainChar(e.metrics, next)))
            return -1;
        if (next.isNull())
            return e.metrics.horizontalAdvance(QString(c));
        const QChar pair[2] = {c, next};
        // The pair's advance less the next character's own gives c's advance with kerning: if "AV"
        // is 14 and "V" alone 7, A counts 7.
        return e.metrics.horizontalAdvance(QString(pair, 2)) - e.metrics.horizontalAdvance(QString(next));
    }

    Report& r_;
    PreparedReport& out_;
    mutable std::deque<FontEntry> fonts_;
    // Marks waiting for fillTotals, by page index and item index on that page.
    std::vector<std::pair<qsizetype, qsizetype>> totalMarks_;   // page, item
    const bool lazy_;
    int drawPage_ = -1;   // the page being laid out or drawn
    // Lazy mode only: the placements on each page, cleared by finish.
    std::vector<std::vector<Placement>> pending_;   // per page
    // Lazy mode only: whether each page has been drawn.
    std::vector<bool> drawn_;
    bool finished_ = false;
    QSizeF page_;
    // Page geometry in report pixels; y_ is where the next band starts on the current page.
    double left_ = 0, top_ = 0, bottom_ = 0, y_ = 0, bodyTop_ = 0;
    Band* title_ = nullptr;
    Band* pageHeader_ = nullptr;
    Band* columnHeader_ = nullptr;
    Band* master_ = nullptr;
    QList<Band*> summaries_;
    bool masterDone_ = false;
    Band* footer_ = nullptr;
};

} // namespace

Band& Report::addBand(BandKind kind, double height)
{
    Band b;
    b.kind = kind;
    b.height = height;
    bands.append(b);
    // The reference points into bands; Layout also keeps pointers into bands, so adding bands may
    // leave them dangling.
    return bands.last();
}

// Names are stored upper-cased, so lookups ignore case and variableNames gives the upper-cased
// forms.
void Report::setVariable(const QString& name, const QVariant& value) { variables_[name.toUpper()] = value; }

QVariant Report::variable(const QString& name) const { return variables_.value(name.toUpper()); }

bool Report::hasVariable(const QString& name) const { return variables_.contains(name.toUpper()); }

QStringList Report::variableNames() const { return variables_.keys(); }

QSizeF Report::pagePixels() const
{
    // For example, 210 × 297 mm becomes 297 × 210 in landscape, then is scaled by kPixelsPerMm.
    QSizeF mm = pageSize.size(QPageSize::Millimeter);
    if (landscape)
        mm.transpose();
    return mm * kPixelsPerMm;
}

PreparedReport Report::prepare()
{
    PreparedReport out;
    out.title = name;
    Layout(*this, out, false).run();
    return out;
}

// out is declared before layout, so it exists when layout keeps its reference to it.
class PagedReport::Impl {
public:
    explicit Impl(Report& r) : layout(r, out, true)
    {
        out.title = r.name;
        layout.run();
    }
    PreparedReport out;
    Layout layout;
};

PagedReport::PagedReport(Report& r) : d_(std::make_unique<Impl>(r)) {}

PagedReport::~PagedReport() = default;

int PagedReport::pageCount() const { return int(d_->out.pages.size()); }

const PreparedReport& PagedReport::current() const { return d_->out; }

// Only page n is sure to be drawn; any other page not yet asked for is still empty.
const PreparedReport& PagedReport::withPage(int n)
{
    d_->layout.drawPage(n);
    return d_->out;
}

const PreparedReport& PagedReport::finished()
{
    d_->layout.finish();
    return d_->out;
}

// Paints one page's items in order with report pixels scaled by scale; an out-of-range page paints
// nothing. The painter's state is saved and restored around it.
void PreparedReport::paint(QPainter& p, int page, double scale) const
{
    if (page < 0 || page >= pages.size())
        return;
    p.save();
    p.scale(scale, scale);
    for (const DrawnItem& it : pages[page].items) {
        switch (it.kind) {
        case DrawnItem::Kind::Frame:
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(it.rect);
            break;
        case DrawnItem::Kind::Fill: p.fillRect(it.rect, it.color); break;
        case DrawnItem::Kind::Picture: p.drawImage(it.rect, it.picture); break;
        case DrawnItem::Kind::Bars:
            for (const QRectF& b : it.bars)
                p.fillRect(b, Qt::black);
            break;
        case DrawnItem::Kind::RichText: {
            QTextDocument doc;
            layoutDocument(doc, it.html, it.font, it.rect.width());
            p.save();
            p.translate(it.rect.topLeft());
            doc.drawContents(&p, QRectF(0, 0, it.rect.width(), it.rect.height()));
            p.restore();
            break;
        }
        case DrawnItem::Kind::Text:
            p.setPen(it.color);
            p.setFont(it.font);
            p.save();
            // The clip keeps text that is too long inside its cell.
            p.setClipRect(it.rect);
            p.drawText(it.rect, int(it.align) | (it.wrap ? Qt::TextWordWrap : Qt::TextSingleLine), it.text);
            p.restore();
            break;
        }
    }
    p.restore();
}

double cellWidthFor(const QFont& f, const QString& text)
{
    // Measures once without keeping anything; CellWidths keeps word widths across calls.
    return CellWidths(f).oneLine(text);
}

double widestWordWidth(const QFont& f, const QString& text)
{
    return CellWidths(f).widestWord(text);
}

CellWidths::CellWidths(const QFont& f) : metrics_(pixelFont(f)) {}

double CellWidths::oneLine(const QString& text) const
{
    return metrics_.horizontalAdvance(text) + 2 * kCellPadding;
}

// Returns the widest space-separated word plus the padding: "ab cd" measures "ab" and "cd" and
// keeps both. Empty or all-space text gives the padding alone.
double CellWidths::widestWord(const QString& text)
{
    double w = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        while (i < n && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < n && !text[i].isSpace())
            ++i;
        if (i == start)
            break;
        // A text that is one word is measured as it is, unkept.
        if (start == 0 && i == n)
            return metrics_.horizontalAdvance(text) + 2 * kCellPadding;
        const QString word = text.mid(start, i - start);
        auto found = words_.constFind(word);
        if (found == words_.constEnd())
            found = words_.insert(word, metrics_.horizontalAdvance(word));
        w = qMax(w, *found);
    }
    return w + 2 * kCellPadding;
}

double wrappedCellHeight(const QFont& f, double w, const QString& text)
{
    const QFontMetricsF m(pixelFont(f));
    // Uses the same padding and +4 as the layout's wrapped cells, with the usable width clamped to
    // 1.
    return m.boundingRect(QRectF(0, 0, qMax(1.0, w - 2 * kCellPadding), 1e6), Qt::TextWordWrap, text).height() + 4;
}

// Brings every column to at least least[i], taking the lack from the columns above their least in
// proportion to their spare width. With widths [100, 50] and least [60, 80], the lack is 30 and
// the room 40, so the share is 0.75 and the widths become [70, 80], keeping the total of 150. When
// the room is less than the lack, every column ends at its least, and the total grows.
void fitWidths(std::vector<double>& widths, const std::vector<double>& least)
{
    double lack = 0, room = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        lack += qMax(0.0, least[i] - widths[i]);
        room += qMax(0.0, widths[i] - least[i]);
    }
    if (lack <= 0)
        return;
    const double share = room > 0 ? qMin(1.0, lack / room) : 0;
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = widths[i] < least[i] ? least[i] : widths[i] - (widths[i] - least[i]) * share;
}

// Lists text items that may be cut when painted: past the page's right edge, too wide or too high
// for one line, or, when wrapped, holding an unbreakable word or more lines than fit.
QList<TextMisfit> misfits(const PreparedReport& p)
{
    // Half a pixel of rounding is no cut.
    constexpr double slack = 0.5;
    QList<TextMisfit> out;
    for (int n = 0; n < p.pages.size(); ++n) {
        for (const DrawnItem& it : p.pages[n].items) {
            if (it.kind != DrawnItem::Kind::Text || it.text.trimmed().isEmpty())
                continue;
            const QFontMetricsF m(it.font);
            const auto misfit = [&](const QString& what) { out.append({n, it.text, what}); };
            if (it.rect.right() > p.pages[n].size.width() + slack) {
                misfit(QStringLiteral("past the page's edge"));
                continue;
            }
            if (!it.wrap) {
                const double w = m.horizontalAdvance(it.text);
                if (w > it.rect.width() + slack)
                    misfit(QStringLiteral("%1 px wide in %2 px").arg(qCeil(w)).arg(qFloor(it.rect.width())));
                else if (m.height() > it.rect.height() + slack)
                    misfit(QStringLiteral("%1 px high in %2 px").arg(qCeil(m.height())).arg(qFloor(it.rect.height())));
                continue;
            }
            // Wrapped as drawn: a line wider than the cell holds a word that cannot break.
            const QRectF need = m.boundingRect(QRectF(0, 0, it.rect.width(), 1e6), int(it.align) | Qt::TextWordWrap, it.text);
            if (need.width() > it.rect.width() + slack)
                misfit(QStringLiteral("a word %1 px wide in %2 px").arg(qCeil(need.width())).arg(qFloor(it.rect.width())));
            else if (need.height() > it.rect.height() + slack)
                misfit(QStringLiteral("%1 px of lines in %2 px").arg(qCeil(need.height())).arg(qFloor(it.rect.height())));
        }
    }
    return out;
}

// Returns bar rectangles from the origin, w wide and h high, or none unless text is 13 ASCII
// digits with a correct check digit.
std::vector<QRectF> ean13Bars(const QString& text, double w, double h)
{
    if (text.size() != 13)
        return {};
    int d[13];
    for (int i = 0; i < 13; ++i) {
        // isDigit accepts other scripts' digits too, so the check against '9' keeps only ASCII
        // digits.
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return {};
        d[i] = text[i].unicode() - '0';
    }
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += d[i] * (i % 2 ? 3 : 1);
    // The first 12 digits are weighted 1, 3, 1, 3 and so on; for "0000000000000" the sum is 0 and
    // the check digit must be 0.
    if ((10 - sum % 10) % 10 != d[12])
        return {};
    static const char* L[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char* G[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                "0111001", "0000101", "0010001", "0001001", "0010111"};
    static const char* R[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                "1001110", "1010000", "1000100", "1001000", "1110100"};
    static const char* parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                     "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    // The pattern is 3 + 6 × 7 + 5 + 6 × 7 + 3 = 95 characters; the first digit chooses, through
    // parity, which table encodes each of digits 1 to 6.
    QByteArray m = "101";
    for (int i = 1; i <= 6; ++i)
        m += parity[d[0]][i - 1] == 'L' ? L[d[i]] : G[d[i]];
    m += "01010";
    for (int i = 7; i <= 12; ++i)
        m += R[d[i]];
    m += "101";
    const double mw = w / 95.0;
    std::vector<QRectF> bars;
    // Each run of '1's becomes one rectangle: a "0111" stretch gives one bar 3 × mw wide.
    for (int i = 0; i < m.size(); ++i) {
        if (m[i] != '1')
            continue;
        int j = i;
        while (j + 1 < m.size() && m[j + 1] == '1')
            ++j;
        bars.emplace_back(i * mw, 0, (j - i + 1) * mw, h);
        i = j;
    }
    return bars;
}

} // namespace report
