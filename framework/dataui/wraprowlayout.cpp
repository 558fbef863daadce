/*
 * Lays out a QLayout's items along one horizontal band, grouped, and wraps when the band is too
 * narrow. Each item is stored with a group number. addBreak raises that number, so later items
 * start a new group. groups() rebuilds the per-group lists of non-empty items on every call.
 * arrange is the single engine behind all sizing: it only measures for rowCount and
 * heightForWidth, and it places items for setGeometry. sizeHint is the full one-row width, while
 * minimumSize is only the widest group, so the true height always comes from heightForWidth.
 */
#include "framework/dataui/wraprowlayout.h"

#include <QWidget>

#include <algorithm>

TWrapRowLayout::TWrapRowLayout(QWidget* parent) : QLayout(parent) {}

// takeAt removes entries from the front until it returns nullptr. Deleting a layout item does not
// delete the widget it wraps.
TWrapRowLayout::~TWrapRowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TWrapRowLayout::addBreak()
{
    // The group number rises only when the current group already holds an item, so a break before
    // any item, or two breaks in a row, makes no empty group.
    if (!entries_.isEmpty() && entries_.last().group == nextGroup_)
        ++nextGroup_;
}

// Counts only groups with at least one non-empty item, because groups() skips items whose
// isEmpty() is true (for a widget item, a hidden widget).
int TWrapRowLayout::groupCount() const { return int(groups().size()); }

void TWrapRowLayout::addItem(QLayoutItem* item)
{
    // The item joins the current group, and the layout owns it from now on; the destructor deletes
    // it.
    entries_.append({item, nextGroup_});
    invalidate();
}

int TWrapRowLayout::count() const { return int(entries_.size()); }

QLayoutItem* TWrapRowLayout::itemAt(int index) const
{
    // An out-of-range index yields nullptr, which is how QLayout's callers detect the end of the
    // items.
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* TWrapRowLayout::takeAt(int index)
{
    if (index < 0 || index >= entries_.size())
        return nullptr;
    // The caller now owns the item. The other entries keep their group numbers.
    QLayoutItem* item = entries_.takeAt(index).item;
    invalidate();
    return item;
}

// Only width is claimed as expandable; the height follows the width through heightForWidth.
Qt::Orientations TWrapRowLayout::expandingDirections() const { return Qt::Horizontal; }

int TWrapRowLayout::itemWidth(const QLayoutItem* item)
{
    // The preferred width is clamped to the item's limits: a hint of 120 with a maximum of 100
    // gives 100.
    return std::clamp(item->sizeHint().width(), item->minimumSize().width(), item->maximumSize().width());
}

int TWrapRowLayout::itemHeight(const QLayoutItem* item)
{
    return std::clamp(item->sizeHint().height(), item->minimumSize().height(), item->maximumSize().height());
}

// Runs of consecutive entries with the same group number form one list. A group whose items are
// all empty vanishes entirely.
QList<QList<QLayoutItem*>> TWrapRowLayout::groups() const
{
    QList<QList<QLayoutItem*>> out;
    int current = -1;
    for (const Entry& e : entries_) {
        if (e.item->isEmpty())
            continue;
        // The isEmpty test makes the first visible item open a list, whatever its group number.
        if (out.isEmpty() || e.group != current) {
            out.append(QList<QLayoutItem*>());
            current = e.group;
        }
        out.last().append(e.item);
    }
    return out;
}

int TWrapRowLayout::groupWidth(const QList<QLayoutItem*>& group) const
{
    int w = 0;
    for (const QLayoutItem* item : group)
        w += itemWidth(item);
    // Widths plus one spacing per adjacent pair: three items of 40 with spacing 6 give 120 + 12 =
    // 132.
    return w + spacing() * std::max(0, int(group.size()) - 1);
}

int TWrapRowLayout::arrange(const QRect& rect, bool apply, int* rows) const
{
    const QList<QList<QLayoutItem*>> gs = groups();
    const int gap = std::max(0, spacing());
    // Starts the total with the gaps between groups; the loop adds each group's own width.
    int total = gap * std::max(0, int(gs.size()) - 1);
    int oneRowHeight = 0;
    for (const auto& g : gs) {
        total += groupWidth(g);
        for (const QLayoutItem* item : g)
            oneRowHeight = std::max(oneRowHeight, itemHeight(item));
    }
    // With no visible items, nothing is placed and both the height and the row count are zero.
    if (gs.isEmpty()) {
        if (rows)
            *rows = 0;
        return 0;
    }

    // One row: the groups side by side, the spare width shared between them.
    if (total <= rect.width()) {
        if (apply) {
            // The spare width is split evenly between groups: width 300, total 240 and three
            // groups give 30 each. Any remainder from the integer division is left at the right
            // end.
            const int between = gs.size() > 1 ? (rect.width() - total) / int(gs.size() - 1) : 0;
            int x = rect.x();
            for (const auto& g : gs) {
                for (QLayoutItem* item : g) {
                    const int w = itemWidth(item);
                    // Every item in the single row gets the row's full height but keeps its own
                    // width.
                    item->setGeometry(QRect(x, rect.y(), w, oneRowHeight));
                    x += w + gap;
                }
                x += between;
            }
        }
        if (rows)
            *rows = 1;
        return oneRowHeight;
    }

    // A row per group, a group wrapping within itself where it must.
    int y = rect.y();
    int rowTotal = 0;
    for (int gi = 0; gi < gs.size(); ++gi) {
        const QList<QLayoutItem*>& g = gs[gi];
        int start = 0;
        while (start < g.size()) {
            int end = start;
            int w = 0;
            int h = 0;
            // Items are added greedily while the row still fits. The first item on a row is always
            // taken, even when it is too wide, so each pass consumes at least one item. Width 100,
            // items 60, 30, 30 and gap 6: 60, then 96, then 132 breaks, giving rows [60, 30] and
            // [30].
            while (end < g.size()) {
                const int add = itemWidth(g[end]) + (end > start ? gap : 0);
                if (end > start && w + add > rect.width())
                    break;
                w += add;
                h = std::max(h, itemHeight(g[end]));
                ++end;
            }
            if (apply) {
                // The first group is aligned left and later groups right. The max keeps an
                // overwide row at the left edge.
                int x = gi == 0 ? rect.x() : rect.x() + std::max(0, rect.width() - w);
                for (int k = start; k < end; ++k) {
                    const int iw = itemWidth(g[k]);
                    g[k]->setGeometry(QRect(x, y, iw, h));
                    x += iw + gap;
                }
            }
            y += h + gap;
            ++rowTotal;
            start = end;
        }
    }
    if (rows)
        *rows = rowTotal;
    // y has run past one trailing gap, so it is taken off: two rows of 20 with gap 6 end at y =
    // 52, giving a height of 46.
    return rowTotal > 0 ? y - gap - rect.y() : 0;
}

int TWrapRowLayout::rowCount(int width) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    int rows = 0;
    // Only the width matters when measuring; arrange never reads the rectangle's height.
    arrange(QRect(0, 0, width - left - right, 0), false, &rows);
    return rows;
}

int TWrapRowLayout::heightForWidth(int width) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    // The vertical margins are added back onto the measured height.
    return arrange(QRect(0, 0, width - left - right, 0), false) + top + bottom;
}

// The width at which arrange just takes the one-row case, with margins, by the tallest item's
// height.
QSize TWrapRowLayout::sizeHint() const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const QList<QList<QLayoutItem*>> gs = groups();
    int w = 0;
    int h = 0;
    for (const auto& g : gs) {
        w += groupWidth(g);
        for (const QLayoutItem* item : g)
            h = std::max(h, itemHeight(item));
    }
    w += std::max(0, spacing()) * std::max(0, int(gs.size()) - 1);
    return QSize(w + left + right, h + top + bottom);
}

// The widest single group: below that width items still wrap inside a group, and heightForWidth
// supplies the height this one-row figure omits.
QSize TWrapRowLayout::minimumSize() const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    int w = 0;
    int h = 0;
    for (const auto& g : groups()) {
        w = std::max(w, groupWidth(g));
        for (const QLayoutItem* item : g)
            h = std::max(h, itemHeight(item));
    }
    return QSize(w + left + right, h + top + bottom);
}

void TWrapRowLayout::setGeometry(const QRect& rect)
{
    // The base class records the full rectangle; items are placed inside it, with the margins
    // removed.
    QLayout::setGeometry(rect);
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    arrange(rect.adjusted(left, top, -right, -bottom), true);
}
