/*
 * Paints each cell's rich text through a delegate that lays out a fresh QTextDocument at the
 * cell's width. contentHeight, fitRowHeights and anchorAt repeat that same layout through
 * layoutDocument, so measured heights and hit-tested links match what is painted. Mouse moves
 * track the hover row, which the delegate paints, and show a pointing cursor over links. A left
 * release on a link emits anchorClicked. Converted text is cached per markup in richCache_, which
 * setIcons empties because the conversion uses the icons.
 */
#include "app/shell/htmlgrid.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QHash>
#include <QScrollBar>
#include <QTextDocument>

namespace {

constexpr int kPadding = 2;

// The cells' pictures arrive as data URLs: each is decoded once for all cells.
class CellDocument : public QTextDocument {
protected:
    // Data URLs are keyed by their full text in one function-static hash shared by every
    // CellDocument, so a repeated picture is decoded only the first time; other resources go to
    // the default loader uncached.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource || name.scheme() != QLatin1String("data"))
            return QTextDocument::loadResource(type, name);
        static QHash<QString, QVariant> images;
        const QString key = name.toString();
        auto it = images.constFind(key);
        if (it == images.constEnd())
            it = images.insert(key, QTextDocument::loadResource(type, name));
        return *it;
    }
};

// Font, margin and width must be set identically for painting, measuring and hit-testing, or
// anchorAt would find links away from where they are drawn.
void layoutDocument(QTextDocument& doc, const QString& rich, const QFont& font, int width)
{
    doc.setDefaultFont(font);
    doc.setDocumentMargin(kPadding);
    doc.setHtml(rich);
    doc.setTextWidth(width);
}

class HtmlDelegate : public QStyledItemDelegate {
public:
    explicit HtmlDelegate(THtmlGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QColor back = index.data(Qt::BackgroundRole).value<QColor>();
        // The hover colour replaces the cell's own background only on the hovered row, and only
        // once a hover colour has been set.
        if (index.row() == grid_->hoverRow() && grid_->hoverRow() >= 0 && grid_->hoverColor().isValid())
            back = grid_->hoverColor();
        if (back.isValid())
            p->fillRect(option.rect, back);
        const QString rich = index.data(THtmlGrid::RichRole).toString();
        // Cells without rich text, such as those created only by setRowColor, show just their
        // background.
        if (rich.isEmpty())
            return;
        CellDocument doc;
        layoutDocument(doc, rich, option.font, option.rect.width());
        p->save();
        // Drawing starts at the cell's top-left and is clipped to the cell, so text taller than
        // the row does not spill into neighbouring cells.
        p->translate(option.rect.topLeft());
        p->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        doc.drawContents(p);
        p->restore();
    }

private:
    THtmlGrid* grid_;
};

} // namespace

THtmlGrid::THtmlGrid(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new HtmlDelegate(this));
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void THtmlGrid::setHtml(int row, int col, const QString& markup)
{
    auto* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    it->setData(MarkupRole, markup);
    // Many cells repeat the same text (the action links): converted once.
    if (richCache_.size() > 4 * std::max(rowCount(), 1000))
        richCache_.clear();
    auto cached = richCache_.constFind(markup);
    if (cached == richCache_.constEnd())
        cached = richCache_.insert(markup, richtext::toQt(markup, icons_));
    it->setData(RichRole, *cached);
}

QString THtmlGrid::html(int row, int col) const
{
    const auto* it = item(row, col);
    return it ? it->data(MarkupRole).toString() : QString();
}

void THtmlGrid::setRowColor(int row, const QColor& color)
{
    for (int c = 0; c < columnCount(); ++c) {
        auto* it = item(row, c);
        if (!it) {
            it = new QTableWidgetItem;
            setItem(row, c, it);
        }
        it->setBackground(color);
    }
}

int THtmlGrid::contentHeight(int row, int col) const
{
    const auto* it = item(row, col);
    const QString rich = it ? it->data(RichRole).toString() : QString();
    if (rich.isEmpty())
        return 0;
    CellDocument doc;
    layoutDocument(doc, rich, font(), columnWidth(col));
    // One pixel is added because int() truncates the document's fractional height.
    return int(doc.size().height()) + 1;
}

void THtmlGrid::fitRowHeights()
{
    const int base = verticalHeader()->defaultSectionSize();
    // Cells that share a column and rich text have the same height, so each distinct pair is laid
    // out once per call.
    QHash<QPair<int, QString>, int> known;   // (column, rich text) -> height
    for (int r = 0; r < rowCount(); ++r) {
        int h = base;
        for (int c = 0; c < columnCount(); ++c) {
            if (isColumnHidden(c) || columnWidth(c) <= 0)
                continue;
            const auto* it = item(r, c);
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
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return QString();
    const QString rich = index.data(RichRole).toString();
    if (rich.isEmpty())
        return QString();
    const QRect cell = visualRect(index);
    CellDocument doc;
    layoutDocument(doc, rich, font(), cell.width());
    // The point is made relative to the cell so it matches the document's coordinates as painted.
    return doc.documentLayout()->anchorAt(QPointF(viewportPos - cell.topLeft()));
}

void THtmlGrid::mouseMoveEvent(QMouseEvent* e)
{
    const int row = rowAt(e->position().toPoint().y());
    if (row != hoverRow_) {
        hoverRow_ = row;
        viewport()->update();
    }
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
    // A standard wheel notch is 120 units; smaller deltas, as from touchpads, give 0 steps and use
    // the default scrolling.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0 || verticalScrollMode() != QAbstractItemView::ScrollPerItem) {
        QTableWidget::wheelEvent(e);
        return;
    }
    // In per-item mode the scroll bar counts rows, so one notch up (+120) moves back exactly one
    // row.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
    e->accept();
}

void THtmlGrid::mouseReleaseEvent(QMouseEvent* e)
{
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
