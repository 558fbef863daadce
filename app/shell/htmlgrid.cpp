#include "app/shell/htmlgrid.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

namespace {

constexpr int kPadding = 2;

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
        if (index.row() == grid_->hoverRow() && grid_->hoverRow() >= 0 && grid_->hoverColor().isValid())
            back = grid_->hoverColor();
        if (back.isValid())
            p->fillRect(option.rect, back);
        const QString rich = index.data(THtmlGrid::RichRole).toString();
        if (rich.isEmpty())
            return;
        QTextDocument doc;
        layoutDocument(doc, rich, option.font, option.rect.width());
        p->save();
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
    it->setData(RichRole, richtext::toQt(markup, icons_));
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
    QTextDocument doc;
    layoutDocument(doc, rich, font(), columnWidth(col));
    return int(doc.size().height()) + 1;
}

void THtmlGrid::fitRowHeights()
{
    const int base = verticalHeader()->defaultSectionSize();
    for (int r = 0; r < rowCount(); ++r) {
        int h = base;
        for (int c = 0; c < columnCount(); ++c)
            if (!isColumnHidden(c) && columnWidth(c) > 0)
                h = std::max(h, contentHeight(r, c));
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
    QTextDocument doc;
    layoutDocument(doc, rich, font(), cell.width());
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
